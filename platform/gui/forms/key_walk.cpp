#include "platform/gui/forms/key_walk.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <chrono>
#include <set>
#include <thread>

#include "platform/gui/controls/common_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/forms/form.h"

namespace {

void Press(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

bool Shown(TControl* c) {
  QWidget* w = c->ExistingWidget();
  return w && w->isVisible() && w->isEnabled();
}

// Whether a user operates the control: an input control, a list, a page control's tabs, or
// anything else that answers a click. Labels, bevels, panels and progress bars only show; an
// up-down turns by the arrows in its edit.
bool Operable(TControl* c) {
  if (dynamic_cast<TLabel*>(c) || dynamic_cast<TUpDown*>(c) || dynamic_cast<TProgressBar*>(c) ||
      dynamic_cast<TScrollBar*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TCustomForm*>(c))
    return false;
  if (dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) ||
      dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TComboBox*>(c) || dynamic_cast<TListBox*>(c) ||
      dynamic_cast<TPageControl*>(c) || dynamic_cast<TTrackBar*>(c))
    return true;
  QWidget* w = c->ExistingWidget();
  if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return true;
  return bool(c->OnClick) || bool(c->OnMouseDown);
}

void Collect(TWinControl* parent, std::vector<TControl*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!Shown(c)) continue;
    if (Operable(c)) out.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c); w && !dynamic_cast<TPageControl*>(c)) Collect(w, out);
    if (auto* pages = dynamic_cast<TPageControl*>(c)) Collect(pages, out);
  }
}

std::string PathOf(TCustomForm& form, TControl* c) {
  return form.Name() + "." + (c->Name().empty() ? std::string(c->ClassName()) : c->Name());
}

// The innermost control of `form` whose widget holds `focus`.
TControl* ControlOf(TWinControl* parent, QWidget* focus) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    QWidget* w = c->ExistingWidget();
    if (!w || (w != focus && !w->isAncestorOf(focus))) continue;
    if (auto* inner = dynamic_cast<TWinControl*>(c))
      if (TControl* deeper = ControlOf(inner, focus)) return deeper;
    return c;
  }
  return nullptr;
}

class TWalker {
public:
  explicit TWalker(TCustomForm& form) : form_(form), window_(form.Widget()) {}

  TKeyWalk Run() {
    TakeKeyboard();
    Cycle();
    // Each further page of a page control whose tabs Tab reached, turned by the arrow key.
    std::vector<TControl*> controls;
    Collect(&form_, controls);
    for (TControl* c : controls) {
      auto* tabs = qobject_cast<QTabWidget*>(c->ExistingWidget());
      if (!tabs || !reached_.count(c) || !result_.Stuck.empty()) continue;
      for (int page = 1; page < tabs->count() && result_.Stuck.empty(); ++page) {
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        Press(tabs->tabBar(), Qt::Key_Right);
        Cycle();
      }
    }
    for (TControl* c : expected_)
      if (!Reached(c)) result_.Missed.push_back(PathOf(form_, c));
    QWidget* focus = QApplication::focusWidget();
    const QPointer<QWidget> window = window_;  // a window that frees itself as it closes goes
    Press(focus && window_->isAncestorOf(focus) ? focus : window_, Qt::Key_Escape);
    result_.StaysUp = window && form_.Visible() && form_.ModalResult() == mrNone;
    return result_;
  }

private:
  // Gives the window the keyboard and waits (at most 10 s) until the window system has done so
  // too: its answer to this request, or to an earlier one for another window (the window
  // underneath, say, as a window before this one closed), would otherwise move the keyboard in
  // the middle of the walk.
  void TakeKeyboard() {
    form_.BringToFront();
    if (QGuiApplication::platformName() != "offscreen") {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (QGuiApplication::focusWindow() != window_->windowHandle() && std::chrono::steady_clock::now() < limit) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    QApplication::setActiveWindow(window_);
    QApplication::processEvents();
  }

  // A radio button counts as reached with any of its group: arrows move within a group.
  bool Reached(TControl* c) const {
    if (reached_.count(c)) return true;
    if (!dynamic_cast<TRadioButton*>(c)) return false;
    for (TControl* other : reached_)
      if (dynamic_cast<TRadioButton*>(other) && other->Parent() == c->Parent()) return true;
    return false;
  }

  // Tab until the focus comes round to where it started.
  void Cycle() {
    std::vector<TControl*> shown;
    Collect(&form_, shown);
    for (TControl* c : shown)
      if (std::find(expected_.begin(), expected_.end(), c) == expected_.end()) expected_.push_back(c);
    QWidget* start = nullptr;
    for (int presses = 0; presses < 500; ++presses) {
      QWidget* at = QApplication::focusWidget();
      if (!at || (at != window_ && !window_->isAncestorOf(at))) at = window_;
      Press(at, Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      TControl* c = now ? ControlOf(&form_, now) : nullptr;
      // Tab staying on the only control of the window is a whole round.
      if (now == at && c && (!start || start == now)) {
        if (reached_.insert(c).second) result_.Chain.push_back(PathOf(form_, c));
        return;
      }
      if (!now || (now != window_ && !window_->isAncestorOf(now)) || now == at) {
        if (reached_.empty() && expected_.empty()) return;  // a window with nothing to operate
        TControl* from = ControlOf(&form_, at);
        result_.Stuck = from ? PathOf(form_, from) : form_.Name();
        return;
      }
      if (now == start) return;
      if (!start) start = now;
      if (c && reached_.insert(c).second) result_.Chain.push_back(PathOf(form_, c));
    }
  }

  TCustomForm& form_;
  QWidget* window_;
  TKeyWalk result_;
  std::vector<TControl*> expected_;
  std::set<TControl*> reached_;
};

}  // namespace

TKeyWalk WalkByKeys(TCustomForm& form) { return TWalker(form).Run(); }
