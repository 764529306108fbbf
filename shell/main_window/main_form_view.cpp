// The main window's views: formatted and plain text, word wrap, zoom, and "Copy Info".
#include "components/flat_dock.h"
#include "platform/rich_text.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/preferences/lang_messages.h"
#include "shell/main_window/main_form.h"
#include "shell/preferences/settings.h"
#include "shell/main_window/status_bar_text.h"
#include "textcore/rich_edit.h"

void TMainForm::BindView() {
  Handler("ViewFormattedClick", &TMainForm::ViewFormattedClick);
  Handler("ViewPlainClick", &TMainForm::ViewPlainClick);
  Handler("WordWrap1Click", &TMainForm::WordWrap1Click);
  Handler("ZoomBoxChange", &TMainForm::ZoomBoxChange);
  Handler("ZoomBoxKeyDown", &TMainForm::ZoomBoxKeyDown);
  Handler("CopyField1Click", &TMainForm::CopyField1Click);
  Field("ViewFormatted", ViewFormatted);
  Field("ViewPlain", ViewPlain);
  Field("WordWrap1", WordWrap1);
  Field("ZoomBox", ZoomBox);
  Field("CopyInfo1", CopyInfo1);
}

std::u16string TMainForm::EditorText() const { return Editor->GetTextW(); }

bool TMainForm::PlainView() const { return Editor->PlainText(); }

void TMainForm::PutEditorText(const std::u16string& text) {
  const bool edited = Editor->Modified(), modified = DocModified();
  Editor->SetTextW(text);
  Editor->SetModified(edited);
  SetModified(modified);
  // A text put in whole is no edit the bookmarks follow.
  bookmarkLines_ = bookmarkLength_ = 0;
}

void TMainForm::UpdateViewMode(bool plain) {
  Editor->SetPlainText(plain);
  ShowViewState();
  ApplyPreferences();  // links are found in the formatted view only
  if (plain && ProgramSettings()) {
    // The whole plain text takes the default font; the caret goes to the start.
    Editor->SelectAll();
    ApplyDefaultFont();
    Editor->SetSelStart(0);
    Editor->SetSelLength(0);
  }
}

void TMainForm::ShowViewState() {
  // The editor's mode is the one source of the view; what shows it follows here.
  const bool plain = PlainView(), switched = plain != ViewPlain->Checked();
  ViewFormatted->SetChecked(!plain);
  ViewPlain->SetChecked(plain);
  // The formatting toolbars, their menu items and the commands of formatted text belong to the
  // formatted view (a toolbar the user hid stays hidden until the view changes).
  if (switched)
    for (TFlatToolbar* bar : {TBFont, TBParagraph, TBLanguage}) bar->SetVisible(!plain);
  for (const char* name : {"FontTB", "ParagraphTB", "LanguageTB", "InsertPicture1", "InsertObject1", "PasteSpecial1",
                           "ConvertToPlainText1"})
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetVisible(!plain);
  UpdateRuler();
}

void TMainForm::ViewFormattedClick(TObject*) {
  LeaveIniView();
  UpdateViewMode(false);
}

void TMainForm::ViewPlainClick(TObject*) {
  if (!ConfirmPlainView()) return;
  // A text that is plain already (also the text of the INI view) has the plain view's font:
  // only the view's state is shown.
  const bool plain = PlainView();
  LeaveIniView();
  if (plain)
    ShowViewState();
  else
    UpdateViewMode(true);
}

bool TMainForm::ConfirmPlainView() {
  if (Editor->PlainText() || Editor->Control().TextLength() == 0) return true;
  if (MessageDlg(GetLangMessage("MainConfirmPlain"), mtWarning, mbOKCancel) != mrOk) return false;
  // Setting the text again drops every format and object; the document keeps its modified state.
  const bool modified = Editor->Modified();
  Editor->SetTextW(WithoutObjects(Editor->GetTextW()));
  Editor->SetModified(modified);
  return true;
}

void TMainForm::WordWrap1Click(TObject* Sender) {
  if (Sender == WordWrap1) WordWrap1->SetChecked(!WordWrap1->Checked());
  Editor->SetWordWrap(WordWrap1->Checked());
  RevMemo->SetWordWrap(WordWrap1->Checked());
  UpdateStatusBar();
}

void TMainForm::ZoomBoxChange(TObject*) {
  const std::optional<int> zoom = ParseZoom(ZoomBox->GetText());
  if (!zoom) {
    // Refused: the editor keeps its zoom and the box shows it again.
    MessageDlg(GetLangMessage("MainBadZoom"), mtError, mbOK);
    ZoomBox->SetText(std::to_string(Zoom()) + "%");
    return;
  }
  Editor->SetZoom(*zoom, 100);
  UpdateRuler();
}

void TMainForm::ZoomBoxKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // A typed zoom applies on Enter (or when the box loses the focus), not at every keystroke.
  if (Key != VK_RETURN) return;
  Key = 0;
  ZoomBoxChange(ZoomBox);
}

int TMainForm::Zoom() {
  const int numerator = Editor->ZoomNumerator(), denominator = Editor->ZoomDenominator();
  return numerator > 0 && denominator > 0 ? int(int64_t(numerator) * 100 / denominator) : 100;
}

void TMainForm::CopyField1Click(TObject*) {
  if (Editor->SelLength() <= 0) return;
  Clipboard()->SetAsText(
      CopyInfoText(Editor->SelStart(), Editor->SelLength(), Editor->GetCaretLine(), Editor->GetCaretColumn()));
}
