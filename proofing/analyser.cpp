/*
 * Runs one scan at a time over a text range in the engine's editor, chosen by a mode number. Mode
 * 0 only sets up the range, counters and lists. Later modes pass the range's words through a
 * TTextScanner to ScanWord, one callback per word with the following words attached. Each word
 * that is not already settled goes through Recognise, which picks the mode's test, and then Mark,
 * which counts it and sets marks in the run's mark store, or a colour in the editor for shortened
 * candidates. Joining spaced letters and fixing look-alike letters rewrite the editor text during
 * a scan, so FRemoved tracks the characters taken out and editor offsets are shifted by it.
 */
#include "proofing/analyser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "proofing/change_log.h"
#include "proofing/correction_run.h"
#include "proofing/word_routines.h"
#include "textcore/cp1251_literal.h"
#include "textcore/cyr_case.h"
#include "textcore/string_routines.h"
#include "textcore/text_utils.h"

namespace {

// Builds a character set from inclusive ranges of codes; a single code is a range with equal ends.
TCharSet SetOf(std::initializer_list<std::pair<int, int>> Ranges) {
  TCharSet set;
  for (auto [from, to] : Ranges)
    for (int ch = from; ch <= to; ++ch) set.set(ch);
  return set;
}

// Separators for the mathematical scan (mode 1); '+', '=' and the other signs IsMathWord counts
// are not in the set, so a formula reaches it as one word.
TCharSet MathSeparators() {
  return SetOf({{0, 0}, {9, 11}, {13, 13}, {32, 32}, {34, 34}, {44, 44}, {59, 59}, {63, 63}, {92, 92}, {96, 96},
                {124, 124}, {147, 151}, {171, 171}, {185, 185}, {187, 187}});
}

// Separators for the HTML scan (mode 2): besides spaces and quotes it splits at '&' through ')',
// ';', square brackets and braces, so in "&amp;" the name arrives as a word after a separator
// ending in '&' and before one starting with ';'.
TCharSet HtmlSeparators() {
  return SetOf({{0, 0}, {9, 11}, {13, 13}, {32, 32}, {34, 34}, {38, 41}, {44, 44}, {59, 59}, {91, 91}, {93, 93},
                {96, 96}, {123, 125}, {147, 151}, {171, 171}, {187, 187}});
}

bool IsLatin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A lone Latin or Cyrillic letter, the unit JoinSpacedLetters strings together.
bool IsSpacedLetter(const std::string& w) {
  return w.size() == 1 && (IsLatin(static_cast<unsigned char>(w[0])) || IsCyrillicLetter(static_cast<unsigned char>(w[0])));
}
bool Blank(const std::string& s) { return TrimText(s).empty(); }

// Mode 1: a run of signs, digits and at most three Latin letters in a row.
bool IsMathWord(const std::string& w, const std::string& Skip) {
  // A sign counts towards a formula and ends a run of Latin letters.
  static constexpr std::string_view kSigns = "#$%&()*+,-.<=>@_\xAC";
  int latinRun = 0, signs = 0;
  bool ok = true;
  // Full stops at the end close a sentence or trail off ("i..."), and at the start they trail in
  // ("...I opyt"): they are no signs.
  std::string_view core = w;
  while (core.size() > 1 && core.back() == '.') core.remove_suffix(1);
  while (core.size() > 1 && core.front() == '.') core.remove_prefix(1);
  // Example: "x+yz=1" has the signs '+' and '=', letter runs of 1 and 2 and a digit, so it is a
  // formula; "abcd+1" fails because its run of four letters sets ok to false.
  for (char c : core) {
    const auto ch = static_cast<unsigned char>(c);
    if (kSigns.find(c) != std::string_view::npos) {
      latinRun = 0;
      ++signs;
    } else if (IsLatin(ch)) {
      if (++latinRun > 3) ok = false;
    } else if (!(ch >= '0' && ch <= '9')) {
      ok = false;
    }
  }
  // A word of letters in brackets ("(ona)") is a word, not a formula.
  const bool bracketedWord = core.size() > 3 && core.front() == '(' && core.back() == ')' && signs == 2 &&
                             std::all_of(core.begin() + 1, core.end() - 1, [](char c) { return IsLatin(static_cast<unsigned char>(c)); });
  // At least two signs are needed, so "a+b" with one sign falls through to the tests below.
  if (ok && signs >= 2 && !bracketedWord) return true;
  // SkipSubstring is a list separated by spaces; a word containing any of its pieces counts as
  // mathematical, whatever its letters.
  size_t i = 0;
  while (i < Skip.size()) {
    while (i < Skip.size() && Skip[i] == ' ') ++i;
    const size_t start = i;
    while (i < Skip.size() && Skip[i] != ' ') ++i;
    if (i > start && w.find(Skip.substr(start, i - start)) != std::string::npos) return true;
  }
  // Otherwise only a short enumerator qualifies, tested on the untrimmed word: two characters
  // ending in ')' or '.', such as "a)" or "1.", or two digits followed by one of those, such as
  // "12.".
  const bool closes = !w.empty() && (w.back() == ')' || w.back() == '.');
  // A capital with a full stop is an initial ("G. Malkin"), which the word pass reads.
  if (w.size() == 2 && w.back() == '.' && std::isupper(static_cast<unsigned char>(w[0]))) return false;
  return closes && (w.size() == 2 || (w.size() == 3 && std::isdigit(static_cast<unsigned char>(w[0])) &&
                                      std::isdigit(static_cast<unsigned char>(w[1]))));
}

}  // namespace

// ScanWord reads Words[1] and later entries as the words that follow the current one; BatchSize is
// set to 20.
TQAnalyser::TQAnalyser(const TQGrammar& Engine, TQGrammar::TRun& Run) : FEngine(Engine), FRun(Run) {
  FScanner.Owner = this;
  FScanner.OnWords = &TQAnalyser::ScanWordCallback;
  FScanner.BatchSize = 20;
}

// Recovers the analyser from Owner, which the constructor set to this.
bool TQAnalyser::ScanWordCallback(TObject* Owner, TStringList& Words, TStringList& Separators, int Percent) {
  return static_cast<TQAnalyser*>(Owner)->ScanWord(Words, Separators, Percent);
}

void TQAnalyser::Scan(int Mode) {
  ICorrectionEditor* editor = FEngine.Editor;
  // With no editor or an empty text nothing changes, not even the stored mode.
  if (editor == nullptr || editor->TextLength() == 0) return;
  FMode = Mode;
  FRemoved = 0;
  FPreviousSep.clear();
  if (Mode == 0) {
    Counted = Valid = Fixed2 = Fixed3 = 0;
    int start = 0, end = 0;
    editor->GetSelection(start, end);
    // An empty selection means the whole text.
    if (start == end) {
      start = 0;
      end = editor->TextLength();
    }
    RangeStart = start;
    RangeLength = end - start;
    // Clears the shadow marks over the range, so words that an earlier pass settled are scanned
    // again.
    FRun.Marks().Set(start, end, emkShadow, false);
    Unrecognised.clear();
    NewWordEntries.clear();
    return;
  }
  // Later modes reuse the range set by mode 0, so Scan(0) must have run first.
  const std::string text = editor->TextRange(RangeStart, RangeStart + RangeLength);
  FScanner.SeparatorChars = Mode == 1 ? MathSeparators() : Mode == 2 ? HtmlSeparators() : EngineWordDelimiters();
  // HTML handling is on for the HTML scan when the text has a closing tag, and in any mode when it
  // contains "<!-".
  FScanner.HtmlAware = (Mode == 2 && text.find("</") != std::string::npos) || text.find("<!-") != std::string::npos;
  FScanner.Scan(text);
  // Joins made during this scan shortened the text, so the range shrinks by the same count.
  RangeLength -= FRemoved;
}

// Address alone makes a word acceptable; English words count only when AssumeNoTranslit is set.
bool TQAnalyser::Acceptable(const std::string& Word, bool Address) const {
  return (AssumeNoTranslit && FRun.IsEnglishWord(Word)) || FRun.IsRussianWord(Word) || IsNumberLike(Word) ||
         Address;
}

// Needs a separator that starts with a full stop. The word then passes if it is a listed short
// word, a single Cyrillic capital outside kNotCapitals, or, when a word follows, a word ending in
// a consonant of either alphabet.
bool TQAnalyser::IsAbbreviation(const std::string& w, const std::string& Sep, bool HasNext) const {
  static constexpr Cp1251Literal kShortWords(u8"о уу ю е э т п д г н м");
  static constexpr Cp1251Literal kNotCapitals(u8"ЁЪЫЬ");
  static constexpr Cp1251Literal kConsonants(u8"bcdfghjklmnpqrstvxzбвгджзклмнпрстфхцчшщ");
  if (Sep.empty() || Sep[0] != '.' || w.empty()) return false;
  // Padding with spaces makes the search match whole entries only, so a part of a listed entry
  // does not match.
  const std::string padded = " " + std::string(std::string_view(kShortWords)) + " ";
  if (padded.find(" " + w + " ") != std::string::npos) return true;
  const auto first = static_cast<unsigned char>(w[0]);
  if (w.size() == 1 && CyrUpperCase(w) == w && CyrLowerCase(w) != w &&
      std::string_view(kNotCapitals).find(w[0]) == std::string_view::npos && first != 0)
    return true;
  return HasNext && std::string_view(kConsonants).find(w.back()) != std::string_view::npos;
}

// Example with the default limit of 4: "books" loses 's' and becomes "book"; "book's" loses 's'
// and then the apostrophe; "cats" is no longer than the limit and stays as it is.
std::string TQAnalyser::StripEnding(const std::string& Word) const {
  static constexpr Cp1251Literal kEndings(u8"sаиуыSАИУЫ");
  const TQSchema* schema = FEngine.CurrentScheme();
  const int limit = schema ? schema->LimitDecline : 4;
  if (static_cast<int>(Word.size()) <= limit) return Word;
  std::string w = Word;
  if (std::string_view(kEndings).find(w.back()) != std::string_view::npos) w.pop_back();
  if (!w.empty() && w.back() == '\'') w.pop_back();
  return w;
}

// Zero means the word was never noted; a negative count marks a dropped candidate.
int TQAnalyser::CountOf(const std::string& Word) const {
  const auto found = Candidates.find(Word);
  return found == Candidates.end() ? 0 : found->second;
}

// The binary search relies on Shortened being sorted, which NoteCandidate keeps.
bool TQAnalyser::IsShortened(const std::string& Word) const {
  return std::binary_search(Shortened.begin(), Shortened.end(), Word);
}

bool TQAnalyser::HasCandidates() const {
  return std::any_of(Candidates.begin(), Candidates.end(), [](const auto& c) { return c.second > 0; });
}

// Negating instead of erasing keeps the count; counts at or below zero are skipped, so a second
// call does not bring a dropped word back.
void TQAnalyser::DropCandidates(bool SuspectNew, bool PreserveSpecial) {
  for (auto& [word, count] : Candidates) {
    if (count <= 0 || word.empty()) continue;
    const auto first = static_cast<unsigned char>(word[0]);
    // With SuspectNew, a word whose first byte lies outside 'A'..'Z' and 0xC0..0xDF is dropped.
    bool drop = SuspectNew && !((first >= 'A' && first <= 'Z') || (first >= 0xC0 && first <= 0xDF));
    bool latin = false, cyrillic = false;
    for (char c : word) {
      const auto ch = static_cast<unsigned char>(c);
      if (IsLatin(ch)) latin = true;
      else if (IsCyrillicLetter(ch)) cyrillic = true;
      else if (c != '\'' && c != '\x92' && c != '-') drop = true;
    }
    // A word that mixes both alphabets is dropped, as is a word with any character other than
    // letters, the two apostrophes and the hyphen.
    if (latin && cyrillic) drop = true;
    if (!PreserveSpecial && (word.back() == '\xFA' || word.back() == '\xDA')) drop = true;
    if (drop) count = -count;
  }
}

// Handles the first word of the batch; the scan is stopped only when ReportProgress returns true,
// before the word is looked at.
bool TQAnalyser::ScanWord(TStringList& Words, TStringList& Separators, int Percent) {
  if (FRun.ReportProgress(Percent)) return true;
  if (Blank(Words[0]) && Blank(Separators[0])) return false;
  // Scanner offsets refer to the text as read when the scan began. Adding RangeStart gives the
  // editor position, and subtracting FRemoved allows for the characters that earlier joins removed
  // from the editor.
  const int position = TTextScanner::OffsetOf(Words, 0) + RangeStart - FRemoved;
  TScannedWord word{Words[0], Separators[0], position, position + static_cast<int>(Words[0].size()),
                    Words.Count() > 1 && !Blank(Words[1])};
  // Settled words are neither tested nor marked, but their separator still becomes the previous
  // one.
  if (!Settled(word)) {
    Recognise(word, Words, Separators);
    Mark(word, Separators);
    FRemoved += word.Removed;
  }
  // The HTML and entity tests read the previous separator to see whether it ended in '&'.
  FPreviousSep = word.Sep;
  return false;
}

bool TQAnalyser::Settled(const TScannedWord& Word) const {
  return FEngine.Editor->HasOutline(Word.Position, Word.End) ||
         (FMode != 2 && FRun.Marks().Any(Word.Position, Word.End, emkShadow));
}

void TQAnalyser::Recognise(TScannedWord& Word, TStringList& Words, TStringList& Separators) {
  switch (FMode) {
    case 1: return RecogniseMath(Word, Words);
    case 2: return RecogniseHtml(Word);
    case 4: return RecogniseCandidate(Word);
    default: return RecogniseWord(Word, Words, Separators);
  }
}

void TQAnalyser::RecogniseMath(TScannedWord& Word, const TStringList& Words) const {
  const std::string& sep = Word.Sep;
  Word.Recognised = IsMathWord(Word.W, SkipSubstring);
  // Spacing counts as wide in three cases: this separator is two or more spaces after a separator
  // longer than one, this separator is longer than two, or the next word has more than one
  // character.
  Word.Spaced = (sep.size() >= 2 && sep.find_first_not_of(' ') == std::string::npos && FPreviousSep.size() > 1) ||
                sep.size() > 2 || (Words.Count() > 1 && Words[1].size() > 1);
}

void TQAnalyser::RecogniseHtml(TScannedWord& Word) const {
  const std::string& w = Word.W;
  if (!FPreviousSep.empty() && FPreviousSep.back() == '&' && !w.empty() &&
      (w[0] == '#' || IsLatin(static_cast<unsigned char>(w[0]))))
    Word.Recognised = true;
  else if (Word.Sep.find('<') != std::string::npos && Word.Sep.find('>') != std::string::npos)
    Word.Tag = true;
  else if (IsUrlLike(w) || IsFileNameLike(w))
    Word.Recognised = Word.Address = true;
}

// A count above 1 recognises the word. An exact entry with a count of 1 or a negative count may
// still make it shortened. Without an exact entry, the stripped form's count decides, because
// NoteCandidate stores new words under that form.
void TQAnalyser::RecogniseCandidate(TScannedWord& Word) const {
  int count = CountOf(Word.W);
  if (count != 0) {
    Word.Recognised = count > 1;
    Word.Shortened = !Word.Recognised && IsShortened(Word.W);
  } else {
    count = CountOf(StripEnding(Word.W));
    Word.Recognised = count > 1;
  }
  const TQSchema* schema = FEngine.CurrentScheme();
  // Without a scheme the threshold is 0, so every word with a count of zero or more is frequent.
  Word.Frequent = count >= (schema ? schema->NewWordTreshold : 0);
}

// Mode 6 tests only the dictionaries. Other modes try the tests in order and stop at the first
// success, so a join is tried only when the word fails as it stands and when trimmed.
void TQAnalyser::RecogniseWord(TScannedWord& Word, TStringList& Words, TStringList& Separators) {
  if (FMode == 6) Word.Recognised = Acceptable(Word.W, false);
  else Word.Recognised = AcceptableTrimmed(Word.W) || JoinSpacedLetters(Word, Words, Separators) || AcceptableParts(Word);
  bool abbreviation = false;
  if (!Word.Recognised && FMode != 6) {
    // The abbreviation test sees the word before FixMixedLetters may rewrite it; a positive result
    // also keeps the prefix test below from running.
    abbreviation = IsAbbreviation(Word.W, Word.Sep, Word.HasNext);
    Word.Recognised = FixMixedLetters(Word, Words);
    // In mode 3, every word still unrecognised at this point is noted as a candidate, in its fixed
    // form.
    if (FMode == 3) NoteCandidate(Word.W, abbreviation);
  }
  if (!Word.Recognised && !abbreviation && FMode != 6) Word.Recognised = HasValidAfterPrefix(Word.W);
  // Entity names are checked last, in every mode.
  if (!Word.Recognised) Word.Recognised = IsEntityName(Word);
}

bool TQAnalyser::AcceptableTrimmed(const std::string& Word) const {
  if (Acceptable(Word, false)) return true;
  std::string t = Word;
  while (!t.empty() && std::strchr("'./\x92", t.back()) != nullptr) t.pop_back();
  if (!t.empty() && std::strchr("'/\x92", t[0]) != nullptr) t.erase(0, 1);
  return !t.empty() && Acceptable(t, false);
}

bool TQAnalyser::JoinSpacedLetters(TScannedWord& Word, TStringList& Words, TStringList& Separators) {
  if (!IsSpacedLetter(Word.W) || Word.Sep != " ") return false;
  std::string joined = Word.W;
  int taken = 0;
  // Example: the word "c" with following words "a" and "t", each after a single space, joins to
  // "cat" with taken 2.
  while (taken + 1 < Words.Count() && Separators[taken] == " " && IsSpacedLetter(Words[taken + 1])) {
    joined += Words[taken + 1];
    ++taken;
  }
  // Two letters are never joined, and the joined word must be acceptable.
  if (joined.size() <= 2 || !Acceptable(joined, false)) return false;
  // The last letter is one character, so its offset plus one ends the span: "c a t" at 10 spans
  // 10..15 and is replaced by three characters.
  const int spanEnd = TTextScanner::OffsetOf(Words, taken) + RangeStart - FRemoved + 1;
  FEngine.Editor->Replace(Word.Position, spanEnd, joined);
  // The mark store is given the span's old length and the joined length, here 5 and 3.
  FRun.Marks().Splice(Word.Position, spanEnd - Word.Position, static_cast<int>(joined.size()));
  // The joined letters leave the batch so that later callbacks do not see them again; Words[0]
  // takes the joined text.
  for (int i = 0; i < taken; ++i) {
    Words.Delete(1);
    Separators.Delete(0);
  }
  Words.SetStrings(0, joined);
  // Each joined letter after the first had one space before it, so taken is also the number of
  // characters removed.
  Word.Removed = taken;
  ++Fixed2;
  Word.W = joined;
  Word.End = Word.Position + static_cast<int>(joined.size());
  return true;
}

bool TQAnalyser::AcceptableParts(const TScannedWord& Word) const {
  const std::string& w = Word.W;
  size_t p = w.find('-');
  if (p == std::string::npos) p = w.find('\xAD');
  // A hyphen at index 0 or 1 is rejected, so the left part has at least two characters.
  if (p == std::string::npos || p < 2) return false;
  const std::string left = w.substr(0, p);
  // A trailing hyphen followed by another word is a word broken at a line end. Its left part
  // passes when it, or it with '-' added, is a prefix of the grammar; binary_search needs Prefixes
  // sorted.
  if (p + 1 == w.size() && Word.HasNext) {
    const std::vector<std::string>& prefixes = FEngine.Content().Prefixes;
    return std::binary_search(prefixes.begin(), prefixes.end(), left) ||
           std::binary_search(prefixes.begin(), prefixes.end(), left + "-");
  }
  // Otherwise one side must be acceptable and the other number-like, or both must be number-like.
  const std::string right = w.substr(p + 1, 1000);
  return (Acceptable(left, false) && IsNumberLikeWord(right)) || (Acceptable(right, false) && IsNumberLikeWord(left)) ||
         (IsNumberLikeWord(left) && IsNumberLikeWord(right));
}

bool TQAnalyser::FixMixedLetters(TScannedWord& Word, TStringList& Words) {
  std::string fixed = Word.W;
  // When FixMixedWord returns false nothing is written, and the word stays unrecognised.
  if (!FixMixedWord(fixed, 0)) return false;
  // The fix is written and counted in Fixed2 even when the fixed word is still not acceptable.
  FEngine.Editor->Replace(Word.Position, Word.End, fixed);
  Words.SetStrings(0, fixed);
  Word.W = fixed;
  ++Fixed2;
  return Acceptable(Word.W, false);
}

void TQAnalyser::NoteCandidate(const std::string& Word, bool Abbreviation) {
  // Abbreviations and number-like words enter Shortened once each, at their sorted place.
  if (Abbreviation || IsNumberLikeWord(Word))
    if (!IsShortened(Word)) Shortened.insert(std::lower_bound(Shortened.begin(), Shortened.end(), Word), Word);
  // An exact entry counts up; otherwise the stripped form is counted and created at 1, so "books"
  // and a later "book" share one entry.
  if (auto found = Candidates.find(Word); found != Candidates.end()) ++found->second;
  else ++Candidates[StripEnding(Word)];
}

bool TQAnalyser::HasValidAfterPrefix(const std::string& Word) const {
  const TQSchema* schema = FEngine.CurrentScheme();
  if (schema == nullptr) return false;
  const std::string lower = CyrLowerCase(Word);
  for (const std::string& prefix : FEngine.Content().Prefixes) {
    const std::string key = CyrLowerCase(prefix);
    // Prefixes match regardless of case; the remainder is cut from the original word at the key's
    // length and must be longer than LimitPrefix.
    if (lower.compare(0, key.size(), key) != 0) continue;
    const std::string rest = Word.substr(key.size(), 1000);
    // Any key that leaves a valid remainder recognises the word.
    if (static_cast<int>(rest.size()) > schema->LimitPrefix && FRun.IsValidForScheme(*schema, rest)) return true;
  }
  return false;
}

// Matches a name between '&' and ';' that starts with a lowercase Latin letter, as in "&nbsp;".
bool TQAnalyser::IsEntityName(const TScannedWord& Word) const {
  const std::string& w = Word.W;
  return !Word.Sep.empty() && !FPreviousSep.empty() && FPreviousSep.back() == '&' && Word.Sep[0] == ';' && !w.empty() &&
         w[0] >= 'a' && w[0] <= 'z';
}

// Colours are written only where they mark something; the engine's other marks live in its mark
// store.
void TQAnalyser::Mark(const TScannedWord& Word, const TStringList& Separators) {
  switch (FMode) {
    case 5:
    case 6: return MarkValidated(Word);
    case 4: return MarkNewWord(Word);
    case 3: return CountWord(Word);
    default: return MarkRecognised(Word, Separators);
  }
}

void TQAnalyser::MarkValidated(const TScannedWord& Word) {
  TEngineMarks& marks = FRun.Marks();
  // Recognised words are counted and left alone afterwards; their colour stays the user's.
  if (Word.Recognised && !marks.Any(Word.Position, Word.End, emkShadow)) {
    // A recognised word is counted, in Fixed2 for mode 5 and Fixed3 for mode 6, only while it has
    // no shadow; the shadow set here keeps it from being counted twice.
    ++(FMode == 5 ? Fixed2 : Fixed3);
    marks.Set(Word.Position, Word.End, emkShadow, true);
  } else if (!Word.Recognised) {
    // Unrecognised words are logged with kind 2 at their position.
    Unrecognised.push_back(MakeLogEntry(2, Word.Position, false, Word.W, {}));
  }
}

void TQAnalyser::MarkNewWord(const TScannedWord& Word) {
  // Only recognised candidates, or shortened ones when the option is on, are marked.
  if (!Word.Recognised && !(Word.Shortened && FEngine.Option(goDetectShortenedWords))) return;
  TEngineMarks& marks = FRun.Marks();
  ++Fixed2;
  // Only a shortened word gets a colour in the text.
  if (!Word.Recognised) FEngine.Editor->SetColour(Word.Position, Word.End, FEngine.Colours()[wkShortened]);
  // Words below the frequency threshold are also imprinted and logged, with kind 5 when recognised
  // and kind 3 when only shortened.
  if (!Word.Frequent) {
    marks.Set(Word.Position, Word.End, emkImprint, true);
    NewWordEntries.push_back(MakeLogEntry(Word.Recognised ? 5 : 3, Word.Position, true, Word.W, {}));
  }
  marks.Set(Word.Position, Word.End, emkShadow, true);
}

// Mode 3 counts every word it reaches and shadows only the recognised ones.
void TQAnalyser::CountWord(const TScannedWord& Word) {
  ++Counted;
  if (!Word.Recognised) return;
  ++Valid;
  FRun.Marks().Set(Word.Position, Word.End, emkShadow, true);
}

void TQAnalyser::MarkRecognised(const TScannedWord& Word, const TStringList& Separators) {
  TEngineMarks& marks = FRun.Marks();
  if (Word.Recognised) {
    ++Counted;
    ++Valid;
    marks.Set(Word.Position, Word.End, emkShadow, true);
  }
  // The separator after a recognised word with wide spacing, or after any tag, is marked with
  // shadow and emboss.
  if ((Word.Recognised || Word.Tag) && (Word.Spaced || Word.Tag)) {
    // Its start is shifted by FRemoved in the same way as word positions.
    const int sepStart = TTextScanner::OffsetOf(Separators, 0) + RangeStart - FRemoved;
    marks.Set(sepStart, sepStart + static_cast<int>(Word.Sep.size()), TEngineMark(emkShadow | emkEmboss), true);
  }
}
