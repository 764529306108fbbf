// RTF as other programs write it (fixtures written the way they write it): what they show is
// read, and what we write of it reads back the same, here and in the other programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "tests/platform/rtf_test_util.h"

namespace {

TRichDocument RoundTrip(const TRichDocument& doc) { return ReadRtf(WriteRtf(doc)); }

// The control's text with paragraph ends as '|'.
std::string Shown(const TRichDocument& doc) {
  std::string text = U8(doc.PlainText());
  for (char& c : text)
    if (c == '\r') c = '|';
  return text;
}

TEST(RtfFromOtherPrograms, TextIsReadAndSavedWithoutLoss) {
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {
      // \* inside a group marks only the word after it; an unknown destination stays out.
      {"star-inside-group.rtf", "Before The quick brown fox jumps over."},
      // The cell's empty last paragraph and the cell end each count.
      {"cell-empty-paragraph.rtf", "Above|A||B|Below"},
      {"superscript-no-border.rtf", "Cell|E = mc2 and H2O, then the rest of the paragraph."},
      // What is not shown is kept: footnote and annotation in the text; a nested table's row
      // is text of its cell.
      {"kept-destinations.rtf", "Body\uFFFC text\uFFFC\uFFFC.|Inner\tпривет|End"},
      // Pairs of bytes in double-byte fonts; \fcharset255 in the document's code page.
      {"double-byte-fonts.rtf", "中国 and 日本 and 中國 and Да"},
      // An object without data or a result is its text.
      {"object-without-data.rtf", "Before Текст of the object after."},
      {"bullets-page-hidden.rtf", "Shown hiddenword text.|First point|Second point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TRichDocument doc = ReadRtf(ReadFixture(c.file));
    EXPECT_EQ(Shown(doc), c.shown);
    const TRichDocument back = RoundTrip(doc);
    EXPECT_EQ(back, doc);
    EXPECT_EQ(RoundTrip(back), doc);
  }
}

TEST(RtfFromOtherPrograms, DoubleByteCodePagesOfDocumentsAndFonts) {
  const struct {
    const char* rtf;
    const char* text;
  } cases[] = {
      {R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b\par})", "日本"},
      {R"({\rtf1\mac{\fonttbl{\f0\fnil\cpg10001 Osaka;}}\f0 \'93\'fa\'96\'7b\par})", "日本"},
      {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset256 X;}}\f0 \'d6\'d0\'b9\'fa\par})", "中国"},
      // A lead byte without its pair stands for no character.
      {R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0 a\'d6}b\par})", "a\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    const TRichDocument doc = ReadRtf(c.rtf);
    EXPECT_EQ(Shown(doc), c.text);
    EXPECT_EQ(RoundTrip(doc), doc);
  }
}

TEST(RtfFromOtherPrograms, ScriptsAreWrittenInGroupsAndTableBordersAsNone) {
  const TRichDocument doc = ReadRtf(ReadFixture("superscript-no-border.rtf"));
  ASSERT_TRUE(doc.Paragraphs[0].Row);
  EXPECT_EQ(doc.Paragraphs[0].Row->Cells.at(0).Borders, cbBottom);
  const std::string rtf = WriteRtf(doc);
  EXPECT_NE(rtf.find("{\\super 2}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\sub 2}"), std::string::npos) << rtf;
  // Every \super and \sub opens its group: nothing after it keeps the raised format.
  for (const char* word : {"\\super", "\\sub "})
    for (std::size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at + 1))
      EXPECT_EQ(rtf[at - 1], '{') << rtf.substr(at);
  EXPECT_EQ(rtf.find("\\clbrdrt"), std::string::npos) << rtf;

  // A paragraph mark in a superscript keeps it too.
  TCharFormat raised;
  raised.SubscriptStyle = 2;
  TRichDocument marked;
  marked.Paragraphs[0].Runs.push_back(TextRun("x", raised));
  marked.Paragraphs[0].MarkFormat = raised;
  marked.Paragraphs.push_back(marked.Paragraphs[0]);
  EXPECT_EQ(RoundTrip(marked), marked);
}

TEST(RtfFromOtherPrograms, WhatIsNotShownIsWrittenBackAsRead) {
  const std::string original = ReadFixture("kept-destinations.rtf");
  const TRichDocument doc = ReadRtf(original);
  const std::string rtf = WriteRtf(doc);
  for (const char* group : {"{\\info{\\title Report title}{\\author Someone}}",
                            "{\\header \\pard\\plain\\f1\\fs16 Header text\\par}",
                            "{\\footer \\pard\\plain\\f1\\fs16 Page footer\\par}",
                            "{\\footnote \\pard\\plain\\f1\\cf2 {\\super\\chftn} \\'d1\\'ed\\'ee\\'f1\\'ea\\'e0 footnote\\par}",
                            "{\\*\\annotation \\pard\\plain\\f0 A remark}", "{\\*\\atnid AB}",
                            "\\paperw11906\\paperh16838\\margl1134\\margr850\\margt1134\\margb1134"})
    EXPECT_NE(rtf.find(group), std::string::npos) << group << "\n" << rtf;
  // The fonts and colours they name keep their numbers; the text's own come after them.
  EXPECT_NE(rtf.find("{\\f1\\fswiss\\fcharset204 Arial;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f0\\froman\\fcharset204 Times New Roman;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\colortbl ;;\\red192\\green0\\blue0;"), std::string::npos) << rtf;
  // Kept objects take their runs' place and nothing else.
  const TRichObject& footnote = *doc.Paragraphs[0].Runs.at(1).Object;
  EXPECT_EQ(footnote.Kind, TRichObjectKind::Kept);
  EXPECT_EQ(footnote.Rtf.rfind("{\\footnote", 0), 0u);
  // The nested row's definition leaves that of the row around it.
  EXPECT_EQ(doc.Paragraphs.at(1).Row->Cells.at(0).Right, 4000);
  EXPECT_EQ(ReadRtf(rtf), doc);
  EXPECT_EQ(WriteRtf(ReadRtf(rtf)), rtf);
}

TEST(RtfFromOtherPrograms, BulletsPageAndHiddenTextAreWrittenAsOthersReadThem) {
  const TRichDocument doc = ReadRtf(ReadFixture("bullets-page-hidden.rtf"));
  EXPECT_TRUE(doc.Paragraphs[0].Runs.at(1).Format.Hidden);
  EXPECT_EQ(doc.Paragraphs[1].Format.Numbering, nkBullet);
  const TRichDocumentExtras& page = doc.Extras;
  EXPECT_EQ(std::vector<int>({page.PaperWidth, page.PaperHeight, page.MarginLeft, page.MarginRight, page.MarginTop,
                              page.MarginBottom}),
            std::vector<int>({11906, 16838, 2268, 1134, 1701, 1417}));
  const std::string rtf = WriteRtf(doc);
  for (const char* part : {"\\froman\\fprq2\\fcharset2 Symbol;}", "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1",
                           "{\\info{\\title Setup from elsewhere}}", "\\paperw11906\\paperh16838\\margl2268", "\\v "})
    EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
  // Without bullets no symbol font is added.
  EXPECT_EQ(WriteRtf(ReadRtf("{\\rtf1 a\\par}")).find("Symbol"), std::string::npos);
}

}  // namespace
