// How well a code page 1251 text reads as Russian: the measure by which the Cyrillic decoder
// ranks the readings it finds and compares them with the text as it stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TRussianReading {
  int Known = 0;       // Cyrillic words the dictionary knows (the frequent one-letter words;
                       // each part between hyphens of a word known whole)
  int Lone = 0;        // of those, capitals standing alone inside a sentence of small letters,
                       // not initials nor "Я": labels, or signs misread ("—" read as "С")
  int KnownLong = 0;   // those of two letters or more
  int Unknown = 0;     // Cyrillic words it does not know (short words in capitals among small
                       // letters are abbreviations, neither known nor unknown)
  int Latin = 0;       // words of Latin letters, not all capitals (codes and abbreviations)
  int Signs = 0;       // characters above ASCII that are no Cyrillic letter
  int Flaws = 0;       // words holding a sign or a non-Russian letter, mixing Cyrillic and Latin
                       // letters (but for parts between hyphens), with a capital after a small
                       // letter, or glued to a "№", "§" or "¶"; signs standing alone that prose
                       // does not hold so
  int CaseDoubts = 0;  // sentences starting with a small Cyrillic letter (not after an ellipsis
                       // nor after a one-letter abbreviation)
  int Frequency = 0;   // the known words, the more as they are common
  int Capitals = 0;    // Cyrillic words of two letters or more in capitals

  // Reads as Russian without a doubt: no unknown word, no flaw and no case doubt.
  bool Clean() const { return Unknown == 0 && Flaws == 0 && CaseDoubts == 0; }
  // Ranks readings of one text against each other: known words count, unknown ones and flaws
  // count against.
  int Score() const { return 2 * Known - Unknown - 4 * Flaws; }
  // Clearly better Russian than `input` (the text as it stands): at least two known words of
  // two letters or more and over half as many as Latin words; no more flaws than `input`; and
  // either more known words (lone capitals aside) and a higher score, or as many known (and no
  // more unknown) words with fewer signs and fewer flaws or case doubts. Unknown words alone
  // are no reason against a reading: names are ("Дездемона задушила его духами «Отелло»").
  bool ClearlyBetterThan(const TRussianReading& input) const;
};

// Signs that stand alone in prose (code page 1251): ASCII signs, quotes, dashes, the ellipsis,
// bullets and the marks of numbers, paragraphs, sections, degrees, copyright and trade marks.
bool IsProseSign(unsigned char ch);

// Reads texts against the dictionary and the word frequencies, asking each once a word.
class TRussianReader {
public:
  // `isKnown`: whether the dictionary knows a word (empty: the validator's word test);
  // `wordClass`: a word's frequency class in ordinary prose (0 never seen; may be empty).
  TRussianReader(std::function<bool(const std::string&)> isKnown, std::function<int(const std::string&)> wordClass);
  // How `text` reads; `sentenceStart`: the text starts a sentence. `known`, when given, gets a
  // flag a byte of `text`: whether it lies in a known Cyrillic word of two letters or more.
  TRussianReading Read(std::string_view text, bool sentenceStart, std::vector<bool>* known = nullptr);
  // The frequency class of a word, or of two words with a blank between (0: never seen).
  int WordClass(const std::string& word);

private:
  bool Known(const std::string& word);

  std::function<bool(const std::string&)> isKnown_;
  std::function<int(const std::string&)> wordClass_;
  std::unordered_map<std::string, bool> known_;
  std::unordered_map<std::string, int> classes_;
};
