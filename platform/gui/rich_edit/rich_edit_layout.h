// The rich edit window's document layout. A paragraph is laid out only when it is drawn, hit
// or asked for; the others keep an estimated height in a running sum, so that an edit costs the
// paragraphs it changed, not the text after them. Very long paragraphs are laid out in pieces
// of about 16 thousand characters, each when it is seen; a piece's end also ends a line.
// The paragraphs of a table row (those whose format has one TableRowProperty, in a row) stand
// side by side, each cell's in its column; the row is one unit: laid out, measured and put on
// a page as a whole.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <functional>
#include <map>
#include <memory>

#include "platform/rich_text.h"

namespace rich_edit {

// The definition of the table row of a number (TableRowProperty); null when it has none (its
// cells are then an inch wide each).
using RowSource = std::function<const TRichTableRow*(int row)>;
// The rows of a table of rows by number (which must outlive what it is given to).
RowSource RowsIn(const std::map<int, TRichTableRow>& rows);

class DocumentLayout : public QAbstractTextDocumentLayout {
public:
  // Paragraphs longer than this (characters) are laid out in pieces.
  static constexpr int kLongParagraph = 1 << 16;

  // `rows` gives the table rows' definitions.
  explicit DocumentLayout(QTextDocument* document, RowSource rows = {});
  ~DocumentLayout() override;

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  // The rectangle of the paragraph's lines, without the space before and after it. The lines
  // of a long paragraph are not the block's own: for the one holding the caret (see
  // SetCaretSource) the rectangle starts at the caret, which is how the window finds it.
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  // The caret's rectangle at `position`, document coordinates.
  QRectF CaretRect(int position) const;
  // Where the visual line holding `position` starts and ends.
  std::pair<int, int> LineSpan(int position) const;
  // Lays out what lies between heights `top` and `bottom`. Returns how far the text at `top`
  // moved because the paragraph there got its real height in place of an estimate.
  double Prepare(double top, double bottom);
  // The paragraph at height `y` (the first above the text, the last below it).
  int ParagraphAt(double y) const;
  // The height at which paragraph `index` starts (its space before included).
  double ParagraphTop(int index) const;
  // Takes in an edit at once: the document tells the layout last, after those who may ask
  // where its text now lies.
  void Follow(int from, int charsRemoved, int charsAdded);
  // Tells where the window's caret is (for blockBoundingRect).
  void SetCaretSource(std::function<int()> caret);
  // Whether the paragraph holding `position` is laid out in pieces.
  bool InPieces(int position) const;
  // Whether the paragraph holding `position` is in a table.
  bool InTable(int position) const;

  // Shows the text `zoom` times its size (1: as it is); every measure the layout gives or
  // takes, but a printed page's, is the zoomed one.
  void SetZoom(double zoom);
  double Zoom() const;

  // Bounds paragraph spacing and line advances to `height` (a printed page's), so that every
  // line fits on a page; 0 takes the bound away.
  void SetTallest(double height);
  // A page of `height` that starts with the line holding `position`: the whole lines whose
  // advance ends within `height` below that line's top, at least that one line.
  struct Page {
    double top = 0;     // the first line's top
    double bottom = 0;  // the top of the line after the page, or the end of its last line
    int next = -1;      // the first position of the line after the page; -1 at the text's end
  };
  Page PageAt(int position, double height);

protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
  void resizeInlineObject(QTextInlineObject item, int position, const QTextFormat& format) override;
  void drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject item, int position,
                        const QTextFormat& format) override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rich_edit
