// End to end on a real X display: keys pressed as a fast typist (or a program that types)
// presses them reach the text whole while the typing aids work on each word.
#include <gtest/gtest.h>

#include <xcb/xtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/code_pages.h"
#include "platform/gui/desktop/x11_hotkeys.h"
#include "tests/platform_gui/test_display.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// The top-level window whose title holds `name`, 0 when none is up.
xcb_window_t WindowNamed(xcb_connection_t* c, const std::string& name) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  xcb_window_t found = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
    auto* title = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (title && std::string(static_cast<const char*>(xcb_get_property_value(title)),
                             size_t(xcb_get_property_value_length(title))).find(name) != std::string::npos)
      found = children[i];
    free(title);
  }
  free(tree);
  return found;
}

// Automatic de-transliteration on, a sentence typed at 12 ms a key: every key lands, each word
// is converted as its space is typed.
TEST(TypingEndToEnd, AutomaticDeTransliterationKeepsEveryKeyOfFastTyping) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  ProgramFolders f;
  f.Write("run.script", "click AutoDeTransliteration1\n"
                        "save-text " + f.Path("on.txt") + "\n"
                        "wait-file " + f.Path("done") + "\n"
                        "idle 500\n"
                        "save-text " + f.Path("typed.txt") + "\n"
                        "answer messagedlg 7\n"
                        "close\n");
  auto env = f.XcbEnv("run.script", Display().Name);
  ProgramRun run({}, env);
  xcb_connection_t* c = xcb_connect(Display().Name.c_str(), nullptr);
  xcb_window_t window = 0;
  // The keys go in once the window shows and the script has turned the conversion on.
  for (const auto limit = std::chrono::steady_clock::now() + 60s;
       (window == 0 || !std::filesystem::exists(f.Path("on.txt"))) && std::chrono::steady_clock::now() < limit;) {
    std::this_thread::sleep_for(100ms);
    if (window == 0) window = WindowNamed(c, "Quillomark");
  }
  ASSERT_NE(window, 0u) << run.Stderr();
  ASSERT_TRUE(std::filesystem::exists(f.Path("on.txt"))) << run.Stderr();
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::this_thread::sleep_for(500ms);
  const std::string typed = "ya ochen lyublyu moskvu ";
  for (const char key : typed) {
    const uint8_t code = X11KeyCode(c, static_cast<unsigned char>(key));
    xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    std::this_thread::sleep_for(12ms);
  }
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  f.Write("done", "");
  EXPECT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("typed.txt")), WideToUtf8(u"я очень люблю Москву "));
}

// The window that has the X keyboard focus now.
xcb_window_t FocusedWindow(xcb_connection_t* c) {
  auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t window = focus ? focus->focus : 0;
  free(focus);
  return window;
}

// Waits (at most 10 s) until `done` holds; whether it does.
bool WaitUntil(const std::function<bool()>& done) {
  for (const auto limit = std::chrono::steady_clock::now() + 10s; !done();) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Presses and releases the key; it has gone out to the focused window when this returns. The X
// server hands a fake key on as it reads the request, and drops the requests it has not read yet
// from a client that hangs up: the answer to a question asked after the key is the proof.
void PressKey(xcb_connection_t* c, uint32_t keysym) {
  const uint8_t code = X11KeyCode(c, keysym);
  xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// On a bare X server, with no window manager to pass the keyboard on: a tool window opened by
// its key takes the keys, and when Esc closes it they come back to the main window's editor,
// where typing goes on: typed once the keyboard is back, or typed straight after Esc, before the
// program has closed the window.
TEST(TypingEndToEnd, TheKeysComeBackToTheEditorWhenAToolWindowClosesWithoutAWindowManager) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  for (const bool typedAhead : {false, true}) {
    SCOPED_TRACE(typedAhead ? "typed straight after Esc" : "typed once the keyboard is back");
    ProgramFolders f;
    f.Write("run.script", "wait-text abcdef\nwait-file " + f.Path("done") + "\nsave-text " + f.Path("typed.txt") +
                              "\nanswer messagedlg 7\nclose\n");
    auto env = f.XcbEnv("run.script", Display().Name);
    ProgramRun run({}, env);
    xcb_connection_t* c = xcb_connect(Display().Name.c_str(), nullptr);
    // The main window takes the keys as it comes up (its title ends in the program's name).
    xcb_window_t window = 0;
    ASSERT_TRUE(WaitUntil([&] {
      window = FocusedWindow(c);
      return window > 1 && window == WindowNamed(c, "- Quillomark");
    })) << run.Stderr();
    // F11 the calculator, F12 the character map, F6 the decoder (a modal one): each closed by Esc.
    const struct {
      uint32_t Key;  // keysym
      const char* Typed;
    } kWindows[] = {{0xFFC8, "ab"}, {0xFFC9, "cd"}, {0xFFC3, "ef"}};
    for (const auto& w : kWindows) {
      PressKey(c, w.Key);
      EXPECT_TRUE(WaitUntil([&] { return FocusedWindow(c) != window; })) << std::hex << w.Key << " took no keys";
      PressKey(c, 0xFF1B);
      auto type = [&] {
        for (const char* k = w.Typed; *k; ++k) PressKey(c, static_cast<unsigned char>(*k));
      };
      if (typedAhead) type();
      EXPECT_TRUE(WaitUntil([&] { return FocusedWindow(c) == window; })) << std::hex << w.Key << " kept the keys";
      if (!typedAhead) type();
    }
    xcb_disconnect(c);
    f.Write("done", "");
    // The script goes on once the editor holds every letter typed and the keyboard has come back.
    EXPECT_EQ(run.Wait(60s), 0) << run.Stderr();
    EXPECT_EQ(ProgramRun::ReadText(f.Path("typed.txt")), "abcdef");
  }
}

}  // namespace
