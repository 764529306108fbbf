#include "tools/cyr_reading.h"

#include <algorithm>
#include <vector>

#include "proofing/word_routines.h"

namespace {

bool IsLatin(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
bool IsBlank(unsigned char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == 0xA0; }

// Signs that may stand before a word (ASCII signs, opening quotes, the marks of paragraphs,
// sections and numbers) and after it (ASCII signs, closing quotes, the ellipsis, the degree).
// Dashes, bullets, single quotes and the other signs glued to a word are no part of prose.
bool IsLeadingSign(unsigned char ch) {
  if (ch < 128) return !IsLatin(ch) && !IsDigit(ch);
  return ch == 0x84 || ch == 0x93 || ch == 0x8B || ch == 0xAB || ch == 0xB6 || ch == 0xB9 || ch == 0xA7;
}
bool IsTrailingSign(unsigned char ch) {
  if (ch < 128) return !IsLatin(ch) && !IsDigit(ch);
  return ch == 0x85 || ch == 0x93 || ch == 0x94 || ch == 0x9B || ch == 0xBB || ch == 0xB0;
}

// Whether a new word starts at `i` inside the run of characters from `begin`: a Cyrillic letter
// right after a comma, colon, semicolon, quote or bracket that follows one (`говорит:"Я`).
bool StartsGluedWord(std::string_view text, size_t begin, size_t i) {
  if (i == begin || !IsCyrillicLetter(static_cast<unsigned char>(text[i]))) return false;
  size_t k = i;
  while (k > begin && std::string_view(",:;\"()[]").find(text[k - 1]) != std::string_view::npos) --k;
  return k < i && k > begin && IsCyrillicLetter(static_cast<unsigned char>(text[k - 1]));
}

// The marks of numbers, sections and paragraphs stand before a number or a blank, never glued
// to a letter.
bool IsNumberMark(unsigned char ch) { return ch == 0xB9 || ch == 0xA7 || ch == 0xB6; }

// `word` with "ё" and "Ё" as "е" and "Е", as dictionaries often spell them.
std::string FoldYo(std::string_view word) {
  std::string folded(word);
  for (char& ch : folded) ch = ch == '\xB8' ? '\xE5' : ch == '\xA8' ? '\xC5' : ch;
  return folded;
}

// The one-letter words of Russian prose: "в", "и", "с", "к", "у", "о", "я", "а".
bool IsOneLetterWord(unsigned char ch) {
  static constexpr std::string_view kWords = "\xE2\xE8\xF1\xEA\xF3\xEE\xFF\xE0";
  const unsigned char lower = IsCyrillicCapital(ch) ? (ch == 0xA8 ? 0xB8 : ch + 32) : ch;
  return kWords.find(static_cast<char>(lower)) != std::string_view::npos;
}

// Calls `visit` with each part of `word` between hyphens that is not empty.
template <typename Visit>
void ForEachPart(std::string_view word, Visit visit) {
  size_t start = 0;
  while (start <= word.size()) {
    size_t stop = word.find('-', start);
    if (stop == std::string_view::npos) stop = word.size();
    if (stop > start) visit(word.substr(start, stop - start));
    start = stop + 1;
  }
}

bool AllCyrillic(std::string_view part) {
  return std::all_of(part.begin(), part.end(), [](char ch) { return IsCyrillicLetter(static_cast<unsigned char>(ch)); });
}

// Parts between hyphens each of Cyrillic letters only or of Latin letters and digits only, of
// both scripts together ("IP-адрес", "Windows-приложение").
bool JoinsScriptsByHyphen(std::string_view word) {
  bool cyrillicPart = false, latinPart = false, other = false;
  ForEachPart(word, [&](std::string_view part) {
    if (AllCyrillic(part))
      cyrillicPart = true;
    else if (std::all_of(part.begin(), part.end(), [](char ch) { return IsLatin(static_cast<unsigned char>(ch)) || IsDigit(static_cast<unsigned char>(ch)); }))
      latinPart = true;
    else
      other = true;
  });
  return cyrillicPart && latinPart && !other;
}

// Small letters only, capitals only, or a capital followed by small letters.
bool CaseIsRegular(std::string_view word) {
  int capitals = 0, letters = 0;
  bool smallSeen = false;
  for (unsigned char ch : word) {
    if (!IsCyrillicLetter(ch)) continue;
    ++letters;
    if (IsCyrillicCapital(ch)) {
      if (smallSeen) return false;
      ++capitals;
    } else {
      smallSeen = true;
    }
  }
  return capitals <= 1 || capitals == letters;
}

}  // namespace

bool IsProseSign(unsigned char ch) {
  if (ch < 128) return true;
  switch (ch) {
    case 0x84: case 0x85: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: case 0x99: case 0xAB:
    case 0xBB: case 0xB9: case 0xB6: case 0xA7: case 0xB0: case 0xB7: case 0xA9: case 0xAE: case 0xB1:
      return true;
    default:
      return false;
  }
}

bool TRussianReading::ClearlyBetterThan(const TRussianReading& input) const {
  const int known = Known - Lone, inputKnown = input.Known - input.Lone;
  if (KnownLong < 2 || 2 * KnownLong <= Latin || Flaws > input.Flaws) return false;
  // More known words, or as many (and no more unknown) with fewer flaws or fewer sentences
  // starting in small letters where signs became letters ("“о есть" for "То есть").
  return (known > inputKnown && Score() > input.Score()) ||
         (known >= inputKnown && Unknown <= input.Unknown && Signs < input.Signs &&
          (Flaws < input.Flaws || CaseDoubts < input.CaseDoubts));
}

TRussianReader::TRussianReader(std::function<bool(const std::string&)> isKnown,
                               std::function<int(const std::string&)> wordClass)
    : isKnown_(std::move(isKnown)), wordClass_(std::move(wordClass)) {}

bool TRussianReader::Known(const std::string& word) {
  const auto found = known_.find(word);
  if (found != known_.end()) return found->second;
  bool known;
  if (word.size() == 1) {
    known = IsOneLetterWord(static_cast<unsigned char>(word[0]));
  } else {
    const std::string folded = FoldYo(word);
    known = isKnown_ ? isKnown_(word) || (folded != word && isKnown_(folded)) : RussianScore(folded) == 0;
  }
  return known_.emplace(word, known).first->second;
}

int TRussianReader::WordClass(const std::string& word) {
  if (!wordClass_) return 0;
  const auto found = classes_.find(word);
  if (found != classes_.end()) return found->second;
  return classes_.emplace(word, wordClass_(word)).first->second;
}

TRussianReading TRussianReader::Read(std::string_view text, bool sentenceStart, std::vector<bool>* known) {
  constexpr int kCommonClass = 48;  // a word seen about 2^12 times in the counted prose
  constexpr size_t kAbbreviation = 3;
  // The words: what lies between blanks, the signs at its edges left out.
  struct Word {
    std::string_view Text;
    bool EndsSentence, Initial, MarkGlued;
  };
  std::vector<Word> words;
  int cyrillicWords = 0, capitalWords = 0;
  TRussianReading reading;
  // A no-break space stands between two words, not at an edge of the text nor beside a blank.
  for (size_t k = 0; k < text.size(); ++k)
    reading.Flaws += text[k] == '\xA0' && (k == 0 || k + 1 == text.size() || IsBlank(static_cast<unsigned char>(text[k - 1])) ||
                                            IsBlank(static_cast<unsigned char>(text[k + 1])));
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    size_t begin = i;
    while (i < text.size() && !IsBlank(static_cast<unsigned char>(text[i])) && !StartsGluedWord(text, begin, i)) ++i;
    size_t end = i;
    if (begin == end) continue;
    for (size_t k = begin; k < end; ++k) {
      const unsigned char ch = static_cast<unsigned char>(text[k]);
      reading.Signs += ch >= 128 && !IsCyrillicLetter(ch);
    }
    const size_t tokenEnd = end;
    while (begin < end && IsLeadingSign(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsTrailingSign(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string_view word = text.substr(begin, end - begin);
    const bool markGlued = begin > 0 && begin < end && IsNumberMark(static_cast<unsigned char>(text[begin - 1])) &&
                           !IsDigit(static_cast<unsigned char>(text[begin]));
    // A sentence ends at ".", "!" or "?", but not at an ellipsis ("…", "...") nor after one
    // letter (initials, "т. е.").
    const char last = text[tokenEnd - 1];
    const bool ellipsis = last == '\x85' || (tokenEnd >= 2 && text[tokenEnd - 2] == '.' && last == '.');
    const bool ends = !ellipsis && word.size() != 1 && (last == '.' || last == '!' || last == '?');
    words.push_back({word, ends, word.size() == 1 && end < tokenEnd && text[end] == '.', markGlued});
    if (std::any_of(word.begin(), word.end(), [](char ch) { return IsCyrillicLetter(static_cast<unsigned char>(ch)); })) {
      ++cyrillicWords;
      capitalWords += word.size() > 1 && std::all_of(word.begin(), word.end(), [](char ch) {
        return !IsCyrillicLetter(static_cast<unsigned char>(ch)) || IsCyrillicCapital(static_cast<unsigned char>(ch));
      });
    }
  }
  // Short words in capitals among words in small letters are abbreviations, not judged.
  const bool mostlyCapitals = capitalWords * 2 > cyrillicWords;
  reading.Capitals = capitalWords;
  bool atStart = sentenceStart;
  if (known) known->assign(text.size(), false);
  for (const Word& entry : words) {
    const std::string_view word = entry.Text;
    if (word.empty()) {
      atStart = atStart || entry.EndsSentence;
      continue;
    }
    bool cyrillic = false, latin = false, sign = false, capitals = true;
    for (unsigned char ch : word) {
      cyrillic |= IsCyrillicLetter(ch);
      latin |= IsLatin(ch);
      sign |= ch >= 128 && !IsCyrillicLetter(ch);
      capitals &= !IsCyrillicLetter(ch) || IsCyrillicCapital(ch);
    }
    const unsigned char first = static_cast<unsigned char>(word[0]);
    const bool wordStartsSentence = atStart;
    if (atStart && IsCyrillicLetter(first) && !IsCyrillicCapital(first)) ++reading.CaseDoubts;
    atStart = entry.EndsSentence;
    // Words in Latin capitals are codes and abbreviations, which Russian prose holds too.
    if (latin && !cyrillic && !sign && std::any_of(word.begin(), word.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
      ++reading.Latin;
    if (!cyrillic && !sign) continue;  // Latin words, numbers: no reading changes them
    if (!cyrillic && !latin && std::none_of(word.begin(), word.end(), [](char ch) { return IsDigit(static_cast<unsigned char>(ch)); })) {
      // Signs standing alone: a flaw unless prose has them so.
      if (!std::all_of(word.begin(), word.end(), [](char ch) { return IsProseSign(static_cast<unsigned char>(ch)); }))
        ++reading.Flaws;
      continue;
    }
    if (sign || entry.MarkGlued || (cyrillic && latin && !JoinsScriptsByHyphen(word)) || !CaseIsRegular(word)) {
      ++reading.Flaws;
      continue;
    }
    if (capitals && !mostlyCapitals && word.size() > 1 && word.size() <= kAbbreviation) continue;
    // A capital standing alone inside a sentence of small letters, not an initial nor "Я".
    const bool lone = capitals && !mostlyCapitals && word.size() == 1 && first != 0xDF && !wordStartsSentence && !entry.Initial;
    // Each Cyrillic part between hyphens, all of them known when the dictionary knows the
    // word whole.
    const std::string whole(word);
    const bool knownWhole = whole.find('-') != std::string::npos && Known(whole);
    if (knownWhole) reading.Frequency += std::min(WordClass(whole), kCommonClass) / 8;
    ForEachPart(whole, [&](std::string_view view) {
      if (!AllCyrillic(view)) return;
      const std::string part(view);
      if (knownWhole || Known(part)) {
        if (known && part.size() > 1)
          std::fill_n(known->begin() + (word.data() - text.data()) + (view.data() - whole.data()), view.size(), true);
        ++reading.Known;
        reading.KnownLong += part.size() > 1;
        reading.Lone += lone;
        if (!knownWhole) reading.Frequency += std::min(WordClass(part), kCommonClass) / 8;
      } else {
        ++reading.Unknown;
      }
    });
  }
  return reading;
}
