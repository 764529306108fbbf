/*
 * Reads a word dictionary made of a fixed-size header file and a data file of fixed-length records
 * grouped by word length. A packed ".qdp" copy is unpacked first when it is newer than the data
 * file. The constructor reads the header and resolves the data file beside it. It then unpacks or
 * discards the packed file, and CheckFiles records any damage, which keeps the dictionary
 * disabled. Open must run before FindWord: it opens the data stream, and Group reads each length's
 * records lazily into a per-length cache that Close drops. FindWord binary-searches one group in
 * locale order, then resolves case among neighbouring records with MatchesStoredCase.
 */
#include "proofing/dictionary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/locale_names.h"
#include "platform/streams.h"
#include "textcore/interface_hooks.h"

namespace {

constexpr const char* kUnpackedSuffix = ".part";

// Builds the low-space question that Unpack shows; both sizes arrive already as whole megabytes.
std::string FormatLowSpace(const std::string& Drive, int64_t NeededMb, int64_t FreeMb) {
  return InterfaceMessage("SpellLowSpace", "Drive %s is low on space. You need at least %s MB and you only have %s",
                          {Drive, std::to_string(NeededMb), std::to_string(FreeMb)});
}

// Free bytes on the file system of `Folder`; -1 when unknown.
int64_t FreeSpace(const std::string& Folder) {
  // The error_code overload means a missing folder or an unsupported file system gives -1 instead
  // of throwing, and Unpack then skips its space check.
  std::error_code error;
  const auto info = std::filesystem::space(NativePath(Folder), error);
  return error ? -1 : static_cast<int64_t>(info.available);
}

// Best effort: when the source time cannot be read, or setting it fails, the target keeps its own
// time.
void CopyFileTime(const std::string& From, const std::string& To) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(NativePath(From), error);
  if (!error) std::filesystem::last_write_time(NativePath(To), time, error);
}

// The header's data file name names a file beside the header: no folder part, not "." or "..".
bool IsPlainDataName(const std::string& Name) {
  // For example "en" passes while "sub/en" and "" fail, because the name is appended straight to
  // the header's folder.
  return !Name.empty() && Name != "." && Name != ".." && Name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// Accepts Word when it is Stored itself, Stored with its first letter capitalised, or Stored
// entirely in capitals. So a stored "london" accepts "London" and "LONDON", while a stored
// "London" rejects "london". Lengths must match because the comparison goes letter by letter.
bool MatchesStoredCase(std::string_view Word, std::string_view Stored) {
  if (Word == Stored) return true;
  if (Stored.empty() || Word.size() != Stored.size()) return false;
  const auto upper = [](char Ch) { return static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(Ch))); };
  if (Word[0] == upper(Stored[0]) && Word.substr(1) == Stored.substr(1)) return true;
  for (size_t i = 0; i < Word.size(); ++i)
    if (Word[i] != upper(Stored[i])) return false;
  return true;
}

TQDictionary::TQDictionary(const std::string& HeaderFileName, IUnpackView* View)
    : FHeaderFileName(HeaderFileName), FView(View) {
  FPackedFileName = ChangeFileExt(HeaderFileName, ".qdp");
  // When the header file does not exist, the full size is assumed, so CheckFiles does not report
  // it as cut short; the header bytes are then left untouched.
  size_t headerBytes = kDictHeaderSize;
  if (FileExists(HeaderFileName)) {
    try {
      const std::string bytes = ReadFileBytes(HeaderFileName);
      // The real file size, not the copied count, goes to CheckFiles so that a short header is
      // detected; a longer file is cut to kDictHeaderSize.
      headerBytes = bytes.size();
      std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kDictHeaderSize), FHeader.Bytes.begin());
    } catch (const EFileError&) {
      // An unreadable header leaves an empty dictionary that is never ready.
    }
  }
  const bool plainName = IsPlainDataName(FHeader.DataName());
  FDataFileName = ExtractFilePath(HeaderFileName) + FHeader.DataName() + ".qd";
  if (plainName && FileExists(FPackedFileName)) {
    const auto dataTime = FileModificationTime(FDataFileName);
    const auto packedTime = FileModificationTime(FPackedFileName);
    // A data file at least as new as the packed one counts as already unpacked, because Unpack
    // gives the data file the packed file's time, so the packed copy is deleted. A missing time on
    // either side unpacks again.
    if (dataTime && packedTime && *dataTime >= *packedTime)
      DeleteFile(FPackedFileName);
    else
      Unpack();
  }
  // Runs after unpacking so the checks see the final header and data file. A failed unpack leaves
  // the packed file in place, which CheckFiles treats as not ready rather than damaged.
  CheckFiles(headerBytes);
  if (!plainName && FDamage.empty()) FDamage = "the header names no data file beside it";
  // Only an undamaged dictionary can start enabled, and then only if its header says so;
  // SavedEnabled mirrors that until the language saves states.
  Enabled = FDamage.empty() && FHeader.OnByDefault() > 0;
  SavedEnabled = Enabled;
}

void TQDictionary::CheckFiles(size_t HeaderBytes) {
  if (HeaderBytes < size_t(kDictHeaderSize)) {
    FDamage = "the header file is cut short";
    return;
  }
  // A dictionary still packed or without its data file is only not ready yet.
  if (FileExists(FPackedFileName) || !FileExists(FDataFileName)) return;
  const int64_t size = GetFileStamp(FDataFileName).Size;
  if (size != int64_t(FHeader.DataSize())) {
    FDamage = "the data file holds " + std::to_string(size) + " bytes, not " + std::to_string(FHeader.DataSize());
    return;
  }
  // Each word-length group must end inside the file. With offset 100 and 10 words of length 5 the
  // group ends at 150, so a 140-byte file is reported as damaged.
  for (int L = 1; L <= kMaxDictWordLength; ++L)
    if (int64_t(FHeader.GroupOffset(L)) + int64_t(FHeader.GroupCount(L)) * L > size) {
      FDamage = "the words of " + std::to_string(L) + " letters lie beyond the data file";
      return;
    }
}

TQDictionary::~TQDictionary() = default;

bool TQDictionary::IsReady() const {
  // Unlike CheckFiles, which skips its size checks while the packed file exists, readiness
  // requires the packed file to be gone and the data file to exist.
  return FDamage.empty() && !FileExists(FPackedFileName) && FileExists(FDataFileName);
}

void TQDictionary::Open() {
  // Closing first drops the stream and every cached group, so a reopen rereads the data file. A
  // damaged or missing data file, or a failed open, leaves FData empty, and FindWord then finds
  // nothing.
  Close();
  if (!FDamage.empty() || !FileExists(FDataFileName)) return;
  try {
    FData = std::make_unique<TFileStream>(FDataFileName, fmOpenRead | fmShareDenyNone);
  } catch (const EFileError&) {
    FData.reset();
  }
}

void TQDictionary::Close() {
  // The group cache is cleared together with the stream so a later Open never serves bytes from a
  // data file that Unpack replaced.
  FData.reset();
  FGroups = {};
  FGroupsRead.reset();
}

// Reads the records of one word length on the first request after Open and caches them; FData must
// be open. Later calls return the cached bytes even when the read came up short.
std::string_view TQDictionary::Group(int Length) {
  std::string& bytes = FGroups[Length];
  if (!FGroupsRead[Length]) {
    FGroupsRead[Length] = true;
    // Cut to what the file holds, so a damaged group table cannot ask for more memory.
    const int64_t offset = FHeader.GroupOffset(Length);
    // Seeking to the end yields the file size; an offset past the end leaves nothing to read.
    const int64_t available = std::max<int64_t>(FData->Seek(0, soEnd) - offset, 0);
    const int64_t wanted = std::min({int64_t(FHeader.GroupCount(Length)) * Length, available,
                                     int64_t(std::numeric_limits<int>::max())});
    bytes.resize(wanted);
    const int read = FData->Seek(offset, soBeginning) == offset ? FData->Read(bytes.data(), int(wanted)) : 0;
    // Drops a trailing partial record: 50 bytes read for length 7 keep 49, seven whole records. A
    // failed seek keeps nothing.
    bytes.resize(read - read % Length);
    bytes.shrink_to_fit();
  }
  return bytes;
}

// Found receives a stored form whenever a record compares equal, even when false is returned
// because MatchCase rejected every case form.
bool TQDictionary::FindWord(const std::string& Word, std::string& Found, bool MatchCase) {
  const int L = static_cast<int>(Word.size());
  // Lengths outside the group table would read header fields as word offsets.
  if (L < 1 || L > kMaxDictWordLength || !FData) return false;
  const int64_t count = FHeader.GroupCount(L);
  const std::string_view group = Group(L);
  // A record the file does not hold (a damaged table) ends the search without a match.
  const auto held = [&](int64_t Index) { return (Index + 1) * L <= int64_t(group.size()); };
  const auto record = [&](int64_t Index) { return group.substr(size_t(Index) * L, L); };
  // The order the generator sorted the records in.
  const auto order = [&](std::string_view Record) { return CompareLocaleStrings(FHeader.Lcid(), true, Record, Word); };
  // Binary search over record indexes: a negative side means the probed record sorts before Word,
  // so the search moves right.
  int64_t low = 0, high = count - 1;
  while (low <= high) {
    const int64_t middle = (low + high) / 2;
    if (!held(middle)) return false;
    const std::string_view probe = record(middle);
    const int side = order(probe);
    if (side < 0) {
      low = middle + 1;
    } else if (side > 0) {
      high = middle - 1;
    } else {
      // Forms that differ only in case lie next to each other: take the exact form, else one
      // the case rule accepts, else (without MatchCase) the one hit first.
      std::string_view caseMatch;
      // Example: Word "London" with neighbours "london" and "LONDON". Neither is exact, but
      // "london" passes the case rule and is returned.
      bool exact = probe == Word, ruled = MatchesStoredCase(Word, probe);
      if (ruled) caseMatch = probe;
      for (int step : {-1, 1}) {
        // The scan in each direction stops once an exact form is seen or the records stop
        // comparing equal to Word.
        for (int64_t i = middle + step; !exact && i >= 0 && i < count; i += step) {
          if (!held(i)) break;
          const std::string_view other = record(i);
          if (order(other) != 0) break;
          if (other == Word) {
            exact = true;
            caseMatch = other;
          } else if (!ruled && MatchesStoredCase(Word, other)) {
            ruled = true;
            caseMatch = other;
          }
        }
      }
      if (exact || ruled) {
        Found = caseMatch;
        return true;
      }
      // With no acceptable case form, the probe is still reported, but it counts as a hit only
      // when case is not required.
      Found = probe;
      return !MatchCase;
    }
  }
  return false;
}

// On failure it returns false, leaving the packed file in place. Errors go to FView when there is
// one; without a view, low space aborts.
bool TQDictionary::Unpack() {
  if (!FileExists(FPackedFileName)) return false;
  const LCID lcid = FHeader.Lcid();
  if (FView) {
    FView->BeginUnpack(LocaleName(lcid, lnLocalized) + " (" + FHeader.Title() + ")");  // in the interface language
    FView->CheckStep(1);
  }
  std::string packed;
  try {
    packed = ReadFileBytes(FPackedFileName);
  } catch (const EFileError& error) {
    if (FView) FView->ShowError(error.Message);
    return false;
  }
  if (packed.size() < size_t(kDictHeaderSize)) {
    if (FView) FView->ShowError(InterfaceMessage("SpellUnpackSize", "Dictionary size doesn't match. Unpacking failed."));
    return false;
  }
  TQDictHeader packedHeader;
  // The packed file begins with the new header; the bytes after it are the packed word data.
  std::copy_n(packed.begin(), kDictHeaderSize, packedHeader.Bytes.begin());
  if (!IsPlainDataName(packedHeader.DataName())) {
    if (FView) FView->ShowError(InterfaceMessage("SpellUnpackNoData", "The packed dictionary names no data file beside it. Unpacking failed."));
    return false;
  }

  const std::string folder = ExtractFilePath(FDataFileName);
  // Asks for 10% more than the data size: a DataSize of 10,000,000 bytes needs 11,000,000, shown
  // as 10 MB after integer division by 1048576.
  const int64_t needed = std::llround(double(packedHeader.DataSize()) * 1.1);
  // Free space is measured again after every answer that is neither Abort nor Ignore, so the user
  // can free space and retry. An unknown amount of free space skips the check.
  for (;;) {
    const int64_t available = FreeSpace(folder.empty() ? GetCurrentDir() : folder);
    if (available < 0) break;
    if (FView) FView->ShowFreeSpace(InterfaceMessage("SpellFreeSpace", "%s MB left", {std::to_string(available / 1048576)}));
    if (available >= needed) break;
    const TLowSpaceAnswer answer =
        FView ? FView->AskLowSpace(FormatLowSpace(folder, needed / 1048576, available / 1048576))
              : TLowSpaceAnswer::Abort;
    if (answer == TLowSpaceAnswer::Abort) return false;
    if (answer == TLowSpaceAnswer::Ignore) break;
  }

  std::vector<std::string> words = UnpackDictWords(std::string_view(packed).substr(kDictHeaderSize));
  // The packed bytes are released once decoded, before the words are sorted and written.
  packed.clear();
  packed.shrink_to_fit();
  if (FView) FView->CheckStep(2);
  if (FView) FView->CheckStep(3);
  SortDictWords(lcid, words);
  if (FView) FView->CheckStep(4);

  // The new data file is completed beside the old one and renamed over it, so a crash never
  // leaves a partial ".qd" that a later start would take for an unpacked dictionary.
  const std::string partName = FDataFileName + kUnpackedSuffix;
  // Words are written back to back with no separators. Empty words are skipped, and a short write
  // or a stream error counts as a full disk.
  int64_t written = 0;
  bool full = false;
  try {
    TFileStream out(partName, fmCreate);
    for (const auto& word : words) {
      if (word.empty()) continue;
      const int n = out.Write(word.data(), static_cast<int>(word.size()));
      written += n;
      if (n < static_cast<int>(word.size())) {
        full = true;
        break;
      }
    }
  } catch (const EFileError&) {
    full = true;
  }
  if (full && FView)
    FView->ShowError(InterfaceMessage("SpellDiskFull", "Disk is full. Some dictionaries were not unpacked. Free up more "
                                                       "disk space and restart the program."));
  if (FView) FView->CheckStep(5);
  // The byte count must equal the header's data size, which CheckFiles would otherwise report as
  // damage; on any mismatch the part file is removed.
  if (written != int64_t(packedHeader.DataSize()) || full) {
    if (FView) FView->ShowError(InterfaceMessage("SpellUnpackSize", "Dictionary size doesn't match. Unpacking failed."));
    DeleteFile(partName);
    return false;
  }
  const bool wasOpen = IsOpen();
  // The stream is closed before the header and data file are replaced, and it is reopened at the
  // end only if it was open before.
  Close();
  try {
    WriteFileAtomic(FHeaderFileName, std::string(packedHeader.Bytes.data(), kDictHeaderSize));
  } catch (const EFileError& error) {
    if (FView) FView->ShowError(error.Message);
    DeleteFile(partName);
    return false;
  }
  FHeader = packedHeader;
  // The packed header may name a different data file, so the target name is rebuilt from it before
  // the rename.
  FDataFileName = ExtractFilePath(FHeaderFileName) + FHeader.DataName() + ".qd";
  if (!RenameFile(partName, FDataFileName)) {
    DeleteFile(partName);
    return false;
  }
  // Giving both files the packed file's time makes a leftover packed file count as already
  // unpacked at the next start.
  CopyFileTime(FPackedFileName, FDataFileName);
  CopyFileTime(FPackedFileName, FHeaderFileName);
  DeleteFile(FPackedFileName);
  if (wasOpen) Open();
  return true;
}
