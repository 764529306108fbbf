/*
 * Lets the user drag a thin bar between two sibling controls and, on release, resizes the first of
 * them by the distance the bar moved. MouseDown records the start point in parent coordinates and
 * derives the allowed area from the parent's client rectangle less the two limits. It also turns
 * application hints off and hooks the form's OnKeyDown so that Esc cancels the drag. MouseMove
 * asks OnPosChanging, clamps the point and moves a separate line panel that stands for the bar,
 * and MouseUp asks again, restores the saved state through EndDrag and resizes. Free notifications
 * clear the pointers to the linked controls and the line when those are destroyed.
 */
#include "components/ex_splitter.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"

QM_CLASS_INFO(TExSplitter, TPanel, [](TClassBuilder<TExSplitter>& b) {
  using C = TExSplitter;
  // "LimitOffset" reads back TopLeftLimit but its setter writes both limits.
  b.Component<TControl>("ControlFirst", &C::ControlFirst, &C::SetControlFirst)
      .Component<TControl>("ControlSecond", &C::ControlSecond, &C::SetControlSecond)
      .Integer("TopLeftLimit", &C::TopLeftLimit, &C::SetTopLeftLimit)
      .Integer("BottomRightLimit", &C::BottomRightLimit, &C::SetBottomRightLimit)
      .Integer("LimitOffset", &C::TopLeftLimit, &C::SetLimitOffset)
      .Event("OnPosChanging", &C::OnPosChanging)
      .Event("OnPosChanged", &C::OnPosChanged);
})

TPoint ClampToArea(TPoint p, const TRect& area) {
  // std::clamp needs low <= high, so an area turned inside out by limits larger than the parent
  // collapses to its left or top edge: Left 20 and Right 10 clamp every X to 20.
  return {std::clamp(p.X, area.Left, std::max(area.Left, area.Right)),
          std::clamp(p.Y, area.Top, std::max(area.Top, area.Bottom))};
}

int SplitResize(int firstSize, int secondSize, int delta) {
  // The upper bound leaves the second control at least 1 pixel: with sizes 100 and 50, delta 80
  // gives 180, clamped to 149, and delta -150 gives 1. The outer max keeps high >= low when the
  // first size is 0.
  const int most = firstSize + std::max(0, secondSize - 1);
  return std::clamp(firstSize + delta, 1, std::max(1, most));
}

// Horizontal neighbours are tested before vertical ones, so rectangles that are both beside and
// above each other count as left or right; overlapping rectangles give alNone.
TAlign SplitAlignOf(const TRect& first, const TRect& second) {
  if (first.Right <= second.Left) return alLeft;
  if (first.Left >= second.Right) return alRight;
  if (first.Bottom <= second.Top) return alTop;
  if (first.Top >= second.Bottom) return alBottom;
  return alNone;
}

TExSplitter::TExSplitter(TComponent* owner) : TPanel(owner) {
  // A horizontal bar 3 pixels high by default, with no caption or bevel.
  SetBounds(0, 0, 185, 3);
  SetCaption("");
  SetBevelOuter(bvNone);
}

TExSplitter::~TExSplitter() {
  // Ending an open drag here gives the form back its key handler, whose replacement captures this.
  if (dragging_) CancelDrag();
}

TControl* TExSplitter::CheckedControl(TControl* c) {
  // Linking the splitter itself or a form leaves that link empty.
  if (c == this || dynamic_cast<TCustomForm*>(c)) return nullptr;
  return c;
}

void TExSplitter::SetControlFirst(TControl* c) {
  if (first_) first_->RemoveFreeNotification(this);
  first_ = CheckedControl(c);
  if (first_) first_->FreeNotification(this);
}

void TExSplitter::SetControlSecond(TControl* c) {
  if (second_) second_->RemoveFreeNotification(this);
  second_ = CheckedControl(c);
  if (second_) second_->FreeNotification(this);
}

void TExSplitter::Notification(TComponent* component, TOperation operation) {
  // Clears any link to a component being removed, so no pointer to a destroyed control or line is
  // kept.
  TPanel::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == first_) first_ = nullptr;
  if (component == second_) second_ = nullptr;
  if (component == line_) line_ = nullptr;
}

TAlign TExSplitter::EffectiveAlign() const {
  // alNone and alClient give no direction, so the two controls' places decide.
  if (Align() != alNone && Align() != alClient) return Align();
  if (!first_ || !second_) return alNone;
  return SplitAlignOf(first_->BoundsRect(), second_->BoundsRect());
}

bool TExSplitter::Vertical() const {
  const TAlign a = EffectiveAlign();
  return a == alLeft || a == alRight;
}

void TExSplitter::MoveLine(TPoint p) {
  // The line is made once, owned by the splitter and placed in the splitter's parent so that it
  // can be drawn over the siblings.
  if (!line_) {
    line_ = new TPanel(this);
    line_->SetCaption("");
    line_->SetBevelOuter(bvNone);
    line_->SetColor(clBtnShadow);
    line_->FreeNotification(this);
    line_->SetParent(Parent());
  }
  // The line is 2 pixels thinner than the bar but at least 2: a 3-pixel bar gives 2 and a 6-pixel
  // bar gives 4.
  const int w = std::max(2, (Vertical() ? Width() : Height()) - 2);
  if (Vertical()) line_->SetBounds(p.X, Top(), w, Height());
  else line_->SetBounds(Left(), p.Y, Width(), w);
  line_->SetVisible(true);
  line_->BringToFront();
}

void TExSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TPanel::MouseDown(button, shift, x, y);
  // A drag starts only with the left button, a known direction, a parent and both controls linked.
  if (button != mbLeft || EffectiveAlign() == alNone || !Parent() || !first_ || !second_) return;
  dragging_ = true;
  start_ = last_ = ParentPoint(x, y);
  const TRect client = Parent()->ClientRect();
  // With a 0..400 client area and both limits 20, the bar may move only within 20..380.
  area_ = Rect(client.Left + topLeft_, client.Top + topLeft_, client.Right - bottomRight_, client.Bottom - bottomRight_);
  savedShowHint_ = Application->ShowHint();
  Application->SetShowHint(false);
  if (TCustomForm* form = ParentForm()) {
    // Keys other than Esc go on to the handler the form had before; setting key to 0 keeps Esc
    // from reaching it.
    savedKeyDown_ = form->OnKeyDown;
    form->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState s) {
      if (key == VK_ESCAPE) {
        CancelDrag();
        key = 0;
      } else if (savedKeyDown_) {
        savedKeyDown_(sender, key, s);
      }
    };
  }
  MoveLine(ClampToArea(start_, area_));
}

void TExSplitter::MouseMove(TShiftState shift, int x, int y) {
  TPanel::MouseMove(shift, x, y);
  if (!dragging_) return;
  const TPoint p = ParentPoint(x, y);
  bool allow = true;
  // The handler sees the raw point; a refusal leaves the line and last_ where they were.
  if (OnPosChanging) OnPosChanging(this, p.X, p.Y, allow);
  if (!allow) {
    SetCursor(crNoDrop);
    return;
  }
  const TPoint clamped = ClampToArea(p, area_);
  // Only the axis the bar moves along counts as going past the limits.
  const bool beyond = Vertical() ? clamped.X != p.X : clamped.Y != p.Y;
  SetCursor(beyond ? crNoDrop : (Vertical() ? crHSplit : crVSplit));
  // last_ keeps the latest accepted point, which MouseUp applies.
  last_ = clamped;
  MoveLine(clamped);
}

void TExSplitter::EndDrag() {
  dragging_ = false;
  if (line_) line_->SetVisible(false);
  Application->SetShowHint(savedShowHint_);
  if (TCustomForm* form = ParentForm()) form->OnKeyDown = savedKeyDown_;
  // Dropping the saved handler lets a second EndDrag restore nothing stale.
  savedKeyDown_ = nullptr;
  SetCursor(crDefault);
}

void TExSplitter::CancelDrag() {
  // Guarded, so Esc followed by the destructor ends a drag only once.
  if (dragging_) EndDrag();
}

void TExSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TPanel::MouseUp(button, shift, x, y);
  if (!dragging_) return;
  // The release point itself is ignored; the last clamped and accepted point is used.
  const TPoint p = last_;
  bool allow = true;
  if (OnPosChanging) OnPosChanging(this, p.X, p.Y, allow);
  // State is restored before the refusal check, so a refused drop still gives back hints and keys.
  EndDrag();
  if (!allow || !first_ || !second_) return;
  const bool vertical = Vertical();
  // Start X 100 and last X 140 give 40; with the first control right of the second it becomes -40,
  // so the first shrinks.
  int delta = vertical ? p.X - start_.X : p.Y - start_.Y;
  // A first control right of or below the bar grows when the bar moves the other way.
  const TAlign a = SplitAlignOf(first_->BoundsRect(), second_->BoundsRect());
  if (a == alRight || a == alBottom) delta = -delta;
  if (vertical) first_->SetWidth(SplitResize(first_->Width(), second_->Width(), delta));
  else first_->SetHeight(SplitResize(first_->Height(), second_->Height(), delta));
  if (OnPosChanged) OnPosChanged(this);
}
