/*
 * Shows the pages a renderer saves and prints chosen ones; each page is a picture file in a
 * private temporary folder. SavePageMetafile writes each page as it arrives and advances count_
 * and last_. ShowPage, the page edit and the keys move shown_ within 0..last_, and PaintPage draws
 * that page into a white bitmap. The bitmap is sized by the geometry from SetAspect or by the zoom
 * factor. BtnPrintClick replays the page files to a printer device, one job per page, and both
 * FormClose and the destructor delete the page files.
 */
#include "shell/dialogs/rich_preview_form.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "components/flat_dock.h"
#include "components/toolbar_controls.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/scroll_box.h"
#include "shell/operations/progress.h"

// Cleared by the destructor only while it still points at this form.
TRichPreviewForm* RichPreviewForm = nullptr;

QM_CLASS_INFO(TRichPreviewForm, TForm, [](TClassBuilder<TRichPreviewForm>&) {})

namespace {

// How far one arrow key moves a scroll bar's position, in the scroll bar's own units.
constexpr int kScrollStep = 20;

// A private folder for the page files, so that no other preview or program shares them.
std::string MakePageFolder() {
  // mkdtemp overwrites the six X's in place with a unique suffix and creates the folder with
  // owner-only permissions.
  std::string pattern = (std::filesystem::temp_directory_path() / "quillomark-preview-XXXXXX").string();
  // Throwing here makes the constructor fail before any handler or field is registered.
  if (!mkdtemp(pattern.data())) throw EFCreateError("Cannot create a folder for the print preview.");
  return pattern;
}

// The PDF file of one page's job: the page number goes before the extension, so that the
// jobs do not overwrite each other.
std::string PageJobFile(const std::string& file, int page) {
  // Example: "out/doc.pdf" and page 3 give "out/doc-3.pdf"; "out/doc" gives "out/doc-3".
  const std::filesystem::path path(file);
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(page) + path.extension().string())).string();
}

}  // namespace

TRichPreviewForm::TRichPreviewForm(TComponent* owner) : TForm(owner), folder_(MakePageFolder()) {
  Handler("FormClose", &TRichPreviewForm::FormClose);
  Handler("FormKeyDown", &TRichPreviewForm::FormKeyDown);
  Handler("FormKeyPress", &TRichPreviewForm::FormKeyPress);
  Handler("FormResize", &TRichPreviewForm::FormResize);
  Handler("BtnZoomInClick", &TRichPreviewForm::BtnZoomInClick);
  Handler("BtnZoomOutClick", &TRichPreviewForm::BtnZoomOutClick);
  Handler("BtnNextPageClick", &TRichPreviewForm::BtnNextPageClick);
  Handler("BtnPrevPageClick", &TRichPreviewForm::BtnPrevPageClick);
  Handler("BtnPrintClick", &TRichPreviewForm::BtnPrintClick);
  Handler("SpeedButton2Click", &TRichPreviewForm::SpeedButton2Click);
  Handler("EditZoomClick", &TRichPreviewForm::EditZoomClick);
  Handler("EditPageExit", &TRichPreviewForm::EditPageExit);
  Handler("EditPageKeyPress", &TRichPreviewForm::EditPageKeyPress);
  Handler("Image1MouseDown", &TRichPreviewForm::Image1MouseDown);
  Field("ScrollBox1", ScrollBox1);
  Field("Image1", Image1);
  Field("FlatToolbar1", FlatToolbar1);
  Field("BtnZoomIn", BtnZoomIn);
  Field("BtnZoomOut", BtnZoomOut);
  Field("BtnNextPage", BtnNextPage);
  Field("BtnPrevPage", BtnPrevPage);
  Field("SpeedButton2", SpeedButton2);
  Field("BtnPrint", BtnPrint);
  Field("EditPage", EditPage);
  Field("EditZoom", EditZoom);
  Field("PrintDialog1", PrintDialog1);
  ReadForm();
  // The toolbar is the window's only way to its commands: Tab reaches its buttons.
  for (int i = 0; i < FlatToolbar1->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TFlatToolbarButton*>(FlatToolbar1->Controls(i))) button->SetTabReach(true);
  // Sizes the window and paints page 0; with shown_ 0 above last_ -1 only the white frame is
  // drawn.
  SetAspect(0);
}

TRichPreviewForm::~TRichPreviewForm() {
  // Printer is not owned here; it is only notified before the pages and folder go.
  if (Printer) Printer->PreviewClosed(this);
  // filesystem::remove deletes only empty folders, so the page files must go first; errors are
  // swallowed so the destructor never throws.
  RemovePages();
  std::error_code ignored;
  std::filesystem::remove(folder_, ignored);
  if (RichPreviewForm == this) RichPreviewForm = nullptr;
}

void TRichPreviewForm::SetAspect(double aspect) {
  // The bitmap size comes from the geometry here; ZoomChanged later derives it from the page size
  // times the zoom factor instead.
  geometry_ = PreviewGeometry(Screen->Width(), Screen->Height(), aspect);
  bitmapWidth_ = geometry_.BitmapWidth;
  bitmapHeight_ = geometry_.BitmapHeight;
  SetClientWidth(geometry_.ClientWidth);
  // The toolbar's height is added so the area below it keeps the geometry's client height.
  SetClientHeight(geometry_.ClientHeight + FlatToolbar1->Height());
  PaintPage();
}

void TRichPreviewForm::SavePageMetafile(TPrinterDevice& device) {
  // count_ is the index of the next page, so the third page saved goes to index 2, and last_ then
  // trails count_ by one.
  device.SavePicture(PreviewPageFile(folder_, count_));
  last_ = count_++;
  // Repainting shows page 0 as soon as it exists, since shown_ starts at 0.
  PaintPage();
}

void TRichPreviewForm::ShowPage(int index) {
  // The upper bound max(last_, 0) keeps the range valid with no pages (last_ -1 gives 0..0); with
  // last_ 4, index 7 becomes 4 and -1 becomes 0.
  index = std::clamp(index, 0, std::max(last_, 0));
  // Skipping the repaint makes Home on page 0 or End on the last page do nothing.
  if (index == shown_) return;
  shown_ = index;
  PaintPage();
}

void TRichPreviewForm::PaintPage() {
  EditPage->SetText(std::to_string(shown_ + 1));
  // At least 1x1, as both sizes are 0 until the geometry or zoom sets them.
  TBitmap page(std::max(1, bitmapWidth_), std::max(1, bitmapHeight_));
  TCanvas& canvas = *page.Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect({0, 0, page.Width(), page.Height()});
  // Without a saved file for shown_ the page stays blank white.
  if (shown_ <= last_) DrawPictureFile(PreviewPageFile(folder_, shown_), canvas, {0, 0, page.Width(), page.Height()});
  canvas.Brush()->SetColor(clBlack);
  canvas.FrameRect({0, 0, page.Width(), page.Height()});
  canvas.Release();
  Image1->Picture()->Assign(page);
  CenterImage();
}

void TRichPreviewForm::CenterImage() {
  // Centres the image while it is smaller than the viewport; max(0) pins it to the top left when
  // larger, so scrolling reaches every edge. Example: client width 800 and image 600 give left
  // 100.
  Image1->SetLeft(std::max(0, (ScrollBox1->ClientWidth() - Image1->Width()) / 2));
  Image1->SetTop(std::max(0, (ScrollBox1->ClientHeight() - Image1->Height()) / 2));
}

void TRichPreviewForm::ZoomChanged() {
  // Zoom out is disabled once zoom_ reports it cannot go lower.
  BtnZoomOut->SetEnabled(zoom_.CanZoomOut());
  EditZoom->SetText(zoom_.Text());
  // Adding 0.5 rounds to the nearest pixel: 499 x 1.25 = 623.75 gives 624.
  bitmapWidth_ = int(geometry_.PageWidth * zoom_.Factor() + 0.5);
  bitmapHeight_ = int(geometry_.PageHeight * zoom_.Factor() + 0.5);
  PaintPage();
}

void TRichPreviewForm::BtnZoomInClick(TObject*) {
  zoom_.ZoomIn();
  ZoomChanged();
}

void TRichPreviewForm::BtnZoomOutClick(TObject*) {
  zoom_.ZoomOut();
  ZoomChanged();
}

void TRichPreviewForm::EditZoomClick(TObject*) {
  zoom_.Reset();
  ZoomChanged();
}

void TRichPreviewForm::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // A right click on the page resets the zoom, as a click on the zoom box does.
  if (Button == mbRight) EditZoomClick(this);
}

void TRichPreviewForm::BtnNextPageClick(TObject*) { ShowPage(shown_ + 1); }
void TRichPreviewForm::BtnPrevPageClick(TObject*) { ShowPage(shown_ - 1); }
void TRichPreviewForm::SpeedButton2Click(TObject*) { Close(); }

void TRichPreviewForm::EditPageExit(TObject*) {
  // When the typed text yields shown_, ShowPage would change nothing, so the edit is rewritten
  // with the shown page's 1-based number instead.
  const int index = TypedPageIndex(EditPage->Text(), shown_, last_);
  if (index != shown_) ShowPage(index);
  else EditPage->SetText(std::to_string(shown_ + 1));
}

void TRichPreviewForm::EditPageKeyPress(TObject*, char& Key) {
  // Enter commits the page number like leaving the edit; zeroing Key keeps it from further
  // handling.
  if (Key != '\r') return;
  Key = 0;
  EditPageExit(this);
}

void TRichPreviewForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  TControlScrollBar* horz = ScrollBox1->HorzScrollBar();
  TControlScrollBar* vert = ScrollBox1->VertScrollBar();
  switch (Key) {
    case VK_ESCAPE:  // stops the rendering, as in the main window
      // Outside previewing, Escape returns with Key untouched, so it goes on to the default
      // handling.
      if (!Printer || !Printer->Previewing()) return;
      ProgressCancel();
      break;
    case VK_PRIOR: ShowPage(shown_ - 1); break;
    case VK_NEXT: ShowPage(shown_ + 1); break;
    case VK_HOME: ShowPage(0); break;
    case VK_END: ShowPage(last_); break;
    case VK_LEFT: horz->SetPosition(horz->Position() - kScrollStep); break;
    case VK_RIGHT: horz->SetPosition(horz->Position() + kScrollStep); break;
    case VK_UP: vert->SetPosition(vert->Position() - kScrollStep); break;
    case VK_DOWN: vert->SetPosition(vert->Position() + kScrollStep); break;
    // Keys not listed are left for other handlers; only the handled ones are zeroed below.
    default: return;
  }
  Key = 0;
}

void TRichPreviewForm::FormKeyPress(TObject*, char& Key) {
  // While the page edit has the focus, only the zoom keys are taken here, so digits and 'p' reach
  // the edit. A '-' at the lowest zoom is still swallowed.
  if (ActiveControl() == EditPage && Key != '+' && Key != '=' && Key != '-') return;
  switch (Key) {
    case '+':
    case '=': BtnZoomInClick(this); break;
    case '-': if (zoom_.CanZoomOut()) BtnZoomOutClick(this); break;
    case 'P':
    case 'p': BtnPrintClick(this); break;
    default: return;
  }
  Key = 0;
}

void TRichPreviewForm::FormResize(TObject*) { CenterImage(); }

void TRichPreviewForm::BtnPrintClick(TObject*) {
  // Nothing has been rendered yet, so there is nothing to print.
  if (count_ == 0) return;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  // The destructor restores the cursor on every way out, including a cancelled dialog or an
  // exception.
  struct TRestore {
    TCursor cursor;
    ~TRestore() { Screen->SetCursor(cursor); }
  } restore{cursor};
  // The dialog offers pages 1..count_ and proposes the shown page alone.
  PrintDialog1->SetMinPage(1);
  PrintDialog1->SetMaxPage(count_);
  PrintDialog1->SetFromPage(shown_ + 1);
  PrintDialog1->SetToPage(shown_ + 1);
  // The printer's settings are filled in only while the dialog has neither printer nor output
  // file, so a choice made in an earlier print from this window is kept.
  if (Printer && PrintDialog1->Printer().empty() && PrintDialog1->OutputFile().empty()) {
    PrintDialog1->SetPrinter(Printer->Printer().PrinterName());
    PrintDialog1->SetOutputFile(Printer->Printer().PdfFile());
  }
  if (!PrintDialog1->Execute()) return;
  // Without a page range, every rendered page is printed.
  int from = 0, to = last_;
  if (PrintDialog1->PrintRange() == prPageNums) {
    // The dialog's numbers are 1-based; a reversed range such as 5 to 2 (last_ 9) becomes 4 to 4,
    // printing only the first page asked for.
    from = std::clamp(PrintDialog1->FromPage() - 1, 0, last_);
    to = std::clamp(PrintDialog1->ToPage() - 1, from, last_);
  }
  // Each page is a job of its own.
  for (int page = from; page <= to; ++page) {
    TPrinterDevice device;
    const std::string& file = PrintDialog1->OutputFile();
    // No output file prints to the printer, and a single page keeps the chosen name. Several pages
    // get numbered names: pages 2 and 3 to "out.pdf" become "out-2.pdf" and "out-3.pdf".
    device.Select(PrintDialog1->Printer(), file.empty() || from == to ? file : PageJobFile(file, page + 1));
    if (Printer) {
      // The pages were laid out on the preview's paper: printed on the same.
      device.SetPaper(Printer->Printer().PaperWidth(), Printer->Printer().PaperHeight());
      device.SetLandscape(Printer->Landscape());
      device.SetTitle(Printer->Printer().Title());
    }
    device.BeginDoc();
    device.DrawPictureFile(PreviewPageFile(folder_, page));
    device.EndDoc();
  }
}

void TRichPreviewForm::FormClose(TObject*, TCloseAction& Action) {
  // caFree destroys the form, whose destructor calls RemovePages again; with last_ now -1 that
  // second call removes nothing.
  RemovePages();
  // The button under the mouse goes with the window, which leaves it no mouse-leave: its hint
  // would stay in the main window's status bar.
  Application->SetHint("");
  Action = caFree;
}

void TRichPreviewForm::RemovePages() {
  // Page files exist for indices 0..last_ only.
  for (int i = 0; i <= last_; ++i) {
    std::error_code ignored;
    std::filesystem::remove(PreviewPageFile(folder_, i), ignored);
  }
  // Resetting the counters lets the next rendering start at index 0 again.
  last_ = -1;
  count_ = 0;
  shown_ = 0;
}
