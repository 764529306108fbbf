/*
 * Docks that line toolbars up in rows along one edge of a form, and toolbars that lay out their
 * child controls, float in a window of their own, are dragged between docks and save their places.
 * A dock keeps its toolbars in bars_; ArrangeToolbars passes the visible ones' row, position and
 * layout to ArrangeDock, places each bar and resizes the dock to the total thickness. A toolbar
 * builds its layout from its children with LayoutBar and applies it in ArrangeControls, while
 * SetDockedTo moves it between a dock and floating. Mouse handling runs in modes (moving with a
 * drag outline, sizing, pressing close), and DropTarget and EndMoving decide where a drop lands.
 * The load and save functions work through read and write callbacks, with registry wrappers below.
 */
#include "components/flat_dock.h"

#include <algorithm>

#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/float_window.h"
#include "platform/gui/forms/form.h"
#include "platform/registry.h"
#include "platform/scope_exit.h"
#include "platform/settings_repairs.h"
#include "textcore/win_registry.h"

QM_CLASS_INFO(TFlatDock, TCustomControl, [](TClassBuilder<TFlatDock>& b) {
  using C = TFlatDock;
  // The order of these names must match the aligns table in SetPosition, which is indexed by the
  // enum value.
  b.Enum<TDockPosition>("Position", {"dpTop", "dpBottom", "dpLeft", "dpRight"}, &C::Position, &C::SetPosition)
      .Boolean("AllowDrag", &C::AllowDrag, &C::SetAllowDrag)
      .Set<TDockBoundLines>("BoundLines", {"blTop", "blBottom", "blLeft", "blRight"}, &C::BoundLines, &C::SetBoundLines)
      .Boolean("FixAlign", &C::FixAlign, &C::SetFixAlign)
      .Boolean("LimitToOneRow", &C::LimitToOneRow, &C::SetLimitToOneRow)
      .Event("OnInsertRemoveBar", &C::OnInsertRemoveBar);
})

QM_CLASS_INFO(TFlatToolbar, TCustomControl, [](TClassBuilder<TFlatToolbar>& b) {
  using C = TFlatToolbar;
  b.Component<TFlatDock>("DockedTo", &C::DockedTo, &C::SetDockedTo)
      .Integer("DockRow", &C::DockRow, &C::SetDockRow)
      .Integer("DockPos", &C::DockPos, &C::SetDockPos)
      .Component<TFlatDock>("DefaultDock", &C::DefaultDock, &C::SetDefaultDock)
      .Boolean("CanDockTopBottom", &C::CanDockTopBottom, &C::SetCanDockTopBottom)
      .Boolean("CanDockLeftRight", &C::CanDockLeftRight, &C::SetCanDockLeftRight)
      .Boolean("CloseButton", &C::CloseButton, &C::SetCloseButton)
      .Integer("FloatRightX", &C::FloatRightX, &C::SetFloatRightX)
      .Event("OnDockChanging", &C::OnDockChanging)
      .Event("OnDockChanged", &C::OnDockChanged)
      .Event("OnClose", &C::OnClose);
})

namespace {

// Separators are recognised by class name, so a class derived from the separator under another
// name counts as an ordinary control.
bool IsSeparator(const TControl* c) { return c->ClassInfo().Name == "TFlatToolbarSep"; }

}  // namespace

// --- TFlatDock ---------------------------------------------------------------------------------

TFlatDock::TFlatDock(TComponent* owner) : TCustomControl(owner) {
  // A dock needs a form or no owner at all; anything else throws before any setup.
  if (owner && !dynamic_cast<TCustomForm*>(owner)) throw EInvalidOperation("TFlatDock must be owned by a form");
  SetColor(clBtnFace);
  SetAlign(alTop);
  // Height 0 until ArrangeToolbars gives the dock the thickness of its rows.
  SetBounds(0, 0, 100, 0);
}

TFlatDock::~TFlatDock() {
  // The toolbars lose their pointer to this dock, so their own destructors do not call RemoveBar
  // on it.
  for (TFlatToolbar* bar : bars_) bar->dock_ = nullptr;
  bars_.clear();
}

void TFlatDock::SetParentComponent(TComponent* parent) {
  if (dynamic_cast<TFlatDock*>(parent) || dynamic_cast<TFlatToolbar*>(parent))
    throw EInvalidOperation("A TFlatDock control cannot be placed inside a TFlatToolbar or another TFlatDock");
  TCustomControl::SetParentComponent(parent);
}

void TFlatDock::SetPosition(TDockPosition v) {
  if (v == position_) return;
  // Setting the current value returns early and is always allowed; any other value needs an empty
  // dock.
  if (!bars_.empty()) throw EInvalidOperation("Cannot change Position of a TFlatDock if it already contains controls");
  position_ = v;
  static const TAlign aligns[] = {alTop, alBottom, alLeft, alRight};
  SetAlign(aligns[v]);
  ArrangeToolbars();
}

void TFlatDock::SetVisible(bool visible) {
  // Hiding is refused except while the dock is being destroyed or loaded; showing is always
  // allowed.
  if (!visible && Visible() && !(ComponentState() & (csDestroying | csLoading)))
    throw EInvalidOperation("Cannot hide a TFlatDock");
  TCustomControl::SetVisible(visible);
}

void TFlatDock::SetAllowDrag(bool v) {
  allowDrag_ = v;
  // AllowDrag decides whether a toolbar reserves room for its drag handle (see LayoutFor), so each
  // toolbar is laid out again before the dock arranges them.
  for (TFlatToolbar* bar : bars_) bar->ArrangeControls();
  ArrangeToolbars();
}

void TFlatDock::SetBoundLines(TDockBoundLines v) {
  boundLines_ = v;
  Invalidate();
}

void TFlatDock::SetFixAlign(bool v) {
  fixAlign_ = v;
  ArrangeToolbars();
}

void TFlatDock::SetLimitToOneRow(bool v) {
  limitToOneRow_ = v;
  ArrangeToolbars();
}

void TFlatDock::EndUpdate() {
  // A call with no update open does nothing; after two BeginUpdate calls only the second EndUpdate
  // arranges, and it does so once.
  if (updating_ > 0 && --updating_ == 0) ArrangeToolbars();
}

void TFlatDock::Loaded() {
  TCustomControl::Loaded();
  ArrangeToolbars();
}

void TFlatDock::Resize() {
  TCustomControl::Resize();
  // ArrangeToolbars resizes the dock itself, which brings it back here; the flag stops that loop.
  if (!arranging_) ArrangeToolbars();
}

void TFlatDock::InsertBar(TFlatToolbar* bar) {
  // A toolbar already held is not added twice, so OnInsertRemoveBar fires once per insertion.
  if (std::find(bars_.begin(), bars_.end(), bar) != bars_.end()) return;
  bars_.push_back(bar);
  if (OnInsertRemoveBar) OnInsertRemoveBar(this, true, bar);
}

void TFlatDock::RemoveBar(TFlatToolbar* bar) {
  auto it = std::find(bars_.begin(), bars_.end(), bar);
  if (it == bars_.end()) return;
  bars_.erase(it);
  // The bar is removed even during destruction, but the event is not raised then.
  if (OnInsertRemoveBar && !(ComponentState() & csDestroying)) OnInsertRemoveBar(this, false, bar);
}

void TFlatDock::ArrangeToolbars() {
  // Arranging is skipped during updates, loading and destruction; EndUpdate and Loaded catch up.
  if (updating_ > 0 || arranging_ || (ComponentState() & (csLoading | csDestroying))) return;
  arranging_ = true;
  const bool vertical = DockType() == dtLeftRight;
  std::vector<TFlatToolbar*> shown;
  std::vector<TDockedBar> bars;
  for (TFlatToolbar* bar : bars_) {
    // Hidden toolbars are not placed, and their stored row and position stay as they were.
    if (!bar->Visible()) continue;
    const TBarLayout layout = bar->LayoutFor(DockType());
    shown.push_back(bar);
    bars.push_back({bar->dockRow_, bar->dockPos_, vertical ? layout.Height : layout.Width,
                    vertical ? layout.ThicknessV : layout.ThicknessH});
  }
  // The length along the rows: the client height for a left or right dock, else the client width.
  const int length = vertical ? ClientHeight() : ClientWidth();
  const TDockArrangement a = ArrangeDock(bars, length, limitToOneRow_, fixAlign_);
  // Kept for EndMoving, which maps a drop point to a row through these sizes.
  rowSizes_ = a.RowSizes;
  for (size_t i = 0; i < shown.size(); ++i) {
    TFlatToolbar* bar = shown[i];
    bar->dockRow_ = a.Bars[i].Row;
    // A row pushed back for a dock too short keeps its wanted places: the dock may be short
    // only until its form has its size.
    bar->dockPos_ = a.Wanted[i];
    // Every toolbar in a row gets the row's full thickness, whatever its own layout asked.
    const int rowSize = a.RowSizes[size_t(a.Bars[i].Row)];
    // In a left or right dock the row offset is the x coordinate and the position along the row is
    // y; otherwise the roles swap.
    if (vertical) bar->SetBounds(a.Offsets[i], a.Bars[i].Pos, rowSize, a.Bars[i].Length);
    else bar->SetBounds(a.Bars[i].Pos, a.Offsets[i], a.Bars[i].Length, rowSize);
  }
  // A bottom or right dock grows and shrinks from its outer edge, so that it keeps its place
  // inside the controls aligned beside it (a status bar below the bottom dock).
  if (position_ == dpRight) SetBounds(Left() + Width() - a.Thickness, Top(), a.Thickness, Height());
  else if (position_ == dpBottom) SetBounds(Left(), Top() + Height() - a.Thickness, Width(), a.Thickness);
  else if (vertical) SetWidth(a.Thickness);
  else SetHeight(a.Thickness);
  arranging_ = false;
}

void TFlatDock::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const int w = Width(), h = Height();
  // The fill is always done; the lines are left out for a dock 0 or 1 pixel thick, as an empty
  // dock is.
  if (w <= 1 || h <= 1) return;
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // Shadow at the top and left, highlight at the bottom and right, each on the outermost pixel.
  if (boundLines_ & blTop) line(clBtnShadow, 0, 0, w, 0);
  if (boundLines_ & blLeft) line(clBtnShadow, 0, 0, 0, h);
  if (boundLines_ & blBottom) line(clBtnHighlight, 0, h - 1, w, h - 1);
  if (boundLines_ & blRight) line(clBtnHighlight, w - 1, 0, w - 1, h);
}

// --- TFlatToolbar ------------------------------------------------------------------------------

TFlatToolbar::TFlatToolbar(TComponent* owner) : TCustomControl(owner) {
  // Toolbars, like docks, take only a form as owner.
  if (owner && !dynamic_cast<TCustomForm*>(owner)) throw EInvalidOperation("TFlatToolbar must be owned by a form");
  SetBounds(0, 0, 100, 26);
}

TFlatToolbar::~TFlatToolbar() {
  // The toolbar leaves its dock's list before it goes, then stops watching its default dock.
  if (dock_) dock_->RemoveBar(this);
  SetDefaultDock(nullptr);
}

TCustomForm* TFlatToolbar::OwnerForm() const { return dynamic_cast<TCustomForm*>(Owner()); }

void TFlatToolbar::SetParentComponent(TComponent* parent) {
  // Only a dock or a form may be the parent; anything else throws before the parent changes.
  if (!dynamic_cast<TFlatDock*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    throw EInvalidOperation("TFlatToolbar can only be placed on a TFlatDock or directly on the form");
  TCustomControl::SetParentComponent(parent);
  // Placing the bar on a dock this way also records the dock and adds the bar to its list.
  if (auto* dock = dynamic_cast<TFlatDock*>(parent)) {
    dock_ = dock;
    dock->InsertBar(this);
  }
}

void TFlatToolbar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  // Each pointer is cleared when its component is removed, so no destroyed dock is used later.
  if (component == defaultDock_) defaultDock_ = nullptr;
  if (component == dock_) dock_ = nullptr;
}

void TFlatToolbar::SetDefaultDock(TFlatDock* dock) {
  if (defaultDock_) defaultDock_->RemoveFreeNotification(this);
  defaultDock_ = dock;
  if (defaultDock_) defaultDock_->FreeNotification(this);
}

void TFlatToolbar::Loaded() {
  TCustomControl::Loaded();
  // A docked toolbar is laid out before its dock arranges it; one placed on the form becomes
  // floating.
  if (dock_) {
    ArrangeControls();
    dock_->ArrangeToolbars();
  } else if (Parent()) {
    // Designed floating: its place on the form becomes a place on the screen.
    const TPoint p = Parent()->ClientToScreen(Point(Left(), Top()));
    floatRect_ = Bounds(p.X, p.Y, Width(), Height());
    MakeFloating();
    MoveOnScreen(false);
  }
}

std::vector<TBarItem> TFlatToolbar::BarItems() const {
  std::vector<TBarItem> items;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // One item per child, in child order, so the layout's Places line up with Controls(i) in
    // ArrangeControls.
    TBarItem item{c->Width(), c->Height(), IsSeparator(c), c->Visible()};
    if (item.Separator) {
      // A separator's sizes come from its published SizeHorz and SizeVert properties.
      item.SizeHorz = GetOrdProp(*c, "SizeHorz");
      item.SizeVert = GetOrdProp(*c, "SizeVert");
    }
    items.push_back(item);
  }
  return items;
}

TBarLayout TFlatToolbar::LayoutFor(TDockType type) const {
  // A handle is reserved when floating or in a dock that allows dragging; the wrap width
  // FloatRightX applies only when floating.
  const bool handle = type == dtNotDocked || (dock_ && dock_->AllowDrag());
  return LayoutBar(BarItems(), type, handle, type == dtNotDocked ? floatRightX_ : 0);
}

TPoint TFlatToolbar::ControlOrigin() const {
  // Floating, the controls sit below the caption and inside the frame; docked, they start at 0,0.
  return Floating() ? Point(FloatFrameWidth(), FloatFrameWidth() + FloatCaptionHeight()) : Point(0, 0);
}

void TFlatToolbar::ArrangeControls() {
  if (arranging_ || (ComponentState() & (csLoading | csDestroying))) return;
  arranging_ = true;
  const TDockType type = dock_ ? dock_->DockType() : dtNotDocked;
  const TBarLayout layout = LayoutFor(type);
  const TPoint origin = ControlOrigin();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Places is indexed by child, in the order BarItems gave.
    const TRect& r = layout.Places[size_t(i)];
    // A place of zero size collapses a separator to 0x0 and leaves other controls as they are.
    if (r.Width() > 0 || r.Height() > 0) c->SetBounds(r.Left + origin.X, r.Top + origin.Y, r.Width(), r.Height());
    else if (IsSeparator(c)) c->SetBounds(c->Left(), c->Top(), 0, 0);
  }
  // Floating, the window holds the frame and caption around the controls; docked, the length
  // along the row is the layout's at once (the dock sets the thickness when it arranges).
  if (!dock_) SetBounds(Left(), Top(), layout.Width + 2 * origin.X, layout.Height + origin.Y + origin.X);
  else if (type == dtLeftRight) SetBounds(Left(), Top(), Width(), layout.Height);
  else SetBounds(Left(), Top(), layout.Width, Height());
  Invalidate();
  arranging_ = false;
}

void TFlatToolbar::SetFloatRightX(int v) {
  // Negative widths become 0; a docked bar keeps the value for when it floats.
  floatRightX_ = std::max(0, v);
  if (!dock_) ArrangeControls();
}

void TFlatToolbar::SetDockRow(int v) {
  dockRow_ = v;
  if (dock_) dock_->ArrangeToolbars();
}

void TFlatToolbar::SetDockPos(int v) {
  dockPos_ = v;
  if (dock_) dock_->ArrangeToolbars();
}

void TFlatToolbar::SetVisible(bool visible) {
  TCustomControl::SetVisible(visible);
  if (dock_) dock_->ArrangeToolbars();  // a hidden toolbar leaves its row; the others close up
  else if (floating_)
    if (TCustomForm* form = OwnerForm()) ShowFloatingWindow(*this, *form);  // a window of its own
}

void TFlatToolbar::MakeFloating() {
  TCustomForm* form = OwnerForm();
  if (!form) return;
  // The floating window is a child of the owner form.
  if (Parent() != form) SetParent(form);
  floating_ = true;
  ArrangeControls();
  // With a stored place the window moves there, its left edge moved out by the frame width; its
  // size stays the one ArrangeControls gave.
  if (floatRect_.Width() > 0 && floatRect_.Height() > 0)
    SetBounds(floatRect_.Left - FloatFrameWidth(), floatRect_.Top, Width(), Height());
  // The window's close action hides the toolbar and raises OnClose.
  SetFloatingWindow(*this, *form, true, Caption(), [this] { CloseFloating(); });
}

void TFlatToolbar::CloseFloating() {
  Hide();
  if (OnClose) OnClose(this);
}

void TFlatToolbar::SetDockedTo(TFlatDock* dock) {
  // Docking to the current dock, or floating when already floating, does nothing; a bar neither
  // docked nor floating asked for no dock goes on and floats.
  if (dock == dock_ && (dock || floating_)) return;
  if (ComponentState() & csLoading) {
    // The layout reader puts the toolbar in its parent dock by itself.
    return;
  }
  // OnDockChanging comes before any change and OnDockChanged after both docks are arranged again.
  if (OnDockChanging) OnDockChanging(this);
  TFlatDock* old = dock_;
  if (old) old->RemoveBar(this);
  if (dock) {
    if (floating_) {
      // The window bounds without the frame are kept as the place to float at next time.
      floatRect_ = RemoveFloatFrame(BoundsRect(), FloatFrameWidth(), FloatCaptionHeight());
      if (TCustomForm* form = OwnerForm()) SetFloatingWindow(*this, *form, false, Caption());
      floating_ = false;
    }
    dock_ = dock;
    SetParent(dock);
    dock->InsertBar(this);
    ArrangeControls();
    dock->ArrangeToolbars();
  } else {
    // Without a stored float place, the current place turned into screen coordinates is used.
    if (floatRect_.Width() <= 0 || floatRect_.Height() <= 0) {
      const TPoint p = Parent() ? Parent()->ClientToScreen(Point(Left(), Top())) : Point(Left(), Top());
      floatRect_ = Bounds(p.X, p.Y, Width(), Height());
    }
    dock_ = nullptr;
    MakeFloating();
  }
  // The old dock is arranged after the bar left it, so its remaining bars close up.
  if (old) old->ArrangeToolbars();
  if (OnDockChanged) OnDockChanged(this);
}

void TFlatToolbar::MoveOnScreen(bool onlyIfOff) {
  // Only a toolbar not in a dock is moved.
  if (dock_) return;
  const TRect r = MoveRectOnScreen(BoundsRect(), Screen->WorkAreaRect(), onlyIfOff);
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  // A floating toolbar's stored place follows the moved window.
  if (floating_) floatRect_ = RemoveFloatFrame(r, FloatFrameWidth(), FloatCaptionHeight());
}

void TFlatToolbar::ToggleDocking() {
  if (dock_) {
    SetDockedTo(nullptr);
    // Passing true moves the window only if it is off the screen.
    MoveOnScreen(true);
  } else if (defaultDock_) {  // no default dock: nothing to dock into
    dockRow_ = 0;
    dockPos_ = -8;
    // The stored row and position set just above take effect as the default dock arranges.
    SetDockedTo(defaultDock_);
  }
}

TFlatDock* TFlatToolbar::DropTarget(TPoint p, bool floating) const {
  // Ctrl held (floating true) or no owner means no dock can take the toolbar.
  if (floating || !Owner()) return nullptr;
  // Pass 0 looks at top and bottom docks and pass 1 at left and right ones, each only if the
  // toolbar may dock there; the first dock that takes it wins, so top and bottom docks come first.
  for (int pass = 0; pass < 2; ++pass) {
    if ((pass == 0 && !canTopBottom_) || (pass == 1 && !canLeftRight_)) continue;
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
      auto* dock = dynamic_cast<TFlatDock*>(Owner()->Components(i));
      if (!dock || !dock->AllowDrag() || !dock->Showing()) continue;
      if ((dock->DockType() == dtTopBottom) != (pass == 0)) continue;
      const TPoint origin = dock->ClientToScreen(Point(0, 0));
      // The grip as a share of the size: grip x 10 in a width of 100 gives 0.1.
      const double gx = Width() > 0 ? double(grip_.X) / Width() : 0, gy = Height() > 0 ? double(grip_.Y) / Height() : 0;
      if (DockTakes(Bounds(origin.X, origin.Y, dock->Width(), dock->Height()), dock->DockType(), p, gx, gy,
                    DragOutline(p, dock)))
        return dock;
    }
  }
  return nullptr;
}

void TFlatToolbar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // Only the left button, and only when no other mouse action is running.
  if (button != mbLeft || mouseMode_ != mmNone) return;
  const TFloatPart part =
      Floating() ? FloatHitTest(Point(x, y), Width(), Height(), FloatFrameWidth(), FloatCaptionHeight(), closeButton_)
                 : fpClient;
  // The close button, another frame part (sizing) or the client area (moving, when dragging is
  // allowed) decides the mode.
  if (part == fpClose) {
    mouseMode_ = mmClosing;
    closePushed_ = true;
    Invalidate();
  } else if (part != fpClient) {
    BeginSizing(part, ClientToScreen(Point(x, y)));
  } else if (!dock_ || dock_->AllowDrag()) {
    mouseMode_ = mmMoving;
    grip_ = Point(x, y);
  }
}

void TFlatToolbar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (mouseMode_ == mmSizing) {
    TrackSizing(ClientToScreen(Point(x, y)));
  } else if (mouseMode_ == mmClosing) {
    // The pushed look follows whether the mouse is still over the close button.
    const bool on = FloatCloseRect(Width(), FloatFrameWidth(), FloatCaptionHeight()).Contains(Point(x, y));
    if (on != closePushed_) {
      closePushed_ = on;
      Invalidate();
    }
  } else if (mouseMode_ == mmMoving) {
    const TPoint p = ClientToScreen(Point(x, y));
    // The outline follows the dock the toolbar would drop into now; Ctrl forces the floating
    // shape.
    ShowDragOutline(DragOutline(p, DropTarget(p, shift & ssCtrl)), Floating() ? FloatFrameWidth() : 1);
  }
}

void TFlatToolbar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  const TMouseMode mode = mouseMode_;
  // The mode is cleared and the outline hidden before any action below can raise events.
  mouseMode_ = mmNone;
  HideDragOutline();
  if (mode == mmClosing) {
    closePushed_ = false;
    Invalidate();
    // Closing happens only if the button is released over the close button.
    if (FloatCloseRect(Width(), FloatFrameWidth(), FloatCaptionHeight()).Contains(Point(x, y))) CloseFloating();
  } else if (mode == mmSizing) {
    // The float sizes are computed again at the next sizing.
    sizes_.clear();
  } else if (mode == mmMoving && (x != grip_.X || y != grip_.Y)) {  // a click is no move
    EndMoving(ClientToScreen(Point(x, y)), shift & ssCtrl);
  }
}

TRect TFlatToolbar::DragOutline(TPoint p, TFlatDock* target) const {
  // Over a dock the outline takes that dock's layout; a docked toolbar leaving its dock takes the
  // floating layout plus frame and caption; a floating one keeps its size.
  int w = Width(), h = Height();
  if (target) {
    const TBarLayout l = LayoutBar(BarItems(), target->DockType(), target->AllowDrag(), 0);
    w = l.Width;
    h = l.Height;
  } else if (!Floating()) {
    const TBarLayout l = LayoutFor(dtNotDocked);
    w = l.Width + 2 * FloatFrameWidth();
    h = l.Height + 2 * FloatFrameWidth() + FloatCaptionHeight();
  }
  // The grip keeps its proportional place in the new size.
  const int gx = Width() > 0 ? grip_.X * w / Width() : 0, gy = Height() > 0 ? grip_.Y * h / Height() : 0;
  TRect r = Bounds(p.X - gx, p.Y - gy, w, h);
  if (!target) {
    const TRect work = Screen->WorkAreaRect();
    const int inset = FloatFrameWidth() + 4;
    // The outline is kept in the work area widened by its own size less the inset, so at least
    // inset pixels of it stay visible: a width of 200 and frame 3 allow x from -193 to 2113 on a
    // 1920-wide area.
    r = MoveRectOnScreen(r, Rect(work.Left - w + inset, work.Top, work.Right + w - inset, work.Bottom + h - inset), false);
  }
  return r;
}

void TFlatToolbar::EndMoving(TPoint p, bool floating) {
  TFlatDock* target = DropTarget(p, floating);
  const TRect outline = DragOutline(p, target);
  if (target) {
    // The outline's top-left corner in the dock's client coordinates.
    const TPoint local = target->ScreenToClient(Point(outline.Left, outline.Top));
    const bool vertical = target->DockType() == dtLeftRight;
    // The middle of the outline across the rows picks the row.
    const int middle = vertical ? local.X + outline.Width() / 2 : local.Y + outline.Height() / 2;
    bool newRow = false;
    const int row = DropRow(target->RowSizes(), middle, newRow);
    // When DropRow asks for a new row, the other bars at that row and below move down one to make
    // room.
    if (newRow)
      for (TFlatToolbar* bar : target->Toolbars())
        if (bar != this && bar->dockRow_ >= row) ++bar->dockRow_;
    dockRow_ = row;
    // The position along the row is never below 0.
    dockPos_ = std::max(0, vertical ? local.Y : local.X);
    // Within the same dock only the order changes, so an arrange is enough; another dock needs a
    // full move.
    if (target == dock_) target->ArrangeToolbars();
    else SetDockedTo(target);
  } else {
    // Setting the float place first makes the coming MakeFloating use the drop place rather than
    // the docked one.
    floatRect_ = RemoveFloatFrame(outline, FloatFrameWidth(), FloatCaptionHeight());
    if (dock_) {
      SetDockedTo(nullptr);
    } else {
      // A toolbar that already floats moves to the outline and keeps its size.
      SetBounds(outline.Left, outline.Top, Width(), Height());
    }
    MoveOnScreen(true);
  }
}

void TFlatToolbar::BeginSizing(TFloatPart edge, TPoint p) {
  mouseMode_ = mmSizing;
  sizingEdge_ = edge;
  sizingStart_ = BoundsRect();
  grip_ = p;
  // The possible wrap sizes are computed once per sizing and reused on each move.
  sizes_ = FloatSizes(BarItems());
}

void TFlatToolbar::TrackSizing(TPoint p) {
  const bool horizontal = sizingEdge_ == fpLeft || sizingEdge_ == fpRight;
  const int frameW = 2 * FloatFrameWidth(), frameH = 2 * FloatFrameWidth() + FloatCaptionHeight();
  // Width 200 and frame 3 give an inner 194; dragging the right edge 30 pixels out asks for 224,
  // and dragging the left edge 30 pixels out gives the same.
  int wanted = horizontal ? sizingStart_.Width() - frameW : sizingStart_.Height() - frameH;
  const int moved = horizontal ? p.X - grip_.X : p.Y - grip_.Y;
  wanted += sizingEdge_ == fpLeft || sizingEdge_ == fpTop ? -moved : moved;
  const TFloatSize size = NearestFloatSize(sizes_, horizontal, wanted);
  // Nothing changes while the nearest size wraps as now, or when there are no sizes at all.
  if (size.Wrap == floatRightX_ || sizes_.empty()) return;
  SetFloatRightX(size.Wrap);
  // The edge that is not dragged stays.
  const int left = sizingEdge_ == fpLeft ? sizingStart_.Right - Width() : sizingStart_.Left;
  const int top = sizingEdge_ == fpTop ? sizingStart_.Bottom - Height() : sizingStart_.Top;
  SetBounds(left, top, Width(), Height());
  // The stored float place follows each step.
  floatRect_ = RemoveFloatFrame(BoundsRect(), FloatFrameWidth(), FloatCaptionHeight());
}

void TFlatToolbar::DblClick() {
  TCustomControl::DblClick();
  // A double click is ignored while sizing or closing; a move just begun is cancelled and docking
  // toggled.
  if (mouseMode_ != mmNone && mouseMode_ != mmMoving) return;
  mouseMode_ = mmNone;
  HideDragOutline();
  ToggleDocking();
}

void TFlatToolbar::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  if (Floating()) PaintFloating();
  if (!dock_) return;
  TRect r = ClientRect();
  // Docked toolbars get a raised one-pixel frame.
  Frame3D(*c, r, clBtnHighlight, clBtnShadow, 1);
  if (!dock_->AllowDrag()) return;
  // The drag handle: two raised bars three pixels thick.
  const bool vertical = dock_->DockType() == dtLeftRight;
  for (int bar = 0; bar < 2; ++bar) {
    // The bars cover pixels 4 to 7 and 7 to 10 along the row.
    const int a = 4 + 3 * bar;
    TRect h = vertical ? Rect(2, a, Width() - 2, a + 3) : Rect(a, 2, a + 3, Height() - 2);
    Frame3D(*c, h, clBtnHighlight, clBtnShadow, 1);
  }
}

// The floating window's own frame, caption bar, close button and the lines between the rows a
// collapsed separator broke.
void TFlatToolbar::PaintFloating() {
  TCanvas* c = Canvas();
  const int frame = FloatFrameWidth(), caption = FloatCaptionHeight();
  TRect r = ClientRect();
  Frame3D(*c, r, clBtnHighlight, clBtnShadow, 1);
  // The caption strip lies inside the frame, one pixel short of the caption height.
  TRect bar = Rect(frame, frame, Width() - frame, frame + caption - 1);
  c->Brush()->SetColor(clActiveCaption);
  c->FillRect(bar);
  TRect close = FloatCloseRect(Width(), frame, caption);
  if (closeButton_) {
    // The caption text stops one pixel before the close button.
    bar.Right = close.Left - 1;
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(close);
    TRect edge = close;
    Frame3D(*c, edge, closePushed_ ? clBtnShadow : clBtnHighlight, closePushed_ ? clBtnHighlight : clBtnShadow, 1);
    // Pushed, the cross shifts one pixel right and down; the inset is a quarter of the button
    // height.
    const int d = closePushed_ ? 1 : 0, inset = close.Height() / 4;
    c->Pen()->SetColor(clBtnText);
    for (int k = 0; k < 2; ++k) {  // the cross, two pixels thick
      c->MoveTo(close.Left + inset + k + d, close.Top + inset + d);
      c->LineTo(close.Right - inset + k + d, close.Bottom - inset + d);
      c->MoveTo(close.Left + inset + k + d, close.Bottom - inset - 1 + d);
      c->LineTo(close.Right - inset + k + d, close.Top + inset - 1 + d);
    }
  }
  c->Font()->SetColor(clCaptionText);
  c->Brush()->SetStyle(bsClear);
  TRect text = Rect(bar.Left + 2, bar.Top, bar.Right, bar.Bottom);
  // FitCaption shortens the caption to the text width, measuring with this canvas.
  c->DrawText(FitCaption(Caption(), text.Width(), [c](const std::string& t) { return c->TextWidth(t); }), text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  c->Brush()->SetStyle(bsSolid);
  const TPoint origin = ControlOrigin();
  // Each break line is drawn as a shadow and a highlight line, 4 and 3 pixels above the break's
  // offset.
  for (int line : LayoutFor(dtNotDocked).BreakLines) {
    const int y = origin.Y + line;
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(frame, y - 4);
    c->LineTo(Width() - frame, y - 4);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(frame, y - 3);
    c->LineTo(Width() - frame, y - 3);
  }
}

// --- saving and loading ------------------------------------------------------------------------

namespace {

// The stored places that make sense: rows of a dock, and coordinates and lengths on any screen.
constexpr int kMaxDockRow = 1000, kMaxScreenCoordinate = 100000;

// The first dock of that name among the form's components, or none.
TFlatDock* FindDockByName(TComponent& form, const std::string& name) {
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* dock = dynamic_cast<TFlatDock*>(form.Components(i)); dock && dock->Name() == name) return dock;
  return nullptr;
}

}  // namespace

// Every dock on the form is held in an update while the toolbars are placed, so each arranges once
// at the end.
void LoadToolbarPositions(TComponent& form, const TPositionReadInt& readInt, const TPositionReadString& readString) {
  std::vector<TFlatDock*> docks;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* dock = dynamic_cast<TFlatDock*>(form.Components(i))) {
      dock->BeginUpdate();
      docks.push_back(dock);
    }
  // The updates end in reverse order even when a missing name throws.
  const ScopeExit endUpdates([&] {
    for (auto it = docks.rbegin(); it != docks.rend(); ++it) (*it)->EndUpdate();
  });
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* bar = dynamic_cast<TFlatToolbar*>(form.Components(i));
    if (!bar) continue;
    const std::string& section = bar->Name();
    // The name is the settings section, so a toolbar without one cannot be loaded.
    if (section.empty()) throw Exception("Name property not set");
    // A number no screen has is damaged: the toolbar's own value stays.
    auto bounded = [&](const char* name, int def, int min, int max) {
      // The setting's path, section and name, goes along for BoundedSetting.
      return BoundedSetting(readInt(section, name, def), min, max, def, section + "\\" + name);
    };
    // Visibility is applied before the dock checks, so it is restored even for toolbars whose
    // place is left alone.
    bar->SetVisible(readInt(section, "Visible", bar->Visible() ? 1 : 0) != 0);
    const std::string dockName = readString(section, "DockedTo", "");
    // No stored dock leaves the toolbar as it is; "nil" means floating.
    if (dockName.empty()) continue;
    TFlatDock* dock = dockName == "nil" ? nullptr : FindDockByName(form, dockName);
    if (dockName != "nil" && (!dock || !dock->AllowDrag())) continue;  // stays where the form put it
    const int row = bounded("DockRow", bar->DockRow(), 0, kMaxDockRow);
    const int pos = bounded("DockPos", bar->DockPos(), -kMaxScreenCoordinate, kMaxScreenCoordinate);
    const TRect fr = Rect(bounded("FloatLeft", 0, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                          bounded("FloatTop", 0, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                          bounded("FloatRight", 0, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                          bounded("FloatBottom", 0, -kMaxScreenCoordinate, kMaxScreenCoordinate));
    // The wrap width is set before docking or floating, so a floating layout uses it.
    bar->SetFloatRightX(bounded("FloatRightX", 0, 0, kMaxScreenCoordinate));
    // Written without the setters, so no arrange runs for each value; the held docks arrange at
    // the end.
    bar->dockRow_ = row;
    bar->dockPos_ = pos;
    bar->SetFloatingRect(fr);
    // If the toolbar is already in that dock, SetDockedTo returns at once and the stored row and
    // position take effect when the updates end.
    bar->SetDockedTo(dock);
    // A toolbar made floating is put onto the screen as a whole, not only when it is off it.
    if (!dock) bar->MoveOnScreen(false);
  }
}

void SaveToolbarPositions(TComponent& form, const TPositionWriteInt& writeInt, const TPositionWriteString& writeString) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* bar = dynamic_cast<TFlatToolbar*>(form.Components(i));
    if (!bar) continue;
    const std::string& section = bar->Name();
    if (section.empty()) throw Exception("Name property not set");
    TFlatDock* dock = bar->DockedTo();
    // The dock's name is what gets stored, so a docked toolbar needs a named dock.
    if (dock && dock->Name().empty()) throw Exception("DockTo's Name property not set");
    writeInt(section, "Visible", bar->Visible() ? 1 : 0);
    // Toolbars in docks that cannot be dragged store only Visible, matching the load, which leaves
    // them in place.
    if (dock && !dock->AllowDrag()) continue;
    writeString(section, "DockedTo", dock ? dock->Name() : "nil");
    writeInt(section, "DockRow", bar->DockRow());
    writeInt(section, "DockPos", bar->DockPos());
    // The real place, whether the window is shown or not; an empty one writes zeros, so that no
    // stale place of an earlier save stays behind.
    const TRect r = dock ? bar->FloatingRect() : RemoveFloatFrame(bar->BoundsRect(), FloatFrameWidth(), FloatCaptionHeight());
    writeInt(section, "FloatLeft", r.Left);
    writeInt(section, "FloatTop", r.Top);
    writeInt(section, "FloatRight", r.Right);
    writeInt(section, "FloatBottom", r.Bottom);
    writeInt(section, "FloatRightX", bar->FloatRightX());
  }
}

void LoadToolbarPositionsFromRegistry(TComponent& form, const std::string& keyPath) {
  TWinRegistry reg(keyPath);
  LoadToolbarPositions(
      form,
      [&](const std::string& s, const std::string& n, int def) {
        // A value that cannot be read gives the default, so one damaged entry does not stop
        // loading.
        try { return reg.ReadInteger(s, n, def); } catch (const std::exception&) { return def; }
      },
      [&](const std::string& s, const std::string& n, const std::string& def) {
        try { return reg.ReadString(s, n, def); } catch (const std::exception&) { return def; }
      });
}

void SaveToolbarPositionsToRegistry(TComponent& form, const std::string& keyPath) {
  TWinRegistry reg(keyPath);
  // Write failures are not caught here and reach the caller.
  SaveToolbarPositions(
      form, [&](const std::string& s, const std::string& n, int v) { reg.WriteInteger(s, n, v); },
      [&](const std::string& s, const std::string& n, const std::string& v) { reg.WriteString(s, n, v); });
}
