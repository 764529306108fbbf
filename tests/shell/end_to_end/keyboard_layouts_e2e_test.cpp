// The real program on the real xcb platform and the X server's keyboard layouts: with English and
// Russian layouts the program's "System Russian" and "System English" lock the server's group;
// with the English layout alone the emulated and phonetic modes still type Russian with its
// signs, and "System Russian" says why it cannot be had, in either interface language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/gui/desktop/xkb_layouts.h"
#include "shell/preferences/language_list.h"
#include "tests/platform_gui/private_x_server.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSetXkbMap = "/usr/bin/setxkbmap";

// A private Xvfb with the layouts of `layouts` ("us,ru"); empty Name when none can be had.
bool StartServer(TPrivateXServer& server, const std::string& layouts) {
  if (server.Name.empty()) return false;
  const std::string command = std::string(kSetXkbMap) + " -display " + server.Name + " -layout " + layouts;
  return std::system(command.c_str()) == 0;
}

std::map<std::string, std::string> OnServer(const ProgramFolders& f, const std::string& script,
                                            const TPrivateXServer& server) {
  return f.XcbEnv(script, server.Name);
}

TEST(KeyboardLayoutsEndToEnd, TheInputModesLockTheServersLayout) {
  if (access(TPrivateXServer::kXvfb, X_OK) != 0 || access(kSetXkbMap, X_OK) != 0)
    GTEST_SKIP() << "Xvfb or setxkbmap is not installed (Debian packages xvfb and x11-xkb-utils)";
  TPrivateXServer server;
  ASSERT_TRUE(StartServer(server, "us,ru")) << "no private Xvfb with English and Russian layouts came up";

  ProgramFolders f;
  for (const auto& [item, group] : {std::pair{"KbdRussian", 1}, std::pair{"KbdEnglish", 0}}) {
    f.Write("layout.script", std::string("click ") + item + "\nclose\n");
    ProgramRun run({}, OnServer(f, "layout.script", server));
    ASSERT_EQ(run.Wait(120s), 0) << run.Stderr();
    auto layouts = TXkbLayouts::Open(server.Name, nullptr);
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->Group(), group) << item;
  }
}

}  // namespace

// On a server with the English layout alone the keys are US keys: the phonetic mode keeps "," and
// "." (on a Russian layout they would be the keys of "?" and "/"), the emulated mode reads every
// key on the Russian layout ("?" is its ",", "/" its "."). "System Russian" tells why it cannot
// switch, in English and in Russian, and leaves the mode as it was.
TEST(KeyboardLayoutsEndToEnd, WithoutARussianLayoutTheRussianModesStillTypeRussian) {
  if (access(TPrivateXServer::kXvfb, X_OK) != 0 || access(kSetXkbMap, X_OK) != 0)
    GTEST_SKIP() << "Xvfb or setxkbmap is not installed (Debian packages xvfb and x11-xkb-utils)";
  TPrivateXServer server;
  ASSERT_TRUE(StartServer(server, "us")) << "no private Xvfb with the English layout came up";

  const std::string noRussian[] = {
      "no Russian keyboard layout",
      "\xD0\xBD\xD0\xB5\xD1\x82 \xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xBE\xD0\xB9 "
      "\xD1\x80\xD0\xB0\xD1\x81\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4\xD0\xBA\xD0\xB8"};  // "нет русской раскладки"
  const char* languages[] = {"", "russian.lng"};
  for (int i = 0; i < 2; ++i) {
    ProgramFolders f;
    {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
      StoreLanguage(languages[i]);
    }
    f.Write("run.script",
            "idle 500\nclick EditKbdFonetic\n"
            "type privet, mir. \n"
            "click EditKbdEmulated\n"
            "type ghbdtn? vbh/\n"
            "answer messagedlg 1\n"
            "click KbdRussian\n"
            "asked " + noRussian[i] + "\n"
            "type d\n"
            "save-text " + f.Path("typed.txt") + "\n"
            "answer messagedlg 7\n"
            "close\n");
    ProgramRun run({}, OnServer(f, "run.script", server));
    ASSERT_EQ(run.Wait(120s), 0) << languages[i] << run.Stderr();
    // "прижет, мир. привет, мир." and the emulated mode's "в" after the refused switch.
    EXPECT_EQ(ProgramRun::ReadText(f.Path("typed.txt")),
              "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB6\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80. "
              "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80.\xD0\xB2")
        << languages[i];
  }
}
