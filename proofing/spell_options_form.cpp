/*
 * Holds the check options as check boxes and a spin edit, with a form storage restoring them when
 * the window is built. FormShow records what the window shows. FormCloseQuery puts that record
 * back unless the result is OK, so the storage keeps only confirmed changes. SpellOptions reads
 * the nine boxes that shape a document check into a TSpellOptions.
 */
#include "proofing/spell_options_form.h"

#include "components/form_placement.h"
#include "components/spin_edit.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/std_controls.h"

QM_CLASS_INFO(TSCOptions, TForm, [](TClassBuilder<TSCOptions>&) {})

TSCOptions::TSCOptions(TComponent* Owner) : TForm(Owner) {
  Field("CBLang", CBLang);
  Field("CBSusp", CBSusp);
  Field("CBMiss", CBMiss);
  Field("CBExtra", CBExtra);
  Field("CBCaps", CBCaps);
  Field("CBRep", CBRep);
  Field("CBAddr", CBAddr);
  Field("CBFile", CBFile);
  Field("CBTags", CBTags);
  Field("CBRepValid", CBRepValid);
  Field("CBRepSave", CBRepSave);
  Field("CBRemoveVerified", CBRemoveVerified);
  Field("CBListColors", CBListColors);
  Field("CBTextColors", CBTextColors);
  Field("SpinRep", SpinRep);
  Field("BtnOK", BtnOK);
  Field("BtnCancel", BtnCancel);
  Field("BtnDictionaries", BtnDictionaries);
  Field("FormStorage1", FormStorage1);
  Handler("FormShow", &TSCOptions::FormShow);
  Handler("FormCloseQuery", &TSCOptions::FormCloseQuery);
  Handler("BtnDictionariesClick", &TSCOptions::BtnDictionariesClick);
  ReadForm();
  // The section must be set before RestoreFormPlacement, or the placement would be read from
  // another section.
  FormStorage1->SetIniSection(Application->Title() + " Options");
  FormStorage1->RestoreFormPlacement();
}

// Snapshot and restore pair boxes with FShownChecks by position, so both must go through this one
// list in this order. A box added here is saved and restored in both.
std::vector<TCheckBox*> TSCOptions::CheckBoxes() const {
  return {CBLang, CBSusp,     CBMiss,    CBExtra,          CBCaps,       CBRep,       CBAddr,
          CBFile, CBTags,     CBRepValid, CBRepSave,       CBRemoveVerified, CBListColors, CBTextColors};
}

void TSCOptions::FormShow(TObject*) {
  FShownChecks.clear();
  // Recorded on every show, so a Cancel puts back the state of this showing, not an older one.
  for (TCheckBox* box : CheckBoxes()) FShownChecks.push_back(box->Checked());
  FShownRepeats = SpinRep->Value();
}

void TSCOptions::FormCloseQuery(TObject*, bool&) {
  // The storage saves the options as the window closes: changes not confirmed go first.
  if (ModalResult() == mrOk) return;
  // The loop stops at the shorter length. If the window closes without ever being shown, no box
  // changes, but SpinRep is still set to FShownRepeats, which starts at 4.
  const std::vector<TCheckBox*> boxes = CheckBoxes();
  for (size_t i = 0; i < boxes.size() && i < FShownChecks.size(); ++i) boxes[i]->SetChecked(FShownChecks[i]);
  SpinRep->SetValue(FShownRepeats);
}

// Only the first nine boxes count here; the repeat, removal and colour boxes and SpinRep do not go
// into TSpellOptions.
TSpellOptions TSCOptions::SpellOptions() const {
  TSpellOptions options;
  options.AutoLanguage = CBLang->Checked();
  options.Suspect = CBSusp->Checked();
  options.MissingSpaces = CBMiss->Checked();
  options.ExtraSpaces = CBExtra->Checked();
  options.Capitals = CBCaps->Checked();
  options.Repeats = CBRep->Checked();
  options.Urls = CBAddr->Checked();
  options.FileNames = CBFile->Checked();
  options.Tags = CBTags->Checked();
  return options;
}

void TSCOptions::BtnDictionariesClick(TObject*) {
  // With no handler set, the button does nothing.
  if (OnDictionaries) OnDictionaries(this);
}
