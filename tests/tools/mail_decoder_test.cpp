// The mail decoder's engine on real texts: the presets' delimiters, ordinary text around the
// codes, codes that are not codes, text outside code page 1251.
#include <gtest/gtest.h>

#include "tools/mail_decoder.h"

namespace {

// Each preset gives the text before a code, the text after it, and a flag. The flag is true only
// for the decimal preset, whose codes are decimal numbers rather than two hex digits.
const TMailCodes kHexEquals{u"=", u"", false};
const TMailCodes kHexPercent{u"%", u"", false};
const TMailCodes kRtf{u"\\'", u"", false};
const TMailCodes kDecimal{u"&#", u";", true};

// out starts as a marker, so a call that reports success without writing shows up as a wrong
// result. Every call here must report success.
std::u16string Decode(std::u16string_view text, const TMailCodes& codes) {
  std::u16string out = u"(untouched)";
  EXPECT_TRUE(DecodeMailCodes(text, codes, out));
  return out;
}

struct Case {
  const char* Name;
  const TMailCodes& Codes;
  std::u16string Text, Expected;
};

TEST(MailDecoder, DecodesTheDelimitedCodesOfEachPreset) {
  // Worked examples: "=CF=F0" gives two letters, one byte each. "&#1055;" gives U+041F, since 1055
  // is 0x41F, and 128512 lies above 0xFFFF, so it becomes a surrogate pair in the output. "%D0%9C"
  // is one two-byte UTF-8 sequence and gives one letter. "%D0%9C%D0" ends on a lone lead byte, so
  // the run fails as UTF-8 and each of its three bytes becomes its own letter.
  const Case cases[] = {
      {"hex =", kHexEquals, u"=CF=F0=E8=E2", u"Прив"},
      {"hex = lower case", kHexEquals, u"=ef=f0=e8=e2=e5=f2", u"привет"},
      {"hex %", kHexPercent, u"%CF%F0%E8%E2%E5%F2 %EC%E8%F0", u"Привет мир"},
      {"rtf", kRtf, u"{\\'cf\\'f0\\'e8}", u"{При}"},
      {"decimal", kDecimal, u"&#1055;&#1088;", u"Пр"},
      {"an ordinary word after = loses its first two letters", kHexEquals, u"=Cat", u"Кt"},
      {"no blank is added at the end", kHexEquals, u"=CF=F0", u"Пр"},
      {"the first word is not a code", kHexEquals, u"Deal =CF", u"Deal П"},
      {"a number is not a code", kDecimal, u"2024 &#1055;", u"2024 П"},
      {"digits after a code stay", kDecimal, u"&#1055;2 apples", u"П2 apples"},
      {"a code point beyond 1251", kDecimal, u"&#945;&#128512;", u"α\U0001F600"},
      {"text outside 1251 around the codes", kHexEquals, u"αβ =CF 😀", u"αβ П 😀"},
      {"a missing suffix still decodes", kDecimal, u"&#1055 x", u"П x"},
      // Runs of codes that are valid UTF-8 are UTF-8; others stay code page 1251.
      {"utf-8 %", kHexPercent, u"https://x.ru/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0?q=%D1%91%201", u"https://x.ru/Москва?q=ё 1"},
      {"utf-8 =", kHexEquals, u"=D0=A6=D0=B5=D0=BD=D0=B0: 5 =E2=82=AC", u"Цена: 5 €"},
      {"utf-8 rtf", kRtf, u"\\'d0\\'af", u"Я"},
      {"a run that is no utf-8", kHexEquals, u"=D0=E0 =C0=E1", u"Ра Аб"},
      {"a cut utf-8 sequence is read as 1251", kHexPercent, u"%D0%9C%D0 x", u"РњР x"},
      // Quoted-printable soft line breaks go, also inside a run of codes and after blanks.
      {"soft break in a word", kHexEquals, u"=D0=A6=D0=B5=\r=D0=BD=D0=B0", u"Цена"},
      {"soft breaks of every line end", kHexEquals, u"Soft=\r\nbre= \nak=\vs", u"Softbreaks"},
      {"a hard line break stays", kHexEquals, u"one\rtwo=\r", u"one\rtwo"},
      {"% at a line end is no soft break", kHexPercent, u"50%\rnext", u"50%\rnext"},
      // Encoded words of mail headers, in the character set each names.
      {"koi8-r Q word", kHexEquals, u"Subject: =?koi8-r?Q?=F0=D2=C9=D7=C5=D4_=CD=C9=D2?=\rBody", u"Subject: Привет мир\rBody"},
      {"koi8-r B word", kHexEquals, u"Subject: =?KOI8-R?B?8NLJ18XU?=", u"Subject: Привет"},
      {"utf-8 B words joined", kHexEquals, u"=?UTF-8?B?0J/RgNC4?=\r =?utf-8?b?0LLQtdGC?= x", u"Привет x"},
      {"windows-1251 Q word", kHexEquals, u"=?windows-1251?Q?=CC=E8=F0?=", u"Мир"},
      {"an unknown character set stays", kHexEquals, u"=?x-unknown?Q?abc?=", u"=?x-unknown?Q?abc?="},
      {"no encoded word with %", kHexPercent, u"=?koi8-r?B?8NLJ18XU?=", u"=?koi8-r?B?8NLJ18XU?="},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.Text, c.Codes), c.Expected) << c.Name;
}

TEST(MailDecoder, LeavesWhatIsNoCodeAsItWas) {
  std::u16string longText;
  for (int i = 0; i < 30; ++i) longText += u"plain text ";
  // Among the rejected decimal values, 1114112 is 0x110000, one past the last Unicode code point,
  // and 55296 is 0xD800, the first surrogate. "=00" also stays as it is, while the code after it
  // still decodes.
  const Case cases[] = {
      {"empty", kDecimal, u"", u""},
      {"long text without codes", kDecimal, longText, longText},
      {"long paragraph between codes", kDecimal, u"&#1055;" + longText + u"&#1088;", u"П" + longText + u"р"},
      {"a lone prefix", kHexEquals, u"a = b, c=", u"a = b, c="},
      {"one hex digit", kHexEquals, u"=C", u"=C"},
      {"code zero", kHexEquals, u"=00=CF", u"=00П"},
      {"decimal zero", kDecimal, u"&#0;", u"&#0;"},
      {"beyond Unicode", kDecimal, u"&#1114112;", u"&#1114112;"},
      {"too many digits", kDecimal, u"&#99999999999;", u"&#99999999999;"},
      {"a surrogate", kDecimal, u"&#55296;", u"&#55296;"},
      {"letters after the prefix", kDecimal, u"&#x41; &amp;", u"&#x41; &amp;"},
      {"an empty prefix decodes nothing", TMailCodes{u"", u"", false}, u"CF F0", u"CF F0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.Text, c.Codes), c.Expected) << c.Name;
}

TEST(MailDecoder, StopLeavesTheOutputUntouched) {
  std::u16string text;
  // Five thousand codes make the input long enough for the progress callback to be called at least
  // twice.
  for (int i = 0; i < 5000; ++i) text += u"=CF";
  std::u16string out = u"before";
  int calls = 0;
  // The callback returns true on its second call, which stops decoding, and the call then returns
  // false. calls staying at 2 shows no further callbacks come, and out still reading "before"
  // shows that a stopped run writes nothing.
  EXPECT_FALSE(DecodeMailCodes(text, kHexEquals, out, [&](int64_t, int64_t) { return ++calls == 2; }));
  EXPECT_EQ(out, u"before");
  EXPECT_EQ(calls, 2);
}

}  // namespace
