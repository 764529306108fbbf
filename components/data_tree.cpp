/*
 * Turns a node model into a scrollable, paintable tree control: geometry and hit testing,
 * scrolling, timers, row painting, hints and a registry of live trees. The vertical and horizontal
 * offsets are zero or negative. Node positions from GetNodeAtY and GetNodeTop are in content
 * coordinates, and adding the offsets turns them into client coordinates. Every offset change is
 * clamped against RangeY or RangeX, so whatever changes the content size (indent, nodes, client
 * size) goes through UpdateScrollBars, which recomputes both bars and re-clamps the offsets.
 * Painting, measuring and hit testing initialise a node before they use it.
 */
#include "components/data_tree.h"

#include <algorithm>

#include "components/data_tree_geometry.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas_clip.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/image_list.h"
#include "platform/gui/timer.h"
#include "platform/gui/controls/wide_text.h"

namespace {

// Side in pixels of the expand/collapse box. It also sets the box's middle line (9 / 2 = 4) and
// feeds NodeVerticalPosition when buttons are shown.
constexpr int kButtonSize = 9;

}  // namespace

// Any change to the background picture repaints the view. The tree registers itself so TreeFromId
// can find it, and the clipboard listener handle is kept so the destructor can remove it.
TBaseDataTree::TBaseDataTree(TComponent* owner)
    : TScrollingControl(owner), background_(std::make_unique<TPicture>()), treeId_(0) {
  background_->OnChange = [this](TObject*) { InvalidateView(); };
  SetBounds(0, 0, 200, 100);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  RegisterTree();
  clipboardListener_ = Clipboard()->AddChangeListener([this] { ClipboardChanged(); });
}

// The clipboard listener is removed before the clipboard may be cleared, so clearing it cannot
// call ClipboardChanged on this half-destroyed tree. The tree's own data is cleared because it
// names the tree by an id that UnregisterTree makes stale. The timers are raw pointers created in
// StartTimer and owned here.
TBaseDataTree::~TBaseDataTree() {
  IncludeState(tsDestroying);
  Clipboard()->RemoveChangeListener(clipboardListener_);
  if (ClipboardHoldsOurData()) Clipboard()->Clear();
  UnregisterTree();
  editLink_.reset();
  retiredLink_.reset();
  for (auto& [id, timer] : timers_) delete timer;
  timers_.clear();
}

// --- properties ---

void TBaseDataTree::SetIndent(int Value) {
  // Negative or unchanged values are ignored. The indent changes how wide the content is, so the
  // scroll bars are updated before the repaint.
  if (Value < 0 || Value == indent_) return;
  indent_ = Value;
  UpdateScrollBars(true);
  InvalidateView();
}

void TBaseDataTree::SetMargin(int Value) {
  // Negative or unchanged values are ignored.
  if (Value < 0 || Value == margin_) return;
  margin_ = Value;
  InvalidateView();
}

void TBaseDataTree::SetOptions(TDataTreeOptions Value) {
  // Both changes are worked out against the old option set, before the model stores the new one.
  bool extendedOff = (Options() & voExtendedFocus) && !(Value & voExtendedFocus);
  bool dropChanged = (Options() ^ Value) & voAcceptOLEDrop;
  TDataTreeModel::SetOptions(Value);
  // Drop registration is only switched here when the widget already exists; otherwise InitWidget
  // registers it once the widget is created.
  if (dropChanged && ExistingWidget()) RegisterDataDropTarget(*this, HasOption(voAcceptOLEDrop) ? this : nullptr);
  // Without extended focus only the main column may hold the focus. For example, a focus on column
  // 2 moves to header_.MainColumn().
  if (extendedOff && FocusedColumn() > 0) SetFocusedColumnValue(header_.MainColumn());
}

// An open editor counts as focus, so PaintNodeLine keeps selected full rows in clHighlight rather
// than clBtnFace while editing.
bool TBaseDataTree::TreeFocused() const { return Focused() || HasState(tsEditing); }

// -1 means no image, which is the result whenever OnGetImageIndex is unset.
int TBaseDataTree::ImageIndex(PDataNode Node, TDTImageKind Kind, int Column) {
  int index = -1;
  if (OnGetImageIndex) OnGetImageIndex(this, Node, Kind, Column, index);
  return index;
}

// --- geometry ---

int TBaseDataTree::GetNodeWidth(PDataNode, int) { return 0; }

// Distance from a cell's left edge to its text. It is the margin; for the main column (or -1) plus
// one indent per level, with one more level under voShowRoot, plus the check box; then the state
// and normal images when WithImages is set. Example: margin 4, indent 18, level 1 with voShowRoot
// gives 4 + 2 * 18 = 40.
int TBaseDataTree::ContentOffset(PDataNode Node, int Column, bool WithImages) {
  int x = margin_;
  if (Column == header_.MainColumn() || Column < 0) {
    x += int(GetNodeLevel(Node) + (HasOption(voShowRoot) ? 1 : 0)) * indent_;
    if (HasOption(voCheckSupport) && Node->CheckType != ctNone) x += CheckImageSize + 2;
  }
  if (WithImages) {
    if (stateImages_ && ImageIndex(Node, ikState, Column) >= 0) x += stateImages_->Width() + 2;
    if (images_ && ImageIndex(Node, Selected(Node) ? ikSelected : ikNormal, Column) >= 0) x += images_->Width() + 2;
  }
  return x;
}

// Only Y decides the result. Since offsetY_ is not positive, subtracting it moves into content
// space: offsetY_ -50 and Y 10 look up content Y 60.
PDataNode TBaseDataTree::GetNodeAt(int, int Y) {
  if (Y < 0 || Y >= ClientHeight()) return nullptr;
  return GetNodeAtY(int64_t(Y) - offsetY_);
}

// Outside the client area the result has only the hiToLeft/Right/Above/Below flags and no node.
// Inside, it measures d from the cell's left edge in the same order as painting lays the row out:
// indent, button, check box, images, label.
THitInfo TBaseDataTree::GetHitTestInfoAt(int X, int Y) {
  THitInfo hit;
  if (X < 0) hit.HitPositions |= hiToLeft;
  if (X >= ClientWidth()) hit.HitPositions |= hiToRight;
  if (Y < 0) hit.HitPositions |= hiAbove;
  if (Y >= ClientHeight()) hit.HitPositions |= hiBelow;
  if (hit.HitPositions) return hit;
  hit.HitNode = GetNodeAtY(int64_t(Y) - offsetY_);
  if (!hit.HitNode) {
    hit.HitPositions = hiNowhere;
    return hit;
  }
  PDataNode node = hit.HitNode;
  if (!node->Has(vsInitialized)) InitNode(node);
  hit.HitColumn = header_.UseColumns() ? header_.ColumnAt(X) : -1;
  // With auto-span an empty column shows the text of the filled column before it, so a hit there
  // goes to that column, just as painting merges the cells.
  if (hit.HitColumn > 0 && HasOption(voExtendedFocus) && HasOption(voAutoSpanColumns))
    for (int prev; ColumnIsEmpty(node, hit.HitColumn) && (prev = header_.PreviousVisible(hit.HitColumn)) >= 0;)
      hit.HitColumn = prev;
  // Without columns the single cell begins at the horizontal offset.
  int cellLeft = hit.HitColumn >= 0 ? header_.ColumnLeft(hit.HitColumn) : offsetX_;
  int d = X - cellLeft;
  bool main = hit.HitColumn == header_.MainColumn();
  if (main) {
    int edge = margin_ + int(GetNodeLevel(node) + (HasOption(voShowRoot) ? 1 : 0)) * indent_;
    if (d < edge) {
      // Only the last indent step before the content holds the button. Example: margin 4, indent
      // 18, level 0 with voShowRoot gives edge 22, so d in [4, 22) is the button and d below 4 is
      // indent.
      hit.HitPositions = HasOption(voShowButtons) && d >= edge - indent_ ? hiOnItemButton : hiOnItemIndent;
      return hit;
    }
    d -= edge;
    if (HasOption(voCheckSupport) && node->CheckType != ctNone) {
      if (d < CheckImageSize + 2) {
        hit.HitPositions = hiOnItem | hiOnItemCheckbox;
        return hit;
      }
      d -= CheckImageSize + 2;
    }
  } else {
    d -= margin_;
  }
  // The state image comes first, then the normal or selected image, each followed by 2 pixels of
  // gap, matching ContentOffset and PaintNodeLine.
  int images = 0;
  if (stateImages_ && ImageIndex(node, ikState, hit.HitColumn) >= 0) images += stateImages_->Width() + 2;
  if (images_ && ImageIndex(node, Selected(node) ? ikSelected : ikNormal, hit.HitColumn) >= 0) images += images_->Width() + 2;
  if (d >= 0 && d < images) {
    hit.HitPositions = hiOnItem | hiOnItemImage;
    return hit;
  }
  d -= images;
  // Past the node's reported width the hit lies to the right of the label.
  hit.HitPositions = d >= GetNodeWidth(node, hit.HitColumn) ? hiOnItemRight : hiOnItem | hiOnItemLabel;
  return hit;
}

TRect TBaseDataTree::GetDisplayRect(PDataNode Node, int Column, bool TextOnly) {
  // An empty rect means no place on screen: null, the invisible root, column -2, or a node under a
  // collapsed parent.
  if (!Node || Node == RootNode() || Column == -2 || !IsVisible(Node)) return {};
  int top = int(GetNodeTop(Node)) + offsetY_;
  // The row spans the client width, or the whole header width when that is wider.
  TRect r = Rect(offsetX_, top, offsetX_ + std::max(ClientWidth(), header_.UseColumns() ? header_.TotalWidth() : 0),
                 top + Node->NodeHeight);
  if (Column >= 0 && header_.UseColumns()) {
    r.Left = header_.ColumnLeft(Column);
    r.Right = r.Left + header_.Column(Column)->Width();
  }
  // TextOnly narrows the rect to the text's extent. The node is initialised first because
  // ContentOffset asks for its image indices.
  if (TextOnly) {
    if (!Node->Has(vsInitialized)) InitNode(Node);
    r.Left += ContentOffset(Node, Column, true);
    r.Right = std::min(r.Right, r.Left + GetNodeWidth(Node, Column));
  }
  return r;
}

// --- scrolling ---

int TBaseDataTree::RangeY() {
  // The root is never shown as a row, so its own height is taken off the total. The total is at
  // least one default node height, and the result is capped at INT32_MAX because offsets are int.
  PDataNode root = RootNode();
  int64_t total = std::max<int64_t>(root->TotalHeight, DefaultNodeHeight());
  return int(std::min<int64_t>(total - root->NodeHeight, INT32_MAX));
}

// Without columns only the rows in view are measured, from the current top down to one control
// height. The horizontal range therefore follows vertical scrolling, which is why SetOffsetY also
// refreshes the horizontal bar when there are no columns.
int TBaseDataTree::RangeX() {
  if (header_.UseColumns()) return header_.TotalWidth();
  int widest = 0;
  int height = 0;
  uint32_t top = 0;
  for (PDataNode run = GetNodeAtY(-int64_t(offsetY_), &top); run && height <= Height(); run = GetNextVisible(run)) {
    // The nodes shown are measured initialised, as painting them will initialise them.
    if (!run->Has(vsInitialized)) InitNode(run);
    widest = std::max(widest, ContentOffset(run, -1, true) + GetNodeWidth(run, -1));
    height += run->NodeHeight;
  }
  return widest;
}

void TBaseDataTree::SetOffsetY(int Value) {
  // Clamped so that 0 wins when everything fits.
  Value = std::min(std::max(Value, ClientHeight() - RangeY()), 0);
  if (Value == offsetY_) return;
  offsetY_ = Value;
  InvalidateClient();
  // While sizing, ClientResized updates the bars itself at the end. While the thumb is dragged,
  // the bar is left alone until SB_ENDSCROLL.
  if (!HasState(tsSizing) && !HasState(tsThumbTracking)) {
    UpdateVerticalScrollBar(true);
    if (!header_.UseColumns()) UpdateHorizontalScrollBar(true);
  }
}

void TBaseDataTree::SetOffsetX(int Value) {
  Value = std::min(std::max(Value, ClientWidth() - RangeX()), 0);
  if (Value == offsetX_) return;
  offsetX_ = Value;
  InvalidateClient();
  if (!HasState(tsSizing)) UpdateHorizontalScrollBar(true);
  // The visible header strip is repainted as well.
  if (header_.Options() & hoVisible) InvalidateStrip();
}

void TBaseDataTree::UpdateVerticalScrollBar(bool) {
  int range = RangeY();
  // A bar is set up only when the ScrollBars style allows it and the content is taller than the
  // client. Otherwise it is emptied, and it stays shown only when ScrollBarsAlwaysVisible is set
  // and the style includes a vertical bar.
  bool bar = (ScrollBars == ssVertical || ScrollBars == ssBoth) && range > ClientHeight();
  if (bar) SetScrollInfo(true, range, ClientHeight() + 1, -offsetY_, ScrollBarsAlwaysVisible);
  else SetScrollInfo(true, 0, 0, 0, ScrollBarsAlwaysVisible && ScrollBars != ssNone && ScrollBars != ssHorizontal);
  // The offset keeps in step with the range (also without a bar: keys still scroll).
  SetOffsetY(offsetY_);
}

void TBaseDataTree::UpdateHorizontalScrollBar(bool) {
  int range = RangeX();
  bool bar = (ScrollBars == ssHorizontal || ScrollBars == ssBoth) && range > ClientWidth();
  if (bar) SetScrollInfo(false, range, std::max(ClientWidth(), 0), -offsetX_, ScrollBarsAlwaysVisible);
  else SetScrollInfo(false, 0, 0, 0, ScrollBarsAlwaysVisible && ScrollBars != ssNone && ScrollBars != ssVertical);
  SetOffsetX(offsetX_);
}

void TBaseDataTree::UpdateScrollBars(bool Repaint) {
  // Skipped inside an update batch (UpdateCount above 0).
  if (UpdateCount() > 0) return;
  UpdateVerticalScrollBar(Repaint);
  UpdateHorizontalScrollBar(Repaint);
}

void TBaseDataTree::ScrollRequest(bool Vertical, int Code, int Position) {
  if (Vertical) {
    switch (Code) {
      // Offsets are negative, so scrolling up or left adds to them. Every new value is clamped by
      // the setter.
      case SB_LINEUP: SetOffsetY(offsetY_ + DefaultNodeHeight()); break;
      case SB_LINEDOWN: SetOffsetY(offsetY_ - DefaultNodeHeight()); break;
      case SB_PAGEUP: SetOffsetY(offsetY_ + ClientHeight()); break;
      case SB_PAGEDOWN: SetOffsetY(offsetY_ - ClientHeight()); break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        IncludeState(tsThumbTracking);
        // Thumb positions are positive distances, so they are negated. The flag holds back scroll
        // bar updates in SetOffsetY until the drag ends.
        SetOffsetY(-Position);
        break;
      case SB_TOP: SetOffsetY(0); break;
      // The whole height overshoots on purpose; SetOffsetY clamps it to the last full page.
      case SB_BOTTOM: SetOffsetY(-int(std::min<uint32_t>(RootNode()->TotalHeight, INT32_MAX))); break;
      case SB_ENDSCROLL:
        ExcludeState(tsThumbTracking);
        // The bar updates that were held back during tracking are done here.
        UpdateScrollBars(true);
        InvalidateView();
        break;
      default: break;
    }
  } else {
    switch (Code) {
      case SB_LINELEFT: SetOffsetX(offsetX_ + indent_); break;
      case SB_LINERIGHT: SetOffsetX(offsetX_ - indent_); break;
      case SB_PAGELEFT: SetOffsetX(offsetX_ + ClientWidth()); break;
      case SB_PAGERIGHT: SetOffsetX(offsetX_ - ClientWidth()); break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        IncludeState(tsThumbTracking);
        SetOffsetX(-Position);
        break;
      case SB_LEFT: SetOffsetX(0); break;
      case SB_RIGHT: SetOffsetX(-RangeX()); break;
      case SB_ENDSCROLL:
        ExcludeState(tsThumbTracking);
        UpdateHorizontalScrollBar(false);
        break;
      default: break;
    }
  }
  // A thumb position is a final value, so tracking ends here too.
  if (Code == SB_THUMBPOSITION) ExcludeState(tsThumbTracking);
}

bool TBaseDataTree::ScrollIntoView(PDataNode Node, bool Horizontally) {
  if (!Node || Node == RootNode()) return false;
  // Collapsed ancestors are expanded first, so the node gets a display rect.
  for (PDataNode run = Node->Parent; run && run != RootNode(); run = run->Parent)
    if (!run->Has(vsExpanded)) ToggleNode(run);
  int oldX = offsetX_, oldY = offsetY_;
  TRect r = GetDisplayRect(Node, header_.UseColumns() ? FocusedColumn() : -1, false);
  // The rows scroll just far enough to bring the node's top edge, or else its bottom edge, into
  // view.
  if (r.Top < 0) SetOffsetY(offsetY_ - r.Top);
  else if (r.Bottom > ClientHeight()) SetOffsetY(offsetY_ - (r.Bottom - ClientHeight()));
  if (Horizontally) {
    TRect t = GetDisplayRect(Node, header_.UseColumns() ? FocusedColumn() : -1, true);
    if (t.Left < 0) SetOffsetX(offsetX_ - t.Left);
    else if (t.Right > ClientWidth()) SetOffsetX(offsetX_ - std::min(t.Right - ClientWidth(), t.Left));
  }
  // True when either offset changed.
  return oldX != offsetX_ || oldY != offsetY_;
}

// Bit mask of the directions to auto-scroll: 1 left, 2 up, 4 right, 8 down. The hot zone is half a
// default node height from each edge (9 pixels for height 18), and a direction counts only when
// more content lies that way.
unsigned TBaseDataTree::AutoScrollDirections(TPoint P) {
  unsigned d = 0;
  int half = DefaultNodeHeight() / 2;
  if (P.X < half && offsetX_ != 0) d |= 1;
  if (ClientWidth() - offsetX_ < RangeX() && P.X > ClientWidth() - half) d |= 4;
  if (P.Y < half && offsetY_ != 0) d |= 2;
  if (ClientHeight() - offsetY_ < RangeY() && P.Y > ClientHeight() - half) d |= 8;
  return d;
}

void TBaseDataTree::DoAutoScroll(TPoint P) {
  // The point is stored for TimerExpired, which works out the directions again on each tick.
  autoScrollPoint_ = P;
  if (!HasOption(voAutoScroll) || AutoScrollDirections(P) == 0) {
    StopTimer(ScrollTimer);
    ExcludeState(tsScrollPending | tsScrolling);
    return;
  }
  // The timer starts only once, in the pending state with AutoScrollDelay (at least 1 ms). Later
  // moves inside a hot zone just update the point.
  if (!HasState(tsScrollPending | tsScrolling)) {
    IncludeState(tsScrollPending);
    StartTimer(ScrollTimer, unsigned(std::max(AutoScrollDelay, 1)));
  }
}

void TBaseDataTree::Resize() {
  TScrollingControl::Resize();
  ClientResized();
}

// tsSizing keeps this from running again while it is already fitting the header and updating the
// scroll bars. It also holds back bar updates inside SetOffsetY and SetOffsetX.
void TBaseDataTree::ClientResized() {
  if (HasState(tsSizing)) return;
  IncludeState(tsSizing);
  header_.AutoFit();
  UpdateScrollBars(true);
  ExcludeState(tsSizing);
}

bool TBaseDataTree::DoMouseWheel(TShiftState Shift, int Delta, TPoint MousePos) {
  // The base handler gets the first chance.
  if (TScrollingControl::DoMouseWheel(Shift, Delta, MousePos)) return true;
  // A notch with a modifier key scrolls nothing (nor may the scroll bars take it and page).
  if (Shift & (ssShift | ssCtrl | ssAlt)) return true;
  // Small deltas (touchpads) add up to whole notches.
  wheelRest_ += Delta;
  // Example: deltas 40, 40, 40 give one notch on the third. Delta -200 gives -1 notch (division
  // truncates) and leaves -80. Positive notches raise the offset, which scrolls up.
  int notches = wheelRest_ / 120;
  wheelRest_ %= 120;
  if (notches == 0) return true;
  // When all rows fit vertically, the wheel scrolls sideways by one indent per notch.
  if (ClientHeight() >= RangeY()) SetOffsetX(offsetX_ + notches * indent_);
  else SetOffsetY(offsetY_ + notches * DefaultNodeHeight());
  return true;
}

// --- view hooks ---

void TBaseDataTree::InitWidget() {
  TScrollingControl::InitWidget();
  // The header strip takes the header's height only while the header is visible.
  SetStripHeight((header_.Options() & hoVisible) ? header_.Height() : 0);
  // The drop target that SetOptions could not register before the widget existed is registered
  // here.
  if (HasOption(voAcceptOLEDrop)) RegisterDataDropTarget(*this, this);
  UpdateScrollBars(false);
}

// Node-level invalidation falls back to repainting the whole client area.
void TBaseDataTree::InvalidateNode(PDataNode) { InvalidateClient(); }
void TBaseDataTree::InvalidateToBottom(PDataNode) { InvalidateClient(); }
void TBaseDataTree::InvalidateView() {
  // Skipped during an update batch.
  if (UpdateCount() == 0) InvalidateClient();
}

void TBaseDataTree::StartTimer(unsigned Id, unsigned Ms) {
  // One timer per id, created on first use and deleted by the destructor. Each timer calls
  // TimerExpired with its id.
  TTimer*& timer = timers_[Id];
  if (!timer) {
    timer = new TTimer(nullptr);
    timer->OnTimer = [this, Id](TObject*) { TimerExpired(Id); };
  }
  // Disabling and enabling again restarts the count, so the interval runs from now. It is at least
  // 1 ms.
  timer->SetEnabled(false);
  timer->SetInterval(std::max(1u, Ms));
  timer->SetEnabled(true);
}

// An unknown id does nothing. A stopped timer is kept for reuse.
void TBaseDataTree::StopTimer(unsigned Id) {
  auto at = timers_.find(Id);
  if (at != timers_.end() && at->second) at->second->SetEnabled(false);
}

void TBaseDataTree::TimerExpired(unsigned Id) {
  // One-shot. The editor opens only if the edit is still pending and a node has the focus.
  if (Id == EditTimer) {
    StopTimer(EditTimer);
    if (HasState(tsEditPending) && FocusedNode()) EditNode(FocusedNode(), FocusedColumn());
    ExcludeState(tsEditPending);
    return;
  }
  if (Id == ScrollTimer) {
    // One step in every direction that can still go; after the first, every AutoScrollInterval.
    unsigned dirs = AutoScrollDirections(autoScrollPoint_);
    if (dirs == 0) {
      StopTimer(ScrollTimer);
      ExcludeState(tsScrollPending | tsScrolling);
      return;
    }
    // One vertical step is a default node height, but never more than the client height (and at
    // least 1). Horizontal steps are 8 pixels.
    int stepY = std::min(DefaultNodeHeight(), std::max(ClientHeight(), 1));
    if (dirs & 2) SetOffsetY(offsetY_ + stepY);
    if (dirs & 8) SetOffsetY(offsetY_ - stepY);
    if (dirs & 1) SetOffsetX(offsetX_ + 8);
    if (dirs & 4) SetOffsetX(offsetX_ - 8);
    if (BandRunning()) {
      TRect old = BandRect(bandStart_, bandEnd_);
      // The band end is kept in content coordinates, so the band grows as the view scrolls under a
      // still mouse.
      bandEnd_ = {autoScrollPoint_.X - offsetX_, autoScrollPoint_.Y - offsetY_};
      UpdateBandSelection(old, BandRect(bandStart_, bandEnd_));
    }
    // The first tick switches from the AutoScrollDelay wait to repeating at AutoScrollInterval.
    if (!HasState(tsScrolling)) {
      ExcludeState(tsScrollPending);
      IncludeState(tsScrolling);
      StartTimer(ScrollTimer, unsigned(std::max(AutoScrollInterval, 1)));
    }
    return;
  }
  if (Id == ExpandTimer) {
    StopTimer(ExpandTimer);
    // One-shot: expands the node that is still the drop target after the wait.
    if (DropTarget() && !DropTarget()->Has(vsExpanded)) ToggleNode(DropTarget());
    return;
  }
  // Other ids belong to the model.
  TDataTreeModel::TimerExpired(Id);
}

void TBaseDataTree::SetRedraw(bool On) {
  // Needs an existing widget to send the message to.
  if (ExistingWidget()) Perform(WM_SETREDRAW, On ? 1 : 0);
}

void TBaseDataTree::EndEditForFocusChange() { EndEditNode(); }

bool TBaseDataTree::UsesColumns() const { return header_.UseColumns(); }

void TBaseDataTree::NodeFreeing(PDataNode Node) {
  TDataTreeModel::NodeFreeing(Node);
  // The edit link is cancelled and moved to retiredLink_ rather than destroyed here; the
  // destructor releases it.
  if (editNode_ == Node) {
    if (editLink_) editLink_->CancelEdit();
    retiredLink_ = std::move(editLink_);
    editNode_ = nullptr;
    ExcludeState(tsEditing | tsEditPending);
  }
  if (pendingEditNode_ == Node) pendingEditNode_ = nullptr;
  // Every copy of the node is removed from the drag set.
  dragSet_.erase(std::remove(dragSet_.begin(), dragSet_.end(), Node), dragSet_.end());
}

void TBaseDataTree::FontChanged() {
  TScrollingControl::FontChanged();
  InvalidateView();
}

// --- header ---

void TBaseDataTree::HeaderColumnResized(int Column) {
  if (OnColumnResize) OnColumnResize(this, Column);
}

void TBaseDataTree::HeaderChanged() {
  // The strip height follows the header's visibility, as in InitWidget.
  SetStripHeight((header_.Options() & hoVisible) ? header_.Height() : 0);
  InvalidateStrip();
  InvalidateView();
  // Column widths change the horizontal range, but the bar is left alone during updates and
  // sizing, which update it themselves.
  if (UpdateCount() == 0 && !HasState(tsSizing)) UpdateHorizontalScrollBar(true);
}

// The width of three dots.
int TBaseDataTree::HeaderEllipsisWidth(TCanvas& Canvas) { return 3 * WideTextWidth(Canvas, u"."); }

bool TBaseDataTree::HeaderOwnerDraw(TCanvas& Canvas, TDataTreeColumn& Column, const TRect& R, bool Hover, bool Pressed) {
  // Returns true only when OnDrawHeader painted the header.
  if (!OnDrawHeader) return false;
  OnDrawHeader(&header_, Canvas, Column, R, Hover, Pressed);
  return true;
}

void TBaseDataTree::PaintStrip(TCanvas& Canvas, const TRect& R) {
  Canvas.Font()->Assign(*Font());
  header_.Paint(Canvas, R);
}

// --- painting ---

void TBaseDataTree::Paint() {
  TCanvas& canvas = *Canvas();
  if (OnBeforePaint) OnBeforePaint(this, canvas);
  // The rows are painted first, then the selection band over them, then OnAfterPaint last.
  PaintTree(canvas, canvas.ClipRect(), true, false, false);
  if (BandRunning()) {
    canvas.Font()->SetColor(clWhite);
    canvas.Brush()->SetColor(clBlack);
    canvas.DrawFocusRect(BandClientRect());
  }
  if (OnAfterPaint) OnAfterPaint(this, canvas);
}

void TBaseDataTree::PaintTree(TCanvas& Canvas, const TRect& Window, bool GridLines, bool MainColumnOnly, bool SelectedOnly) {
  Canvas.Font()->Assign(*Font());
  uint32_t top = 0;
  // Starts at the node that covers the window's top edge; top receives that node's content Y.
  PDataNode node = GetNodeAtY(int64_t(Window.Top) - offsetY_, &top);
  int y = int(top) + offsetY_;
  while (node && y < Window.Bottom) {
    if (!node->Has(vsInitialized)) InitNode(node);
    bool paint = !SelectedOnly;
    // With SelectedOnly, a row is painted when it or any ancestor below the root is selected, so
    // whole selected subtrees appear.
    for (PDataNode run = node; !paint && run && run != RootNode(); run = run->Parent) paint = run->Has(vsSelected);
    if (paint) PaintNodeLine(Canvas, node, y, Window, GridLines, MainColumnOnly);
    y += node->NodeHeight;
    node = GetNextVisible(node);
  }
  // The space below the last row is erased, except for SelectedOnly images, whose canvas the
  // caller fills beforehand.
  if (y < Window.Bottom && !SelectedOnly) EraseBackground(Canvas, Rect(Window.Left, std::max(y, Window.Top), Window.Right, Window.Bottom));
}

void TBaseDataTree::MakeDragImage(TBitmap& Image) {
  // Without columns the image is only as wide as the visible content, and at least 1 pixel each
  // way.
  int width = header_.UseColumns() ? ClientWidth() : std::min(ClientWidth(), RangeX() + offsetX_);
  Image.SetSize(std::max(width, 1), std::max(ClientHeight(), 1));
  TCanvas& canvas = *Image.Canvas();
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(Rect(0, 0, Image.Width(), Image.Height()));
  PaintTree(canvas, Rect(0, 0, Image.Width(), Image.Height()), false, DragImageKind == diMainColumnOnly, true);
  canvas.Release();
  // The background colour becomes transparent, so only the painted rows show in the drag image.
  Image.SetTransparent(true);
  Image.SetTransparentColor(ColorToRGB(Color()));
}

void TBaseDataTree::EraseBackground(TCanvas& Canvas, const TRect& R) {
  TBitmap* picture = background_->Bitmap();
  // Plain fill when the option is off or there is no picture.
  if (!HasOption(voShowBackground) || picture->Empty()) {
    Canvas.Brush()->SetColor(Color());
    Canvas.FillRect(R);
    return;
  }
  // Tiles continue the content's pattern, so that they move with scrolling.
  int w = picture->Width(), h = picture->Height();
  // The tiles start from the content-space coordinates of R, so the pattern moves with the rows.
  // The clip keeps partial tiles inside R.
  int startX = TileOrigin(R.Left - offsetX_, w), startY = TileOrigin(R.Top - offsetY_, h);
  TCanvasClip clip(Canvas, R);
  for (int y = R.Top - startY; y < R.Bottom; y += h)
    for (int x = R.Left - startX; x < R.Right; x += w) Canvas.Draw(x, y, *picture);
}

void TBaseDataTree::PaintButton(TCanvas& Canvas, int X, int Y, bool Expanded) {
  Canvas.Brush()->SetColor(Color());
  Canvas.Pen()->SetColor(TreeLineColor);
  Canvas.Pen()->SetStyle(psSolid);
  // With size 9 the box covers X..X+9. The minus runs at Y+4 from X+2 to X+7, and a collapsed node
  // adds the vertical bar of the plus.
  Canvas.Rectangle(X, Y, X + kButtonSize, Y + kButtonSize);
  Canvas.Pen()->SetColor(Font()->Color());
  int mid = kButtonSize / 2;
  Canvas.MoveTo(X + 2, Y + mid);
  Canvas.LineTo(X + kButtonSize - 2, Y + mid);
  if (!Expanded) {
    Canvas.MoveTo(X + mid, Y + 2);
    Canvas.LineTo(X + mid, Y + kButtonSize - 2);
  }
}

void TBaseDataTree::PaintCheckImage(TCanvas& Canvas, int X, int Y, PDataNode Node) {
  // Disabled nodes, the node in checkNode_, and a disabled tree are drawn dimmed.
  bool dim = Node->Has(vsDisabled) || Node == checkNode_ || !Enabled();
  int index = CheckImageIndex(Node->CheckType, Node->CheckState, dim, Enabled(), !Node->Has(vsDisabled));
  // A negative index draws nothing.
  if (index < 0) return;
  bool dark = CheckImageKind == ckDarkCheck || CheckImageKind == ckDarkTick;
  TColor face = index == 3 || index == 4 || index == 7 || index == 8 || index == 11 ? clBtnFace : (dark ? clSilver : clWindow);
  TRect box = Rect(X + 2, Y + 2, X + 15, Y + 15);
  Canvas.Pen()->SetStyle(psSolid);
  Canvas.Pen()->SetColor(clBtnShadow);
  Canvas.Brush()->SetColor(face);
  // Indices 5 to 8 are drawn as a circle, and 6 and 8 get a filled dot.
  if (index >= 5 && index <= 8) {
    Canvas.Ellipse(box);
    if (index == 6 || index == 8) {
      Canvas.Brush()->SetColor(clWindowText);
      Canvas.Ellipse(Rect(X + 6, Y + 6, X + 11, Y + 11));
    }
    return;
  }
  // Indices from 9 are frames, sunken for 10 and raised otherwise.
  if (index >= 9) {
    TRect b = box;
    Canvas.FillRect(b);
    if (index == 10) Frame3D(Canvas, b, clBtnShadow, clBtnHighlight, 1);
    else Frame3D(Canvas, b, clBtnHighlight, clBtnShadow, 1);
    return;
  }
  Canvas.Rectangle(box);
  // Otherwise a square box: a grey inner square for a mixed tri-state box, else a tick or a cross
  // when checked, according to CheckImageKind.
  bool checked = index == 2 || (index == 4 && Node->CheckState == csCheckedNormal);
  bool mixed = Node->CheckState == csMixedNormal && Node->CheckType == ctTriStateCheckBox;
  Canvas.Pen()->SetColor(clWindowText);
  if (mixed) {
    Canvas.Brush()->SetColor(clGrayText);
    Canvas.FillRect(Rect(X + 5, Y + 5, X + 12, Y + 12));
  } else if (checked) {
    bool tick = CheckImageKind == ckLightTick || CheckImageKind == ckDarkTick;
    if (tick) {
      Canvas.Polyline({{X + 4, Y + 8}, {X + 7, Y + 11}, {X + 12, Y + 5}});
    } else {
      Canvas.MoveTo(X + 5, Y + 5);
      Canvas.LineTo(X + 12, Y + 12);
      Canvas.MoveTo(X + 11, Y + 5);
      Canvas.LineTo(X + 4, Y + 12);
    }
  }
}

void TBaseDataTree::PaintNodeLine(TCanvas& Canvas, PDataNode Node, int Top, const TRect& Clip, bool GridLines,
                                  bool MainColumnOnly) {
  // The row is painted in layers: OnBeforeItemPaint may take over the whole row by setting custom;
  // else the background is erased, then each cell in order of display.
  int h = Node->NodeHeight;
  bool useColumns = header_.UseColumns();
  int fullRight = std::max(Clip.Right, offsetX_ + (useColumns ? header_.TotalWidth() : RangeX()));
  // The item rect covers the whole row in view, from the content start or the clip's left
  // (whichever is smaller) to the full content width.
  TRect item = Rect(std::min(Clip.Left, offsetX_), Top, fullRight, Top + h);
  bool custom = false;
  if (OnBeforeItemPaint) OnBeforeItemPaint(this, Canvas, Node, item, custom);
  if (!custom) {
    TColor color = Color();
    TItemEraseAction action = eaDefault;
    if (OnBeforeItemErase) OnBeforeItemErase(this, Canvas, Node, item, color, action);
    // eaDefault paints the full-row selection or the background, eaColor fills with the colour
    // from the handler, and any other action leaves the row as it is.
    if (action == eaDefault) {
      if (HasOption(voFullRowSelect) && Selected(Node)) {
        Canvas.Brush()->SetColor(TreeFocused() ? clHighlight : clBtnFace);
        Canvas.FillRect(item);
      } else {
        EraseBackground(Canvas, item);
      }
    } else if (action == eaColor) {
      Canvas.Brush()->SetColor(color);
      Canvas.FillRect(item);
    }
    if (OnAfterItemErase) OnAfterItemErase(this, Canvas, Node, item);

    struct Cell { int Column; TRect R; bool Last; };
    std::vector<Cell> cells;
    if (useColumns) {
      const std::vector<int>& positions = header_.Positions();
      int lastVisible = -1;
      // The last visible column is marked so its vertical grid line can be left out under
      // hoAutoResize.
      for (int i : positions)
        if (header_.Column(i)->Visible()) lastVisible = i;
      for (int i : positions) {
        TDataTreeColumn* c = header_.Column(i);
        if (!c->Visible() || (MainColumnOnly && i != header_.MainColumn())) continue;
        int left = header_.ColumnLeft(i);
        // Columns come in display order, so the first one starting past the clip ends the list.
        if (left >= Clip.Right) break;
        cells.push_back({i, Rect(left, Top, left + c->Width(), Top + h), i == lastVisible});
      }
      // A text runs on over the empty visible columns that follow it.
      if (HasOption(voAutoSpanColumns) && !MainColumnOnly) {
        // Each filled cell swallows the empty cells after it. Example: A "x", B and C empty, D "y"
        // gives A spanning to C's right edge, then D. Leading empty cells stay as they are.
        for (size_t k = 0; k < cells.size(); ++k) {
          if (ColumnIsEmpty(Node, cells[k].Column)) continue;
          while (k + 1 < cells.size() && ColumnIsEmpty(Node, cells[k + 1].Column)) {
            cells[k].R.Right = cells[k + 1].R.Right;
            cells[k].Last = cells[k + 1].Last;
            cells.erase(cells.begin() + std::ptrdiff_t(k) + 1);
          }
        }
      }
    } else {
      // Without columns there is one cell, -1, across the whole row.
      cells.push_back({-1, Rect(offsetX_, Top, fullRight, Top + h), true});
    }
    int imageHeight = images_ ? images_->Height() : stateImages_ ? stateImages_->Height() : 0;
    int vpos = NodeVerticalPosition(h, Node->Align, imageHeight, HasOption(voShowButtons) ? kButtonSize : 0);
    for (Cell& cell : cells) {
      if (cell.R.Right <= Clip.Left) continue;
      if (OnBeforeCellPaint) OnBeforeCellPaint(this, Canvas, Node, cell.Column, cell.R);
      Canvas.Pen()->SetStyle(psDot);
      Canvas.Pen()->SetColor(GridLineColor);
      if (GridLines && HasOption(voShowHorzGridLines)) {
        Canvas.MoveTo(cell.R.Left, cell.R.Bottom - 1);
        Canvas.LineTo(cell.R.Right, cell.R.Bottom - 1);
        // The rect shrinks by the grid line, so the clip below keeps content off the line.
        --cell.R.Bottom;
      }
      if (GridLines && HasOption(voShowVertGridLines) && !(cell.Last && (header_.Options() & hoAutoResize))) {
        Canvas.MoveTo(cell.R.Right - 1, cell.R.Top);
        Canvas.LineTo(cell.R.Right - 1, cell.R.Bottom);
        --cell.R.Right;
      }
      TCanvasClip clip(Canvas, cell.R);
      int x = cell.R.Left + margin_;
      if (cell.Column == header_.MainColumn()) {
        int level = int(GetNodeLevel(Node)) + (HasOption(voShowRoot) ? 1 : 0);
        if (HasOption(voShowTreeLines)) {
          // One line type per level. Each is drawn one indent further right, with the connector at
          // the row's vertical position.
          std::vector<int> types = LineTypes(Node, RootNode(), HasOption(voShowRoot));
          Canvas.Pen()->SetStyle(psDot);
          Canvas.Pen()->SetColor(TreeLineColor);
          for (size_t l = 0; l < types.size(); ++l)
            for (const TLineSegment& s : TreeLineSegments(types[l], x + int(l) * indent_, indent_, Top, h, Top + vpos)) {
              Canvas.MoveTo(s.A.X, s.A.Y);
              Canvas.LineTo(s.B.X, s.B.Y);
            }
        }
        Canvas.Pen()->SetStyle(psSolid);
        // The button sits in the last indent step before the node's content; level 0 has none.
        if (HasOption(voShowButtons) && Node->Has(vsHasChildren) && level > 0)
          PaintButton(Canvas, x + ButtonOffset(indent_, kButtonSize) + (level - 1) * indent_, Top + vpos - kButtonSize / 2,
                      Node->Has(vsExpanded));
        x += level * indent_;
        if (HasOption(voCheckSupport) && Node->CheckType != ctNone) {
          PaintCheckImage(Canvas, x - 1, Top + vpos - CheckImageSize / 2, Node);
          x += CheckImageSize + 2;
        }
      }
      bool disabled = Node->Has(vsDisabled) || !Enabled();
      if (stateImages_) {
        int index = ImageIndex(Node, ikState, cell.Column);
        if (index >= 0) {
          stateImages_->Draw(&Canvas, x, Top + vpos - stateImages_->Height() / 2, index, !disabled);
          x += stateImages_->Width() + 2;
        }
      }
      if (images_) {
        int index = ImageIndex(Node, Selected(Node) ? ikSelected : ikNormal, cell.Column);
        if (index >= 0) {
          int iy = Top + vpos - images_->Height() / 2;
          images_->Draw(&Canvas, x, iy, index, !disabled);
          int overlay = ImageIndex(Node, ikOverlay, cell.Column);
          if (overlay >= 0) images_->Draw(&Canvas, x, iy, overlay, !disabled);
          // The node in a pending cut gets a hatch in the highlight colour over its image.
          if (HasState(tsCutPending) && Node->Has(vsCutOrCopy)) {
            // Blended 25 % towards the highlight colour while a cut is pending.
            Canvas.Brush()->SetStyle(bsDiagCross);
            Canvas.Brush()->SetColor(clHighlight);
            Canvas.FillRect(Rect(x, iy, x + images_->Width(), iy + images_->Height()));
            Canvas.Brush()->SetStyle(bsSolid);
          }
          x += images_->Width() + 2;
        }
      }
      TRect content = Rect(x, Top, x + GetNodeWidth(Node, cell.Column), Top + h);
      // With columns, the content never reaches past its cell.
      if (useColumns) content.Right = std::min(content.Right, cell.R.Right);
      // The cell being edited is not painted.
      if (!(HasState(tsEditing) && Node == editNode_ && cell.Column == editColumn_))
        DoPaintNode(Canvas, Node, cell.Column, cell.R, content);
      if (OnAfterCellPaint) OnAfterCellPaint(this, Canvas, Node, cell.Column, cell.R);
    }
  }
  if (OnAfterItemPaint) OnAfterItemPaint(this, Canvas, Node, item);
  // The above or below drop mark is drawn last, over everything, even for a custom-painted row.
  if (Node == DropTarget() && (dropMode_ == dmAbove || dropMode_ == dmBelow)) {
    Canvas.Brush()->SetColor(DropMarkColor);
    Canvas.Pen()->SetStyle(psClear);
    Canvas.Polygon(DropMarkPolygon(item, dropMode_ == dmAbove));
    Canvas.Pen()->SetStyle(psSolid);
  }
}

// --- hints ---

bool TBaseDataTree::HintRequest(TPoint P, std::u16string& Text, TRect& R) {
  // An empty text means no hint.
  Text = HintAt(P, R);
  return !Text.empty();
}

std::u16string TBaseDataTree::HintAt(TPoint P, TRect& HintRect) {
  THint hint = HintInfoAt(P);
  HintRect = hint.Rect;
  return hint.Text;
}

TBaseDataTree::THint TBaseDataTree::HintInfoAt(TPoint P) {
  THint hint;
  // No hint while editing, dragging, drawing a selection or resizing header columns.
  if (!ShowHint() || HasState(tsEditing | tsEditPending | tsOLEDragging | tsDrawSelecting) || header_.Sizing()) return {};
  // Negative Y lies in the header strip.
  if (P.Y < 0) {
    // Over the header: the column's hint, shown below the strip.
    int column = (header_.Options() & hoShowHint) ? header_.ColumnAt(P.X) : -1;
    if (column < 0 || header_.Column(column)->Hint.empty()) return {};
    hint.Text = header_.Column(column)->Hint;
    // Placed at the mouse X, just below the strip. Its hot area is the whole column header.
    hint.Rect = Rect(P.X, 0, P.X + WideTextWidth(*Canvas(), hint.Text) + 8, FontLineHeight(*Canvas()) + 4);
    const int left = header_.ColumnLeft(column);
    hint.Hot = Rect(left, -header_.Height(), left + header_.Column(column)->Width(), 0);
    return hint;
  }
  // hmDefault gives only header hints.
  if (HintMode == hmDefault) return {};
  THitInfo hit = GetHitTestInfoAt(P.X, P.Y);
  if (!hit.HitNode) return {};
  hint.Node = hit.HitNode;
  hint.Column = hit.HitColumn;
  hint.Text = NodeHintText(hit.HitNode, hit.HitColumn);
  TPoint at;
  if (HintMode == hmTooltip) {
    // Only a text cut off at its column's (or the window's) right edge, placed over it.
    TRect r = GetDisplayRect(hit.HitNode, hit.HitColumn, true);
    int visibleRight = hit.HitColumn >= 0 ? std::min(ClientWidth(), header_.ColumnLeft(hit.HitColumn) +
                                                                          header_.Column(hit.HitColumn)->Width())
                                          : ClientWidth();
    // Example: text starting at 100, width 150 and margin 4 end at 254. A column ending at 200
    // shows the hint; one ending at 300 does not.
    int fullRight = r.Left + GetNodeWidth(hit.HitNode, hit.HitColumn) + margin_;
    if (fullRight <= visibleRight) return {};
    at = Point(r.Left, r.Top);
  } else {
    // Other modes put the hint under the node's row at the mouse X.
    at = Point(P.X, GetDisplayRect(hit.HitNode, -1, false).Bottom);
  }
  const TRect size = NodeHintSize(hit.HitNode, hit.HitColumn, hint.Text);
  if (size.Width() <= 0 || size.Height() <= 0) return {};
  hint.Rect = Rect(at.X, at.Y, at.X + size.Width(), at.Y + size.Height());
  // The hot area is the whole row.
  hint.Hot = GetDisplayRect(hit.HitNode, -1, false);
  return hint;
}

TRect TBaseDataTree::NodeHintSize(PDataNode Node, int, const std::u16string& Text) {
  // An empty rect here makes HintInfoAt give no hint.
  if (Text.empty()) return {};
  return Rect(0, 0, WideTextWidth(*Canvas(), Text) + 8, int(Node->NodeHeight) + 2);
}

namespace {

// A hint's text in the tooltip colours inside a black frame, 4 pixels from the left, centred
// vertically.
void PaintTooltip(TCanvas& Canvas, const TFont& Font, const std::u16string& Text, const TRect& R) {
  Canvas.Font()->Assign(Font);
  Canvas.Font()->SetColor(clInfoText);
  Canvas.Brush()->SetColor(clInfoBk);
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Rectangle(R);
  Canvas.Brush()->SetStyle(bsClear);
  WideTextRect(Canvas, R, R.Left + 4, R.Top + (R.Height() - FontLineHeight(Canvas)) / 2, Text);
  Canvas.Brush()->SetStyle(bsSolid);
}

}  // namespace

void TBaseDataTree::PaintNodeHint(TCanvas& Canvas, PDataNode, int, const std::u16string& Text, const TRect& R) {
  PaintTooltip(Canvas, *Font(), Text, R);
}

bool TBaseDataTree::ShowOwnHint(TPoint P) {
  const THint hint = HintInfoAt(P);
  // An empty rect means there is no hint to show, so the window is hidden.
  if (hint.Rect.Width() <= 0 || hint.Rect.Height() <= 0) {
    hintWindow_.Hide();
    return false;
  }
  const TPoint origin = ClientToScreen(ClientOrigin());
  auto screen = [&](const TRect& r) { return Rect(r.Left + origin.X, r.Top + origin.Y, r.Right + origin.X, r.Bottom + origin.Y); };
  // The hint is captured by value so the painter keeps its text and node. Header hints have no
  // node and use the plain tooltip look.
  hintWindow_.Show(screen(hint.Rect), screen(hint.Hot), HintAnimation, [this, hint](TCanvas& Canvas, const TRect& R) {
    if (hint.Node) PaintNodeHint(Canvas, hint.Node, hint.Column, hint.Text, R);
    else PaintTooltip(Canvas, *Font(), hint.Text, R);
  });
  return true;
}

// --- registry of live trees (the reference clipboard format names a tree by id) ---

namespace {
// Built on first use, as a function-local static.
std::map<uint64_t, TBaseDataTree*>& LiveTrees() {
  static std::map<uint64_t, TBaseDataTree*> trees;
  return trees;
}
// Ids start at 1 and are never reused within a run, so a stale id finds nothing instead of another
// tree; treeId_ 0 belongs to no tree.
uint64_t gNextTreeId = 1;
}  // namespace

void TBaseDataTree::RegisterTree() {
  treeId_ = gNextTreeId++;
  LiveTrees()[treeId_] = this;
}

void TBaseDataTree::UnregisterTree() { LiveTrees().erase(treeId_); }

// Null for an id that is unknown or already unregistered.
TBaseDataTree* TBaseDataTree::TreeFromId(uint64_t Id) {
  auto at = LiveTrees().find(Id);
  return at == LiveTrees().end() ? nullptr : at->second;
}

QM_CLASS_INFO(TBaseDataTree, TScrollingControl, [](TClassBuilder<TBaseDataTree>& c) {
  c.Integer("DefaultNodeHeight", [](TBaseDataTree& t) { return t.DefaultNodeHeight(); },
            [](TBaseDataTree& t, int v) { t.SetDefaultNodeHeight(v); });
  c.Integer("NodeDataSize", [](TBaseDataTree& t) { return t.NodeDataSize(); },
            [](TBaseDataTree& t, int v) { t.SetNodeDataSize(v); });
  // A negative count is stored as 0.
  c.Integer("RootNodeCount", [](TBaseDataTree& t) { return int(t.RootNodeCount()); },
            [](TBaseDataTree& t, int v) { t.SetRootNodeCount(uint32_t(std::max(v, 0))); });
  c.Integer("Indent", [](TBaseDataTree& t) { return t.Indent(); }, [](TBaseDataTree& t, int v) { t.SetIndent(v); });
  c.Integer("Margin", [](TBaseDataTree& t) { return t.Margin(); }, [](TBaseDataTree& t, int v) { t.SetMargin(v); });
  c.Integer("ChangeDelay", [](TBaseDataTree& t) { return t.ChangeDelay(); },
            [](TBaseDataTree& t, int v) { t.SetChangeDelay(v); });
  c.template Set<unsigned>("Options",
      {"voAcceptOLEDrop", "voAnimatedToggle", "voAutoDropExpand", "voAutoExpand", "voAutoScroll",
       "voAutoSpanColumns", "voAutoTristateTracking", "voCheckSupport", "voEditable", "voExtendedFocus",
       "voFullRowSelect", "voGridExtensions", "voHotTrack", "voInitOnSave", "voLevelSelectConstraint",
       "voMiddleClickSelect", "voMultiSelect", "voRightClickSelect", "voShowBackground", "voShowButtons",
       "voShowHorzGridLines", "voShowRoot", "voShowTreeLines", "voShowVertGridLines", "voToggleOnDblClick"},
      [](TBaseDataTree& t) { return unsigned(t.Options()); }, [](TBaseDataTree& t, unsigned v) { t.SetOptions(v); });
  // TreeLineColor is a plain field, so the setter repaints the control itself.
  c.Color("TreeLineColor", [](TBaseDataTree& t) { return t.TreeLineColor; },
          [](TBaseDataTree& t, TColor v) { t.TreeLineColor = v; t.Invalidate(); });
})
