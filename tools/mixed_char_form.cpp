/*
 * Runs the Mixed Characters tool on an editor. Execute takes the editor's working range and lets
 * FindMixedWords pick words according to the two radio groups. It then writes each changed word
 * back in place and colours fixed or suspicious words as the check boxes and swatches say. The
 * check boxes, radio buttons and swatch colours are kept in the registry under RegistryKey, one
 * key per control named after it. They are read in FormCreate and written in FormDestroy.
 */
#include "tools/mixed_char_form.h"

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/rich_edit.h"
#include "textcore/win_registry.h"
#include "components/color_menu.h"
#include "components/colour_swatch.h"

// Set in FormCreate; the destructor clears it only while it still points at this window.
TMixedCharForm* MixedCharForm = nullptr;

QM_CLASS_INFO(TMixedCharForm, TForm, [](TClassBuilder<TMixedCharForm>&) {})

namespace {

// Its own section: the window's choices never mix with another window's.
constexpr const char* kSection = "MixedChar";

}  // namespace

// Handlers and fields are all registered by name before ReadForm() is called.
TMixedCharForm::TMixedCharForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TMixedCharForm::FormCreate);
  Handler("FormDestroy", &TMixedCharForm::FormDestroy);
  Handler("ColorClick", &TMixedCharForm::ColorClick);
  Handler("ColorMenu1ColorSelect", &TMixedCharForm::ColorMenu1ColorSelect);
  Field("ColorMenu1", ColorMenu1);
  Handler("Button3Click", &TMixedCharForm::Button3Click);
  Field("ColorFix", ColorFix);
  Field("ColorSusp", ColorSusp);
  Field("CBMarkFixed", CBMarkFixed);
  Field("CBMarkSusp", CBMarkSusp);
  Field("RBAuto", RBAuto);
  Field("RBRus", RBRus);
  Field("RBLat", RBLat);
  Field("RBAmbRus", RBAmbRus);
  Field("RBAmbLat", RBAmbLat);
  Field("RBAmbNone", RBAmbNone);
  ReadForm();
}

TMixedCharForm::~TMixedCharForm() {
  if (MixedCharForm == this) MixedCharForm = nullptr;
}

void TMixedCharForm::FormCreate(TObject*) {
  MixedCharForm = this;
  LoadSettings();
}

void TMixedCharForm::FormDestroy(TObject*) { SaveSettings(); }

void TMixedCharForm::LoadSettings() {
  TWinRegistry registry(RegistryKey);
  // A missing key keeps the box's current state, because that state is passed as the fallback.
  for (TCheckBox* box : {CBMarkFixed, CBMarkSusp})
    box->SetChecked(registry.ReadBool(kSection, box->Name() + ".Checked", box->Checked()));
  // A stored false changes nothing here; only a stored true checks its button.
  for (TRadioButton* button : {RBAuto, RBRus, RBLat, RBAmbRus, RBAmbLat, RBAmbNone})
    if (registry.ReadBool(kSection, button->Name() + ".Checked", button->Checked())) button->SetChecked(true);
  // Colours are stored as the integer value of TColor, with the swatch's current colour as the
  // fallback.
  for (TShape* shape : {ColorFix, ColorSusp})
    shape->Brush()->SetColor(TColor(registry.ReadInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()))));
}

void TMixedCharForm::SaveSettings() {
  TWinRegistry registry(RegistryKey);
  // Writes the same keys LoadSettings reads, so both lists of controls must stay alike.
  for (TCheckBox* box : {CBMarkFixed, CBMarkSusp}) registry.WriteBool(kSection, box->Name() + ".Checked", box->Checked());
  for (TRadioButton* button : {RBAuto, RBRus, RBLat, RBAmbRus, RBAmbLat, RBAmbNone})
    registry.WriteBool(kSection, button->Name() + ".Checked", button->Checked());
  for (TShape* shape : {ColorFix, ColorSusp})
    registry.WriteInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()));
}

// One colour menu serves both swatches; the clicked swatch goes along as Sender.
void TMixedCharForm::ColorClick(TObject* Sender) { PopupSwatchMenu(ColorMenu1, Sender); }

void TMixedCharForm::ColorMenu1ColorSelect(TObject*, int, TColor Color) { SwatchColourChosen(ColorMenu1, Color); }

void TMixedCharForm::Button3Click(TObject* Sender) {
  if (OnOptions) OnOptions(Sender);
}

int TMixedCharForm::Execute(TRichEditW& editor, const TToolStep& step, const std::function<void(int)>& changes) {
  const TEditorRange range = EditorWorkRange(editor);
  // With neither RBRus nor RBLat checked the mode is Auto, and likewise Leave unless RBAmbRus or
  // RBAmbLat is checked.
  const TMixedTarget mixed = RBRus->Checked() ? TMixedTarget::Cyrillic
                             : RBLat->Checked() ? TMixedTarget::Latin
                                                : TMixedTarget::Auto;
  const TAmbiguousTarget ambiguous = RBAmbRus->Checked() ? TAmbiguousTarget::Cyrillic
                                     : RBAmbLat->Checked() ? TAmbiguousTarget::Latin
                                                           : TAmbiguousTarget::Leave;
  // The positions FindMixedWords gives are relative to range.Text; they are shifted by range.Start
  // below.
  const std::vector<TMixedWord> words = FindMixedWords(range.Text, mixed, ambiguous);
  int count = 0;
  // Words fixed or marked one by one: none of them may lay its paragraph out or analyse it
  // again; the run is one undo step.
  const TEditorUpdateHold unseen(editor);
  const TEditorUndoStep oneStep(editor);
  TEditorMarks marks(editor);
  for (size_t i = 0; i < words.size(); ++i) {
    // A stop ends the loop: words already fixed stay fixed, and they are the ones counted.
    if (step && step(int64_t(i), int64_t(words.size()))) break;
    const TMixedWord& word = words[i];
    // A range at 100 and a word at 5 of length 4 give the span 105 to 109.
    const int start = range.Start + word.Start, end = start + word.Length;
    if (word.Changed) {
      // Same length: the later positions stay right.
      editor.SetSelStart(start);
      editor.SetSelLength(word.Length);
      editor.SetSelTextW(word.Text);
      if (CBMarkFixed->Checked()) marks.Colour(start, end, ColorFix->Brush()->Color());
      ++count;
      if (changes) changes(count);
    } else if (CBMarkSusp->Checked()) {
      marks.Colour(start, end, ColorSusp->Brush()->Color());
    }
  }
  // The caret goes back to the start of the range with nothing selected, wherever the last word
  // was.
  editor.SetSelStart(range.Start);
  editor.SetSelLength(0);
  return count;
}
