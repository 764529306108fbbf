/*
 * Tests code page 1251 words for the correction engine; the functions keep no state between calls.
 * Look-alike Latin and Cyrillic letters sit in two strings paired by position, so a letter's index
 * in one gives its counterpart in the other. The mixed-word classifier reads that pairing and the
 * fixer applies it. The English and Russian scores settle one-letter words and foreign bytes
 * themselves and pass the rest to the module-wide validators, and the Cyrillic-text test adds up
 * the Russian score over a text's words. The other tests pick a word out of a text and sort out
 * addresses, file names, drawn letters and numbers with endings.
 */
#include "proofing/word_routines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/locale.h"
#include "proofing/text_scanner.h"
#include "proofing/validator.h"
#include "textcore/cp1251_literal.h"
#include "textcore/cyr_case.h"
#include "textcore/keyboard_layouts.h"

namespace {

// Paired with kCyrillicLookAlikes by position: both hold 24 characters, and character i here looks
// like character i there ("r" and "г", "n" and "п", "u" and "и"). The digits 3 and 6 pair with "З"
// and "б". Changing one string means changing the other at the same place.
constexpr std::string_view kLatinLookAlikes = "eryopaxcnuETYOPAHKXCBM36";
constexpr Cp1251Literal kCyrillicLookAlikes(u8"егуорахспиЕТУОРАНКХСВМЗб");
// Cyrillic look-alikes only in italic type ("и" for "u", "п" for "n"): in a mixed word they are
// Cyrillic letters a Latin word would not hold.
constexpr Cp1251Literal kItalicLookAlikes(u8"пи");
// The only one-letter words RussianScore accepts.
constexpr Cp1251Literal kRussianSingleLetters(u8"АВИКОСУЯабвжикосуя");

bool IsLatinLetter(unsigned char Ch) { return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z'); }
bool IsLetter(unsigned char Ch) { return IsLatinLetter(Ch) || IsCyrillicLetter(Ch); }

// A 3 or 6 standing between two letters of the word: a look-alike, not part of a number.
bool IsLetterDigit(std::string_view Word, size_t i) {
  const unsigned char ch = static_cast<unsigned char>(Word[i]);
  // Both neighbours must exist, so FixMixedWord can read the characters on either side of any
  // digit that passes here.
  return (ch == '3' || ch == '6') && i > 0 && i + 1 < Word.size() &&
         IsLetter(static_cast<unsigned char>(Word[i - 1])) && IsLetter(static_cast<unsigned char>(Word[i + 1]));
}

}  // namespace

bool IsCyrillicLetter(unsigned char Ch) { return Ch >= 192 || Ch == 0xA8 || Ch == 0xB8; }

bool IsCyrillicCapital(unsigned char Ch) { return (Ch >= 0xC0 && Ch <= 0xDF) || Ch == 0xA8; }

int ClassifyMixedWord(std::string_view Word) {
  const std::string_view cyrillicLookAlikes = kCyrillicLookAlikes;
  const std::string_view italicLookAlikes = kItalicLookAlikes;
  int latin = 0, cyrillic = 0;
  bool latinOther = false, cyrillicOther = false, italicOnly = false;
  for (size_t i = 0; i < Word.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(Word[i]);
    // A 3 or 6 between letters counts as Latin; any other digit or sign is neither Latin nor
    // Cyrillic and is ignored.
    if (IsLatinLetter(ch) || IsLetterDigit(Word, i)) {
      ++latin;
      if (kLatinLookAlikes.find(static_cast<char>(ch)) == std::string_view::npos) latinOther = true;
    } else if (IsCyrillicLetter(ch)) {
      ++cyrillic;
      if (cyrillicLookAlikes.find(static_cast<char>(ch)) == std::string_view::npos) cyrillicOther = true;
      // "и" or "п" keeps a mixed word out of class 2. It gets class 1 unless it also holds a Latin
      // letter with no Cyrillic look-alike, in which case it gets 0.
      if (italicLookAlikes.find(static_cast<char>(ch)) != std::string_view::npos) italicOnly = true;
    }
  }
  // Example: "Мoсква" with a Latin "o" gives latin 1 and cyrillic 5. "o" is a look-alike, so
  // latinOther stays false, but "к" and "в" are not, so cyrillicOther is true. The class-2 test
  // then fails and the class-1 test returns 1.
  if (latin > 0 && cyrillic == 0) return latinOther ? 0 : 4;
  if (cyrillic > 0 && latin == 0) return cyrillicOther ? 0 : 3;
  // latin is 0 here only when the word has no letters at all.
  if (latin == 0) return 0;
  // Class 2 needs every Cyrillic letter to be a look-alike. Because class 2 needs strictly more
  // Latin letters, a tie in counts goes to class 1.
  if (!cyrillicOther && !italicOnly && (latinOther || latin > cyrillic)) return 2;
  if (!latinOther && (cyrillicOther || italicOnly || cyrillic >= latin)) return 1;
  return 0;
}

bool FixMixedWord(std::string& Word, int Mode) {
  if (Mode == 0) {
    Mode = ClassifyMixedWord(Word);
    if (Mode != 1 && Mode != 2) return false;
  }
  const std::string_view cyrillicLookAlikes = kCyrillicLookAlikes;
  // Characters are read from this unchanged copy, which also decides at the end whether anything
  // changed.
  const std::string original = Word;
  for (size_t i = 0; i < Word.size(); ++i) {
    const char ch = original[i];
    if (Mode == 1) {
      const size_t at = kLatinLookAlikes.find(ch);
      const bool digit = ch == '3' || ch == '6';
      // A Latin letter with no Cyrillic counterpart stays. A 3 or 6 next to a digit or at either
      // end of the word is part of a number and stays too.
      if (at == std::string_view::npos || (digit && !IsLetterDigit(original, i))) continue;
      Word[i] = cyrillicLookAlikes[at];
      // A digit takes the case of the letters around it: capital between two capitals, else small.
      if (digit) {
        // AnsiLowerChar changing a byte means the byte is a capital. So "К3Т" becomes "КЗТ", while
        // "к3т" and "К3т" give a small "з".
        const auto before = static_cast<unsigned char>(original[i - 1]);
        const auto after = static_cast<unsigned char>(original[i + 1]);
        const bool capital = AnsiLowerChar(before, 1251) != before && AnsiLowerChar(after, 1251) != after;
        const auto letter = static_cast<unsigned char>(Word[i]);
        Word[i] = static_cast<char>(capital ? AnsiUpperChar(letter, 1251) : AnsiLowerChar(letter, 1251));
      }
    } else if (Mode == 2) {
      const size_t at = cyrillicLookAlikes.find(ch);
      // The same pairing is used backwards, so "З" and "б" become the digits 3 and 6. A mode other
      // than 0, 1 or 2 changes nothing and returns false.
      if (at != std::string_view::npos) Word[i] = kLatinLookAlikes[at];
    }
  }
  return Word != original;
}

int EnglishScore(std::string_view Word) {
  // Only "A", "I" and "a" pass as one-letter English words; any other single character scores 100
  // without asking the validator.
  if (Word.size() == 1) return (Word == "A" || Word == "I" || Word == "a") ? 0 : 100;
  return EnglishValidator().Score(Word);
}

int RussianScore(std::string_view Word) {
  for (char c : Word) {
    const unsigned char ch = static_cast<unsigned char>(c);
    // ch == 0 is tested first because strchr also finds the terminating NUL of its set, so a NUL
    // byte would otherwise pass as allowed punctuation.
    if (ch == 0 || (!IsCyrillicLetter(ch) && std::strchr(" !,-.:;?", ch) == nullptr)) return 99;
  }
  if (Word.size() == 1)
    return std::string_view(kRussianSingleLetters).find(Word[0]) != std::string_view::npos ? 0 : 100;
  return RussianValidator().Score(Word);
}

bool IsCyrillicText(std::string_view Text) {
  const TCharSet delimiters = EngineWordDelimiters();
  int highInitial = 0, cyrillicInitial = 0, russianLooking = 0;
  size_t i = 0;
  while (i < Text.size()) {
    while (i < Text.size() && delimiters.test(static_cast<unsigned char>(Text[i]))) ++i;
    const size_t start = i;
    while (i < Text.size() && !delimiters.test(static_cast<unsigned char>(Text[i]))) ++i;
    // An empty run happens only when the delimiters run to the end of the text, and the loop then
    // stops.
    if (start == i) continue;
    const std::string_view word = Text.substr(start, i - start);
    const unsigned char first = static_cast<unsigned char>(word[0]);
    // Words with an ASCII first byte play no part in either proportion.
    if (first <= 127) continue;
    ++highInitial;
    if (!IsCyrillicLetter(first)) continue;
    ++cyrillicInitial;
    const std::string lower = CyrLowerCase(word);
    const bool capitalInitial = lower[0] != word[0];
    // A word counts as Russian-looking only if it starts with a capital or is all small letters,
    // so a word written like "пРИвет" does not count.
    if (RussianScore(word) == 0 && (capitalInitial || lower == word)) ++russianLooking;
  }
  // Example: 10 words with high first bytes, 8 of them starting with a Cyrillic letter, 6 of those
  // Russian-looking. 16 >= 10 passes and 24 >= 24 passes, so the result is true; with 5
  // Russian-looking words, 20 < 24 gives false.
  if (cyrillicInitial == 0 || cyrillicInitial * 2 < highInitial) return false;
  return russianLooking * 4 >= cyrillicInitial * 3;
}

namespace {

// The address marks; the table announces 33 but holds these 32.
constexpr std::string_view kAddressMarks[] = {
    "http", "www",  "file", "mailto", "ftp",   "https", "gopher", "nntp", "prospero", "telnet", "news",
    "wais", ".com", ".net", ".org",   ".ru",   ".su",   ".to",    ".us",  ".fi",      "comp.",  "alt.",
    ".bg",  ".nz",  ".au",  ".de",    ".fr",   ".uk",   ".it",    ".pl",  ".ca",      ".mx"};

// Letters drawn with other characters, applied in this order, each group in the order written.
struct TDrawnLetter {
  Cp1251Literal<3> Letter;
  std::string_view Groups;
};
// The order matters because each replacement changes Result for the entries after it. "LI|" for
// "щ" goes before "LI" for "ц", "III" for "ш" before "II" for "п", and "bI" for "ы" before "b" for
// "ь", so a longer drawing is never taken apart by a shorter one.
constexpr TDrawnLetter kDrawnLetters[] = {
    {u8"щ", "LI|"},       {u8"ш", "LII III W w"}, {u8"ж", ">|< >I< }|{ }I{"}, {u8"ю", "Io IO I-O"},
    {u8"х", "}{ X x"},    {u8"ч", "4"},           {u8"я", "9I"},               {u8"ф", "%"},
    {u8"ц", "L| LI"},     {u8"ы", "bI b|"},       {u8"е", "E e"},              {u8"а", "A a"},
    {u8"б", "6"},         {u8"в", "B"},           {u8"г", "I^ r"},             {u8"д", "g"},
    {u8"з", "3"},         {u8"и", "u"},           {u8"к", "K k"},              {u8"л", "JI"},
    {u8"м", "M"},         {u8"н", "H"},           {u8"о", "O o"},              {u8"п", "II n"},
    {u8"р", "P p"},       {u8"с", "C c"},         {u8"т", "T"},                {u8"у", "Y y"},
    {u8"ъ", "^b"},        {u8"ь", "b"}};

bool IsDigit(unsigned char Ch) { return Ch >= '0' && Ch <= '9'; }
bool IsLetterOrDigit(unsigned char Ch) { return IsLetter(Ch) || IsDigit(Ch); }

std::string LowerAscii(std::string_view Text) {
  std::string lower(Text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::string RetypeLayout(std::string_view Word) { return RetypeOnOtherLayout(Word); }

bool ExtractWordAt(std::string_view Text, int Position, int& Start, std::string& Word, std::string& Rest) {
  const TCharSet delimiters = EngineWordDelimiters();
  const int length = static_cast<int>(Text.size());
  // A position past the text is moved to its end, and from there only a word ending just before it
  // can be found.
  Position = std::clamp(Position, 0, length);
  const int windowStart = std::max(0, Position - 50), windowEnd = std::min(length, Position + 50);
  auto isWordChar = [&](int i) { return !delimiters.test(static_cast<unsigned char>(Text[i])); };
  int from = Position;
  // from >= windowEnd holds only at the end of the text and is tested first, so Text is never read
  // past its end.
  if (from >= windowEnd || !isWordChar(from)) {
    if (from == 0 || !isWordChar(from - 1)) return false;  // neither on nor just after a word
  }
  while (from > windowStart && isWordChar(from - 1)) --from;
  int to = from;
  while (to < windowEnd && isWordChar(to)) ++to;
  auto trimmable = [](char c) { return c == '\'' || c == '"' || c == '\x92' || c == '\x91'; };
  while (from < to && trimmable(Text[from])) ++from;
  while (to > from && (trimmable(Text[to - 1]) || Text[to - 1] == '.')) --to;
  if (from == to) return false;
  Start = from;
  Word = std::string(Text.substr(from, to - from));
  // Rest starts where the trimmed word ends, so it begins with any quotes or full stops removed
  // from the word's end.
  Rest = std::string(Text.substr(to, windowEnd - to));
  return true;
}

bool IsUrlLike(std::string_view Word) {
  if (Word.find('.') == std::string_view::npos) return false;
  const std::string lower = LowerAscii(Word);
  for (std::string_view mark : kAddressMarks) {
    if (mark.front() != '.') {
      if (lower.find(mark) != std::string::npos) return true;
      continue;
    }
    // A domain ends the name or comes before its next part ("mail.ru/x", "site.com.au",
    // "<me@host.com>"), not before more letters or digits ("L.N.Tolstoj", "x.community").
    for (size_t at = lower.find(mark); at != std::string::npos; at = lower.find(mark, at + 1)) {
      const size_t end = at + mark.size();
      if (end == lower.size() || !IsLetterOrDigit(static_cast<unsigned char>(lower[end]))) return true;
    }
  }
  return false;
}

bool IsFileNameLike(std::string_view Word) {
  const int length = static_cast<int>(Word.size());
  // Only inner positions are scanned, so a slash at either end of the word never counts.
  for (int i = 1; i + 1 < length; ++i) {
    const char ch = Word[i];
    const auto before = static_cast<unsigned char>(Word[i - 1]), after = static_cast<unsigned char>(Word[i + 1]);
    // A slash between Cyrillic letters joins words ("сохранённые/ожидающие").
    if ((ch == '\\' || ch == '/') && IsLetterOrDigit(before) && IsLetterOrDigit(after) &&
        !(ch == '/' && before >= 0xC0 && after >= 0xC0))
      return true;
  }
  // Initials and abbreviations of single letters are no file names: "t.k.", "M.V.", and
  // initials before a capitalised name ("A.Pop", "I.A.Krylov"); an initial may be written with a
  // capital and a small letter ("V.Ia.", "S.Zh.Pop").
  const size_t last = Word.rfind('.');
  bool single = last != std::string_view::npos;
  // Each step moves start past the next dot, and every segment before the last dot must be one
  // letter, or a capital and a small letter. In "I.A.Krylov" the segments "I" and "A" pass.
  for (size_t start = 0; single && start < last; start = Word.find('.', start) + 1) {
    const size_t dot = Word.find('.', start);
    single = IsLetter(static_cast<unsigned char>(Word[start])) &&
             (dot == start + 1 || (dot == start + 2 && std::isupper(static_cast<unsigned char>(Word[start])) &&
                                   std::islower(static_cast<unsigned char>(Word[start + 1]))));
  }
  // After the last dot there must be nothing ("M.V.") or a capital followed by a small letter
  // ("Kr" in "I.A.Krylov") for the word to be ruled out as a file name.
  if (single && (last + 1 == Word.size() || (last + 2 < Word.size() && std::isupper(static_cast<unsigned char>(Word[last + 1])) &&
                                             std::islower(static_cast<unsigned char>(Word[last + 2])))))
    return false;
  // An extension follows a name, not an ellipsis ("...I opyt").
  for (int i = std::max(1, length - 4); i + 1 < length; ++i)
    if (Word[i] == '.' && Word[i - 1] != '.' && IsLetter(static_cast<unsigned char>(Word[i + 1]))) return true;
  return false;
}

int ClassifySpecialSyntax(std::string_view Word, std::string& Result) {
  // Counted on the input, before drawn letters add Cyrillic ones, so that classes 3 and 4 tell a
  // drawn word apart from a Cyrillic word with drawings in it.
  int cyrillicBefore = 0;
  for (char c : Word)
    if (IsCyrillicLetter(static_cast<unsigned char>(c))) ++cyrillicBefore;
  // The word must have some letter with two cases, so digits and signs alone do not make it all
  // capitals.
  const bool allCapitals = CyrUpperCase(Word) == Word && CyrLowerCase(Word) != Word;
  Result.assign(Word);
  int singleLetters = 0, drawn = 0;  // single Latin look-alikes; digits and several-character groups
  for (const TDrawnLetter& entry : kDrawnLetters) {
    const std::string_view letter = entry.Letter;
    size_t groupStart = 0;
    while (groupStart < entry.Groups.size()) {
      size_t groupEnd = entry.Groups.find(' ', groupStart);
      if (groupEnd == std::string_view::npos) groupEnd = entry.Groups.size();
      const std::string_view group = entry.Groups.substr(groupStart, groupEnd - groupStart);
      groupStart = groupEnd + 1;
      const bool single = group.size() == 1 && IsLatinLetter(static_cast<unsigned char>(group[0]));
      for (size_t at = Result.find(group); at != std::string::npos; at = Result.find(group, at + 1)) {
        // A drawn letter takes the case of a single capital it replaces, or of an all-capital word.
        const bool capital = allCapitals || (single && group[0] >= 'A' && group[0] <= 'Z');
        const std::string cyrillic = capital ? CyrUpperCase(letter) : std::string(letter);
        Result.replace(at, group.size(), cyrillic);
        ++(single ? singleLetters : drawn);
      }
    }
  }
  // Example: "4ac" becomes "час", with "4" counted as drawn and "a" and "c" as single letters.
  // Nothing Latin remains and the input had no Cyrillic letter, so the result is 3. "}|{ук"
  // becomes "жук" and gives 4.
  if (singleLetters + drawn == 0) return 0;
  for (char c : Result) {
    const auto ch = static_cast<unsigned char>(c);
    if (IsLatinLetter(ch) || IsDigit(ch)) return 1;
  }
  if (drawn == 0) return 2;
  return cyrillicBefore > 0 ? 4 : 3;
}

bool IsNumberLikeWord(std::string_view Word) {
  constexpr Cp1251Literal kCapitalExceptions(u8"ЪЫЬ");
  constexpr Cp1251Literal kEndingLetters(u8"aistwабвгдезийлмнорстучшыя");
  std::string_view w = Word;
  while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
  while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.remove_suffix(1);
  size_t i = 0;
  for (; i < w.size(); ++i) {
    const auto ch = static_cast<unsigned char>(w[i]);
    // Ъ, Ы and Ь are not taken as capitals in the leading run.
    const bool capital = (ch >= 'A' && ch <= 'Z') ||
                         (ch >= 0xC0 && ch <= 0xDF && std::string_view(kCapitalExceptions).find(w[i]) == std::string_view::npos);
    if (!IsDigit(ch) && !capital) break;
  }
  if (i >= w.size()) return false;
  const char mark = w[i];
  // Examples: "XX-го" (a run, "-", then "г") and "5-й" give true, and so does "5-" with nothing
  // after the mark. "5x" gives false, and so does a word of nothing but digits and capitals.
  if (mark != '\'' && mark != '-' && mark != '\x92' && mark != '\xB0') return false;
  if (i + 1 >= w.size()) return true;
  const char next = w[i + 1];
  return IsDigit(static_cast<unsigned char>(next)) || std::string_view(kEndingLetters).find(next) != std::string_view::npos;
}

// The result is a view into Text, so Text must outlive it; every byte up to the blank is trimmed.
std::string_view TrimText(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ') Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ') Text.remove_suffix(1);
  return Text;
}
