// The File menu's "Preferences..." item opens the preferences window.

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/timer.h"
#include "shell/main_window/main_form.h"
#include "shell/preferences/preferences.h"
#include "tests/shell/preferences/preferences_test_env.h"

namespace {

TEST(MainFormSettingsMenu, PreferencesItemOfTheFileMenuShowsThePreferences) {
  TTestWorld world;
  EnsureGuiApplication();
  new TMainForm(Application);  // becomes MainForm
  PrefForm = new TPrefForm(Application);
  MainForm->InitAfterForms();

  TMenuItem* item = MainForm->Settings1;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), MainForm->FileMenu);
  EXPECT_EQ(item->Caption(), "P&references...");
  EXPECT_EQ(item->ShortCut(), 0);

  bool shownModally = false;
  // Clicking the item shows the preferences window modally, so Click returns only after that
  // window closes; this one-millisecond timer fires inside the modal loop to record whether the
  // window is visible and modal, then presses Button2 to close it.
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.OnTimer = [&](TObject*) {
    // Switching the timer off first makes it fire only once while the modal window is up.
    timer.SetEnabled(false);
    shownModally = PrefForm->Visible() && PrefForm->Modal();
    PrefForm->Button2->Click();
  };
  // After this returns, the window must be hidden with the result mrOk, which the test takes from
  // the press of Button2.
  item->Click();
  EXPECT_TRUE(shownModally);
  EXPECT_FALSE(PrefForm->Visible());
  EXPECT_EQ(PrefForm->ModalResult(), mrOk);

  delete PrefForm;
  TComponent::Free(MainForm);
}

}  // namespace
