// The keyboard walk through the real program on a real X server, in each interface language:
// every window the menu walk meets (and then every other window) is walked by Tab, the pages of
// its page controls turned by the arrow keys on their tabs, and closed by Esc. Every control a
// user could operate must be reached, Tab must never stay in a control or leave the window, and
// Esc must close every window.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"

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
                               "RichPreviewForm", "VirtualKbd", "DebugForm", "ObjectPropsForm", "PasteSpecialForm"};

std::string KeyWalkReport(const std::string& languageFile) {
  ProgramFolders f;
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage(languageFile);
  }
  std::filesystem::copy_file(std::string(QM_FIXTURES_DIR) + "/rtf/wordpad-style-cp1251.rtf", f.Path("letter.rtf"));
  // The object windows come up only for an object: one is embedded from a file, its properties
  // shown, then it is copied and pasted specially.
  const std::string plans = "keys:" + f.Path("plans.txt");
  f.Write("keys.script", "wait-text \xD0\x9F\nanswer openfile 1 " + f.Path("letter.rtf") +
                             "\nclick ObjectFromFile\nkey Shift+Left\nanswer form 2 " + plans +
                             "\nclick ObjectProperties1\nclick EditCopyItem\nanswer form 2 " + plans +
                             "\nclick PasteSpecial1\nclick SelectAll1\nwalk-keys " + f.Path("keys.txt") + " " + kOutside +
                             "\nanswer messagedlg 7\nclose\n");
  auto env = f.Env("keys.script");
  env["QT_QPA_PLATFORM"] = "xcb";
  env["HOME"] = f.Path("home");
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
