// The rich text printer: page geometry, margins kept on the paper, settings in the registry,
// the page setup dialog, and whole jobs printed to PDF and read back with pdftotext (every line
// once and in order, pages cut between lines, text at the margins).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/forms/form_reader.h"
#include "platform/gui/controls/std_controls.h"
#include "tests/platform/temp_folder.h"
#include "textcore/print_layout.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/rich_text.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_print_progress.h"
#include "textcore/rich_printer.h"
#include "textcore/win_registry.h"

#include "tests/support/pdf_text.h"

namespace {

// Registry key for these tests' printer settings; the layout test names the same key in its
// MainRegKey property.
const std::string Key = "Software\\Vortanel\\Other";

// Builds count paragraphs "Line NNN end", each ended by '\r'. The number is padded to three digits
// by dropping the first digit of 1000 + i, e.g. i = 7 gives "1007" and then "007", so the padding
// only holds for counts below 1000.
std::u16string NumberedLines(int count) {
  std::u16string text;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(1000 + i).substr(1);
    text += u"Line " + std::u16string(n.begin(), n.end()) + u" end\r";
  }
  return text;
}

// The numbers of the "Line NNN" lines, in the order the PDF holds them.
std::vector<int> PrintedLineNumbers(const std::string& printed) {
  // Collects every "Line " occurrence on every text line, not just the first, because one output
  // line can hold several, as with table cells side by side. atoi reads the digits after the
  // five-character prefix, so "007" becomes 7.
  std::vector<int> numbers;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);)
    for (size_t at = line.find("Line "); at != std::string::npos; at = line.find("Line ", at + 1))
      numbers.push_back(std::atoi(line.c_str() + at + 5));
  return numbers;
}

// Each test gets a fresh temporary folder, and the config directory variable points at it for the
// test's lifetime. The folder is declared before config, so it already exists when config is built
// and is destroyed after it.
class RichPrinterTest : public ::testing::Test {
protected:
  // The progress window is off so jobs run without a dialog. Output goes to out.pdf in the
  // temporary folder, and LoadSettings runs only after that device is selected.
  void SetUp() override {
    edit = std::make_unique<TRichEditW>(nullptr);
    printer = std::make_unique<TRichPrinter>(nullptr);
    printer->SetShowProgress(false);
    pdf = folder.Name() + "/out.pdf";
    printer->Printer().Select("", pdf);
    printer->LoadSettings();
  }
  TempFolder folder;
  ScopedEnv config{"QUILLOMARK_CONFIG_DIR", folder.Name()};
  std::unique_ptr<TRichEditW> edit;
  std::unique_ptr<TRichPrinter> printer;
  std::string pdf;
};

TEST(PrintLayout, LengthsPixelsAndPens) {
  // 25 mm at 600 dpi is 25 / 25.4 * 600 = 590.55, which rounds to 591.
  EXPECT_EQ(LengthToPixels(25, muMillimeters, 600), 591);
  EXPECT_EQ(LengthToPixels(1, muInches, 300), 300);
  EXPECT_NEAR(ConvertLength(25.4, muMillimeters, muInches), 1.0, 1e-12);
  EXPECT_NEAR(ConvertLength(2, muMillimeters, muInches), 0.0787, 1e-4);
  EXPECT_NEAR(ConvertLength(1, muInches, muMillimeters), 25.4, 1e-12);
  // The pen width steps up at 600 and 1200 dpi: 0 below 600, 2 up to 1199, and 4 from 1200.
  for (const auto& [dpi, pen] : {std::pair{300, 0}, {600, 2}, {1199, 2}, {1200, 4}}) EXPECT_EQ(BorderPenWidth(dpi), pen) << dpi;
}

TEST(PrintLayout, MarginsStayOnThePaperAndMakeTheRectangle) {
  struct Case {
    // kept is the margin held between the gutter and the paper less the opposite gutter: 0 and 3.9
    // rise to the gutter 4, and 300 falls to 210 - 5 = 205.
    double margin, gutter, paper, opposite, kept;
  } const cases[] = {{0, 4, 210, 5, 4}, {3.9, 4, 210, 5, 4}, {25, 4, 210, 5, 25}, {300, 4, 210, 5, 205}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClampMargin(c.margin, c.gutter, c.paper, c.opposite), c.kept) << c.margin;

  // 600 dpi, A4-sized paper with a 1/10-inch unprintable border (60 px) all round.
  TPrinterMetrics m{600, 600, 4842, 6896, 60, 60, 4962, 7016};
  // Each gutter is 60 px / 600 dpi = 0.1 inch.
  const TPageSides gutters = PrinterGutters(m, muInches);
  EXPECT_NEAR(gutters.Left, 0.1, 1e-9);
  EXPECT_NEAR(gutters.Bottom, 0.1, 1e-9);
  // A 1-inch margin is 600 px from the paper edge, and the device origin lies 60 px in, so Left =
  // 540. On the right: 4962 - 600 - 60 = 4302, which is 4842 - 540.
  const TRect r = PrintableRect(m, {1, 1, 1, 1}, gutters, muInches, 50);
  EXPECT_EQ(r.Left, 540);
  EXPECT_EQ(r.Top, 540);
  EXPECT_EQ(r.Right, 4842 - 540);
  EXPECT_EQ(r.Bottom, 6896 - 540);
  // The bottom margin is at least one line of the header font.
  EXPECT_EQ(PrintableRect(m, {1, 1, 1, 0.1}, gutters, muInches, 50).Bottom, 6896 - 50);
}

TEST_F(RichPrinterTest, SettingsComeFromTheRegistryWhateverWasSet) {
  // The value set here is not stored, so LoadSettings replaces it with the default of 25 on every
  // side.
  printer->SetMarginTop(10);
  printer->LoadSettings();
  for (double margin : {printer->MarginTop(), printer->MarginBottom(), printer->MarginLeft(), printer->MarginRight()})
    EXPECT_EQ(margin, 25);
  // Unit 1 reads back as inches and orientation 1 as landscape; in inches the default left margin
  // is 1.
  TWinRegistry(Key).WriteInteger("Printing", "MeasurementUnits", 1);
  TWinRegistry(Key).WriteInteger("Printing", "Orientation", 1);
  printer->LoadSettings();
  EXPECT_EQ(printer->MeasureUnit(), muInches);
  EXPECT_EQ(printer->MarginLeft(), 1);
  EXPECT_TRUE(printer->Landscape());
}

// A printer read from a window's layout finds the system's printers only when first used, and
// then with the stored settings, whichever of them is asked first.
TEST_F(RichPrinterTest, PrinterOfALayoutHasItsStoredSettingsAtFirstUse) {
  TWinRegistry(Key).WriteInteger("Printing", "MeasurementUnits", 1);
  TWinRegistry(Key).WriteFloat("Printing", "LeftMargin", 1.5);
  TWinRegistry(Key).WriteInteger("Printing", "Orientation", 1);
  // Each case is the first call on a freshly read printer, so whichever accessor comes first must
  // already see the stored values.
  const std::vector<std::pair<const char*, std::function<void(TRichPrinter&)>>> firstUses = {
      {"margin", [](TRichPrinter& p) { EXPECT_EQ(p.MarginLeft(), 1.5); }},
      {"unit", [](TRichPrinter& p) { EXPECT_EQ(p.MeasureUnit(), muInches); }},
      {"orientation", [](TRichPrinter& p) { EXPECT_TRUE(p.Landscape()); }},
      {"device", [](TRichPrinter& p) { EXPECT_TRUE(p.Printer().Landscape()); }},
      {"margin set", [](TRichPrinter& p) {
         // Setting one margin first must not hide the other stored margins.
         p.SetMarginTop(2);
         EXPECT_EQ(p.MarginTop(), 2);
         EXPECT_EQ(p.MarginLeft(), 1.5);
       }},
  };
  for (const auto& [name, use] : firstUses) {
    SCOPED_TRACE(name);
    TForm form(nullptr);
    ReadLayout(form, "object F: TForm\n  object P: TRichPrinter\n    MainRegKey = 'Software\\Vortanel\\Other'\n  end\nend\n",
               "printer.qfm");
    auto* p = dynamic_cast<TRichPrinter*>(form.FindComponent("P"));
    ASSERT_NE(p, nullptr);
    use(*p);
  }
}

TEST_F(RichPrinterTest, UnitSwitchConvertsLengthsAndMarginsKeepToThePaper) {
  // 25.4 mm becomes exactly 1 inch, and the 2 mm border offset becomes 2 / 25.4 inch.
  printer->SetMarginLeft(25.4);
  printer->SetMeasureUnit(muInches);
  EXPECT_NEAR(printer->MarginLeft(), 1.0, 1e-12);
  EXPECT_NEAR(printer->BorderOffset(), 2 / 25.4, 1e-12);
  printer->SetMeasureUnit(muMillimeters);
  printer->SetMarginLeft(-5);  // the PDF printer has no unprintable border
  // A negative margin is raised to the gutter.
  EXPECT_EQ(printer->MarginLeft(), printer->GutterLeft());
  printer->SetMarginTop(1000);
  // An oversized top margin is cut to the paper length less the bottom gutter.
  EXPECT_NEAR(printer->MarginTop(), printer->PaperLength() - printer->GutterBottom(), 1e-9);
}

TEST_F(RichPrinterTest, PageSetupConfirmedTakesOverAndStores) {
  // The scripted answers are used in order: the first returns 1 (confirmed) with new values, the
  // second returns 0 (cancelled).
  TScriptedDialogs dialogs;
  dialogs.Answer(TDialogKind::PageSetup, 1, [](TDialogRequest& r) {
    EXPECT_EQ(r.Printing.MarginLeft, 2500);  // hundredths of millimetres
    r.Printing.MarginLeft = 2000;
    r.Printing.MarginTop = 1550;
    r.Printing.Landscape = true;
  });
  dialogs.Answer(TDialogKind::PageSetup, 0, [](TDialogRequest& r) { r.Printing.MarginLeft = 100; });
  EXPECT_TRUE(printer->PageSetupDialog());
  // The dialog works in hundredths of millimetres: 2000 becomes 20 and 1550 becomes 15.5.
  EXPECT_EQ(printer->MarginLeft(), 20);
  EXPECT_TRUE(printer->Landscape());
  TWinRegistry reg(Key);
  EXPECT_EQ(reg.ReadFloat("Printing", "LeftMargin", 0), 20.0);
  EXPECT_EQ(reg.ReadFloat("Printing", "TopMargin", 0), 15.5);
  EXPECT_EQ(reg.ReadInteger("Printing", "Orientation", 0), 1);
  // A cancelled dialog returns false, and its change to 100 is discarded.
  EXPECT_FALSE(printer->PageSetupDialog());
  EXPECT_EQ(printer->MarginLeft(), 20);
}

TEST_F(RichPrinterTest, ThePaperChosenInPageSetupIsPrintedOnAndKept) {
  TScriptedDialogs dialogs;
  dialogs.Answer(TDialogKind::PageSetup, 1, [](TDialogRequest& r) {
    EXPECT_EQ(r.Printing.PaperWidth, 21000);  // A4 to begin with
    // 21590 x 27940 hundredths of a millimetre is 8.5 x 11 inches, which is 612 x 792 points in
    // the PDF.
    r.Printing.PaperWidth = 21590;              // US Letter
    r.Printing.PaperHeight = 27940;
  });
  ASSERT_TRUE(printer->PageSetupDialog());
  edit->SetTextW(u"one page");
  printer->PrintRichEdit(*edit, 1);
  EXPECT_EQ(PdfPageSize(pdf), "612 x 792");
  EXPECT_EQ(TWinRegistry(Key).ReadInteger("Printing", "PaperWidth", 0), 21590);
  // The next start prints on it too.
  TRichPrinter again(nullptr);
  // A second printer on the same key picks up the stored paper once it loads its settings.
  again.Printer().Select("", pdf);
  again.LoadSettings();
  EXPECT_EQ(again.Printer().PaperHeight(), 27940);
}

TEST_F(RichPrinterTest, LongTextKeepsEveryLineOnceAndInOrderAcrossPages) {
  edit->SetTextW(NumberedLines(250));
  // All four borders are drawn so that border drawing also runs across page breaks.
  printer->SetPageBorders(pbTop | pbBottom | pbLeft | pbRight);
  int begins = 0, ends = 0, pages = 0;
  printer->OnBeginDoc = [&](TObject*) { ++begins; };
  printer->OnEndDoc = [&](TObject*) { ++ends; };
  printer->OnNewPage = [&](TObject*) { ++pages; };
  printer->PrintRichEdit(*edit, 1);
  // One job gives exactly one begin and one end, while OnNewPage fires once per page and matches
  // both PageNumber and the PDF page count.
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_GT(pages, 2);
  EXPECT_EQ(printer->PageNumber(), pages);
  const std::string printed = PdfText(pdf);
  EXPECT_EQ(PageCount(printed), pages);
  std::vector<int> expected;
  for (int i = 1; i <= 250; ++i) expected.push_back(i);
  EXPECT_EQ(PrintedLineNumbers(printed), expected);
}

// A paragraph of many lines goes on over the pages: each page holds its own lines as text, none
// from the page before.
TEST_F(RichPrinterTest, AParagraphOverSeveralPagesKeepsEveryLineOnce) {
  std::u16string lines = NumberedLines(150);
  // Dropping the last '\r' and turning the rest into line breaks makes the 150 lines a single
  // paragraph.
  lines.pop_back();
  std::replace(lines.begin(), lines.end(), u'\r', RichLineBreak);
  edit->SetTextW(lines);
  printer->PrintRichEdit(*edit, 1);
  const std::string printed = PdfText(pdf);
  EXPECT_GT(PageCount(printed), 2);
  std::vector<int> expected;
  for (int i = 1; i <= 150; ++i) expected.push_back(i);
  EXPECT_EQ(PrintedLineNumbers(printed), expected);
}

TEST_F(RichPrinterTest, LinesTallerThanThePageStillPrintEachOnItsOwnPage) {
  edit->SetTextW(NumberedLines(3));
  // 148 + 148 mm on 297 mm paper leaves 1 mm, so each line is forced onto a page of its own: three
  // lines, three pages.
  printer->SetMarginTop(148);
  printer->SetMarginBottom(148);  // leaves about a millimetre: less than a line
  printer->PrintRichEdit(*edit, 1);
  const std::string printed = PdfText(pdf);
  EXPECT_EQ(PageCount(printed), 3);
  EXPECT_EQ(PrintedLineNumbers(printed), (std::vector<int>{1, 2, 3}));
}

// A table row taller than a page goes on over the next pages, cut between lines of its cells.
TEST_F(RichPrinterTest, ATableRowTallerThanAPageKeepsEveryLineAcrossPages) {
  TRichTableRow row;
  // A row of two cells, the first with cbRight.
  row.Cells = {{4000, cbRight}, {8000, 0}};
  TRichDocument document;
  // Emptying the paragraph list leaves the document holding only the table.
  document.Paragraphs.clear();
  // Adds one table paragraph; cellEnd closes the current cell, and rowEnd attaches the row
  // definition, closing the row.
  auto add = [&](const std::u16string& text, bool cellEnd, bool rowEnd) {
    TRichParagraph p;
    p.Runs.push_back({text, {}, {}});
    p.InTable = true;
    p.CellEnd = cellEnd;
    if (rowEnd) p.Row = row;
    document.Paragraphs.push_back(std::move(p));
  };
  const std::u16string lines = NumberedLines(150);
  // Splits at each '\r'. Only the last line, whose '\r' is the final character, closes the first
  // cell.
  for (size_t from = 0, at; (at = lines.find(u'\r', from)) != std::u16string::npos; from = at + 1)
    add(lines.substr(from, at - from), at + 1 == lines.size(), false);
  // The second cell has one paragraph, which closes both the cell and the row.
  add(u"Beside", true, true);
  edit->Control().SetDocument(document, false);
  int pages = 0;
  printer->OnNewPage = [&](TObject*) { ++pages; };
  printer->PrintRichEdit(*edit, 1);
  EXPECT_GT(pages, 2);
  const std::string printed = PdfText(pdf);
  std::vector<int> expected;
  for (int i = 1; i <= 150; ++i) expected.push_back(i);
  EXPECT_EQ(PrintedLineNumbers(printed), expected);
  // The second cell stands beside the first cell's first line.
  EXPECT_NE(printed.substr(0, printed.find('\n')).find("Beside"), std::string::npos) << printed.substr(0, 200);
}

TEST_F(RichPrinterTest, EmptyTextPrintsOnePageAndCrossingMarginsAreRefused) {
  int pages = 0;
  printer->OnNewPage = [&](TObject*) { ++pages; };
  // An empty editor still prints one page.
  printer->PrintRichEdit(*edit, 1);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(PageCount(PdfText(pdf)), 1);
  // 120 + 120 mm is wider than the 210 mm paper, so the next job is refused with ELinePrinter.
  printer->SetMarginLeft(120);
  printer->SetMarginRight(120);
  EXPECT_THROW(printer->PrintRichEdit(*edit, 1), ELinePrinter);
}

TEST_F(RichPrinterTest, WiderMarginsGiveMorePages) {
  edit->SetTextW(NumberedLines(120));
  int pages = 0;
  printer->OnNewPage = [&](TObject*) { ++pages; };
  printer->PrintRichEdit(*edit, 1);
  const int normal = pages;
  // 100 mm top and bottom leave 97 mm of the page's height for text, against the default 25 mm
  // margins, so more pages are needed.
  printer->SetMarginTop(100);
  printer->SetMarginBottom(100);
  pages = 0;
  printer->PrintRichEdit(*edit, 1);
  EXPECT_GT(pages, normal);
}

// The text starts at the left and top margins (points: 1 mm = 72 / 25.4 pt).
TEST_F(RichPrinterTest, TextStartsAtTheMargins) {
  edit->SetTextW(u"Word");
  for (const double margin : {10.0, 25.0, 40.0}) {
    printer->SetMarginLeft(margin);
    printer->SetMarginTop(margin);
    printer->PrintRichEdit(*edit, 1);
    // With -bbox, pdftotext gives each word box in points from the top-left corner; a 25 mm margin
    // is 25 * 72 / 25.4 ≈ 70.9 pt.
    const std::string boxes = PdfText(pdf, "-bbox");
    const size_t at = boxes.find("<word xMin=\"");
    ASSERT_NE(at, std::string::npos);
    double x = 0, y = 0;
    // Only the first word is read; each pass overwrites the same PDF.
    std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\"", &x, &y);
    const double expected = margin * 72 / 25.4;
    EXPECT_NEAR(x, expected, 1.5) << margin;
    EXPECT_NEAR(y, expected, 4) << margin;
  }
}

TEST_F(RichPrinterTest, PrintingRefusesChangesAndReportsFailures) {
  edit->SetTextW(NumberedLines(5));
  std::string refused;
  // The handler runs mid-job. The refused change throws ELinePrinter, which is caught inside the
  // handler so the job runs on to its end.
  printer->OnNewPage = [&](TObject*) {
    try {
      printer->SetMarginLeft(30);
    } catch (const ELinePrinter& e) {
      refused = e.Message;
    }
  };
  printer->PrintRichEdit(*edit, 1);
  EXPECT_EQ(refused, "Unable to change the left margin while printing.");
  EXPECT_FALSE(printer->Printer().Printing());

  printer->OnNewPage = nullptr;
  // A path in a folder that does not exist makes the job fail, and the printing state must still
  // be cleared.
  printer->Printer().Select("", folder.Name() + "/no/such/folder/out.pdf");
  EXPECT_THROW(printer->PrintRichEdit(*edit, 1), ELinePrinter);
  EXPECT_FALSE(printer->Printer().Printing());
}

// Looks through the open forms for the progress dialog and returns null when none is open.
TRichPrntProgDlg* ProgressWindow() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* dlg = dynamic_cast<TRichPrntProgDlg*>(Screen->Forms(i))) return dlg;
  return nullptr;
}

TEST_F(RichPrinterTest, ProgressWindowFollowsTheJobAndGoesAtItsEnd) {
  edit->SetTextW(NumberedLines(120));
  printer->SetShowProgress(true);
  printer->SetTitle("Report");
  std::vector<std::string> seen;
  printer->OnNewPage = [&](TObject*) {
    TRichPrntProgDlg* dlg = ProgressWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->Visible());
    // Joins the status, title and page labels into one string per page, so the expected strings
    // "...|1" and "...|2" show the page label following the job.
    seen.push_back(dlg->lblStatus->Caption() + "|" + dlg->lblTitle->Caption() + "|" + dlg->lblPageNumber->Caption());
  };
  printer->PrintRichEdit(*edit, 1);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Printing in progress|Report|1");
  EXPECT_EQ(seen[1], "Printing in progress|Report|2");
  // The dialog is gone once the job ends.
  EXPECT_EQ(ProgressWindow(), nullptr);
}

// Pages rendered for the preview are the pages printed.
class PageFiles : public TRichPreviewSink {
public:
  explicit PageFiles(std::string folder) : folder_(std::move(folder)) {}
  // Called once per rendered page. files.size() before the push gives the index, so the files are
  // named page0, page1, and so on.
  void SavePageMetafile(TPrinterDevice& device) override {
    files.push_back(folder_ + "/page" + std::to_string(files.size()));
    device.SavePicture(files.back());
  }
  std::vector<std::string> files;

private:
  std::string folder_;
};

TEST_F(RichPrinterTest, PreviewRendersThePagesPrinted) {
  edit->SetTextW(NumberedLines(120));
  int printed = 0;
  printer->OnNewPage = [&](TObject*) { ++printed; };
  printer->PrintRichEdit(*edit, 1);
  printer->OnNewPage = nullptr;
  PageFiles pages(folder.Name());
  double aspect = 0;
  // The sink factory receives the page's height-to-width ratio, 297 / 210 for portrait A4.
  printer->CreatePreview = [&](double a) -> TRichPreviewSink* {
    aspect = a;
    return &pages;
  };
  printer->PrintPreview(*edit);
  // The preview must render as many pages as the print job produced.
  EXPECT_EQ(int(pages.files.size()), printed);
  EXPECT_NEAR(aspect, 297.0 / 210.0, 0.01);
  EXPECT_FALSE(printer->Printer().Printing());
}

}  // namespace
