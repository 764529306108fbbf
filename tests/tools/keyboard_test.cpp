// The on-screen keyboard control typing into an editor: letters and their case, Shift and Caps
// Lock, the special keys, options and modes.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/rich_edit.h"
#include "tools/keyboard.h"

namespace {

// The controls are created with no owner and freed in TearDown. Each callback appends to events in
// firing order, so a test can check a whole sequence as one string.
struct KeyboardTest : ::testing::Test {
  void SetUp() override {
    EnsureGuiApplication();
    editor = new TRichEditW(nullptr);
    keyboard = new TKeyboard(nullptr);
    keyboard->SetBounds(0, 0, 290, 100);
    keyboard->SetLinkedControl(editor);
    keyboard->OnKey = [this](TObject*, char c) { events += std::string("key ") + c + ";"; };
    keyboard->OnSpecialKey = [this](TObject*, int code) { events += "special " + std::to_string(code) + ";"; };
    keyboard->OnShiftStateChange = [this](TObject*, bool on) { events += on ? "shift on;" : "shift off;"; };
    keyboard->OnCapsStateChange = [this](TObject*, bool on) { events += on ? "caps on;" : "caps off;"; };
  }
  void TearDown() override {
    TComponent::Free(keyboard);
    TComponent::Free(editor);
  }
  void Press(TKbKeyKind kind, const std::string& caption = "") {
    const int index = keyboard->FindKey(kind, caption);
    // ASSERT ends only this helper, so a missing key is reported and the test goes on without
    // pressing anything.
    ASSERT_GE(index, 0) << caption;
    keyboard->Press(index);
  }
  std::string Caption(TKbKeyKind kind, const std::string& caption = "") {
    return keyboard->KeyButton(keyboard->FindKey(kind, caption))->Caption();
  }

  TRichEditW* editor = nullptr;
  TKeyboard* keyboard = nullptr;
  std::string events;
};

TEST_F(KeyboardTest, TypesWithShiftAndCapsLock) {
  EXPECT_EQ(keyboard->KeyButton(keyboard->FindKey(kkBackspace))->Left(), 260);
  Press(kkChar, "q");
  Press(kkLeftShift);
  EXPECT_EQ(Caption(kkChar, "q"), "Q");
  Press(kkChar, "q");  // a character turns Shift off
  EXPECT_EQ(Caption(kkChar, "q"), "q");
  Press(kkSpace);
  Press(kkCaps);
  EXPECT_EQ(Caption(kkChar, "1"), "1");  // Caps Lock shifts letters only, as a real keyboard
  Press(kkChar, "1");
  Press(kkChar, "w");
  EXPECT_EQ(editor->GetTextW(), u"qQ 1W");
  // Every character key and Caps Lock end with "shift off;", even when Shift was not on. Left
  // Shift reports special code 2 and then "shift on;", and Space arrives as "key" followed by a
  // blank character.
  EXPECT_EQ(events, "key q;shift off;special 2;shift on;key Q;shift off;key  ;shift off;caps on;shift off;key 1;shift off;key W;shift off;");
}

TEST_F(KeyboardTest, SpecialKeysAndMapping) {
  Press(kkChar, "a");
  Press(kkTab);
  Press(kkChar, "b");
  Press(kkBackspace);
  Press(kkEnter);
  // Backspace removes the b typed just before it, and Enter adds a lone carriage return.
  EXPECT_EQ(editor->GetTextW(), u"a\t\r");
  events.clear();
  Press(kkRightShift);
  EXPECT_EQ(events, "special 3;shift on;");
  keyboard->OnMapKey = [](TObject*, std::string& key) { key = MapKeyCaption(key, "RUS"); };
  // The new OnMapKey reaches the buttons only after RefreshCaptions. Right Shift is still on, so q
  // shows its shifted mapped caption.
  keyboard->RefreshCaptions();
  EXPECT_EQ(Caption(kkChar, "q"), "\xC9");  // Й with Shift on
  Press(kkChar, "q");
  EXPECT_EQ(editor->GetTextW().back(), u'Й');
  // Shift went off with the last key, so the upper-case letter typed next comes from the character
  // case alone.
  keyboard->SetCharCase(ecUpperCase);
  Press(kkChar, "w");
  EXPECT_EQ(editor->GetTextW().back(), u'Ц');
}

TEST_F(KeyboardTest, OptionsAndModes) {
  keyboard->SetOptions(DisableTab | HideCaps);
  // DisableTab keeps Tab in the layout but disabled, while HideCaps hides Caps Lock; Enter stays
  // visible.
  EXPECT_FALSE(keyboard->KeyButton(keyboard->FindKey(kkTab))->Enabled());
  EXPECT_FALSE(keyboard->KeyButton(keyboard->FindKey(kkCaps))->Visible());
  EXPECT_TRUE(keyboard->KeyButton(keyboard->FindKey(kkEnter))->Visible());
  keyboard->SetKeyboardMode(kbmAlphaNumericFunction);
  events.clear();
  Press(kkFunction, "F1");
  // A function key reports its virtual-key code through OnSpecialKey and fires no key event.
  EXPECT_EQ(events, "special " + std::to_string(VK_F1) + ";");
  keyboard->SetKeyboardMode(kbmCalculator);
  // Changing the mode rebuilds the keys; the calculator has no letter keys, so FindKey gives -1.
  EXPECT_EQ(keyboard->FindKey(kkChar, "q"), -1);
  Press(kkChar, "7");
  Press(kkChar, "+");
  EXPECT_EQ(editor->GetTextW(), u"7+");
  keyboard->SetKeyboardMode(kbmNumeric);
  EXPECT_EQ(keyboard->KeyCount(), 11);
}

}  // namespace
