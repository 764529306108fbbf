// The Convert menu's text changes without a window: HTML removal, case changes and
// transliteration, each keeping the characters code page 1251 lacks; the shipped rule files.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "shell/editing/convert_text.h"
#include "shell/find_replace/replace_list_rules.h"

#include <map>

namespace {

// RemoveHtmlTags edits the string in place and returns true when it ran to its end; a null
// callback means nothing is asked along the way. In "x>y<i>z" the first ">" opens no tag and stays
// as text, and only "<i>" goes. &lt;, &gt;, &nbsp; and &quot; are decoded, while "&amp;" is left
// as written.
TEST(RemoveHtml, TagsAndTheFourEntities) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"a<b>c</b>d&amp;", u"acd&amp;"},
      {u"x>y<i>z", u"x>yz"},
      {u"&lt;i&gt;&nbsp;&quot;", u"<i> \""},
      {u"<p>Привет, \U0001F600 мир</p>", u"Привет, \U0001F600 мир"},
      {u"", u""},
      // A ">" that closes no tag is text, also after a closed tag and across lines.
      {u"a<b>c>d", u"ac>d"},
      {u"a<b>c</b>d&amp;\rx>y<i>z", u"acd&amp;\rx>yz"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.in;
    EXPECT_TRUE(RemoveHtmlTags(text, nullptr));
    EXPECT_EQ(text, c.out);
  }
  // A callback that answers true stops the run at once: the call returns false and the tags are
  // all still there.
  std::u16string text = u"<b>x</b>";
  EXPECT_FALSE(RemoveHtmlTags(text, [](int64_t, int64_t) { return true; }));
  EXPECT_EQ(text, u"<b>x</b>");
}

// The strings are single-byte code page 1251 text. As the cases show, mode 4 capitalises each word
// after a space but not "wide" after a hyphen, and mode 1 capitalises the text start and each
// start after ". " or "? ". Modes 2, 3 and 5 give upper, lower and swapped case on the Cyrillic
// cases.
TEST(ChangeCase, ModesOnCodePageText) {
  struct Case {
    const char* in;
    int mode;
    const char* out;
  } cases[] = {
      {"hello world-wide", 4, "Hello World-wide"},
      {"one. two? three", 1, "One. Two? Three"},
      {"\xA8\xE6", 5, "\xB8\xC6"},  // Ёж -> ёЖ
      {"\xB8\xEB\xEA\xE0", 2, "\xA8\xCB\xCA\xC0"},  // ёлка -> ЁЛКА
      {"\xA8\xCB\xCA\xC0", 3, "\xB8\xEB\xEA\xE0"},
      {"\xB8\xEB\xEA\xE0 \xE8 \xE5\xEB\xFC", 4, "\xA8\xEB\xEA\xE0 \xC8 \xC5\xEB\xFC"},  // Ёлка И Ель
      {"", 1, ""},
  };
  // The input and the mode are streamed so a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(ChangeCase(c.in, c.mode), c.out) << c.in << " " << c.mode;
}

// ChangeCaseW works on UTF-16 text, so letters that code page 1251 lacks, such as é and Greek,
// change case too. The surrogate pair of the emoji passes through unchanged, and in mode 1 "ok" is
// still capitalised after a leading emoji.
TEST(ChangeCase, CharactersOutsideTheCodePageSurvive) {
  EXPECT_EQ(ChangeCaseW(u"café αβγ \U0001F600 ёж", 2), u"CAFÉ ΑΒΓ \U0001F600 ЁЖ");
  EXPECT_EQ(ChangeCaseW(u"ÉCOLE", 3), u"école");
  EXPECT_EQ(ChangeCaseW(u"élan vital", 4), u"Élan Vital");
  EXPECT_EQ(ChangeCaseW(u"\U0001F600 ok. fine", 1), u"\U0001F600 Ok. Fine");
}

// Cyrillic letters are replaced, so "Привет" starts the result with "Pri". The accented and emoji
// tail must survive verbatim.
TEST(Transliteration, WideTextKeepsForeignCharacters) {
  const std::u16string out = TransliterateW(u"Привет, café \U0001F600!");
  EXPECT_EQ(out.find(u'П'), std::u16string::npos);
  EXPECT_NE(out.find(u"café \U0001F600!"), std::u16string::npos);
  EXPECT_EQ(out.substr(0, 3), u"Pri");
  EXPECT_EQ(TransliterateW(u"a\vb"), u"a\vb");  // the line break inside a paragraph stays
}

// Empty lines, whitespace-only lines and any line starting with "#", including "##" and "###"
// ones, are dropped, and rule lines come back in file order. A missing file gives an empty list,
// not an exception.
TEST(RuleFiles, BlankAndCommentLinesNeverReachTheList) {
  TTestWorld world;
  world.WriteProgramFile("rules.ini", "# comment\r\n\r\n  \r\na=b\r\n## old\r\n### section\r\nc=d");
  EXPECT_EQ(RuleFileLines(world.ProgramFolder + "rules.ini"), (std::vector<std::string>{"a=b", "c=d"}));
  EXPECT_TRUE(RuleFileLines(world.ProgramFolder + "missing.ini").empty());
}

// Reads the data files from the source tree through QM_SOURCE_DIR. Every line must parse as a
// rule, and there must be over 2000 of them.
TEST(RuleFiles, ShippedEntityListIsCompleteAndSafe) {
  const std::vector<std::string> lines = RuleFileLines(std::string(QM_SOURCE_DIR) + "/data/prehtml.ini");
  EXPECT_GT(lines.size(), 2000u);
  std::map<std::string, std::u16string> rules;
  for (const std::string& line : lines) {
    const TListLine rule = ParseListLine(line);
    ASSERT_EQ(rule.LineKind, TListLine::kRule) << line;
    const std::u16string value = DecodeEscapes(rule.Replace).Text;
    // No rule's replacement holds its own find text, and none gives "<", ">" or "&".
    EXPECT_EQ(value.find(DecodeEscapes(rule.Find).Text), std::u16string::npos) << line;
    for (char16_t c : {u'<', u'>', u'&'}) EXPECT_EQ(value.find(c), std::u16string::npos) << line;
    // The map is keyed by the raw find text, so a repeated key would keep only its last value. The
    // checks below cover a Cyrillic letter, a character outside the BMP and e with a combining
    // acute accent.
    rules[rule.Find] = value;
  }
  EXPECT_EQ(rules["&copy;"], u"©");
  EXPECT_EQ(rules["&alpha;"], u"α");
  EXPECT_EQ(rules["&mdash;"], u"—");
  EXPECT_EQ(rules["&laquo;"], u"«");
  EXPECT_EQ(rules["&yacy;"], u"я");
  EXPECT_EQ(rules["&Afr;"], u"\U0001D504");
  EXPECT_EQ(rules["&eacute;"], u"e\u0301");
  // "&lt;" and "&amp;" have no rule, in line with the check above that no replacement yields "<",
  // ">" or "&".
  EXPECT_EQ(rules.count("&lt;"), 0u);
  EXPECT_EQ(rules.count("&amp;"), 0u);
  const std::vector<std::string> translit = RuleFileLines(std::string(QM_SOURCE_DIR) + "/data/pretranslit.ini");
  EXPECT_FALSE(translit.empty());
  for (const std::string& line : translit) EXPECT_EQ(ParseListLine(line).LineKind, TListLine::kRule) << line;
}

}  // namespace
