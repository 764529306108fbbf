/*
 * Drives the language-marking window. On creation it records where the ignored-characters edit
 * sits in the layout and loads the check boxes' and swatches' choices from the registry. It saves
 * them on destruction, and on each show it fits the edit after its label. Execute takes the
 * editor's work range and splits its text into language runs, passing along the ignored characters
 * converted from code page 1251. For each run it sets the language and, when that run's check box
 * is on, its swatch colour. All of this happens inside one update hold and one undo step, and the
 * optional step callback can stop the loop between runs.
 */
#include "tools/auto_lang_form.h"

#include <algorithm>

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/locale_text.h"
#include "textcore/rich_edit.h"
#include "textcore/win_registry.h"
#include "components/color_menu.h"
#include "components/colour_swatch.h"
#include "tools/language_runs.h"

// Set by FormCreate and cleared only by this same instance's destructor, so it never points at a
// destroyed window.
TAutoLangForm* AutoLangForm = nullptr;

QM_CLASS_INFO(TAutoLangForm, TForm, [](TClassBuilder<TAutoLangForm>&) {})

namespace {

// Its own section: the window's choices never mix with another window's.
constexpr const char* kSection = "AutoLang";
// A run whose Lcid equals this uses the first check box and swatch; every other run uses the
// second pair.
constexpr unsigned kLatin = 1033;

}  // namespace

TAutoLangForm::TAutoLangForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TAutoLangForm::FormCreate);
  Handler("FormDestroy", &TAutoLangForm::FormDestroy);
  Handler("FormShow", &TAutoLangForm::FormShow);
  Handler("ColorClick", &TAutoLangForm::ColorClick);
  Handler("ColorMenu1ColorSelect", &TAutoLangForm::ColorMenu1ColorSelect);
  Field("ColorMenu1", ColorMenu1);
  Field("CBEng", CBEng);
  Field("CBRus", CBRus);
  Field("ColorEng", ColorEng);
  Field("ColorRus", ColorRus);
  Field("EditIgnored", EditIgnored);
  Field("LabelIgnored", LabelIgnored);
  ReadForm();
}

TAutoLangForm::~TAutoLangForm() {
  if (AutoLangForm == this) AutoLangForm = nullptr;
}

void TAutoLangForm::FormCreate(TObject*) {
  AutoLangForm = this;
  // The layout's edges are kept before any FormShow moves the edit, so each later show fits from
  // the layout place, not from a shifted one.
  editRight_ = EditIgnored->Left() + EditIgnored->Width();
  editLeft_ = EditIgnored->Left();
  LoadSettings();
}

void TAutoLangForm::FormShow(TObject*) {
  // The edit starts after its label in the interface language (the label sizes to its text),
  // its right edge where the layout puts it.
  const int left = std::max(editLeft_, LabelIgnored->Left() + LabelIgnored->Width() + 6);
  EditIgnored->SetBounds(left, EditIgnored->Top(), editRight_ - left, EditIgnored->Height());
}

void TAutoLangForm::FormDestroy(TObject*) { SaveSettings(); }

void TAutoLangForm::LoadSettings() {
  // Each value is keyed by the control's name plus a property suffix; the control's current layout
  // value is the default when the key is absent.
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : {CBEng, CBRus})
    box->SetChecked(registry.ReadBool(kSection, box->Name() + ".Checked", box->Checked()));
  for (TShape* shape : {ColorEng, ColorRus})
    shape->Brush()->SetColor(TColor(registry.ReadInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()))));
}

void TAutoLangForm::SaveSettings() {
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : {CBEng, CBRus}) registry.WriteBool(kSection, box->Name() + ".Checked", box->Checked());
  for (TShape* shape : {ColorEng, ColorRus})
    registry.WriteInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()));
}

void TAutoLangForm::ColorClick(TObject* Sender) { PopupSwatchMenu(ColorMenu1, Sender); }

void TAutoLangForm::ColorMenu1ColorSelect(TObject*, int, TColor Color) { SwatchColourChosen(ColorMenu1, Color); }

bool TAutoLangForm::Execute(TRichEditW& editor, const TToolStep& step) {
  const TEditorRange range = EditorWorkRange(editor);
  // Run offsets count from the start of the range's text, so they are shifted by range.Start
  // below.
  const std::vector<TLanguageRun> runs = SplitLanguageRuns(range.Text, AnsiToWideString(EditIgnored->Text(), 1251));
  bool done = true;
  // Marking every run of a long paragraph must not lay it out or analyse it again each time;
  // the marks are one undo step.
  const TEditorUpdateHold unseen(editor);
  const TEditorUndoStep oneStep(editor);
  TEditorMarks marks(editor);
  for (const TLanguageRun& run : runs) {
    // The callback gets the run's offset and the text length; returning true stops before that run
    // is marked, keeps the earlier runs' marks and makes Execute return false.
    if (step && step(run.Start, int64_t(range.Text.size()))) {
      done = false;
      break;
    }
    const int start = range.Start + run.Start, end = start + run.Length;
    const bool latin = run.Lcid == kLatin;
    if (latin ? CBEng->Checked() : CBRus->Checked())
      marks.Colour(start, end, (latin ? ColorEng : ColorRus)->Brush()->Color());
    // The language is set on every run whatever the check boxes say; only the colour depends on
    // them.
    marks.Language(start, end, run.Lcid);
  }
  // The caret collapses to the range start, also when the loop was stopped.
  editor.SetSelStart(range.Start);
  editor.SetSelLength(0);
  return done;
}
