// The correction dialog window, driven offscreen: its options page, its answers and the
// engine asking through it.
#include "proofing/ask_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "correction_engine_fixture.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/timer.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"
#include "tests/support/colour_pick.h"
#include "textcore/rich_edit.h"

namespace {

// Runs `Step` once the modal loop has started.
class TModalStep {
public:
  // A timer with an interval of 1 fires inside whatever modal loop is running. Each tick runs the
  // oldest queued step, so a chain of modal windows can be answered one step per window, in queue
  // order.
  TModalStep() {
    FTimer.SetInterval(1);
    FTimer.OnTimer = [this](TObject*) {
      // The timer is disabled before the step runs, so it cannot fire again while the step clicks
      // buttons or opens a nested modal loop.
      FTimer.SetEnabled(false);
      if (!FSteps.empty()) {
        auto step = FSteps.front();
        FSteps.erase(FSteps.begin());
        step();
      }
      // The timer is re-enabled only while steps remain, so an empty queue leaves it idle.
      if (!FSteps.empty()) FTimer.SetEnabled(true);
    };
  }
  // Must be called before the call that opens the modal window, because that call does not return
  // until a step closes the window.
  void Then(std::function<void()> Step) {
    FSteps.push_back(std::move(Step));
    FTimer.SetEnabled(true);
  }

private:
  TTimer FTimer{nullptr};
  std::vector<std::function<void()>> FSteps;
};

class AskFormTest : public ::testing::Test {
protected:
  // Sets the dialog's registry key, two schemes, one option and the starting scheme before any
  // test runs; the colour test reads the stored colour back through this key.
  AskFormTest() {
    Dialog.RegistryKey = "Software\\Vortanel\\QuillomarkTest";
    Dialog.Schemes = {"First", "Second"};
    Dialog.SchemeIndex = 0;
    Dialog.Options = {{"Highlight only", false, goHighlightOnly, nullptr}};
    // The dialog window itself is shown, for the steps to work in.
    Windows.AnswerRest([](TDialogRequest& Request) {
      // Running ShowModal here gives the queued steps a modal loop to run in, and the form's
      // result becomes the answer to the request.
      if (Request.Kind == TDialogKind::Form) Request.Result = Request.Form->ShowModal();
    });
  }
  TScriptedDialogs Windows;
  TAskForm Form{nullptr};
  // Form is declared before Dialog, so it is already constructed when Dialog is given its address.
  TAskDialog Dialog{&Form};
  TModalStep Steps;
};

TEST_F(AskFormTest, OptionsPageTakesTheSchemeOptionsAndMode) {
  Dialog.AddEventRow(wkUnknown, "Unknown word|No variant is a word");
  Steps.Then([&] {
    EXPECT_TRUE(Form.TabSheet2->TabVisible());
    EXPECT_FALSE(Form.TabSheet1->TabVisible());
    EXPECT_TRUE(Form.PanelEvent->Visible());  // interactive mode shows the events
    ASSERT_EQ(Form.EventBoxes.size(), 1u);
    EXPECT_EQ(Form.EventBoxes[0]->Caption(), "Unknown word");  // the title only
    // Switching to automatic mode swaps the events panel for the options panel, and afterwards
    // Dialog.Automatic is set.
    Form.BtnAuto->Click();
    EXPECT_TRUE(Form.PanelOpt->Visible());
    EXPECT_FALSE(Form.PanelEvent->Visible());
    Form.ListScheme->SetItemIndex(1);
    ASSERT_EQ(Form.OptionBoxes.size(), 1u);
    Form.OptionBoxes[0]->SetChecked(true);
    Form.BtnContinue->Click();
  });
  EXPECT_TRUE(Dialog.ShowOptions());
  EXPECT_EQ(Dialog.SchemeIndex, 1);
  EXPECT_TRUE(Dialog.Options[0].Checked);
  EXPECT_TRUE(Dialog.Automatic);
  // Button3 ends the options page with a false result instead of continuing.
  Steps.Then([&] { Form.Button3->Click(); });
  EXPECT_FALSE(Dialog.ShowOptions());
}

TEST_F(AskFormTest, NoEventCaptionsHideTheEventPanel) {
  Steps.Then([&] {
    EXPECT_FALSE(Form.PanelEvent->Visible());
    Form.BtnContinue->Click();
  });
  EXPECT_TRUE(Dialog.ShowOptions());
}

TEST_F(AskFormTest, ConfirmPageAnswers) {
  // In the shown context, CR LF and the tab each become one space, giving "one two zzz four", in
  // which "zzz" starts at 8.
  Dialog.ShowContext("one\r\ntwo\tzzz four", "zzz", 8);
  Dialog.Suggestions = {"abc", "abd"};
  Dialog.RuleSuggestions = 1;
  Dialog.Edit.clear();
  Steps.Then([&] {
    EXPECT_TRUE(Form.TabSheet1->TabVisible());
    EXPECT_FALSE(Form.BtnContinue->Visible());
    EXPECT_EQ(Form.RichText->GetTextW(), u"one two zzz four");
    EXPECT_EQ(Form.RichText->SelStart(), 8);
    EXPECT_EQ(Form.EditSugg->Text(), "abc");  // the first suggestion
    Form.SuggList->SetItemIndex(1);
    // Picking the second suggestion copies it into EditSugg; Replace All then returns that text in
    // Edit and remembers it for the word, so LookupRemembered turns "zzz" into "abd".
    Form.SuggList->Click();
    Form.BtnReplaceAll->Click();
  });
  EXPECT_EQ(Dialog.Ask(wkUnknown), TAskAnswer::ReplaceAll);
  EXPECT_EQ(Dialog.Edit, "abd");
  std::string word = "zzz";
  EXPECT_TRUE(Dialog.LookupRemembered(word));
  EXPECT_EQ(word, "abd");

  Steps.Then([&] { Form.DialogKey(VK_ESCAPE, 0); });  // Esc skips the word
  EXPECT_EQ(Dialog.Ask(wkUnknown), TAskAnswer::Skip);
  Steps.Then([&] {
    // With the ignore box checked, Button1 answers SkipAll and also turns the event off.
    Form.CBIgnoreEvent->SetChecked(true);
    Form.Button1->Click();
  });
  // Added after the step is queued but before Ask, so the row is already there when the form shows
  // and the step runs.
  Dialog.AddEventRow(wkUnknown, "Unknown");
  EXPECT_EQ(Dialog.Ask(wkUnknown), TAskAnswer::SkipAll);
  EXPECT_FALSE(Dialog.IsEventEnabled(wkUnknown));
  Steps.Then([&] { Form.Close(); });  // closing the window stops the pass
  EXPECT_EQ(Dialog.Ask(wkUnknown), TAskAnswer::Stop);
}

TEST_F(AskFormTest, ChosenEventColourIsStoredAndMarksWords) {
  Dialog.AddEventRow(wkFixed, "Fixed");
  TScriptedDialogs dialogs;  // the options page shows; the colour comes from the colour menu
  dialogs.Answer(TDialogKind::Form, 0, [](TDialogRequest& Request) { Request.Result = Request.Form->ShowModal(); });
  Steps.Then([&] {
    ASSERT_EQ(Form.EventShapes.size(), 1u);
    TColourSwatch* swatch = Form.EventShapes[0];
    // Picking from the swatch's colour menu recolours both the swatch and Shape1.
    PickFromColourMenu(swatch, clYellow);
    EXPECT_EQ(swatch->Brush()->Color(), clYellow);
    EXPECT_EQ(Form.Shape1->Brush()->Color(), clYellow);
    Form.BtnContinue->Click();
  });
  EXPECT_TRUE(Dialog.ShowOptions());
  EXPECT_EQ(Dialog.Colours[wkFixed], static_cast<unsigned>(clYellow));
  EXPECT_TRUE(dialogs.Unexpected().empty());
  // The next dialog (or the next load of a grammar) takes the stored colour.
  TAskDialog next(nullptr);
  next.RegistryKey = Dialog.RegistryKey;
  next.AddEventRow(wkFixed, "Fixed");
  EXPECT_EQ(next.Colours[wkFixed], static_cast<unsigned>(clYellow));
  next.SetEventColour(0, DefaultEventColours()[wkFixed]);  // leave the store as found
}

class AskFormEngineTest : public CorrectionEngineTest {
protected:
  AskFormEngineTest() {
    // The question window is shown, for the steps to answer it.
    Windows.AnswerRest([](TDialogRequest& Request) {
      if (Request.Kind == TDialogKind::Form) Request.Result = Request.Form->ShowModal();
    });
  }
  TScriptedDialogs Windows;
  TAskForm Form{nullptr};
  TModalStep Steps;
};

TEST_F(AskFormEngineTest, TheEngineAsksThroughTheWindow) {
  // Setting View sends the engine's questions to this form; emPrompt makes the engine ask at all.
  Engine.Dialog().View = &Form;
  Engine.ExecMode = emPrompt;
  // The two steps answer the two questions in order: the first "zzz" is replaced by "дом", the
  // second is kept by Add with an empty edit, giving "дом ажа zzz".
  Steps.Then([&] {
    EXPECT_EQ(Form.RichText->GetTextW(), u"zzz ажа zzz");
    Form.EditSugg->SetText(Cp1251("дом"));
    Form.BtnReplace->Click();
  });
  Steps.Then([&] {
    Form.EditSugg->SetText("");  // an empty edit keeps the word
    Form.BtnAdd->Click();
  });
  EXPECT_EQ(Run("", "a=а\nz=з", "zzz ажа zzz"), "дом ажа zzz");
}

TEST_F(AskFormEngineTest, WindowAnswersHoldAndTheAskedWordIsMarked) {
  Engine.Dialog().View = &Form;
  Engine.ExecMode = emPrompt;
  Steps.Then([&] {
    // The word asked about is bold, the rest of the context is not.
    const int at = static_cast<int>(Form.RichText->GetTextW().find(u"zzz"));
    // Only the word asked about is bold: bold at its offset, not bold at offset 0.
    EXPECT_TRUE(Form.RichText->Control().CharFormatAt(at).Bold);
    EXPECT_FALSE(Form.RichText->Control().CharFormatAt(0).Bold);
    Form.EditSugg->SetText(Cp1251("мотт"));
    Form.BtnAdd->Click();
  });
  Steps.Then([&] {
    Form.EditSugg->SetText(Cp1251("кот"));
    Form.BtnReplaceAll->Click();
  });
  // Add with "мотт" replaces the asked "zzz" and adds the word to the dictionary; Replace All with
  // "кот" replaces both "qqq", so two questions cover three changes.
  EXPECT_EQ(Run("", "a=а\nz=з\nq=к", "ажа zzz qqq ажа qqq"), "ажа мотт кот ажа кот");
  EXPECT_TRUE(Spell.IsValidWord(Cp1251("мотт"), 1049));
}

}  // namespace
