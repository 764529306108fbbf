// The main window's Recent Results command of the automatic check, and the end of the program,
// over the program's dictionaries.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "proofing/spell.h"
#include "proofing/spell_global.h"
#include "proofing/spell_list_form.h"
#include "proofing/spell_options_form.h"
#include "proofing/spell_popup_form.h"
#include "proofing/spell_start_form.h"
#include "proofing/spell_windows.h"
#include "shell/main_window/main_form.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "tests/proofing/spell_results_tree.h"
#include "tests/proofing/spell_windows_test_env.h"
#include "textcore/rich_edit.h"

namespace {

// The main window's Recent Results command and the end of the program.
class SpellResultsMainFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureGuiApplication();
    Application->SetTitle("Quillomark");
    LinkProgramDictionaries(World.ProgramFolder);
    saved_ = SpellWindows;
    windows_ = SpellWindows = new TSpellWindows(Application);
    FinalizeSpelling();
    InitializeSpelling(windows_, windows_);
    windows_->SetSpell(&SpellChecker());
    windows_->Options()->CBSusp->SetChecked(false);
    windows_->Options()->CBRepValid->SetChecked(false);
    form = new TMainForm(Application);
    form->Editor->SetLanguage(LANG_ENGLISH_US);
  }
  void TearDown() override {
    TComponent::Free(form);
    FinalizeSpelling();
    TComponent::Free(windows_);
    SpellWindows = saved_;
    EXPECT_TRUE(dialogs.Unexpected().empty());
  }
  TMenuItem* Item(const char* Name) { return dynamic_cast<TMenuItem*>(form->FindComponent(Name)); }
  // Opens the Check Spelling submenu: the item is offered as it opens.
  bool Offered() {
    Item("CheckGrammar1")->OnClick(Item("CheckGrammar1"));
    return Item("ShowSpellList")->Enabled();
  }

  TTestWorld World;
  TScriptedDialogs dialogs;
  TMainForm* form = nullptr;
  TSpellWindows* windows_ = nullptr;
  TSpellWindows* saved_ = nullptr;
  TModalScript Script{[this] { return windows_->Start()->Modal() || windows_->Popup()->Modal(); }};
};

TEST_F(SpellResultsMainFormTest, RecentResultsShowTheLastAutomaticCheckUntilTheDocumentChanges) {
  EXPECT_FALSE(Offered());
  form->Editor->SetTextW(u"A wrold of words.");
  Script.Then([this] { StartAutomatic(*windows_); });
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);  // the end of the check
  Item("CheckStart")->Click();
  EXPECT_EQ(Script.Left(), 0u);
  TSCList& list = *windows_->List();
  EXPECT_TRUE(list.Visible());
  list.Hide();
  ASSERT_TRUE(Offered());
  Item("ShowSpellList")->Click();
  EXPECT_TRUE(list.Visible());
  // Typing in the editor moves the finding with its word.
  form->Editor->SetSelStart(0);
  form->Editor->SetSelTextW(u"So. ");
  PDataNode unknown = list.FindBranch(wcUnrecognized);
  EXPECT_EQ(list.Finding(FirstChildNode(list, unknown))->Start, 6);
  // A new document closes them.
  form->ResetDocument();
  Item("FileNewItem")->Click();
  EXPECT_FALSE(list.Visible());
  EXPECT_FALSE(Offered());
  EXPECT_EQ(SpellChecker().Editor(), nullptr);
}

TEST_F(SpellResultsMainFormTest, ClosingTheMainWindowStopsTheCheckAndLetsGoOfTheEditor) {
  form->Editor->SetTextW(u"A wrold of words.");
  Script.Then([this] { StartAutomatic(*windows_); });
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);  // the end of the check
  Item("CheckStart")->Click();
  ASSERT_TRUE(SpellChecker().HasResults());
  TComponent::Free(form);
  form = nullptr;
  EXPECT_FALSE(SpellChecker().Running());
  EXPECT_FALSE(SpellChecker().HasResults());
  EXPECT_EQ(SpellChecker().Editor(), nullptr);
  EXPECT_FALSE(windows_->List()->Visible());
}

}  // namespace
