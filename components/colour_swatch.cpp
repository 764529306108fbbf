/*
 * A focusable box painted in its brush's colour, tied to a TColorMenu by free helpers.
 * PopupSwatchMenu seeds the menu's colour dialog with the swatch's colour and pops the menu under
 * the swatch, which the menu then keeps as its PopupControl. SwatchColourChosen finds that swatch
 * again through MenuSwatch and gives it the colour picked.
 */
#include "components/colour_swatch.h"

#include "components/color_menu.h"
#include "platform/gui/forms/dialogs.h"

namespace {
constexpr uint16_t kF4 = VK_F1 + 3;
}

QM_CLASS_INFO(TColourSwatch, TCustomControl, [](TClassBuilder<TColourSwatch>& c) {
  c.Object("Brush", &TColourSwatch::Brush);
})

TColourSwatch::TColourSwatch(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 50, 18);
  SetTabStop(true);
}

void TColourSwatch::InitWidget() {
  TCustomControl::InitWidget();
  SetTabStop(TabStop());  // a painted window takes no focus unless told
}

void TColourSwatch::SetColour(TColor colour) {
  brush_.SetColor(colour);
  Invalidate();
}

void TColourSwatch::Paint() {
  TCanvas& c = *Canvas();
  c.Pen()->SetColor(clBlack);
  c.Brush()->Assign(brush_);
  c.Rectangle(0, 0, Width(), Height());
  if (Focused()) {
    // The focus mark sits inside the box, on a white ground so that it shows on any colour.
    c.Brush()->SetColor(clWhite);
    c.FrameRect(Rect(2, 2, Width() - 2, Height() - 2));
    c.DrawFocusRect(Rect(2, 2, Width() - 2, Height() - 2));
  }
}

void TColourSwatch::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Space or F4 without Ctrl or Alt, or Alt+Down, opens the menu as a click does.
  const bool opens = (!(shift & (ssCtrl | ssAlt)) && (key == VK_SPACE || key == kF4)) ||
                     ((shift & ssAlt) && key == VK_DOWN);
  if (!opens) return;
  // Zeroed so that the key goes no further once it has acted.
  key = 0;
  Click();
}

void TColourSwatch::DoEnter() {
  TCustomControl::DoEnter();
  // Repaints to draw or remove the focus mark.
  Invalidate();
}

void TColourSwatch::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

void PopupSwatchMenu(TColorMenu* menu, TObject* swatch) {
  auto* box = dynamic_cast<TColourSwatch*>(swatch);
  if (!menu || !box) return;
  menu->ColorDialog()->SetColor(box->Brush()->Color());
  menu->PopupUnder(box);
}

TColourSwatch* MenuSwatch(const TColorMenu* menu) {
  return menu ? dynamic_cast<TColourSwatch*>(menu->PopupControl()) : nullptr;
}

void SwatchColourChosen(TColorMenu* menu, TColor color) {
  if (TColourSwatch* box = MenuSwatch(menu)) box->SetColour(color);
}
