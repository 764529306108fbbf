// Hot keys of the global actions: stored rows, the key each row registers, captured key texts.

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "shell/preferences/language.h"
#include "shell/preferences/preferences_hotkeys.h"
#include "tests/shell/preferences/preferences_test_env.h"

namespace {

// TTestWorld comes first so LoadHotKeyRows reads an empty private store. With nothing stored, the
// rows come from the default table, fifteen of them, and the checked ones are all enabled.
TEST(PreferencesHotKeys, RowsDefaultToTheTableAndRoundTripThroughSectionGlobal) {
  TTestWorld world;
  std::vector<THotKeyRow> rows = LoadHotKeyRows();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], (THotKeyRow{"Scroll Lock", true}));
  EXPECT_EQ(rows[1], (THotKeyRow{"Alt+Scroll Lock", true}));
  EXPECT_EQ(rows[2], (THotKeyRow{"Ctrl+Shift+F11", true}));
  EXPECT_EQ(rows[13], (THotKeyRow{"Shift+Ctrl+Alt+M", true}));
  EXPECT_EQ(rows[14], (THotKeyRow{"Ctrl+Shift+A", true})) << "action 14 has a key too";

  // Row 3 changes both its key text and its enabled flag, so the round trip shows that both fields
  // are written and read back.
  rows[3] = {"Ctrl+Shift+T", false};
  SaveHotKeyRows(rows);
  EXPECT_EQ(LoadHotKeyRows(), rows);

  // Stored as the program always stored them: a string and a Boolean number per row.
  TRegistry reg;
  // The read-only check runs after SaveHotKeyRows, so it sees what was just written. Each value
  // name ends in its row index, here 3 and 14.
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Vortanel\\Quillomark\\Global"));
  EXPECT_EQ(reg.GetDataType("KeyName3"), rdString);
  EXPECT_EQ(reg.ReadString("KeyName3"), "Ctrl+Shift+T");
  EXPECT_EQ(reg.GetDataType("KeyEnabled3"), rdInteger);
  EXPECT_EQ(reg.ReadInteger("KeyEnabled3"), 0);
  EXPECT_EQ(reg.ReadString("KeyName14"), "Ctrl+Shift+A");
}

// No default key is one that X servers or the common desktops keep for themselves.
TEST(PreferencesHotKeys, DefaultKeysAvoidThoseOfTheServerAndTheDesktops) {
  // Each default text is parsed by RowHotKey, and a zero Key means the text was not understood.
  // Only keys with exactly Ctrl and Alt are then checked against the reserved ranges.
  for (int i = 0; i < kGlobalActionCount; ++i) {
    SCOPED_TRACE(DefaultHotKeyText(i));
    const THotKey key = RowHotKey({DefaultHotKeyText(i), true});
    ASSERT_NE(key.Key, 0);
    if (key.Modifiers != (hkCtrl | hkAlt)) continue;
    // VK_F1 + 11 is F12, so this range covers F1 to F12. VK_LEFT to VK_DOWN spans the four arrow
    // keys.
    const bool terminalSwitch = key.Key >= VK_F1 && key.Key <= VK_F1 + 11;
    const bool workspace = key.Key >= VK_LEFT && key.Key <= VK_DOWN;
    const bool desktop = key.Key == 'D' || key.Key == 'K' || key.Key == 'L' || key.Key == 'T' ||
                         key.Key == VK_DELETE || key.Key == VK_BACK;
    EXPECT_FALSE(terminalSwitch || workspace || desktop);
  }
}

TEST(PreferencesHotKeys, EachRowRegistersItsKeyAndModifiers) {
  struct Case {
    THotKeyRow row;
    THotKey expected;
  };
  // Disabled rows, unknown names and empty text all register {0, 0}. The expected modifiers are
  // ORed flags, so the order of the modifiers in the text cannot show in them.
  const Case cases[] = {
      {{"Scroll Lock", true}, {VK_SCROLL, 0}},
      {{"Alt+Scroll Lock", true}, {VK_SCROLL, hkAlt}},
      {{"Alt+Ctrl+Scroll Lock", true}, {VK_SCROLL, hkAlt | hkCtrl}},
      {{"Ctrl+Alt+F11", true}, {VK_F1 + 10, hkCtrl | hkAlt}},
      {{"Ctrl+Shift+D", true}, {'D', hkCtrl | hkShift}},
      {{"Shift+Ctrl+Alt+M", true}, {'M', hkShift | hkCtrl | hkAlt}},
      {{"Ctrl+Shift+D", false}, {0, 0}},
      {{"No such key", true}, {0, 0}},
      {{"", true}, {0, 0}},
  };
  // SCOPED_TRACE puts the row's text in any failure message, since the cases look alike.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.KeyText);
    EXPECT_EQ(RowHotKey(c.row), c.expected);
  }
}

TEST(PreferencesHotKeys, CapturedKeysGiveTheirTextAndLoneModifiersAreIgnored) {
  struct Case {
    uint16_t key;
    TShiftState shift;
    const char* expected;
  };
  // Lone modifiers, Escape, the arrow keys and keys outside the table all give an empty text. The
  // modifier order in the text is whatever spelling the capture writes for that key, and it is not
  // the same for every key.
  const Case cases[] = {
      {VK_SCROLL, 0, "Scroll Lock"},
      {VK_SCROLL, ssCtrl | ssAlt, "Alt+Ctrl+Scroll Lock"},
      {VK_SCROLL, ssShift | ssCtrl, "Shift+Ctrl+Scroll Lock"},
      {'K', ssCtrl | ssShift, "Shift+Ctrl+K"},
      {VK_F1 + 8, ssCtrl | ssAlt, "Ctrl+Alt+F9"},
      {VK_SHIFT, ssShift, ""},
      {VK_CONTROL, ssCtrl, ""},
      {VK_MENU, ssAlt, ""},
      {VK_ESCAPE, 0, ""},
      {VK_LEFT, ssCtrl, ""},
      {VK_DOWN, 0, ""},
      {0xBA, ssCtrl, ""},  // ';' is not a key of the hot-key table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CapturedKeyText(c.key, c.shift), c.expected);
  }
  // What is captured registers the same key again.
  EXPECT_EQ(RowHotKey({CapturedKeyText(VK_SCROLL, ssCtrl | ssAlt), true}), (THotKey{VK_SCROLL, hkCtrl | hkAlt}));
  // The second round trip uses a letter key, so the check goes beyond Scroll Lock. The captured
  // Shift and Ctrl come back as hkShift and hkCtrl.
  EXPECT_EQ(RowHotKey({CapturedKeyText('K', ssCtrl | ssShift), true}), (THotKey{'K', hkCtrl | hkShift}));
}

TEST(PreferencesHotKeys, ActionNamesComeFromTheLanguageElseEnglish) {
  // The world gives a program folder to write the language file into. TLanguage, with a null
  // owner, is then pointed at that file by its bare name.
  TTestWorld world;
  world.WriteProgramFile("russian.lng", "[Messages]\r\nGlobalAction3=\xd2\xf0\xe0\xed\xf1\xeb\xe8\xf2\r\n");
  TLanguage language(nullptr);
  language.SetLanguageFile("russian.lng");
  EXPECT_EQ(GlobalActionName(3, &language), "\xd2\xf0\xe0\xed\xf1\xeb\xe8\xf2");
  // Action 4 has no entry in the written file, so its English name is returned. A null language
  // gives English as well.
  EXPECT_EQ(GlobalActionName(4, &language), "De-transliterate");
  EXPECT_EQ(GlobalActionName(14, nullptr), "Apply Template");
}

}  // namespace
