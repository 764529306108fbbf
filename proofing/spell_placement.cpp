/*
 * Computes the top-left corner of the check's windows from screen rectangles. Every coordinate is
 * clamped into the available area.
 */
#include "proofing/spell_placement.h"

#include <algorithm>

TPoint PlaceBeside(int Width, int Height, TRect Word, TRect Area) {
  constexpr int kGap = 6;
  // The max keeps the upper bound at or above Area.Left when the window is wider than the area,
  // which pins it at the left. With Area 0..1000, Width 300 and left 800, x clamps to 700.
  const auto x = [&](int left) { return std::clamp(left, Area.Left, std::max(Area.Left, Area.Right - Width)); };
  const auto y = [&](int top) { return std::clamp(top, Area.Top, std::max(Area.Top, Area.Bottom - Height)); };
  // Tries below, above, right and left, in that order.
  if (Word.Bottom + kGap + Height <= Area.Bottom) return {x(Word.Left), y(Word.Bottom + kGap)};
  if (Word.Top - kGap - Height >= Area.Top) return {x(Word.Left), Word.Top - kGap - Height};
  if (Word.Right + kGap + Width <= Area.Right) return {std::max(Area.Left, Word.Right + kGap), y(Word.Top)};
  if (Word.Left - kGap - Width >= Area.Left) return {Word.Left - kGap - Width, y(Word.Top)};
  return {x(Word.Left), y(Word.Bottom + kGap)};  // no room around the word: on the screen at least
}

TPoint PlaceResults(int Width, int Height, TRect Editor, TRect Area) {
  constexpr int kScrollBarRoom = 24, kBelowTop = 8;
  // Editor.Right 900 and Width 300 give 900 - 300 - 24 = 576.
  const int x = std::clamp(Editor.Right - Width - kScrollBarRoom, Area.Left, std::max(Area.Left, Area.Right - Width));
  const int y = std::clamp(Editor.Top + kBelowTop, Area.Top, std::max(Area.Top, Area.Bottom - Height));
  return {x, y};
}
