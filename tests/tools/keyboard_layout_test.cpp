// The on-screen keyboard's layouts, key places, letter case and layout mapping.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/keyboard_layout.h"

namespace {

// Returns the first key of the given kind. With a non-empty caption it returns the first such key
// whose unshifted caption matches; an empty caption matches any key of that kind. A miss records a
// test failure with the caption and returns a default-built static key, so callers can still read
// its fields without touching the end iterator.
const TKbKey& Find(const std::vector<TKbKey>& keys, TKbKeyKind kind, const std::string& caption = "") {
  const auto it = std::find_if(keys.begin(), keys.end(), [&](const TKbKey& k) {
    return k.Kind == kind && (caption.empty() || k.Normal == caption);
  });
  EXPECT_NE(it, keys.end()) << caption;
  static const TKbKey none;
  return it == keys.end() ? none : *it;
}

TEST(KeyboardLayout, AlphaNumericGeometry) {
  // In a 290 by 100 panel the expected places fit rows 20 high, with tops 0, 20, 40, 60 and 80.
  // The q key sits just right of the 30-wide Tab key, so its left is 30.
  const auto keys = KeyboardKeys(kbmAlphaNumeric, 290, 100);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const TKbKey& k) { return k.Kind == kkChar; }), 47);
  const TKbKey& q = Find(keys, kkChar, "q");
  EXPECT_EQ(q.Left, 30);
  EXPECT_EQ(q.Top, 20);
  EXPECT_EQ(q.Width, 20);
  EXPECT_EQ(Find(keys, kkChar, "1").Shifted, "!");
  struct Case {
    TKbKeyKind kind;
    int left, top, width;
  } cases[] = {{kkBackspace, 260, 0, 30}, {kkTab, 0, 20, 30},        {kkCaps, 0, 40, 40},    {kkEnter, 260, 40, 30},
               {kkLeftShift, 0, 60, 50}, {kkRightShift, 250, 60, 40}, {kkSpace, 60, 80, 170}};
  for (const Case& c : cases) {
    const TKbKey& k = Find(keys, c.kind);
    EXPECT_EQ(k.Left, c.left) << c.kind;
    EXPECT_EQ(k.Top, c.top) << c.kind;
    EXPECT_EQ(k.Width, c.width) << c.kind;
  }
}

TEST(KeyboardLayout, FunctionRowCalculatorAndNumericPads) {
  // This panel is 124 high, 24 more than the plain layout. The number row therefore starts at 24,
  // under the function row, and keeps the same 20-high rows.
  const auto function = KeyboardKeys(kbmAlphaNumericFunction, 290, 124);
  EXPECT_EQ(Find(function, kkFunction, "F1").Left, 30);
  EXPECT_EQ(Find(function, kkEscape).Left, 0);
  EXPECT_EQ(Find(function, kkChar, "`").Top, 24);
  EXPECT_EQ(Find(function, kkChar, "`").Height, 20);

  const auto calc = KeyboardKeys(kbmCalculator, 80, 100);
  // In the 80 by 100 calculator the plus key spans two rows (height 40), and Enter spans two
  // columns (width 40) on the bottom row at 80.
  const TKbKey& plus = Find(calc, kkChar, "+");
  EXPECT_EQ(plus.Left, 60);
  EXPECT_EQ(plus.Top, 20);
  EXPECT_EQ(plus.Height, 40);
  EXPECT_EQ(Find(calc, kkEnter).Left, 40);
  EXPECT_EQ(Find(calc, kkEnter).Width, 40);
  EXPECT_EQ(Find(calc, kkEnter).Top, 80);
  EXPECT_EQ(Find(calc, kkBackspace).Top, 0);
  EXPECT_EQ(Find(calc, kkBackspace).Width, 40);

  const auto numeric = KeyboardKeys(kbmNumeric, 60, 80);
  EXPECT_EQ(Find(numeric, kkChar, "0").Top, 60);
  EXPECT_EQ(Find(numeric, kkBackspace).Left, 40);
  EXPECT_TRUE(KeyboardKeys(kbmAlphaNumeric, -5, 0).size() > 0);  // a tiny panel still has its keys
}

TEST(KeyboardLayout, CaseAndMapping) {
  // Caps Lock shifts letters only: "4" stays "4", "[" shifts where it shows "х".
  struct Case {
    bool shift, caps;
    const char* normal;
    bool shifted;
  };
  // Shift alone shows the shifted caption of any key, but Caps Lock alone shifts only letters.
  // With both on, they cancel for letters, while digits stay shifted.
  const Case cases[] = {{true, false, "4", true},   {false, true, "4", false}, {true, true, "4", true},
                        {false, true, "q", true},   {true, true, "q", false},  {false, true, "[", false},
                        {false, true, "\xF5", true}, {false, false, "q", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ShowsShifted(c.shift, c.caps, c.normal), c.shifted) << c.shift << c.caps << c.normal;
  // ecUpperCase and ecLowerCase force the case whatever the caption and Shift say; ecNormal types
  // the caption as given.
  EXPECT_EQ(TypedChar("q", false, false, ecNormal), 'q');
  EXPECT_EQ(TypedChar("Q", true, false, ecNormal), 'Q');
  EXPECT_EQ(TypedChar("q", false, false, ecUpperCase), 'Q');
  EXPECT_EQ(TypedChar("Q", true, false, ecLowerCase), 'q');
  EXPECT_EQ(TypedChar("\xE9", true, false, ecNormal), '\xC9');  // й -> Й in code page 1251
  EXPECT_EQ(MapKeyCaption("q", "RUS"), "\xE9");                  // й
  EXPECT_EQ(MapKeyCaption("~", "EMU"), "\xA8");                  // Ё
  EXPECT_EQ(MapKeyCaption("q", "FON"), "\xFF");                  // я
  EXPECT_EQ(MapKeyCaption("c", "FON"), "\xF3");                  // у
  // Layout "ENG", and captions longer than one character such as "BkSp", come back unchanged.
  EXPECT_EQ(MapKeyCaption("q", "ENG"), "q");
  EXPECT_EQ(MapKeyCaption("BkSp", "RUS"), "BkSp");
}

}  // namespace
