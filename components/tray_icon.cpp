/*
 * Shows one icon in the desktop tray through a backend object made by CreateSystemTray, and turns
 * the tray's activations into the component's mouse events. Several flags decide what happens.
 * wanted_ records that the icon should be shown, shown_ records that the backend accepted it, and
 * iconVisible_ mirrors shown_ outside loading. iconDrawn_ and iconChanged_ delay drawing the icon
 * and giving it to the backend. Property setters end in ModifyIcon, which always sends the tip but
 * sends the picture only while the icon is shown. The constructor chains into
 * Application->OnMinimize, and the destructor puts the earlier handler back.
 */
#include "components/tray_icon.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/image_list.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/desktop/system_tray.h"
#include "platform/gui/timer.h"

// Registers the streamed properties by name with their getters and setters. Icon has a getter
// only, so its bitmap is reached through Icon(), which marks it changed.
QM_CLASS_INFO(TTrayIcon, TComponent, [](TClassBuilder<TTrayIcon>& b) {
  using C = TTrayIcon;
  b.Object("Icon", &C::Icon)
      .Boolean("IconVisible", &C::IconVisible, &C::SetIconVisible)
      .String("Hint", &C::Hint, &C::SetHint)
      .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint)
      .Boolean("Enabled", &C::Enabled, &C::SetEnabled)
      .Component<TImageList>("IconList", &C::IconList, &C::SetIconList)
      .Integer("IconIndex", &C::IconIndex, &C::SetIconIndex)
      .Boolean("CycleIcons", &C::CycleIcons, &C::SetCycleIcons)
      .Integer("CycleInterval", &C::CycleInterval, &C::SetCycleInterval)
      .Component<TPopupMenu>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
      .Boolean("LeftPopup", &C::LeftPopup, &C::SetLeftPopup)
      .Boolean("StartMinimized", &C::StartMinimized, &C::SetStartMinimized)
      .Boolean("MinimizeToTray", &C::MinimizeToTray, &C::SetMinimizeToTray)
      .Event("OnClick", &C::OnClick)
      .Event("OnDblClick", &C::OnDblClick)
      .Event("OnMouseDown", &C::OnMouseDown)
      .Event("OnMouseUp", &C::OnMouseUp)
      .Event("OnMouseMove", &C::OnMouseMove)
      .Event("OnCycle", &C::OnCycle);
})

std::string TrayTip(const std::string& hint, bool showHint) {
  // Without ShowHint the tip is empty. Otherwise a 100-character hint keeps its first 63
  // characters, and a 10-character hint stays whole.
  if (!showHint) return {};
  return hint.substr(0, std::min<size_t>(hint.size(), kTrayTipLength));
}

namespace {

// The program's icon: a "Q" on a blue square.
void DrawProgramIcon(TBitmap& b) {
  // The brush is cleared before DrawText so the letter gets no filled box behind it, then set back
  // to solid so later fills on this canvas are solid again.
  b.SetSize(32, 32);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(RGB(0x30, 0x60, 0xB0));
  c->FillRect(Rect(0, 0, 32, 32));
  c->Font()->SetColor(clWhite);
  c->Font()->SetSize(18);
  c->Font()->SetStyle(fsBold);
  c->Brush()->SetStyle(bsClear);
  TRect r = Rect(0, 0, 32, 32);
  c->DrawText("Q", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace

// The backend callbacks capture this, so they must be bound again whenever the backend is
// replaced, as SetBackend does.
TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner), backend_(CreateSystemTray()) {
  backend_->OnActivated = [this](TTrayActivation how) { Activated(how); };
  backend_->OnAvailable = [this] { TaskbarCreated(); };
  // The timer stays off until CycleIcons switches it on.
  timer_ = new TTimer(this);
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](TObject*) { CycleTick(); };
  if (Application) {
    previousOnMinimize_ = Application->OnMinimize;
    // The earlier handler runs first, then the tray's own minimise step.
    Application->OnMinimize = [this](TObject* sender) {
      if (previousOnMinimize_) previousOnMinimize_(sender);
      ApplicationMinimized();
    };
  }
}

// Clearing the list and the menu removes this component's free notifications from them.
TTrayIcon::~TTrayIcon() {
  if (shown_) backend_->Hide();
  if (Application) Application->OnMinimize = previousOnMinimize_;
  SetIconList(nullptr);
  SetPopupMenu(nullptr);
}

// iconChanged_ is set so the new backend is given the picture on its first push even if icon_ did
// not change. The icon is shown again only if it was wanted, and not while loading, because Loaded
// does that.
void TTrayIcon::SetBackend(std::unique_ptr<TTrayBackend> backend) {
  if (shown_) backend_->Hide();
  shown_ = false;
  backend_ = std::move(backend);
  iconChanged_ = true;
  backend_->OnActivated = [this](TTrayActivation how) { Activated(how); };
  backend_->OnAvailable = [this] { TaskbarCreated(); };
  if (wanted_ && !(ComponentState() & csLoading)) ShowIcon();
}

// While loading, SetIconVisible only records the value. Calling it here with the recorded value
// shows or hides the icon for real.
void TTrayIcon::Loaded() {
  TComponent::Loaded();
  if (startMinimized_ && Application) Application->SetShowMainForm(false);
  SetIconVisible(iconVisible_);
}

void TTrayIcon::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clearing the pointers on removal keeps later calls from using a freed list or menu.
  if (operation != TOperation::opRemove) return;
  if (component == iconList_) iconList_ = nullptr;
  if (component == popupMenu_) popupMenu_ = nullptr;
}

TBitmap* TTrayIcon::Icon() {
  // The caller may draw on it: the tray is given it again.
  if (!iconDrawn_) DrawProgramIcon(icon_);
  // Every call marks the icon changed, so the next push sends it again even if the caller drew
  // nothing.
  IconChanged();
  return &icon_;
}

void TTrayIcon::IconChanged() {
  // Setting iconDrawn_ keeps PushIcon from drawing the program's icon over a replaced picture.
  iconDrawn_ = true;
  iconChanged_ = true;
}

void TTrayIcon::PushIcon() {
  if (!iconDrawn_) DrawProgramIcon(icon_);
  iconDrawn_ = true;
  // Clearing iconChanged_ after sending keeps each later ModifyIcon from sending the same picture
  // again.
  if (!iconChanged_) return;
  backend_->SetIcon(icon_);
  iconChanged_ = false;
}

void TTrayIcon::SetIcon(const TBitmap& icon) {
  icon_.Assign(icon);
  IconChanged();
  ModifyIcon();
}

void TTrayIcon::SetHint(const std::string& v) {
  hint_ = v;
  ModifyIcon();
}

void TTrayIcon::SetShowHint(bool v) {
  showHint_ = v;
  ModifyIcon();
}

void TTrayIcon::SetIconVisible(bool v) {
  if (ComponentState() & csLoading) {
    // wanted_ is set along with iconVisible_ so SetBackend and Loaded know whether to show the
    // icon.
    iconVisible_ = wanted_ = v;
    return;
  }
  if (v) ShowIcon();
  else HideIcon();
}

bool TTrayIcon::ShowIcon() {
  // wanted_ stays true even if Show fails, so TaskbarCreated shows the icon once a tray appears.
  // PushIcon comes first because ModifyIcon skips the picture while shown_ is still false.
  wanted_ = true;
  PushIcon();
  ModifyIcon();
  shown_ = backend_->Show();
  iconVisible_ = shown_;  // no tray: the icon is not visible, and says so
  return shown_;
}

bool TTrayIcon::HideIcon() {
  backend_->Hide();
  shown_ = false;
  // Clearing wanted_ keeps a newly started tray from bringing the icon back.
  iconVisible_ = wanted_ = false;
  return true;
}

bool TTrayIcon::ModifyIcon() {
  // A hidden icon's picture is converted only when it is shown.
  if (shown_) PushIcon();
  // The tip is sent even while the icon is hidden.
  backend_->SetToolTip(TrayTip(hint_, showHint_));
  return shown_;
}

void TTrayIcon::TaskbarCreated() {
  if (wanted_) ShowIcon();
}

void TTrayIcon::SetIconList(TImageList* list) {
  if (iconList_) iconList_->RemoveFreeNotification(this);
  iconList_ = list;
  if (iconList_) iconList_->FreeNotification(this);
  // With no list or an empty list, SetIconIndex only zeroes the index and icon_ keeps its picture.
  iconIndex_ = 0;
  SetIconIndex(0);
}

void TTrayIcon::SetIconIndex(int v) {
  if (!iconList_ || iconList_->Count() == 0) {
    iconIndex_ = 0;
    return;
  }
  // With 4 images, an index of 7 gives 3 and an index of -2 gives 0.
  iconIndex_ = std::clamp(v, 0, iconList_->Count() - 1);  // past the end: the last image
  iconList_->GetBitmap(iconIndex_, icon_);
  IconChanged();
  ModifyIcon();
}

void TTrayIcon::SetCycleIcons(bool v) {
  cycleIcons_ = v;
  // The cycle starts from image 0.
  if (v) SetIconIndex(0);
  timer_->SetEnabled(v);
}

int TTrayIcon::CycleInterval() const { return int(timer_->Interval()); }
// A negative interval becomes 0, so -5 gives 0.
void TTrayIcon::SetCycleInterval(int v) { timer_->SetInterval(unsigned(std::max(0, v))); }

void TTrayIcon::CycleTick() {
  if (!iconList_ || iconList_->Count() == 0) return;
  // The image at iconIndex_ is shown and the following index is stored. With 3 images and index 2,
  // image 2 is shown and next becomes 0. After SetCycleIcons(true), the first tick shows image 0
  // again.
  const int next = iconIndex_ + 1 >= iconList_->Count() ? 0 : iconIndex_ + 1;
  iconList_->GetBitmap(iconIndex_, icon_);
  IconChanged();
  // OnCycle gets the index of the image the next tick will show, before the tray is updated.
  if (OnCycle) OnCycle(this, next);
  ModifyIcon();
  iconIndex_ = next;
}

void TTrayIcon::SetPopupMenu(TPopupMenu* menu) {
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = menu;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TTrayIcon::ShowPopup() {
  // Nothing pops up unless the menu has AutoPopup. Setting PopupComponent lets the menu's handlers
  // find this component.
  if (!popupMenu_ || !popupMenu_->AutoPopup()) return;
  popupMenu_->SetPopupComponent(this);
  const TPoint p = CursorPos();
  popupMenu_->Popup(p.X, p.Y);
}

void TTrayIcon::IconMessage(unsigned msg) {
  // Disabled icons drop every message. The mouse events always get 0 for the coordinates.
  if (!enabled_) return;
  switch (msg) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, 0, 0, 0);
      break;
    case WM_LBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbLeft, ssLeft, 0, 0);
      // clicked_ pairs a left down with the next left up, so OnClick fires only for a press this
      // component saw.
      clicked_ = true;
      if (leftPopup_) ShowPopup();
      break;
    case WM_LBUTTONUP:
      if (clicked_) {
        clicked_ = false;
        if (OnClick) OnClick(this);
      }
      if (OnMouseUp) OnMouseUp(this, mbLeft, 0, 0, 0);
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(this);
      // The double-click runs the menu's first default item, but not when the left button opens
      // the menu.
      if (popupMenu_ && popupMenu_->AutoPopup() && !leftPopup_) {
        for (int i = 0; i < popupMenu_->Items()->Count(); ++i)
          if (TMenuItem* item = popupMenu_->Items()->Items(i); item->Default()) {
            item->Click();
            break;
          }
      }
      break;
    case WM_RBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbRight, ssRight, 0, 0);
      ShowPopup();
      break;
    case WM_RBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbRight, 0, 0, 0);
      break;
    case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbMiddle, ssMiddle, 0, 0);
      break;
    case WM_MBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbMiddle, 0, 0, 0);
      break;
    default: break;
  }
}

void TTrayIcon::Activated(TTrayActivation how) {
  // The tray reports whole activations: each becomes the button messages it stands for.
  switch (how) {
    // A trigger gives a left down then up, so OnClick fires, and with LeftPopup the menu opens.
    case TTrayActivation::Trigger: IconMessage(WM_LBUTTONDOWN); IconMessage(WM_LBUTTONUP); break;
    case TTrayActivation::DoubleClick: IconMessage(WM_LBUTTONDBLCLK); break;
    case TTrayActivation::MiddleClick: IconMessage(WM_MBUTTONDOWN); IconMessage(WM_MBUTTONUP); break;
    case TTrayActivation::Context: IconMessage(WM_RBUTTONDOWN); IconMessage(WM_RBUTTONUP); break;
  }
}

void TTrayIcon::ShowMainForm() {
  if (!Application || !Application->MainForm()) return;
  // The application is restored before the form is shown.
  Application->Restore();
  Application->MainForm()->Show();
}

void TTrayIcon::HideMainForm() {
  if (Application && Application->MainForm()) Application->MainForm()->Hide();
}

void TTrayIcon::ApplicationMinimized() {
  // Only with an icon in the tray is the window hidden: otherwise nothing would bring it back.
  if (minimizeToTray_ && ShowIcon()) HideMainForm();
}
