/*
 * The "Add Words" window keeps words one per line in a rich edit, and each line carries a language
 * in its character format. AddWords puts each line into the user dictionary of its language on the
 * component given to SetSpell, deletes the lines it added and reports the rest. Every edit goes
 * through a TRichEditSpellEditor over the same control, so all positions are the control's own,
 * and LinesOf finds the lines in them. The combo follows the language of the caret's line and,
 * when changed, tags the selection. The Add button stays enabled only while the text is not blank.
 */
#include "proofing/spell_addword_form.h"

#include "components/languages_combo.h"
#include "platform/code_pages.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "proofing/spell.h"
#include "proofing/spell_editor_adapter.h"
#include "proofing/word_script.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"
#include "textcore/rich_edit.h"

namespace {

// A line's span in the control's text; an empty text or a line of breaks gives no span at all.
struct TLine {
  int Start = 0, End = 0;  // End: before the line's break
};

// Splits at every CR and LF. The loop runs one past the end, so a last line without a break is
// closed too. Empty spans are dropped, so "ab\r\r\ncd" gives {0,2} and {5,7} and never an empty
// line between them.
std::vector<TLine> LinesOf(const std::u16string& Text) {
  std::vector<TLine> lines;
  int start = 0;
  for (int i = 0; i <= static_cast<int>(Text.size()); ++i) {
    if (i < static_cast<int>(Text.size()) && Text[i] != u'\r' && Text[i] != u'\n') continue;
    if (i > start) lines.push_back({start, i});
    start = i + 1;
  }
  return lines;
}

// True for an empty text and for one made only of characters up to the space (blanks, tabs,
// breaks).
bool IsBlank(const std::u16string& Text) {
  for (char16_t ch : Text)
    if (ch > u' ') return false;
  return true;
}

}  // namespace

QM_CLASS_INFO(TSCAddWord, TForm, [](TClassBuilder<TSCAddWord>&) {})

TSCAddWord::TSCAddWord(TComponent* Owner) : TForm(Owner) {
  Field("NewWords", NewWords);
  Field("LangCombo", LangCombo);
  Field("BtnAdd", BtnAdd);
  Field("BtnClose", BtnClose);
  Field("SBTitle", SBTitle);
  Field("SBLower", SBLower);
  Field("SBClear", SBClear);
  Handler("FormShow", &TSCAddWord::FormShow);
  Handler("NewWordsChange", &TSCAddWord::NewWordsChange);
  Handler("NewWordsSelectionChange", &TSCAddWord::NewWordsSelectionChange);
  Handler("NewWordsKeyDown", &TSCAddWord::NewWordsKeyDown);
  Handler("LangComboChange", &TSCAddWord::LangComboChange);
  Handler("BtnAddClick", &TSCAddWord::BtnAddClick);
  Handler("BtnCloseClick", &TSCAddWord::BtnCloseClick);
  Handler("SBTitleClick", &TSCAddWord::SBTitleClick);
  Handler("SBLowerClick", &TSCAddWord::SBLowerClick);
  Handler("SBClearClick", &TSCAddWord::SBClearClick);
  ReadForm();
  // Sets the Add button's enabled state for whatever text the form starts with.
  NewWordsChange(NewWords);
}

// The combo lists the component's LCIDs as decimal strings; a null component leaves the list
// empty.
void TSCAddWord::SetSpell(TQSpell* Spell) {
  FSpell = Spell;
  std::vector<std::string> lcids;
  if (Spell)
    for (int i = 0; i < Spell->LanguageCount(); ++i) lcids.push_back(std::to_string(Spell->Language(i).Lcid()));
  LangCombo->SetLanguageType(ltCustom);
  LangCombo->SetCustomList(lcids);
}

// An empty text adds nothing. The caret goes to the end, the word and a CR are inserted there, and
// only the word is tagged. For example, with 10 characters already present and a 4-letter word,
// the range 10..14 gets the LCID and the CR at 14 stays untagged.
void TSCAddWord::AppendWord(const std::string& Text, LCID Lcid) {
  if (Text.empty()) return;
  // The control's own language becomes Lcid, which is the fallback for untagged positions.
  NewWords->SetLanguage(Lcid);
  const int end = static_cast<int>(NewWords->GetTextW().size());
  NewWords->Control().SetSel(end, end);
  NewWords->SetSelTextW(AnsiToWide(Text, CodePageOf(Lcid)) + u"\r");
  TRichEditSpellEditor(*NewWords).SetLanguage(end, end + static_cast<int>(AnsiToWide(Text, CodePageOf(Lcid)).size()), Lcid);
  NewWordsChange(NewWords);
}

void TSCAddWord::AddWords() {
  TRichEditSpellEditor editor(*NewWords);
  const std::u16string text = NewWords->GetTextW();
  const std::vector<TLine> lines = LinesOf(text);
  std::string skipped, mixed;
  // Prepends the word, so the bottom-up walk still lists the words top to bottom; each is
  // converted in the system code page.
  const auto keep = [](std::string& List, const std::u16string& Word) {
    List = WideToAnsi(Word, SystemCodePage()) + (List.empty() ? "" : ", ") + List;
  };
  // From the last line up, so the places of the lines above stay.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::u16string word = text.substr(line->Start, line->End - line->Start);
    if (IsBlank(word)) continue;
    const LCID lcid = LineLanguage(line->Start, word);
    // An LCID of 0 means the line mixes Latin and Cyrillic letters.
    if (!lcid) {
      keep(mixed, word);
      continue;
    }
    // With no component, or no language for the LCID, the word is kept for the report.
    TQLanguage* language = FSpell ? FSpell->FindLanguage(lcid) : nullptr;
    if (!language) {
      keep(skipped, word);
      continue;
    }
    language->AddUserWord(WideToAnsi(word, CodePageOf(lcid)));
    // Deletes the line and one break character when one follows. With CR LF the LF stays behind as
    // an empty span that LinesOf skips.
    const int end = line->End < static_cast<int>(text.size()) ? line->End + 1 : line->End;
    editor.SetSelection(line->Start, end);
    editor.ReplaceSelection(u"");
  }
  // The Add button is re-evaluated after the deletions.
  NewWordsChange(NewWords);
  std::string report;
  const auto explain = [&](const std::string& List, const char* Key, const char* English) {
    if (List.empty()) return;
    // The text comes from Message; the English sentence is used when Message is unset or answers
    // empty.
    const std::string why = Message ? Message(Key) : std::string();
    report += (report.empty() ? "" : "\n") + (why.empty() ? std::string(English) : why) + " " + List;
  };
  explain(skipped, "SpellNoLanguage", "These words were not added: their language has no spelling dictionary:");
  explain(mixed, "SpellMixedLetters",
          "These words were not added: they mix Latin and Cyrillic letters; choose their language in the list:");
  if (!report.empty()) MessageDlg(report, mtWarning, mbOK);
}

// Only the format of the line's first character counts as the user's choice; a format LCID of 0
// means none was chosen.
LCID TSCAddWord::LineLanguage(int Start, const std::u16string& Word) {
  // A language the user chose for the line holds; otherwise its letters tell it.
  if (const LCID chosen = NewWords->Control().CharFormatAt(Start).Lcid) return chosen;
  switch (WordScript(Word)) {
    case TWordScript::Latin: return LANG_ENGLISH_US;
    case TWordScript::Cyrillic: return LANG_RUSSIAN;
    case TWordScript::Mixed: return 0;
    // Lines that are neither Latin, Cyrillic nor mixed take the control's own language.
    default: return NewWords->Language();
  }
}

// Each line is converted to 8-bit text in the code page of the language at its start. It is
// rewritten only when Change altered it, so unchanged lines are left alone. Positions come from
// the text read once before the loop, so a Change must keep each line's length for the later lines
// to stay in place.
void TSCAddWord::ChangeLines(const std::function<void(std::string&)>& Change) {
  TRichEditSpellEditor editor(*NewWords);
  const std::u16string text = NewWords->GetTextW();
  for (const TLine& line : LinesOf(text)) {
    const unsigned codePage = CodePageOf(editor.LanguageAt(line.Start));
    std::string word = WideToAnsi(text.substr(line.Start, line.End - line.Start), codePage);
    const std::string before = word;
    Change(word);
    if (word == before) continue;
    editor.SetSelection(line.Start, line.End);
    editor.ReplaceSelection(AnsiToWide(word, codePage));
  }
}

void TSCAddWord::ToTitleCase() {
  ChangeLines([](std::string& Word) {
    // Only the first byte is raised, in the line's code page.
    if (!Word.empty()) Word[0] = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(Word[0])));
  });
}

void TSCAddWord::ToLowerCase() {
  ChangeLines([](std::string& Word) {
    for (char& ch : Word) ch = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(ch)));
  });
}

void TSCAddWord::ClearAll() {
  // A blank text asks nothing, and only a Yes answer clears.
  if (IsBlank(NewWords->GetTextW())) return;
  const std::string question = Message ? Message("SpellClearWords") : std::string();
  if (MessageDlg(question.empty() ? "Clear all words?" : question, mtConfirmation, mbYesNo) != mrYes) return;
  NewWords->SetTextW(u"");
  NewWordsChange(NewWords);
}

void TSCAddWord::FormShow(TObject*) {
  // The keyboard goes to the words, and the language drop-down names the language at the caret.
  if (NewWords->CanFocus()) NewWords->SetFocus();
  NewWordsSelectionChange(NewWords);
}

// Blank text (empty or only whitespace) disables Add.
void TSCAddWord::NewWordsChange(TObject*) { BtnAdd->SetEnabled(!IsBlank(NewWords->GetTextW())); }

void TSCAddWord::NewWordsSelectionChange(TObject*) {
  // The combo names the language the caret's line goes to.
  const std::u16string text = NewWords->GetTextW();
  const int caret = NewWords->SelStart();
  // A caret just after a line's last character still counts as inside that line (<= End).
  for (const TLine& line : LinesOf(text))
    if (caret >= line.Start && caret <= line.End) {
      // A mixed line (LCID 0) leaves the combo unchanged.
      if (const LCID lcid = LineLanguage(line.Start, text.substr(line.Start, line.End - line.Start)))
        LangCombo->SetLanguage(lcid);
      return;
    }
  // On an empty line or in an empty text, the combo takes the language at the caret.
  LangCombo->SetLanguage(TRichEditSpellEditor(*NewWords).LanguageAt(caret));
}

void TSCAddWord::NewWordsKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  // Ctrl+Up raises first letters and Ctrl+Down lowers the lines; any other key passes through.
  if (!(Shift & ssCtrl) || (Key != VK_UP && Key != VK_DOWN)) return;
  if (Key == VK_UP) ToTitleCase();
  else ToLowerCase();
  // A zeroed key keeps the control from handling the arrow as well.
  Key = 0;
}

void TSCAddWord::LangComboChange(TObject*) {
  const int start = NewWords->SelStart();
  // Tags the selected characters with the combo's language, which LineLanguage then prefers over
  // the letters.
  TRichEditSpellEditor(*NewWords).SetLanguage(start, start + NewWords->SelLength(), LangCombo->Language());
}

void TSCAddWord::BtnAddClick(TObject*) { AddWords(); }
void TSCAddWord::BtnCloseClick(TObject*) {
  // A modeless window hides; a modal one is left as it is here.
  if (!Modal()) Hide();
}
void TSCAddWord::SBTitleClick(TObject*) { ToTitleCase(); }
void TSCAddWord::SBLowerClick(TObject*) { ToLowerCase(); }
void TSCAddWord::SBClearClick(TObject*) { ClearAll(); }
