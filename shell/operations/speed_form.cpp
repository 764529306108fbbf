/*
 * Builds the processing-options window, restores what its form storage kept when it is created,
 * and reads its controls into a TProcessingOptions on demand. ShowProcessingOptions has
 * Application ensure the window and then shows it modally.
 */
#include "shell/operations/speed_form.h"

#include <algorithm>

#include "components/form_placement.h"
#include "platform/gui/application.h"
#include "components/spin_edit.h"
#include "platform/gui/controls/std_controls.h"

TSpeedForm* SpeedForm = nullptr;

QM_CLASS_INFO(TSpeedForm, TForm, [](TClassBuilder<TSpeedForm>&) {})

TSpeedForm::TSpeedForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TSpeedForm::FormCreate);
  Field("CBEnableUndo", CBEnableUndo);
  Field("CBEnableHist", CBEnableHist);
  Field("CBPreserveStyle", CBPreserveStyle);
  Field("HistIgnoreSize", HistIgnoreSize);
  Field("BtnClose", BtnClose);
  Field("FormStorage1", FormStorage1);
  ReadForm();
}

TSpeedForm::~TSpeedForm() {
  if (SpeedForm == this) SpeedForm = nullptr;
}

void TSpeedForm::FormCreate(TObject*) {
  // A settings store that throws leaves the designed values in place instead of stopping the
  // window's creation.
  try {
    FormStorage1->RestoreFormPlacement();
  } catch (const std::exception&) {
    // An unreadable settings store: the designed values.
  }
}

TProcessingOptions TSpeedForm::Options() const {
  TProcessingOptions options;
  options.EnableUndo = CBEnableUndo->Checked();
  options.EnableHist = CBEnableHist->Checked();
  options.PreserveStyle = CBPreserveStyle->Checked();
  // The spin edit's value is forced into 10 to 1000 KB, so 5 reads as 10 and 2000 as 1000,
  // whatever was typed or stored.
  options.HistIgnoreSize = std::clamp(HistIgnoreSize->AsInteger(), 10, 1000);
  return options;
}

void ShowProcessingOptions(bool preserveStyles) {
  Application->EnsureForm(SpeedForm);
  SpeedForm->CBPreserveStyle->SetEnabled(preserveStyles);
  SpeedForm->ShowModal();
  SpeedForm->CBPreserveStyle->SetEnabled(true);
}
