/*
 * Tests global hot keys on an X display. Each test opens a hot-key connection to the shared test
 * display and registers key and modifier pairs under integer ids. It then makes key presses from a
 * second XCB connection through XTest and checks which ids TakePressed hands back. TakePressed is
 * given 200 where no press should arrive and 2000 where one is awaited. Every test is skipped when
 * there is no display.
 */
#include "platform/gui/desktop/x11_hotkeys.h"

#include "tests/platform_gui/test_display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Presses and releases a key with XTest as a user at the keyboard would.
void PressKey(const std::string& display, uint32_t keysym, bool withCtrlAlt) {
  // A connection of its own makes the fake input come from a client other than the one holding the
  // grabs, as a real keyboard's would; key codes are looked up on this connection.
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const TX11KeyMap map(c);
  auto code = [&](uint32_t sym) { return map.CodeOf(sym); };
  const xcb_keycode_t ctrl = code(0xffe3), alt = code(0xffe9), key = code(keysym);
  // The modifiers go down before the key and come up after it, in reverse order, so the server
  // sees the key while both are held.
  if (withCtrlAlt) {
    xcb_test_fake_input(c, XCB_KEY_PRESS, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_PRESS, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  if (withCtrlAlt) {
    xcb_test_fake_input(c, XCB_KEY_RELEASE, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  // This round trip can only be answered once the server has handled every fake-input request
  // before it, so the presses are delivered before the connection closes.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
}

// Display() is a function-local static, so the private server is started at most once per test
// program; an empty name means neither $DISPLAY nor a private server is available.
#define REQUIRE_DISPLAY()                                                                  \
  if (Display().Name.empty()) GTEST_SKIP() << "Xvfb is not installed and DISPLAY is not set"

}  // namespace

TEST(X11HotKeys, GrabbedKeyIsReceivedOnlyWithItsModifiers) {
  REQUIRE_DISPLAY();
  std::string why;
  auto keys = TX11HotKeys::Open(Display().Name, &why);
  ASSERT_TRUE(keys) << why;
  ASSERT_TRUE(keys->Register(7, 0x4B /* K */, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  PressKey(Display().Name, 'k', false);
  // Without Ctrl and Alt held, the grabbed K must not be reported.
  EXPECT_TRUE(keys->TakePressed(200).empty());
  PressKey(Display().Name, 'k', true);
  EXPECT_EQ(keys->TakePressed(2000), std::vector<int>{7});
}

TEST(X11HotKeys, UnregisteredKeyIsNoLongerReceivedAndCanBeTakenAgain) {
  REQUIRE_DISPLAY();
  auto first = TX11HotKeys::Open(Display().Name, nullptr);
  auto second = TX11HotKeys::Open(Display().Name, nullptr);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->Register(1, 0x4C /* L */, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  // Another client holding the key is refused, and keeps nothing half-grabbed.
  EXPECT_FALSE(second->Register(2, 0x4C, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  // Releasing the grab here is what lets the second client's Register below succeed.
  first->UnregisterAll();
  PressKey(Display().Name, 'l', true);
  EXPECT_TRUE(first->TakePressed(200).empty());
  EXPECT_TRUE(second->Register(2, 0x4C, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  PressKey(Display().Name, 'l', true);
  EXPECT_EQ(second->TakePressed(2000), std::vector<int>{2});
}

TEST(X11HotKeys, UnregisteringOneIdKeepsTheOthers) {
  REQUIRE_DISPLAY();
  auto keys = TX11HotKeys::Open(Display().Name, nullptr);
  ASSERT_TRUE(keys);
  ASSERT_TRUE(keys->Register(3, 0x4D /* M */, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  ASSERT_TRUE(keys->Register(4, 0x4E /* N */, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  // Only id 3's key is released; id 4 must still be reported.
  keys->Unregister(3);
  PressKey(Display().Name, 'm', true);
  EXPECT_TRUE(keys->TakePressed(200).empty());
  PressKey(Display().Name, 'n', true);
  EXPECT_EQ(keys->TakePressed(2000), std::vector<int>{4});
}

TEST(X11HotKeys, KeyWithoutKeysymIsRefusedAndNoDisplayIsExplained) {
  REQUIRE_DISPLAY();
  auto keys = TX11HotKeys::Open(Display().Name, nullptr);
  ASSERT_TRUE(keys);
  // A virtual key that maps to no keysym cannot be grabbed.
  EXPECT_FALSE(keys->Register(1, 0xE5, TX11HotKeys::Ctrl));
  EXPECT_EQ(VirtualKeyToKeysym(0x91), 0xff14u);
  std::string why;
  // A display that cannot be reached gives no object, and the reason is written to why.
  EXPECT_FALSE(TX11HotKeys::Open(":9999", &why));
  EXPECT_FALSE(why.empty());
}

TEST(X11HotKeys, KeyMappedAfterTheFirstGrabIsFound) {
  REQUIRE_DISPLAY();
  auto keys = TX11HotKeys::Open(Display().Name, nullptr);
  ASSERT_TRUE(keys);
  ASSERT_TRUE(keys->Register(1, 0x4B /* K */, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  constexpr uint16_t kF20 = 0x83;
  const uint32_t f20 = VirtualKeyToKeysym(kF20);
  // Another client gives F20 to a key code that had nothing, as a keyboard layout change would.
  xcb_connection_t* c = xcb_connect(Display().Name.c_str(), nullptr);
  const xcb_setup_t* setup = xcb_get_setup(c);
  // The reply holds perCode keysyms for each key code from min_keycode on, row by row, so key code
  // min_keycode + code starts at syms[code * perCode].
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto* reply = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
  ASSERT_TRUE(reply);
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int perCode = reply->keysyms_per_keycode;
  int free = -1;
  // Takes the first key code whose keysyms are all zero.
  for (int code = 0; code < count && free < 0; ++code)
    if (std::all_of(syms + code * perCode, syms + (code + 1) * perCode, [](xcb_keysym_t s) { return s == 0; }))
      free = code;
  std::free(reply);
  // F20 has to be absent when the first grab is made, so that registering it later depends on the
  // hot keys noticing the mapping change.
  if (free < 0 || TX11KeyMap(c).CodeOf(f20)) {
    xcb_disconnect(c);
    GTEST_SKIP() << "the display's keyboard has no unused key code, or already has F20";
  }
  const auto freeCode = static_cast<xcb_keycode_t>(setup->min_keycode + free);
  std::vector<xcb_keysym_t> row(size_t(perCode), 0);
  row[0] = f20;
  // Rewrites the mapping of that one key code, with F20 in the first column.
  xcb_change_keyboard_mapping(c, 1, freeCode, uint8_t(perCode), row.data());
  // The round trip makes sure the server has applied the new mapping before the hot keys'
  // connection is asked to see it.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  keys->TakePressed(200);  // the mapping change reaches the hot keys' connection
  EXPECT_TRUE(keys->Register(2, kF20, TX11HotKeys::Ctrl | TX11HotKeys::Alt));
  PressKey(Display().Name, f20, true);
  EXPECT_EQ(keys->TakePressed(2000), std::vector<int>{2});
  keys->UnregisterAll();
  // Clears the key code again so that later tests on the shared display find the keymap as it was.
  std::fill(row.begin(), row.end(), 0);
  xcb_change_keyboard_mapping(c, 1, freeCode, uint8_t(perCode), row.data());
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
}
