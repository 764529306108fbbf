/*
 * Computes drawing geometry: BitmapCellRect picks one equal cell of a picture split into a grid,
 * GradientBands cuts a rectangle into interpolated colour bands, and FillGradientBands paints each
 * returned band with the canvas brush.
 */
#include "components/draw_utils.h"

#include <algorithm>

#include "platform/gui/graphics.h"

TRect BitmapCellRect(int width, int height, int columns, int rows, int index) {
  // Clamping keeps the divisions below from dividing by zero; e.g. a 64×16 strip, 4 columns, 1
  // row, index 2 gives w 16 and col 2, so Bounds(32, 0, 16, 16).
  columns = std::max(1, columns);
  rows = std::max(1, rows);
  index = std::max(0, index);
  const int w = width / columns, h = height / rows;
  const int col = index % columns, row = index / columns;
  return Bounds(col * w, row * h, w, h);
}

std::vector<TGradientBand> GradientBands(const TRect& r, TColor begin, TColor end, TGradientDirection direction,
                                         int colors) {
  if (r.Width() <= 0 || r.Height() <= 0) return {};
  const TColor b = ColorToRGB(begin), e = ColorToRGB(end);
  if (colors < 2) return {{r, b}};
  const bool vertical = direction == gdTopToBottom || direction == gdBottomToTop;
  const bool reverse = direction == gdBottomToTop || direction == gdRightToLeft;
  const TColor from = reverse ? e : b, to = reverse ? b : e;
  const int extent = vertical ? r.Height() : r.Width();
  // There are never more bands than pixels along the gradient: a 100-pixel-high vertical rectangle
  // with 32 colours gives step 3, and the last band runs from 93 to 100.
  const int count = std::max(2, std::min(colors, extent));
  const int step = extent / count;
  std::vector<TGradientBand> bands;
  for (int i = 0; i < count; ++i) {
    auto channel = [&](int shift) {
      const int f = (from >> shift) & 0xFF, t = (to >> shift) & 0xFF;
      // Dividing by count - 1 makes band 0 exactly the start colour and the last band exactly the
      // end colour.
      return f + (t - f) * i / (count - 1);
    };
    const TColor c = RGB(channel(0), channel(8), channel(16));
    const int a = i * step, z = i == count - 1 ? extent : (i + 1) * step;  // the last band takes the rest
    bands.push_back({vertical ? Rect(r.Left, r.Top + a, r.Right, r.Top + z) : Rect(r.Left + a, r.Top, r.Left + z, r.Bottom),
                     c});
  }
  return bands;
}

void FillGradientBands(TCanvas& canvas, const TRect& r, TColor begin, TColor end, TGradientDirection direction,
                       int colors) {
  for (const TGradientBand& band : GradientBands(r, begin, end, direction, colors)) {
    canvas.Brush()->SetColor(band.Color);
    canvas.FillRect(band.Rect);
  }
}
