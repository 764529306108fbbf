/*
 * Gives a combo box a flat platform frame that turns raised while the mouse is over it or it has
 * the focus. Each change of those two states, or of Flat, recomputes Raised and passes its
 * opposite to SetComboFlat, but only once the widget exists. InitWidget repeats this after the
 * widget is created, so a frame set earlier still takes effect.
 */
#include "components/flat_combo.h"

#include "platform/gui/controls/combo_style.h"

QM_CLASS_INFO(TCustomFlatComboBox, TComboBox, [](TClassBuilder<TCustomFlatComboBox>& b) {
  b.Boolean("Flat", &TCustomFlatComboBox::Flat, &TCustomFlatComboBox::SetFlat);
})

QM_CLASS_INFO(TFlatComboBox, TCustomFlatComboBox, [](TClassBuilder<TFlatComboBox>&) {})

TCustomFlatComboBox::TCustomFlatComboBox(TComponent* owner) : TComboBox(owner) {}

void TCustomFlatComboBox::SetFlat(bool v) {
  flat_ = v;
  UpdateFrame();
}

bool TCustomFlatComboBox::Raised() const { return !flat_ || mouseIn_ || focused_; }

void TCustomFlatComboBox::UpdateFrame() {
  if (WidgetCreated()) SetComboFlat(*this, !Raised());
}

void TCustomFlatComboBox::InitWidget() {
  TComboBox::InitWidget();
  UpdateFrame();
}

void TCustomFlatComboBox::WndProc(TMessage& message) {
  // Only these two messages change the mouse state; every message still reaches the base class.
  if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
    mouseIn_ = message.Msg == CM_MOUSEENTER;
    UpdateFrame();
  }
  TComboBox::WndProc(message);
}

void TCustomFlatComboBox::DoEnter() {
  focused_ = true;
  UpdateFrame();
  TComboBox::DoEnter();
}

void TCustomFlatComboBox::DoExit() {
  focused_ = false;
  UpdateFrame();
  TComboBox::DoExit();
}

void TCustomFlatComboBox::EnabledChanged() {
  // Disabled, the box takes its parent's colour; enabled again, its own comes back.
  if (!Enabled()) {
    // The own colour is saved just before the swap, so enabling brings back the colour the box
    // last had while enabled.
    enabledColor_ = Color();
    if (Parent()) SetColor(Parent()->Color());
  } else {
    SetColor(enabledColor_);
  }
  TComboBox::EnabledChanged();
}
