// The main window's status-bar texts, zoom, views, word wrap and "Copy Info".
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "components/spin_edit.h"
#include "platform/files.h"
#include "shell/dialogs/goto_line_form.h"
#include "shell/documents/open_save.h"
#include "textcore/ruler.h"
#include "shell/main_window/status_bar_text.h"
#include "tools/tool_messages.h"
#include "tests/shell/operations/operation_test_fixture.h"
#include "textcore/rich_edit_messages.h"

namespace {

// The selection length picks the form of PositionText. A length of 0 gives "Pos", while start 1
// and length 3 give "Sel: 1 to 4", because 1 + 3 = 4.
TEST(StatusBarText, PanelTexts) {
  EXPECT_EQ(LineText(2, 2, 2), "Line: 2 of 2    Col: 2");
  EXPECT_EQ(PositionText(4, 0, 5), "Pos: 4 of 5");
  EXPECT_EQ(PositionText(1, 3, 5), "Sel: 1 to 4 (3 chars)");
  // A text, a caret position, and the full and brief code texts expected there.
  struct Case {
    std::u16string text;
    int position;
    const char *expected, *brief;  // the brief form: the code alone
  };
  const Case cases[] = {
      {u"ab\rcd", 4, "Code: 100 (#64)", "100"},
      {u"a", 1, "Code: 97 (#61)", "97"},  // at the end: the character before
      {u"", 0, "", ""},
      {u"x\U0001F600", 1, "Code: 128512 (#1f600)", "128512"},  // a pair is one character
      {u"x\U0001F600", 2, "Code: 128512 (#1f600)", "128512"},
      {u"x\U0001F600", 3, "Code: 128512 (#1f600)", "128512"},
      {std::u16string(1, char16_t(0xD800)), 0, "Code: 55296 (#d800)", "55296"},  // a lone half as it is
  };
  // The position is printed on failure because several cases share one text.
  for (const Case& c : cases) {
    EXPECT_EQ(CharCodeText(c.text, c.position), c.expected) << c.position;
    EXPECT_EQ(BriefCharCodeText(c.text, c.position), c.brief) << c.position;
  }
  // The arguments are offset, length, line and column, written as given.
  EXPECT_EQ(CopyInfoText(12, 5, 2, 2), "Offs:12; Length:5; Line: 2; Column: 2;");
  // Run times are fractions of a day. For example, 125 seconds shows as 2 min 5 sec, and 3723 =
  // 3600 + 120 + 3 shows as 1 h 2 m 3 s.
  const double second = 1.0 / 86400;
  EXPECT_EQ(RunTimeText(5 * second), "Processed in 5 sec");
  EXPECT_EQ(RunTimeText(0), "Processed in 0 sec");
  EXPECT_EQ(RunTimeText(125 * second), "Processed in 2 min 5 sec");
  EXPECT_EQ(RunTimeText(3723 * second), "Processed in 1 h 2 m 3 s");
  // The brief forms of a panel too narrow for the full text.
  EXPECT_EQ(RunSpanText(3723 * second), "1 h 2 m 3 s");
  // The brief forms drop the words. A selection of 30 from 70 becomes "70-100 (30)", because 70 +
  // 30 = 100.
  EXPECT_EQ(BriefLineText(123456, 12345), "123456:12345");
  EXPECT_EQ(BriefPositionText(70, 0, 1234567), "70/1234567");
  EXPECT_EQ(BriefPositionText(70, 30, 1234567), "70-100 (30)");
}

// Only %d, %u, %x and %% are filled. In the second case, %x writes 255 as "ff" and %% becomes a
// single "%".
TEST(StatusBarText, PatternsOfALanguageFileFillOnlyTheirNumbers) {
  EXPECT_EQ(FillNumbers("Line: %d of %d", {3, 7}), "Line: 3 of 7");
  EXPECT_EQ(FillNumbers("%u (#%x) 100%%", {255, 255}), "255 (#ff) 100%");
  // A damaged pattern asks for more, or for other kinds, than it is given: written as it stands.
  EXPECT_EQ(FillNumbers("%s %n %d %d", {1}), "%s %n 1 %d");
  EXPECT_EQ(FillNumbers("end %", {}), "end %");
}

// The source maps a key to a pattern. An empty result counts as missing, so that panel falls back
// to English.
TEST(StatusBarText, TheInterfaceLanguageSpeaksThePanels) {
  SetToolMessageSource([](const std::string& key) -> std::string {
    return key == "StatusLine" ? "Stroka: %d iz %d    Poz: %d" : "";
  });
  EXPECT_EQ(LineText(2, 5, 3), "Stroka: 2 iz 5    Poz: 3");
  EXPECT_EQ(PositionText(4, 0, 5), "Pos: 4 of 5");  // a key the language lacks stays English
  // Resetting the source keeps English texts for later tests. The EXPECTs above do not stop the
  // test, so this line still runs when they fail.
  SetToolMessageSource(nullptr);
}

// The cases show the rules: spaces and a "%" around the number are allowed, and an empty text
// means 100. Values run from 2 to 6400, so "1", "0%" and "6401" are refused. Letters and a number
// too long to fit are refused too.
TEST(StatusBarText, ZoomAsTyped) {
  struct Case {
    const char* text;
    std::optional<int> zoom;
  };
  const Case cases[] = {
      {"120%", 120}, {"150", 150}, {" 75 % ", 75}, {"abc%", std::nullopt}, {"", 100}, {"12a", std::nullopt},
      {"0%", std::nullopt}, {"1", std::nullopt}, {"2", 2}, {"6400%", 6400}, {"6401", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseZoom(c.text), c.zoom) << c.text;
}

using MainFormViewTest = OperationTest;

// Caret 4 in "ab\rcd" is on 'd'. The second line starts at 3, so the column shows as 4 - 3 + 1 =
// 2; the panel counts from one.
TEST_F(MainFormViewTest, StatusBarPanelsFollowTheCaret) {
  SetText(u"ab\rcd");
  form->Editor->SetSelStart(4);
  form->UpdateStatusBar();
  const auto panel = [&](int i) { return form->StatusBar->Panels()->Items(i)->Text(); };
  EXPECT_EQ(panel(0), "Line: 2 of 2    Col: 2");
  EXPECT_EQ(panel(1), "Pos: 4 of 5");
  EXPECT_EQ(panel(2), "Code: 100 (#64)");
}

// Both texts are accepted and the last one wins, so the zoom is 120.
TEST_F(MainFormViewTest, ZoomBoxZoomsAndRefusesWhatIsOutOfRange) {
  TScriptedDialogs dialogs;
  for (const char* text : {"150", "120%"}) {
    form->ZoomBox->SetText(text);
    form->ZoomBoxChange(form->ZoomBox);
  }
  EXPECT_EQ(form->Zoom(), 120);
  // "0%" is refused with a message. The zoom stays at 120 and the box shows "120%" again.
  form->ZoomBox->SetText("0%");
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  form->ZoomBoxChange(form->ZoomBox);
  EXPECT_EQ(form->Zoom(), 120);
  EXPECT_EQ(form->ZoomBox->GetText(), "120%");
  // Text that is no number is refused as well, with the zoom shown again.
  uint16_t key = VK_RETURN;
  form->ZoomBox->SetText("abc");
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  // Enter in the box applies its text just as a change does.
  form->ZoomBoxKeyDown(form->ZoomBox, key, {});
  EXPECT_EQ(form->Zoom(), 120);
  EXPECT_EQ(form->ZoomBox->GetText(), "120%");
  // Only the two refused texts asked a question; the accepted ones asked none.
  EXPECT_EQ(dialogs.Asked().size(), 2u);
}

// Cancel keeps the formatted view. OK switches to plain with the same text and the modified flag
// kept. Switching to plain again and back to formatted asks nothing, so two questions are asked in
// all.
TEST_F(MainFormViewTest, PlainViewAsksBeforeDroppingTheFormatting) {
  TScriptedDialogs dialogs;
  SetText(u"bold text");
  form->Editor->SetModified(true);  // edited: the flag survives the switch
  dialogs.Answer(TDialogKind::MessageDlg, mrCancel);
  form->ViewPlainClick(form->ViewPlain);
  EXPECT_FALSE(form->Editor->PlainText());
  EXPECT_TRUE(form->ViewFormatted->Checked());
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  form->ViewPlainClick(form->ViewPlain);
  EXPECT_TRUE(form->Editor->PlainText());
  EXPECT_TRUE(form->ViewPlain->Checked());
  EXPECT_FALSE(form->ViewFormatted->Checked());
  EXPECT_EQ(Text(), u"bold text");
  EXPECT_TRUE(form->Editor->Modified());
  form->ViewPlainClick(form->ViewPlain);  // already plain: no question
  form->ViewFormattedClick(form->ViewFormatted);
  EXPECT_FALSE(form->Editor->PlainText());
  EXPECT_EQ(dialogs.Asked().size(), 2u);
}

// One menu item sets word wrap in both Editor and RevMemo, and each click toggles it.
TEST_F(MainFormViewTest, WordWrapFollowsTheMenuInBothEditors) {
  EXPECT_TRUE(form->Editor->WordWrap());
  form->WordWrap1Click(form->WordWrap1);
  EXPECT_FALSE(form->WordWrap1->Checked());
  EXPECT_FALSE(form->Editor->WordWrap());
  EXPECT_FALSE(form->RevMemo->WordWrap());
  form->WordWrap1Click(form->WordWrap1);
  EXPECT_TRUE(form->RevMemo->WordWrap());
}

TEST_F(MainFormViewTest, ViewSettingsComeBackAtTheNextStart) {
  // The lambda reaches form through this, so after form is set to the new window below it looks in
  // that new window.
  auto item = [&](const char* name) { return dynamic_cast<TMenuItem*>(form->FindComponent(name)); };
  form->Show();
  item("ShowRuler1")->Click();
  item("WordWrap1")->Click();
  ASSERT_TRUE(form->Ruler1->Visible());
  ASSERT_FALSE(form->Editor->WordWrap());
  // Freeing the window and creating a new one stands in for a restart; the ruler and word-wrap
  // choices must come back.
  TComponent::Free(form);  // the window stores its settings as it goes
  form = new TMainForm(Application);
  form->Show();
  EXPECT_TRUE(item("ShowRuler1")->Checked());
  EXPECT_TRUE(form->Ruler1->Visible());
  EXPECT_FALSE(item("WordWrap1")->Checked());
  EXPECT_FALSE(form->Editor->WordWrap());
  EXPECT_FALSE(form->RevMemo->WordWrap());
}

TEST_F(MainFormViewTest, AnOpenedPlainFileShowsThePlainViewEverywhere) {
  auto item = [&](const char* name) { return dynamic_cast<TMenuItem*>(form->FindComponent(name)); };
  const char* const formattedOnly[] = {"InsertPicture1", "InsertObject1", "PasteSpecial1", "ConvertToPlainText1",
                                       "FontTB", "ParagraphTB", "LanguageTB"};
  // Each of these items must be visible first, so that hiding them afterwards is the change being
  // checked.
  for (const char* name : formattedOnly) ASSERT_TRUE(item(name)->Visible()) << name;
  const std::string file = std::string(std::getenv("HOME")) + "/plain.txt";  // the test's own home
  WriteFileAtomic(file, "plain words");
  // A result above 0 counts as a successful open.
  ASSERT_GT(form->OS->OpenFile(file), 0);
  EXPECT_TRUE(form->Editor->PlainText());
  EXPECT_TRUE(form->ViewPlain->Checked());
  EXPECT_FALSE(form->ViewFormatted->Checked());
  for (const char* name : formattedOnly) EXPECT_FALSE(item(name)->Visible()) << name;
  // In the plain view the formatting items are hidden and the ruler is disabled.
  EXPECT_FALSE(form->Ruler1->Enabled());
  // Back in the formatted view, everything says so again.
  form->ViewFormattedClick(form->ViewFormatted);
  EXPECT_TRUE(form->ViewFormatted->Checked());
  EXPECT_FALSE(form->ViewPlain->Checked());
  for (const char* name : formattedOnly) EXPECT_TRUE(item(name)->Visible()) << name;
  EXPECT_TRUE(form->Ruler1->Enabled());
}

TEST_F(MainFormViewTest, CopyInfoPutsTheSelectionsFiguresOnTheClipboard) {
  SetText(u"012345678\r0123456789abc\rline three here");
  // The lines start at 0, 10 and 24. "Line: 2" and "Column: 2" (26 - 24) count from zero, unlike
  // the status bar.
  form->Editor->SetSelStart(26);  // the third line starts at 24
  // With 5 characters selected, the Length field shows 5.
  form->Editor->SetSelLength(5);
  Clipboard()->SetAsText("before");
  form->CopyField1Click(form->CopyInfo1);
  EXPECT_EQ(Clipboard()->AsText(), "Offs:26; Length:5; Line: 2; Column: 2;");
  form->Editor->SetSelLength(0);
  Clipboard()->SetAsText("kept");
  form->CopyField1Click(form->CopyInfo1);  // nothing selected: nothing copied
  EXPECT_EQ(Clipboard()->AsText(), "kept");
}

}  // namespace

namespace {

// Panels 2 to 7 map in order to the images array, and panels 2 and 7 have no image (-1).
TEST(StatusBarText, IndicatorPictures) {
  const int images[] = {-1, 56, 58, 57, 59, -1};
  for (int panel = 2; panel <= 7; ++panel) EXPECT_EQ(IndicatorImage(panel), images[panel - 2]) << panel;
  EXPECT_EQ(IndicatorLetter(5), "K");
}

// The two automation switches exclude each other: switching on the second clears the first and its
// panel. The spelling switch toggles its own panel independently.
TEST_F(MainFormViewTest, AutomationSwitchesShowTheirIndicatorsAndExcludeEachOther) {
  const auto panel = [&](int i) { return form->StatusBar->Panels()->Items(i)->Text(); };
  EXPECT_EQ(form->StatusBar->Panels()->Items(5)->Style(), psOwnerDraw);
  EXPECT_EQ(form->StatusBar->PopupMenu()->Items()->Count(), 11);
  form->EditAutoSwitchExecute(form->EditAutoSwitch);
  EXPECT_EQ(panel(5), "Auto-Kbd");
  EXPECT_EQ(panel(4), "");
  EXPECT_EQ(panel(6), "");
  form->EditAutoSwitchExecute(form->EditAutoDeTrans);
  EXPECT_FALSE(form->EditAutoSwitch->Checked());
  EXPECT_EQ(panel(5), "");
  EXPECT_EQ(panel(6), "Auto-Cyr");
  form->EditAutoSpellExecute(form->EditAutoSpell);
  EXPECT_EQ(panel(4), "Auto-Spl");
  form->EditAutoSpellExecute(form->EditAutoSpell);
  EXPECT_EQ(panel(4), "");
  // Drawing the indicators (set and empty) runs through the bar's own painting.
  form->StatusBar->SetBounds(0, 0, 900, 20);
  form->StatusBar->Repaint();
  // A set indicator is drawn in the highlight's colours; the panels after it keep their own.
  form->EditAutoSpellExecute(form->EditAutoSpell);
  TCanvas& canvas = *form->StatusBar->Canvas();
  const TColor font = canvas.Font()->Color(), brush = canvas.Brush()->Color();
  // Drawing the set panel directly must leave the canvas's font and brush colours as they were
  // before.
  form->StatusBarDrawPanel(form->StatusBar, form->StatusBar->Panels()->Items(4), Rect(100, 0, 120, 20));
  EXPECT_EQ(canvas.Font()->Color(), font);
  EXPECT_EQ(canvas.Brush()->Color(), brush);
}

}  // namespace

namespace {

TEST_F(MainFormViewTest, EditCommandsFollowTheSelectionAndRestWhileBusy) {
  SetText(u"cut me");
  form->Editor->SetSelStart(0);
  form->Editor->SetSelLength(4);
  // EditUndoCmdUpdate sets the enabled states from the current selection and clipboard.
  form->EditUndoCmdUpdate(form);
  EXPECT_TRUE(form->EditCutCmd->Enabled());
  EXPECT_TRUE(form->CopyInfo1->Enabled());
  form->EditCommandExecute(form->EditCutCmd);
  EXPECT_EQ(Text(), u"me");
  EXPECT_EQ(Clipboard()->AsText(), "cut ");
  // After the cut nothing is selected, so Cut is disabled while Paste and Undo are enabled.
  form->EditUndoCmdUpdate(form);
  EXPECT_FALSE(form->EditCutCmd->Enabled());
  EXPECT_TRUE(form->EditPasteCmd->Enabled());
  EXPECT_TRUE(form->EditUndoCmd->Enabled());
  form->EditCommandExecute(form->EditUndoCmd);
  EXPECT_EQ(Text(), u"cut me");
  // While busy, Select All and Clear run through Execute, and the text stays as it was. Paste is
  // disabled.
  form->SetBusy(true);
  form->EditSelectAll->Execute();
  form->EditClear1->Execute();
  form->EditUndoCmdUpdate(form);
  EXPECT_FALSE(form->EditPasteCmd->Enabled());
  form->SetBusy(false);
  EXPECT_EQ(Text(), u"cut me");
  // Once the busy state is cleared, the same commands through EditCommandExecute clear the whole
  // text.
  form->EditCommandExecute(form->EditSelectAll);
  form->EditCommandExecute(form->EditClear1);
  EXPECT_EQ(Text(), u"");
}

}  // namespace

namespace {

// The Go to dialog (its real layout) with `number` typed and "Character" chosen when `byChar`,
// confirmed.
void GoTo(TMainForm* form, int number, bool byChar) {
  // The dialog opens at number 1 with Line chosen; both are checked before the number is typed.
  TGotoLineForm dialog(form);
  EXPECT_EQ(dialog.SpinLineNum->Value(), 1);
  EXPECT_TRUE(dialog.RBLine->Checked());
  dialog.SpinLineNum->SetValue(number);
  if (byChar) dialog.RBChar->SetChecked(true);
  form->GoTo(dialog);
}

TEST_F(MainFormViewTest, GoToPutsTheCaretOnALineOrACharacter) {
  // The lines start at 0, 9, 18, 29 and 34. Caret 2 is at column 2 of the first line.
  SetText(u"line one\rline two\rline three\rfour\rfive and more");
  form->Editor->SetSelStart(2);
  GoTo(form, 5, false);
  EXPECT_EQ(form->Editor->GetCaretLine(), 4);
  EXPECT_EQ(form->Editor->GetCaretColumn(), 2);  // the column is kept
  form->Editor->SetSelStart(28);                  // column 10, the end of "line three"
  GoTo(form, 4, false);                           // "four" is shorter: its end, not the next line
  EXPECT_EQ(form->Editor->GetCaretLine(), 3);
  EXPECT_EQ(form->Editor->GetCaretColumn(), 4);
  GoTo(form, 5, true);
  // Characters typed count from one, so character 5 puts the caret at offset 4.
  EXPECT_EQ(form->Editor->SelStart(), 4);
  GoTo(form, 0, true);  // below the range: the first character
  EXPECT_EQ(form->Editor->SelStart(), 0);
}

}  // namespace
