/*
 * Builds and reads a compact, checksummed table that maps folded word keys to one-byte frequency
 * classes. BuildFrequencyFile writes a header (magic, LCID, total words, entry count), then
 * prefix-compressed entries in key order, then an FNV-1a checksum of everything before it.
 * LoadFromBytes checks that layout and expands the entries into one key string, with FStarts
 * offsets and FClasses bytes. The look-ups binary-search that sorted array. FrequencyKey, PairKey,
 * YoKey and NameKey make the keys; the last two return an empty string when the word does not
 * qualify.
 */
#include "proofing/word_frequencies.h"

#include <algorithm>
#include <cmath>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "proofing/record_bytes.h"

namespace {

constexpr char kMagic[] = "QWF1";
// Magic, 16-bit LCID padded to two bytes, total words, entry count; the entry count sits at offset
// 10.
constexpr size_t kHeaderSize = 4 + 2 + 4 + 4;
constexpr unsigned char kSmallYo = 0xB8, kSmallYe = 0xE5;  // code page 1251

uint32_t Fnv1a(std::string_view Bytes) {
  uint32_t hash = 2166136261u;
  for (char ch : Bytes) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  return hash;
}

void AppendU32(std::string& Out, uint32_t Value) {
  char bytes[4];
  WriteU32(bytes, 0, Value);
  Out.append(bytes, 4);
}

}  // namespace

std::string FrequencyKey(const std::string& Word, LCID Lcid) {
  const unsigned codePage = LocaleAnsiCodePage(Lcid);
  std::string key = Word;
  for (char& ch : key) {
    auto small = AnsiLowerChar(static_cast<unsigned char>(ch), codePage);
    // Folds small yo into small ye so both spellings share one key.
    if (codePage == 1251 && small == kSmallYo) small = kSmallYe;
    ch = static_cast<char>(small);
  }
  return key;
}

std::string PairKey(const std::string& First, const std::string& Second) { return First + ' ' + Second; }

std::string YoKey(const std::string& Word) {
  std::string key = "=";
  bool yo = false;
  for (char ch : Word) {
    const unsigned char small = AnsiLowerChar(static_cast<unsigned char>(ch), 1251);
    yo = yo || small == kSmallYo;
    key += static_cast<char>(small);
  }
  // Only words containing yo get a "="-prefixed key.
  return yo ? key : std::string();
}

std::string NameKey(const std::string& Word, LCID Lcid) {
  const unsigned codePage = LocaleAnsiCodePage(Lcid);
  auto small = [&](char Ch) { return static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(Ch), codePage)); };
  // Words of under two letters, or starting with a small letter, get no name key.
  if (Word.size() < 2 || small(Word[0]) == Word[0]) return {};
  // Capitalised ("Вольтер"), or all in capitals ("КЛИПШТЕЙНА", three letters or more): the same name.
  const bool capitals = Word.size() >= 3 && std::all_of(Word.begin() + 1, Word.end(), [&](char Ch) { return small(Ch) != Ch; });
  // "Вольтер" passes as capitalised. "ВОльтер" fails both tests: its second letter is a capital,
  // yet not every later letter is.
  if (!capitals && small(Word[1]) != Word[1]) return {};
  std::string key = "^";
  for (char ch : Word) key += small(ch);
  return key;
}

int FrequencyClass(uint64_t Count) {
  if (Count == 0) return 0;
  // Four classes per doubling: 1 gives 1, 2 gives 5, 16 gives 17. The epsilon stops exact powers
  // of two from rounding down; results cap at 255.
  return static_cast<int>(std::min(255.0, 1 + std::floor(4 * std::log2(static_cast<double>(Count)) + 1e-9)));
}

std::string BuildFrequencyFile(LCID Lcid, uint64_t TotalWords, const std::map<std::string, uint64_t>& Counts) {
  std::string out(kMagic, 4);
  out.append(2, '\0');
  WriteU16(std::span<char>(out), 4, static_cast<uint16_t>(Lcid));
  // A total above the 32-bit range is clamped, not wrapped.
  AppendU32(out, static_cast<uint32_t>(std::min<uint64_t>(TotalWords, UINT32_MAX)));
  std::string entries, previous;
  uint32_t count = 0;
  // The map yields unique keys in ascending byte order, which the loader's strictly-rising check
  // needs.
  for (const auto& [word, occurrences] : Counts) {
    // Entry lengths are single bytes, so empty, overlong or unseen words are dropped rather than
    // written.
    if (word.empty() || word.size() > 255 || occurrences == 0) continue;
    size_t shared = 0;
    while (shared < previous.size() && shared < word.size() && shared < 255 && previous[shared] == word[shared])
      ++shared;
    // Entry layout is shared-prefix length, suffix length, suffix bytes, class: "cat" then "cats"
    // stores 3, 1, "s".
    entries += static_cast<char>(shared);
    entries += static_cast<char>(word.size() - shared);
    entries.append(word, shared);
    entries += static_cast<char>(FrequencyClass(occurrences));
    previous = word;
    ++count;
  }
  AppendU32(out, count);
  out += entries;
  // The checksum covers the header and all entries.
  AppendU32(out, Fnv1a(out));
  return out;
}

void TWordFrequencies::Clear() {
  FKeys = std::string();
  FStarts = {};
  FClasses = {};
  FLcid = 0;
}

void TWordFrequencies::LoadFromFile(const std::string& FileName) {
  try {
    // If reading fails, LoadFromBytes never runs, so the Clear below is what drops the previous
    // table.
    LoadFromBytes(ReadFileBytes(FileName));
  } catch (const Exception& error) {
    Clear();
    throw EWordFrequencyError("Word frequencies " + FileName + " are damaged: " + error.Message);
  }
}

void TWordFrequencies::LoadFromBytes(const std::string& Bytes) {
  // Every failure path leaves the object empty. FLcid is set only after all entries pass.
  Clear();
  auto damaged = [this](const std::string& Why) {
    Clear();
    throw EWordFrequencyError(Why);
  };
  if (Bytes.size() < kHeaderSize + 4 || Bytes.compare(0, 4, kMagic) != 0) damaged("not a word-frequency file");
  const size_t bodyEnd = Bytes.size() - 4;
  if (ReadU32(Bytes, bodyEnd) != Fnv1a(std::string_view(Bytes).substr(0, bodyEnd))) damaged("checksum mismatch");
  const LCID lcid = ReadU16(Bytes, 4);
  const uint32_t count = ReadU32(Bytes, 10);
  // Each entry takes at least three bytes: a count beyond that is damage, not a size to reserve.
  if (count > (bodyEnd - kHeaderSize) / 3) damaged("entries cut short");
  FStarts.reserve(count + 1);
  FClasses.reserve(count);
  FKeys.reserve(bodyEnd - kHeaderSize);
  size_t at = kHeaderSize, previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + 2 > bodyEnd) damaged("entries cut short");
    const size_t shared = static_cast<unsigned char>(Bytes[at]), rest = static_cast<unsigned char>(Bytes[at + 1]);
    at += 2;
    const size_t previousLength = FKeys.size() - previous;
    if (shared > previousLength || at + rest + 1 > bodyEnd) damaged("entry " + std::to_string(i + 1) + " is broken");
    const size_t start = FKeys.size();
    // Rebuilds the key by copying the shared prefix from the previous key already in FKeys.
    FKeys.append(FKeys, previous, shared);
    FKeys.append(Bytes, at, rest);
    at += rest;
    // Look-ups halve the range: the keys must rise strictly.
    const std::string_view keys(FKeys);
    if (i > 0 && !(keys.substr(previous, start - previous) < keys.substr(start)))
      damaged("entry " + std::to_string(i + 1) + " is out of order");
    if (FKeys.size() > UINT32_MAX) damaged("too large");
    FStarts.push_back(static_cast<uint32_t>(start));
    FClasses.push_back(static_cast<uint8_t>(Bytes[at++]));
    previous = start;
  }
  if (at != bodyEnd) damaged("bytes after the last entry");
  // A closing offset lets KeyAt take any entry's length as the difference of neighbouring starts.
  FStarts.push_back(static_cast<uint32_t>(FKeys.size()));
  FKeys.shrink_to_fit();
  FLcid = lcid;
}

std::string_view TWordFrequencies::KeyAt(size_t Index) const {
  return std::string_view(FKeys).substr(FStarts[Index], FStarts[Index + 1] - FStarts[Index]);
}

int TWordFrequencies::ClassOf(const std::string& Key) const {
  size_t low = 0, high = FClasses.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = KeyAt(middle).compare(Key);
    // Returns 0 for absent keys, the same class FrequencyClass gives a zero count.
    if (order == 0) return FClasses[middle];
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return 0;
}

size_t TWordFrequencies::FirstKeyNotBefore(std::string_view Prefix) const {
  size_t low = 0, high = FClasses.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    // Lower bound: every key starting with Prefix sorts at or after this index, and such keys form
    // one contiguous run.
    if (KeyAt(middle) < Prefix) low = middle + 1;
    else high = middle;
  }
  return low;
}

bool TWordFrequencies::HasKeyStartingWith(std::string_view Prefix) const {
  const size_t first = FirstKeyNotBefore(Prefix);
  return first < FClasses.size() && KeyAt(first).substr(0, Prefix.size()) == Prefix;
}

std::vector<std::string> TWordFrequencies::KeysStartingWith(std::string_view Prefix) const {
  std::vector<std::string> keys;
  for (size_t i = FirstKeyNotBefore(Prefix); i < FClasses.size() && KeyAt(i).substr(0, Prefix.size()) == Prefix; ++i)
    keys.emplace_back(KeyAt(i));
  return keys;
}
