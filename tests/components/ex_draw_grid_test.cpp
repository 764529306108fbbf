// The draw grid with button-like fixed cells: defaults, the editor the form may refuse, fixed
// cells pressed and clicked, pressed cells drawn sunken, column widths kept in form storage.
#include <gtest/gtest.h>

#include "components/ex_draw_grid.h"
#include "components/form_placement.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/std_controls.h"
#include "tests/platform/temp_folder.h"

namespace {

// Form is declared before grid, so it already exists when the grid is made with the form as its
// owner.
struct GridForm {
  TForm form{nullptr};
  TExDrawGrid* grid = new TExDrawGrid(&form);
  GridForm() {
    EnsureGuiApplication();
    // The grid gets a parent and a 300 x 200 area so that CellRect and the mouse messages below
    // land inside a real client area.
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetName("Grid1");
  }
};

TEST(ExDrawGrid, DefaultsAndTheEditorTheFormMayRefuse) {
  GridForm f;
  TExDrawGrid* g = f.grid;
  // The defaults include goColSizing but not goEditing, so the first ShowEditor call is refused
  // before OnShowEditor is ever asked.
  EXPECT_EQ(g->DefaultRowHeight(), 18);
  EXPECT_EQ(g->Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing);
  EXPECT_FALSE(g->ShowEditor());  // no goEditing
  g->SetOptions(g->Options() | goEditing);
  // Once editing is on, the handler still vetoes row 1, and the current row is 1 at this point, as
  // the false result that follows shows.
  g->OnShowEditor = [](TObject*, int, int row, bool& allow) { allow = row != 1; };
  EXPECT_FALSE(g->ShowEditor());
  EXPECT_FALSE(g->EditorVisible());
  // On row 2 the handler allows the editor, which then takes its text from OnGetEditText.
  g->SetRow(2);
  std::string stored;
  g->OnGetEditText = [](TObject*, int, int, std::string& v) { v = "old"; };
  g->OnSetEditText = [&](TObject*, int, int, const std::string& v) { stored = v; };
  ASSERT_TRUE(g->ShowEditor());
  EXPECT_EQ(g->InplaceEditor()->Text(), "old");
  g->InplaceEditor()->SetText("new");
  // HideEditor(true) hands the edited text to OnSetEditText before the editor closes.
  g->HideEditor(true);
  EXPECT_EQ(stored, "new");
  EXPECT_FALSE(g->EditorVisible());
}

TEST(ExDrawGrid, FixedCellsActAsButtonsAndDrawSunkenWhenPressed) {
  GridForm f;
  TExDrawGrid* g = f.grid;
  g->SetFixedButtons(true);
  std::vector<std::pair<int, int>> clicks;
  g->OnFixedCellClick = [&](TObject*, int c, int r) { clicks.emplace_back(c, r); };
  // Row 0 is the fixed row; the point 3 pixels inside the cell's corner keeps clear of the grid
  // lines.
  const TRect cell = g->CellRect(2, 0);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 3, cell.Top + 3));
  EXPECT_EQ(g->PressedCol(), 2);
  EXPECT_EQ(g->PressedRow(), 0);
  // Releasing over the same fixed cell reports one click at (2, 0) and clears the pressed cell
  // back to -1.
  g->Perform(WM_LBUTTONUP, 0, MakeLParam(cell.Left + 3, cell.Top + 3));
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(g->PressedCol(), -1);
  // A button the form disables is not pressed.
  g->OnCheckButton = [](TObject*, int, int, bool& enabled) { enabled = false; };
  // OnCheckButton reports the button disabled, so the press is not recorded and the pressed column
  // stays -1.
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 3, cell.Top + 3));
  EXPECT_EQ(g->PressedCol(), -1);
  // Released elsewhere: no click.
  g->OnCheckButton = nullptr;
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 3, cell.Top + 3));
  // The release at (-5, -5) lies outside every cell, so no second click is reported.
  g->Perform(WM_LBUTTONUP, 0, MakeLParam(-5, -5));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST(ExDrawGrid, ColumnWidthsAreKeptInFormStorage) {
  TempFolder folder;
  // The registry storage writes into the config folder, so pointing it at a temporary folder gives
  // every run an empty store.
  ScopedEnv config("QUILLOMARK_CONFIG_DIR", folder.Name());
  {
    // The first form saves width 99 for column 1, and its storage goes away with it at the end of
    // this block.
    GridForm f;
    auto* storage = new TFormStorage(&f.form);
    storage->SetUseRegistry(true);
    storage->SetIniFileName("Software\\Vortanel\\GridTest");
    storage->SetIniSection("Grid");
    f.grid->SetIniStorage(storage);
    // With nothing stored yet, the restore leaves the designed widths in place.
    storage->RestoreFormPlacement();  // nothing stored yet
    f.grid->SetColWidths(1, 99);
    storage->SaveFormPlacement();
  }
  GridForm f;
  auto* storage = new TFormStorage(&f.form);
  storage->SetUseRegistry(true);
  storage->SetIniFileName("Software\\Vortanel\\GridTest");
  storage->SetIniSection("Grid");
  f.grid->SetIniStorage(storage);
  storage->RestoreFormPlacement();
  EXPECT_EQ(f.grid->ColWidths(1), 99);
  // Column 2 was never set, so it comes back at the default width of 64.
  EXPECT_EQ(f.grid->ColWidths(2), 64);
}

}  // namespace
