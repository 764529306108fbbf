// End to end: the real program's main window as a user meets it. Its view is remembered from one
// start to the next; the plain view offers only what plain text can hold and the formatted view
// all of it; favourites take the current file; the keyboard stays with the editor when the
// history pane comes and goes and after a dialog; Go to Line lands on the line asked for; the
// formatting toolbar shows the caret's format at start and after an open; the plain view leaves no
// trace of a picture; on a small screen every window starts wholly on it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// The states a "save-states" line gives, by name: "usable checked", "unusable - (it is hidden)"...
std::map<std::string, std::string> ReadStates(const std::string& path) {
  std::map<std::string, std::string> states;
  std::istringstream lines(ProgramRun::ReadText(path));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, usable, checked, why;
    std::getline(fields, name, '\t');
    std::getline(fields, usable, '\t');
    std::getline(fields, checked, '\t');
    std::getline(fields, why);
    states[name] = usable + " " + checked + (why.empty() ? "" : " (" + why + ")");
  }
  return states;
}

// The status bar's panel that starts with `prefix` ("Line:", "Pos:").
std::string Panel(const std::string& statusFile, const std::string& prefix) {
  std::istringstream lines(ProgramRun::ReadText(statusFile));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

// The width of the control `name` in a "save-places" file.
int PlacedWidth(const std::string& path, const std::string& name) {
  std::istringstream lines(ProgramRun::ReadText(path));
  std::string control, parent;
  int left = 0, top = 0, width = 0, height = 0;
  while (lines >> control >> parent >> left >> top >> width >> height)
    if (control == name) return width;
  return -1;
}

// The ruler, line wrapping and the history pane with the place the user dragged its bar to
// come back at the next start (the panes used to be centred again).
TEST(MainWindowEndToEnd, TheViewComesBackAtTheNextStart) {
  ProgramFolders f;
  const std::string states = " ShowRuler1 WordWrap1 Ruler1 HistoryPane1";
  f.Write("first.script", "click ShowRuler1\nclick WordWrap1\nclick HistoryPane1\nidle 100\n"
                          "mouse press HistPanes 395 200\nmouse move HistPanes 300 200\nmouse release HistPanes 300 200\n"
                          "save-states " + f.Path("first.txt") + states + "\nsave-places " + f.Path("first-places.txt") +
                          " Editor\nclose\n");
  ProgramRun first({}, f.Env("first.script"));
  ASSERT_EQ(first.Wait(30s), 0) << first.Stderr();
  f.Write("second.script", "idle 100\nsave-states " + f.Path("second.txt") + states + "\nsave-places " +
                               f.Path("second-places.txt") + " Editor\nclose\n");
  ProgramRun second({}, f.Env("second.script"));
  ASSERT_EQ(second.Wait(30s), 0) << second.Stderr();
  const auto changed = ReadStates(f.Path("first.txt")), next = ReadStates(f.Path("second.txt"));
  EXPECT_EQ(changed.at("ShowRuler1"), "usable checked");
  EXPECT_EQ(changed.at("WordWrap1"), "usable unchecked");
  EXPECT_EQ(changed.at("HistoryPane1"), "usable checked");
  EXPECT_EQ(next, changed);
  const int dragged = PlacedWidth(f.Path("first-places.txt"), "Editor");
  EXPECT_GT(dragged, 250);
  EXPECT_LT(dragged, 350);
  EXPECT_EQ(PlacedWidth(f.Path("second-places.txt"), "Editor"), dragged);
}

// A plain text file opens in the plain view (the View menu says so); the ruler and its menu item
// are hidden there; pictures, objects, Paste Special and Remove Formatting are hidden there; all come
// with the formatted view; the other menus' commands are there in both.
TEST(MainWindowEndToEnd, ThePlainViewOffersOnlyWhatPlainTextHolds) {
  ProgramFolders f;
  f.Write("note.txt", "plain words\n");
  const std::string names =
      " ViewPlain ViewFormatted ShowRuler1 Ruler1 InsertPicture1 InsertObject1 PasteSpecial1 ConvertToPlainText1"
      " VirtualKeyboard1 UniversalDecoder1 ShowAll1 ResetAll1";
  f.Write("run.script", "click ShowRuler1\nopen " + f.Path("note.txt") + "\nwait-text plain\nsave-states " +
                            f.Path("plain.txt") + names +
                            "\nclick ViewFormatted\nsave-states " + f.Path("formatted.txt") + names +
                            "\nanswer messagedlg 7\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const auto plain = ReadStates(f.Path("plain.txt")), formatted = ReadStates(f.Path("formatted.txt"));
  const struct {
    const char* name;
    const char* plain;
    const char* formatted;
  } cases[] = {
      {"ViewPlain", "usable checked", "usable unchecked"},
      {"ViewFormatted", "usable unchecked", "usable checked"},
      // The plain view shows no ruler (it left a greyed strip) and no menu item for it (it showed
      // greyed but checked); the choice comes back with the formatted view.
      {"ShowRuler1", "unusable checked (it is hidden)", "usable checked"},
      {"Ruler1", "unusable - (it is hidden)", "usable -"},
      {"InsertPicture1", "unusable unchecked (it is hidden)", "usable unchecked"},
      {"InsertObject1", "unusable unchecked (it is hidden)", "usable unchecked"},
      {"PasteSpecial1", "unusable unchecked (it is hidden)", "usable unchecked"},
      {"ConvertToPlainText1", "unusable unchecked (it is hidden)", "usable unchecked"},
      // The status bar's menu reaches the on-screen keyboard and the character map; the toolbar
      // menu's commands carry no check marks.
      {"VirtualKeyboard1", "usable unchecked", "usable unchecked"},
      {"UniversalDecoder1", "usable unchecked", "usable unchecked"},
      {"ShowAll1", "usable unchecked", "usable unchecked"},
      {"ResetAll1", "usable unchecked", "usable unchecked"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plain.at(c.name), c.plain) << c.name;
    EXPECT_EQ(formatted.at(c.name), c.formatted) << c.name;
  }
}

// Paste Russian is offered only when there is something to paste (it used to be offered with an
// empty clipboard and then did nothing); once text is copied it pastes it.
TEST(MainWindowEndToEnd, PasteRussianIsOfferedOnlyWithSomethingToPaste) {
  ProgramFolders f;
  f.Write("note.txt", "alpha\n");
  f.Write("run.script", "wait-text alpha\nidle 50\nsave-states " + f.Path("empty.txt") +
                            " PasteRussian1\nkey Ctrl+A\nkey Ctrl+C\nkey Ctrl+End\nidle 50\nsave-states " +
                            f.Path("copied.txt") + " PasteRussian1\nclick PasteRussian1\nsave-text " +
                            f.Path("text.txt") + "\nanswer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ReadStates(f.Path("empty.txt")).at("PasteRussian1").rfind("unusable", 0), 0u);
  EXPECT_EQ(ReadStates(f.Path("copied.txt")).at("PasteRussian1"), "usable unchecked");
  EXPECT_NE(ProgramRun::ReadText(f.Path("text.txt")).find("alpha"), ProgramRun::ReadText(f.Path("text.txt")).rfind("alpha"));
}

// A drag of the ruler's first-line marker is one undo step (it used to be one a changed indent,
// the first Undo leaving indents the user never had), and the ruler follows Undo and Redo: after
// Redo the marker stands where the drag left it and can be dragged on from there.
TEST(MainWindowEndToEnd, ARulerDragIsOneUndoStepAndTheRulerFollowsUndo) {
  ProgramFolders f;
  f.Write("doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 indented words\\par}");
  // The first-line marker: the top third of the ruler, 25 pixels high, at the indent.
  const auto drag = [](int from, int to) {
    return "mouse press Ruler1 " + std::to_string(from + 2) + " 4\nmouse move Ruler1 " + std::to_string(to + 2) +
           " 4\nmouse release Ruler1 " + std::to_string(to + 2) + " 4\n";
  };
  const std::string script = "wait-text indented\nclick ShowRuler1\nidle 50\n" + drag(0, 40) +
                             "click EditUndoItem\nanswer savefile 8 " + f.Path("undone.rtf") +
                             "\nclick FileSaveAsItem\nclick Redo1\n" + drag(40, 80) + "answer savefile 8 " +
                             f.Path("dragged.rtf") + "\nclick FileSaveAsItem\nclose\n";
  f.Write("run.script", script);
  ProgramRun run({f.Path("doc.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const TRichDocument undone = ReadRtf(ProgramRun::ReadText(f.Path("undone.rtf")));
  ASSERT_FALSE(undone.Paragraphs.empty());
  EXPECT_EQ(undone.Paragraphs[0].Format, TParaFormat{});
  // 80 pixels are 60 points: the first line 1200 twips in, the other lines where they were.
  const TRichDocument dragged = ReadRtf(ProgramRun::ReadText(f.Path("dragged.rtf")));
  ASSERT_FALSE(dragged.Paragraphs.empty());
  const TParaFormat& para = dragged.Paragraphs[0].Format;
  EXPECT_EQ(para.LeftIndent + para.FirstIndent, 1200);
  EXPECT_EQ(para.LeftIndent, 0);
}

// Add Current puts the open file into Favorite Files, whose menu then lists it.
TEST(MainWindowEndToEnd, FavouritesTakeTheCurrentFile) {
  ProgramFolders f;
  f.Write("note.txt", "kept words\n");
  f.Write("run.script", "wait-text kept\nclick AddCurrent1\nwalk-menus " + f.Path("walk.txt") +
                            " NewWindow1 FileExitItem EditMenu SearchMenu ViewMenu FormatMenu ConvertMenu ToolsMenu"
                            " HelpMenu\nclose\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string walk = ProgramRun::ReadText(f.Path("walk.txt"));
  EXPECT_NE(walk.find("  Favorite Files\n    Add Current\n    1 " + f.Path("note.txt") + "\n"), std::string::npos) << walk;
}

// Keys pressed after the history pane is shown or hidden, or after a dialog closed, move the
// editor's caret (they used to go to the zoom box).
TEST(MainWindowEndToEnd, TheKeyboardStaysWithTheEditor) {
  ProgramFolders f;
  f.Write("note.txt", "hello world\n");
  f.Write("run.script",
          "wait-text hello\n"
          "click HistoryPane1\n"
          "idle 100\n"
          "key End\n"
          "save-status " + f.Path("shown.txt") + "\n"
          "click HistoryPane1\n"
          "idle 100\n"
          "key Home\n"
          "save-status " + f.Path("hidden.txt") + "\n"
          "in-window GotoLineForm 2\n"
          "click GotoLine1\n"
          "idle 100\n"
          "key End\n"
          "save-status " + f.Path("dialog.txt") + "\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(Panel(f.Path("shown.txt"), "Pos:"), "Pos: 11 of 12");
  EXPECT_EQ(Panel(f.Path("hidden.txt"), "Pos:"), "Pos: 0 of 12");
  EXPECT_EQ(Panel(f.Path("dialog.txt"), "Pos:"), "Pos: 11 of 12");
}

// From the end of a long first line, Go to Line 5 lands on line 5 (a short one) at its end,
// not on a later line at the kept column.
TEST(MainWindowEndToEnd, GoToLineLandsOnTheLineAskedFor) {
  ProgramFolders f;
  f.Write("note.txt", "the first line is long\n2\n3\n4\nabc\nthe sixth line is long too\n");
  f.Write("run.script",
          "wait-text sixth\n"
          "key End\n"
          "in-window GotoLineForm 1 Up Up Up Up\n"
          "click GotoLine1\n"
          "save-status " + f.Path("status.txt") + "\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(Panel(f.Path("status.txt"), "Line:"), "Line: 5 of 7    Col: 4") << ProgramRun::ReadText(f.Path("status.txt"));
}

// On a text of many screens Find Next and Go to Line show the line they land on whole: the
// paragraphs a jump brought into view took their real heights only as they were drawn, which
// pushed the line below the editor's edge. A line number typed into Go to Line takes the place
// of the one shown (typing 1100 used to ask for line 11100).
TEST(MainWindowEndToEnd, AJumpFarDownShowsTheLineItLandsOnWhole) {
  ProgramFolders f;
  std::string text;
  for (int line = 1; line <= 3000; ++line)
    text += line % 170 == 0 ? "Here the Wrold is.\n" : "Строка обычного русского текста, and some English words here.\n";
  f.Write("note.txt", text);
  const struct {
    const char* name;
    const char* steps;
    const char* line;
  } jumps[] = {
      {"find", "click Find1\ntype-in FindForm.EditFind Wrold\nclick FindForm.BtnNext\nclick FindForm.BtnNext\n"
               "click FindForm.BtnNext\n", "Line: 510 "},
      {"go to", "in-window GotoLineForm 1 type:1100\nclick GotoLine1\n", "Line: 1100 "},
  };
  for (const auto& jump : jumps) {
    f.Write("run.script", "wait-text Wrold\nsave-places " + f.Path("editor.txt") + " Editor\nsave-caret " +
                              f.Path("first.txt") + "\nkey Down\nsave-caret " + f.Path("second.txt") +
                              "\nkey Up\n" + jump.steps + "idle 100\nsave-caret " + f.Path("caret.txt") +
                              "\nsave-status " + f.Path("status.txt") + "\nclose\n");
    ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(30s), 0) << jump.name << "\n" << run.Stderr();
    std::istringstream editor(ProgramRun::ReadText(f.Path("editor.txt"))), first(ProgramRun::ReadText(f.Path("first.txt"))),
        second(ProgramRun::ReadText(f.Path("second.txt"))), caret(ProgramRun::ReadText(f.Path("caret.txt")));
    std::string name, parent;
    int left = 0, top = 0, width = 0, height = 0, position = 0, x = 0, y1 = 0, y2 = 0, y = 0;
    ASSERT_TRUE(editor >> name >> parent >> left >> top >> width >> height) << jump.name;
    ASSERT_TRUE(first >> position >> x >> y1 && second >> position >> x >> y2 && caret >> position >> x >> y)
        << jump.name;
    EXPECT_GE(y, 0) << jump.name;
    EXPECT_LE(y + (y2 - y1), height) << jump.name << ": the line at " << y << ", the editor " << height << " high";
    EXPECT_EQ(Panel(f.Path("status.txt"), "Line:").rfind(jump.line, 0), 0u)
        << jump.name << ": " << Panel(f.Path("status.txt"), "Line:");
  }
}

// The formatting toolbar shows the format the caret types with: at start the default font's
// size (it showed the layout's 8 until the caret moved), and after an open the format at the
// start of the document (it kept the previous document's until the caret moved).
TEST(MainWindowEndToEnd, TheFormattingToolbarShowsTheCaretsFormat) {
  ProgramFolders f;
  f.Write("heading.rtf",
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 DejaVu Sans;}}"
          "\\pard\\f1\\fs48\\b Heading\\par\\pard\\f0\\fs20\\b0 Body text\\par}");
  const std::string controls = " FontName FontSize BoldButton\n";
  f.Write("run.script", "save-controls " + f.Path("start.txt") + controls + "type a\nsave-controls " +
                            f.Path("typed.txt") + controls + "answer messagedlg 7\nopen " + f.Path("heading.rtf") +
                            "\nsave-controls " + f.Path("opened.txt") + controls + "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("start.txt")), ProgramRun::ReadText(f.Path("typed.txt")));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("opened.txt")), "FontName\tDejaVu Sans\t-\nFontSize\t24\t-\nBoldButton\t\tdown\n");
}

// A document in a font that is not installed shows in the font box by the family the text is
// drawn with, not by the name it asks for.
TEST(MainWindowEndToEnd, TheFontBoxNamesTheFontActuallyUsed) {
  ProgramFolders f;
  f.Write("missing.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 No Such Font Anywhere;}}\\pard\\f0\\fs24 Text\\par}");
  f.Write("run.script", "answer messagedlg 7\nopen " + f.Path("missing.rtf") + "\nsave-controls " + f.Path("font.txt") +
                            " FontName\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const std::string shown = ProgramRun::ReadText(f.Path("font.txt"));
  EXPECT_EQ(shown.rfind("FontName\t", 0), 0u) << shown;
  EXPECT_EQ(shown.find("No Such Font"), std::string::npos) << shown;
  EXPECT_NE(shown, "FontName\t\t-\n");
}

}  // namespace

namespace {

// With no directory address configured (the default) the web directory shows the copy shipped
// with the program at once: the script goes on, no download is waited for.
TEST(MainWindowEndToEnd, TheWebDirectoryShowsTheShippedCopyAtOnce) {
  ProgramFolders f;
  f.Write("run.script", "record-opens " + f.Path("opened.txt") + "\nclick QuillomarkUpdates\nsave-shown " +
                            f.Path("shown.txt") + "\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_NE(ProgramRun::ReadText(f.Path("shown.txt")).find("NetDialog.Caption\ttitle\tfits"), std::string::npos)
      << ProgramRun::ReadText(f.Path("shown.txt"));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("opened.txt")), "") << "nothing is handed to the desktop";
}

// The INI view: a right click acts on the section clicked, not the one selected before, and the
// question names it; the section after a deleted one takes its place in the tree and the
// editor; a new section is the one chosen.
TEST(MainWindowEndToEnd, IniSectionsAreDeletedAndInsertedWhereTheUserPoints) {
  ProgramFolders f;
  f.Write("cfg.ini", "[A]\na=1\n[B]\nb=2\n[C]\nc=3\n");
  f.Write("run.script",
          "answer messagedlg 6\n"  // Yes: show it as a tree of sections
          "wait-text a=1\n"
          "mouse press TreeStorage 20 9\nmouse release TreeStorage 20 9\n"  // A
          "mouse menu TreeStorage 20 27\n"                                  // B
          "answer messagedlg 6\nclick DeleteSection1\nasked Delete the section \"B\"?\n"
          "save-text " + f.Path("shown.txt") + "\n"
          "answer messagedlg 7\nclick EditDelSection\nasked Delete the section \"C\"?\n"
          "click FileSaveCmd\n"
          "click EditAddSection\nkey Esc\n"
          "answer messagedlg 7\nclick EditDelSection\nasked Delete the section \"<new section>\"?\n"
          "answer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("cfg.ini")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_NE(ProgramRun::ReadText(f.Path("shown.txt")).find("c=3"), std::string::npos);
  const std::string saved = ProgramRun::ReadText(f.Path("cfg.ini"));
  EXPECT_EQ(saved.find("[B]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[A]\na=1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[C]\nc=3"), std::string::npos) << saved;
}

// Deleting or inserting a section is a change: closing asks to save it, and Yes writes it.
TEST(MainWindowEndToEnd, IniSectionEditsAreChangesToSave) {
  ProgramFolders f;
  f.Write("cfg.ini", "[A]\na=1\n[B]\nb=2\n");
  f.Write("run.script",
          "answer messagedlg 6\n"  // Yes: show it as a tree of sections
          "wait-text a=1\n"
          "mouse press TreeStorage 20 9\nmouse release TreeStorage 20 9\n"  // A
          "answer messagedlg 6\nclick EditDelSection\nasked Delete the section \"A\"?\n"
          "answer messagedlg 6\nclose\n");  // Yes: save the changes
  ProgramRun run({f.Path("cfg.ini")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("cfg.ini")), "[B]\nb=2\n");
}

// The INI view: a section dragged in the tree lands in front of the section it is dropped on,
// after it when dropped below its middle beside its name, last when dropped below them all; the
// editor goes on showing the dragged section, and the moves are changes to be saved.
TEST(MainWindowEndToEnd, IniSectionsAreReorderedByDragging) {
  ProgramFolders f;
  f.Write("cfg.ini", "[Alpha]\na=1\n[Bravo]\nb=2\n[Charlie]\nc=3\n");
  const auto drag = [](const std::string& from, const std::string& to) {
    return "mouse press TreeStorage 30 " + from + "\nmouse move TreeStorage " + to + "\nmouse release TreeStorage " + to +
           "\n";
  };
  f.Write("run.script",
          "answer messagedlg 6\n"  // Yes: show it as a tree of sections
          "wait-text a=1\n" +
          drag("45", "30 9") +      // C onto A: C A B
          "save-text " + f.Path("dragged.txt") + "\n" +
          drag("9", "w-10 32") +    // C below the middle of A, beside its name: A C B
          drag("9", "30 h-10") +    // A below every section: C B A
          "save-text " + f.Path("last.txt") + "\n"
          "answer messagedlg 6\nclose\n");  // Yes: save the changes
  ProgramRun run({f.Path("cfg.ini")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("dragged.txt")), "c=3");
  EXPECT_EQ(ProgramRun::ReadText(f.Path("last.txt")), "a=1\r");  // now last: the closing line end
  EXPECT_EQ(ProgramRun::ReadText(f.Path("cfg.ini")), "[Charlie]\nc=3\n[Bravo]\nb=2\n[Alpha]\na=1\n");
}

// "Ask confirmation on exit" asks before File > Exit and Esc ("Exit on ESC") end the program,
// also with nothing to save; No keeps it running.
TEST(MainWindowEndToEnd, TheExitQuestionIsAskedWhenChosen) {
  ProgramFolders f;
  f.Write("run.script",
          "in-window PrefForm 1 click:CBConfirmExit click:CBExitOnESC\nclick FileSettings\n"
          "answer messagedlg 7\nclick FileExitItem\nasked Exit the program?\n"
          "type still here\nsave-text " + f.Path("after.txt") + "\n"
          "answer messagedlg 6\nanswer messagedlg 7\nkey Esc\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("after.txt")), "still here");
}

// The plain view keeps a document's text without its pictures: no invisible object character
// stays behind for the caret to stop at and the counts to include.
TEST(MainWindowEndToEnd, ThePlainViewLeavesNoTraceOfAPicture) {
  ProgramFolders f;
  f.Write("mixed.rtf",
          "{\\rtf1\\ansi Before{\\pict\\pngblip\\picw40\\pich30 "
          "89504e470d0a1a0a0000000d49484452000000280000001e0802000000d1bfcb8a0000002a4944415448c7edcd3101000008"
          "03a069ffce5ac1cf070a50c9e443bfac62b1582c168bc562b1582c3e59d548013b8e9b75790000000049454e44ae426082}"
          "After\\par}");
  f.Write("run.script",
          "answer messagedlg 1\n"  // OK: the formats go
          "click ViewPlain\n"
          "save-text " + f.Path("text.txt") + "\n"
          "answer messagedlg 7\n"  // not saved
          "close\n");
  ProgramRun run({f.Path("mixed.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")).substr(0, 11), "BeforeAfter");
}

// On a screen smaller than the places the windows were designed for (the test platform's screen
// is 800 x 600), the main window and the tool windows start wholly on the screen.
TEST(MainWindowEndToEnd, WindowsStartOnASmallScreen) {
  ProgramFolders f;
  f.Write("run.script",
          "click CharacterMap1\n"
          "click GraphicCalculator1\n"
          "click ClipboardPane1\n"
          "save-screen " + f.Path("screen.txt") + "\n"
          "save-places " + f.Path("places.txt") + " MainForm FormGenChar CalcForm CollectForm\n"
          "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  std::istringstream screen(ProgramRun::ReadText(f.Path("screen.txt")));
  int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
  ASSERT_TRUE(screen >> areaLeft >> areaTop >> areaWidth >> areaHeight);
  ASSERT_LT(areaWidth, 1000) << "the screen is no small one";
  const std::string text = ProgramRun::ReadText(f.Path("places.txt"));
  std::istringstream places(text);
  std::string name, parent;
  int left = 0, top = 0, width = 0, height = 0, windows = 0;
  while (places >> name >> parent >> left >> top >> width >> height) {
    ++windows;
    EXPECT_GE(left, areaLeft) << name;
    EXPECT_GE(top, areaTop) << name;
    EXPECT_LE(left + width, areaLeft + areaWidth) << name;
    EXPECT_LE(top + height, areaTop + areaHeight) << name;
  }
  EXPECT_EQ(windows, 4) << text;
}

}  // namespace
