/*
 * Turns a control's Qt widget into a frameless tool window owned by its form, or back into a child
 * widget. It also keeps one shared drag-outline window and reads the style metrics for floating
 * frames. SetFloatingWindow reparents the widget and installs a filter that hands window-close
 * requests to the caller's onClose. When the form is not yet visible, it defers showing with a
 * one-shot filter on the form. ShowFloatingWindow later matches the window to the control's
 * Visible. Both filters carry fixed object names, so a repeated SetFloatingWindow finds and
 * deletes the previous ones first.
 */
#include "platform/gui/controls/float_window.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "platform/gui/application.h"
#include "platform/gui/control.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/qt_bridge.h"

namespace {

// Turns the window manager's close of a floating window into the owner's decision.
class CloseFilter : public QObject {
public:
  CloseFilter(QObject* parent, std::function<void()> onClose) : QObject(parent), onClose_(std::move(onClose)) {
    setObjectName(kName);
  }
  static constexpr const char* kName = "qm-floating-close";
  bool eventFilter(QObject*, QEvent* e) override {
    // Only Close is intercepted: it is ignored so the window stays, and true stops it reaching the
    // widget. Every other event passes through.
    if (e->type() != QEvent::Close) return false;
    e->ignore();
    if (onClose_) GuardedCall(onClose_);
    return true;
  }

private:
  std::function<void()> onClose_;
};

// Shows a floating window once its form has come up: shown before, it would lie under the
// form (the window system keeps a tool window above its form only when the form's own window
// exists as it comes up).
class ShowAfterForm : public QObject {
public:
  ShowAfterForm(QWidget* window, TControl& control) : QObject(window), window_(window), control_(control) {
    setObjectName(kName);
  }
  static constexpr const char* kName = "qm-floating-show";
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    // Removes itself after the first Show, so later shows of the form do nothing here.
    watched->removeEventFilter(this);
    auto* form = static_cast<QWidget*>(watched);
    // Queued so the window is shown after the form's own show has finished.
    QMetaObject::invokeMethod(
        this,
        [this, form] {
          // Checks again when the queued call runs, since the control may have been hidden or made
          // a child again while waiting.
          if (control_.Visible() && window_->isWindow()) {
            window_->show();
            if (window_->windowHandle()) window_->windowHandle()->setTransientParent(form->windowHandle());
            window_->raise();
          }
          // Deleted whether or not it showed the window, so the filter never lingers.
          deleteLater();
        },
        Qt::QueuedConnection);
    // Returns false so the form's Show goes on as usual.
    return false;
  }

private:
  QWidget* window_;
  TControl& control_;
};

}  // namespace

void SetFloatingWindow(TControl& control, TCustomForm& form, bool floating, const std::string& caption,
                       std::function<void()> onClose) {
  QWidget* w = control.Widget();
  // Visibility is read before reparenting because setParent hides the widget.
  const bool shown = w->isVisible();
  // Drops filters left by an earlier call so close requests and deferred shows are not doubled.
  for (const char* name : {CloseFilter::kName, ShowAfterForm::kName})
    for (QObject* old : w->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly)) delete old;
  if (floating) {
    w->setParent(form.Widget(), Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint);
    w->installEventFilter(new CloseFilter(w, std::move(onClose)));
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowTitle(ToQ(caption));
    w->setMinimumSize(1, 1);
  } else if (w->isWindow()) {
    // Returns the widget to the control's parent widget, or to the form when it has no parent.
    QWidget* parent = control.Parent() ? control.Parent()->Widget() : form.Widget();
    w->setParent(parent, Qt::Widget);
  }
  w->move(control.Left(), control.Top());
  w->resize(control.Width(), control.Height());
  // The form is not up yet, so showing waits for its first Show.
  if (floating && !form.Widget()->isVisible()) {
    form.Widget()->installEventFilter(new ShowAfterForm(w, control));
    return;
  }
  // Shown again if it was visible before reparenting or the control is Visible.
  if (shown || control.Visible()) w->show();
}

void ShowFloatingWindow(TControl& control, TCustomForm& form) {
  QWidget* w = control.ExistingWidget();
  if (!w || !w->isWindow()) return;
  if (!control.Visible()) {
    w->hide();
    return;
  }
  if (!form.Widget()->isVisible()) return;  // it comes up with the form
  w->show();
  if (w->windowHandle()) w->windowHandle()->setTransientParent(form.Widget()->windowHandle());
  w->raise();
}

namespace {

// The drag outline: a window shaped to a frame, filled with a half-tone pattern.
class OutlineWindow : public QWidget {
public:
  OutlineWindow()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void Place(const QRect& r, int thickness) {
    setGeometry(r);
    const QRect inner = QRect(QPoint(0, 0), r.size()).adjusted(thickness, thickness, -thickness, -thickness);
    // The mask keeps only the ring between the full rect and the rect inset by thickness, so the
    // middle lets the screen show through. Example: 100x40 with thickness 3 leaves a 94x34 hole.
    setMask(QRegion(QRect(QPoint(0, 0), r.size())).subtracted(QRegion(inner)));
    show();
    raise();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A dense black pattern over white gives the half-tone look.
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
  }
};

OutlineWindow*& Outline() {
  // One outline for the whole process, created on first use. Returning the reference lets callers
  // both read and reset it.
  static OutlineWindow* outline = nullptr;
  return outline;
}

}  // namespace

void ShowDragOutline(const TRect& r, int thickness) {
  EnsureGuiApplication();
  if (!Outline()) {
    Outline() = new OutlineWindow;
    // Forgets the window when the application object is destroyed, so a later call creates a new
    // one.
    QObject::connect(qApp, &QObject::destroyed, [] { Outline() = nullptr; });
  }
  // Thickness is at least 1 pixel.
  Outline()->Place(QRect(r.Left, r.Top, r.Width(), r.Height()), std::max(1, thickness));
}

void HideDragOutline() {
  if (Outline()) Outline()->hide();
}

int FloatFrameWidth() {
  EnsureGuiApplication();
  return QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

int FloatCaptionHeight() {
  EnsureGuiApplication();
  return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) - 1;
}
