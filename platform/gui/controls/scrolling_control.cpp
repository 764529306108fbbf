/*
 * Gives a custom-painted control a QAbstractScrollArea as its widget. The viewport is the client
 * area, and a separate strip widget sits in the top viewport margin; both are painted through the
 * control's canvases. The control does all scrolling itself. Bar actions become SB_ codes for
 * ScrollRequest, and SetScrollInfo pushes range, page and position back with settingBars_ set so
 * no request goes out meanwhile. Viewport resizes call ClientResized and area resizes re-place the
 * strip. Tooltips try ShowOwnHint before HintRequest, with points in client coordinates where the
 * strip has negative y; WndProc shifts mouse messages the same way.
 */
#include "platform/gui/controls/scrolling_control.h"

#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include "platform/gui/graphics.h"
#include "platform/gui/qt_bridge.h"

// The control's widget: the viewport is the client area, the strip a child above it.
class TScrollArea : public QAbstractScrollArea {
public:
  TScrollArea(TScrollingControl* control, QWidget* parent) : QAbstractScrollArea(parent), control_(control) {
    // The strip starts hidden; PlaceStrip shows it only for a height above 0.
    strip_ = new TStrip(this);
    strip_->hide();
    // The viewport does not clear its background; every pixel of the client area comes from the
    // control's Paint.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // One handler per bar; the captured flag tells ScrollRequest which bar acted.
    for (bool vertical : {true, false}) {
      QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
      connect(bar, &QScrollBar::actionTriggered, this, [this, vertical, bar](int action) {
        int code = -1;
        switch (action) {
          case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
          case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
          case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
          case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
          case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
          case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
          // Dragging the thumb arrives as SliderMove and is reported as SB_THUMBTRACK. Any action
          // not listed, such as SliderNoAction, sends no request.
          case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
          default: return;
        }
        // During actionTriggered the slider position already holds the position the action moves
        // to, while value() still holds the old one.
        int pos = bar->sliderPosition();
        Request(vertical, code, pos);
      });
      // Releasing the thumb ends the drag with SB_ENDSCROLL, whose position is always 0.
      connect(bar, &QScrollBar::sliderReleased, this, [this, vertical] { Request(vertical, SB_ENDSCROLL, 0); });
    }
  }
  QWidget* Strip() const { return strip_; }
  // The top margin keeps room above the viewport in which PlaceStrip puts the strip.
  void SetTopMargin(int height) { setViewportMargins(0, height, 0, 0); }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    QRect r = event->rect();
    TCanvas* canvas = control_->Canvas();
    // Qt rectangles end inclusively and TRect ends one past, hence the +1. A dirty area at x 0 of
    // width 10 has right() 9 and becomes Right 10.
    canvas->Attach(&painter, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    canvas->Font()->Assign(*control_->Font());
    canvas->Brush()->SetColor(control_->Color());
    GuardedCall([&] { control_->Paint(); });
    canvas->Detach();
  }
  // Left empty so Qt never shifts the viewport's pixels; the control repaints from its own scroll
  // positions.
  void scrollContentsBy(int, int) override {}
  bool viewportEvent(QEvent* event) override {
    // Viewport points are already client points, so the client top passed on is 0.
    if (event->type() == QEvent::ToolTip && ShowHint(static_cast<QHelpEvent*>(event), viewport(), 0)) return true;
    // This comes both when the control is resized and when a bar appears or disappears, since
    // either changes the viewport size.
    if (event->type() == QEvent::Resize) GuardedCall([this] { control_->ClientResized(); });
    return QAbstractScrollArea::viewportEvent(event);
  }
  bool event(QEvent* event) override {
    // The strip's hints (the strip lies above the client area: negative y).
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      // Only tooltips over the visible strip are handled here; those over the viewport arrive
      // through viewportEvent. The viewport's top is passed as the client top.
      if (strip_->isVisible() && strip_->geometry().contains(help->pos()) &&
          ShowHint(help, this, viewport()->geometry().top()))
        return true;
    }
    return QAbstractScrollArea::event(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    // The base handler lays out the viewport first, and PlaceStrip then places the strip from that
    // new viewport geometry.
    QAbstractScrollArea::resizeEvent(event);
    control_->PlaceStrip();
  }

private:
  // Shows the control's hint for the event's point; `from` is the viewport or the area itself
  // (whose points are made client points: the strip comes out at negative y).
  bool ShowHint(QHelpEvent* help, QWidget* from, int clientTop) {
    QPoint p = help->pos();
    // Example: with the viewport's top at 22, a point at y 5 on the strip becomes client y -17.
    if (from == this) p = QPoint(p.x() - viewport()->geometry().left(), p.y() - clientTop);
    bool own = false;
    GuardedCall([&] { own = control_->ShowOwnHint(Point(p.x(), p.y())); });
    // The control showed its own hint window, so any Qt tooltip is hidden and the event is taken.
    if (own) {
      QToolTip::hideText();
      return true;
    }
    std::u16string text;
    TRect r;
    bool shown = false;
    GuardedCall([&] { shown = control_->HintRequest(Point(p.x(), p.y()), text, r); });
    // With no hint the event goes on to the base handler. With a hint but empty text, nothing
    // shows and the event is taken.
    if (!shown || text.empty()) {
      QToolTip::hideText();
      return shown;
    }
    QString q = QString::fromUtf16(text.data(), qsizetype(text.size()));
    QRect area(r.Left, r.Top, r.Width(), r.Height());
    QPoint at = viewport()->mapToGlobal(QPoint(r.Left, r.Top));
    // Qt hides the tooltip once the mouse leaves the given rect; an empty rect from HintRequest
    // passes none.
    QToolTip::showText(at, q, viewport(), area.isEmpty() ? QRect() : area);
    return true;
  }

  void Request(bool vertical, int code, int pos) {
    // No request goes out while SetScrollInfo is setting a bar.
    if (control_->settingBars_) return;
    GuardedCall([&] { control_->ScrollRequest(vertical, code, pos); });
  }

  class TStrip : public QWidget {
  public:
    explicit TStrip(TScrollArea* area) : QWidget(area), area_(area) {}
  protected:
    void paintEvent(QPaintEvent* event) override {
      QPainter painter(this);
      QRect r = event->rect();
      TScrollingControl* c = area_->control_;
      // The strip paints on a canvas of its own, not the one used for the client area.
      TCanvas* canvas = c->stripCanvas_.get();
      canvas->Attach(&painter, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
      canvas->Font()->Assign(*c->Font());
      // PaintStrip always gets the whole strip from 0,0, whatever part is dirty; the canvas is
      // clipped to the dirty part.
      GuardedCall([&] { c->PaintStrip(*canvas, Rect(0, 0, width(), height())); });
      canvas->Detach();
    }
  private:
    TScrollArea* area_;
  };

  TScrollingControl* control_;
  TStrip* strip_;
};

TScrollingControl::TScrollingControl(TComponent* owner)
    : TCustomControl(owner), stripCanvas_(std::make_unique<TCanvas>()) {}

// The widget goes while this object's members still exist, since its paint, resize and hint
// handlers call back into the control.
TScrollingControl::~TScrollingControl() { DestroyWidget(); }

TScrollArea* TScrollingControl::Area() const { return static_cast<TScrollArea*>(ExistingWidget()); }

QWidget* TScrollingControl::CreateWidget(QWidget* parent) {
  auto* area = new TScrollArea(this, parent);
  area->setFrameStyle(border_ ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
  area->SetTopMargin(stripHeight_);
  AdoptInnerWidget(area->viewport());
  AdoptInnerWidget(area->Strip());
  // Mouse tracking on both parts, so moves without a pressed button reach the control too.
  area->viewport()->setMouseTracking(true);
  area->Strip()->setMouseTracking(true);
  return area;
}

int TScrollingControl::ClientWidth() const {
  if (TScrollArea* a = Area()) return a->viewport()->width();
  // With no widget, the frame counts as 2 pixels a side when the border is on.
  return std::max(0, Width() - (border_ ? 4 : 0));
}

int TScrollingControl::ClientHeight() const {
  if (TScrollArea* a = Area()) return a->viewport()->height();
  return std::max(0, Height() - stripHeight_ - (border_ ? 4 : 0));
}

void TScrollingControl::SetScrollInfo(bool Vertical, int Max, int Page, int Position, bool AlwaysVisible) {
  TScrollArea* a = Area();
  if (!a) return;
  QScrollBar* bar = Vertical ? a->verticalScrollBar() : a->horizontalScrollBar();
  // As with SCROLLINFO, the thumb can go up to Max - Page + 1. Example: Max 99 and Page 10 give
  // 0..90. A Page of 0 or less counts as 1, so the top is Max.
  int top = std::max(0, Max - std::max(Page, 1) + 1);
  settingBars_ = true;
  bar->setRange(0, top);
  bar->setPageStep(std::max(Page, 1));
  bar->setSingleStep(16);
  bar->setValue(std::clamp(Position, 0, top));
  settingBars_ = false;
  // The bar shows only when there is something to scroll: Max 9 with Page 10 gives top 0 and hides
  // it, unless AlwaysVisible.
  Qt::ScrollBarPolicy policy = AlwaysVisible ? Qt::ScrollBarAlwaysOn : top > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (Vertical) a->setVerticalScrollBarPolicy(policy);
  else a->setHorizontalScrollBarPolicy(policy);
}

int TScrollingControl::ScrollPosition(bool Vertical) const {
  TScrollArea* a = Area();
  if (!a) return 0;
  return (Vertical ? a->verticalScrollBar() : a->horizontalScrollBar())->value();
}

int TScrollingControl::HorizontalBarHeight() const {
  TScrollArea* a = Area();
  // 16 pixels when there is no widget to ask.
  return a ? a->horizontalScrollBar()->sizeHint().height() : 16;
}

void TScrollingControl::SetStripHeight(int Height) {
  Height = std::max(0, Height);
  // Negative heights count as 0, and an unchanged height does nothing.
  if (Height == stripHeight_) return;
  stripHeight_ = Height;
  if (TScrollArea* a = Area()) {
    a->SetTopMargin(stripHeight_);
    PlaceStrip();
  }
}

void TScrollingControl::SetBorder(bool Single) {
  border_ = Single;
  if (TScrollArea* a = Area()) a->setFrameStyle(Single ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TScrollingControl::PlaceStrip() {
  TScrollArea* a = Area();
  if (!a) return;
  QRect v = a->viewport()->geometry();
  // The strip is as wide as the viewport and sits just above it, in the margin SetTopMargin keeps.
  a->Strip()->setGeometry(v.left(), v.top() - stripHeight_, v.width(), stripHeight_);
  a->Strip()->setVisible(stripHeight_ > 0);
}

void TScrollingControl::InvalidateClient() {
  if (TScrollArea* a = Area()) a->viewport()->update();
}

void TScrollingControl::InvalidateClientRect(const TRect& R) {
  if (TScrollArea* a = Area()) a->viewport()->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void TScrollingControl::InvalidateStrip() {
  if (TScrollArea* a = Area()) a->Strip()->update();
}

TPoint TScrollingControl::ClientOrigin() const {
  TScrollArea* a = Area();
  // With no widget, only the strip moves the client area down.
  if (!a) return {0, stripHeight_};
  QPoint origin = a->viewport()->geometry().topLeft();
  return {origin.x(), origin.y()};
}

void TScrollingControl::WndProc(TMessage& Message) {
  // Mouse positions come relative to the whole widget: make them client positions.
  if (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONDBLCLK) {
    if (TScrollArea* a = Area()) {
      QPoint origin = a->viewport()->geometry().topLeft();
      // A point in the strip comes out with negative y, as hints do.
      Message.LParam = MakeLParam(LParamX(Message.LParam) - origin.x(), LParamY(Message.LParam) - origin.y());
    }
  }
  TCustomControl::WndProc(Message);
}

QM_CLASS_INFO(TScrollingControl, TCustomControl, [](TClassBuilder<TScrollingControl>&) {})
