/*
 * Reads and writes one extension's association in the registry store: the extension key names a
 * program id, whose keys hold the type name, icon, open command and extra verbs. ReadFrom and
 * WriteTo take the extension key's place as an argument, so one code path serves both the live key
 * and a copy under a backup path. SaveToKey and RestoreFromKey copy between those two places.
 * SaveToFile and LoadFromFile keep the fields as one fixed record of length-prefixed strings.
 */
#include "shell/preferences/file_association.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/registry.h"
#include "platform/string_list.h"

namespace {

constexpr int kFieldSize = 256;
// Six fields, each a length byte plus up to 255 characters, and three single bytes: 6 × 256 + 3 =
// 1539, at the offsets SaveToFile uses.
constexpr int kRecordSize = 1539;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The open command for `program`, quoted so that a document path with blanks stays one argument.
std::string QuotedOpen(const std::string& program) { return "\"" + program + "\" \"%1\""; }

// "verb|command," pairs; a piece without "|" belongs to the previous command (its own ",").
std::vector<std::pair<std::string, std::string>> SplitVerbs(const std::string& list) {
  std::vector<std::pair<std::string, std::string>> verbs;
  size_t start = 0;
  while (start < list.size()) {
    size_t comma = list.find(',', start);
    std::string piece = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t bar = piece.find('|');
    // For "Print|p.exe /x,/y,Edit|e.exe," the pieces give Print → "p.exe /x,/y" and Edit →
    // "e.exe"; a piece without a bar that comes before any verb is dropped.
    if (bar != std::string::npos)
      verbs.emplace_back(piece.substr(0, bar), piece.substr(bar + 1));
    else if (!verbs.empty())
      verbs.back().second += "," + piece;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return verbs;
}

void PutShort(std::vector<char>& rec, int offset, const std::string& s, const char* field) {
  // The length must fit in the one length byte, so longer text throws rather than being cut.
  if (s.size() > 255) throw Exception(std::string(field) + " is longer than 255 characters");
  rec[offset] = char(s.size());
  std::memcpy(rec.data() + offset + 1, s.data(), s.size());
}

std::string GetShort(const std::vector<char>& rec, int offset) {
  // The length byte is read unsigned so that lengths of 128 to 255 do not turn negative.
  return std::string(rec.data() + offset + 1, size_t(static_cast<unsigned char>(rec[offset])));
}

}  // namespace

std::string CommandProgram(const std::string& Command) {
  if (!Command.empty() && Command[0] == '"') {
    size_t close = Command.find('"', 1);
    return Command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  // For C:\Tools\Edit.exe /n %1 the upper-case copy finds ".EXE" at 13, so the program is
  // C:\Tools\Edit.exe.
  size_t exe = Upper(Command).find(".EXE");
  if (exe != std::string::npos) return Command.substr(0, exe + 4);
  return Command.substr(0, Command.find(' '));
}

TFileAssociation::TFileAssociation(TComponent* AOwner) : TComponent(AOwner) {}

void TFileAssociation::SetExtension(const std::string& Value) {
  FExtension = !Value.empty() && Value[0] != '.' ? "." + Value : Value;
  ReadAssociation();
}

std::string TFileAssociation::OpenVerb() const {
  std::string ext = Upper(FExtension);
  return ext == ".BAT" || ext == ".EXE" || ext == ".COM" || ext == ".PIF" ? "Edit" : "Open";
}

bool TFileAssociation::ReadAssociation() { return ReadFrom(FExtension); }

bool TFileAssociation::ReadFrom(const std::string& ExtKey) {
  // Cleared first so that a failed or partial read leaves nothing of the previous extension.
  KeyName = TypeName = IconPath = PathToApp = ShellCommands = "";
  ShowInNew = QuickView = false;
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (ExtKey.empty() || !reg.OpenKeyReadOnly("\\" + ExtKey)) return false;
  KeyName = reg.ReadString("");
  ShowInNew = reg.KeyExists("\\" + ExtKey + "\\ShellNew");
  // An extension key without a program id still counts: the answer is true, with only ShowInNew
  // read.
  if (KeyName.empty()) return true;
  std::string key = "\\" + KeyName;
  if (reg.OpenKeyReadOnly(key)) TypeName = reg.ReadString("");
  if (reg.OpenKeyReadOnly(key + "\\DefaultIcon")) IconPath = reg.ReadString("");
  QuickView = reg.KeyExists(key + "\\QuickView");
  if (reg.OpenKeyReadOnly(key + "\\Shell\\" + OpenVerb() + "\\Command"))
    PathToApp = CommandProgram(reg.ReadString(""));
  if (reg.OpenKeyReadOnly(key + "\\Shell")) {
    TStringList verbs;
    reg.GetKeyNames(verbs);
    for (int i = 0; i < verbs.Count(); ++i) {
      // The open verb is PathToApp's; listing it again would overwrite it on writing.
      if (Upper(verbs[i]) == "OPEN" || Upper(verbs[i]) == Upper(OpenVerb())) continue;
      std::string command;
      if (reg.OpenKeyReadOnly(key + "\\Shell\\" + verbs[i] + "\\Command")) command = reg.ReadString("");
      // A verb without a Command key is kept with an empty command; each pair ends in ",", the
      // form SplitVerbs takes apart.
      ShellCommands += verbs[i] + "|" + command + ",";
    }
  }
  return true;
}

bool TFileAssociation::WriteAssociation() {
  if (PathToApp.empty() || !FileExists(PathToApp)) return false;
  WriteTo(FExtension);
  return true;
}

void TFileAssociation::WriteTo(const std::string& ExtKey) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  reg.OpenKey("\\" + ExtKey, true);
  reg.WriteString("", KeyName);
  if (ShowInNew && reg.OpenKey("\\" + ExtKey + "\\ShellNew", true)) reg.WriteString("Nullfile", "");
  // Without a program id, only the extension key and its ShellNew are written.
  if (KeyName.empty()) return;
  std::string key = "\\" + KeyName;
  reg.OpenKey(key, true);
  reg.WriteString("", TypeName);
  reg.OpenKey(key + "\\DefaultIcon", true);
  reg.WriteString("", IconPath);
  reg.OpenKey(key + "\\shell\\" + OpenVerb() + "\\command", true);
  // Reading keeps only the program path, so the full command is rebuilt here: C:\Q\q.exe becomes
  // "C:\Q\q.exe" "%1".
  reg.WriteString("", QuotedOpen(PathToApp));
  if (QuickView) reg.CreateKey(key + "\\QuickView");
  for (const auto& [verb, command] : SplitVerbs(ShellCommands)) {
    // A command read back already names the document; only a bare one gets it added.
    std::string line = command;
    if (command.find("%1") == std::string::npos) {
      if (ParamPos == ppBefore) {
        line = command + " \"%1\"";
      } else {
        // ppAfter puts the document right after the program, past its closing quote: for
        // "C:\P\x.exe" /p, rest is 1 + 10 + 1 = 12, and the line becomes "C:\P\x.exe" "%1" /p.
        std::string program = CommandProgram(command);
        size_t rest = command.find(program) + program.size() + (command[0] == '"' ? 1 : 0);
        line = command.substr(0, rest) + " \"%1\"" + command.substr(rest);
      }
    }
    reg.OpenKey(key + "\\shell\\" + verb + "\\command", true);
    reg.WriteString("", line);
  }
}

void TFileAssociation::SaveToFile(const std::string& FileName) {
  std::vector<char> rec(kRecordSize, 0);
  PutShort(rec, 0, KeyName, "KeyName");
  PutShort(rec, 256, FExtension, "Extension");
  PutShort(rec, 512, IconPath, "IconPath");
  PutShort(rec, 768, TypeName, "TypeName");
  rec[1024] = ShowInNew ? 1 : 0;
  PutShort(rec, 1025, PathToApp, "PathToApp");
  PutShort(rec, 1281, ShellCommands, "ShellCommands");
  rec[1537] = char(ParamPos);
  rec[1538] = QuickView ? 1 : 0;
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(rec.data(), kRecordSize);
  if (!out) throw Exception("Could not write " + FileName);
}

void TFileAssociation::LoadFromFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::vector<char> rec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file yields an empty vector, so every size other than exactly 1539 is refused before
  // any field changes.
  if (!in.is_open() || rec.size() != size_t(kRecordSize)) {
    MessageDlg("Could not open " + FileName, mtError, mbOK);
    return;
  }
  FExtension = GetShort(rec, 256);
  KeyName = GetShort(rec, 0);
  IconPath = GetShort(rec, 512);
  TypeName = GetShort(rec, 768);
  ShowInNew = rec[1024] != 0;
  PathToApp = GetShort(rec, 1025);
  ShellCommands = GetShort(rec, 1281);
  ParamPos = rec[1537] ? ppAfter : ppBefore;
  QuickView = rec[1538] != 0;
  // The loaded record goes straight to the live keys; whether that succeeds or not,
  // ReadAssociation then replaces the fields with what the registry holds.
  if (!WriteAssociation())
    MessageDlg("Could not restore the association of " + FExtension + ": " + PathToApp + " does not exist",
               mtError, mbOK);
  ReadAssociation();
}

bool TFileAssociation::SaveToKey(const std::string& Path) {
  if (!ReadAssociation()) return false;
  // Only the extension key lands under Path; the program id's keys are written back in place with
  // the values just read.
  WriteTo(Path + "\\" + FExtension);
  return true;
}

bool TFileAssociation::RestoreFromKey(const std::string& Path) {
  // With no copy under Path, the fields are re-read from the live association.
  if (!ReadFrom(Path + "\\" + FExtension)) {
    ReadAssociation();
    return false;
  }
  WriteTo(FExtension);
  return ReadAssociation();
}
