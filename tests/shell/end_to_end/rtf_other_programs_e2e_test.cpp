// End to end: RTF as other programs write it, opened in the real program, edited at its end,
// saved with Ctrl+S and read again: nothing of its text is lost, and what other programs need to
// read it back is in the file. With LibreOffice installed, it reads our file as it read theirs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/code_pages.h"
#include "platform/rich_text.h"
#include "platform/rtf_reader.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "tests/support/pdf_text.h"

namespace {

using namespace std::chrono_literals;

std::string Fixture(const std::string& name) {
  return ProgramRun::ReadText(std::string(QM_FIXTURES_DIR) + "/rtf/" + name);
}

// The control's text with paragraph ends as '|'.
std::string Shown(const TRichDocument& doc) {
  std::string text = WideToUtf8(doc.PlainText());
  for (char& c : text)
    if (c == '\r') c = '|';
  return text;
}

TEST(RtfOtherProgramsEndToEnd, OpenEditAndSaveLoseNothing) {
  const struct {
    const char* file;
    const char* waitFor;
    const char* shown;           // the saved file's text as read back, "Z" typed at its end
    const char* written[3];      // what the saved file holds
  } cases[] = {
      {"star-inside-group.rtf", "Before", "Before The quick brown fox jumps over.Z", {"The quick brown fox"}},
      {"cell-empty-paragraph.rtf", "Above", "Above|A||B|BelowZ", {"\\intbl \\par \\cell"}},
      {"superscript-no-border.rtf", "Cell", "Cell|E = mc2 and H2O, then the rest of the paragraph.Z",
       {"{\\super 2}", "{\\sub 2}"}},
      {"kept-destinations.rtf", "Body", "Body\uFFFC text\uFFFC\uFFFC.|Inner\tпривет|EndZ",
       {"{\\footnote ", "{\\header ", "{\\*\\annotation "}},
      {"double-byte-fonts.rtf", "and", "中国 and 日本 and 中國 and ДаZ", {"\\u20013?"}},
      {"object-without-data.rtf", "Before", "Before Текст of the object after.Z", {}},
      {"bullets-page-hidden.rtf", "Shown", "Shown hiddenword text.|First point|Second pointZ",
       {"{\\pntext\\f", "\\paperw11906\\paperh16838\\margl2268", "{\\title Setup from elsewhere}"}},
  };
  ProgramFolders f;
  std::string script;
  for (const auto& c : cases) {
    f.Write(c.file, Fixture(c.file));
    script += "open " + f.Path(c.file) + "\nwait-text " + c.waitFor + "\nkey Ctrl+End\ntype Z\nkey Ctrl+S\n";
  }
  f.Write("run.script", script + "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string saved = ProgramRun::ReadText(f.Path(c.file));
    EXPECT_EQ(Shown(ReadRtf(saved)), c.shown);
    for (const char* part : c.written)
      if (part) EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
  }
  // The cell's border that the table's own style gives is no border.
  const TRichDocument table = ReadRtf(ProgramRun::ReadText(f.Path("superscript-no-border.rtf")));
  EXPECT_EQ(table.Paragraphs.at(0).Row->Cells.at(0).Borders, cbBottom);
}

TEST(RtfOtherProgramsEndToEnd, HiddenTextIsNeitherShownNorPrinted) {
  ProgramFolders f;
  f.Write("hidden.rtf", Fixture("bullets-page-hidden.rtf"));
  f.Write("run.script", "wait-text Shown\nanswer print 1 0 0 " + f.Path("hidden.pdf") +
                            "\nclick FilePrintItem\nclose\n");
  ProgramRun run({f.Path("hidden.rtf")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string printed = PdfText(f.Path("hidden.pdf"), "-raw");
  EXPECT_NE(printed.find("Shown"), std::string::npos) << printed;
  EXPECT_NE(printed.find("First point"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("hiddenword"), std::string::npos) << printed;
}

// LibreOffice (when installed) reads what we save of its own file after an edit: the bullets as
// bullets, the page it was set up for, the text it read before.
TEST(RtfOtherProgramsEndToEnd, LibreOfficeReadsOurFileAsItsOwn) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
  ProgramFolders f;
  std::string script;
  for (const char* name : {"lo-writer-formatted", "kept-destinations"}) {
    f.Write(std::string(name) + "-theirs.rtf", Fixture(std::string(name) + ".rtf"));
    f.Write(std::string(name) + "-ours.rtf", Fixture(std::string(name) + ".rtf"));
    script += "open " + f.Path(std::string(name) + "-ours.rtf") + "\nkey Ctrl+End\ntype Z\nkey Ctrl+S\n";
  }
  f.Write("run.script", script + "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string convert = "cd '" + f.Path("") + "' && HOME='" + f.Path("") +
                              "' soffice --headless --convert-to pdf *.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  for (const char* name : {"lo-writer-formatted", "kept-destinations"}) {
    SCOPED_TRACE(name);
    const std::string theirsPdf = f.Path(std::string(name) + "-theirs.pdf"), oursPdf = f.Path(std::string(name) + "-ours.pdf");
    const std::string theirs = PdfText(theirsPdf, "-raw"), ours = PdfText(oursPdf, "-raw");
    ASSERT_FALSE(ours.empty()) << "LibreOffice did not read our file";
    EXPECT_EQ(PdfPageSize(oursPdf), PdfPageSize(theirsPdf));
    // Every word of theirs is in ours.
    std::istringstream words(theirs);
    for (std::string word; words >> word;) EXPECT_NE(ours.find(word), std::string::npos) << word << "\n" << ours;
    if (std::string(name) == "lo-writer-formatted") {
      EXPECT_NE(ours.find("\u2022"), std::string::npos) << ours;
      EXPECT_EQ(ours.find("\u00B7"), std::string::npos) << ours;
    }
  }
}

}  // namespace
