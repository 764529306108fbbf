/*
 * Drives the drop-down window for numbering, line spacing and underline style. ShowPanel picks one
 * panel and shows the window. FormShow reads the editor's paragraph and selection into the
 * controls with filling_ set; the change handlers return while it is set, so nothing is written
 * back. After that, each change goes straight into the editor, except where the text has no
 * numbering or underline of its own: there the choice is only kept in Remembered.
 */
#include "shell/dialogs/num_style_form.h"

#include "components/spin_edit.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/preferences/lang_messages.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

TNumStyleForm* NumStyleForm = nullptr;

QM_CLASS_INFO(TNumStyleForm, TForm, [](TClassBuilder<TNumStyleForm>&) {})

namespace {

// The line rule whose spacing starts at 3 rather than at the font size.
constexpr int kMultipleRule = 5;

// Gives the items of a list of fixed choices the texts of the interface language ("|" between
// them), when it has them.
void SpeakItems(TComboBox& combo, const std::string& key) {
  const std::string texts = GetLangMessage(key);
  if (texts.empty()) return;
  TStrings& items = *combo.Items();
  size_t from = 0;
  // Texts replace the items in order. Extra texts are ignored, and items without a text keep
  // theirs: "a|b" over three items changes only the first two.
  for (int n = 0; n < items.Count() && from <= texts.size(); ++n) {
    // Past the last bar, find gives npos, so the rest of the text is taken.
    const size_t bar = std::min(texts.find('|', from), texts.size());
    items.Put(n, texts.substr(from, bar - from));
    from = bar + 1;
  }
}

}  // namespace

TRememberedFormat RememberedFormat() { return NumStyleForm ? NumStyleForm->Remembered : TRememberedFormat{}; }

TNumStyleForm::TNumStyleForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TNumStyleForm::FormCreate);
  Handler("FormShow", &TNumStyleForm::FormShow);
  Handler("FormDeactivate", &TNumStyleForm::FormDeactivate);
  Handler("FormKeyDown", &TNumStyleForm::FormKeyDown);
  Handler("NumStyleChange", &TNumStyleForm::NumStyleChange);
  Handler("NumFollowChange", &TNumStyleForm::NumFollowChange);
  Handler("NumStartChange", &TNumStyleForm::NumStartChange);
  Handler("LineRuleChange", &TNumStyleForm::LineRuleChange);
  Handler("LineSpaceChange", &TNumStyleForm::LineSpaceChange);
  Handler("UnderStyleChange", &TNumStyleForm::UnderStyleChange);
  Field("PanelNum", PanelNum);
  Field("PanelLine", PanelLine);
  Field("PanelUnder", PanelUnder);
  Field("NumStyle", NumStyle);
  Field("NumFollow", NumFollow);
  Field("NumStart", NumStart);
  Field("LineRule", LineRule);
  Field("LineSpace", LineSpace);
  Field("UnderStyle", UnderStyle);
  ReadForm();
}

TNumStyleForm::~TNumStyleForm() {
  if (NumStyleForm == this) NumStyleForm = nullptr;
}

// Each window that is created starts from the default choices.
void TNumStyleForm::FormCreate(TObject*) { Remembered = TRememberedFormat{}; }

void TNumStyleForm::ShowPanel(int index) {
  TPanel* const panels[] = {PanelNum, PanelLine, PanelUnder};
  // Indexes outside 0..2 leave the window as it is.
  if (index < 0 || index > 2) return;
  TPanel* shown = panels[index];
  for (TPanel* panel : panels) panel->SetVisible(panel == shown);
  SetCaption(shown->Caption());
  // The window takes the size of the chosen panel.
  SetClientWidth(shown->Width());
  SetClientHeight(shown->Height());
  if (Visible()) FormShow(this);  // shown again under another button: read the text anew
  Show();
  BringToFront();
}

void TNumStyleForm::FormShow(TObject*) {
  if (!Editor) return;
  filling_ = true;
  SpeakItems(*LineRule, "NumLineRules");
  SpeakItems(*UnderStyle, "NumUnderStyles");
  TParaAttributesW& paragraph = *Editor->Paragraph();
  // Without a numbering of its own, the controls show the remembered choices. Otherwise the
  // paragraph's numbering and start are mapped back to a style index.
  if (!Numbered()) {
    NumStart->SetValue(Remembered.NumStart);
    NumStyle->SetItemIndex(Remembered.NumStyleIndex);
    NumFollow->SetItemIndex(Remembered.NumFollower);
  } else {
    const TNumberingStyle style = StyleForNumbering(paragraph.Numbering(), paragraph.NumberingStart());
    NumStyle->SetItemIndex(style.Index);
    NumStart->SetValue(style.Start);
    NumFollow->SetItemIndex(paragraph.NumberingStyle());
  }
  const int rule = paragraph.LineSpacingRule();
  LineRule->SetItemIndex(rule);
  // The spacing field only applies to rules above 2. For the other rules it shows 0 and is
  // disabled.
  LineSpace->SetEnabled(rule > 2);
  LineSpace->SetValue(rule > 2 ? paragraph.LineSpacing() : 0);
  const int underline = Editor->SelAttributes()->UnderlineType();
  // Underline types are one above the list index; text with no underline shows the remembered
  // choice.
  UnderStyle->SetItemIndex(underline == 0 ? Remembered.UnderlineIndex : underline - 1);
  filling_ = false;
}

void TNumStyleForm::FormDeactivate(TObject*) { Hide(); }

void TNumStyleForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  // Setting Key to 0 consumes Esc, so the key goes no further.
  Key = 0;
  Hide();
}

bool TNumStyleForm::Numbered() const { return Editor && Editor->Paragraph()->Numbering() >= 2; }

void TNumStyleForm::ApplyNumbering() {
  // Callers check Editor and a chosen style before calling.
  const TNumberingChoice choice = NumberingForStyle(NumStyle->ItemIndex(), NumStart->AsInteger());
  TParaAttributesW& paragraph = *Editor->Paragraph();
  paragraph.SetNumbering(choice.Numbering);
  paragraph.SetNumberingStart(choice.Start);
}

void TNumStyleForm::NumStyleChange(TObject*) {
  if (filling_ || !Editor || NumStyle->ItemIndex() < 0) return;
  // Without a numbering of its own, the choice is only remembered and the text is not changed.
  if (!Numbered()) Remembered.NumStyleIndex = NumStyle->ItemIndex();
  // The start goes with the style: letters of a sequence become numbers and back.
  else ApplyNumbering();
}

void TNumStyleForm::NumFollowChange(TObject*) {
  if (filling_ || !Editor || NumFollow->ItemIndex() < 0) return;
  if (!Numbered()) Remembered.NumFollower = NumFollow->ItemIndex();
  else Editor->Paragraph()->SetNumberingStyle(NumFollow->ItemIndex());
}

void TNumStyleForm::NumStartChange(TObject*) {
  if (filling_ || !Editor) return;
  // A start without a chosen style is not applied.
  if (!Numbered()) Remembered.NumStart = NumStart->AsInteger();
  else if (NumStyle->ItemIndex() >= 0) ApplyNumbering();
}

void TNumStyleForm::ApplyLineSpacing() {
  // When no rule is chosen, nothing is applied.
  if (LineRule->ItemIndex() >= 0) Editor->Paragraph()->SetLineSpacing(LineRule->ItemIndex(), LineSpace->Value());
}

void TNumStyleForm::LineRuleChange(TObject*) {
  if (filling_ || !Editor) return;
  const int rule = LineRule->ItemIndex();
  // filling_ keeps LineSpaceChange from applying while the value is reset, so the spacing is
  // applied once, after it.
  filling_ = true;
  LineSpace->SetEnabled(rule > 2);
  if (rule <= 2) LineSpace->SetValue(0);
  else LineSpace->SetValue(rule == kMultipleRule ? 3 : Editor->SelAttributes()->Size());
  filling_ = false;
  ApplyLineSpacing();
}

void TNumStyleForm::LineSpaceChange(TObject*) {
  if (filling_ || !Editor) return;
  ApplyLineSpacing();
}

void TNumStyleForm::UnderStyleChange(TObject*) {
  if (filling_ || !Editor || UnderStyle->ItemIndex() < 0) return;
  TTextAttributesW& text = *Editor->SelAttributes();
  // Underlined text gets the new type at once, as list index plus one, which is the inverse of
  // FormShow. Text without an underline only changes the remembered choice.
  if (text.UnderlineType() == 0) Remembered.UnderlineIndex = UnderStyle->ItemIndex();
  else text.SetUnderlineType(UnderStyle->ItemIndex() + 1);
}
