// Tables in RTF as other programs write them: read into rows of cell paragraphs, written back as
// RTF tables (rows, cells, cell edges, borders), and read paragraph by paragraph the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "tests/platform/rtf_test_util.h"

namespace {

// A table as the tests compare it: each row's cell texts and its definition.
struct TableShape {
  std::vector<std::vector<std::u16string>> Cells;
  std::vector<TRichTableRow> Rows;
  std::vector<std::u16string> Outside;  // the texts of the paragraphs outside tables
};

TableShape ShapeOf(const std::vector<TRichParagraph>& paragraphs) {
  TableShape shape;
  bool rowOpen = false, cellOpen = false;
  for (const TRichParagraph& p : paragraphs) {
    if (!p.InTable) {
      EXPECT_FALSE(rowOpen) << "a row without its end before " << U8(p.Text());
      shape.Outside.push_back(p.Text());
      continue;
    }
    if (!rowOpen) shape.Cells.emplace_back();
    if (!cellOpen) shape.Cells.back().emplace_back();
    std::u16string& cell = shape.Cells.back().back();
    cell += (cellOpen ? u"\r" : u"") + p.Text();
    cellOpen = !p.CellEnd;
    rowOpen = !p.Row;
    if (p.Row) {
      EXPECT_TRUE(p.CellEnd);
      shape.Rows.push_back(*p.Row);
    }
  }
  EXPECT_FALSE(rowOpen);
  return shape;
}

std::vector<TRichParagraph> ReadByParagraph(const std::string& rtf) {
  std::vector<TRichParagraph> paragraphs;
  TRtfReadOptions options;
  options.Paragraph = [&](TRichParagraph& p) { paragraphs.push_back(p); };
  ReadRtf(rtf, options);
  return paragraphs;
}

TEST(RtfTables, TablesOfOtherProgramsReadAsRowsOfCells) {
  const struct {
    const char* file;
    std::vector<std::vector<const char*>> cells;
    std::vector<int> rights;
    std::uint8_t headBorders, bodyBorders, lastBodyBorders;
    int padding;  // on every side (\trpaddl... in twips), -1 for none
    const char* before;
    const char* after;
  } cases[] = {
      // pandoc writes "text\par\cell": the paragraph is the cell's only one.
      {"pandoc-table-trains.rtf",
       {{"Поезд", "Отправление", "Прибытие", "Примечание"},
        {"001А «Красная стрела»", "23:55", "07:55", "ежедневно"},
        {"752А «Сапсан»", "06:50", "10:45", "кроме среды"},
        {"Train 119", "12:10", "21:35", "seasonal"}},
       {2160, 4320, 6480, 8640},
       cbBottom, 0, 0, -1,
       "Расписание поездов",
       "Текст после таблицы. Text after the table."},
      {"lo-writer-table.rtf",
       {{"Fruit", "Цена", "Note"}, {"Apple", "12", "красное"}, {"Pear", "15", ""}},
       {3151, 6357, 9693},
       cbTop | cbLeft | cbBottom, cbLeft | cbBottom, cbLeft | cbBottom | cbRight, 55,
       "Цены на fruit:",
       "Конец."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string rtf = ReadFixture(c.file);
    const TRichDocument document = ReadRtf(rtf);
    const TableShape shape = ShapeOf(document.Paragraphs);
    ASSERT_EQ(shape.Cells.size(), c.cells.size());
    for (size_t r = 0; r < c.cells.size(); ++r) {
      ASSERT_EQ(shape.Cells[r].size(), c.cells[r].size()) << "row " << r;
      for (size_t i = 0; i < c.cells[r].size(); ++i) EXPECT_EQ(U8(shape.Cells[r][i]), c.cells[r][i]);
      const TRichTableRow& row = shape.Rows[r];
      EXPECT_EQ(std::vector({row.PadLeft, row.PadTop, row.PadRight, row.PadBottom}), std::vector<int>(4, c.padding));
      ASSERT_EQ(shape.Rows[r].Cells.size(), c.rights.size());
      for (size_t i = 0; i < c.rights.size(); ++i) {
        EXPECT_EQ(shape.Rows[r].Cells[i].Right, c.rights[i]);
        const bool last = i + 1 == c.rights.size();
        EXPECT_EQ(shape.Rows[r].Cells[i].Borders,
                  r == 0 && c.headBorders != 0 ? (last && c.lastBodyBorders ? c.headBorders | cbRight : c.headBorders)
                                               : (last && c.lastBodyBorders ? c.lastBodyBorders : c.bodyBorders))
            << "row " << r << " cell " << i;
      }
    }
    ASSERT_GE(shape.Outside.size(), 2u);
    EXPECT_EQ(U8(shape.Outside.front()), c.before);
    EXPECT_EQ(U8(shape.Outside.back()), c.after);
    // Read paragraph by paragraph (as a file opens), the same paragraphs in the same rows.
    const std::vector<TRichParagraph> streamed = ReadByParagraph(rtf);
    ASSERT_EQ(streamed.size(), document.Paragraphs.size());
    for (size_t i = 0; i < streamed.size(); ++i) EXPECT_EQ(streamed[i], document.Paragraphs[i]) << "paragraph " << i;
    // Written and read again: the same table, written as one.
    const std::string written = WriteRtf(document);
    for (const char* word : {"\\trowd", "\\cellx", "\\intbl", "\\cell", "\\row"})
      EXPECT_NE(written.find(word), std::string::npos) << word;
    const TRichDocument again = ReadRtf(written);
    const TableShape shapeAgain = ShapeOf(again.Paragraphs);
    EXPECT_EQ(shapeAgain.Cells, shape.Cells);
    EXPECT_EQ(shapeAgain.Outside, shape.Outside);
    ASSERT_EQ(shapeAgain.Rows.size(), shape.Rows.size());
    EXPECT_EQ(shapeAgain.Rows, shape.Rows);
  }
}

TEST(RtfTables, BrokenTablesLoseNoText) {
  const struct {
    const char* rtf;
    std::vector<const char*> outside;  // the paragraphs read outside any table
    size_t rows;
  } cases[] = {
      // A row that never ends: its paragraphs are ordinary ones.
      {"{\\rtf1 before\\par\\trowd\\cellx1000\\intbl one\\cell two\\cell", {"before", "one", "two"}, 0},
      // Text after the last \cell ends one more cell; a \row without cells is nothing.
      {"{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\row\\row\\pard after\\par}", {"after"}, 1},
      // More cells than the row defines, and no \intbl at all: still one row.
      {"{\\rtf1 \\trowd\\cellx1000 a\\cell b\\cell c\\cell\\row}", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    const TRichDocument document = ReadRtf(c.rtf);
    const TableShape shape = ShapeOf(document.Paragraphs);
    std::vector<std::string> outside;
    for (const std::u16string& text : shape.Outside) outside.push_back(U8(text));
    EXPECT_EQ(outside, std::vector<std::string>(c.outside.begin(), c.outside.end()));
    EXPECT_EQ(shape.Cells.size(), c.rows);
    // Every row written has a cell definition a cell, so other programs show all its text.
    const std::string written = WriteRtf(document);
    const TableShape again = ShapeOf(ReadRtf(written).Paragraphs);
    EXPECT_EQ(again.Cells, shape.Cells);
    for (size_t r = 0; r < again.Rows.size(); ++r) EXPECT_EQ(again.Rows[r].Cells.size(), again.Cells[r].size());
  }
}

// A side's padding is kept when it counts in twips, its unit before or after its value; a side
// in other units has none, and what is kept is written back.
TEST(RtfTables, PaddingInTwipsIsKeptWhicheverWordComesFirst) {
  const TRichDocument document = ReadRtf(
      "{\\rtf1 \\trowd\\trpaddl80\\trpaddfl3\\trpaddft3\\trpaddt40\\trpaddr90\\trpaddfr0\\trpaddb70"
      "\\cellx1000\\intbl a\\cell\\row}");
  const TableShape shape = ShapeOf(document.Paragraphs);
  ASSERT_EQ(shape.Rows.size(), 1u);
  const TRichTableRow& row = shape.Rows[0];
  EXPECT_EQ(std::vector({row.PadLeft, row.PadTop, row.PadRight, row.PadBottom}), std::vector({80, 40, -1, -1}));
  EXPECT_EQ(ShapeOf(ReadRtf(WriteRtf(document)).Paragraphs).Rows, shape.Rows);
}

}  // namespace
