/*
 * Sorts a UTF-16 word by the alphabets of its letters: one pass sets a Latin flag and a Cyrillic
 * flag, and the pair of flags picks the result.
 */
#include "proofing/word_script.h"

namespace {

bool IsLatinLetter(char16_t ch) {
  if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')) return true;
  // Latin-1 letters and Latin Extended-A and -B, without the multiplication and division signs.
  return ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7;
}

// U+0482 to U+0489, the thousands sign and combining marks of the Cyrillic block, are not counted
// as letters.
bool IsCyrillicLetter(char16_t ch) { return ch >= 0x400 && ch <= 0x52F && (ch < 0x482 || ch > 0x489); }

}  // namespace

TWordScript WordScript(std::u16string_view Word) {
  bool latin = false, cyrillic = false;
  for (char16_t ch : Word) {
    latin = latin || IsLatinLetter(ch);
    cyrillic = cyrillic || IsCyrillicLetter(ch);
  }
  if (latin && cyrillic) return TWordScript::Mixed;
  if (latin) return TWordScript::Latin;
  return cyrillic ? TWordScript::Cyrillic : TWordScript::None;
}
