#include "platform/gui/rich_edit/rich_print.h"

#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <algorithm>

#include "platform/gui/graphics.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/rich_edit/rich_edit_layout.h"
#include "platform/gui/rich_edit/rich_edit_private.h"

namespace {

// The resolution the control's lengths are in (indents, tab stops, pictures: twips / 15), and
// its fonts' on the screen. Pages are laid out there, as the window does, and drawn scaled to
// the printer's resolution, so that the paper shows what the window shows at the paper's size.
constexpr double kLayoutDpi = 96;

// Draws a page picture stretched over `dest`. Qt plays a picture scaled by the device's
// resolution against the picture's own, which the stretch takes back.
bool DrawScaled(QPainter& p, const QPicture& picture, const QRect& dest) {
  const QRect from = picture.boundingRect();
  if (from.width() <= 0 || from.height() <= 0 || !p.device()) return false;
  const double dpiX = double(picture.logicalDpiX()) / p.device()->logicalDpiX();
  const double dpiY = double(picture.logicalDpiY()) / p.device()->logicalDpiY();
  p.save();
  p.translate(dest.left(), dest.top());
  p.scale(dest.width() * dpiX / from.width(), dest.height() * dpiY / from.height());
  p.drawPicture(0, 0, picture);
  p.restore();
  return true;
}

}  // namespace

std::vector<std::string> SystemPrinterNames() {
  std::vector<std::string> names;
  const QString preferred = QPrinterInfo::defaultPrinterName();
  if (!preferred.isEmpty()) names.push_back(preferred.toStdString());
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    if (name != preferred) names.push_back(name.toStdString());
  return names;
}

struct TPrinterDevice::Impl {
  QPrinter printer{QPrinter::HighResolution};
  std::optional<QPageSize> paper;  // chosen by the user; kept when the printer changes
  std::string name, pdf;
  std::u16string title;
  QPainter painter;
  std::unique_ptr<QPicture> picture;
  QPainter picturePainter;
  bool printing = false;
  // The layout of the text FormatRange draws (the window's own, on a copy of its text), kept
  // between its calls; lengths in layout pixels.
  const RichEditControl* control = nullptr;
  double width = -1, height = -1;
  std::unique_ptr<QTextDocument> doc;
  std::map<int, TRichTableRow> rows;  // the text's table rows
  rich_edit::DocumentLayout* layout = nullptr;  // owned by doc

  QPainter& Canvas() {
    if (picture) return picturePainter;
    if (!painter.isActive()) throw EPrinter("Printer is not currently printing.", false);
    return painter;
  }
  bool Laid(const RichEditControl& source, double textWidth, double pageHeight) const {
    return doc && control == &source && width == textWidth && height == pageHeight;
  }
  // Lays out as needed, page by page: no more than the pages printed so far is measured.
  void Layout(const RichEditControl& source, double textWidth, double pageHeight) {
    control = &source;
    width = textWidth;
    height = pageHeight;
    doc.reset(source.d->doc.clone());
    doc->setDocumentMargin(0);
    doc->setTextWidth(textWidth);
    rows = source.d->rows;
    layout = new rich_edit::DocumentLayout(doc.get(), rich_edit::RowsIn(rows));
    // Spacing or a line taller than a page would leave pages without text.
    layout->SetTallest(pageHeight);
    doc->setDocumentLayout(layout);
  }
};

TPrinterDevice::TPrinterDevice() : d(std::make_unique<Impl>()) {
  const std::vector<std::string> printers = SystemPrinterNames();
  Select(printers.empty() ? std::string() : printers.front());
}

TPrinterDevice::~TPrinterDevice() {
  if (d->picture) d->picturePainter.end();
  if (d->painter.isActive()) d->painter.end();
}

void TPrinterDevice::Select(const std::string& printerName, const std::string& pdfFile) {
  if (d->printing) throw EPrinter("Cannot change the printer while printing.", false);
  const QPageLayout::Orientation orientation = d->printer.pageLayout().orientation();
  d->name = printerName;
  d->pdf = pdfFile;
  if (printerName.empty()) {
    d->printer.setOutputFormat(QPrinter::PdfFormat);
    d->printer.setOutputFileName(QString::fromStdString(pdfFile));
    d->printer.setPageSize(d->paper.value_or(QPageSize(QPageSize::A4)));
    d->printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  } else {
    d->printer.setOutputFormat(QPrinter::NativeFormat);
    d->printer.setPrinterName(QString::fromStdString(printerName));
    if (d->paper) d->printer.setPageSize(*d->paper);
  }
  d->printer.setPageOrientation(orientation);
  ClearFormatCache();
}

const std::string& TPrinterDevice::PrinterName() const { return d->name; }
const std::string& TPrinterDevice::PdfFile() const { return d->pdf; }

TPrinterMetrics TPrinterDevice::Metrics() const {
  const int dpi = d->printer.resolution();
  const QRect paper = d->printer.pageLayout().fullRectPixels(dpi);
  const QRect page = d->printer.pageLayout().paintRectPixels(dpi);
  return {dpi, dpi, page.width(), page.height(), page.left(), page.top(), paper.width(), paper.height()};
}

int TPrinterDevice::PaperWidth() const {
  return int(d->printer.pageLayout().pageSize().size(QPageSize::Millimeter).width() * 100 + 0.5);
}

int TPrinterDevice::PaperHeight() const {
  return int(d->printer.pageLayout().pageSize().size(QPageSize::Millimeter).height() * 100 + 0.5);
}

void TPrinterDevice::SetPaper(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (d->printing) throw EPrinter("Cannot change the paper while printing.", false);
  d->paper = QPageSize(QSizeF(width / 100.0, height / 100.0), QPageSize::Millimeter);
  d->printer.setPageSize(*d->paper);
  ClearFormatCache();
}

bool TPrinterDevice::Landscape() const { return d->printer.pageLayout().orientation() == QPageLayout::Landscape; }

void TPrinterDevice::SetLandscape(bool landscape) {
  d->printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  ClearFormatCache();
}

const std::u16string& TPrinterDevice::Title() const { return d->title; }

void TPrinterDevice::SetTitle(const std::u16string& title) {
  d->title = title;
  d->printer.setDocName(QString::fromStdU16String(title));
}

bool TPrinterDevice::Printing() const { return d->printing; }

void TPrinterDevice::BeginDoc() {
  if (d->printing) throw EPrinter("Printing in progress", false);
  if (!d->pdf.empty()) {
    // Qt reports nothing useful when the file cannot be made: try it first.
    QFile probe(QString::fromStdString(d->pdf));
    if (!probe.open(QIODevice::WriteOnly)) throw EPrinter("Cannot create file \"" + d->pdf + "\".", true);
  }
  if (!d->painter.begin(&d->printer)) throw EPrinter("Cannot start the print job.", false);
  d->printing = true;
}

void TPrinterDevice::NewPage() {
  if (!d->printing || !d->printer.newPage()) throw EPrinter("Cannot start a new page.", false);
}

void TPrinterDevice::EndDoc() {
  if (!d->printing) return;
  d->printing = false;
  const bool ended = d->painter.end();
  if (!ended || d->printer.printerState() == QPrinter::Error)
    throw EPrinter("The print job failed.", !d->pdf.empty());
}

void TPrinterDevice::Abort() {
  if (!d->printing) return;
  d->printing = false;
  d->printer.abort();
  if (d->painter.isActive()) d->painter.end();
  if (!d->pdf.empty()) QFile::remove(QString::fromStdString(d->pdf));
}

void TPrinterDevice::BeginPicture() {
  if (d->picture) d->picturePainter.end();
  d->picture = std::make_unique<QPicture>();
  d->picturePainter.begin(d->picture.get());
}

void TPrinterDevice::SavePicture(const std::string& file) {
  if (!d->picture) return;
  // The page's size goes into the file when the recording ends.
  const TPrinterMetrics m = Metrics();
  d->picture->setBoundingRect(QRect(0, 0, m.PageWidth, m.PageHeight));
  d->picturePainter.end();
  const bool saved = d->picture->save(QString::fromStdString(file));
  d->picture.reset();
  if (!saved) throw EPrinter("Cannot create file \"" + file + "\".", true);
}

void TPrinterDevice::DrawLine(int x1, int y1, int x2, int y2, int penWidth) {
  QPainter& p = d->Canvas();
  QPen pen(Qt::black);
  pen.setWidth(penWidth);
  p.setPen(pen);
  p.drawLine(x1, y1, x2, y2);
}

int TPrinterDevice::FormatRange(const RichEditControl& control, int first, const TRect& area) {
  const double scale = d->printer.resolution() / kLayoutDpi;
  const double width = std::max(1, area.Width()) / scale, height = std::max(1, area.Height()) / scale;
  if (!d->Laid(control, width, height)) d->Layout(control, width, height);
  const rich_edit::DocumentLayout::Page page = d->layout->PageAt(first, height);
  QAbstractTextDocumentLayout::PaintContext context;
  context.cursorPosition = -1;
  context.palette.setColor(QPalette::Text, Qt::black);
  // Only the page's own lines are drawn (a clipped line would still be text in the file): the
  // clip stays inside the page's first line and the line after the page.
  const double bottom = page.next >= 0 ? page.bottom : page.top + std::max(height, page.bottom - page.top) + 1;
  context.clip = QRectF(-width, page.top + 0.5, 3 * width, std::max(0.0, bottom - page.top - 1));
  QPainter& p = d->Canvas();
  p.save();
  // A table may reach into the side margins (a row's edge lies left of its text): only the
  // page's height is cut.
  const TPrinterMetrics m = Metrics();
  p.setClipRect(QRect(-m.OffsetX, area.Top, std::max(m.PaperWidth, area.Left + area.Width() + m.OffsetX), area.Height()));
  p.translate(area.Left, area.Top);
  p.scale(scale, scale);
  p.translate(0, -page.top);
  d->layout->draw(&p, context);
  p.restore();
  return page.next >= 0 ? page.next : control.TextLength();
}

void TPrinterDevice::ClearFormatCache() {
  d->layout = nullptr;
  d->doc.reset();
  d->control = nullptr;
}

int TPrinterDevice::LineHeight(const std::string& fontName, int pointSize) {
  QFont font(QString::fromStdString(fontName));
  font.setPointSize(std::max(1, pointSize));
  return QFontMetrics(font, &d->printer).lineSpacing();
}

void TPrinterDevice::DrawPictureFile(const std::string& file) {
  const TPrinterMetrics m = Metrics();
  QPicture picture;
  if (!picture.load(QString::fromStdString(file))) throw EPrinter("Cannot read \"" + file + "\".", true);
  QPainter& p = d->Canvas();
  DrawScaled(p, picture, QRect(0, 0, m.PageWidth, m.PageHeight));
}

bool DrawPictureFile(const std::string& file, TCanvas& canvas, const TRect& dest) {
  QPicture picture;
  if (!picture.load(QString::fromStdString(file))) return false;
  QPainter* p = canvas.Painter();
  if (!p) return false;
  p->setRenderHint(QPainter::Antialiasing);
  p->setRenderHint(QPainter::TextAntialiasing);
  return DrawScaled(*p, picture, QRect(dest.Left, dest.Top, dest.Width(), dest.Height()));
}
