/*
 * Converts stored window-placement text to and from rectangles, and decides how a restored window
 * is shown and where it may sit. SplitPlacementNumbers splits the text into tokens, and
 * PlacementTextToRect builds on it, falling back one number at a time. RectToPlacementText writes
 * the same comma form that PlacementTextToRect reads back. KeepOnDesktop moves a rectangle only
 * when no monitor holds a large enough part of its top edge, and none of the functions keeps
 * state.
 */
#include "components/placement_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

std::vector<std::optional<int>> SplitPlacementNumbers(const std::string& text) {
  std::vector<std::optional<int>> numbers;
  auto separator = [](char c) { return c == ' ' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '\t'; };
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() && !separator(text[end])) ++end;
    int value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // A token counts only when from_chars consumes all of it. For example, "12,x,3" gives {12,
    // nullopt, 3}. "+5", "1.5" and a value beyond int also give nullopt.
    numbers.push_back(ec == std::errc() && ptr == last ? std::optional<int>(value) : std::nullopt);
    i = end;
  }
  return numbers;
}

std::string RectToPlacementText(const TRect& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", r.Left, r.Top, r.Right, r.Bottom);
  return buffer;
}

TRect PlacementTextToRect(const std::string& text, const TRect& fallback, bool* damaged) {
  const auto numbers = SplitPlacementNumbers(text);
  const int defaults[4] = {fallback.Left, fallback.Top, fallback.Right, fallback.Bottom};
  int values[4];
  for (size_t k = 0; k < 4; ++k) {
    const std::optional<int> n = k < numbers.size() ? numbers[k] : std::nullopt;
    const bool inRange = n && *n >= -kMaxPlacementCoordinate && *n <= kMaxPlacementCoordinate;
    // A token that is missing or not a number takes the fallback silently. Only a parsed number
    // beyond ±kMaxPlacementCoordinate sets *damaged: "0,0,200000,50" takes Right from the fallback
    // and marks the text damaged.
    if (n && !inRange && damaged) *damaged = true;
    values[k] = inRange ? *n : defaults[k];
  }
  return Rect(values[0], values[1], values[2], values[3]);
}

std::string ScreenSuffixedName(const std::string& name, int screenWidth, int screenHeight) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "(%dx%d)", screenWidth, screenHeight);
  return name + buffer;
}

TWindowState StateFromShowCmd(int showCmd, bool maximiseByDefault) {
  switch (showCmd) {
    case 1: case 5: case 9: return wsNormal;
    case 2: case 6: case 7: return wsMinimized;
    case 3: return wsMaximized;
    default: return maximiseByDefault ? wsMaximized : wsNormal;
  }
}

TRect KeepOnDesktop(const TRect& r, const std::vector<TRect>& monitors, const TRect& workArea) {
  // Reachable: a corner of the caption (up to 32 × 32 pixels) lies on some screen.
  const int needW = std::min(32, std::max(1, r.Width()));
  const int needH = std::min(32, std::max(1, r.Height()));
  for (const TRect& m : monitors) {
    const int w = std::min(r.Right, m.Right) - std::max(r.Left, m.Left);
    const int h = std::min(r.Bottom, m.Bottom) - std::max(r.Top, m.Top);
    // The top edge must also lie within the monitor's rows, so a window whose caption sits above
    // every screen is moved even when its body overlaps one.
    if (w >= needW && h >= needH && r.Top >= m.Top && r.Top < m.Bottom) return r;
  }
  if (workArea.Width() <= 0 || workArea.Height() <= 0) return r;
  const int width = std::min(r.Width(), workArea.Width());
  const int height = std::min(r.Height(), workArea.Height());
  // The rectangle is first shrunk to fit, then clamped. Work area (0,0,1920,1040) with r
  // (3000,50,3300,250) gives width 300, left clamp(3000,0,1620)=1620 and top 50.
  const int left = std::clamp(r.Left, workArea.Left, workArea.Right - width);
  const int top = std::clamp(r.Top, workArea.Top, workArea.Bottom - height);
  return Bounds(left, top, width, height);
}
