/*
 * Checks how a count chooses one form of a message. PluralFormIndex maps a count and a number of
 * forms to an index. InterfaceCountMessage takes the text from the installed message source, or
 * the given English text when no source is set, chooses the '|'-separated form for the count and
 * fills its %s marks from the arguments.
 */
#include "textcore/interface_hooks.h"

#include <gtest/gtest.h>

namespace {

std::string g_text;
// Gives g_text for any key, so each step sets the language text by assigning to g_text.
std::string Source(const std::string&) { return g_text; }

TEST(CountMessages, EachCountTakesTheFormOfItsLanguage) {
  struct Case {
    int64_t count;
    size_t english, russian;
  };
  // With three forms, 1 but not 11 gives 0, 2–4 but not 12–14 gives 1, and every other count gives
  // 2. With two forms only 1 and -1 give 0. Negatives go by magnitude, so -3 gives 1, as 3 does.
  const Case cases[] = {{0, 1, 2},  {1, 0, 0},  {2, 1, 1},  {4, 1, 1},   {5, 1, 2},   {11, 1, 2},  {12, 1, 2},
                        {14, 1, 2}, {20, 1, 2}, {21, 1, 0}, {22, 1, 1},  {25, 1, 2},  {43, 1, 1},  {101, 1, 0},
                        {111, 1, 2}, {112, 1, 2}, {122, 1, 1}, {-1, 0, 0}, {-3, 1, 1}, {1000000001, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PluralFormIndex(c.count, 2), c.english) << c.count;
    EXPECT_EQ(PluralFormIndex(c.count, 3), c.russian) << c.count;
    EXPECT_EQ(PluralFormIndex(c.count, 1), 0u) << c.count;
  }
}

TEST(CountMessages, TheFormIsChosenFromTheLanguageTextAndFilled) {
  EXPECT_EQ(InterfaceCountMessage("Size", "%s byte|%s bytes", 1, {"1"}), "1 byte");
  EXPECT_EQ(InterfaceCountMessage("Size", "%s byte|%s bytes", 43, {"43"}), "43 bytes");
  SetMessageSource(&Source);
  g_text = "%s \xE1\xE0\xE9\xF2|%s \xE1\xE0\xE9\xF2\xE0|%s \xE1\xE0\xE9\xF2, %s";  // байт|байта|байт
  EXPECT_EQ(InterfaceCountMessage("Size", "%s bytes", 43, {"43"}), "43 \xE1\xE0\xE9\xF2\xE0");
  // 11 takes the third form, and that form's second %s is filled with the extra argument "x".
  EXPECT_EQ(InterfaceCountMessage("Size", "%s bytes", 11, {"11", "x"}), "11 \xE1\xE0\xE9\xF2, x");
  g_text = "%s items";  // one form for every count
  EXPECT_EQ(InterfaceCountMessage("Size", "%s bytes", 1, {"1"}), "1 items");
  SetMessageSource(nullptr);
}

}  // namespace
