// End to end on a real X display: the program runs beside another application (a line edit
// that answers the copy and paste keys) whose selection is KOI-8 text shown as Windows-1251;
// the hot key of "Decode from KOI", pressed as the user would, turns it into readable Russian,
// and the clipboard the user had is back afterwards; the quick panel's hot key brings the
// selection into the quick conversion window, whose engine buttons convert it; "Open in
// Quillomark" asks about a modified document with the main window in sight.
#include <gtest/gtest.h>

#include <poll.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/code_pages.h"
#include "platform/gui/desktop/x11_hotkeys.h"
#include "shell/preferences/language_list.h"
#include "tests/platform_gui/test_display.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// The other application, spoken to through its standard input and output.
class TForeignEdit {
public:
  // `command`: the program and its arguments (the line edit, or the bare X client).
  TForeignEdit(const std::string& display, const std::string& runtimeDir,
               const std::vector<std::string>& command = {QM_FOREIGN_EDIT}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~TForeignEdit() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The next line it prints ("" when none comes within `limit`).
  std::string ReadLine(std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const size_t eol = buffer_.find('\n');
      if (eol != std::string::npos) {
        std::string line = buffer_.substr(0, eol);
        buffer_.erase(0, eol + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd fd{from_, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0) return {};
      char chunk[4096];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, size_t(n));
    }
  }
  std::string Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(to_, line.data(), line.size()) != ssize_t(line.size())) return {};
    return ReadLine();
  }
  // Asks until the answer is `wanted` or `limit` passed; the last answer.
  std::string AskUntil(const std::string& command, const std::string& wanted, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string answer;
    while ((answer = Ask(command)) != wanted && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(100ms);
    return answer;
  }

private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

// The user presses `keys` (X keysyms) in order and lets go of them in reverse.
void PressKeys(xcb_connection_t* c, const std::vector<uint32_t>& keys) {
  for (uint32_t key : keys)
    xcb_test_fake_input(c, XCB_KEY_PRESS, X11KeyCode(c, key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    xcb_test_fake_input(c, XCB_KEY_RELEASE, X11KeyCode(c, *key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The top-level window whose title holds `name`, 0 when none.
xcb_window_t WindowNamed(xcb_connection_t* c, const std::string& name) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  xcb_window_t found = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    auto* title = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (title) {
      const std::string text(static_cast<const char*>(xcb_get_property_value(title)),
                             size_t(xcb_get_property_value_length(title)));
      if (text.find(name) != std::string::npos) found = children[i];
    }
    free(title);
  }
  free(tree);
  return found;
}

bool WindowShown(xcb_connection_t* c, const std::string& name) { return WindowNamed(c, name) != 0; }

// Gives `window` the keyboard focus; true when it has it.
bool FocusOn(xcb_connection_t* c, xcb_window_t window) {
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool done = focus && focus->focus == window;
  free(focus);
  return done;
}

// The program started beside the line edit with `script` (which ends when the file "done"
// appears), once its window shows and its hot keys are registered.
class TProgramBesideEdit {
public:
  // `language`: the interface language file chosen ("" for English).
  explicit TProgramBesideEdit(const std::string& script, const std::vector<std::string>& edit = {QM_FOREIGN_EDIT},
                              const std::string& language = "")
      : display_(Display().Name), edit_(display_, f_.Path("run"), edit), c_(xcb_connect(display_.c_str(), nullptr)) {
    if (!language.empty()) {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f_.Path("config"));
      StoreLanguage(language);
    }
    const std::string ready = edit_.ReadLine(30s);
    EXPECT_EQ(ready.rfind("ready ", 0), 0u) << "the line edit did not start: " << ready;
    if (ready.rfind("ready ", 0) == 0) editWindow_ = xcb_window_t(std::stoul(ready.substr(6)));
    f_.Write("run.script", script + "wait-file " + f_.Path("done") + "\nclose\n");
    auto env = f_.XcbEnv("run.script", display_);
    run_ = std::make_unique<ProgramRun>(std::vector<std::string>{}, env);
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!WindowShown(c_, "Quillomark")) {
      if (std::chrono::steady_clock::now() >= limit) {
        ADD_FAILURE() << "the program never showed\n" << run_->Stderr();
        return;
      }
      std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(1s);
  }
  ~TProgramBesideEdit() { xcb_disconnect(c_); }
  // Lets the program end; its exit code.
  int Finish() {
    f_.Write("done", "");
    return run_->Wait(30s);
  }
  TForeignEdit& Edit() { return edit_; }
  xcb_connection_t* X() { return c_; }
  bool FocusOnEdit() { return FocusOn(c_, editWindow_); }
  std::string Stderr() const { return run_->Stderr(); }

private:
  ProgramFolders f_;
  std::string display_;
  TForeignEdit edit_;
  xcb_connection_t* c_;
  xcb_window_t editWindow_ = 0;
  std::unique_ptr<ProgramRun> run_;
};

TEST(GlobalActionsEndToEnd, DecodeFromKoiHotKeyConvertsAnotherProgramsSelection) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  TProgramBesideEdit program("");
  TForeignEdit& edit = program.Edit();
  ASSERT_EQ(edit.Ask("clip-set the user's own"), "ok");
  // The hot key of "Decode from KOI" is taken.
  auto probe = TX11HotKeys::Open(Display().Name, nullptr);
  ASSERT_TRUE(probe);
  EXPECT_FALSE(probe->Register(1, 'K', TX11HotKeys::Shift | TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  probe.reset();

  const std::u16string russian = u"Съешь же ещё этих мягких французских булок";
  ASSERT_EQ(edit.Ask("text " + WideToUtf8(AnsiToWide(WideToAnsi(russian, 20866), 1251))), "ok");
  ASSERT_TRUE(program.FocusOnEdit());
  PressKeys(program.X(), {0xffe1, 0xffe3, 0xffe9, 'k'});
  EXPECT_EQ(edit.AskUntil("get", "text " + WideToUtf8(russian), 20s), "text " + WideToUtf8(russian));
  EXPECT_EQ(edit.AskUntil("clip-get", "clip the user's own|keep", 10s), "clip the user's own|keep");
  EXPECT_EQ(program.Finish(), 0) << program.Stderr();
}

// Scroll Lock over "privet, mir" in the other program: the quick conversion window's action
// puts "привет, мир" back in its place.
void ConvertPrivetMirByScrollLock(TProgramBesideEdit& program) {
  TForeignEdit& edit = program.Edit();
  ASSERT_EQ(edit.Ask("text privet, mir"), "ok");
  ASSERT_TRUE(program.FocusOnEdit());
  PressKeys(program.X(), {0xff14});  // Scroll Lock
  const std::string russian = WideToUtf8(u"привет, мир");
  EXPECT_EQ(edit.AskUntil("get", "text " + russian, 20s), "text " + russian);
}

// Scroll Lock over another program's selection shows the quick conversion window with that
// text; its De-Transliterate button (clicked, or by its access key) runs the correction engine
// (in the progress window) and the result goes back in place of the selection.
TEST(GlobalActionsEndToEnd, TheQuickPanelsEngineButtonConvertsAnotherProgramsSelection) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  for (const char* use : {"click:BtnDeTransliterate", "Alt+D"}) {
    SCOPED_TRACE(use);
    TProgramBesideEdit program(std::string("answer form 2 ") + use + "\n");
    ConvertPrivetMirByScrollLock(program);
    EXPECT_EQ(program.Finish(), 0) << program.Stderr();
  }
}

// The keys a program standing for another one got (without the modifier keys themselves), as
// "KEYSYM+STATE" with the keysyms `named` knows, and what it was pasted.
struct TReceived {
  std::vector<std::string> Keys;
  std::string Pasted;
};

TReceived ReadUntilPasted(TProgramBesideEdit& program, const std::vector<uint32_t>& named) {
  TReceived received;
  for (std::string line; !(line = program.Edit().ReadLine(30s)).empty();) {
    if (line.rfind("pasted ", 0) == 0) {
      received.Pasted = line.substr(7);
      break;
    }
    unsigned code = 0, state = 0;
    if (std::sscanf(line.c_str(), "key %u %u", &code, &state) != 2) continue;
    std::string name = std::to_string(code);
    for (uint32_t keysym : named)
      if (X11KeyCode(program.X(), keysym) == code) name = std::to_string(keysym);
    const bool modifier = std::to_string(X11KeyCode(program.X(), 0xffe1)) == name ||
                          std::to_string(X11KeyCode(program.X(), 0xffe3)) == name ||
                          std::to_string(X11KeyCode(program.X(), 0xffe9)) == name;
    if (!modifier) received.Keys.push_back(name + "+" + std::to_string(state & 0x0d));  // Shift, Ctrl, Alt
  }
  return received;
}

constexpr uint32_t kInsert = 0xff63, kF9 = 0xffc6, kF11 = 0xffc8;
constexpr unsigned kShift = 1, kCtrl = 4;

// A selection of several lines in a terminal (by its window class) or in another program: the
// hot key reads it from the primary selection without a key (Ctrl+C would interrupt the
// terminal's program), the result keeps that program's line ends and goes back with its paste
// key, and the clipboard and the primary selection hold what they held before; a slow receiver
// still gets the result.
TEST(GlobalActionsEndToEnd, SelectionsAreReadWithoutKeysAndPastedWithTheirLineEnds) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const struct {
    const char* windowClass;
    std::string selection, after;
    const char* pasteDelay;  // a slow receiver
    uint32_t pasteKey;
    unsigned pasteState;
  } cases[] = {
      {"xterm", "ghbdtn\\nvbh", WideToUtf8(u"привет\\nмир"), "0", kInsert, kShift},
      {"Gnome-terminal", "ghbdtn\\nvbh", WideToUtf8(u"привет\\nмир"), "0", 'v', kShift | kCtrl},
      {"fake-editor", "ghbdtn\r\\nvbh", WideToUtf8(u"привет\\r\\nмир"), "2500", kInsert, kShift},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    TProgramBesideEdit program("", {QM_FAKE_TERMINAL, c.windowClass, c.selection, "the user's own", c.pasteDelay});
    ASSERT_TRUE(program.FocusOnEdit());
    PressKeys(program.X(), {0xffe3, 0xffe1, kF11});  // Switch keyboard layout
    const TReceived received = ReadUntilPasted(program, {kInsert, 'v', 'c'});
    EXPECT_EQ(received.Pasted, c.after);
    EXPECT_EQ(received.Keys, std::vector<std::string>{std::to_string(c.pasteKey) + "+" + std::to_string(c.pasteState)})
        << "no copy key, only the paste";
    // Given back once taken: the clipboard and the primary selection hold what they held.
    const std::string escaped = [&] {
      std::string out;
      for (char ch : c.selection) out += ch == '\r' ? std::string("\\r") : std::string(1, ch);
      return out;
    }();
    EXPECT_EQ(program.Edit().AskUntil("get CLIPBOARD", "CLIPBOARD the user's own", 10s), "CLIPBOARD the user's own");
    EXPECT_EQ(program.Edit().AskUntil("get PRIMARY", "PRIMARY " + escaped, 10s), "PRIMARY " + escaped);
    EXPECT_EQ(program.Finish(), 0) << program.Stderr();
  }
}

// The quick conversion window and the direct hot key of De-Transliterate on several lines: the
// result goes back with the other program's line ends, not the editor's paragraph marks.
TEST(GlobalActionsEndToEnd, TheQuickWindowAndTheEngineHotKeysKeepTheLineEnds) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const std::string russian = WideToUtf8(u"привет,\\nмир");
  const struct {
    const char* script;
    std::vector<uint32_t> keys;
  } routes[] = {
      {"answer form 2 click:BtnDeTransliterate\n", {0xff14}},  // Scroll Lock, then D
      {"", {0xffe3, 0xffe1, kF9}},                            // De-transliterate
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.script);
    TProgramBesideEdit program(route.script, {QM_FAKE_TERMINAL, "fake-editor", "privet,\\nmir", "own", "0"});
    ASSERT_TRUE(program.FocusOnEdit());
    PressKeys(program.X(), route.keys);
    EXPECT_EQ(ReadUntilPasted(program, {}).Pasted, russian);
    EXPECT_EQ(program.Finish(), 0) << program.Stderr();
  }
}

// A round trip through the quick conversion window (Scroll Lock over another program's
// selection, De-Transliterate, whose pass runs its replacement lists on the window's text) leaves
// the main window's editor as it was: its text, its caret where it stood, nothing selected.
TEST(GlobalActionsEndToEnd, TheQuickWindowLeavesTheEditorAsItWas) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const std::filesystem::path out = std::filesystem::temp_directory_path() / ("qm-quick-" + std::to_string(getpid()));
  std::filesystem::create_directories(out);
  TProgramBesideEdit program("type one two\nkey Left\nanswer form 2 click:BtnDeTransliterate\n"
                             "wait-file " + (out / "go").string() + "\nsave-status " + (out / "status").string() +
                             "\nsave-text " + (out / "text").string() + "\nsave-caret " + (out / "caret").string() +
                             "\nanswer messagedlg 7\n");
  ConvertPrivetMirByScrollLock(program);
  std::ofstream(out / "go").put('\n');
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (!std::filesystem::exists(out / "caret") && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(100ms);
  const std::string status = ProgramRun::ReadText((out / "status").string());
  EXPECT_EQ(ProgramRun::ReadText((out / "text").string()), "one two");
  EXPECT_EQ(ProgramRun::ReadText((out / "caret").string()).substr(0, 2), "6 ") << status;
  EXPECT_EQ(status.find("Sel:"), std::string::npos) << status;
  EXPECT_EQ(program.Finish(), 0) << program.Stderr();
  std::filesystem::remove_all(out);
}

// The quick conversion window by the keyboard alone: Tab goes round every drop-down and button,
// and Esc closes it (the window's plan gives no result of its own).
TEST(GlobalActionsEndToEnd, TheQuickWindowIsWalkedByTabAndClosedByEsc) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const std::filesystem::path walk = std::filesystem::temp_directory_path() / ("qm-quick-walk-" + std::to_string(getpid()));
  std::filesystem::remove(walk);
  std::string steps;
  for (int i = 0; i < 12; ++i) steps += " focused:" + walk.string() + " Tab";
  TProgramBesideEdit program("answer form 0" + steps + " Esc\n");
  ASSERT_EQ(program.Edit().Ask("text privet"), "ok");
  ASSERT_TRUE(program.FocusOnEdit());
  PressKeys(program.X(), {0xff14});  // Scroll Lock
  const auto walked = [&] {
    const std::string names = ProgramRun::ReadText(walk.string());
    return std::count(names.begin(), names.end(), '\n') == 12;
  };
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (!walked() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(100ms);
  std::set<std::string> reached;
  std::istringstream names(ProgramRun::ReadText(walk.string()));
  for (std::string name; std::getline(names, name);) reached.insert(name);
  for (const char* control : {"Enc1", "BtnConvFwd", "BtnConvBwd", "Enc2", "BtnTransliterate", "BtnDeTransliterate",
                              "BtnCleanup", "BtnSwitchKbd", "BtnLoad", "BtnCancel"})
    EXPECT_TRUE(reached.count(control)) << control << " is never reached by Tab: " << ProgramRun::ReadText(walk.string());
  EXPECT_EQ(program.Edit().Ask("get"), "text privet") << "Esc converts nothing";
  EXPECT_EQ(program.Finish(), 0) << program.Stderr();
  std::filesystem::remove(walk);
}

// A clipboard that holds only another program's own format: the clipboard window says it cannot
// show it, in the interface language.
TEST(GlobalActionsEndToEnd, TheClipboardWindowSaysItCannotShowAPrivateFormat) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const struct {
    const char* language;
    std::string note;
  } cases[] = {{"", "Cannot display. Data in Clipboard is in an unknown format."},
               {"russian.lng", WideToUtf8(u"Показать нельзя: данные в буфере обмена в неизвестном формате.")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("qm-clip-" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    TProgramBesideEdit program("click ClipboardPane1\nwait-file " + (out / "go").string() + "\nidle 300\nsave-shown " +
                                   (out / "shown").string() + "\n",
                               {QM_FOREIGN_EDIT}, c.language);
    ASSERT_EQ(program.Edit().Ask("clip-own"), "ok");
    std::ofstream(out / "go").put('\n');
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(out / "shown") && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(100ms);
    const std::string shown = ProgramRun::ReadText((out / "shown").string());
    EXPECT_NE(shown.find("CollectForm.ClipboardViewer1.Note\tlabel\t"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\t" + c.note + "\n"), std::string::npos) << shown;
    EXPECT_EQ(program.Finish(), 0) << program.Stderr();
    std::filesystem::remove_all(out);
  }
}

// "Open in Quillomark" (Alt+Scroll Lock) over another program's selection with the document
// modified: the question about it comes with the main window back in sight.
TEST(GlobalActionsEndToEnd, OpenInQuillomarkAsksAboutTheModifiedDocumentInSight) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  const std::filesystem::path place = std::filesystem::temp_directory_path() / ("qm-place-" + std::to_string(getpid()));
  // No to the question about the modified document, then to the one about the new one at the end.
  TProgramBesideEdit program("type changed\nanswer messagedlg 7 place:" + place.string() + "\nanswer messagedlg 7\n");
  ASSERT_EQ(program.Edit().Ask("text from elsewhere"), "ok");
  ASSERT_TRUE(program.FocusOnEdit());
  PressKeys(program.X(), {0xffe9, 0xff14});  // Alt+Scroll Lock
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (!std::filesystem::exists(place) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(100ms);
  int left = -1, top = -1;
  std::ifstream(place) >> left >> top;
  std::filesystem::remove(place);
  EXPECT_GE(left, 0) << "no question came";
  EXPECT_LT(left, 2000) << "the main window is out of sight";
  EXPECT_EQ(program.Finish(), 0) << program.Stderr();
}

// "Run in the System Tray" on a desktop whose tray starts after the program: the icon goes into
// the tray once it appears (before, only at the next start).
TEST(GlobalActionsEndToEnd, ATrayThatStartsLaterGetsTheIcon) {
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set";
  ProgramFolders f;
  f.Write("run.script", "in-window PrefForm 1 click:CBTray\n"
                        "click FileSettings\n"
                        "wait-file " + f.Path("done") + "\n"
                        "click Exit1\n");
  auto env = f.XcbEnv("run.script", Display().Name);
  xcb_connection_t* c = xcb_connect(Display().Name.c_str(), nullptr);
  ProgramRun run({}, env);
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!WindowShown(c, "Quillomark") && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(100ms);
  xcb_disconnect(c);
  std::this_thread::sleep_for(2s);  // the preferences applied, with no tray yet
  {
    TForeignEdit tray(Display().Name, f.Path("run"), {QM_FAKE_TRAY});
    EXPECT_EQ(tray.ReadLine(10s).rfind("ready ", 0), 0u);
    EXPECT_EQ(tray.ReadLine(20s).rfind("docked ", 0), 0u) << "the icon never came to the tray";
    f.Write("done", "");
    EXPECT_EQ(run.Wait(30s), 0) << run.Stderr();
  }
}

}  // namespace
