// TQAnalyser: the scans of a correction engine before and after its word pass: counting,
// marking mathematical and HTML text, collecting and marking new-word candidates, and
// validating the result. Its marks go to the engine's mark store, never into the user's
// formatting.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/string_list.h"
#include "proofing/correction_engine.h"
#include "proofing/text_scanner.h"

class TQAnalyser : public TObject {
public:
  // Scans for the pass `Run` of `Engine`.
  TQAnalyser(const TQGrammar& Engine, TQGrammar::TRun& Run);

  // Mode 0 starts a pass (range, counters, entry lists); 1 mathematical text, 2 HTML, 3 new-word
  // candidates, 4 marks candidates, 5 and 6 post-validation.
  void Scan(int Mode);
  // Drops candidates as the pass options say (a dropped one keeps its count negated).
  void DropCandidates(bool SuspectNew, bool PreserveSpecial);
  bool HasCandidates() const;
  // Strips one inflection ending from a word longer than `LimitDecline`.
  std::string StripEnding(const std::string& Word) const;
  bool IsAbbreviation(const std::string& Word, const std::string& Sep, bool HasNext) const;

  int RangeStart = 0, RangeLength = 0;
  std::string SkipSubstring;
  bool AssumeNoTranslit = false;
  int Counted = 0, Valid = 0, Fixed2 = 0, Fixed3 = 0;
  std::vector<std::string> Unrecognised, NewWordEntries;
  std::map<std::string, int> Candidates;  // word -> times seen (negated: dropped)
  std::vector<std::string> Shortened;     // sorted

private:
  // A word of a scan: its text (as a join or a fix of look-alike letters left it), the separators
  // after it, its place in the editor, whether a word follows; what the scan found it to be, and
  // how many characters its join took out of the text.
  struct TScannedWord {
    std::string W;
    const std::string Sep;
    int Position, End;
    bool HasNext;
    bool Recognised = false, Spaced = false, Tag = false, Address = false, Shortened = false, Frequent = false;
    int Removed = 0;
  };
  static bool ScanWordCallback(TObject* Owner, TStringList& Words, TStringList& Separators, int Percent);
  bool ScanWord(TStringList& Words, TStringList& Separators, int Percent);
  // Whether the word is not the scan's: an outline, or (but for the HTML scan) marked decided.
  bool Settled(const TScannedWord& Word) const;
  // What the scan's mode finds the word to be.
  void Recognise(TScannedWord& Word, TStringList& Words, TStringList& Separators);
  // A formula, and whether wide spacing around it is its own.
  void RecogniseMath(TScannedWord& Word, const TStringList& Words) const;
  // An entity, a tag between the separators, an address or a file name.
  void RecogniseHtml(TScannedWord& Word) const;
  // A new-word candidate seen more than once, a shortened word, and whether it is frequent.
  void RecogniseCandidate(TScannedWord& Word) const;
  // A word the word tests accept as it stands, trimmed, joined from spaced letters, in parts,
  // with its look-alike letters fixed or after a prefix of the grammar; an entity's name.
  void RecogniseWord(TScannedWord& Word, TStringList& Words, TStringList& Separators);
  bool AcceptableTrimmed(const std::string& Word) const;
  // Spaced letters from the word on that make a word joined in the text; true when joined.
  bool JoinSpacedLetters(TScannedWord& Word, TStringList& Words, TStringList& Separators);
  // A hyphenated word: a prefix of the grammar before a line break, or a word and a number.
  bool AcceptableParts(const TScannedWord& Word) const;
  // Fixes look-alike letters of the other alphabet in the text; true when the fixed word is acceptable.
  bool FixMixedLetters(TScannedWord& Word, TStringList& Words);
  void NoteCandidate(const std::string& Word, bool Abbreviation);
  bool HasValidAfterPrefix(const std::string& Word) const;
  bool IsEntityName(const TScannedWord& Word) const;
  // Counts and marks the word as the scan's mode asks.
  void Mark(const TScannedWord& Word, const TStringList& Separators);
  void MarkValidated(const TScannedWord& Word);
  void MarkNewWord(const TScannedWord& Word);
  void CountWord(const TScannedWord& Word);
  void MarkRecognised(const TScannedWord& Word, const TStringList& Separators);
  bool Acceptable(const std::string& Word, bool Address) const;
  bool IsShortened(const std::string& Word) const;
  int CountOf(const std::string& Word) const;

  const TQGrammar& FEngine;
  TQGrammar::TRun& FRun;
  TTextScanner FScanner;
  int FMode = 0, FRemoved = 0;
  std::string FPreviousSep;
};
