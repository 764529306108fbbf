/*
 * Runs a scroll box on a QScrollArea whose one content widget holds the children. Aligning the
 * children also resizes that content to the furthest point a visible child reaches, and never
 * smaller than the view. The client size used for alignment is worked out from the area's maximum
 * viewport size minus any scroll bar that would show. That way it is already right before the
 * viewport catches up with a resize. Each of the box's two scroll-bar objects reads or moves the
 * matching QScrollBar of the area, and computes its range from the children alone.
 */
#include "platform/gui/controls/scroll_box.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "platform/gui/qt_bridge.h"

QM_CLASS_INFO(TScrollBox, TWinControl, [](TClassBuilder<TScrollBox>&) {})

namespace {

// Gives null until the widget exists; every caller here checks for that and falls back.
QScrollArea* Area(const TScrollBox* box) { return static_cast<QScrollArea*>(box->ExistingWidget()); }

// The view as the area lays it out for its present size: the viewport itself follows only once
// the area has handled its resize, after the children are aligned to it.
QSize ViewSize(const QScrollArea* a) {
  QSize size = a->maximumViewportSize();
  // isVisibleTo(a) asks whether the bar would show if the area did, so the size is also right
  // while the box itself is hidden.
  if (a->verticalScrollBar()->isVisibleTo(a)) size.rwidth() -= a->verticalScrollBar()->sizeHint().width();
  if (a->horizontalScrollBar()->isVisibleTo(a)) size.rheight() -= a->horizontalScrollBar()->sizeHint().height();
  return size;
}

}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

QWidget* TScrollBox::CreateWidget(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidgetResizable(false);
  area->setWidget(new QWidget);
  return area;
}

QWidget* TScrollBox::ClientWidget() { return static_cast<QScrollArea*>(Widget())->widget(); }

int TScrollBox::ClientWidth() const {
  QScrollArea* a = Area(this);
  // With no widget yet, the control's own width is the client width.
  return a ? ViewSize(a).width() : Width();
}

int TScrollBox::ClientHeight() const {
  QScrollArea* a = Area(this);
  return a ? ViewSize(a).height() : Height();
}

void TScrollBox::AlignControls(TRect rect) {
  // The children are placed first and only then is the content sized from their new extents.
  TWinControl::AlignControls(rect);
  UpdateRange();
}

// The content is as large as the children reach, and never smaller than the view.
void TScrollBox::UpdateRange() {
  QScrollArea* a = Area(this);
  if (!a) return;
  QSize size(horz_.Range(), vert_.Range());
  // Example: children reaching to 300 by 100 in a 200 by 150 view give content of 300 by 150, so
  // only the horizontal bar has anything to scroll.
  a->widget()->resize(std::max(size.width(), ClientWidth()), std::max(size.height(), ClientHeight()));
}

void TScrollBox::ScrollInView(TControl* control) {
  if (!control || control->Parent() != this) return;
  // Centres on the control's middle with margins of half its size, so the whole control comes into
  // view when it fits.
  if (QScrollArea* a = Area(this)) a->ensureVisible(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2,
                                                    control->Width() / 2, control->Height() / 2);
}

int TControlScrollBar::Position() const {
  QScrollArea* a = Area(box_);
  if (!a) return 0;
  return (vertical_ ? a->verticalScrollBar() : a->horizontalScrollBar())->value();
}

void TControlScrollBar::SetPosition(int v) {
  if (QScrollArea* a = static_cast<QScrollArea*>(box_->Widget()))
    (vertical_ ? a->verticalScrollBar() : a->horizontalScrollBar())->setValue(v);
}

int TControlScrollBar::Range() const {
  int extent = 0;
  for (int i = 0; i < box_->ControlCount(); ++i) {
    TControl* c = box_->Controls(i);
    // Children aligned to stretch along the bar's direction follow the client size, so they add no
    // extent to it. For the vertical bar these are alClient, alLeft and alRight; for the
    // horizontal bar, alClient, alTop and alBottom.
    if (!c->Visible() || (vertical_ ? c->Align() == alClient || c->Align() == alLeft || c->Align() == alRight
                                    : c->Align() == alClient || c->Align() == alTop || c->Align() == alBottom))
      continue;
    // Extent starts at 0, so children lying wholly at negative positions add nothing and an empty
    // box has range 0.
    extent = std::max(extent, vertical_ ? c->Top() + c->Height() : c->Left() + c->Width());
  }
  return extent;
}

bool TControlScrollBar::IsScrollBarVisible() const {
  QScrollArea* a = Area(box_);
  return a && (vertical_ ? a->verticalScrollBar() : a->horizontalScrollBar())->isVisible();
}
