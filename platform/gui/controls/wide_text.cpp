/*
 * Draws and measures UTF-16 text with Qt, converting the canvas's font and colours on each call.
 * Drawing needs the canvas's painter and does nothing without one. Measuring needs only the font,
 * so it first makes sure the GUI application exists.
 */
#include "platform/gui/controls/wide_text.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/gui/application.h"
#include "platform/gui/qt_bridge.h"

namespace {
QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}
}  // namespace

void WideTextOut(TCanvas& canvas, int x, int y, const std::u16string& text) {
  QPainter* p = canvas.Painter();
  if (!p) return;
  QFont f = ToQFont(*canvas.Font());
  p->setFont(f);
  QFontMetrics fm(f);
  QString s = ToQString(text);
  if (canvas.Brush()->Style() != bsClear)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(canvas.Brush()->Color()));
  p->setPen(ToQColor(canvas.Font()->Color()));
  // drawText takes the baseline, so the ascent is added to the top-left y; e.g. y 10 with ascent
  // 12 draws at 22.
  p->drawText(x, y + fm.ascent(), s);
}

void WideTextRect(TCanvas& canvas, const TRect& clip, int x, int y, const std::u16string& text) {
  QPainter* p = canvas.Painter();
  if (!p) return;
  p->save();
  // IntersectClip narrows any clip already set; save and restore undo it along with the font and
  // pen that WideTextOut sets.
  p->setClipRect(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()), Qt::IntersectClip);
  WideTextOut(canvas, x, y, text);
  p->restore();
}

int WideTextWidth(TCanvas& canvas, const std::u16string& text) {
  EnsureGuiApplication();
  return QFontMetrics(ToQFont(*canvas.Font())).horizontalAdvance(ToQString(text));
}

int FontLineHeight(TCanvas& canvas) {
  EnsureGuiApplication();
  return QFontMetrics(ToQFont(*canvas.Font())).height();
}
