// The clipboard round trip with the foreground application: its selection is read (from the
// desktop's selection where it keeps it, else copied with the keys the application answers),
// transformed and pasted back over itself with the application's line ends, and the user's
// clipboard is put back in every format once the application has taken the result.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TCustomForm;

// The foreground application as the round trip reaches it.
class TForeignApp {
public:
  virtual ~TForeignApp() = default;
  // True when `form` is the window in front.
  virtual bool InFront(TCustomForm& form) = 0;
  // Remembers the window with the keyboard focus (once the user let go of the hot key); false
  // when no window has it.
  virtual bool TakeFocus() = 0;
  // That window's selection where it can be read without a key (X11: the primary selection,
  // when that window's program holds it); empty otherwise.
  virtual std::u16string SelectedText() = 0;
  // True when that window is a terminal: a copy key would reach the program running in it
  // (Ctrl+C interrupts it), so it gets none, and it takes a paste with its own key.
  virtual bool IsTerminal() = 0;
  // Keys to that window: copy method 1 is Ctrl+Insert, 2 Ctrl+C; a paste after method 1 is
  // Shift+Insert, after method 2 Ctrl+V, after kFromSelection the window's own paste key (a
  // terminal's, else Shift+Insert).
  virtual void SendCopy(int method) = 0;
  virtual void SendPaste(int method) = 0;
  // Makes the remembered window the foreground window again.
  virtual void Refocus() = 0;
};

// The desktop's foreground application; nullptr, with the reason in `why`, where the program
// cannot type into other programs (anywhere but X11).
std::unique_ptr<TForeignApp> OpenDesktopForeignApp(std::string* why);

// A transform of the copied text: `cancel` (false on entry) true keeps the application's text.
using TForeignTransformEvent = std::function<void(const std::u16string& text, bool& cancel, std::u16string& result)>;

// The method of a selection read without a key.
inline constexpr int kFromSelection = 3;

// Milliseconds the round trip waits: for each copy, before the paste, and at most after it: the
// result stays on offer until the application has read it, or this time has passed (a slow
// receiver of a long text), before the user's clipboard is put back.
struct TForeignWaits {
  int Copy = 2000, BeforePaste = 300, AfterPaste = 15000;
};

// Takes the foreground application's selection (read without a key where it can be, else
// copied with Ctrl+Insert, then Ctrl+C; a terminal gets no copy key), hands it to `transform`
// and, unless cancelled, pastes the result, with the selection's line ends, with the matching
// key. A paste into a terminal goes through the primary selection too. The clipboard and the
// primary selection hold what they held before once the round trip is over, whatever happened.
// Answers the method that gave text (0: nothing was taken).
int RoundTripForeignText(TForeignApp& app, const TForeignTransformEvent& transform, const TForeignWaits& waits = {});

// `text` with each line end (CR LF, CR or LF) as `model` ends its lines: CR LF where the model
// has one, else LF. The editors give CR for a paragraph's end; other programs do not.
std::u16string WithLineEndsOf(const std::u16string& text, const std::u16string& model);

// Handles messages for up to `timeoutMs`; with `waitForText`, returns true as soon as the
// clipboard holds text that is not empty.
bool WaitClipboard(int timeoutMs, bool waitForText);
