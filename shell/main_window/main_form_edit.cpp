// The Edit commands of the main window: undo and redo, the clipboard, select all and delete,
// enabled after the editor's state and the command rule, and Go to.
#include "platform/gui/controls/actions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "shell/dialogs/goto_line_form.h"
#include "shell/main_window/main_form.h"
#include "textcore/rich_edit.h"

void TMainForm::BindEdit() {
  Handler("EditCommandExecute", &TMainForm::EditCommandExecute);
  Handler("EditUndoCmdUpdate", &TMainForm::EditUndoCmdUpdate);
  Handler("GotoLine1Click", &TMainForm::GotoLine1Click);
  Field("EditUndoCmd", EditUndoCmd);
  Field("EditRedoCmd", EditRedoCmd);
  Field("EditCutCmd", EditCutCmd);
  Field("EditCopyCmd", EditCopyCmd);
  Field("EditPasteCmd", EditPasteCmd);
  Field("EditSelectAll", EditSelectAll);
  Field("EditClear1", EditClear1);
}

void TMainForm::EditCommandExecute(TObject* Sender) {
  if (Sender == EditUndoCmd || Sender == EditRedoCmd) {
    if (Sender == EditUndoCmd) Editor->Undo();
    else Editor->Redo();
    UpdateRuler();  // the step may have changed the indents without moving the caret
  }
  else if (Sender == EditCutCmd) Editor->CutToClipboard();
  else if (Sender == EditCopyCmd) Editor->CopyToClipboard();
  else if (Sender == EditPasteCmd) Editor->PasteFromClipboard();
  else if (Sender == EditSelectAll) Editor->SelectAll();
  else if (Sender == EditClear1 && Editor->SelLength() > 0) Editor->ClearSelection();
}

void TMainForm::EditUndoCmdUpdate(TObject*) {
  const bool selected = Editor->SelLength() > 0, idle = CommandAllowed(TCommandNeed::Idle, CommandState());
  EditCutCmd->SetEnabled(idle && selected);
  EditCopyCmd->SetEnabled(selected);
  EditClear1->SetEnabled(idle && selected);
  CopyInfo1->SetEnabled(selected);
  EditUndoCmd->SetEnabled(idle && Editor->CanUndo());
  ObjectProperties1->SetEnabled(idle && Editor->Control().SelectionType() == SEL_OBJECT);
  EditRedoCmd->SetEnabled(idle && Editor->CanRedo());
  const bool canPaste = idle && Editor->Control().CanPaste();
  EditPasteCmd->SetEnabled(canPaste);
  // Paste Russian takes what Paste takes (with nothing to paste it did nothing); the menu item
  // is touched only on a change, since each change of it rebuilds its menu.
  if (auto* item = dynamic_cast<TMenuItem*>(FindComponent("PasteRussian1")); item && item->Enabled() != canPaste)
    item->SetEnabled(canPaste);
}

void TMainForm::GotoLine1Click(TObject*) {
  TGotoLineForm* dialog = Application->EnsureForm(GotoLineForm);
  if (dialog->ShowModal() == mrOk) GoTo(*dialog);
}

void TMainForm::GoTo(const TGotoLineForm& dialog) {
  const int n = dialog.Target();
  if (dialog.ByLine()) {
    Editor->SetCaretLine(n);  // the column is kept
  } else {
    Editor->SetSelStart(n);
    Editor->SetSelLength(0);
  }
}
