/*
 * Connects the reformat engine to a rich editor. The form's check boxes, colour swatches and radio
 * group become TReformatOptions, and they are kept in the registry's "Reformat" section: loaded in
 * FormCreate, saved in FormDestroy. Execute runs the column pass and makes its edits, then
 * rebuilds the resulting text locally and runs the joining pass on it. The joining pass gets a
 * code page 1251 word test and the numbered-paragraph flags read from the editor. ApplyEdits
 * writes every edit through ReplaceChanged, so only the differing characters are replaced, and
 * then colours the marked words at their shifted positions.
 */
#include "tools/reformat_form.h"

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/code_pages.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/settings_repairs.h"
#include "proofing/correction_engine.h"
#include "textcore/rich_edit.h"
#include "textcore/win_registry.h"
#include "components/color_menu.h"
#include "components/colour_swatch.h"

// Set in FormCreate; the destructor clears it only while it still points to the form being
// destroyed.
TReformatForm* ReformatForm = nullptr;

QM_CLASS_INFO(TReformatForm, TForm, [](TClassBuilder<TReformatForm>&) {})

namespace {

constexpr const char* kSection = "Reformat";

// The lines of `text` (at `start` in the editor; lines end at code 11 or 13) whose paragraph
// is numbered or bulleted; empty when none is.
std::vector<bool> NumberedLines(TRichEditW& editor, int start, std::u16string_view text) {
  // Plain text has no paragraph formats, and an empty vector makes every line test false in
  // ReformatJoin.
  if (editor.PlainText()) return {};
  RichEditControl& control = editor.Control();
  control.SetSel(start, start + int(text.size()));
  uint32_t consistent = 0;
  const TParaFormat whole = control.SelParaFormat(&consistent);
  // When one query shows the whole range consistently unnumbered, probing each line is not needed.
  if ((consistent & PFM_NUMBERING) && whole.Numbering == nkNone) return {};
  std::vector<bool> numbered;
  // One flag per line, read with the caret at the line start. Lines end at code 13 or 11, as
  // ReformatJoin counts them, so the indexes agree.
  for (size_t lineStart = 0;;) {
    control.SetSel(start + int(lineStart), start + int(lineStart));
    numbered.push_back(control.SelParaFormat().Numbering != nkNone);
    const size_t lineEnd = text.find_first_of(u"\r\v", lineStart);
    if (lineEnd == std::u16string_view::npos) break;
    lineStart = lineEnd + 1;
  }
  return numbered;
}

// Makes one edit in the editor, changing only the characters that differ, so that a paragraph
// end the edit keeps stays with its paragraph's format. New line breaks go at the end of the
// paragraph before them, or, when that one is numbered, at the start of the one after: an empty
// line between a list and a paragraph is neither numbered nor bulleted.
void ReplaceChanged(TRichEditW& editor, int at, int length, std::u16string_view text) {
  RichEditControl& control = editor.Control();
  const std::u16string old = control.TextRange(at, at + length);
  // The common suffix is taken first, then a prefix limited so the two never overlap. For example,
  // old "a\rb" and text "a\r\rb" give a suffix of 2 and a prefix of 1, so only one "\r" goes in,
  // at at+1.
  size_t suffix = 0;
  while (suffix < old.size() && suffix < text.size() && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
    ++suffix;
  size_t prefix = 0;
  while (prefix + suffix < old.size() && prefix + suffix < text.size() && old[prefix] == text[prefix]) ++prefix;
  // A pure insertion (prefix and suffix cover all of old) that lands right before an old paragraph
  // end.
  if (prefix + suffix == old.size() && old.size() < text.size() && suffix > 0 && old[prefix] == u'\r') {
    control.SetSel(at + int(prefix), at + int(prefix));
    if (control.SelParaFormat().Numbering != nkNone) {
      // The same text goes in after the paragraph end instead of before it.
      const size_t added = text.size() - old.size();
      while (suffix > 0 && prefix < old.size() && text[prefix + added] == old[prefix]) ++prefix, --suffix;
    }
  }
  // Only the differing middle is selected and replaced, so the kept characters and their paragraph
  // ends stay in place with their formats.
  editor.SetSelStart(at + int(prefix));
  editor.SetSelLength(length - int(prefix + suffix));
  editor.SetSelTextW(std::u16string(text.substr(prefix, text.size() - prefix - suffix)));
}

}  // namespace

TReformatForm::TReformatForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TReformatForm::FormCreate);
  Handler("FormDestroy", &TReformatForm::FormDestroy);
  Handler("ColorClick", &TReformatForm::ColorClick);
  Handler("ColorMenu1ColorSelect", &TReformatForm::ColorMenu1ColorSelect);
  Field("ColorMenu1", ColorMenu1);
  Field("CBUndoHyphen", CBUndoHyphen);
  Field("CBUndoJustify", CBUndoJustify);
  Field("CBParagraphs", CBParagraphs);
  Field("CBMultiCol", CBMultiCol);
  Field("CBDeQuote", CBDeQuote);
  Field("CBMarkChanged", CBMarkChanged);
  Field("CBMarkSkipped", CBMarkSkipped);
  Field("ColorChanged", ColorChanged);
  Field("ColorSkipped", ColorSkipped);
  Field("RGParagraph", RGParagraph);
  ReadForm();
}

TReformatForm::~TReformatForm() {
  if (ReformatForm == this) ReformatForm = nullptr;
}

void TReformatForm::FormCreate(TObject*) {
  ReformatForm = this;
  LoadSettings();
}

void TReformatForm::FormDestroy(TObject*) { SaveSettings(); }

// A missing registry value leaves each control as it is, because its current state is passed as
// the default. The paragraph index goes through BoundedSetting with the bounds 0 and 2 and the
// current index as fallback.
void TReformatForm::LoadSettings() {
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : {CBUndoHyphen, CBUndoJustify, CBParagraphs, CBMultiCol, CBDeQuote, CBMarkChanged, CBMarkSkipped})
    box->SetChecked(registry.ReadBool(kSection, box->Name() + ".Checked", box->Checked()));
  for (TColourSwatch* shape : {ColorChanged, ColorSkipped})
    shape->Brush()->SetColor(TColor(registry.ReadInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()))));
  const int paragraph = RGParagraph->ItemIndex();
  RGParagraph->SetItemIndex(BoundedSetting(registry.ReadInteger(kSection, "RGParagraph.ItemIndex", paragraph), 0, 2,
                                           paragraph, std::string(kSection) + "\\RGParagraph.ItemIndex"));
}

// Uses the same value names LoadSettings reads, built from each control's Name, so renaming a
// control leaves its saved value unread.
void TReformatForm::SaveSettings() {
  TWinRegistry registry(RegistryKey);
  for (TCheckBox* box : {CBUndoHyphen, CBUndoJustify, CBParagraphs, CBMultiCol, CBDeQuote, CBMarkChanged, CBMarkSkipped})
    registry.WriteBool(kSection, box->Name() + ".Checked", box->Checked());
  for (TColourSwatch* shape : {ColorChanged, ColorSkipped})
    registry.WriteInteger(kSection, shape->Name() + ".Brush.Color", int(shape->Brush()->Color()));
  registry.WriteInteger(kSection, "RGParagraph.ItemIndex", RGParagraph->ItemIndex());
}

void TReformatForm::ColorClick(TObject* Sender) { PopupSwatchMenu(ColorMenu1, Sender); }

void TReformatForm::ColorMenu1ColorSelect(TObject*, int, TColor Color) { SwatchColourChosen(ColorMenu1, Color); }

TReformatOptions TReformatForm::Options() const {
  TReformatOptions options;
  options.UndoHyphen = CBUndoHyphen->Checked();
  options.UndoJustify = CBUndoJustify->Checked();
  options.Paragraphs = CBParagraphs->Checked();
  options.MultiCol = CBMultiCol->Checked();
  options.DeQuote = CBDeQuote->Checked();
  // The radio index is used as Paragraph directly: 0 as they are, 1 one, 2 two carriage returns.
  options.Paragraph = RGParagraph->ItemIndex();
  return options;
}

bool TReformatForm::ApplyEdits(TRichEditW& editor, int start, const std::vector<TReformatEdit>& edits,
                               const TToolStep& step) {
  // Where each edit ends up once the ones before it changed the length of the text.
  std::vector<int> finalStart(edits.size());
  // Edits come in text order, and each one shifts only those after it. For example, an edit at 5
  // that turns 3 characters into 1, followed by one at 10: the second ends up at start+8.
  int delta = 0;
  for (size_t i = 0; i < edits.size(); ++i) {
    finalStart[i] = start + edits[i].Start + delta;
    delta += int(edits[i].Text.size()) - edits[i].Length;
  }
  size_t done = 0;
  // Back to front, so every Start, a position in the text the pass read, still holds when its edit
  // is made. A true answer from `step` stops here with false, and the edits already made stay.
  for (size_t i = edits.size(); i-- > 0; ++done) {
    if (step && step(int64_t(done), int64_t(edits.size()))) return false;
    ReplaceChanged(editor, start + edits[i].Start, edits[i].Length, edits[i].Text);
  }
  TEditorMarks marks(editor);
  // Marks come after all edits, at their final positions. The swatch and the check box are chosen
  // by Skipped, and an edit with no mark or with its box unchecked is left uncoloured.
  for (size_t i = 0; i < edits.size(); ++i) {
    const TReformatEdit& edit = edits[i];
    if (edit.MarkLength == 0 || !(edit.Skipped ? CBMarkSkipped : CBMarkChanged)->Checked()) continue;
    const int from = finalStart[i] + edit.MarkStart;
    marks.Colour(from, from + edit.MarkLength, (edit.Skipped ? ColorSkipped : ColorChanged)->Brush()->Color());
  }
  return true;
}

bool TReformatForm::Execute(TQGrammar& Engine, TRichEditW& Editor, const TToolStep& step) {
  const TEditorRange range = EditorWorkRange(Editor);
  // An empty range counts as done.
  if (range.Text.empty()) return true;
  const TReformatOptions options = Options();
  // Joining lines makes long paragraphs: no edit in one may lay it out or analyse it again.
  // The whole reformat is one undo step.
  const TEditorUpdateHold unseen(Editor);
  const TEditorUndoStep oneStep(Editor);
  int indentation = 0;
  const std::vector<TReformatEdit> columns = ReformatColumns(range.Text, options, indentation);
  bool done = ApplyEdits(Editor, range.Start, columns, step);
  if (done) {
    // The joining pass reads the column pass's result rebuilt here rather than read back from the
    // editor; its positions again start at range.Start.
    const std::u16string text = ApplyReformatEdits(range.Text, columns);
    const TWordTest isWord = [&Engine](std::u16string_view word) {
      bool lossy = false;
      const std::string bytes = WideToAnsi(word, 1251, &lossy);
      // A word that does not convert to code page 1251 without loss never counts as a word, so it
      // is never merged or de-hyphenated.
      return !lossy && (Engine.IsRussianWord(bytes) || Engine.IsEnglishWord(bytes));
    };
    // Read after the column edits, so the flags follow the lines of `text`.
    const std::vector<bool> numbered = NumberedLines(Editor, range.Start, text);
    done = ApplyEdits(Editor, range.Start, ReformatJoin(text, options, indentation, isWord, numbered), step);
  }
  // The selection is collapsed even when `step` stopped the work.
  Editor.SetSelStart(range.Start);
  Editor.SetSelLength(0);
  return done;
}
