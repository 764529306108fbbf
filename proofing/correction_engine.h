// TQGrammar: the correction engine. It runs a grammar (rule file, see grammar.h) over the text
// of an editor: the replacement lists first, then a word-by-word pass that builds variants of
// each word with the rules, judges them with the scheme's validator and the speller, replaces,
// colours and logs each word by its kind, and asks the user through the dialog when the mode
// requires it.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/string_list.h"
#include "proofing/ask_dialog.h"
#include "proofing/correction_editor.h"
#include "proofing/grammar.h"

class TQSpell;

// Execution flags.
enum TExecMode : unsigned {
  emNoDialog = 1, emSimpleMatch = 2, emDebug = 4, emKeepSettings = 8, emCustomDictionary = 16,
  emLogChanges = 32, emPrompt = 64, emPreprocessOnly = 128, emBreakOnEvents = 256
};
using TExecModes = unsigned;

// Runs replacement lists over Start..End of the editor: the lines of the lists ("from=to"
// rules), match case, whole words only, mark the changes; returns the number of replacements.
// The shell sets it to the find form's list replacement; unset, the list steps are skipped.
using TListReplacer = std::function<int(const std::vector<std::string>& Lines, bool MatchCase, bool WholeWords,
                                        bool MarkChanges, bool Statistical, int Start, int End)>;

// The message key of a caption of a grammar file: "Grammar" and its letters and digits, each
// word capitalised ("Converted word|A word..." gives "GrammarConvertedWordAWord...").
std::string GrammarCaptionKey(const std::string& Caption);

class TQGrammar : public TObject {
public:
  explicit TQGrammar(IAskView* View = nullptr);
  ~TQGrammar() override;

  // Reads the grammar: "<GrammarFile>.qge" of the program folder through the line decipher.
  // A missing rule file, a wrong key or a text without "[Ge" leaves no grammar and raises
  // EInvalidOperation with the reason; the previous grammar is gone either way.
  void LoadGrammar();
  bool HasGrammar() const { return !FContent.Schemes.empty(); }
  // Shows the options page (unless emNoDialog) and takes its choices; false when cancelled or
  // when there is no grammar.
  bool Prepare();
  // The pass over the selection (or the whole text when nothing is selected). Raises
  // EInvalidOperation when no grammar is loaded; a second call during a pass returns at once.
  void Execute();
  void ExecuteMode(TExecModes Mode);
  // Prepare and, when it succeeds, ExecuteMode on another editor for one pass.
  void ExecuteOn(ICorrectionEditor& AEditor, TExecModes Mode);
  // Converts the selection, or the word before the caret, with a one-word pass (emPrompt when
  // `Prompt`), gives it the language of its first character and restores the selection.
  void ConvertCurrentWord(bool Prompt);
  // Takes the dialog's scheme and option choices.
  void ApplyDialogOptions();
  void SelectScheme(int Index);
  // Fills the dialog's options page from the grammar.
  void UpdateAskForm();
  // After a change of the preferences: the options page of a loaded grammar anew in the current
  // interface language, with the stored event colours; the chosen scheme stays.
  void RefreshSettings();
  // True when the dialog's automatic mode is chosen and emPrompt is off.
  bool IsAutomatic() const;
  // Whether the chosen scheme has the grammar option on.
  bool Option(int Option) const { return FSchema != nullptr && FSchema->IsOptionOn(Option); }
  // Asks a running pass to stop at the next check.
  void Stop() { FStopped = true; }
  bool Stopped() const { return FStopped; }

  // Conversion of the word just typed (mode 1: when it reads better; mode 2: always) on the
  // other keyboard layout. True when the word was converted.
  bool HandleTypedKey(int Mode, std::vector<std::string>* Suggestions = nullptr);

  // Word tests with the speller and the auxiliary word list.
  bool IsEnglishWord(const std::string& Word) const;
  bool IsRussianWord(const std::string& Word) const;
  bool IsValidForScheme(const TQSchema& Schema, const std::string& Word) const;
  // Whether Word, ending in "-ии" or "-ий", is a form of a noun in "-ие" ("отношении",
  // "мнений"): the "-ие" and "-ия" forms of its stem are words.
  bool IsNounInIe(const std::string& Word) const;
  // Loads the auxiliary word list (one word a line); a name that does not exist as given is
  // taken from the program folder.
  void SetAuxDictionary(const std::string& Name);

  // Change log: "Logs/<LogFile or GrammarFile>.log" in the program folder.
  std::string LogPath() const;
  void WriteLog();
  void ClearLog();
  // The text before "=" of the first log line whose replacement is `Text`, without the
  // position and the mark; empty when there is none.
  std::string FindLogEntry(const std::string& Text) const;
  // The entries of the last pass, sorted.
  const std::vector<std::string>& LogEntries() const { return FLogEntries; }

  // Configuration.
  TExecModes ExecMode = emCustomDictionary;
  ICorrectionEditor* Editor = nullptr;
  TQSpell* Spell = nullptr;  // unset: the program's spelling component
  std::string GrammarFile;
  unsigned UserCode = 0;
  std::string LogFile;
  TListReplacer ListReplacer;
  TAskDialog& Dialog() { return FDialog; }
  const TEventColours& Colours() const { return FDialog.Colours; }

  // Events.
  std::function<bool(int Percent)> OnProgress;  // true stops the pass
  std::function<bool(int Count)> OnStatus;      // at each check between steps; true stops
  std::function<void(const std::string&)> OnLoadProgress;
  std::function<bool(int Step, int Fixed, int Valid, int Total)> OnNextStep;  // true ends the pass
  std::function<void()> OnEndProcess, OnEndPreprocess;
  // With emDebug, after the rules built the variants of a word: the segments (each its text
  // followed by its variants), the variants built, and the window caption
  // (message "GrammarDebugging": "Debugging grammar " + the grammar file). The debug window shows them.
  std::function<void(const std::vector<std::vector<std::string>>& Segments, const std::vector<std::string>& Variants,
                     const std::string& Caption)>
      OnRuleDebug;
  // After a typed word was converted, with its new language: the shell beeps and switches the
  // keyboard layout.
  std::function<void(LCID Lcid)> OnTypedConversion;
  // Shows a message to the user (a missing validator, the debug positioning message).
  std::function<void(const std::string&)> OnMessage;
  // The interface language: a key of the language files' "Messages" section to its text (a
  // caption of the grammar is asked by GrammarCaptionKey); unset, or an empty answer, keeps the
  // built-in English text.
  std::function<std::string(const std::string& Key)> MultiLanguage;

  // What the last pass did.
  int ChangeCount() const { return FChangeCount; }
  const TGrammarContent& Content() const { return FContent; }
  TQSchema* CurrentScheme() const { return FSchema; }

  // One pass over the text, with all the state it keeps (correction_run.h).
  class TRun;

private:
  // The word tests' answers remembered during a pass, which asks about the same words again and
  // again (each variant of each word, the look-ahead of every word). They hold while the
  // dictionaries do: forgotten after the dialog (it may add a word) and when they grow too many.
  struct TWordAnswers {
    std::unordered_map<std::string, bool> English, Russian;
  };
  static constexpr size_t kMostRememberedWords = 1 << 17;
  // The word tests, remembering their answers in `Answers` when given.
  bool IsEnglishWord(const std::string& Word, TWordAnswers* Answers) const;
  bool IsRussianWord(const std::string& Word, TWordAnswers* Answers) const;
  bool IsValidForScheme(const TQSchema& Schema, const std::string& Word, TWordAnswers* Answers) const;
  bool IsNounInIe(const std::string& Word, TWordAnswers* Answers) const;
  bool TestEnglishWord(const std::string& Word) const;
  bool TestRussianWord(const std::string& Word, TWordAnswers* Answers) const;
  TQSpell* Speller() const;
  // The message `Key` in the interface language (else `Default`) with each "%s" or "%d" in
  // turn replaced by the next of `Args`.
  std::string Message(const std::string& Key, const std::string& Default, const std::vector<std::string>& Args) const;
  std::string Translated(const std::string& Caption) const;
  void RunListStep(const std::vector<TGrammar*>& Lists, bool Statistical, int Start, int End);

  TGrammarContent FContent;
  TQSchema* FSchema = nullptr;
  TAskDialog FDialog;
  std::vector<std::string> FAuxWords;  // sorted
  // What the last pass did: its log entries (sorted when it ends), its changes, whether it was
  // stopped (also the request to stop the pass under way).
  std::vector<std::string> FLogEntries;
  int FChangeCount = 0;
  bool FStopped = false;
  bool FBusy = false;  // a pass or a typed word's conversion is under way
};
