// One pass of the correction engine over the text of its editor: the analyser's scans and the
// word pass, with everything the pass learns on its way (the Latin words around, the readings the
// text uses, the answers of the word tests). The engine makes one for each pass; the engine itself
// keeps only its configuration, its grammar and what the last pass did.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/string_list.h"
#include "proofing/analyser.h"
#include "proofing/correction_engine.h"
#include "proofing/engine_marks.h"
#include "proofing/text_scanner.h"

class TQLanguage;

class TQGrammar::TRun : public TObject {
public:
  explicit TRun(TQGrammar& Engine);

  // The analyser's scans, the replacement lists and the word pass over the selection (or the
  // whole text), as TQGrammar::Execute describes.
  void Execute();

  // What the analyser asks of the pass.
  ICorrectionEditor* const Editor;
  TEngineMarks& Marks() { return FMarks; }
  // The word tests, their answers remembered for the pass.
  bool IsEnglishWord(const std::string& Word) const { return Grammar.IsEnglishWord(Word, &FAnswers); }
  bool IsRussianWord(const std::string& Word) const { return Grammar.IsRussianWord(Word, &FAnswers); }
  bool IsValidForScheme(const TQSchema& Schema, const std::string& Word) const {
    return Grammar.IsValidForScheme(Schema, Word, &FAnswers);
  }
  // Reports the progress; true when the user stopped the pass (the pass is stopped then).
  bool ReportProgress(int Percent);

private:
  TQGrammar& Grammar;
  TExecModes ExecMode;  // the pass's modes; the probes of the rules leave the debug window out
  TQSchema* FSchema;     // the scheme the pass runs
  TAskDialog& FDialog;
  TEngineMarks FMarks;
  TQAnalyser FAnalyser;
  TTextScanner FScanner;
  int FRangeStart = 0, FOffset = 0;
  int FStatusCount = 0;
  mutable TWordAnswers FAnswers;

  bool Option(int Option) const { return Grammar.Option(Option); }
  TQSpell* Speller() const { return Grammar.Speller(); }
  bool IsNounInIe(const std::string& Word) const { return Grammar.IsNounInIe(Word, &FAnswers); }
  // The word tests' answers and the readings remembered, forgotten when the dialog adds a word.
  void ForgetWordTests();
  bool StopCheck();
  // Takes the dialog's scheme and option choices after an answer.
  void ApplyDialogOptions() {
    Grammar.ApplyDialogOptions();
    FSchema = Grammar.FSchema;
  }
  void AddLogEntry(const std::string& Original, const std::string& Replacement, int Kind);

  // The word pass (word_decision.cpp).
  static bool ProcessWordsCallback(TObject* Owner, TStringList& Words, TStringList& Separators, int Percent);
  bool ProcessWords(TStringList& Words, TStringList& Separators, int Percent);
  // The word a pass decides on: the scanner's words and separators from it on, the word and the
  // separators after it as written, the text its decision replaces (grown where following words
  // are joined to it), whether it begins a sentence, follows an initial read as Cyrillic or
  // stands among words written in Cyrillic, and the modes of the quiet trials of its readings.
  struct TWordAtHand {
    TStringList& Words;
    TStringList& Separators;
    const std::string W, Sep;
    std::string Found;
    bool SentenceStart = false, AfterInitial = false, CyrillicSentence = false;
    TExecModes Quiet = 0;
  };
  // The bookkeeping of the pass for the word; false when the word is not the pass's to decide
  // (blank, outside the grammar's scope, too long).
  bool TakeWord(TWordAtHand& Word);
  // The steps of the decision, in order; each answers true when it decided the word.
  // Remembered answers, and words joined with the next (a break at a line end, spaced letters,
  // a scanner's bar, a hard sign written as a quotation mark).
  bool DecideByAnswersAndJoins(TWordAtHand& Word);
  // The words around: a look-alike initial before a Cyrillic name, a Latin word in an English
  // sentence or among words written in Cyrillic.
  bool DecideByContext(TWordAtHand& Word);
  // Words whose form decides: valid words and numbers, number endings, codes, names, initials
  // and abbreviations.
  bool DecideByForm(TWordAtHand& Word);
  // The rules' readings and the guesses after them; always decides.
  bool DecideByRules(TWordAtHand& Word);
  // Writes the decision (with the case a digit at a sentence start and "ё" ask for); true.
  bool ApplyDecision(TWordAtHand& Word, std::string Replacement, int Kind);
  // The word and the next one joined, without hyphens, when that makes a word; true when applied.
  bool JoinWithNext(TWordAtHand& Word);
  // The word judged with the sign that ends it and, when only that sign lies between, the next
  // word glued after it; true when applied. `Wanted` tells the kinds that are taken.
  bool JudgeGlued(TWordAtHand& Word, char Sign, bool (*Wanted)(int Kind));
  // The reading of a word by the rules, the spelling checker and the answers remembered, changed
  // in place; its kind (wkUnknown when nothing decides it; with emSimpleMatch also when only a
  // guess would).
  int GetVariants(std::string& Word, TExecModes Mode);
  // A word whose readings are sought: the word (given the reading chosen) and the word as it
  // came; whether it is a word of the English list, and whether it stays English only when no
  // variant is Russian; whether the choice is sure (a simple match takes no guess); the kind
  // chosen.
  struct TVariantsAtHand {
    std::string& Word;
    const std::string W;
    TExecModes Mode;
    bool English = false, EnglishLater = false, Decided = true;
    int Kind = wkUnknown;
  };
  // The steps of GetVariants, in order; each answers true when it chose the word's kind.
  // The same word again: the spelling checker's first variant collected before.
  bool ReuseCollected(TVariantsAtHand& Variants);
  // The spelling checker's only suggestion for a word in small letters.
  bool TakeOnlySuggestion(TVariantsAtHand& Variants);
  // Each step of the scheme in turn: a valid word, an English one, a reading the rules stop at;
  // else the step's valid variants are collected, and the first step that has some ends the search.
  bool SearchSchemeSteps(TVariantsAtHand& Variants);
  bool JudgeEnglish(TVariantsAtHand& Variants);
  bool TakeDirectReading(TVariantsAtHand& Variants);
  void CollectValidVariants();
  // No valid variant: English after all, a reading of look-alike letters, or nothing to offer.
  bool TakeWithoutVariants(TVariantsAtHand& Variants);
  // One valid variant, or none and an answer remembered.
  bool TakeOnlyVariant(TVariantsAtHand& Variants);
  // The guess for a word no variant of which is known, made once a word.
  void MakeBestGuess(const TVariantsAtHand& Variants);
  bool MayTakeGuess(const TVariantsAtHand& Variants) const;
  // The guess, unless there are several valid variants.
  bool GuessAlone(TVariantsAtHand& Variants);
  // The valid variants, then the first variants, as the dialog's suggestions.
  void OfferSuggestions();
  bool TakeRemembered(TVariantsAtHand& Variants);
  bool TakeFirstOfSeveral(TVariantsAtHand& Variants);
  // The guess, else the spelling checker's first variant, else unknown.
  int ChooseLast(TVariantsAtHand& Variants);
  // `Kind` as chosen for the word (unknown for a guess in a simple match; English for an unknown
  // word of the English list, given back as it came), noted as the English context; answers it.
  int Choose(TVariantsAtHand& Variants, int Kind);
  void ApplyRules(const std::string& Word, std::vector<std::string>& Variants, std::string& Result);
  void ApplyWordResult(const std::string& Found, std::string Replacement, int Kind);
  int AskUser(int Kind, const std::string& Word, std::string& Replacement);
  int FWordStart = 0, FWordEnd = 0;  // the found text in the editor
  std::string FNextWord, FPreviousReplacement, FCacheWord, FVariantText, FBestGuess;
  bool FEnglishContext = false, FSeveralVariants = false, FAnswered = false;
  // What the Latin words around the current one are, by the evidence of the look-ahead words
  // and the last Latin words of the pass (see LatinEvidence): +1 transliterated Russian,
  // -1 English, 0 unclear.
  int FLatinContext = 0;
  bool FAllVariants = false;       // the rules build every variant, even after a valid one
  bool FSoftSignsWritten = false;  // a Latin word of the pass wrote a soft sign with an apostrophe
  bool FYoWritten = false;         // a Latin word of the pass wrote "ё" with letters of its own
  int FSoftSignsLeftOut = 0;       // Latin words of the pass that only a soft sign made words
  // The last evidence of Latin words the pass has judged, with the sentence of each (counted
  // from the start of the pass; a paragraph ends a sentence).
  struct TLatinEvidence {
    int Evidence, Sentence;
    bool InEnglishRun;  // the word belonged to an English quotation or run
  };
  std::vector<TLatinEvidence> FLatinHistory;
  int FSentence = 0;
  int FPassEvidence = 0;  // the evidence of every Latin word the pass has judged, summed
  // The words of the current sentence before the word at hand as the text wrote them: in
  // Cyrillic letters and in Latin letters.
  int FSentenceCyrillic = 0, FSentenceLatin = 0;
  // Whether the sentence of the word at hand is written in Cyrillic: of its other words as the
  // text wrote them, two or more are Cyrillic and more than are Latin.
  bool InCyrillicSentence(const TStringList& Words, const TStringList& Separators) const;
  int LatinContext(const TStringList& Words, const TStringList& Separators);
  // How many words from word `From` of the look-ahead (`Before` the separators before it) form
  // an English quotation ("I love you" in quotation marks) or a run of English words ("The
  // Matrix") that stays English among transliterated Russian; 0 when they form none.
  int EnglishRunLength(const TStringList& Words, const TStringList& Separators, int From, const std::string& Before);
  int FEnglishRunLeft = 0;      // the words of the current English run after the word at hand
  bool FInEnglishRun = false;  // the word at hand belongs to an English run
  // What a Latin word tells of its language: +1 when the rules read it as a Russian word and the
  // English list lacks it, -1 for an English word that reads as no Russian word, 0 otherwise (or
  // not Latin).
  int LatinEvidence(const std::string& Word);
  // The first word the scheme accepts that a short search of the rules' steps makes of `Word`;
  // empty when none (remembered for the pass).
  std::string RussianReadingOf(const std::string& Word);
  bool ReadsAsRussian(const std::string& Word) { return !RussianReadingOf(Word).empty(); }
  std::unordered_map<std::string, std::string> FRussianReadings;
  int FSearchStepLimit = 0;  // of the rules' variant search; 0: the full search
  // When set, the rules' variant search follows only the beginnings of words it accepts.
  std::function<bool(const std::string&)> FPrefixFilter;
  bool FPlainReading = false;  // the rules read every group, whatever the validator says
  bool FInitialRead = false;   // the last word was an initial or a capitalised word read as Cyrillic
  bool FNoEnglish = false;     // the current word is no English word (a name after an initial)
  bool FSentenceStart = true;    // the next word begins a sentence
  bool FStartsSentence = false;  // the current word begins a sentence
  std::string FLastSeparator;  // the separators after the last word of the scan
  std::string FWordBefore;     // the Cyrillic word just before the current one, only blanks between
  std::vector<std::string> FClause;  // the last words of the current one's clause, in small letters
  // What the words before the current one in its clause, or the word `After` it, want of a verb
  // that reads with or without a soft sign: +2 an infinitive ("надо говорить", "верить можно"),
  // +1 likely one (a verb that opens its sentence), -2 a finite form ("он говорит"), 0 either.
  int ExpectedVerbForm(const std::string& After) const;
  // The frequency class of Word; of a word of hyphenated parts, the sum of its parts' classes,
  // a capitalised part the prose counts only as a name as its name ("Природа-мать",
  // "Мельников-Сторквист"), for the prose seldom counts such a word whole.
  int PartsFrequencyClass(const std::string& Word) const;
  // Every reading of the first step, validator or not (their ranks in FVariantRanks).
  std::vector<std::string> PlainReadings(const std::string& Word);
  // The reading of each group by its first rule variant, validator or not; empty when none.
  std::string FirstReading(const std::string& Word);
  // Of the first step's readings of Word, validator or not, the one the letter model of the
  // scheme's language and the rules' order together make likeliest (the guess for a name);
  // without a letter model the first reading.
  std::string LikeliestReading(const std::string& Word);
  // Of the readings of every step of a capitalised Latin Word (a name, also in capitals or a
  // double name), validator or not, the one the prose writes most often as a name the
  // dictionaries lack ("Volter": "Вольтер"); empty when the prose has none of them (remembered
  // for the pass).
  std::string ReadingOfSeenName(const std::string& Word);
  // Of the readings of every step of a capitalised scanned Word (look-alikes, digits, shape
  // confusions), the name the prose writes clearly more often than Word itself ("Кащее8",
  // "Кашеев": "Кащеев"); empty when there is none.
  std::string SeenNameOfScannedWord(const std::string& Word);
  // Whether the prose writes Word as a name the dictionaries lack four times or more.
  bool IsSeenName(const std::string& Word) const;
  // The frequency class of Word as a name the dictionaries lack (0: the prose never writes it so).
  int NameClass(const std::string& Word) const;
  std::unordered_map<std::string, std::string> FSeenNames;  // its answers during a pass
  // Of the readings of every step of Word, validator or not, the one whose key (KeyOf) the prose
  // counts most often, with its frequency class; empty and 0 when it counts none.
  std::pair<std::string, int> MostSeenReading(const std::string& Word, const std::function<std::string(const std::string&)>& KeyOf);
  // The reading of a Latin initial that the prose writes most often before a reading of the
  // Latin Name after it ("E. Krotkii": "Э."); else the rules' first reading.
  std::string InitialBefore(const std::string& Initial, const std::string& Name);
  // The speller's language of the scheme's validator (Russian without one); none without a speller.
  const TQLanguage* SchemeLanguage() const;
  // The frequency class of a word in the prose of the scheme's language (0: never seen); with
  // `Before`, that of the two words together.
  int FrequencyClass(const std::string& Word, const std::string& Before = {}) const;
  // `Found`, accepted at the current step, or the most frequent other reading of `Word`: one of
  // the same step that is more frequent, or one of a later step that is clearly more frequent.
  std::string MostFrequentReading(const std::string& Word, const std::string& Found);
  // `Found`, a word the current step's rules made of `Word`, or another reading of the step
  // that is more frequent by `Margin` frequency classes.
  std::string MostFrequentOfStep(const std::string& Word, const std::string& Found, int Margin);
  // A valid short word, or a reading of it that is far more frequent.
  std::string FarMoreFrequentReading(const std::string& Word);
  // `Reading` with "ё" for an "е" where the prose writes the word with "ё" more often than not.
  std::string WithWrittenYo(const std::string& Reading) const;
  // Keeps the evidence of a Latin word the pass has judged.
  void NoteLatinWord(const std::string& Word);
  // How many of the letters spaced out from Words[0] on make its word, that word in `Joined`;
  // 0 when the first letter stays a word of its own.
  int JoinSpacedLetters(const TStringList& Words, const TStringList& Separators, std::string& Joined);
  std::vector<std::string> FFirstVariants, FStepVariants, FCollected;
  bool FFirstVariantsLater = false;  // the first step built no variant, a later one FFirstVariants
  // Of the variants of the last ApplyRules: their ranks and the readings below the first they
  // take ("i=й"); the readings that the pass has seen alone make a word valid.
  std::vector<int> FVariantRanks;
  std::vector<std::vector<std::string>> FVariantReadings;
  std::map<std::string, int> FSeenReadings;
};
