/*
 * Implements an owner-drawn, vertically scrolling list of check-box rows under a strip of column
 * headers. Any change to the column collection repaints both the strip and the rows. Row changes
 * go through SetRows or SetRow and repaint the list. The top row and the scroll bar are kept
 * consistent through UpdateLayout and SetTopRow, which clamps topRow_. Clicks, keys, the wheel and
 * the scroll bar all go through SetSelected or SetTopRow. Paint and PaintStrip draw from the
 * column edges and from a row height derived from the font.
 */
#include "shell/preferences/preferences_key_list.h"

#include <algorithm>

#include "platform/gui/graphics.h"

// Caption and Width are registered with their setters, so setting them by name also triggers
// Changed and a repaint.
QM_CLASS_INFO(THotKeyColumn, TCollectionItem, [](TClassBuilder<THotKeyColumn>& c) {
  c.String("Caption", &THotKeyColumn::Caption, &THotKeyColumn::SetCaption);
  c.Integer("Width", &THotKeyColumn::Width, &THotKeyColumn::SetWidth);
})

QM_CLASS_INFO(THotKeyList, TCustomControl, [](TClassBuilder<THotKeyList>& c) {
  c.Collection("Columns", &THotKeyList::Columns);
})

namespace {

const int kCheckSize = 13;
const int kPadding = 4;

}  // namespace

void THotKeyColumn::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void THotKeyColumn::SetWidth(int width) {
  // Negative widths are stored as 0.
  width_ = std::max(width, 0);
  Changed();
}

THotKeyList::THotKeyList(TComponent* owner)
    : TScrollingControl(owner), columns_(std::make_unique<TOwnedCollection<THotKeyColumn>>([this] {
        InvalidateStrip();
        InvalidateClient();
      })) {
  // This is the initial size, before any layout sets the real one.
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
}

THotKeyList::~THotKeyList() = default;

void THotKeyList::SetRow(int index, const THotKeyRow& row) {
  rows_.at(size_t(index)).Key = row;
  InvalidateClient();
}

void THotKeyList::SetActionName(int index, const std::string& name) {
  rows_.at(size_t(index)).Action = name;
  InvalidateClient();
}

void THotKeyList::SetRows(const std::vector<THotKeyRow>& rows, const std::vector<std::string>& actions) {
  rows_.clear();
  // A row without a matching action name gets an empty one, and extra names are ignored.
  for (size_t i = 0; i < rows.size(); ++i) rows_.push_back({rows[i], i < actions.size() ? actions[i] : std::string()});
  // For example, if row 10 is selected and SetRows gives 5 rows, the selection becomes -1.
  if (selected_ >= RowCount()) selected_ = -1;
  // UpdateLayout re-clamps topRow_ for the new row count.
  UpdateLayout();
  InvalidateClient();
}

std::vector<THotKeyRow> THotKeyList::Rows() const {
  std::vector<THotKeyRow> rows;
  for (const TListRow& row : rows_) rows.push_back(row.Key);
  return rows;
}

void THotKeyList::SetSelected(int index) {
  // Out-of-range indexes clear the selection. For example, with topRow_ 0 and 5 visible rows,
  // selecting row 7 moves the top to 3, so row 7 becomes the last row in view.
  selected_ = index >= 0 && index < RowCount() ? index : -1;
  if (selected_ >= 0 && selected_ < topRow_) SetTopRow(selected_);
  else if (selected_ >= topRow_ + VisibleRows()) SetTopRow(selected_ - VisibleRows() + 1);
  InvalidateClient();
}

// The row height follows the font: the height of "Wg" plus 4 pixels.
int THotKeyList::RowHeight() { return Canvas()->TextHeight("Wg") + 4; }

// Integer division drops a partly shown row, and the minimum of 1 keeps the page steps positive
// even when the client area is shorter than a row.
int THotKeyList::VisibleRows() { return std::max(1, ClientHeight() / RowHeight()); }

void THotKeyList::SetTopRow(int row) {
  // The clamp keeps the last page full. With 20 rows and 5 visible, the top can be 0 to 15, and
  // with fewer rows than fit it is always 0.
  row = std::clamp(row, 0, std::max(0, RowCount() - VisibleRows()));
  if (row != topRow_) {
    topRow_ = row;
    InvalidateClient();
  }
  // The scroll bar is refreshed even when the top row is unchanged, because the row count or the
  // page size may have changed.
  SetScrollInfo(true, RowCount() - 1, VisibleRows(), topRow_);
}

void THotKeyList::UpdateLayout() {
  SetStripHeight(HeaderHeight());
  SetTopRow(topRow_);
}

void THotKeyList::ClientResized() { UpdateLayout(); }

int THotKeyList::RowAt(int y) {
  if (y < 0) return -1;
  // For example, with a row height of 17, topRow_ 3 and y 40, this gives row 3 + 2 = 5.
  const int row = topRow_ + y / RowHeight();
  return row < RowCount() ? row : -1;
}

TRect THotKeyList::CheckBoxRect(int row) {
  // The box is centred vertically in its row; a 17-pixel row puts it 2 pixels down.
  const int top = (row - topRow_) * RowHeight() + (RowHeight() - kCheckSize) / 2;
  return Bounds(kPadding, top, kCheckSize, kCheckSize);
}

std::vector<int> THotKeyList::ColumnEdges(int right) const {
  std::vector<int> edges = {0};
  for (int i = 0; i < columns_->Count(); ++i) edges.push_back(edges.back() + columns_->Items(i)->Width());
  // The vector starts with the left edge 0. The last edge is stretched out to `right`; with widths
  // 120 and 120 and a right of 300, this gives {0, 120, 300}. With no columns, it is just {0}.
  if (edges.size() > 1) edges.back() = std::max(edges.back(), right);
  return edges;
}

namespace {

void DrawCellText(TCanvas& c, const std::string& text, TRect r) {
  r.Left += kPadding;
  r.Right -= kPadding;
  // A clear brush lets the text sit on the highlight or header colour already filled in.
  c.Brush()->SetStyle(bsClear);
  // Text is drawn on a single vertically centred line, with "&" shown literally and an ellipsis
  // when it is too wide.
  c.DrawText(text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

void THotKeyList::PaintStrip(TCanvas& c, const TRect& r) {
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(r);
  const std::vector<int> edges = ColumnEdges(r.Right);
  for (int i = 0; i < columns_->Count(); ++i) {
    const TRect cell = Rect(edges[size_t(i)], r.Top, i + 1 == columns_->Count() ? r.Right : edges[size_t(i) + 1], r.Bottom);
    c.Pen()->SetColor(clBtnShadow);
    // Each header gets a shadow line on its right and bottom edges as a separator.
    c.MoveTo(cell.Right - 1, cell.Top);
    c.LineTo(cell.Right - 1, cell.Bottom - 1);
    c.LineTo(cell.Left - 1, cell.Bottom - 1);
    c.Font()->SetColor(clBtnText);
    DrawCellText(c, columns_->Items(i)->Caption(), cell);
  }
}

void THotKeyList::Paint() {
  TCanvas& c = *Canvas();
  c.Font()->Assign(*Font());
  c.Brush()->SetColor(Color());
  c.FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
  const int rowHeight = RowHeight();
  // Column edges: the first column also holds the check box.
  const std::vector<int> edges = ColumnEdges(ClientWidth());
  auto cellRect = [&](int column, int top) {
    // The last column extends to the client's right edge.
    const int right = column + 1 < int(edges.size()) - 1 ? edges[size_t(column) + 1] : ClientWidth();
    return Rect(edges[size_t(column)], top, right, top + rowHeight);
  };

  for (int row = topRow_; row < RowCount(); ++row) {
    const int top = (row - topRow_) * rowHeight;
    // Drawing stops at the first row that starts below the client area; a partly visible last row
    // is still drawn.
    if (top >= ClientHeight()) break;
    const bool selected = row == selected_;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(selected ? clHighlight : Color());
    c.FillRect(Rect(0, top, ClientWidth(), top + rowHeight));
    c.Font()->SetColor(selected ? clHighlightText : clWindowText);

    const TRect box = CheckBoxRect(row);
    c.Brush()->SetColor(clWindow);
    c.Pen()->SetColor(clWindowText);
    c.Rectangle(box);
    if (rows_[size_t(row)].Key.Enabled) {
      c.Polyline({Point(box.Left + 3, box.Top + 6), Point(box.Left + 5, box.Top + 9), Point(box.Left + 10, box.Top + 3)});
    }
    TRect keyCell = cellRect(0, top);
    // The key text starts right of the check box, so the first column shares its width with the
    // box.
    keyCell.Left = box.Right;
    DrawCellText(c, rows_[size_t(row)].Key.KeyText, keyCell);
    // Action names are drawn only when a second column exists.
    if (columns_->Count() > 1) DrawCellText(c, rows_[size_t(row)].Action, cellRect(1, top));
  }
  // This test also excludes -1, since topRow_ is never negative.
  if (Focused() && selected_ >= topRow_) {
    const int top = (selected_ - topRow_) * rowHeight;
    c.DrawFocusRect(Rect(0, top, ClientWidth(), top + rowHeight));
  }
}

std::vector<TShownText> THotKeyList::ShownItems() {
  std::vector<TShownText> items;
  TCanvas& c = *Canvas();
  c.Font()->Assign(*Font());
  // The room is the column's width, or for the last column the rest of the client width. The
  // needed width is the text width plus padding on both sides.
  const auto add = [&](const std::string& path, const char* kind, const std::string& text, int column) {
    const bool last = column + 1 == columns_->Count();
    int left = 0;
    for (int i = 0; i < column; ++i) left += columns_->Items(i)->Width();
    const int room = last ? ClientWidth() - left : columns_->Items(column)->Width();
    items.push_back({path, kind, text, false, c.TextWidth(text) + 2 * kPadding, room});
  };
  for (int i = 0; i < columns_->Count(); ++i) add(".Columns[" + std::to_string(i) + "]", "column", columns_->Items(i)->Caption(), i);
  // Only the second column's texts are reported; key texts are not.
  if (columns_->Count() > 1)
    for (int row = 0; row < RowCount(); ++row) add(".Items[" + std::to_string(row) + "]", "item", rows_[size_t(row)].Action, 1);
  return items;
}

void THotKeyList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus()) SetFocus();
  const int row = RowAt(y);
  if (button == mbLeft && row >= 0) {
    SetSelected(row);
    const TRect box = CheckBoxRect(row);
    // The hit area is the check box widened by 2 pixels on each side across the whole row height.
    // A box from 4 to 17 accepts x from 2 to 18.
    if (x >= box.Left - 2 && x < box.Right + 2) SetRow(row, {Row(row).KeyText, !Row(row).Enabled});
  }
  TScrollingControl::MouseDown(button, shift, x, y);
}

void THotKeyList::KeyDown(uint16_t& key, TShiftState shift) {
  // Keys with any modifier held go straight to the base class.
  if (RowCount() > 0 && shift == 0) {
    const int page = std::max(1, VisibleRows() - 1);
    // -2 marks "no navigation key", kept distinct from a target of -1 that Up can give at row 0.
    int target = -2;
    switch (key) {
      case VK_UP: target = selected_ - 1; break;
      case VK_DOWN: target = selected_ + 1; break;
      case VK_PRIOR: target = selected_ - page; break;
      case VK_NEXT: target = selected_ < 0 ? page : selected_ + page; break;
      case VK_HOME: target = 0; break;
      case VK_END: target = RowCount() - 1; break;
      case VK_SPACE:
        if (selected_ >= 0) SetRow(selected_, {Row(selected_).KeyText, !Row(selected_).Enabled});
        // Clearing key stops the Space key from being handled further.
        key = 0;
        return;
      default: break;
    }
    if (target != -2) {
      // With no selection, every navigation key except End selects row 0. Otherwise the target is
      // clamped, so with 10 rows, Down at row 9 stays on row 9.
      SetSelected(selected_ < 0 && key != VK_END ? 0 : std::clamp(target, 0, RowCount() - 1));
      key = 0;
      return;
    }
  }
  TScrollingControl::KeyDown(key, shift);
}

bool THotKeyList::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
  // The base class gets the first chance at the wheel, and the list scrolls only if it declines.
  if (TScrollingControl::DoMouseWheel(shift, delta, mousePos)) return true;
  // Small deltas (touchpads) add up to whole notches; a notch scrolls three rows.
  wheelRest_ += delta;
  // For example, deltas of 50, 50 and 50 give one notch with 30 left over, and the list scrolls 3
  // rows up. Integer division keeps the sign of the remainder for negative deltas.
  const int notches = wheelRest_ / 120;
  wheelRest_ %= 120;
  SetTopRow(topRow_ - 3 * notches);
  return true;
}

void THotKeyList::ScrollRequest(bool vertical, int code, int position) {
  // Horizontal requests are ignored.
  if (!vertical) return;
  switch (code) {
    case SB_LINEUP: SetTopRow(topRow_ - 1); break;
    case SB_LINEDOWN: SetTopRow(topRow_ + 1); break;
    case SB_PAGEUP: SetTopRow(topRow_ - VisibleRows()); break;
    case SB_PAGEDOWN: SetTopRow(topRow_ + VisibleRows()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetTopRow(position); break;
    case SB_TOP: SetTopRow(0); break;
    // SetTopRow clamps RowCount() to the start of the last full page.
    case SB_BOTTOM: SetTopRow(RowCount()); break;
    default: break;
  }
}
