#include "shell/startup/program_start_script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <time.h>
#include <sstream>
#include <deque>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "components/glyph_button.h"
#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/desktop/key_send.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/desktop/mouse_send.h"
#include "platform/gui/desktop/shell_open.h"
#include "platform/gui/forms/shown_texts.h"
#include "platform/gui/timer.h"
#include "platform/gui/forms/key_walk.h"
#include "platform/gui/forms/window_walk.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/scope_exit.h"
#include "shell/startup/form_list.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/open_save.h"
#include "textcore/rich_edit.h"

namespace {

constexpr auto kWaitLimit = std::chrono::seconds(30);
int g_exitCode = 0;

TScriptedDialogs& Dialogs() {
  static TScriptedDialogs dialogs;  // installed for the rest of the run
  return dialogs;
}

void Fail(const std::string& message) {
  std::fprintf(stderr, "quillomark test script: %s\n", message.c_str());
  g_exitCode = 3;
}

// A question nobody answered fails the script: one the dialog service met with no answer queued
// (the program may have swallowed the error it raised), or a window left waiting in its modal
// loop. The program then ends instead of waiting for a user who never comes.
constexpr auto kAnswerGrace = std::chrono::seconds(3);
bool g_stepWaits = false;  // a step of the script waits in the window on top (it is in use)

void FailUnanswered() {
  static size_t reported = 0;
  const std::vector<std::string>& unexpected = Dialogs().Unexpected();
  for (; reported < unexpected.size(); ++reported) Fail("nobody answered the " + AnsiToUtf8(unexpected[reported]));
}

// Checks, every tenth of a second while a window waits, for one that waits for an answer longer
// than the scripted answers and window plans take; after a failure every such window is closed
// at once. The idle work, which runs whenever the program has handled messages (a window coming
// up among them), starts the checks, so that the script wakes no program left alone.
void WatchUnanswered() {
  auto* timer = new TTimer(Application);
  timer->SetEnabled(false);
  timer->SetInterval(100);
  Application->OnIdle = [timer, before = Application->OnIdle](TObject* sender, bool& done) {
    if (before) before(sender, done);
    FailUnanswered();
    if (!timer->Enabled() && WaitingModalWindow().Window) timer->SetEnabled(true);
  };
  timer->OnTimer = [timer](TObject*) {
    static const void* seen = nullptr;
    static std::chrono::steady_clock::time_point since;
    FailUnanswered();
    const TWaitingWindow waiting = WaitingModalWindow();
    if (waiting.Window != seen || g_stepWaits) {
      seen = waiting.Window;
      since = std::chrono::steady_clock::now();
    }
    if (!waiting.Window) {
      timer->SetEnabled(false);
      return;
    }
    if (g_exitCode == 0) {
      if (std::chrono::steady_clock::now() - since < kAnswerGrace) return;
      Fail("nobody answered the window " + AnsiToUtf8(waiting.Description));
    }
    CloseTopModalWindow();
    seen = nullptr;
    Application->Terminate();
  };
}

// Why a user could not click `component` now; empty when one could.
std::string Unreachable(TComponent* component) {
  if (auto* item = dynamic_cast<TMenuItem*>(component)) return MenuItemUnreachable(*item);
  if (auto* action = dynamic_cast<TAction*>(component)) {
    action->Update();
    return !action->Visible() ? "it is hidden" : !action->Enabled() ? "it is disabled" : "";
  }
  for (auto* at = dynamic_cast<TControl*>(component); at; at = at->Parent()) {
    const std::string what = at == component ? "it" : "its parent " + at->Name();
    if (!at->Visible()) return what + " is hidden";
    if (!at->Enabled()) return what + " is disabled";
  }
  return {};
}

// Opens the submenus above `item` from the top, as a user does on the way to it: their opening
// handlers set what they offer. An item of a popup menu is reached by popping the menu up.
void OpenMenusAbove(TMenuItem* item) {
  if (auto* popup = dynamic_cast<TPopupMenu*>(item->GetParentMenu()); popup && popup->OnPopup) popup->OnPopup(popup);
  std::vector<TMenuItem*> above;
  for (TMenuItem* at = item->Parent(); at && at->Parent(); at = at->Parent()) above.insert(above.begin(), at);
  for (TMenuItem* menu : above) {
    if (!menu->Visible() || !menu->Enabled()) return;
    if (menu->OnClick) menu->Click();
  }
}

// Clicks what a user can click; anything else (hidden, disabled, in a closed-off menu, or a
// command the window refuses now) fails with the reason.
void UseWindow(TCustomForm& form, const std::string& step);
TCustomForm& ShownForm(const std::string& name);

void Click(const std::string& name) {
  if (const size_t dot = name.find('.'); dot != std::string::npos) {
    // "FORM.NAME": a control of another window of the program, up now.
    UseWindow(ShownForm(name.substr(0, dot)), "click:" + name.substr(dot + 1));
    return;
  }
  TComponent* component = MainForm->FindComponent(name);
  if (!component) throw Exception("no component " + name + " on the main window");
  MainForm->ActionList1->UpdateActions();  // the states as a user finds them after an idle moment
  if (auto* item = dynamic_cast<TMenuItem*>(component)) OpenMenusAbove(item);
  std::string why = Unreachable(component);
  if (why.empty() && !MainForm->AllowCommand(component)) why = "the window takes no such command now";
  if (!why.empty()) throw Exception("a user cannot click " + name + ": " + why);
  if (auto* item = dynamic_cast<TMenuItem*>(component))
    item->Click();
  else if (auto* action = dynamic_cast<TBasicAction*>(component))
    action->Execute();
  else if (auto* control = dynamic_cast<TControl*>(component))
    control->Click();
  else
    throw Exception(name + " is no menu item, action or control");
}

TShortCut KeyOf(const std::string& text) {
  const TShortCut shortCut = TextToShortCut(text);
  if (!shortCut) throw Exception("no such key: " + text);
  return shortCut;
}

void SendShortCut(TWinControl* target, TShortCut shortCut) {
  const TShiftState shift = ((shortCut & scShift) ? ssShift : 0) | ((shortCut & scCtrl) ? ssCtrl : 0) |
                            ((shortCut & scAlt) ? ssAlt : 0);
  SendKeyTo(target, uint16_t(shortCut & 0x0FFF), shift);
}

// The window of that name, shown now.
TCustomForm& ShownForm(const std::string& name) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TCustomForm* form = Screen->Forms(i); form->Name() == name) {
      if (!form->Visible()) throw Exception("a user cannot reach the window " + name + ": it is not shown");
      return *form;
    }
  throw Exception("no window " + name);
}

// The window named `name` when it is up now, else null.
TCustomForm* ShownNamed(const std::string& name) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (TCustomForm* form = Screen->Forms(i); form->Name() == name && form->Visible()) return form;
  return nullptr;
}

// The control named by "FORM.NAME" of another window of the program, up now, that a user can
// type into.
TWinControl& ShownControl(const std::string& path) {
  const size_t dot = path.find('.');
  if (dot == std::string::npos) throw Exception("a window and a control are needed: " + path);
  TCustomForm& form = ShownForm(path.substr(0, dot));
  auto* control = dynamic_cast<TWinControl*>(form.FindComponent(path.substr(dot + 1)));
  if (!control || !control->Visible() || !control->Enabled()) throw Exception("a user cannot type into " + path);
  return *control;
}

// Presses a key such as "Ctrl+Alt+C" where the user's keys go: the control of the main window
// that has the keyboard focus, else its active control, else its editor; "FORM.NAME KEY"
// presses it in a control of another window.
void PressKey(const std::string& argument) {
  if (const size_t space = argument.find(' '); space != std::string::npos) {
    SendShortCut(&ShownControl(argument.substr(0, space)), KeyOf(argument.substr(space + 1)));
    Application->ProcessMessages();
    return;
  }
  TWinControl* target = FocusedControl();
  if (!target || target->ParentForm() != MainForm) target = MainForm->ActiveControl();
  SendShortCut(target ? target : MainForm->Editor, KeyOf(argument));
}

// "type-in FORM.NAME TEXT": TEXT typed into a control of another window of the program, up now.
void TypeIn(const std::string& argument) {
  std::istringstream in(argument);
  std::string path, text;
  in >> path;
  std::getline(in >> std::ws, text);
  TypeTextTo(&ShownControl(path), Utf8ToWide(text));
  Application->ProcessMessages();
}

void WaitFile(const std::string& name);

// "POSITION X Y" of the editor's caret (the selection's start) to `file`.
void SaveCaret(const std::string& file) {
  const int pos = MainForm->Editor->SelStart();
  const auto [x, y] = MainForm->Editor->Control().PosFromChar(pos);
  WriteFileAtomic(ProgramFileName(file), std::to_string(pos) + " " + std::to_string(x) + " " + std::to_string(y) + "\n");
}

// "LEFT TOP WIDTH HEIGHT" of `form` on the screen to `file`.
void SavePlace(const TCustomForm& form, const std::string& file) {
  std::ostringstream place;
  place << form.Left() << ' ' << form.Top() << ' ' << form.Width() << ' ' << form.Height() << '\n';
  WriteFileAtomic(ProgramFileName(file), place.str());
}

// The keyboard walk of `form` as walk-keys reports it.
std::string KeyWalkLines(TCustomForm& form) {
  const std::string name = form.Name();  // the form may free itself as Esc closes it
  const TKeyWalk walk = WalkByKeys(form);
  std::string lines = name + "\tchain\t";
  for (const std::string& path : walk.Chain) lines += path + " ";
  lines += "\n";
  for (const std::string& path : walk.Missed) lines += name + "\tmissed\t" + path + "\n";
  if (!walk.Stuck.empty()) lines += name + "\tstuck\t" + walk.Stuck + "\n";
  if (walk.StaysUp) lines += name + "\tstays up\n";
  return lines;
}

// What a user does in a window: a key pressed in its focused control, "type:TEXT" typed there,
// "click:NAME", a click on its control NAME (a window control takes the Space key, as after
// Tab to it), or "pick:NAME:N", item N of its radio group or drop-down NAME chosen; or what the script notes of it: "place:FILE" writes "LEFT TOP WIDTH HEIGHT" of the
// window (screen), "caret:FILE" the editor's caret as save-caret does, "screenshot:FILE" the main window's picture as it shows beside the window,
// "picture:FILE" the window's own picture, "focused:FILE" appends the name of its control
// that has the keyboard ("-" for none),
// "shown:FILE" the texts it shows ("PATH<TAB>TEXT" a line, UTF-8), "keys:FILE" appends its
// keyboard walk as walk-keys reports it (its Esc closes the window); "wait-file:FILE" waits
// with the window up until FILE exists.
void UseWindow(TCustomForm& form, const std::string& step) {
  if (step.rfind("keys:", 0) == 0) {
    const std::string file = ProgramFileName(step.substr(5));
    const std::string before = FileExists(file) ? ReadFileBytes(file) : std::string();
    WriteFileAtomic(file, before + KeyWalkLines(form));
    return;
  }
  if (step.rfind("wait-file:", 0) == 0) {
    g_stepWaits = true;
    const ScopeExit waited([] { g_stepWaits = false; });
    WaitFile(step.substr(10));
    return;
  }
  if (step.rfind("focused:", 0) == 0) {
    const std::string file = ProgramFileName(step.substr(8));
    const std::string before = FileExists(file) ? ReadFileBytes(file) : std::string();
    WriteFileAtomic(file, before + (form.ActiveControl() ? form.ActiveControl()->Name() : std::string("-")) + "\n");
    return;
  }
  if (step.rfind("picture:", 0) == 0) {
    if (!SaveFormPicture(form, step.substr(8))) throw Exception("no picture of " + form.Name() + " in " + step);
    return;
  }
  if (step.rfind("screenshot:", 0) == 0) {
    if (!SaveFormPicture(*MainForm, step.substr(11))) throw Exception("no picture of the main window in " + step);
    return;
  }
  if (step.rfind("shown:", 0) == 0) {
    std::string lines;
    for (const TShownText& t : ShownTexts(form)) lines += t.Path + "\t" + AnsiToUtf8(t.Text) + "\n";
    WriteFileAtomic(ProgramFileName(step.substr(6)), lines);
    return;
  }
  if (step.rfind("type:", 0) == 0) {
    TypeTextTo(form.ActiveControl() ? form.ActiveControl() : &form, Utf8ToWide(step.substr(5)));
    return;
  }
  if (step.rfind("caret:", 0) == 0) {
    SaveCaret(step.substr(6));
    return;
  }
  if (step.rfind("place:", 0) == 0) {
    SavePlace(form, step.substr(6));
    return;
  }
  if (step.rfind("pick:", 0) == 0) {
    // "pick:NAME:N": item N of the radio group or drop-down NAME chosen.
    const size_t colon = step.rfind(':');
    TComponent* picked = form.FindComponent(step.substr(5, colon - 5));
    auto* group = dynamic_cast<TRadioGroup*>(picked);
    auto* combo = dynamic_cast<TComboBox*>(picked);
    auto* control = dynamic_cast<TControl*>(picked);
    if ((!group && !combo) || !control->Visible() || !control->Enabled() || colon == 4)
      throw Exception("a user cannot pick " + step + " on " + form.Name());
    const int index = std::stoi(step.substr(colon + 1));
    if (group) {
      group->SetItemIndex(index);
    } else {
      // A drop-down's item chosen as from its list: the change follows.
      combo->SetItemIndex(index);
      if (combo->OnChange) combo->OnChange(combo);
      if (combo->OnSelect) combo->OnSelect(combo);
    }
    return;
  }
  if (step.rfind("click:", 0) != 0) {
    SendShortCut(form.ActiveControl() ? form.ActiveControl() : &form, KeyOf(step));
    return;
  }
  const std::string name = step.substr(6);
  auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
  if (!control) throw Exception("no control " + name + " on the window " + form.Name());
  if (!control->Visible() || !control->Enabled()) throw Exception("a user cannot click " + name + " on " + form.Name());
  // Nor one the window cuts off: it lies beyond the window's edge.
  int left = control->Left(), top = control->Top();
  for (TWinControl* parent = control->Parent(); parent && parent != &form; parent = parent->Parent()) {
    left += parent->Left();
    top += parent->Top();
  }
  if (left >= form.ClientWidth() || top >= form.ClientHeight())
    throw Exception("a user cannot click " + name + " on " + form.Name() + ": it lies outside the window");
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    if (window->CanFocus()) window->SetFocus();  // as after Tab to it: the next keys go there too
    SendKeyTo(window, VK_SPACE, 0);
  } else
    control->Click();
}

// What a walk through the windows does with each window it meets, and with the questions
// asked on its way.
class TFormVisitor {
public:
  virtual ~TFormVisitor() = default;
  virtual void Form(TCustomForm& form) = 0;
  virtual void Question(const TDialogRequest&, const std::string&) {}
  virtual bool Seen(const TCustomForm& form) const = 0;
  // Every form that is up now.
  void Visible() {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->Visible()) Form(*Screen->Forms(i));
  }
  // The windows made on first use that a walk did not reach are made now, and every window of
  // the program not met yet is shown a moment.
  void Rest() {
    for (const TStartupForm& form : FormsOnFirstUse()) form.Create(*Application);
    MainForm->DebugWindow();
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (Seen(*form) || form->Name().empty()) continue;
      form->Show();
      Application->ProcessMessages();
      Form(*form);
      if (i < Screen->FormCount() && Screen->Forms(i) == form) form->Hide();  // unless it freed itself
    }
  }
};

// What the text check of the windows met: each shown text by its path. A path that shows
// another text later (the main window's title once a document is open) keeps each one, the
// later under "PATH~N".
class TTextRecord : public TFormVisitor {
public:
  void Form(TCustomForm& form) override {
    for (TShownText& t : ShownTexts(form)) Add(std::move(t));
    const TWindowFit fit = WindowFit(form);
    if (fit.HasBand) {
      // The widest band and the narrowest the window showed.
      auto [at, added] = windows_.emplace(form.Name(), std::pair(fit, fit));
      if (!added) {
        TWindowFit& widest = at->second.first;
        TWindowFit& narrowest = at->second.second;
        if (fit.Band > widest.Band) widest = fit;
        if (fit.Band < narrowest.Band) narrowest = fit;
        widest.OnScreen = narrowest.OnScreen = widest.OnScreen && fit.OnScreen;
      }
    }
    if (!pictures_.empty() && pictured_.insert(form.Name()).second)
      SaveFormPicture(form, pictures_ + "/" + form.Name() + ".png");
  }
  // Keeps a picture of each window the first time it is recorded, as FOLDER/NAME.png.
  void KeepPictures(const std::string& folder) { pictures_ = folder; }
  // A question's title and text, under the command that asked it (the system's own dialogs,
  // which show their texts in the system's language, and our windows are left out).
  void Question(const TDialogRequest& request, const std::string& command) override {
    if (request.Kind != TDialogKind::MessageDlg && request.Kind != TDialogKind::MessageBox &&
        request.Kind != TDialogKind::InputQuery)
      return;
    const std::string path = "Question@" + command;
    if (!request.Caption.empty()) Add({path + ".Caption", "title", request.Caption, false});
    if (!request.Text.empty()) Add({path + ".Text", "message", request.Text, false});
  }
  bool Seen(const TCustomForm& form) const override { return forms_.count(form.Name()) > 0; }
  // "PATH<TAB>KIND<TAB>clipped|fits NEED/ROOM|covered by PATH<TAB>TEXT" a line (UTF-8), by path;
  // then "FORM<TAB>window<TAB>band PIXELS margin PIXELS[ off-screen]<TAB>" and, when it showed
  // another, "FORM~1<TAB>..." for each window with a band under its controls (see WindowFit): the
  // widest band it showed, then the narrowest, each with the margin above its controls then;
  // "off-screen" when it ever left the screen.
  std::string Report() const {
    std::string lines;
    const auto line = [](const std::string& path, const TWindowFit& fit) {
      return path + "\twindow\tband " + std::to_string(fit.Band) + " margin " + std::to_string(fit.TopMargin) +
             (fit.OnScreen ? "" : " off-screen") + "\t\n";
    };
    for (const auto& [name, fits] : windows_) {
      lines += line(name, fits.first);
      if (fits.second.Band != fits.first.Band) lines += line(name + "~1", fits.second);
    }
    for (const auto& [path, t] : texts_)
      lines += path + "\t" + t.Kind + "\t" +
               (t.Clipped || t.CoveredBy.empty() ? (t.Clipped ? "clipped " : "fits ") + std::to_string(t.Need) + "/" + std::to_string(t.Room)
                                                 : "covered by " + t.CoveredBy) +
               "\t" + AnsiToUtf8(t.Text) + "\n";
    return lines;
  }

private:
  static bool Faulty(const TShownText& t) { return t.Clipped || !t.CoveredBy.empty(); }
  void Add(TShownText t) {
    forms_.insert(t.Path.substr(0, t.Path.find('.')));
    std::vector<std::string>& shown = variants_[t.Path];
    const size_t n = size_t(std::find(shown.begin(), shown.end(), t.Text) - shown.begin());
    if (n == shown.size()) shown.push_back(t.Text);
    const std::string path = n == 0 ? t.Path : t.Path + "~" + std::to_string(n);
    auto [at, added] = texts_.emplace(path, t);
    if (!added && Faulty(t) && !Faulty(at->second)) at->second = t;  // the first text, or the first fault
  }
  std::map<std::string, TShownText> texts_;
  std::map<std::string, std::pair<TWindowFit, TWindowFit>> windows_;  // the widest band, the narrowest
  std::map<std::string, std::vector<std::string>> variants_;  // the texts each path showed, in order
  std::set<std::string> forms_, pictured_;
  std::string pictures_;
};

// The keyboard walk of each window met but the main one (whose toolbars the menus stand for):
// "FORM<TAB>chain<TAB>CONTROL..." the controls Tab reached, then a line for each fault:
// "FORM<TAB>missed<TAB>CONTROL", "FORM<TAB>stuck<TAB>CONTROL" (Tab stayed there or left the
// window), "FORM<TAB>stays up" (after Esc).
class TKeyRecord : public TFormVisitor {
public:
  void Form(TCustomForm& form) override {
    if (&form == MainForm || !form.Visible() || !walked_.insert(form.Name()).second) return;
    report_ += KeyWalkLines(form);
  }
  bool Seen(const TCustomForm& form) const override { return walked_.count(form.Name()) > 0; }
  const std::string& Report() const { return report_; }

private:
  std::set<std::string> walked_;
  std::string report_;
};

// The record of the texts shown, once `record-texts` or `check-texts` started it: the windows
// the script then uses through its plans are recorded as they come up, and every window as it
// goes.
TTextRecord* g_texts = nullptr;

TTextRecord& StartTextRecord() {
  static TTextRecord record;
  if (!g_texts) SetFormGoingHook([](TCustomForm& form) { record.Form(form); });  // windows that stand a moment
  g_texts = &record;
  return record;
}

// Takes the `steps` in `form` (up modally) and closes it with `result` unless a step closed it;
// a step that fails fails the script and cancels the window. A window without a loop of its own
// takes the steps alone: it is closed by them or by the program.
void UseModalWindow(TCustomForm& form, const std::vector<std::string>& steps, int result) {
  // A window a step closed has its modal result (its modal loop ends after the step).
  const bool modal = form.Modal();
  const auto closed = [&form, modal] { return modal ? !form.Modal() || form.ModalResult() != mrNone : !form.Visible(); };
  if (g_texts) g_texts->Form(form);
  try {
    for (const std::string& step : steps) {
      if (closed()) break;
      UseWindow(form, step);
      Application->ProcessMessages();
    }
  } catch (const Exception& e) {
    Fail(e.Message);
    result = mrCancel;
  }
  if (modal && !closed()) form.SetModalResult(result);
}

// Shows `form` modally, takes the `steps` in it once it is up, and closes it; its modal result.
int ShowUsing(TCustomForm& form, const std::vector<std::string>& steps, int result) {
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.OnTimer = [&](TObject*) {
    if (!form.Modal()) return;
    timer.SetEnabled(false);
    UseModalWindow(form, steps, result);
  };
  return form.ShowModal();
}

// "in-window FORM N STEP...": the next time the window FORM is up modally, the steps are taken
// in it and it closes with N; a window the program shows without a loop of its own (a progress
// window) takes the steps while it is up. The plans wait in order; each has a timer of its own,
// since a step may open the next window while its own timer's handler runs.
struct TWindowPlan {
  std::string Form;
  int Result = 0;
  std::vector<std::string> Steps;
};

std::deque<TWindowPlan>& WindowPlans() {
  static std::deque<TWindowPlan> plans;
  return plans;
}

void PlanWindow(const std::string& argument) {
  std::istringstream in(argument);
  TWindowPlan plan;
  if (!(in >> plan.Form >> plan.Result)) throw Exception("in-window needs a window and a modal result: " + argument);
  for (std::string step; in >> step;) plan.Steps.push_back(step);
  for (const std::string& step : plan.Steps)
    if (step.find(':') == std::string::npos) KeyOf(step);  // a key that does not exist fails now
  const size_t index = WindowPlans().size();
  WindowPlans().push_back(plan);
  auto* timer = new TTimer(Application);
  timer->SetInterval(5);
  timer->OnTimer = [timer, index](TObject*) {
    static size_t used = 0;  // plans used so far, shared by every plan's timer
    static std::set<TCustomForm*> busy;  // windows a plan takes its steps in now
    if (used != index) return;  // the plans before it come first
    TCustomForm* form = TopModalForm();
    if (!form) form = ShownNamed(WindowPlans()[index].Form);
    // A window another plan uses, or one closing already, is not this plan's.
    if (!form || form->Name() != WindowPlans()[index].Form || busy.count(form) || form->ModalResult() != mrNone) return;
    timer->SetEnabled(false);
    ++used;
    busy.insert(form);
    const ScopeExit free([form] { busy.erase(form); });
    UseModalWindow(*form, WindowPlans()[index].Steps, WindowPlans()[index].Result);
  };
}

void WaitText(const std::string& utf8) {
  const std::u16string wanted = Utf8ToWide(utf8);
  const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
  while (MainForm->Editor->GetTextW().find(wanted) == std::u16string::npos) {
    if (std::chrono::steady_clock::now() > limit) {
      const std::u16string text = MainForm->Editor->GetTextW();  // its end, where typing goes
      const std::u16string shown = text.size() > 200 ? u"..." + text.substr(text.size() - 200) : text;
      throw Exception("the editor never showed " + utf8 + "; it ends \"" + WideToUtf8(shown) + "\"");
    }
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits, handling messages, until file `name` exists (another program's signal to go on).
void WaitFile(const std::string& name) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!FileExists(ProgramFileName(name))) {
    if (std::chrono::steady_clock::now() > limit) throw Exception("the file " + name + " never came");
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits `ms` milliseconds in the message loop, as the program waits for the user: messages are
// handled as they come, the idle work runs when they are done, and the script wakes it no more.
void Idle(int ms) {
  bool over = false;
  TTimer end(nullptr);
  end.OnTimer = [&over](TObject*) { over = true; };
  end.SetInterval(unsigned(std::max(1, ms)));
  while (!over && !Application->Terminated()) Application->HandleMessage();
}

// Types `utf8` into the editor one key at a time, each key handled (painted) before the next.
void Type(const std::string& utf8) {
  for (const char16_t c : Utf8ToWide(utf8)) {
    TypeTextTo(MainForm->Editor, std::u16string(1, c));
    Application->ProcessMessages();
  }
}

// Appends "LABEL wall-ms cpu-ms peak-kB resident-kB" to `file`: the time, the process's
// processor time (both to the microsecond), its peak and current resident size, for the
// benchmarks that drive the program.
void Stamp(const std::string& argument) {
  std::istringstream in(argument);
  std::string file, label;
  in >> file >> label;
  timespec wall{}, cpu{};
  ::clock_gettime(CLOCK_MONOTONIC, &wall);
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  long peak = 0, resident = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
    if (line.rfind("VmRSS:", 0) == 0) resident = std::stol(line.substr(6));
  }
  const auto ms = [](const timespec& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03ld", static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000,
                  (t.tv_nsec / 1000) % 1000);
    return std::string(text);
  };
  std::ofstream(ProgramFileName(file), std::ios::app)
      << label << ' ' << ms(wall) << ' ' << ms(cpu) << ' ' << peak << ' ' << resident << '\n';
}

// A control of the main window, or "FORM.NAME" one of another window up now.
TControl* NamedControl(const std::string& name) {
  const size_t dot = name.find('.');
  TCustomForm& form = dot == std::string::npos ? *MainForm : ShownForm(name.substr(0, dot));
  auto* control = dynamic_cast<TControl*>(form.FindComponent(name.substr(dot == std::string::npos ? 0 : dot + 1)));
  if (!control) throw Exception("no control " + name + " on the window " + form.Name());
  return control;
}

// "mouse press NAME X Y [ctrl|right]": the left button (held with Ctrl), or the right one, at a
// point of a control, as the user uses it ("double" is the second press of a double click;
// "menu" a right click that opens the context menu).
void Mouse(const std::string& argument) {
  std::istringstream in(argument);
  std::string action, name, x, y, key;
  if (!(in >> action >> name >> x >> y)) throw Exception("mouse needs an action, a control and a point: " + argument);
  in >> key;
  TControl* control = NamedControl(name);
  auto coordinate = [](const std::string& text, int size) {
    return text[0] == 'w' || text[0] == 'h' ? size + std::stoi(text.substr(1)) : std::stoi(text);
  };
  const TPoint p = control->ClientToScreen(Point(coordinate(x, control->Width()), coordinate(y, control->Height())));
  if (action == "menu") {
    // A right click that opens the context menu, as the desktop's mouse does it.
    SendMouseAt(TMouseAction::Press, p, 0, true);
    SendMouseAt(TMouseAction::Release, p, 0, true);
    SendContextMenuAt(p);
    Application->ProcessMessages();
    return;
  }
  const TMouseAction a = action == "press"     ? TMouseAction::Press
                         : action == "double"  ? TMouseAction::DoubleClick
                         : action == "release" ? TMouseAction::Release
                         : action == "move"    ? TMouseAction::Move
                                               : throw Exception("no such mouse action: " + action);
  SendMouseAt(a, p, key == "ctrl" ? ssCtrl : 0, key == "right");
  Application->ProcessMessages();
}

// "VERB FILE NAME...": writes to FILE what `describe` writes of each NAME.
void SaveEachNamed(const std::string& argument, const std::function<void(std::ostream&, const std::string&)>& describe) {
  std::istringstream in(argument);
  std::string file, name;
  in >> file;
  std::ostringstream out;
  while (in >> name) describe(out, name);
  WriteFileAtomic(ProgramFileName(file), out.str());
}

// "save-places FILE NAME...": each control's parent and its place on the screen, one a line; a
// NAME that is a window of the program shown now gives its own place ("-" for the parent).
void SavePlaces(const std::string& argument) {
  SaveEachNamed(argument, [](std::ostream& out, const std::string& name) {
    if (name.find('.') == std::string::npos && !MainForm->FindComponent(name)) {
      // A window of the program, shown now: its place on the screen.
      const TCustomForm& form = ShownForm(name);
      out << name << " - " << form.Left() << ' ' << form.Top() << ' ' << form.Width() << ' ' << form.Height() << '\n';
      return;
    }
    TControl* control = NamedControl(name);
    const TPoint p = control->ClientToScreen(Point(0, 0));
    out << name << ' ' << (control->Parent() ? control->Parent()->Name() : std::string("-")) << ' ' << p.X << ' '
        << p.Y << ' ' << control->Width() << ' ' << control->Height() << '\n';
  });
}

// "save-showing FILE NAME...": for each control of the main window, whether it is on the
// screen now: "NAME<TAB>shown|hidden" a line.
void SaveShowing(const std::string& argument) {
  SaveEachNamed(argument, [](std::ostream& out, const std::string& name) {
    out << name << '\t' << (NamedControl(name)->Showing() ? "shown" : "hidden") << '\n';
  });
}

// "save-states FILE NAME...": for each component of the main window, whether a user can use it
// now (the menus above an item opened first) and, for a menu item, its check mark:
// "NAME<TAB>usable|unusable<TAB>checked|unchecked|-<TAB>why" a line.
void SaveStates(const std::string& argument) {
  MainForm->ActionList1->UpdateActions();
  SaveEachNamed(argument, [](std::ostream& out, const std::string& name) {
    TComponent* component = MainForm->FindComponent(name);
    if (!component) throw Exception("no component " + name + " on the main window");
    auto* item = dynamic_cast<TMenuItem*>(component);
    if (item) OpenMenusAbove(item);
    const std::string why = Unreachable(component);
    out << name << '\t' << (why.empty() ? "usable" : "unusable") << '\t'
        << (item ? (item->Checked() ? "checked" : "unchecked") : "-") << '\t' << why << '\n';
  });
}

// "save-controls FILE NAME...": for each control of the main window, the text it shows and,
// for a button, whether it is pressed: "NAME<TAB>TEXT<TAB>down|up|-" a line.
void SaveControls(const std::string& argument) {
  SaveEachNamed(argument, [](std::ostream& out, const std::string& name) {
    TControl* control = NamedControl(name);
    const auto* button = dynamic_cast<const TGlyphButton*>(control);
    out << name << '\t' << control->Text() << '\t' << (button ? (button->Down() ? "down" : "up") : "-") << '\n';
  });
}

void Answer(const std::string& argument) {
  std::istringstream in(argument);
  std::string kind;
  int result = 0;
  if (!(in >> kind >> result)) throw Exception("answer needs a kind and a number: " + argument);
  if (kind == "messagedlg") {
    // "answer messagedlg N [place:FILE|text:FILE]": FILE gets the main window's place, or the
    // editor's text, as the question comes.
    std::string place;
    in >> place;
    if (place.rfind("place:", 0) == 0)
      Dialogs().Answer(TDialogKind::MessageDlg, result, [file = place.substr(6)](TDialogRequest&) { SavePlace(*MainForm, file); });
    else if (place.rfind("text:", 0) == 0)
      Dialogs().Answer(TDialogKind::MessageDlg, result, [file = place.substr(5)](TDialogRequest&) {
        WriteFileAtomic(ProgramFileName(file), WideToUtf8(MainForm->Editor->GetTextW()));
      });
    else
      Dialogs().Answer(TDialogKind::MessageDlg, result);
  }
  else if (kind == "messagebox")
    Dialogs().Answer(TDialogKind::MessageBox, result);
  else if (kind == "form") {
    // "answer form N [STEP...]": with steps the window shows and takes them before it closes.
    std::vector<std::string> steps;
    for (std::string step; in >> step;) steps.push_back(step);
    if (steps.empty())
      Dialogs().Answer(TDialogKind::Form, result);
    else
      Dialogs().Answer(TDialogKind::Form, result,
                       [steps, result](TDialogRequest& r) { r.Result = ShowUsing(*r.Form, steps, result); });
  }
  else if (kind == "openfile" || kind == "savefile") {
    // "answer savefile 2 PATH": the file dialog is confirmed with PATH under filter 2.
    std::string path;
    std::getline(in >> std::ws, path);
    const bool save = kind == "savefile";
    Dialogs().Answer(save ? TDialogKind::SaveFile : TDialogKind::OpenFile, 1, [path, result](TDialogRequest& r) {
      r.Value = ProgramFileName(path);
      r.FilterIndex = result;
    });
  } else if (kind == "pagesetup" || kind == "print") {
    // "answer print 1 WIDTH HEIGHT [PDF]": the dialog confirmed with that paper (hundredths of
    // millimetres, upright), printing into the PDF file when one is named.
    int width = 0, height = 0;
    std::string pdf;
    if (!(in >> width >> height)) throw Exception("answer " + kind + " needs a paper width and height: " + argument);
    std::getline(in >> std::ws, pdf);
    Dialogs().Answer(kind == "print" ? TDialogKind::Print : TDialogKind::PageSetup, result,
                     [width, height, pdf](TDialogRequest& r) {
                       if (width > 0 && height > 0) {  // else the paper offered
                         r.Printing.PaperWidth = width;
                         r.Printing.PaperHeight = height;
                       }
                       if (!pdf.empty()) {
                         r.Printing.Printer.clear();
                         r.Printing.OutputFile = ProgramFileName(pdf);
                       }
                     });
  } else
    throw Exception("unknown kind of question: " + kind);
}

// Fails unless a message asked so far holds `text`, or a file dialog shown so far started in
// the folder `text` or offered it in its filter.
void Asked(const std::string& text) {
  const std::string wanted = Utf8ToAnsi(text);
  for (const TDialogRequest& request : Dialogs().Asked())
    if (request.Text.find(wanted) != std::string::npos || request.Filter.find(wanted) != std::string::npos ||
        (!request.InitialDir.empty() && ExcludeTrailingPathDelimiter(request.InitialDir) == ExcludeTrailingPathDelimiter(ProgramFileName(text))))
      return;
  throw Exception("no message said " + text);
}

// The answer a careful user gives to a question met on the walk: Cancel, else No, else OK; a
// window or file dialog is cancelled.
void CancelAnswer(TDialogRequest& request) {
  switch (request.Kind) {
    case TDialogKind::MessageDlg:
      request.Result = (request.Buttons & mbCancel) ? mrCancel : (request.Buttons & mbNo) ? mrNo : mrOk;
      break;
    case TDialogKind::MessageBox: {
      const unsigned buttons = request.Flags & 0xF;
      request.Result = buttons == MB_YESNO ? IDNO
                       : buttons == MB_ABORTRETRYIGNORE ? IDABORT
                       : buttons == MB_OK ? IDOK
                                          : IDCANCEL;
      break;
    }
    case TDialogKind::Form: request.Result = mrCancel; break;
    default: request.Result = 0;
  }
}

bool IsErrorBox(const TDialogRequest& request) {
  return (request.Kind == TDialogKind::MessageDlg && request.DlgType == mtError) ||
         (request.Kind == TDialogKind::MessageBox && (request.Flags & 0xF0) == MB_ICONERROR);
}

std::string Plain(const std::string& caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && ++i == caption.size()) break;  // "&&" is one "&", "&x" is x
    text += caption[i];
  }
  return AnsiToUtf8(text);
}

// The walk through the main menu: every entry opened as its drop-down, then every enabled item
// below it clicked once (submenus opened first, as a user reaches them); the items named in
// `skip` are passed over. Questions get the careful answer, windows and popup menus that stay
// up are closed, and an error box or an exception fails the walk. The report lists it all.
// The commands found enabled (and all those seen) on the walks so far.
struct TWalkedCommands {
  std::set<std::string> Seen, Enabled;
  std::vector<std::string> Order;  // as first seen, for the report
};

TWalkedCommands& Walked() {
  static TWalkedCommands walked;
  return walked;
}

class TMenuWalk {
public:
  TMenuWalk(std::set<std::string> skip, TFormVisitor* texts = nullptr) : skip_(std::move(skip)), texts_(texts) {
    // A walk never starts another copy of the program: nothing would end it after the script.
    skip_.insert("NewWindow1");
  }

  std::string Run() {
    Dialogs().AnswerRest([this](TDialogRequest& request) {
      if (texts_ && request.Kind == TDialogKind::Form && request.Form) {
        // Shown a moment without waiting, so that it is laid out as the user sees it.
        request.Form->Show();
        Application->ProcessMessages();
        texts_->Form(*request.Form);
        request.Form->Hide();
      }
      CancelAnswer(request);
    });
    TTimer closer(nullptr);
    closer.SetInterval(200);
    closer.OnTimer = [this, &closer](TObject*) {
      // Not again while a visitor's keys handle messages in the window.
      closer.SetEnabled(false);
      const ScopeExit again([&closer] { closer.SetEnabled(true); });
      if (texts_)
        if (TCustomForm* form = TopModalForm()) texts_->Form(*form);
      const std::string closed = CloseTopModalWindow();
      if (!closed.empty()) report_ << "    closed " << AnsiToUtf8(closed) << "\n";
    };
    TMenuItem* bar = MainForm->MainMenu1->Items();
    for (int i = 0; i < bar->Count(); ++i) {
      TMenuItem* entry = bar->Items(i);
      // The enabled states as the idle update leaves them before a user opens a menu.
      MainForm->ActionList1->UpdateActions();
      if (skip_.count(entry->Name())) {
        report_ << "menu " << Plain(entry->Caption()) << " (skipped)\n";
        continue;
      }
      if (!entry->Visible()) {
        report_ << "menu " << Plain(entry->Caption()) << " (hidden)\n";
        continue;
      }
      if (!OpenMenuDropDown(*MainForm, *entry)) Failure("the menu " + Plain(entry->Caption()) + " did not open");
      report_ << "menu " << Plain(entry->Caption()) << "\n";
      CloseMenuDropDowns();
      for (int k = 0; k < entry->Count(); ++k) Visit(entry->Items(k), "  ");
    }
    Dialogs().AnswerRest(nullptr);
    if (!errors_.empty()) throw Exception("the walk met errors:" + errors_);
    return report_.str();
  }

private:
  void Failure(const std::string& what) { errors_ += "\n  " + what; }

  void Visit(TMenuItem* item, const std::string& indent) {
    if (item->IsLine()) return;
    const std::string caption = Plain(item->Caption());
    // A user reopens the menu after each command: the states are updated as idle time does.
    MainForm->ActionList1->UpdateActions();
    Note(item);
    report_ << indent << caption;
    if (!item->Visible() || !item->Enabled() || skip_.count(item->Name())) {
      report_ << (skip_.count(item->Name()) ? " (skipped)\n" : !item->Visible() ? " (hidden)\n" : " (disabled)\n");
      return;
    }
    report_ << "\n";
    const size_t asked = Dialogs().Asked().size();
    try {
      item->Click();  // a submenu's opening handler, or the command
      Application->ProcessMessages();
    } catch (const std::exception& e) {
      Failure(caption + ": " + e.what());
    }
    if (texts_) texts_->Visible();
    for (size_t q = asked; q < Dialogs().Asked().size(); ++q) {
      const TDialogRequest& request = Dialogs().Asked()[q];
      if (texts_) texts_->Question(request, item->Name().empty() ? caption : item->Name());
      report_ << indent << "    asked " << AnsiToUtf8(request.Text.empty() ? request.Caption : request.Text) << "\n";
      if (IsErrorBox(request)) Failure(caption + ": " + AnsiToUtf8(request.Text));
    }
    for (int k = 0; k < item->Count(); ++k) Visit(item->Items(k), indent + "  ");
  }

  // Remembers a named command's state (the items the program makes itself have no name).
  static void Note(const TMenuItem* item) {
    if (item->Name().empty()) return;
    TWalkedCommands& walked = Walked();
    if (walked.Seen.insert(item->Name()).second) walked.Order.push_back(item->Name());
    if (item->Visible() && item->Enabled()) walked.Enabled.insert(item->Name());
  }

  std::set<std::string> skip_;
  TFormVisitor* texts_;
  std::ostringstream report_;
  std::string errors_;
};

// Runs one line of the script.
void RunLine(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  std::string argument;
  std::getline(in >> std::ws, argument);
  if (verb.empty() || verb[0] == '#') return;
  if (verb == "click")
    Click(argument);
  else if (verb == "key")
    PressKey(argument);
  else if (verb == "save-menu") {
    // "save-menu FILE [FORM.]MENU": the captions of the menu's shown items, one a line.
    std::istringstream in(argument);
    std::string file, name;
    if (!(in >> file >> name)) throw Exception("save-menu needs a file and a menu: " + argument);
    const size_t dot = name.find('.');
    TComponent& owner = dot == std::string::npos ? *MainForm : static_cast<TComponent&>(ShownForm(name.substr(0, dot)));
    auto* menu = dynamic_cast<TMenu*>(owner.FindComponent(dot == std::string::npos ? name : name.substr(dot + 1)));
    if (!menu) throw Exception("no menu " + name);
    std::string lines;
    for (int i = 0; i < menu->Items()->Count(); ++i)
      if (TMenuItem* item = menu->Items()->Items(i); item->Visible() && !item->IsLine()) lines += Plain(item->Caption()) + "\n";
    WriteFileAtomic(ProgramFileName(file), lines);
  } else if (verb == "save-asked") {
    // "save-asked FILE": "title|message|filter<TAB>TEXT" of each question asked so far: its title
    // and text, or each entry a file dialog offered as the dialog shows it.
    std::string lines;
    for (const TDialogRequest& request : Dialogs().Asked()) {
      if (request.Kind == TDialogKind::OpenFile || request.Kind == TDialogKind::SaveFile) {
        for (const std::string& entry : ShownFilterEntries(request.Filter)) lines += "filter\t" + AnsiToUtf8(entry) + "\n";
        continue;
      }
      if (!request.Caption.empty()) lines += "title\t" + AnsiToUtf8(request.Caption) + "\n";
      if (!request.Text.empty()) lines += "message\t" + AnsiToUtf8(request.Text) + "\n";
    }
    WriteFileAtomic(ProgramFileName(argument), lines);
  } else if (verb == "save-menus") {
    // "save-menus FILE": "MENU<TAB>CAPTION" of each shown item of the menu bar (MENU empty), of
    // its menus (MENU the bar item's name) and of the editor's context menu, the captions as
    // written, access letters marked.
    std::string lines;
    TMenuItem* bar = MainForm->MainMenu1->Items();
    for (int i = 0; i < bar->Count(); ++i) {
      TMenuItem* entry = bar->Items(i);
      if (!entry->Visible()) continue;
      lines += "\t" + AnsiToUtf8(entry->Caption()) + "\n";
      for (int k = 0; k < entry->Count(); ++k)
        if (TMenuItem* item = entry->Items(k); item->Visible() && !item->IsLine())
          lines += entry->Name() + "\t" + AnsiToUtf8(item->Caption()) + "\n";
    }
    TMenuItem* context = MainForm->PopupMenu1->Items();
    for (int k = 0; k < context->Count(); ++k)
      if (TMenuItem* item = context->Items(k); item->Visible() && !item->IsLine())
        lines += MainForm->PopupMenu1->Name() + "\t" + AnsiToUtf8(item->Caption()) + "\n";
    WriteFileAtomic(ProgramFileName(argument), lines);
  } else if (verb == "key-in") {
    // "key-in FORM KEY": a key pressed in another window of the program, up now.
    std::istringstream in(argument);
    std::string form, key;
    if (!(in >> form >> key)) throw Exception("key-in needs a window and a key: " + argument);
    TCustomForm& window = ShownForm(form);
    if (key.find(':') != std::string::npos) throw Exception("key-in takes a key: " + key);
    UseWindow(window, key);
    Application->ProcessMessages();
  }
  else if (verb == "wait-text")
    WaitText(argument);
  else if (verb == "wait-file")
    WaitFile(argument);
  else if (verb == "save-text")
    WriteFileAtomic(ProgramFileName(argument), WideToUtf8(MainForm->Editor->GetTextW()));
  else if (verb == "save-caret")
    SaveCaret(argument);
  else if (verb == "save-screen") {
    const TRect area = Screen->WorkAreaRect();
    WriteFileAtomic(ProgramFileName(argument), std::to_string(area.Left) + " " + std::to_string(area.Top) + " " +
                                                   std::to_string(area.Width()) + " " + std::to_string(area.Height()) + "\n");
  } else if (verb == "resize") {
    // "resize WIDTH HEIGHT": the main window's frame dragged to that size.
    std::istringstream in(argument);
    int width = 0, height = 0;
    if (!(in >> width >> height) || width <= 0 || height <= 0) throw Exception("resize needs a width and a height: " + argument);
    MainForm->SetBounds(MainForm->Left(), MainForm->Top(), width, height);
    Application->ProcessMessages();
  } else if (verb == "save-focus") {
    // "FORM.NAME" of the window that has the keyboard and its control that has it ("FORM.-":
    // none of them), "-" when no window of the program has it; once the window system's news
    // (a window shown or hidden) are handled.
    Application->ProcessMessages();
    const TCustomForm* form = Screen->ActiveForm();
    const TWinControl* focused = FocusedControl();
    const std::string control = focused && focused->ParentForm() == form ? focused->Name() : "-";
    WriteFileAtomic(ProgramFileName(argument), (form ? form->Name() + "." + control : std::string("-")) + "\n");
  } else if (verb == "save-status") {
    // The texts of the status bar's panels, one a line.
    std::string panels;
    for (int i = 0; i < MainForm->StatusBar->Panels()->Count(); ++i) panels += MainForm->StatusBar->Panels()->Items(i)->Text() + "\n";
    WriteFileAtomic(ProgramFileName(argument), panels);
  } else if (verb == "answer")
    Answer(argument);
  else if (verb == "open")
    MainForm->OS->OpenFile(ExpandFileName(ProgramFileName(argument)));
  else if (verb == "type")
    Type(argument);
  else if (verb == "idle")
    Idle(std::stoi(argument));
  else if (verb == "stamp")
    Stamp(argument);
  else if (verb == "mouse")
    Mouse(argument);
  else if (verb == "save-places")
    SavePlaces(argument);
  else if (verb == "save-showing")
    SaveShowing(argument);
  else if (verb == "save-states")
    SaveStates(argument);
  else if (verb == "save-controls")
    SaveControls(argument);
  else if (verb == "type-in")
    TypeIn(argument);
  else if (verb == "asked")
    Asked(argument);
  else if (verb == "in-window")
    PlanWindow(argument);
  else if (verb == "record-opens") {
    // Nothing is handed to the desktop from now on: each target is written down instead.
    const std::string file = ProgramFileName(argument);
    SetShellOpenHandler([file](const std::string& target) {
      std::ofstream(file, std::ios::app) << AnsiToUtf8(target) << '\n';
      return true;
    });
  } else if (verb == "record-texts") {
    // The texts of the windows up now, and of each window the script's plans use from now on,
    // go into the report of `check-texts`; "record-texts FOLDER" keeps their pictures there.
    TTextRecord& texts = StartTextRecord();
    if (!argument.empty()) texts.KeepPictures(ProgramFileName(argument));
    texts.Visible();
  } else if (verb == "save-shown") {
    TTextRecord texts;
    texts.Visible();
    WriteFileAtomic(ProgramFileName(argument), texts.Report());
  }
  else if (verb == "walk-menus") {
    std::istringstream names(argument);
    std::string report, name;
    names >> report;
    std::set<std::string> skip;
    while (names >> name) skip.insert(name);
    WriteFileAtomic(ProgramFileName(report), TMenuWalk(std::move(skip)).Run());
  } else if (verb == "check-texts") {
    // The walk, recording the texts of every window it meets; then every other window of the
    // program, shown a moment.
    std::istringstream names(argument);
    std::string report, name;
    names >> report;
    std::set<std::string> skip;
    while (names >> name) skip.insert(name);
    TTextRecord& texts = StartTextRecord();
    texts.Visible();  // the windows as the script left them, before the walk changes them
    // The questions the script met on its way here.
    for (size_t q = 0; q < Dialogs().Asked().size(); ++q) texts.Question(Dialogs().Asked()[q], "script" + std::to_string(q + 1));
    TMenuWalk(std::move(skip), &texts).Run();
    texts.Visible();
    texts.Rest();  // so that every window of the program is checked
    WriteFileAtomic(ProgramFileName(report), texts.Report());
  } else if (verb == "walk-keys") {
    // The walk, every window it meets (and then every other one) walked by keys.
    std::istringstream names(argument);
    std::string report, name;
    names >> report;
    std::set<std::string> skip;
    while (names >> name) skip.insert(name);
    TKeyRecord keys;
    TMenuWalk(std::move(skip), &keys).Run();
    keys.Rest();
    WriteFileAtomic(ProgramFileName(report), keys.Report());
  } else if (verb == "walked-enabled") {
    // Every command the walks met was enabled in one of the states they visited, but the NAMEd.
    std::istringstream names(argument);
    std::set<std::string> allowed;
    for (std::string name; names >> name;) allowed.insert(name);
    std::string never;
    for (const std::string& name : Walked().Order)
      if (!Walked().Enabled.count(name) && !allowed.count(name)) never += " " + name;
    if (!never.empty()) throw Exception("disabled in every state the walks visited:" + never);
  } else if (verb == "screenshot") {
    if (!SaveFormPicture(*MainForm, argument)) throw Exception("no picture of the main window in " + argument);
  } else if (verb == "save-picture") {
    std::istringstream in(argument);
    std::string form, file;
    if (!(in >> form >> file)) throw Exception("save-picture needs a window and a file: " + argument);
    if (!SaveFormPicture(ShownForm(form), file)) throw Exception("no picture of " + form + " in " + file);
  } else if (verb == "close")
    MainForm->Close();
  else
    throw Exception("unknown action: " + line);
}

// The script's lines; `answers` true runs only the answers (and the start of the text record,
// and window plans) it starts with: they answer the questions of the start-up, record its
// windows and use them; false runs the rest.
void RunScript(const std::string& fileName, bool answers) {
  try {
    std::istringstream lines(ReadFileBytes(ProgramFileName(fileName)));
    std::string line;
    bool leading = true;
    while (g_exitCode == 0 && std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      leading = leading && (line.rfind("answer", 0) == 0 || line.rfind("record-texts", 0) == 0 ||
                            line.rfind("in-window", 0) == 0);
      if (leading == answers)
        RunLine(line);
      else if (answers)
        break;
      FailUnanswered();
    }
  } catch (const EUnexpectedDialog&) {
    FailUnanswered();  // the question, as the dialog service noted it
  } catch (const Exception& e) {
    Fail(e.Message);
  }
  if (g_exitCode != 0) Application->Terminate();
}

std::string& ScriptName() {
  static std::string name;
  return name;
}

}  // namespace

void PrepareTestScript() {
  const char* variable = std::getenv("QUILLOMARK_TEST_SCRIPT");
  if (!variable || !*variable) return;
  ScriptName() = variable;
  ::unsetenv("QUILLOMARK_TEST_SCRIPT");  // copies this one starts do not run it again
  RunScript(ScriptName(), true);
}

bool ScheduleTestScript() {
  if (ScriptName().empty()) return false;
  const std::string fileName = ScriptName();
  WatchUnanswered();
  auto* timer = new TTimer(Application);
  timer->SetInterval(1);
  timer->OnTimer = [timer, name = fileName](TObject*) {
    timer->SetEnabled(false);
    RunScript(name, false);
  };
  return true;
}

int TestScriptExitCode() { return g_exitCode; }
