// End to end: the text tools of the real program on a plain (.txt) document, run from their
// menus: only the words they change or judge carry their colours and languages (saved as RTF to
// see them), Reformat keeps the lines of a list, and the Universal Decoder reads real mail.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kNavy = 0x800000, kMaroon = 0x000080;

bool HaveValidators() { return FileExists(QM_PROGRAM_DIR "/russian.qgo"); }

// Opens the file `name` holding `bytes`, takes the script `steps` and saves the document as RTF.
TRichDocument RunOnDocument(const std::string& name, const std::string& bytes, const std::string& steps) {
  ProgramFolders f;
  f.Write(name, bytes);
  f.Write("run.script", steps + "answer savefile 8 " + f.Path("marked.rtf") +
                            "\nclick FileSaveAsItem\n"
                            "answer messagedlg 7\n"
                            "close\n");
  ProgramRun run({f.Path(name)}, f.Env("run.script"));
  EXPECT_EQ(run.Wait(60s), 0) << run.Stderr();
  return ReadRtf(ProgramRun::ReadText(f.Path("marked.rtf")));
}

// Opens `text` as a UTF-8 .txt, takes the script `steps` and saves the document as RTF.
TRichDocument RunOnPlainText(const std::u16string& text, const std::string& steps) {
  return RunOnDocument("plain.txt", WideToUtf8(text), steps);
}

// The paragraphs of a document, each followed by "|", a numbered or bulleted one after "#".
std::u16string Paragraphs(const TRichDocument& doc) {
  std::u16string text;
  for (const TRichParagraph& paragraph : doc.Paragraphs)
    text += (paragraph.Format.Numbering != nkNone ? u"#" : u"") + paragraph.Text() + u"|";
  return text;
}

// The format of each word (text between blanks and line ends) of the document, in order.
std::vector<std::pair<std::u16string, TCharFormat>> Words(const TRichDocument& doc) {
  std::vector<std::pair<std::u16string, TCharFormat>> words;
  for (const TRichParagraph& paragraph : doc.Paragraphs) {
    bool inWord = false;
    for (const TRichRun& run : paragraph.Runs) {
      for (char16_t c : run.Text) {
        if (c == u' ' || c == u'\t') {
          inWord = false;
          continue;
        }
        if (!inWord) words.push_back({u"", run.Format});
        words.back().first += c;
        inWord = true;
      }
    }
  }
  return words;
}

TEST(TextToolsEndToEnd, ReformatMarksOnlyWhatItChangedAndKeepsListLines) {
  if (!HaveValidators()) GTEST_SKIP() << "no generated validators (spelling data off)";
  const TRichDocument doc = RunOnPlainText(u"Это при-\nмер текста,\nкоторый течёт.\n1. First item\n2. Second item\n",
                                           "in-window ReformatForm 1\nclick Reformat1\n");
  std::u16string text;
  for (const TRichParagraph& paragraph : doc.Paragraphs) text += paragraph.Text() + u"|";
  EXPECT_EQ(text, u"Это пример текста, который течёт.|1. First item|2. Second item||");
  for (const auto& [word, format] : Words(doc))
    EXPECT_EQ(format.Color, word == u"пример" ? kNavy : RichAutoColor) << WideToUtf8(word);
}

// After a list, in a plain text or a formatted one, the next paragraph starts on its own line
// (it was joined onto the last item), with the window's default options and its others; a
// formatted list's numbers and bullets stay with their items.
TEST(TextToolsEndToEnd, ReformatStartsTheParagraphAfterAList) {
  const std::u16string plain = u"Шаги:\n1. Первый шаг\n2. Второй шаг\nПосле списка\nидёт текст.\n- раз\n- два\nКонец.\n";
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Steps:\\par\n"
      "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li720 First step\\par\n"
      "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li720 Second step\\par\n"
      "\\pard After the list\\par\n"
      "{\\pntext \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb \\'b7}}\\fi-360\\li720 one\\par\n"
      "{\\pntext \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb \\'b7}}\\fi-360\\li720 two\\par\n"
      "\\pard The end.}";
  const struct {
    const char* Name;
    bool Rtf;
    std::string Options;  // steps in the Reformat window
    std::u16string Expected;
  } cases[] = {
      {"plain, defaults", false, "", u"Шаги:|1. Первый шаг|2. Второй шаг|После списка идёт текст.|- раз|- два|Конец.||"},
      {"plain, double breaks", false, " pick:RGParagraph:2",
       u"Шаги:||1. Первый шаг|2. Второй шаг||После списка идёт текст.||- раз|- два||Конец.||"},
      {"plain, single breaks", false, " pick:RGParagraph:1",
       u"Шаги:|1. Первый шаг|2. Второй шаг|После списка идёт текст.|- раз|- два|Конец.||"},
      {"plain, lines kept", false, " click:CBParagraphs",
       u"Шаги:|1. Первый шаг|2. Второй шаг|После списка|идёт текст.|- раз|- два|Конец.||"},
      {"formatted, defaults", true, "", u"Steps:|#First step|#Second step|After the list|#one|#two|The end.|"},
      {"formatted, double breaks", true, " pick:RGParagraph:2",
       u"Steps:||#First step|#Second step||After the list||#one|#two||The end.|"},
  };
  for (const auto& c : cases) {
    const std::string steps = "in-window ReformatForm 1" + c.Options + "\nclick Reformat1\n";
    const TRichDocument doc =
        c.Rtf ? RunOnDocument("list.rtf", rtf, steps) : RunOnPlainText(plain, steps);
    EXPECT_EQ(Paragraphs(doc), c.Expected) << c.Name;
  }
}

TEST(TextToolsEndToEnd, MixedCharactersMarkFixedAndAmbiguousWordsOnly) {
  // "Hеllo" holds a Cyrillic "е"; "COPE" could be Cyrillic letters all through, "и" a Latin "u".
  const TRichDocument doc = RunOnPlainText(u"Он сказал Hеllo и COPE дома.\n", "in-window MixedCharForm 1\nclick FixMixedCharacters1\n");
  std::u16string words;
  for (const auto& [word, format] : Words(doc)) {
    words += word + u" ";
    const uint32_t expected = word == u"Hello" ? kNavy : word == u"COPE" || word == u"и" ? kMaroon : RichAutoColor;
    EXPECT_EQ(format.Color, expected) << WideToUtf8(word);
  }
  EXPECT_EQ(words, u"Он сказал Hello и COPE дома. ");
}

TEST(TextToolsEndToEnd, DetectLanguageGivesEachRunItsOwnLanguage) {
  const TRichDocument doc = RunOnPlainText(u"Привет, world и мир\n", "in-window AutoLangForm 1\nclick AutosetLanguage1\n");
  for (const auto& [word, format] : Words(doc))
    EXPECT_EQ(format.Lcid, word == u"world" ? 1033u : 1049u) << WideToUtf8(word);
}

// Quoted-printable mail in UTF-8 with soft line breaks, and a run of codes in code page 1251;
// its subject in encoded words of KOI8-R (base64 and quoted-printable), on a line of its own.
TEST(TextToolsEndToEnd, UniversalDecoderReadsRealMail) {
  ProgramFolders f;
  f.Write("mail.txt",
          "Subject: =?koi8-r?B?8NLJ18XU?=\n =?KOI8-R?Q?_=CD=C9=D2?=\n"
          "=D0=A6=D0=B5=\n=D0=BD=D0=B0: 5 =E2=82=AC, =D0=9C=D0=BE=D1=81=D0=BA=D0=B2=D0=B0 =\n"
          "=F1=EA=EB=E0=E4\n");
  f.Write("run.script",
          "in-window MailForm 1\n"
          "click DecodeDelimited1\n"
          "save-text " + f.Path("decoded.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("mail.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("decoded.txt")), WideToUtf8(u"Subject: Привет мир\rЦена: 5 €, Москва склад\r"));
}

// An address with Cyrillic letters, typed as browsers copy it or decoded from %XX codes by the
// Universal Decoder, is one link to its end: a click far into its Cyrillic part opens it whole.
// Letters the system code page lacks go to the browser in %XX codes.
TEST(TextToolsEndToEnd, LinksRunOverCyrillicLettersTypedOrDecoded) {
  const std::u16string path = u"Москва_Санкт-Петербург_Новосибирск_Екатеринбург_Нижний_Новгород";
  const std::string address = "https://ru.wikipedia.org/wiki/" + WideToUtf8(path);
  std::string encoded = "https://ru.wikipedia.org/wiki/";
  for (unsigned char byte : WideToUtf8(path)) {
    char code[4];
    std::snprintf(code, sizeof code, "%%%02X", byte);
    encoded += byte < 0x80 ? std::string(1, char(byte)) : std::string(code);
  }
  const std::string greek = WideToUtf8(u"https://el.wikipedia.org/wiki/Αθήνα_Θεσσαλονίκη_Πάτρα_Ηράκλειο_Λάρισα");
  const std::string greekOpened =
      "https://el.wikipedia.org/wiki/%CE%91%CE%B8%CE%AE%CE%BD%CE%B1_%CE%98%CE%B5%CF%83%CF%83%CE%B1%CE%BB%CE%BF%CE%BD%CE%AF"
      "%CE%BA%CE%B7_%CE%A0%CE%AC%CF%84%CF%81%CE%B1_%CE%97%CF%81%CE%AC%CE%BA%CE%BB%CE%B5%CE%B9%CE%BF_%CE%9B%CE%AC%CF%81%CE%B9%CF%83%CE%B1";
  const struct {
    const char* Name;
    std::string Steps, Text, Opened;
  } cases[] = {
      {"typed", "type " + address + " x\n", address, address},
      {"decoded", "type " + encoded + " x\nin-window MailForm 1 click:PresetList Down\nclick DecodeDelimited1\n", address,
       address},
      {"Greek", "type " + greek + " x\n", greek, greekOpened},
  };
  for (const auto& c : cases) {
    ProgramFolders f;
    f.Write("run.script", c.Steps + "idle 100\n"
                          "save-text " + f.Path("text.txt") + "\n"
                          "record-opens " + f.Path("opened.txt") + "\n"
                          "mouse press Editor 400 8\nmouse release Editor 400 8\n"
                          "answer messagedlg 7\nclose\n");
    ProgramRun run({}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(30s), 0) << c.Name << run.Stderr();
    EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")), c.Text + " x") << c.Name;
    EXPECT_EQ(ProgramRun::ReadText(f.Path("opened.txt")), c.Opened + "\n") << c.Name;
  }
}

// Numbers in words: the list of languages is wide enough for its longest entry (none is cut),
// and a number of 20 digits is refused with the limit, not passed over in silence.
TEST(TextToolsEndToEnd, NumbersInWordsShowWholeEntriesAndRefuseTooLongNumbers) {
  ProgramFolders f;
  f.Write("run.script",
          "type -373373373\nkey Left\nclick ToolsVerbal\n"
          "save-shown " + f.Path("shown.txt") + "\n"
          "key Esc\nkey Ctrl+A\ntype 12345678901234567890\nkey Left\n"
          "answer messagebox 1\nclick ToolsVerbal\nasked 999,999,999\n"
          "answer messagedlg 7\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string shown = ProgramRun::ReadText(f.Path("shown.txt"));
  int entries = 0;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("MainForm.SuggList.Items[", 0) != 0) continue;
    ++entries;
    EXPECT_EQ(line.find("\tclipped"), std::string::npos) << line;
  }
  EXPECT_GE(entries, 6) << shown;
}

// The character map in the Russian interface names its blocks in Russian, and its Insert in a
// plain text leaves the text's one font as it was.
TEST(TextToolsEndToEnd, CharacterMapInsertsIntoPlainTextAndNamesBlocksInRussian) {
  ProgramFolders f;
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage("russian.lng");
  }
  f.Write("plain.txt", "ab\n");
  f.Write("run.script",
          "save-controls " + f.Path("before.txt") + " FontName\n"
          "click CharacterMap1\n"
          "click FormGenChar.BtnInsert\n"
          "save-controls " + f.Path("after.txt") + " FontName\n"
          "save-shown " + f.Path("shown.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("plain.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("after.txt")), ProgramRun::ReadText(f.Path("before.txt")));
  const std::string shown = ProgramRun::ReadText(f.Path("shown.txt"));
  // "Кириллица (1024-1279)"
  EXPECT_NE(shown.find("\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 (1024-1279)"),
            std::string::npos) << shown;
  EXPECT_EQ(shown.find("Cyrillic"), std::string::npos) << shown;
}

// A UTF-8 file sorted into another file keeps its encoding and line ends: "café" stays whole
// (the output used to be written in the Russian code page, "caf?", with CR LF).
TEST(TextToolsEndToEnd, SortingAFileIntoAFileKeepsItsText) {
  ProgramFolders f;
  f.Write("words.txt", "яблоко\ncafé\nабрикос\nzebra\n");
  f.Write("run.script", "in-window SortForm 1 click:RBInFile Tab type:" + f.Path("words.txt") +
                            " click:RBOutFile Tab type:" + f.Path("sorted.txt") +
                            "\nclick ListOperations1\nwait-file " + f.Path("sorted.txt") + "\nclose\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
  const std::string sorted = ProgramRun::ReadText(f.Path("sorted.txt"));
  for (const char* word : {"яблоко\n", "café\n", "абрикос\n", "zebra\n"})
    EXPECT_NE(sorted.find(word), std::string::npos) << word << " in\n" << sorted;
  EXPECT_EQ(sorted.size(), std::string("яблоко\ncafé\nабрикос\nzebra\n").size()) << sorted;
}

}  // namespace
