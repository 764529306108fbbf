// The program's options as a typed object: their defaults, and their reading and writing under
// the names and in the forms the settings store has always kept them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/registry.h"
#include "platform/settings_repairs.h"
#include "platform/string_list.h"
#include "shell/preferences/settings.h"
#include "tests/shell/preferences/preferences_test_env.h"

namespace {

// This is the key of the options section, written by Store and read by Stored.
const char* const kOptionsKey = "Software\\Vortanel\\Quillomark\\Preferences";

using TStored = std::map<std::string, std::string>;

// Each value is written as a string, and the key is created if it is missing.
void Store(const TStored& values) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kOptionsKey, true));
  for (const auto& [name, text] : values) reg.WriteString(name, text);
}

// Every value of the options' key as text; a value of another type than text shows as such.
TStored Stored() {
  TRegistry reg;
  TStored values;
  // A missing key gives an empty map. The defaults test relies on this to show that loading writes
  // nothing.
  if (!reg.OpenKeyReadOnly(kOptionsKey)) return values;
  TStringList names;
  reg.GetValueNames(names);
  for (int i = 0; i < names.Count(); ++i)
    values[names[i]] = reg.GetDataType(names[i]) == rdString ? reg.ReadString(names[i]) : "<not a string>";
  return values;
}

// A store as the program has always written it, every option away from its default.
TStored WrittenAsEver() {
  // The stored height is computed from a 12-point TFont rather than written as a fixed number, so
  // it matches whatever TFont derives for that size.
  TFont twelvePoints;
  twelvePoints.SetSize(12);
  return {
      {"CBConfirmExit_Checked", "True"},  {"CBStartup_Checked", "True"},     {"CBTray_Checked", "True"},
      {"CBNoSplash_Checked", "True"},     {"CBExitOnESC_Checked", "True"},   {"CBRusOnOpen_Checked", "False"},
      {"CBEncOnOpen_Checked", "False"},   {"CBAutoSave_Checked", "False"},   {"CBMakeBackup_Checked", "False"},
      {"CBSaveBm_Checked", "False"},      {"CBSmartQuotes_Checked", "False"}, {"CBDetectURLs_Checked", "False"},
      {"SpinSaveInt_Value", "7"},         {"DefFont_Font.Name", "Courier New"}, {"DefFont_Font.Size", "12"},
      {"DefFont_Font.Height", std::to_string(twelvePoints.Height())},
      {"DefFont_Font.Style", "[fsBold,fsItalic]"}, {"DefFont_Font.Color", std::to_string(clRed)},
      {"DefFont_Font.Charset", "204"},    {"DefFont_Font.Pitch", "fpFixed"},
      {"Shape1_Brush.Color", std::to_string(clYellow)}, {"Shape1_Brush.Style", "bsSolid"},
  };
}

TEST(Settings, AnEmptyStoreGivesTheDefaults) {
  TTestWorld world;
  // The defaults are five options off and seven on, 3 minutes, Arial at size 10, and a white
  // background.
  const TSettings settings = LoadSettings();
  EXPECT_EQ(settings, TSettings());
  EXPECT_FALSE(settings.ConfirmExit || settings.StartWithSession || settings.RunInTray || settings.NoSplash ||
               settings.ExitOnEsc);
  EXPECT_TRUE(settings.RussianOnOpen && settings.DetectEncodingOnOpen && settings.AutoSave && settings.MakeBackup &&
              settings.SaveBookmarks && settings.SmartQuotes && settings.DetectURLs);
  EXPECT_EQ(settings.AutoSaveMinutes, 3);
  EXPECT_EQ(settings.DefaultFont.Name(), "Arial");
  EXPECT_EQ(settings.DefaultFont.Size(), 10);
  EXPECT_EQ(settings.Background, clWhite);
  EXPECT_TRUE(Stored().empty()) << "reading writes nothing";
}

TEST(Settings, AStoreWrittenAsEverReadsBackAndIsWrittenAlike) {
  TTestWorld world;
  Store(WrittenAsEver());
  const TSettings settings = LoadSettings();
  EXPECT_TRUE(settings.ConfirmExit && settings.StartWithSession && settings.RunInTray && settings.NoSplash &&
              settings.ExitOnEsc);
  EXPECT_FALSE(settings.RussianOnOpen || settings.DetectEncodingOnOpen || settings.AutoSave || settings.MakeBackup ||
               settings.SaveBookmarks || settings.SmartQuotes || settings.DetectURLs);
  EXPECT_EQ(settings.AutoSaveMinutes, 7);
  EXPECT_EQ(settings.DefaultFont.Name(), "Courier New");
  EXPECT_EQ(settings.DefaultFont.Size(), 12);
  EXPECT_EQ(settings.DefaultFont.Style(), fsBold | fsItalic);
  EXPECT_EQ(settings.DefaultFont.Color(), clRed);
  EXPECT_EQ(settings.DefaultFont.Charset(), 204);
  EXPECT_EQ(settings.DefaultFont.Pitch(), fpFixed);
  EXPECT_EQ(settings.Background, clYellow);

  // A second world points the store at new, empty folders, so Stored shows only what SaveSettings
  // writes there.
  TTestWorld fresh;
  SaveSettings(settings);
  EXPECT_EQ(Stored(), WrittenAsEver()) << "the same names, texts and types";
  EXPECT_EQ(LoadSettings(), settings);
}

TEST(Settings, AValueThatDoesNotFitKeepsItsDefault) {
  struct Case {
    const char* name;
    const char* stored;
    const char* noted;  // the value reported as repaired, if any
  };
  // A value that does not parse leaves the settings equal to the defaults. For font and brush
  // values, the repaired name is the group prefix, such as DefFont_Font. An unreadable interval
  // reports nothing.
  const Case cases[] = {
      {"CBTray_Checked", "yes", "CBTray_Checked"},
      {"CBRusOnOpen_Checked", "", "CBRusOnOpen_Checked"},
      {"Shape1_Brush.Color", "-1", "Shape1_Brush"},
      {"DefFont_Font.Size", "100000", "DefFont_Font"},
      {"DefFont_Font.Pitch", "fpWide", "DefFont_Font"},
      {"SpinSaveInt_Value", "many", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own world, so a value stored by one case never reaches the next.
    TTestWorld world;
    Store({{c.name, c.stored}});
    EXPECT_EQ(LoadSettings(), TSettings());
    if (!c.noted) continue;
    const std::vector<std::string> repaired = RepairedSettings();
    EXPECT_NE(std::find(repaired.begin(), repaired.end(), std::string("Preferences\\") + c.noted), repaired.end());
  }
  // The interval is read as its spin edit showed it: within 1 to 20 minutes.
  for (const auto& [stored, minutes] : std::map<std::string, int>{{"0", 1}, {"50", 20}, {"12", 12}}) {
    TTestWorld world;
    Store({{"SpinSaveInt_Value", stored}});
    EXPECT_EQ(LoadSettings().AutoSaveMinutes, minutes) << stored;
  }
}

}  // namespace
