// The main window's menu commands that have no home of their own: paste special and objects,
// removing formatting, the history panes' arrangement, the Help menu, and the context menus of
// the bookmark tabs, the INI tree and the history memo.
#include <algorithm>

#include "components/adv_splitter.h"
#include "platform/rich_text.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/desktop/shell_open.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/dialogs/about_box.h"
#include "shell/preferences/lang_messages.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/object_open.h"
#include "shell/preferences/settings.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"
#include "tools/tool_messages.h"

// Opened through ShellOpen by the Help menu's web page item.
const char* const kProductPage = "https://www.vortanel.com/quillomark/";

void TMainForm::BindMenus() {
  Handler("PasteRussian1Click", &TMainForm::PasteRussian1Click);
  Handler("PasteSpecial1Click", &TMainForm::PasteSpecial1Click);
  Handler("InsertObjectClick", &TMainForm::InsertObjectClick);
  Handler("ObjectOpenClick", &TMainForm::ObjectOpenClick);
  Handler("ObjectPropertiesClick", &TMainForm::ObjectPropertiesClick);
  Field("ObjectOpen1", ObjectOpen1);
  Field("ObjectProperties1", ObjectProperties1);
  Field("ObjectProperties2", ObjectProperties2);
  Field("PopupSepObject", PopupSepObject);
  Handler("EditToPlainClick", &TMainForm::EditToPlainClick);
  Handler("SplitPanesClick", &TMainForm::SplitPanesClick);
  Handler("CenterPanes1Click", &TMainForm::CenterPanes1Click);
  Handler("SwapPanes1Click", &TMainForm::SwapPanes1Click);
  Handler("QuillomarkWWWpage1Click", &TMainForm::QuillomarkWWWpage1Click);
  Handler("HelpAboutItemClick", &TMainForm::HelpAboutItemClick);
  Handler("ClearBookmarksClick", &TMainForm::ClearBookmarksClick);
}

void TMainForm::PasteSpecial1Click(TObject*) {
  Editor->PasteSpecialDialog();
}

// The sender's component name picks the kind of insertion: "InsertPicture1", "ObjectFromFile" and
// "LinkToFile" go through a file dialog, while any other name, or a sender that is not a
// component, opens the Create New object dialog.
void TMainForm::InsertObjectClick(TObject* Sender) {
  auto* item = dynamic_cast<TComponent*>(Sender);
  const std::string name = item ? item->Name() : std::string();
  if (name != "InsertPicture1" && name != "ObjectFromFile" && name != "LinkToFile") {
    Editor->InsertObjectDialog();  // Create New
    return;
  }
  // A picture, a file embedded or a file linked, each chosen in its file dialog first.
  TOpenDialog dialog(nullptr);
  // Only the picture item gets the picture filter; both file items share the all-files filter.
  dialog.SetFilter(name == "InsertPicture1"
                       ? ToolMessage("InsPictureFilter", "Pictures (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|All files (*.*)|*.*")
                       : ToolMessage("InsFileFilter", "All files (*.*)|*.*"));
  // The dialog accepts only files that exist, so the create calls below always receive an existing
  // path.
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  // A cancelled dialog inserts nothing.
  if (!dialog.Execute()) return;
  // Only "LinkToFile" links the file; "InsertPicture1" and "ObjectFromFile" both embed it.
  if (name == "LinkToFile") Editor->CreateLinkToFile(dialog.FileName(), false);
  else Editor->CreateObjectFromFile(dialog.FileName(), false);
}

void TMainForm::ObjectOpenClick(TObject*) {
  const std::optional<TRichObject> object = Editor->SelectedObject();
  // With no object selected nothing happens; the error message shows only when OpenObject reports
  // failure.
  if (object && !OpenObject(*object)) MessageDlg(GetLangMessage("ObjectOpenFailed"), mtError, mbOK);
}

void TMainForm::ObjectPropertiesClick(TObject*) { Editor->ObjectPropertiesDialog(); }

bool TMainForm::OpenObjectAt(int X, int Y) {
  // Only the object under the point: its own rectangle, not the nearest caret place.
  const int at = Editor->Control().ObjectAt(X, Y);
  // No object under the point: the selection stays as it was and the caller gets false.
  if (at < 0) return false;
  // An object takes one character of the text, so selecting that one character is what lets
  // SelectedObject in ObjectOpenClick find it.
  Editor->SetSelStart(at);
  Editor->SetSelLength(1);
  ObjectOpenClick(Editor);
  return true;
}

void TMainForm::EditToPlainClick(TObject*) {
  const TSettings* settings = ProgramSettings();
  // Without program settings there is no default font to apply, so nothing changes.
  if (!settings) return;
  const int start = Editor->SelStart(), length = Editor->SelLength();
  Editor->BeginUpdate();
  Editor->SetLanguage(1049);
  if (length > 0) {
    // Line breaks inside paragraphs become paragraph ends.
    std::u16string text = Editor->GetSelTextW();
    // The replacement is one character for one, so the length stays the same: "a\vb" becomes
    // "a\rb", still 3 characters. The text is written back only if a \v was found, and the old
    // start and length are restored so the attributes below cover the same range.
    if (std::replace(text.begin(), text.end(), u'\v', u'\r'); text != Editor->GetSelTextW()) {
      Editor->SetSelTextW(text);
      Editor->SetSelStart(start);
      Editor->SetSelLength(length);
    }
  }
  Editor->SelAttributes()->Assign(settings->DefaultFont);
  Editor->SelAttributes()->SetBackColor(settings->Background);
  Editor->EndUpdate();
}

void TMainForm::SplitPanesClick(TObject* Sender) {
  auto* item = dynamic_cast<TComponent*>(Sender);
  // Only a component with Tag 1 makes the panes horizontal; any other tag, or a sender that is not
  // a component, makes them vertical.
  HistPanes->SetOrientation(item && item->Tag() == 1 ? soHorizontal : soVertical);
}

void TMainForm::CenterPanes1Click(TObject*) { HistPanes->CenterPanes(); }

void TMainForm::SwapPanes1Click(TObject*) { HistPanes->SwapPanes(); }

void TMainForm::QuillomarkWWWpage1Click(TObject*) { ShellOpen(kProductPage); }

void TMainForm::HelpAboutItemClick(TObject*) {
  TAboutBox box(nullptr);
  ShowModalDialog(box);
}

void TMainForm::ClearBookmarksClick(TObject*) {
  // Saving right after clearing writes out the empty list too.
  ClearBookmarks();
  SaveBookmarks();
}
