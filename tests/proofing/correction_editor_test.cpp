// The correction engine with the shipped grammars and the generated dictionaries on a real rich
// text control: de-transliteration and OCR clean-up word by word, and the user's formatting.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"
#include "proofing/correction_editor_adapter.h"
#include "proofing/correction_engine.h"
#include "proofing/spell.h"
#include "spell_fixtures.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

namespace {

// Fixture pairing a real rich edit control, the correction editor adapter over it and an engine.
// Members are built in declaration order, so Edit must stay above Editor, which binds to it at
// construction.
class CorrectionEditorTest : public ShippedSpellTest {
protected:
  // Runs a shipped grammar's scheme without the dialog, in automatic mode.
  void Correct(const char* Grammar, int Scheme = 0) {
    // The speller and editor are set before LoadGrammar, and the scheme is chosen after it.
    // Automatic is set on the dialog after the grammar is loaded, and Execute runs last.
    Engine.Spell = Spell;
    Engine.Editor = &Editor;
    Engine.GrammarFile = Grammar;
    Engine.ExecMode = emNoDialog;
    Engine.LoadGrammar();
    Engine.Dialog().Automatic = true;
    Engine.SelectScheme(Scheme);
    Engine.Execute();
  }
  void SetText(const std::u16string& Text) { Edit.Control().SetText(Text); }
  // A missing Part yields npos, which converts to -1 here; FormatAt would then query offset -1.
  int Position(const std::u16string& Part) const { return static_cast<int>(Edit.GetTextW().find(Part)); }
  TCharFormat FormatAt(const std::u16string& Part) const { return Edit.Control().CharFormatAt(Position(Part)); }
  void Select(const std::u16string& Part) {
    const int at = Position(Part);
    // ASSERT_GE in a void helper leaves only Select; the calling test goes on with the old
    // selection.
    ASSERT_GE(at, 0);
    Edit.Control().SetSel(at, at + static_cast<int>(Part.size()));
  }
  // Compares word by word, naming the first word that differs.
  void ExpectWords(const std::u16string& Expected) {
    // Both texts are split on whitespace after conversion to UTF-8, so line breaks such as the
    // "\r" and runs of spaces never count as differences.
    const std::string want = WideToUtf8(Expected), got = WideToUtf8(Edit.GetTextW());
    std::istringstream wantWords(want), gotWords(got);
    std::string a, b;
    int index = 0;
    while (wantWords >> a) {
      gotWords >> b;
      EXPECT_EQ(b, a) << "word " << index++;
      // A failed extraction at the end of the produced text leaves the string as it was, so
      // clearing it makes a missing word show up as an empty one rather than a repeat of the
      // previous word.
      b.clear();
    }
  }

  // The control is created with no parent window.
  TRichEditW Edit{nullptr};
  TRichEditCorrectionEditor Editor{Edit};
  TQGrammar Engine;
};

TEST_F(CorrectionEditorTest, DetransliteratesAParagraph) {
  SetText(u"Privet! Eto korotkij tekst, napisannyj latinskimi bukvami. Ya khochu proverit', kak rabotaet "
          u"programma, i uznat', chto ona delaet s ob''yavleniyami.\r"
          u"Segodnya 4etverg, na ulice horo6aya pogoda.");
  // Scheme 0 is used, and there is no selection, so the whole text is corrected.
  Correct("translit.qg");
  ExpectWords(u"Привет! Это короткий текст, написанный латинскими буквами. Я хочу проверить, как работает "
              u"программа, и узнать, что она делает с объявлениями.\r"
              u"Сегодня четверг, на улице хорошая погода.");
  EXPECT_EQ(Edit.SelStart(), 0);  // nothing was selected: the caret ends at the start
  EXPECT_EQ(Edit.SelLength(), 0);
  // A word converted by the pass is painted with the engine's default colour for fixed words.
  EXPECT_EQ(FormatAt(u"Привет").Color, DefaultEventColours()[wkFixed]);
}

TEST_F(CorrectionEditorTest, PassportStyleHasItsOwnScheme) {
  SetText(u"Mozhno izmenit parametry obekta i uznat, kak eto rabotaet.");
  // Scheme 1 of the same grammar handles this spelling, so "Mozhno" and "obekta" convert even
  // though they differ from the scheme 0 spellings.
  Correct("translit.qg", 1);
  ExpectWords(u"Можно изменить параметры объекта и узнать, как это работает.");
}

TEST_F(CorrectionEditorTest, CleansUpOcrText) {
  // The digit "6" stands in a word and "ска- нер" is split by a hyphen and a space; the expected
  // text has "быстро" and the joined "сканер".
  SetText(u"Пpoгpaммa 6ыстpo pаспoзнаёт тeкст и испpавляeт oшибки, кoтopыe oстaвил ска- нер.");
  Correct("ocrclean.qg");
  ExpectWords(u"Программа быстро распознаёт текст и исправляет ошибки, которые оставил сканер.");
}

TEST_F(CorrectionEditorTest, CorrectTextAndTheUsersFormattingStay) {
  const std::u16string text = u"Мама мыла раму, the cat is big.\rZdravstvuj, mir.";
  SetText(text);
  Select(u"мыла");
  Edit.SelAttributes()->SetColor(clRed);
  Select(u"раму");
  Edit.SelAttributes()->SetEmboss(true);
  Edit.SelAttributes()->SetShadow(true);
  Edit.SelAttributes()->SetImprint(true);
  Select(u"cat");
  Edit.SelAttributes()->SetColor(clGreen);
  // Collapsing the selection to the start makes the pass cover the whole text, not just the last
  // selected word.
  Edit.Control().SetSel(0, 0);
  Correct("translit.qg");
  ExpectWords(u"Мама мыла раму, the cat is big.\rЗдравствуй, мир.");
  EXPECT_EQ(FormatAt(u"мыла").Color, static_cast<uint32_t>(clRed));
  EXPECT_EQ(FormatAt(u"cat").Color, static_cast<uint32_t>(clGreen));
  const TCharFormat effects = FormatAt(u"раму");
  EXPECT_TRUE(effects.Emboss && effects.Shadow && effects.Imprint);
}

TEST_F(CorrectionEditorTest, OnlyTheSelectionIsCorrected) {
  SetText(u"Privet mir. Privet mir.");
  // Offsets 12 to 23 cover exactly the second "Privet mir.", because "Privet mir. " is 12
  // characters and the whole text is 23.
  Edit.Control().SetSel(12, 23);
  Correct("translit.qg");
  EXPECT_EQ(Edit.GetTextW(), u"Privet mir. Привет мир.");
}

TEST_F(CorrectionEditorTest, LinksAndAddressesAreNotTransliterated) {
  SetText(u"Privet, smotri www.privet.ru i moyu ssylku privet.");
  Select(u"ssylku");
  Edit.SelAttributes()->SetLink(true);
  // The caret goes back to the start so that the whole text is corrected.
  Edit.Control().SetSel(0, 0);
  Correct("translit.qg");
  // The address and the linked Latin word keep their letters, while the words around them are
  // converted.
  EXPECT_EQ(Edit.GetTextW(), u"Привет, смотри www.privet.ru и мою ssylku привет.");
  EXPECT_TRUE(FormatAt(u"ssylku").Link);
}

}  // namespace
