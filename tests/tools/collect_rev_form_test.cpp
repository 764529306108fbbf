// The clipboard collector and the history manager driven as the user drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/string_list.h"
#include "tests/tools/editor_tool_fixture.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "textcore/rich_edit.h"
#include "components/clipboard_viewer.h"
#include "tools/clip_collector.h"
#include "tools/collect_form.h"
#include "tools/rev_form.h"

namespace {

TEST(ClipCollector, AppendsNewTextsOnce) {
  TClipCollector collector;
  // A new text comes back with a leading CRLF, ready to append.
  EXPECT_EQ(collector.Capture(u"a"), std::optional<std::u16string>(u"\r\na"));
  EXPECT_EQ(collector.Capture(u"b"), std::optional<std::u16string>(u"\r\nb"));
  // A repeat of the text just captured, or an empty text, gives nothing.
  EXPECT_FALSE(collector.Capture(u"b"));
  EXPECT_FALSE(collector.Capture(u""));
  // "a" is taken again because only the text captured just before counts as a repeat.
  EXPECT_TRUE(collector.Capture(u"a"));
}

class CollectFormTest : public EditorToolTest<TCollectForm> {
protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    Make();
  }
  // Another program puts text on the clipboard.
  void Copied(const std::u16string& text) {
    Clipboard()->SetAsUnicodeText(text);
    form->ClipboardChanged();
  }
};

TEST_F(CollectFormTest, CaptureAppendsWithoutMovingTheCaret) {
  EXPECT_EQ(form->Caption(), "Clipboard");
  editor->SetTextW(u"start");
  editor->SetSelStart(2);
  editor->SetSelLength(1);
  // Nothing is collected until BtnCollect is down.
  Copied(u"off");  // capture off: nothing happens
  EXPECT_EQ(editor->GetTextW(), u"start");
  form->BtnCollect->Click();
  ASSERT_TRUE(form->BtnCollect->Down());
  Copied(u"a");
  Copied(u"b");
  Copied(u"b");
  // Each capture appears in the editor after one "\r" break. The repeated "b" was added once only.
  EXPECT_EQ(editor->GetTextW(), u"start\ra\rb");
  // Appending leaves the user's selection at offset 2, length 1.
  EXPECT_EQ(editor->SelStart(), 2);
  EXPECT_EQ(editor->SelLength(), 1);
  auto* shown = dynamic_cast<TRichEditW*>(form->ClipboardViewer1->View());
  ASSERT_NE(shown, nullptr);
  // The viewer shows the latest clipboard text, not the whole collection.
  EXPECT_EQ(shown->GetTextW(), u"b");
}

TEST_F(CollectFormTest, TheProgramsOwnWritesAreNotCollected) {
  form->BtnCollect->Click();
  // The listener runs while the program itself writes (as for a global action's round trip).
  Clipboard()->SetAsUnicodeText(u"own text");
  // The program's own write is not appended, even though capture is on.
  EXPECT_EQ(editor->GetTextW(), u"");
  // When the change is reported as coming from outside, the same text is collected.
  form->ClipboardChanged();  // another program's later change is collected
  EXPECT_EQ(editor->GetTextW(), u"\rown text");
}

class RevFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGuiApplication();
    world = std::make_unique<TTestWorld>();
    dialogs = std::make_unique<TScriptedDialogs>();
    form = new TRevForm(Application);
    // The second entry holds Cyrillic, Greek and an emoji outside the 16-bit range, so the memo
    // and the saved file must keep surrogate pairs.
    form->SetEntries({{"First", u"one\rtwo"}, {"Second", u"Привет Ω 😀"}});
  }
  void TearDown() override {
    TComponent::Free(form);
    // Any dialog raised without a scripted answer fails the test here.
    EXPECT_TRUE(dialogs->Unexpected().empty());
  }
  std::unique_ptr<TTestWorld> world;
  std::unique_ptr<TScriptedDialogs> dialogs;
  TRevForm* form = nullptr;
};

TEST_F(RevFormTest, ShowsTheFirstEntryAndClosesWithItsResults) {
  EXPECT_EQ(form->Caption(), "History Manager");
  form->Show();
  EXPECT_EQ(form->Selected(), 0);
  EXPECT_EQ(form->Memo->GetTextW(), u"one\rtwo");
  form->List->SetItemIndex(1);
  form->List->OnClick(form->List);
  EXPECT_EQ(form->Memo->GetTextW(), u"Привет Ω 😀");
  const std::pair<const char*, int> results[] = {{"OpenItem", 1}, {"ClearAllItem", 3}, {"CloseItem", 6}};
  for (const auto& [name, result] : results) {
    // ModalResult is reset before each click, so a value left from the previous control cannot
    // pass the check.
    form->SetModalResult(0);
    static_cast<TMenuItem*>(form->FindComponent(name))->Click();
    EXPECT_EQ(form->ModalResult(), result) << name;
  }
  for (const auto& [name, result] : {std::pair{"BtnOpen", 1}, {"BtnClose", 6}}) {
    form->SetModalResult(0);
    static_cast<TButton*>(form->FindComponent(name))->Click();
    EXPECT_EQ(form->ModalResult(), result) << name;
  }
}

TEST_F(RevFormTest, SavesTheShownLinesAsUtf8) {
  form->Show();
  form->List->SetItemIndex(1);
  form->ShowSelected();
  const std::string path = world->ConfigFolder + "saved.txt";
  std::filesystem::create_directories(world->ConfigFolder);
  // The scripted Save dialog answers OK and hands back the path.
  dialogs->Answer(TDialogKind::SaveFile, mrOk, [&](TDialogRequest& r) { r.Value = path; });
  static_cast<TButton*>(form->FindComponent("BtnSave"))->Click();
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // Every character, also those no 8-bit code page holds.
  EXPECT_EQ(bytes.str(), "Привет Ω 😀\r\n");
  // When the Save dialog is cancelled, SaveToFile reports failure.
  dialogs->Answer(TDialogKind::SaveFile, 0);  // cancelled
  EXPECT_FALSE(form->SaveToFile());
}

}  // namespace
