/*
 * Maps section and ident calls onto a registry key. The base TRegistry holds the key opened at
 * construction, and the member FSection opens a section subkey by absolute path and keeps it open,
 * so consecutive calls on one section reopen nothing. Every typed read and write goes through
 * ReadValue or WriteValue, which handle defaults and errors in one place, while a lambda makes the
 * single typed registry call.
 */
#include "textcore/win_registry.h"

#include "platform/exceptions.h"

TWinRegistry::TWinRegistry(const std::string& KeyPath) : TWinRegistry(HKEY_CURRENT_USER, KeyPath) {}

TWinRegistry::TWinRegistry(HKEY Root, const std::string& KeyPath) : FFileName(KeyPath) {
  SetRootKey(Root);
  // CurrentPath is taken only after a successful open, so FKeyPath stays empty when the key could
  // not be opened.
  FKeyOpen = OpenKey(KeyPath, true);
  if (FKeyOpen) FKeyPath = CurrentPath();
}

std::string TWinRegistry::SectionPath(const std::string& Section) const {
  // Sections are found below the key itself, never below whatever else might be open.
  std::string path = "\\" + FKeyPath;
  if (!Section.empty()) path += "\\" + Section;
  return path;
}

bool TWinRegistry::OpenSection(const std::string& Section, bool write, bool create) {
  // The section handle must use the key's root, since SectionPath builds a path that is absolute
  // under that root.
  if (FSection.RootKey() != RootKey()) FSection.SetRootKey(RootKey());
  // A section already open read-only is reopened for a write; one opened writable also serves
  // reads.
  if (FSection.CurrentKey() != 0 && FSectionName == Section && (FSectionWritable || !write)) return true;
  const std::string path = SectionPath(Section);
  if (!(write ? FSection.OpenKey(path, create) : FSection.OpenKeyReadOnly(path))) {
    // Closing on failure leaves CurrentKey at 0, so the reuse check above cannot match a handle
    // that belongs to the old FSectionName.
    FSection.CloseKey();
    return false;
  }
  FSectionName = Section;
  FSectionWritable = write;
  return true;
}

template <class T, class Read>
T TWinRegistry::ReadValue(const std::string& Section, const std::string& Ident, T fallback, Read read) {
  // The value's existence is tested first, so a missing value answers the fallback without going
  // through the exception path.
  if (!FKeyOpen || !OpenSection(Section, false, false) || !FSection.ValueExists(Ident)) return fallback;
  try {
    return read();
  } catch (const ERegistryException&) {
    return fallback;  // stored with another type (edited by hand or by another program)
  }
}

template <class Write>
void TWinRegistry::WriteValue(const std::string& Section, Write write) {
  if (!FKeyOpen) throw ERegistryException("Failed to create key " + FFileName);
  if (!OpenSection(Section, true, true)) throw ERegistryException("Failed to create key " + Section);
  try {
    write();
  } catch (const ERegistryException&) {
    // The section may have been removed since it was opened: it is made again for the value.
    FSection.CloseKey();
    // A second failure of the same write is not caught and reaches the caller.
    if (!OpenSection(Section, true, true)) throw;
    write();
  }
}

std::string TWinRegistry::ReadString(const std::string& Section, const std::string& Ident,
                                     const std::string& Default) {
  return ReadValue<std::string>(Section, Ident, Default, [&] { return FSection.ReadString(Ident); });
}

void TWinRegistry::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  WriteValue(Section, [&] { FSection.WriteString(Ident, Value); });
}

int TWinRegistry::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  return ReadValue<int>(Section, Ident, Default, [&] { return FSection.ReadInteger(Ident); });
}

void TWinRegistry::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteValue(Section, [&] { FSection.WriteInteger(Ident, Value); });
}

bool TWinRegistry::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  return ReadValue<bool>(Section, Ident, Default, [&] { return FSection.ReadInteger(Ident) != 0; });
}

void TWinRegistry::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteValue(Section, [&] { FSection.WriteInteger(Ident, Value ? 1 : 0); });
}

double TWinRegistry::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
  return ReadValue<double>(Section, Ident, Default, [&] { return FSection.ReadFloat(Ident); });
}

void TWinRegistry::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  WriteValue(Section, [&] { FSection.WriteFloat(Ident, Value); });
}

void TWinRegistry::DeleteValue(const std::string& Section, const std::string& Ident) {
  // The section is opened writable but not created, so a missing section is neither made nor
  // reported.
  if (FKeyOpen && OpenSection(Section, true, false)) FSection.DeleteValue(Ident);
}
