/*
 * Keeps the key tree of each root key in memory and in a text file in the user's configuration
 * folder, and serializes every access to them through g_mutex. A store loads its file on first use
 * and again whenever the file's stamp changes. A change takes an exclusive lock on a ".lock" file
 * beside the store, reloads if another process wrote meanwhile, applies the callback and replaces
 * the file. TRegistryBatch defers writing: the one store a batch holds keeps its lock and writes
 * once, when the batch ends or moves to another store. A store that cannot read or write its file,
 * or that finds a newer format, becomes session-only and keeps its changes in memory.
 */
#include "platform/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace {

// A file starts with kHeader, a space and kVersion, and ends with kTrailer; a file without the
// trailer, as left by a cut-off write, counts as damaged.
constexpr char kHeader[] = "QuillomarkRegistry";
constexpr int kVersion = 1;
constexpr char kTrailer[] = "EndOfRegistry";

// Guards every store and the table of stores.
std::mutex g_mutex;

// The batches open (nested), the store the outermost one holds locked, and the number of the
// outermost batch (counted from 1), by which a store knows it was checked in this batch.
int g_batchDepth = 0;
RegistryStore* g_batchStore = nullptr;
uint64_t g_batchNumber = 0;

// Grows whenever a store's content in memory is read anew or changed: a TRegKeyCache of an
// older version may point at a key that is gone.
uint64_t g_contentVersion = 1;

// Lower-case hex digits, indexed by a 4-bit value.
const char kHex[] = "0123456789abcdef";

// Accepts either letter case; -1 marks a non-hex character, which every caller treats as malformed
// input.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// --- Writing ---

std::string QuoteText(const std::string& text) {
  // Text is converted to UTF-8 first, so bytes from 0x80 up pass through as they are. Backslash,
  // quote, \n, \r and \t get short escapes, and other control bytes get \x with two digits, e.g.
  // byte 0x01 becomes \x01. ParseQuoted undoes each escape.
  std::string utf8 = AnsiToUtf8(text), out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Backslash separates names in a header and '%' starts an escape, so both are escaped like control
// bytes: a name "a\b" is written as "a%5cb". ParseKeyPath decodes it.
std::string EscapeKeyName(const std::string& name) {
  std::string out;
  for (unsigned char c : AnsiToUtf8(name)) {
    if (c < 0x20 || c == 0x7F || c == '%' || c == '\\') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Example: the bytes 0x01 and 0xAB give "01,ab"; no bytes give an empty string.
std::string HexBytes(std::string_view data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out += ',';
    auto c = static_cast<unsigned char>(data[i]);
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// Same rule as ReadMultiString: "a\0bc\0\0" gives {"a", "bc"}.
std::vector<std::string> SplitMultiString(const std::string& data) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\0', pos);
    if (end == std::string::npos) end = data.size();
    if (end == pos) break;  // the terminating empty string
    items.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return items;
}

// Writes `name=type:data`, with '@' standing for the unnamed value; ParseValue reads each form
// back. Types without a form of their own are written as hex(N):, with N in decimal, followed by
// their bytes.
std::string FormatValue(const RegValue& value) {
  std::string line = value.Name.empty() ? "@" : QuoteText(value.Name);
  line += '=';
  switch (value.Type) {
    case REG_SZ: return line + "sz:" + QuoteText(value.Data);
    case REG_EXPAND_SZ: return line + "expand_sz:" + QuoteText(value.Data);
    case REG_DWORD: {
      uint32_t n = 0;
      // At most 4 bytes are copied into a zeroed number, so shorter data is read no further than
      // it goes. The number is written as 8 hex digits, e.g. 1 as "00000001".
      std::memcpy(&n, value.Data.data(), std::min<size_t>(4, value.Data.size()));
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%08x", n);
      return line + "dword:" + buffer;
    }
    case REG_BINARY: return line + "binary:" + HexBytes(value.Data);
    case REG_MULTI_SZ: {
      line += "multi_sz:";
      bool first = true;
      for (const std::string& item : SplitMultiString(value.Data)) {
        if (!first) line += ',';
        line += QuoteText(item);
        first = false;
      }
      return line;
    }
    default: return line + "hex(" + std::to_string(value.Type) + "):" + HexBytes(value.Data);
  }
}

// Every key with its values, parents before children, without recursion.
void FormatKeys(const RegKey& root, std::string& out) {
  // The root's own values sit under an empty header "[]", which is written only when there are
  // any.
  if (!root.Values().empty()) {
    out += "[]\n";
    for (const RegValue& value : root.Values()) out += FormatValue(value) + "\n";
  }
  struct Pending {
    const RegKey* key;
    std::string path;
  };
  std::vector<Pending> pending;
  // Children are pushed in reverse so they are popped in map order. The output is depth-first,
  // with each key before its subtree: root children A and B, with A holding C, give [A], [A\C],
  // [B]. Top-level paths get no leading backslash. A key without values still gets its header, so
  // empty keys survive a reload.
  auto pushChildren = [&pending](const RegKey& key, const std::string& path) {
    for (auto it = key.Subkeys.rbegin(); it != key.Subkeys.rend(); ++it)
      pending.push_back({it->second.get(), (path.empty() ? path : path + "\\") + EscapeKeyName(it->second->Name)});
  };
  pushChildren(root, "");
  while (!pending.empty()) {
    Pending next = std::move(pending.back());
    pending.pop_back();
    out += "[" + next.path + "]\n";
    for (const RegValue& value : next.key->Values()) out += FormatValue(value) + "\n";
    pushChildren(*next.key, next.path);
  }
}

// --- Reading ---

// Reads a quoted string at `pos` (program text); nullopt when malformed.
std::optional<std::string> ParseQuoted(std::string_view line, size_t& pos) {
  // On success pos is left just past the closing quote, and the decoded text is converted from
  // UTF-8 back to program text. An unknown escape, a \x without two hex digits or a missing
  // closing quote makes the string malformed.
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string utf8;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return Utf8ToAnsi(utf8);
    }
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    if (++pos >= line.size()) return std::nullopt;
    switch (line[pos]) {
      case '\\': utf8 += '\\'; break;
      case '"': utf8 += '"'; break;
      case 'n': utf8 += '\n'; break;
      case 'r': utf8 += '\r'; break;
      case 't': utf8 += '\t'; break;
      case 'x': {
        if (pos + 2 >= line.size()) return std::nullopt;
        int high = HexDigit(line[pos + 1]), low = HexDigit(line[pos + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        utf8 += static_cast<char>(high * 16 + low);
        pos += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

// Reads pairs of hex digits separated by single commas: "01,ab" gives two bytes, and an empty text
// gives no bytes. A trailing comma, a lone digit or a missing comma is malformed.
std::optional<std::string> ParseHexBytes(std::string_view text) {
  std::string data;
  if (text.empty()) return data;
  for (size_t pos = 0;; pos += 3) {
    if (pos + 2 > text.size()) return std::nullopt;
    int high = HexDigit(text[pos]), low = HexDigit(text[pos + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    data += static_cast<char>(high * 16 + low);
    if (pos + 2 == text.size()) return data;
    if (text[pos + 2] != ',') return std::nullopt;
  }
}

// Takes the text between the brackets, where empty means the root. Each backslash-separated name
// is percent-decoded and must not be empty, and the path may not exceed kRegMaxDepth names; a '%'
// needs two hex digits inside the same name. Example: "a%5cb\c" gives {"a\b", "c"}.
std::optional<std::vector<std::string>> ParseKeyPath(std::string_view inner) {
  std::vector<std::string> path;
  if (inner.empty()) return path;
  size_t pos = 0;
  for (;;) {
    size_t end = inner.find('\\', pos);
    if (end == std::string_view::npos) end = inner.size();
    std::string utf8;
    for (size_t i = pos; i < end; ++i) {
      if (inner[i] != '%') {
        utf8 += inner[i];
        continue;
      }
      if (i + 2 >= end) return std::nullopt;
      int high = HexDigit(inner[i + 1]), low = HexDigit(inner[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      utf8 += static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (utf8.empty() || path.size() == kRegMaxDepth) return std::nullopt;
    path.push_back(Utf8ToAnsi(utf8));
    if (end == inner.size()) return path;
    pos = end + 1;
  }
}

// '@' gives the unnamed value, whose Name is empty. A quoted name must not be empty, so that value
// has exactly one spelling. The type runs from '=' to the first colon. The string types need a
// single quoted string that fills the data. A dword takes 1 to 8 hex digits and is kept as 4 bytes
// in host order. multi_sz takes comma-separated, non-empty quoted items, stored with NULs and a
// closing NUL.
std::optional<RegValue> ParseValue(std::string_view line) {
  RegValue value;
  size_t pos = 0;
  if (!line.empty() && line[0] == '@') {
    pos = 1;
  } else {
    auto name = ParseQuoted(line, pos);
    if (!name || name->empty()) return std::nullopt;
    value.Name = *name;
  }
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  size_t colon = line.find(':', ++pos);
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view type = line.substr(pos, colon - pos), data = line.substr(colon + 1);
  if (type == "sz" || type == "expand_sz") {
    value.Type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
    size_t at = 0;
    auto text = ParseQuoted(data, at);
    if (!text || at != data.size()) return std::nullopt;
    value.Data = *text;
  } else if (type == "dword") {
    if (data.empty() || data.size() > 8) return std::nullopt;
    uint32_t n = 0;
    for (char c : data) {
      int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      n = n * 16 + static_cast<uint32_t>(digit);
    }
    value.Type = REG_DWORD;
    value.Data.assign(reinterpret_cast<const char*>(&n), 4);
  } else if (type == "multi_sz") {
    value.Type = REG_MULTI_SZ;
    size_t at = 0;
    while (at < data.size()) {
      auto item = ParseQuoted(data, at);
      if (!item || item->empty() || item->find('\0') != std::string::npos) return std::nullopt;
      value.Data += *item + '\0';
      if (at < data.size() && data[at++] != ',') return std::nullopt;
    }
    value.Data += '\0';
  } else {
    // Any other type must be "binary" or hex(N) with 1 to 9 decimal digits, a length that keeps
    // std::stoul within 32 bits; both take comma-separated hex bytes.
    uint32_t number = REG_BINARY;
    if (type != "binary") {
      if (type.size() < 4 || type.substr(0, 4) != "hex(" || type.back() != ')') return std::nullopt;
      std::string digits(type.substr(4, type.size() - 5));
      if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      number = static_cast<uint32_t>(std::stoul(digits));
    }
    auto bytes = ParseHexBytes(data);
    if (!bytes) return std::nullopt;
    value.Type = number;
    value.Data = *bytes;
  }
  return value;
}

// Pairs a root key handle with the name used for its file and its header comment; a root's
// position in kRoots also indexes ForRoot's lastStores.
struct RootInfo {
  uintptr_t key;
  const char* name;
};
const RootInfo kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"}, {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

}  // namespace

// Holds an exclusive advisory lock on a lock file.
class RegistryFileLock {
public:
  // Opens or creates the file, then waits in flock until no other process holds it, retrying when
  // a signal interrupts the wait. A failure to open throws EFCreateError; a failure to lock closes
  // the file and throws EFOpenError.
  explicit RegistryFileLock(const std::string& fileName) {
    fd_ = ::open(NativePath(fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // errno is saved before close, which may change it.
        int error = errno;
        ::close(fd_);
        throw EFOpenError("Cannot lock file \"" + fileName + "\". " + std::strerror(error));
      }
    }
  }
  ~RegistryFileLock() { ::close(fd_); }  // closing releases the lock
  // Copies are refused because each one would close the same descriptor.
  RegistryFileLock(const RegistryFileLock&) = delete;
  RegistryFileLock& operator=(const RegistryFileLock&) = delete;

private:
  int fd_;
};

// --- RegKey --------------------------------------------------------------------------------------

std::string RegFoldName(const std::string& name) { return AnsiLowerCase(name); }

namespace {

// RegFoldName(name) in a buffer of this thread, for a look-up: valid until the next call.
const std::string& FoldForLookup(const std::string& name) {
  // The thread_local buffer keeps its capacity, so a look-up usually folds the name without
  // allocating.
  thread_local std::string folded;
  AnsiLowerCaseTo(folded, name);
  return folded;
}

}  // namespace

// The look-up ignores letter case, because the name is folded the same way as the map's keys.
RegKey* RegKey::Subkey(const std::string& name) const {
  auto it = Subkeys.find(FoldForLookup(name));
  return it == Subkeys.end() ? nullptr : it->second.get();
}

// A name that folds to an existing subkey returns that key and keeps its stored spelling;
// otherwise a new empty key is added with the name as given. lower_bound together with
// emplace_hint makes this a single search.
RegKey& RegKey::AddSubkey(const std::string& name) {
  const std::string& folded = FoldForLookup(name);
  auto it = Subkeys.lower_bound(folded);
  if (it == Subkeys.end() || it->first != folded) {
    it = Subkeys.emplace_hint(it, folded, std::make_unique<RegKey>());
    it->second->Name = name;
  }
  return *it->second;
}

// Erasing the owning pointer frees the subkey's whole subtree.
bool RegKey::RemoveSubkey(const std::string& name) { return Subkeys.erase(FoldForLookup(name)) != 0; }

RegKey::~RegKey() {
  // A deep tree is freed level by level, never by nested destructors.
  std::vector<std::unique_ptr<RegKey>> pending;
  // Each key popped below is destroyed with an empty map, so its own destructor finds nothing to
  // do and the depth of the tree never reaches the call stack.
  for (auto& [folded, subkey] : Subkeys) pending.push_back(std::move(subkey));
  Subkeys.clear();
  while (!pending.empty()) {
    std::unique_ptr<RegKey> key = std::move(pending.back());
    pending.pop_back();
    for (auto& [folded, subkey] : key->Subkeys) pending.push_back(std::move(subkey));
    key->Subkeys.clear();
  }
}

// FValueIndex maps each folded name to the value's position in FValues.
const RegValue* RegKey::Value(const std::string& name) const {
  auto it = FValueIndex.find(FoldForLookup(name));
  return it == FValueIndex.end() ? nullptr : &FValues[it->second];
}

RegValue* RegKey::Value(const std::string& name) {
  return const_cast<RegValue*>(static_cast<const RegKey*>(this)->Value(name));
}

// A new name is appended and indexed at the end. A name that folds to an existing one replaces
// that value in place, keeping its position and taking the new spelling.
void RegKey::SetValue(RegValue value) {
  auto [it, added] = FValueIndex.try_emplace(FoldForLookup(value.Name), FValues.size());
  if (added)
    FValues.push_back(std::move(value));
  else
    FValues[it->second] = std::move(value);
}

// Erasing from the vector shifts later values down, so every index above the removed one drops by
// one: with values at 0, 1 and 2, removing 1 moves the third value to 1.
bool RegKey::RemoveValue(const std::string& name) {
  auto it = FValueIndex.find(FoldForLookup(name));
  if (it == FValueIndex.end()) return false;
  const size_t place = it->second;
  FValueIndex.erase(it);
  FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(place));
  for (auto& [folded, index] : FValueIndex)
    if (index > place) --index;
  return true;
}

// Refused when oldName is missing or newName belongs to another value; a rename that changes only
// letter case is allowed. The value keeps its position, so the order of the values stays the same.
bool RegKey::RenameValue(const std::string& oldName, const std::string& newName) {
  auto it = FValueIndex.find(RegFoldName(oldName));
  if (it == FValueIndex.end() || (Value(newName) != nullptr && RegFoldName(oldName) != RegFoldName(newName)))
    return false;
  const size_t place = it->second;
  FValueIndex.erase(it);
  FValueIndex[RegFoldName(newName)] = place;
  FValues[place].Name = newName;
  return true;
}

RegKey* RegKey::Find(const std::vector<std::string>& path) {
  return const_cast<RegKey*>(static_cast<const RegKey*>(this)->Find(path));
}

// An empty path gives this key; the walk stops at the first missing name.
const RegKey* RegKey::Find(const std::vector<std::string>& path) const {
  const RegKey* key = this;
  for (const std::string& name : path)
    if ((key = key->Subkey(name)) == nullptr) return nullptr;
  return key;
}

// An explicit stack copies the tree level by level without recursion. Values, their index and the
// folded map keys are copied as they are, and the top key keeps its Name, which MoveKey then
// overwrites.
std::unique_ptr<RegKey> RegKey::Clone() const {
  auto copy = std::make_unique<RegKey>();
  std::vector<std::pair<const RegKey*, RegKey*>> pending{{this, copy.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    to->Name = from->Name;
    to->FValues = from->FValues;
    to->FValueIndex = from->FValueIndex;
    for (const auto& [folded, subkey] : from->Subkeys) {
      auto& slot = to->Subkeys[folded];
      slot = std::make_unique<RegKey>();
      pending.push_back({subkey.get(), slot.get()});
    }
  }
  return copy;
}

// --- Text format ---------------------------------------------------------------------------------

RegParseResult ParseRegistryText(const std::string& text, const std::string& fileName) {
  // Reading never stops at bad input: each bad line is skipped and the first one is recorded, so
  // as much of a damaged file as possible is kept.
  RegParseResult result;
  result.Root = std::make_unique<RegKey>();
  // Values that come before the first header belong to no key and count as damage.
  RegKey* current = nullptr;
  bool ended = false;
  // Only the first damaged line is recorded.
  auto damage = [&](int lineNumber) {
    if (!result.Damaged) result.DamagedLine = lineNumber;
    result.Damaged = true;
  };

  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (lineNumber == 1) {
      std::string_view header(kHeader);
      if (line.size() > header.size() + 1 && line.substr(0, header.size()) == header &&
          line[header.size()] == ' ') {
        std::string version(line.substr(header.size() + 1));
        if (version == std::to_string(kVersion)) continue;
        // Allowing fewer than 9 digits keeps std::stoi in range.
        if (version.find_first_not_of("0123456789") == std::string::npos && version.size() < 9 &&
            std::stoi(version) > kVersion)
          throw ERegistryException("The registry file \"" + fileName + "\" was written by a newer version (format " +
                                   version + ")");
      }
      damage(1);  // not our first line: read it as any other line
    }
    // After the trailer, even a comment line counts as damage.
    if (ended) {
      if (!line.empty()) damage(lineNumber);
      continue;
    }
    // Blank lines and lines starting with ';' are comments.
    if (line.empty() || line[0] == ';') continue;
    if (line == kTrailer) {
      ended = true;
      continue;
    }
    if (line[0] == '[') {
      std::optional<std::vector<std::string>> path;
      // A header must end with ']': "[]" names the root, while a lone "[" is malformed.
      if (line.back() == ']') path = ParseKeyPath(line.substr(1, line.size() - 2));
      if (!path) {
        current = nullptr;  // the values below belong to a key we cannot name
        damage(lineNumber);
        continue;
      }
      current = result.Root.get();
      // AddSubkey merges repeated headers into one key, and SetValue lets a later value of the
      // same name replace an earlier one.
      for (const std::string& name : *path) current = &current->AddSubkey(name);
      continue;
    }
    std::optional<RegValue> value = current == nullptr ? std::nullopt : ParseValue(line);
    if (!value) {
      damage(lineNumber);
      continue;
    }
    current->SetValue(std::move(*value));
  }
  // A file without its trailer is damaged even when every line read well; a DamagedLine of 0 then
  // says that no single line is to blame.
  if (!ended) {
    if (!result.Damaged) result.DamagedLine = 0;
    result.Damaged = true;
  }
  return result;
}

// Writes what ParseRegistryText reads back: the header, a comment naming the root, every key, and
// the trailer.
std::string FormatRegistryText(const RegKey& root, const std::string& rootName) {
  std::string out = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  out += "; " + rootName + " of Quillomark. Edit only while no copy of the program runs.\n";
  FormatKeys(root, out);
  out += kTrailer;
  out += "\n";
  return out;
}

// --- RegistryStore -------------------------------------------------------------------------------

RegistryStore::RegistryStore(std::string fileName, std::string rootName)
    : FFileName(std::move(fileName)), FRootName(std::move(rootName)) {}

RegistryStore::~RegistryStore() = default;

// An unknown root handle gives nullptr. Stores are never freed, so a returned pointer stays valid
// for the life of the process. The folder is looked up on each call, and a new folder gives new
// files and stores while the old ones stay in the map.
RegistryStore* RegistryStore::ForRoot(uintptr_t rootKey) {
  const RootInfo* root = std::find_if(std::begin(kRoots), std::end(kRoots),
                                      [rootKey](const RootInfo& info) { return info.key == rootKey; });
  if (root == std::end(kRoots)) return nullptr;
  std::string folder = UserConfigFolder();
  std::lock_guard lock(g_mutex);
  // Every store made this session, by file name; and those of the folder asked last, so that
  // an unchanged folder costs no look-up.
  static std::map<std::string, std::unique_ptr<RegistryStore>> stores;
  static std::string lastFolder;
  static RegistryStore* lastStores[std::size(kRoots)] = {};
  if (folder != lastFolder) {
    lastFolder = std::move(folder);
    std::fill(std::begin(lastStores), std::end(lastStores), nullptr);
  }
  RegistryStore*& cached = lastStores[root - kRoots];
  if (cached == nullptr) {
    // The file is named after the root key, e.g. the folder followed by
    // "HKEY_CURRENT_USER.registry".
    std::string fileName = lastFolder + root->name + ".registry";
    auto& store = stores[fileName];
    if (!store) store = std::make_unique<RegistryStore>(fileName, root->name);
    cached = store.get();
  }
  return cached;
}

void RegistryStore::Load() {
  // The version grows before the old tree is dropped, so no TRegKeyCache keeps a pointer into it.
  ++g_contentVersion;
  // FStamp stays empty on each failure below, so a store that failed never counts as matching its
  // file.
  FStamp.reset();
  FRoot = std::make_unique<RegKey>();
  TFileStamp stamp = GetFileStamp(FFileName);
  // A missing file gives an empty tree, and its stamp is kept so that a file appearing later
  // counts as a change.
  if (!stamp.Exists) {
    FStamp = stamp;
    return;
  }
  std::string text;
  try {
    if (DirectoryExists(FFileName)) throw EFOpenError("Cannot open file \"" + FFileName + "\". It is a folder");
    text = ReadFileBytes(FFileName);
  } catch (const EFileError& e) {
    // An unreadable file, or a folder with that name, makes the store session-only without
    // touching it.
    MakeSessionOnly(TSessionOnly::CannotRead, e.Message);
    return;
  }
  RegParseResult parsed;
  try {
    parsed = ParseRegistryText(text, FFileName);
  } catch (const ERegistryException& e) {
    MakeSessionOnly(TSessionOnly::NewerFormat, e.Message);  // the file stays as it is
    return;
  }
  if (parsed.Damaged) {
    // Keep the damaged file for the user; what could be read is used from now on.
    try {
      WriteFileAtomic(FFileName + ".damaged", text);
      FDamagedCopy = FFileName + ".damaged";
    } catch (const EFileError&) {
    }
  }
  // The readable part replaces the file at the next write, while the copy keeps what could not be
  // read.
  FRoot = std::move(parsed.Root);
  FStamp = stamp;
}

void RegistryStore::MakeSessionOnly(TSessionOnly::TReason reason, const std::string& detail) {
  // The first reason is kept, so SessionOnly reports the earliest failure.
  if (FSessionOnly.Reason == TSessionOnly::None) FSessionOnly = {reason, detail};
  FStamp.reset();
}

RegistryStore::TSessionOnly RegistryStore::SessionOnly() {
  std::lock_guard lock(g_mutex);
  return FSessionOnly;
}

void RegistryStore::Refresh(bool latest) {
  // The caller holds g_mutex. A session-only store never reloads, since memory holds the only copy
  // of its changes.
  if (FSessionOnly.Reason != TSessionOnly::None) return;
  // While a batch holds the lock, no other copy can change the file; otherwise a batch looks at
  // the file once, and its later reads use the content the file had then.
  if (FStamp && (FBatchLock || (!latest && g_batchDepth > 0 && FCheckedInBatch == g_batchNumber))) return;
  if (latest && g_batchDepth > 0) {
    // A batch asks for the latest content to decide on a change: it takes the store as the change
    // would, so that its further checks and changes need not look at the file again.
    try {
      // Moving the batch here ends the batch on any other store, which writes that store and frees
      // its lock.
      TRegistryBatch::MoveTo(this);
      FBatchLock = LockCurrent();
      FCheckedInBatch = g_batchNumber;
      return;
    } catch (const EFileError&) {
      // No lock to be had (a read-only folder): the check looks at the file, the change will fail.
    }
  }
  // The store reloads only when it has no stamp or the file's stamp differs.
  if (!FStamp || GetFileStamp(FFileName) != *FStamp) Load();
  // Marks the store as checked in this batch, so later plain reads in the batch skip the stamp.
  if (g_batchDepth > 0) FCheckedInBatch = g_batchNumber;
}

// The callback runs with g_mutex held, so it must not call into any store, and it must not keep
// references into the tree, which a later reload replaces.
void RegistryStore::Read(const std::function<void(const RegKey& root)>& read) {
  std::lock_guard lock(g_mutex);
  Refresh(false);
  read(*FRoot);
}

// The cache holds the key found for `path` at one content version and is reused while the version
// is unchanged, which saves the walk. It belongs to that one path: a different path at the same
// version would get the old key. A missing key reaches the callback as nullptr.
void RegistryStore::ReadKey(const std::vector<std::string>& path, TRegKeyCache& cache, bool latest,
                            const std::function<void(const RegKey* key)>& read) {
  std::lock_guard lock(g_mutex);
  Refresh(latest);
  if (cache.Version != g_contentVersion) cache = {FRoot->Find(path), g_contentVersion};
  read(cache.Key);
}

std::unique_ptr<RegistryFileLock> RegistryStore::LockCurrent() {
  // The folder is created first so that the lock file can be created. The lock is held for as long
  // as the returned pointer lives, and failures throw EFileError.
  ForceDirectories(ExtractFilePath(FFileName));
  auto lock = std::make_unique<RegistryFileLock>(FFileName + ".lock");
  // Start from the file as it is now: another process may have changed it a moment ago. Every
  // writer replaces the file (a new inode), so an unchanged stamp means the content in memory is
  // the file's.
  if (!FStamp || GetFileStamp(FFileName) != *FStamp) Load();
  // Only one writer holds the lock: temporary files beside the store are left by a writer
  // that was killed.
  if (FSessionOnly.Reason == TSessionOnly::None) RemoveLeftoverTempFiles(FFileName);
  return lock;
}

void RegistryStore::WriteContent() {
  try {
    WriteFileAtomic(FFileName, FormatRegistryText(*FRoot, FRootName));
  } catch (const EFileError& e) {
    MakeSessionOnly(TSessionOnly::CannotWrite, e.Message);  // the change stays in memory
    return;
  }
  // Recording the stamp of this write keeps the next Refresh from reloading it.
  FStamp = GetFileStamp(FFileName);
}

// Outside a batch, the lock lasts only for this call and the file is written at once; inside a
// batch, the lock stays in FBatchLock and the write waits for EndBatch. False means the reload
// under the lock made the store session-only, so Modify applies the change in memory; true also
// covers a callback that reported no change.
bool RegistryStore::WriteThrough(const std::function<bool(RegKey& root)>& change) {
  std::unique_ptr<RegistryFileLock> lock;
  if (g_batchDepth > 0) {
    TRegistryBatch::MoveTo(this);
    if (!FBatchLock) FBatchLock = LockCurrent();
  } else {
    lock = LockCurrent();
  }
  if (FSessionOnly.Reason != TSessionOnly::None) return false;
  try {
    if (!change(*FRoot)) return true;
  } catch (...) {
    // Outside a batch, the dropped stamp makes the next access reload the file, which discards a
    // half-done change.
    if (!FBatchLock) FStamp.reset();  // the content in memory may differ from the file now
    throw;
  }
  if (FBatchLock)
    FBatchChanged = true;
  else
    WriteContent();
  return true;
}

// Called from MoveTo with g_mutex held. It writes once for all of the batch's changes, unless the
// store has become session-only, and then releases the file lock.
void RegistryStore::EndBatch() {
  if (FBatchChanged && FSessionOnly.Reason == TSessionOnly::None) WriteContent();
  FBatchChanged = false;
  FBatchLock.reset();
}

// --- TRegistryBatch ------------------------------------------------------------------------------

TRegistryBatch::TRegistryBatch() {
  std::lock_guard lock(g_mutex);
  // Only the outermost batch takes a new number, so nested batches share it and an FCheckedInBatch
  // left by an earlier batch never matches.
  if (g_batchDepth++ == 0) ++g_batchNumber;
}

TRegistryBatch::~TRegistryBatch() {
  std::lock_guard lock(g_mutex);
  // Leaving the outermost batch writes and unlocks the store it holds.
  if (--g_batchDepth == 0) MoveTo(nullptr);
}

// A batch holds at most one store: moving to another ends the batch on the current one, so a batch
// that alternates between stores writes each store every time it leaves it. The caller holds
// g_mutex.
void TRegistryBatch::MoveTo(RegistryStore* next) {
  if (g_batchStore == next) return;
  if (g_batchStore) g_batchStore->EndBatch();
  g_batchStore = next;
}

void RegistryStore::Modify(const std::function<bool(RegKey& root)>& change) {
  std::lock_guard lock(g_mutex);
  ++g_contentVersion;  // the change may remove or move any key
  // An EFileError, for example from taking the lock, makes the store session-only, and the change
  // is then made in memory only.
  if (FSessionOnly.Reason == TSessionOnly::None) {
    try {
      if (WriteThrough(change)) return;
    } catch (const EFileError& e) {
      MakeSessionOnly(TSessionOnly::CannotWrite, e.Message);
    }
  }
  // The store cannot be saved: the change lives in memory for the rest of the session.
  if (!FRoot) FRoot = std::make_unique<RegKey>();
  change(*FRoot);
}
