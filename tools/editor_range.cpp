/*
 * Takes the selection, or the whole text from position 0 when nothing is selected, and marks
 * ranges of the editor with a colour or a language. Both marks go through one path, which builds a
 * character format with a single field set and applies it under a mask naming only that field.
 */
#include "tools/editor_range.h"

#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"
#include "textcore/rich_edit.h"

TEditorRange EditorWorkRange(TRichEditW& editor) {
  if (editor.SelLength() > 0) return {editor.SelStart(), editor.GetSelTextW()};
  return {0, editor.GetTextW()};
}

namespace {

TCharFormat ColourFormat(TColor colour) {
  TCharFormat format;
  format.Color = uint32_t(ColorToRGB(colour));
  return format;
}

TCharFormat LanguageFormat(unsigned lcid) {
  TCharFormat format;
  format.Lcid = lcid;
  return format;
}

}  // namespace

TEditorMarks::TEditorMarks(TRichEditW& editor) : editor_(editor), plain_(editor.PlainText()) {}

void TEditorMarks::Mark(int start, int end, const TCharFormat& format, uint32_t mask) {
  // A plain text formats a selection as a whole: its ranges are marked past the selection.
  if (plain_) {
    editor_.Control().MarkRange(start, end, format, mask);
    return;
  }
  // Formatted text: selects the range and formats the selection, so the editor's selection is left
  // on the marked range.
  editor_.Control().SetSel(start, end);
  editor_.Control().SetCharFormat(format, mask, TRichFormatTarget::Selection);
}

void TEditorMarks::Colour(int start, int end, TColor colour) { Mark(start, end, ColourFormat(colour), CFM_COLOR); }

void TEditorMarks::Language(int start, int end, unsigned lcid) { Mark(start, end, LanguageFormat(lcid), CFM_LCID); }
