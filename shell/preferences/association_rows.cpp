#include "shell/preferences/association_rows.h"

#include <strings.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/registry.h"
#include "shell/preferences/file_association.h"
#include "shell/preferences/xdg_association.h"

const char* const kAssocBackupKey = "Software\\Vortanel\\Quillomark\\AssocBackup";

namespace {

// The previous default application of the extension's MIME type, kept beside its backup.
const char* const kDesktopDefault = "DesktopDefault";
// The key, under the backups, of the previous default application of each MIME type.
const char* const kMimeDefaults = "MimeDefaults";

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool AssociatedWith(const TFileAssociation& shell, const std::string& program) {
  return !shell.PathToApp.empty() && strcasecmp(shell.PathToApp.c_str(), program.c_str()) == 0;
}

// Opens (making it) the backup key of `ext`.
void OpenBackupKey(TRegistry& reg, const std::string& ext) {
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  reg.OpenKey("\\" + std::string(kAssocBackupKey) + "\\" + ext, true);
}

// The desktop keys its default applications by MIME type, and several extensions share one:
// the default the user had for a type is kept once, under the type's name, when the first of its
// extensions is associated, and put back when the last one is let go.
void OpenMimeBackupKey(TRegistry& reg) {
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  reg.OpenKey("\\" + std::string(kAssocBackupKey) + "\\" + kMimeDefaults, true);
}

void TakeMimeDefault(const std::string& mime) {
  const std::string previous = SetDefaultApplication(mime, kDesktopEntryName);
  TRegistry backup;
  OpenMimeBackupKey(backup);
  // A default that is already ours keeps the backup of the user's own; a different one is the
  // user's newer choice.
  if (previous != kDesktopEntryName) backup.WriteString(mime, previous);
  else if (!backup.ValueExists(mime)) backup.WriteString(mime, "");
}

// Puts back the type's default of before, unless the user has chosen another since; `ext`'s own
// backup answers for types associated by a version that kept them per extension.
void GiveBackMimeDefault(const std::string& mime, const std::string& ext) {
  TRegistry backup;
  OpenMimeBackupKey(backup);
  std::string previous;
  if (backup.ValueExists(mime)) {
    previous = backup.ReadString(mime);
    backup.DeleteValue(mime);
  } else {
    OpenBackupKey(backup, ext);
    if (backup.ValueExists(kDesktopDefault)) previous = backup.ReadString(kDesktopDefault);
  }
  if (DefaultApplication(mime) == kDesktopEntryName) RestoreDefaultApplication(mime, previous);
}

bool Associate(TFileAssociation& shell, const std::string& ext, const std::string& program) {
  // Without an association before, the backup says so: restoring it leaves the type to nobody.
  if (!shell.SaveToKey(kAssocBackupKey)) {
    TRegistry backup;
    OpenBackupKey(backup, ext);
    backup.WriteString("", "");
  }
  const std::string bare = ext.substr(1);
  shell.PathToApp = shell.IconPath = program;
  shell.QuickView = shell.ShowInNew = false;
  if (shell.TypeName.empty()) shell.TypeName = bare + " file";
  shell.KeyName = shell.KeyName.empty() ? bare + "file" : "Quillomark";
  return shell.WriteAssociation();
}

bool Restore(TFileAssociation& shell) {
  if (!shell.RestoreFromKey(kAssocBackupKey)) return false;
  // The program put back must still be there to open the files.
  return shell.PathToApp.empty() || FileExists(shell.PathToApp);
}

}  // namespace

TAssociationRow AssociationRow(TFileAssociation& shell, const std::string& extension, const std::string& program) {
  shell.SetExtension(Lower(extension));
  return {Upper(shell.Extension()), shell.TypeName, AssociatedWith(shell, program)};
}

std::vector<std::string> ApplyAssociationRows(TFileAssociation& shell, const std::vector<TAssociationRow>& rows,
                                              const std::string& program) {
  // The MIME types the program opens once the rows are applied, each once.
  std::vector<std::string> checkedTypes;
  for (const TAssociationRow& row : rows)
    if (const std::string mime = MimeTypeOfExtension(Lower(row.Extension)); row.Checked && !mime.empty())
      if (std::find(checkedTypes.begin(), checkedTypes.end(), mime) == checkedTypes.end()) checkedTypes.push_back(mime);
  std::vector<std::string> failed, givenBack;
  bool changed = false;
  for (const TAssociationRow& row : rows) {
    const std::string ext = Lower(row.Extension);
    shell.SetExtension(ext);
    if (row.Checked == AssociatedWith(shell, program)) continue;
    changed = true;
    const std::string mime = MimeTypeOfExtension(ext);
    if (row.Checked) {
      if (!Associate(shell, ext, program)) {
        failed.push_back(row.Extension);
        continue;
      }
      if (!mime.empty()) TakeMimeDefault(mime);
      continue;
    }
    const bool typeLetGo = !mime.empty() &&
                           std::find(checkedTypes.begin(), checkedTypes.end(), mime) == checkedTypes.end() &&
                           std::find(givenBack.begin(), givenBack.end(), mime) == givenBack.end();
    if (typeLetGo) {
      GiveBackMimeDefault(mime, ext);
      givenBack.push_back(mime);
    }
    if (!Restore(shell)) failed.push_back(row.Extension);
  }
  // The desktop entry lists what the program opens now.
  if (changed) {
    std::string mimeTypes;
    for (const std::string& mime : checkedTypes) mimeTypes += mime + ";";
    WriteDesktopEntry(program, mimeTypes);
  }
  return failed;
}
