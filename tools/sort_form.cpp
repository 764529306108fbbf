/*
 * Runs the line tool: the constructor binds the form's controls and handlers by name, FormCreate
 * and FormDestroy load and save every choice in the registry section "Sort", and ControlsClick
 * keeps dependent controls enabled to match. Options turns the controls into a TSortOptions, which
 * Execute uses in a fixed order: check the output, read lines from the editor or the input file,
 * filter, sort, then write to the output file or over the editor text that was read. SortForm
 * points at the live form from FormCreate until that form is destroyed.
 */
#include "tools/sort_form.h"

#include "components/combo_edit.h"
#include "components/languages_combo.h"
#include "components/spin_edit.h"
#include "platform/files.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/locale_text.h"
#include "textcore/rich_edit.h"
#include "textcore/win_registry.h"
#include "tools/tool_messages.h"

// Set by FormCreate and cleared only by the destructor of the form it points to, so destroying
// some other instance leaves it alone.
TSortForm* SortForm = nullptr;

QM_CLASS_INFO(TSortForm, TForm, [](TClassBuilder<TSortForm>&) {})

namespace {

constexpr const char* kSection = "Sort";
constexpr LCID kDefaultLanguage = 1049;

}  // namespace

// Every name is registered before ReadForm, which runs last in the constructor.
TSortForm::TSortForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TSortForm::FormCreate);
  Handler("FormDestroy", &TSortForm::FormDestroy);
  Handler("FormShow", &TSortForm::FormShow);
  Handler("ControlsClick", &TSortForm::ControlsClick);
  Handler("SpeedButton1Click", &TSortForm::SpeedButton1Click);
  Field("CBSort", CBSort);
  Field("CBDup", CBDup);
  Field("CBCaseSense", CBCaseSense);
  Field("CBLenSense", CBLenSense);
  Field("CBReverse", CBReverse);
  Field("LangCombo", LangCombo);
  Field("CBTrim", CBTrim);
  Field("CBExtract", CBExtract);
  Field("CBDelete", CBDelete);
  Field("CBRemIf", CBRemIf);
  Field("CBRemIfNot", CBRemIfNot);
  Field("CBNoEmpty", CBNoEmpty);
  Field("ExtrCol", ExtrCol);
  Field("DeleteCol", DeleteCol);
  Field("EditRemIf", EditRemIf);
  Field("EditRemIfNot", EditRemIfNot);
  Field("RBInEdit", RBInEdit);
  Field("RBInFile", RBInFile);
  Field("RBOutEdit", RBOutEdit);
  Field("RBOutFile", RBOutFile);
  Field("InFile", InFile);
  Field("OutFile", OutFile);
  Field("SpeedButton1", SpeedButton1);
  ReadForm();
}

TSortForm::~TSortForm() {
  // Only this form's own pointer is cleared; a newer form stored in SortForm stays.
  if (SortForm == this) SortForm = nullptr;
}

void TSortForm::FormCreate(TObject*) {
  SortForm = this;
  // LoadSettings sets the language again from the registry, with this same value as the fallback.
  LangCombo->SetLanguage(kDefaultLanguage);
  LoadSettings();
}

void TSortForm::FormShow(TObject*) {
  // The file dialogs speak the interface language as it is now.
  const std::string filter =
      ToolMessage("SortFileFilter", "All files (*.*)|*.*|Text files (*.txt)|*.txt|Dictionary files (*.dic)|*.dic");
  InFile->SetFilter(filter);
  OutFile->SetFilter(filter);
  InFile->SetDialogTitle(ToolMessage("SortInputFile", "Input File"));
  OutFile->SetDialogTitle(ToolMessage("SortOutputFile", "Output File"));
}

void TSortForm::FormDestroy(TObject*) { SaveSettings(); }

namespace {

std::vector<TCheckBox*> Boxes(const TSortForm& f) {
  return {f.CBSort, f.CBDup, f.CBCaseSense, f.CBLenSense, f.CBReverse, f.CBTrim,
          f.CBExtract, f.CBDelete, f.CBRemIf, f.CBRemIfNot, f.CBNoEmpty};
}

}  // namespace

// Each control is read with its current state as the fallback, so a missing registry value keeps
// the design-time value. Keys are the control name plus ".Checked", ".Value" or ".Text", and
// SaveSettings writes the same keys.
void TSortForm::LoadSettings() {
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : Boxes(*this)) box->SetChecked(registry.ReadBool(kSection, box->Name() + ".Checked", box->Checked()));
  // Only a stored true is applied; a stored false never unchecks a radio button.
  for (TRadioButton* button : {RBInEdit, RBInFile, RBOutEdit, RBOutFile})
    if (registry.ReadBool(kSection, button->Name() + ".Checked", button->Checked())) button->SetChecked(true);
  for (TExSpinEdit* spin : {ExtrCol, DeleteCol})
    spin->SetValue(registry.ReadInteger(kSection, spin->Name() + ".Value", int(spin->Value())));
  for (TEdit* edit : {EditRemIf, EditRemIfNot})
    edit->SetText(registry.ReadString(kSection, edit->Name() + ".Text", edit->Text()));
  InFile->SetText(registry.ReadString(kSection, "InFile.Text", InFile->Text()));
  OutFile->SetText(registry.ReadString(kSection, "OutFile.Text", OutFile->Text()));
  LangCombo->SetLanguage(LCID(registry.ReadInteger(kSection, "LangCombo.Language", int(kDefaultLanguage))));
  // The sender is the form, so neither exclusivity branch runs; this only refreshes which controls
  // are enabled.
  ControlsClick(this);
}

void TSortForm::SaveSettings() {
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : Boxes(*this)) registry.WriteBool(kSection, box->Name() + ".Checked", box->Checked());
  for (TRadioButton* button : {RBInEdit, RBInFile, RBOutEdit, RBOutFile})
    registry.WriteBool(kSection, button->Name() + ".Checked", button->Checked());
  for (TExSpinEdit* spin : {ExtrCol, DeleteCol}) registry.WriteInteger(kSection, spin->Name() + ".Value", int(spin->Value()));
  for (TEdit* edit : {EditRemIf, EditRemIfNot}) registry.WriteString(kSection, edit->Name() + ".Text", edit->Text());
  registry.WriteString(kSection, "InFile.Text", InFile->Text());
  registry.WriteString(kSection, "OutFile.Text", OutFile->Text());
  registry.WriteInteger(kSection, "LangCombo.Language", int(LangCombo->Language()));
}

// For example, checking CBExtract while CBDelete is checked unchecks CBDelete. Unchecking either
// box changes nothing else.
void TSortForm::ControlsClick(TObject* Sender) {
  // Extracting and deleting a column exclude each other.
  if (Sender == CBExtract && CBExtract->Checked()) CBDelete->SetChecked(false);
  if (Sender == CBDelete && CBDelete->Checked()) CBExtract->SetChecked(false);
  // The duplicate, case, length and reverse choices only mean something when sorting, so they
  // follow CBSort.
  for (TCheckBox* box : {CBDup, CBCaseSense, CBLenSense, CBReverse}) box->SetEnabled(CBSort->Checked());
  InFile->SetEnabled(RBInFile->Checked());
  OutFile->SetEnabled(RBOutFile->Checked());
}

void TSortForm::SpeedButton1Click(TObject*) { OutFile->SetText(InFile->Text()); }

TSortOptions TSortForm::Options() const {
  TSortOptions o;
  o.Sort = CBSort->Checked();
  o.Duplicates = CBDup->Checked();
  o.CaseSensitive = CBCaseSense->Checked();
  o.LengthSensitive = CBLenSense->Checked();
  o.Reverse = CBReverse->Checked();
  // The language value 0x0800 is replaced by kDefaultLanguage before it reaches the engine.
  o.Locale = LangCombo->Language() == 0x0800 ? kDefaultLanguage : LangCombo->Language();
  o.Trim = CBTrim->Checked();
  o.Extract = CBExtract->Checked();
  o.Delete = CBDelete->Checked();
  o.NoEmpty = CBNoEmpty->Checked();
  o.RemoveIf = CBRemIf->Checked();
  o.RemoveIfNot = CBRemIfNot->Checked();
  // Rounds to the nearest whole column: 2.4 gives 2 and 2.5 gives 3 (for non-negative values).
  o.ExtractColumn = int(ExtrCol->Value() + 0.5);
  o.DeleteColumn = int(DeleteCol->Value() + 0.5);
  // Both texts are converted from the fixed code page 1251, not from the chosen locale's code
  // page.
  o.RemoveIfText = AnsiToWideString(EditRemIf->Text(), 1251);
  o.RemoveIfNotText = AnsiToWideString(EditRemIfNot->Text(), 1251);
  return o;
}

TSortResult TSortForm::Execute(TRichEditW& editor, const TToolStep& step,
                               const std::function<void(const std::string&)>& caption) {
  const TSortOptions options = Options();
  const unsigned codePage = LocaleCodePage(options.Locale);
  auto stage = [&](const char* key) {
    if (caption) caption(key);
  };
  // Checked first, so a missing output name returns before the editor's language changes or
  // anything is read.
  if (RBOutFile->Checked() && OutFile->FileName().empty()) return TSortResult::NoOutFile;
  stage("SortLoading");
  std::vector<std::u16string> lines;
  TEditorRange range;
  // The editor speaks the chosen language from now on.
  editor.SetLanguage(options.Locale);
  if (RBInFile->Checked()) {
    if (!FileExists(InFile->FileName())) return TSortResult::NoFile;
    const std::string bytes = ReadFileBytes(InFile->FileName());
    // DecodeFile is used when set; otherwise the bytes are taken as text in the locale's code
    // page.
    lines = SplitSortLines(DecodeFile ? DecodeFile(bytes, codePage) : AnsiToWideString(bytes, codePage));
  } else {
    // Text shorter than two characters counts as no data; a one-character editor returns NoData.
    if (editor.GetTextW().size() < 2) return TSortResult::NoData;
    range = EditorWorkRange(editor);
    lines = SplitSortLines(range.Text);
  }
  if (options.Filtering()) {
    stage("SortFiltering");
    // A false result from the filter ends the run as Stopped, and nothing is written.
    if (!FilterSortLines(lines, options, step)) return TSortResult::Stopped;
  }
  if (options.Sort) {
    stage("SortSorting");
    SortSortLines(lines, options);
    // The step callback is asked once after sorting; a true answer drops the sorted lines and
    // returns Stopped.
    if (step && step(1, 1)) return TSortResult::Stopped;
  }
  if (RBOutFile->Checked()) {
    std::u16string text;
    // Every line, the last one included, gets a break: CR when EncodeFile is set, otherwise CR LF.
    for (const std::u16string& line : lines) text += line + (EncodeFile ? u"\r" : u"\r\n");
    WriteFileAtomic(OutFile->FileName(), EncodeFile ? EncodeFile(text, codePage) : WideStringToAnsi(text, codePage));
    return TSortResult::Done;
  }
  // In place of what was read; a final line break stays when there was one.
  std::u16string text;
  // Lines are joined with CR and no trailing break: {"a","b"} gives "a\rb".
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r" : u"") + lines[i];
  // With file input, range is still empty here, so endBreak is false.
  const bool endBreak = !range.Text.empty() && (range.Text.back() == u'\r' || range.Text.back() == u'\n');
  if (RBInEdit->Checked() && endBreak) text += u"\r";
  if (RBInFile->Checked()) {
    // File input going to the editor still needs a target, so the editor's work range is taken
    // now.
    range = EditorWorkRange(editor);
  }
  // Selects what was read, replaces it, then leaves the caret at its start with nothing selected.
  editor.SetSelStart(range.Start);
  editor.SetSelLength(int(range.Text.size()));
  editor.SetSelTextW(text);
  editor.SetSelStart(range.Start);
  editor.SetSelLength(0);
  return TSortResult::Done;
}
