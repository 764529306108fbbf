/*
 * Runs the spell check of an editor's text and answers word questions across every loaded
 * language. TQSpell loads each ".qlx" in a folder as a language and hands it the ".qdi"
 * dictionaries of its locale; IsValidWord, Suggest and DetectLanguage then ask the languages in
 * load order. A check goes from CheckDocument to CheckRange to TPass::Run, which walks the
 * editor's tokens from the selection start. For each token it picks the word's language and checks
 * spelling, missing and extra space, repeats and sentence capitals. Automatic mode sends findings
 * to the results view; otherwise the windows ask the user, and TQSpell keeps the answers
 * (FAnswers, FDecisions) for the rest of the check.
 */
#include "proofing/spell.h"

#include <algorithm>
#include <chrono>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/scope_exit.h"
#include "textcore/app_files.h"
#include "textcore/text_utils.h"
#include "textcore/win_registry.h"

// A locale with no ANSI code page of its own (0) falls back to the system code page.
unsigned CodePageOf(LCID Lcid) {
  const unsigned codePage = LocaleAnsiCodePage(Lcid);
  return codePage ? codePage : SystemCodePage();
}

namespace {

// The popup's context is up to 80 characters, starting at most 40 before the word.
constexpr int kContextBefore = 40;
constexpr int kContextLength = 80;
constexpr unsigned char kRightQuote = 146;

bool EndsSentence(char Ch) { return Ch == '.' || Ch == '!' || Ch == '?'; }
// Blanks are spaces and tabs; white space adds line breaks and vertical tabs, which the repeat fix
// and the extra-space check never remove.
bool IsBlank(char16_t Ch) { return Ch == u' ' || Ch == u'\t'; }
bool IsWhiteSpace(char16_t Ch) { return IsBlank(Ch) || Ch == u'\r' || Ch == u'\n' || Ch == u'\v'; }

// Used on the previous token, so that trailing blanks or line breaks don't hide its sentence mark
// from EndsSentence.
std::string TrimRight(std::string Text) {
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r' || Text.back() == '\n' ||
                           Text.back() == '\v'))
    Text.pop_back();
  return Text;
}

}  // namespace

TCheckOptions TSpellOptions::CheckOptions() const {
  TCheckOptions options;
  // Bits 0 and 2 are set in every result, beside the options taken from the settings.
  options.set(0).set(2);
  options.set(ceAutoLanguage, AutoLanguage).set(ceTags, Tags).set(ceUrls, Urls).set(ceFiles, FileNames);
  options.set(ceMissingSpace, MissingSpaces).set(ceExtraSpace, ExtraSpaces).set(ceRepeated, Repeats);
  options.set(ceSuspect, Suspect).set(ceCapitals, Capitals);
  return options;
}

std::string WordClassCaption(TWordClass Kind) {
  switch (Kind) {
    case wcUnrecognized: return "Unrecognized words";
    case wcUrl: return "URLs";
    case wcFileName: return "File names";
    case wcMissingSpace: return "Missing space";
    case wcExtraSpace: return "Extra space";
    case wcRepeated: return "Repeated words";
    case wcSuspected: return "Suspected words";
    case wcUncapitalized: return "Uncapitalized sentence";
  }
  // A kind that isn't listed gets an empty caption.
  return {};
}

unsigned WordClassColour(TWordClass Kind) {
  switch (Kind) {
    case wcUnrecognized: return 0x000080;
    case wcMissingSpace:
    case wcExtraSpace: return 0x808000;
    case wcRepeated: return 0x800080;
    case wcSuspected: return 0x008000;
    case wcUncapitalized: return 0x800000;
    default: return 0xC0C0C0;
  }
}

std::string DefaultDictionaryPath() {
  TWinRegistry registry(HKEY_LOCAL_MACHINE, "Software\\Vortanel\\Shared");
  // Falls back to the Dict folder beside the program when the value is missing; the path always
  // ends with a delimiter.
  return IncludeTrailingPathDelimiter(registry.ReadString("Proof", "DicPath", AppDirFile("Dict")));
}

TQSpell::TQSpell(ISpellWindows* Windows, ISpellResults* Results) : FWindows(Windows), FResults(Results) {}

TQSpell::~TQSpell() {
  for (auto& language : FLanguages) language->CloseDictionaries();
}

void TQSpell::LoadLanguages(const std::string& Path, IUnpackView* UnpackView) {
  DictionaryPath = IncludeTrailingPathDelimiter(Path);
  // Every earlier language is replaced, and its dictionaries are closed first.
  for (auto& language : FLanguages) language->CloseDictionaries();
  FLanguages.clear();
  // Languages are read before dictionaries so that FindLanguage can give each dictionary to its
  // locale.
  for (const auto& entry : ListDirectory(DictionaryPath, "*.qlx"))
    if (!entry.Directory) FLanguages.push_back(std::make_unique<TQLanguage>(DictionaryPath + entry.Name, OnError));
  for (const auto& entry : ListDirectory(DictionaryPath, "*.qdi")) {
    if (entry.Directory) continue;
    auto dictionary = std::make_unique<TQDictionary>(DictionaryPath + entry.Name, UnpackView);
    // A damaged dictionary is reported but is still added.
    if (!dictionary->Damage().empty() && OnError)
      OnError("Dictionary " + DictionaryPath + entry.Name + " is corrupt: " + dictionary->Damage() + ".");
    // A dictionary whose locale has no loaded language is dropped here; when two languages share a
    // locale, the first loaded one gets it.
    if (TQLanguage* language = FindLanguage(dictionary->Lcid())) language->AddDictionary(std::move(dictionary));
  }
  for (auto& language : FLanguages) language->OpenDictionaries();
}

void TQSpell::EnableStandardDictionaries() {
  const std::pair<LCID, const char*> standard[] = {{LANG_ENGLISH_US, "en_uk"}, {LANG_RUSSIAN, "ru_yo"}};
  // A missing language or dictionary is skipped silently; only Enabled is set.
  for (auto [lcid, name] : standard)
    if (TQLanguage* language = FindLanguage(lcid))
      if (TQDictionary* dictionary = language->FindDictionary(name)) dictionary->Enabled = true;
}

TQLanguage* TQSpell::FindLanguage(LCID Lcid) const {
  for (const auto& language : FLanguages)
    if (language->Lcid() == Lcid) return language.get();
  return nullptr;
}

bool TQSpell::IsValidWord(const std::string& Word, LCID Lcid) {
  // A word longer than kMaxDictWordLength is refused before any look-up; Lcid 0 asks every active
  // language, and the first that knows the word decides.
  if (Word.size() > size_t(kMaxDictWordLength)) return false;
  for (const auto& language : FLanguages)
    if ((Lcid == 0 || language->Lcid() == Lcid) && language->Active && language->CheckWord(Word)) return true;
  return false;
}

void TQSpell::Suggest(const std::string& Word, TSuggestionList& List, int Flags, LCID Lcid) {
  const auto started = std::chrono::steady_clock::now();
  List.Clear();
  for (const auto& language : FLanguages)
    if ((Lcid == 0 || language->Lcid() == Lcid) && language->CanSpell(Word) && language->Active) {
      // Each language appends its candidates and ranks only its own block (from `from` on), so the
      // list holds one ranked block per language, in load order.
      const int from = List.Count();
      language->Suggest(Word, List, Flags);
      language->RankSuggestions(Word, List, from);
    }
  // The time of the whole call and the number of calls are kept in LastElapsed and
  // SuggestionCount.
  LastElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ++SuggestionCount;
}

LCID TQSpell::DetectLanguage(const std::u16string& Word, LCID Preferred) const {
  // Preferred wins when its code page holds the word and it can spell it. Otherwise the first
  // language that can spell it wins, then the first whose code page merely holds it, and
  // LANG_RUSSIAN when none fits.
  LCID canSpell = 0, fits = 0;
  for (const auto& language : FLanguages) {
    if (!language->FitsCodePage(Word)) continue;
    if (fits == 0) fits = language->Lcid();
    if (language->CanSpell(WideToAnsi(Word, CodePageOf(language->Lcid())))) {
      if (language->Lcid() == Preferred) return Preferred;
      if (canSpell == 0) canSpell = language->Lcid();
    }
  }
  return canSpell ? canSpell : fits ? fits : LANG_RUSSIAN;
}

// One check pass over the editor.
class TQSpell::TPass {
public:
  TPass(TQSpell& Spell, ISpellEditor& Editor, const TCheckOptions& Options, TSpellMode Mode)
      : S(Spell), E(Editor), O(Options), Automatic(Mode == TSpellMode::Automatic) {}

  void Run();
  // Asks about one finding of the results as the pass would, and fixes it when told to.
  void AskFinding(const TSpellFinding& Finding);
  bool Cancelled() const { return Stop; }

private:
  struct TWord {
    std::string Text;  // in the code page of Lcid
    int Start = 0, Length = 0;
    LCID Lcid = 0;
  };

  void CheckSpelling(TWord Word);
  bool Valid(const TWord& Word) { return S.IsValidWord(Word.Text, Word.Lcid); }
  bool ValidWithDot(TWord& Word);
  void Decide(const TWord& Word, bool IsValid);
  void Finding(TWordClass Kind, const TWord& Word);
  void Fix(TWordClass Kind, const TWord& Word);
  void Replace(int Start, int Length, const std::u16string& Text);
  std::u16string Wide(const TWord& Word) const { return AnsiToWide(Word.Text, CodePageOf(Word.Lcid)); }
  void ShowingWindow() { E.SetRedraw(true); }
  void WindowClosed() { E.SetRedraw(false); }

  TQSpell& S;
  ISpellEditor& E;
  TCheckOptions O;
  bool Automatic;
  std::u16string Text;
  int RangeEnd = -1;  // -1: unlimited
  int Shift = 0;      // change of the text length while the current token is examined
  bool Stop = false;
  // Replacements chosen earlier for the current word that aren't applied automatically; they are
  // offered after the proper suggestions.
  std::vector<std::string> Extra;
  // The previous token's trimmed text and the one before it, used by the repeat and capital
  // checks.
  std::string Previous, PreviousButOne;
};

void TQSpell::TPass::Replace(int Start, int Length, const std::u16string& Replacement) {
  E.SetSelection(Start, Start + Length);
  E.ReplaceSelection(Replacement);
  const int delta = static_cast<int>(Replacement.size()) - Length;
  // Worked: replacing "alot" (4) with "a lot" (5) gives delta +1, so the range end and the next
  // token position move on by one.
  Shift += delta;
  if (RangeEnd >= 0) RangeEnd += delta;
  // The editor took the same change; mirror it rather than copying the whole text out again.
  Text.replace(Start, Length, Replacement);
}

void TQSpell::TPass::Fix(TWordClass Kind, const TWord& Word) {
  const std::u16string wide = Wide(Word);
  // False when the text at the finding no longer holds the word as found; the missing-space and
  // repeat fixes then do nothing, while the extra-space and capital fixes are applied anyway.
  const bool unchanged = Text.compare(Word.Start, Word.Length, wide) == 0;
  switch (Kind) {
    case wcMissingSpace:
      if (unchanged) {
        E.ResetBackground(Word.Start, Word.Start + Word.Length);
        // The blank goes after the part, which ends with its dot: "end.Then" becomes "end. Then".
        Replace(Word.Start, Word.Length, wide + u" ");
      }
      break;
    case wcExtraSpace:
      Replace(Word.Start, Word.Length, u"");
      break;
    case wcRepeated:
      if (unchanged) {
        // The word goes with the blanks that part it from its neighbour: those after it, or,
        // before a mark, a line break or the end, those before it ("word word." becomes "word.").
        int start = Word.Start, end = Word.Start;
        // The removed span is the finding up to its first white space, plus the blanks after it
        // when a blank follows; otherwise it takes the blanks before it instead.
        const int size = static_cast<int>(Text.size());
        while (end < Word.Start + Word.Length && !IsWhiteSpace(Text[end])) ++end;
        if (end < size && IsBlank(Text[end])) {
          while (end < size && IsBlank(Text[end])) ++end;
        } else {
          while (start > 0 && IsBlank(Text[start - 1])) --start;
        }
        Replace(start, end - start, u"");
      }
      break;
    case wcUncapitalized: {
      E.ResetBackground(Word.Start, Word.Start + Word.Length);
      // Only the first byte is raised, in the word's code page.
      std::string raised = Word.Text;
      if (!raised.empty())
        raised[0] = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(raised[0]), CodePageOf(Word.Lcid)));
      Replace(Word.Start, Word.Length, AnsiToWide(raised, CodePageOf(Word.Lcid)));
      break;
    }
    default:
      break;
  }
}

void TQSpell::TPass::Finding(TWordClass Kind, const TWord& Word) {
  if (Automatic) {
    // Automatic mode only records the finding; nothing is fixed.
    S.FResults->AddFinding(Word.Text, "", Word.Lcid, false, Kind, Word.Length, Word.Start);
    return;
  }
  // This is a reference, so an answer stored here lasts for the rest of the check: 0 asks, -1
  // ignores every finding of this kind, and 1 fixes each one without asking. CheckDocument and
  // RecheckFinding reset it.
  int& forAll = S.FAnswers[Kind];
  if (forAll == 0) {
    E.SetSelection(Word.Start, Word.Start + Word.Length);
    ShowingWindow();
    const TFindingAnswer answer = S.FWindows->AskFinding(Kind, Word.Start, Word.Length);
    WindowClosed();
    switch (answer) {
      case TFindingAnswer::Cancel: Stop = true; return;
      case TFindingAnswer::Ignore: return;
      case TFindingAnswer::IgnoreAll: forAll = -1; return;
      case TFindingAnswer::FixAll: forAll = 1; break;
      case TFindingAnswer::Fix: break;
    }
  } else if (forAll < 0) {
    return;
  }
  Fix(Kind, Word);
}

void TQSpell::TPass::Decide(const TWord& Word, bool IsValid) {
  TWordQuestion question;
  // A valid word becomes a question only when SuggestMisprints offers a correction; a locale with
  // no language offers none.
  if (IsValid) {
    if (TQLanguage* language = S.FindLanguage(Word.Lcid))
      language->SuggestMisprints(Word.Text, MisprintContextAt(Text, Word.Start, Word.Length, Word.Lcid),
                                 question.Suggestions);
    if (question.Suggestions.Count() == 0) return;
    if (Automatic) {
      // Automatic mode records the likeliest misprint correction as the finding's suggestion.
      S.FResults->AddFinding(Word.Text, question.Suggestions[0].Word, Word.Lcid, true, wcSuspected, Word.Length,
                             Word.Start);
      return;
    }
  } else if (Automatic) {
    S.FResults->AddFinding(Word.Text, "", Word.Lcid, true, wcUnrecognized, Word.Length, Word.Start);
    return;
  } else {
    // Lcid 0: every active language that can spell the word adds its suggestions.
    S.Suggest(Word.Text, question.Suggestions, sfMisspelt, 0);
  }
  // ProperCount marks where the real suggestions end; the earlier replacements of this word
  // (Extra) follow, with duplicates left out.
  question.ProperCount = question.Suggestions.Count();
  for (const auto& extra : Extra)
    if (question.Suggestions.IndexOf(extra) < 0) question.Suggestions.Add(extra, 0, 0);
  question.Word = Word.Text;
  question.Lcid = Word.Lcid;
  question.Valid = IsValid;
  question.Start = Word.Start;
  question.Length = Word.Length;
  // Worked: a word at 100 gets the context 60–140 with WordStart 40; a word at 10 gets 0–80 with
  // WordStart 10.
  const int contextStart = std::max(0, Word.Start - kContextBefore);
  question.Context = Text.substr(contextStart, kContextLength);
  question.WordStart = Word.Start - contextStart;
  // The first suggestion is proposed as the replacement; an empty list proposes nothing.
  question.Replacement = question.Suggestions.Count() > 0 ? question.Suggestions[0].Word : std::string();
  E.SetSelection(Word.Start, Word.Start + Word.Length);
  ShowingWindow();
  const TPopupAnswer answer = S.FWindows->AskWord(question);
  WindowClosed();
  switch (answer) {
    case TPopupAnswer::Cancel:
      Stop = true;
      break;
    case TPopupAnswer::Add:
      // The document shows beside the window, as beside the popup.
      ShowingWindow();
      S.FWindows->ShowAddWords(Word.Text, Word.Lcid, true);
      WindowClosed();
      E.ResetBackground(Word.Start, Word.Start + Word.Length);
      break;
    case TPopupAnswer::Replace:
    case TPopupAnswer::ReplaceAll: {
      Replace(Word.Start, Word.Length, AnsiToWide(question.Replacement, CodePageOf(Word.Lcid)));
      const bool always = answer == TPopupAnswer::ReplaceAll;
      // One decision is kept per word and replacement. Replace adds a decision that only offers
      // the replacement next time; ReplaceAll adds one, or upgrades the existing one, so that it
      // is applied without asking.
      auto existing = std::find_if(S.FDecisions.begin(), S.FDecisions.end(), [&](const TDecision& d) {
        return d.Word == Word.Text && d.Replacement == question.Replacement;
      });
      if (existing == S.FDecisions.end()) S.FDecisions.push_back({Word.Text, question.Replacement, always});
      else if (always) existing->ReplaceAlways = true;
      break;
    }
    case TPopupAnswer::Ignore:
      E.ResetBackground(Word.Start, Word.Start + Word.Length);
      break;
    case TPopupAnswer::IgnoreAll: {
      // Ignore all is stored once, as a decision with an empty replacement; that makes
      // CheckSpelling skip the word from then on.
      const bool known = std::any_of(S.FDecisions.begin(), S.FDecisions.end(),
                                     [&](const TDecision& d) { return d.Word == Word.Text && d.Replacement.empty(); });
      if (!known) S.FDecisions.push_back({Word.Text, "", false});
      E.ResetBackground(Word.Start, Word.Start + Word.Length);
      break;
    }
  }
}

// The tokens end before a dot, but an abbreviation is written with the dot that follows it
// ("etc.", "e.g.", "U.S.A."): the word takes that dot when it is valid only with it.
bool TQSpell::TPass::ValidWithDot(TWord& Word) {
  const int after = Word.Start + Word.Length;
  // Only a dot directly after the token counts.
  if (after >= static_cast<int>(Text.size()) || Text[after] != u'.') return false;
  TWord dotted = Word;
  dotted.Text += '.';
  ++dotted.Length;
  if (!Valid(dotted)) return false;
  Word = dotted;
  return true;
}

void TQSpell::TPass::CheckSpelling(TWord Word) {
  // Number-like tokens are never checked.
  if (IsNumberLike(Word.Text)) return;
  bool valid = Valid(Word) || ValidWithDot(Word);
  // The first active language whose code page holds the word and which knows it claims the word,
  // and the editor's text there is tagged with its locale.
  if (!valid && O[ceAutoLanguage]) {
    const std::u16string wide = Wide(Word);
    for (const auto& language : S.FLanguages) {
      if (!language->Active || !language->FitsCodePage(wide)) continue;
      const std::string text = WideToAnsi(wide, CodePageOf(language->Lcid()));
      if (language->CheckWord(text)) {
        Word.Text = text;
        Word.Lcid = language->Lcid();
        E.SetLanguage(Word.Start, Word.Start + Word.Length, Word.Lcid);
        valid = true;
        break;
      }
    }
  }
  Extra.clear();
  // Decisions are scanned newest first, for valid words too. An ignore-all ends the check of this
  // word, a replace-all is applied at once, and any other replacements are collected into Extra
  // until one of those is met.
  for (auto d = S.FDecisions.rbegin(); d != S.FDecisions.rend(); ++d) {
    if (d->Word != Word.Text) continue;
    if (d->Replacement.empty()) return;
    if (d->ReplaceAlways) {
      Replace(Word.Start, Word.Length, AnsiToWide(d->Replacement, CodePageOf(Word.Lcid)));
      return;
    }
    Extra.push_back(d->Replacement);
  }
  if (!valid) {
    // Trailing and leading quotes, dots and slashes are not part of the word.
    auto quoteOrSlash = [](char c) { return c == '\'' || c == '/' || static_cast<unsigned char>(c) == kRightQuote; };
    // Strips one character at a time from the end while the word is still invalid, keeping at
    // least one: "word'." tries "word'" and then "word".
    while (!valid && Word.Text.size() > 1 && (quoteOrSlash(Word.Text.back()) || Word.Text.back() == '.')) {
      Word.Text.pop_back();
      --Word.Length;
      valid = Valid(Word);
    }
    // Then a single leading quote or slash is dropped: "'word" is checked as "word", with Start
    // moved on by one.
    if (!valid && Word.Text.size() > 1 && quoteOrSlash(Word.Text[0])) {
      Word.Text.erase(0, 1);
      ++Word.Start;
      --Word.Length;
      valid = Valid(Word);
    }
    if (!valid) {
      // If the word is still invalid, a slash keeps only what is before it. Otherwise the part up
      // to and including the first dot is reported as a missing space and then checked on its own;
      // "end.Then" gives the part "end.".
      if (const size_t slash = Word.Text.find('/'); slash != std::string::npos) {
        Word.Text.resize(slash);
        Word.Length = static_cast<int>(slash);
        valid = Valid(Word);
      } else if (const size_t dot = Word.Text.find('.'); dot != std::string::npos) {
        TWord part = Word;
        part.Text.resize(dot + 1);
        part.Length = static_cast<int>(dot + 1);
        if (O[ceMissingSpace]) Finding(wcMissingSpace, part);
        if (Stop) return;
        Word = part;
        valid = Valid(Word);
      }
    }
  }
  if (valid) {
    // A word that ends with a dot is never suspected, and neither is a common word; when the
    // locale has no language, Decide finds no misprints and returns.
    if (O[ceSuspect] && !Word.Text.empty() && Word.Text.back() != '.') {
      // A word the user put into the own dictionary is meant as it is, never a slip.
      const TQLanguage* language = S.FindLanguage(Word.Lcid);
      std::string own;
      if (!language || (!language->IsCommonWord(Word.Text) && !language->FindUserWord(Word.Text, own, false)))
        Decide(Word, true);
    }
  } else {
    Decide(Word, false);
  }
}

void TQSpell::TPass::Run() {
  Text = E.Text();
  int selStart = 0, selEnd = 0;
  E.GetSelection(selStart, selEnd);
  // A non-empty selection bounds the pass at its end; otherwise the pass runs from the caret to
  // the end of the text.
  RangeEnd = selEnd > selStart ? selEnd : -1;
  int position = selStart;
  // At least 1, so that the progress division never divides by zero.
  const int startLength = std::max<int>(1, static_cast<int>(Text.size()));
  if (Automatic) {
    S.FResults->Reset();
    E.SetHideSelection(true);
  }
  E.SetRedraw(false);
  // The loop also ends once FStopped is set.
  while (!Stop && !S.FStopped) {
    const TEditorToken token = GetEditorWordAt(Text, position, O);
    if (token.End <= token.Start) break;
    // The pass stops once a token ends more than two characters past the selection end.
    if (RangeEnd >= 0 && token.WordEnd > RangeEnd + 2) break;
    S.FWindows->ProcessMessages();
    // Progress is in percent, rounded half up: (position·200 + length) / (2·length), so position 1
    // of 3 gives 203 / 6 = 33. The product is widened to 64 bits, and a true return stops the
    // pass.
    if (Automatic && S.FResults->Progress(static_cast<int>((int64_t(position) * 200 + startLength) / (2 * startLength))))
      break;
    // Shift counts only the replacements made while this token is examined.
    Shift = 0;

    const std::u16string wide = Text.substr(token.Start, token.WordEnd - token.Start);
    const LCID textLanguage = E.LanguageAt(token.Start);
    // Tokens of kind 2 keep the editor's language; others take DetectLanguage's choice, which
    // prefers the editor's language, and the editor is retagged when the choice differs.
    LCID lcid = token.Kind != 2 ? S.DetectLanguage(wide, textLanguage) : textLanguage;
    if (lcid == 0) lcid = textLanguage;
    TWord word{WideToAnsi(wide, CodePageOf(lcid)), token.Start, token.WordEnd - token.Start, lcid};
    if (lcid != textLanguage && token.Kind != 2) E.SetLanguage(token.Start, token.WordEnd, lcid);

    // Markup and tokens of kinds 3, 4 and 5 are passed over whole, after any retagging above.
    if (token.InMarkup || token.Kind == 3 || token.Kind == 4 || token.Kind == 5) {
      position = token.End;
      continue;
    }
    // A kind-6 token is reported whole, its trailing marks included, as a missing space.
    if (token.Kind == 6 && O[ceMissingSpace]) {
      TWord withMark = word;
      withMark.Text = WideToAnsi(Text.substr(token.Start, token.End - token.Start), CodePageOf(lcid));
      withMark.Length = token.End - token.Start;
      Finding(wcMissingSpace, withMark);
    }
    // For a kind-7 token, the run from WordEnd to End is the extra space.
    if (token.Kind == 7 && O[ceExtraSpace]) {
      TWord space{WideToAnsi(Text.substr(token.WordEnd, token.End - token.WordEnd)), token.WordEnd,
                  token.End - token.WordEnd, lcid};
      Finding(wcExtraSpace, space);
    }
    // Words followed by punctuation are words too.
    if (!Stop && token.Kind != 2) CheckSpelling(word);

    // The token as it stands now, with Shift added and trailing blanks trimmed; it becomes
    // Previous below.
    const std::string current = TrimRight(WideToAnsi(Text.substr(token.Start, token.End + Shift - token.Start),
                                                     CodePageOf(lcid)));
    // CheckSpelling took a copy, so word still holds the token's own text. A replacement made
    // during this token (Shift ≠ 0) skips this check and the capital check. Previous holds the
    // whole previous token, marks included, so a match needs that token to have nothing after its
    // word but blanks.
    if (!Stop && O[ceRepeated] && token.Kind != 2 && Shift == 0 && !word.Text.empty() && word.Text == Previous) {
      TWord repeated{WideToAnsi(Text.substr(token.Start, token.End - token.Start), CodePageOf(lcid)), token.Start,
                     token.End - token.Start, lcid};
      Finding(wcRepeated, repeated);
    }
    if (!Stop && O[ceCapitals] && token.Kind != 2 && Shift == 0 && !Previous.empty() && !word.Text.empty() &&
        EndsSentence(Previous.back())) {
      // The word before the sentence mark: the previous token, or the one before a bare mark.
      std::string before = Previous;
      // Worked: Previous "done.)" gives "done", while a bare "." leaves nothing, and
      // PreviousButOne is used. Only a word longer than four letters that is valid in some
      // language counts, so "etc." raises no finding, and neither does a first letter
      // AnsiUpperCase leaves unchanged.
      while (!before.empty() && (EndsSentence(before.back()) || before.back() == '"' || before.back() == ')'))
        before.pop_back();
      if (before.empty()) before = PreviousButOne;
      const std::string first = word.Text.substr(0, 1);
      if (AnsiUpperCase(first) != first && before.size() > 4 && S.IsValidWord(before, 0))
        Finding(wcUncapitalized, word);
    }
    // Runs of blanks after a word; line breaks are paragraph structure, not extra space.
    const std::u16string space = Text.substr(token.WordEnd + Shift, token.End - token.WordEnd);
    // A run of two or more blanks with no line break is reported without its first blank: in "word
    // next", two blanks are reported, starting one past the word. Kind-7 tokens were already
    // reported above.
    if (!Stop && O[ceExtraSpace] && token.Kind != 7 && space.size() >= 2 &&
        space.find_first_of(u"\r\n\v") == std::u16string::npos) {
      TWord extra{WideToAnsi(space.substr(1)), token.WordEnd + Shift + 1, static_cast<int>(space.size()) - 1, lcid};
      Finding(wcExtraSpace, extra);
    }
    PreviousButOne = Previous;
    Previous = current;
    // The next token starts after this one, moved on by any replacements.
    position = token.End + Shift;
    // A single-word check stops after the first token.
    if (O[ceSingleWord]) break;
  }
  // FWordsToAdd keeps what the results view returns when shown; CheckDocument reads it.
  if (Automatic) S.FWordsToAdd = S.FResults->ShowResults();
  E.SetHideSelection(false);
  E.SetRedraw(true);
}

void TQSpell::TPass::AskFinding(const TSpellFinding& F) {
  // Text is refreshed so that Fix compares with, and edits, the editor's current text.
  Text = E.Text();
  Finding(F.Kind, TWord{F.Word, F.Start, F.Length, F.Lcid});
}

bool TQSpell::CheckRange(ISpellEditor& Editor, const TCheckOptions& CheckOptions, TSpellMode Mode) {
  // Interactive checks need the windows; automatic ones need the results view as well.
  if (!FWindows || (Mode == TSpellMode::Automatic && !FResults))
    throw EInvalidOperation("TQSpell needs its windows to check a document");
  FStopped = false;
  TPass pass(*this, Editor, CheckOptions, Mode);
  {
    // FStopped is set again when the pass ends, even when it ends through an exception.
    const ScopeExit stopped([this] { FStopped = true; });
    pass.Run();
  }
  // False only when the user cancelled.
  return !pass.Cancelled();
}

void TQSpell::TrackChanges(ISpellEditor& Editor) {
  // Only one editor is hooked at a time: the previous editor's handler is removed first.
  if (FEditor != &Editor) {
    if (FEditor) FEditor->SetOnTextChange(nullptr);
    FEditor = &Editor;
  }
  FResults->SetEditor(&Editor);
  // FTracking drops any change that arrives while the results view is handling one, so that change
  // is not passed on again.
  Editor.SetOnTextChange([this](int Pos, int Removed, int Added) {
    if (FTracking || !FResults) return;
    FTracking = true;
    FResults->TextChanged(Pos, Removed, Added);
    FTracking = false;
  });
}

void TQSpell::ShowResults() {
  // The add-words window follows only when ShowResults returns true.
  if (FResults && FResults->ShowResults() && FWindows) FWindows->ShowAddWords("", 0, false);
}

bool TQSpell::HasResults() const { return FResults && FResults->HasResults(); }

void TQSpell::CloseResults() {
  if (FEditor) FEditor->SetOnTextChange(nullptr);
  ReleaseEditor();
}

void TQSpell::ReleaseEditor() {
  FEditor = nullptr;
  if (!FResults) return;
  FResults->SetEditor(nullptr);
  FResults->CloseResults();
}

bool TQSpell::RecheckFinding(const TSpellFinding& Finding) {
  // Nothing happens without an editor or windows, or while Running() reports a pass.
  if (!FEditor || !FWindows || Running()) return false;
  const int end = static_cast<int>(FEditor->Text().size());
  // A finding that lies outside the current text is treated as done.
  if (Finding.Start < 0 || Finding.Start + Finding.Length > end) return true;
  // Spelling findings are checked again as a single word from their start, with suspicion on only
  // for a suspected word. Any other finding is asked about again, with the per-kind answers
  // cleared.
  if (Finding.Kind == wcUnrecognized || Finding.Kind == wcSuspected) {
    TCheckOptions options;
    options.set(0).set(2).set(ceSingleWord).set(ceSuspect, Finding.Kind == wcSuspected);
    FEditor->SetSelection(Finding.Start, Finding.Start);
    return CheckRange(*FEditor, options, TSpellMode::Interactive);
  }
  std::fill(std::begin(FAnswers), std::end(FAnswers), 0);
  TPass pass(*this, *FEditor, TCheckOptions(), TSpellMode::Interactive);
  FStopped = false;
  {
    const ScopeExit stopped([this] { FStopped = true; });
    pass.AskFinding(Finding);
  }
  return !pass.Cancelled();
}

std::string TQSpell::KindCaption(TWordClass Kind) {
  // A non-empty caption from OnQueryName wins over the built-in one.
  std::string caption = OnQueryName ? OnQueryName(this, Kind) : std::string();
  return caption.empty() ? WordClassCaption(Kind) : caption;
}

void TQSpell::CheckDocument(ISpellEditor& Editor, const TSpellOptions& Options) {
  // A check that is still running is shut down before another starts.
  if (Running()) Shutdown();
  if (OnStart) OnStart(this);
  int start = 0, end = 0;
  Editor.GetSelection(start, end);
  TSpellMode mode = TSpellMode::Interactive;
  TSpellScope scope = TSpellScope::FromCursor;
  if (!FWindows) throw EInvalidOperation("TQSpell needs its windows to check a document");
  // AskStart is told whether there is a selection and sets mode and scope; a false answer ends the
  // call before anything is reset.
  if (!FWindows->AskStart(end > start, mode, scope)) return;
  // For the whole text the caret goes to 0 with no selection, so the pass is unbounded.
  if (scope == TSpellScope::WholeText) Editor.SetSelection(0, 0);
  // The results of an earlier check are gone once another starts.
  if (mode == TSpellMode::Interactive && FResults) CloseResults();
  if (mode == TSpellMode::Automatic && FResults) {
    FResults->Clear();
    // Branches are added in this order: unrecognized words always, the rest by option.
    const std::pair<TWordClass, bool> branches[] = {
        {wcUnrecognized, true},        {wcMissingSpace, Options.MissingSpaces}, {wcExtraSpace, Options.ExtraSpaces},
        {wcUncapitalized, Options.Capitals}, {wcRepeated, Options.Repeats},    {wcSuspected, Options.Suspect}};
    for (auto [kind, wanted] : branches) {
      if (!wanted) continue;
      FResults->AddBranch(kind, KindCaption(kind), WordClassColour(kind));
    }
  }
  // Decisions and per-kind answers last for a single check.
  FDecisions.clear();
  std::fill(std::begin(FAnswers), std::end(FAnswers), 0);
  FWordsToAdd = false;
  if (mode == TSpellMode::Automatic && FResults) TrackChanges(Editor);
  // A cancelled check ends there, with nothing more to say.
  if (!CheckRange(Editor, Options.CheckOptions(), mode)) return;
  // In automatic mode, words to add open the add-words window instead of calling OnFinish.
  if (mode == TSpellMode::Automatic && FWordsToAdd)
    FWindows->ShowAddWords("", 0, true);
  else if (OnFinish)
    OnFinish(this);
}
