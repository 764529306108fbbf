/*
 * Loads a deciphered grammar rule file into schemes, fills the shared ask dialog from the first
 * scheme, writes the dialog's choices back into the chosen scheme and runs a correction pass over
 * an ICorrectionEditor through TRun. The expected order is LoadGrammar, then ApplyDialogOptions to
 * set FSchema, then Execute; Execute and the entry points repeat the earlier steps when they are
 * missing. FBusy blocks re-entry while a pass or a typed-key conversion runs. Word tests for
 * English, Russian and a scheme's validator language ask the speller and a sorted auxiliary list,
 * and can remember their answers in a bounded cache.
 */
#include "proofing/correction_engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini_document.h"
#include "platform/scope_exit.h"
#include "proofing/change_log.h"
#include "proofing/correction_run.h"
#include "proofing/grammar_cipher.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/spell_global.h"
#include "proofing/word_routines.h"
#include "textcore/app_files.h"
#include "textcore/cp1251_literal.h"
#include "textcore/cyr_case.h"
#include "textcore/decipher.h"
#include "textcore/interface_hooks.h"
#include "textcore/string_routines.h"
#include "textcore/text_utils.h"

namespace {

// A one-letter word counts as Russian only when its byte appears here, so the small and the
// capital form of a letter are listed separately.
constexpr Cp1251Literal kRussianSingleLetters(u8"АВИКОСУЯабвжикосуя");

// List must be sorted for binary_search. The word is tried as given, and then in small letters
// only when that differs, so a capitalised word at a sentence start still finds its entry in small
// letters.
bool FindSorted(const std::vector<std::string>& List, const std::string& Word) {
  if (std::binary_search(List.begin(), List.end(), Word)) return true;
  const std::string lower = CyrLowerCase(Word);
  return lower != Word && std::binary_search(List.begin(), List.end(), lower);
}

// A neuter noun in "-ие" as verse and older prose write it, with "ь" for the "и" ("значенье",
// "мирозданьем", "поколеньям"): the noun's stem, in small letters, and the ending after the sign;
// nothing when the word has no such ending.
std::pair<std::string, std::string> SoftSpelledNounInIe(const std::string& Word) {
  static constexpr Cp1251Literal kSign(u8"ь");
  static constexpr Cp1251Literal kEndings(u8" е я ю ем ям ями ях ");
  const std::string lower = CyrLowerCase(Word);
  const size_t sign = lower.rfind(kSign.view());
  // The sign must have at least two letters before it and an ending after it. For "значенье" the
  // sign is at 6, giving the stem "значен" and the ending "е".
  if (sign == std::string::npos || sign < 2 || sign + 1 == lower.size()) return {};
  const std::string ending = lower.substr(sign + 1);
  // The spaces around the ending make the match whole, so "е" is not found inside "ем" and "ем" is
  // not found inside "ями".
  if (kEndings.view().find(" " + ending + " ") == std::string_view::npos) return {};
  return {lower.substr(0, sign), ending};
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  // Day.month.year with a 24-hour time, local time, used as the stamp of appended log entries.
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", std::localtime(&now));
  return text;
}

}  // namespace

TQGrammar::TQGrammar(IAskView* View) : FDialog(View) {}

TQGrammar::~TQGrammar() = default;

TQSpell* TQGrammar::Speller() const {
  // A Spell set on this object wins; otherwise the global checker is used once it is initialized,
  // and callers must handle null.
  if (Spell != nullptr) return Spell;
  return SpellingInitialized() ? &SpellChecker() : nullptr;
}

void TQGrammar::LoadGrammar() {
  // Only the file name of GrammarFile is kept, so the grammar is always looked up in the
  // application folder; the rules sit beside it with the extension ".qge".
  const std::string grammar = AppDirFile(ExtractFileName(GrammarFile));
  const std::string rules = ChangeFileExt(grammar, ".qge");
  // Whatever happens below, the previous grammar is gone: no half-loaded scheme stays.
  FSchema = nullptr;
  FContent = TGrammarContent();
  FDialog.Colours = DefaultEventColours();
  if (!FileExists(rules))
    throw EInvalidOperation(Message("GrammarMissing",
                                    "The rule file \"%s\" of the grammar \"%s\" is missing. Please reinstall the application.",
                                    {ExtractFileName(rules), ExtractFileName(grammar)}));
  std::ifstream in(rules, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  bool general = false;
  while (std::getline(in, line)) {
    // The CR of CRLF files is removed before deciphering, so it is not deciphered as part of the
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(DecipherString(line, UserCode, kGrammarMultiplier, kDecipherAddend));
    // No deciphered line containing "[Ge" is taken as a wrong key or a damaged file.
    if (lines.back().find("[Ge") != std::string::npos) general = true;
  }
  if (!general) {
    UserCode = 0;
    throw EInvalidOperation(Message("GrammarUnreadable",
                                    "The rule file \"%s\" cannot be read: it is damaged or made for another key.",
                                    {ExtractFileName(rules)}));
  }
  IniDocument ini;
  ini.ParseLines(lines);
  // The content and colours are read into locals and moved in only on success, so an exception
  // from ReadGrammar leaves the cleared defaults set above.
  TGrammarContent content;
  TEventColours colours = DefaultEventColours();
  ReadGrammar(ini, content, colours, (ExecMode & emPreprocessOnly) == 0, ValidatorFileName, OnLoadProgress);
  // Each scheme asks this object for the mode when it needs it, so a later change of the dialog's
  // mode reaches schemes already loaded; the schemes must not outlive this object.
  for (auto& schema : content.Schemes) schema->IsAutomatic = [this] { return IsAutomatic(); };
  FContent = std::move(content);
  FDialog.Colours = colours;
  // Missing validators are reported without failing the load, and only when OnMessage is set.
  if (OnMessage)
    for (const std::string& name : FContent.MissingValidators)
      OnMessage(Message("GrammarValidator", "Validator [%s] not found. Please reinstall the application.", {name}));
  UpdateAskForm();
}

void TQGrammar::UpdateAskForm() {
  // The dialog always shows the first scheme's options, events, mode panel and help; SchemeIndex
  // is -1 when there is no scheme.
  FDialog.Caption = Translated(FContent.Info);
  FDialog.Schemes.clear();
  for (const auto& schema : FContent.Schemes) FDialog.Schemes.push_back(Translated(schema->Id));
  FDialog.SchemeIndex = FContent.Schemes.empty() ? -1 : 0;
  FDialog.Options.clear();
  FDialog.ClearEventRows();
  if (FContent.Schemes.empty()) return;
  const TQSchema& first = *FContent.Schemes.front();
  // Preprocessing lists with a caption come first, in the order formatting, statistical,
  // postprocess. Option -1 marks such an item and List null marks a user option, which is how
  // ApplyDialogOptions tells them apart.
  for (const auto* kind : {&first.Formatting, &first.Statistical, &first.Postprocess})
    for (TGrammar* list : *kind)
      if (!list->PreprocessCaption.empty())
        FDialog.Options.push_back(TAskOptionItem{Translated(list->PreprocessCaption), list->PreprocessCheck, -1, list});
  for (int option = 0; option < kGrammarOptionCount; ++option)
    if (first.UserOptionSet.test(option))
      FDialog.Options.push_back(
          TAskOptionItem{Message(std::string(GrammarOptionNames[option]), std::string(GrammarOptionNames[option]), {}),
                         first.UserValues[option], option, nullptr});
  // Only event kinds 0 to 6 that have a caption get a row.
  for (int kind = 0; kind < 7; ++kind)
    if (!FContent.EventCaptions[kind].empty()) FDialog.AddEventRow(kind, Translated(FContent.EventCaptions[kind]));
  FDialog.ModePanel = !first.Analytical.empty();
  FDialog.HelpContext = first.HelpContext;
}

void TQGrammar::RefreshSettings() {
  if (!HasGrammar()) return;
  const int scheme = FDialog.SchemeIndex;
  UpdateAskForm();
  // UpdateAskForm resets the index to 0, so the previous choice is put back when it is still
  // valid: scheme 2 stays with three or more schemes and falls back to 0 otherwise.
  if (scheme >= 0 && scheme < static_cast<int>(FContent.Schemes.size())) FDialog.SchemeIndex = scheme;
}

void TQGrammar::ApplyDialogOptions() {
  const int index = FDialog.SchemeIndex;
  // An index out of range leaves FSchema as it was, possibly null.
  if (index < 0 || index >= static_cast<int>(FContent.Schemes.size())) return;
  FSchema = FContent.Schemes[index].get();
  FDialog.HelpContext = FSchema->HelpContext;
  for (const TAskOptionItem& item : FDialog.Options) {
    if (item.Option >= 0 && item.Option < kGrammarOptionCount) FSchema->UserValues[item.Option] = item.Checked;
    else if (item.List != nullptr) item.List->PreprocessCheck = item.Checked;
  }
}

void TQGrammar::SelectScheme(int Index) {
  if (!HasGrammar()) LoadGrammar();
  FDialog.SchemeIndex = Index;
  ApplyDialogOptions();
}

bool TQGrammar::Prepare() {
  if (FBusy) return false;
  if (!HasGrammar()) LoadGrammar();
  // With emNoDialog the options stay as the dialog last held them; a cancelled dialog stops the
  // pass before FSchema is touched.
  if ((ExecMode & emNoDialog) == 0 && !FDialog.ShowOptions()) return false;
  ApplyDialogOptions();
  return FSchema != nullptr;
}

// emPrompt makes a pass ask about words even when the dialog is set to automatic.
bool TQGrammar::IsAutomatic() const { return FDialog.Automatic && (ExecMode & emPrompt) == 0; }

void TQGrammar::ExecuteMode(TExecModes Mode) {
  const TExecModes saved = ExecMode;
  ExecMode = Mode;
  // The saved mode comes back even when Execute throws.
  const ScopeExit back([&] { ExecMode = saved; });
  Execute();
}

std::string GrammarCaptionKey(const std::string& Caption) {
  std::string key = "Grammar";
  bool wordStart = true;
  for (const char c : Caption) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // For example, "word count - 2" gives "GrammarWordCount2": each run of ASCII letters and
    // digits starts with a capital, and every other byte is dropped and starts a new word.
    if (alnum) key += wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    wordStart = !alnum;
  }
  return key;
}

std::string TQGrammar::Translated(const std::string& Caption) const {
  const std::string text = MultiLanguage && !Caption.empty() ? MultiLanguage(GrammarCaptionKey(Caption)) : std::string();
  // An empty translation, or no translator, falls back to the caption itself.
  return text.empty() ? Caption : text;
}

std::string TQGrammar::Message(const std::string& Key, const std::string& Default,
                               const std::vector<std::string>& Args) const {
  const std::string text = MultiLanguage ? MultiLanguage(Key) : std::string();
  const std::string& format = text.empty() ? Default : text;
  std::string result;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    // Only %s and %d are replaced, both by the next string argument in order; placeholders after
    // the arguments run out stay as written, and "%%" has no special meaning.
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') && next < Args.size()) {
      result += Args[next++];
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

void TQGrammar::ExecuteOn(ICorrectionEditor& AEditor, TExecModes Mode) {
  ICorrectionEditor* saved = Editor;
  Editor = &AEditor;
  // The previous editor comes back after the pass, even on an exception, so a nested call does not
  // lose the outer editor.
  const ScopeExit back([&] { Editor = saved; });
  if (Prepare()) ExecuteMode(Mode);
}

void TQGrammar::ConvertCurrentWord(bool Prompt) {
  if (Editor == nullptr || FBusy) return;
  int selStart = 0, selEnd = 0;
  Editor->GetSelection(selStart, selEnd);
  int start = selStart, end = selEnd;
  if (start == end) {
    const int from = std::max(0, selStart - 50);
    // With no selection, the word is looked for in a window of up to 50 characters on each side of
    // the caret; selStart - 1 - from is the character before the caret inside that window, 49 for
    // a caret at 120 (window from 70).
    const std::string window = Editor->TextRange(from, std::min(Editor->TextLength(), selStart + 50));
    int wordStart = 0;
    std::string word, rest;
    if (!ExtractWordAt(window, selStart - 1 - from, wordStart, word, rest)) return;
    start = from + wordStart;
    end = start + static_cast<int>(word.size());
  }
  const int length = Editor->TextLength();
  Editor->SetSelection(start, end);
  if (Prompt) ExecuteMode(ExecMode | emPrompt);
  else Execute();
  // The pass may have made the word longer or shorter.
  const int newEnd = end + Editor->TextLength() - length;
  const std::string result = Editor->TextRange(start, newEnd);
  if (!result.empty())
    Editor->SetLanguage(start, newEnd, static_cast<unsigned char>(result[0]) >= 128 ? 1049 : 1033);
  // A caret moves by the change in length: a 5-letter word that becomes 6 letters moves the caret
  // one place right.
  if (selStart == selEnd) Editor->SetSelection(selStart + newEnd - end, selStart + newEnd - end);
  else Editor->SetSelection(start, newEnd);
}

void TQGrammar::RunListStep(const std::vector<TGrammar*>& Lists, bool Statistical, int Start, int End) {
  std::vector<std::string> lines;
  for (TGrammar* list : Lists)
    if (!list->PreprocessCheck) lines.insert(lines.end(), list->Lines().begin(), list->Lines().end());
  if (lines.empty() || !ListReplacer) return;
  // The changes add to the pass's count; nothing runs without a ListReplacer.
  FChangeCount += ListReplacer(lines, Option(goPrepCaseSensitive), Option(goPrepWholeWordsOnly),
                               FContent.HighlightPrepChanges > 0, Statistical, Start, End);
}

void TQGrammar::Execute() {
  if (FBusy || Editor == nullptr) return;
  // Text that is empty after trimming ends the call silently, before any grammar is loaded.
  if (TrimText(Editor->TextRange(0, Editor->TextLength())).empty()) return;
  if (!HasGrammar()) LoadGrammar();
  if (FSchema == nullptr) ApplyDialogOptions();
  if (FSchema == nullptr)
    throw EInvalidOperation(Message("GrammarNoScheme", "The grammar \"%s\" has no scheme to run.", {GrammarFile}));
  FBusy = true;
  // FBusy is cleared even when TRun throws, so a failed pass does not block later ones.
  const ScopeExit idle([this] { FBusy = false; });
  FChangeCount = 0;
  // The log entries, new and error word lists and the stop flag belong to one pass and are reset
  // here before TRun starts.
  FLogEntries.clear();
  FDialog.NewWords.clear();
  FDialog.ErrorWords.clear();
  FStopped = false;
  TRun(*this).Execute();
}

namespace {

// The answer of `Test` for `Word`, remembered in `Known` when given.
template <class F>
bool Remembered(std::unordered_map<std::string, bool>* Known, size_t Most, const std::string& Word, F Test) {
  if (Known == nullptr) return Test();
  if (const auto known = Known->find(Word); known != Known->end()) return known->second;
  // The cache is emptied as a whole once it holds Most answers, which bounds its size.
  if (Known->size() >= Most) Known->clear();
  const bool answer = Test();
  // emplace keeps an answer that a recursive call of Test stored first for the same word.
  Known->emplace(Word, answer);
  return answer;
}

}  // namespace

bool TQGrammar::IsEnglishWord(const std::string& Word) const { return IsEnglishWord(Word, nullptr); }

bool TQGrammar::IsRussianWord(const std::string& Word) const { return IsRussianWord(Word, nullptr); }

bool TQGrammar::IsValidForScheme(const TQSchema& Schema, const std::string& Word) const {
  return IsValidForScheme(Schema, Word, nullptr);
}

bool TQGrammar::IsNounInIe(const std::string& Word) const { return IsNounInIe(Word, nullptr); }

bool TQGrammar::IsEnglishWord(const std::string& Word, TWordAnswers* Answers) const {
  return Remembered(Answers ? &Answers->English : nullptr, kMostRememberedWords, Word,
                    [&] { return TestEnglishWord(Word); });
}

bool TQGrammar::IsRussianWord(const std::string& Word, TWordAnswers* Answers) const {
  return Remembered(Answers ? &Answers->Russian : nullptr, kMostRememberedWords, Word,
                    [&] { return TestRussianWord(Word, Answers); });
}

bool TQGrammar::IsNounInIe(const std::string& Word, TWordAnswers* Answers) const {
  static constexpr Cp1251Literal kIi(u8"ии"), kIj(u8"ий"), kIe(u8"ие"), kIa(u8"ия");
  // At least four bytes are needed for a stem of two letters plus the two-letter ending.
  if (Word.size() < 4) return false;
  std::string stem = CyrLowerCase(Word);
  const std::string_view end = std::string_view(stem).substr(stem.size() - 2);
  if (end != kIi.view() && end != kIj.view()) return false;
  stem.resize(stem.size() - 2);
  // For example, "знании" gives the stem "знан", and it counts only when both "знание" and
  // "знания" are Russian words.
  return IsRussianWord(stem + std::string(kIe.view()), Answers) && IsRussianWord(stem + std::string(kIa.view()), Answers);
}

bool TQGrammar::TestEnglishWord(const std::string& Word) const {
  if (Word.empty()) return false;
  TQSpell* spell = Speller();
  // The English dictionary is asked with LCID 1033, and the auxiliary list is checked even when
  // there is no speller.
  return (spell != nullptr && spell->IsValidWord(Word, 1033)) || FindSorted(FAuxWords, Word);
}

bool TQGrammar::TestRussianWord(const std::string& Word, TWordAnswers* Answers) const {
  if (Word.empty()) return false;
  size_t i = 0;
  while (i < Word.size() && (std::isdigit(static_cast<unsigned char>(Word[i])) || Word[i] == '+' || Word[i] == '-')) ++i;
  bool letters = false;
  for (size_t j = i; j < Word.size(); ++j) {
    const auto ch = static_cast<unsigned char>(Word[j]);
    if (IsCyrillicLetter(ch)) letters = true;
    else if (ch != ' ' && ch != '-' && ch != '.' && ch != 0x85) return false;
  }
  if (!letters) return false;
  if (Word.size() == 1) return std::string_view(kRussianSingleLetters).find(Word[0]) != std::string_view::npos;
  TQSpell* spell = Speller();
  if (spell != nullptr && spell->IsValidWord(Word, 1049)) return true;
  if (FindSorted(FAuxWords, Word)) return true;
  // "значенье" is a word when "значение" and "значения" are.
  if (const auto [stem, ending] = SoftSpelledNounInIe(Word); !stem.empty()) {
    static constexpr Cp1251Literal kI(u8"и");
    static constexpr Cp1251Literal kIe(u8"ие");
    static constexpr Cp1251Literal kIa(u8"ия");
    const std::string i(kI.view()), ie(kIe.view()), ia(kIa.view());
    // The third check rebuilds the full spelling: "мирозданьем" with stem "мирозданн"-free form
    // "мироздан" and ending "ем" also needs "мирозданием".
    if (IsRussianWord(stem + ie, Answers) && IsRussianWord(stem + ia, Answers) && IsRussianWord(stem + i + ending, Answers))
      return true;
  }
  std::string plain = Word;  // "ё" read as "е"
  std::replace(plain.begin(), plain.end(), '\xB8', '\xE5');
  std::replace(plain.begin(), plain.end(), '\xA8', '\xC5');
  // The retry happens only when the word contained a "ё", so words without it are not looked up
  // twice.
  return plain != Word && ((spell != nullptr && spell->IsValidWord(plain, 1049)) || FindSorted(FAuxWords, plain));
}

bool TQGrammar::IsValidForScheme(const TQSchema& Schema, const std::string& Word, TWordAnswers* Answers) const {
  // A scheme without a validator accepts no word.
  if (Schema.Validator == nullptr) return false;
  switch (Schema.Validator->Language) {
    case 1033: return IsEnglishWord(Word, Answers);
    case 1049: return IsRussianWord(Word, Answers);
    default: {
      TQSpell* spell = Speller();
      return (spell != nullptr && spell->IsValidWord(Word, Schema.Validator->Language)) || FindSorted(FAuxWords, Word);
    }
  }
}

void TQGrammar::SetAuxDictionary(const std::string& Name) {
  FAuxWords.clear();
  if (Name.empty()) return;
  // The name is tried as given and then in the application folder; an unreadable file leaves the
  // list empty without an error.
  const std::string file = FileExists(Name) ? Name : AppDirFile(Name);
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::string word(TrimText(line));
    if (!word.empty()) FAuxWords.push_back(word);
  }
  // Sorting makes FindSorted work; duplicates are kept.
  std::sort(FAuxWords.begin(), FAuxWords.end());
}

std::string TQGrammar::LogPath() const {
  const std::string name = ExtractFileName(LogFile.empty() ? GrammarFile : LogFile);
  // The log is named after LogFile, or after the grammar when LogFile is empty, with the extension
  // ".log" in the user's Logs folder.
  return UserStateFolder() + "Logs/" + ChangeFileExt(name, ".log");
}

void TQGrammar::WriteLog() {
  // Entries are sorted, the folder is created if needed, and the block is appended under the
  // current time.
  std::sort(FLogEntries.begin(), FLogEntries.end());
  const std::string path = LogPath();
  ForceDirectories(ExtractFilePath(path));
  AppendLog(path, FLogEntries, NowText());
}

void TQGrammar::ClearLog() {
  // The log is deleted only in emLogChanges mode.
  if ((ExecMode & emLogChanges) && FileExists(LogPath())) std::remove(LogPath().c_str());
}

std::string TQGrammar::FindLogEntry(const std::string& Text) const {
  return (ExecMode & emLogChanges) ? FindInLog(LogPath(), Text) : std::string();
}

bool TQGrammar::HandleTypedKey(int Mode, std::vector<std::string>* Suggestions) {
  if (FBusy || Editor == nullptr) return false;
  FBusy = true;
  struct TGuard {
    bool& Busy;
    ~TGuard() { Busy = false; }
  } guard{FBusy};
  int selStart = 0, selEnd = 0;
  Editor->GetSelection(selStart, selEnd);
  int start = selStart, length = selEnd - selStart;
  std::string word;
  // With a selection, only Mode 2 goes on and takes the selected text; other modes return false.
  if (length == 0) {
    const int from = std::max(0, selStart - 50);
    const std::string window = Editor->TextRange(from, std::min(Editor->TextLength(), selStart + 50));
    int wordStart = 0;
    std::string rest;
    if (!ExtractWordAt(window, selStart - 1 - from, wordStart, word, rest)) return false;
    // A word directly followed by '>' is left alone.
    if (!rest.empty() && rest[0] == '>') return false;
    start = from + wordStart;
    length = static_cast<int>(word.size());
  } else if (Mode == 2) {
    word = Editor->TextRange(selStart, selEnd);
  } else {
    return false;
  }
  if (TrimText(word).empty()) return false;
  const std::string converted = RetypeLayout(word);
  // A word that reads the same in the other layout has nothing to convert.
  if (converted == word) return false;
  // A trimmed word counts as known when it is a word in the language of its first byte or looks
  // like a number; words longer than two bytes are retried without trailing punctuation, so
  // "word," is checked as "word".
  auto known = [this](const std::string& w) {
    const std::string t(TrimText(w));
    if (t.empty()) return false;
    const bool latin = static_cast<unsigned char>(t[0]) < 128;
    if ((latin ? IsEnglishWord(t) : IsRussianWord(t)) || IsNumberLike(w)) return true;
    if (t.size() <= 2) return false;
    std::string rest = t;
    while (!rest.empty() && std::strchr("\"',.:;<>[]{}\x92", rest.back()) != nullptr) rest.pop_back();
    return !rest.empty() && (latin ? IsEnglishWord(rest) : IsRussianWord(rest));
  };
  bool convert = Mode == 2;
  if (Mode == 1) {
    const bool typedRussian = static_cast<unsigned char>(TrimText(word)[0]) >= 128;
    const std::string& russian = typedRussian ? word : converted;
    const std::string& english = typedRussian ? converted : word;
    const bool byScore = typedRussian ? EnglishScore(english) < RussianScore(russian)
                                      : RussianScore(russian) < EnglishScore(english);
    // A known typed word is converted only when its other-layout form is known and is a common
    // word of the other language. An unknown one is converted when the other form is known, or
    // when it changes under capitalisation and the score favours the other language.
    if (known(word)) {
      TQSpell* spell = Speller();
      TQLanguage* language = spell ? spell->FindLanguage(typedRussian ? 1033 : 1049) : nullptr;
      convert = known(converted) && language != nullptr && language->IsCommonWord(converted);
    } else {
      convert = known(converted) || (CyrUpperCase(word) != word && byScore);
    }
  }
  const std::string result = convert ? converted : word;
  const LCID lcid = static_cast<unsigned char>(result[0]) < 128 ? 1033 : 1049;
  if (Suggestions != nullptr && !known(result) && !IsUrlLike(result)) {
    Suggestions->clear();
    if (TQSpell* spell = Speller()) {
      TSuggestionList list;
      spell->Suggest(result, list, 0xBF, lcid);
      for (int i = 0; i < list.Count(); ++i) Suggestions->push_back(list[i].Word);
    }
    // The list starts with "+ " and the result itself, followed by the speller's suggestions.
    Suggestions->insert(Suggestions->begin(), "+ " + result);
  }
  if (convert) Editor->Replace(start, start + length, result);
  Editor->SetLanguage(start, start + length, lcid);
  if (convert && OnTypedConversion) OnTypedConversion(lcid);
  // After a conversion the caret goes to the end of the word; otherwise the user's selection is
  // put back.
  if (convert) Editor->SetSelection(start + length, start + length);
  else Editor->SetSelection(selStart, selEnd);
  return convert;
}
