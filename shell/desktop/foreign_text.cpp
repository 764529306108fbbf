/*
 * Carries text from the application that has the keyboard focus through a transform and back.
 * TDesktopForeignApp wraps TDesktopInput to find the focused window, read its primary selection,
 * or send it copy and paste keys, with the keys adjusted for terminals recognised by window class.
 * RoundTripForeignText drives the whole sequence: TakeFocus first, then either the selection or a
 * copy detected through clipboard change notifications, then the transform, then a paste that
 * waits until the application reads the result. The user's clipboard is restored on every way out,
 * and so is the primary selection once it has been written.
 */
#include "shell/desktop/foreign_text.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <strings.h>
#include <thread>

#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/desktop_input.h"
#include "platform/gui/gui_types.h"
#include "platform/scope_exit.h"

namespace {

constexpr int kReleaseWait = 1500;  // for the user to let go of the hot key's modifiers
constexpr int kSettleWait = 200;    // after the application's first read, for the rest of it
constexpr uint16_t kKeyC = 'C', kKeyV = 'V';

// Terminals by window class, and whether one pastes with Shift+Insert (the xterm family) or
// with Ctrl+Shift+V.
struct TTerminal {
  const char* Class;
  bool ShiftInsert;
};
constexpr TTerminal kTerminals[] = {
    {"xterm", true},           {"uxterm", true},          {"rxvt", true},
    {"urxvt", true},           {"st", true},              {"st-256color", true},
    {"eterm", true},           {"gnome-terminal", false}, {"gnome-terminal-server", false},
    {"konsole", false},        {"xfce4-terminal", false}, {"mate-terminal", false},
    {"lxterminal", false},     {"qterminal", false},      {"terminator", false},
    {"tilix", false},          {"alacritty", false},      {"kitty", false},
    {"terminology", false},    {"sakura", false},         {"guake", false},
    {"tilda", false},          {"yakuake", false},        {"foot", false},
    {"kgx", false},            {"org.gnome.console", false}, {"org.wezfurlong.wezterm", false},
    {"cool-retro-term", false}, {"deepin-terminal", false},
};

// Window class names are tried in order against the table without regard to case, and the first
// known terminal wins; null when none matches.
const TTerminal* FindTerminal(const std::vector<std::string>& classNames) {
  for (const std::string& name : classNames)
    for (const TTerminal& terminal : kTerminals)
      if (strcasecmp(name.c_str(), terminal.Class) == 0) return &terminal;
  return nullptr;
}

class TDesktopForeignApp : public TForeignApp {
public:
  explicit TDesktopForeignApp(std::unique_ptr<TDesktopInput> input) : input_(std::move(input)) {}

  bool InFront(TCustomForm& form) override { return input_->InsideForm(input_->FocusWindow(), form); }

  bool TakeFocus() override {
    // Keys sent while the user still holds Ctrl or Alt would arrive changed.
    input_->WaitModifiersUp(kReleaseWait);
    // Every later call acts on this window, so TakeFocus must come first. With no focus window it
    // returns false and the round trip stops.
    focus_ = input_->FocusWindow();
    terminal_ = focus_ ? FindTerminal(input_->WindowClass(focus_)) : nullptr;
    return focus_ != 0;
  }

  std::u16string SelectedText() override {
    // Empty unless the focused window owns the primary selection, so a selection held by another
    // window is never taken as this window's text.
    return input_->OwnsPrimarySelection(focus_) ? PrimarySelection()->AsUnicodeText() : std::u16string();
  }

  bool IsTerminal() override { return terminal_ != nullptr; }

  // Method 1 sends Ctrl+Insert and any other method Ctrl+C; the round trip tries 1, then 2.
  void SendCopy(int method) override {
    if (terminal_) return;  // never a key that reaches the program in a terminal
    input_->SendKey(method == 1 ? VK_INSERT : kKeyC, TDesktopInput::Ctrl);
  }

  // Text copied with Ctrl+C (method 2) is pasted with Ctrl+V. Otherwise a terminal outside the
  // xterm family gets Ctrl+Shift+V, and everything else, the selection case included, gets
  // Shift+Insert.
  void SendPaste(int method) override {
    if (method == 2)
      input_->SendKey(kKeyV, TDesktopInput::Ctrl);
    else if (terminal_ && !terminal_->ShiftInsert)
      input_->SendKey(kKeyV, TDesktopInput::Ctrl | TDesktopInput::Shift);
    else
      input_->SendKey(VK_INSERT, TDesktopInput::Shift);
  }

  void Refocus() override { input_->Focus(focus_); }

private:
  std::unique_ptr<TDesktopInput> input_;
  uint32_t focus_ = 0;
  const TTerminal* terminal_ = nullptr;
};

bool ClipboardHasText() { return !Clipboard()->AsUnicodeText().empty(); }

// Handles messages until `done` answers true (true) or `timeoutMs` passed (false).
bool WaitFor(int timeoutMs, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // done is tested before the deadline, so a timeout of 0 still tests it once, and a condition
    // met at the deadline still counts; polling runs every 5 ms.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::unique_ptr<TForeignApp> OpenDesktopForeignApp(std::string* why) {
  std::unique_ptr<TDesktopInput> input = TDesktopInput::Open(why);
  if (!input) return nullptr;
  return std::make_unique<TDesktopForeignApp>(std::move(input));
}

bool WaitClipboard(int timeoutMs, bool waitForText) {
  // With waitForText false the condition never holds, so this only handles messages for timeoutMs
  // and returns false; the round trip uses it as a pause.
  return WaitFor(timeoutMs, [waitForText] { return waitForText && ClipboardHasText(); });
}

std::u16string WithLineEndsOf(const std::u16string& text, const std::u16string& model) {
  // Example: "a\rb\nc" with a model holding "\r\n" gives "a\r\nb\r\nc", while a model with only
  // "\n" gives "a\nb\nc".
  const std::u16string end = model.find(u"\r\n") != std::u16string::npos ? u"\r\n" : u"\n";
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += end;
    } else if (text[i] == u'\n') {
      out += end;
    } else {
      out += text[i];
    }
  }
  return out;
}

int RoundTripForeignText(TForeignApp& app, const TForeignTransformEvent& transform, const TForeignWaits& waits) {
  const TClipboardContents saved = Clipboard()->SaveContents();
  std::optional<TClipboardContents> savedSelection;  // once the round trip writes it
  // A copy shows as a change of the clipboard: text left over from before never counts.
  int changes = 0;
  const int listener = Clipboard()->AddChangeListener([&changes] { ++changes; });
  // Runs on every return and when the transform throws, so the clipboard always ends as it was
  // saved.
  const ScopeExit finish([&] {
    Clipboard()->RemoveChangeListener(listener);
    Clipboard()->CatchUp();
    Clipboard()->RestoreContents(saved);
    if (savedSelection) PrimarySelection()->RestoreContents(*savedSelection);
  });
  int method = 0;
  if (app.TakeFocus()) {
    std::u16string text = app.SelectedText();
    if (!text.empty()) {
      method = kFromSelection;
    } else if (!app.IsTerminal()) {
      Clipboard()->CatchUp();
      Clipboard()->Clear();
      Application->ProcessMessages();
      // Clearing the clipboard may itself raise change notifications. Resetting after the messages
      // are handled leaves only a change caused by the copy keys counted.
      changes = 0;
      // The attempt that fills the clipboard becomes the method, and it later picks the paste
      // keys.
      for (int attempt : {1, 2}) {
        app.SendCopy(attempt);
        if (WaitFor(waits.Copy, [&] { return changes > 0 && ClipboardHasText(); })) {
          method = attempt;
          text = Clipboard()->AsUnicodeText();
          break;
        }
      }
    }
    // method is 0 when there is no focus window, when a terminal has no selection, or when neither
    // copy arrived in time. In those cases the transform is never called.
    if (method != 0) {
      bool cancel = false;
      std::u16string result;
      transform(text, cancel, result);
      if (!cancel) {
        result = WithLineEndsOf(result, text);
        WaitClipboard(waits.BeforePaste, false);
        Clipboard()->CatchUp();
        Clipboard()->SetAsUnicodeText(result);
        // A terminal's paste key may read the primary selection.
        if (app.IsTerminal()) {
          // Saved only here, so the restore touches the selection only when the round trip has
          // overwritten it.
          savedSelection = PrimarySelection()->SaveContents();
          PrimarySelection()->SetAsUnicodeText(result);
        }
        Application->ProcessMessages();
        const auto reads = [] { return Clipboard()->Reads() + PrimarySelection()->Reads(); };
        // Counted before the paste, so any later read of either the clipboard or the selection
        // shows the application took the result.
        const int before = reads();
        app.Refocus();
        app.SendPaste(method);
        // The result stays on offer until the application has read it.
        if (WaitFor(waits.AfterPaste, [&] { return reads() > before; })) WaitClipboard(kSettleWait, false);
      }
    }
  }
  // A cancelled transform still returns the method, because text was obtained.
  return method;
}
