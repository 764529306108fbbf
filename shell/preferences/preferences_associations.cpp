// The preferences' Association page: the file types the program opens on the desktop.
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/string_list.h"
#include "shell/preferences/association_rows.h"
#include "shell/preferences/file_association.h"
#include "shell/preferences/lang_messages.h"
#include "shell/documents/open_save.h"
#include "shell/preferences/preferences.h"
#include "shell/preferences/preferences_key_list.h"

// Moving the free notification from the old opener to the new one keeps a subscription to the
// current opener only. This lets Notification clear openSave_ when that opener is destroyed.
void TPrefForm::SetOpenSave(TOpenSave* openSave) {
  if (openSave_) openSave_->RemoveFreeNotification(this);
  openSave_ = openSave;
  if (openSave_) openSave_->FreeNotification(this);
}

void TPrefForm::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  // Once this is cleared, FillAssociations leaves the page empty and SpeedButton1Click adds
  // nothing.
  if (operation == TOperation::opRemove && component == openSave_) openSave_ = nullptr;
}

// SetRows replaces every row, so the existing rows and their descriptions (kept as action names)
// are read back first and then set again with the new row appended.
void TPrefForm::AddAssociationRow(const std::string& extension) {
  const TAssociationRow row = AssociationRow(*FileAssociations, extension, Application->ExeName());
  std::vector<THotKeyRow> rows = AssList->Rows();
  std::vector<std::string> descriptions;
  for (int i = 0; i < AssList->RowCount(); ++i) descriptions.push_back(AssList->ActionName(i));
  rows.push_back({row.Extension, row.Checked});
  descriptions.push_back(row.Description);
  AssList->SetRows(rows, descriptions);
}

void TPrefForm::FillAssociations() {
  // The list is cleared before the opener check, so a missing opener leaves an empty page rather
  // than stale rows.
  AssList->SetRows({}, {});
  if (!openSave_) return;
  TStringList extensions;
  openSave_->GetKnownExtensions(extensions);
  for (int i = 0; i < extensions.Count(); ++i) AddAssociationRow(extensions[i]);
}

void TPrefForm::ApplyAssociations() {
  std::vector<TAssociationRow> rows;
  for (int i = 0; i < AssList->RowCount(); ++i)
    rows.push_back({AssList->Row(i).KeyText, AssList->ActionName(i), AssList->Row(i).Enabled});
  // Each row passes its extension (key text), its description (action name) and its checked state.
  // The result names the extensions that failed.
  const std::vector<std::string> failed = ApplyAssociationRows(*FileAssociations, rows, Application->ExeName());
  if (failed.empty()) return;
  std::string list;
  // For example, failures ".TXT" and ".LOG" give ".TXT, .LOG".
  for (const std::string& ext : failed) list += (list.empty() ? "" : ", ") + ext;
  MessageDlg(GetLangMessage("AssocFailed") + " " + list, mtError, mbOK);
}

void TPrefForm::BtnSelectAllClick(TObject* Sender) {
  // Both buttons share this handler: tag 1 checks every row and any other tag unchecks them,
  // keeping each key text.
  const bool check = static_cast<TComponent*>(Sender)->Tag() == 1;
  for (int i = 0; i < AssList->RowCount(); ++i) AssList->SetRow(i, {AssList->Row(i).KeyText, check});
}

void TPrefForm::SpeedButton1Click(TObject*) {
  std::string ext = EditAdd->GetText();
  // For example, "txt" becomes ".TXT". An empty text stays empty, and only ASCII a to z are
  // upper-cased.
  if (!ext.empty() && ext[0] != '.') ext = "." + ext;
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // A lone "." is rejected by the size test. A row is added only when the opener accepts the
  // extension, and the edit is cleared either way.
  if (ext.size() > 1 && openSave_ && openSave_->AddPlainTextExtension(ext)) AddAssociationRow(ext);
  EditAdd->SetText("");
}
