/*
 * Shows the hint window and animates it. THintWindow creates one TWidget on the first Show and
 * reuses it after that. Each Start grabs the screen under the rectangle, paints the hint once into
 * a bitmap and starts a timer that moves the step forward. Every paint blends the two stored
 * pictures for the current step, so the animation is just a series of repaints. While the hint is
 * shown, the widget filters all application events, and Stop removes that filter.
 */
#include "platform/gui/controls/hint_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/gui/graphics.h"
#include "platform/gui/qt_bridge.h"

void BlendHintStep(const TBitmap& Hint, const TBitmap& Screen, THintAnimationType Animation, int Step, TBitmap& Out) {
  const QImage& hint = Hint.Image();
  Out.SetSize(Hint.Width(), Hint.Height());
  QImage& out = Out.Image();
  // Shows the plain hint when there is nothing to blend: no animation, the last step reached, or a
  // screen picture of another size.
  if (Animation == hatNone || Step >= kHintAnimationSteps || Screen.Width() != Hint.Width() ||
      Screen.Height() != Hint.Height()) {
    out = hint.convertToFormat(QImage::Format_RGB32);
    return;
  }
  const QImage screen = Screen.Image().convertToFormat(QImage::Format_RGB32);
  const QImage rendered = hint.convertToFormat(QImage::Format_RGB32);
  out = QImage(rendered.size(), QImage::Format_RGB32);
  const int height = rendered.height(), width = rendered.width();
  if (Animation == hatSlide) {
    // The top rows show the bottom of the hint, the rest the screen.
    const int shown = height * Step / kHintAnimationSteps;
    for (int y = 0; y < height; ++y) {
      const QRgb* from = y < shown ? reinterpret_cast<const QRgb*>(rendered.constScanLine(height - shown + y))
                                   : reinterpret_cast<const QRgb*>(screen.constScanLine(y));
      std::copy(from, from + width, reinterpret_cast<QRgb*>(out.scanLine(y)));
    }
    return;
  }
  for (int y = 0; y < height; ++y) {
    const auto* h = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
    const auto* s = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Weights the hint by Step out of 16 and the screen by the rest; at step 8 each channel is
      // the plain average.
      auto mix = [&](int a, int b) { return (a * Step + b * (16 - Step)) / 16; };
      o[x] = qRgb(mix(qRed(h[x]), qRed(s[x])), mix(qGreen(h[x]), qGreen(s[x])), mix(qBlue(h[x]), qBlue(s[x])));
    }
  }
}

class THintWindow::TWidget : public QWidget {
public:
  TWidget() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Mouse events fall through to whatever lies beneath the hint.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(kHintStepMs);
    // Each tick advances one step and repaints; the timer stops itself at the last step, where
    // step_ then stays.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      if (++step_ >= kHintAnimationSteps) timer_.stop();
      update();
    });
  }

  void Start(const TRect& bounds, const TRect& hot, THintAnimationType animation, const TPaint& paint) {
    QRect r(bounds.Left, bounds.Top, std::max(1, bounds.Width()), std::max(1, bounds.Height()));
    if (QScreen* screen = QGuiApplication::screenAt(r.topLeft()) ? QGuiApplication::screenAt(r.topLeft())
                                                                       : QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      // Clamps into the screen: on a screen 1920 wide, a 200-wide hint at left 1800 moves to 1720,
      // and one wider than the screen starts at the left edge.
      r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
      r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
      under_.SetSize(r.width(), r.height());
      // The grab coordinates are relative to the screen's own geometry.
      under_.Image() = screen->grabWindow(0, r.x() - area.x(), r.y() - area.y(), r.width(), r.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    }
    // Kept in screen coordinates to match the global mouse positions tested in eventFilter.
    hot_ = QRect(hot.Left, hot.Top, hot.Width(), hot.Height());
    animation_ = animation;
    hint_.SetSize(r.width(), r.height());
    GuardedCall([&] { paint(*hint_.Canvas(), Rect(0, 0, r.width(), r.height())); });
    setGeometry(r);
    // hatNone starts at the last step, so the first paint already shows the finished hint and no
    // timer runs.
    step_ = animation == hatNone ? kHintAnimationSteps : 0;
    if (step_ < kHintAnimationSteps) timer_.start();
    else timer_.stop();
    show();
    raise();
    // Watches the events of the whole application, so a click or key anywhere closes the hint.
    qApp->installEventFilter(this);
    update();
  }

  void Stop() {
    qApp->removeEventFilter(this);
    timer_.stop();
    hide();
  }

  int step_ = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    TBitmap shown;
    BlendHintStep(hint_, under_, animation_, step_, shown);
    QPainter(this).drawImage(0, 0, shown.Image());
  }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
        if (!hot_.contains(static_cast<QMouseEvent*>(e)->globalPosition().toPoint())) Stop();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Wheel:
      case QEvent::ApplicationDeactivate: Stop(); break;
      default: break;
    }
    // Never consumes the event, so the click or key that closes the hint still reaches its target.
    return false;
  }

private:
  QTimer timer_;
  TBitmap hint_, under_;
  QRect hot_;
  THintAnimationType animation_ = hatNone;
};

THintWindow::THintWindow() = default;

THintWindow::~THintWindow() = default;

void THintWindow::Show(const TRect& Bounds, const TRect& Hot, THintAnimationType Animation, TPaint Paint) {
  if (!widget_) widget_ = std::make_unique<TWidget>();
  widget_->Start(Bounds, Hot, Animation, Paint);
}

void THintWindow::Hide() {
  if (widget_) widget_->Stop();
}

bool THintWindow::Visible() const { return widget_ && widget_->isVisible(); }

TRect THintWindow::BoundsRect() const {
  if (!widget_) return {};
  const QRect g = widget_->geometry();
  // Right and Bottom are one past the last pixel column and row.
  return Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// Reports 0 before any Show.
int THintWindow::Step() const { return widget_ ? widget_->step_ : 0; }
