// Private to platform/gui: the editing keys a focused text box keeps from its window's menus
// and actions (Ctrl+A selects the box's text, not the document).
#pragma once

class QKeyEvent;
class QObject;

// True when `widget` is a text box (a line edit, an editable combo box, a spin box or a memo)
// and the key of `event` is one it edits with: select all, the clipboard keys, undo and redo,
// moving to the line's ends or by a character or word, and deleting.
bool TextBoxKeepsKey(const QObject* widget, const QKeyEvent& event);
