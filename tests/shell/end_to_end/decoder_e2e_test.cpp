// End to end: the real program repairs Cyrillic text damaged as other programs damage it (written
// in one code page, read in another, saved as UTF-8) through Convert > Cyrillic Decoder, Auto,
// Search and OK, letters and signs alike, and text converted by the program's own wrong
// command; correct text stays as it is and the user is told so;
// an 8-bit file misread the same way opens repaired, and a correct one opens as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

constexpr unsigned WIN = 1251, DOS = 866, ISO = 28595, KOI = 20866, MAC = 10007;

// `text` written in each `written` code page and read in the `read` one after it.
std::u16string Misread(std::u16string text, const std::vector<std::pair<unsigned, unsigned>>& chain) {
  for (const auto& [written, read] : chain) text = AnsiToWide(WideToAnsi(text, written), read);
  return text;
}

bool HaveValidators() { return FileExists(QM_PROGRAM_DIR "/russian.qgo"); }

// Runs Convert > Cyrillic Decoder > Auto > Search on `document` (UTF-8) with OK to what is offered
// and the report, and answers the text the editor then holds.
std::string SearchFromTheMenu(const std::u16string& document, const std::string& answers) {
  ProgramFolders f;
  f.Write("damaged.txt", WideToUtf8(document));
  f.Write("run.script", answers +
                            "click AutoDecodeCyrillic1\n"
                            "save-text " + f.Path("editor.txt") + "\n"
                            "answer messagedlg 7\n"
                            "close\n");
  ProgramRun run({f.Path("damaged.txt")}, f.Env("run.script"));
  EXPECT_EQ(run.Wait(60s), 0) << run.Stderr();
  return ProgramRun::ReadText(f.Path("editor.txt"));
}

TEST(DecoderEndToEnd, AutoSearchRepairsRealDamageSignsIncluded) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  struct Case {
    const char16_t* Text;
    std::vector<std::pair<unsigned, unsigned>> Chain;
  };
  const Case cases[] = {
      {u"Как заменить программу, установленную из какого-либо пакета? Мы надеемся, что поможем.", {{WIN, MAC}}},
      {u"Тем не менее, некоторые программы «умеют» это, и ещё больше.", {{WIN, ISO}}},
      {u"Содержимое файла № 5 — «Это позволяет» — ещё и всё.", {{WIN, MAC}}},
      // Through a middle text of box-drawing characters that code page 1251 lacks.
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю.", {{WIN, KOI}, {DOS, MAC}}},
      // Mac Cyrillic read as Windows-1251 in technical prose: the dash read as a lone "С",
      // codes in Latin capitals.
      {u"Когда и как вы будете использовать файловый дескриптор — полностью зависит от вас.", {{MAC, WIN}}},
      {u"Флаги SO_REUSEADDR, SO_KEEPALIVE, SO_LINGER, SO_BROADCAST, SO_DEBUG и SO_ERROR описаны ниже.", {{MAC, WIN}}},
  };
  for (const Case& c : cases) {
    const std::u16string damaged = Misread(c.Text, c.Chain);
    ASSERT_NE(damaged, c.Text);
    // Search (the Auto tab's button), OK to the reading offered, OK to the report.
    EXPECT_EQ(SearchFromTheMenu(damaged, "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\nanswer messagedlg 1\n"),
              WideToUtf8(c.Text));
  }
}

TEST(DecoderEndToEnd, CorrectTextStaysAndTheUserIsToldSo) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const std::u16string text = u"Основы ¶ Обычно пакеты «ставятся» из сети — № 5, ещё раз…";
  ProgramFolders f;
  f.Write("correct.txt", WideToUtf8(text));
  f.Write("run.script",
          "in-window CyrForm 1 click:BtnAuto\n"
          "answer messagedlg 1\n"
          "click AutoDecodeCyrillic1\n"
          "asked already in the right encoding\n"
          "save-text " + f.Path("editor.txt") + "\n"
          "close\n");
  ProgramRun run({f.Path("correct.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("editor.txt")), WideToUtf8(text));
}

// The report of the search comes once the editor holds the repaired text: the user reads
// "decoded" over the repaired text, not over the damaged one.
TEST(DecoderEndToEnd, TheReportComesOverTheRepairedText) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const std::u16string text = u"Съешь же ещё этих мягких французских булок, да выпей чаю.";
  ProgramFolders f;
  f.Write("damaged.txt", WideToUtf8(Misread(text, {{WIN, KOI}})));
  f.Write("run.script",
          "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\n"
          "answer messagedlg 1 text:" + f.Path("reported.txt") + "\n"
          "click AutoDecodeCyrillic1\n"
          "asked decoded\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("damaged.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("reported.txt")), WideToUtf8(text));
}

// Words the dictionary lacks are no reason to change correct text: no reading in capitals,
// nor one that turns a letter into "№" or a no-break space, nor a name's capital swapped to
// make a word, is offered (OK would take it).
TEST(DecoderEndToEnd, CorrectTextWithUnknownWordsStays) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  for (const std::u16string text : {u"Эники, беники жали на Any Key.", u"Бабель по двадцать раз переписывал каждую страницу."})
    EXPECT_EQ(SearchFromTheMenu(text, "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\n"), WideToUtf8(text));
}

// Text in code page 1251 read as KOI-8 (by Python's codecs) and kept as UTF-8: the signs became
// box-drawing characters that code page 1251 lacks. Convert > To KOI-8 and the decoder's Auto
// both give them back with the letters.
TEST(DecoderEndToEnd, KoiMisreadingIsRepairedSignsIncluded) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const std::u16string text = u"Тем не менее, «некоторые» программы — № 5 — умеют это, и ещё больше.";
  const std::u16string damaged = u"рЕЛ МЕ ЛЕМЕЕ, ╚МЕЙНРНПШЕ╩ ОПНЦПЮЛЛШ ≈ ╧ 5 ≈ СЛЕЧР ЩРН, Х ЕЫ╦ АНКЭЬЕ.";
  EXPECT_EQ(SearchFromTheMenu(damaged, "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\nanswer messagedlg 1\n"),
            WideToUtf8(text));
  ProgramFolders f;
  f.Write("damaged.txt", WideToUtf8(damaged));
  f.Write("run.script",
          "click Win1251toKOI1\n"
          "save-text " + f.Path("editor.txt") + "\n"
          "click EditUndoCmd\n"
          "save-text " + f.Path("undone.txt") + "\n"
          "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\nanswer messagedlg 1\n"
          "click AutoDecodeCyrillic1\n"
          "click EditUndoCmd\n"
          "save-text " + f.Path("undone-auto.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("damaged.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("editor.txt")), WideToUtf8(text));
  // One Undo takes the whole conversion back, the signs repaired after the letters included.
  EXPECT_EQ(ProgramRun::ReadText(f.Path("undone.txt")), WideToUtf8(damaged));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("undone-auto.txt")), WideToUtf8(damaged));
}

// Text converted by the wrong Convert > Change Encoding command, once or twice (only its letters
// and dashes move; "«" stays where DOS puts "л"), comes back by Auto with its signs as they were.
TEST(DecoderEndToEnd, AutoUndoesTheProgramsOwnWrongConversions) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  struct Case {
    const char16_t* Text;
    std::string Commands;
  };
  const Case cases[] = {
      {u"Тем не менее, «некоторые» программы — № 5 — умеют это, и ещё раз.", "click Win1251toDOS8661\n"},
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю!", "click KOI8toWin12511\n"},
      {u"Когда и как вы будете использовать файловый дескриптор — полностью зависит от вас.",
       "click Win1251toMac1\nclick DOS866toWin12511\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchFromTheMenu(c.Text, c.Commands + "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 6\nanswer messagedlg 1\n"),
              WideToUtf8(c.Text))
        << c.Commands;
  }
}

// Signs that no chain of misreadings makes Russian of: the status window says so with its OK
// button in the window (a user can press it), and the program goes on with the text as it was.
TEST(DecoderEndToEnd, NothingFoundIsToldWithOkInReach) {
  const std::u16string text = u"‰‰ ¤¤ ¦¦ §§ ©© ®® °° ±± µµ ¶¶ †† ‡‡ •• ™™";
  ProgramFolders f;
  const std::string shown = f.Path("shown.txt");
  EXPECT_EQ(SearchFromTheMenu(text, "in-window CyrForm 1 click:BtnAuto\nin-window AutoForm 2 shown:" + shown + " click:BtnStop\n"),
            WideToUtf8(text));
  EXPECT_NE(ProgramRun::ReadText(shown).find("No suitable sequence"), std::string::npos) << ProgramRun::ReadText(shown);
}

// With "Auto-detect encoding" on (as it is at first), text pasted in the plain view is decoded:
// by Ctrl+V and by Edit > Paste alike.
TEST(DecoderEndToEnd, PasteInThePlainViewDecodes) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const std::u16string text = u"Как заменить программу, установленную из какого-либо пакета? Мы надеемся, что поможем.";
  ProgramFolders f;
  f.Write("damaged.txt", WideToUtf8(Misread(text, {{WIN, MAC}})));
  f.Write("run.script",
          "click EditSelectAll\n"
          "click EditCopyCmd\n"
          "key Ctrl+V\n"
          "save-text " + f.Path("keyed.txt") + "\n"
          "click EditUndoCmd\n"
          "click EditSelectAll\n"
          "click EditPasteCmd\n"
          "save-text " + f.Path("menu.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("damaged.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("keyed.txt")), WideToUtf8(text));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("menu.txt")), WideToUtf8(text));
}

TEST(DecoderEndToEnd, EightBitFileMisreadOpensRepairedAndACorrectOneAsItIs) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const std::u16string russian = u"«Ёлки» — так называлась глава № 5; я прочёл её за вечер…";
  const std::u16string technical = u"Поле ifa_flags — слово флагов, а Windows-приложение его не читает.";
  struct Case {
    unsigned Written;
    std::u16string Text;
  };
  // Written in Mac Cyrillic, read as Windows-1251 by the program; a Windows-1251 file is right.
  for (const Case& c : {Case{MAC, russian}, Case{WIN, russian}, Case{MAC, technical}, Case{WIN, technical}}) {
    ProgramFolders f;
    const std::string bytes = WideToAnsi(c.Text, c.Written);
    f.Write("letter.txt", bytes);
    f.Write("run.script",
            "save-text " + f.Path("editor.txt") + "\n"
            "close\n");
    ProgramRun run({f.Path("letter.txt")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
    EXPECT_EQ(ProgramRun::ReadText(f.Path("editor.txt")), WideToUtf8(c.Text)) << c.Written;
    EXPECT_EQ(ProgramRun::ReadText(f.Path("letter.txt")), bytes);  // the file stays
  }
}

}  // namespace
