// The history of changes: the entry list and its limit, the preview line, entries stored by
// operations and "Add to History", loading, saving and clearing entries, and the history pane.
#include <gtest/gtest.h>

#include "components/adv_splitter.h"
#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/controls/wide_edit.h"
#include "shell/documents/history_list.h"
#include "shell/documents/open_save.h"
#include "tests/platform/temp_folder.h"
#include "tests/shell/operations/operation_test_fixture.h"

namespace {

// With 101 entries added, Entry(98) is "3" (101 − 98), so the list keeps 99 entries and "1" and
// "2" are dropped.
TEST(HistoryList, NewestFirstAndTheOldestGoesBeyondTheLimit) {
  THistoryList list;
  for (int i = 1; i <= 101; ++i) list.Add(std::to_string(i), u"text");
  EXPECT_EQ(list.Count(), THistoryList::kMaxEntries);
  EXPECT_EQ(list.Entry(0).Name, "101");
  EXPECT_EQ(list.Entry(98).Name, "3");
  // The first index past the kept entries and a negative index both throw.
  for (int outside : {99, -1}) EXPECT_THROW(list.Entry(outside), EInvalidOperation) << outside;
}

TEST(HistoryPreview, PositionAndLine) {
  struct Case {
    int entryLength, lines, editorLength, selStart, line, position;
  };
  const Case cases[] = {
      {1000, 10, 495, 20, 3, 44},  // ratio 2
      {8, 2, 5, 4, 2, 6},          // "ab\rcd" against itself: ratio 6/5
      {10, 1, 0, 0, 1, 0},         // an empty editor: ratio 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(HistoryPreviewPosition(c.entryLength, c.lines, c.editorLength, c.selStart, c.line), c.position);

  // 200 letters a–z repeating, with the two characters at 10 and 11 replaced by a line break.
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += char16_t(u'a' + i % 26);
  text.replace(10, 2, u"\r\n");
  // The expected text runs 40 characters either side of 44 (from 4 to 84), with the line break
  // shown as one blank.
  EXPECT_EQ(HistoryPreviewLine(text, 44), text.substr(4, 6) + u" " + text.substr(12, 72));
  // Near the start the window is clamped to 0 and still spans 80 characters, ending at 80.
  EXPECT_EQ(HistoryPreviewLine(text, 5), text.substr(0, 10) + u" " + text.substr(12, 68));  // never before 0
  // A position beyond the text's 200 characters gives an empty line.
  EXPECT_EQ(HistoryPreviewLine(text, 400), u"");
  // A lone "\r" becomes "\r\n" and the last line also gets one; empty text stays empty.
  EXPECT_EQ(HistoryLinesText(u"ab\rcd"), u"ab\r\ncd\r\n");
  EXPECT_EQ(HistoryLinesText(u""), u"");
}

class HistoryTest : public OperationTest {
protected:
  void SetUp() override {
    OperationTest::SetUp();
    // Without EnableHist, operations store no entries, so every test here turns it on.
    form->ProcessingOptions().EnableHist = true;
  }
  std::u16string Memo() const { return form->RevMemo->GetTextW(); }
};

TEST_F(HistoryTest, TheFirstOperationStoresTheOriginalAndTheResultAndShowsTheOriginal) {
  SetText(Garbled(kRussian, 20866));
  Click("KOI8toWin12511");
  // The first operation stores two entries: the result as entry 0 (newest) and the original as
  // entry 1, which the list selects and the memo shows.
  ASSERT_EQ(form->History().Count(), 2);
  EXPECT_EQ(form->History().Entry(0).Text, kRussian);
  EXPECT_EQ(form->RevList->Items()->Count(), 2);
  EXPECT_EQ(form->RevList->ItemIndex(), 1);
  EXPECT_EQ(Memo(), Garbled(kRussian, 20866));
  // The preview line shows the chosen entry around the caret.
  form->Editor->SetSelStart(0);
  form->UpdateStatusBar();
  // With the caret at 0 the preview starts at the chosen entry's start.
  EXPECT_EQ(form->EditPreview->WideText(), Garbled(kRussian, 20866) + u" ");  // its line end as a blank
  // Another entry chosen, or a new one added, is previewed at once.
  form->RevList->SetItemIndex(0);
  form->RevListChange(form->RevList);
  EXPECT_EQ(form->EditPreview->WideText(), kRussian + u" ");
  form->Editor->SetSelStart(0);
  form->Editor->SetSelTextW(u"new ");
  // Sends the edited text as a new entry 0, which the next preview shows.
  form->ConvSendToHistoryExecute(form);
  form->RevList->SetItemIndex(0);
  form->RevListChange(form->RevList);
  EXPECT_EQ(form->EditPreview->WideText(), u"new " + kRussian + u" ");
}

TEST_F(HistoryTest, TheSizeLimitHoldsForOperationsOnlyAndTextsKeepEveryCharacter) {
  form->ProcessingOptions().HistIgnoreSize = 20;
  SetText(std::u16string(20001, u'ж'));
  // The 20001-character text is over HistIgnoreSize, so AddToHistory stores nothing.
  form->AddToHistory("big");
  EXPECT_EQ(form->History().Count(), 0);
  const std::u16string wide = u"Grüße € ẞ 😀 ж";  // partly outside code page 1251
  SetText(wide);
  form->ConvSendToHistoryExecute(form);
  ASSERT_EQ(form->History().Count(), 1);
  // The entry keeps characters outside code page 1251 as they are.
  EXPECT_EQ(form->History().Entry(0).Text, wide);
  EXPECT_EQ(Memo(), wide);
}

TEST_F(HistoryTest, LoadingAnEntryStartsANewDocumentWithItsWholeText) {
  TScriptedDialogs dialogs;
  const std::u16string wide = u"Старый текст 😀 ẞ";
  SetText(wide);
  form->ConvSendToHistoryExecute(form);
  SetText(u"new text");
  form->ConvSendToHistoryExecute(form);
  // Chooses entry 1, the wide text sent first.
  form->RevList->SetItemIndex(1);
  form->RevListChange(form->RevList);
  // No: nothing happens.
  dialogs.Answer(TDialogKind::MessageDlg, mrNo);
  form->ConvLoadRevExecute(form);
  EXPECT_EQ(Text(), u"new text");
  // A modified document is asked about, and Cancel there keeps everything.
  form->SetModified(true);
  form->OS->SetFileName("/tmp/kept.txt");
  form->SetCaption("/tmp/kept.txt");
  // Yes to loading, then Cancel at the save question, which keeps the text, the entries, the
  // modified flag and the file name.
  dialogs.Answer(TDialogKind::MessageDlg, mrYes).Answer(TDialogKind::MessageDlg, mrCancel);
  form->ConvLoadRevExecute(form);
  EXPECT_EQ(Text(), u"new text");
  EXPECT_EQ(form->History().Count(), 2);
  EXPECT_TRUE(form->DocModified());
  EXPECT_EQ(form->Caption().find("kept.txt"), 0u);
  // Yes, then No to saving: a new, modified document holding the entry's text.
  dialogs.Answer(TDialogKind::MessageDlg, mrYes).Answer(TDialogKind::MessageDlg, mrNo);
  form->ConvLoadRevExecute(form);
  EXPECT_EQ(Text(), wide);
  EXPECT_EQ(form->History().Count(), 0);
  EXPECT_TRUE(form->DocModified());
  EXPECT_EQ(form->OS->FileName(), "");
  // Every scripted answer was used and no dialog came that was not scripted.
  EXPECT_TRUE(dialogs.Unexpected().empty());
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(HistoryTest, SaveToFileAndClearAll) {
  TScriptedDialogs dialogs;
  TempFolder folder;
  SetText(u"один\rдва");
  form->ConvSendToHistoryExecute(form);
  SetText(u"€ and 😀");
  form->ConvSendToHistoryExecute(form);
  form->ConvLoadRevUpdate(form);
  EXPECT_TRUE(form->ConvSaveRev->Enabled());
  const std::string plain = (folder.Path() / "plain.txt").string(), wide = (folder.Path() / "wide.txt").string();
  for (const std::string& name : {plain, wide}) {
    // Each pass names the file for one entry, then selects entry 0 for the next pass.
    dialogs.Answer(TDialogKind::SaveFile, 1, [&](TDialogRequest& r) { r.Value = name; });
    form->ConvSaveRevExecute(form);
    form->RevList->SetItemIndex(0);
  }
  // The first file holds its entry in code page 1251 with "\r\n" line ends; the second is UTF-8
  // with a byte-order mark.
  EXPECT_EQ(ReadFileBytes(plain), WideToAnsi(u"один\r\nдва\r\n", 1251));
  EXPECT_EQ(ReadFileBytes(wide), "\xEF\xBB\xBF" + WideToUtf8(u"€ and 😀\r\n"));

  // The first Clear All gets No and keeps both entries; the second gets Yes and empties the list
  // and the memo.
  dialogs.Answer(TDialogKind::MessageDlg, mrNo).Answer(TDialogKind::MessageDlg, mrYes);
  form->ClearAll1Click(form);
  EXPECT_EQ(form->History().Count(), 2);
  form->ClearAll1Click(form);
  EXPECT_EQ(form->History().Count(), 0);
  EXPECT_EQ(form->RevList->Items()->Count(), 0);
  EXPECT_EQ(Memo(), u"");
  form->ConvLoadRevUpdate(form);
  EXPECT_FALSE(form->ConvLoadRev->Enabled());
  EXPECT_FALSE(form->ClearAll1->Enabled());
}

TEST_F(HistoryTest, ThePaneHoldsTheEditorBesideTheMemo) {
  form->SetBounds(0, 0, 800, 600);
  EXPECT_FALSE(form->HistPanes->Visible());
  EXPECT_FALSE(form->HistoryMain->Visible());
  form->HistoryPane1Click(form->HistoryPane1);
  EXPECT_TRUE(form->HistoryPane1->Checked());
  EXPECT_TRUE(form->HistoryMain->Visible());
  EXPECT_TRUE(form->HistPanes->Visible());
  // Showing the pane moves the editor into the splitter's first pane and the memo into the second.
  EXPECT_EQ(form->Editor->Parent(), form->HistPanes->Pane1());
  EXPECT_EQ(form->RevMemo->Parent(), form->HistPanes->Pane2());
  // The document gets a fair share of the window, not a sliver.
  ASSERT_GT(form->HistPanes->ClientLength(), 300);
  EXPECT_GE(form->Editor->Width(), form->HistPanes->ClientLength() / 3);
  // After the panes are swapped, hiding and showing the pane again puts the editor in the second
  // pane; a third click returns it to the form and hides the splitter.
  form->HistPanes->SwapPanes();
  form->HistoryPane1Click(form->HistoryPane1);
  form->HistoryPane1Click(form->HistoryPane1);
  EXPECT_EQ(form->Editor->Parent(), form->HistPanes->Pane2());
  form->HistoryPane1Click(form->HistoryPane1);
  EXPECT_EQ(form->Editor->Parent(), form);
  EXPECT_FALSE(form->HistPanes->Visible());
}

TEST_F(HistoryTest, ANewDocumentClearsTheHistoryAndACancelledOneKeepsIt) {
  TScriptedDialogs dialogs;
  SetText(u"text");
  form->ConvSendToHistoryExecute(form);
  form->SetModified(true);
  // Cancel at the save question of File New keeps the entry and the text; No lets File New clear
  // the entries and the list.
  dialogs.Answer(TDialogKind::MessageDlg, mrCancel);
  form->FileNew(form);
  EXPECT_EQ(form->History().Count(), 1);
  EXPECT_EQ(Text(), u"text");
  dialogs.Answer(TDialogKind::MessageDlg, mrNo);
  form->FileNew(form);
  EXPECT_EQ(form->History().Count(), 0);
  EXPECT_EQ(form->RevList->Items()->Count(), 0);
}

}  // namespace
