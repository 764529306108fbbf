// The paragraph-style drop-down window on the main window's editor: its panels under the
// buttons, each change applied at once, the text read back on show, the remembered choices.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/toolbar_controls.h"
#include "components/spin_edit.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/editing/formatting.h"
#include "shell/main_window/main_form.h"
#include "shell/dialogs/num_style_form.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

namespace {

// StyleForNumbering turns a paragraph's numbering code and stored start into a list index and the
// start shown. For letters the stored start is a character code, shown counted from the style's
// first letter. For example, 1074 shows as 3 because the numbering test below stores 1072 for a
// start of 1 (1074 − 1072 + 1 = 3).
TEST(Formatting, NumberingShownAsStyleAndStart) {
  struct Case {
    int numbering, start, index, shownStart;
  };
  const Case cases[] = {
      {2, 1, 0, 1}, {6, 4, 4, 4}, {2, 0, 0, 0},
      {7, 1074, 5, 3},  // в: "а, б, в" from 3
      {7, 1040, 6, 1},  // А
      {7, 65, 6, 1},    // a sequence of other characters
  };
  for (const Case& c : cases) {
    const TNumberingStyle style = StyleForNumbering(c.numbering, c.start);
    EXPECT_EQ(style.Index, c.index) << c.numbering << " " << c.start;
    EXPECT_EQ(style.Start, c.shownStart) << c.numbering << " " << c.start;
  }
  // Going the other way, NumberingForStyle keeps 0 as a start.
  EXPECT_EQ(NumberingForStyle(0, 0).Start, 0) << "numbers may start at 0";
}

// The text has two paragraphs, "first paragraph" and "second", split by \r, so position 17 falls
// in the second. NumStyleForm is pointed at the drop window so the main form's buttons use this
// instance. TearDown frees the drop window before the main form.
class NumStyleTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGuiApplication();
    main = new TMainForm(Application);
    drop = new TNumStyleForm(Application);
    NumStyleForm = drop;
    main->Editor->SetTextW(u"first paragraph\rsecond");
    Select(0, 5);
  }
  void TearDown() override {
    TComponent::Free(drop);
    TComponent::Free(main);
  }
  void Select(int start, int length) {
    main->Editor->SetSelStart(start);
    main->Editor->SetSelLength(length);
  }
  // The user picks an item of a list.
  static void Choose(TComboBox* combo, int index) {
    combo->SetItemIndex(index);
    // OnChange is run explicitly so the window applies the pick as it would a user's.
    combo->OnChange(combo);
  }
  // The editor is set before ShowPanel, which reads the paragraph and the selection from it.
  void Drop(int panel) {
    drop->Editor = main->Editor;
    drop->ShowPanel(panel);
  }
  TParaAttributesW& Para() { return *main->Editor->Paragraph(); }
  TTextAttributesW& Sel() { return *main->Editor->SelAttributes(); }
  TMainForm* main = nullptr;
  TNumStyleForm* drop = nullptr;
};

TEST_F(NumStyleTest, ButtonsDropTheirPanelUnderThemselves) {
  // The window reaches past the 800-pixel test screen, so a drop under a button may need pulling
  // left.
  main->SetBounds(120, 90, 700, 500);  // its right part beyond the test screen's edge (800)
  main->Show();
  struct Case {
    const char* button;
    TPanel* panel;
    const char* caption;
  };
  const Case cases[] = {
      {"BtnNumStyle", drop->PanelNum, "Numbering"},  // tag 1
      {"BtnLineSpace", drop->PanelLine, "Line spacing"},
      {"UnderStyleBtn", drop->PanelUnder, "Underline"},
  };
  auto button = [&](const char* name) { return dynamic_cast<TGlyphButton*>(main->FindComponent(name)); };
  for (const Case& c : cases) {
    ASSERT_NE(button(c.button), nullptr) << c.button;
    button(c.button)->Press();
    const TPoint corner = button(c.button)->ClientToScreen({0, 0});
    EXPECT_TRUE(drop->Visible()) << c.caption;
    // The drop keeps its left edge under the button unless it would cross the work area's right
    // edge. In that case it is shifted left to end at that edge.
    EXPECT_EQ(drop->Left(), std::min(corner.X, Screen->WorkAreaRect().Right - drop->Width())) << c.caption;
    // Its top is 27 pixels below the button's top-left corner.
    EXPECT_EQ(drop->Top(), corner.Y + 27) << c.caption;
    EXPECT_EQ(drop->Caption(), c.caption);
    EXPECT_EQ(drop->Editor, main->Editor);
    // Only the pressed button's panel shows, and the window's client width fits that panel.
    for (TPanel* panel : {drop->PanelNum, drop->PanelLine, drop->PanelUnder})
      EXPECT_EQ(panel->Visible(), panel == c.panel) << c.caption << " " << panel->Name();
    EXPECT_EQ(drop->ClientWidth(), c.panel->Width()) << c.caption;
    drop->Hide();
  }
  // While the main form is busy, the numbering button's handler shows nothing.
  main->SetBusy(true);
  main->BtnNumStyleClick(button("BtnNumStyle"));
  main->SetBusy(false);
  EXPECT_FALSE(drop->Visible()) << "not while an operation runs";
}

TEST_F(NumStyleTest, NumberingChangesApplyToTheNumberedParagraphAtOnce) {
  // Numbering 2 with start 1 makes the first paragraph numbered before the panel reads it.
  Para().SetNumbering(2);
  Para().SetNumberingStart(1);
  Drop(0);
  Choose(drop->NumStyle, 5);  // а, б, в
  EXPECT_EQ(Para().Numbering(), 7);
  // For letters the stored start is a character code: index 5 from start 1 stores 1072, and a
  // shown start of 3 stores 1074.
  EXPECT_EQ(Para().NumberingStart(), 1072);
  drop->NumStart->SetValue(3);
  EXPECT_EQ(Para().NumberingStart(), 1074) << "в, г, д";
  Choose(drop->NumFollow, 2);
  EXPECT_EQ(Para().NumberingStyle(), 2);
  // Switching to Roman numerals converts the start back to the shown number 3 rather than keeping
  // the code 1074.
  Choose(drop->NumStyle, 4);  // I, II, III: the letters' start does not stay behind
  EXPECT_EQ(Para().Numbering(), 6);
  EXPECT_EQ(Para().NumberingStart(), 3);
  drop->NumStart->SetValue(7);
  EXPECT_EQ(Para().NumberingStart(), 7);
  // The caret moves into the second paragraph, which never got numbering.
  Select(17, 0);
  EXPECT_EQ(Para().Numbering(), 0) << "the other paragraph keeps none";
}

TEST_F(NumStyleTest, WithoutNumberingTheChoicesAreRememberedForTheNumbersButton) {
  // With no numbering the panel shows the first style and start 1.
  Drop(0);
  EXPECT_EQ(drop->NumStyle->ItemIndex(), 0);
  EXPECT_EQ(drop->NumStart->AsInteger(), 1);
  Choose(drop->NumStyle, 6);  // А, Б, В
  drop->NumStart->SetValue(2);
  Choose(drop->NumFollow, 1);
  // The choices only wait for the numbers button.
  EXPECT_EQ(Para().Numbering(), 0) << "nothing changes in the text";
  EXPECT_EQ(Para().NumberingStyle(), 0);
  drop->Hide();

  // The button applies the remembered choices. Style 6 from start 2 stores 1041, one past the 1040
  // that starts that style in the first test.
  main->NumbersButton->Press();
  EXPECT_EQ(Para().Numbering(), 7);
  EXPECT_EQ(Para().NumberingStart(), 1041) << "Б";
  EXPECT_EQ(Para().NumberingStyle(), 1);

  // Another paragraph without numbering shows the remembered choices.
  Select(17, 0);
  // A remembered start set directly appears in the spin box on the next drop.
  drop->Remembered.NumStart = 4;
  Drop(0);
  EXPECT_EQ(drop->NumStyle->ItemIndex(), 6);
  EXPECT_EQ(drop->NumFollow->ItemIndex(), 1);
  EXPECT_EQ(drop->NumStart->AsInteger(), 4);
}

TEST_F(NumStyleTest, ShowReadsTheParagraphAndTheSelection) {
  Para().SetNumbering(7);
  Para().SetNumberingStart(1074);
  Para().SetNumberingStyle(2);
  Para().SetLineSpacing(4, 18);
  Sel().SetUnderlineType(8);  // wave
  // Panel 1 is shown, yet every control on all three panels is filled from the text.
  Drop(1);
  // Code 1074 reads back as index 5 and shown start 3, the reverse of the numbering test.
  EXPECT_EQ(drop->NumStyle->ItemIndex(), 5);
  EXPECT_EQ(drop->NumStart->AsInteger(), 3);
  EXPECT_EQ(drop->NumFollow->ItemIndex(), 2);
  EXPECT_EQ(drop->LineRule->ItemIndex(), 4);
  EXPECT_TRUE(drop->LineSpace->Enabled());
  EXPECT_DOUBLE_EQ(drop->LineSpace->Value(), 18);
  // Underline type 8 appears as item 7, because the list index is one lower than the type.
  EXPECT_EQ(drop->UnderStyle->ItemIndex(), 7);
  // Reading the text changed nothing in it.
  EXPECT_EQ(Para().NumberingStart(), 1074);
  EXPECT_EQ(Para().LineSpacingRule(), 4);
  EXPECT_EQ(Sel().UnderlineType(), 8);
}

TEST_F(NumStyleTest, LineRuleSetsTheSpacingFieldAndTheParagraph) {
  // Font size 14 is the value that rules 3 and 4 put in the spacing field.
  Sel().SetSize(14);
  Drop(1);
  EXPECT_EQ(drop->LineRule->ItemIndex(), 0);
  EXPECT_FALSE(drop->LineSpace->Enabled());
  struct Case {
    int rule;
    bool enabled;
    double value;
  };
  // Rule 5 sets 3, and rules 3 and 4 take the font size 14. Rules 0 and 1 disable the field and
  // store 0.
  const Case cases[] = {{5, true, 3}, {3, true, 14}, {1, false, 0}, {4, true, 14}, {0, false, 0}};
  for (const Case& c : cases) {
    Choose(drop->LineRule, c.rule);
    EXPECT_EQ(drop->LineSpace->Enabled(), c.enabled) << c.rule;
    EXPECT_DOUBLE_EQ(drop->LineSpace->Value(), c.value) << c.rule;
    EXPECT_EQ(Para().LineSpacingRule(), c.rule);
    EXPECT_DOUBLE_EQ(Para().LineSpacing(), c.value) << c.rule;
  }
  Choose(drop->LineRule, 4);
  // With the field enabled, an edited value goes straight to the paragraph.
  drop->LineSpace->SetValue(20.5);
  EXPECT_EQ(Para().LineSpacingRule(), 4);
  EXPECT_DOUBLE_EQ(Para().LineSpacing(), 20.5);
}

TEST_F(NumStyleTest, UnderlineStyleAppliesToUnderlinedTextAndIsRememberedOtherwise) {
  Drop(2);
  // The selection has no underline, so the pick is only remembered.
  Choose(drop->UnderStyle, 7);  // Wave
  EXPECT_EQ(Sel().UnderlineType(), 0);
  main->UnderlineButton->Press();
  EXPECT_EQ(Sel().UnderlineType(), 8) << "the underline button takes the remembered style";
  // The text is now underlined, so a pick applies at once: item 3 sets type 4.
  Choose(drop->UnderStyle, 3);  // Dotted
  EXPECT_EQ(Sel().UnderlineType(), 4);
  // The second paragraph's text was never part of the selection.
  Select(17, 3);
  EXPECT_EQ(Sel().UnderlineType(), 0) << "only the selection";
}

TEST_F(NumStyleTest, TheWindowHidesWhenItLosesTheFocus) {
  main->Show();
  Drop(0);
  // Messages are processed so the window is really shown and active before the focus moves.
  Application->ProcessMessages();
  ASSERT_TRUE(drop->Visible());
  // Another window takes the focus.
  auto* other = new TForm(Application);
  other->Show();
  // This delivers the activation change that makes the drop window hide.
  Application->ProcessMessages();
  EXPECT_FALSE(drop->Visible());
  TComponent::Free(other);
}

}  // namespace
