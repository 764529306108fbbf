// The small dialogs: the about box's figures and links, the processing-options window kept in
// section "Speed" and read by the operation framework, reached from the preferences' "Options...",
// and the debug window.
#include <gtest/gtest.h>

#include <memory>

#include "components/adv_splitter.h"
#include "components/form_placement.h"
#include "components/spin_edit.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/grids.h"
#include "platform/gui/desktop/shell_open.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/timer.h"
#include "shell/dialogs/about_box.h"
#include "shell/dialogs/debug_form.h"
#include "shell/preferences/preferences.h"
#include "shell/preferences/preferences_key.h"
#include "shell/operations/speed_form.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "textcore/win_registry.h"

namespace {

// FormatThousands puts a comma every three digits and gives an empty string for 0. FormatByPattern
// takes its separator and suffix from the pattern, and uses the English pattern when the pattern
// is empty.
TEST(AboutBox, MemoryFiguresVersionAndLinks) {
  TTestWorld world;
  EnsureGuiApplication();
  EXPECT_EQ(FormatThousands(8388608), "8,388,608");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(1000), "1,000");
  EXPECT_EQ(FormatThousands(0), "");
  EXPECT_EQ(FormatByPattern(8388608, "#,### KB"), "8,388,608 KB");
  EXPECT_EQ(FormatByPattern(1234, "#\xC2\xA0### \xD0\x9A\xD0\x91"), "1\xC2\xA0" "234 \xD0\x9A\xD0\x91");  // "КБ"
  EXPECT_EQ(FormatByPattern(1234, ""), "1,234 KB");  // no pattern: the English one
  // The load is the share of the total that is not available: (8388608 − 5284824) / 8388608 is
  // about 0.37, shown as 37. Unparsable text gives 0.
  const TMemoryStatus s = ParseMemInfo("MemTotal:       8388608 kB\nMemFree: 1 kB\nMemAvailable:   5284824 kB\n");
  EXPECT_EQ(s.TotalKB, 8388608u);
  EXPECT_EQ(s.LoadPercent, 37);
  EXPECT_EQ(s.AvailableKB, 5284824u);
  EXPECT_EQ(ParseMemInfo("garbage").LoadPercent, 0);
  TAboutBox box(nullptr);
  EXPECT_EQ(box.Caption(), "About Quillomark");
  EXPECT_EQ(box.LabelVer->Caption(), "Version 3.7 (Build 019)");
  // The label already holds a KB figure once the box is built, before ShowMemory is called.
  EXPECT_NE(box.PhysMem->Caption().find(" KB"), std::string::npos);
  box.ShowMemory(s);
  EXPECT_EQ(box.PhysMem->Caption(), "8,388,608 KB");
  EXPECT_EQ(box.FreeRes->Caption(), "37 %");
  std::vector<std::string> opened;
  // The handler records each link target in order instead of opening it.
  SetShellOpenHandler([&](const std::string& target) { opened.push_back(target); return true; });
  box.LinkMail->Click();
  box.LinkWeb->Click();
  SetShellOpenHandler(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:info@vortanel.com", "https://www.vortanel.com/"}));
  EXPECT_EQ(box.LinkWeb->Cursor(), crHandPoint);
}

TEST(SpeedForm, DefaultsStoredInSpeedAndReadBack) {
  TTestWorld world;
  EnsureGuiApplication();
  {
    TSpeedForm form(nullptr);
    EXPECT_EQ(form.Caption(), "Processing Options");
    EXPECT_FALSE(form.CBEnableUndo->Checked());
    EXPECT_FALSE(form.CBEnableHist->Checked());
    EXPECT_FALSE(form.CBPreserveStyle->Checked());
    EXPECT_EQ(form.HistIgnoreSize->Value(), 20);
    EXPECT_EQ(form.HistIgnoreSize->MinValue(), 10);
    EXPECT_EQ(form.HistIgnoreSize->MaxValue(), 1000);
    EXPECT_EQ(form.HistIgnoreSize->Increment(), 10);
    // 150 plus one UpClick increment of 10 gives the stored 160.
    form.CBEnableHist->SetChecked(true);
    form.HistIgnoreSize->SetValue(150);
    form.HistIgnoreSize->UpClick();
    // Closing the window keeps the options.
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
      timer.SetEnabled(false);
      form.BtnClose->Click();
    };
    timer.SetEnabled(true);
    form.ShowModal();
    // Options are stored as strings in section "Speed", under keys named after the control and its
    // property.
    EXPECT_EQ(TWinRegistry(kProductKey).ReadString("Speed", "HistIgnoreSize_Value", ""), "160");
    EXPECT_EQ(TWinRegistry(kProductKey).ReadString("Speed", "CBEnableHist_Checked", ""), "True");
  }
  // A new form reads the stored options back without being shown.
  TSpeedForm again(nullptr);
  const TProcessingOptions options = again.Options();
  EXPECT_TRUE(options.EnableHist);
  EXPECT_FALSE(options.EnableUndo);
  EXPECT_EQ(options.HistIgnoreSize, 160);
}

TEST(SpeedForm, ThePreferencesOptionsButtonOpensItWithPreserveStylesEnabled) {
  TTestWorld world;
  EnsureGuiApplication();
  auto prefs = std::make_unique<TPrefForm>(nullptr);
  SpeedForm = new TSpeedForm(nullptr);
  SpeedForm->CBPreserveStyle->SetEnabled(false);
  bool shown = false;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  // Modal() is checked from inside the modal loop that Button1's click starts.
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    shown = SpeedForm->Modal();
    SpeedForm->BtnClose->Click();
  };
  timer.SetEnabled(true);
  prefs->Button1->Click();
  EXPECT_TRUE(shown);
  // Opening the form from the preferences enables the preserve-styles box that was disabled above.
  EXPECT_TRUE(SpeedForm->CBPreserveStyle->Enabled());
  delete SpeedForm;
  // Deleting the form clears the global pointer.
  EXPECT_EQ(SpeedForm, nullptr);
}

TEST(DebugForm, ListGridStatusAndContinue) {
  TTestWorld world;
  EnsureGuiApplication();
  TDebugForm form(nullptr);
  EXPECT_EQ(form.Caption(), "Debug Mode");
  EXPECT_EQ(form.Status->Caption(), "Pass 1");
  EXPECT_EQ(form.Grid->RowCount(), 10);
  EXPECT_EQ(form.Grid->FixedCols(), 0);
  EXPECT_EQ(form.Grid->ColWidths(0), 40);
  EXPECT_EQ(form.Grid->DefaultRowHeight(), 19);
  EXPECT_EQ(form.Splitter->Pane1()->ControlCount(), 1);
  // Continue stays false until the Continue button is clicked.
  EXPECT_FALSE(form.Continue());
  form.BtnContinue->Click();
  EXPECT_TRUE(form.Continue());
}

}  // namespace
