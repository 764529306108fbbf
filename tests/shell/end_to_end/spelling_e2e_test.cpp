// End to end: the spelling windows of the real program as a user meets them. Esc closes the
// languages window from its list; a repeated word deleted before a full stop takes its space
// along, and a cancelled check says nothing more; on a text of many screens every question
// window stands on the screen beside its word, which the editor shows; the results window keeps
// a column the user widens; one Undo takes back every correction of a check run; a word typed in Add Words goes to the dictionary its letters belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// The languages window opens with the focus in its language list; Esc there closes it as
// Cancel does (the list used to keep every Esc for itself).
TEST(SpellingEndToEnd, EscClosesTheLanguagesWindowFromItsList) {
  ProgramFolders f;
  f.Write("note.txt", "Some text\n");
  f.Write("run.script",
          "wait-text Some\n"
          "in-window SCOptions 2 click:BtnDictionaries\n"
          "in-window SCSetup 1 place:" + f.Path("before.txt") + " Esc place:" + f.Path("after.txt") + "\n"
          "click Configure1\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_TRUE(std::filesystem::exists(f.Path("before.txt"))) << "the languages window never showed";
  EXPECT_FALSE(std::filesystem::exists(f.Path("after.txt"))) << "Esc left the languages window up";
}

// "повтор повтор." answered Delete: the second word goes with the space before it (it used to
// leave "повтор ."); Cancel in the popup for the next word ends the check without the message
// that it is complete (a question nobody answered would fail the script).
TEST(SpellingEndToEnd, DeletingARepeatedWordLeavesCleanTextAndCancelSaysNothingMore) {
  ProgramFolders f;
  f.Write("note.txt", "Слово повтор повтор. Wrold here.\n");
  f.Write("run.script",
          "wait-text Wrold\n"
          "in-window SCStart 1 click:BtnStart\n"
          "in-window SCMessage 6 click:BtnDelete\n"
          "in-window SCPopup 3 click:BtnCancel\n"
          "click CheckStart\n"
          "save-text " + f.Path("text.txt") + "\n"
          "answer messagedlg 7\n"  // the document is not saved
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const std::string clean = "Слово повтор. Wrold here.";
  EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")).substr(0, clean.size()), clean);
}

// "wrold" added to the user's dictionary from the popup is not asked about again further down,
// not even as a possible slip for "world" (every later one used to come back as "Suspect !").
// The popup comes once: a second one, with no plan for it, would fail the script. The Add Words
// window takes typing at once: a word typed below "wrold" is added too (the window used to come
// up with no control holding the keyboard, and typing went nowhere).
TEST(SpellingEndToEnd, AWordTheUserAddedIsNotAskedAboutAgain) {
  ProgramFolders f;
  f.Write("note.txt", "The wrold is here. Another wrold there and one more wrold.\n");
  f.Write("run.script",
          "wait-text Another\n"
          "in-window SCStart 1 click:BtnStart\n"
          "in-window SCPopup 5\n"
          "in-window SCAddWord 1 type:zyzzyx click:BtnAdd\n"
          "answer messagedlg 1\n"  // the check is complete
          "click CheckStart\n"
          "asked complete\n"
          "close\n");
  auto env = f.Env("run.script");
  env["XDG_DATA_HOME"] = f.Path("data");  // the user's dictionaries
  ProgramRun run({f.Path("note.txt")}, env);
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const std::string added = ProgramRun::ReadText(f.Path("data/quillomark/english.qud"));
  EXPECT_NE(added.find("wrold"), std::string::npos) << added;
  EXPECT_NE(added.find("zyzzyx"), std::string::npos) << added;
}

// Two words changed from the popup in one check: a single Undo brings the text back as it was
// before the check (each change used to be an Undo step of its own).
TEST(SpellingEndToEnd, OneUndoTakesBackACheckRun) {
  ProgramFolders f;
  const std::string original = "Teh wrold is here.";
  f.Write("note.txt", original + "\n");
  f.Write("run.script",
          "wait-text wrold\n"
          "in-window SCStart 1 click:BtnStart\n"
          "in-window SCPopup 6\n"
          "in-window SCPopup 6\n"
          "answer messagedlg 1\n"  // the check is complete
          "click CheckStart\n"
          "save-text " + f.Path("checked.txt") + "\n"
          "click EditUndoItem\n"
          "save-text " + f.Path("undone.txt") + "\n"
          "answer messagedlg 7\n"  // the document is not saved
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const std::string checked = ProgramRun::ReadText(f.Path("checked.txt"));
  EXPECT_EQ(checked.find("Teh"), std::string::npos) << checked;
  EXPECT_EQ(checked.find("wrold"), std::string::npos) << checked;
  EXPECT_EQ(ProgramRun::ReadText(f.Path("undone.txt")).substr(0, original.size()), original);
}

// Words typed in Add Words carry no language of their own: a Latin one goes to the English user
// dictionary (it used to go to the Russian one), and the language list says so while it is
// typed; a Cyrillic one goes to the Russian; one mixing both
// alphabets stays in the window and the message names it.
TEST(SpellingEndToEnd, ATypedWordGoesToTheDictionaryOfItsLetters) {
  ProgramFolders f;
  f.Write("run.script",
          "click AddSpellWords\n"
          "type-in SCAddWord.NewWords zyzzyxq\n"
          "save-controls " + f.Path("combo.txt") + " SCAddWord.LangCombo\n"
          "key SCAddWord.NewWords Enter\n"
          "type-in SCAddWord.NewWords квоккаж\n"
          "key SCAddWord.NewWords Enter\n"
          "type-in SCAddWord.NewWords слoвo\n"  // two Latin "o"
          "answer messagedlg 1\n"
          "click SCAddWord.BtnAdd\n"
          "asked слoвo\n"
          "save-controls " + f.Path("left.txt") + " SCAddWord.NewWords\n"
          "click SCAddWord.BtnClose\n"
          "close\n");
  auto env = f.Env("run.script");
  env["XDG_DATA_HOME"] = f.Path("data");  // the user's dictionaries
  ProgramRun run({}, env);
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string english = ProgramRun::ReadText(f.Path("data/quillomark/english.qud"));
  const std::string russian = ProgramRun::ReadText(f.Path("data/quillomark/russian.qud"));
  EXPECT_EQ(english, "zyzzyxq\r\n");
  EXPECT_EQ(russian, "\xEA\xE2\xEE\xEA\xEA\xE0\xE6\r\n");  // "квоккаж" in code page 1251
  const std::string combo = ProgramRun::ReadText(f.Path("combo.txt"));  // names where the word goes
  EXPECT_NE(combo.find("\tEnglish"), std::string::npos) << combo;
  const std::string left = AnsiToUtf8(ProgramRun::ReadText(f.Path("left.txt")));
  EXPECT_NE(left.find("слoвo"), std::string::npos) << left;
}

// The width a shown-texts report gives the column at `path` ("PATH<TAB>column<TAB>fits N/WIDTH...").
int ColumnWidth(const std::string& report, const std::string& path) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(path + "\t", 0) != 0) continue;
    const size_t slash = line.find('/'), tab = line.find('\t', slash);
    return std::stoi(line.substr(slash + 1, tab - slash - 1));
  }
  return -1;
}

// The word column's divider dragged 60 pixels to the right in the results window's header: the
// column stays as wide as it was dragged (it used to snap back at once).
TEST(SpellingEndToEnd, TheResultsWindowKeepsAColumnTheUserWidens) {
  ProgramFolders f;
  f.Write("note.txt", "It was  here. Wrold is here.\n");
  f.Write("run.script",
          "wait-text Wrold\n"
          "in-window SCStart 1 pick:RGMode:1 click:BtnStart\n"
          "answer messagedlg 1\n"  // the check is complete
          "click CheckStart\n"
          "save-shown " + f.Path("before.txt") + "\n"
          "close\n");
  ProgramRun first({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(first.Wait(30s), 0) << first.Stderr();
  const int before = ColumnWidth(ProgramRun::ReadText(f.Path("before.txt")), "SCList.DST.Columns[0]");
  ASSERT_GT(before, 20);
  const std::string at = std::to_string(before - 1), to = std::to_string(before + 59);
  f.Write("run.script",
          "wait-text Wrold\n"
          "in-window SCStart 1 pick:RGMode:1 click:BtnStart\n"
          "answer messagedlg 1\n"
          "click CheckStart\n"
          "mouse press SCList.DST " + at + " 5\n"
          "mouse move SCList.DST " + std::to_string(before + 30) + " 5\n"
          "mouse move SCList.DST " + to + " 5\n"
          "mouse release SCList.DST " + to + " 5\n"
          "idle 50\n"
          "save-shown " + f.Path("after.txt") + "\n"
          "close\n");
  ProgramRun second({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(second.Wait(30s), 0) << second.Stderr();
  EXPECT_NEAR(ColumnWidth(ProgramRun::ReadText(f.Path("after.txt")), "SCList.DST.Columns[0]"), before + 60, 4);
}

struct TBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
};

TBox ReadBox(std::istream& in) {
  TBox b;
  in >> b.Left >> b.Top >> b.Width >> b.Height;
  return b;
}

// 120 lines with findings far down: an unknown word, an extra space and a repeated word on the
// last line. Each question window is wholly on the screen's area, and the
// word it asks about is in the editor's view and not under the window (the windows used to be
// placed by the word's place in the whole text, thousands of pixels below the screen).
TEST(SpellingEndToEnd, EveryQuestionOfALongTextStandsOnTheScreenBesideItsVisibleWord) {
  ProgramFolders f;
  std::string text;
  for (int line = 1; line <= 120; ++line) {
    if (line == 40) text += "The Wrold is here.\n";
    else if (line == 70) text += "It was  here.\n";
    else text += "Every line of this note holds plain English words.\n";
  }
  text += "Слово повтор повтор.\n";
  f.Write("note.txt", text);
  std::string script = "wait-text Wrold\n"
                       "save-screen " + f.Path("screen.txt") + "\n"
                       "save-places " + f.Path("editor.txt") + " Editor\n"
                       "in-window SCStart 1 click:BtnStart\n";
  const std::vector<std::string> windows = {"SCPopup", "SCMessage", "SCMessage"};
  for (size_t i = 0; i < windows.size(); ++i)
    script += "in-window " + windows[i] + " 7 place:" + f.Path("window" + std::to_string(i) + ".txt") +
              " caret:" + f.Path("caret" + std::to_string(i) + ".txt") + "\n";
  script += "answer messagedlg 1\n"  // the check is complete
            "click CheckStart\n"
            "close\n";
  f.Write("run.script", script);
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();

  std::ifstream screenFile(f.Path("screen.txt")), editorFile(f.Path("editor.txt"));
  const TBox screen = ReadBox(screenFile);
  std::string name, parent;
  ASSERT_TRUE(editorFile >> name >> parent);
  const TBox editor = ReadBox(editorFile);
  ASSERT_GT(screen.Height, 0);
  ASSERT_GT(editor.Height, 0);
  for (size_t i = 0; i < windows.size(); ++i) {
    std::ifstream windowFile(f.Path("window" + std::to_string(i) + ".txt")),
        caretFile(f.Path("caret" + std::to_string(i) + ".txt"));
    const TBox window = ReadBox(windowFile);
    int position = 0, x = 0, y = 0;
    ASSERT_TRUE(caretFile >> position >> x >> y) << "question " << i << " never came";
    const std::string what = "question " + std::to_string(i) + " at " + std::to_string(window.Left) + "," +
                             std::to_string(window.Top) + ", its word at " + std::to_string(x) + "," + std::to_string(y);
    EXPECT_GE(window.Left, screen.Left) << what;
    EXPECT_GE(window.Top, screen.Top) << what;
    EXPECT_LE(window.Right(), screen.Right()) << what;
    EXPECT_LE(window.Bottom(), screen.Bottom()) << what;
    // The word's first letter: in the editor's view, and not under the window.
    const TBox letter{editor.Left + x, editor.Top + y, 8, 14};
    EXPECT_GE(letter.Top, editor.Top) << what;
    EXPECT_LE(letter.Bottom(), editor.Bottom()) << what;
    EXPECT_GE(letter.Left, editor.Left) << what;
    EXPECT_LE(letter.Right(), editor.Right()) << what;
    const bool covered = window.Left < letter.Right() && letter.Left < window.Right() && window.Top < letter.Bottom() &&
                         letter.Top < window.Bottom();
    EXPECT_FALSE(covered) << what;
  }
}

// During an automatic check of a long text the results window comes up inside the editor's
// top-right corner and wholly on the screen, not over the main window's menu at the screen's
// corner (it used to move there only when the check ended).
TEST(SpellingEndToEnd, TheResultsWindowComesUpBesideTheEditorWhileTheCheckRuns) {
  ProgramFolders f;
  std::string text;
  for (int line = 0; line < 3000; ++line) text += "Every line of this note holds plain English words.\n";
  f.Write("note.txt", text + "The wrold ends here.\n");
  f.Write("run.script",
          "wait-text wrold\n"
          "save-screen " + f.Path("screen.txt") + "\n"
          "save-places " + f.Path("editor.txt") + " Editor\n"
          "in-window SCStart 1 pick:RGMode:1 click:BtnStart\n"
          "in-window SCList 0 place:" + f.Path("list.txt") + " shown:" + f.Path("shown.txt") + "\n"
          "answer messagedlg 1\n"  // the check is complete
          "click CheckStart\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // Taken while the check ran: its stop button was up.
  const std::string shown = ProgramRun::ReadText(f.Path("shown.txt"));
  ASSERT_NE(shown.find("SCList.SpeedButton1\t"), std::string::npos) << shown;
  std::ifstream screenFile(f.Path("screen.txt")), editorFile(f.Path("editor.txt")), listFile(f.Path("list.txt"));
  const TBox screen = ReadBox(screenFile), list = ReadBox(listFile);
  std::string name, parent;
  ASSERT_TRUE(editorFile >> name >> parent);
  const TBox editor = ReadBox(editorFile);
  const std::string what = "the list at " + std::to_string(list.Left) + "," + std::to_string(list.Top) + ", the editor at " +
                           std::to_string(editor.Left) + "," + std::to_string(editor.Top);
  ASSERT_GT(list.Width, 0) << what;
  EXPECT_GE(list.Left, std::max(screen.Left, editor.Left)) << what;
  EXPECT_GE(list.Top, std::max(screen.Top, editor.Top)) << what;
  EXPECT_LE(list.Right(), std::min(screen.Right(), editor.Right())) << what;
  EXPECT_LE(list.Bottom(), screen.Bottom()) << what;
}

}  // namespace
