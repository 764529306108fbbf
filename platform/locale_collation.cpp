// Locale-aware comparison (CompareStringA/W) over ICU collation.
#include "platform/locale.h"

#include "platform/code_pages.h"
#include "platform/single_byte_codec.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace {

// Open collators, one per (ICU locale, strength), kept for the life of the process. A collator
// is configured before it is published and only used through const calls afterwards, which ICU
// allows from several threads at once.
class CollatorCache {
public:
  // The collator, or nullptr when not even the root collation can be opened.
  const UCollator* Get(std::string_view icuName, bool ignoreCase) {
    thread_local const char* lastName = nullptr;
    thread_local bool lastIgnoreCase = false;
    thread_local const UCollator* last = nullptr;
    if (lastName == icuName.data() && lastIgnoreCase == ignoreCase && last) return last;

    std::lock_guard lock(mutex_);
    auto key = std::make_pair(std::string(icuName), ignoreCase);
    auto it = collators_.find(key);
    if (it == collators_.end()) it = collators_.emplace(key, Open(key.first, ignoreCase)).first;
    lastName = icuName.data();
    lastIgnoreCase = ignoreCase;
    last = it->second;
    return last;
  }

private:
  static UCollator* Open(const std::string& icuName, bool ignoreCase) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(icuName.c_str(), &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      collator = ucol_open("", &status);  // the root collation
      if (U_FAILURE(status)) return nullptr;
    }
    ucol_setStrength(collator, ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
    return collator;
  }

  std::mutex mutex_;
  std::map<std::pair<std::string, bool>, UCollator*> collators_;
};

CollatorCache& Collators() {
  static CollatorCache* cache = new CollatorCache;  // never destroyed: used until exit
  return *cache;
}

int ToOrder(UCollationResult result) {
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// Text as the collation reads it, one UTF-16 unit at a time: UTF-16 itself, or 8-bit text read
// through its code page's table. 8-bit text is never converted as a whole, so a comparison
// that the first characters decide costs those characters, however long the texts are.
struct WideUnits {
  std::u16string_view Text;
  size_t size() const { return Text.size(); }
  char16_t operator[](size_t i) const { return Text[i]; }
};

struct ByteUnits {
  std::string_view Text;
  const char16_t* Table;
  size_t size() const { return Text.size(); }
  char16_t operator[](size_t i) const { return Table[static_cast<unsigned char>(Text[i])]; }
};

// Code unit order: the answer where there is no collation.
template <class Units>
int CompareUnits(const Units& a, const Units& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Printable ASCII in the order of the root collation, which the collations of English, Russian,
// Ukrainian and Belarusian keep for these characters: each has a primary weight of its own but for
// a letter's two cases, which differ at the tertiary level only (small letter first). Text of
// these characters is compared here, so that the common case (names, file extensions, keys)
// needs no collator: opening one loads a large part of ICU's data.
constexpr std::string_view kAsciiOrder =
    " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789"
    "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ";

struct AsciiRanks {
  unsigned char Primary[128] = {};  // 0 for a character outside the order
  constexpr AsciiRanks() {
    unsigned char rank = 0;
    for (size_t i = 0; i < kAsciiOrder.size(); ++i) {
      const char ch = kAsciiOrder[i];
      const bool upper = ch >= 'A' && ch <= 'Z';
      if (!upper) ++rank;
      Primary[static_cast<unsigned char>(ch)] = rank;
    }
  }
};
constexpr AsciiRanks kAsciiRanks;

bool KeepsRootAsciiOrder(std::string_view icuName) {
  const std::string_view language = icuName.substr(0, icuName.find('_'));
  return language.empty() || language == "en" || language == "ru" || language == "uk" || language == "be";
}

constexpr int kUndecided = 2;

// The collation's order of two texts whose first primary difference (or the end of one of
// them) comes while both still read printable ASCII: no contraction of these collations starts
// with such a character, so what follows cannot change the answer. kUndecided when another
// character comes first.
template <class Units>
int CompareAsciiStart(bool ignoreCase, const Units& a, const Units& b) {
  const auto primary = [](const Units& text, size_t i) {
    if (i == text.size()) return -1;  // the end: before any character
    const char16_t c = text[i];
    return c < 128 ? int(kAsciiRanks.Primary[c]) : 0;
  };
  size_t i = 0;
  for (;; ++i) {
    const int pa = primary(a, i), pb = primary(b, i);
    if (pa == 0 || pb == 0) return kUndecided;
    if (pa != pb) return pa < pb ? -1 : 1;
    if (pa < 0) break;  // both ended
  }
  if (ignoreCase) return 0;
  for (i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;  // the same letter: the small one ('a' > 'A') first
  return 0;
}

// ICU's character iterator over 8-bit text read through its table.
const ByteUnits& UnitsOf(const UCharIterator* it) { return *static_cast<const ByteUnits*>(it->context); }

UCharIterator IteratorOver(const ByteUnits& text) {
  UCharIterator it{};
  it.context = &text;
  it.length = it.limit = static_cast<int32_t>(text.size());
  it.getIndex = [](UCharIterator* i, UCharIteratorOrigin origin) -> int32_t {
    switch (origin) {
      case UITER_ZERO:
      case UITER_START: return 0;
      case UITER_CURRENT: return i->index;
      case UITER_LIMIT:
      case UITER_LENGTH: return i->length;
    }
    return -1;
  };
  it.move = [](UCharIterator* i, int32_t delta, UCharIteratorOrigin origin) -> int32_t {
    const int64_t base = origin == UITER_CURRENT ? i->index : origin == UITER_LIMIT || origin == UITER_LENGTH ? i->length : 0;
    i->index = static_cast<int32_t>(std::clamp<int64_t>(base + delta, 0, i->length));
    return i->index;
  };
  it.hasNext = [](UCharIterator* i) -> UBool { return i->index < i->limit; };
  it.hasPrevious = [](UCharIterator* i) -> UBool { return i->index > 0; };
  it.current = [](UCharIterator* i) -> UChar32 { return i->index < i->limit ? UnitsOf(i)[size_t(i->index)] : U_SENTINEL; };
  it.next = [](UCharIterator* i) -> UChar32 { return i->index < i->limit ? UnitsOf(i)[size_t(i->index++)] : U_SENTINEL; };
  it.previous = [](UCharIterator* i) -> UChar32 { return i->index > 0 ? UnitsOf(i)[size_t(--i->index)] : U_SENTINEL; };
  it.reservedFn = [](UCharIterator*, int32_t) -> int32_t { return 0; };
  it.getState = [](const UCharIterator* i) -> uint32_t { return uint32_t(i->index); };
  it.setState = [](UCharIterator* i, uint32_t state, UErrorCode* status) {
    if (U_FAILURE(*status)) return;
    if (state > uint32_t(i->length)) *status = U_INDEX_OUTOFBOUNDS_ERROR;
    else i->index = int32_t(state);
  };
  return it;
}

int Collate(const UCollator* collator, const WideUnits& a, const WideUnits& b) {
  return ToOrder(ucol_strcoll(collator, a.Text.data(), static_cast<int32_t>(a.size()), b.Text.data(),
                              static_cast<int32_t>(b.size())));
}

// Through iterators, which ICU reads only as far as the comparison needs.
int Collate(const UCollator* collator, const ByteUnits& a, const ByteUnits& b) {
  UCharIterator ia = IteratorOver(a), ib = IteratorOver(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ucol_strcollIter(collator, &ia, &ib, &status);
  return U_SUCCESS(status) ? ToOrder(result) : CompareUnits(a, b);
}

template <class Units>
int CompareText(LCID lcid, bool ignoreCase, const Units& a, const Units& b) {
  constexpr size_t kMaxLength = INT32_MAX;  // what ICU can index
  const std::string_view icuName = LocaleIcuName(lcid);
  if (KeepsRootAsciiOrder(icuName)) {
    const int order = CompareAsciiStart(ignoreCase, a, b);
    if (order != kUndecided) return order;
  }
  const UCollator* collator = Collators().Get(icuName, ignoreCase);
  if (!collator || a.size() > kMaxLength || b.size() > kMaxLength) return CompareUnits(a, b);
  return Collate(collator, a, b);
}

// The byte -> UTF-16 table through which a locale's 8-bit text is compared; nullptr when its code
// page has none (such text is compared byte by byte).
const char16_t* CollationTable(LCID lcid) {
  unsigned codePage = LocaleAnsiCodePage(lcid);
  if (codePage == 0) codePage = SystemCodePage();
  const SingleByteCodec* codec = FindSingleByteCodec(codePage);
  return codec ? codec->Table() : nullptr;
}

} // namespace

int CompareLocaleStringsW(LCID lcid, bool ignoreCase, std::u16string_view a, std::u16string_view b) {
  if (a == b) return 0;
  return CompareText(lcid, ignoreCase, WideUnits{a}, WideUnits{b});
}

int CompareLocaleStrings(LCID lcid, bool ignoreCase, std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const char16_t* table = CollationTable(lcid);
  if (!table) {  // compared as unsigned bytes by char_traits<char>
    const int result = a.compare(b);
    return (result > 0) - (result < 0);
  }
  return CompareText(lcid, ignoreCase, ByteUnits{a, table}, ByteUnits{b, table});
}

std::string LocaleSortKey(LCID lcid, bool ignoreCase, std::string_view text) {
  const char16_t* table = CollationTable(lcid);
  if (!table) return std::string(text);  // byte order
  std::u16string wide(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) wide[i] = table[static_cast<unsigned char>(text[i])];
  const UCollator* collator = Collators().Get(LocaleIcuName(lcid), ignoreCase);
  std::string key;
  if (collator && wide.size() <= INT32_MAX) {
    key.resize(std::max<size_t>(2 * wide.size() + 16, 32));
    for (;;) {
      const int32_t length = ucol_getSortKey(collator, wide.data(), static_cast<int32_t>(wide.size()),
                                             reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
      if (length > 0 && size_t(length) <= key.size()) {
        key.resize(size_t(length) - 1);  // without the closing zero byte
        return key;
      }
      if (length <= 0) break;
      key.resize(size_t(length));
    }
    key.clear();
  }
  // Code unit order: each unit as two bytes, high byte first.
  for (char16_t unit : wide) {
    key += static_cast<char>(unit >> 8);
    key += static_cast<char>(unit & 0xFF);
  }
  return key;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  return CompareLocaleStrings(SystemDefaultLcid(), false, a, b);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return CompareLocaleStrings(SystemDefaultLcid(), true, a, b);
}
