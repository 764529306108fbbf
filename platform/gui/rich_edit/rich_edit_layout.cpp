#include "platform/gui/rich_edit/rich_edit_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/gui/rich_edit/rich_edit_formats.h"
#include "platform/gui/rich_edit/rich_edit_heights.h"

namespace rich_edit {

namespace {

constexpr int kPiece = 1 << 14;     // a piece's length as it is cut
constexpr int kBreakSearch = 256;   // how far back from there a piece end looks for a space
constexpr int kKeptPieces = 64;     // laid out pieces a paragraph keeps (those used latest)
constexpr qreal kUnbounded = 1e7;   // the line width while nothing gives one

// Layout passes of every layout get distinct stamps: what one measured never passes as
// another's (a paragraph's pieces outlive the layout that cut them).
uint32_t NewStamp() {
  static std::atomic<uint32_t> last{0};
  return ++last;
}

// A piece of a long paragraph: its characters (from the paragraph's start) and their lines.
struct Piece {
  int start = 0, length = 0;
  float height = 0;
  std::unique_ptr<QTextLayout> layout;  // when laid out
  uint64_t used = 0;                    // when its lines were last asked for
  int End() const { return start + length; }
};

// The pieces of a long paragraph, kept with the paragraph.
struct Pieces : QTextBlockUserData {
  int length = 0;      // the paragraph's length (with its end) when they were cut
  uint32_t stamp = 0;  // the layout pass their estimates belong to
  std::vector<Piece> list;
  int laid = 0;        // pieces with their lines
  uint64_t clock = 0;  // counts the uses of pieces' lines
  Piece& Use(size_t k) {
    list[k].used = ++clock;
    return list[k];
  }
};

// What a paragraph format asks of the lines: indents, spacing and line spacing.
struct Frame {
  qreal left = 0, right = 0, first = 0, before = 0, after = 0;
  qreal marker = 0;  // a list marker's place, from the paragraph's indent
  int spacingType = QTextBlockFormat::SingleHeight;
  qreal spacing = 0;
  qreal tallest = kUnbounded;  // no advance is taller (a page's height when printing)
  int row = 0, cell = 0;       // the numbers of its table row and cell; 0 outside tables
  // The advance from one line to the next for a line of natural height `height`.
  qreal Advance(qreal height) const {
    qreal advance = height;
    switch (spacingType) {
      case QTextBlockFormat::ProportionalHeight: advance = height * spacing / 100; break;
      case QTextBlockFormat::FixedHeight: advance = spacing; break;
      case QTextBlockFormat::MinimumHeight: advance = std::max(height, spacing); break;
      case QTextBlockFormat::LineDistanceHeight: advance = height + spacing; break;
      default: break;
    }
    return std::min(advance, tallest);
  }
};

// The height of a line of a font and its characters' average width.
struct Metrics {
  qreal line = 0, average = 1;
};

// Where a paragraph of a table row lies, as its row was laid out last.
struct CellPlace : QTextBlockUserData {
  uint32_t stamp = 0;  // the layout pass that placed it
  int fromFirst = 0;   // paragraphs after the row's first
  qreal x = 0, width = 0;    // its cell's text column, from the margin
  qreal top = 0, height = 0;  // from the row's top; its height with its spacing
};

// A cell's column in a row: its edges (where its borders are drawn) and its text between them.
struct Column {
  qreal left = 0, right = 0;          // edges, from the margin
  qreal textLeft = 0, textWidth = 1;  // the text, inside the padding on either side
  uint8_t borders = 0;                // TRichCellBorder bits
};

// What the window's settings give every paragraph.
struct Config {
  qreal width = -1;  // the page, margins included; negative when none is set
  bool wrap = true;
  qreal margin = 0, indentWidth = 0, tabStop = 0;
  QFont font;
  Qt::Alignment alignment;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  bool operator==(const Config&) const = default;
};

}  // namespace

struct DocumentLayout::Impl {
  DocumentLayout& q;
  QTextDocument* doc;
  ParagraphHeights heights;
  Config config;
  uint32_t stamp = NewStamp();
  qreal widest = 0;  // the widest line laid out (unwrapped text is as wide as that)
  int length = 0;    // the text's length the heights follow
  qreal estimatedWidth = -1;  // the page width the estimates were made for
  std::array<int, 3> followed{-1, -1, -1};  // an edit taken in before the document reported it
  std::function<int()> caret;
  RowSource rows;
  qreal widestRow = 0;  // the right edge of the widest table row laid out
  const PaintContext* painting = nullptr;
  qreal zoom = 1;  // how much larger the text is shown than laid out
  qreal tallest = kUnbounded;                // the bound of spacing and line advances
  std::unordered_map<int, Frame> frames;     // by block format index
  std::unordered_map<int, Metrics> metrics;  // by char format index

  Impl(DocumentLayout& owner, QTextDocument* document) : q(owner), doc(document) {}

  Config Current() const {
    Config c;
    c.width = doc->pageSize().width() / zoom;
    const QTextOption option = doc->defaultTextOption();
    c.wrap = c.width > 0 && option.wrapMode() != QTextOption::NoWrap;
    c.margin = doc->documentMargin();
    c.indentWidth = doc->indentWidth();
    c.tabStop = option.tabStopDistance();
    c.font = doc->defaultFont();
    c.alignment = option.alignment();
    c.direction = option.textDirection();
    return c;
  }

  // What the layout measures, in the window's zoomed measures.
  QRectF Shown(const QRectF& r) const { return {r.topLeft() * zoom, r.size() * zoom}; }

  // The text's size as laid out.
  QSizeF Size() const {
    const qreal margin = config.margin;
    qreal width = std::max<qreal>(0, config.width);
    // A table row wider than the page widens the text.
    width = std::max(width, (config.wrap ? widestRow : widest) + 2 * margin);
    return {width, heights.Total() + 2 * margin};
  }

  // The width lines are laid out in, margins excluded.
  qreal Avail() const { return config.width > 0 ? std::max<qreal>(1, config.width - 2 * config.margin) : kUnbounded; }

  // The caches are cleared when a new text or new settings come (Reset, which a layout pass of
  // Qt's may start from inside a call here): their entries are handed out by value only.
  Frame FrameOf(const QTextBlock& b) {
    const int key = b.blockFormatIndex();
    if (auto found = frames.find(key); found != frames.end()) return found->second;
    const QTextBlockFormat bf = b.blockFormat();
    Frame f;
    const qreal indent = bf.indent() * config.indentWidth;
    const bool rtl = Direction(b, bf) == Qt::RightToLeft;
    f.left = bf.leftMargin() + (rtl ? 0 : indent);
    f.right = bf.rightMargin() + (rtl ? indent : 0);
    f.first = bf.textIndent();
    if (b.textList()) {
      // A list's marker stands at the first line's indent; the first line's text follows it
      // as after a tab: at the paragraph's indent when the marker ends before it (a hanging
      // indent), else at the next of the word processors' default tab stops (half an inch).
      f.marker = f.first;
      const qreal room = MarkerWidth(b) + 1;
      if (-f.first < room) {
        constexpr qreal stop = 48;
        const qreal end = f.left + f.first + room;
        f.first = std::ceil(end / stop - 1e-6) * stop - f.left;
      } else {
        f.first = 0;
      }
    }
    f.before = std::min(bf.topMargin(), tallest);
    f.after = std::min(bf.bottomMargin(), tallest);
    f.spacingType = bf.lineHeightType();
    f.spacing = bf.lineHeight();
    f.tallest = tallest;
    f.row = bf.intProperty(TableRowProperty);
    f.cell = bf.intProperty(TableCellProperty);
    return frames.emplace(key, f).first->second;
  }

  Metrics MetricsOf(const QTextBlock& b) {
    const QTextBlock::iterator it = b.begin();
    const QTextFragment fragment = it.atEnd() ? QTextFragment() : it.fragment();
    const int key = fragment.isValid() ? fragment.charFormatIndex() : b.charFormatIndex();
    if (auto found = metrics.find(key); found != metrics.end()) return found->second;
    const QTextCharFormat cf = fragment.isValid() ? fragment.charFormat() : b.charFormat();
    const QFontMetricsF fm(cf.font().resolve(config.font));
    return metrics.emplace(key, Metrics{std::max<qreal>(1, fm.ascent() + fm.descent()), std::max<qreal>(1, fm.averageCharWidth())})
        .first->second;
  }

  Qt::LayoutDirection Direction(const QTextBlock& b, const QTextBlockFormat& bf) const {
    Qt::LayoutDirection dir = bf.hasProperty(QTextFormat::LayoutDirection) ? bf.layoutDirection() : config.direction;
    if (dir == Qt::LayoutDirectionAuto) dir = b.textDirection();
    return dir;
  }

  QTextOption OptionFor(const QTextBlock& b, const QTextBlockFormat& bf) const {
    QTextOption option = doc->defaultTextOption();
    const Qt::LayoutDirection dir = Direction(b, bf);
    option.setTextDirection(dir);
    option.setTabs(bf.tabPositions());
    const Qt::Alignment align = bf.hasProperty(QTextFormat::BlockAlignment) ? bf.alignment() : option.alignment();
    option.setAlignment(QStyle::visualAlignment(dir, align));
    // The text of a table cell wraps within its cell whether the window wraps or not.
    const bool cell = bf.intProperty(TableRowProperty) != 0;
    if (!config.wrap && !cell) option.setWrapMode(QTextOption::NoWrap);
    else if (bf.nonBreakableLines()) option.setWrapMode(QTextOption::ManualWrap);
    else if (cell && option.wrapMode() == QTextOption::NoWrap) option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
  }

  // The height of `characters` of text laid out in lines of `width`, as an estimate.
  static qreal EstimateLines(const Frame& f, const Metrics& m, qreal width, int characters, bool wrap) {
    qreal lines = 1;
    if (wrap) lines = std::max<qreal>(1, std::ceil(characters * m.average / std::max(width, m.average)));
    return lines * f.Advance(m.line);
  }

  // Whether the paragraph is laid out in pieces (never one of a table: its row is one unit).
  bool IsLong(const QTextBlock& b) { return b.length() > kLongParagraph && !InTable(b); }

  bool InTable(const QTextBlock& b) { return FrameOf(b).row != 0; }

  // An estimate of a paragraph outside tables.
  qreal Estimate(const QTextBlock& b) {
    const Frame f = FrameOf(b);
    if (IsLong(b)) return f.before + Height(PiecesOf(b)) + f.after;
    return f.before + f.after + EstimateLines(f, MetricsOf(b), Avail() - f.left - f.right, b.length() - 1, config.wrap);
  }

  // Lays `layout` out in the paragraph's lines, `avail` wide (the page's by default); the
  // height of its lines.
  qreal LayOutLines(QTextLayout& layout, const Frame& f, Qt::LayoutDirection dir, bool firstLines, qreal avail = -1) {
    if (avail < 0) avail = Avail();
    qreal y = 0;
    layout.beginLayout();
    for (bool first = firstLines;; first = false) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      const qreal indent = first ? f.first : 0;
      const qreal left = f.left + (dir == Qt::RightToLeft ? 0 : indent);
      const qreal right = f.right + (dir == Qt::RightToLeft ? indent : 0);
      line.setLineWidth(std::max<qreal>(1, avail - left - right));
      line.setPosition(QPointF(left, y));
      y += f.Advance(line.height());
      widest = std::max(widest, left + line.naturalTextWidth() + right);
    }
    layout.endLayout();
    return y;
  }

  // --- Long paragraphs ---

  double Height(const Pieces& p) const {
    double h = 0;
    for (const Piece& piece : p.list) h += piece.height;
    return h;
  }

  // Where a piece that starts at `from` should end: after a space near kPiece characters on,
  // else there (never inside a surrogate pair).
  int PieceEnd(const QTextBlock& b, int from) const {
    const int at = from + kPiece, base = b.position();
    for (int i = at; i > at - kBreakSearch; --i)
      if (doc->characterAt(base + i - 1).isSpace()) return i;
    return doc->characterAt(base + at - 1).isHighSurrogate() ? at - 1 : at;
  }

  // Cuts the characters from `from` to `to` into pieces.
  std::vector<Piece> Cut(const QTextBlock& b, int from, int to) const {
    std::vector<Piece> pieces;
    while (to - from > 2 * kPiece) {
      const int end = PieceEnd(b, from);
      pieces.push_back({from, end - from, 0, nullptr});
      from = end;
    }
    pieces.push_back({from, to - from, 0, nullptr});
    return pieces;
  }

  void EstimatePiece(const QTextBlock& b, Piece& piece, bool first) {
    const Frame f = FrameOf(b);
    const qreal indent = first ? std::abs(f.first) : 0;
    piece.height = float(EstimateLines(f, MetricsOf(b), Avail() - f.left - f.right - indent, piece.length, config.wrap));
    piece.layout.reset();
  }

  // The paragraph's pieces, cut anew when it changed beyond what EditPieces followed.
  Pieces& PiecesOf(const QTextBlock& b) {
    auto* p = dynamic_cast<Pieces*>(b.userData());
    if (!p || p->length != b.length()) {
      p = new Pieces;
      p->length = b.length();
      p->list = Cut(b, 0, b.length() - 1);
      QTextBlock(b).setUserData(p);
      // The block's own lines, from when it was short, would mislead the window.
      b.layout()->clearLayout();
    }
    if (p->stamp != stamp) {
      for (size_t k = 0; k < p->list.size(); ++k) EstimatePiece(b, p->list[k], k == 0);
      p->stamp = stamp;
      p->laid = 0;
    }
    return *p;
  }

  // Follows an edit of `removed` characters replaced by `added` at `at` inside the paragraph.
  void EditPieces(const QTextBlock& b, Pieces& p, int at, int removed, int added) {
    const int delta = added - removed;
    size_t i = 0;
    while (i + 1 < p.list.size() && p.list[i].End() < at) ++i;
    size_t j = i;
    while (j + 1 < p.list.size() && p.list[j + 1].start < at + removed) ++j;
    int from = p.list[i].start, to = p.list[j].End() + delta;
    // A piece left small joins a neighbour.
    if (to - from < kPiece / 4) {
      if (j + 1 < p.list.size()) to = p.list[++j].End() + delta;
      else if (i > 0) from = p.list[--i].start;
    }
    for (size_t k = j + 1; k < p.list.size(); ++k) p.list[k].start += delta;
    p.length += delta;
    std::vector<Piece> cut = Cut(b, from, to);
    for (size_t k = 0; k < cut.size(); ++k) EstimatePiece(b, cut[k], i == 0 && k == 0);
    p.list.erase(p.list.begin() + long(i), p.list.begin() + long(j) + 1);
    p.list.insert(p.list.begin() + long(i), std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
    p.laid = int(std::count_if(p.list.begin(), p.list.end(), [](const Piece& piece) { return bool(piece.layout); }));
  }

  QString PieceText(const QTextBlock& b, const Piece& piece) const {
    // Not through a cursor: placing one has Qt copy and analyse the whole paragraph.
    QString text;
    text.reserve(piece.length);
    const int from = b.position() + piece.start, to = b.position() + piece.End();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const int a = std::max(from, fr.position()), z = std::min(to, fr.position() + fr.length());
      if (fr.position() >= to) break;
      if (a >= z) continue;
      if (fr.length() > 2 * (z - a) + 4096) {  // a small part of a large fragment
        for (int i = a; i < z; ++i) text += doc->characterAt(i);
      } else {
        text += fr.text().mid(a - fr.position(), z - a);
      }
    }
    return text;
  }

  void LayOutPiece(const QTextBlock& b, Pieces& p, size_t k) {
    Piece& piece = p.list[k];
    const bool first = k == 0;
    const QTextBlockFormat bf = b.blockFormat();
    piece.layout = std::make_unique<QTextLayout>(PieceText(b, piece), config.font);
    QList<QTextLayout::FormatRange> formats;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const int a = std::max(fr.position() - b.position(), piece.start);
      const int z = std::min(fr.position() + fr.length() - b.position(), piece.End());
      if (a < z) formats.append({a - piece.start, z - a, fr.charFormat()});
      if (fr.position() - b.position() >= piece.End()) break;
    }
    piece.layout->setFormats(formats);
    piece.layout->setTextOption(OptionFor(b, bf));
    piece.height = float(LayOutLines(*piece.layout, FrameOf(b), Direction(b, bf), first));
    p.Use(k);
    // A paragraph scrolled through keeps the lines of the pieces used latest only; the others
    // keep their heights and are laid out again when seen.
    if (++p.laid <= kKeptPieces) return;
    std::vector<uint64_t> uses;
    for (const Piece& other : p.list)
      if (other.layout) uses.push_back(other.used);
    const size_t drop = uses.size() - kKeptPieces / 2;
    std::nth_element(uses.begin(), uses.begin() + long(drop), uses.end());
    for (Piece& other : p.list) {
      if (other.layout && other.used < uses[drop]) {
        other.layout.reset();
        --p.laid;
      }
    }
  }

  // The piece holding a position within the paragraph, and the height above it.
  std::pair<size_t, double> PieceAt(const Pieces& p, int at) const {
    double top = 0;
    size_t k = 0;
    while (k + 1 < p.list.size() && p.list[k].End() <= at) top += p.list[k++].height;
    return {k, top};
  }

  // --- Table rows ---

  // The place of a table paragraph laid out in this pass; null when it has none.
  const CellPlace* PlaceOf(const QTextBlock& b) const {
    const auto* place = dynamic_cast<const CellPlace*>(b.userData());
    return place && place->stamp == stamp ? place : nullptr;
  }

  // The first paragraph of the row holding table paragraph `b`, found by walking back.
  QTextBlock RowHead(const QTextBlock& b) {
    const int row = FrameOf(b).row;
    QTextBlock first = b;
    for (QTextBlock p = b.previous(); p.isValid() && FrameOf(p).row == row; p = p.previous()) first = p;
    return first;
  }

  // The first paragraph of the row holding table paragraph `b` (number `index`), and its number.
  std::pair<QTextBlock, int> RowStart(const QTextBlock& b, int index) {
    if (const CellPlace* place = PlaceOf(b))
      return {place->fromFirst ? doc->findBlockByNumber(index - place->fromFirst) : b, index - place->fromFirst};
    const QTextBlock first = RowHead(b);
    return {first, first.blockNumber()};
  }

  // The paragraphs of the row that starts at `first`, each with its cell's number in the row.
  std::vector<std::pair<QTextBlock, int>> RowParts(const QTextBlock& first) {
    std::vector<std::pair<QTextBlock, int>> parts;
    const Frame head = FrameOf(first);
    int cell = 0, id = head.cell;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
      const Frame f = FrameOf(b);
      if (f.row != head.row) break;
      if (f.cell != id) {
        ++cell;
        id = f.cell;
      }
      parts.emplace_back(b, cell);
    }
    return parts;
  }

  // The shape of a row: its cells' columns, and the space above and below their text.
  struct RowShape {
    std::vector<Column> columns;
    qreal top = 0, bottom = 0;
  };

  // The shape of a row of `cells` cells of row number `row`: the columns from the row's left
  // edge, each to its cell's right edge, its text inside the row's padding (or gap) on either
  // side. A cell without an edge of its own, or with one left of the previous, is an inch wide.
  RowShape Shape(int row, int cells) const {
    static const TRichTableRow none;
    const TRichTableRow* defined = rows ? rows(row) : nullptr;
    const TRichTableRow& r = defined ? *defined : none;
    const auto pad = [&](int padding, int otherwise) { return TwipsToPixels(std::max(0, padding >= 0 ? padding : otherwise)); };
    const qreal padLeft = pad(r.PadLeft, r.Gap), padRight = pad(r.PadRight, r.Gap);
    RowShape shape{std::vector<Column>(size_t(std::max(1, cells))), pad(r.PadTop, 0), pad(r.PadBottom, 0)};
    qreal left = TwipsToPixels(r.Left);
    for (size_t i = 0; i < shape.columns.size(); ++i) {
      Column& c = shape.columns[i];
      const qreal right = i < r.Cells.size() ? TwipsToPixels(r.Cells[i].Right) : left;
      c.left = left;
      c.right = right > left ? right : left + TwipsToPixels(1440);
      c.borders = i < r.Cells.size() ? r.Cells[i].Borders : 0;
      c.textLeft = c.left + padLeft;
      c.textWidth = std::max<qreal>(1, c.right - c.left - padLeft - padRight);
      left = c.right;
    }
    return shape;
  }

  RowShape ShapeOf(const std::vector<std::pair<QTextBlock, int>>& parts) {
    return Shape(FrameOf(parts.front().first).row, parts.back().second + 1);
  }

  // Stacks the paragraphs of the row that starts at `first` (paragraph number `index`) in their
  // cells: `measure(b, k, column, top)` gives paragraph k's height at height `top` of the row.
  // The row is as high as its highest cell with the space above and below (`kept` instead when
  // that is not negative); the height is recorded at its first paragraph and 0 at the others,
  // with stamp `pass`. Returns how many paragraphs the row has.
  template <class Measure> int StackRow(const QTextBlock& first, int index, uint32_t pass, Measure measure, double kept = -1) {
    const auto parts = RowParts(first);
    const RowShape shape = ShapeOf(parts);
    std::vector<qreal> filled(shape.columns.size(), shape.top);
    for (size_t k = 0; k < parts.size(); ++k) {
      const auto& [b, cell] = parts[k];
      filled[size_t(cell)] += measure(b, int(k), shape.columns[size_t(cell)], filled[size_t(cell)]);
      if (k > 0) heights.Set(index + int(k), {0, pass});
    }
    const double height = *std::max_element(filled.begin(), filled.end()) + shape.bottom;
    heights.Set(index, {float(kept >= 0 ? kept : height), pass});
    return int(parts.size());
  }

  // Lays out the row that starts at `first` (paragraph number `index`), each paragraph in its
  // cell's column under the cell's paragraphs before it.
  void LayOutRow(const QTextBlock& first, int index) {
    StackRow(first, index, stamp, [&](const QTextBlock& b, int k, const Column& c, qreal top) {
      const Frame f = FrameOf(b);
      const QTextBlockFormat bf = b.blockFormat();
      QTextLayout* layout = b.layout();
      layout->setTextOption(OptionFor(b, bf));
      const qreal height = f.before + LayOutLines(*layout, f, Direction(b, bf), true, c.textWidth) + f.after;
      auto* place = dynamic_cast<CellPlace*>(b.userData());
      if (!place) QTextBlock(b).setUserData(place = new CellPlace);
      place->stamp = stamp;
      place->fromFirst = k;
      place->x = c.textLeft;
      place->width = c.textWidth;
      place->top = top;
      place->height = height;
      widestRow = std::max(widestRow, c.right);
      widest = std::max(widest, widestRow);
      return height;
    });
  }

  // Gives the row that starts at `first` (paragraph number `index`) an estimated height
  // (`kept` instead when that is not negative) and forgets where its paragraphs lay; returns
  // how many paragraphs it has.
  int EstimateRow(const QTextBlock& first, int index, double kept = -1) {
    const auto estimate = [&](const QTextBlock& b, int, const Column& c, qreal) {
      const Frame f = FrameOf(b);
      QTextBlock(b).setUserData(nullptr);
      return f.before + f.after + EstimateLines(f, MetricsOf(b), c.textWidth - f.left - f.right, b.length() - 1, true);
    };
    return StackRow(first, index, 0, estimate, kept);
  }

  // The paragraph of the laid out row that starts at `first` (number `index`) that `point`
  // falls in: in the column under its x (the first or last beside the row), the cell's last
  // paragraph that starts above its y.
  QTextBlock CellAt(const QTextBlock& first, int index, const QPointF& point) {
    const auto parts = RowParts(first);
    const std::vector<Column> columns = ShapeOf(parts).columns;
    const qreal x = point.x() - config.margin;
    int cell = 0;
    while (cell + 1 < int(columns.size()) && x >= columns[size_t(cell)].right) ++cell;
    const double y = point.y() - TopOf(index);
    QTextBlock found;
    for (const auto& [b, c] : parts) {
      const CellPlace* place = PlaceOf(b);
      if (c == cell && (!found.isValid() || (place && place->top <= y))) found = b;
    }
    return found.isValid() ? found : parts.back().first;
  }

  // A band of a row's lines: lines of its cells that lie beside each other, so that a page may
  // end between two bands but not inside one. `start` is the first position of its topmost
  // line; `holds` tells whether one of its lines holds the position asked about.
  struct Band {
    int start = 0;
    double top = 0, bottom = 0;
    bool holds = false;
  };

  // The bands of the laid out row that starts at `first` (number `index`), top down: the first
  // from the row's top, the last to its bottom.
  std::vector<Band> RowBands(const QTextBlock& first, int index, int position) {
    struct Line {
      double top, bottom;
      int start;
      bool holds;
    };
    std::vector<Line> lines;
    const double rowTop = TopOf(index), rowBottom = rowTop + heights.At(index).height;
    for (const auto& part : RowParts(first)) {
      const QTextBlock& b = part.first;
      const CellPlace* place = PlaceOf(b);
      const Frame f = FrameOf(b);
      const QTextLayout& layout = *b.layout();
      const double top = rowTop + (place ? place->top : 0) + f.before;
      for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int start = b.position() + line.textStart(), end = start + line.textLength();
        const bool holds = position >= start && (position < end || (i + 1 == layout.lineCount() && position == end));
        lines.push_back({top + line.y(), top + line.y() + f.Advance(line.height()), start, holds});
      }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    std::vector<Band> bands;
    for (const Line& line : lines) {
      if (bands.empty() || line.top >= bands.back().bottom) bands.push_back({line.start, line.top, line.bottom, false});
      bands.back().bottom = std::max(bands.back().bottom, line.bottom);
      bands.back().holds = bands.back().holds || line.holds;
    }
    if (bands.empty()) bands.push_back({first.position(), rowTop, rowBottom, false});
    bands.front().top = rowTop;
    bands.back().bottom = std::max(bands.back().bottom, rowBottom);
    return bands;
  }

  // Draws the laid out row that starts at `first` (number `index`): its paragraphs and the
  // borders of its cells. Returns its last paragraph.
  QTextBlock DrawRow(QPainter* painter, const PaintContext& context, const QTextBlock& first, int index) {
    const auto parts = RowParts(first);
    const double top = TopOf(index), bottom = top + heights.At(index).height;
    // Only what the clip holds: a layout draws a line above its clip as well.
    const QRectF& clip = context.clip;
    for (size_t k = 0; k < parts.size(); ++k) {
      const CellPlace* place = PlaceOf(parts[k].first);
      if (!clip.isValid() || !place || (top + place->top < clip.bottom() && top + place->top + place->height > clip.top()))
        DrawParagraph(painter, context, parts[k].first, index + int(k));
    }
    painter->save();
    painter->setPen(QPen(context.palette.color(QPalette::Text), 1));
    for (const Column& c : ShapeOf(parts).columns) {
      const qreal left = config.margin + c.left, right = config.margin + c.right;
      if (c.borders & cbLeft) painter->drawLine(QLineF(left, top, left, bottom));
      if (c.borders & cbRight) painter->drawLine(QLineF(right, top, right, bottom));
      if (c.borders & cbTop) painter->drawLine(QLineF(left, top, right, top));
      if (c.borders & cbBottom) painter->drawLine(QLineF(left, bottom, right, bottom));
    }
    painter->restore();
    return parts.back().first;
  }

  // --- Paragraphs ---

  // Lays the paragraph out (a long one: the pieces between heights `from` and `to` of its
  // lines) and records its height; returns how much the height above `anchor` changed.
  double Ensure(const QTextBlock& b, int index, double from = 0, double to = 0, double anchor = -1) {
    if (InTable(b)) {
      const auto [first, at] = RowStart(b, index);
      const ParagraphHeights::Entry row = heights.At(at);
      if (row.stamp == stamp && PlaceOf(b)) return 0;
      LayOutRow(first, at);
      return anchor > 0 ? heights.At(at).height - row.height : 0;
    }
    const ParagraphHeights::Entry entry = heights.At(index);
    const Frame f = FrameOf(b);
    double shift = 0;
    double height = entry.height;
    if (IsLong(b)) {
      Pieces& p = PiecesOf(b);
      double top = 0;
      for (size_t k = 0; k < p.list.size() && top < to; ++k) {
        Piece& piece = p.list[k];
        if (top + piece.height > from && piece.layout) {
          p.Use(k);
        } else if (top + piece.height > from) {
          const float old = piece.height;
          LayOutPiece(b, p, k);
          if (top < anchor) shift += piece.height - old;
        }
        top += piece.height;
      }
      height = f.before + Height(p) + f.after;
    } else if (entry.stamp != stamp) {
      QTextLayout* layout = b.layout();
      const QTextBlockFormat bf = b.blockFormat();
      layout->setTextOption(OptionFor(b, bf));
      height = f.before + LayOutLines(*layout, f, Direction(b, bf), true) + f.after;
      if (anchor > 0) shift = height - entry.height;
    }
    if (entry.stamp != stamp || height != entry.height) heights.Set(index, {float(height), stamp});
    return shift;
  }

  double TopOf(int index) const { return config.margin + heights.Top(index); }

  // Calls `visit` with the first position, top and bottom (the top plus the line's advance) of
  // each line from the one holding `position` on, laying them out, until it answers false.
  void WalkLines(int position, const std::function<bool(int, double, double)>& visit) {
    for (QTextBlock b = doc->findBlock(position); b.isValid(); b = b.next()) {
      const int index = b.blockNumber(), at = position - b.position();  // negative past it
      if (InTable(b)) {
        // A row's lines go by bands, from the one holding `position` (the first when the
        // position lies before the row).
        const auto [first, row] = RowStart(b, index);
        Ensure(first, row);
        const std::vector<Band> bands = RowBands(first, row, position);
        auto band = std::find_if(bands.begin(), bands.end(), [](const Band& x) { return x.holds; });
        for (band = band == bands.end() ? bands.begin() : band; band != bands.end(); ++band)
          if (!visit(band->start, band->top, band->bottom)) return;
        for (QTextBlock next = b.next(); next.isValid() && FrameOf(next).row == FrameOf(b).row; next = next.next()) b = next;
        continue;
      }
      const Frame f = FrameOf(b);
      const auto visitLines = [&](const QTextLayout& layout, int base, double top) {
        for (int i = 0; i < layout.lineCount(); ++i) {
          const QTextLine line = layout.lineAt(i);
          if (line.textStart() + line.textLength() <= at - base && i + 1 < layout.lineCount()) continue;
          const double y = top + line.y();
          if (!visit(b.position() + base + line.textStart(), y, y + f.Advance(line.height()))) return false;
        }
        return true;
      };
      if (!IsLong(b)) {
        Ensure(b, index);
        if (!visitLines(*b.layout(), 0, TopOf(index) + f.before)) return;
        continue;
      }
      Pieces& p = PiecesOf(b);
      double y = TopOf(index) + f.before;
      bool more = true;
      for (size_t k = 0; k < p.list.size() && more; ++k) {
        // The pieces before the one holding `position` are passed by their heights.
        if (p.list[k].End() > at || k + 1 == p.list.size()) {
          if (!p.list[k].layout) LayOutPiece(b, p, k);
          more = visitLines(*p.Use(k).layout, p.list[k].start, y);
        }
        y += p.list[k].height;
      }
      heights.Set(index, {float(f.before + Height(p) + f.after), stamp});
      if (!more) return;
    }
  }

  // Places the short paragraph's lines at its place in the text (a table's in its cell, laid
  // out).
  QTextLayout* Placed(const QTextBlock& b) {
    QTextLayout* layout = b.layout();
    const int index = b.blockNumber();
    const double before = FrameOf(b).before;
    if (const CellPlace* place = InTable(b) ? PlaceOf(b) : nullptr)
      layout->setPosition(QPointF(config.margin + place->x, TopOf(index - place->fromFirst) + place->top + before));
    else
      layout->setPosition(QPointF(config.margin, TopOf(index) + before));
    return layout;
  }

  // Re-estimates every paragraph (a new text, or new widths).
  void Reset() {
    config = Current();
    estimatedWidth = config.width;
    stamp = NewStamp();
    widest = widestRow = 0;
    frames.clear();
    metrics.clear();
    const int count = doc->blockCount();
    length = doc->characterCount();
    heights.Splice(0, heights.Count(), count, {});
    int i = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && i < count;) {
      int n = 1;
      if (InTable(b)) n = EstimateRow(b, i);
      else heights.Set(i, {float(Estimate(b)), 0});
      for (int k = 0; k < n; ++k, ++i) b = b.next();
    }
  }

  QTextLine LineAt(const QTextLayout& layout, qreal y) const {
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      if (y < line.y() + line.height() || i + 1 == layout.lineCount()) return line;
    }
    return {};
  }

  // The caret's rectangle at `position`.
  QRectF Caret(int position) {
    const QTextBlock b = doc->findBlock(position);
    if (!b.isValid()) return {};
    const int index = b.blockNumber();
    const double top = TopOf(index);
    const int at = position - b.position();
    const int width = std::max(1, q.property("cursorWidth").toInt());
    QTextLine line;
    QPointF origin;
    int local = at;
    if (IsLong(b)) {
      Pieces& p = PiecesOf(b);
      auto [k, above] = PieceAt(p, at);
      Piece& piece = p.Use(k);
      if (!piece.layout) Ensure(b, index, above, above + 1);
      origin = QPointF(config.margin, top + FrameOf(b).before + above);
      local = at - piece.start;
      line = piece.layout->lineForTextPosition(local);
      if (!line.isValid() && piece.layout->lineCount() > 0) line = piece.layout->lineAt(piece.layout->lineCount() - 1);
    } else {
      Ensure(b, index);
      const QTextLayout* layout = Placed(b);
      origin = layout->position();
      line = layout->lineForTextPosition(at);
    }
    if (!line.isValid()) return QRectF(origin, QSizeF(width, MetricsOf(b).line));
    return QRectF(origin.x() + line.cursorToX(local), origin.y() + line.y(), width, line.height());
  }

  void DrawSelectionsAndCaret(QPainter* painter, const PaintContext& context, const QTextLayout& layout,
                              QPointF origin, int start, int length, bool holdsEnd) {
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& s : context.selections) {
      const int a = s.cursor.selectionStart() - start, z = s.cursor.selectionEnd() - start;
      if (a < length + (holdsEnd ? 1 : 0) && z > 0 && z > a)
        selections.append({std::max(0, a), std::min(z, length + 1) - std::max(0, a), s.format});
    }
    painter->setPen(context.palette.color(QPalette::Text));
    const QRectF& clip = context.clip;
    if (clip.isValid() && selections.isEmpty()) {
      // Line by line: a layout drawn with a clip draws the line above the clip as well, which a
      // printed page would hold as text.
      const QPointF at = origin + layout.position();
      for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (at.y() + line.y() > clip.bottom()) break;
        if (at.y() + line.y() + line.height() >= clip.top()) line.draw(painter, at);
      }
    } else {
      layout.draw(painter, origin, selections, clip.isValid() ? clip : QRectF());
    }
    const int at = context.cursorPosition - start;
    if (at >= 0 && (at < length || (holdsEnd && at == length)))
      layout.drawCursor(painter, origin, at, std::max(1, q.property("cursorWidth").toInt()));
  }

  QFont MarkerFont(const QTextBlock& b) const { return b.charFormat().font().resolve(config.font); }

  qreal MarkerWidth(const QTextBlock& b) const {
    QTextLayout marker(MarkerText(b), MarkerFont(b));
    marker.beginLayout();
    const QTextLine line = marker.createLine();
    marker.endLayout();
    return line.naturalTextWidth();
  }

  void DrawMarker(QPainter* painter, const PaintContext& context, const QTextBlock& b, const QTextLayout& layout) {
    if (!b.textList() || layout.lineCount() == 0) return;
    const QTextLine line = layout.lineAt(0);
    const QFont font = MarkerFont(b);
    const bool rtl = layout.textOption().textDirection() == Qt::RightToLeft;
    const QPointF at = layout.position() + line.position();
    // Drawn with its line only (a page shows the lines it holds).
    if (context.clip.isValid() && (at.y() >= context.clip.bottom() || at.y() + line.height() <= context.clip.top()))
      return;
    // Bullets are characters too, as word processors write them: a printed page holds them
    // as text, like the numbers. Laid out as the lines are (in the window's measures, whatever
    // device the painter is on).
    QTextLayout marker(MarkerText(b), font);
    marker.beginLayout();
    const QTextLine markerLine = marker.createLine();
    marker.endLayout();
    const Frame f = FrameOf(b);
    const qreal gap = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    const qreal x = rtl ? at.x() + line.width() + gap : layout.position().x() + f.left + f.marker;
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    marker.draw(painter, QPointF(x, at.y() + line.ascent() - markerLine.ascent()));
    painter->restore();
  }

  // Draws the laid out paragraph `b`, number `index`, which starts at height `top` (a table's
  // in its cell, where `top` is not used).
  void DrawParagraph(QPainter* painter, const PaintContext& context, const QTextBlock& b, int index, double top = 0) {
    const Frame f = FrameOf(b);
    const QTextBlockFormat bf = b.blockFormat();
    const QBrush background = bf.background();
    if (background.style() != Qt::NoBrush) {
      const CellPlace* place = InTable(b) ? PlaceOf(b) : nullptr;
      const QPointF at = place ? Placed(b)->position() : QPointF(config.margin, top + f.before);
      const double height = place ? place->height : heights.At(index).height;
      painter->fillRect(QRectF(at, QSizeF(place ? place->width : Avail(), height - f.before - f.after)), background);
    }
    const int length = b.length() - 1;
    if (!IsLong(b)) {
      const QTextLayout* layout = Placed(b);
      DrawSelectionsAndCaret(painter, context, *layout, QPointF(), b.position(), length, true);
      DrawMarker(painter, context, b, *layout);
      return;
    }
    Pieces& p = PiecesOf(b);
    const QRectF clip = context.clip;
    double y = top + f.before;
    for (size_t k = 0; k < p.list.size(); ++k) {
      Piece& piece = p.list[k];
      if (clip.isValid() && y >= clip.bottom()) break;
      if ((!clip.isValid() || y + piece.height > clip.top()) && piece.layout) {
        DrawSelectionsAndCaret(painter, context, *piece.layout, QPointF(config.margin, y), b.position() + piece.start,
                               piece.length, k + 1 == p.list.size());
        if (k == 0) {
          piece.layout->setPosition(QPointF(config.margin, y));
          DrawMarker(painter, context, b, *piece.layout);
          piece.layout->setPosition(QPointF());
        }
      }
      y += piece.height;
    }
  }

  void Changed(double oldHeight, qreal oldWidest) {
    if (heights.Total() != oldHeight || widest != oldWidest) emit q.documentSizeChanged(q.documentSize());
  }
};

RowSource RowsIn(const std::map<int, TRichTableRow>& rows) {
  return [&rows](int row) {
    const auto found = rows.find(row);
    return found != rows.end() ? &found->second : nullptr;
  };
}

DocumentLayout::DocumentLayout(QTextDocument* document, RowSource rows)
    : QAbstractTextDocumentLayout(document), d(std::make_unique<Impl>(*this, document)) {
  d->rows = std::move(rows);
  setProperty("cursorWidth", 1);
  d->Reset();
}

DocumentLayout::~DocumentLayout() = default;

void DocumentLayout::SetCaretSource(std::function<int()> caret) { d->caret = std::move(caret); }

void DocumentLayout::Follow(int from, int charsRemoved, int charsAdded) {
  documentChanged(from, charsRemoved, charsAdded);
  d->followed = {from, charsRemoved, charsAdded};
}

void DocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  if (d->followed == std::array{from, charsRemoved, charsAdded}) {
    d->followed = {-1, -1, -1};
    return;
  }
  const double oldHeight = d->heights.Total();
  const qreal oldWidest = d->widest;
  const int count = d->doc->blockCount();
  const Config config = d->Current();
  const int length = d->doc->characterCount();
  // What must be drawn again: all of it, unless only paragraphs measured before changed and
  // kept their heights.
  QRectF dirty(0, 0, 1e9, 1e9);
  Config widthOnly = d->config;
  widthOnly.width = config.width;
  const double estimated = d->estimatedWidth;
  if (config == widthOnly && !(config == d->config) && d->heights.Count() == count && length == d->length &&
      estimated > 0 && config.width > 0 && std::abs(config.width - estimated) < estimated / 4) {
    // A new width a little off the one the estimates were made for (the window is being
    // resized): what is seen is laid out anew, the rest keeps its heights as estimates, so that
    // a resize costs what it shows.
    d->config = config;
    d->stamp = NewStamp();
    d->widest = d->widestRow = 0;
  } else if (!(config == d->config) || d->heights.Count() == 0) {
    d->Reset();
  } else if (from == 0 && charsRemoved == 0 && charsAdded == length && length == d->length &&
             count == d->heights.Count()) {
    // The text is the same: the layout was installed, or a setting that changed nothing.
  } else {
    d->length = length;
    const QTextBlock firstBlock = d->doc->findBlock(std::clamp(from, 0, length - 1));
    const int first = firstBlock.blockNumber();
    const int last = d->doc->findBlock(std::clamp(from + charsAdded, 0, length - 1)).blockNumber();
    const int added = last - first + 1, removed = added - (count - d->heights.Count());
    if (first < 0 || removed < 0 || first + removed > d->heights.Count()) {
      d->Reset();
    } else {
      if (first == 0 && last == count - 1) {  // a new text: its formats' numbers may mean others now
        d->frames.clear();
        d->metrics.clear();
      }
      if (removed != added) d->heights.Splice(first, removed, added, {});
      // A few paragraphs that were shown (typing) are laid out again at once, to learn whether
      // what follows them moved.
      bool kept = removed == added && added <= 4;
      int i = first;
      for (QTextBlock b = firstBlock; b.isValid() && i <= last; b = b.next(), ++i) {
        if (d->InTable(b)) continue;  // measured with its row
        if (auto* p = dynamic_cast<Pieces*>(b.userData())) {
          // An edit inside a long paragraph re-cuts only the pieces it touched.
          const int at = from - b.position(), delta = charsAdded - charsRemoved;
          if (d->IsLong(b) && p->stamp == d->stamp && at >= 0 && p->length + delta == b.length() &&
              at + charsRemoved < p->length)
            d->EditPieces(b, *p, at, charsRemoved, charsAdded);
          else
            b.setUserData(nullptr);
        }
        const ParagraphHeights::Entry old = d->heights.At(i);
        kept = kept && old.stamp == d->stamp && !d->IsLong(b);
        // A paragraph measured before keeps its height until it is laid out again.
        d->heights.Set(i, {removed == added && old.stamp ? old.height : float(d->Estimate(b)), 0});
        if (kept) {
          d->Ensure(b, i);
          kept = d->heights.At(i).height == old.height;
        }
      }
      // The rows among the paragraphs changed and beside them are measured again as wholes (the
      // paragraphs may have joined or left them); a row that was shown is laid out at once.
      int dirtyFrom = first;
      QTextBlock b = first > 0 ? firstBlock.previous() : firstBlock;
      for (int k = b.blockNumber(); b.isValid() && k <= last + 1;) {
        if (!d->InTable(b)) {
          b = b.next();
          ++k;
          continue;
        }
        const QTextBlock head = d->RowHead(b);
        const int at = head.blockNumber();
        const ParagraphHeights::Entry old = d->heights.At(at);
        const int n = d->EstimateRow(head, at, removed == added && old.stamp ? old.height : -1);
        if (kept && old.stamp == d->stamp) {
          d->LayOutRow(head, at);
          kept = d->heights.At(at).height == old.height;
        } else {
          kept = false;
        }
        dirtyFrom = std::min(dirtyFrom, at);
        for (; k < at + n; ++k) b = b.next();
      }
      const double top = d->TopOf(dirtyFrom);
      dirty = kept ? QRectF(0, top, 1e9, d->TopOf(last + 1) - top) : QRectF(0, top, 1e9, 1e9);
    }
  }
  d->Changed(oldHeight, oldWidest);
  emit update(d->Shown(dirty));
}

QSizeF DocumentLayout::documentSize() const { return d->Size() * d->zoom; }

QRectF DocumentLayout::frameBoundingRect(QTextFrame*) const { return {QPointF(), documentSize()}; }

QRectF DocumentLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || block.document() != d->doc) return {};
  const int index = block.blockNumber();
  if (index >= d->heights.Count()) return {};
  const double top = d->TopOf(index);
  const Frame f = d->FrameOf(block);
  if (d->IsLong(block)) {
    if (d->caret) {
      const int caret = d->caret();
      if (caret >= block.position() && caret < block.position() + block.length()) {
        const QRectF r = d->Caret(caret);
        return d->Shown({r.topLeft(), QSizeF(d->Avail(), r.height())});
      }
    }
    return d->Shown({d->config.margin, top + f.before, d->Avail(), d->heights.At(index).height - f.before - f.after});
  }
  const double oldHeight = d->heights.Total();
  const qreal oldWidest = d->widest;
  d->Ensure(block, index);
  const CellPlace* place = d->InTable(block) ? d->PlaceOf(block) : nullptr;
  const double height = place ? place->height : d->heights.At(index).height;
  const QRectF rect(d->Placed(block)->position(), QSizeF(place ? place->width : d->Avail(), height - f.before - f.after));
  // Told last: whoever hears of the new size may change the document, and this layout with it.
  d->Changed(oldHeight, oldWidest);
  return d->Shown(rect);
}

QRectF DocumentLayout::CaretRect(int position) const { return d->Shown(d->Caret(position)); }

int DocumentLayout::ParagraphAt(double y) const { return d->heights.Find(y / d->zoom - d->config.margin); }

double DocumentLayout::ParagraphTop(int index) const { return d->TopOf(index) * d->zoom; }

void DocumentLayout::SetZoom(double zoom) {
  if (zoom <= 0 || zoom == d->zoom) return;
  d->zoom = zoom;
  d->Reset();
  emit documentSizeChanged(documentSize());
  emit update(QRectF(0, 0, 1e9, 1e9));
}

double DocumentLayout::Zoom() const { return d->zoom; }

bool DocumentLayout::InPieces(int position) const { return d->IsLong(d->doc->findBlock(position)); }

bool DocumentLayout::InTable(int position) const {
  const QTextBlock b = d->doc->findBlock(position);
  return b.isValid() && d->InTable(b);
}


void DocumentLayout::SetTallest(double height) {
  if (height == d->tallest) return;
  d->tallest = height > 0 ? height : kUnbounded;
  d->Reset();
  emit documentSizeChanged(documentSize());
}

DocumentLayout::Page DocumentLayout::PageAt(int position, double height) {
  const double oldHeight = d->heights.Total();
  Page page;
  bool first = true;
  d->WalkLines(position, [&](int start, double top, double bottom) {
    if (first) {
      page.top = top;
      first = false;
    } else if (bottom - page.top > height) {
      page.next = start;
      page.bottom = top;
      return false;
    }
    page.bottom = bottom;
    return true;
  });
  d->Changed(oldHeight, d->widest);
  return page;
}

std::pair<int, int> DocumentLayout::LineSpan(int position) const {
  const QTextBlock b = d->doc->findBlock(position);
  if (!b.isValid()) return {position, position};
  int at = position - b.position(), base = b.position();
  const QTextLayout* layout = nullptr;
  bool lastPiece = true;
  if (d->IsLong(b)) {
    d->Caret(position);  // lays its piece out
    Pieces& p = d->PiecesOf(b);
    const size_t k = d->PieceAt(p, at).first;
    layout = p.list[k].layout.get();
    base += p.list[k].start;
    at -= p.list[k].start;
    lastPiece = k + 1 == p.list.size();
  } else {
    d->Ensure(b, b.blockNumber());
    layout = b.layout();
  }
  const QTextLine line = layout ? layout->lineForTextPosition(at) : QTextLine();
  if (!line.isValid()) return {position, position};
  int end = line.textStart() + line.textLength();
  // A wrapped line ends before the character it wrapped at.
  if ((line.lineNumber() + 1 < layout->lineCount() || !lastPiece) && end > line.textStart()) --end;
  return {base + line.textStart(), base + end};
}

double DocumentLayout::Prepare(double top, double bottom) {
  top /= d->zoom;
  bottom /= d->zoom;
  const double oldHeight = d->heights.Total();
  const qreal oldWidest = d->widest;
  double shift = 0;
  int index = d->heights.Find(top - d->config.margin);
  if (index < 0) return 0;
  QTextBlock b = d->doc->findBlockByNumber(index);
  double y = d->TopOf(index);
  for (bool first = true; b.isValid() && y < bottom + shift; b = b.next(), ++index, first = false) {
    const double lines = y + d->FrameOf(b).before;
    const double moved = d->Ensure(b, index, top - lines, bottom + shift - lines, first ? top - lines : -1);
    if (first && y < top) shift = moved;
    y += d->heights.At(index).height;
  }
  d->Changed(oldHeight, oldWidest);
  return shift * d->zoom;
}

void DocumentLayout::draw(QPainter* painter, const PaintContext& shown) {
  // Drawn as laid out, on a painter that shows it zoomed.
  PaintContext context = shown;
  if (context.clip.isValid()) context.clip = QRectF(shown.clip.topLeft() / d->zoom, shown.clip.size() / d->zoom);
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(), d->Size());
  int index = d->heights.Find(clip.top() - d->config.margin);
  if (index < 0) return;
  const double oldHeight = d->heights.Total();
  const qreal oldWidest = d->widest;
  painter->save();
  painter->scale(d->zoom, d->zoom);
  d->painting = &context;
  QTextBlock b = d->doc->findBlockByNumber(index);
  for (double y = d->TopOf(index); b.isValid() && y < clip.bottom(); b = b.next(), ++index) {
    if (d->InTable(b)) {
      const auto [first, at] = d->RowStart(b, index);
      d->Ensure(first, at);
      b = d->DrawRow(painter, context, first, at);
      index = b.blockNumber();
      y = d->TopOf(index + 1);
      continue;
    }
    const double lines = y + d->FrameOf(b).before;
    d->Ensure(b, index, clip.top() - lines, clip.bottom() - lines);
    d->DrawParagraph(painter, context, b, index, y);
    y += d->heights.At(index).height;
  }
  d->painting = nullptr;
  painter->restore();
  d->Changed(oldHeight, oldWidest);
}

int DocumentLayout::hitTest(const QPointF& shown, Qt::HitTestAccuracy accuracy) const {
  const QPointF point = shown / d->zoom;
  int index = d->heights.Find(point.y() - d->config.margin);
  if (index < 0) return -1;
  QTextBlock b = d->doc->findBlockByNumber(index);
  if (d->InTable(b)) {
    const auto [first, at] = d->RowStart(b, index);
    d->Ensure(first, at);
    b = d->CellAt(first, at, point);
    index = b.blockNumber();
  }
  const double top = d->TopOf(index);
  const double lines = top + d->FrameOf(b).before;
  d->Ensure(b, index, point.y() - lines, point.y() - lines + 1);
  const QTextLayout* layout = nullptr;
  QPointF origin;
  int base = b.position();
  if (d->IsLong(b)) {
    Pieces& p = d->PiecesOf(b);
    double y = lines;
    size_t k = 0;
    while (k + 1 < p.list.size() && point.y() >= y + p.list[k].height) y += p.list[k++].height;
    if (!p.list[k].layout) d->LayOutPiece(b, p, k);
    p.Use(k);
    layout = p.list[k].layout.get();
    origin = QPointF(d->config.margin, y);
    base += p.list[k].start;
  } else {
    layout = d->Placed(b);
    origin = layout->position();
  }
  const QPointF local = point - origin;
  const QTextLine line = d->LineAt(*layout, local.y());
  if (!line.isValid()) return accuracy == Qt::ExactHit ? -1 : base;
  if (accuracy == Qt::ExactHit &&
      (local.y() < line.y() || local.y() >= line.y() + line.height() || local.x() < line.naturalTextRect().left() ||
       local.x() > line.naturalTextRect().right()))
    return -1;
  return base + line.xToCursor(local.x());
}

void DocumentLayout::resizeInlineObject(QTextInlineObject item, int position, const QTextFormat& format) {
  if (format.objectType() != QTextFormat::ImageObject)
    return QAbstractTextDocumentLayout::resizeInlineObject(item, position, format);
  const QTextImageFormat image = format.toImageFormat();
  QSizeF size(image.width(), image.height());
  if (size.width() <= 0 || size.height() <= 0) {
    const QImage picture = d->doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    size = picture.size();
  }
  item.setWidth(size.width());
  item.setAscent(size.height());
  item.setDescent(0);
}

void DocumentLayout::drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject item, int position,
                                      const QTextFormat& format) {
  if (format.objectType() != QTextFormat::ImageObject)
    return QAbstractTextDocumentLayout::drawInlineObject(painter, rect, item, position, format);
  const QTextImageFormat image = format.toImageFormat();
  const QImage picture = d->doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
  if (!picture.isNull()) painter->drawImage(rect, picture);
  // A selected object is shown under the selection's colour.
  if (!d->painting) return;
  for (const Selection& s : d->painting->selections) {
    if (position < s.cursor.selectionStart() || position >= s.cursor.selectionEnd()) continue;
    QColor colour = s.format.colorProperty(QTextFormat::BackgroundBrush);
    if (!colour.isValid()) colour = d->painting->palette.color(QPalette::Highlight);
    colour.setAlpha(128);
    painter->fillRect(rect, colour);
  }
}

}  // namespace rich_edit
