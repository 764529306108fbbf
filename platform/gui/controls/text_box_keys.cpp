/*
 * Decides whether a key press belongs to a focused text box rather than to window-level shortcuts.
 * The widget must be a line edit, spin box, plain text edit or editable combo box. The key must
 * match one of Qt's standard editing sequences, or be a plain navigation or deletion key.
 */
#include "platform/gui/controls/text_box_keys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A combo box counts only while editable, since otherwise it has no text to edit; a null widget
// fails every cast and answers false.
bool IsTextBox(const QObject* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QPlainTextEdit*>(widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(widget);
  return combo && combo->isEditable();
}

}  // namespace

bool TextBoxKeepsKey(const QObject* widget, const QKeyEvent& event) {
  if (!IsTextBox(widget)) return false;
  static constexpr QKeySequence::StandardKey kEditing[] = {
      QKeySequence::SelectAll,         QKeySequence::Copy,           QKeySequence::Cut,
      QKeySequence::Paste,             QKeySequence::Undo,           QKeySequence::Redo,
      QKeySequence::Delete,            QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
      QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::SelectStartOfLine,
      QKeySequence::SelectEndOfLine,   QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
      QKeySequence::SelectNextWord,    QKeySequence::SelectPreviousWord};
  // QKeyEvent::matches resolves each standard key through the platform's key scheme, so the
  // bindings follow the desktop rather than being fixed here.
  for (QKeySequence::StandardKey key : kEditing)
    if (event.matches(key)) return true;
  // The plain keys, also with Shift, whatever the desktop's key scheme.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // Reached only when no Control, Alt or Meta is held: Shift+Left is kept here, while Ctrl+Left is
  // kept only if it matched MoveToPreviousWord above.
  switch (event.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Insert: return true;
    default: return false;
  }
}
