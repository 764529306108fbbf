/*
 * Builds the print progress window from its form resource, binding the labels, the Cancel button
 * and its click handler by name; Cancel hides the window, then calls OnCancel.
 */
#include "textcore/rich_print_progress.h"

#include "platform/gui/controls/std_controls.h"

QM_CLASS_INFO(TRichPrntProgDlg, TForm, [](TClassBuilder<TRichPrntProgDlg>&) {})

TRichPrntProgDlg::TRichPrntProgDlg(TComponent* owner) : TForm(owner) {
  Field("lblStatus", lblStatus);
  Field("lblTitle", lblTitle);
  Field("lblPageNumber", lblPageNumber);
  Field("BtnCancel", BtnCancel);
  Handler("BtnCancelClick", &TRichPrntProgDlg::BtnCancelClick);
  ReadForm();
}

void TRichPrntProgDlg::BtnCancelClick(TObject*) {
  Hide();
  if (OnCancel) OnCancel(this);
}
