// The real program used from the keyboard: the colour menu (a menu with columns) walked with
// the arrows, chosen with Enter or an item's letter and closed with Esc, and its texts in
// Russian; a tool window's colour swatch reached by Tab; the toolbar's font size box keeping
// its own editing keys; the on-screen keyboard typing the real keyboard's keys through the
// chosen input mode; Esc closing windows without a Cancel button; the editor's context menu
// by Shift+F10 and its Last Lookup by Alt+L.
#include <gtest/gtest.h>

#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs24 Some words\\par}";

std::string Read(const ProgramFolders& f, const std::string& name) { return ProgramRun::ReadText(f.Path(name)); }

// The colour table of a saved RTF file ("" when it has none).
std::string ColourTable(const std::string& rtf) {
  const size_t at = rtf.find("{\\colortbl");
  return at == std::string::npos ? std::string() : rtf.substr(at, rtf.find('}', at) - at);
}

// The toolbar's text-colour button pops up its colour menu from its arrow part.
std::string OpenTextColourMenu() {
  return "key Ctrl+A\n"
         "mouse press TextColorBtn w-3 8\n"
         "mouse release TextColorBtn w-3 8\n";
}

TEST(KeyboardEndToEnd, TheColourMenuIsWalkedAndChosenByKeys) {
  ProgramFolders f;
  f.Write("arrows.rtf", kRtf);
  f.Write("letter.rtf", kRtf);
  f.Write("escape.rtf", kRtf);
  // The menu's columns: Auto | Black Maroon Green Olive Navy | Purple Teal Gray Silver |
  // Red Lime Yellow Blue | Fuchsia Aqua White | Other.
  f.Write("run.script",
          "open " + f.Path("arrows.rtf") + "\n" + OpenTextColourMenu() +
              "key Down\nkey Down\nkey Down\nkey Right\nkey Right\nkey Left\nkey Right\nkey Enter\n"
              "click FileSaveCmd\n"
              "open " + f.Path("letter.rtf") + "\n" + OpenTextColourMenu() +
              "# G names Green and Gray: it moves between them; Y names Yellow alone and chooses it\n"
              "key G\nkey G\nkey Y\n"
              "click FileSaveCmd\n"
              "open " + f.Path("escape.rtf") + "\n" + OpenTextColourMenu() +
              "key Down\nkey Down\nkey Esc\nkey Enter\n"
              "click FileSaveCmd\n"
              "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // Down to Maroon (past Auto and Black), Right to Teal and Lime, Left back and Right again.
  EXPECT_NE(ColourTable(Read(f, "arrows.rtf")).find("\\red0\\green255\\blue0;"), std::string::npos)
      << Read(f, "arrows.rtf");
  const std::string letter = ColourTable(Read(f, "letter.rtf"));
  EXPECT_NE(letter.find("\\red255\\green255\\blue0;"), std::string::npos) << letter;
  EXPECT_EQ(letter.find("\\red0\\green128\\blue0;"), std::string::npos) << letter;
  // Esc closed the menu without a choice: the Enter after it went to the text.
  const std::string escaped = Read(f, "escape.rtf");
  EXPECT_EQ(ColourTable(escaped).find("\\green128"), std::string::npos) << escaped;
  EXPECT_EQ(escaped.find("Some words"), std::string::npos) << "Enter did not reach the editor: " << escaped;
}

TEST(KeyboardEndToEnd, TheFontSizeBoxKeepsItsEditingKeysAndUndoTakesTheSizeBack) {
  ProgramFolders f;
  f.Write("sized.rtf", kRtf);
  f.Write("back.rtf", kRtf);
  // Alt+2 takes the keys to the font size box (and drops its list down: Esc closes it).
  const std::string focusSize = "key Alt+2\nkey Esc\n";
  f.Write("run.script",
          "open " + f.Path("sized.rtf") + "\n" + focusSize +
              "key Ctrl+A\n"
              "type-in MainForm.FontSize 2\n"
              "key Ctrl+Z\n"
              "save-controls " + f.Path("undone.txt") + " FontSize\n"
              "key Ctrl+A\n"
              "type-in MainForm.FontSize 20\n"
              "key Home\nkey Del\nkey End\n"
              "type-in MainForm.FontSize 5\n"
              "save-controls " + f.Path("edited.txt") + " FontSize\n"
              "key Ctrl+A\n"
              "type-in MainForm.FontSize 20\n"
              "key Enter\n"
              "save-controls " + f.Path("applied.txt") + " FontSize\n"
              "click FileSaveCmd\n"
              "open " + f.Path("back.rtf") + "\n" + focusSize +
              "key Ctrl+A\n"
              "type-in MainForm.FontSize 20\n"
              "key Enter\n"
              "click EditUndoCmd\n"
              "click FileSaveCmd\n"
              "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // Ctrl+A selected the box's "12", "2" replaced it, Ctrl+Z took the box's edit back.
  EXPECT_EQ(Read(f, "undone.txt"), "FontSize\t12\t-\n");
  // Home, Delete and End edited the box: "0" and then "05".
  EXPECT_EQ(Read(f, "edited.txt"), "FontSize\t05\t-\n");
  EXPECT_EQ(Read(f, "applied.txt"), "FontSize\t20\t-\n");
  EXPECT_NE(Read(f, "sized.rtf").find("\\fs40"), std::string::npos) << Read(f, "sized.rtf");
  // Undo took the size back (the document was saved unchanged, or not at all).
  EXPECT_EQ(Read(f, "back.rtf").find("\\fs40"), std::string::npos) << Read(f, "back.rtf");
  EXPECT_NE(Read(f, "back.rtf").find("Some words"), std::string::npos) << Read(f, "back.rtf");
}

// Keys of the real keyboard typed while the on-screen keyboard has the focus arrive through the
// chosen input mode, as typed in the editor: "abc" in emulated Russian is "фис".
TEST(KeyboardEndToEnd, TheOnScreenKeyboardTypesRealKeysThroughTheInputMode) {
  ProgramFolders f;
  f.Write("run.script",
          "click EditKbdEmulated\n"
          "click GenerateCharacters1\n"
          "type-in VirtualKbd.Keyboard1 abc\n"
          "save-text " + f.Path("typed.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(Read(f, "typed.txt"), "\xD1\x84\xD0\xB8\xD1\x81");
}

// The on-screen keyboard's keys clicked with the mouse: Caps Lock shifts the letters only, as a
// real keyboard does ("4" stays "4"), and Shift with Caps Lock gives "$" and a small letter.
// The keys' places follow from the window's 460 x 180 pixels (14.5 keys across, 5 rows down).
TEST(KeyboardEndToEnd, CapsLockOnTheOnScreenKeyboardShiftsLettersOnly) {
  ProgramFolders f;
  const std::string caps = "30 90", four = "140 18", q = "60 54", shift = "30 126";
  std::string clicks;
  for (const std::string& at : {caps, four, q, shift, four, shift, q})
    clicks += "mouse press VirtualKbd.Keyboard1 " + at + "\nmouse release VirtualKbd.Keyboard1 " + at + "\n";
  f.Write("run.script",
          "click VirtualKeyboard1\n"
          "save-places " + f.Path("places.txt") + " VirtualKbd\n" + clicks +
          "save-text " + f.Path("typed.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string places = Read(f, "places.txt");
  ASSERT_NE(places.find(" 460 180"), std::string::npos) << "the keys are elsewhere: " << places;
  EXPECT_EQ(Read(f, "typed.txt"), "4Q$q");
}

// The swatch of a tool window is reached by Tab and opens its colour menu by Space: "Highlight
// Latin letters" checked, Tab to its swatch, Space, Down twice to Maroon, Enter.
TEST(KeyboardEndToEnd, ASwatchIsReachedByTabAndOpensItsColourMenu) {
  ProgramFolders f;
  f.Write("doc.rtf", kRtf);
  f.Write("run.script",
          "open " + f.Path("doc.rtf") + "\n"
          "in-window AutoLangForm 1 click:CBEng Tab Space Down Down Enter\n"
          "click AutosetLanguage1\n"
          "click FileSaveCmd\n"
          "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_NE(ColourTable(Read(f, "doc.rtf")).find("\\red128\\green0\\blue0;"), std::string::npos) << Read(f, "doc.rtf");
}

// The colour menu's own texts follow the interface language.
TEST(KeyboardEndToEnd, TheColourMenuSpeaksTheInterfaceLanguage) {
  for (const char* language : {"", "russian.lng"}) {
    ProgramFolders f;
    {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
      StoreLanguage(language);
    }
    f.Write("doc.rtf", kRtf);
    f.Write("run.script", "open " + f.Path("doc.rtf") + "\n" + OpenTextColourMenu() + "save-menu " + f.Path("menu.txt") +
                              " ColorMenu\nkey Esc\nclose\n");
    ProgramRun run({}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << language << "\n" << run.Stderr();
    const std::string menu = Read(f, "menu.txt");
    const bool russian = *language != 0;
    // "Авто" and "Другой"
    EXPECT_EQ(menu.find(russian ? "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE\n" : "Auto\n"), 0u) << menu;
    EXPECT_NE(menu.find(russian ? "\n\xD0\x94\xD1\x80\xD1\x83\xD0\xB3\xD0\xBE\xD0\xB9\n" : "\nOther\n"), std::string::npos) << menu;
  }
}

// Esc closes a window that has no Cancel button: the History Manager (whose list has the keys
// at once, so that Down moves to the older entry) and the web directory.
TEST(KeyboardEndToEnd, EscClosesTheHistoryManagerAndTheWebDirectory) {
  ProgramFolders f;
  f.Write("note.txt", "Some Text\n");
  f.Write("run.script",
          "wait-text Some\n"
          "click HistoryPane1\n"
          "click ConvSendToHistory\n"
          "type X\n"
          "click ConvSendToHistory\n"
          "answer form 0 Down click:BtnOpen\n"
          "answer messagedlg 6\n"
          "answer messagedlg 7\n"
          "click RevisionsManager1\n"
          "save-text " + f.Path("opened.txt") + "\n"
          "answer form 0 Esc\n"
          "click RevisionsManager1\n"
          "click QuillomarkUpdates\n"
          "save-shown " + f.Path("directory.txt") + "\n"
          "key-in NetDialog Esc\n"
          "save-shown " + f.Path("closed.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(Read(f, "opened.txt"), "Some Text\r") << "the newest entry comes first, Down reaches the older one";
  EXPECT_NE(Read(f, "directory.txt").find("NetDialog.Caption"), std::string::npos);
  EXPECT_EQ(Read(f, "closed.txt").find("NetDialog."), std::string::npos) << Read(f, "closed.txt");
}

// Shift+F10 opens the editor's context menu about the word at the caret (its Cut is the third
// item down); a look-up chosen there is repeated by Alt+L from the editor.
TEST(KeyboardEndToEnd, ShiftF10OpensTheEditorsMenuAndAltLRepeatsTheLookup) {
  ProgramFolders f;
  f.Write("note.txt", "Some Text\n");
  f.Write("run.script",
          "wait-text Some\n"
          "record-opens " + f.Path("opened.txt") + "\n"
          "key Shift+F10\nkey Down\nkey Down\nkey Right\nkey Enter\n"
          "key Alt+L\n"
          "key Ctrl+Home\n"
          "key Shift+F10\nkey Down\nkey Down\nkey Down\nkey Enter\n"
          "save-text " + f.Path("cut.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string opened = Read(f, "opened.txt");
  const std::string lookup = opened.substr(0, opened.find('\n') + 1);
  EXPECT_NE(lookup.find("Some"), std::string::npos) << opened;
  EXPECT_EQ(opened, lookup + lookup) << "Alt+L looked the same word up again";
  EXPECT_EQ(Read(f, "cut.txt").find("Some"), std::string::npos) << Read(f, "cut.txt");
  EXPECT_NE(Read(f, "cut.txt").find("Text"), std::string::npos) << Read(f, "cut.txt");
}

// Without a window manager nobody hands the keyboard on when a window goes: a tool window, a
// dialog or the decoder closed by Esc gives it back to the editor it came up over, so typing
// goes on without a click.
TEST(KeyboardEndToEnd, AClosedToolWindowGivesTheKeysBackToTheEditor) {
  const struct {
    std::string Open, Window;
    bool Modal;
  } kWindows[] = {
      {"click GraphicCalculator1", "CalcForm", false},
      {"click CharacterMap1", "FormGenChar", false},
      {"click ClipboardPane1", "CollectForm", false},
      {"click InsertSymbol1", "SpecialCharForm", false},
      {"key F6", "CyrForm", true},
  };
  ProgramFolders f;
  f.Write("note.txt", "Some Text\n");
  std::string script = "wait-text Some\n";
  for (const auto& w : kWindows) {
    if (w.Modal) script += "in-window " + w.Window + " 2 Esc\n" + w.Open + "\n";
    else script += w.Open + "\nsave-focus " + f.Path(w.Window + ".up") + "\nkey-in " + w.Window + " Esc\n";
    script += "save-focus " + f.Path(w.Window + ".closed") + "\n";
  }
  f.Write("run.script", script + "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  for (const auto& w : kWindows) {
    if (!w.Modal) EXPECT_EQ(Read(f, w.Window + ".up").rfind(w.Window + ".", 0), 0u) << w.Window << ": " << Read(f, w.Window + ".up");
    EXPECT_EQ(Read(f, w.Window + ".closed"), "MainForm.Editor\n") << w.Window;
  }
}

}  // namespace
