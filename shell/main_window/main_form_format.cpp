// Formatting commands of the main window: font name and size, bold, italic, underline, sub- and
// superscript, alignment, bullets and numbering, indents, text colour and highlight, the
// selection's language, removing colours and highlighting, and the history memo's font. While
// a selection change fills the controls (UpdatingControls) they change nothing.
#include "components/color_menu.h"
#include "components/languages_combo.h"
#include "components/toolbar_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/editing/formatting.h"
#include "components/font_combo.h"
#include "shell/main_window/main_form.h"
#include "shell/dialogs/num_style_form.h"
#include "shell/preferences/settings.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"
#include "textcore/ruler.h"

// Ties each handler and control name of the window's design to its member, and brings in the
// background and numbering-style bindings along with them.
void TMainForm::BindFormat() {
  Handler("FontNameChange", &TMainForm::FontNameChange);
  Handler("FontSizeChange", &TMainForm::FontSizeChange);
  Handler("FontSizeKeyDown", &TMainForm::FontSizeKeyDown);
  Handler("StyleButtonClick", &TMainForm::StyleButtonClick);
  Handler("UnderlineButtonClick", &TMainForm::UnderlineButtonClick);
  Handler("ScriptButtonClick", &TMainForm::ScriptButtonClick);
  Handler("AlignButtonClick", &TMainForm::AlignButtonClick);
  Handler("BulletsButtonClick", &TMainForm::BulletsButtonClick);
  Handler("EditNoColorExecute", &TMainForm::EditNoColorExecute);
  Handler("RemoveColorCheckmark1Click", &TMainForm::RemoveColorCheckmark1Click);
  Handler("Font1Click", &TMainForm::Font1Click);
  Handler("DecIndentBtnClick", &TMainForm::DecIndentBtnClick);
  Handler("IncIndentBtnClick", &TMainForm::IncIndentBtnClick);
  Handler("TextColorBtnClick", &TMainForm::TextColorBtnClick);
  Handler("BackColorBtnClick", &TMainForm::BackColorBtnClick);
  Handler("ColorMenuColorSelect", &TMainForm::ColorMenuColorSelect);
  Handler("LanguagesCombo1Change", &TMainForm::LanguagesCombo1Change);
  BindBackground();
  BindNumStyle();
  Field("FontName", FontName);
  Field("FontSize", FontSize);
  Field("BoldButton", BoldButton);
  Field("ItalicButton", ItalicButton);
  Field("UnderlineButton", UnderlineButton);
  Field("SubscriptButton", SubscriptButton);
  Field("SuperscriptButton", SuperscriptButton);
  Field("LeftAlign", LeftAlign);
  Field("CenterAlign", CenterAlign);
  Field("RightAlign", RightAlign);
  Field("BulletsButton", BulletsButton);
  Field("NumbersButton", NumbersButton);
  Field("JustifyAlign", JustifyAlign);
  Field("DecIndentBtn", DecIndentBtn);
  Field("IncIndentBtn", IncIndentBtn);
  Field("TextColorBtn", TextColorBtn);
  Field("BackColorBtn", BackColorBtn);
  Field("ColorMenu", ColorMenu);
  Field("HighlightMenu", HighlightMenu);
  Field("LanguagesCombo1", LanguagesCombo1);
}

// Every handler that writes a format checks this first. While UpdateFormatControls fills the
// controls from the selection, their change events then write nothing back; nothing is written
// while busy_ is set either.
bool TMainForm::FormattingAllowed() const { return !updatingControls_ && !busy_; }

void TMainForm::FontNameChange(TObject*) {
  const std::string name = FontName->GetText();
  // An empty name or "-" sets nothing and leaves the recent-fonts list as it is.
  if (!FormattingAllowed() || name.empty() || name == "-") return;
  Editor->SelAttributes()->SetName(name);
  FontName->SaveRecentFonts(name);  // the chosen font heads the list from now on
  if (Editor->CanFocus()) Editor->SetFocus();
}

void TMainForm::FontSizeChange(TObject*) {
  if (!FormattingAllowed()) return;
  Editor->SelAttributes()->SetSize(FontSizeFromText(FontSize->GetText()));
}

void TMainForm::FontSizeKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // Zeroing Key swallows Enter, so the combo does nothing more with it. The size is then applied
  // exactly as a change of the text would apply it, and focus goes back to the editor.
  Key = 0;
  FontSizeChange(FontSize);
  if (Editor->CanFocus()) Editor->SetFocus();
}

void TMainForm::StyleButtonClick(TObject*) {
  if (!FormattingAllowed()) return;
  // Only the bold and italic bits are rebuilt from the buttons; any other style bits of the
  // selection stay. For example, bold plus underline, with Bold up and Italic down, becomes italic
  // plus underline.
  TFontStyles style = Editor->SelAttributes()->Style() & ~(fsBold | fsItalic);
  if (BoldButton->Down()) style |= fsBold;
  if (ItalicButton->Down()) style |= fsItalic;
  Editor->SelAttributes()->SetStyle(style);
}

void TMainForm::UnderlineButtonClick(TObject*) {
  if (!FormattingAllowed()) return;
  // Underline type 0 means none, so a pressed button sets the remembered underline index plus one.
  // Remembered index 0 gives type 1.
  Editor->SelAttributes()->SetUnderlineType(UnderlineButton->Down() ? RememberedFormat().UnderlineIndex + 1 : 0);
}

void TMainForm::ScriptButtonClick(TObject* Sender) {
  if (!FormattingAllowed()) return;
  auto* button = dynamic_cast<TFlatToolbarButton*>(Sender);
  // Once the style is set, the other script button is released, so at most one of the two shows
  // down.
  if (!button) return;
  // Subscript 1, superscript 2 (the button's tag); up: normal.
  Editor->SelAttributes()->SetSubscriptStyle(button->Down() ? button->Tag() : 0);
  (button == SubscriptButton ? SuperscriptButton : SubscriptButton)->SetDown(false);
}

void TMainForm::AlignButtonClick(TObject* Sender) {
  if (!FormattingAllowed()) return;
  // The button's tag is taken as the alignment value itself. UpdateFormatControls compares each
  // tag with int(alignment), so the tags must match the enum's values.
  if (auto* button = dynamic_cast<TFlatToolbarButton*>(Sender))
    Editor->Paragraph()->SetAlignment(TParaAlignment(button->Tag()));
}

void TMainForm::BulletsButtonClick(TObject* Sender) {
  if (!FormattingAllowed()) return;
  auto* button = dynamic_cast<TFlatToolbarButton*>(Sender);
  if (!button) return;
  TParaAttributesW& paragraph = *Editor->Paragraph();
  // Releasing either button clears all numbering, whether bullets or numbers.
  if (!button->Down()) {
    paragraph.SetNumbering(0);
    return;
  }
  (button == BulletsButton ? NumbersButton : BulletsButton)->SetDown(false);
  // Bullets get the button's tag as numbering and the remembered start. Numbers then overwrite
  // both with the choice made from the remembered style index and start, and add the remembered
  // follower.
  const TRememberedFormat remembered = RememberedFormat();
  paragraph.SetNumbering(button->Tag());
  paragraph.SetNumberingStart(remembered.NumStart);
  if (button == NumbersButton) {
    const TNumberingChoice choice = NumberingForStyle(remembered.NumStyleIndex, remembered.NumStart);
    paragraph.SetNumbering(choice.Numbering);
    paragraph.SetNumberingStart(choice.Start);
    paragraph.SetNumberingStyle(remembered.NumFollower);
  }
}

// Indents change only outside the plain view, and only through the ruler.
void TMainForm::DecIndentBtnClick(TObject*) {
  if (FormattingAllowed() && !PlainView()) Ruler1->DecIndent();
}

void TMainForm::IncIndentBtnClick(TObject*) {
  if (FormattingAllowed() && !PlainView()) Ruler1->IncIndent();
}

// Applies the colour last picked in the colour menu. Until a pick, textColor_ keeps its first
// value.
void TMainForm::TextColorBtnClick(TObject*) {
  if (FormattingAllowed()) Editor->SelAttributes()->SetColor(textColor_);
}

void TMainForm::BackColorBtnClick(TObject*) {
  if (!FormattingAllowed()) return;
  // "None" (or a colour the editor cannot show behind text) means no highlight.
  Editor->SelAttributes()->SetBackColor(highlightColor_ == clNone ? clDefault : highlightColor_);
}

// Setting the glyph name again reloads the clean glyph, so the previous colour stripe is gone
// before the new one is painted. The stripe spans 1..15 by 12..16, a 14 by 4 pixel band; "None" is
// painted white.
void TMainForm::PaintColorGlyph(TFlatToolbarButton* button, TColor color) {
  button->SetGlyphName(button->GlyphName());
  TBitmap bitmap;
  bitmap.Assign(*button->Glyph());
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(color == clNone ? clWhite : color);
  canvas->FillRect(Rect(1, 12, 15, 16));
  button->SetGlyph(bitmap);
}

// Only ColorMenu sets the text colour; a pick from any other menu sets the highlight. The button's
// Click then applies the colour through its own handler, so FormattingAllowed still decides
// whether the selection changes.
void TMainForm::ColorMenuColorSelect(TObject* Sender, int, TColor Color) {
  const bool text = Sender == ColorMenu;
  (text ? textColor_ : highlightColor_) = Color;
  PaintColorGlyph(text ? TextColorBtn : BackColorBtn, Color);
  (text ? TextColorBtn : BackColorBtn)->Click();
}

// The language goes to the selection and to the editor as well. UpdateFormatControls falls back on
// the editor's language for text that has none of its own.
void TMainForm::LanguagesCombo1Change(TObject*) {
  if (updatingControls_) return;
  Editor->SelAttributes()->SetLanguage(LanguagesCombo1->Language());
  Editor->SetLanguage(LanguagesCombo1->Language());
  if (Editor->CanFocus()) Editor->SetFocus();
}

void TMainForm::EditNoColorExecute(TObject*) {
  const TSettings* settings = ProgramSettings();
  if (!settings) return;
  // The selection (all the text when nothing is selected) takes the default colours.
  const int start = Editor->SelStart(), length = Editor->SelLength();
  if (length == 0) Editor->SelectAll();
  Editor->SelAttributes()->SetColor(settings->DefaultFont.Color());
  Editor->SelAttributes()->SetBackColor(settings->Background);
  Editor->SetSelStart(start);
  Editor->SetSelLength(length);
}

// The highlight is removed from the whole text, whatever is selected. Afterwards only the caret
// comes back, at the old selection start, and any selection is dropped.
void TMainForm::RemoveColorCheckmark1Click(TObject*) {
  const int start = Editor->SelStart();
  Editor->SelectAll();
  Editor->SelAttributes()->SetBackColor(clDefault);
  Editor->SetSelStart(start);
  Editor->SetSelLength(0);
}

// Applies to the history memo only. A cancelled dialog leaves its font unchanged.
void TMainForm::Font1Click(TObject*) {
  TFontDialog dialog(nullptr);
  dialog.Font()->Assign(*RevMemo->Font());
  if (dialog.Execute()) RevMemo->SetFont(*dialog.Font());
}

void TMainForm::UpdateFormatControls() {
  // The flag is raised before the controls are filled and lowered only after the last one, so none
  // of their change events writes the values back. Numbering 1 shows as bullets and any value from
  // 2 up as numbers; subscript style 1 is subscript and 2 is superscript.
  updatingControls_ = true;
  TTextAttributesW& text = *Editor->SelAttributes();
  FontName->SetFontName(text.Name());
  FontSize->SetText(std::to_string(text.Size()));
  BoldButton->SetDown(text.Style() & fsBold);
  ItalicButton->SetDown(text.Style() & fsItalic);
  UnderlineButton->SetDown(text.UnderlineType() != 0);
  SubscriptButton->SetDown(text.SubscriptStyle() == 1);
  SuperscriptButton->SetDown(text.SubscriptStyle() == 2);
  const TParaAlignment alignment = Editor->Paragraph()->Alignment();
  for (TFlatToolbarButton* button : {LeftAlign, CenterAlign, RightAlign, JustifyAlign})
    button->SetDown(button->Tag() == int(alignment));
  const int numbering = Editor->Paragraph()->Numbering();
  BulletsButton->SetDown(numbering == 1);
  NumbersButton->SetDown(numbering >= 2);
  // Text without a language of its own (an empty document) is typed in the editor's language.
  LanguagesCombo1->SetLanguage(text.Language() ? text.Language() : Editor->Language());
  updatingControls_ = false;
}
