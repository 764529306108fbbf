/*
 * Maps characters between keyboard layouts through three single-byte tables that list the same 92
 * keys in the same order, so one position names one physical key on the US, Russian and phonetic
 * layouts. Each function finds a character's position in one table and takes the character at that
 * position in another. Characters found in no table pass through unchanged. RetypeOnOtherLayout
 * picks the direction for each blank-separated word from its letters. SwitchKeyboardLayoutW
 * carries UTF-16 text through code page 1251 to reuse the byte functions.
 */
#include "textcore/keyboard_layouts.h"

#include "textcore/cp1251_literal.h"
#include "platform/code_pages.h"

#include <utility>
#include <vector>

namespace {

constexpr Cp1251Literal kUsKeys(
    u8"~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?`1234567890-=qwertyuiop[]asdfghjkl;'zxcvbnm,./");
constexpr Cp1251Literal kRussianKeys(
    u8"Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,ё1234567890-=йцукенгшщзхъфывапролджэячсмитьбю.");
constexpr Cp1251Literal kPhoneticKeys(
    u8"Ё!\"№;%:?*()ЧЭЯВЕРТЫУИОПШЩАСДФГХЙКЛ:\"ЗЬУЖБНМ<>?ё1234567890чэявертыуиопшщасдфгхйкл;'зьужбнм,./");

// Keeps the three tables aligned: a missing or extra character would shift every later key.
static_assert(kUsKeys.view().size() == 92 && kRussianKeys.view().size() == 92 &&
              kPhoneticKeys.view().size() == 92);

}  // namespace

const std::string_view UsLayoutKeys = kUsKeys;
const std::string_view RussianLayoutKeys = kRussianKeys;
const std::string_view PhoneticLayoutKeys = kPhoneticKeys;

std::string SwitchKeyboardLayout(std::string_view s) {
  std::string result(s);
  for (char& ch : result) {
    // The US table is searched first, so a character found in both tables maps by its US position:
    // '.' always becomes 'ю', never '/'.
    if (size_t at = kUsKeys.view().find(ch); at != std::string_view::npos) {
      ch = kRussianKeys.view()[at];
    } else if (size_t at = kRussianKeys.view().find(ch); at != std::string_view::npos) {
      ch = kUsKeys.view()[at];
    }
  }
  return result;
}

namespace {

bool IsBlank(unsigned char ch) { return ch <= ' ' || ch == 0xA0; }

// +1 for a run typed on the US layout, -1 for one typed on the Russian layout, 0 for no letters.
int RunLayout(std::string_view run) {
  int balance = 0;
  for (unsigned char ch : run) {
    // Latin letters vote for the US layout, and bytes from 0xC0 up together with 0xA8 and 0xB8
    // vote for Russian; other bytes do not vote.
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) ++balance;
    else if (ch >= 0xC0 || ch == 0xA8 || ch == 0xB8) --balance;
  }
  return balance > 0 ? 1 : balance < 0 ? -1 : 0;
}

}  // namespace

std::string RetypeOnOtherLayout(std::string_view s) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t i = 0; i < s.size();) {
    if (IsBlank(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && !IsBlank(static_cast<unsigned char>(s[end]))) ++end;
    runs.emplace_back(i, end - i);
    i = end;
  }
  int layout = 0;
  // The first word with letters sets the starting direction, so leading words without letters
  // follow it. When the text has no letters at all, it is treated as typed on the US layout.
  for (const auto& [start, length] : runs)
    if ((layout = RunLayout(s.substr(start, length))) != 0) break;
  std::string result(s);
  for (const auto& [start, length] : runs) {
    // A word without letters keeps the direction of the word before it. For "ghbdtn мир" the first
    // word becomes "привет" and the second "vbh".
    if (const int own = RunLayout(s.substr(start, length)); own != 0) layout = own;
    const std::string_view from = layout >= 0 ? kUsKeys.view() : kRussianKeys.view();
    const std::string_view to = layout >= 0 ? kRussianKeys.view() : kUsKeys.view();
    for (size_t i = start; i < start + length; ++i)
      if (const size_t at = from.find(result[i]); at != std::string_view::npos) result[i] = to[at];
  }
  return result;
}

char LatinKeyToCyrillic(char ch) {
  size_t at = kUsKeys.view().find(ch);
  return at == std::string_view::npos ? ch : kRussianKeys.view()[at];
}

char CyrillicKeyToLatin(char ch) {
  size_t at = kRussianKeys.view().find(ch);
  return at == std::string_view::npos ? ch : kUsKeys.view()[at];
}

char PhoneticKeyChar(char ch) {
  size_t at = kUsKeys.view().find(ch);
  if (at == std::string_view::npos) at = kRussianKeys.view().find(ch);
  return at == std::string_view::npos ? ch : kPhoneticKeys.view()[at];
}

std::u16string SwitchKeyboardLayoutW(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    // A surrogate half cannot map to one byte, so it is left as it is.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    bool lossy = false;
    const std::string byte = WideToAnsi(std::u16string_view(&c, 1), 1251, &lossy);
    // Characters outside code page 1251 stay unchanged.
    if (lossy || byte.size() != 1) continue;
    const std::u16string switched = AnsiToWide(SwitchKeyboardLayout(byte), 1251);
    if (switched.size() == 1) c = switched[0];
  }
  return out;
}
