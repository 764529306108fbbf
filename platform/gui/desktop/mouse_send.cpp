/*
 * Delivers mouse events straight to widgets with QApplication::sendEvent, choosing the target by
 * hit-testing the program's top-level windows at a screen point. SendMouseAt also moves the real
 * cursor and remembers the widget a press went to, so later moves and the release reach it even
 * after the pointer leaves it, unless some widget holds the mouse grab.
 */
#include "platform/gui/desktop/mouse_send.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The widget the button was pressed on, which takes the events until it is released.
QPointer<QWidget>& Pressed() {
  // A QPointer, so it reads null once that widget is destroyed and later events fall back to
  // hit-testing.
  static QPointer<QWidget> pressed;
  return pressed;
}

// The widget under screen point `p`: tool windows and popups lie above the other windows.
QWidget* WidgetAt(const QPoint& p) {
  QWidget* below = nullptr;
  // Windows that ignore the mouse are passed over; the first tool window or popup under the point
  // wins at once, else the first other window found.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->geometry().contains(p) || w->testAttribute(Qt::WA_TransparentForMouseEvents) ||
        w->windowFlags().testFlag(Qt::WindowTransparentForInput))
      continue;
    const Qt::WindowType type = w->windowType();
    QWidget* child = w->childAt(w->mapFromGlobal(p));
    QWidget* at = child ? child : w;
    if (type == Qt::Tool || type == Qt::Popup) return at;
    if (!below) below = at;
  }
  return below;
}

Qt::KeyboardModifiers Modifiers(TShiftState shift) {
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  return mods;
}

}  // namespace

void SendWheelAt(TPoint p, int delta, TShiftState shift) {
  const QPoint global(p.X, p.Y);
  QWidget* target = WidgetAt(global);
  if (!target) return;
  // The delta goes in as the vertical angle delta, with no pixel delta.
  QWheelEvent event(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Modifiers(shift), Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

void SendContextMenuAt(TPoint p) {
  const QPoint global(p.X, p.Y);
  QWidget* target = WidgetAt(global);
  if (!target) return;
  QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global);
  QApplication::sendEvent(target, &event);
}

void SendMouseAt(TMouseAction action, TPoint p, TShiftState shift, bool right) {
  const QPoint global(p.X, p.Y);
  QCursor::setPos(global);
  QWidget* target = QWidget::mouseGrabber();
  const bool press = action == TMouseAction::Press || action == TMouseAction::DoubleClick;
  // A mouse grabber comes first; otherwise a press hit-tests, and a move or release goes to the
  // remembered pressed widget when there is one.
  if (!target) target = press || !Pressed() ? WidgetAt(global) : Pressed().data();
  if (!target) return;
  const Qt::KeyboardModifiers mods = Modifiers(shift);
  const QEvent::Type type = action == TMouseAction::Press         ? QEvent::MouseButtonPress
                            : action == TMouseAction::DoubleClick ? QEvent::MouseButtonDblClick
                            : action == TMouseAction::Release     ? QEvent::MouseButtonRelease
                                                              : QEvent::MouseMove;
  const Qt::MouseButton used = right ? Qt::RightButton : Qt::LeftButton;
  const Qt::MouseButton button = action == TMouseAction::Move ? Qt::NoButton : used;
  // Buttons held during the event: none on release, the used button on a press and on moves while
  // pressed, none on a bare move.
  const Qt::MouseButtons held = action == TMouseAction::Release ? Qt::NoButton
                                : press || Pressed() ? used
                                                     : Qt::NoButton;
  // Updated before sending, but the target is already chosen, so a release still reaches the
  // pressed widget.
  if (press) Pressed() = target;
  if (action == TMouseAction::Release) Pressed() = nullptr;
  const QPointF local = target->mapFromGlobal(QPointF(global));
  QMouseEvent event(type, local, QPointF(global), button, held, mods);
  QApplication::sendEvent(target, &event);
}
