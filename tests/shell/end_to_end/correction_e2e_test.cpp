// End to end: the real program repairs damaged text through its menus: text typed on the wrong
// keyboard layout, HTML, and a correction pass stopped from its question window.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// Opens `text` (UTF-8), runs the script lines, saves the text and returns it (UTF-8).
std::string RunOnText(const std::string& text, const std::string& steps) {
  ProgramFolders f;
  f.Write("doc.txt", text);
  f.Write("run.script", steps + "save-text " + f.Path("after.txt") + "\nanswer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("doc.txt")}, f.Env("run.script"));
  EXPECT_EQ(run.Wait(60s), 0) << run.Stderr();
  return ProgramRun::ReadText(f.Path("after.txt"));
}

// Convert Keyboard Layout over a whole text re-types every key, the signs at word ends
// included, in either direction.
TEST(CorrectionEndToEnd, ConvertKeyboardLayoutOfAWholeText) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Ghbdtn? vbh! Dc` [jhjij/ Ytn ~krb - 'nj ds,jh?", u"Привет, мир! Всё хорошо. Нет Ёлки - это выбор,"},
      {u"Руддщб цщкдв, Ш фь рщьу", u"Hello, world? I am home"},
  };
  for (const auto& [typed, meant] : cases) {
    EXPECT_EQ(RunOnText(WideToUtf8(typed), "click SelectAll1\nclick SwitchKeyboardLayout1\n"), WideToUtf8(meant));
  }
}

// A ">" that closes no tag is text, also after a tag closed on an earlier line.
TEST(CorrectionEndToEnd, HtmlToTextKeepsAGreaterThanSignOutsideTags) {
  EXPECT_EQ(RunOnText("a<b>c</b>d&amp;\nx>y<i>z\n", "click RemoveHTML1\n"), "acd&amp;\rx>yz\r");
}

// Stop on the question window ends the pass: the word asked about stays as it was, the words
// answered before it keep their answers.
TEST(CorrectionEndToEnd, StopInTheCorrectionWindowLeavesTheAskedWord) {
  EXPECT_EQ(RunOnText("pogoda segodnja, zavtra\n",
                      "answer form 1\n"                   // the options page as it stands
                      "answer form 1 click:BtnReplace\n"  // pogoda
                      "answer form 1 click:BtnStop\n"     // segodnja
                      "click TranslittoWin12511\n"),
            WideToUtf8(u"погода segodnja, zavtra\r"));
}

// A pass stopped halfway, over the whole text or a selection, leaves its words written so far as
// one step that one Undo takes back: the text is as it was before the pass.
TEST(CorrectionEndToEnd, StoppedDeTransliterationIsUndoneByOneUndo) {
  const std::string text = "pogoda segodnja, zavtra\npogoda segodnja, zavtra\n";
  const std::string original = "pogoda segodnja, zavtra\rpogoda segodnja, zavtra\r";
  const std::string stopped =
      "answer form 1\nanswer form 1 click:BtnReplace\nanswer form 1 click:BtnStop\nkey F9\nclick EditUndoItem\n";
  EXPECT_EQ(RunOnText(text, stopped), original);
  EXPECT_EQ(RunOnText(text, "key Down\nkey Shift+End\n" + stopped), original);
}

// Fix Mixed Characters: a word that reads either way ("eгo", Latin e and o around a Cyrillic г)
// takes the script of its sentence, by default and with mixed words forced to Cyrillic.
TEST(CorrectionEndToEnd, MixedCharactersTakeTheirSentencesScript) {
  const std::u16string text = u"Мы видели eгo вчера.\rThe door was оpеn.\r";
  EXPECT_EQ(RunOnText(WideToUtf8(text), "in-window MixedCharForm 1\nclick FixMixedCharacters1\n"),
            WideToUtf8(u"Мы видели его вчера.\rThe door was open.\r"));
  EXPECT_EQ(RunOnText(WideToUtf8(u"Мы видели eгo вчера.\r"), "in-window MixedCharForm 1 click:RBRus\nclick FixMixedCharacters1\n"),
            WideToUtf8(u"Мы видели его вчера.\r"));
}

// Reformat with its default options leaves a list of labelled values as it was.
TEST(CorrectionEndToEnd, ReformatKeepsAListOfLabelledValues) {
  const std::string list = WideToUtf8(u"Key:\tValue\rName:\tИван\rCity:\tМосква\r");
  EXPECT_EQ(RunOnText(list, "in-window ReformatForm 1\nclick Reformat1\n"), list);
}

// Reformat joins a word cut at a line end also when a colon, a bracket or a sentence end follows it.
TEST(CorrectionEndToEnd, ReformatJoinsAWordCutBeforeASign) {
  if (!FileExists(QM_PROGRAM_DIR "/russian.qgo")) GTEST_SKIP() << "no generated validators (spelling data off)";
  EXPECT_EQ(RunOnText(WideToUtf8(u"Вот при-\nмер: и (при-\nмер)! Ещё при-\nмер?\n"), "in-window ReformatForm 1\nclick Reformat1\n"),
            WideToUtf8(u"Вот пример: и (пример)! Ещё пример?\r"));
}

// De-transliteration in Automatic Mode: a word whose likelier reading was taken over the rules'
// first one ("muzei": "мужей", "музеи") is marked as one of several variants.
TEST(CorrectionEndToEnd, DeTransliterationMarksAWordOfSeveralReadings) {
  ProgramFolders f;
  f.Write("doc.txt", "My poshli v muzei.\n");
  f.Write("run.script", "answer form 1 click:BtnAuto\nkey F9\nanswer savefile 8 " + f.Path("marked.rtf") +
                            "\nclick FileSaveAsItem\nanswer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("doc.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  constexpr uint32_t kBlue = 0xFF0000, kNavy = 0x800000;
  for (const TRichParagraph& paragraph : ReadRtf(ProgramRun::ReadText(f.Path("marked.rtf"))).Paragraphs)
    for (const TRichRun& run : paragraph.Runs) {
      if (run.Text.find_first_not_of(u" .") == std::u16string::npos) continue;
      const bool several = run.Text == u"мужей" || run.Text == u"музеи";
      EXPECT_EQ(run.Format.Color, several ? kBlue : kNavy) << WideToUtf8(run.Text);
    }
}

// De-transliteration leaves a Latin acronym among Cyrillic words Latin, and reads the
// transliterated sentence beside it.
TEST(CorrectionEndToEnd, DeTransliterationKeepsLatinAcronymsInRussianProse) {
  EXPECT_EQ(RunOnText("Ne bylo razreshenija. Vypolnit NMU ne effektivno, skazal on.\n"
                      + WideToUtf8(u"Не было разрешения выполнить NMU не эффективно.\n"),
                      "answer form 1 click:BtnAuto\nclick TranslittoWin12511\n"),
            WideToUtf8(u"Не было разрешения. Выполнить НМУ не эффективно, сказал он.\r"
                       u"Не было разрешения выполнить NMU не эффективно.\r"));
}

// De-Transliterate by its key, F9, in Automatic Mode: verbs, names and unknown words.
TEST(CorrectionEndToEnd, DeTransliterationByItsKeyReadsVerbsNamesAndUnknownWords) {
  EXPECT_EQ(RunOnText("Zhizn prekrasna, pismo prishlo tolko vchera. Verit liudiam - trudnoe delo.\n"
                      "V seme bylo tikho. Eto skazal Toro. Eto prochitatelnyi padezh. Privet!\n",
                      "answer form 1 click:BtnAuto\nkey F9\n"),
            WideToUtf8(u"Жизнь прекрасна, письмо пришло только вчера. Верить людям - трудное дело.\r"
                       u"В семье было тихо. Это сказал Торо. Это прочитательный падеж. Привет!\r"));
}

// OCR clean-up: "ы" read as a soft sign and a Latin I or l, digits for letters, a word broken
// at a line end with one letter left for the next line; a Latin acronym stays Latin.
TEST(CorrectionEndToEnd, OcrCleanUpOfScannedDamage) {
  EXPECT_EQ(RunOnText(WideToUtf8(u"Он бьIл там, которьIй xopoш0 знал. МЬI пришли до-\nм, мьl тоже. Выполнить NMU не удалось.\n"),
                      "answer form 1 click:BtnAuto\nclick Kestrivancorrection1\n"),
            WideToUtf8(u"Он был там, который хорошо знал. МЫ пришли дом, мы тоже. Выполнить NMU не удалось.\r"));
}

// De-Transliterate, F9, in Automatic Mode: English quoted or written as a run of English words
// stays English, the transliterated Russian around it is read.
TEST(CorrectionEndToEnd, DeTransliterationKeepsEnglishQuotationsAndRuns) {
  EXPECT_EQ(RunOnText("Ona skazala: \"I love you\" i ushla. My smotreli fil'm The Matrix vchera.\n"
                      "Vchera ya chital knigu \"The Old Man and the Sea\" doma.\n",
                      "answer form 1 click:BtnAuto\nkey F9\n"),
            WideToUtf8(u"Она сказала: \"I love you\" и ушла. Мы смотрели фильм The Matrix вчера.\r"
                       u"Вчера я читал книгу \"The Old Man and the Sea\" дома.\r"));
}

// De-Transliterate, F9, in Automatic Mode: a name spelt the English way ("x" for "кс") stays
// Latin, English-list names the prose writes are read.
TEST(CorrectionEndToEnd, DeTransliterationKeepsNamesSpeltTheEnglishWay) {
  EXPECT_EQ(RunOnText("Ya ustanovil Linux na komp'yuter, kak sovetoval Franklin i Emerson.\n",
                      "answer form 1 click:BtnAuto\nkey F9\n"),
            WideToUtf8(u"Я установил Linux на компьютер, как советовал Франклин и Эмерсон.\r"));
}

// OCR clean-up, F8, in Automatic Mode: "в" read as an eight, also alone before a word in a
// preposition's case, a capital "О" as a zero at a sentence start, a look-alike in one of two
// words joined by a slash, a capitalised word with a shape confusion.
TEST(CorrectionEndToEnd, OcrCleanUpReadsEightsZerosAndWordsJoinedBySlashes) {
  EXPECT_EQ(RunOnText(WideToUtf8(u"8се шли по пра8илам. 0писание и соxранённые/ожидающие.\n"
                                 u"Еспи так, входит 8 компетенцию 8 лет.\n"),
                      "answer form 1 click:BtnAuto\nkey F8\n"),
            WideToUtf8(u"Все шли по правилам. Описание и сохранённые/ожидающие.\r"
                       u"Если так, входит в компетенцию 8 лет.\r"));
}

// OCR clean-up, F8, in Automatic Mode: a scanned name that reads as one the prose writes, with a
// shape confusion, an eight or spaced out, is that name; an eight among spaced letters, also the
// first, is "в", and so is one before an adjective that agrees with a noun in "-ах"; a
// capitalised word of look-alikes is Cyrillic, "ш" drawn with capitals inside a sentence small.
TEST(CorrectionEndToEnd, OcrCleanUpReadsNamesTheProseWritesSpacedEightsAndDrawnCapitals) {
  EXPECT_EQ(RunOnText(WideToUtf8(u"Кашеев и Kащeе8. Так сказал К а щ е е в.\nД а 8 а й т е подумаем. 8 ы с о т ы.\n"
                                 u"Kak яд 8 малых дозах, так и IIIесть раз.\n"),
                      "answer form 1 click:BtnAuto\nkey F8\n"),
            WideToUtf8(u"Кащеев и Кащеев. Так сказал Кащеев.\rДавайте подумаем. Высоты.\r"
                       u"Как яд в малых дозах, так и шесть раз.\r"));
}

// OCR clean-up by its key, F8, in Interactive Mode with every event ticked asks about each
// repair: the one replaced is written, the one skipped stays as it was scanned.
TEST(CorrectionEndToEnd, OcrCleanUpInInteractiveModeAsks) {
  EXPECT_EQ(RunOnText(WideToUtf8(u"Он бьIл там, МЬI пришли.\n"),
                      "answer form 1 click:BtnManual\n"  // the options page: Interactive Mode
                      "answer form 1 click:BtnReplace\n" // бьIл
                      "answer form 1 click:Button2\n"    // МЬI: Skip
                      "key F8\n"),
            WideToUtf8(u"Он был там, МЬI пришли.\r"));
}

}  // namespace
