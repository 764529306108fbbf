// End to end: a table written by another program (pandoc, LibreOffice) opened in the real
// program, a cell's text edited and the file saved: the file still holds the table, with its
// rows, cells, cell edges and borders, and the edit inside its cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "tests/shell/end_to_end/program_test_util.h"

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

}  // namespace
