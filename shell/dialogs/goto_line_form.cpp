/*
 * Backs the Go to dialog: the number to go to, and whether it counts lines or characters.
 */
#include "shell/dialogs/goto_line_form.h"

#include <algorithm>

#include "components/spin_edit.h"
#include "platform/gui/controls/std_controls.h"

TGotoLineForm* GotoLineForm = nullptr;

QM_CLASS_INFO(TGotoLineForm, TForm, [](TClassBuilder<TGotoLineForm>&) {})

TGotoLineForm::TGotoLineForm(TComponent* owner) : TForm(owner) {
  Handler("FormShow", &TGotoLineForm::FormShow);
  Field("SpinLineNum", SpinLineNum);
  Field("RBLine", RBLine);
  Field("RBChar", RBChar);
  ReadForm();
}

TGotoLineForm::~TGotoLineForm() {
  // Clears the global only while it still points to this window.
  if (GotoLineForm == this) GotoLineForm = nullptr;
}

void TGotoLineForm::FormShow(TObject*) {
  if (!SpinLineNum->CanFocus()) return;
  SpinLineNum->SetFocus();
  SpinLineNum->SelectAll();  // a number typed takes the place of the one shown
}

int TGotoLineForm::Target() const {
  // A field value of 0 or below gives 0 and a value of 5 gives 4; the clamp keeps the result
  // within int.
  return int(std::clamp(SpinLineNum->Value(), 1.0, 2147483647.0) - 1);
}

// Counts lines unless the character button is checked.
bool TGotoLineForm::ByLine() const { return !RBChar->Checked(); }
