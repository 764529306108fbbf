/*
 * Checks the text helpers against worked examples: Cyrillic case conversion under the default and
 * a Western system code page, case matching against a template word, number detection, field
 * walking with ExtractToken, and Spaces.
 */
#include "textcore/text_utils.h"

#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "textcore/cyr_case.h"
#include "tests/textcore/text_literals.h"

namespace {

// Switches the system code page for one test and restores it afterwards.
class SystemCodePageScope {
public:
  // The current code page is saved before it is switched, so the destructor can put it back even
  // when an assertion fails partway through.
  explicit SystemCodePageScope(unsigned codePage) : saved_(SystemCodePage()) { SetSystemCodePage(codePage); }
  ~SystemCodePageScope() { SetSystemCodePage(saved_); }

private:
  unsigned saved_;
};

// Mixed-case input covers letters on both sides of the alphabet, including ё and the hard and soft
// signs.
TEST(CyrCase, CyrillicUnderTheDefaultCodePage) {
  EXPECT_EQ(CyrUpperCase(W("съешь ёжика, Ярослав!")), W("СЪЕШЬ ЁЖИКА, ЯРОСЛАВ!"));
  EXPECT_EQ(CyrLowerCase(W("СЪЕШЬ ЁЖИКА, Ярослав!")), W("съешь ёжика, ярослав!"));
}

// Under code page 1252 the Cyrillic letters have no system case mapping, yet CyrUpperCase and
// CyrLowerCase still convert я, ч, ь, ё, ъ both ways.
TEST(CyrCase, RightUnderAWesternSystemCodePage) {
  SystemCodePageScope western(1252);
  EXPECT_EQ(CyrUpperCase(W("яч ь")), W("ЯЧ Ь"));
  EXPECT_EQ(CyrLowerCase(W("ЯЧ Ь")), W("яч ь"));
  EXPECT_EQ(CyrUpperCase(W("ёж съешь")), W("ЁЖ СЪЕШЬ"));
  EXPECT_EQ(CyrLowerCase(W("ЁЖ СЪЕШЬ")), W("ёж съешь"));
}

// The template decides the case. A capitalised template capitalises the word, an all-capital one
// (even the single letter «А») raises it, and a lower-case or empty template lowers it. An empty
// word stays empty.
TEST(MatchCase, WorkedExamples) {
  const struct {
    std::string templ, word, expected;
  } cases[] = {
      {W("Мир"), W("слово"), W("Слово")},  {W("МИР"), W("слово"), W("СЛОВО")},
      {W("мир"), W("СЛОВО"), W("слово")},  {W("А"), W("слово"), W("СЛОВО")},
      {"", W("СЛОВО"), W("слово")},        {W("Мир"), "", ""},
      {W("ЯЧ"), W("ящик"), W("ЯЩИК")},     {"Hello", "WORLD", "World"},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchCase(c.templ, c.word), c.expected) << c.templ << " " << c.word;
}

// The cases show that the empty string counts, and so do signed or decimal numbers with a comma or
// percent sign and capital Roman numerals of two or more letters. A lone "X", lower-case numerals
// and any mix with other characters do not.
TEST(IsNumberLike, WorkedExamples) {
  for (const char* yes : {"", "12,5%", "-3.0", "XIV", "MCMXC", "+1", "XI"}) EXPECT_TRUE(IsNumberLike(yes)) << yes;
  for (const char* no : {"X", "12a", "1X", "xi", "XI2", "X-I", "IXa", "1 2"}) EXPECT_FALSE(IsNumberLike(no)) << no;
}

TEST(ExtractToken, WalksFieldsAndTellsEmptyFieldsFromTheEnd) {
  const TCharSet semicolon = MakeCharSet(";");
  const std::string text = "a;;b";
  int position = 0;
  std::string field;
  // Positions count from 1. After "a" (character 1) and its ';' (character 2), the next field
  // starts at 3.
  EXPECT_EQ(ExtractToken(text, semicolon, position, field), "a");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(field, "a");
  EXPECT_EQ(ExtractToken(text, semicolon, position, field), "");
  EXPECT_EQ(position, 4);
  // An empty field between two delimiters comes back as token "" with field "empty". Only the end
  // of the text gives field "", which is how a caller tells the two apart.
  EXPECT_EQ(field, "empty");
  EXPECT_EQ(ExtractToken(text, semicolon, position, field), "b");
  EXPECT_EQ(position, 6);
  EXPECT_EQ(field, "b");
  EXPECT_EQ(ExtractToken(text, semicolon, position, field), "");
  EXPECT_EQ(field, "");
  EXPECT_EQ(position, 7);
}

TEST(ExtractToken, LoopOverATextCollectsEveryToken) {
  const TCharSet delims = MakeCharSet(" ,.");
  const std::string text = W("Мир, труд. май");
  std::vector<std::string> tokens;
  int position = 1;
  std::string field;
  for (;;) {
    std::string token = ExtractToken(text, delims, position, field);
    // The loop stops on an empty field, not an empty token. The "" tokens in the result are the
    // empty fields between ", " and ". ".
    if (field.empty()) break;
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{W("Мир"), "", W("труд"), "", W("май")}));
}

TEST(SmallHelpers, Spaces) {
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(0), "");
  // A negative count gives an empty string.
  EXPECT_EQ(Spaces(-2), "");
}

}  // namespace
