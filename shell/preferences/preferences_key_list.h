// THotKeyList: the key list of the preferences window. One row per global action with a check
// box (the hot key is enabled), the key text and the action's name, under two column headers
// ("Key", "Action") that the interface language translates through its "Columns" section.
// The Association page lists its file types the same way (type, checked, description).
// The rows scroll under the headers. A click selects a row; a click on its check box, or Space,
// switches it; the arrow and page keys move the selection and keep it in view; the wheel
// scrolls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/collection.h"
#include "platform/gui/controls/scrolling_control.h"
#include "platform/gui/forms/shown_texts.h"
#include "shell/preferences/preferences_hotkeys.h"

// A column header of the list.
class THotKeyColumn : public TCollectionItem {
  QM_CLASS(THotKeyColumn, TCollectionItem)
public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int Width() const { return width_; }
  void SetWidth(int width);

private:
  std::string caption_;
  int width_ = 120;
};

class THotKeyList : public TScrollingControl, public IShownItems {
  QM_CLASS(THotKeyList, TScrollingControl)
public:
  explicit THotKeyList(TComponent* owner);
  ~THotKeyList() override;

  TOwnedCollection<THotKeyColumn>* Columns() const { return columns_.get(); }

  // The rows: key text and enabled state, and the action name shown beside them.
  int RowCount() const { return int(rows_.size()); }
  const THotKeyRow& Row(int index) const { return rows_.at(size_t(index)).Key; }
  void SetRow(int index, const THotKeyRow& row);
  const std::string& ActionName(int index) const { return rows_.at(size_t(index)).Action; }
  void SetActionName(int index, const std::string& name);
  // Replaces every row; the selection is kept when the row still exists.
  void SetRows(const std::vector<THotKeyRow>& rows, const std::vector<std::string>& actions);
  std::vector<THotKeyRow> Rows() const;

  // The selected row, -1 for none; selecting scrolls the row into view.
  int Selected() const { return selected_; }
  void SetSelected(int index);
  // The first row in view.
  int TopRow() const { return topRow_; }

  // The column captions and the rows' second column, each against its column's width.
  std::vector<TShownText> ShownItems() override;

protected:
  void Paint() override;
  void PaintStrip(TCanvas& canvas, const TRect& r) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
  void ScrollRequest(bool vertical, int code, int position) override;
  void ClientResized() override;

private:
  struct TListRow {
    THotKeyRow Key;
    std::string Action;
  };
  int RowHeight();
  int HeaderHeight() { return RowHeight() + 2; }
  // Rows that fit the client area whole (at least one).
  int VisibleRows();
  void SetTopRow(int row);
  // The strip's height and the scroll bar, after a change of rows or size.
  void UpdateLayout();
  // The row under a client point, -1 for none.
  int RowAt(int y);
  TRect CheckBoxRect(int row);
  // The right edge of each column; the last column reaches `right`.
  std::vector<int> ColumnEdges(int right) const;

  std::unique_ptr<TOwnedCollection<THotKeyColumn>> columns_;
  std::vector<TListRow> rows_;
  int selected_ = -1;
  int topRow_ = 0;
  int wheelRest_ = 0;
};
