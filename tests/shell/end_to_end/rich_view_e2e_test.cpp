// End to end: the formatted view as a word processor's user meets it. Undo and Redo of a format
// change leave the caret and the view on the paragraphs they changed; only a link is drawn as
// a link; the colour commands take colours and highlights away; lists are numbered in every
// style from their starts; the format panels close on Esc and speak the interface's language.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/gui/graphics.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "tests/support/pdf_text.h"

namespace {

using namespace std::chrono_literals;

// The pixels of a screenshot within a rectangle for which `counts` holds.
int Pixels(const std::string& file, int left, int top, int right, int bottom,
           const std::function<bool(int r, int g, int b)>& counts) {
  TBitmap picture;
  picture.LoadFromFile(file);
  int count = 0;
  for (int y = std::max(0, top); y < std::min(bottom, picture.Height()); ++y)
    for (int x = std::max(0, left); x < std::min(right, picture.Width()); ++x) {
      const TColor c = picture.Canvas()->Pixel(x, y);
      count += counts(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  return count;
}

bool Bluish(int r, int g, int b) { return b > 150 && r < 100 && g < 100; }
bool Reddish(int r, int g, int b) { return r > 150 && g < 100 && b < 100; }
bool Yellowish(int r, int g, int b) { return r > 200 && g > 200 && b < 100; }

// "POSITION X Y" of a save-caret file.
struct Caret {
  int position = -1, x = -1, y = -1;
};
Caret ReadCaret(const std::string& path) {
  Caret c;
  std::ifstream(path) >> c.position >> c.x >> c.y;
  return c;
}

// The editor's area within the main window, from a "save-places FILE MainForm Editor" file.
struct EditorArea {
  bool read = false;
  int left = 0, top = 0, width = 0, height = 0;
};
EditorArea ReadEditorArea(const std::string& path) {
  std::ifstream places(path);
  std::string name, parent;
  int formLeft = 0, formTop = 0;
  EditorArea a;
  a.read = bool(places >> name >> parent >> formLeft >> formTop >> a.width >> a.height) &&
           bool(places >> name >> parent >> a.left >> a.top >> a.width >> a.height);
  a.left -= formLeft;
  a.top -= formTop;
  return a;
}

// Centre, Bold (on a selection) and a ruler drag on paragraph 389 of 400: Undo and Redo each
// leave the caret where it was and the view where it was (Undo used to put the caret on line 1
// and show the text's start).
TEST(RichViewEndToEnd, UndoAndRedoOfAFormatStayWhereTheUserIs) {
  ProgramFolders f;
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int i = 1; i <= 400; ++i) rtf += "paragraph " + std::to_string(i) + "\\par ";
  f.Write("long.rtf", rtf + "}");
  const struct {
    const char* name;
    const char* change;  // script lines that change the format
  } changes[] = {
      {"centre", "click CenterAlign\n"},
      {"bold", "key Shift+End\nclick BoldButton\n"},
      {"ruler", "click ShowRuler1\nidle 50\nmouse press Ruler1 2 4\nmouse move Ruler1 42 4\nmouse release Ruler1 42 4\n"},
  };
  for (const auto& c : changes) {
    std::string script = "wait-text paragraph 400\nkey Ctrl+End\n";
    for (int i = 0; i < 12; ++i) script += "key Up\n";
    script += "key Right\n";
    script += "save-caret " + f.Path("before.txt") + "\n" + c.change + "save-caret " + f.Path("changed.txt") +
              "\nclick EditUndoItem\nsave-caret " + f.Path("undone.txt") + "\nsave-status " + f.Path("status.txt") +
              "\nclick Redo1\nsave-caret " + f.Path("redone.txt") + "\nanswer messagedlg 7\nclose\n";
    f.Write("run.script", script);
    ProgramRun run({f.Path("long.rtf")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << c.name << run.Stderr();
    const Caret before = ReadCaret(f.Path("before.txt")), changed = ReadCaret(f.Path("changed.txt")),
                undone = ReadCaret(f.Path("undone.txt")), redone = ReadCaret(f.Path("redone.txt"));
    ASSERT_GT(before.position, 5000) << c.name;
    EXPECT_EQ(undone.position, changed.position) << c.name;
    EXPECT_EQ(undone.y, changed.y) << c.name << ": the view moved";
    EXPECT_EQ(redone.position, changed.position) << c.name;
    EXPECT_EQ(redone.y, changed.y) << c.name << ": the view moved";
    EXPECT_NE(ProgramRun::ReadText(f.Path("status.txt")).find("Line: 389 of 400"), std::string::npos)
        << c.name << ": " << ProgramRun::ReadText(f.Path("status.txt"));
  }
}

// Text typed after a link, and text pasted there, is drawn in the text's own colour: only the
// link is blue (the words after it were drawn blue, though the file had them black).
TEST(RichViewEndToEnd, OnlyTheLinkIsDrawnAsALink) {
  ProgramFolders f;
  f.Write("run.script",
          "type tail see http://a.ru/x\n"
          "save-caret " + f.Path("link.txt") + "\n"
          "type , now plain text\n"
          // " tail" copied from the start and pasted right after the link.
          "key Home\nkey Shift+Right\nkey Shift+Right\nkey Shift+Right\nkey Shift+Right\nkey Ctrl+C\n"
          "key End\nkey Ctrl+V\nidle 100\n"
          "save-text " + f.Path("text.txt") + "\n"
          "save-places " + f.Path("places.txt") + " MainForm Editor\n"
          "screenshot " + f.Path("shown.png") + "\n"
          "answer messagedlg 7\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")), "tail see http://a.ru/x, now plain texttail");
  const EditorArea area = ReadEditorArea(f.Path("places.txt"));
  ASSERT_TRUE(area.read);
  const int left = area.left, top = area.top, width = area.width;
  const Caret linkEnd = ReadCaret(f.Path("link.txt"));
  const std::string shot = f.Path("shown.png");
  // The link is blue; the first line right of it holds no blue at all.
  EXPECT_GT(Pixels(shot, left, top, left + linkEnd.x, top + 30, Bluish), 20);
  EXPECT_EQ(Pixels(shot, left + linkEnd.x + 2, top, left + width, top + 30, Bluish), 0);
}

// A picture copied by itself shows as that picture in the clipboard window (it showed a blank
// page: the copy held an empty text beside its RTF).
TEST(RichViewEndToEnd, ACopiedPictureShowsInTheClipboardWindow) {
  ProgramFolders f;
  // A blue picture of 40 x 30 pixels and nothing else.
  f.Write("picture.rtf",
          "{\\rtf1\\ansi{\\pict\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450 "
          "89504e470d0a1a0a0000000d49484452000000280000001e0802000000d1bfcb8a0000002a4944415448c7edcd3101000008"
          "03a069ffce5ac1cf070a50c9e443bfac62b1582c168bc562b1582c3e59d548013b8e9b75790000000049454e44ae426082}}");
  f.Write("run.script",
          "key Ctrl+A\nkey Ctrl+C\n"
          "click ClipboardPane1\nidle 200\n"
          "save-picture CollectForm " + f.Path("clipboard.png") + "\n"
          "close\n");
  ProgramRun run({f.Path("picture.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_GT(Pixels(f.Path("clipboard.png"), 0, 0, 2000, 2000, Bluish), 40 * 30 / 2);
}

// Format > Remove Colors takes text colours and highlights away (with a selection: from it
// only), also with the editor's background on Auto; Remove Color Checkmark takes every
// highlight away and leaves text colours. What is left is drawn black on the editor's own
// background (text colours and, with Auto, highlights used to stay).
TEST(RichViewEndToEnd, TheColourCommandsDoWhatTheirNamesSay) {
  const struct {
    const char* name;
    bool autoBackground;
    const char* steps;
    const char* red;     // per paragraph: whether it keeps its red text...
    const char* yellow;  // ... and its yellow highlight
  } cases[] = {
      {"Remove Colors", false, "click EditNoColor\n", "---", "---"},
      {"Remove Colors, Auto background", true, "click EditNoColor\n", "---", "---"},
      {"Remove Colors on the last line", false, "key Ctrl+End\nkey Home\nkey Shift+End\nclick EditNoColor\n", "r--", "-y-"},
      {"Remove Color Checkmark", true, "click RemoveColorCheckmark1\n", "r-r", "---"},
  };
  for (const auto& c : cases) {
    ProgramFolders f;
    f.Write("colours.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
            "\\f0\\fs28 {\\cf1 red words}\\par {\\highlight2 marked words}\\par {\\cf1\\highlight2 both of them}\\par}");
    if (c.autoBackground)  // the background sample on the system's window colour
      f.Write("config/HKEY_CURRENT_USER.registry",
              "QuillomarkRegistry 1\n[Software\\Vortanel\\Quillomark\\Preferences]\n"
              "\"Shape1_Brush.Color\"=sz:\"" + std::to_string(int(clWindow)) + "\"\nEndOfRegistry\n");
    f.Write("run.script", "wait-text both of\n" + std::string(c.steps) + "save-places " + f.Path("places.txt") +
                              " MainForm Editor\nscreenshot " + f.Path("shown.png") + "\nanswer savefile 8 " +
                              f.Path("saved.rtf") + "\nclick FileSaveAsItem\nclose\n");
    ProgramRun run({f.Path("colours.rtf")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(30s), 0) << c.name << run.Stderr();
    const TRichDocument saved = ReadRtf(ProgramRun::ReadText(f.Path("saved.rtf")));
    ASSERT_EQ(saved.Paragraphs.size(), 3u) << c.name;
    std::string red, yellow;
    for (const TRichParagraph& p : saved.Paragraphs) {
      bool r = false, y = false;
      for (const TRichRun& run : p.Runs) {
        r = r || run.Format.Color == 0x0000FFu;
        y = y || run.Format.BackColor == 0x00FFFFu;
      }
      red += r ? 'r' : '-';
      yellow += y ? 'y' : '-';
    }
    EXPECT_EQ(red, c.red) << c.name;
    EXPECT_EQ(yellow, c.yellow) << c.name;
    const EditorArea area = ReadEditorArea(f.Path("places.txt"));
    ASSERT_TRUE(area.read) << c.name;
    const int left = area.left, top = area.top, width = area.width, height = area.height;
    const std::string shot = f.Path("shown.png");
    EXPECT_EQ(Pixels(shot, left, top, left + width, top + height, Reddish) > 0, red != "---") << c.name;
    EXPECT_EQ(Pixels(shot, left, top, left + width, top + height, Yellowish) > 0, yellow != "---") << c.name;
  }
}

}  // namespace

namespace {

// A list of the file numbered from IV (its start used to be lost: "I."), and lists numbered in
// the numbering panel's Cyrillic letters (they drew no markers), from their starts, print as
// they show.
TEST(RichViewEndToEnd, EveryNumberingStyleDrawsItsMarkersFromItsStart) {
  ProgramFolders f;
  f.Write("lists.rtf",
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
          "\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta .}}\\li709\\fi-283 Fourth\\par Fifth\\par"
          "\\pard one\\par two\\par three\\par\\pard\\par dog\\par cat\\par owl\\par}");
  f.Write("run.script",
          "wait-text owl\n"
          // "one" to "three": "а, б, в" from 1; "dog" to "owl": "А, Б, В" from 3.
          "key Down\nkey Down\nkey Shift+Down\nkey Shift+Down\n"
          "mouse press NumbersButton 5 5\nmouse release NumbersButton 5 5\n"
          "click BtnNumStyle\ntype-in NumStyleForm.NumStyle \xD0\xB0\nkey NumStyleForm.NumStyle Esc\n"
          "key Ctrl+End\nkey Shift+Up\nkey Shift+Up\n"
          "mouse press NumbersButton 5 5\nmouse release NumbersButton 5 5\n"
          "click BtnNumStyle\nkey NumStyleForm.NumStyle End\nkey NumStyleForm.NumStart Up\nkey NumStyleForm.NumStart Up\n"
          "key NumStyleForm.NumStyle Esc\n"
          "answer print 1 0 0 " + f.Path("lists.pdf") + "\nclick FilePrintItem\n"
          "answer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("lists.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // The printed lines, each marker and its text a blank apart.
  std::string printed;
  for (char c : PdfText(f.Path("lists.pdf")))
    if (c != ' ' || (!printed.empty() && printed.back() != ' ' && printed.back() != '\n')) printed += c;
  for (const char* line : {"IV. Fourth", "V. Fifth", "\xD0\xB0) one", "\xD0\xB1) two", "\xD0\xB2) three",
                           "\xD0\x92) dog", "\xD0\x93) cat", "\xD0\x94) owl"})
    EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
}

// Esc closes each panel of the numbering, spacing and underline buttons; in the Russian
// interface the panels' choices are Russian.
TEST(RichViewEndToEnd, TheFormatPanelsCloseOnEscAndSpeakTheInterfacesLanguage) {
  ProgramFolders f;
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage("russian.lng");
  }
  std::string script;
  for (const char* panel : {"BtnNumStyle NumStyle", "BtnLineSpace LineRule", "UnderStyleBtn UnderStyle"}) {
    const std::string button = std::string(panel).substr(0, std::string(panel).find(' '));
    const std::string control = std::string(panel).substr(button.size() + 1);
    script += "click " + button + "\nsave-shown " + f.Path(control + "-up.txt") + "\nkey NumStyleForm." + control +
              " Esc\nsave-shown " + f.Path(control + "-down.txt") + "\n";
  }
  f.Write("run.script", script + "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  for (const char* control : {"NumStyle", "LineRule", "UnderStyle"}) {
    const std::string up = ProgramRun::ReadText(f.Path(std::string(control) + "-up.txt"));
    EXPECT_NE(up.find("NumStyleForm." + std::string(control) + "\t"), std::string::npos) << up;
    EXPECT_EQ(ProgramRun::ReadText(f.Path(std::string(control) + "-down.txt")).find("NumStyleForm."), std::string::npos)
        << control << " stayed up";
  }
  const std::string lines = ProgramRun::ReadText(f.Path("LineRule-up.txt")),
                    underlines = ProgramRun::ReadText(f.Path("UnderStyle-up.txt"));
  // "Не менее" (At Least), "Волной" (Wave)
  EXPECT_NE(lines.find("\xD0\x9D\xD0\xB5 \xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xB5"), std::string::npos) << lines;
  EXPECT_NE(underlines.find("\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBD\xD0\xBE\xD0\xB9"), std::string::npos) << underlines;
  for (const char* english : {"Single", "At Least", "Wave", "Hairline"}) {
    EXPECT_EQ(lines.find(english), std::string::npos) << english;
    EXPECT_EQ(underlines.find(english), std::string::npos) << english;
  }
}

}  // namespace

namespace {

// The script lines that type `zoom` into the toolbar's zoom box (over its "100%") and press Enter.
std::string TypeZoom(const std::string& zoom) {
  std::string lines = "key MainForm.ZoomBox End\n";
  for (int i = 0; i < 6; ++i) lines += "key MainForm.ZoomBox BkSp\n";
  return lines + "type-in MainForm.ZoomBox " + zoom + "\nkey MainForm.ZoomBox Enter\n";
}

// A zoom typed into the box shows the text that much larger in the formatted and in the plain
// view (it only changed the box): the caret stands that much further from the text's corner; a
// zoom that is no number is refused and the box shows the zoom again.
TEST(RichViewEndToEnd, TheZoomBoxScalesWhatTheViewShows) {
  ProgramFolders f;
  f.Write("three.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one\\par two\\par three\\par}");
  f.Write("plain.txt", "first line\nsecond line\nthird line\n");
  f.Write("run.script",
          "wait-text three\nkey Ctrl+End\nsave-caret " + f.Path("rtf-100.txt") + "\n" + TypeZoom("250") +
          "save-caret " + f.Path("rtf-250.txt") + "\n" +
          TypeZoom("abc") + "save-controls " + f.Path("refused.txt") + " ZoomBox\n"
          "save-caret " + f.Path("rtf-kept.txt") + "\n" + TypeZoom("100") +
          "answer messagedlg 7\nopen " + f.Path("plain.txt") + "\nwait-text third\nkey Ctrl+End\nkey Up\n"
          "save-caret " + f.Path("txt-100.txt") + "\n" + TypeZoom("200") + "save-caret " + f.Path("txt-200.txt") +
          "\nclose\n");
  // The refusal's message is answered before it is asked.
  std::string script = ProgramRun::ReadText(f.Path("run.script"));
  script.insert(script.find(TypeZoom("abc")), "answer messagedlg 1\n");
  f.Write("run.script", script);
  ProgramRun run({f.Path("three.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const Caret rtf100 = ReadCaret(f.Path("rtf-100.txt")), rtf250 = ReadCaret(f.Path("rtf-250.txt")),
              kept = ReadCaret(f.Path("rtf-kept.txt")), txt100 = ReadCaret(f.Path("txt-100.txt")),
              txt200 = ReadCaret(f.Path("txt-200.txt"));
  ASSERT_GT(rtf100.y, 20);
  EXPECT_NEAR(rtf250.y, 2.5 * rtf100.y, 4);
  EXPECT_NEAR(rtf250.x, 2.5 * rtf100.x, 6);
  EXPECT_EQ(kept.y, rtf250.y) << "the refused zoom changed the view";
  EXPECT_EQ(ProgramRun::ReadText(f.Path("refused.txt")), "ZoomBox\t250%\t-\n");
  ASSERT_GT(txt100.y, 10);
  EXPECT_NEAR(txt200.y, 2 * txt100.y, 4);
  EXPECT_NEAR(txt200.x, 2 * txt100.x, 6);
}

// A click at 250 % lands on the character drawn under it.
TEST(RichViewEndToEnd, AClickInTheZoomedViewLandsWhereItPoints) {
  ProgramFolders f;
  f.Write("three.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one\\par two\\par three\\par}");
  f.Write("first.script", "wait-text three\n" + TypeZoom("250") +
                              "key Ctrl+Home\nkey Down\nkey Right\nkey Right\nsave-caret " + f.Path("two.txt") + "\nclose\n");
  ProgramRun first({f.Path("three.rtf")}, f.Env("first.script"));
  ASSERT_EQ(first.Wait(60s), 0) << first.Stderr();
  const Caret two = ReadCaret(f.Path("two.txt"));
  ASSERT_EQ(two.position, 6);
  const std::string at = std::to_string(two.x + 2) + " " + std::to_string(two.y + 10);
  f.Write("second.script", "wait-text three\n" + TypeZoom("250") + "key Ctrl+End\nmouse press Editor " + at +
                               "\nmouse release Editor " + at + "\nsave-caret " + f.Path("clicked.txt") + "\nclose\n");
  ProgramRun second({f.Path("three.rtf")}, f.Env("second.script"));
  ASSERT_EQ(second.Wait(60s), 0) << second.Stderr();
  EXPECT_EQ(ReadCaret(f.Path("clicked.txt")).position, 6);
}

}  // namespace
