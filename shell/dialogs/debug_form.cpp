/*
 * Shows one word's rule matching in a modal window and lets the engine's wait end through the
 * Continue flag. ShowRuleDebug keeps its own copy of the segments, and the grid's draw handler
 * reads that copy cell by cell through CellText.
 */
#include "shell/dialogs/debug_form.h"

#include <algorithm>

#include "components/adv_splitter.h"
#include "platform/gui/controls/grids.h"
#include "platform/gui/graphics.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/main_window/status_bar_text.h"
#include "tools/tool_messages.h"

QM_CLASS_INFO(TDebugForm, TForm, [](TClassBuilder<TDebugForm>&) {})

TDebugForm::TDebugForm(TComponent* owner) : TForm(owner) {
  Handler("BtnContinueClick", &TDebugForm::BtnContinueClick);
  Field("Splitter", Splitter);
  Field("List", List);
  Field("Grid", Grid);
  Field("Status", Status);
  Field("BtnContinue", BtnContinue);
  ReadForm();
  Grid->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
    // Each cell is drawn with a two-pixel inset from the copy held in columns_.
    Grid->Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, CellText(col, row));
  };
}

void TDebugForm::ShowRuleDebug(const std::vector<std::vector<std::string>>& Segments,
                               const std::vector<std::string>& Variants, const std::string& Caption) {
  columns_ = Segments;
  // The grid gets at least ten rows, more when a segment has more entries, and at least one column
  // even when there are no segments.
  size_t rows = 10;
  for (const auto& column : columns_) rows = std::max(rows, column.size());
  Grid->SetColCount(std::max<int>(1, int(columns_.size())));
  Grid->SetRowCount(int(rows));
  Grid->Invalidate();
  List->Clear();
  for (const std::string& variant : Variants) List->Items()->Add(variant);
  SetCaption(Caption);
  Status->SetCaption(FillNumbers(ToolMessage("DebugVariants", "Variants: %d;"), {int(Variants.size())}));
  // Blocks until the window is closed.
  ShowModal();
}

std::string TDebugForm::CellText(int Col, int Row) const {
  // Columns may differ in length; cells past a column's end stay empty.
  if (Col < 0 || Row < 0 || Col >= int(columns_.size()) || Row >= int(columns_[size_t(Col)].size())) return {};
  return columns_[size_t(Col)][size_t(Row)];
}

// Only sets the flag; the window stays open.
void TDebugForm::BtnContinueClick(TObject*) { continue_ = true; }
