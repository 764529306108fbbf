/*
 * Gives a registry-style API over the key trees kept by RegistryStore, one store per root key:
 * keys are named by backslash paths, and values carry a type number and raw bytes. Resolve turns a
 * key name into a list of names, relative to the open key unless it starts with a backslash. An
 * open key is held only as that list, a handle number and a cached pointer, so it never points
 * into a tree that a reload replaced. Reads go through ReadKey with FKeyCache, and every change
 * goes through Modify with a callback that returns whether anything changed. TRegIniFile maps
 * sections to subkeys, opening each one for a single call and reopening the previous key
 * afterwards.
 */
#include "platform/registry.h"

#include <atomic>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/registry_store.h"
#include "platform/scope_exit.h"
#include "platform/string_list.h"

namespace {

// Handle numbers start at 1 because an FCurrentKey of 0 means that no key is open; each successful
// Open takes the next number, and the atomic increment keeps numbers distinct across threads.
std::atomic<HKEY> g_nextHandle{1};

// The three helpers always throw, so a caller such as ReadInteger can go on after them as if the
// value had been found.
[[noreturn]] void InvalidType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}
[[noreturn]] void GetFailed(const std::string& name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}
[[noreturn]] void SetFailed(const std::string& name) {
  throw ERegistryException("Failed to set data for '" + name + "'");
}

// `path` becomes the names joined by '\\' (its storage reused).
void JoinPath(const std::vector<std::string>& names, std::string& path) {
  // Clearing keeps the capacity, so repeated joins rarely allocate. Example: {"Software", "App"}
  // gives "Software\App", and no names give an empty path.
  path.clear();
  for (const std::string& name : names) {
    if (!path.empty()) path += '\\';
    path += name;
  }
}

// True when `path` is `prefix` or lies below it.
bool IsWithin(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  // Names are compared folded, so "SOFTWARE\app" lies within "Software". Equal lists count as
  // within, which lets MoveKey refuse to move a key onto itself.
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (RegFoldName(path[i]) != RegFoldName(prefix[i])) return false;
  return true;
}

// The key at `path`, created with its missing parents; true when anything was created.
bool CreatePath(RegKey& root, const std::vector<std::string>& path, RegKey*& key) {
  // An empty path leaves `key` at the root and returns false. The result is what the Modify
  // callbacks return, so nothing is written when every key already existed.
  bool created = false;
  key = &root;
  for (const std::string& name : path) {
    RegKey* next = key->Subkey(name);
    if (next == nullptr) {
      next = &key->AddSubkey(name);
      created = true;
    }
    key = next;
  }
  return created;
}

}  // namespace

// --- TRegistry -----------------------------------------------------------------------------------

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value) {
  // The open key's names belong to the old root's store, so they are dropped before the root
  // changes.
  CloseKey();
  FRootKey = Value;
}

// Example: with "Software\App" open, "Sub\X\" drops its trailing backslash and yields Software,
// App, Sub, X, while "\Sub" ignores the open key and yields only Sub. An empty Key yields the open
// key's names, or none. A doubled backslash or a name beyond kRegMaxDepth makes the result false.
// Path then holds the names gathered so far, which CreateKey inspects to tell a key that is too
// deep from other failures.
bool TRegistry::Resolve(const std::string& Key, std::vector<std::string>& Path) const {
  std::string_view rest(Key);
  bool absolute = !rest.empty() && rest.front() == '\\';
  if (absolute) rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  // The names already in Path keep their storage for the new ones.
  size_t count = 0;
  auto add = [&Path, &count](std::string_view name) {
    if (count < Path.size())
      Path[count].assign(name);
    else
      Path.emplace_back(name);
    ++count;
  };
  // A relative name starts below the open key; without an open key it starts at the root.
  if (!absolute && FCurrentKey != 0)
    for (const std::string& name : FCurrentNames) add(name);
  bool valid = true;
  for (size_t pos = 0; !rest.empty();) {
    size_t end = rest.find('\\', pos);
    if (end == std::string_view::npos) end = rest.size();
    // Reaching kRegMaxDepth with another name still to come makes the key too deep, so Path never
    // holds more than kRegMaxDepth names.
    if (end == pos || count == kRegMaxDepth) {
      valid = false;
      break;
    }
    add(rest.substr(pos, end - pos));
    if (end == rest.size()) break;
    pos = end + 1;
  }
  // Names left over from an earlier, longer path are cut off.
  Path.resize(count);
  return valid;
}

// Nothing about the open key changes until the new key is known to exist or has been created, so a
// false result leaves the previous key open. The path is resolved into FOpenPath, whose strings
// are reused from call to call.
bool TRegistry::Open(const std::string& Key, bool CanCreate, bool ReadOnly) {
  RegistryStore* store = RegistryStore::ForRoot(FRootKey);
  std::vector<std::string>& path = FOpenPath;
  if (store == nullptr || !Resolve(Key, path)) return false;
  TRegKeyCache found;
  bool exists = false;
  // Looking the key up with a fresh cache also fills `found`, which becomes FKeyCache when the key
  // already existed.
  store->ReadKey(path, found, false, [&](const RegKey* key) { exists = key != nullptr; });
  if (!exists) {
    if (!CanCreate) return false;
    // An EFileError while creating the key makes Open return false instead of throwing.
    try {
      store->Modify([&](RegKey& root) {
        RegKey* key;
        return CreatePath(root, path, key);
      });
    } catch (const EFileError&) {
      return false;
    }
  }
  // The names of the key open before are kept for the next Open to reuse.
  FStore = store;
  FKeyCache = found;  // out of date when the key was created just now
  // Each open gets a new handle, even when the same key is opened again.
  FCurrentKey = g_nextHandle++;
  std::swap(FCurrentNames, path);
  JoinPath(FCurrentNames, FCurrentPath);
  FReadOnly = ReadOnly;
  return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) { return Open(Key, CanCreate, false); }

bool TRegistry::OpenKeyReadOnly(const std::string& Key) { return Open(Key, false, true); }

// Unlike OpenKey, a failure throws ERegistryException and leaves the open key as it is; a key that
// already exists still returns true. A relative key below a key opened read-only is refused, while
// an absolute one is not.
bool TRegistry::CreateKey(const std::string& Key) {
  RegistryStore* store = RegistryStore::ForRoot(FRootKey);
  std::vector<std::string> path;
  bool relative = Key.empty() || Key.front() != '\\';
  if (store == nullptr || !Resolve(Key, path) || (relative && FCurrentKey != 0 && FReadOnly)) {
    // A failed Resolve that stopped at the depth limit leaves exactly kRegMaxDepth names, which
    // selects the message about the limit; the key name in that message is cut to 80 characters.
    if (path.size() == kRegMaxDepth)
      throw ERegistryException("Failed to create key " + Key.substr(0, 80) + "...: a key lies at most " +
                               std::to_string(kRegMaxDepth) + " levels below its root key");
    throw ERegistryException("Failed to create key " + Key);
  }
  try {
    store->Modify([&](RegKey& root) {
      RegKey* key;
      return CreatePath(root, path, key);
    });
  } catch (const EFileError&) {
    throw ERegistryException("Failed to create key " + Key);
  }
  return true;
}

// Leaves the object as it was before any Open: an FCurrentKey of 0 is the mark that every value
// method checks first.
void TRegistry::CloseKey() {
  FStore = nullptr;
  FKeyCache = {};
  FCurrentKey = 0;
  FCurrentPath.clear();
  FCurrentNames.clear();
  FReadOnly = false;
}

// An empty path, the root itself, is never deleted. Removing the subkey frees its whole subtree;
// the callback returns `deleted`, so a missing key causes no write and gives a false result.
bool TRegistry::DeleteKey(const std::string& Key) {
  RegistryStore* store = RegistryStore::ForRoot(FRootKey);
  std::vector<std::string> path;
  bool relative = Key.empty() || Key.front() != '\\';
  if (store == nullptr || !Resolve(Key, path) || path.empty() || (relative && FCurrentKey != 0 && FReadOnly))
    return false;
  bool deleted = false;
  try {
    store->Modify([&](RegKey& root) {
      RegKey* parent = root.Find(std::vector<std::string>(path.begin(), path.end() - 1));
      deleted = parent != nullptr && parent->RemoveSubkey(path.back());
      return deleted;
    });
  } catch (const EFileError&) {
    return false;
  }
  return deleted;
}

// Uses Read and no cache, so it works with or without an open key; relative names still start at
// the open key.
bool TRegistry::KeyExists(const std::string& Key) {
  RegistryStore* store = RegistryStore::ForRoot(FRootKey);
  std::vector<std::string> path;
  if (store == nullptr || !Resolve(Key, path)) return false;
  bool exists = false;
  store->Read([&](const RegKey& root) { exists = root.Find(path) != nullptr; });
  return exists;
}

bool TRegistry::HasSubKeys() {
  // False when no key is open or when the open key has been removed meanwhile.
  if (FCurrentKey == 0) return false;
  bool result = false;
  FStore->ReadKey(FCurrentNames, FKeyCache, false,
                  [&](const RegKey* key) { result = key != nullptr && !key->Subkeys.empty(); });
  return result;
}

// Quietly does nothing on a bad name, an empty path on either side, a target inside the source
// (the source itself included), a read-only open key, a missing source or an existing target; only
// a failed write throws. The copy is a deep clone renamed to the target's last name and placed
// under parents created as needed; with Delete the source is then removed from its parent.
void TRegistry::MoveKey(const std::string& OldName, const std::string& NewName, bool Delete) {
  RegistryStore* store = RegistryStore::ForRoot(FRootKey);
  std::vector<std::string> from, to;
  if (store == nullptr || !Resolve(OldName, from) || !Resolve(NewName, to) || from.empty() || to.empty() ||
      IsWithin(to, from) || FReadOnly)
    return;
  try {
    store->Modify([&](RegKey& root) {
      RegKey* source = root.Find(from);
      if (source == nullptr || root.Find(to) != nullptr) return false;
      std::unique_ptr<RegKey> copy = source->Clone();
      copy->Name = to.back();
      RegKey* parent;
      CreatePath(root, std::vector<std::string>(to.begin(), to.end() - 1), parent);
      // The clone goes straight into the parent's map under the folded name, since AddSubkey would
      // add an empty key instead.
      parent->Subkeys[RegFoldName(to.back())] = std::move(copy);
      if (Delete) root.Find(std::vector<std::string>(from.begin(), from.end() - 1))->RemoveSubkey(from.back());
      return true;
    });
  } catch (const EFileError&) {
    throw ERegistryException("Failed to create key " + NewName);
  }
}

// Data is copied out, so it stays valid after later changes. The result is false when no key is
// open, the key is gone or the value is missing.
bool TRegistry::GetValue(const std::string& Name, uint32_t& Type, std::string& Data) {
  if (FCurrentKey == 0) return false;
  bool found = false;
  FStore->ReadKey(FCurrentNames, FKeyCache, false, [&](const RegKey* key) {
    const RegValue* value = key == nullptr ? nullptr : key->Value(Name);
    if (value == nullptr) return;
    found = true;
    Type = value->Type;
    Data = value->Data;
  });
  return found;
}

// Throws through SetFailed when no key is open, the key is read-only, the open key was removed
// meanwhile, or the store fails. Data is taken by value so it can be moved into the tree.
void TRegistry::PutData(const std::string& Name, uint32_t Type, std::string Data) {
  RegistryStore* store = FStore;
  if (FCurrentKey == 0 || FReadOnly) SetFailed(Name);
  // A value that already holds this data is left alone: no lock, no write.
  bool same = false;
  // Asking for the latest content makes a batch take the store's lock here, so the change below
  // needs no second look at the file.
  store->ReadKey(FCurrentNames, FKeyCache, true, [&](const RegKey* key) {
    const RegValue* value = key == nullptr ? nullptr : key->Value(Name);
    same = value != nullptr && value->Type == Type && value->Data == Data;
  });
  if (same) return;
  bool keyMissing = false;
  try {
    store->Modify([&](RegKey& root) {
      RegKey* key = root.Find(FCurrentNames);
      if (key == nullptr) {
        keyMissing = true;
        return false;
      }
      if (RegValue* value = key->Value(Name)) {
        // The file may have changed between the read above and the lock, so the comparison is made
        // again; false tells Modify there is nothing to write.
        if (value->Type == Type && value->Data == Data) return false;
        value->Type = Type;
        value->Data = std::move(Data);
      } else {
        key->SetValue(RegValue{Name, Type, std::move(Data)});
      }
      return true;
    });
  } catch (const EFileError&) {
    SetFailed(Name);
  }
  if (keyMissing) SetFailed(Name);
}

// Copies the value's data just to test whether the value exists.
bool TRegistry::ValueExists(const std::string& Name) {
  uint32_t type;
  std::string data;
  return GetValue(Name, type, data);
}

// Names come in the order of their folded forms, each with its original letter case; with no open
// key an empty list is assigned.
void TRegistry::GetKeyNames(TStrings& Strings) {
  std::vector<std::string> names;
  if (FCurrentKey != 0) {
    FStore->ReadKey(FCurrentNames, FKeyCache, false, [&](const RegKey* key) {
      if (key != nullptr)
        for (const auto& [folded, subkey] : key->Subkeys) names.push_back(subkey->Name);
    });
  }
  AssignStrings(Strings, names);
}

// With no open key, or a removed one, an empty list is assigned.
void TRegistry::GetValueNames(TStrings& Strings) {
  std::vector<std::string> names;
  if (FCurrentKey != 0) {
    FStore->ReadKey(FCurrentNames, FKeyCache, false, [&](const RegKey* key) {
      if (key != nullptr)
        for (const RegValue& value : key->Values()) names.push_back(value.Name);
    });
  }
  AssignStrings(Strings, names);
}

// Value is reset first, so a missing value leaves the default info. DataSize counts a terminating
// byte for the string types: "abc" as REG_SZ gives 4, and a dword gives 4. REG_MULTI_SZ and any
// other type become rdUnknown with their stored size.
bool TRegistry::GetDataInfo(const std::string& ValueName, TRegDataInfo& Value) {
  Value = TRegDataInfo();
  uint32_t type;
  std::string data;
  if (!GetValue(ValueName, type, data)) return false;
  switch (type) {
    case REG_SZ: Value.RegData = rdString; break;
    case REG_EXPAND_SZ: Value.RegData = rdExpandString; break;
    case REG_DWORD: Value.RegData = rdInteger; break;
    case REG_BINARY: Value.RegData = rdBinary; break;
    default: Value.RegData = rdUnknown;
  }
  bool terminated = type == REG_SZ || type == REG_EXPAND_SZ;
  Value.DataSize = static_cast<int>(data.size()) + (terminated ? 1 : 0);
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& ValueName) {
  TRegDataInfo info;
  // A missing value gives the RegData of a default TRegDataInfo.
  GetDataInfo(ValueName, info);
  return info.RegData;
}

int TRegistry::GetDataSize(const std::string& ValueName) {
  TRegDataInfo info;
  // -1 marks a missing value, while an empty binary value gives 0.
  return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

// False when no key is open, the key is read-only, the key or value is missing, or the write
// fails.
bool TRegistry::DeleteValue(const std::string& Name) {
  RegistryStore* store = FStore;
  if (FCurrentKey == 0 || FReadOnly) return false;
  bool deleted = false;
  try {
    store->Modify([&](RegKey& root) {
      RegKey* key = root.Find(FCurrentNames);
      deleted = key != nullptr && key->RemoveValue(Name);
      return deleted;
    });
  } catch (const EFileError&) {
    return false;
  }
  return deleted;
}

// Does nothing when NewName already names a value of the key. Because names are compared folded,
// this includes a rename that only changes letter case. Only a failed write throws.
void TRegistry::RenameValue(const std::string& OldName, const std::string& NewName) {
  RegistryStore* store = FStore;
  if (FCurrentKey == 0 || FReadOnly) return;
  try {
    store->Modify([&](RegKey& root) {
      RegKey* key = root.Find(FCurrentNames);
      return key != nullptr && key->Value(NewName) == nullptr && key->RenameValue(OldName, NewName);
    });
  } catch (const EFileError&) {
    SetFailed(NewName);
  }
}

// A missing value gives an empty string, while a value of any non-string type throws.
std::string TRegistry::ReadString(const std::string& Name) {
  uint32_t type;
  std::string data;
  if (!GetValue(Name, type, data)) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) InvalidType(Name);
  return data;
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) { PutData(Name, REG_SZ, Value); }

// Reads either string type, just as ReadString does, and expands nothing.
std::string TRegistry::ReadExpandString(const std::string& Name) { return ReadString(Name); }

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value) {
  PutData(Name, REG_EXPAND_SZ, Value);
}

// Unlike ReadString, a missing value throws. The value must be a dword of exactly 4 bytes, read in
// host byte order.
int TRegistry::ReadInteger(const std::string& Name) {
  uint32_t type;
  std::string data;
  if (!GetValue(Name, type, data)) GetFailed(Name);
  if (type != REG_DWORD || data.size() != 4) InvalidType(Name);
  int32_t value;
  std::memcpy(&value, data.data(), 4);
  return value;
}

void TRegistry::WriteInteger(const std::string& Name, int Value) {
  // Stored as the 4 bytes of the 32-bit number in host byte order, the layout ReadInteger expects.
  auto bits = static_cast<int32_t>(Value);
  PutData(Name, REG_DWORD, std::string(reinterpret_cast<const char*>(&bits), 4));
}

bool TRegistry::ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

// A float is a REG_BINARY value of exactly sizeof(double) bytes, holding the number as the host
// stores it; any other size throws.
double TRegistry::ReadFloat(const std::string& Name) {
  uint32_t type;
  std::string data;
  if (!GetValue(Name, type, data)) GetFailed(Name);
  if (type != REG_BINARY || data.size() != sizeof(double)) InvalidType(Name);
  double value;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

void TRegistry::WriteFloat(const std::string& Name, double Value) {
  PutData(Name, REG_BINARY, std::string(reinterpret_cast<const char*>(&Value), sizeof Value));
}

// A missing value gives 0. Every type except the two string types and dword counts as binary here.
// Data longer than BufSize throws, and because of the int64_t comparison a negative BufSize
// refuses even empty data. Returns the number of bytes copied.
int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int BufSize) {
  uint32_t type;
  std::string data;
  if (!GetValue(Name, type, data)) return 0;
  bool binary = type != REG_SZ && type != REG_EXPAND_SZ && type != REG_DWORD;
  if (!binary || static_cast<int64_t>(data.size()) > BufSize) InvalidType(Name);
  std::memcpy(Buffer, data.data(), data.size());
  return static_cast<int>(data.size());
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize) {
  PutData(Name, REG_BINARY, std::string(static_cast<const char*>(Buffer), static_cast<size_t>(BufSize)));
}

// Items end at each NUL and the list ends at the first empty item: "a\0bc\0\0" gives {"a", "bc"}.
// A missing value gives an empty list.
std::vector<std::string> TRegistry::ReadMultiString(const std::string& Name) {
  uint32_t type;
  std::string data;
  if (!GetValue(Name, type, data)) return {};
  if (type != REG_MULTI_SZ) InvalidType(Name);
  std::vector<std::string> items;
  for (size_t pos = 0; pos < data.size();) {
    size_t end = data.find('\0', pos);
    if (end == std::string::npos) end = data.size();
    if (end == pos) break;
    items.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return items;
}

void TRegistry::WriteMultiString(const std::string& Name, const std::vector<std::string>& Value) {
  std::string data;
  for (const std::string& item : Value) {
    // An empty item, or one holding a NUL, would cut the list short or split the item when read
    // back, so it is refused before anything is written.
    if (item.empty() || item.find('\0') != std::string::npos) SetFailed(Name);
    data += item + '\0';
  }
  // Example: {"a", "bc"} becomes "a\0bc\0\0", and an empty list becomes a single NUL.
  PutData(Name, REG_MULTI_SZ, data + '\0');
}

// --- TRegIniFile ---------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const std::string& FileName) : FFileName(FileName) { OpenKey(FileName, true); }

// An empty Section runs the action in the current key. Otherwise Section is opened relative to the
// current key, and the ScopeExit reopens the previous key by its absolute path even when the
// action throws. When no key was open before, the section stays open afterwards. The result is
// false, and the action does not run, when the section cannot be opened.
template <typename Action>
bool TRegIniFile::InSection(const std::string& Section, bool Create, Action action) {
  if (Section.empty()) {
    action();
    return true;
  }
  // The leading backslash keeps Resolve from placing this path below the section.
  std::string home = "\\" + CurrentPath();
  bool wasOpen = CurrentKey() != 0;
  if (!OpenKey(Section, Create)) return false;
  const ScopeExit back([&] {
    if (wasOpen) OpenKey(home, false);
  });
  action();
  return true;
}

// Default is kept when the section or the value is missing; a value that is not a string throws.
std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) {
  std::string result = Default;
  InSection(Section, false, [&] {
    if (ValueExists(Ident)) result = TRegistry::ReadString(Ident);
  });
  return result;
}

void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  // The section is created when missing; failing to open it throws through SetFailed.
  if (!InSection(Section, true, [&] { TRegistry::WriteString(Ident, Value); })) SetFailed(Ident);
}

// Accepts text, which is how WriteInteger stores numbers, parsed by ParseInteger, with Default for
// text that is not a number. A dword is read directly, and any other type throws in
// TRegistry::ReadInteger.
int TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  int result = Default;
  InSection(Section, false, [&] {
    if (!ValueExists(Ident)) return;
    if (GetDataType(Ident) == rdString)
      result = ParseInteger(TRegistry::ReadString(Ident)).value_or(Default);
    else
      result = TRegistry::ReadInteger(Ident);
  });
  return result;
}

void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  // Stored as decimal text, e.g. 42 as "42", not as a dword.
  WriteString(Section, Ident, std::to_string(Value));
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  // Any nonzero number counts as true.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TRegIniFile::ReadSection(const std::string& Section, TStrings& Strings) {
  // A missing section gives an empty list.
  if (!InSection(Section, false, [&] { GetValueNames(Strings); })) Strings.Clear();
}

// The sections are the subkeys of the current key.
void TRegIniFile::ReadSections(TStrings& Strings) { GetKeyNames(Strings); }

// Each value becomes "name=value". Dwords are written in decimal and every other type is read as a
// string, so a binary value throws. A missing section gives an empty list.
void TRegIniFile::ReadSectionValues(const std::string& Section, TStrings& Strings) {
  std::vector<std::string> lines;
  InSection(Section, false, [&] {
    TStringList names;
    GetValueNames(names);
    for (int i = 0; i < names.Count(); ++i) {
      std::string name = names[i];
      std::string value = GetDataType(name) == rdInteger ? std::to_string(TRegistry::ReadInteger(name))
                                                         : TRegistry::ReadString(name);
      lines.push_back(name + "=" + value);
    }
  });
  AssignStrings(Strings, lines);
}

// Deletes the section with all its subkeys, relative to the current key; the result is ignored.
void TRegIniFile::EraseSection(const std::string& Section) { TRegistry::DeleteKey(Section); }

void TRegIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  // Removes one value; a missing section or value changes nothing.
  InSection(Section, false, [&] { DeleteValue(Ident); });
}
