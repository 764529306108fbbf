// The real program in each interface language on a real X server: the spelling windows used,
// every main-menu command run once (its windows and questions met), then every other window
// shown; every window of the layouts must be met. Each text a window shows (captions, items of
// lists and drop-downs, column captions) must fit its control and lie clear of its neighbours,
// the Russian interface may show no English text that the English interface shows, and the
// English interface no Russian one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "platform/code_pages.h"
#include "shell/preferences/language_list.h"
#include "tests/platform/temp_folder.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "tests/proofing/golden_dictionary.h"
#include "textcore/win_registry.h"

namespace {

using namespace std::chrono_literals;

// As in the walk test: commands that leave the program or reach outside it.
const char* const kOutside = "NewWindow1 FileExitItem QuillomarkWWWpage1 Contents1";

// Texts that read the same in both interfaces: names, addresses, code page names, key names,
// the calculator's operators and formula prompt, signs on small tool buttons, the status bar's
// input modes and encoding names.
const std::set<std::string> kSameInBoth = {
    "OK", "Quillomark", "Vortanel Software", "www.vortanel.com", "info@vortanel.com", "support@vortanel.com",
    "KOI", "KOI-8", "WIN", "Win-1251", "DOS", "DOS-866", "ISO", "ISO-8859.5", "MAC", "Mac", "Ctrl+Alt+C", "y =",
    "+ - * >> / ^ % << shl shr div mod", "ENG", "RUS", "EMU", "FON", "RTF", "UTF-8", "Windows-1251",
};
// The main window's title with a file's name ("letter.rtf - Quillomark").
bool IsFileTitle(const std::string& text) {
  const std::string tail = " - Quillomark";
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
         text.find('.') < text.size() - tail.size();
}
// Texts that are data rather than interface: the on-screen keyboard shows the keys of its
// layout, the mail decoder a sample of encoded text; lists hold the system's fonts, the names of locales, the find history, the
// insertion lists, the web directory, spelling suggestions, dictionary titles, the
// calculator's functions, numbering samples and bookmarks (named by the document's words). Their items may also be wider than the box
// that shows the chosen one.
const char* const kDataTexts[] = {
    "VirtualKbd.", "MailForm.LabelSample", "MainForm.FontName.", "FormGenChar.FontCombo.",
    "MainForm.LanguagesCombo1.Items", "SortForm.LangCombo.Items", "SCAddWord.LangCombo.Items", "FindForm.EditFind.Items",
    "FindForm.EditReplace.Items", "MainForm.SuggList.", "NetDialog.tvDirect.", "SCPopup.ListSugg.", "SCSetup.DicList.Items",
    "CalcForm.ListBox1.", "NumStyleForm.NumStyle.Items", "MainForm.BmSet",
};

bool IsDataText(const std::string& path) {
  for (const char* prefix : kDataTexts)
    if (path.rfind(prefix, 0) == 0) return true;
  return false;
}

// A Latin word of two letters or more: one letter on a tool button is a sign, not English.
bool HasLatinWord(const std::string& utf8) {
  int run = 0;
  for (const char c : utf8) {
    run = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? run + 1 : 0;
    if (run >= 2) return true;
  }
  return false;
}

// The room a window leaves under its lowest control: about the dialogs' margin of 8 pixels,
// or as much as it leaves above its highest control.
constexpr int kLeastBand = 4, kMostBand = 12;

struct TText {
  std::string Kind, Fit, Text;
};

// The check's report: path -> text.
std::map<std::string, TText> ReadReport(const std::string& text) {
  std::map<std::string, TText> texts;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string path;
    TText t;
    std::getline(fields, path, '\t');
    std::getline(fields, t.Kind, '\t');
    std::getline(fields, t.Fit, '\t');
    std::getline(fields, t.Text);
    texts[path] = t;
  }
  return texts;
}

// Whether `path` showed `text` at some time (a later text of a path is kept as "PATH~N").
bool Shown(const std::map<std::string, TText>& texts, const std::string& path, const std::string& text) {
  for (auto at = texts.lower_bound(path); at != texts.end() && at->first.rfind(path, 0) == 0; ++at)
    if ((at->first == path || at->first[path.size()] == '~') && at->second.Text == text) return true;
  return false;
}

bool HasCyrillicLetter(const std::string& utf8) {
  for (const char16_t c : Utf8ToWide(utf8))
    if (c >= 0x400 && c < 0x530) return true;
  return false;
}

// The root form names of the program's layouts (forms/ and its folders, but the platform tests').
std::set<std::string> LayoutForms() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QM_SOURCE_DIR) + "/forms")) {
    if (entry.path().extension() != ".qfm" || entry.path().parent_path().filename() == "tests") continue;
    std::ifstream layout(entry.path());
    for (std::string line; std::getline(layout, line);)
      if (line.rfind("object ", 0) == 0) {  // the root: "object NAME: CLASS"
        names.insert(line.substr(7, line.find(':') - 7));
        break;
      }
  }
  return names;
}

// Runs the program with `languageFile` chosen ("" for none) and answers the texts it showed.
// It unpacks a dictionary as it starts, starts without a document ("Untitled" in the title),
// runs a spelling check in each mode on typed text (the correction popup, the finding window,
// the results window), opens the languages window from the spelling options, runs the
// decoder's search on damaged text (its status window), embeds a file as an object (its
// properties, then Paste Special of its copy), then opens the letter (whose "save changes?"
// question names the untitled document), prints it to a PDF file (the printing window) and
// walks every menu command, on a screen of `screen` pixels ("1280x900").
std::map<std::string, TText> ShownTexts(const std::string& languageFile, const std::string& screen) {
  ProgramFolders f;
  // The dictionaries are the program's, with one more packed beside them: it is unpacked as
  // the program starts (the unpacking window).
  const std::string dictionaries = f.Path("dict") + "/";
  std::filesystem::create_directories(dictionaries);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_PROGRAM_DIR) + "/Dict"))
    std::filesystem::create_symlink(entry.path(), dictionaries + entry.path().filename().string());
  WriteGoldenPacked(dictionaries, 12);
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage(languageFile);
    TWinRegistry(HKEY_LOCAL_MACHINE, "Software\\Vortanel\\Shared").WriteString("Proof", "DicPath", dictionaries);
  }
  std::filesystem::copy_file(std::string(QM_FIXTURES_DIR) + "/rtf/wordpad-style-cp1251.rtf", f.Path("letter.rtf"));
  // The caret starts in the document's last paragraph, which is English: the toolbar's language
  // combo shows the longest name a user meets there.
  // A picture of the main window is kept in the build folder ("artefacts/interface-NAME.png"),
  // and one of every window ("artefacts/windows-NAME/FORM.png").
  const std::string language = languageFile.empty() ? std::string("english") : languageFile.substr(0, languageFile.find('.'));
  const std::string picture = std::string(QM_PROGRAM_DIR) + "/../artefacts/interface-" + language + ".png";
  std::filesystem::create_directories(std::filesystem::path(picture).parent_path());
  const std::string pictures = std::string(QM_PROGRAM_DIR) + "/../artefacts/windows-" + language;
  std::filesystem::create_directories(pictures);
  f.Write("texts.script",
          "record-texts " + pictures + "\n"
          "type Wrold is is here.\n"
          // Interactive over the whole text: the popup for "Wrold", the finding window for "is is".
          "in-window SCStart 1 pick:RGScope:0 click:BtnStart\n"
          "in-window SCPopup 7\n"
          "in-window SCMessage 7\n"
          "answer messagedlg 1\n"
          "click CheckStart\n"
          // Automatic: the results window stays up.
          "in-window SCStart 1 pick:RGMode:1 pick:RGScope:0 click:BtnStart\n"
          "answer messagedlg 1\n"
          "click CheckStart\n"
          "record-texts\n"
          "in-window SCOptions 2 click:BtnDictionaries\n"
          "in-window SCSetup 2\n"
          "click Configure1\n"
          // The decoder's search on text written in Windows-1251 and read as Mac Cyrillic: the
          // reading it offers.
          "click SelectAll1\n"
          "type " + WideToUtf8(AnsiToWide(WideToAnsi(u"Как заменить программу, установленную из какого-либо пакета?", 1251), 10007)) + "\n"
          "in-window CyrForm 1 click:BtnAuto\n"
          "in-window AutoForm 6\n"
          "answer messagedlg 1\n"
          "click AutoDecodeCyrillic1\n"
          // A file embedded as an object: its properties; copied, it can be pasted specially.
          "answer openfile 1 " + f.Path("letter.rtf") + "\n"
          "click ObjectFromFile\n"
          "key Shift+Left\n"
          "answer form 2 Esc\n"
          "click ObjectProperties1\n"
          "click EditCopyItem\n"
          "answer form 2 Esc\n"
          "click PasteSpecial1\n"
          "answer messagedlg 7\n"
          "open " + f.Path("letter.rtf") + "\n"
          // Printed to a PDF file: the printing window.
          "wait-text \xD0\x9F\n"
          "answer print 1 21000 29700 " + f.Path("letter.pdf") + "\nclick FilePrintItem\n"
          "key Ctrl+End\nkey Left\nkey Left\nidle 100\nscreenshot " + picture +
          "\ncheck-texts " + f.Path("texts.txt") + " " + kOutside + "\nanswer messagedlg 7\nclose\n");
  auto env = f.XcbEnv("texts.script");
  ProgramRun run({}, env, {}, {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + screen + "x24 -nolisten tcp"});
  const int code = run.Wait(300s);
  EXPECT_EQ(code, 0) << run.Stderr();
  return ReadReport(ProgramRun::ReadText(f.Path("texts.txt")));
}

// Every text of both walks fits and speaks its interface's language.
void CheckShownTexts(const std::map<std::string, TText>& english, const std::map<std::string, TText>& russian);

TEST(InterfaceTexts, EveryWindowSpeaksTheInterfaceLanguageAndFits) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  // A large screen, and one 800 pixels wide where the windows start smaller or moved.
  for (const char* screen : {"1280x900", "800x600"}) {
    SCOPED_TRACE(screen);
    CheckShownTexts(ShownTexts("", screen), ShownTexts("russian.lng", screen));
  }
}

void CheckShownTexts(const std::map<std::string, TText>& english, const std::map<std::string, TText>& russian) {
  ASSERT_GT(english.size(), 300u);
  ASSERT_GT(russian.size(), 300u);
  // The toolbar's language combo was met on the English paragraph; the new document's name
  // showed in the title and in the question whether to save it.
  EXPECT_TRUE(Shown(english, "MainForm.LanguagesCombo1", "English (US)"));
  EXPECT_TRUE(Shown(russian, "MainForm.LanguagesCombo1", "\xD0\x90\xD0\xBD\xD0\xB3\xD0\xBB\xD0\xB8\xD0\xB9\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 (\xD0\xA1\xD0\xA8\xD0\x90)"));
  EXPECT_TRUE(Shown(english, "MainForm.Caption", "Untitled - Quillomark"));
  EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const auto& shown) {
    return shown.first.rfind("Question@script", 0) == 0 && shown.second.Text == "Save changes to Untitled?";
  }));
  std::string clipped, untranslated, russianInEnglish;
  for (const auto* texts : {&english, &russian})
    for (const auto& [path, t] : *texts)
      if ((t.Fit.rfind("clipped", 0) == 0 && !(t.Kind == "item" && IsDataText(path))) || t.Fit.rfind("covered", 0) == 0)
        clipped += "\n  " + path + " (" + t.Kind + ", " + t.Fit + "): " + t.Text;
  // Every window of the layouts was met, in both languages (the splash window as it went when
  // the start-up was over).
  for (const auto* texts : {&english, &russian}) {
    std::set<std::string> met;
    for (const auto& [path, t] : *texts) met.insert(path.substr(0, path.find('.')));
    for (const std::string& form : LayoutForms())
      EXPECT_TRUE(met.count(form)) << "the walk never showed " << form;
  }
  for (const auto& [path, t] : russian) {
    const auto at = english.find(path);
    if (at != english.end() && at->second.Text == t.Text && HasLatinWord(t.Text) && !kSameInBoth.count(t.Text) &&
        !IsFileTitle(t.Text) && !IsDataText(path))
      untranslated += "\n  " + path + " (" + t.Kind + "): " + t.Text;
  }
  for (const auto& [path, t] : english)
    if (HasCyrillicLetter(t.Text) && !IsDataText(path)) russianInEnglish += "\n  " + path + " (" + t.Kind + "): " + t.Text;
  // Every window ends a small margin below its lowest control, cuts none off and lies wholly on
  // the screen.
  std::string badWindows;
  for (const auto* texts : {&english, &russian})
    for (const auto& [path, t] : *texts) {
      if (t.Kind != "window") continue;
      std::istringstream fit(t.Fit);  // "band N margin M[ off-screen]"
      std::string word;
      int band = 0, margin = 0;
      fit >> word >> band >> word >> margin;
      if (band < std::min(kLeastBand, margin) || band > std::max(kMostBand, margin) ||
          t.Fit.find("off-screen") != std::string::npos)
        badWindows += "\n  " + path + ": " + t.Fit;
    }
  EXPECT_TRUE(badWindows.empty()) << "windows whose lowest control ends less than " << kLeastBand
                                  << " pixels above their bottom edge (or past it) and less than their top margin, with"
                                     " an empty band under it wider than "
                                  << kMostBand << " pixels and than their top margin, or off the screen:" << badWindows;
  EXPECT_TRUE(clipped.empty()) << "texts wider than their controls (pixels needed/given) or covered by a neighbour:" << clipped;
  EXPECT_TRUE(untranslated.empty()) << "English texts in the Russian interface:" << untranslated;
  EXPECT_TRUE(russianInEnglish.empty()) << "Russian texts in the English interface:" << russianInEnglish;
}

}  // namespace
