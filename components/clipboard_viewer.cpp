/*
 * Shows what the clipboard holds in a scroll box with a single child view. CurrentClipboardContent
 * probes the clipboard, DetectViewFormat picks the first format present by a fixed priority, and
 * ViewFormatPresent tests a chosen one. The viewer listens for clipboard changes, and each change
 * corrects the chosen format, raises OnChange and rebuilds view_. That child is a TImage for
 * pictures and icons, or else a read-only rich edit holding the text or the unknown-format note.
 * The note is one process-wide string, read at each rebuild.
 */
#include "components/clipboard_viewer.h"

#include "components/clipboard_icon.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/clipboard_image.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/code_pages.h"
#include "textcore/rich_edit.h"

QM_CLASS_INFO(TClipboardViewer, TScrollBox, [](TClassBuilder<TClipboardViewer>& b) {
  b.Enum<TClipboardViewFormat>("ViewFormat",
                               {"cvDefault", "cvEmpty", "cvUnknown", "cvText", "cvBitmap", "cvMetafile", "cvPalette",
                                "cvOemText", "cvPicture", "cvComponent", "cvIcon"},
                               &TClipboardViewer::ViewFormat, &TClipboardViewer::SetViewFormat)
      .Event("OnChange", &TClipboardViewer::OnChange);
})

namespace {

std::string& UnknownFormatNote() {
  static std::string note = kUnknownClipboardFormat;
  return note;
}

}  // namespace

void SetUnknownFormatNote(const std::string& utf8) { UnknownFormatNote() = utf8; }

// The order of the tests is the priority: a clipboard holding both text and a bitmap shows the
// text.
TClipboardViewFormat DetectViewFormat(const TClipboardContent& c) {
  if (c.Text) return cvText;
  if (c.OemText) return cvOemText;
  if (c.Bitmap) return cvBitmap;
  if (c.Metafile) return cvMetafile;
  if (c.Icon) return cvIcon;
  if (c.Picture) return cvPicture;
  if (c.Component) return cvComponent;
  if (c.Palette) return cvPalette;
  return cvUnknown;
}

bool ViewFormatPresent(TClipboardViewFormat f, const TClipboardContent& c) {
  switch (f) {
    case cvText: return c.Text;
    case cvOemText: return c.OemText;
    case cvBitmap: return c.Bitmap;
    case cvMetafile: return c.Metafile;
    case cvIcon: return c.Icon;
    case cvPicture: return c.Picture;
    case cvComponent: return c.Component;
    case cvPalette: return c.Palette;
    default: return false;
  }
}

TClipboardContent CurrentClipboardContent() {
  TClipboardContent c;
  // Only Text, Bitmap, Icon and Any are set here; the other flags stay false, so those formats are
  // never detected or present.
  c.Text = Clipboard()->HasFormat(CF_TEXT) || Clipboard()->HasFormat(CF_UNICODETEXT);
  c.Bitmap = ClipboardHasImage();
  c.Icon = ClipboardHasIcon();
  // Any also counts data in other formats, which then shows the unknown-format note rather than a
  // blank view.
  c.Any = c.Text || c.Bitmap || c.Icon || Clipboard()->HasData();
  return c;
}

TClipboardViewer::TClipboardViewer(TComponent* owner) : TScrollBox(owner) {
  SetColor(clWindow);
  listener_ = Clipboard()->AddChangeListener([this] { ClipboardChanged(); });
  RebuildView();
}

TClipboardViewer::~TClipboardViewer() {
  if (listener_ >= 0) Clipboard()->RemoveChangeListener(listener_);
}

void TClipboardViewer::Notification(TComponent* component, TOperation operation) {
  TScrollBox::Notification(component, operation);
  // Forgets a child freed elsewhere so that RebuildView does not free it a second time.
  if (operation == TOperation::opRemove && component == view_) view_ = nullptr;
}

void TClipboardViewer::Resize() {
  TScrollBox::Resize();
  CentreImage();
}

void TClipboardViewer::CentreImage() {
  auto* image = dynamic_cast<TImage*>(view_);
  if (!image) return;
  // Centred and clamped at 0: an image 50 wide in a client 200 wide goes to x = 75, while one
  // wider than the client stays at 0.
  image->SetBounds(std::max(0, (ClientWidth() - image->Width()) / 2), std::max(0, (ClientHeight() - image->Height()) / 2),
                   image->Width(), image->Height());
}

TClipboardViewFormat TClipboardViewer::DrawFormat() const {
  const TClipboardContent c = CurrentClipboardContent();
  // An empty clipboard wins over any chosen format, and a chosen format wins over detection.
  if (!c.Any) return cvEmpty;
  if (viewFormat_ != cvDefault) return viewFormat_;
  return DetectViewFormat(c);
}

void TClipboardViewer::SetViewFormat(TClipboardViewFormat f) {
  // Only the data formats (cvText and later, by enum order) are checked; cvDefault, cvEmpty and
  // cvUnknown are kept as given.
  if (f >= cvText && !ViewFormatPresent(f, CurrentClipboardContent())) f = cvDefault;
  viewFormat_ = f;
  RebuildView();
}

void TClipboardViewer::ClipboardChanged() {
  const TClipboardContent c = CurrentClipboardContent();
  if (!c.Any) viewFormat_ = cvEmpty;
  else if (viewFormat_ >= cvText ? !ViewFormatPresent(viewFormat_, c) : viewFormat_ == cvEmpty) viewFormat_ = cvDefault;
  if (OnChange) OnChange(this);
  // Alignment is held off so that removing the old child and adding the client-aligned memo
  // realign only once.
  DisableAlign();
  RebuildView();
  EnableAlign();
}

std::vector<TShownText> TClipboardViewer::ShownItems() {
  if (!noteShown_ || !view_) return {};
  return {{".Note", "label", Utf8ToAnsi(UnknownFormatNote())}};
}

void TClipboardViewer::RebuildView() {
  noteShown_ = false;
  if (view_) {
    TControl* old = view_;
    // view_ is cleared before Free so that the free notification, and anything else running during
    // Free, never sees the dying child.
    view_ = nullptr;
    Free(old);
  }
  const TClipboardContent c = CurrentClipboardContent();
  if (!c.Any) return;  // blank in the viewer's own colour
  TClipboardViewFormat f = DrawFormat();
  if (f >= cvText && !ViewFormatPresent(f, c)) f = cvUnknown;
  if (f == cvBitmap || f == cvIcon || f == cvPicture || f == cvMetafile) {
    auto* image = new TImage(this);
    image->FreeNotification(this);
    TBitmap picture;
    const bool got = f == cvIcon ? IconFromClipboard(picture) : ClipboardImage(picture);
    if (got) image->Picture()->Assign(picture);
    image->SetAutoSize(true);
    image->SetParent(this);
    image->SetBounds(0, 0, picture.Width(), picture.Height());
    view_ = image;
    CentreImage();
    return;
  }
  // Text shows in every script it is in (Unicode), not only in the system code page.
  auto* memo = new TRichEditW(this);
  memo->FreeNotification(this);
  memo->SetPlainText(true);
  memo->SetParent(this);
  memo->SetAlign(alClient);
  memo->SetTextW(c.Text ? Clipboard()->AsUnicodeText() : Utf8ToWide(UnknownFormatNote()));
  // Set whenever the memo holds the note instead of clipboard text, which is what ShownItems
  // reports.
  noteShown_ = !c.Text;
  memo->SetReadOnly(true);
  view_ = memo;
}
