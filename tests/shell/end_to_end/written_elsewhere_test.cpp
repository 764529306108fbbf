// End to end: files and settings as other programs leave them. A replace list written by a Linux
// editor (LF line ends, UTF-8) or saved as UTF-16 with CR line ends loads as its rules; stored
// numbers no setting can have are refused at start-up, the program says so once and works on.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_pages.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

std::string Utf16Marked(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) bytes += std::string{char(c & 0xFF), char(c >> 8)};
  return bytes;
}

// Find > Multi > Load, then Replace All: each line of the file is one rule, Cyrillic rules find
// their words and a character code page 1251 lacks ("ō") is replaced as written.
TEST(WrittenElsewhere, ReplaceListsLoadWithAnyLineEndsAndEncoding) {
  struct Case {
    const char* what;
    std::string list;
  };
  const Case cases[] = {
      {"UTF-8 with LF", WideToUtf8(u"e=X\nl=Y\no=ō\nмир=свет\n")},
      {"UTF-16 with CR", Utf16Marked(u"e=X\rl=Y\ro=ō\rмир=свет")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders f;
    f.Write("doc.txt", WideToUtf8(u"Hello мир"));
    f.Write("list.txt", c.list);
    f.Write("run.script",
            "wait-text Hello\n"
            "click MultiReplace1\n"
            "answer openfile 1 " + f.Path("list.txt") + "\n"
            "click FindForm.SpeedButton1\n"
            "answer messagedlg 1\n"
            "click FindForm.BtnAll\n"
            "save-text " + f.Path("out.txt") + "\n"
            "answer messagedlg 7\n"
            "close\n");
    ProgramRun run({f.Path("doc.txt")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
    EXPECT_EQ(ProgramRun::ReadText(f.Path("out.txt")), WideToUtf8(u"Hxyyō свет"));
  }
}

// A settings file with numbers no setting can have, or text where a number belongs: each is
// refused when read at start-up, the user is told once, the window is as it would be without the
// value, and what is saved at the end is sound again.
TEST(WrittenElsewhere, DamagedSettingsNumbersFallBackToTheirDefaults) {
  struct Case {
    const char* what;
    const char* values;  // lines of the settings file
    const char* key;     // where the damaged value lives
    const char* name;
  };
  const Case cases[] = {
      {"toolbar place far along its dock",
       "[Software\\Vortanel\\Quillomark\\ToolbarPos\\TBEdit]\n\"Visible\"=dword:00000001\n"
       "\"DockedTo\"=sz:\"DockTop\"\n\"DockRow\"=dword:00000000\n\"DockPos\"=dword:7fffffff\n",
       "ToolbarPos\\TBEdit", "DockPos"},
      {"toolbar row beyond any dock",
       "[Software\\Vortanel\\Quillomark\\ToolbarPos\\TBEdit]\n\"Visible\"=dword:00000001\n"
       "\"DockedTo\"=sz:\"DockTop\"\n\"DockRow\"=dword:80000000\n\"DockPos\"=dword:00000000\n",
       "ToolbarPos\\TBEdit", "DockRow"},
      {"largest font height", "[Software\\Vortanel\\Quillomark\\Preferences]\n\"DefFont_Font.Height\"=sz:\"2147483647\"\n",
       "Preferences", "DefFont_Font.Height"},
      {"smallest font height",
       "[Software\\Vortanel\\Quillomark\\Preferences]\n\"DefFont_Font.Height\"=sz:\"-2147483648\"\n", "Preferences",
       "DefFont_Font.Height"},
      {"font height that is no number",
       "[Software\\Vortanel\\Quillomark\\Preferences]\n\"DefFont_Font.Height\"=sz:\"12pt\"\n", "Preferences",
       "DefFont_Font.Height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders f;
    f.Write("config/HKEY_CURRENT_USER.registry", std::string("QuillomarkRegistry 1\n") + c.values + "EndOfRegistry\n");
    f.Write("note.txt", "works anyway");
    f.Write("run.script",
            "answer messagedlg 1\n"
            "wait-text works anyway\n"
            "idle 200\n"
            "asked held values they cannot have\n"
            "save-places " + f.Path("places.txt") + " TBEdit DockTop\n"
            "close\n");
    ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
    // The Edit toolbar is on its dock, within the window.
    std::istringstream places(ProgramRun::ReadText(f.Path("places.txt")));
    std::string name, parent;
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(places >> name >> parent >> left >> top >> width >> height);
    EXPECT_EQ(name, "TBEdit");
    EXPECT_GT(width, 0);
    std::string dock;
    int dockLeft = 0, dockTop = 0, dockWidth = 0;
    ASSERT_TRUE(places >> dock >> parent >> dockLeft >> dockTop >> dockWidth);
    EXPECT_GE(left, dockLeft);
    EXPECT_LE(left + width, dockLeft + dockWidth);
    // What was saved at the end reads without complaint.
    const std::string saved = ProgramRun::ReadText(f.Path("config/HKEY_CURRENT_USER.registry"));
    EXPECT_EQ(saved.find("7fffffff"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("80000000"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("2147483647"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("2147483648"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("12pt"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"DefFont_Font.Size\"=sz:\"0\""), std::string::npos) << saved;
  }
}

// An INI file saved as UTF-8 with its mark or as UTF-16 (with or without a mark) is offered as
// a tree of sections like any other, and its first section shows as text, no NULs in it.
TEST(WrittenElsewhere, IniFilesInUnicodeOpenInTheIniView) {
  const std::u16string ini = u"[Общие]\r\nИмя=Значение\r\n[Other]\r\nkey=value\r\n";
  std::string unmarked;
  for (char16_t c : ini) unmarked += std::string{char(c & 0xFF), char(c >> 8)};
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + WideToUtf8(ini)},
      {"UTF-16 with its mark", Utf16Marked(ini)},
      {"UTF-16 without a mark", unmarked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders f;
    f.Write("settings.ini", c.bytes);
    f.Write("run.script",
            "answer messagedlg 6\n"  // Yes: show it as a tree of sections
            "wait-text Имя\n"
            "save-states " + f.Path("states.txt") + " ViewINI\n"
            "save-text " + f.Path("out.txt") + "\n"
            "close\n");
    ProgramRun run({f.Path("settings.ini")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
    EXPECT_NE(ProgramRun::ReadText(f.Path("states.txt")).find("\tchecked"), std::string::npos)
        << ProgramRun::ReadText(f.Path("states.txt"));
    const std::string shown = ProgramRun::ReadText(f.Path("out.txt"));
    EXPECT_NE(shown.find(WideToUtf8(u"Имя=Значение")), std::string::npos) << shown;
    EXPECT_EQ(shown.find("[Other]"), std::string::npos) << shown;  // one section at a time
    EXPECT_EQ(shown.find('\0'), std::string::npos);
  }
}

// An RTF file cut off inside its header says it cannot be read instead of opening empty.
TEST(WrittenElsewhere, AnRtfFileCutOffInItsHeaderIsReportedDamaged) {
  ProgramFolders f;
  f.Write("cut.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times");
  f.Write("run.script",
          "answer messagedlg 1\n"
          "asked cannot be read as rich text\n"
          "asked damaged\n"
          "close\n");
  ProgramRun run({f.Path("cut.rtf")}, f.Env("run.script"));
  EXPECT_EQ(run.Wait(60s), 0) << run.Stderr();
}

}  // namespace
