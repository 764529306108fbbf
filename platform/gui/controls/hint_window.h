// A hint window of a control's own: a borderless window above every other that never takes
// the focus, painted by its owner through a canvas, shown at once or fading or sliding in. It
// hides when the mouse leaves its hot rectangle, on a click, a key or the wheel.
#pragma once

#include <functional>
#include <memory>

#include "platform/gui/gui_types.h"

class TBitmap;
class TCanvas;

enum THintAnimationType { hatNone, hatFade, hatSlide };

// The steps of an animated hint, and the milliseconds between two.
inline constexpr int kHintAnimationSteps = 15, kHintStepMs = 5;

class THintWindow {
public:
  // Paints the hint into a canvas as large as the window (`R` is its rectangle, from 0,0).
  using TPaint = std::function<void(TCanvas& Canvas, const TRect& R)>;

  THintWindow();
  ~THintWindow();
  THintWindow(const THintWindow&) = delete;
  THintWindow& operator=(const THintWindow&) = delete;

  // Shows the hint over screen rectangle `Bounds` (moved up and left to stay on the screen,
  // never past its top-left corner); it stays while the mouse is inside screen rectangle `Hot`.
  void Show(const TRect& Bounds, const TRect& Hot, THintAnimationType Animation, TPaint Paint);
  void Hide();
  bool Visible() const;
  // Where the window is (screen), and the animation step shown last (the last step when done).
  TRect BoundsRect() const;
  int Step() const;

private:
  class TWidget;
  std::unique_ptr<TWidget> widget_;
};

// One step of an animation: the picture shown at `Step` (0 to kHintAnimationSteps) from the
// rendered hint and the screen under it, both of the same size: with hatFade each colour is
// (hint * step + screen * (16 - step)) / 16, with hatSlide the top rows show the bottom of the
// hint sliding down over the screen; the last step is the hint itself.
void BlendHintStep(const TBitmap& Hint, const TBitmap& Screen, THintAnimationType Animation, int Step, TBitmap& Out);
