// The program as a guest on the desktop, end to end: the user's words go to the user's data
// folder and are known after a restart; associating every file type and then none leaves the
// user's own default applications as they were, and the last of many types can be set by
// itself; the language template goes to the user's folder; the Locale Converter says when it
// has nothing to convert.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// Runs the program's script with the file types of the folder's "system" folder only.
void RunWithSystemTypes(ProgramFolders& f) {
  auto env = f.Env("run.script");
  env["XDG_DATA_DIRS"] = f.Path("system");
  ProgramRun run({}, env);
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
}

// Removes the associations and desktop entry the program wrote for the user.
void ForgetAssociations() {
  std::filesystem::remove(std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list");
  std::filesystem::remove_all(std::string(std::getenv("XDG_DATA_HOME")) + "/applications");
}

TEST(DesktopEndToEnd, AddedWordsLiveInTheUserDataFolderAndSurviveARestart) {
  const std::string programCopy = std::string(QM_PROGRAM_DIR) + "/Dict/russian.qud";
  const std::string userCopy = UserDataFolder() + "russian.qud";
  const std::u16string words[] = {u"квоккаж", u"вомбатж"};
  for (const std::u16string& word : words) {
    ProgramFolders f;
    f.Write("run.script", "click AddSpellWords\n"
                          "type-in SCAddWord.NewWords " + WideToUtf8(word) + "\n"
                          "click SCAddWord.BtnAdd\n"
                          "click SCAddWord.BtnClose\n"
                          "close\n");
    ProgramRun run({}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  }
  // The second start read the first word back: the file holds both.
  EXPECT_EQ(ProgramRun::ReadText(userCopy), WideToAnsi(u"вомбатж\r\nквоккаж\r\n", 1251));
  EXPECT_FALSE(std::filesystem::exists(programCopy));
  std::filesystem::remove_all(UserDataFolder());
}

// Select All, OK, then Deselect All, OK with the user's own default editor for plain text, whose
// type several extensions share: mimeapps.list is as it was, and the desktop entry listed each
// type once meanwhile, with the program's icon.
TEST(DesktopEndToEnd, AssociatingAllTypesAndThenNoneKeepsTheUsersDefaultEditor) {
  ProgramFolders f;
  std::filesystem::create_directories(f.Path("system/mime"));
  f.Write("system/mime/globs2", "50:text/plain:*.txt\n50:text/plain:*.asc\n50:text/plain:*.text\n"
                                "50:text/plain:*.log\n50:text/plain:*.ini\n50:application/rtf:*.rtf\n");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(config);
  const std::string mimeApps = config + "/mimeapps.list";
  const std::string before = "[Default Applications]\ntext/plain=other-editor.desktop\n";
  {
    std::ofstream(mimeApps, std::ios::binary) << before;
  }
  const std::string entry = std::string(std::getenv("XDG_DATA_HOME")) + "/applications/quillomark.desktop";
  f.Write("run.script", "in-window PrefForm 1 click:BtnSelectAll\n"
                        "click FileSettings\n"
                        "wait-file " + entry + "\n"
                        "in-window PrefForm 1 click:BtnDeselectAll\n"
                        "click FileSettings\n"
                        "close\n");
  RunWithSystemTypes(f);
  EXPECT_EQ(ProgramRun::ReadText(mimeApps), before);
  // The entry shows the program's own icon.
  EXPECT_NE(ProgramRun::ReadText(entry).find("\nIcon=" + std::string(QM_PROGRAM_DIR) + "/quillomark.png\n"), std::string::npos)
      << ProgramRun::ReadText(entry);
  ForgetAssociations();
}

// The last of many types, reached by the keyboard alone, set by itself: the list scrolls to it
// and Space checks it.
TEST(DesktopEndToEnd, TheLastTypeOfALongListIsSetByItself) {
  ProgramFolders f;
  std::filesystem::create_directories(f.Path("system/mime"));
  f.Write("system/mime/globs2", "50:text/plain:*.txt\n50:text/x-quokka:*.zzqm\n");
  // The user's own plain-text types, the program's two first: the new one comes last.
  f.Write("config/HKEY_CURRENT_USER.registry",
          "QuillomarkRegistry 1\n[Software\\Vortanel\\Quillomark\\Main]\n"
          "\"UserExt\"=sz:\".prn\\r\\n.hpp\\r\\n.zzqm\\r\\n\"\nEndOfRegistry\n");
  const std::string mimeApps = std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list";
  f.Write("run.script", "in-window PrefForm 1 Ctrl+Tab Ctrl+Tab click:AssList End Space\n"
                        "click FileSettings\n"
                        "close\n");
  RunWithSystemTypes(f);
  EXPECT_EQ(ProgramRun::ReadText(mimeApps), "[Default Applications]\ntext/x-quokka=quillomark.desktop\n");
  ForgetAssociations();
}

// The translators' key in Preferences writes the language template into the user's data
// folder (the program folder may be read-only) and says where.
TEST(DesktopEndToEnd, TheLanguageTemplateGoesToTheUserDataFolderAndSaysWhere) {
  ProgramFolders f;
  const std::string template_ = UserDataFolder() + "english.new";
  f.Write("run.script", "answer messagedlg 1\n"
                        "in-window PrefForm 2 Ctrl+Alt+Shift+F10\n"
                        "click FileSettings\n"
                        "asked " + template_ + "\n"
                        "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_NE(ProgramRun::ReadText(template_).find("Caption"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(std::string(QM_PROGRAM_DIR) + "/english.new"));
  std::filesystem::remove_all(UserDataFolder());
}

// The Locale Converter with its defaults (Russian) says which code page Russian uses and that it
// changed nothing; Downgrade with English (code page 1252) repairs Russian text read in 1252.
TEST(DesktopEndToEnd, TheLocaleConverterNamesTheCodePageOrRepairs) {
  ProgramFolders f;
  f.Write("note.txt", "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2");  // "Ïðèâåò"
  f.Write("run.script", "answer messagedlg 1\n"
                        "wait-text \xC3\x8F\n"
                        "in-window UnicodeForm 1\n"
                        "click ConvUNICODE1\n"
                        "asked Russian uses code page 1251, the code page this program reads 8-bit text in: the text was not converted\n"
                        "save-text " + f.Path("same.txt") + "\n"
                        "in-window UnicodeForm 1 pick:RGMap:1 pick:UnicodeLang:6\n"
                        "click ConvUNICODE1\n"
                        "save-text " + f.Path("text.txt") + "\n"
                        "answer messagedlg 7\n"
                        "close\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("same.txt")), "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2");
  EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // "Привет"
}

}  // namespace
