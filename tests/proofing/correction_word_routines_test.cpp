// The word routines of the correction engine: keyboard retyping, the word at a position,
// address and file-name tests, letters drawn with other characters and number-like words.
#include <gtest/gtest.h>

#include "proofing/word_routines.h"
#include "spell_fixtures.h"

namespace {

// Each character becomes the one on the same key of the other keyboard layout, Latin to Cyrillic
// and back, and keeps its case. Digits and spaces stay as they are, while punctuation follows its
// key: "," turns into "б" and "?" into ",". An empty string stays empty.
TEST(CorrectionWordRoutines, RetypeLayout) {
  const std::pair<const char*, const char*> cases[] = {
      {"ghbdtn", "привет"}, {"GHBDTN", "ПРИВЕТ"}, {"привет", "ghbdtn"}, {"z", "я"}, {"123 ,", "123 б"}, {"", ""},
      {"ghbdtn?", "привет,"}, {"ytn/", "нет."}, {"dc`", "всё"}, {"привет,", "ghbdtn?"}};
  for (const auto& [typed, expected] : cases) EXPECT_EQ(RetypeLayout(Cp1251(typed)), Cp1251(expected)) << typed;
}

// Positions index "Say 'hello', world. end". Position 3 is the space after "Say" and 18 the dot
// after "world", so a position just past a word's last letter still yields that word, while 19
// yields none. At 6 the word starts at 5, after the quote, which is not part of it.
TEST(CorrectionWordRoutines, ExtractWordAt) {
  const std::string text = "Say 'hello', world. end";
  struct Case {
    int Position;
    bool Found;
    int Start;
    const char* Word;
  };
  const Case cases[] = {{6, true, 5, "hello"}, {0, true, 0, "Say"}, {3, true, 0, "Say"},
                        {17, true, 13, "world"}, {18, true, 13, "world"}, {19, false, 0, ""}};
  for (const Case& c : cases) {
    int start = -1;
    std::string word, rest;
    EXPECT_EQ(ExtractWordAt(text, c.Position, start, word, rest), c.Found) << c.Position;
    if (!c.Found) continue;
    EXPECT_EQ(start, c.Start) << c.Position;
    EXPECT_EQ(word, c.Word) << c.Position;
  }
  // The rest begins right after the word, at the dot (18), whichever position inside the word is
  // given.
  int start = 0;
  std::string word, rest;
  ASSERT_TRUE(ExtractWordAt(text, 14, start, word, rest));
  EXPECT_EQ(rest, ". end");
}

// A word without a dot, even "www", is not an address. The scheme is matched in any case, an
// address in angle brackets counts, and dotted initials before a name do not.
TEST(CorrectionWordRoutines, AddressesAndFileNames) {
  const std::pair<const char*, bool> urls[] = {{"www.example", true}, {"HTTP://a.b", true}, {"mail.ru", true},
                                               {"example", false},    {"www", false},        {"comp.lang", true},
                                               {"site.com.au/x", true}, {"<me@host.com>", true},
                                               {"L.N.Tolstoj", false},  {"x.community", false}};
  for (const auto& [word, expected] : urls) EXPECT_EQ(IsUrlLike(word), expected) << word;
  // A slash or backslash inside the word, or letters on both sides of a dot, mark a file name. A
  // leading slash, a trailing dot or slash, digits around the dot, initials, abbreviations such as
  // "t.k." and leading dots do not.
  const std::pair<const char*, bool> files[] = {{"dir\\file", true}, {"a/b", true},    {"file.txt", true},
                                                {"/root", false},    {"end.", false},  {"1.5", false},
                                                {"and/", false},     {"x.c", true},
                                                {"t.k.", false},     {"M.V.", false},  {"A.Pop", false},
                                                {"I.A.Kry'lov", false}, {"a.out", true}, {"A.B", true},
                                                // Initials written with two letters.
                                                {"V.Ia.", false}, {"S.Zh.Pop", false}, {"ab.Cd", true}, {"Ab.cd", true},
                                                // An ellipsis before a word.
                                                {"...I", false}, {"..txt", false}};
  for (const auto& [word, expected] : files) EXPECT_EQ(IsFileNameLike(word), expected) << word;
}

// The returned number sorts how the word was written, and the result holds it rewritten. Digit and
// symbol look-alikes give 4 ("}|{" to "ж", "4" to "ч", "3" to "З"), "III" gives 3 as "Ш", a Latin
// "x" among Cyrillic letters gives 2, and 0 leaves a plain word as it is.
TEST(CorrectionWordRoutines, ClassifySpecialSyntax) {
  struct Case {
    const char* Word;
    int Class;
    const char* Result;
  };
  const Case cases[] = {
      {"}|{ук", 4, "жук"},    {"4то", 4, "что"},      {"III", 3, "Ш"},      {"слово", 0, "слово"},
      {"xорош", 2, "хорош"},  {"qwe", 1, "qше"},      {"ПОБ3ДА", 4, "ПОБЗДА"}};
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(ClassifySpecialSyntax(Cp1251(c.Word), result), c.Class) << c.Word;
    EXPECT_EQ(result, Cp1251(c.Result)) << c.Word;
  }
}

// A numeral, Arabic or Roman, joined by a hyphen to a Cyrillic ending passes, as do "-а" and "5'",
// and surrounding spaces are ignored. A bare number, a Latin ending, a hard sign before the hyphen
// and the empty string fail.
TEST(CorrectionWordRoutines, IsNumberLikeWord) {
  const std::pair<const char*, bool> cases[] = {{"5-й", true},  {"XX-ый", true}, {"5-x", false}, {"10-го", true},
                                                {"5", false},   {"-а", true},    {"5'", true},   {"Ъ-й", false},
                                                {" 7-я ", true}, {"", false}};
  for (const auto& [word, expected] : cases) EXPECT_EQ(IsNumberLikeWord(Cp1251(word)), expected) << word;
}

}  // namespace
