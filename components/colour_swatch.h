// Colour swatches of the tool windows: a box filled with a colour that takes the keyboard focus
// (Tab reaches it; Space, F4 or Alt+Down act as a click). A click pops the form's colour
// menu up under the swatch, and the colour chosen there becomes the swatch's brush colour.
#pragma once

#include "platform/gui/control.h"
#include "platform/gui/graphics.h"

class TColorMenu;

class TColourSwatch : public TCustomControl {
  QM_CLASS(TColourSwatch, TCustomControl)
public:
  explicit TColourSwatch(TComponent* owner);
  TBrush* Brush() { return &brush_; }
  // The colour shown (the brush's colour), drawn again at once.
  void SetColour(TColor colour);

protected:
  void InitWidget() override;
  void Paint() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;

private:
  TBrush brush_;
};

// Pops `menu` up under `swatch` (a TColourSwatch); "Other" starts from the swatch's colour.
void PopupSwatchMenu(TColorMenu* menu, TObject* swatch);
// The swatch `menu` was last popped up under, or nullptr.
TColourSwatch* MenuSwatch(const TColorMenu* menu);
// Gives the menu's swatch the chosen colour (the menu's OnColorSelect).
void SwatchColourChosen(TColorMenu* menu, TColor color);
