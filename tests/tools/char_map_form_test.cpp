// The character map driven as the user drives it: blocks, sizes, the selected code, inserting,
// copying and adding to the special symbols, and its own settings section.
#include <gtest/gtest.h>

#include "components/font_combo.h"
#include "components/form_placement.h"
#include "components/spin_edit.h"
#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "tests/tools/editor_tool_fixture.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"
#include "textcore/win_registry.h"
#include "tools/char_map_form.h"
#include "tools/special_char_form.h"

namespace {

class CharMapFormTest : public EditorToolTest<TFormGenChar> {
protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    Make();
  }
};

TEST_F(CharMapFormTest, BlocksSizesAndTheSelectedCode) {
  EXPECT_EQ(form->Caption(), "Character Map");
  EXPECT_EQ(form->ComboBox1->Items()->Count(), 22);
  form->ComboBox1->SetItemIndex(5);
  form->ComboBox1->OnChange(form->ComboBox1);
  EXPECT_EQ(form->EditFrom->Value(), 1024);
  EXPECT_EQ(form->ComboBox1->ItemIndex(), 5);
  form->EditSize->SetValue(8);  // 16 columns
  Select(3, 2);
  EXPECT_EQ(form->SelectedCode(), 1059);
  form->Grid->OnMouseDown(form->Grid, mbLeft, 0, 0, 0);
  EXPECT_EQ(form->Label1->Caption(), "1059 (#423)");

  form->EditSize->SetValue(24);
  EXPECT_EQ(form->Grid->ColCount(), 8);
  EXPECT_EQ(form->Grid->DefaultColWidth(), 48);
  EXPECT_EQ(form->EditFrom->Increment(), 8);
  EXPECT_EQ(form->SelectedCode(), 1024 + 3 + 8 * 2);

  // A code typed by hand leaves no block chosen rather than naming a wrong one, and the grid,
  // scrolled down before, shows that code from its top.
  form->Grid->SetTopRow(5);
  form->EditFrom->SetValue(2000);
  EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
  EXPECT_EQ(form->Grid->TopRow(), 0);
}

TEST_F(CharMapFormTest, InsertCopyAndAdd) {
  std::vector<std::pair<int, std::string>> added;  // what the special symbols are given
  form->OnAddSymbol = [&added](int code, const std::string& fontName) { added.emplace_back(code, fontName); };
  form->FontCombo->SetFontName("DejaVu Sans");
  const std::string font = form->FontCombo->FontName();
  form->ApplyBlock(5);
  Select(1, 0);
  form->InsertSelected();
  EXPECT_EQ(editor->GetTextW(), u"Ё");
  editor->SetSelStart(0);
  editor->SetSelLength(1);
  EXPECT_EQ(editor->SelAttributes()->Name(), font);
  form->CopySelected();
  EXPECT_EQ(Clipboard()->AsUnicodeText(), u"Ё");
  form->AddSelected();
  EXPECT_EQ(added, (std::vector<std::pair<int, std::string>>{{1025, font}}));

  // Control codes are never inserted.
  form->ApplyBlock(0);
  Select(0, 0);
  editor->SetTextW(u"");
  form->InsertSelected();
  EXPECT_EQ(editor->GetTextW(), u"");
  form->AddSelected();
  EXPECT_EQ(added.size(), 1u);
}

TEST_F(CharMapFormTest, SettingsLiveInTheirOwnSection) {
  form->EditFrom->SetValue(8192);
  form->EditPreview->SetValue(100);
  form->FormStorage1->SaveFormPlacement();
  TWinRegistry registry("Software\\Vortanel\\Quillomark");
  EXPECT_EQ(registry.ReadString("CharGen", "EditFrom_Value", ""), "8192");
  TComponent::Free(form);
  form = new TFormGenChar(Application);
  EXPECT_EQ(form->EditFrom->Value(), 8192);
  EXPECT_EQ(form->EditPreview->Value(), 100);
  // The block list names the block the grid starts at, and none for a code typed by hand.
  EXPECT_EQ(form->ComboBox1->Text(), "General Punctuation (8192-8303)");
  form->EditFrom->SetValue(2000);
  form->FormStorage1->SaveFormPlacement();
  TComponent::Free(form);
  form = new TFormGenChar(Application);
  EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
}

// A plain text has one font: a character inserted there leaves it as it was.
TEST_F(CharMapFormTest, InsertIntoPlainTextKeepsItsFont) {
  editor->SetPlainText(true);
  editor->SetTextW(u"ab");
  editor->SelectAll();
  const std::string before = editor->SelAttributes()->Name();
  form->FontCombo->SetFontName("DejaVu Serif");
  ASSERT_NE(form->FontCombo->FontName(), before);
  form->ApplyBlock(5);
  Select(1, 0);
  editor->SetSelStart(1);
  form->InsertSelected();
  EXPECT_EQ(editor->GetTextW(), u"a\u0401b");
  editor->SelectAll();
  EXPECT_EQ(editor->SelAttributes()->Name(), before);
}

// The grid grows with the window and the buttons keep to its right edge; the window keeps the
// room they need.
TEST_F(CharMapFormTest, TheLayoutFollowsTheWindowsSize) {
  const int gridRight = form->ClientWidth() - form->Grid->Left() - form->Grid->Width();
  auto* copy = dynamic_cast<TControl*>(form->FindComponent("BtnCopy"));
  ASSERT_NE(copy, nullptr);
  const int buttonRight = form->ClientWidth() - copy->Left();
  const int designedWidth = form->ClientWidth();
  form->SetBounds(form->Left(), form->Top(), form->Width() + 200, form->Height() + 100);
  EXPECT_EQ(form->ClientWidth() - form->Grid->Left() - form->Grid->Width(), gridRight);
  for (const char* name : {"BtnAdd", "BtnInsert", "BtnCopy"}) {
    auto* button = dynamic_cast<TControl*>(form->FindComponent(name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(form->ClientWidth() - button->Left(), buttonRight) << name;
  }
  EXPECT_EQ(form->FormStorage1->MinMaxInfo()->MinTrackWidth, designedWidth);
  EXPECT_LE(copy->Top() + copy->Height(), form->FormStorage1->MinMaxInfo()->MinTrackHeight);
}

// The font list offers installed families only, not the desktop's generic names for them.
TEST_F(CharMapFormTest, TheFontListOffersNoGenericNames) {
  ASSERT_GT(form->FontCombo->Items()->Count(), 0);
  for (int i = 0; i < form->FontCombo->Items()->Count(); ++i) {
    const std::string name = form->FontCombo->Items()->Strings(i);
    for (const char* generic : {"Sans Serif", "Serif", "Monospace"}) EXPECT_NE(name, generic);
  }
}

}  // namespace
