#include "tools/mixed_chars.h"

#include <algorithm>

#include "platform/code_pages.h"
#include "proofing/word_routines.h"

namespace {

constexpr unsigned kWordCodePage = 1251;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters and digits of any script (and the halves of surrogate pairs) make words; ASCII and
// Latin-1 punctuation, blanks and general punctuation separate them.
bool IsWordChar(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  if (c < 0xC0) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  return c < 0x2000 || c > 0x2BFF;
}

// The word in code page 1251 changed to `mode`; digits keep their place.
std::string Fixed(const std::string& word, int mode) {
  std::string fixed = word;
  FixMixedWord(fixed, mode);
  for (size_t i = 0; i < fixed.size(); ++i)
    if (IsDigit(fixed[i]) != IsDigit(word[i])) fixed[i] = word[i];
  return fixed;
}

}  // namespace

namespace {

struct TWordAt {
  size_t Start = 0, Length = 0;
  std::string Word;  // code page 1251
  int Kind = 0;
  size_t Sentence = 0;
};

bool IsSentenceEnd(char16_t c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u'\r' || c == u'\n' || c == u'\v' || c == 0x2029 || c == 0x2026;
}

// The words of `text` that code page 1251 holds, each with its class and the number of its
// sentence (a full stop, "!", "?", an ellipsis or a line end ends one).
std::vector<TWordAt> WordsOf(std::u16string_view text) {
  std::vector<TWordAt> words;
  size_t sentence = 0, pos = 0;
  while (pos < text.size()) {
    if (!IsWordChar(text[pos])) {
      if (IsSentenceEnd(text[pos])) ++sentence;
      ++pos;
      continue;
    }
    const size_t start = pos;
    while (pos < text.size() && IsWordChar(text[pos])) ++pos;
    const std::u16string_view wide = text.substr(start, pos - start);
    bool lossy = false;
    std::string word = WideToAnsi(wide, kWordCodePage, &lossy);
    if (lossy || word.size() != wide.size()) continue;
    const int kind = ClassifyMixedWord(word);
    words.push_back({start, wide.size(), std::move(word), kind, sentence});
  }
  return words;
}

// +1 where a word's Cyrillic letters outnumber its Latin ones, -1 for the reverse, else 0.
int ScriptOf(std::string_view word) {
  int balance = 0;
  for (const char c : word) {
    const auto ch = static_cast<unsigned char>(c);
    if (IsCyrillicLetter(ch)) ++balance;
    else if ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z') --balance;
  }
  return balance > 0 ? 1 : balance < 0 ? -1 : 0;
}

// For each sentence, the script its plain words write (words of no look-alike question): +1
// Cyrillic, -1 Latin, 0 when they do not tell.
std::vector<int> SentenceScripts(const std::vector<TWordAt>& words) {
  std::vector<int> balance(words.empty() ? 0 : words.back().Sentence + 1, 0);
  for (const TWordAt& w : words)
    if (w.Kind == 0) balance[w.Sentence] += ScriptOf(w.Word);
  for (int& b : balance) b = b > 0 ? 1 : b < 0 ? -1 : 0;
  return balance;
}

// A mixed word every letter of which has a look-alike reads either way: the sentence decides.
bool ReadsEitherWay(const std::string& word) {
  const std::string cyrillic = Fixed(word, 1), latin = Fixed(word, 2);
  return std::none_of(cyrillic.begin(), cyrillic.end(), [](char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }) &&
         std::none_of(latin.begin(), latin.end(), [](char c) { return IsCyrillicLetter(static_cast<unsigned char>(c)); });
}

}  // namespace

std::vector<TMixedWord> FindMixedWords(std::u16string_view text, TMixedTarget mixed, TAmbiguousTarget ambiguous) {
  std::vector<TMixedWord> found;
  const std::vector<TWordAt> words = WordsOf(text);
  const std::vector<int> scripts = SentenceScripts(words);
  for (const TWordAt& w : words) {
    const int kind = w.Kind;
    if (kind == 0) continue;
    const bool isMixed = kind == 1 || kind == 2;
    int mode = 0;
    if (isMixed && mixed != TMixedTarget::Auto) {
      mode = mixed == TMixedTarget::Cyrillic ? 1 : 2;
    } else if (isMixed) {
      // Auto: the word's own letters, unless they read either way and the sentence tells.
      const int script = scripts[w.Sentence];
      mode = script != 0 && ReadsEitherWay(w.Word) ? (script > 0 ? 1 : 2) : kind;
    } else if (ambiguous != TAmbiguousTarget::Leave) {
      mode = ambiguous == TAmbiguousTarget::Cyrillic ? 1 : 2;
    }
    const std::string fixed = mode == 0 ? w.Word : Fixed(w.Word, mode);
    TMixedWord entry{int(w.Start), int(w.Length), {}, fixed != w.Word};
    if (entry.Changed)
      entry.Text = AnsiToWide(fixed, kWordCodePage);
    else if (isMixed)
      continue;  // a mixed word that stays as it is has nothing to show
    found.push_back(std::move(entry));
  }
  return found;
}
