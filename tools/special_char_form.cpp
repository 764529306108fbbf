/*
 * Keeps the symbol list as text lines in symbols_ and shows it in a grid whose cells map row by
 * row to line indexes through CellLine. Each change to the list calls LayoutGrid, which resizes
 * the grid, repaints it and refreshes the shortcut label for the selected cell. Grid keys, double
 * clicks and menu items insert the selected symbol into Editor and hide the window, delete it, or
 * give it a shortcut. FindHotKey lets other code turn a key press into a symbol. SpecialCharForm
 * points at the form from FormCreate until that form is destroyed.
 */
#include "tools/special_char_form.h"

#include <algorithm>

#include "components/form_placement.h"
#include "platform/files.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "tools/symbol_insert.h"
#include "tools/symbol_list.h"

TSpecialCharForm* SpecialCharForm = nullptr;

QM_CLASS_INFO(TSpecialCharForm, TForm, [](TClassBuilder<TSpecialCharForm>&) {})

TSpecialCharForm::TSpecialCharForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TSpecialCharForm::FormCreate);
  Handler("FormResize", &TSpecialCharForm::FormResize);
  Handler("GridDrawCell", &TSpecialCharForm::GridDrawCell);
  Handler("GridSelectCell", &TSpecialCharForm::GridSelectCell);
  Handler("GridKeyDown", &TSpecialCharForm::GridKeyDown);
  Handler("GridMouseDown", &TSpecialCharForm::GridMouseDown);
  Handler("PopupMenu1Popup", &TSpecialCharForm::PopupMenu1Popup);
  Handler("InsertClick", &TSpecialCharForm::InsertClick);
  Handler("InsertFontClick", &TSpecialCharForm::InsertFontClick);
  Handler("AddClick", &TSpecialCharForm::AddClick);
  Handler("DeleteClick", &TSpecialCharForm::DeleteClick);
  Handler("ClearAllClick", &TSpecialCharForm::ClearAllClick);
  Handler("LoadDefaultsClick", &TSpecialCharForm::LoadDefaultsClick);
  Handler("MoreClick", &TSpecialCharForm::MoreClick);
  Field("Grid", Grid);
  Field("LabelKey", LabelKey);
  Field("PopupMenu1", PopupMenu1);
  Field("InsertItem", InsertItem);
  Field("InsertFontItem", InsertFontItem);
  Field("DeleteItem", DeleteItem);
  Field("FormStorage1", FormStorage1);
  ReadForm();
}

TSpecialCharForm::~TSpecialCharForm() {
  if (SpecialCharForm == this) SpecialCharForm = nullptr;
}

void TSpecialCharForm::FormCreate(TObject*) {
  SpecialCharForm = this;
  LoadSymbols();
}

void TSpecialCharForm::LoadSymbols() {
  // LoadSymbolLines falls back to the defaults when the file cannot be read.
  symbols_ = LoadSymbolLines(ProgramFolder() + "symbols.dat");
  LayoutGrid();
}

void TSpecialCharForm::AddSymbol(int code, const std::string& fontName) {
  // The code is written in decimal, and the new line has no shortcut.
  symbols_.push_back(std::to_string(code) + "=" + fontName);
  LayoutGrid();
}

bool TSpecialCharForm::FindHotKey(uint16_t key, TShiftState shift, char16_t& code, std::string& fontName) const {
  // FindSymbolHotKey only returns lines that parse, so entry holds a value here.
  const int line = FindSymbolHotKey(symbols_, key, shift);
  if (line < 0) return false;
  const auto entry = ParseSymbolLine(symbols_[size_t(line)]);
  code = entry->Code;
  fontName = entry->Font;
  return true;
}

void TSpecialCharForm::InsertSymbol(char16_t code, const std::string& fontName) {
  // With no editor, or a zero code, nothing is inserted.
  if (Editor && code != 0) InsertSymbolInto(*Editor, code, fontName);
}

int TSpecialCharForm::CellLine(int col, int row) const {
  const int line = row * Grid->ColCount() + col;
  return col >= 0 && row >= 0 && line < int(symbols_.size()) ? line : -1;
}

int TSpecialCharForm::SelectedLine() const { return CellLine(Grid->Col(), Grid->Row()); }

void TSpecialCharForm::InsertSelected(bool editorFont) {
  const int line = SelectedLine();
  // An empty cell or a line that does not parse inserts nothing and leaves the window open.
  const auto entry = line < 0 ? std::nullopt : ParseSymbolLine(symbols_[size_t(line)]);
  if (!entry) return;
  // An empty font name makes InsertSymbolInto leave the editor's own font on the character.
  InsertSymbol(entry->Code, editorFont ? std::string() : entry->Font);
  Hide();
}

void TSpecialCharForm::LayoutGrid() {
  // A 300-pixel-wide window gives 300/25-1 = 11 columns.
  const int columns = SymbolGridColumns(Width());
  Grid->SetColCount(columns);
  // The grid always has at least 256/columns rows, even for a short list.
  Grid->SetRowCount(SymbolGridRows(columns, int(symbols_.size())));
  Grid->Invalidate();
  ShowSelected();
}

void TSpecialCharForm::FormResize(TObject*) {
  // Grid is null until it is bound, so a resize before that does nothing.
  if (Grid) LayoutGrid();
}

void TSpecialCharForm::GridDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  const int line = CellLine(col, row);
  const auto entry = line < 0 ? std::nullopt : ParseSymbolLine(symbols_[size_t(line)]);
  if (!entry) return;
  TCanvas& canvas = *Grid->Canvas();
  canvas.Font()->SetName(entry->Font);
  // Every glyph is drawn at size 16 in its entry's own font.
  canvas.Font()->SetSize(16);
  TRect r = rect;
  // DT_NOPREFIX draws '&' as itself rather than as an accelerator mark.
  canvas.DrawTextW(std::u16string(1, entry->Code), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TSpecialCharForm::GridSelectCell(TObject*, int col, int row, bool&) { ShowCell(col, row); }

void TSpecialCharForm::ShowSelected() { ShowCell(Grid->Col(), Grid->Row()); }

void TSpecialCharForm::ShowCell(int col, int row) {
  const int line = CellLine(col, row);
  const auto entry = line < 0 ? std::nullopt : ParseSymbolLine(symbols_[size_t(line)]);
  LabelKey->SetCaption(entry ? entry->Shortcut : std::string());
}

void TSpecialCharForm::GridKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  // Only Shift, Ctrl and Alt count; other state bits are masked away.
  const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
  // Enter inserts in the symbol's font and Ctrl+Enter in the editor's font. Setting key to 0 keeps
  // the grid from handling the key as well.
  if (key == VK_RETURN && (mods == 0 || mods == ssCtrl)) {
    key = 0;
    InsertSelected(mods == ssCtrl);
    return;
  }
  // Ctrl+Del removes the selected symbol, as the Delete menu item does.
  if (key == VK_DELETE && mods == ssCtrl) {
    key = 0;
    DeleteClick(nullptr);
    return;
  }
  const int line = SelectedLine();
  // Any other key that SymbolShortcutText accepts becomes the selected symbol's shortcut,
  // replacing the old one; Ctrl+Alt+C turns "169=Arial" into "169=Arial///Ctrl+Alt+C". Another
  // symbol with the same shortcut is not checked for, and FindSymbolHotKey takes the first match.
  const std::string text = SymbolShortcutText(key, shift);
  if (line < 0 || text.empty()) return;
  symbols_[size_t(line)] = WithShortcut(symbols_[size_t(line)], text);
  key = 0;
  ShowSelected();
}

void TSpecialCharForm::GridMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int) {
  // A double left click inserts, in the editor's font when Ctrl is held; any other press only
  // refreshes the label.
  if (button == mbLeft && (shift & ssDouble)) InsertSelected((shift & ssCtrl) != 0);
  else ShowSelected();
}

void TSpecialCharForm::PopupMenu1Popup(TObject*) {
  // The menu items work only on a cell that holds a line.
  const bool symbol = SelectedLine() >= 0;
  InsertItem->SetEnabled(symbol);
  InsertFontItem->SetEnabled(symbol);
  DeleteItem->SetEnabled(symbol);
}

void TSpecialCharForm::InsertClick(TObject*) { InsertSelected(false); }
void TSpecialCharForm::InsertFontClick(TObject*) { InsertSelected(true); }

void TSpecialCharForm::AddClick(TObject*) {
  if (OnShowCharMap) OnShowCharMap(this);
}

void TSpecialCharForm::DeleteClick(TObject*) {
  const int line = SelectedLine();
  if (line < 0) return;
  // Symbols after the deleted one move back one cell.
  symbols_.erase(symbols_.begin() + line);
  LayoutGrid();
}

void TSpecialCharForm::ClearAllClick(TObject*) {
  symbols_.clear();
  LayoutGrid();
}

void TSpecialCharForm::LoadDefaultsClick(TObject*) {
  symbols_ = DefaultSymbolLines();
  LayoutGrid();
}

// Behaves exactly like Add.
void TSpecialCharForm::MoreClick(TObject* sender) { AddClick(sender); }
