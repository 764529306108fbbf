// The Find & Replace window driven as the user drives it: its messages, interactive replace,
// the silent list run other commands use, the attribute page and the stored options.
#include <gtest/gtest.h>

#include "components/colour_swatch.h"
#include "platform/code_pages.h"
#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/rich_text.h"
#include "platform/string_list.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "shell/find_replace/find_form.h"
#include "shell/preferences/preferences_key.h"
#include "shell/operations/progress_wait_form.h"
#include "textcore/rich_edit.h"
#include "textcore/win_registry.h"

namespace {

// Each test gets a new test world, scripted dialogs, an editor and a find form bound to that
// editor. TearDown fails the test if any dialog came up that no Answer had scripted.
class FindFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGuiApplication();
    world = std::make_unique<TTestWorld>();
    dialogs = std::make_unique<TScriptedDialogs>();
    editor = new TRichEditW(Application);
    form = new TFindForm(Application);
    form->Editor = editor;
  }
  void TearDown() override {
    // form is null when a test already freed it to read back what it stored.
    if (form) TComponent::Free(form);
    TComponent::Free(editor);
    EXPECT_TRUE(dialogs->Unexpected().empty());
    dialogs.reset();
  }
  // The caret goes to 0 with nothing selected, so searches and Replace All start at the top of the
  // document.
  void SetText(const std::u16string& text) {
    editor->SetTextW(text);
    editor->SetSelStart(0);
    editor->SetSelLength(0);
  }
  // Expects one information box and answers it; answers its text.
  void ExpectInfo() { dialogs->Answer(TDialogKind::MessageDlg, mrOk); }
  // Returns the text of the most recent dialog, or an empty string when none was shown.
  std::string LastText() const { return dialogs->Asked().empty() ? "" : dialogs->Asked().back().Text; }
  // Only CFM_COLOR is in the mask, so the range's other character attributes stay as they were.
  void Colour(int start, int length, TColor color) {
    editor->SetSelStart(start);
    editor->SetSelLength(length);
    TCharFormat format;
    format.Color = uint32_t(color);
    editor->Control().SetCharFormat(format, CFM_COLOR, TRichFormatTarget::Selection);
  }

  std::unique_ptr<TTestWorld> world;
  std::unique_ptr<TScriptedDialogs> dialogs;
  TRichEditW* editor = nullptr;
  TFindForm* form = nullptr;
};

// GetMsg looks a message up by key and gives a readable fallback for an unknown key. With no
// Editor, FindText throws instead of searching.
TEST_F(FindFormTest, MessagesAndMisuse) {
  EXPECT_EQ(TFindForm::GetMsg("Nope"), "FindForm: undefined message Nope");
  EXPECT_EQ(TFindForm::GetMsg("FindDoc"), "document");
  form->Editor = nullptr;
  try {
    form->FindText("x", false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "FindForm: Editor is not assigned.");
  }
}

// With the caret at 0 and "dog" absent, BtnFirst reports the end of the document and BtnLast
// reports its beginning, so the two buttons search in opposite directions.
TEST_F(FindFormTest, ReachedMessagesAndReplaceAllCount) {
  SetText(u"cat cat cat");
  form->ShowPage(1);
  form->EditFind->SetText("dog");
  ExpectInfo();
  form->FindClick(form->BtnFirst);
  EXPECT_EQ(LastText(), "Reached the end of the document.");
  ExpectInfo();
  form->FindClick(form->BtnLast);
  EXPECT_EQ(LastText(), "Reached the beginning of the document.");
  // A found match is selected.
  form->EditFind->SetText("cat");
  form->FindClick(form->BtnLast);
  // Searching backward from 0 wraps to the last "cat" of "cat cat cat", at 8 with length 3.
  EXPECT_EQ(editor->SelStart(), 8);
  EXPECT_EQ(editor->SelLength(), 3);
  form->ShowPage(2);
  form->EditReplace->SetText("dog");
  // Marking is off, and with no selection Replace All covers the whole text: three matches, one
  // report.
  form->CBColor->SetChecked(false);
  editor->SetSelLength(0);
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(LastText(), "Successfully replaced 3 elements.\rReached the end of the document.");
  EXPECT_EQ(editor->GetTextW(), u"dog dog dog");
  // The history holds each search once, newest first.
  ASSERT_GE(form->EditFind->Items()->Count(), 2);
  EXPECT_EQ(form->EditFind->Items()->Strings(0), "cat");
  EXPECT_EQ(form->EditFind->Items()->Strings(1), "dog");
  // Nothing to replace is said as such, not as a success.
  form->EditFind->SetText("cow");
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(LastText(), "Nothing was found, nothing was replaced.\rReached the end of the document.");
}

// A Replace All the user stops says where it stopped, not that it reached the end.
TEST_F(FindFormTest, AStoppedReplaceAllSaysItStopped) {
  SetText(u"cat cat cat cat");
  form->ShowPage(2);
  form->EditFind->SetText("cat");
  form->EditReplace->SetText("dog");
  int calls = 0;
  // A progress callback answering true asks the run to stop. It does so on its second call, so two
  // of the four "cat" are replaced, and the report counts 2 and says the run stopped.
  form->OnProgress = [&](TObject*, int) { return ++calls == 2; };
  editor->SetSelLength(0);
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_TRUE(form->Stopped());
  EXPECT_EQ(LastText(), "Successfully replaced 2 elements.\rStopped before the end of the document.");
  EXPECT_EQ(editor->GetTextW(), u"dog dog cat cat");
}

// On each of pages 1 to 4, a label is visible exactly when its field is, and a visible label ends
// left of the edit column.
TEST_F(FindFormTest, EachFieldShowsWithItsLabel) {
  form->Show();
  for (int page = 1; page <= 4; ++page) {
    form->ShowPage(page);
    EXPECT_EQ(form->LabelFind->Visible(), form->EditFind->Visible()) << page;
    EXPECT_EQ(form->LabelReplace->Visible(), form->EditReplace->Visible()) << page;
    EXPECT_EQ(form->LabelMulti->Visible(), form->EditMulti->Visible()) << page;
    for (TLabel* label : {form->LabelFind, form->LabelReplace, form->LabelMulti})
      if (label->Visible()) EXPECT_LE(label->Left() + label->Width(), form->EditFind->Left()) << page;
  }
  form->Hide();
}

// "{0}" decodes to nothing, so Replace All must end at once: the text is unchanged, the count is 0
// and one report is shown.
TEST_F(FindFormTest, EmptyPatternEndsAtOnce) {
  SetText(u"abc");
  form->ShowPage(2);
  form->EditFind->SetText("{0}");
  form->EditReplace->SetText("x");
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(editor->GetTextW(), u"abc");
  EXPECT_EQ(form->Count(), 0);
}

// Each BtnReplace click replaces the current match and goes on to the next. Preserve case carries
// CAT, Cat and cat onto DOG, Dog and dog, and marking colours the last "dog", where position 9
// lies, fuchsia.
TEST_F(FindFormTest, InteractiveReplacePreservesCaseAndMarks) {
  SetText(u"CAT Cat cat");
  form->ShowPage(2);
  form->EditFind->SetText("cat");
  form->EditReplace->SetText("dog");
  form->CBPreserveCase->SetChecked(true);
  form->CBColor->SetChecked(true);
  form->BtnReplaceClick(form->BtnReplace);
  form->BtnReplaceClick(form->BtnReplace);
  ExpectInfo();  // the search after the last replacement reaches the end
  form->BtnReplaceClick(form->BtnReplace);
  EXPECT_EQ(editor->GetTextW(), u"DOG Dog dog");
  EXPECT_EQ(editor->Control().CharFormatAt(9).Color, uint32_t(clFuchsia));
  EXPECT_EQ(form->Count(), 3);
}

// The same run on rich and on plain text, with the Cyrillic words handed to the fields as ANSI
// strings. The lower-case matches turn "Судьба" into "судьба". Positions 0 and 10 are in untouched
// text and never turn fuchsia, and the fuchsia at 3 is checked only in the rich mode.
TEST_F(FindFormTest, MarkChangesColoursOnlyTheReplacements) {
  for (const bool plain : {false, true}) {
    editor->SetPlainText(plain);
    SetText(u"a жизнь b жизнь");
    form->ShowPage(2);
    form->EditFind->SetText(Utf8ToAnsi("жизнь"));
    form->EditReplace->SetText(Utf8ToAnsi("Судьба"));
    form->CBPreserveCase->SetChecked(true);
    form->CBColor->SetChecked(true);
    ExpectInfo();
    form->BtnAllClick(form->BtnAll);
    EXPECT_EQ(editor->GetTextW(), u"a судьба b судьба");
    EXPECT_NE(editor->Control().CharFormatAt(0).Color, uint32_t(clFuchsia)) << plain;
    EXPECT_NE(editor->Control().CharFormatAt(10).Color, uint32_t(clFuchsia)) << plain;
    if (!plain) EXPECT_EQ(editor->Control().CharFormatAt(3).Color, uint32_t(clFuchsia));
  }
}

// The run is limited to the selection 0..2, so only the first "xx" changes, the count is 1 and no
// dialog comes up. While the run lasts the check boxes show its own options.
TEST_F(FindFormTest, ReplaceFromListKeepsToSelectionAndUserOptions) {
  SetText(u"xx yy xx");
  form->CBMatchCase->SetChecked(false);
  form->CBPreserveCase->SetChecked(true);
  editor->SetSelStart(0);
  editor->SetSelLength(2);
  TStringList list;
  list.Add("xx=zz");
  EXPECT_EQ(form->ReplaceFromList(list, true, true, false, true, 0), 1);
  EXPECT_EQ(editor->GetTextW(), u"zz yy xx");
  EXPECT_TRUE(dialogs->Asked().empty());
  EXPECT_TRUE(form->CBMatchCase->Checked());
  EXPECT_TRUE(form->CBWholeWords->Checked());
  EXPECT_FALSE(form->CBColor->Checked());
  EXPECT_FALSE(form->CBPreserveCase->Checked());
  // What is stored is what the user chose.
  TComponent::Free(form);
  form = nullptr;
  TWinRegistry registry(kProductKey);
  EXPECT_EQ(registry.ReadString("FindForm", "CBMatchCase_Checked", ""), "False");
  EXPECT_EQ(registry.ReadString("FindForm", "CBPreserveCase_Checked", ""), "True");
  EXPECT_EQ(registry.ReadString("FindForm", "CBColor_Checked", ""), "True");
}

// The check boxes, the find text, the replace list and the swatch colour are stored when the form
// is freed and read back by a new one.
TEST_F(FindFormTest, StoredOptionsComeBack) {
  form->CBWholeWords->SetChecked(true);
  form->EditFind->SetText("needle");
  form->EditMulti->Lines()->Add("a=b");
  form->ColorRep->Brush()->SetColor(clRed);
  TComponent::Free(form);
  form = new TFindForm(Application);
  EXPECT_TRUE(form->CBWholeWords->Checked());
  EXPECT_EQ(form->EditFind->GetText(), "needle");
  ASSERT_EQ(form->EditMulti->Lines()->Count(), 1);
  EXPECT_EQ(form->EditMulti->Lines()->Strings(0), "a=b");
  EXPECT_EQ(form->ColorRep->Brush()->Color(), clRed);
}

// The second "one" (4..7) becomes a link. With filter value 2 the run leaves linked text alone, so
// only the first "one" is replaced and the count is 1.
TEST_F(FindFormTest, ListRunSkipsLinksByFilter) {
  SetText(u"one one");
  editor->SetSelStart(4);
  editor->SetSelLength(3);
  TCharFormat format;
  format.Link = true;
  editor->Control().SetCharFormat(format, CFM_LINK, TRichFormatTarget::Selection);
  editor->SetSelLength(0);
  TStringList list;
  list.Add("one=1");
  EXPECT_EQ(form->ReplaceFromList(list, false, false, false, true, 2), 1);
  EXPECT_EQ(editor->GetTextW(), u"1 one");
}

// The form is built again after WaitForm is set, because the wait window's Stop is wired when the
// form is built. Clicking Stop during the second progress call ends the run with two of the six
// "a" replaced.
TEST_F(FindFormTest, WaitWindowStopEndsListRun) {
  TWaitForm* wait = new TWaitForm(Application);
  WaitForm = wait;
  TComponent::Free(form);
  form = new TFindForm(Application);  // wires the wait window's Stop
  form->Editor = editor;
  SetText(u"a a a a a a");
  int calls = 0;
  form->OnProgress = [&](TObject*, int) {
    if (++calls == 2) wait->BtnStop->Click();
    return false;
  };
  TStringList list;
  list.Add("a=b");
  EXPECT_EQ(form->ReplaceFromList(list, false, false, false, true, 0), 2);
  EXPECT_EQ(editor->GetTextW(), u"b b a a a a");
  // The form is freed first, while the wait window it is wired to still exists.
  TComponent::Free(form);
  form = nullptr;
  TComponent::Free(wait);
}

// Page 4 acts on runs of the marking colour. With copy on, the copied runs are joined by CRLF and
// counted as 2: "abc" and "def" are copied, and the coloured "!!" is not among them.
TEST_F(FindFormTest, AttributePageCopiesColouredRuns) {
  SetText(u"abc x !! y def");
  Colour(0, 3, clFuchsia);
  Colour(6, 2, clFuchsia);
  Colour(11, 3, clFuchsia);
  editor->SetSelStart(0);
  editor->SetSelLength(0);
  form->ShowPage(4);
  form->CBCopy->SetChecked(true);
  EXPECT_TRUE(form->BtnAll->Enabled());
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(Clipboard()->AsUnicodeText(), u"abc\r\ndef");
  EXPECT_EQ(form->Count(), 2);
  // Without an action nothing can be replaced.
  form->CBCopy->SetChecked(false);
  EXPECT_FALSE(form->BtnAll->Enabled());
}

// With delete on, the fuchsia "gone" (5..8) and "red" (15..17) are removed, and the spaces around
// them stay.
TEST_F(FindFormTest, AttributePageDeletesAndRecolours) {
  SetText(u"keep gone keep red");
  Colour(5, 4, clFuchsia);
  Colour(15, 3, clFuchsia);
  editor->SetSelLength(0);
  form->ShowPage(4);
  form->CBDelWord->SetChecked(true);
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(editor->GetTextW(), u"keep  keep ");
}

// Page 3 holds the multi-line list. Save writes it to a file; Clear asks first, so No keeps both
// lines and Yes empties the list. Open reloads both lines, with escapes and conditions kept as
// written.
TEST_F(FindFormTest, ReplaceListIsSavedLoadedAndCleared) {
  form->ShowPage(3);
  EXPECT_TRUE(form->BtnClear->Visible());
  EXPECT_FALSE(form->BtnFormat->Visible());  // no help file is installed to open
  form->EditMulti->Lines()->Add("a=b");
  form->EditMulti->Lines()->Add("c=d|+${32}e");
  const std::string file = world->ProgramFolder + "list.txt";
  // The scripted save dialog picks this path; the open dialog below picks the same file.
  dialogs->Answer(TDialogKind::SaveFile, 1, [&](TDialogRequest& r) { r.Value = file; });
  form->SpeedButton2->Click();
  dialogs->Answer(TDialogKind::MessageDlg, mrNo);
  form->BtnClear->Click();
  EXPECT_EQ(form->EditMulti->Lines()->Count(), 2);
  dialogs->Answer(TDialogKind::MessageDlg, mrYes);
  form->BtnClear->Click();
  EXPECT_EQ(form->EditMulti->Lines()->Count(), 0);
  dialogs->Answer(TDialogKind::OpenFile, 1, [&](TDialogRequest& r) { r.Value = file; });
  form->SpeedButton1->Click();
  ASSERT_EQ(form->EditMulti->Lines()->Count(), 2);
  EXPECT_EQ(form->EditMulti->Lines()->Strings(1), "c=d|+${32}e");
  // The Multi page runs the list.
  SetText(u"a c e");
  ExpectInfo();
  form->BtnAllClick(form->BtnAll);
  EXPECT_EQ(editor->GetTextW(), u"b d e");
  // Entry 0 of Asked() is the save dialog, so entry 1 is the first Clear question.
  EXPECT_EQ(dialogs->Asked()[1].Text, "Clear the replace list?");
}

// The menu item puts the escape for a carriage return at the caret, which sits between "a" and
// "b", giving "a{13}b".
TEST_F(FindFormTest, SpecialSymbolsGoInAtTheCaret) {
  form->ShowPage(1);
  form->EditFind->SetText("ab");
  form->EditFind->SetSelStart(1);
  form->EditFind->SetSelLength(0);
  auto* item = dynamic_cast<TMenuItem*>(form->FindComponent("CarriageReturn1"));
  ASSERT_NE(item, nullptr);
  item->Click();
  EXPECT_EQ(form->EditFind->GetText(), "a{13}b");
}

}  // namespace
