/*
 * Presents a rich text control as the ISpellEditor of a check. The text and positions are the
 * control's own, a position's language comes from its character format with the control's language
 * as fallback, and marks are background colours. Two states must be released: redrawing off holds
 * the control's update lock, and grouping opens one undo step at the first replacement. The
 * destructor releases both, so a check that stops part-way leaves no lock or step open.
 */
#include "proofing/spell_editor_adapter.h"

#include "platform/gui/rich_edit/rich_edit_control.h"
#include "textcore/rich_edit.h"
#include "platform/rich_text.h"

TRichEditSpellEditor::~TRichEditSpellEditor() {
  SetRedraw(true);
  GroupChanges(false);
}

std::u16string TRichEditSpellEditor::Text() { return FEdit.GetTextW(); }

void TRichEditSpellEditor::GetSelection(int& Start, int& End) {
  Start = FEdit.SelStart();
  End = Start + FEdit.SelLength();
}

void TRichEditSpellEditor::SetSelection(int Start, int End) { FEdit.Control().SetSel(Start, End); }

// The undo step opens lazily, so a group with no replacement opens none.
void TRichEditSpellEditor::ReplaceSelection(const std::u16string& Text) {
  if (FGrouping && !FStepOpen) {
    FEdit.Control().BeginUndoStep();
    FStepOpen = true;
  }
  FEdit.SetSelTextW(Text);
}

void TRichEditSpellEditor::GroupChanges(bool On) {
  FGrouping = On;
  // Switching on again, or off with no step open, changes nothing else.
  if (On || !FStepOpen) return;
  FStepOpen = false;
  FEdit.Control().EndUndoStep();
}

LCID TRichEditSpellEditor::LanguageAt(int Position) {
  const LCID lcid = FEdit.Control().CharFormatAt(Position).Lcid;
  // A format LCID of 0 means the characters carry no language of their own.
  return lcid ? lcid : FEdit.Language();
}

void TRichEditSpellEditor::SetLanguage(int Start, int End, LCID Lcid) {
  TCharFormat format;
  format.Lcid = Lcid;
  FEdit.Control().MarkRange(Start, End, format, CFM_LCID);
}

// RichAutoColor puts the range back to automatic background.
void TRichEditSpellEditor::ResetBackground(int Start, int End) { MarkBackground(Start, End, RichAutoColor); }

void TRichEditSpellEditor::MarkBackground(int Start, int End, unsigned Colour) {
  TCharFormat format;
  format.BackColor = Colour;
  FEdit.Control().MarkRange(Start, End, format, CFM_BACKCOLOR);
}

void TRichEditSpellEditor::SetRedraw(bool On) {
  // Calls with the current state return here, which keeps BeginUpdate and EndUpdate paired one to
  // one.
  if (On == !FRedrawOff) return;
  FRedrawOff = !On;
  if (On) {
    // The window shows the changes of the group's open undo step, as a check goes on.
    FEdit.Control().ShowUndoStep();
    FEdit.EndUpdate();
  } else {
    FEdit.BeginUpdate();
  }
}

void TRichEditSpellEditor::SetHideSelection(bool Hide) { FEdit.Control().HideSelection(Hide); }

void TRichEditSpellEditor::SetOnTextChange(TTextChange Handler) {
  // A null handler detaches the control's event; otherwise the wrapper drops the sender.
  if (!Handler) {
    FEdit.OnTextChange = nullptr;
    return;
  }
  FEdit.OnTextChange = [Handler = std::move(Handler)](TObject*, int Pos, int Removed, int Added) {
    Handler(Pos, Removed, Added);
  };
}
