/*
 * Draws and drives a graphic push button that shows a glyph from a strip next to its caption, can
 * toggle within a group of sibling buttons, and can open a drop-down menu. ButtonContentLayout
 * works out where the glyph and the text go. Paint measures the caption, calls
 * ButtonContentLayout, then draws the frame, glyph and text according to state_. The mouse
 * handlers, the Space handling in WndProc and the group setters move state_ between up, mouse-in,
 * down, exclusive and disabled, and each change calls Invalidate so that Paint redraws. Buttons in
 * a group find each other only through their parent's control list; when a button goes down it
 * calls GroupChanged on each sibling.
 */
#include "components/glyph_button.h"

#include <algorithm>

#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/menus.h"

// Lists the properties and events by name, each with its getter and setter; the Layout names
// follow the order of TButtonLayout's values.
QM_CLASS_INFO(TGlyphButton, TGraphicControl, [](TClassBuilder<TGlyphButton>& b) {
  using C = TGlyphButton;
  b.Object("Glyph", &C::Glyph)
      .Integer("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs)
      .Enum<TButtonLayout>("Layout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, &C::Layout,
                           &C::SetLayout)
      .Integer("Margin", &C::Margin, &C::SetMargin)
      .Integer("Spacing", &C::Spacing, &C::SetSpacing)
      .Integer("GroupIndex", &C::GroupIndex, &C::SetGroupIndex)
      .Boolean("Down", &C::Down, &C::SetDown)
      .Boolean("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp)
      .Boolean("Flat", &C::Flat, &C::SetFlat)
      .Component<TPopupMenu>("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu)
      .Event("OnMouseEnter", &C::OnMouseEnter)
      .Event("OnMouseExit", &C::OnMouseExit);
})

TButtonContent ButtonContentLayout(const TRect& r, int glyphW, int glyphH, int textW, int textH, TButtonLayout layout,
                                   int margin, int spacing) {
  // Left and right layouts place the glyph and text side by side, so their widths add and the
  // height is the larger of the two; top and bottom layouts do the reverse.
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  // The gap is dropped when either part has zero width, so a glyph-only button has no stray gap:
  // glyphW 16, textW 0 and spacing 4 give totalW 16, not 20.
  if (glyphW == 0 || textW == 0) spacing = 0;
  const int totalW = horizontal ? glyphW + spacing + textW : std::max(glyphW, textW);
  const int totalH = horizontal ? std::max(glyphH, textH) : glyphH + spacing + textH;
  // Starts with the block centred: r 100 wide and totalW 60 give x = r.Left + 20. Integer division
  // puts an odd leftover pixel after the content.
  int x = r.Left + (r.Width() - totalW) / 2, y = r.Top + (r.Height() - totalH) / 2;
  // Margin -1, the only negative value SetMargin accepts, keeps the block centred; otherwise the
  // block is pinned margin pixels from the edge the glyph faces. For blGlyphRight with r.Right
  // 100, margin 2 and totalW 60, x is 38.
  if (margin >= 0) {
    if (layout == blGlyphLeft) x = r.Left + margin;
    else if (layout == blGlyphRight) x = r.Right - margin - totalW;
    else if (layout == blGlyphTop) y = r.Top + margin;
    else y = r.Bottom - margin - totalH;
  }
  TButtonContent c;
  // Along the layout axis each part follows the other; across that axis each part is centred on
  // its own size. A 16-high glyph and 13-high text in a 22-high rect get tops r.Top+3 and r.Top+4.
  switch (layout) {
    case blGlyphLeft:
      c.Glyph = {x, r.Top + (r.Height() - glyphH) / 2};
      c.Text = Bounds(x + glyphW + spacing, r.Top + (r.Height() - textH) / 2, textW, textH);
      break;
    case blGlyphRight:
      c.Text = Bounds(x, r.Top + (r.Height() - textH) / 2, textW, textH);
      c.Glyph = {x + textW + spacing, r.Top + (r.Height() - glyphH) / 2};
      break;
    case blGlyphTop:
      c.Glyph = {r.Left + (r.Width() - glyphW) / 2, y};
      c.Text = Bounds(r.Left + (r.Width() - textW) / 2, y + glyphH + spacing, textW, textH);
      break;
    case blGlyphBottom:
      c.Text = Bounds(r.Left + (r.Width() - textW) / 2, y, textW, textH);
      c.Glyph = {r.Left + (r.Width() - glyphW) / 2, y + textH + spacing};
      break;
  }
  return c;
}

TGlyphButton::TGlyphButton(TComponent* owner) : TGraphicControl(owner) {
  // Default size is 23 by 22 pixels.
  SetBounds(0, 0, 23, 22);
  SetTabReach(true);  // Space presses it, as a click does
}

// Detaching through the setter also removes the free notification the menu holds for this button.
TGlyphButton::~TGlyphButton() { SetDropdownMenu(nullptr); }

void TGlyphButton::SetGlyph(const TBitmap& bitmap) {
  glyph_.SetGlyph(bitmap);
  Invalidate();
}

void TGlyphButton::SetNumGlyphs(int v) {
  glyph_.SetNumGlyphs(v);
  Invalidate();
}

void TGlyphButton::SetLayout(TButtonLayout v) {
  layout_ = v;
  Invalidate();
}

void TGlyphButton::SetMargin(int v) {
  // Values below -1 are rejected by an exception before any field changes.
  if (v < -1) throw EInvalidOperation("Margin must be -1 or more");
  margin_ = v;
  Invalidate();
}

void TGlyphButton::SetSpacing(int v) {
  spacing_ = v;
  Invalidate();
}

void TGlyphButton::SetFlat(bool v) {
  flat_ = v;
  Invalidate();
}

void TGlyphButton::SetDropdownMenu(TPopupMenu* menu) {
  // The free notification moves from the old menu to the new one, so Notification can clear menu_
  // when that menu is freed.
  if (menu_) menu_->RemoveFreeNotification(this);
  menu_ = menu;
  if (menu_) menu_->FreeNotification(this);
  Invalidate();
}

void TGlyphButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Stops ShowMenu and Click from reaching a menu that has been destroyed.
  if (operation == TOperation::opRemove && component == menu_) menu_ = nullptr;
}

void TGlyphButton::SetGroupIndex(int v) {
  groupIndex_ = v;
  // A button outside any group cannot stay down.
  if (groupIndex_ == 0) down_ = false;
  // If this button is down, any down sibling with the new index goes up. Siblings also take on
  // this button's AllowAllUp.
  NotifyGroup();
}

void TGlyphButton::SetAllowAllUp(bool v) {
  allowAllUp_ = v;
  NotifyGroup();
}

void TGlyphButton::SetDown(bool v) {
  if (groupIndex_ == 0) v = false;
  // Setting the value the button already has returns without a redraw or notification.
  if (v == down_) return;
  if (down_ && !allowAllUp_) return;  // the down button of a group stays down
  down_ = v;
  // A down button draws as exclusive. A button going up draws as up, or as disabled if it is
  // disabled.
  state_ = v ? bsExclusive : (Enabled() ? bsUp : bsDisabled);
  Invalidate();
  // Only going down is broadcast; siblings then release through GroupChanged.
  if (v) NotifyGroup();
}

void TGlyphButton::NotifyGroup() {
  // Group index 0 means no group, and a button without a parent has no siblings.
  if (groupIndex_ == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* other = dynamic_cast<TGlyphButton*>(Parent()->Controls(i)); other && other != this)
      other->GroupChanged(this);
}

void TGlyphButton::GroupChanged(TGlyphButton* sender) {
  if (sender->groupIndex_ != groupIndex_) return;
  // This is what keeps a group exclusive: a down sibling is released when another button goes
  // down. Its state is reset directly, so its own SetDown rules are not applied.
  if (sender->down_ && down_) {
    down_ = false;
    state_ = Enabled() ? bsUp : bsDisabled;
    Invalidate();
  }
  // AllowAllUp is copied from the sender to each sibling with the same index.
  allowAllUp_ = sender->allowAllUp_;
}

void TGlyphButton::EnabledChanged() {
  TGraphicControl::EnabledChanged();
  // The state is worked out again from down_ and enablement. mouseIn_ is cleared so a button that
  // is enabled again stays unlit until the mouse enters.
  state_ = Enabled() ? (down_ ? bsExclusive : bsUp) : bsDisabled;
  if (!Enabled()) mouseIn_ = false;
  Invalidate();
}

void TGlyphButton::WndProc(TMessage& message) {
  // Enter and leave messages update the hover state and then still reach the base WndProc.
  if (message.Msg == CM_MOUSEENTER) MouseEnter();
  else if (message.Msg == CM_MOUSELEAVE) MouseExit();
  else if ((message.Msg == WM_KEYDOWN || message.Msg == WM_KEYUP) && message.WParam == VK_SPACE &&
           !(message.LParam & (ssShift | ssCtrl | ssAlt))) {
    // Space with no Shift, Ctrl or Alt is consumed. WParam is zeroed and the base handler is
    // skipped for both key-down and key-up, but only key-down acts, so one keystroke fires once.
    message.WParam = 0;
    if (message.Msg == WM_KEYUP) return;
    // With a menu, Space opens it. Without one, Press toggles a grouped button and then clicks.
    if (menu_) ShowMenu();
    else Press();
    return;
  }
  TGraphicControl::WndProc(message);
}

void TGlyphButton::MouseEnter() {
  // An inactive application lights nothing up.
  if (mouseIn_ || !Enabled() || !Application->Active()) return;
  mouseIn_ = true;
  // Only an up button lights up; down, exclusive and disabled buttons keep their look.
  if (state_ == bsUp) state_ = bsMouseIn;
  Invalidate();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TGlyphButton::MouseExit() {
  if (!mouseIn_) return;
  mouseIn_ = false;
  if (state_ == bsMouseIn) state_ = bsUp;
  Invalidate();
  if (OnMouseExit) OnMouseExit(this);
}

// By default the whole button counts as the menu part when a menu is set, and x is ignored;
// overrides can narrow it to an arrow area.
bool TGlyphButton::InMenuPart(int) const { return menu_ != nullptr; }

TPoint TGlyphButton::MenuPoint(bool& alignRight) const {
  alignRight = false;
  // Opens below the bottom-left corner, left aligned. The const_cast is there because
  // ClientToScreen is called on a const object.
  return const_cast<TGlyphButton*>(this)->ClientToScreen(Point(0, Height()));
}

void TGlyphButton::ShowMenu() {
  if (!menu_) return;
  bool right = false;
  const TPoint p = MenuPoint(right);
  // The menu's own alignment is saved and restored around Popup, so this button's choice does not
  // stay on a shared menu.
  const TPopupAlignment saved = menu_->Alignment();
  menu_->SetAlignment(right ? TPopupAlignment::paRight : TPopupAlignment::paLeft);
  // Records this button as the menu's popup component before it opens.
  menu_->SetPopupComponent(this);
  Application->SetHint("");
  menu_->Popup(p.X, p.Y);
  menu_->SetAlignment(saved);
}

void TGlyphButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // A press that arrives without an earlier enter message still lights the button and fires
  // OnMouseEnter first.
  if (!mouseIn_) MouseEnter();
  pressedInMenu_ = InMenuPart(x);
  // A button that is already down keeps its exclusive look while pressed.
  if (!down_) state_ = bsDown;
  Invalidate();
  if (pressedInMenu_) {
    // The menu opens on the press; the press ends there.
    Click();
    // The state goes back at once. dragging_ stays false, so MouseMove and MouseUp ignore the rest
    // of this press.
    state_ = down_ ? bsExclusive : (mouseIn_ ? bsMouseIn : bsUp);
    pressedInMenu_ = false;
    Invalidate();
    return;
  }
  // Marks a press that MouseMove tracks and MouseUp finishes.
  dragging_ = true;
}

void TGlyphButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!dragging_) return;
  const bool inside = ClientRect().Contains(Point(x, y));
  // While the button is held, moving outside draws it up and moving back in draws it pressed; a
  // down button stays exclusive throughout.
  const TButtonState s = down_ ? bsExclusive : inside ? bsDown : bsUp;
  if (s != state_) {
    state_ = s;
    Invalidate();
  }
}

void TGlyphButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (button != mbLeft || !dragging_) return;
  dragging_ = false;
  const bool inside = ClientRect().Contains(Point(x, y));
  // A release inside toggles a grouped button. A release outside cancels the press: no toggle and
  // no Click.
  if (inside && groupIndex_ != 0) SetDown(!down_);
  state_ = down_ ? bsExclusive : (mouseIn_ ? bsMouseIn : bsUp);
  if (!Enabled()) state_ = bsDisabled;
  Invalidate();
  // ClickOnMouseUp returns false, so this is the only click a mouse press produces, and only for a
  // release inside.
  if (inside) Click();
}

void TGlyphButton::Click() {
  // With a menu a click opens it, unless the button has an arrow part of its own and the
  // press was elsewhere.
  if (menu_ && (pressedInMenu_ || InMenuPart(-1))) {
    ShowMenu();
    return;
  }
  TGraphicControl::Click();
}

void TGlyphButton::Press() {
  // The toggle comes first, so Click handlers already see the new Down value.
  if (groupIndex_ != 0) SetDown(!down_);
  Click();
}

bool TGlyphButton::ShowsEnabled() const {
  // Walks up the parent chain; any disabled ancestor makes the button draw disabled even when its
  // own Enabled() is true.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

void TGlyphButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ButtonRect();
  const bool pressed = state_ == bsDown || state_ == bsExclusive;
  // A flat button draws a frame only while pressed, or while hovered and not disabled; a non-flat
  // button always draws one.
  const bool framed = !flat_ || pressed || (mouseIn_ && state_ != bsDisabled);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  TRect inner = r;
  // Draws a raised frame normally and a sunken one when pressed, with the shadow and highlight
  // colours swapped.
  if (framed) Frame3D(*c, inner, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow, 1);
  // Pressed content shifts one pixel right and down to look pushed in.
  if (pressed) {
    inner.Left += 1;
    inner.Top += 1;
  }
  const std::string caption = ShowsText() ? StripHotkey(Caption()) : std::string();
  const bool glyph = ShowsGlyph() && !glyph_.Empty();
  const unsigned textFlags = WrapsText() ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE;
  int tw = 0, th = 0;
  if (!caption.empty() && WrapsText()) {
    // Measured with word breaks in the room the glyph leaves beside it.
    const bool beside = glyph && (layout_ == blGlyphLeft || layout_ == blGlyphRight);
    // The wrap width is the inner width minus 4, minus the glyph and gap when they sit beside the
    // text, and never less than 1. With inner 100, glyph 16 and spacing 4, the width is 76.
    TRect measure = Rect(0, 0, std::max(1, inner.Width() - 4 - (beside ? glyph_.GlyphWidth() + spacing_ : 0)), 0);
    // DT_CALCRECT only measures: measure comes back sized to the wrapped text, and nothing is
    // drawn.
    c->DrawText(caption, measure, textFlags | DT_CALCRECT);
    tw = measure.Width();
    th = measure.Height();
  } else if (!caption.empty()) {
    tw = c->TextWidth(caption);
    th = c->TextHeight(caption);
  }
  // A hidden or empty glyph is passed as zero size, so ButtonContentLayout reserves neither its
  // room nor the gap.
  const TButtonContent content =
      ButtonContentLayout(inner, glyph ? glyph_.GlyphWidth() : 0, glyph ? glyph_.GlyphHeight() : 0, tw, th, layout_,
                          margin_, spacing_);
  // A button on a disabled toolbar or dock shows disabled too.
  const bool enabled = ShowsEnabled();
  // A disabled button or disabled ancestor makes the glyph draw its disabled image, whatever
  // state_ holds.
  if (glyph) glyph_.Draw(*c, content.Glyph.X, content.Glyph.Y, enabled ? state_ : bsDisabled);
  if (!caption.empty()) {
    c->Brush()->SetStyle(bsClear);
    TRect text = content.Text;
    // Disabled text is drawn twice: a highlight copy one pixel down and right, then
    // shadow-coloured text over it, giving an embossed look.
    if (!enabled) {
      c->Font()->SetColor(clBtnHighlight);
      TRect shadow = Bounds(text.Left + 1, text.Top + 1, text.Width(), text.Height());
      c->DrawText(caption, shadow, textFlags);
      c->Font()->SetColor(clBtnShadow);
    } else {
      c->Font()->SetColor(Font() ? Font()->Color() : clBtnText);
    }
    c->DrawText(caption, text, textFlags);
    // The brush goes back to solid after the transparent text drawing.
    c->Brush()->SetStyle(bsSolid);
  }
  // The focus rectangle sits 2 pixels inside the content area.
  if (HasFocus()) c->DrawFocusRect(Rect(inner.Left + 2, inner.Top + 2, inner.Right - 2, inner.Bottom - 2));
}
