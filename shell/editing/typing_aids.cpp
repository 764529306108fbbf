/*
 * Maps the input mode and layout language to the status text, turns keys into characters in the
 * emulated and phonetic modes through the keyboard layout tables, chooses an opening or closing
 * smart quote from the preceding character, and tests word-ending keys.
 */
#include "shell/editing/typing_aids.h"

#include <cstring>

#include "textcore/keyboard_layouts.h"

std::string InputModeText(TInputMode mode, uint16_t layoutLanguage) {
  if (mode == TInputMode::Emulated) return "EMU";
  if (mode == TInputMode::Phonetic) return "FON";
  if (layoutLanguage == 1033) return "ENG";
  if (layoutLanguage == 1049) return "RUS";
  return {};
}

char TypedChar(TInputMode mode, char key, bool russianLayout) {
  if (mode != TInputMode::Phonetic && mode != TInputMode::Emulated) return key;
  // The key by its place: what the US layout has there.
  if (russianLayout) key = CyrillicKeyToLatin(key);
  return mode == TInputMode::Phonetic ? PhoneticKeyChar(key) : LatinKeyToCyrillic(key);
}

char SmartQuote(bool hasPrevious, char16_t previous) {
  // The code page 1251 bytes of « and ».
  constexpr char kOpen = char(0xAB), kClose = char(0xBB);
  if (!hasPrevious) return kOpen;
  switch (previous) {
    case u' ': case u'\t': case u'\r': case u'\n': case u'\v': case u'\u00A0':
    case u'(': case u'[': case u'{': case u'\u00AB': case u'\u201E':
      return kOpen;
    default:
      return kClose;
  }
}

// A zero key is excluded first because strchr would otherwise match the string's terminating null.
bool IsWordEndChar(char key) { return key != 0 && std::strchr("\r !#$)*+=?^|", key) != nullptr; }
