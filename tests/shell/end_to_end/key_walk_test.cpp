// The keyboard walk through the real program on a real X server, in each interface language:
// every window the menu walk meets (and then every other window) is walked by Tab, the pages of
// its page controls turned by the arrow keys on their tabs, and closed by Esc. Every control a
// user could operate must be reached, Tab must never stay in a control or leave the window, and
// Esc must close every window.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/code_pages.h"
#include "proofing/dictionary_format.h"
#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "textcore/win_registry.h"

namespace {

using namespace std::chrono_literals;

// As in the walk test: commands that leave the program or reach outside it.
const char* const kOutside = "NewWindow1 FileExitItem QuillomarkWWWpage1 Contents1";

// The findings a user's keyboard is not meant to meet, each with its reason.
const std::set<std::string> kNotMeantForKeys = {
    // The print preview's page: a click on it zooms, as the zoom buttons Tab reaches do.
    "RichPreviewForm\tmissed\tRichPreviewForm.Image1",
    // The on-screen keyboard is played by the mouse: every real key pressed in it goes on to
    // the editor, Esc too (where it stops a running operation).
    "VirtualKbd\tstays up",
    // The borderless "Please, wait" note stands around a short blocking step and goes with it.
    "WaitForm\tstays up",
};
// Windows that must be among those walked: the tool windows and dialogs a user reaches from
// the menus.
const char* const kWalked[] = {"PrefForm", "FindForm", "RevForm", "AskForm", "CyrForm", "CalcForm", "FormGenChar",
                               "ReformatForm", "MixedCharForm", "AutoLangForm", "SortForm", "NetDialog", "QuickForm",
                               "RichPreviewForm", "VirtualKbd", "DebugForm", "ObjectPropsForm", "PasteSpecialForm",
                               // and those that come up only during a spelling check or a decoding
                               "SCStart", "SCPopup", "SCMessage", "SCList", "SCSetup", "AutoForm",
                               // and those that stand while the program works: unpacking a
                               // dictionary at the start, printing
                               "SCUnpack", "RichPrntProgDlg"};

// A packed dictionary of `count` made-up words in `folder`: unpacking it (its words sorted)
// keeps the unpacking window up for a while at the start.
void WritePackedDictionary(const std::string& folder, int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word = "q";
    for (int n = i; n > 0; n /= 26) word += char('a' + n % 26);
    words.push_back(word);
  }
  SortDictWords(LANG_ENGLISH_US, words);
  TQDictHeader header;
  header.SetLcid(LANG_ENGLISH_US);
  header.SetTitle("Walked");
  header.SetDataName("walked");
  header.SetGroupNumber(7);
  BuildDictData(words, header);
  const std::string head(header.Bytes.data(), kDictHeaderSize);
  std::ofstream(folder + "walked.qdp", std::ios::binary) << head << PackDictWords(words);
  std::ofstream(folder + "walked.qdi", std::ios::binary) << head;
}

std::string KeyWalkReport(const std::string& languageFile) {
  ProgramFolders f;
  // The program's dictionaries, and a packed one beside them that is unpacked at the start.
  const std::string dictionaries = f.Path("dict") + "/";
  std::filesystem::create_directories(dictionaries);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_PROGRAM_DIR) + "/Dict"))
    std::filesystem::create_symlink(entry.path(), dictionaries + entry.path().filename().string());
  WritePackedDictionary(dictionaries, 20000);
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage(languageFile);
    TWinRegistry(HKEY_LOCAL_MACHINE, "Software\\Vortanel\\Shared").WriteString("Proof", "DicPath", dictionaries);
  }
  std::filesystem::copy_file(std::string(QM_FIXTURES_DIR) + "/rtf/wordpad-style-cp1251.rtf", f.Path("letter.rtf"));
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "line " + std::to_string(i) + " of a text of many pages\n";
  f.Write("long.txt", lines);
  const std::string plans = "keys:" + f.Path("plans.txt");
  // The unpacking window is walked as it stands at the start; the print progress window while
  // a long text prints (its Esc stops the job).
  const std::string standing = "open " + f.Path("long.txt") + "\nwait-text line 1999\nanswer print 1 0 0 " +
                               f.Path("long.pdf") + "\nin-window RichPrntProgDlg 2 " + plans + "\nclick FilePrintItem\n";
  // The spelling windows come up only during a check: on typed text the start window (walked
  // once, its Esc cancelling the check), the correction popup for "Wrold", the finding window
  // for "is is", then the results list of an automatic check and the languages window from the
  // options. The decoder's window of a chain it found comes up during its search, on text
  // written in Windows-1251 and read as Mac Cyrillic; its Esc searches on.
  const std::string damaged =
      WideToUtf8(AnsiToWide(WideToAnsi(u"\u041A\u0430\u043A \u0437\u0430\u043C\u0435\u043D\u0438\u0442\u044C "
                                       u"\u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0443?",
                                       1251),
                            10007));
  const std::string during =
      "click SelectAll1\ntype Wrold is is here.\n"
      "in-window SCStart 2 " + plans + "\nclick CheckStart\n"
      "in-window SCStart 1 pick:RGScope:0 click:BtnStart\nin-window SCPopup 7 " + plans + "\nin-window SCMessage 7 " +
      plans + "\nanswer messagedlg 1\nclick CheckStart\n"
      "in-window SCStart 1 pick:RGMode:1 pick:RGScope:0 click:BtnStart\nanswer messagedlg 1\nclick CheckStart\n"
      "in-window SCOptions 2 click:BtnDictionaries\nin-window SCSetup 2 " + plans + "\nclick Configure1\n"
      "click SelectAll1\ntype " + damaged + "\nin-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6 " + plans +
      "\nin-window AutoForm 6\nanswer messagedlg 1\nclick AutoDecodeCyrillic1\n"
      "answer messagedlg 7\nopen " + f.Path("letter.rtf") + "\n";
  // The object windows come up only for an object: one is embedded from a file, its properties
  // shown, then it is copied and pasted specially.
  f.Write("keys.script", "in-window SCUnpack 2 " + plans + "\nwait-text \xD0\x9F\n" + standing + during + "wait-text \xD0\x9F\nanswer openfile 1 " + f.Path("letter.rtf") +
                             "\nclick ObjectFromFile\nkey Shift+Left\nanswer form 2 " + plans +
                             "\nclick ObjectProperties1\nclick EditCopyItem\nanswer form 2 " + plans +
                             "\nclick PasteSpecial1\nclick SelectAll1\nwalk-keys " + f.Path("keys.txt") + " " + kOutside +
                             "\nanswer messagedlg 7\nclose\n");
  auto env = f.XcbEnv("keys.script");
  ProgramRun run({f.Path("letter.rtf")}, env, {}, {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x900x24 -nolisten tcp"});
  const int code = run.Wait(300s);
  const std::string report = ProgramRun::ReadText(f.Path("plans.txt")) + ProgramRun::ReadText(f.Path("keys.txt"));
  EXPECT_EQ(code, 0) << run.Stderr() << report;
  return report;
}

TEST(KeyWalk, TabReachesEveryControlAndEscClosesEveryWindow) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  for (const std::string language : {"", "russian.lng"}) {
    const std::string report = KeyWalkReport(language);
    std::istringstream lines(report);
    std::string findings;
    std::set<std::string> walked;
    for (std::string line; std::getline(lines, line);) {
      if (line.find("\tchain\t") != std::string::npos)
        walked.insert(line.substr(0, line.find('\t')));
      else if (!kNotMeantForKeys.count(line))
        findings += "\n  " + line;
    }
    for (const char* form : kWalked) EXPECT_TRUE(walked.count(form)) << form << " was not walked\n" << report;
    EXPECT_TRUE(findings.empty()) << (language.empty() ? "english" : language) << ":" << findings;
  }
}

}  // namespace
