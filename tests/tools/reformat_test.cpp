// The reformat engine on real text cases: columns, hyphens, quotation marks, paragraph breaks.
#include <gtest/gtest.h>

#include <set>

#include "tools/reformat.h"

namespace {

// The dictionary the joins consult. A hyphen at a line end is dropped only when the two halves
// make a listed word, so "exam-" followed by "ple" gives "example", while "abc-" followed by
// "defg" keeps its hyphen.
const std::set<std::u16string> kWords = {u"example", u"well-known", u"hello", u"world", u"привет", u"мир",
                                         u"пример"};

// Builds a std::u16string for the lookup, because std::set with its default comparator cannot
// search by a string_view.
bool IsWord(std::u16string_view word) { return kWords.count(std::u16string(word)) > 0; }

// Runs the joining pass and applies its edits, returning the resulting text.
std::u16string Join(std::u16string_view text, TReformatOptions options = {}, int indentation = 0) {
  return ApplyReformatEdits(text, ReformatJoin(text, options, indentation, IsWord));
}

// ReformatColumns reports the indentation through `indent`; the local lets callers pass nullptr
// when they need only the text.
std::u16string Columns(std::u16string_view text, int* indentation = nullptr) {
  int indent = 0;
  const std::u16string out = ApplyReformatEdits(text, ReformatColumns(text, TReformatOptions{}, indent));
  if (indentation) *indentation = indent;
  return out;
}

TEST(Reformat, JoinsLinesAndWords) {
  // Each options value differs from the default in one field only, so each case isolates that
  // field. In the cases below, Paragraph 1 and 2 give one or two line breaks between paragraphs.
  TReformatOptions single;
  single.Paragraph = 1;
  TReformatOptions twice;
  twice.Paragraph = 2;
  TReformatOptions keepSpaces;
  keepSpaces.UndoJustify = false;
  TReformatOptions noHyphen;
  noHyphen.UndoHyphen = false;
  TReformatOptions noQuote;
  noQuote.DeQuote = false;
  TReformatOptions lines;
  lines.Paragraphs = false;
  // Line breaks in every text here are "\r".
  const struct {
    const char* Name;
    std::u16string Text;
    TReformatOptions Options;
    std::u16string Expected;
  } cases[] = {
      {"valid hyphen merge", u"an exam-\rple here", {}, u"an example here"},
      {"Cyrillic merge", u"при-\rмер", {}, u"пример"},
      {"invalid join keeps the hyphen", u"abc-\rdefg", {}, u"abc-defg"},
      {"two-letter word is not hyphenated", u"a-\rb", {}, u"a- b"},
      {"merging switched off", u"exam-\rple", noHyphen, u"exam- ple"},
      {"the next word keeps its punctuation", u"exam-\rple, next", {}, u"example, next"},
      {"a sentence sign after the joined word", u"при-\rмер: a при-\rмер! b при-\rмер? c (при-\rмер) d при-\rмер.", {},
       u"пример: a пример! b пример? c (пример) d пример."},
      {"quotation mark removed", u"x\r> quoted", {}, u"x quoted"},
      {"quotation marks kept when switched off", u"x\r> quoted", noQuote, u"x > quoted"},
      {"list item after a sentence end", u"end.\r- item", {}, u"end.\r- item"},
      {"numbered item after a sentence end", u"end.\r1. item", {}, u"end.\r1. item"},
      {"numbered items keep their lines", u"Steps\r1. First item\r2) Second\rone\r10. Third\rby A. Pushkin", {}, u"Steps\r1. First item\r2) Second one\r10. Third by A. Pushkin"},
      {"an initial at a line start is no item", u"poems by\rA. Pushkin", {}, u"poems by A. Pushkin"},
      {"bulleted items keep their lines", u"- one\r- two\r\u2022 three\rgoes on", {}, u"- one\r- two\r\u2022 three goes on"},
      {"a paragraph after a numbered list", u"Steps:\r1. First item\r2. Second item\rThen we rest\rtogether.", {},
       u"Steps:\r1. First item\r2. Second item\rThen we rest together."},
      {"a paragraph after a bulleted list", u"- milk\r- bread\rЗатем домой", {}, u"- milk\r- bread\rЗатем домой"},
      {"a paragraph after a wrapped item", u"1. First item that\rgoes on\rNext one", {}, u"1. First item that goes on\rNext one"},
      {"a sentence end ends an item", u"- Купить хлеб.\rпотом домой", {}, u"- Купить хлеб.\rпотом домой"},
      {"a quoted list", u"> 1. one\r> 2. two\r> Text\r> more", {}, u"1. one\r2. two\rText more"},
      {"a quoted list kept quoted", u"> 1. one\r> 2. two\r> Text", noQuote, u"> 1. one\r> 2. two\r> Text"},
      {"items stay one under the other with empty lines between paragraphs", u"Intro\rtext.\r1. one\r2. two\rText", twice,
       u"Intro text.\r\r1. one\r2. two\r\rText"},
      {"a list with one break a paragraph", u"1. one\r2. two\r\rText", single, u"1. one\r2. two\rText"},
      {"every line kept", u"1. one\r2. two\rText\rmore", lines, u"1. one\r2. two\rText\rmore"},
      {"a list with its spaces kept", u"1. one\r2.  two\rText", keepSpaces, u"1. one\r2.  two\rText"},
      {"a dash inside wrapped prose is no item", u"he said\r- and left", {}, u"he said - and left"},
      {"a year at a line start is no item", u"in the year\r1990. Then", {}, u"in the year 1990. Then"},
      {"double dash", u"well--known", {}, u"well\u2014known"},
      {"empty line kept", u"p1\r\rp2", {}, u"p1\r\rp2"},
      {"single paragraph break", u"p1\r\rp2", single, u"p1\rp2"},
      {"double paragraph break", u"p1\rp2.\r- p3", twice, u"p1 p2.\r\r- p3"},
      {"justification removed", u"a    b", {}, u"a b"},
      {"justification kept", u"a    b", keepSpaces, u"a    b"},
      {"punctuation is never a separator", u"a, \u00abb\u00bb; c", {}, u"a, \u00abb\u00bb; c"},
      {"text outside 1251 untouched", u"\U0001F600 \u03b1\u03b2\rexam-\rple", {}, u"\U0001F600 \u03b1\u03b2 example"},
      {"empty", u"", {}, u""},
      {"labelled values keep their lines and tabs", u"Key:\tValue\rName:\tИван Петров", {}, u"Key:\tValue\rName:\tИван Петров"},
      {"prose before a labelled list keeps its break", u"Data\rfollows:\rKey:\tValue", {}, u"Data follows:\rKey:\tValue"},
  };
  // The case name goes into the failure message to show which case failed.
  for (const auto& c : cases) EXPECT_EQ(Join(c.Text, c.Options), c.Expected) << c.Name;
}

// The text has no tabs, so Columns returns it unchanged but measures its two-space indentation.
// With that indentation, Join keeps the first line's leading spaces and drops those of the line it
// joins on.
TEST(Reformat, IndentationIsCutOnlyAtLineStarts) {
  int indentation = 0;
  const std::u16string text = u"  hello world\r  next line";
  EXPECT_EQ(Columns(text, &indentation), text);
  EXPECT_EQ(indentation, 2);
  EXPECT_EQ(Join(text, {}, indentation), u"  hello world next line");
}

// Merged words and kept hyphens both come back as edits. Skipped tells them apart, and MarkLength
// spans the marked text: 7 for "example", 4 for "abc-".
TEST(Reformat, MarksMergedWordsAndIgnoredHyphens) {
  const std::u16string text = u"exam-\rple abc-\rdefg";
  const std::vector<TReformatEdit> edits = ReformatJoin(text, {}, 0, IsWord);
  ASSERT_GE(edits.size(), 2u);
  EXPECT_FALSE(edits[0].Skipped);
  EXPECT_EQ(edits[0].MarkLength, 7);  // "example"
  const auto ignored = std::find_if(edits.begin(), edits.end(), [](const TReformatEdit& e) { return e.Skipped; });
  ASSERT_NE(ignored, edits.end());
  EXPECT_EQ(ignored->MarkLength, 4);  // "abc-"
}

// A block of tab-separated lines is rewritten column by column: "a\tb\rc\td\r" becomes a, c, then
// b, d, one per line.
TEST(Reformat, ColumnsGoBelowTheirBlock) {
  const struct {
    const char* Name;
    std::u16string Text, Expected;
  } cases[] = {
      {"two columns", u"a\tb\rc\td\r", u"a\rc\rb\rd\r"},
      {"three columns", u"a\tb\tc\rd\te\tf\rend", u"a\rd\rb\re\rc\rf\rend"},
      {"left over at the end of the text read", u"a\tb\rc\td", u"a\rc\rb\rd\r"},
      {"a long line ends the block", u"a\tb\r" + std::u16string(130, u'x') + u"\tz\r",
       u"a\rb\r" + std::u16string(130, u'x') + u"\rz\r"},
      {"no tabs", u"plain\rtext", u"plain\rtext"},
      {"labelled values are no columns", u"Key:\tValue\rName:\tИван\r", u"Key:\tValue\rName:\tИван\r"},
      {"columns after a labelled list", u"Key:\tValue\ra\tb\rc\td\r", u"Key:\tValue\ra\rc\rb\rd\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(Columns(c.Text), c.Expected) << c.Name;
}

// The tool makes its edits in the editor one by one from the last; the text it then works on is
// built in one pass and must come out the same, also for an insertion where a replacement
// starts and for edits at either end.
TEST(Reformat, EditsMadeInOnePassGiveTheEditorsText) {
  // Applies the edits from last to first, so each replacement leaves the offsets of earlier edits
  // valid; this needs the edits sorted by Start.
  const auto fromTheBack = [](std::u16string text, const std::vector<TReformatEdit>& edits) {
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) text.replace(size_t(it->Start), size_t(it->Length), it->Text);
    return text;
  };
  // One text holding a tab, a hyphen at a line end, a double space and a quoted line.
  const std::u16string text = u"ab\tcd\rhy-\rphen  text\r> quoted\r";
  const struct {
    const char* Name;
    std::vector<TReformatEdit> Edits;
  } cases[] = {
      {"none", {}},
      {"at both ends", {{0, 0, u"<"}, {0, 2, u"AB"}, {int(text.size()) - 1, 1, u""}, {int(text.size()), 0, u">"}}},
      {"insertion where a replacement starts", {{2, 0, u"\r"}, {2, 3, u"x"}, {5, 1, u" "}, {8, 2, u""}}},
  };
  // For "at both ends" the reference inserts ">" at the end, then deletes the final "\r", then
  // replaces "ab" and inserts "<", giving a text that starts "<AB" and ends "quoted>".
  for (const auto& c : cases) EXPECT_EQ(ApplyReformatEdits(text, c.Edits), fromTheBack(text, c.Edits)) << c.Name;
  // The engine's own edits over a text of every kind of line.
  std::u16string many;
  // Two hundred copies make a long text with many edits of every kind.
  for (int i = 0; i < 200; ++i) many += u"a\tb\rwell-\rknown  hello\r> world\r\r";
  int indentation = 0;
  // The indentation found by the columns pass is handed on to the join pass below.
  const auto columns = ReformatColumns(many, TReformatOptions{}, indentation);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(ApplyReformatEdits(many, columns), fromTheBack(many, columns));
  const auto joins = ReformatJoin(many, TReformatOptions{}, indentation, IsWord);
  ASSERT_FALSE(joins.empty());
  EXPECT_EQ(ApplyReformatEdits(many, joins), fromTheBack(many, joins));
}

}  // namespace
