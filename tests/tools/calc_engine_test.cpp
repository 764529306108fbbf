// The calculator's arithmetic: number systems, colours, values tables, history, copy text and
// the plot view's mapping, panning, zooming and step.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/calc_result.h"
#include "tools/plot_view.h"

namespace {

// Each case pairs a value and a number system with the exact text FormatCalcResult must give. A
// fraction is dropped in the integer systems (255.9 in hex gives "FF"), a negative keeps its
// leading minus, and even -1e18 still fits the hexadecimal form.
TEST(CalcResult, NumberSystems) {
  struct Case {
    double value;
    TNumberSystem system;
    const char* text;
  } cases[] = {
      {255, nsHex, "FF"},       {255, nsOct, "377"},          {255, nsBin, "11111111"}, {1994, nsRoman, "MCMXCIV"},
      {0, nsRoman, ""},         {3999, nsRoman, "MMMCMXCIX"}, {3.5, nsDec, "3.5"},      {255.9, nsHex, "FF"},
      {-255, nsHex, "-FF"},     {0, nsBin, "0"},              {-1e18, nsHex, "-DE0B6B3A7640000"},
  };
  // Streaming the value and the system into the failure message names the case that failed,
  // because the loop runs every case under one test.
  for (const Case& c : cases) EXPECT_EQ(FormatCalcResult(c.value, c.system), c.text) << c.value << " " << c.system;
}

// Besides the ranges named below, -1 is refused in Roman, and NaN and infinity are refused in
// every system tried.
TEST(CalcResult, ValuesNoSystemCanWriteAreRefused) {
  // Roman numerals of a huge value would be a gigabyte of "M"; beyond 64 bits no integer part.
  for (const auto& [value, system] : {std::pair{4000.0, nsRoman}, {1e12, nsRoman}, {-1.0, nsRoman}, {1e19, nsHex},
                                      {-1e300, nsBin}, {double(NAN), nsOct}, {double(INFINITY), nsHex}})
    EXPECT_THROW(FormatCalcResult(value, system), ECalcError) << value;
  // Caught as the program's one exception base, as the message loop catches what a window lets through.
  try {
    // 1e12 is far past 3999, so the call must throw before ADD_FAILURE runs.
    FormatCalcResult(1e12, nsRoman);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    // The cast shows that the object caught through the base is really an ECalcError. Key names
    // the message, while Message holds the text the user reads.
    const auto* calc = dynamic_cast<const ECalcError*>(&e);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->Key, "CalcRomanRange");
    EXPECT_EQ(e.Message, "Roman numerals are written for 0 to 3999 only.");
  }
}

TEST(CalcResult, ColourTakesTheRoundedBytes) {
  EXPECT_EQ(CalcResultColor(255), 0x0000FFu);  // pure red
  // The fraction rounds away (0x123456.4 gives 0x123456), so the colour is the rounded value's
  // bytes.
  EXPECT_EQ(CalcResultColor(0x123456 + 0.4), 0x123456u);
  // Only the low three bytes count, so 0x1FF0000 loses its top byte and gives 0xFF0000.
  EXPECT_EQ(CalcResultColor(0x1FF0000), 0xFF0000u);
  // -1 keeps all 24 low bits set and gives 0xFFFFFF, while 1e300 and NaN below give 0.
  EXPECT_EQ(CalcResultColor(-1), 0xFFFFFFu);
  EXPECT_EQ(CalcResultColor(1e300), 0u);
  EXPECT_EQ(CalcResultColor(NAN), 0u);
}

TEST(CalcResult, ValueTable) {
  // The range is inclusive at both ends, so 1 to 10 by 1 makes 10 rows, and the last Y is 10*10+10
  // = 110.
  const auto rows = ValueTable(1, 10, 1, [](double x) { return x * x + x; });
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.back().X, 10);
  EXPECT_EQ(*rows.back().Y, 110);
  // A failing point keeps its row without a value.
  const auto gaps = ValueTable(-1, 1, 1, [](double x) {
    // With -1, 0 and 1 as the points, the throw at x = 0 blanks row 1 only.
    if (x == 0) throw std::runtime_error("no value");
    return 1 / x;
  });
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_FALSE(gaps[1].Y);
  // Neither has a point whose value is infinite or not a number.
  for (double bad : {double(INFINITY), -double(INFINITY), double(NAN)})
    EXPECT_FALSE(ValueTable(0, 0, 1, [bad](double) { return bad; })[0].Y) << bad;
  // A start past the end gives an empty table, not an error.
  EXPECT_TRUE(ValueTable(5, 1, 1, [](double x) { return x; }).empty());
}

TEST(CalcResult, TableNumbersUseTheGivenSeparator) {
  const struct {
    double value;
    char separator;
    const char* text;
  } cases[] = {{-0.125, ',', "-0,125"}, {2.5, '.', "2.5"}, {1e-7, ',', "1e-07"}, {42, ',', "42"}};
  // The separator replaces the decimal point, 1e-7 is written as "1e-07", and a whole number gets
  // no fraction.
  for (const auto& c : cases) EXPECT_EQ(FormatTableNumber(c.value, c.separator), c.text) << c.value;
}

TEST(CalcResult, TableNeedsAPositiveStepAndStaysBounded) {
  const auto f = [](double x) { return x; };
  // A step of zero, a negative step or NaN could never reach the end, so each is refused.
  for (double step : {0.0, -1.0, double(NAN)}) EXPECT_THROW(ValueTable(1, 10, step, f), ECalcError) << step;
  // Stepping from -65535 to 65535 by 0.001 would make about 131 million rows, which is more than
  // kMaxTableRows, so the call throws.
  EXPECT_THROW(ValueTable(-65535, 65535, 0.001, f), ECalcError);
  // 0 to kMaxTableRows-1 by 1 makes exactly kMaxTableRows rows: the limit itself is allowed.
  EXPECT_EQ(ValueTable(0, kMaxTableRows - 1, 1, f).size(), size_t(kMaxTableRows));
}

TEST(CalcResult, HistoryKeepsTwentyNewestFirstWithoutDuplicates) {
  std::vector<std::string> history;
  // 21 distinct formulas go in, so the oldest, "x+0", is pushed out and "x+1" becomes the last
  // entry.
  for (int i = 0; i < 21; ++i) AddToHistory(history, "x+" + std::to_string(i));
  ASSERT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "x+20");
  EXPECT_EQ(history.back(), "x+1");
  // "x+5" is already listed, so it is neither added again nor moved to the front.
  AddToHistory(history, "x+5");
  EXPECT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "x+20");
}

TEST(CalcResult, CellsAsText) {
  // Cells in a row are joined by tabs, and every row, the last included, ends with CRLF.
  EXPECT_EQ(CellsAsText({{"x1", "y1"}, {"x2", "y2"}}), "x1\ty1\r\nx2\ty2\r\n");
}

TEST(PlotView, PixelMapping) {
  const TPlotBounds b{-10, -10, 10, 10};
  // With x from -10 to 10 over 200 pixels, x = 5 lies 15/20 of the way across, which gives pixel
  // 150. Y runs downward: (10-5)/20 of 100 pixels gives 25.
  EXPECT_EQ(PlotPixelX(b, 5, 200), 150);
  EXPECT_EQ(PlotPixelY(b, 5, 100), 25);
  // Bounds of zero width or height map every value to pixel 0.
  EXPECT_EQ(PlotPixelX({1, 1, 1, 1}, 5, 200), 0);
  EXPECT_EQ(PlotPixelY({1, 1, 1, 1}, 5, 100), 0);
}

TEST(PlotView, PanZoomAndCentre) {
  const TPlotBounds b{-10, -10, 10, 10};
  // The fields run MinX, MinY, MaxX, MaxY. A 20-pixel drag across 200 pixels moves the view by
  // 20/200 of its width of 20, which is 2 units, and 10 pixels of the 100-pixel height also move
  // it 2 units.
  EXPECT_EQ(PanBounds(b, 20, 0, 200, 100), (TPlotBounds{-12, -10, 8, 10}));
  EXPECT_EQ(PanBounds(b, 0, 10, 200, 100), (TPlotBounds{-10, -8, 10, 12}));
  // Zooming by 2/3 about the origin scales each bound: 10*2/3 = 6.6667. A later zoom by 1.5
  // restores ±10.
  const TPlotBounds in = ZoomBounds(b, 0, 0, 2.0 / 3);
  EXPECT_NEAR(in.MaxX, 6.6667, 1e-4);
  EXPECT_NEAR(in.MinY, -6.6667, 1e-4);
  const TPlotBounds back = ZoomBounds(in, 0, 0, 1.5);
  EXPECT_NEAR(back.MinX, -10, 1e-9);
  EXPECT_NEAR(back.MaxY, 10, 1e-9);
  // The view keeps its width of 12 and height of 6, and the origin becomes its centre.
  EXPECT_EQ(CentreBounds({-3, 2, 9, 8}), (TPlotBounds{-6, -3, 6, 3}));
  EXPECT_EQ(CentreBounds({-1, 0, 1, 0.4}), (TPlotBounds{-1, 0, 1, 0.4}));
}

TEST(PlotView, ViewStaysWithinWhatTheSpinEditsShow) {
  // A pan never leaves the spin edits' ranges and keeps the view's width.
  const TPlotBounds panned = PanBounds({-10, -10, 10, 10}, -400, 0, 200, 100);
  EXPECT_EQ(panned.MinX, -1);
  EXPECT_EQ(panned.MaxX - panned.MinX, 20);
  const TPlotBounds far = ZoomBounds({-65535, -65535, 65535, 65535}, 0, 0, 1.5);
  // At the full ±65535 range, zooming out changes nothing.
  EXPECT_EQ(far, (TPlotBounds{-65535, -65535, 65535, 65535}));
  // A NaN MinX becomes -65535, a MaxX of 0.5 becomes 1, and equal Y bounds are pulled apart.
  const TPlotBounds fixed = LimitBounds({NAN, 5, 0.5, 5});
  EXPECT_EQ(fixed.MinX, -65535);
  EXPECT_EQ(fixed.MaxX, 1);
  EXPECT_GT(fixed.MaxY, fixed.MinY);
}

TEST(PlotView, StepFollowsTheRangeAndPaintsAreBounded) {
  // The step is the width divided by the step count: 20/100 = 0.2, and 131070/65535 = 2.
  EXPECT_DOUBLE_EQ(StepForRange({-10, -10, 10, 10}, 100), 0.2);
  EXPECT_DOUBLE_EQ(StepForRange({-65535, -1, 65535, 1}, 65535), 2);
  EXPECT_DOUBLE_EQ(PaintStep({-10, -10, 10, 10}, 0.2), 0.2);
  // A step of 0.002 over a width of 131070 would paint about 65 million points, so the step widens
  // to width/kMaxPlotPoints. A step of 0 widens the same way.
  EXPECT_DOUBLE_EQ(PaintStep({-65535, -1, 65535, 1}, 0.002), 131070.0 / kMaxPlotPoints);
  EXPECT_DOUBLE_EQ(PaintStep({-1, -1, 1, 1}, 0), 2.0 / kMaxPlotPoints);
}

}  // namespace
