/*
 * Checks how raw file bytes are classified as UTF-8, UTF-8 with a mark, ANSI, or UTF-16 in either
 * byte order, with or without a mark. It also checks decoding with 1251 as the ANSI code page,
 * splitting on every kind of line end, and TStringList loading the same two lines from files
 * written in three encodings.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/string_list.h"
#include "tests/platform/temp_folder.h"

namespace {

// Each code unit becomes two bytes, low byte first unless bigEndian; for example 'б' (U+0431)
// gives 31 04, or 04 31 big-endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char low = char(c & 0xFF), high = char(c >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(TextFile, EncodingIsToldByTheMarkOrByTheBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    TTextEncoding encoding;
    size_t mark;
    std::u16string text;
  };
  const Case cases[] = {
      {"plain ASCII", "a=b\nc=d", TTextEncoding::Utf8, 0, u"a=b\nc=d"},
      {"UTF-8", WideToUtf8(u"мир=свет\n"), TTextEncoding::Utf8, 0, u"мир=свет\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + WideToUtf8(u"[Раздел]\r\n"), TTextEncoding::Utf8Bom, 3, u"[Раздел]\r\n"},
      {"Windows-1251", WideToAnsi(u"мир=свет\r", 1251), TTextEncoding::Ansi, 0, u"мир=свет\r"},
      {"a UTF-8 mark before 1251", "\xEF\xBB\xBF\xEC\xE8\xF0", TTextEncoding::Ansi, 0, u"\u043F\u00BB\u0457мир"},
      {"UTF-16 with its mark", "\xFF\xFE" + Utf16(u"[Мир]\r\n", false), TTextEncoding::Utf16, 2, u"[Мир]\r\n"},
      {"UTF-16 big-endian with its mark", "\xFE\xFF" + Utf16(u"a=б", true), TTextEncoding::Utf16BE, 2, u"a=б"},
      {"UTF-16 without a mark", Utf16(u"[Section]\r\nключ=value\r\n", false), TTextEncoding::Utf16, 0,
       u"[Section]\r\nключ=value\r\n"},
      {"Russian UTF-16 without a mark", Utf16(u"Мир, труд, май.", false), TTextEncoding::Utf16, 0,
       u"Мир, труд, май."},
      {"UTF-16 big-endian without a mark", Utf16(u"key=value", true), TTextEncoding::Utf16BE, 0, u"key=value"},
      {"a NUL among text is no UTF-16", std::string("ab\0cdefghijk", 12), TTextEncoding::Utf8, 0,
       std::u16string(u"ab\0cdefghijk", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // MarkLength is how many leading bytes are a byte-order mark. The case with a UTF-8 mark
    // before 1251 bytes expects Ansi and 0, so those three bytes are decoded as ordinary
    // characters.
    const TTextFileEncoding found = DetectTextEncoding(c.bytes);
    EXPECT_EQ(found.Encoding, c.encoding);
    EXPECT_EQ(found.MarkLength, c.mark);
    // 1251 is the code page used for Ansi input, which is why the Windows-1251 cases decode to
    // Cyrillic.
    EXPECT_EQ(DecodeTextFile(c.bytes, 1251), c.text);
  }
}

TEST(TextFile, LinesEndWithAnyLineEnd) {
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("e=X\nl=Y\n"), (std::vector<std::string>{"e=X", "l=Y"}));
  // "\r\n" counts as one line end, but "\n\n" leaves an empty line between. A final line end adds
  // no empty line, and "d" without one is still a line.
  EXPECT_EQ(SplitLines("a\rb\r\nc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(SplitLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
}

TEST(TextFile, StringListsLoadFilesWrittenElsewhere) {
  // The expected second line is in 1251, so the system code page must be 1251 for every file to
  // load to the same bytes.
  SetSystemCodePage(1251);
  TempFolder folder;
  const std::string name = folder.Name() + "list.txt";
  const std::vector<std::string> expected = {"e=X", WideToAnsi(u"мир=свет", 1251)};
  // The inputs are UTF-8 with LF, UTF-16 with its mark and bare CR with no final end, and 1251
  // with CRLF.
  for (const std::string& bytes : {WideToUtf8(u"e=X\nмир=свет\n"), "\xFF\xFE" + Utf16(u"e=X\rмир=свет", false),
                                   WideToAnsi(u"e=X\r\nмир=свет\r\n", 1251)}) {
    WriteFileAtomic(name, bytes);
    TStringList list;
    list.LoadFromFile(name);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
