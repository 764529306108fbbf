/*
 * Draws a horizontal ruler for a rich edit, with a tick scale, page margins and four indent
 * markers, and lets the user drag the markers and margin handlers. MouseDown picks a marker or
 * handler and records it in dragIndent_ or dragMargin_. MouseMove snaps the pointer and applies it
 * through SetIndent, MoveBox or SetMargin, which fire the drag events; MouseUp ends the drag and
 * fires the change event. During a drag, a one-pixel panel on the editor's parent serves as a
 * vertical guide line. RulerMarks, SnapDown and TRulerIndents::Allows hold the layout arithmetic
 * and use no control state.
 */
#include "textcore/ruler.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/graphics.h"

QM_CLASS_INFO(TanlRuler, TCustomControl, [](TClassBuilder<TanlRuler>& b) {
  using C = TanlRuler;
  // Publishes the ruler's properties and events by name for form streaming.
  b.Integer("RulerTab", &C::RulerTab, &C::SetRulerTab)
      .Integer("MinIndentDist", &C::MinIndentDist, &C::SetMinIndentDist)
      .Integer("Factor", &C::Factor, &C::SetFactor)
      .Integer("TabDist", &C::TabDist, &C::SetTabDist)
      .Integer("MarginLeft", &C::MarginLeft, &C::SetMarginLeft)
      .Integer("MarginRight", &C::MarginRight, &C::SetMarginRight)
      .Integer("BorderLeft", &C::BorderLeft, &C::SetBorderLeft)
      .Integer("BorderUp", &C::BorderUp, &C::SetBorderUp)
      .Integer("BorderRight", &C::BorderRight, &C::SetBorderRight)
      .Integer("BorderDown", &C::BorderDown, &C::SetBorderDown)
      .Integer("IndentFirst", &C::IndentFirst, &C::SetIndentFirst)
      .Integer("IndentLeft", &C::IndentLeft, &C::SetIndentLeft)
      .Integer("IndentRight", &C::IndentRight, &C::SetIndentRight)
      .Boolean("ShowSmallLines", &C::ShowSmallLines, &C::SetShowSmallLines)
      .Boolean("ShowLargeLines", &C::ShowLargeLines, &C::SetShowLargeLines)
      .Boolean("ShowIndents", &C::ShowIndents, &C::SetShowIndents)
      .Boolean("ShowNumbers", &C::ShowNumbers, &C::SetShowNumbers)
      .Boolean("ShowMarginHandlers", &C::ShowMarginHandlers, &C::SetShowMarginHandlers)
      .Event("OnIndentChange", &C::OnIndentChange)
      .Event("OnIndentDrag", &C::OnIndentDrag)
      .Event("OnIndentClick", &C::OnIndentClick)
      .Event("OnIndentDblClick", &C::OnIndentDblClick)
      .Event("OnMarginChange", &C::OnMarginChange)
      .Event("OnMarginDrag", &C::OnMarginDrag)
      .Event("OnMarginClick", &C::OnMarginClick);
})

namespace {

constexpr int kMarkerWidth = 9;  // the guide line runs through the middle: left edge + 4
// Pixels on either side of a margin line within which a press grabs that margin.
constexpr int kHandlerReach = 3;

}  // namespace

// Makes one mark every tabDist pixels from origin, up to but not including limit. Every fourth
// step after the first is a number (step / 4 times factor), other even steps are large ticks and
// odd steps small ticks. With origin 10, tabDist 10 and factor 1 this gives 10 large, 20 small, 30
// large, 40 small and 50 the number 1. Without numbers, those steps become large ticks.
std::vector<TRulerMark> RulerMarks(int origin, int limit, int tabDist, int factor, bool numbers) {
  std::vector<TRulerMark> marks;
  // A step below 1 would never reach limit, so it yields no marks.
  if (tabDist < 1) return marks;
  for (int x = origin, step = 0; x < limit; x += tabDist, ++step) {
    if (step % 4 == 0 && numbers && step > 0)
      marks.push_back({TRulerMark::Number, x, step / 4 * factor});
    else
      marks.push_back({step % 2 == 0 ? TRulerMark::Large : TRulerMark::Small, x, 0});
  }
  return marks;
}

// Rounds down to a multiple of step toward minus infinity, where integer division rounds toward
// zero: 17 and 5 give 15, while -3 and 5 give q 0 with remainder -3, so -5. A step below 1 returns
// the value unchanged.
int SnapDown(int value, int step) {
  if (step < 1) return value;
  const int q = value / step;
  return (value < 0 && value % step != 0 ? q - 1 : q) * step;
}

// value must lie in [0, width - 4). First and Left must stay more than minDist left of Right, and
// Right more than minDist right of both. With Right 250 and minDist 10, Left 239 passes but 240
// fails; unknown ids always fail.
bool TRulerIndents::Allows(int id, int value, int width, int minDist) const {
  if (value < 0 || value >= width - 4) return false;
  switch (id) {
    case iiFirst:
    case iiLeft: return Right - value > minDist;
    case iiRight: return value - Left > minDist && value - First > minDist;
    default: return false;
  }
}

TanlRuler::TanlRuler(TComponent* owner) : TCustomControl(owner) {
  SetBounds(Left(), Top(), 300, 25);
  SetColor(clWindow);
}

TanlRuler::~TanlRuler() {
  // Unregisters so that the editor never notifies a ruler that no longer exists.
  if (richedit_) richedit_->RemoveFreeNotification(this);
  delete guide_;  // owned by the editor's parent, which may outlive the ruler
}

void TanlRuler::SetRichedit(TControl* v) {
  if (v == richedit_) return;
  // The guide is hidden before switching, because its host is the old editor's parent.
  PlaceGuide(-1);
  if (richedit_) richedit_->RemoveFreeNotification(this);
  richedit_ = v;
  if (v) v->FreeNotification(this);
}

// Clears the pointer to a destroyed editor or guide panel, so later calls don't touch freed
// objects.
void TanlRuler::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == richedit_) richedit_ = nullptr;
  if (component == guide_) guide_ = nullptr;
}

// The snap step of indent drags, kept at 1 or more so that SnapDown divides by it.
void TanlRuler::SetRulerTab(int v) { rulerTab_ = std::clamp(v, 1, 255); }

void TanlRuler::SetFactor(int v) {
  factor_ = std::clamp(v, 1, 30000);
  Invalidate();
}

void TanlRuler::SetTabDist(int v) {
  // Kept at 1 or more so that RulerMarks always advances.
  tabDist_ = std::clamp(v, 1, 30000);
  Invalidate();
}

void TanlRuler::SetBorder(int index, int v) {
  border_[index] = v;
  Invalidate();
}

void TanlRuler::SetShow(int index, bool v) {
  show_[index] = v;
  Invalidate();
}

void TanlRuler::SetMargin(int id, int v) {
  int& margin = id == miLeft ? marginLeft_ : marginRight_;
  const int other = id == miLeft ? marginRight_ : marginLeft_;
  // A margin may run from 0 up to the width left after the other margin and both borders: width
  // 300, borders 10 each and right margin 40 allow left margins 0 to 240. Unchanged or
  // out-of-range values are dropped silently.
  if (v == margin || v < 0 || v > Width() - other - BorderLeft() - BorderRight()) return;
  margin = v;
  Invalidate();
  // OnMarginDrag fires only while this very margin is being dragged.
  if (dragMargin_ == id && OnMarginDrag) OnMarginDrag(this, id);
}

void TanlRuler::FireIndent(const TIndentEvent& event, int id) {
  if (event) event(this, id);
}

void TanlRuler::SetIndent(int id, int v) {
  int& indent = id == iiFirst ? indents_.First : id == iiLeft ? indents_.Left : indents_.Right;
  // Allows rejects ids other than first, left and right, so any other id changes nothing here.
  if (v == indent || !indents_.Allows(id, v, Width(), minIndentDist_)) return;
  indent = v;
  Invalidate();
  if (dragIndent_ == id) FireIndent(OnIndentDrag, id);
}

bool TanlRuler::MoveBox(int delta) {
  if (delta == 0) return false;
  // Left and First move together, keeping their distance; both are checked before either changes,
  // so the box never moves half way.
  const int left = indents_.Left + delta, first = indents_.First + delta;
  if (!indents_.Allows(iiLeft, left, Width(), minIndentDist_) ||
      !indents_.Allows(iiFirst, first, Width(), minIndentDist_))
    return false;
  indents_.Left = left;
  indents_.First = first;
  Invalidate();
  // Returns whether it moved; OnIndentDrag fires only during a box drag.
  if (dragIndent_ == iiBox) FireIndent(OnIndentDrag, iiBox);
  return true;
}

void TanlRuler::ShiftIndents(int delta) {
  // Fires OnIndentChange at once, since no mouse-up follows this move.
  if (MoveBox(delta)) FireIndent(OnIndentChange, iiBox);
}

TRect TanlRuler::MarkerRect(int id) const {
  // The height is split in thirds: the first-line marker takes the top, left and right the middle,
  // and the box under the left marker the rest. With h 25 that is 0 to 9, 9 to 17 and 17 to 25.
  const int h = Height();
  switch (id) {
    case iiFirst: return Bounds(indents_.First, 0, kMarkerWidth, h / 3 + 1);
    case iiLeft: return Bounds(indents_.Left, h / 3 + 1, kMarkerWidth, h / 3);
    case iiRight: return Bounds(indents_.Right, h / 3 + 1, kMarkerWidth, h / 3);
    default: return Bounds(indents_.Left, 2 * h / 3 + 1, kMarkerWidth, h - 2 * h / 3 - 1);
  }
}

int TanlRuler::MarkerAt(int x, int y) const {
  if (!ShowIndents()) return -1;
  // The first rectangle containing the point wins; the result is -1 when none does or indents are
  // hidden.
  for (int id : {iiBox, iiLeft, iiFirst, iiRight})
    if (MarkerRect(id).Contains({x, y})) return id;
  return -1;
}

int TanlRuler::MarginX(int id) const {
  // The left line is counted from the left border, the right one inward from the right border.
  return id == miLeft ? BorderLeft() + marginLeft_ : Width() - marginRight_ - BorderRight();
}

void TanlRuler::PlaceGuide(int x) {
  TWinControl* host = richedit_ ? richedit_->Parent() : nullptr;
  // A negative x, or no editor with a parent, only hides the line.
  if (x < 0 || !host) {
    if (guide_) guide_->SetVisible(false);
    return;
  }
  // The panel is recreated whenever the editor's parent changed, so it always lies on the same
  // parent as the editor and spans its height.
  if (!guide_ || guide_->Parent() != host) {
    delete guide_;
    guide_ = new TPanel(host);
    guide_->FreeNotification(this);
    guide_->SetCaption("");
    guide_->SetBevelOuter(bvNone);
    guide_->SetColor(clWindowText);
    guide_->SetParent(host);
  }
  // Ruler x into the coordinates of the editor's parent, where the line is placed.
  const TPoint screen = ClientToScreen({x, 0});
  const TPoint at = host->ScreenToClient(screen);
  guide_->SetBounds(at.X, richedit_->Top(), 1, richedit_->Height());
  guide_->SetVisible(true);
  guide_->BringToFront();
}

void TanlRuler::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;  // a disabled ruler takes no drags
  const int marker = MarkerAt(x, y);
  if (marker >= 0) {
    if (shift & ssDouble) {
      // The press of a double click starts no drag.
      FireIndent(OnIndentDblClick, marker);
      return;
    }
    FireIndent(OnIndentClick, marker);
    dragIndent_ = marker;
    // grabOffset_ keeps where inside the marker the press landed, so the marker does not jump to
    // the pointer.
    grabOffset_ = x - MarkerRect(marker).Left;
    PlaceGuide(MarkerRect(marker).Left + kMarkerWidth / 2);
    return;
  }
  // Margin handlers are tried only after no marker was hit; the left one is tested first.
  if (!ShowMarginHandlers() || (shift & ssDouble)) return;
  for (int id : {miLeft, miRight}) {
    if (std::abs(x - MarginX(id)) > kHandlerReach) continue;
    dragMargin_ = id;
    if (OnMarginClick) OnMarginClick(this, id);
    PlaceGuide(MarginX(id));
    return;
  }
}

void TanlRuler::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (dragIndent_ >= 0) {
    // target is the marker's left edge for the pointer, snapped down to RulerTab: RulerTab 8, x 53
    // and grab offset 4 give 49, then 48.
    const int target = SnapDown(x - grabOffset_, rulerTab_);
    if (dragIndent_ == iiBox)
      MoveBox(target - indents_.Left);
    else
      SetIndent(dragIndent_, target);
    // The guide follows the marker's real position, which stays put when the move was refused.
    PlaceGuide(MarkerRect(dragIndent_).Left + kMarkerWidth / 2);
  } else if (dragMargin_ >= 0) {
    // The right margin is measured inward from the right border.
    SetMargin(dragMargin_, dragMargin_ == miLeft ? x - BorderLeft() : Width() - BorderRight() - x);
    PlaceGuide(MarginX(dragMargin_));
  }
}

void TanlRuler::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  PlaceGuide(-1);
  if (dragIndent_ >= 0) {
    const int id = dragIndent_;
    // The drag state is cleared before the change event, so a handler that calls SetIndent does
    // not fire OnIndentDrag.
    dragIndent_ = -1;
    FireIndent(OnIndentChange, id);
  } else if (dragMargin_ >= 0) {
    const int id = dragMargin_;
    dragMargin_ = -1;
    if (OnMarginChange) OnMarginChange(this, id);
  }
}

// Paints back to front: the face, the shadowed strips between borders and margins, the page, the
// margin handlers, the scale, then the markers.
void TanlRuler::Paint() {
  TCanvas& c = *Canvas();
  const int w = Width(), h = Height();
  const int top = BorderUp(), bottom = h - BorderDown();
  const int pageLeft = MarginX(miLeft), pageRight = MarginX(miRight);
  c.Pen()->SetColor(clBtnShadow);
  c.Brush()->SetColor(clBtnFace);
  c.FillRect({0, 0, w, h});
  c.Brush()->SetColor(clBtnShadow);
  c.FillRect({BorderLeft(), top, pageLeft, bottom});
  c.FillRect({pageRight, top, w - BorderRight(), bottom});
  // A disabled ruler shows a grey page, a grey scale and no markers.
  const bool enabled = Enabled();
  c.Brush()->SetColor(enabled ? Color() : clBtnFace);
  c.FillRect({pageLeft, top, pageRight, bottom});
  if (enabled && ShowMarginHandlers()) {
    // A handler at a zero margin is drawn in the shadow colour, otherwise in the face colour.
    c.Brush()->SetColor(marginLeft_ ? clBtnFace : clBtnShadow);
    c.FillRect({pageLeft - 1, top, pageLeft + 1, bottom});
    c.Brush()->SetColor(marginRight_ ? clBtnFace : clBtnShadow);
    c.FillRect({pageRight - 1, top, pageRight + 1, bottom});
  }
  // The scale, from the left margin to the right border.
  c.Pen()->SetColor(enabled ? clWindowText : clGrayText);
  c.Brush()->SetStyle(bsClear);
  c.Font()->Assign(*Font());
  if (!enabled) c.Font()->SetColor(clGrayText);
  const int middle = (top + bottom) / 2;
  // The scale starts at the left margin line, so the numbers count from the page edge.
  for (const TRulerMark& m : RulerMarks(pageLeft, w - BorderRight(), tabDist_, factor_, ShowNumbers())) {
    if (m.Kind == TRulerMark::Number) {
      // Each number is centred in a 40-pixel box around its mark.
      TRect r{m.X - 20, top, m.X + 20, bottom};
      c.DrawText(std::to_string(m.Value), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else if (m.Kind == TRulerMark::Large ? ShowLargeLines() : ShowSmallLines()) {
      // Large ticks reach 3 pixels above and below the middle, small ones 1.
      const int half = m.Kind == TRulerMark::Large ? 3 : 1;
      c.MoveTo(m.X, middle - half);
      c.LineTo(m.X, middle + half + 1);
    }
  }
  if (!enabled || !ShowIndents()) return;
  c.Pen()->SetColor(clWindowText);
  c.Brush()->SetColor(clBtnFace);
  // The box is drawn last, over the others; the first-line marker points down, while left and
  // right point up.
  for (int id : {iiFirst, iiLeft, iiRight, iiBox}) {
    const TRect r = MarkerRect(id);
    const int mid = r.Left + kMarkerWidth / 2;
    if (id == iiBox)
      c.Rectangle(r);
    else if (id == iiFirst)
      c.Polygon({{r.Left, r.Top}, {r.Right - 1, r.Top}, {mid, r.Bottom - 1}});
    else
      c.Polygon({{mid, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
  }
}
