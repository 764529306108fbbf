/*
 * Wires the Character Map window to its controls and does the arithmetic behind them. The
 * constructor binds handlers and fields by name and reads the layout. FormCreate then registers
 * the global, names the blocks, restores the saved placement and picks the block matching the
 * start code. Every cell's code is the spin's start code plus col + columns × row, so start,
 * column count and scroll position must stay in step. applyingBlock_ keeps EditSizeChange and
 * EditFromChange from reacting to values the code sets itself.
 */
#include "tools/char_map_form.h"

#include <cmath>

#include "components/font_combo.h"
#include "components/form_placement.h"
#include "components/spin_edit.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/font_families.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/string_list.h"
#include "tools/char_map.h"
#include "tools/symbol_insert.h"
#include "tools/tool_messages.h"

// Set in FormCreate; the destructor clears it only while it still points at this window.
TFormGenChar* FormGenChar = nullptr;

QM_CLASS_INFO(TFormGenChar, TForm, [](TClassBuilder<TFormGenChar>&) {})

TFormGenChar::TFormGenChar(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TFormGenChar::FormCreate);
  Handler("FormShow", &TFormGenChar::FormShow);
  Handler("FontComboChange", &TFormGenChar::FontComboChange);
  Handler("FontComboValidateFont", &TFormGenChar::FontComboValidateFont);
  Handler("EditSizeChange", &TFormGenChar::EditSizeChange);
  Handler("ComboBox1Change", &TFormGenChar::ComboBox1Change);
  Handler("EditFromChange", &TFormGenChar::EditFromChange);
  Handler("EditPreviewChange", &TFormGenChar::EditPreviewChange);
  Handler("GridDrawCell", &TFormGenChar::GridDrawCell);
  Handler("GridSelectCell", &TFormGenChar::GridSelectCell);
  Handler("GridMouseDown", &TFormGenChar::GridMouseDown);
  Handler("PaintBoxPaint", &TFormGenChar::PaintBoxPaint);
  Handler("BtnAddClick", &TFormGenChar::BtnAddClick);
  Handler("BtnInsertClick", &TFormGenChar::BtnInsertClick);
  Handler("BtnCopyClick", &TFormGenChar::BtnCopyClick);
  Field("FontCombo", FontCombo);
  Field("EditSize", EditSize);
  Field("EditFrom", EditFrom);
  Field("EditPreview", EditPreview);
  Field("ComboBox1", ComboBox1);
  Field("Grid", Grid);
  Field("PaintBox", PaintBox);
  Field("Label1", Label1);
  Field("FormStorage1", FormStorage1);
  applyingBlock_ = true;  // the layout's values are no choice of the user
  ReadForm();
  applyingBlock_ = false;
}

TFormGenChar::~TFormGenChar() {
  if (FormGenChar == this) FormGenChar = nullptr;
}

void TFormGenChar::FormCreate(TObject*) {
  FormGenChar = this;
  NameBlocks();
  // Restoring the placement sets the spins; with the flag up their change handlers do nothing, and
  // ApplySize runs once below.
  applyingBlock_ = true;
  FormStorage1->RestoreFormPlacement();
  applyingBlock_ = false;
  // The block list names where the grid starts (none when it starts elsewhere).
  ComboBox1->SetItemIndex(BlockStartingAt(int(std::lround(EditFrom->Value()))));
  // The column count must be set before ShowSelected computes the selected code.
  ApplySize();
  ShowSelected();
}

void TFormGenChar::FormShow(TObject*) {
  // With no font chosen, the first one listed is taken.
  if (FontCombo->ItemIndex() < 0 && FontCombo->Items()->Count() > 0) FontCombo->SetItemIndex(0);
}

void TFormGenChar::NameBlocks() {
  // Clearing the list drops its selection. The named list has as many blocks in the same order, so
  // the old index still means the same block.
  const int chosen = ComboBox1->ItemIndex();
  ComboBox1->Items()->Clear();
  for (const std::string& caption : NamedBlockCaptions(ToolMessage("CharMapBlocks", "")))
    ComboBox1->Items()->Add(caption);
  ComboBox1->SetItemIndex(chosen);
}

void TFormGenChar::FontComboValidateFont(TObject*, const std::string& font, bool& accept) {
  // The desktop's generic names ("Sans Serif", "Monospace") stand for other families.
  accept = UsedFontFamily(font) == font;
}

std::string TFormGenChar::FontName() const { return FontCombo->FontName(); }

int TFormGenChar::SelectedCode() const {
  // E.g. start 1024, column 3, row 2, 8 columns: 1024 + 3 + 16 = 1043.
  return CellCode(int(std::lround(EditFrom->Value())), Grid->Col(), Grid->Row(), Grid->ColCount());
}

void TFormGenChar::ApplyBlock(int index) {
  // Index -1 (no block chosen) or one past the list is ignored.
  if (index < 0 || index >= int(UnicodeBlockCaptions().size())) return;
  // Keeps EditFromChange from clearing the block index set just above.
  applyingBlock_ = true;
  ComboBox1->SetItemIndex(index);
  EditFrom->SetValue(BlockStart(UnicodeBlockCaptions()[size_t(index)]));
  applyingBlock_ = false;
  // The block's first code has to appear in the top-left cell.
  Grid->SetTopRow(0);
  Grid->Invalidate();
  ShowSelected();
}

void TFormGenChar::ApplySize() {
  const TCharGridShape shape = CharGridForSize(EditSize->AsInteger());
  Grid->SetColCount(shape.Columns);
  Grid->SetDefaultColWidth(shape.CellSize);
  Grid->SetDefaultRowHeight(shape.CellSize);
  // The spin's arrows move by one grid row: with 8 columns, 1024 becomes 1032.
  EditFrom->SetIncrement(shape.Columns);
  Grid->Invalidate();
  ShowSelected();
}

void TFormGenChar::ShowSelected() {
  Label1->SetCaption(CharCodeLabel(SelectedCode()));
  PaintBox->Invalidate();
}

void TFormGenChar::InsertSelected() {
  const int code = SelectedCode();
  // Needs a bound editor; the char16_t cast is exact because IsInsertableChar caps codes at
  // 0xFFFF.
  if (Editor && IsInsertableChar(code)) InsertSymbolInto(*Editor, char16_t(code), FontName());
}

void TFormGenChar::CopySelected() {
  const int code = SelectedCode();
  if (IsInsertableChar(code)) Clipboard()->SetAsUnicodeText(std::u16string(1, char16_t(code)));
}

void TFormGenChar::AddSelected() {
  const int code = SelectedCode();
  if (OnAddSymbol && IsInsertableChar(code)) OnAddSymbol(code, FontName());
}

void TFormGenChar::FontComboChange(TObject*) {
  Grid->Invalidate();
  PaintBox->Invalidate();
}

void TFormGenChar::EditSizeChange(TObject*) {
  if (!applyingBlock_) ApplySize();
}

void TFormGenChar::ComboBox1Change(TObject*) { ApplyBlock(ComboBox1->ItemIndex()); }

void TFormGenChar::EditFromChange(TObject*) {
  if (applyingBlock_) return;
  // The block list no longer tells where the grid starts; the grid shows the code typed from
  // its top, wherever it was scrolled.
  ComboBox1->SetItemIndex(-1);
  Grid->SetTopRow(0);
  Grid->Invalidate();
  ShowSelected();
}

void TFormGenChar::EditPreviewChange(TObject*) { PaintBox->Invalidate(); }

void TFormGenChar::GridDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  // Cells whose code cannot be inserted stay blank; the others use the grid's font size from
  // EditSize.
  const int code = CellCode(int(std::lround(EditFrom->Value())), col, row, Grid->ColCount());
  if (!IsInsertableChar(code)) return;
  TCanvas& canvas = *Grid->Canvas();
  canvas.Font()->SetName(FontName());
  canvas.Font()->SetSize(EditSize->AsInteger());
  TRect r = rect;
  canvas.DrawTextW(std::u16string(1, char16_t(code)), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TFormGenChar::GridSelectCell(TObject*, int col, int row, bool&) {
  // Labels the cell being selected from the handler's arguments rather than through SelectedCode.
  Label1->SetCaption(CharCodeLabel(CellCode(int(std::lround(EditFrom->Value())), col, row, Grid->ColCount())));
  PaintBox->Invalidate();
}

void TFormGenChar::GridMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int) {
  if (button != mbLeft) return;
  ShowSelected();
  // A double click or Ctrl with the left button inserts at once.
  if (shift & (ssDouble | ssCtrl)) InsertSelected();
}

void TFormGenChar::PaintBoxPaint(TObject*) {
  const int code = SelectedCode();
  if (!IsInsertableChar(code)) return;
  TCanvas& canvas = *PaintBox->Canvas();
  canvas.Font()->SetName(FontName());
  // The preview uses its own size, EditPreview, centred in the whole box.
  canvas.Font()->SetSize(EditPreview->AsInteger());
  TRect r{0, 0, PaintBox->Width(), PaintBox->Height()};
  canvas.DrawTextW(std::u16string(1, char16_t(code)), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TFormGenChar::BtnAddClick(TObject*) { AddSelected(); }
void TFormGenChar::BtnInsertClick(TObject*) { InsertSelected(); }
void TFormGenChar::BtnCopyClick(TObject*) { CopySelected(); }
