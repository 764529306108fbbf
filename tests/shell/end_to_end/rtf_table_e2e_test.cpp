// End to end: a table written by another program (pandoc, LibreOffice) opened in the real
// program, a cell's text edited and the file saved: the file still holds the table, with its
// rows, cells, cell edges and borders, and the edit inside its cell. The cells of a row are shown
// and printed side by side, and a click into a cell puts the caret there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "tests/support/pdf_text.h"

namespace {

using namespace std::chrono_literals;

TEST(RtfTablesEndToEnd, ATableSurvivesOpenEditAndSave) {
  const struct {
    const char* file;
    const char* waitFor;
    int down;              // lines down from the start to the first cell
    const char* firstCell;  // after "XY" was typed at its end
    size_t rows, cells;
    int firstRight;
    std::uint8_t firstBorders;
  } cases[] = {
      {"pandoc-table-trains.rtf", "seasonal", 1, "ПоездXY", 4, 4, 2160, cbBottom},
      {"lo-writer-table.rtf", "Apple", 1, "FruitXY", 3, 3, 3151, cbTop | cbLeft | cbBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ProgramFolders f;
    std::filesystem::copy_file(std::string(QM_FIXTURES_DIR) + "/rtf/" + c.file, f.Path("table.rtf"));
    std::string script = "wait-text " + std::string(c.waitFor) + "\nkey Ctrl+Home\n";
    for (int i = 0; i < c.down; ++i) script += "key Down\n";
    script += "key End\ntype XY\nclick FileSaveCmd\nclose\n";
    f.Write("run.script", script);
    ProgramRun run({f.Path("table.rtf")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(30s), 0) << run.Stderr();
    const std::string saved = ProgramRun::ReadText(f.Path("table.rtf"));
    for (const char* word : {"\\trowd", "\\cellx", "\\intbl", "\\cell", "\\row"})
      EXPECT_NE(saved.find(word), std::string::npos) << word;
    const TRichDocument document = ReadRtf(saved);
    std::vector<const TRichParagraph*> rowEnds, cellEnds;
    const TRichParagraph* first = nullptr;
    for (const TRichParagraph& p : document.Paragraphs) {
      if (p.InTable && !first) first = &p;
      if (p.CellEnd) cellEnds.push_back(&p);
      if (p.Row) rowEnds.push_back(&p);
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WideToUtf8(first->Text()), c.firstCell);
    ASSERT_EQ(rowEnds.size(), c.rows);
    EXPECT_EQ(cellEnds.size(), c.rows * c.cells);
    ASSERT_EQ(rowEnds[0]->Row->Cells.size(), c.cells);
    EXPECT_EQ(rowEnds[0]->Row->Cells[0].Right, c.firstRight);
    EXPECT_EQ(rowEnds[0]->Row->Cells[0].Borders, c.firstBorders);
  }
}

// A caret's place written by save-caret: its position and where it is drawn.
struct Caret {
  int pos = -1, x = 0, y = 0;
};

Caret ReadCaret(const std::string& file) {
  Caret c;
  std::istringstream(ProgramRun::ReadText(file)) >> c.pos >> c.x >> c.y;
  return c;
}

TEST(RtfTablesEndToEnd, CellsAreShownAndPrintedSideBySideAndAClickTypesIntoACell) {
  ProgramFolders f;
  std::filesystem::copy_file(std::string(QM_FIXTURES_DIR) + "/rtf/lo-writer-table.rtf", f.Path("table.rtf"));
  // The text's start, the first cell's, then the second's (a cell end is one position on), and
  // a print.
  f.Write("look.script", "wait-text Apple\nkey Ctrl+Home\nsave-caret " + f.Path("top.txt") +
                             "\nkey Down\nsave-caret " + f.Path("first.txt") +
                             "\nkey End\nkey Right\nsave-caret " + f.Path("second.txt") +
                             "\nanswer print 1 0 0 " + f.Path("table.pdf") + "\nclick FilePrintItem\nclose\n");
  ProgramRun look({f.Path("table.rtf")}, f.Env("look.script"));
  ASSERT_EQ(look.Wait(60s), 0) << look.Stderr();
  const Caret top = ReadCaret(f.Path("top.txt"));
  const Caret first = ReadCaret(f.Path("first.txt")), second = ReadCaret(f.Path("second.txt"));
  ASSERT_EQ(second.pos, first.pos + 6);  // "Fruit" and its cell end
  EXPECT_EQ(second.y, first.y);
  // Each cell's text starts its padding inside the cell's left edge: the first's where the text
  // above starts (the row's edge lies the padding left of it), the second's the width of the
  // first cell right of it (in the window's pixels).
  EXPECT_NEAR(first.x, top.x, 1);
  EXPECT_NEAR(second.x - first.x, (3151 + 55) / 15.0, 2);
  // Printed, each row's cells stand on one height from left to right, the rows one under another.
  const std::vector<PdfWord> words = PdfWords(f.Path("table.pdf"));
  const char* rows[][3] = {{"Fruit", "Цена", "Note"}, {"Apple", "12", "красное"}};
  double above = 0;
  for (const auto& row : rows) {
    const PdfWord* w[3] = {FindPdfWord(words, row[0]), FindPdfWord(words, row[1]), FindPdfWord(words, row[2])};
    ASSERT_TRUE(w[0] && w[1] && w[2]) << row[0];
    EXPECT_NEAR(w[1]->top, w[0]->top, 0.5) << row[1];
    EXPECT_NEAR(w[2]->top, w[0]->top, 0.5) << row[2];
    EXPECT_GT(w[1]->left, w[0]->left + 40) << row[1];
    EXPECT_GT(w[2]->left, w[1]->left + 40) << row[2];
    EXPECT_GT(w[0]->top, above + 3) << row[0];
    above = w[0]->top;
  }
  // A click into the second cell and typing: the text goes there, and Save keeps the table.
  const std::string at = " " + std::to_string(second.x + 2) + " " + std::to_string(second.y + 4) + "\n";
  f.Write("click.script", "wait-text Apple\nmouse press Editor" + at + "mouse release Editor" + at +
                              "type XY\nclick FileSaveCmd\nclose\n");
  ProgramRun click({f.Path("table.rtf")}, f.Env("click.script"));
  ASSERT_EQ(click.Wait(30s), 0) << click.Stderr();
  const TRichDocument saved = ReadRtf(ProgramRun::ReadText(f.Path("table.rtf")));
  std::vector<std::string> cells;
  size_t rowEnds = 0;
  for (const TRichParagraph& p : saved.Paragraphs) {
    if (p.CellEnd) cells.push_back(WideToUtf8(p.Text()));
    rowEnds += bool(p.Row);
  }
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0], "Fruit");
  EXPECT_EQ(cells[1], "XYЦена");
  EXPECT_EQ(rowEnds, 3u);
}

}  // namespace
