#include "platform/gui/desktop/key_send.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/qt_bridge.h"

namespace {

// The control's inner widget that has the focus takes the key, as typing would reach it; while
// a menu is up, the menu takes every key.
QWidget* KeyTarget(TWinControl* control) {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return menu;
  QWidget* target = control->Widget();
  if (QWidget* focused = QApplication::focusWidget(); focused && target->isAncestorOf(focused)) return focused;
  if (target->focusProxy()) return target->focusProxy();
  return target;
}

void SendKeyEvents(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace

void SendKeyTo(TWinControl* control, uint16_t key, TShiftState shift) {
  if (!control) return;
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  // Alt with a letter or digit carries its character, as the keyboard's does: it names an
  // access key.
  QString text;
  const bool letter = key >= 'A' && key <= 'Z', digit = key >= '0' && key <= '9';
  if ((shift & ssAlt) && !(shift & ssCtrl) && (letter || digit))
    text = QChar(letter && !(shift & ssShift) ? char16_t(key - 'A' + 'a') : char16_t(key));
  SendKeyEvents(KeyTarget(control), QtKeyFromVirtual(key), mods, text);
}

void TypeTextTo(TWinControl* control, const std::u16string& text) {
  if (!control) return;
  for (char16_t c : text) {
    const QChar character(c);
    int qtKey = character.toUpper().unicode();
    if (c == u'\r') qtKey = Qt::Key_Return;
    if (c == u'\t') qtKey = Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    SendKeyEvents(KeyTarget(control), qtKey, mods, QString(character));
  }
}

void FocusNow(TWinControl* control) {
  TCustomForm* form = control ? control->ParentForm() : nullptr;
  if (!form || !form->Visible()) return;
  form->BringToFront();
  QApplication::setActiveWindow(form->Widget());
  control->SetFocus();
}
