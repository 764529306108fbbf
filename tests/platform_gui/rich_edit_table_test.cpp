// Tables in the rich edit control's window: the cells of a row side by side, each in its column,
// text wrapping within its cell, rows one under another; clicks, keys and typing in cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"

namespace {

constexpr double kTwipsPerPixel = 15;

// Two rows of two cells between two paragraphs: the cells' edges at 2880 and 5760 twips, the
// text 108 twips inside them (so that the first cell's text starts at the margin).
class RichEditTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    Load();
    window = control.Widget();
    window->resize(500, 400);
    window->show();
  }
  void TearDown() override { delete window; }

  // Puts the text in the control.
  void Load() {
    next = 0;
    TRichTableRow row;
    row.Left = -108;
    row.Gap = 108;
    row.Cells = {{2880, cbLeft | cbTop | cbRight | cbBottom}, {5760, cbLeft | cbTop | cbRight | cbBottom}};
    std::u16string wrapping;
    for (int i = 0; i < 12; ++i) wrapping += u"слово word ";
    wrapping += u"end";
    TRichDocument document;
    document.Paragraphs.clear();
    auto add = [&](std::u16string text, bool inTable, bool cellEnd, bool rowEnd) {
      TRichParagraph p;
      p.Runs.push_back({std::move(text), {}, {}});
      p.InTable = inTable;
      p.CellEnd = cellEnd;
      if (rowEnd) p.Row = row;
      const int start = next;
      next += int(p.Text().size()) + 1;
      document.Paragraphs.push_back(std::move(p));
      return start;
    };
    before = add(u"Before", false, false, false);
    cell[0] = add(u"Short", true, true, false);
    cell[1] = add(wrapping, true, true, true);
    cell[2] = add(u"A", true, true, false);
    cell[3] = add(u"B", true, true, true);
    after = add(u"After", false, false, false);
    control.SetDocument(document, false);
    control.SetSel(0, 0);
  }

  int Y(int pos) const { return control.PosFromChar(pos).second; }
  int X(int pos) const { return control.PosFromChar(pos).first; }
  void Key(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
  }

  RichEditControl control;
  QWidget* window = nullptr;
  int next = 0;
  int before = 0, after = 0;
  int cell[4] = {};  // first positions of the cells, row by row
};

TEST_F(RichEditTableTest, CellsStandSideBySideInTheirColumnsAndRowsUnderEachOther) {
  const int wrapEnd = cell[2] - 1;
  // A row's cells start on one height, each at its column's text edge.
  EXPECT_EQ(Y(cell[0]), Y(cell[1]));
  EXPECT_EQ(Y(cell[2]), Y(cell[3]));
  EXPECT_NEAR(X(cell[0]), X(before), 1);
  EXPECT_NEAR(X(cell[1]) - X(cell[0]), (2880 + 108) / kTwipsPerPixel, 1);
  EXPECT_NEAR(X(cell[3]) - X(cell[2]), (2880 + 108) / kTwipsPerPixel, 1);
  // The long text wraps within its cell: its end lies lower, still inside the column.
  EXPECT_GT(Y(wrapEnd), Y(cell[1]) + 30);
  EXPECT_GE(X(wrapEnd), X(cell[1]));
  EXPECT_LE(X(wrapEnd), X(cell[1]) + (5760 - 2880 - 2 * 108) / kTwipsPerPixel);
  // The next row starts below the tallest cell, the paragraph after the table below that.
  EXPECT_GT(Y(cell[2]), Y(wrapEnd));
  EXPECT_GT(Y(after), Y(cell[2]));
  EXPECT_EQ(X(after), X(before));
  // A point in a cell finds that cell's text, also below a cell's text but inside its row.
  EXPECT_EQ(control.CharFromPos(X(cell[1]) + 1, Y(cell[1]) + 3), cell[1]);
  EXPECT_EQ(control.CharFromPos(X(cell[3]) + 1, Y(cell[3]) + 3), cell[3]);
  EXPECT_EQ(control.CharFromPos(X(cell[0]) + 100, Y(wrapEnd) + 3), cell[1] - 1);
  // The cells' borders are drawn: a dark column between the first and the second cell down
  // the whole of the first row.
  const QImage image = window->grab().toImage();
  int longest = 0;
  for (int x = X(cell[1]) - 14; x < X(cell[1]); ++x) {
    int dark = 0;
    for (int y = Y(cell[1]); y < Y(wrapEnd) + 10; ++y) dark += qGray(image.pixel(x, y)) < 128;
    longest = std::max(longest, dark);
  }
  EXPECT_GE(longest, Y(wrapEnd) + 10 - Y(cell[1]) - 2);
}

TEST_F(RichEditTableTest, TypingInACellMakesItsRowTallerAndKeepsTheTable) {
  const int rowTwo = Y(cell[2]);
  control.SetSel(cell[2] - 1, cell[2] - 1);
  const std::u16string typed = u" добавлено added добавлено added добавлено added добавлено added";
  control.ReplaceSel(typed);
  EXPECT_GT(Y(cell[2] + int(typed.size())), rowTwo);
  // What was typed stays in its cell; the rows and cells are still there.
  const TRichDocument document = control.Document(false);
  ASSERT_EQ(document.Paragraphs.size(), 6u);
  const TRichParagraph& wrapped = document.Paragraphs[2];
  EXPECT_TRUE(wrapped.InTable && wrapped.CellEnd && wrapped.Row);
  EXPECT_NE(wrapped.Text().find(u"end добавлено"), std::u16string::npos);
  EXPECT_TRUE(document.Paragraphs[4].Row);
}

TEST_F(RichEditTableTest, KeysMoveBetweenRowsAndDoNotJoinCells) {
  const std::u16string text = control.Text();
  // Backspace at a cell's start and Delete at its end leave the cells apart.
  for (const auto& [at, key] : {std::pair{cell[1], Qt::Key_Backspace}, std::pair{cell[1] - 1, Qt::Key_Delete},
                                std::pair{cell[0], Qt::Key_Backspace}, std::pair{after - 1, Qt::Key_Delete}}) {
    control.SetSel(at, at);
    Key(key);
    EXPECT_EQ(control.Text(), text) << at;
  }
  // Down from the first cell goes to the cell below it, not to the cell beside it.
  control.SetSel(cell[0] + 2, cell[0] + 2);
  Key(Qt::Key_Down);
  EXPECT_GE(control.SelStart(), cell[2]);
  EXPECT_LE(control.SelStart(), cell[2] + 1);
  // Up from the second row's second cell goes to the last line of the cell above.
  control.SetSel(cell[3], cell[3]);
  Key(Qt::Key_Up);
  EXPECT_GT(control.SelStart(), cell[1]);
  EXPECT_LT(control.SelStart(), cell[2]);
  EXPECT_GT(Y(control.SelStart()), Y(cell[1]) + 30);
  // Down from the text above the table goes into the first row.
  control.SetSel(before, before);
  Key(Qt::Key_Down);
  EXPECT_GE(control.SelStart(), cell[0]);
  EXPECT_LE(control.SelStart(), cell[0] + 5);
}

// A selection across cells replaced or deleted leaves the cells: a replacement with as many
// paragraph ends goes in paragraph by paragraph (as a converted selection does), other text
// into the first cell, the rest of the selection emptied.
TEST_F(RichEditTableTest, ReplacingASelectionAcrossCellsKeepsTheCells) {
  const std::u16string wrapped = control.Document(false).Paragraphs[2].Text();
  const struct {
    const char* name;
    int start, end;       // the selection, from the cells' starts
    std::u16string text;  // put in by ReplaceSel; empty: the key below
    int key;
    std::u16string cells[4];
  } cases[] = {
      {"replaced", cell[0] + 2, cell[1] + 6, u"X", 0, {u"ShX", wrapped.substr(6), u"A", u"B"}},
      {"converted", cell[2], cell[3] + 1, u"a\rb", 0, {u"Short", wrapped, u"a", u"b"}},
      {"typed over", cell[2], cell[3] + 1, u"", Qt::Key_Z, {u"Short", wrapped, u"z", u""}},
      {"deleted", cell[1] - 3, cell[3], u"", Qt::Key_Delete, {u"Sho", u"", u"", u"B"}},
      {"from before the table", before + 2, cell[0] + 1, u"", Qt::Key_Backspace, {u"hort", wrapped, u"A", u"B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    control.SetSel(c.start, c.end);
    if (c.key) {
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_Z ? "z" : "");
      QApplication::sendEvent(window, &press);
    } else {
      control.ReplaceSel(c.text);
    }
    const TRichDocument document = control.Document(false);
    ASSERT_EQ(document.Paragraphs.size(), 6u);
    EXPECT_FALSE(document.Paragraphs[5].InTable);
    for (int i = 0; i < 4; ++i) {
      const TRichParagraph& p = document.Paragraphs[size_t(i) + 1];
      EXPECT_EQ(p.Text(), c.cells[i]) << i;
      EXPECT_TRUE(p.InTable && p.CellEnd) << i;
      EXPECT_EQ(bool(p.Row), i % 2 == 1) << i;
    }
  }
}

// Rows a selection holds whole go with it, and the text after them keeps its own paragraph.
TEST_F(RichEditTableTest, WholeRowsInASelectionGo) {
  const struct {
    const char* name;
    int start, end;
    std::u16string text;                  // put in place of the selection
    std::vector<std::u16string> outside;  // the paragraphs left outside the table
    size_t rows;
  } cases[] = {
      {"the second row and the text after it", cell[2], after + 2, u"", {u"Before", u"ter"}, 1},
      {"the whole table with text on both sides", before + 3, after + 2, u"text", {u"Beftextter"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    control.SetSel(c.start, c.end);
    control.ReplaceSel(c.text);
    const TRichDocument document = control.Document(false);
    std::vector<std::u16string> outside;
    size_t rows = 0;
    for (const TRichParagraph& p : document.Paragraphs) {
      if (!p.InTable) outside.push_back(p.Text());
      rows += bool(p.Row);
    }
    EXPECT_EQ(outside, c.outside);
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
