// The main window's formatting commands: numbering styles, the font size box, the style,
// alignment, numbering and script buttons, and removing colours.
#include <gtest/gtest.h>

#include "components/toolbar_controls.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/graphics.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/editing/formatting.h"
#include "shell/main_window/main_form.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

namespace {

TEST(Formatting, NumberingStylesAndFontSizes) {
  struct Case {
    int style, start, numbering, first;
  };
  const Case cases[] = {
      {0, 1, 2, 1}, {4, 3, 6, 3}, {5, 3, 7, 1074},  // а, б, в from 3: в
      {6, 1, 7, 1040}, {5, 0, 7, 1072},             // start 0 taken as 1
  };
  for (const Case& c : cases) {
    const TNumberingChoice choice = NumberingForStyle(c.style, c.start);
    EXPECT_EQ(choice.Numbering, c.numbering) << c.style;
    EXPECT_EQ(choice.Start, c.first) << c.style;
  }
  EXPECT_EQ(FontSizeFromText("14"), 14);
  EXPECT_EQ(FontSizeFromText(" 9 "), 9);
  EXPECT_EQ(FontSizeFromText("big"), 12);
  EXPECT_EQ(FontSizeFromText("0"), 12);
  EXPECT_EQ(FontSizeFromText("99999999999"), 12);
}

// The fixture builds a fresh main form for each test over a two-paragraph text and selects its
// first five characters, so every button and command acts on that selection; TearDown frees the
// form through TComponent::Free.
class FormatTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGuiApplication();
    form = new TMainForm(Application);
    form->Editor->SetTextW(u"first paragraph\rsecond");
    form->Editor->SetSelStart(0);
    form->Editor->SetSelLength(5);
  }
  void TearDown() override { TComponent::Free(form); }
  void Press(TFlatToolbarButton* button) { button->Press(); }
  // Sel returns the editor's selection attributes as a reference and fetches them again on each
  // call, so it always reads the current selection after any SetSelStart or SetSelLength.
  TTextAttributesW& Sel() { return *form->Editor->SelAttributes(); }
  TMainForm* form = nullptr;
};

// Each press toggles its attribute, so a second press of Bold or Underline clears it. Superscript
// reads as SubscriptStyle 2 and subscript as 1. Pressing Subscript while superscript is on
// switches straight to subscript and raises the Superscript button. Pressing it again returns to
// 0.
TEST_F(FormatTest, ButtonsSetAndClearTheSelectionsAttributes) {
  Press(form->BoldButton);
  EXPECT_TRUE(Sel().Style() & fsBold);
  Press(form->UnderlineButton);
  EXPECT_EQ(Sel().UnderlineType(), 1);
  Press(form->SuperscriptButton);
  EXPECT_EQ(Sel().SubscriptStyle(), 2);
  Press(form->SubscriptButton);
  EXPECT_EQ(Sel().SubscriptStyle(), 1);
  EXPECT_FALSE(form->SuperscriptButton->Down());
  Press(form->SubscriptButton);
  EXPECT_EQ(Sel().SubscriptStyle(), 0);
  Press(form->BoldButton);
  Press(form->UnderlineButton);
  EXPECT_FALSE(Sel().Style() & fsBold);
  EXPECT_EQ(Sel().UnderlineType(), 0);
  form->FontSize->SetText("18");
  // FontSizeKeyDown takes the key by reference, so it needs a named variable; the size typed in
  // the box reaches the selection only through this Enter key.
  uint16_t key = VK_RETURN;
  form->FontSizeKeyDown(form->FontSize, key, {});
  EXPECT_EQ(Sel().Size(), 18);
  Press(form->CenterAlign);
  EXPECT_EQ(form->Editor->Paragraph()->Alignment(), paCenter);
}

// Numbers applies numbering kind 2, the same value NumberingForStyle gives for style 0, and
// Bullets (1) replaces it and raises the Numbers button. The second half sets italic directly in
// the text and checks that UpdateFormatControls copies the selection's state into the buttons.
TEST_F(FormatTest, NumbersFollowTheRememberedStyleAndTheControlsFollowTheSelection) {
  Press(form->NumbersButton);
  EXPECT_EQ(form->Editor->Paragraph()->Numbering(), 2);
  Press(form->BulletsButton);
  EXPECT_EQ(form->Editor->Paragraph()->Numbering(), 1);
  EXPECT_FALSE(form->NumbersButton->Down());
  Press(form->BulletsButton);
  EXPECT_EQ(form->Editor->Paragraph()->Numbering(), 0);

  Sel().SetStyle(fsItalic);
  form->UpdateFormatControls();
  EXPECT_TRUE(form->ItalicButton->Down());
  EXPECT_FALSE(form->BoldButton->Down());
  // Filling the controls changes nothing in the text.
  EXPECT_EQ(Sel().Style(), fsItalic);
}

TEST_F(FormatTest, NothingChangesWhileAnOperationRuns) {
  // The busy flag is cleared again before the check, so the form is idle when TearDown frees it
  // and the ignored press is the only thing tested.
  form->SetBusy(true);
  Press(form->BoldButton);
  form->SetBusy(false);
  EXPECT_FALSE(Sel().Style() & fsBold);
}

// The text is "first paragraph" (indices 0 to 14), a paragraph end at 15, then "second" (16 to
// 21). Highlight goes on 3 to 14 and aqua on 18 to 20, with red text there. The probes cover the
// start, both highlighted ranges and the second paragraph, so the whole text is cleared and not
// just the final selection at 8. That selection collapses to a caret at 8.
TEST_F(FormatTest, RemovingHighlightingClearsTheWholeTextAndKeepsTheCaret) {
  TRichEditW& editor = *form->Editor;
  editor.SetSelStart(3);
  editor.SetSelLength(12);  // across the paragraph end
  Sel().SetBackColor(clYellow);
  editor.SetSelStart(18);
  editor.SetSelLength(3);
  Sel().SetColor(clRed);
  Sel().SetBackColor(clAqua);
  editor.SetSelStart(8);
  editor.SetSelLength(5);
  form->RemoveColorCheckmark1Click(nullptr);
  EXPECT_EQ(editor.SelStart(), 8);
  EXPECT_EQ(editor.SelLength(), 0);
  for (int start : {0, 3, 10, 16, 18, 20}) {
    editor.SetSelStart(start);
    editor.SetSelLength(1);
    EXPECT_EQ(Sel().BackColor(), clWindow) << start;
  }
  editor.SetSelStart(18);
  editor.SetSelLength(1);
  EXPECT_EQ(Sel().Color(), clRed) << "the text colour stays";
}

// TScriptedDialogs answers font dialogs in the order they are asked. The first answer renames the
// font but returns 0, which shows that a cancelled dialog's font is thrown away. The second answer
// returns 1 and also checks that the dialog opens on the memo's current font. An empty
// Unexpected() means no dialog was left without a scripted answer.
TEST_F(FormatTest, HistoryFontComesFromTheFontDialog) {
  TScriptedDialogs dialogs;
  const std::string before = form->RevMemo->Font()->Name();
  const std::string editorFont = form->Editor->Font()->Name();
  dialogs.Answer(TDialogKind::Font, 0, [](TDialogRequest& r) { r.Font->SetName("Courier New"); });
  dialogs.Answer(TDialogKind::Font, 1, [&](TDialogRequest& r) {
    EXPECT_EQ(r.Font->Name(), before) << "the dialog starts from the memo's font";
    r.Font->SetName("Courier New");
    r.Font->SetSize(15);
  });
  form->Font1Click(nullptr);  // cancelled: nothing changes
  EXPECT_EQ(form->RevMemo->Font()->Name(), before);
  form->Font1Click(nullptr);
  EXPECT_EQ(form->RevMemo->Font()->Name(), "Courier New");
  EXPECT_EQ(form->RevMemo->Font()->Size(), 15);
  EXPECT_EQ(form->Editor->Font()->Name(), editorFont) << "only the history memo changes";
  EXPECT_TRUE(dialogs.Unexpected().empty());
}

}  // namespace
