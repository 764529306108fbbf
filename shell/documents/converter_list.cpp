/*
 * Keeps two lists of formats, imports and exports, whose objects are TConverterRec records owned
 * by records_. Load fills the lists with the built-in entries, then with the converters listed in
 * the registry, and the lookup methods search them by name, class, extension, number or code page.
 * Import and Export each load the record's library through Initialise and refuse to run while
 * another conversion is running. The converter callbacks take no context, so an export reaches its
 * state through a thread_local pointer, while an import runs in TImportThread and the interface
 * thread polls it. Export writes a temporary file and renames it over the target only on success.
 */
#include "shell/documents/converter_list.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/streams.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "shell/documents/import_thread.h"
#include "shell/documents/plain_text.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_lines.h"

namespace {

// Only ASCII A to Z are lowered, so bytes of other code pages stay as they are.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// Only ASCII letters match regardless of case: "TXT" equals "txt", but other letters must be
// identical.
bool SameTextAscii(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

// Only single spaces separate tokens, and runs of spaces give no empty tokens: "bak  ~*" gives
// "bak" and "~*". Tabs stay inside tokens.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    // The last token has no space after it, so find returns npos; min clamps that to the size,
    // substr takes the rest and the loop ends.
    const size_t end = std::min(text.find(' ', start), text.size());
    tokens.push_back(text.substr(start, end - start));
    pos = end;
  }
  return tokens;
}

// The export of the running conversion: the input callback has no context argument.
struct TExportState {
  // The whole RTF of the document.
  const std::string* Rtf = nullptr;
  // How many bytes of Rtf have already been handed to the converter.
  size_t Position = 0;
  // The converter's transfer buffer that ExportInput fills.
  char* Buffer = nullptr;
};
// Export sets this just before RtfToForeign and clears it right after, so ExportInput sees only
// the export running on its own thread.
thread_local TExportState* currentExport = nullptr;

// The converter calls this for each chunk: it copies the next bytes into the buffer and returns
// how many it copied, so 0 means the RTF is used up. With no export running it returns -8.
long ExportInput(long /*reserved*/, long /*percent*/) {
  TExportState* state = currentExport;
  if (!state || !state->Buffer) return -8;
  // With N bytes left and N smaller than the buffer, one call hands over all N and the next call
  // returns 0.
  const size_t n = std::min<size_t>(QM_CONV_BUFFER_SIZE, state->Rtf->size() - state->Position);
  std::copy_n(state->Rtf->data() + state->Position, n, state->Buffer);
  state->Position += n;
  return long(n);
}

// The hourglass for the time of a conversion.
class TBusyCursor {
public:
  // Screen can be null, for example with no interface, so the cursor is changed only when it
  // exists.
  TBusyCursor() {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  // The destructor runs on every way out of Import or Export, exceptions included, so the
  // hourglass never stays on.
  ~TBusyCursor() {
    if (Screen) Screen->SetCursor(crDefault);
  }
};

// Marks a conversion as running; a second one at the same time is refused.
class TRunningGuard {
public:
  // The check throws before the flag is set. A refused guard never finishes construction, so its
  // destructor never runs and the flag of the conversion already running stays set.
  explicit TRunningGuard(bool& running) : running_(running) {
    if (running_) throw EInvalidOperation("A text converter is already running");
    running_ = true;
  }
  // Clears the flag on every way out of Import or Export, exceptions included.
  ~TRunningGuard() { running_ = false; }

private:
  bool& running_;
};

// A free name beside `fileName` for the converter to write before it replaces the file.
std::string TemporaryName(const std::string& fileName) {
  // The counter is atomic, so calls on different threads get different numbers. The process id
  // keeps the names of separate processes apart.
  static std::atomic<unsigned> counter{0};
  // For a file a.doc this gives a name like ".a.doc.1234.0.tmp" in the same folder.
  return ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + "." +
         std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}

}  // namespace

// Only whole tokens match: with Extensions "txt asc", "TXT" matches but "tx" does not. A token
// such as "~*" is compared as plain text, not as a wildcard.
bool TConverterRec::HasExtension(const std::string& ext) const {
  for (const std::string& token : Tokens(Extensions))
    if (SameTextAscii(token, ext)) return true;
  return false;
}

TConverterList::TConverterList() = default;
TConverterList::~TConverterList() = default;

// Number is the list's count plus one, so each list is numbered from 1 in the order of adding.
// records_ owns the record and the list holds only a raw pointer to it, so the record lives until
// the next Load or until this object is destroyed.
TConverterRec* TConverterList::Add(bool import, std::string cls, std::string name,
                                   std::string extensions, std::string defaultExt, bool builtIn) {
  auto record = std::make_unique<TConverterRec>();
  TStringList& list = import ? imports_ : exports_;
  record->Number = list.Count() + 1;
  record->Class = std::move(cls);
  record->Name = std::move(name);
  record->Extensions = std::move(extensions);
  record->DefaultExt = std::move(defaultExt);
  record->BuiltIn = builtIn;
  list.AddObject(record->Name, record.get());
  records_.push_back(std::move(record));
  return records_.back().get();
}

// Each subkey under the import or export key becomes a record. Its Path value becomes Class, and
// the first token of Extensions becomes DefaultExt, or "" when there is none.
void TConverterList::AddInstalled(bool import) {
  const std::string base = import ? ImportConvertersKey : ExportConvertersKey;
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // Without the key there are no installed converters to add.
  if (!registry.OpenKeyReadOnly(base)) return;
  TStringList keys;
  registry.GetKeyNames(keys);
  for (int i = 0; i < keys.Count(); ++i) {
    // The leading backslash starts the path at the root key instead of at the key opened last.
    if (!registry.OpenKeyReadOnly("\\" + base + "\\" + keys[i])) continue;
    std::string path, name, extensions;
    try {
      path = registry.ReadString("Path");
      name = registry.ReadString("Name");
      extensions = registry.ReadString("Extensions");
    } catch (const ERegistryException&) {
      continue;  // an entry with values of the wrong type is no usable converter
    }
    // Without a path there is no library to load, so the entry is skipped.
    if (path.empty()) continue;
    const std::vector<std::string> tokens = Tokens(extensions);
    Add(import, path, name, extensions, tokens.empty() ? "" : tokens[0], false);
  }
}

// The library is unloaded first, then the lists are cleared before records_ is, so no list holds a
// pointer to a freed record. The built-in entries come first and get the low numbers: imports 1 to
// 6 with All Files 1 and RTF 6, then the installed converters.
void TConverterList::Load() {
  library_.Unload();
  imports_.Clear();
  exports_.Clear();
  records_.clear();

  // An empty Class makes Initialise refuse this entry. Its extension "*" gives the filter pattern
  // "*.*".
  Add(true, "", "All Files", "*", "", true);
  Add(true, "TXT", "Plain Text", "txt asc me 1st now diz nfo", "txt", true);
  Add(true, "TXT", "Source Files", "ini inf bat qg c cpp h pas pl cgi dpr", "", true);
  Add(true, "TXT", "HTML as Text", "shtml shtm inc html htm htx asp xml", "html", true);
  Add(true, "TXT", "Backup Files", "bak ~*", "", true);
  Add(true, "RTF", "Rich Text Format", "rtf", "rtf", true);
  AddInstalled(true);

  // Plain text in each encoding the program writes: UTF-8 first, this platform's own.
  for (unsigned codePage : {65001u, 1251u, 866u, 28595u, 20866u, 10007u, 1200u})
    Add(false, "TXT", "Plain Text (" + EncodingName(codePage) + ")", "*", "txt", true)->CodePage = codePage;
  // This entry follows the seven plain text exports, so it gets number 8.
  Add(false, "RTF", "Rich Text Format", "rtf", "rtf", true);
  AddInstalled(false);
}

// A record "Plain Text" with "txt asc" gives "Plain Text|*.txt;*.asc", and the records are joined
// with "|". A record with no extensions gives "Name|" with an empty pattern.
std::string TConverterList::BuildFilter(bool import,
                                        const std::function<std::string(const TConverterRec&)>& shownName) const {
  const TStringList& list = Formats(import);
  std::string filter;
  for (int i = 0; i < list.Count(); ++i) {
    const auto* record = static_cast<const TConverterRec*>(list.Objects(i));
    std::string patterns;
    for (const std::string& ext : Tokens(record->Extensions))
      patterns += (patterns.empty() ? "*." : ";*.") + ext;
    if (!filter.empty()) filter += '|';
    // When shownName is given it replaces the record's Name in the filter.
    filter += (shownName ? shownName(*record) : record->Name) + "|" + patterns;
  }
  return filter;
}

// The appended entries keep the list order, and `list` is not cleared first.
void TConverterList::GetConverters(bool import, const std::string& ext, TStrings& list) const {
  std::string key = ext;
  if (!key.empty() && key[0] == '.') key.erase(0, 1);
  // All leading tildes are dropped, and an extension made only of tildes becomes "". So ".~bak"
  // becomes "bak", and "~.txt" becomes ".txt" and then "txt" on the next line.
  key.erase(0, key.find_first_not_of('~') == std::string::npos ? key.size() : key.find_first_not_of('~'));
  if (!key.empty() && key[0] == '.') key.erase(0, 1);
  const TStringList& formats = Formats(import);
  for (int i = 0; i < formats.Count(); ++i) {
    auto* record = static_cast<TConverterRec*>(formats.Objects(i));
    // The test is on the original ext, not on key. "" gives every record, while "~" gives an empty
    // key that no token equals, so it gives none.
    if (ext.empty() || record->HasExtension(key)) list.AddObject(record->Name, record);
  }
}

// The first record that claims an extension keeps it, so an installed converter cannot take "html"
// from "HTML as Text". The results are appended to `list`.
void TConverterList::GetExtensions(bool import, TStrings& list) const {
  const TStringList& formats = Formats(import);
  for (int i = 0; i < formats.Count(); ++i) {
    auto* record = static_cast<TConverterRec*>(formats.Objects(i));
    for (const std::string& ext : Tokens(record->Extensions)) {
      const std::string pattern = "*." + AnsiLowerCase(ext);
      if (list.IndexOf(pattern) < 0) list.AddObject(pattern, record);
    }
  }
}

// ".rtf" and "rtf" both find the RTF record. An installed converter's class is its library path,
// so only that exact path finds it.
TConverterRec* TConverterList::FindByClass(bool import, const std::string& cls) const {
  const std::string wanted = !cls.empty() && cls[0] == '.' ? cls.substr(1) : cls;
  const TStringList& formats = Formats(import);
  for (int i = 0; i < formats.Count(); ++i) {
    auto* record = static_cast<TConverterRec*>(formats.Objects(i));
    if (SameTextAscii(record->Class, wanted)) return record;
  }
  return nullptr;
}

// Only records of class exactly "TXT" are searched, and the first one with the code page wins.
TConverterRec* TConverterList::FindTextExport(unsigned codePage) const {
  for (int i = 0; i < exports_.Count(); ++i) {
    auto* record = static_cast<TConverterRec*>(exports_.Objects(i));
    if (record->Class == "TXT" && record->CodePage == codePage) return record;
  }
  return nullptr;
}

// A number is a position plus one only because Add numbers records by count. 0, a negative number
// or one past the end gives nullptr. Only the import list is searched.
TConverterRec* TConverterList::FindByNumber(int number) const {
  if (number < 1 || number > imports_.Count()) return nullptr;
  return static_cast<TConverterRec*>(imports_.Objects(number - 1));
}

// For example, the import "Plain Text" matches no export name, since those read "Plain Text
// (...)". It then matches by class the first TXT export, the UTF-8 one. "All Files" fails all
// three tests and gets RTF.
TConverterRec* TConverterList::FindExport(const TConverterRec* format) const {
  if (!format) return nullptr;
  auto find = [this](auto match) -> TConverterRec* {
    for (int i = 0; i < exports_.Count(); ++i) {
      auto* record = static_cast<TConverterRec*>(exports_.Objects(i));
      if (match(*record)) return record;
    }
    return nullptr;
  };
  if (auto* r = find([&](const TConverterRec& e) { return e.Name == format->Name; })) return r;
  if (auto* r = find([&](const TConverterRec& e) { return e.Class == format->Class; })) return r;
  if (auto* r = find([&](const TConverterRec& e) {
        // Empty names are excluded because an empty string is found in any string.
        return !e.Name.empty() && !format->Name.empty() &&
               (e.Name.find(format->Name) != std::string::npos ||
                format->Name.find(e.Name) != std::string::npos);
      }))
    return r;
  // This is nullptr only when the export list has no RTF record, as before Load.
  return FindByClass(false, "RTF");
}

// All Files has an empty Class and is refused before any library is loaded. InitConverter gets the
// upper-cased program name, or an empty one without Application. Any non-zero answer counts as
// success.
bool TConverterList::Initialise(const TConverterRec& format) {
  if (format.Class.empty()) return false;
  library_.Load(format.Class);
  if (!library_.InitConverter) return false;
  const std::string program = AnsiUpperCase(Application ? Application->ExeName() : std::string());
  return library_.InitConverter(0, program.c_str()) != 0;
}

int TConverterList::Import(const std::string& fileName, const TConverterRec& format, TRichEditW& editor) {
  TRunningGuard running(running_);
  // Cleared so that LastError only reports this import.
  lastError_.clear();
  if (!Initialise(format)) {
    ShowMessage("Please report: InitConverter failed");
    return -1;
  }
  {
    // The blocks in this scope are released before the worker starts. A missing IsFormatCorrect
    // counts the same as a file it does not recognise.
    TConvBlock file = ConverterFileName(fileName);
    TConvBlock description = TConvBlock::Text({});
    if (!library_.IsFormatCorrect || library_.IsFormatCorrect(file.Get(), description.Get()) == 0) return -1;
  }

  TBusyCursor busy;
  // The thread's destructor joins it, so every return below waits for the worker to end before the
  // library can be loaded again.
  TImportThread thread(fileName, library_.ForeignToRtf, library_.FetchError);
  thread.Resume();
  // The progress display follows the converter and its Stop ends the import.
  bool stopped = false;
  // The handler gets the converter's percent. Its first true answer stops the thread, and the
  // stopped flag ignores later true answers.
  auto report = [&] {
    if (OnImportProgress && OnImportProgress(nullptr, thread.Percent()) && !stopped) {
      stopped = true;
      thread.Stop();
    }
  };
  // The loop polls every 10 ms. Without a handler, ProcessMessages keeps the interface answering;
  // with one, the handler pumps the messages.
  while (!thread.WaitFor(std::chrono::milliseconds(10))) {
    if (OnImportProgress) report();
    else if (Application) Application->ProcessMessages();
  }
  // After a success the handler hears the final percent once more, and a true answer even now
  // discards the RTF.
  if (thread.Result() == 1) report();
  // Stopping makes the converter fail, and that is still answered 0, not -2.
  if (stopped) return 0;
  if (thread.Result() != 1) {
    lastError_ = thread.ErrorText();
    return -2;
  }
  // The editor is switched to RTF input before loading, so the stream is read as RTF, not shown as
  // text.
  TStringStream stream(thread.Rtf());
  editor.SetInputFormat(ifRTF);
  editor.SetOutputFormat(ofRTF);
  editor.SetPlainText(false);
  editor.Lines()->LoadFromStream(stream);
  return 1;
}

bool TConverterList::Export(const std::string& fileName, const TConverterRec& format, TRichEditW& editor) {
  TRunningGuard running(running_);
  if (!Initialise(format)) {
    ShowMessage("Converter cannot be initialized. Could be a bad converter or system is low on resources.");
    return false;
  }
  TBusyCursor busy;
  // This is checked after Initialise, so a library without an export entry point is reported as
  // unable to export.
  if (!library_.RtfToForeign) {
    ShowMessage("Could not export document.");
    return false;
  }
  TStringStream stream;
  editor.SetOutputFormat(ofRTF);
  // The output format is set before saving so that the stream holds RTF.
  editor.Lines()->SaveToStream(stream);
  const std::string& rtf = stream.DataString();

  // The converter writes a new file beside the old one, which is replaced only when complete.
  const std::string temporary = TemporaryName(fileName);
  TConvBlock file = ConverterFileName(temporary);
  TConvBlock buffer(QM_CONV_BUFFER_SIZE);
  TConvBlock className = TConvBlock::Text({});
  // ExportInput reads the RTF from position 0 into this block's memory.
  TExportState state{&rtf, 0, buffer.Data()};
  currentExport = &state;
  const long error = library_.RtfToForeign(file.Get(), nullptr, buffer.Get(), className.Get(), &ExportInput);
  currentExport = nullptr;
  // Success needs error 0, an existing temporary file and a working rename. Otherwise the
  // temporary file is removed and the old file stays unchanged.
  if (error == 0 && FileExists(temporary) && RenameFile(temporary, fileName)) return true;
  DeleteFile(temporary);
  return false;
}
