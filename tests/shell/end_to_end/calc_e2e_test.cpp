// End to end: the graphic calculator of the real program used by keyboard. A bound of the graph
// takes what is typed and is checked when confirmed; Enter computes the formula typed, not
// the history's completion; the angle and number-system spinners take the focus and keys; a
// block of the values table goes to the clipboard as tab-separated lines; the window's content
// follows its size; the spinners' values follow a change of the interface language; the table
// writes a point without a value as the result box does and numbers as the interface does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/end_to_end/program_test_util.h"
#include "platform/code_pages.h"
#include "textcore/win_registry.h"

namespace {

using namespace std::chrono_literals;

// Opens the calculator, runs `steps`, closes the program.
void RunCalc(const ProgramFolders& f, const std::string& steps) {
  f.Write("run.script", "click GraphicCalculator1\n" + steps + "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
}

// The text a control showed, as save-controls wrote it ("NAME<TAB>TEXT<TAB>...").
std::string Shown(const ProgramFolders& f, const std::string& file) {
  std::string text = ProgramRun::ReadText(f.Path(file));
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return "(nothing: " + text + ")";
  return text.substr(tab + 1, text.find('\t', tab + 1) - tab - 1);
}

// Steps that replace the text of `field` by `text`, typed key by key.
std::string Retype(const std::string& field, const std::string& text) {
  return "mouse press CalcForm." + field + " 6 6\nmouse release CalcForm." + field + " 6 6\n" + "key CalcForm." +
         field + " Ctrl+A\ntype-in CalcForm." + field + " " + text + "\n";
}

// Confirms a bound field with Enter.
std::string Leave(const std::string& field) { return "key CalcForm." + field + " Enter\n"; }

std::string Save(const ProgramFolders& f, const std::string& file, const std::string& field) {
  return "save-controls " + f.Path(file) + " CalcForm." + field + "\n";
}

TEST(CalcEndToEnd, BoundsTakeWhatIsTypedAndAreCheckedWhenConfirmed) {
  ProgramFolders f;
  RunCalc(f, "key CalcForm.Notebook1 Ctrl+Tab\n" +
                 // "25" stays 25 while typed and when left.
                 Retype("XMax", "25") + Save(f, "typing.txt", "XMax") + Leave("XMax") +
                 Save(f, "left.txt", "XMax") +
                 // With Sync, a bound half typed moves nothing; "-5" when left moves the other by 5.
                 "click CalcForm.XSync\n" + Retype("XMin", "-") + Save(f, "sign.txt", "XMin") +
                 Save(f, "other.txt", "XMax") + "type-in CalcForm.XMin 5\n" + Leave("XMin") +
                 Save(f, "synced.txt", "XMax") +
                 // A bare sign left gets the old value back.
                 Retype("YMin", "-") + Leave("YMin") + Save(f, "bad.txt", "YMin"));
  EXPECT_EQ(Shown(f, "typing.txt"), "25");
  EXPECT_EQ(Shown(f, "left.txt"), "25.0000");
  EXPECT_EQ(Shown(f, "sign.txt"), "-");
  EXPECT_EQ(Shown(f, "other.txt"), "25.0000");
  EXPECT_EQ(Shown(f, "synced.txt"), "20.0000");
  EXPECT_EQ(Shown(f, "bad.txt"), "-10.0000");
}

TEST(CalcEndToEnd, EnterComputesTheFormulaTyped) {
  ProgramFolders f;
  // "x^2+x" is in the history once computed; "x^2" typed then computes x^2 at x = 10.
  RunCalc(f, "click CalcForm.BtnCalc\n" + Retype("Edit1", "x^2") + "key CalcForm.Edit1 Enter\n" +
                 Save(f, "result.txt", "ResDec"));
  EXPECT_EQ(Shown(f, "result.txt"), "100");
}

TEST(CalcEndToEnd, SpinnersTakeKeys) {
  ProgramFolders f;
  RunCalc(f, Retype("Edit1", "255*sin(90)") + "key CalcForm.Edit1 Enter\nkey CalcForm.SpinHex End\n" +
                 Save(f, "roman.txt", "ResDec") + "type-in CalcForm.SpinHex H\n" + Save(f, "hex.txt", "ResDec") +
                 "key CalcForm.SpinGrad Up\n" + Save(f, "radians.txt", "ResDec"));
  EXPECT_EQ(Shown(f, "roman.txt"), "CCLV");
  EXPECT_EQ(Shown(f, "hex.txt"), "FF");
  EXPECT_EQ(Shown(f, "radians.txt").substr(0, 7), "227.969");  // 255 * sin(90 radians), in Dec
}

TEST(CalcEndToEnd, ABlockOfTheTableIsCopiedAsTabSeparatedLines) {
  ProgramFolders f;
  RunCalc(f, "click CalcForm.BtnCalc\nkey CalcForm.Grid Shift+Down\nkey CalcForm.Grid Shift+Down\n"
             "key CalcForm.Grid Shift+Right\nkey CalcForm.Grid Ctrl+C\nkey Ctrl+V\nsave-text " +
                 f.Path("pasted.txt") + "\nanswer messagedlg 7\n");
  std::string pasted = ProgramRun::ReadText(f.Path("pasted.txt"));
  for (size_t at; (at = pasted.find("\r\n")) != std::string::npos;) pasted.erase(at, 1);
  std::replace(pasted.begin(), pasted.end(), '\r', '\n');  // the editor's paragraph ends
  EXPECT_EQ(pasted.substr(0, 17), "1\t2\n2\t6\n3\t12\n");
}

// 1/(x-1)/(x-10) has no value at x = 1 (the first row) and x = 10 (the result); the table says so
// in the result box's words and writes -0.125 with the interface's decimal separator.
TEST(CalcEndToEnd, TheTableWritesPointsAndNumbersAsTheInterfaceDoes) {
  struct Case {
    bool russian;
    std::string noValue, rows;
  };
  const std::string russianNoValue =
      "\xD0\x97\xD0\xB4\xD0\xB5\xD1\x81\xD1\x8C \xD1\x84\xD0\xBE\xD1\x80\xD0\xBC\xD1\x83\xD0\xBB\xD0\xB0 "
      "\xD0\xBD\xD0\xB5 \xD0\xB8\xD0\xBC\xD0\xB5\xD0\xB5\xD1\x82 "
      "\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD1\x8F";  // "Здесь формула не имеет значения"
  for (const Case& c : {Case{false, "The formula has no value here", "2\t-0.125\n"},
                        Case{true, russianNoValue, "2\t-0,125\n"}}) {
    ProgramFolders f;
    RunCalc(f, (c.russian ? SwitchToRussianSteps() : std::string()) + Retype("Edit1", "1/(x-1)/(x-10)") +
                   "key CalcForm.Edit1 Enter\n" + Save(f, "result.txt", "ResDec") +
                   "key CalcForm.Grid Shift+Down\nkey CalcForm.Grid Shift+Right\nkey CalcForm.Grid Ctrl+C\n"
                   "key Ctrl+V\nsave-text " +
                   f.Path("pasted.txt") + "\nanswer messagedlg 7\n");
    std::string pasted = ProgramRun::ReadText(f.Path("pasted.txt"));
    for (size_t at; (at = pasted.find("\r\n")) != std::string::npos;) pasted.erase(at, 1);
    std::replace(pasted.begin(), pasted.end(), '\r', '\n');
    EXPECT_EQ(AnsiToUtf8(Shown(f, "result.txt")), c.noValue) << c.russian;
    EXPECT_EQ(pasted.substr(0, pasted.find("2\t") + c.rows.size()), "1\t" + c.noValue + "\n" + c.rows) << c.russian;
  }
}

// Widened, the formula, Calculate and the pages follow the right edge; made smaller than its
// layout, the window keeps the size that shows it all.
TEST(CalcEndToEnd, TheContentFollowsTheWindowsSize) {
  for (const char* place : {"100,100,800,640", "100,100,300,200"}) {
    ProgramFolders f;
    {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
      TWinRegistry("Software\\Vortanel\\Quillomark").WriteString("CalcForm", "NormPos", place);
    }
    RunCalc(f, "save-places " + f.Path("places.txt") + " CalcForm CalcForm.BtnCalc CalcForm.Notebook1\n");
    std::istringstream places(ProgramRun::ReadText(f.Path("places.txt")));
    std::string name, parent;
    int left[3], top[3], width[3], height[3];
    for (int i = 0; i < 3; ++i) places >> name >> parent >> left[i] >> top[i] >> width[i] >> height[i];
    ASSERT_TRUE(places) << ProgramRun::ReadText(f.Path("places.txt"));
    EXPECT_GE(width[0], 512) << place;
    EXPECT_GE(height[0], 316) << place;
    const int right = left[0] + width[0];
    EXPECT_LE(left[1] + width[1], right) << place;
    EXPECT_GT(left[1] + width[1], right - 30) << place;  // Calculate stays at the right edge
    EXPECT_GT(left[2] + width[2], right - 30) << place;
    if (width[0] > 600) EXPECT_GT(top[2] + height[2], top[0] + height[0] - 60) << place;  // the pages grew
  }
}

TEST(CalcEndToEnd, SpinnersFollowALiveLanguageSwitch) {
  ProgramFolders f;
  RunCalc(f, SwitchToRussianSteps() + "save-shown " + f.Path("shown.txt") + "\n");
  const std::string shown = ProgramRun::ReadText(f.Path("shown.txt"));
  EXPECT_NE(shown.find("\xD0\x93\xD1\x80\xD0\xB0\xD0\xB4\xD1\x83\xD1\x81\xD1\x8B"), std::string::npos) << shown;  // "Градусы"
  EXPECT_NE(shown.find("\t\xD0\x94\xD0\xB5\xD1\x81\n"), std::string::npos) << shown;  // "Дес"
  EXPECT_EQ(shown.find("Degrees"), std::string::npos) << shown;
}

}  // namespace
