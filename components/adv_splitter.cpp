/*
 * Implements a splitter control holding two panes, with its storable properties, a clamp and a
 * layout function, and the pane class. position_ holds the wanted bar place, while shown_ is where
 * LayoutPanes draws the bar after fitting position_ to the present size. SetPosition, Resize and
 * mouse drags write position_; each then calls LayoutPanes, which places both panes and fires
 * OnPaneResize. Panes report changed settings through OnSettingChanged, which the splitter wires
 * to LayoutPanes, and a pane's removal notification clears its slot. While loading, layout is
 * skipped until Loaded adopts the stored panes by Tag and lays out once.
 */
#include "components/adv_splitter.h"

#include <algorithm>
#include <cmath>

#include "platform/exceptions.h"
#include "platform/gui/graphics.h"

QM_CLASS_INFO(TAdvPane, TPanel, [](TClassBuilder<TAdvPane>& b) {
  b.Enum<TFrameStyle>("FrameStyle", {"ftNone", "ftRaised", "ftLowered", "ftCarved", "ftBump"}, &TAdvPane::FrameStyle,
                      &TAdvPane::SetFrameStyle)
      .Integer("MinSize", &TAdvPane::MinSize, &TAdvPane::SetMinSize);
})

QM_CLASS_INFO(TAdvSplitter, TCustomControl, [](TClassBuilder<TAdvSplitter>& b) {
  using C = TAdvSplitter;
  b.Enum<TSplitterOrientation>("Orientation", {"soHorizontal", "soVertical"}, &C::Orientation, &C::SetOrientation)
      // A stored place beyond any screen (a damaged setting) is refused.
      .Integer("Position", &C::Position,
               [](C& c, int v) {
                 // Stored values outside 0..100000, such as -5 or 250000, raise EConvertError and
                 // never reach SetPosition.
                 if (v < 0 || v > 100000) throw EConvertError(std::to_string(v) + " is out of range for property Position");
                 c.SetPosition(v);
               })
      .Integer("Thickness", &C::Thickness, &C::SetThickness)
      .Boolean("AllowResize", &C::AllowResize, &C::SetAllowResize)
      .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
      .Boolean("ProportionalResize", &C::ProportionalResize, &C::SetProportionalResize)
      .Color("SplitterColor", &C::SplitterColor, &C::SetSplitterColor)
      .Enum<TSplitterStyle>("SplitterStyle", {"ssCheckered", "ssSolid"}, &C::SplitterStyle, &C::SetSplitterStyle)
      .Object("Pane1", &C::Pane1)
      .Object("Pane2", &C::Pane2)
      .Event("OnPaneResize", &C::OnPaneResize);
})

int ClampSplitPosition(int position, int length, const TSplitLimits& l) {
  // The lower bound is pane 1's minimum plus four frame widths: Min1 10 and Frame1 2 give 18.
  const int lower = l.Min1 + 4 * l.Frame1;
  // The upper bound leaves room for the bar and pane 2's minimum, less four frame widths when pane
  // 2 has a frame and less 1 when it has none. Length 200, thickness 2, Min2 10 and Frame2 0 give
  // 187.
  const int upper = l.Frame2 > 0 ? length - l.Thickness - l.Min2 - 4 * l.Frame2 : length - l.Thickness - l.Min2 - 1;
  // The upper bound is applied last, so it wins when the bounds cross. With the bounds above, 5
  // becomes 18 and 195 becomes 187.
  return std::min(upper, std::max(lower, position));
}

// For horizontal, width 300, height 200, position 80 and thickness 2, pane 1 is 300×80 at the top
// and pane 2 starts at 82 with height 118.
TSplitRects SplitLayout(TSplitterOrientation o, int width, int height, int position, int thickness) {
  if (o == soHorizontal)
    return {Bounds(0, 0, width, position), Bounds(0, position + thickness, width, height - position - thickness)};
  return {Bounds(0, 0, position, height), Bounds(position + thickness, 0, width - position - thickness, height)};
}

// --- TAdvPane ----------------------------------------------------------------------------------

TAdvPane::TAdvPane(TComponent* owner) : TPanel(owner) {
  SetCaption("");
  SetFrameStyle(ftLowered);
}

void TAdvPane::SetFrameStyle(TFrameStyle v) {
  frameStyle_ = v;
  // The tables are indexed by enum value: carved is a raised inner bevel in a lowered outer one,
  // and bump is the reverse.
  static const TPanelBevel inner[] = {bvNone, bvRaised, bvLowered, bvRaised, bvLowered};
  static const TPanelBevel outer[] = {bvNone, bvRaised, bvLowered, bvLowered, bvRaised};
  SetBevelInner(inner[v]);
  SetBevelOuter(outer[v]);
  // The splitter points this at LayoutPanes, so a changed frame width or minimum moves the limits
  // at once.
  if (OnSettingChanged) OnSettingChanged();
}

void TAdvPane::SetMinSize(int v) {
  minSize_ = std::max(0, v);
  if (OnSettingChanged) OnSettingChanged();
}

// --- TAdvSplitter ------------------------------------------------------------------------------

TAdvSplitter::TAdvSplitter(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 100, 100);
  for (int slot = 0; slot < 2; ++slot) AdoptPane(new TAdvPane(this), slot);
  dragLine_ = new TPanel(this);
  dragLine_->SetCaption("");
  dragLine_->SetBevelOuter(bvNone);
  dragLine_->SetColor(clBtnShadow);
  dragLine_->SetVisible(false);
  dragLine_->SetParent(this);
}

void TAdvSplitter::AdoptPane(TAdvPane* pane, int slot) {
  TAdvPane* old = panes_[slot];
  panes_[slot] = pane;
  // The Tag records the 1-based slot. Loaded reads it to place stored panes, and SwapPanes keeps
  // it current.
  pane->SetTag(slot + 1);
  pane->SetParent(this);
  pane->FreeNotification(this);
  pane->OnSettingChanged = [this] { LayoutPanes(); };
  // The old pane's callback is cleared before freeing so it cannot reach the splitter again.
  // Re-adopting the same pane frees nothing.
  if (old && old != pane) {
    old->OnSettingChanged = nullptr;
    Free(old);
  }
}

void TAdvSplitter::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // A removed pane leaves its slot nullptr, which Limits, BothPanesShown and Paint check.
  if (operation != TOperation::opRemove) return;
  for (auto& pane : panes_)
    if (pane == component) pane = nullptr;
}

void TAdvSplitter::Loaded() {
  TCustomControl::Loaded();
  // Panes of a layout take the slot of their Tag.
  for (int i = 0; i < ControlCount(); ++i) {
    auto* pane = dynamic_cast<TAdvPane*>(Controls(i));
    if (pane && pane != panes_[0] && pane != panes_[1] && (pane->Tag() == 1 || pane->Tag() == 2)) {
      AdoptPane(pane, pane->Tag() - 1);
      // Adopting freed the slot's previous pane and shifted the list, so the scan restarts at 0.
      // The already-adopted panes are skipped above, so the restart cannot loop.
      i = -1;  // the list changed
    }
  }
  LayoutPanes();
}

TAdvPane* TAdvSplitter::GetPane(int index) const { return index == 1 || index == 2 ? panes_[index - 1] : nullptr; }

TSplitLimits TAdvSplitter::Limits() const {
  TSplitLimits l;
  l.Thickness = thickness_;
  if (panes_[0]) { l.Min1 = panes_[0]->MinSize(); l.Frame1 = panes_[0]->FrameWidth(); }
  if (panes_[1]) { l.Min2 = panes_[1]->MinSize(); l.Frame2 = panes_[1]->FrameWidth(); }
  return l;
}

bool TAdvSplitter::SaneLength(int length) const {
  const TSplitLimits l = Limits();
  // With default limits and thickness 2 a sane length is at least 10+2+10+1 = 23.
  return length > 0 && length >= l.Min1 + 4 * l.Frame1 + thickness_ + l.Min2 + 4 * l.Frame2 + 1;
}

bool TAdvSplitter::BothPanesShown() const {
  return panes_[0] && panes_[1] && panes_[0]->Visible() && panes_[1]->Visible();
}

void TAdvSplitter::SetOrientation(TSplitterOrientation v) {
  orientation_ = v;
  if (!(ComponentState() & csLoading)) LayoutPanes();
}

void TAdvSplitter::SetPosition(int v) {
  position_ = v;
  if (ComponentState() & csLoading) return;
  const int length = ClientLength();
  // Until the control shows with a size the panes fit in, the wanted place is kept as it is (a
  // hidden splitter's size is not the one it will show with).
  if (Visible() && SaneLength(length)) {
    // Length 200 and v 195 give position 187 and ratio 0.935.
    position_ = ClampSplitPosition(v, length, Limits());
    ratio_ = double(position_) / length;
  }
  LayoutPanes();
}

void TAdvSplitter::SetThickness(int v) {
  thickness_ = std::max(1, v);
  LayoutPanes();
}

void TAdvSplitter::SetSplitterColor(TColor c) {
  splitterColor_ = c;
  Invalidate();
}

void TAdvSplitter::CenterPanes() { SetPosition((ClientLength() - thickness_) / 2); }

void TAdvSplitter::SwapPanes() {
  std::swap(panes_[0], panes_[1]);
  if (panes_[0]) panes_[0]->SetTag(1);
  if (panes_[1]) panes_[1]->SetTag(2);
  LayoutPanes();
}

void TAdvSplitter::LayoutPanes() {
  if (ComponentState() & csLoading) return;
  const int w = ClientWidth(), h = ClientHeight();
  if (BothPanesShown()) {
    const int length = ClientLength();
    // The wanted place stays as it is: a size the control has only for a while (before the
    // form has its own) must not move the bar for good.
    shown_ = SaneLength(length) ? ClampSplitPosition(position_, length, Limits())
                                : std::max(0, std::min(position_, length - thickness_));
    // When the length is too small for the limits, the bar is only kept inside the client: length
    // 15, thickness 2 and position 50 give shown_ 13.
    const TSplitRects r = SplitLayout(orientation_, w, h, shown_, thickness_);
    panes_[0]->SetBoundsRect(r.Pane1);
    panes_[1]->SetBoundsRect(r.Pane2);
  } else {
    for (TAdvPane* pane : panes_)
      if (pane && pane->Visible()) pane->SetBoundsRect(Rect(0, 0, w, h));
  }
  Invalidate();
  if (OnPaneResize) OnPaneResize(this);
}

void TAdvSplitter::Resize() {
  const int length = ClientLength();
  // Length 401 with ratio 0.25 gives lround(100.25) = 100.
  if (proportional_ && ratio_ && SaneLength(length)) position_ = int(std::lround(length * *ratio_));
  else if (SaneLength(length) && position_ == shown_) ratio_ = double(position_) / length;
  LayoutPanes();
  TCustomControl::Resize();
}

void TAdvSplitter::Paint() {
  TCanvas* c = Canvas();
  if (!panes_[0] && !panes_[1]) {
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    return;
  }
  if (!BothPanesShown()) return;
  c->Brush()->SetColor(splitterColor_);
  c->FillRect(orientation_ == soHorizontal ? Bounds(0, shown_, ClientWidth(), thickness_)
                                           : Bounds(shown_, 0, thickness_, ClientHeight()));
}

void TAdvSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  const int coordinate = orientation_ == soHorizontal ? y : x;
  // A drag starts only on a left press within Thickness of shown_ on either side, such as 98 to
  // 102 for shown_ 100 and thickness 2.
  if (button != mbLeft || !allowResize_ || !BothPanesShown() || !OverSplitBar(shown_, coordinate, thickness_)) return;
  dragging_ = true;
  // The drag starts from where the bar is drawn, not from a wanted place the size holds back.
  position_ = shown_;
  if (!autoUpdate_) MoveDragLine(shown_);
}

void TAdvSplitter::MoveDragLine(int coordinate) {
  dragLine_->SetBoundsRect(orientation_ == soHorizontal ? Bounds(0, coordinate, ClientWidth(), thickness_)
                                                        : Bounds(coordinate, 0, thickness_, ClientHeight()));
  dragLine_->SetVisible(true);
  dragLine_->BringToFront();
}

void TAdvSplitter::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  const int coordinate = orientation_ == soHorizontal ? y : x;
  const bool over = BothPanesShown() && allowResize_ && OverSplitBar(shown_, coordinate, thickness_);
  SetCursor(dragging_ || over ? (orientation_ == soHorizontal ? crVSplit : crHSplit) : crDefault);
  if (!dragging_) return;
  const int length = ClientLength();
  const TSplitLimits l = Limits();
  // Points before pane 1's minimum or past pane 2's are ignored rather than clamped, as are moves
  // onto the present place.
  if (coordinate < l.Min1 || coordinate > length - l.Min2 || coordinate == position_) return;
  const int clamped = ClampSplitPosition(coordinate, length, l);
  if (autoUpdate_) {
    // With AutoUpdate the panes follow each move. Otherwise only position_ and the drag line move
    // until MouseUp.
    SetPosition(clamped);
  } else {
    position_ = clamped;
    MoveDragLine(clamped);
  }
}

void TAdvSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (!dragging_) return;
  dragging_ = false;
  dragLine_->SetVisible(false);
  // Committing through SetPosition clamps the place, records the ratio and lays out.
  SetPosition(position_);
}
