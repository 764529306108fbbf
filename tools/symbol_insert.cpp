/*
 * Replaces the selection with one character, then in rich text with a font given, reselects that
 * character one step back from the caret, sets its font and restores the caret.
 */
#include "tools/symbol_insert.h"

#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

void InsertSymbolInto(TRichEditW& editor, char16_t code, const std::string& fontName) {
  editor.SetSelTextW(std::u16string(1, code));
  // A plain text has one font, the whole text's.
  if (fontName.empty() || editor.PlainText()) return;
  const int after = editor.SelStart();
  editor.SetSelStart(after - 1);
  editor.SetSelLength(1);
  editor.SelAttributes()->SetName(fontName);
  editor.SetSelStart(after);
  editor.SetSelLength(0);
}
