// The main window's nine toolbars: the toolbar menu (show, hide, "Align all"), the places kept
// under "ToolbarPos" between sessions.
#include "components/flat_dock.h"
#include "platform/exceptions.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/desktop/system_tray.h"
#include "shell/main_window/main_form.h"
#include "shell/startup/program_start.h"

namespace {

// Shows, hides and arranges nine docked toolbars, and keeps their places under this registry key
// between sessions. Toolbar maps menu-item tags to toolbars, and the menu handlers act through
// that mapping. Loading falls back to the arrangement of "Align all" when the stored entry throws,
// while a failed save is ignored.
const std::string kToolbarPosKey = std::string(kProductKey) + "\\ToolbarPos";
// Must match the cases 0 to 8 in Toolbar: the loops over all toolbars call Toolbar(i) without
// checking for nullptr.
constexpr int kToolbarCount = 9;

}  // namespace

void TMainForm::BindToolbars() {
  Handler("TBClick", &TMainForm::TBClick);
  Handler("ShowAll1Click", &TMainForm::ShowAll1Click);
  Handler("ResetAll1Click", &TMainForm::ResetAll1Click);
  Handler("Toolbars1Click", &TMainForm::Toolbars1Click);
  Handler("ToolbarsPopupPopup", &TMainForm::ToolbarsPopupPopup);
  Field("DockTop", DockTop);
  Field("DockBottom", DockBottom);
  Field("DockLeft", DockLeft);
  Field("DockRight", DockRight);
  Field("TBFile", TBFile);
  Field("TBEdit", TBEdit);
  Field("TBView", TBView);
  Field("TBConvert", TBConvert);
  Field("TBTools", TBTools);
  Field("TBFont", TBFont);
  Field("TBParagraph", TBParagraph);
  Field("TBLanguage", TBLanguage);
  Field("TBHistory", TBHistory);
  Field("ToolbarsPopup", ToolbarsPopup);
  Field("FontTB", FontTB);
  Field("ParagraphTB", ParagraphTB);
  Field("LanguageTB", LanguageTB);
  Field("Toolbars1", Toolbars1);
}

// Tags run in this order, not the order of the fields; any other tag gives nullptr, which callers
// take as an item that names no toolbar.
TFlatToolbar* TMainForm::Toolbar(int number) const {
  switch (number) {
    case 0: return TBFile;
    case 1: return TBEdit;
    case 2: return TBLanguage;
    case 3: return TBFont;
    case 4: return TBParagraph;
    case 5: return TBConvert;
    case 6: return TBTools;
    case 7: return TBHistory;
    case 8: return TBView;
    default: return nullptr;
  }
}

void TMainForm::TBClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  // Tag -1 hides every toolbar but leaves the check marks as they are; ToolbarsPopupPopup sets
  // them again from visibility when the menu next opens.
  if (item->Tag() == -1) {
    for (int i = 0; i < kToolbarCount; ++i) Toolbar(i)->SetVisible(false);
    return;
  }
  TFlatToolbar* bar = Toolbar(item->Tag());
  if (!bar) return;
  // The check mark is flipped first and the visibility copies it, so item and toolbar stay in
  // step.
  item->SetChecked(!item->Checked());
  bar->SetVisible(item->Checked());
}

void TMainForm::ShowAll1Click(TObject*) {
  for (int i = 0; i < kToolbarCount; ++i) {
    TFlatToolbar* bar = Toolbar(i);
    // In the plain view the font, paragraph and language toolbars stay hidden, since there is no
    // formatting for them to give.
    const bool formatting = bar == TBFont || bar == TBParagraph || bar == TBLanguage;
    bar->SetVisible(!formatting || !PlainView());
  }
}

void TMainForm::ResetAll1Click(TObject*) {
  const std::vector<std::vector<TFlatToolbar*>> rows = {{TBFile, TBEdit, TBConvert, TBTools, TBView},
                                                        {TBFont, TBParagraph, TBLanguage}};
  // Both docks lay out once, after all the moves, and are released in reverse order.
  DockTop->BeginUpdate();
  DockBottom->BeginUpdate();
  // Docked first, so that each toolbar has its width along a top row.
  for (const auto& row : rows)
    for (TFlatToolbar* bar : row) bar->SetDockedTo(DockTop);
  TBHistory->SetDockedTo(DockBottom);
  // A toolbar's position is the summed width of the visible toolbars before it in its row. For
  // example, with TBFile visible at 100 and TBEdit hidden, TBConvert goes to 100.
  for (size_t r = 0; r < rows.size(); ++r) {
    int pos = 0;
    for (TFlatToolbar* bar : rows[r]) {
      bar->SetDockRow(int(r));
      bar->SetDockPos(pos);
      if (bar->Visible()) pos += bar->Width();
    }
  }
  TBHistory->SetDockRow(0);
  TBHistory->SetDockPos(0);
  DockBottom->EndUpdate();
  DockTop->EndUpdate();
}

void TMainForm::Toolbars1Click(TObject*) {
  const TPoint cursor = CursorPos();
  ToolbarsPopup->Popup(cursor.X, cursor.Y);
}

void TMainForm::ToolbarsPopupPopup(TObject*) {
  for (int i = 0; i < ToolbarsPopup->Items()->Count(); ++i) {
    TMenuItem* item = ToolbarsPopup->Items()->Items(i);
    // Separator items are left unchecked even when their tag names a toolbar.
    if (TFlatToolbar* bar = Toolbar(item->Tag()); bar && item->Caption() != "-") item->SetChecked(bar->Visible());
  }
}

void TMainForm::LoadToolbars() {
  try {
    LoadToolbarPositionsFromRegistry(*this, kToolbarPosKey);
  } catch (const Exception&) {
    // A damaged entry: the toolbars keep the places the layout gave them.
    ResetAll1Click(this);
  }
}

void TMainForm::SaveToolbars() {
  try {
    SaveToolbarPositionsToRegistry(*this, kToolbarPosKey);
  } catch (const Exception&) {
    // The places are not worth a failed close.
  }
}
