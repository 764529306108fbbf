// End to end: the paper chosen in Page Setup is offered by the next print, used for the PDF and
// kept for the next start; a paper chosen in the print dialog is used for that print. The
// printed page shows the window's text at the paper's scale, and no text makes printing hang.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/shell/end_to_end/program_test_util.h"
#include "tests/support/pdf_text.h"

namespace {

using namespace std::chrono_literals;

// The page size of the first page of a PDF file, in points: "WIDTH HEIGHT" rounded.
std::string PdfPageSize(const std::string& path) {
  const std::string pdf = ProgramRun::ReadText(path);
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"))) return "none";
  return std::to_string(std::lround(std::stod(m[1]))) + " " + std::to_string(std::lround(std::stod(m[2])));
}

TEST(PrintEndToEnd, TheChosenPaperIsUsedForThePdfAndKept) {
  ProgramFolders f;
  f.Write("doc.rtf", "{\\rtf1\\ansi Printed words.\\par}");
  // A5 in Page Setup, then Print confirmed as offered; then A6 chosen in the print dialog.
  f.Write("first.script",
          "wait-text Printed\n"
          "answer pagesetup 1 14800 21000\n"
          "click PageSetup1\n"
          "answer print 1 0 0 " + f.Path("a5.pdf") + "\n"
          "click FilePrintItem\n"
          "answer print 1 10500 14800 " + f.Path("a6.pdf") + "\n"
          "click FilePrintItem\n"
          "close\n");
  ProgramRun first({f.Path("doc.rtf")}, f.Env("first.script"));
  ASSERT_EQ(first.Wait(60s), 0) << first.Stderr();
  EXPECT_EQ(PdfPageSize(f.Path("a5.pdf")), "420 595");
  EXPECT_EQ(PdfPageSize(f.Path("a6.pdf")), "297 420");
  // The next start prints on the paper of the page setup.
  f.Write("second.script", "wait-text Printed\nanswer print 1 0 0 " + f.Path("next.pdf") + "\nclick FilePrintItem\nclose\n");
  ProgramRun second({f.Path("doc.rtf")}, f.Env("second.script"));
  ASSERT_EQ(second.Wait(60s), 0) << second.Stderr();
  EXPECT_EQ(PdfPageSize(f.Path("next.pdf")), "420 595");
}

// The print progress window is used by keys: Tab reaches its Cancel, Esc stops the job (no PDF
// is left) and closes the window, and the keys go back to the editor.
TEST(PrintEndToEnd, EscInTheProgressWindowStopsThePrintAndGivesTheKeysBack) {
  ProgramFolders f;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of a text of many pages\n";
  f.Write("long.txt", text);
  f.Write("print.script", "wait-text line 2999\nanswer print 1 0 0 " + f.Path("long.pdf") +
                              "\nin-window RichPrntProgDlg 2 keys:" + f.Path("keys.txt") +
                              "\nclick FilePrintItem\nsave-focus " + f.Path("focus.txt") + "\nclose\n");
  ProgramRun run({f.Path("long.txt")}, f.Env("print.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_EQ(ProgramRun::ReadText(f.Path("keys.txt")), "RichPrntProgDlg\tchain\tRichPrntProgDlg.BtnCancel \n");
  EXPECT_FALSE(std::filesystem::exists(f.Path("long.pdf")));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("focus.txt")), "MainForm.Editor\n");
}

// A word processor's document printed on A4 with the 25 mm margins: list markers are there,
// and indents keep their millimetres.
TEST(PrintEndToEnd, ThePrintedPageShowsListsAndIndentsAtThePapersScale) {
  ProgramFolders f;
  f.Write("doc.rtf", ProgramRun::ReadText(std::string(QM_SOURCE_DIR) + "/tests/fixtures/rtf/lo-writer-formatted.rtf"));
  f.Write("print.script", "wait-text Heading\nanswer print 1 0 0 " + f.Path("doc.pdf") + "\nclick FilePrintItem\nclose\n");
  ProgramRun run({f.Path("doc.rtf")}, f.Env("print.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::vector<PdfWord> words = PdfWords(f.Path("doc.pdf"));
  ASSERT_FALSE(words.empty());
  struct Case {
    const char* word;
    double left;  // millimetres from the paper's edge
  } const cases[] = {
      {"Обычный", 25},            // no indent
      {"Абзац", 25 + 20},         // \li1134: 2 cm
      // List items (\li709\fi-283): the text at the paragraph's indent, 12.51 mm, the
      // marker before it at the first line's (used to be a list indent further right).
      {"Первый", 25 + 12.51},
      {"Один", 25 + 12.51},
  };
  for (const Case& c : cases) {
    const PdfWord* w = FindPdfWord(words, c.word);
    ASSERT_NE(w, nullptr) << c.word;
    EXPECT_NEAR(w->left, c.left, 0.5) << c.word;
  }
  // Each item's marker stands on its line, before its text and inside the indent.
  for (const auto& [marker, text] : std::vector<std::pair<std::string, std::string>>{
           {"•", "Первый"}, {"1.", "Один"}, {"2.", "Два"}, {"3.", "Три"}}) {
    const PdfWord *m = FindPdfWord(words, marker), *t = FindPdfWord(words, text);
    ASSERT_NE(m, nullptr) << marker;
    ASSERT_NE(t, nullptr) << text;
    EXPECT_NEAR(m->top, t->top, 1.5) << marker;
    EXPECT_LT(m->left, t->left) << marker;
    EXPECT_NEAR(m->left, 25 + 7.51, 0.5) << marker;
  }
}

// Spacing as large as RTF can write it prints and previews on a page or two (a hang is caught
// by the time limit of the run).
TEST(PrintEndToEnd, HugeSpacingPrintsAndPreviews) {
  ProgramFolders f;
  f.Write("spacing.rtf", R"({\rtf1 x\par\sb2147483647\sl-2147483648\slmult1 f\par})");
  f.Write("print.script", "wait-text x\nclick PrintPreview1\nanswer print 1 0 0 " + f.Path("out.pdf") +
                              "\nclick FilePrintItem\nclose\n");
  ProgramRun run({f.Path("spacing.rtf")}, f.Env("print.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string printed = PdfText(f.Path("out.pdf"), "-raw");
  EXPECT_NE(printed.find('x'), std::string::npos);
  EXPECT_NE(printed.find('f'), std::string::npos);
  EXPECT_LE(PageCount(printed), 3);
}

// A text of one 2 MB paragraph prints in full.
TEST(PrintEndToEnd, AVeryLongParagraphPrintsInFull) {
  ProgramFolders f;
  std::string text;
  for (int i = 0; text.size() < 2 * 1024 * 1024; ++i) text += "word" + std::to_string(i) + " ";
  f.Write("long.txt", text + "lastword");
  f.Write("print.script", "wait-text word1\nanswer print 1 0 0 " + f.Path("out.pdf") + "\nclick FilePrintItem\nclose\n");
  ProgramRun run({f.Path("long.txt")}, f.Env("print.script"));
  ASSERT_EQ(run.Wait(100s), 0) << run.Stderr();
  const std::string printed = PdfText(f.Path("out.pdf"), "-raw");
  EXPECT_GT(PageCount(printed), 100);
  EXPECT_NE(printed.find("word100000 "), std::string::npos);
  EXPECT_NE(printed.find("lastword"), std::string::npos);
}

}  // namespace
