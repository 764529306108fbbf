/*
 * Maps a Delphi-style control tree onto Qt widgets. TControl keeps its bounds, visibility, font,
 * colour, hint and parent in its own fields and builds its QWidget only when Widget() is first
 * asked for, then pushes those fields onto it. TWinControl holds the child list and handles
 * alignment, anchoring, tab order and key dispatch. TCustomControl and TGraphicControl draw into a
 * TCanvas through a TPaintWidget. A TControlBridge event filter on each widget and its inner
 * widgets turns Qt input into WM_/CM_ messages that run through the control's WindowProc; a
 * handler sets Result or clears WParam to mark the event as handled.
 */
#include "platform/gui/control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/desktop/keyboard_layouts.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/forms/mnemonics.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/controls/text_box_keys.h"
#include "platform/scope_exit.h"

namespace {

// F10's virtual-key code, reached from F1 because the function-key codes run one after another;
// with Shift it opens the keyboard context menu in TWinControl::WndProc.
constexpr uint16_t kVkF10 = VK_F1 + 9;
// Dynamic property on a control's main widget that holds the TControl*; FindControl looks for it
// up the parent chain, and Adopt leaves alone any widget that carries it.
const char* const kControlProperty = "qmControl";
// Alt held during a mouse message: Windows reads it from the key state, here it travels in the
// message's key flags.
constexpr uintptr_t MK_ALT = 0x1000;

// The key event sent on to the widget after our handlers saw it, so that the widget's parents
// do not handle it a second time. Only that event: a window that a key opens modally gets its
// own keys handled as ever.
const QEvent* gRedispatched = nullptr;
// True while a focused text box's own editing key goes through its control: no menu item or
// action of the window takes it.
bool gTextBoxKey = false;

}  // namespace

// Registers TControl's published properties and events by name with getter and setter; Font has
// only a getter, since SetFont assigns into the owned font.
QM_CLASS_INFO(TControl, TComponent, [](TClassBuilder<TControl>& c) {
  c.Integer("Left", &TControl::Left, &TControl::SetLeft);
  c.Integer("Top", &TControl::Top, &TControl::SetTop);
  c.Integer("Width", &TControl::Width, &TControl::SetWidth);
  c.Integer("Height", &TControl::Height, &TControl::SetHeight);
  c.Integer("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
  c.Integer("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
  c.Boolean("Visible", &TControl::Visible, &TControl::SetVisible);
  c.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled);
  c.String("Caption", &TControl::Caption, &TControl::SetCaption);
  c.String("Text", &TControl::GetText, &TControl::SetText);
  c.String("Hint", &TControl::Hint, &TControl::SetHint);
  c.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  c.Enum<TAlign>("Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}, &TControl::Align, &TControl::SetAlign);
  c.Set<TAnchors>("Anchors", {"akLeft", "akTop", "akRight", "akBottom"}, &TControl::Anchors, &TControl::SetAnchors);
  c.Object("Font", &TControl::Font);
  c.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  c.Color("Color", &TControl::Color, &TControl::SetColor);
  c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  c.Component<TPopupMenu>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  c.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor);
  c.Component<TBasicAction>("Action", &TControl::Action, &TControl::SetAction);
  c.Event("OnClick", &TControl::OnClick);
  c.Event("OnDblClick", &TControl::OnDblClick);
  c.Event("OnResize", &TControl::OnResize);
  c.Event("OnMouseDown", &TControl::OnMouseDown);
  c.Event("OnMouseUp", &TControl::OnMouseUp);
  c.Event("OnMouseMove", &TControl::OnMouseMove);
  c.Event("OnContextPopup", &TControl::OnContextPopup);
  c.Event("OnMouseWheel", &TControl::OnMouseWheel);
})

QM_CLASS_INFO(TWinControl, TControl, [](TClassBuilder<TWinControl>& c) {
  // Adds focus, tab and keyboard properties on top of the ones TControl registers.
  c.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  c.Event("OnEnter", &TWinControl::OnEnter);
  c.Event("OnExit", &TWinControl::OnExit);
  c.Event("OnKeyDown", &TWinControl::OnKeyDown);
  c.Event("OnKeyUp", &TWinControl::OnKeyUp);
  c.Event("OnKeyPress", &TWinControl::OnKeyPress);
})

QM_CLASS_INFO(TCustomControl, TWinControl, [](TClassBuilder<TCustomControl>&) {})
QM_CLASS_INFO(TGraphicControl, TControl, [](TClassBuilder<TGraphicControl>&) {})

// --- TControlBridge ---

TControlBridge::TControlBridge(TControl* control, QWidget* widget) : control_(control) {
  // Tags the main widget so that FindControl can map it, and every widget below it, back to this
  // control.
  widget->setProperty(kControlProperty, QVariant::fromValue<void*>(control));
  widget->installEventFilter(this);
  // Widgets the control's widget already holds are filtered now; any made later come in through
  // TControl::AdoptInnerWidget.
  for (QWidget* inner : widget->findChildren<QWidget*>()) Adopt(inner);
}

// Skips a widget that is itself some control's main widget, since that one has its own bridge.
// Otherwise it stops mouse events from spreading up to the outer widget, because this filter
// already sends them to the control from here.
void TControlBridge::Adopt(QWidget* inner) {
  if (inner->property(kControlProperty).isValid()) return;
  inner->setAttribute(Qt::WA_NoMousePropagation);
  inner->installEventFilter(this);
}

// Returning true swallows the event. Focus, geometry and enter/leave events always return false,
// so the widget still does its own handling of them.
bool TControlBridge::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // The copy that HandleKey sends back to the widget passes this filter again; letting it
      // through keeps it from being handled twice or looping.
      if (event == gRedispatched) return false;
      return HandleKey(static_cast<QKeyEvent*>(event), watched);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(static_cast<QMouseEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus that shifts because a popup opened or the window was activated is no enter or exit
      // of the control.
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
      // Focus moving between the inner widgets of one control is no enter or exit.
      QWidget* other = QApplication::focusWidget();
      if (event->type() == QEvent::FocusOut && other && FindControl(other) == control_) return false;
      // Goes through Perform, and so WindowProc, which lets TWinControl::WndProc raise OnEnter or
      // OnExit.
      GuardedCall([&] { control_->Perform(event->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS); });
      return false;
    }
    case QEvent::Resize:
    case QEvent::Move:
      // Only the main widget's geometry is the control's bounds; inner widgets that resize are
      // ignored.
      if (watched == control_->widget_) {
        QWidget* w = control_->widget_;
        // For a top-level window pos() is the frame position that ApplyGeometry set with move(),
        // whereas geometry() leaves out the frame.
        QRect g = w->isWindow() ? QRect(w->pos(), w->size()) : w->geometry();
        // Stores the bounds without moving the widget again, so the widget's report does not loop
        // back to it.
        GuardedCall([&] { control_->UpdateBoundsFromWidget(g.x(), g.y(), g.width(), g.height()); });
      }
      return false;
    case QEvent::Enter:
    case QEvent::Leave:
      // Enter and leave on inner widgets are ignored, so moving between them inside one control
      // raises nothing.
      if (watched != control_->widget_) return false;
      GuardedCall([&] {
        bool enter = event->type() == QEvent::Enter;
        control_->Perform(enter ? CM_MOUSEENTER : CM_MOUSELEAVE);
        // The long part of the hint (after '|') goes to the application, for status bars.
        const std::string& hint = control_->Hint();
        size_t bar = hint.find('|');
        // For example the hint "Save|Save the document" sends "Save the document" on enter, while
        // a hint with no '|' is sent whole; leaving always clears the application hint.
        Application->SetHint(enter ? (bar == std::string::npos ? hint : hint.substr(bar + 1)) : std::string());
      });
      return false;
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      TMessage m;
      m.Msg = WM_MOUSEWHEEL;
      TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
      // Qt gives a wheel turned with Alt as a horizontal one: its notches are the same.
      const int delta = e->angleDelta().y() ? e->angleDelta().y() : (shift & ssAlt) ? e->angleDelta().x() : 0;
      // Packed like a Windows wheel message: the signed delta goes in bits 16-31 and the modifier
      // flags in the low bits. For example -120 is stored as 0xFF88, and TControl::WndProc
      // sign-extends it back to -120.
      m.WParam = (uintptr_t(uint16_t(int16_t(delta))) << 16) | ((shift & ssShift) ? MK_SHIFT : 0) |
                 ((shift & ssCtrl) ? MK_CONTROL : 0) | ((shift & ssAlt) ? MK_ALT : 0);
      QPoint g = e->globalPosition().toPoint();
      // Wheel messages carry screen coordinates, unlike button messages, which carry client
      // coordinates.
      m.LParam = MakeLParam(g.x(), g.y());
      GuardedCall([&] { control_->WindowProc(m); });
      // Swallowed only if a handler set Result (DoMouseWheel reported it handled); otherwise the
      // widget scrolls as usual.
      return m.Result != 0;
    }
    case QEvent::ContextMenu: {
      auto* e = static_cast<QContextMenuEvent*>(event);
      GuardedCall([&] {
        // Mapped into the main widget's space, because the event may come from an inner widget
        // whose pos() is relative to that inner widget.
        QPoint local = control_->widget_ ? control_->widget_->mapFromGlobal(e->globalPos()) : e->pos();
        handled = control_->DoContextPopup(Point(local.x(), local.y()), Point(e->globalPos().x(), e->globalPos().y()));
      });
      // When nothing handled it, Qt goes on with the widget's own context-menu handling.
      return handled;
    }
    default: return false;
  }
}

// Maps the global position into the main widget, so that events from inner widgets still give
// client coordinates of the control.
bool TControlBridge::HandleMouse(QMouseEvent* e) {
  QPoint p = control_->widget_ ? control_->widget_->mapFromGlobal(e->globalPosition().toPoint()) : e->position().toPoint();
  TMessage m;
  auto button = e->button();
  // Depends on each button's DOWN, UP and DBLCLK message codes being consecutive: base + 1 is
  // release and base + 2 is double click. For a move, button() is no button, so base is unused.
  int base = button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  switch (e->type()) {
    case QEvent::MouseButtonPress: m.Msg = base; break;
    case QEvent::MouseButtonRelease: m.Msg = base + 1; break;
    case QEvent::MouseButtonDblClick: m.Msg = base + 2; break;
    default: m.Msg = WM_MOUSEMOVE; break;
  }
  auto buttons = e->buttons();
  // buttons() is the state after the event, so a left release already lacks MK_LBUTTON.
  m.WParam = ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0) | ((buttons & Qt::RightButton) ? MK_RBUTTON : 0) |
             ((buttons & Qt::MiddleButton) ? MK_MBUTTON : 0) |
             ((e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0) |
             ((e->modifiers() & Qt::ControlModifier) ? MK_CONTROL : 0) |
             ((e->modifiers() & Qt::AltModifier) ? MK_ALT : 0);
  m.LParam = MakeLParam(p.x(), p.y());
  GuardedCall([&] { control_->WindowProc(m); });
  // TControl::WndProc never sets Result for mouse messages, so only an overriding WindowProc or
  // WndProc can swallow a mouse event.
  return m.Result != 0;
}

// A graphic control that Tab reaches gets only WM_KEYDOWN/WM_KEYUP. A windowed control gets the
// key message and then, for an unconsumed single character typed without Ctrl or Alt, a WM_CHAR in
// the ANSI code page. A handler marks a key consumed by zeroing WParam. Whatever is left is
// treated as an Alt mnemonic or sent on to the widget as a copy, with the character OnKeyPress may
// have replaced.
bool TControlBridge::HandleKey(QKeyEvent* e, QObject* watched) {
  auto* win = dynamic_cast<TWinControl*>(control_);
  if (auto* graphic = dynamic_cast<TGraphicControl*>(control_); graphic && graphic->TabReach()) {
    // A graphic control Tab reaches sees its keys; those it leaves go on to its parent.
    TMessage m{e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, VirtualKeyFromQt(e->key(), e->modifiers()),
               intptr_t(ShiftFromQt(e->modifiers())), 0};
    // A key with no virtual-key mapping goes to Qt untouched.
    if (!m.WParam) return false;
    GuardedCall([&] { graphic->WindowProc(m); });
    // Returning false for a key left in WParam lets Qt pass it on to the parent widget.
    return m.WParam == 0;
  }
  // A control with no window of its own, and no Tab reach, takes no keys.
  if (!win) return false;
  bool press = e->type() == QEvent::KeyPress;
  TShiftState shift = ShiftFromQt(e->modifiers());
  uint16_t vk = VirtualKeyFromQt(e->key(), e->modifiers());
  bool consumed = false;
  QString text = e->text();
  GuardedCall([&] {
    if (vk) {
      TMessage m{press ? WM_KEYDOWN : WM_KEYUP, vk, intptr_t(shift), 0};
      // Puts back the previous flag however WindowProc leaves, so that key handling nested inside
      // a handler, such as in a modal window it opens, does not leak its value outward.
      const ScopeExit keyBack([saved = gTextBoxKey] { gTextBoxKey = saved; });
      // While set, TWinControl::WndProc skips matching shortcuts, so the text box keeps its
      // editing key.
      gTextBoxKey = TextBoxKeepsKey(watched, *e);
      win->WindowProc(m);
      if (m.WParam == 0) consumed = true;
    }
    // Only text that is one UTF-16 unit becomes WM_CHAR, and never with Ctrl or Alt held, so
    // control characters produced by Ctrl never reach KeyPress.
    if (!consumed && press && text.size() == 1 && !(shift & (ssCtrl | ssAlt))) {
      char16_t wide = char16_t(text.at(0).unicode());
      bool lossy = false;
      // A character with no single-byte form in the active ANSI code page never reaches KeyPress
      // and goes on to the widget as typed.
      std::string ansi = WideToAnsi(std::u16string_view(&wide, 1), CP_ACP, &lossy);
      if (!lossy && ansi.size() == 1) {
        TMessage m{WM_CHAR, uintptr_t(static_cast<unsigned char>(ansi[0])), intptr_t(shift), 0};
        win->WindowProc(m);
        // KeyPress may zero the character to swallow it or change it; a changed character replaces
        // the text the widget gets, so turning 'a' into 'A' makes the widget receive "A".
        if (m.WParam == 0) consumed = true;
        else if (char(m.WParam) != ansi[0]) text = ToQ(std::string(1, char(m.WParam)));
      }
    }
  });
  if (consumed) return true;
  // Alt with a character key is a mnemonic, never text; a key that names none beeps.
  const bool alt = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
  // Both the press and the release of an Alt character are swallowed here; only the press looks
  // for a mnemonic.
  if (alt && !text.isEmpty() && text.at(0).isPrint()) {
    if (press)
      GuardedCall([&] {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Beeps when the event came from no widget or the widget's window holds no matching
        // mnemonic.
        if (!widget || !TriggerMnemonic(widget->window(), *e)) MessageBeep();
      });
    return true;
  }
  // Hand the (possibly changed) key on to the widget; its parents must not see it again.
  QKeyEvent copy(e->type(), e->key(), e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
  // Saves the outer value so that a copy sent while another is still on its way restores the right
  // pointer.
  const QEvent* outer = gRedispatched;
  gRedispatched = &copy;
  QCoreApplication::sendEvent(watched, &copy);
  gRedispatched = outer;
  // The copy's acceptance becomes the original's; returning true keeps Qt from giving the original
  // to the widget as well.
  e->setAccepted(copy.isAccepted());
  return true;
}

// --- TPaintWidget ---

TPaintWidget::TPaintWidget(TControl* control, TCanvas* canvas, std::function<void()> paint, QWidget* parent)
    : QWidget(parent), control_(control), canvas_(canvas), paint_(std::move(paint)) {}

// The canvas is attached to a painter only for the dirty rectangle. Rect takes an exclusive right
// and bottom, so QRect's inclusive edges get +1: a 100x50 area at the origin has right() 99 and
// becomes Rect(0, 0, 100, 50).
void TPaintWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QRect r = event->rect();
  canvas_->Attach(&painter, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  // Font and brush colour are copied from the control before every paint, so Paint always sees the
  // current values.
  canvas_->Font()->Assign(*control_->Font());
  canvas_->Brush()->SetColor(control_->Color());
  GuardedCall(paint_);
  // The painter is local to this call, so the canvas drops it before it is destroyed.
  canvas_->Detach();
}

// Walks from the widget itself up through its parents to the first one tagged as a control's main
// widget, so inner widgets map to their control; returns null for a widget that belongs to no
// control.
TControl* FindControl(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<TControl*>(v.value<void*>());
  }
  return nullptr;
}

// Null when no widget has focus or when the control owning it is not windowed.
TWinControl* FocusedControl() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? dynamic_cast<TWinControl*>(FindControl(focus)) : nullptr;
}

// --- TControl ---

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Makes sure the Qt application exists before any widget can be created.
  EnsureGuiApplication();
  // WindowProc starts out as WndProc; Perform and the bridge both call WindowProc, so replacing it
  // catches every message.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  // Any change made through Font() ends inheritance of the parent's font; ParentFontOrColorChanged
  // takes this handler away while it copies the parent's font.
  font_->OnChange = [this](TObject*) {
    parentFont_ = false;
    FontChanged();
  };
}

// Leaves the action and the parent's child list before the widget goes, so neither of them keeps a
// pointer to this control.
TControl::~TControl() {
  Destroying();
  SetAction(nullptr);
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
  DestroyWidget();
}

// A windowed parent makes this a child control. Any other component goes to TComponent, and the
// control parent is cleared.
void TControl::SetParentComponent(TComponent* parent) {
  auto* win = dynamic_cast<TWinControl*>(parent);
  if (!win) TComponent::SetParentComponent(parent);
  SetParent(win);
}

// Switches parent lists and takes the parent's font or colour if inheriting. It creates or
// re-hosts the widget only when the new parent already has one; otherwise the parent's InitWidget
// builds it later. On detaching, a child widget is hidden and unparented, but a top-level window
// is left alone.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Only the control itself is refused; a deeper cycle is not checked here.
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    if (parentFont_ || parentColor_) ParentFontOrColorChanged();
    if (parent_->WidgetCreated()) {
      if (widget_) parent_->PlaceChildWidget(this);
      else Widget();
    }
    RequestAlign();
  } else if (widget_ && !widget_->isWindow()) {
    widget_->hide();
    widget_->setParent(nullptr);
  }
}

// Climbs to the topmost parent. The result is null when that root is not a form, and it is the
// control itself when the control is a form, which is why callers check form != this.
TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// Builds the widget lazily. Asking the parent first creates the chain from the top down: the
// parent's InitWidget creates its children's widgets, usually this one as well, and the second
// check then returns it.
QWidget* TControl::Widget() {
  if (widget_) return widget_;
  if (parent_) {
    parent_->Widget();  // the parent's widget makes its children's
    if (widget_) return widget_;
  }
  EnsureGuiApplication();
  // Made inside its final host: a widget re-parented after it has inner children has Qt
  // resolve the fonts and palettes of all of them again.
  QWidget* w = CreateWidget(parent_ ? parent_->ChildHost(this) : nullptr);
  widget_ = w;
  // Mouse messages go to the window under the mouse only, never on to its parent.
  w->setAttribute(Qt::WA_NoMousePropagation);
  bridge_ = std::make_unique<TControlBridge>(this, w);
  // Clears the pointer when Qt deletes the widget, for example along with its parent widget, but
  // only if it is still the current widget.
  QObject::connect(w, &QObject::destroyed, bridge_.get(), [this, w] {
    if (widget_ == w) ForgetWidget();
  });
  // Pushes the stored fields onto the new widget; PlaceChildWidget then sets host, geometry and
  // visibility.
  InitWidget();
  if (parent_) parent_->PlaceChildWidget(this);
  return widget_;
}

// Drops the pointer without deleting; used once Qt has already destroyed the widget.
void TControl::ForgetWidget() { widget_ = nullptr; }

// For inner widgets a control creates after its widget exists. With no bridge nothing happens,
// since the bridge's constructor adopts whatever widgets exist then.
void TControl::AdoptInnerWidget(QWidget* inner) {
  if (bridge_) bridge_->Adopt(inner);
}

// Copies geometry, font, colour, enabled state, hint, cursor, mouse transparency and text onto the
// widget. A top-level window's visibility is not set here.
void TControl::InitWidget() {
  ApplyGeometry();
  ApplyFontAndColor();
  widget_->setEnabled(enabled_);
  SetHint(hint_);
  if (cursor_ != crDefault) widget_->setCursor(ToQtCursor(cursor_));
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents, mouseTransparent_);
  TextChanged();
  if (!widget_->isWindow()) widget_->setVisible(visible_);
}

// Clears widget_ and the bridge first, and removes the destroyed-signal handler, so that nothing
// sent during deletion reaches the control or calls ForgetWidget.
void TControl::DestroyWidget() {
  if (!widget_) return;
  QWidget* w = widget_;
  widget_ = nullptr;
  bridge_.reset();
  // Nothing the widget says while it goes may reach the control any more.
  QObject::disconnect(w, nullptr, nullptr, nullptr);
  w->blockSignals(true);
  delete w;
}

// Does nothing for a control without a widget; otherwise builds a fresh one from the current
// fields.
void TControl::RecreateWidget() {
  if (!widget_) return;
  DestroyWidget();
  Widget();
}

// A window is placed with move() and resize(), which position the frame; a child widget uses
// setGeometry.
void TControl::ApplyGeometry() {
  if (!widget_) return;
  if (widget_->isWindow()) {
    // Moving a shown window reports the old size back at once: keep the new one apart.
    const int width = width_, height = height_;
    widget_->move(left_, top_);
    widget_->resize(width, height);
  } else {
    widget_->setGeometry(left_, top_, width_, height_);
  }
}

// Negative sizes are clamped to 0. The parent realigns only when something actually changed.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (ChangeBounds(left, top, std::max(width, 0), std::max(height, 0), true)) RequestAlign();
}

// Takes the widget's own numbers without clamping and without asking the parent to realign.
void TControl::UpdateBoundsFromWidget(int left, int top, int width, int height) {
  ChangeBounds(left, top, width, height, false);
}

// Returns false when nothing changed. A size change anchors and realigns a windowed control's
// children against the old size, then raises OnResize; a plain move does none of these. For
// example going from 200x100 to 250x100 passes oldW 200, so anchored children move or stretch by
// 50.
bool TControl::ChangeBounds(int left, int top, int width, int height, bool moveWidget) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return false;
  int oldW = width_, oldH = height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (moveWidget) ApplyGeometry();
  if (oldW != width || oldH != height) {
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
      win->AnchorChildren(oldW, oldH);
      win->Realign();
    }
    Resize();
  }
  return true;
}

// Creates the widget if needed, in order to map through Qt.
TPoint TControl::ClientToScreen(TPoint p) {
  QPoint g = Widget()->mapToGlobal(QPoint(p.X, p.Y));
  return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint p) {
  QPoint l = Widget()->mapFromGlobal(QPoint(p.X, p.Y));
  return {l.x(), l.y()};
}

// VisibleChanged sends CM_VISIBLECHANGED. The parent realigns because AlignControls skips hidden
// controls; a window's widget is not shown or hidden here.
void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (widget_ && !widget_->isWindow()) widget_->setVisible(visible);
  VisibleChanged();
  RequestAlign();
}

// Qt's isVisible also needs every ancestor widget shown; without a widget the result is false.
bool TControl::Showing() const {
  if (!widget_) return false;
  return widget_->isVisible();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
  EnabledChanged();
}

// Compares against GetText, which a subclass may override, so setting the same text does nothing.
void TControl::SetText(const std::string& text) {
  if (text == GetText()) return;
  text_ = text;
  TextChanged();
}

void TControl::TextChanged() {}
void TControl::EnabledChanged() { Perform(CM_ENABLEDCHANGED); }
void TControl::VisibleChanged() { Perform(CM_VISIBLECHANGED); }

// The hint is always stored. The tooltip is set only if this control or some ancestor has
// ShowHint, and shows the part before '|': "Save|Save the document" gives "Save", and a hint with
// no '|' is shown whole.
void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  if (!widget_) return;
  bool show = false;
  for (const TControl* c = this; c && !show; c = c->parent_) show = c->showHint_;
  std::string shortHint = hint.substr(0, hint.find('|'));
  widget_->setToolTip(show ? ToQ(shortHint) : QString());
}

// Applies the hint again on this control and its direct children, so their tooltips follow the new
// setting.
void TControl::SetShowHint(bool v) {
  showHint_ = v;
  SetHint(hint_);
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->controls_) c->SetHint(c->hint_);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  RequestAlign();
}

// Skipped while loading; Loaded realigns once the stream is read.
void TControl::RequestAlign() {
  if (parent_ && !(ComponentState() & csLoading)) parent_->Realign();
}

// Assign fires the font's OnChange, which ends inheritance of the parent's font.
void TControl::SetFont(const TFont& font) { font_->Assign(font); }

// Turning it off keeps the font currently held.
void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) ParentFontOrColorChanged();
}

// Setting a colour always ends inheritance, even when it equals the inherited one.
void TControl::SetColor(TColor color) {
  if (color == color_ && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v) ParentFontOrColorChanged();
}

// Copies the parent's font or colour where this control inherits them and has fallen out of step.
void TControl::ParentFontOrColorChanged() {
  if (!parent_) return;
  if (parentFont_ && !(*font_ == *parent_->font_)) {
    // The handler is set aside so that Assign does not clear parentFont_; FontChanged is then
    // called once by hand.
    auto handler = std::move(font_->OnChange);
    font_->Assign(*parent_->font_);
    font_->OnChange = std::move(handler);
    FontChanged();
  }
  if (parentColor_ && color_ != parent_->color_) {
    color_ = parent_->color_;
    ColorChanged();
  }
  // The parent's new font or colour may have reached a widget that keeps its own.
  if (!parentFont_ || !parentColor_) ApplyFontAndColor();
}

// Children only copy what they inherit; CM_FONTCHANGED goes out after the cascade.
void TControl::FontChanged() {
  ApplyFontAndColor();
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->controls_) c->ParentFontOrColorChanged();
  Perform(CM_FONTCHANGED);
}

// Same cascade as FontChanged, for the colour, ending with CM_COLORCHANGED.
void TControl::ColorChanged() {
  ApplyFontAndColor();
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->controls_) c->ParentFontOrColorChanged();
  Perform(CM_COLORCHANGED);
}

// A widget shows its parent widget's font and palette until it is given its own, and giving a
// widget the font or palette it already shows still sends a change through all its inner widgets
// (a combo box builds its drop-down list for it): only a difference is set. A widget that merely
// inherits what its control wants is checked again whenever the parent's change reaches it.
void TControl::ApplyFontAndColor() {
  if (!widget_) return;
  const QFont font = ToQFont(*font_);
  if (!(widget_->font() == font)) widget_->setFont(font);
  QPalette pal = widget_->palette();
  bool changed = false;
  auto set = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color) {
    if (pal.color(group, role) == color) return;
    pal.setColor(group, role, color);
    changed = true;
  };
  // The text colour of a disabled control stays the style's grey, so that it looks disabled.
  const QColor text = ToQColor(font_->Color());
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      set(group, role, text);
  // The background is set in the Disabled group too, unlike the text colour.
  const QColor back = ToQColor(color_);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) set(group, role, back);
  if (changed) widget_->setPalette(pal);
  // Windows always fill their background, and windowed controls do so only with a colour of their
  // own; inheriting and graphic controls let the parent's background show through.
  widget_->setAutoFillBackground(widget_->isWindow() || (!parentColor_ && dynamic_cast<TWinControl*>(this)));
}

// The free notification makes Notification clear the pointer when the menu is destroyed.
void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = menu;
  if (menu) menu->FreeNotification(this);
}

// Stored so that InitWidget applies it to a widget created later.
void TControl::SetMouseTransparent(bool v) {
  mouseTransparent_ = v;
  if (widget_) widget_->setAttribute(Qt::WA_TransparentForMouseEvents, v);
}

// crDefault unsets the cursor so the widget falls back to its parent's.
void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (widget_) {
    if (cursor == crDefault) widget_->unsetCursor();
    else widget_->setCursor(ToQtCursor(cursor));
  }
}

void TControl::SetAction(TBasicAction* action) { LinkAction(this, action_, action); }

// Only a TAction is copied from; each value goes through its setter so the widget follows.
void TControl::ActionChanged() {
  auto* a = dynamic_cast<TAction*>(action_);
  if (!a) return;
  SetCaption(a->Caption());
  SetHint(a->Hint());
  SetEnabled(a->Enabled());
  SetVisible(a->Visible());
}

// Clears the menu and action pointers when either component is removed, so none dangles.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (component == action_) action_ = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  RequestAlign();
}

// Runs at once through WindowProc, so a replaced WindowProc sees it; returns Result.
intptr_t TControl::Perform(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WindowProc(m);
  return m.Result;
}

// Coordinates and modifier flags are decoded for every message but used only by the mouse ones.
void TControl::WndProc(TMessage& m) {
  auto x = LParamX(m.LParam), y = LParamY(m.LParam);
  TShiftState shift = ((m.WParam & MK_SHIFT) ? ssShift : 0) | ((m.WParam & MK_CONTROL) ? ssCtrl : 0) |
                      ((m.WParam & MK_ALT) ? ssAlt : 0) | ((m.WParam & MK_LBUTTON) ? ssLeft : 0) |
                      ((m.WParam & MK_RBUTTON) ? ssRight : 0) | ((m.WParam & MK_MBUTTON) ? ssMiddle : 0);
  switch (m.Msg) {
    // Remembers that the left button went down in this control; only then can the release raise
    // Click.
    case WM_LBUTTONDOWN: mouseDown_ = true; MouseDown(mbLeft, shift, x, y); break;
    case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
    // Clearing the flag means the release after a double click raises no Click: a double click
    // gives Click on the first release and DblClick on the second press.
    case WM_LBUTTONDBLCLK:
      mouseDown_ = false;
      MouseDown(mbLeft, shift | ssDouble, x, y);
      DblClick();
      break;
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift | ssDouble, x, y); break;
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift | ssDouble, x, y); break;
    case WM_LBUTTONUP: {
      bool wasDown = mouseDown_;
      mouseDown_ = false;
      MouseUp(mbLeft, shift, x, y);
      // Also needs the release inside the client area, so dragging off cancels: on a 100x30
      // control, releasing at (120, 10) raises no Click.
      if (wasDown && ClickOnMouseUp() && ClientRect().Contains({x, y})) Click();
      break;
    }
    case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    case WM_MOUSEWHEEL: {
      // Sign-extends the high word back to the signed delta.
      int delta = int16_t(uint16_t(m.WParam >> 16));
      m.Result = DoMouseWheel(shift, delta, Point(LParamX(m.LParam), LParamY(m.LParam)));
      break;
    }
    // LParam must point at a zero-terminated char string.
    case WM_SETTEXT: SetText(reinterpret_cast<const char*>(m.LParam)); m.Result = 1; break;
    case WM_GETTEXTLENGTH: m.Result = intptr_t(GetText().size()); break;
    case WM_GETTEXT: {
      // Copies at most WParam - 1 bytes and a terminating zero; answers the bytes copied.
      std::string text = GetText();
      auto* buffer = reinterpret_cast<char*>(m.LParam);
      // With WParam 5 and text "Hello world", "Hell" and a zero are copied and Result is 4. WParam
      // 0 copies nothing; a null buffer still reports n but writes nothing.
      size_t n = m.WParam > 0 ? std::min(text.size(), size_t(m.WParam) - 1) : 0;
      if (buffer && m.WParam > 0) {
        std::copy_n(text.data(), n, buffer);
        buffer[n] = 0;
      }
      m.Result = intptr_t(n);
      break;
    }
    default: break;
  }
}

// When an action is linked it runs instead of OnClick.
void TControl::Click() {
  if (!CommandAllowedNow(this)) return;
  if (action_) action_->Execute();
  else if (OnClick) OnClick(this);
}

// OnContextPopup goes first and may mark the event handled; then the control's own PopupMenu opens
// at the screen point. A graphic control passes its point offset by its position, so (5, 5) on a
// control at (10, 20) reaches the parent as (15, 25).
bool TControl::DoContextPopup(TPoint mousePos, TPoint screenPos) {
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
  if (!handled && PopupMenu()) {
    PopupMenu()->SetPopupComponent(this);
    PopupMenu()->Popup(screenPos.X, screenPos.Y);
    handled = true;
  }
  // A graphic control without a menu of its own shows its parent's, as a click on the parent's
  // own surface would.
  if (!handled && parent_ && dynamic_cast<TGraphicControl*>(this))
    handled = parent_->DoContextPopup(Point(mousePos.X + Left(), mousePos.Y + Top()), screenPos);
  return handled;
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}
// The handler reports through handled; the result becomes the message's Result.
bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, delta, mousePos, handled);
  return handled;
}

// Called from ChangeBounds only when the size changed.
void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Invalidate only schedules a paint; Update and Repaint paint at once.
void TControl::Invalidate() {
  if (widget_) widget_->update();
}
void TControl::Update() {
  if (widget_) widget_->repaint();
}
void TControl::Repaint() {
  if (widget_) widget_->repaint();
}

// Moves the control to the end of the parent's list, which is used for tab order and for ties in
// alignment, raises the widget, and realigns because the order can change the layout.
void TControl::BringToFront() {
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
  }
  if (widget_) widget_->raise();
  RequestAlign();
}

// Moves the control to the front of the parent's list and lowers the widget; realigns for the same
// reason as BringToFront.
void TControl::SendToBack() {
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
  }
  if (widget_) widget_->lower();
  RequestAlign();
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Owned components are destroyed first. The children left over are detached from the back;
// SetParent(nullptr) removes each one from controls_, so the loop ends, and children that are not
// owned outlive the parent without one.
TWinControl::~TWinControl() {
  Destroying();
  DestroyComponents();
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

// By default a windowed control is a plain QWidget.
QWidget* TWinControl::CreateWidget(QWidget* parent) { return new QWidget(parent); }

// After its own state, existing child widgets are moved onto this widget and missing ones are
// created. A single Realign at the end lays them all out.
void TWinControl::InitWidget() {
  TControl::InitWidget();
  QWidget* w = Widget();
  // Turning TabStop off removes focus; when it is on, the widget's own focus policy is kept.
  if (!tabStop_) w->setFocusPolicy(Qt::NoFocus);
  for (TControl* c : controls_) {
    if (c->widget_) PlaceChildWidget(c);
    else c->Widget();
  }
  Realign();
}

// ChildHost may give an inner widget instead of the main one. Geometry and visibility are applied
// again each time.
void TWinControl::PlaceChildWidget(TControl* child) {
  QWidget* host = ChildHost(child);
  if (child->widget_->parentWidget() != host) {
    child->widget_->setParent(host);
    child->ApplyFontAndColor();  // what it inherited came from the old host
  }
  child->ApplyGeometry();
  child->widget_->setVisible(child->visible_);
}

// Children go through their own DestroyWidget before Qt would delete their widgets along with this
// one.
void TWinControl::DestroyWidget() {
  for (TControl* c : controls_) c->DestroyWidget();
  TControl::DestroyWidget();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
}

// While destroying, the child's widget is left to be deleted with this one, and no realign is
// done.
void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (control->widget_ && !(ComponentState() & csDestroying)) {
    control->widget_->hide();
    control->widget_->setParent(nullptr);
  }
  if (!(ComponentState() & csDestroying)) Realign();
}

// Walks the parent chain upward, so the control itself counts as contained.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Lowers the lock and realigns when it reaches zero; a call with the lock already at zero does
// nothing.
void TWinControl::EnableAlign() {
  if (alignLock_ > 0 && --alignLock_ == 0) Realign();
}

// Skipped while locked, loading or destroying. aligning_ blocks re-entry, because a child's
// SetBounds can come back here.
void TWinControl::Realign() {
  if (alignLock_ || aligning_ || (ComponentState() & (csLoading | csDestroying))) return;
  aligning_ = true;
  const ScopeExit aligned([this] { aligning_ = false; });
  AlignControls(ClientRect());
}

// Lays out visible children in the order top, bottom, left, right, client, each group sorted by
// its current position and shrinking the rectangle left for the next. In a 300x200 client area, a
// top child 30 high takes (0, 0, 300, 30), a left child 50 wide takes (0, 30, 50, 170), and a
// client child gets (50, 30, 250, 170).
void TWinControl::AlignControls(TRect rect) {
  auto take = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == align && c->visible_) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        case alTop: return a->top_ < b->top_;
        // Bottom-aligned children sort by lower edge, lowest first, so that one sits at the very
        // bottom.
        case alBottom: return a->top_ + a->height_ > b->top_ + b->height_;
        case alLeft: return a->left_ < b->left_;
        case alRight: return a->left_ + a->width_ > b->left_ + b->width_;
        default: return false;
      }
    });
    return list;
  };
  for (TControl* c : take(alTop)) {
    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->height_);
    rect.Top += c->height_;
  }
  for (TControl* c : take(alBottom)) {
    c->SetBounds(rect.Left, rect.Bottom - c->height_, rect.Width(), c->height_);
    rect.Bottom -= c->height_;
  }
  for (TControl* c : take(alLeft)) {
    c->SetBounds(rect.Left, rect.Top, c->width_, std::max(rect.Height(), 0));
    rect.Left += c->width_;
  }
  for (TControl* c : take(alRight)) {
    c->SetBounds(rect.Right - c->width_, rect.Top, c->width_, std::max(rect.Height(), 0));
    rect.Right -= c->width_;
  }
  for (TControl* c : take(alClient)) c->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}

// Moves or stretches unaligned children by the size change. When the width goes from 200 to 250, a
// child anchored left and right widens by 50, and one anchored only right moves 50. Skipped on the
// first sizing from 0x0.
void TWinControl::AnchorChildren(int oldWidth, int oldHeight) {
  if (ComponentState() & csLoading) return;
  int dw = width_ - oldWidth, dh = height_ - oldHeight;
  if (oldWidth == 0 && oldHeight == 0) return;
  for (TControl* c : controls_) {
    if (c->align_ != alNone) continue;
    int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    if (c->anchors_ & akRight) {
      if (c->anchors_ & akLeft) w += dw;
      else l += dw;
    }
    if (c->anchors_ & akBottom) {
      if (c->anchors_ & akTop) h += dh;
      else t += dh;
    }
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

void TWinControl::Resize() {
  TControl::Resize();
}

// Checks the stored Visible and Enabled of this control and each ancestor, not the widget's state.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// The form records the active control before the focus check, even when that check then throws.
void TWinControl::SetFocus() {
  if (TCustomForm* form = ParentForm(); form && form != this) form->SetActiveControl(this);
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  QWidget* w = Widget();
  // When the widget delegates focus, the proxy widget gets it.
  if (w->focusProxy()) w = w->focusProxy();
  w->setFocus(Qt::OtherFocusReason);
}

// True when focus is on the main widget or on any inner widget of this control.
bool TWinControl::Focused() const {
  QWidget* focus = QApplication::focusWidget();
  return focus && FindControl(focus) == this;
}

// Counts the windowed siblings before this one; -1 if it is not in the parent's list, and the
// stored value when there is no parent.
int TWinControl::TabOrder() const {
  if (!parent_) return tabOrder_;
  int order = 0;
  for (TControl* c : parent_->controls_) {
    if (c == this) return order;
    if (dynamic_cast<TWinControl*>(c)) ++order;
  }
  return -1;
}

// With siblings [A, L, B, C], L not windowed, moving C to 1 first gives [A, L, B]. The scan counts
// only windowed controls, reaches B as the second and inserts before it, giving [A, L, C, B]. An
// order past the end appends. The Qt tab chain is then rebuilt from the list.
void TWinControl::SetTabOrder(int order) {
  tabOrder_ = order;
  if (!parent_ || order < 0) return;
  // Keep the windowed siblings in tab order; the widgets follow the same chain.
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  int seen = 0;
  auto it = list.begin();
  for (; it != list.end(); ++it)
    if (dynamic_cast<TWinControl*>(*it) && seen++ == order) break;
  list.insert(it, this);
  QWidget* prev = nullptr;
  for (TControl* c : list)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->widget_) {
      if (prev) QWidget::setTabOrder(prev, w->widget_);
      prev = w->widget_;
    }
}

// On gives StrongFocus, so both Tab and click focus the widget.
void TWinControl::SetTabStop(bool v) {
  tabStop_ = v;
  if (widget_) widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

// Climbs from this control up to, but not into, the form, looking for a popup menu that owns the
// shortcut.
bool TWinControl::ContextMenuShortCut(TShortCut shortCut) {
  // The context menu of the control (or of a parent inside its form) answers its own keys.
  for (TControl* at = this; at && !dynamic_cast<TCustomForm*>(at); at = at->Parent())
    if (TPopupMenu* popup = at->PopupMenu(); popup && popup->IsShortCut(shortCut)) return true;
  return false;
}

// Keys pass through in turn: shortcut matching, the form's KeyPreview, this control's KeyDown, the
// keyboard context menu, then Enter or Escape as dialog keys. A key any stage zeroes stops there,
// and WParam 0 tells the bridge it was consumed.
void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      uint16_t key = uint16_t(m.WParam);
      TShiftState shift = TShiftState(m.LParam);
      bool down = m.Msg == WM_KEYDOWN;
      TCustomForm* form = ParentForm();
      const TShiftState modifiers = shift & (ssShift | ssCtrl | ssAlt);
      // A modifier key alone never matches, and a text box's own key skips matching. A match
      // consumes the key before KeyDown sees it.
      if (down && form && !gTextBoxKey && key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU &&
          (form->IsShortCut(ShortCut(key, modifiers)) || ContextMenuShortCut(ShortCut(key, modifiers)))) {
        m.WParam = 0;
        return;
      }
      // With KeyPreview, the form sees the key first and may zero or change it for the control.
      if (form && form != this && form->KeyPreview()) {
        auto* preview = static_cast<TWinControl*>(form);
        if (down) preview->KeyDown(key, shift);
        else preview->KeyUp(key, shift);
      }
      if (key) {
        if (down) KeyDown(key, shift);
        else KeyUp(key, shift);
      }
      // The Menu key and Shift+F10 show the control's context menu, as a right click does; the
      // mouse position (-1, -1) tells the handlers that the keyboard asked.
      if (key && down && ((key == VK_APPS && !modifiers) || (key == kVkF10 && modifiers == ssShift)) &&
          DoContextPopup(Point(-1, -1), ClientToScreen(KeyboardMenuPoint())))
        key = 0;
      // Enter and Escape go to the form's DialogKey unless the control wants them itself.
      if (key && down && form && (key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key) &&
          form->DialogKey(key, shift))
        key = 0;
      m.WParam = key;
      return;
    }
    // The form's KeyPress with KeyPreview runs first; a zeroed character skips the control's
    // KeyPress, and the final character goes back in WParam.
    case WM_CHAR: {
      char key = char(m.WParam);
      TCustomForm* form = ParentForm();
      if (form && form != this && form->KeyPreview()) static_cast<TWinControl*>(form)->KeyPress(key);
      if (key) KeyPress(key);
      m.WParam = static_cast<unsigned char>(key);
      return;
    }
    // The form learns of the focus change before OnEnter runs.
    case WM_SETFOCUS:
      if (TCustomForm* form = ParentForm(); form && form != this) form->FocusChanged(this);
      DoEnter();
      return;
    case WM_KILLFOCUS: DoExit(); return;
    // WParam 0 stops painting, and any other value turns it on again and repaints; a widget is
    // never created for this.
    case WM_SETREDRAW:
      if (QWidget* w = ExistingWidget()) {
        w->setUpdatesEnabled(m.WParam != 0);
        if (m.WParam) w->update();
      }
      return;
    default: TControl::WndProc(m);
  }
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}
void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// --- TCustomControl / TGraphicControl ---

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}
// The widget's paint callback calls Paint on this object, so the widget is destroyed while this
// class is still whole.
TCustomControl::~TCustomControl() { DestroyWidget(); }

// Draws through the control's canvas, calling the overridable Paint.
QWidget* TCustomControl::CreateWidget(QWidget* parent) {
  return new TPaintWidget(this, canvas_.get(), [this] { Paint(); }, parent);
}

// Paints nothing by default; subclasses override it.
void TCustomControl::Paint() {}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}
// Same reason as TCustomControl's destructor: the paint callback reaches this object.
TGraphicControl::~TGraphicControl() { DestroyWidget(); }

QWidget* TGraphicControl::CreateWidget(QWidget* parent) {
  return new TPaintWidget(this, canvas_.get(), [this] { Paint(); }, parent);
}

void TGraphicControl::Paint() {}

// Applies the stored Tab reach to the newly created widget.
void TGraphicControl::InitWidget() {
  TControl::InitWidget();
  SetTabReach(tabReach_);
}

// TabFocus lets Tab reach the widget but not a click, and it makes HandleKey pass keys to this
// control.
void TGraphicControl::SetTabReach(bool v) {
  tabReach_ = v;
  if (QWidget* w = ExistingWidget()) w->setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

// False when the control has no widget yet.
bool TGraphicControl::HasFocus() const { return ExistingWidget() && ExistingWidget()->hasFocus(); }
