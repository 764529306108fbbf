/*
 * Checks WordScript over a table: letters of one script alone give that script, letters of both
 * give Mixed, and no letters give None, while digits, hyphens, apostrophes and signs change
 * nothing.
 */
#include "proofing/word_script.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

TEST(WordScript, LettersDecideSignsAndDigitsDoNot) {
  const struct {
    std::u16string word;
    TWordScript script;
  } cases[] = {
      {u"zyzzyx", TWordScript::Latin},       {u"don't-2", TWordScript::Latin},
      {u"café", TWordScript::Latin},         {u"квоккаж", TWordScript::Cyrillic},
      {u"Ёжик-1", TWordScript::Cyrillic},    {u"слoвo", TWordScript::Mixed},  // Latin "o" twice
      {u"Xлеб", TWordScript::Mixed},        {u"42-7", TWordScript::None},
      {u"", TWordScript::None},              {u"2×3", TWordScript::None},
  };
  // Each failure names its case index, since a mixed word looks like a plain one.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].script, WordScript(cases[i].word)) << "case " << i;
}

}  // namespace
