/*
 * Runs one pass of the engine. The constructor wires the text scanner to the pass. Execute then
 * runs the analyser's scans, the formatting and statistical replacement lists, and the word pass
 * through the scanner, and ends by sorting the log and restoring the selection. StopCheck and
 * ReportProgress both record a user's stop in the engine's FStopped, which each later step tests.
 * Log entries are appended unsorted and sorted when the pass ends.
 */
#include "proofing/correction_run.h"

#include <algorithm>

#include "proofing/change_log.h"
#include "proofing/dictionary.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/word_routines.h"

namespace {

// Switches a speller dictionary on for one pass and back to its state when the pass ends,
// however it ends.
class TDictionarySwitch {
public:
  // With no speller, no language 1049 or no dictionary of that name, FDictionary stays null and
  // the destructor changes nothing.
  TDictionarySwitch(TQSpell* Spell, const char* Name) {
    if (Spell == nullptr) return;
    if (TQLanguage* russian = Spell->FindLanguage(1049)) FDictionary = russian->FindDictionary(Name);
    if (FDictionary == nullptr) return;
    FWasOn = FDictionary->Enabled;
    FDictionary->Enabled = true;
  }
  // Puts back the Enabled state saved at construction. Copying is deleted so that no second object
  // restores the same dictionary.
  ~TDictionarySwitch() {
    if (FDictionary != nullptr) FDictionary->Enabled = FWasOn;
  }
  TDictionarySwitch(const TDictionarySwitch&) = delete;
  TDictionarySwitch& operator=(const TDictionarySwitch&) = delete;

private:
  TQDictionary* FDictionary = nullptr;
  bool FWasOn = false;
};

}  // namespace

// The scanner hands words to the static ProcessWordsCallback with this pass as Owner, 12 words at
// a time, split at the engine's word delimiters.
TQGrammar::TRun::TRun(TQGrammar& Engine)
    : Editor(Engine.Editor), Grammar(Engine), ExecMode(Engine.ExecMode), FSchema(Engine.FSchema),
      FDialog(Engine.FDialog), FAnalyser(Engine, *this) {
  FScanner.Owner = this;
  FScanner.OnWords = &TRun::ProcessWordsCallback;
  FScanner.BatchSize = 12;
  FScanner.SeparatorChars = EngineWordDelimiters();
}

void TQGrammar::TRun::Execute() {
  Editor->SetHideSelection(true);
  int selStart = 0, selEnd = 0;
  Editor->GetSelection(selStart, selEnd);
  const bool selected = selEnd > selStart;
  FMarks.Reset(Editor->TextLength());

  // It is declared before `finish`, so the dictionary is restored only when Execute returns, on
  // every path and after finish has run.
  TDictionarySwitch rare(Option(goTransformSpecialSyntax) || Option(goPreserveSpecialSyntax) ? Speller() : nullptr,
                         "ru_rare");
  auto finish = [&] {
    std::sort(Grammar.FLogEntries.begin(), Grammar.FLogEntries.end());
    if (Grammar.OnEndProcess) Grammar.OnEndProcess();
    // With a selection, it re-selects the range as the analyser last widened it. For example,
    // RangeStart 10 and RangeLength 25 select 10..35.
    if (selected) Editor->SetSelection(FAnalyser.RangeStart, FAnalyser.RangeStart + FAnalyser.RangeLength);
    else Editor->SetSelection(0, 0);
    Editor->SetHideSelection(false);
  };

  TQAnalyser& analyser = FAnalyser;
  analyser.SkipSubstring = FSchema->SkipSubstring;
  analyser.AssumeNoTranslit = Option(goAssumeNoTranslit);
  analyser.Scan(0);
  // The marking scans: HTML, mathematical text and new words.
  auto markText = [&] {
    if (Option(goDetectHTML)) analyser.Scan(2);
    if (Option(goDetectMath)) analyser.Scan(1);
    if (Option(goDetectNewWords)) {
      analyser.Candidates.clear();
      analyser.Shortened.clear();
      analyser.Scan(3);
      analyser.DropCandidates(Option(goSuspectNewWords), Option(goPreserveSpecialSyntax));
    }
  };
  if (!StopCheck()) markText();
  // When OnNextStep answers true, the pass ends after the marking scans, before the lists and the
  // word pass.
  if (Grammar.OnNextStep && Grammar.OnNextStep(1, 0, analyser.Valid, analyser.Counted)) return finish();
  if (!StopCheck() && Option(goDetectNewWords) && analyser.HasCandidates()) analyser.Scan(4);

  const int rangeStart = analyser.RangeStart;
  if (!StopCheck()) {
    const int changes = Grammar.FChangeCount, length = Editor->TextLength();
    if (Option(goPerformFormatting))
      Grammar.RunListStep(FSchema->Formatting, false, rangeStart, rangeStart + analyser.RangeLength);
    if (Option(goPerformStatistical))
      Grammar.RunListStep(FSchema->Statistical, true, rangeStart, rangeStart + analyser.RangeLength);
    // The lists moved text under the marks: mark the changed text afresh.
    if (Grammar.FChangeCount != changes) {
      // The range takes the length change of the lists. If the text grew from 1000 to 1012
      // characters, RangeLength grows by 12, and the marks are rebuilt over the new length before
      // the rescan.
      analyser.RangeLength += Editor->TextLength() - length;
      FMarks.Reset(Editor->TextLength());
      // The counters are zeroed so that the rescan does not count the range a second time.
      analyser.Counted = analyser.Valid = analyser.Fixed2 = 0;
      markText();
      if (Option(goDetectNewWords) && analyser.HasCandidates()) analyser.Scan(4);
    }
  }
  if (Grammar.OnEndPreprocess) Grammar.OnEndPreprocess();
  if (!StopCheck() && !Option(goNoPostValidate)) analyser.Scan(5);
  if (Grammar.OnNextStep && Grammar.OnNextStep(2, analyser.Fixed2, analyser.Valid + analyser.Fixed2, analyser.Counted)) return finish();

  auto addAnalyserEntries = [&] {
    std::vector<std::string>& log = Grammar.FLogEntries;
    log.insert(log.end(), analyser.Unrecognised.begin(), analyser.Unrecognised.end());
    log.insert(log.end(), analyser.NewWordEntries.begin(), analyser.NewWordEntries.end());
    std::sort(log.begin(), log.end());
    if (ExecMode & emLogChanges) Grammar.WriteLog();
  };
  // When stopped, or without analytical steps, only the analyser's entries are logged, and the
  // word pass is skipped.
  if (Grammar.FStopped || FSchema->Analytical.empty() || !Option(goPerformAnalytical)) {
    addAnalyserEntries();
    return finish();
  }

  // The word pass.
  FRangeStart = rangeStart;
  FOffset = 0;
  const std::string text = Editor->TextRange(rangeStart, rangeStart + analyser.RangeLength);
  FScanner.Scan(text);
  // FOffset is reset before the scan and added to the range afterwards, so the final selection and
  // scan 6 follow the word pass's text.
  analyser.RangeLength += FOffset;
  if (!Grammar.FStopped && !Option(goNoPostValidate)) analyser.Scan(6);
  if (ExecMode & emLogChanges) Grammar.WriteLog();
  if (Grammar.OnNextStep) Grammar.OnNextStep(3, analyser.Fixed3, analyser.Valid + analyser.Fixed2 + analyser.Fixed3, analyser.Counted);
  finish();
}

bool TQGrammar::TRun::ReportProgress(int Percent) {
  // Only an OnProgress answering true stops the pass. FStopped keeps the stop, so every later
  // StopCheck ends the pass too.
  if (!Grammar.OnProgress || !Grammar.OnProgress(Percent)) return false;
  Grammar.FStopped = true;
  return true;
}

bool TQGrammar::TRun::StopCheck() {
  if (Grammar.FStopped) return true;
  // It counts each check of the pass for OnStatus; once the pass is stopped, the count no longer
  // grows.
  ++FStatusCount;
  if (Grammar.OnStatus && Grammar.OnStatus(FStatusCount)) Grammar.FStopped = true;
  return Grammar.FStopped;
}

void TQGrammar::TRun::ForgetWordTests() {
  // The answers, readings and seen names are cleared together, since a word the dialog adds can
  // change any of them.
  FAnswers = {};
  FRussianReadings.clear();
  FSeenNames.clear();
}

void TQGrammar::TRun::AddLogEntry(const std::string& Original, const std::string& Replacement, int Kind) {
  // In debug mode nothing is logged.
  if (ExecMode & emDebug) return;
  // A change counts only when the replacement differs, is not empty and highlight-only is off.
  // Shortened and new words are marked regardless.
  const bool changed = Replacement != Original && !Replacement.empty() && !Option(goHighlightOnly);
  const std::string entry =
      MakeLogEntry(Kind, FWordStart, changed || Kind == wkShortened || Kind == wkNewWord, Original, Replacement);
  // Sorted when the pass ends (or the log is written): inserting in order would cost the
  // entries of every later kind at each change.
  Grammar.FLogEntries.push_back(entry);
}
