/*
 * Binds the quick conversion window's buttons to callbacks and engines set by the main window, and
 * closes it with a modal result that says which text changed. Encoding and transliteration buttons
 * call the main window's callbacks. The engine and keyboard buttons rewrite the hidden editor's
 * text.
 */
#include "tools/quick_form.h"

#include "platform/gui/controls/std_controls.h"
#include "proofing/correction_editor_adapter.h"
#include "proofing/correction_engine.h"
#include "textcore/keyboard_layouts.h"
#include "textcore/rich_edit.h"

TQuickForm* QuickForm = nullptr;

QM_CLASS_INFO(TQuickForm, TForm, [](TClassBuilder<TQuickForm>&) {})

namespace {

// Indices into the encoding lists: 3 is "KOI-8" and 0 is "Win-1251".
constexpr int kKoi = 3, kWin = 0;

}  // namespace

TQuickForm::TQuickForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TQuickForm::FormCreate);
  Handler("ConvClick", &TQuickForm::ConvClick);
  Handler("TransliterateClick", &TQuickForm::TransliterateClick);
  Handler("EngineClick", &TQuickForm::EngineClick);
  Handler("SwitchKbdClick", &TQuickForm::SwitchKbdClick);
  Handler("LoadClick", &TQuickForm::LoadClick);
  Field("Enc1", Enc1);
  Field("Enc2", Enc2);
  Field("BtnConvFwd", BtnConvFwd);
  Field("BtnConvBwd", BtnConvBwd);
  Field("BtnTransliterate", BtnTransliterate);
  Field("BtnDeTransliterate", BtnDeTransliterate);
  Field("BtnCleanup", BtnCleanup);
  Field("BtnSwitchKbd", BtnSwitchKbd);
  Field("Editor", Editor);
  ReadForm();
}

TQuickForm::~TQuickForm() {
  // Clears the global only while it still points at this form.
  if (QuickForm == this) QuickForm = nullptr;
}

void TQuickForm::FormCreate(TObject*) {
  QuickForm = this;
  Enc1->SetItemIndex(kKoi);
  Enc2->SetItemIndex(kWin);
  Editor->SetLanguage(1049);
}

void TQuickForm::ConvClick(TObject* Sender) {
  // The backward button swaps the columns. With Enc1 at 3 and Enc2 at 0, forward calls OnRecode(3,
  // 0) and backward calls OnRecode(0, 3).
  const bool back = Sender == BtnConvBwd;
  if (OnRecode) OnRecode(back ? Enc2->ItemIndex() : Enc1->ItemIndex(), back ? Enc1->ItemIndex() : Enc2->ItemIndex());
  SetModalResult(kQuickWorkTextDone);
}

void TQuickForm::TransliterateClick(TObject*) {
  if (OnTransliterate) OnTransliterate();
  SetModalResult(kQuickWorkTextDone);
}

void TQuickForm::EngineClick(TObject* Sender) {
  TQGrammar* engine = Sender == BtnCleanup ? Cleaner : DeTransliterator;
  // With no engine or an empty editor, nothing runs, but the form still closes with
  // kQuickEditorDone.
  if (engine != nullptr && !Editor->GetTextW().empty()) {
    const std::u16string before = Editor->GetTextW();
    const auto step = [&] {
      TRichEditCorrectionEditor target(*Editor);
      engine->ExecuteOn(target, 0);
    };
    const auto* button = static_cast<TControl*>(Sender);
    // A false return means the user stopped. The saved text is put back and the form stays open.
    if (RunWithProgress && !RunWithProgress(button->Hint(), step)) {
      Editor->SetTextW(before);  // stopped: nothing was converted, the window stays
      return;
    }
    if (!RunWithProgress) step();
  }
  SetModalResult(kQuickEditorDone);
}

void TQuickForm::SwitchKbdClick(TObject*) {
  Editor->SetTextW(SwitchKeyboardLayoutW(Editor->GetTextW()));
  SetModalResult(kQuickEditorDone);
}

// mrOk tells the caller that neither text was converted here.
void TQuickForm::LoadClick(TObject*) { SetModalResult(mrOk); }
