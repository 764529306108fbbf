// Drawing helpers of the component library: cells of a glyph strip and gradient bands. (A text
// shortened to a width: ShortenString in data_tree_geometry.h.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui_types.h"

class TCanvas;

inline int MaxInteger(int a, int b) { return a > b ? a : b; }
inline int MinInteger(int a, int b) { return a < b ? a : b; }
inline int RectWidth(const TRect& r) { return r.Right - r.Left; }
inline int RectHeight(const TRect& r) { return r.Bottom - r.Top; }
// The colour marked palette-relative.
inline TColor PaletteRelativeColor(TColor c) { return TColor(ColorToRGB(c) | 0x02000000); }

// The source rectangle of cell `index` (row by row) of a picture of width × height divided into
// columns × rows cells (each at least 1, the index at least 0).
TRect BitmapCellRect(int width, int height, int columns, int rows, int index);

enum TGradientDirection { gdTopToBottom, gdBottomToTop, gdLeftToRight, gdRightToLeft };
struct TGradientBand {
  TRect Rect;
  TColor Color;
  friend bool operator==(const TGradientBand&, const TGradientBand&) = default;
};
// The bands of a gradient over `r`: one band of the begin colour with fewer than 2 colours;
// otherwise max(2, min(colours, extent)) bands interpolated from begin to end (end to begin for
// the reverse directions), the remainder at the far side taking the last colour.
std::vector<TGradientBand> GradientBands(const TRect& r, TColor begin, TColor end, TGradientDirection direction,
                                         int colors);
void FillGradientBands(TCanvas& canvas, const TRect& r, TColor begin, TColor end, TGradientDirection direction,
                       int colors);

