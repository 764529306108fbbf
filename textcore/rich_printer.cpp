/*
 * Drives a printer device to print, or to render for a preview, a rich edit's text page by page.
 * Device() creates the device on first use and then applies the settings that Loaded() deferred;
 * the margin setters clamp against the device's gutters and refuse changes while printing.
 * PrintRichEdit computes the printable area and starts the document. It then loops over
 * FormatRange one page at a time: StartPage draws the borders and ReportProgress checks for a stop
 * after each range. FinishJob ends the document or hands the last picture to the preview sink, and
 * PageSetupDialog round-trips the settings through the dialog service and saves them under
 * MainRegKey.
 */
#include "textcore/rich_printer.h"

#include "platform/code_pages.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/interface_hooks.h"
#include "textcore/print_settings.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_print_progress.h"

// Publishes the properties and events by name for form streaming; the set names are listed in the
// bit order of the pb* and po* constants.
QM_CLASS_INFO(TRichPrinter, TComponent, [](TClassBuilder<TRichPrinter>& b) {
  using C = TRichPrinter;
  b.Enum<TMeasureUnit>("MeasureUnit", {"muMillimeters", "muInches"}, &C::MeasureUnit, &C::SetMeasureUnit)
      .Set<TPageBorders>("PageBorders", {"pbTop", "pbBottom", "pbLeft", "pbRight"}, &C::PageBorders,
                         &C::SetPageBorders)
      .Boolean("ShowProgress", &C::ShowProgress, &C::SetShowProgress)
      .Set<TPageOptions>("Options_Dialog", {"poDisableMargins", "poMargins", "poDisableOrientation",
                                            "poDisablePaper", "poDisablePrinter"},
                         &C::Options_Dialog, &C::SetOptions_Dialog)
      .String("MainRegKey", &C::MainRegKey, &C::SetMainRegKey)
      .String("Title", &C::Title, &C::SetTitle)
      .Event("OnBeginDoc", &C::OnBeginDoc)
      .Event("OnEndDoc", &C::OnEndDoc)
      .Event("OnAbortDoc", &C::OnAbortDoc)
      .Event("OnNewPage", &C::OnNewPage);
})

TRichPrinter::TRichPrinter(TComponent* owner) : TComponent(owner) {}

// An empty status deletes the progress window, so destroying the printer also closes it and its
// Cancel callback cannot reach a dead printer.
TRichPrinter::~TRichPrinter() { Status(""); }

void TRichPrinter::Loaded() {
  TComponent::Loaded();
  // Finding the system's printers is slow: the settings wait for the device's first use.
  if (printer_) LoadSettings();
  else settingsPending_ = true;
}

// Const so that getters can call it, which is why printer_ and settingsPending_ are mutable.
// printer_ is assigned before LoadSettings runs, so the Device() calls inside LoadSettings and the
// setters find it and return at once.
TPrinterDevice& TRichPrinter::Device() const {
  if (!printer_) {
    printer_ = std::make_unique<TPrinterDevice>();
    if (settingsPending_) {
      settingsPending_ = false;
      const_cast<TRichPrinter*>(this)->LoadSettings();
    }
  }
  return *printer_;
}

void TRichPrinter::LoadSettings() {
  const TPrintSettings s = LoadPrintSettings(mainRegKey_);
  // unit_ is set directly, without converting, because the stored margins are already in that unit
  // and the clamps below measure in unit_; a units or orientation value of 1 means inches or
  // landscape, anything else millimetres or portrait.
  unit_ = s.measurementUnits == 1 ? muInches : muMillimeters;
  // Paper and orientation are applied before the margins, since each margin setter clamps against
  // the gutters and paper length of the current page.
  Device().SetPaper(s.paperWidth, s.paperHeight);
  SetLandscape(s.orientation == 1);
  SetMarginLeft(s.leftMargin);
  SetMarginTop(s.topMargin);
  SetMarginRight(s.rightMargin);
  SetMarginBottom(s.bottomMargin);
}

// Each call reads fresh device metrics converted to unit_, so gutters and paper size follow paper
// and orientation changes.
TPageSides TRichPrinter::Gutters() const { return PrinterGutters(Device().Metrics(), unit_); }
double TRichPrinter::PaperLength() const { return PaperHeight(Device().Metrics(), unit_); }
double TRichPrinter::PaperWidth() const { return ::PaperWidth(Device().Metrics(), unit_); }

// leading picks the top or left side. The margin goes to ClampMargin with its own side's gutter,
// the paper length along that axis and the opposite gutter; for example, a bottom margin passes
// g.Bottom first and g.Top last.
double TRichPrinter::Clamped(double value, bool vertical, bool leading) const {
  const TPageSides g = Gutters();
  if (vertical)
    return ClampMargin(value, leading ? g.Top : g.Bottom, PaperLength(), leading ? g.Bottom : g.Top);
  return ClampMargin(value, leading ? g.Left : g.Right, PaperWidth(), leading ? g.Right : g.Left);
}

// Shared by the four margin setters; the text names the value, e.g. "Unable to change the top
// margin while printing."
void TRichPrinter::CheckIdle(const char* what) const {
  if (Device().Printing()) throw ELinePrinter(std::string("Unable to change the ") + what + " while printing.");
}

void TRichPrinter::SetMarginTop(double v) {
  CheckIdle("top margin");
  margins_.Top = Clamped(v, true, true);
}

void TRichPrinter::SetMarginBottom(double v) {
  CheckIdle("bottom margin");
  margins_.Bottom = Clamped(v, true, false);
}

void TRichPrinter::SetMarginLeft(double v) {
  CheckIdle("left margin");
  margins_.Left = Clamped(v, false, true);
}

void TRichPrinter::SetMarginRight(double v) {
  CheckIdle("right margin");
  margins_.Right = Clamped(v, false, false);
}

void TRichPrinter::SetMeasureUnit(TMeasureUnit v) {
  Device();  // the stored settings first
  if (v == unit_) return;
  // Every stored length is converted in place from the old unit to the new; gutters and paper size
  // are not stored, as they are read from the device in unit_ on demand.
  for (double* length : {&margins_.Left, &margins_.Top, &margins_.Right, &margins_.Bottom, &borderOffset_,
                         &LogoTop, &LogoLeft, &LogoWidth, &LogoHeight})
    *length = ConvertLength(*length, unit_, v);
  // Changed only after the loop, because ConvertLength needs the old unit.
  unit_ = v;
}

bool TRichPrinter::Landscape() const { return Device().Landscape(); }

void TRichPrinter::SetLandscape(bool v) {
  if (Device().Printing()) throw ELinePrinter("Unable to change the orientation while printing");
  Device().SetLandscape(v);
}

void TRichPrinter::SetPaper(int width, int height) {
  if (Device().Printing()) throw ELinePrinter("Unable to change the paper while printing");
  Device().SetPaper(width, height);
}

std::string TRichPrinter::Title() const { return WideToAnsi(Device().Title()); }

void TRichPrinter::SetTitle(const std::string& v) {
  if (Device().Printing()) throw ELinePrinter("Unable to change the title while printing");
  Device().SetTitle(AnsiToWide(v));
}

void TRichPrinter::SetOptions_Dialog(TPageOptions v) {
  // Margins offered and margins disabled exclude each other: the one added last wins.
  if ((v & poMargins) && (v & poDisableMargins)) v &= ~(options_ & (poMargins | poDisableMargins));
  options_ = v;
}

// Empty text closes and frees the window. Otherwise, with ShowProgress on, the window is made on
// first use and each call refreshes its status, title and page number.
void TRichPrinter::Status(const std::string& text) {
  if (text.empty()) {
    delete progress_;
    progress_ = nullptr;
    return;
  }
  if (!showProgress_) return;
  if (!progress_) {
    progress_ = new TRichPrntProgDlg(nullptr);
    // Cancel only sets a flag; ReportProgress turns it into EAbort once the current page has been
    // formatted.
    progress_->OnCancel = [this](TObject*) { cancelled_ = true; };
    progress_->Show();
  }
  progress_->lblStatus->SetCaption(text);
  progress_->lblTitle->SetCaption(Title());
  progress_->lblPageNumber->SetCaption(std::to_string(page_));
}

void TRichPrinter::StartPage() {
  Status(InterfaceMessage("PrintStatusPrinting", "Printing in progress"));
  if (OnNewPage) OnNewPage(this);
  const TPrinterMetrics m = Device().Metrics();
  // The offset is converted per axis because DpiX and DpiY may differ; the border rectangle is the
  // printable area grown by it on every side.
  const int offsetX = LengthToPixels(borderOffset_, unit_, m.DpiX);
  const int offsetY = LengthToPixels(borderOffset_, unit_, m.DpiY);
  const TRect& r = area_;
  const int left = r.Left - offsetX, right = r.Right + offsetX, top = r.Top - offsetY, bottom = r.Bottom + offsetY;
  // Horizontal lines take their pen width from DpiX, vertical ones from DpiY.
  if (borders_ & pbTop) Device().DrawLine(left, top, right, top, BorderPenWidth(m.DpiX));
  if (borders_ & pbBottom) Device().DrawLine(left, bottom, right, bottom, BorderPenWidth(m.DpiX));
  if (borders_ & pbLeft) Device().DrawLine(left, top, left, bottom, BorderPenWidth(m.DpiY));
  if (borders_ & pbRight) Device().DrawLine(right, top, right, bottom, BorderPenWidth(m.DpiY));
}

void TRichPrinter::PrintRichEdit(TRichEditW& richEdit, int firstPageNumber) {
  const RichEditControl& control = richEdit.Control();
  const TPrinterMetrics m = Device().Metrics();
  // area_ is in device pixels, computed from the margins, gutters, unit and the header font's line
  // height.
  area_ = PrintableRect(m, margins_, Gutters(), unit_, Device().LineHeight(HeaderFontName, HeaderFontSize));
  // Margins crossing each other would leave nothing to print on: refused before the job starts.
  if (area_.Width() < 1 || area_.Height() < 1)
    throw ELinePrinter("The margins leave no room to print on the page.");
  // cancelled_ is reset here so that a Cancel pressed during an earlier job does not stop this
  // one.
  if (OnBeginDoc) OnBeginDoc(this);
  cancelled_ = false;
  // A preview already began a picture in PrintPreview, so only real printing begins a device
  // document; errors without IoError get a general message.
  if (!preview_) {
    try {
      Device().BeginDoc();
    } catch (const EPrinter& e) {
      throw ELinePrinter(e.IoError ? e.Message : "An error occured while preparing for printing.");
    }
  }
  try {
    Status(preview_ ? InterfaceMessage("PrintStatusPreparingPreview", "Preparing for print preview")
                    : InterfaceMessage("PrintStatusPreparing", "Preparing to print"));
    page_ = firstPageNumber;
    // The first page is started before any text is formatted, so its OnNewPage and borders come
    // first.
    StartPage();
    const int length = control.TextLength();
    Device().ClearFormatCache();
    // Every range starts a line after the previous one, so the loop always ends.
    int next = Device().FormatRange(control, 0, area_);
    // Progress is reported after every range, the first included, so a stop can happen after any
    // page; a text that fits on one page never enters the loop body.
    for (ReportProgress(next, length); next < length;) {
      if (preview_) {
        // In preview the finished page's picture goes to the sink and a new picture is begun; when
        // printing, the device moves to a new page.
        sink_->SavePageMetafile(Device());
        Device().BeginPicture();
      } else {
        try {
          Device().NewPage();
        } catch (const EPrinter&) {
          throw ELinePrinter("Cannot print another page. Disk may be full or system is out of memory.");
        }
      }
      ++page_;
      StartPage();
      next = Device().FormatRange(control, next, area_);
      ReportProgress(next, length);
    }
  } catch (...) {
    // The job is given up: the printer and the preview mode are left as before.
    Device().ClearFormatCache();
    // Only a begun device document is aborted. EAbort from ReportProgress and ELinePrinter both
    // take this path and are rethrown as they are.
    if (Device().Printing()) Device().Abort();
    preview_ = false;
    sink_ = nullptr;
    Status("");
    throw;
  }
  // Reached only when every range was formatted without a throw.
  FinishJob();
}

void TRichPrinter::ReportProgress(int printed, int length) {
  // printed is capped at length and widened to 64 bits before the multiplication by 100, so large
  // texts cannot overflow; for example, 2500 of 10000 gives 25, and an empty text counts as 100.
  const int percent = length > 0 ? int(int64_t(std::min(printed, length)) * 100 / length) : 100;
  // The job stops when OnProgress returns true, when Cancel was pressed, or when a preview lost
  // its window through PreviewClosed.
  if ((OnProgress && OnProgress(this, percent)) || cancelled_ || (preview_ && !sink_)) throw EAbort("");
}

void TRichPrinter::PreviewClosed(TRichPreviewSink* sink) {
  // Only the sink being rendered into is forgotten, so closing some other preview window leaves
  // the current rendering running.
  if (sink_ == sink) sink_ = nullptr;
}

void TRichPrinter::FinishJob() {
  Device().ClearFormatCache();
  Status(preview_ ? InterfaceMessage("PrintStatusPreviewDone", "Finished preparing for preview")
                  : InterfaceMessage("PrintStatusDone", "Finished printing"));
  if (preview_) {
    // sink is not null here, since the last ReportProgress would have thrown otherwise. The state
    // is reset before the last page is saved, so a throw from the sink leaves the printer out of
    // preview mode.
    TRichPreviewSink* sink = sink_;
    preview_ = false;
    sink_ = nullptr;
    Status("");
    sink->SavePageMetafile(Device());
  } else {
    // The progress window closes before EndDoc; an IoError from EndDoc is reported as a file write
    // failure.
    Status("");
    try {
      Device().EndDoc();
    } catch (const EPrinter& e) {
      throw ELinePrinter(e.IoError ? "Cannot print to a file. Disk may be full." : "An error occured while finishing printing.");
    }
  }
  // Fires only after the document ended or the last preview page was saved.
  if (OnEndDoc) OnEndDoc(this);
}

void TRichPrinter::PrintPreview(TRichEditW& richEdit) {
  if (!CreatePreview) throw EInvalidOperation("TRichPrinter has no print preview window");
  const TPrinterMetrics m = Device().Metrics();
  // The aspect is height over width in device units; for example, 2100 by 2970 gives about 1.414,
  // and a zero width gives 0.
  const double aspect = m.PaperWidth > 0 ? double(m.PaperHeight) / m.PaperWidth : 0;
  sink_ = CreatePreview(aspect);
  // preview_ and the first picture are set up before PrintRichEdit, which then skips BeginDoc; on
  // failure preview_ and sink_ are reset and the error rethrown.
  preview_ = true;
  Device().BeginPicture();
  try {
    PrintRichEdit(richEdit, 1);
  } catch (...) {
    preview_ = false;
    sink_ = nullptr;
    throw;
  }
}

bool TRichPrinter::PageSetupDialog() {
  TDialogRequest r;
  r.Kind = TDialogKind::PageSetup;
  r.Caption = r.Text = "Page Setup";
  if (options_ & poDisableMargins) r.Flags |= psdDisableMargins;
  if (options_ & poDisableOrientation) r.Flags |= psdDisableOrientation;
  if (options_ & poDisablePaper) r.Flags |= psdDisablePaper;
  if (options_ & poDisablePrinter) r.Flags |= psdDisablePrinter;
  if (unit_ == muInches) r.Flags |= psdInches;
  // Margins cross the dialog as integers in thousandths of an inch or hundredths of a millimetre,
  // rounded to nearest: 25.4 mm becomes 2540 and 0.75 in becomes 750; confirmed values are divided
  // back by the same scale.
  const double scale = unit_ == muInches ? 1000 : 100;
  TPrintValues& v = r.Printing;
  v.Printer = Device().PrinterName();
  v.OutputFile = Device().PdfFile();
  v.Landscape = Landscape();
  v.PaperWidth = Device().PaperWidth();
  v.PaperHeight = Device().PaperHeight();
  v.MarginLeft = int(margins_.Left * scale + 0.5);
  v.MarginTop = int(margins_.Top * scale + 0.5);
  v.MarginRight = int(margins_.Right * scale + 0.5);
  v.MarginBottom = int(margins_.Bottom * scale + 0.5);
  // v refers into r, so the values edited in the dialog are read back from it below.
  DialogService().Ask(r);
  if (!r.Result) return false;
  // Paper and orientation come before the margins, so the margins are clamped against the new
  // page; each setter throws ELinePrinter while printing.
  SetPaper(v.PaperWidth, v.PaperHeight);
  SetLandscape(v.Landscape);
  SetMarginLeft(v.MarginLeft / scale);
  SetMarginTop(v.MarginTop / scale);
  SetMarginRight(v.MarginRight / scale);
  SetMarginBottom(v.MarginBottom / scale);
  // The saved values are read back after clamping, so the store holds the margins actually in use.
  TPrintSettings s;
  s.measurementUnits = unit_ == muInches ? 1 : 0;
  s.leftMargin = margins_.Left;
  s.topMargin = margins_.Top;
  s.rightMargin = margins_.Right;
  s.bottomMargin = margins_.Bottom;
  s.orientation = Landscape() ? 1 : 0;
  s.paperWidth = Device().PaperWidth();
  s.paperHeight = Device().PaperHeight();
  SavePrintSettings(mainRegKey_, s);
  return true;
}
