/*
 * Gives the user's writable copy of a program-folder file, kept under the user config folder's
 * "data/".
 */
#include "shell/documents/program_data_files.h"

#include "platform/files.h"
#include "textcore/app_files.h"

namespace {

std::string UserCopyName(const std::string& name) { return UserConfigFolder() + "data/" + name; }

}  // namespace

std::string UserDataFile(const std::string& name) {
  const std::string copy = UserCopyName(name);
  if (FileExists(copy)) return copy;
  ForceDirectories(ExtractFilePath(copy));
  const std::string shipped = AppDirFile(name);
  // With no shipped file, an empty copy is still made, so later calls find the user's copy.
  WriteFileAtomic(copy, FileExists(shipped) ? ReadFileBytes(shipped) : std::string());
  return copy;
}

std::string ProgramDataFile(const std::string& name) {
  const std::string copy = UserCopyName(name);
  return FileExists(copy) ? copy : AppDirFile(name);
}
