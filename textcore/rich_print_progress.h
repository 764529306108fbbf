// TRichPrntProgDlg: the rich text printer's progress window (status, job title, page number);
// its Cancel button (or Esc) hides it and asks the job to stop.
#pragma once

#include "platform/gui/forms/form.h"

class TButton;
class TLabel;

class TRichPrntProgDlg : public TForm {
  QM_CLASS(TRichPrntProgDlg, TForm)
public:
  explicit TRichPrntProgDlg(TComponent* owner);
  TLabel *lblStatus = nullptr, *lblTitle = nullptr, *lblPageNumber = nullptr;
  TButton* BtnCancel = nullptr;
  TNotifyEvent OnCancel;

private:
  void BtnCancelClick(TObject* Sender);
};
