/*
 * Implements top-level windows over Qt. Each form owns a TFormWidget, which lays a menu bar above
 * a paint client and passes the window's close, activation and minimise events back to the form.
 * Showing settles window flags, placement and OnShow before the Qt window appears. Hiding hands
 * the keyboard back to the form the window came up over. Closing asks OnCloseQuery and OnClose,
 * then hides, minimises, frees or ends the application, and ShowModal runs its own message loop
 * until ModalResult is set. A shared lifetime pointer lets that loop and deferred deletes notice
 * that the form is gone, and two process-wide hooks see each form as its layout is read and as it
 * leaves the screen.
 */
#include "platform/gui/forms/form.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/form_reader.h"
#include "platform/gui/graphics.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/qt_bridge.h"
#include "platform/scope_exit.h"
#include "platform/gui/controls/std_controls.h"

// Publishes the form's properties and events by name for layouts and the property system. Each
// name list follows its enum's declaration order in form.h, and ActiveControl and Menu are
// component references that the reader resolves after the whole layout is read.
QM_CLASS_INFO(TCustomForm, TWinControl, [](TClassBuilder<TCustomForm>& c) {
  c.Enum<TPosition>("Position", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}, &TCustomForm::Position, &TCustomForm::SetPosition);
  c.Enum<TFormBorderStyle>("BorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle);
  c.Set<TBorderIcons>("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, &TCustomForm::BorderIcons,
                      &TCustomForm::SetBorderIcons);
  c.Enum<TFormStyle>("FormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}, &TCustomForm::FormStyle,
                     &TCustomForm::SetFormStyle);
  c.Enum<TWindowState>("WindowState", {"wsNormal", "wsMinimized", "wsMaximized"}, &TCustomForm::WindowState,
                       &TCustomForm::SetWindowState);
  c.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview);
  c.Component<TWinControl>("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  c.Component<TMainMenu>("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  c.Integer("HelpContext", &TCustomForm::HelpContext, &TCustomForm::SetHelpContext);
  c.Integer("ModalResult", &TCustomForm::ModalResult, &TCustomForm::SetModalResult);
  c.Event("OnCreate", &TCustomForm::OnCreate);
  c.Event("OnDestroy", &TCustomForm::OnDestroy);
  c.Event("OnShow", &TCustomForm::OnShow);
  c.Event("OnHide", &TCustomForm::OnHide);
  c.Event("OnActivate", &TCustomForm::OnActivate);
  c.Event("OnDeactivate", &TCustomForm::OnDeactivate);
  c.Event("OnPaint", &TCustomForm::OnPaint);
  c.Event("OnClose", &TCustomForm::OnClose);
  c.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
  c.Event("OnShortCut", &TCustomForm::OnShortCut);
})

QM_CLASS_INFO(TForm, TCustomForm, [](TClassBuilder<TForm>&) {})

// The form's window: a menu bar (when the form has a menu) above the client area.
class TFormWidget : public QWidget {
public:
  // The client is made here, before any menu bar. It draws on the form's canvas, and its paint
  // callback runs Paint and so OnPaint.
  TFormWidget(TCustomForm* form, QWidget* parent) : QWidget(parent), form_(form) {
    client_ = new TPaintWidget(form, form->canvas_.get(), [form] { form->Paint(); }, this);
    client_->setObjectName("client");
  }
  QWidget* Client() const { return client_; }
  // isHidden, not isVisible: the bar counts before the form is first shown too.
  int MenuHeight() const { return bar_ && !bar_->isHidden() ? bar_->sizeHint().height() : 0; }
  // A null bar takes the menu out of the layout: MenuHeight becomes 0 and Layout gives the client
  // the whole window.
  void SetMenuBar(QMenuBar* bar) {
    bar_ = bar;
    if (bar_) {
      bar_->setParent(this);
      bar_->show();
    }
    Layout();
  }
  // Example: a 320x240 window with a bar 22 high puts the bar at (0,0,320,22) and the client at
  // (0,22,320,218).
  void Layout() {
    int mh = MenuHeight();
    if (bar_) bar_->setGeometry(0, 0, width(), mh);
    client_->setGeometry(0, mh, width(), height() - mh);
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    Layout();
    QWidget::resizeEvent(e);
  }
  // The window manager's close button never closes the widget directly. The event is ignored and
  // Close runs the form's close sequence, which may hide, minimise, free or keep the window.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    GuardedCall([this] { form_->Close(); });
  }
  void changeEvent(QEvent* e) override {
    // The main window minimised or restored by the user is the application's.
    if (e->type() == QEvent::WindowStateChange && Application->MainForm() == form_)
      GuardedCall([this] {
        TNotifyEvent& event = isMinimized() ? Application->OnMinimize : Application->OnRestore;
        if (event) event(Application);
      });
    // Activate and Deactivate check active_, so a repeated notification of the same state fires no
    // second event.
    if (e->type() == QEvent::ActivationChange)
      GuardedCall([this] {
        if (isActiveWindow()) form_->Activate();
        else form_->Deactivate();
      });
    // The base handler still sees every event, after the form has been told.
    QWidget::changeEvent(e);
  }

private:
  TCustomForm* form_;
  QWidget* client_;
  QMenuBar* bar_ = nullptr;
};

// --- TCustomForm ---

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  // Starts hidden through TControl, not TCustomForm::SetVisible, so no OnShow, OnHide, hook or
  // window is involved. The 320x240 size stands until a layout or caller changes it, and the
  // destructor undoes AddForm.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

namespace {
// Declared ahead so BeforeDestruction can reach the going hook, which is defined further down.
std::function<void(TCustomForm&)>& FormGoingHook();
}  // namespace

// Runs at most once per form: the destructor calls it again, and destroyFired_ makes that call
// skip the hook and OnDestroy.
void TCustomForm::BeforeDestruction() {
  TWinControl::BeforeDestruction();
  if (destroyFired_) return;
  destroyFired_ = true;
  // Only a form still shown is reported here; a hidden one was already reported by
  // SetVisible(false).
  if (Visible() && FormGoingHook()) FormGoingHook()(*this);
  if (OnDestroy) GuardedCall([this] { OnDestroy(this); });
}

TCustomForm::~TCustomForm() {
  // A form deleted directly (not by its owner or Free), or whose construction failed, still
  // hears of it, but only as a form: handlers of the derived class it bound do not run.
  ReleaseHandlers();
  TCustomForm::BeforeDestruction();
  *lifetime_ = false;
  Screen->RemoveForm(this);
  // A form deleted inside its own ShowModal loop gets mrCancel, and that loop returns mrCancel
  // once it finds the lifetime pointer expired.
  if (modalLevel_) modalResult_ = mrCancel;
  DestroyComponents();
  // HideWindow runs while the form's members still exist, so a window that had the keyboard hands
  // it to its opener or the main form.
  if (WidgetCreated()) HideWindow();
}

namespace {
// A function-local static, so the hook exists however early a form is made or a hook is set.
std::function<void(TCustomForm&)>& FormLayoutHook() {
  static std::function<void(TCustomForm&)> hook;
  return hook;
}

std::function<void(TCustomForm&)>& FormGoingHook() {
  static std::function<void(TCustomForm&)> hook;
  return hook;
}
}  // namespace

// An empty function clears the hook, since each caller tests the hook before calling it.
void SetFormLayoutHook(std::function<void(TCustomForm&)> hook) { FormLayoutHook() = std::move(hook); }

void SetFormGoingHook(std::function<void(TCustomForm&)> hook) { FormGoingHook() = std::move(hook); }

// Order: the reader creates the controls and runs Loaded, which may already show the form (OnShow
// before OnCreate), then the layout hook, then OnCreate. If the reader throws, neither the hook
// nor OnCreate runs.
void TCustomForm::ReadForm() {
  ReadComponentRes(*this);
  if (FormLayoutHook()) FormLayoutHook()(*this);
  if (OnCreate) OnCreate(this);
}

// WA_DeleteOnClose is cleared so that closing the window cannot delete the widget under the form;
// closeEvent defers to Close instead.
QWidget* TCustomForm::CreateWidget(QWidget* parent) {
  EnsureGuiApplication();
  auto* w = new TFormWidget(this, parent);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  return w;
}

// The form's controls are placed in the client area below the menu bar, not in the window itself.
// The cast holds because CreateWidget always makes a TFormWidget.
QWidget* TCustomForm::ClientWidget() { return static_cast<TFormWidget*>(Widget())->Client(); }

namespace {

// What the caption and the borders of a window of the border style add to its client area in a
// layout: a layout gives a form's Width and Height with them, as the window was designed.
TPoint LayoutFrame(TFormBorderStyle style) {
  // Example: bsSizeable gives {8, 34}, so a layout Width 328 and Height 274 makes a 320x240 form.
  // bsSingle and bsDialog take the default {6, 32}.
  constexpr int caption = 26, toolCaption = 16, fixedBorder = 3, sizingBorder = 4;
  switch (style) {
    case bsNone: return {0, 0};
    case bsSizeable: return {2 * sizingBorder, caption + 2 * sizingBorder};
    case bsToolWindow: return {2 * fixedBorder, toolCaption + 2 * fixedBorder};
    case bsSizeToolWin: return {2 * sizingBorder, toolCaption + 2 * sizingBorder};
    default: return {2 * fixedBorder, caption + 2 * fixedBorder};
  }
}

}  // namespace

// Only the height loses the menu bar. Before the widget exists no bar is counted.
int TCustomForm::ClientHeight() const {
  int menu = WidgetCreated() ? static_cast<TFormWidget*>(ExistingWidget())->MenuHeight() : 0;
  return Height() - menu;
}

void TCustomForm::SetClientWidth(int v) {
  // While loading, a client size from the layout is only recorded. Loaded then sizes the form to
  // it exactly, instead of taking the layout frame off Width or Height.
  if (ComponentState() & csLoading) layoutClientSize_.X = v;
  else TWinControl::SetClientWidth(v);
}

void TCustomForm::SetClientHeight(int v) {
  if (ComponentState() & csLoading) layoutClientSize_.Y = v;
  else TWinControl::SetClientHeight(v);
}

void TCustomForm::InitWidget() {
  auto* w = static_cast<TFormWidget*>(ExistingWidget());
  // Flags first, so the window has its final kind before any child is set up.
  ApplyWindowFlags();
  // The window's font first: the menu bar and the controls are then made with it, not changed.
  ApplyFontAndColor();
  // The menu bar is made for this window and placed in it before the base class sets up the
  // controls.
  if (menu_) w->SetMenuBar(menu_->QtMenuBar(w));
  TWinControl::InitWidget();
}

// Tool and dialog styles replace the flag set and ignore BorderIcons. bsNone keeps Qt::Window and
// drops the frame. Other styles use CustomizeWindowHint so only the chosen buttons appear; for
// example, biSystemMenu|biMinimize gives close and minimise but no maximise button. Without a
// widget the setters only store their value, and the flags are applied at InitWidget or show.
void TCustomForm::ApplyWindowFlags() {
  if (!WidgetCreated()) return;
  QWidget* w = ExistingWidget();
  Qt::WindowFlags flags = Qt::Window;
  switch (borderStyle_) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case bsDialog: flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    default:
      flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
      if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if (borderIcons_ & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
      break;
  }
  if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  // setWindowFlags hides a shown window, so it is skipped when nothing changed and otherwise
  // followed by show().
  if (w->windowFlags() == flags) return;
  bool shown = w->isVisible();
  w->setWindowFlags(flags);
  if (shown) w->show();
}

void TCustomForm::TextChanged() {
  if (WidgetCreated()) ExistingWidget()->setWindowTitle(ToQ(text_));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle s) {
  borderStyle_ = s;
  ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle s) {
  formStyle_ = s;
  ApplyWindowFlags();
}

// A shown window answers from Qt, so a minimise or maximise by the user shows here. A hidden or
// uncreated one answers the stored state, which the next show uses.
TWindowState TCustomForm::WindowState() const {
  if (WidgetCreated() && ExistingWidget()->isVisible()) {
    auto st = ExistingWidget()->windowState();
    if (st & Qt::WindowMinimized) return wsMinimized;
    if (st & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
  }
  return windowState_;
}

// The state is always stored for the next show; only a visible window changes at once.
void TCustomForm::SetWindowState(TWindowState s) {
  windowState_ = s;
  if (!WidgetCreated() || !ExistingWidget()->isVisible()) return;
  QWidget* w = ExistingWidget();
  if (s == wsMinimized) w->showMinimized();
  else if (s == wsMaximized) w->showMaximized();
  else w->showNormal();
}

namespace {

// Gives the keys to the first control of the window's tab order, as a window that comes up
// with no control chosen does.
void FocusFirstControl(QWidget* window) {
  // Goes once round the focus chain from the window. It skips widgets without tab focus, hidden or
  // disabled ones, and those of another top-level window; if none qualifies, nothing gets the
  // focus.
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && w->window() == window) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

}  // namespace

void TCustomForm::SetVisible(bool visible) {
  // During loading the value is kept for Loaded, which shows the form once its controls are in
  // place.
  if (ComponentState() & csLoading) {
    visibleAfterLoad_ = visible;
    return;
  }
  if (visible == Visible()) return;
  if (visible) {
    QWidget* w = Widget();
    // Flags and placement are settled before the form counts as visible, and OnShow runs before
    // the Qt window appears.
    ApplyWindowFlags();
    PlaceOnFirstShow();
    TControl::SetVisible(true);
    DoShow();
    if (!Visible()) return;  // OnShow hid the form again
    // The opener is read before this window takes activation. A result of this form keeps the
    // previous opener; no active form clears it.
    if (auto* opener = dynamic_cast<TCustomForm*>(FindControl(QApplication::activeWindow())); opener != this) {
      opener_ = opener;
      openerAlive_ = opener ? opener->lifetime_ : std::weak_ptr<bool>();
    }
    if (windowState_ == wsMaximized) w->showMaximized();
    else if (windowState_ == wsMinimized) w->showMinimized();
    else w->show();
    // A chosen ActiveControl takes the focus. Otherwise a form other than the main one with
    // nothing focused yet focuses its first tab stop.
    if (activeControl_ && activeControl_->CanFocus()) activeControl_->SetFocus();
    else if (!w->focusWidget() && this != Application->MainForm()) FocusFirstControl(w);
  } else {
    // The going hook runs while the form still counts as visible and its window still shows.
    if (FormGoingHook()) FormGoingHook()(*this);
    TControl::SetVisible(false);
    if (WidgetCreated()) {
      HideWindow();
      if (modalLevel_ == 0) ExistingWidget()->setWindowModality(Qt::NonModal);  // see ShowInputModal
    }
    DoHide();
  }
}

// Checks activity before hide(), since hiding changes the active window.
void TCustomForm::HideWindow() {
  QWidget* w = ExistingWidget();
  const bool hadKeys = QApplication::activeWindow() == w;
  w->hide();
  if (!hadKeys) return;
  // opener_ is a raw pointer, so only the weak pointer tells whether that form still exists. A
  // hidden opener gives way to the main form, and the form itself, hidden forms and forms without
  // a widget are never activated.
  TCustomForm* to = openerAlive_.expired() ? nullptr : opener_;
  if (!to || !to->Visible()) to = Application->MainForm();
  if (to && to != this && to->Visible() && to->WidgetCreated()) to->ExistingWidget()->activateWindow();
}

void TCustomForm::Loaded() {
  // The layout's frame comes off while loading still holds the controls where the layout put
  // them, before the aligned ones fill the client area.
  const TPoint frame = LayoutFrame(borderStyle_);
  // Example: a bsSizeable layout with Width 328, Height 274 and no client size gives 320x240. With
  // ClientHeight 200 given, the height is 200 whatever Height said.
  SetBounds(Left(), Top(), layoutClientSize_.X >= 0 ? layoutClientSize_.X : Width() - frame.X,
            layoutClientSize_.Y >= 0 ? layoutClientSize_.Y : Height() - frame.Y);
  TWinControl::Loaded();
  if (visibleAfterLoad_) SetVisible(true);
}

// Placement happens on the first show only; later shows keep wherever the user or code put the
// form.
void TCustomForm::PlaceOnFirstShow() {
  if (placed_) return;
  placed_ = true;
  TRect area = Screen->WorkAreaRect();
  auto centerOver = [this](TRect r) {
    // Example: a 320x240 form centred over a work area of (0,0,1920,1040) goes to (800,400).
    SetBounds(r.Left + (r.Width() - Width()) / 2, r.Top + (r.Height() - Height()) / 2, Width(), Height());
  };
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter: centerOver(area); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* over = position_ == poMainFormCenter ? Application->MainForm() : dynamic_cast<TCustomForm*>(Owner());
      // The main or owner form is used only when it is visible and is not this form; otherwise the
      // form centres on the work area.
      if (over && over != this && over->Visible()) centerOver(over->BoundsRect());
      else centerOver(area);
      break;
    }
    default: {
      // A designed place keeps the window on the screen it starts on: a small screen moves it
      // and, where it can be resized, makes it smaller.
      const TRect r = BoundsRect();
      const TRect screen = Screen->WorkAreaAt({r.Left, r.Top});
      // A work area with no size leaves the designed place untouched.
      if (screen.Width() <= 0 || screen.Height() <= 0) break;
      const bool sizeable = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
      const int width = sizeable ? std::min(Width(), screen.Width()) : Width();
      const int height = sizeable ? std::min(Height(), screen.Height()) : Height();
      // Example: a 400-wide form at Left 1700 on a screen from 0 to 1920 moves to Left 1520. A
      // fixed-size form wider than the screen is put at screen.Left.
      const int left = std::max(screen.Left, std::min(r.Left, screen.Right - width));
      const int top = std::max(screen.Top, std::min(r.Top, screen.Bottom - height));
      if (left != r.Left || top != r.Top || width != Width() || height != Height()) SetBounds(left, top, width, height);
      break;
    }
  }
}

// Unlike SetVisible(true), this also raises and activates a form that was already visible.
void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (!WidgetCreated() || !Visible()) return;
  QWidget* w = ExistingWidget();
  if (QGuiApplication::platformName() == "offscreen") return;  // nothing to raise, and it says so loudly
  w->raise();
  w->activateWindow();
}

// Example: a frame geometry of 336x274 around a 320x240 geometry gives {16,34}. This form is tried
// first, then the main form; one with no frame in either direction is passed over.
TPoint TCustomForm::FrameSize() const {
  for (const TCustomForm* form : {this, static_cast<const TCustomForm*>(Application->MainForm())}) {
    if (!form || !form->WidgetCreated() || !form->Visible()) continue;
    const QWidget* w = form->ExistingWidget();
    const QSize extra = w->frameGeometry().size() - w->geometry().size();
    if (extra.width() > 0 || extra.height() > 0) return {extra.width(), extra.height()};
  }
  return {0, 0};
}

// Reads Qt's activation directly, not the active_ flag behind OnActivate.
bool TCustomForm::Active() const { return WidgetCreated() && ExistingWidget()->isActiveWindow(); }

// The first form up the ownership chain decides. A null source, or one owned by no form, is
// allowed. The walk starts at the owner, so a form asked about itself goes to the form that owns
// it.
bool CommandAllowedNow(TComponent* source) {
  for (TComponent* owner = source ? source->Owner() : nullptr; owner; owner = owner->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(owner)) return form->AllowCommand(source);
  return true;
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

TCloseAction TCustomForm::DoClose() {
  // An MDI child minimises by default and any other form hides; OnClose may change the action.
  TCloseAction action = formStyle_ == fsMDIChild ? caMinimize : caHide;
  if (OnClose) OnClose(this, action);
  return action;
}

void TCustomForm::Close() {
  // In a modal loop Close only sets mrCancel. The loop then asks CloseQuery and DoClose itself, so
  // they are not asked twice.
  if (modalLevel_ > 0) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = DoClose();
  if (action == caNone) return;
  // For the main form any action but caNone hides it and ends the application.
  if (Application->MainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    // caFree hides now and deletes after the current message, so callers further up the stack can
    // still use the form.
    case caFree: Hide(); Release(); break;
    default: break;
  }
}

void TCustomForm::ShowInputModal() {
  if (Visible()) return;
  // Modality is set before Show so the window comes up already blocking the others. Hiding resets
  // it when the form is not in ShowModal.
  Widget()->setWindowModality(Qt::ApplicationModal);
  Show();
}

int TCustomForm::ShowModal() {
  if (Visible() || modalLevel_ > 0 || !Enabled())
    throw EInvalidOperation("Cannot make a visible window modal");
  QWidget* w = Widget();
  w->setWindowModality(Qt::ApplicationModal);
  // A window opened from a stay-on-top one must not open behind it: it stays on top as well
  // while it is modal.
  QWidget* opener = QApplication::activeWindow();
  // Example: opened from a stay-on-top tool window, a plain form gets the stay-on-top flag until
  // finish clears it. A form that is itself stay-on-top is left alone.
  const bool aboveOpener = opener && opener != w && (opener->windowFlags() & Qt::WindowStaysOnTopHint) &&
                           !(w->windowFlags() & Qt::WindowStaysOnTopHint);
  modalResult_ = mrNone;
  ++modalLevel_;
  // Lets the loop and finish notice that the form was deleted while messages ran; then they touch
  // no member.
  std::weak_ptr<bool> alive = lifetime_;
  // The keyboard goes back where it was (the editor, say), not to the first control of the
  // window underneath.
  QPointer<QWidget> focused = QApplication::focusWidget();
  // Runs when the guard's block is left, by break, return or exception. It undoes modality and the
  // borrowed stay-on-top flag and gives the focus back.
  auto finish = [&] {
    if (alive.expired()) return;
    --modalLevel_;
    if (Visible()) Hide();
    if (WidgetCreated()) {
      ExistingWidget()->setWindowModality(Qt::NonModal);
      if (aboveOpener) ExistingWidget()->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    if (focused && focused->isVisible() && focused->isEnabled()) {
      focused->activateWindow();
      focused->setFocus(Qt::OtherFocusReason);
    }
  };
  {
    const ScopeExit finishing(finish);
    Show();
    if (aboveOpener) {  // after Show, which sets the form's own flags
      w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      w->show();
      BringToFront();
    }
    for (;;) {
      // Messages are handled only while no result is set, so a ModalResult set by OnShow is acted
      // on at once.
      if (modalResult_ == mrNone) Application->HandleMessage();
      if (alive.expired()) return mrCancel;
      // An application that is terminating ends the loop as a cancel.
      if (modalResult_ == mrNone && Application->Terminated()) modalResult_ = mrCancel;
      if (modalResult_ == mrNone) continue;
      // Ending the loop goes through the close sequence; caNone keeps the form open.
      TCloseAction action = CloseQuery() ? DoClose() : caNone;
      if (action == caNone) {
        modalResult_ = mrNone;
        continue;
      }
      // Deletion is deferred, so finish and the return below still read a live form.
      if (action == caFree) Release();
      break;
    }
  }
  return modalResult_;
}

// If the form is deleted before the timer fires, alive has expired and the timer does nothing. So
// a second Release finds the form gone.
void TCustomForm::Release() {
  std::weak_ptr<bool> alive = lifetime_;
  QTimer::singleShot(0, [this, alive] {
    if (!alive.expired()) delete this;
  });
}

// Free notifications make Notification clear the pointer when the control is freed. Focus moves at
// once only on a shown, loaded form; otherwise SetVisible focuses the control when the form is
// shown.
void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  if (activeControl_) activeControl_->RemoveFreeNotification(this);
  activeControl_ = control;
  if (control) {
    control->FreeNotification(this);
    if (Visible() && !(ComponentState() & csLoading) && control->CanFocus() && !control->Focused()) control->SetFocus();
  }
}

// Like SetActiveControl but never moves the focus, since the control already has it.
void TCustomForm::FocusChanged(TWinControl* control) {
  if (control == activeControl_) return;
  if (activeControl_) activeControl_->RemoveFreeNotification(this);
  activeControl_ = control;
  if (control) control->FreeNotification(this);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu_) menu_->RemoveFreeNotification(this);
  menu_ = menu;
  if (menu) menu->FreeNotification(this);
  if (WidgetCreated()) {
    auto* w = static_cast<TFormWidget*>(ExistingWidget());
    w->SetMenuBar(menu ? menu->QtMenuBar(w) : nullptr);
    // The client area changed height with the bar, so the aligned controls are placed again.
    Realign();
  }
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == activeControl_) activeControl_ = nullptr;
  if (component == menu_) {
    menu_ = nullptr;
    // While the form is being destroyed its bar is left alone.
    if (WidgetCreated() && !(ComponentState() & csDestroying)) static_cast<TFormWidget*>(ExistingWidget())->SetMenuBar(nullptr);
  }
}

namespace {

// Every button on the form, in the order of the controls.
void CollectButtons(TWinControl* parent, std::vector<TButton*>& out) {
  // Depth first in control order, and a button is also searched as a parent. So buttons in a panel
  // come before any button placed after that panel.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c)) out.push_back(b);
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectButtons(w, out);
  }
}

// Every ancestor must be visible, except forms (a button of a hidden form still counts), and every
// ancestor must be enabled.
bool Usable(TButton* b) {
  for (TControl* c = b; c; c = c->Parent())
    if (!c->Visible() && !dynamic_cast<TCustomForm*>(c)) return false;
  for (TControl* c = b; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

}  // namespace

bool TCustomForm::DialogKey(uint16_t key, TShiftState shift) {
  // Enter or Esc with Alt or Ctrl is left to others.
  if (shift & (ssAlt | ssCtrl)) return false;
  std::vector<TButton*> buttons;
  CollectButtons(this, buttons);
  if (key == VK_RETURN) {
    // A focused button takes Enter itself; otherwise the default button does.
    for (TButton* b : buttons)
      if (b == activeControl_ && b->Focused() && Usable(b)) {
        b->Click();
        return true;
      }
    for (TButton* b : buttons)
      if (b->Default() && Usable(b)) {
        b->Click();
        return true;
      }
  } else if (key == VK_ESCAPE) {
    for (TButton* b : buttons)
      if (b->Cancel() && Usable(b)) {
        b->Click();
        return true;
      }
    // Without a Cancel button Esc closes the window all the same (a modal one answers Cancel):
    // any window but the main one, a window inside another and a borderless note.
    if (Modal() || (this != Application->MainForm() && !Parent() && borderStyle_ != bsNone)) {
      Close();
      return true;
    }
  }
  return false;
}

bool TCustomForm::IsShortCut(TShortCut shortCut) {
  if (OnShortCut) {
    bool handled = false;
    // The key is the shortcut's low twelve bits, and each modifier bit becomes its TShiftState
    // flag. A handler that sets Handled stops the search.
    OnShortCut(this, uint16_t(shortCut & 0x0FFF), ((shortCut & scShift) ? ssShift : 0) | ((shortCut & scCtrl) ? ssCtrl : 0) |
                                                      ((shortCut & scAlt) ? ssAlt : 0), handled);
    if (handled) return true;
  }
  if (menu_ && menu_->IsShortCut(shortCut)) return true;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TActionList*>(Components(i)); list && list->IsShortCut(shortCut)) return true;
  return false;
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

// Repeated activation without a deactivation in between fires OnActivate only once.
void TCustomForm::Activate() {
  if (active_) return;
  active_ = true;
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (!active_) return;
  active_ = false;
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// --- TForm ---

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}
