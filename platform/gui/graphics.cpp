/*
 * Holds font, pen, brush and bitmap state in platform classes and renders it with Qt's QPainter.
 * TCanvas either borrows a caller's painter (Attach) or draws on a bitmap's QImage, for which
 * Painter() opens its own painter on demand and Release() ends it whenever the image is read or
 * replaced directly, so direct access sees every drawn pixel. Each drawing call applies the
 * current pen and brush to the painter before it draws. TFont reports each actual change through
 * OnChange, and the class-info blocks expose the persistable properties by name.
 */
#include "platform/gui/graphics.h"

#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <algorithm>
#include <cstdint>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/qt_bridge.h"

namespace {

// Font sizes run from 1 to kMaxFontSize points (kMaxFontHeight pixels).
constexpr int kMaxFontSize = 1638, kMaxFontHeight = (kMaxFontSize * ScreenPixelsPerInch + 36) / 72;

// Bounds are inclusive; a value outside them raises EConvertError naming the value and the
// property.
int CheckedFontSize(const char* property, int value, int min, int max) {
  if (value < min || value > max)
    throw EConvertError(std::to_string(value) + " is out of range for property " + property);
  return value;
}

}  // namespace

QM_CLASS_INFO(TFont, TPersistent, [](TClassBuilder<TFont>& c) {
  c.String("Name", &TFont::Name, &TFont::SetName);
  // A stored size or height beyond any font's (a damaged setting) is refused when set by name.
  c.Integer("Size", &TFont::Size, [](TFont& f, int points) { f.SetSize(CheckedFontSize("Size", points, 1, kMaxFontSize)); });
  c.Integer("Height", &TFont::Height,
            [](TFont& f, int pixels) { f.SetHeight(CheckedFontSize("Height", pixels, -kMaxFontHeight, kMaxFontHeight)); });
  c.Set<TFontStyles>("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style, &TFont::SetStyle);
  c.Color("Color", &TFont::Color, &TFont::SetColor);
  c.Integer("Charset", &TFont::Charset, &TFont::SetCharset);
  c.Enum<TFontPitch>("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::Pitch, &TFont::SetPitch);
})

QM_CLASS_INFO(TPen, TPersistent, [](TClassBuilder<TPen>& c) {
  c.Color("Color", &TPen::Color, &TPen::SetColor);
  c.Integer("Width", &TPen::Width, &TPen::SetWidth);
  c.Enum<TPenStyle>("Style", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"},
                    &TPen::Style, &TPen::SetStyle);
})

QM_CLASS_INFO(TBrush, TPersistent, [](TClassBuilder<TBrush>& c) {
  c.Color("Color", &TBrush::Color, &TBrush::SetColor);
  c.Enum<TBrushStyle>("Style", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"},
                      &TBrush::Style, &TBrush::SetStyle);
})

QM_CLASS_INFO(TBitmap, TPersistent, [](TClassBuilder<TBitmap>& c) {
  c.Integer("Width", &TBitmap::Width, &TBitmap::SetWidth);
  c.Integer("Height", &TBitmap::Height, &TBitmap::SetHeight);
  c.Boolean("Transparent", &TBitmap::Transparent, &TBitmap::SetTransparent);
})

// --- TFont ---

TFont::TFont() = default;

// Copies every stored attribute and signals one change even when nothing differed; OnChange itself
// is not copied.
void TFont::Assign(const TFont& o) {
  name_ = o.name_;
  size_ = o.size_;
  style_ = o.style_;
  color_ = o.color_;
  charset_ = o.charset_;
  pitch_ = o.pitch_;
  Changed();
}

bool TFont::operator==(const TFont& o) const {
  return name_ == o.name_ && size_ == o.size_ && style_ == o.style_ && color_ == o.color_ &&
         charset_ == o.charset_ && pitch_ == o.pitch_;
}

void TFont::Changed() {
  // Handlers receive nullptr as the sender.
  if (OnChange) OnChange(nullptr);
}

void TFont::SetName(const std::string& name) {
  if (name != name_) { name_ = name; Changed(); }
}
void TFont::SetSize(int points) {
  if (points != size_) { size_ = points; Changed(); }
}
// Negative pixels, rounded to nearest: with 96 pixels per inch, 10 points give -((960 + 36) / 72)
// = -13.
int TFont::Height() const { return -((size_ * ScreenPixelsPerInch + 36) / 72); }
void TFont::SetHeight(int pixels) {
  // Works in 64 bits so that negating and multiplying by 72 cannot overflow; pixels become points
  // rounded to nearest and clamped to 1..kMaxFontSize, e.g. at 96 pixels per inch -13 gives (936 +
  // 48) / 96 = 10.
  const int64_t h = pixels < 0 ? -int64_t(pixels) : int64_t(pixels);
  SetSize(int(std::clamp<int64_t>((h * 72 + ScreenPixelsPerInch / 2) / ScreenPixelsPerInch, 1, kMaxFontSize)));
}
void TFont::SetStyle(TFontStyles style) {
  if (style != style_) { style_ = style; Changed(); }
}
void TFont::SetColor(TColor color) {
  if (color != color_) { color_ = color; Changed(); }
}
void TFont::SetCharset(int charset) {
  if (charset != charset_) { charset_ = charset; Changed(); }
}
void TFont::SetPitch(TFontPitch pitch) {
  if (pitch != pitch_) { pitch_ = pitch; Changed(); }
}

// --- TCanvas ---

namespace {

// Built from Left, Top and the rectangle's Width() and Height(), since QRect holds a size rather
// than right and bottom edges.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

Qt::PenStyle QtPenStyle(TPenStyle s) {
  switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    // psInsideFrame and any other style draw solid lines.
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
  switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

QPainter::CompositionMode QtMode(TPenMode m) {
  switch (m) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    // Other modes draw normally; the raster operations apply only on images, as ApplyPen decides.
    default: return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() { Release(); }

void TCanvas::Attach(QPainter* painter, TRect clip) {
  // Ends a painter the canvas made for an image before borrowing the caller's; the borrowed
  // painter is never ended here.
  Release();
  painter_ = painter;
  clip_ = clip;
}

void TCanvas::Detach() {
  painter_ = nullptr;
  image_ = nullptr;
}

void TCanvas::AttachImage(QImage* image) {
  Release();
  image_ = image;
  painter_ = nullptr;
}

void TCanvas::Release() {
  // Only a painter this canvas created is ended; the next Painter() call opens a new one, so
  // Release can run between any two drawing calls.
  if (ownPainter_) {
    ownPainter_->end();
    ownPainter_.reset();
    painter_ = nullptr;
  }
}

QPainter* TCanvas::Painter() {
  // A borrowed painter is used first; otherwise one is opened on a non-null attached image. With
  // neither, nullptr is returned and each drawing call does nothing.
  if (!painter_ && image_ && !image_->isNull()) {
    ownPainter_ = std::make_unique<QPainter>(image_);
    painter_ = ownPainter_.get();
  }
  return painter_;
}

TRect TCanvas::ClipRect() const {
  // On an image the whole image is the clip; otherwise it is the rectangle given to Attach.
  if (image_) return Rect(0, 0, image_->width(), image_->height());
  return clip_;
}

void TCanvas::ApplyPen(bool withBrush) {
  QPainter* p = Painter();
  if (!p) return;
  QPen pen(ToQColor(pen_.Color()));
  pen.setWidth(pen_.Width());
  pen.setStyle(QtPenStyle(pen_.Style()));
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  if (withBrush) p->setBrush(QBrush(ToQColor(brush_.Color()), QtBrushStyle(brush_.Style())));
  else p->setBrush(Qt::NoBrush);
  // Pen modes take effect only on an image; on a borrowed painter drawing always composes
  // normally.
  p->setCompositionMode(image_ ? QtMode(pen_.Mode()) : QPainter::CompositionMode_SourceOver);
  // Antialiasing stays off so lines and shapes land on whole pixels.
  p->setRenderHint(QPainter::Antialiasing, false);
}

void TCanvas::LineTo(int x, int y) {
  if (QPainter* p = Painter()) {
    ApplyPen(false);
    QPoint a(penPos_.X, penPos_.Y), b(x, y);
    // Windows leaves the end point out; a single-pixel step back keeps that.
    if (a != b && pen_.Width() == 1) {
      // len is the longer of |dx| and |dy|, so the end steps back one pixel along that axis: from
      // (0,0) to (10,4) the line stops at (9, 3.6).
      double dx = x - a.x(), dy = y - a.y(), len = std::max(std::abs(dx), std::abs(dy));
      QPointF end(x - dx / len, y - dy / len);
      p->drawLine(QPointF(a), end);
    }
  }
  // The pen position moves even when no painter exists or nothing was drawn.
  penPos_ = {x, y};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter* p = Painter();
  if (!p || x2 <= x1 || y2 <= y1) return;
  // The interior is filled with the brush first and the outline drawn over it, so the frame is
  // never covered.
  if (brush_.Style() != bsClear) {
    ApplyPen(true);
    p->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), p->brush());
  }
  if (pen_.Style() != psClear) {
    ApplyPen(false);
    int w = pen_.Width();
    // The outline is inset by half the pen width so it stays inside the rectangle: a 3-pixel pen
    // on (0,0)-(10,10) strokes a 7x7 rectangle at (1,1), covering pixels 0 to 9.
    p->drawRect(QRectF(x1 + (w - 1) / 2.0, y1 + (w - 1) / 2.0, x2 - x1 - w, y2 - y1 - w));
  }
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  if (QPainter* p = Painter()) {
    ApplyPen(true);
    // Right and bottom edges are exclusive, hence the one-pixel shrink; the corner ellipse's width
    // and height are halved into Qt's radii.
    p->drawRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), w / 2.0, h / 2.0);
  }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (QPainter* p = Painter()) {
    ApplyPen(true);
    p->drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (QPainter* p = Painter()) {
    ApplyPen(true);
    QPolygon poly;
    for (TPoint pt : points) poly << QPoint(pt.X, pt.Y);
    // The polygon is closed and filled with the brush; Polyline below uses no brush and stays
    // open.
    p->drawPolygon(poly);
  }
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (QPainter* p = Painter()) {
    ApplyPen(false);
    QPolygon poly;
    for (TPoint pt : points) poly << QPoint(pt.X, pt.Y);
    p->drawPolyline(poly);
  }
}

void TCanvas::FillRect(const TRect& r) {
  if (QPainter* p = Painter(); p && brush_.Style() != bsClear)
    p->fillRect(ToQRect(r), QBrush(ToQColor(brush_.Color()), QtBrushStyle(brush_.Style())));
}

void TCanvas::FrameRect(const TRect& r) {
  QPainter* p = Painter();
  if (!p || r.Width() <= 0 || r.Height() <= 0) return;
  QColor c = ToQColor(brush_.Color());
  // Four one-pixel strips in the brush color, the pen unused; right and bottom are exclusive, so
  // those strips sit at Right - 1 and Bottom - 1.
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::DrawFocusRect(const TRect& r) {
  QPainter* p = Painter();
  if (!p) return;
  p->save();
  // On an image the dotted frame is XORed with white, so drawing the same rectangle twice removes
  // it; on a borrowed painter it is drawn in clWindowText. save and restore keep these settings
  // from reaching later calls.
  if (image_) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(image_ ? QColor(Qt::white) : ToQColor(clWindowText), 1, Qt::DotLine);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
  p->restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  // Font metrics need a GUI application to exist, so one is ensured before any font is built.
  EnsureGuiApplication();
  QPainter* p = Painter();
  if (!p) return;
  QFont f = ToQFont(font_);
  p->setFont(f);
  QFontMetrics fm(f);
  QString s = ToQ(text);
  if (brush_.Style() != bsClear)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(brush_.Color()));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setPen(ToQColor(font_.Color()));
  // y is the top of the text cell while drawText takes the baseline, hence the ascent.
  p->drawText(x, y + fm.ascent(), s);
  // The pen position ends just right of the text, on the same top.
  penPos_ = {x + fm.horizontalAdvance(s), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  QPainter* p = Painter();
  if (!p) return;
  p->save();
  p->setClipRect(ToQRect(r));
  if (brush_.Style() != bsClear) p->fillRect(ToQRect(r), ToQColor(brush_.Color()));
  TBrushStyle old = brush_.Style();
  // The rectangle is already filled, so the brush is cleared to keep TextOut from painting its own
  // background, then restored.
  brush_.SetStyle(bsClear);
  TextOut(x, y, text);
  brush_.SetStyle(old);
  p->restore();
}

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) { return DrawTextW(AnsiToWide(text), r, flags); }

int TCanvas::DrawTextW(const std::u16string& text, TRect& r, unsigned flags) {
  EnsureGuiApplication();
  QFont f = ToQFont(font_);
  QFontMetrics fm(f);
  // Horizontally, centre wins over right, then left; vertically, vcenter over bottom, then top.
  int qflags = (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  qflags |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  if (flags & DT_WORDBREAK) qflags |= Qt::TextWordWrap;
  if (flags & DT_SINGLELINE) qflags |= Qt::TextSingleLine;
  // Unless DT_NOPREFIX is set, '&' marks an access letter and is not drawn.
  if (!(flags & DT_NOPREFIX)) qflags |= Qt::TextShowMnemonic;
  QString s = QString::fromUtf16(text.data(), qsizetype(text.size()));
  // Eliding happens before measuring, so the measured rectangle fits the shortened text.
  if (flags & DT_END_ELLIPSIS) s = fm.elidedText(s, Qt::ElideRight, r.Width());
  QRect bound = fm.boundingRect(ToQRect(r), qflags, s);
  // With DT_CALCRECT nothing is drawn: r keeps its top-left and takes the text's size; the text
  // height is returned either way.
  if (flags & DT_CALCRECT) {
    r.Right = r.Left + bound.width();
    r.Bottom = r.Top + bound.height();
    return bound.height();
  }
  if (QPainter* p = Painter()) {
    p->setFont(f);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setPen(ToQColor(font_.Color()));
    p->drawText(ToQRect(r), qflags, s);
  }
  return bound.height();
}

int TCanvas::TextWidth(const std::string& text) {
  EnsureGuiApplication();
  return QFontMetrics(ToQFont(font_)).horizontalAdvance(ToQ(text));
}

int TCanvas::TextHeight(const std::string& text) {
  EnsureGuiApplication();
  // The line height of the font, the same for any text.
  return QFontMetrics(ToQFont(font_)).height();
}

namespace {

QImage Drawable(const TBitmap& bitmap) {
  const QImage& img = bitmap.Image();
  // A transparent bitmap becomes ARGB with each pixel of the key color made fully clear; alpha is
  // forced to full on both sides so only the color is compared.
  if (!bitmap.Transparent()) return img;
  QImage masked = img.convertToFormat(QImage::Format_ARGB32);
  QRgb key = ToQColor(bitmap.TransparentColor()).rgb() | 0xFF000000u;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return masked;
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (QPainter* p = Painter()) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(x, y, Drawable(bitmap));
  }
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  if (QPainter* p = Painter()) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(ToQRect(r), Drawable(bitmap));
  }
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  if (!source.image_) return;
  // The source's own painter is ended first so the copy holds everything drawn on it; only an
  // image-backed source can be copied, and the part is scaled to dest when sizes differ.
  source.Release();
  QImage part = source.image_->copy(ToQRect(sourceRect));
  if (QPainter* p = Painter()) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(ToQRect(dest), part);
  }
}

TColor TCanvas::Pixel(int x, int y) {
  // Outside the image, or on a canvas without an image, the result is clNone.
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return clNone;
  Release();
  return FromQColor(QColor(image_->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  // Points outside an image, or any point on a borrowed painter, are filled as a 1-pixel rectangle
  // through the painter; inside an image the pixel is written directly.
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) {
    if (QPainter* p = Painter()) p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    return;
  }
  Release();
  image_->setPixel(x, y, ToQColor(color).rgb());
}

// --- TBitmap ---

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() {
  // Ends the canvas's painter while the image it paints on still exists.
  if (canvas_) canvas_->Release();
}

void TBitmap::Assign(const TBitmap& other) {
  // Image() ends any canvas painter before the pixels are replaced; copy() makes a deep copy, so
  // the two bitmaps share no pixels.
  Image() = other.Image().copy();
  transparent_ = other.transparent_;
  transparentColor_ = other.transparentColor_;
}

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }
bool TBitmap::Empty() const { return image_->isNull() || image_->width() == 0 || image_->height() == 0; }

void TBitmap::SetSize(int w, int h) {
  if (w == Width() && h == Height()) return;
  QImage& img = Image();
  // Negative sizes become 0; the new image starts white and keeps the old pixels at the top-left,
  // cropping them when it shrinks.
  QImage sized(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
  sized.fill(Qt::white);
  if (!img.isNull()) {
    QPainter p(&sized);
    p.drawImage(0, 0, img);
  }
  img = sized;
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>();
    // The canvas is made once and keeps pointing at image_; assignments through Image() replace
    // the QImage in place, so that pointer stays valid.
    canvas_->AttachImage(image_.get());
  }
  return canvas_.get();
}

QImage& TBitmap::Image() {
  // Every access, even read-only, ends the canvas's painter so the caller sees finished pixels and
  // may change the image.
  if (canvas_) canvas_->Release();
  return *image_;
}

const QImage& TBitmap::Image() const {
  if (canvas_) canvas_->Release();
  return *image_;
}

void TBitmap::LoadFromFile(const std::string& fileName) {
  QString name = QString::fromStdString(AnsiToUtf8(fileName));
  QImageReader reader(name);
  QImage loaded = reader.read();
  if (loaded.isNull()) {
    // A missing file raises EFOpenError; any other failure, such as an unknown format or damaged
    // data, raises EReadError.
    if (reader.error() == QImageReader::FileNotFoundError)
      throw EFOpenError("Cannot open file \"" + fileName + "\"");
    throw EReadError("Cannot read the picture in \"" + fileName + "\"");
  }
  // Loaded pictures are kept as 32-bit RGB, or ARGB when they carry alpha.
  Image() = loaded.convertToFormat(loaded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void TBitmap::SaveToFile(const std::string& fileName) {
  QString name = QString::fromStdString(AnsiToUtf8(fileName));
  // The format follows the extension: .png saves as PNG, anything else as BMP.
  const char* format = name.endsWith(".png", Qt::CaseInsensitive) ? "PNG" : "BMP";
  if (!Image().save(name, format)) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

TColor TBitmap::TransparentColor() const {
  // Unless a color was set, the key is the bottom-left pixel; an empty image has none, giving
  // clNone.
  if (transparentColor_ != clDefault) return transparentColor_;
  const QImage& img = Image();
  if (img.isNull() || img.height() == 0) return clNone;
  return FromQColor(QColor(img.pixel(0, img.height() - 1)));
}

// Draws width nested one-pixel bevels, top and left in topColor, bottom and right in bottomColor,
// shrinking r by one on each side per ring, so r ends as the area inside the frame; the pen's
// width and style are changed and not restored.
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  TPen* pen = canvas.Pen();
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  for (int i = 0; i < width; ++i) {
    // Right and Bottom are exclusive, so they step in before each ring is drawn.
    --r.Bottom;
    --r.Right;
    pen->SetColor(topColor);
    canvas.Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
    pen->SetColor(bottomColor);
    canvas.Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
    ++r.Left;
    ++r.Top;
  }
}
