/*
 * Implements the three spin controls and registers their stored properties. TExSpinEdit keeps its
 * number only as text, read back with SpinTextToValue and format_, and written through SetValue,
 * which clamps. It owns one button child, rebuilt by MakeButton, whose clicks call UpClick or
 * DownClick and so Step. TExSpinButton drives auto-repeat with its own timer, and TExUpDown
 * reports each press as a step away from 0. entryValue_ holds the last value written or the value
 * found on entry, and CheckText restores or clamps against it when the user leaves the edit or
 * presses Enter.
 */
#include "components/spin_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/exceptions.h"
#include "platform/gui/controls/edit_layout.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/graphics.h"
#include "platform/gui/desktop/keyboard_layouts.h"
#include "platform/gui/locale_format.h"
#include "platform/gui/timer.h"
#include "platform/number_text.h"
#include "platform/scope_exit.h"

namespace {

// Numbers of layouts and stored properties: text with "." whatever the locale.
double NumberProp(const std::string& text) {
  auto v = ParseFloat(text);
  // Parsing is locale-free, so a layout written with "." reads the same everywhere; any text
  // ParseFloat rejects throws instead of storing a default.
  if (!v) throw EConvertError("'" + text + "' is not a valid floating point value");
  return *v;
}

constexpr int kUpDownWidth = 15;

}  // namespace

QM_CLASS_INFO(TExUpDown, TUpDown, [](TClassBuilder<TExUpDown>&) {})

QM_CLASS_INFO(TExSpinButton, TCustomControl, [](TClassBuilder<TExSpinButton>& b) {
  b.Component<TWinControl>("FocusControl", &TExSpinButton::FocusControl, &TExSpinButton::SetFocusControl)
      .Event("OnTopClick", &TExSpinButton::OnTopClick)
      .Event("OnBottomClick", &TExSpinButton::OnBottomClick);
})

QM_CLASS_INFO(TExSpinEdit, TEdit, [](TClassBuilder<TExSpinEdit>& b) {
  using C = TExSpinEdit;
  // The numeric properties are stored as text through FormatFloat and NumberProp, not as floats.
  // Loading Value therefore goes through SetValue and is clamped by whatever limits have already
  // been loaded.
  b.String("Value", [](C& c) { return FormatFloat(c.Value()); }, [](C& c, const std::string& t) { c.SetValue(NumberProp(t)); })
      .Enum<TValueType>("ValueType", {"vtInteger", "vtFloat", "vtHex"}, &C::ValueType, &C::SetValueType)
      .String("Increment", [](C& c) { return FormatFloat(c.Increment()); },
              [](C& c, const std::string& t) { c.SetIncrement(NumberProp(t)); })
      .String("MinValue", [](C& c) { return FormatFloat(c.MinValue()); },
              [](C& c, const std::string& t) { c.SetMinValue(NumberProp(t)); })
      .String("MaxValue", [](C& c) { return FormatFloat(c.MaxValue()); },
              [](C& c, const std::string& t) { c.SetMaxValue(NumberProp(t)); })
      .Integer("Decimal", &C::Decimal, &C::SetDecimal)
      .Boolean("ArrowKeys", &C::ArrowKeys, &C::SetArrowKeys)
      .Enum<TSpinButtonKind>("ButtonKind", {"bkStandard", "bkDiagonal"}, &C::ButtonKind, &C::SetButtonKind)
      .Enum<TAlignment>("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, &C::Alignment, &C::SetAlignment)
      .Boolean("EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled)
      .Event("OnTopClick", &C::OnTopClick)
      .Event("OnBottomClick", &C::OnBottomClick);
})

// --- TExUpDown ---------------------------------------------------------------------------------

TExUpDown::TExUpDown(TComponent* owner) : TUpDown(owner) {
  // Min -1 and Max 1 around position 0 let a press move the position either way. The click handler
  // sets it back to 0, so every press arrives as btNext or btPrev.
  SetOrientation(udVertical);
  SetMin(-1);
  SetMax(1);
  SetPosition(0);
}

// The width argument is ignored: the control always takes kUpDownWidth, whatever its parent asks
// for.
void TExUpDown::SetBounds(int left, int top, int, int height) {
  TUpDown::SetBounds(left, top, kUpDownWidth, height);
}

// --- TExSpinButton -----------------------------------------------------------------------------

TExSpinButton::TExSpinButton(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 20, 20);
  // The timer is owned by this control and starts disabled. MouseDown arms it and RepeatTick
  // re-arms it.
  repeat_ = new TTimer(this);
  repeat_->SetEnabled(false);
  repeat_->OnTimer = [this](TObject*) { RepeatTick(); };
}

// Unregistering the free notification keeps the focus control from later notifying a destroyed
// button.
TExSpinButton::~TExSpinButton() { SetFocusControl(nullptr); }

void TExSpinButton::SetFocusControl(TWinControl* control) {
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = control;
  // The free notification lets Notification clear focusControl_ when that control is destroyed
  // first, so the pointer never outlives it.
  if (focusControl_) focusControl_->FreeNotification(this);
}

void TExSpinButton::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

// Reports 0 while not repeating, otherwise 400 before the first repeat and 100 after it.
unsigned TExSpinButton::RepeatInterval() const { return repeat_->Enabled() ? repeat_->Interval() : 0; }

void TExSpinButton::ClickHalf(TSpinButtonState half) {
  const TNotifyEvent& event = half == sbTopDown ? OnTopClick : OnBottomClick;
  if (event) event(this);
}

void TExSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // The edit takes the focus before the click, so its handlers and later keys work on a focused
  // edit. A control with no tab stop keeps the focus where it was.
  if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus()) focusControl_->SetFocus();
  down_ = HalfAt(y);
  Invalidate();
  ClickHalf(down_);
  // down_ can be cleared during ClickHalf by MouseUp or EnabledChanged; repeat then never starts.
  if (down_ == sbNotDown) return;  // the click handler let go (a dialog, the control hidden)
  repeat_->SetInterval(400);
  repeat_->SetEnabled(true);
}

void TExSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // Releasing any button stops repeating, even a press that began off this control.
  repeat_->SetEnabled(false);
  if (down_ != sbNotDown) {
    down_ = sbNotDown;
    Invalidate();
  }
}

void TExSpinButton::RepeatTick() {
  if (down_ == sbNotDown || !Enabled()) {
    repeat_->SetEnabled(false);
    return;
  }
  // The first tick finds the 400 ms delay and switches it to 100 ms; later ticks leave the
  // interval alone.
  if (repeat_->Interval() != 100) repeat_->SetInterval(100);
  // The handler may run a modal dialog: the timer waits for it instead of clicking again.
  repeat_->SetEnabled(false);
  const TSpinButtonState half = down_;
  ClickHalf(half);
  // Repeat resumes only if the same half is still held after the handler returns; a release or
  // disabling during the handler ends it.
  if (down_ == half) repeat_->SetEnabled(true);
}

void TExSpinButton::EnabledChanged() {
  TCustomControl::EnabledChanged();
  // Disabling mid-press drops the pressed look and the repeat at once, since no MouseUp may
  // follow.
  if (!Enabled()) {
    down_ = sbNotDown;
    repeat_->SetEnabled(false);
  }
  Invalidate();
}

void TExSpinButton::Paint() {
  TCanvas* c = Canvas();
  const int w = Width(), h = Height(), mid = h / 2;
  auto half = [&](int top, int bottom, bool pressed, bool up) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, top, w, bottom));
    c->Pen()->SetColor(pressed ? clBtnShadow : clBtnHighlight);
    c->MoveTo(0, bottom - 1);
    c->LineTo(0, top);
    c->LineTo(w - 1, top);
    c->Pen()->SetColor(pressed ? clBtnHighlight : clBtnShadow);
    c->LineTo(w - 1, bottom - 1);
    c->LineTo(0, bottom - 1);
    // The arrow: a small triangle in the middle of the half.
    const int cx = w / 2 + (pressed ? 1 : 0), cy = (top + bottom) / 2 + (pressed ? 1 : 0);
    // The arrow height is a quarter of the smaller side, at least 2. For a 20×20 button each half
    // is 20×10, so size = max(2, 10/4) = 2.
    const int size = std::max(2, std::min(w, bottom - top) / 4);
    c->Pen()->SetColor(Enabled() ? clBtnText : clGrayText);
    for (int k = 0; k < size; ++k) {
      // Rows widen by one pixel on each side per step, starting at the point: downward for the top
      // half, upward from the bottom for the bottom half. A pressed half shifts the arrow one
      // pixel right and down.
      const int y = up ? cy - size / 2 + k : cy + size / 2 - k;
      c->MoveTo(cx - k, y);
      c->LineTo(cx + k + 1, y);
    }
  };
  half(0, mid, down_ == sbTopDown, true);
  half(mid, h, down_ == sbBottomDown, false);
}

// --- TExSpinEdit -------------------------------------------------------------------------------

TExSpinEdit::TExSpinEdit(TComponent* owner) : TEdit(owner) {
  // The separator starts as the interface's; SetDecimalSeparator can change it later.
  format_.DecimalSeparator = InterfaceDecimalSeparator();
  SetText("0");
  MakeButton();
}

// Setting changing_ suppresses every Change event raised while the edit is being torn down.
TExSpinEdit::~TExSpinEdit() { changing_ = true; }

void TExSpinEdit::SetDecimalSeparator(char c) {
  // The value is read with the old separator before switching. Only floating text contains a
  // separator, so only it is rewritten.
  const double v = Value();
  format_.DecimalSeparator = c;
  if (format_.Type == vtFloat) SetValue(v);
}

// Text holding no number reads as minValue_, so Value is always a number for Step and the property
// getter.
double TExSpinEdit::Value() const { return SpinTextToValue(Text(), format_, minValue_); }

void TExSpinEdit::SetValue(double value) {
  // Every write also updates entryValue_, the value CheckText falls back to.
  entryValue_ = ClampSpinValue(value, minValue_, maxValue_);
  SetText(SpinValueToText(entryValue_, format_));
}

void TExSpinEdit::SetValueType(TValueType type) {
  if (type == format_.Type) return;
  const double v = Value();
  format_.Type = type;
  if (type != vtFloat) {
    // Integer and hex steps must be whole: an increment of 0.4 rounds to 0 and becomes 1, and 2.7
    // becomes 3.
    increment_ = std::nearbyint(increment_);
    if (increment_ == 0) increment_ = 1;
  }
  SetValue(v);
}

void TExSpinEdit::SetDecimal(int v) {
  if (v == format_.Decimal) return;
  const double value = Value();
  // Digits are limited to 0..18; the value is read before the change and written back in the new
  // format.
  format_.Decimal = std::clamp(v, 0, 18);
  SetValue(value);
}

void TExSpinEdit::SetAlignment(TAlignment a) {
  alignment_ = a;
  // Without a widget the alignment is only stored; InitWidget applies it.
  if (WidgetCreated()) SetEditAlignment(*this, a);
}

void TExSpinEdit::SetButtonKind(TSpinButtonKind kind) {
  if (kind == buttonKind_) return;
  buttonKind_ = kind;
  MakeButton();
}

void TExSpinEdit::MakeButton() {
  // The old button is destroyed first, so only one button child ever exists.
  delete button_;
  button_ = nullptr;
  if (buttonKind_ == bkStandard) {
    auto* updown = new TExUpDown(this);
    updown->OnClick = [this](TObject*, TUDBtnType type) {
      // Focus moves to the edit, as TExSpinButton does through FocusControl, so arrow keys and
      // typing follow a click.
      if (TabStop() && CanFocus()) SetFocus();
      if (type == btNext) UpClick();
      else DownClick();
      // Resetting the position to 0 keeps the next press inside Min..Max, so it clicks again
      // instead of hitting a limit.
      static_cast<TExUpDown*>(button_)->SetPosition(0);
    };
    button_ = updown;
  } else {
    auto* spin = new TExSpinButton(this);
    spin->SetFocusControl(this);
    spin->OnTopClick = [this](TObject*) { UpClick(); };
    spin->OnBottomClick = [this](TObject*) { DownClick(); };
    button_ = spin;
  }
  // A new button starts with the edit's enabled state; EnabledChanged keeps them in step after
  // that.
  button_->SetEnabled(Enabled());
  button_->SetParent(this);
  PlaceButton();
}

// kUpDownWidth is the width assumed while no button exists.
int TExSpinEdit::ButtonWidth() const { return button_ ? button_->Width() : kUpDownWidth; }

void TExSpinEdit::PlaceButton() {
  if (!button_) return;
  const int w = ClientWidth(), h = ClientHeight();
  // The standard pair is 15 pixels wide; the diagonal button is a square as tall as the client. A
  // 100×20 client puts the diagonal button at x=80, size 20×20.
  if (buttonKind_ == bkStandard) button_->SetBounds(w - kUpDownWidth, 0, kUpDownWidth, h);
  else button_->SetBounds(w - h, 0, h, h);
  // The right text margin leaves two pixels beyond the button, 22 in the example above, so typed
  // text never runs under it.
  if (WidgetCreated()) SetEditTextMargins(*this, 0, ButtonWidth() + 2);
}

void TExSpinEdit::InitWidget() {
  TEdit::InitWidget();
  // Alignment and margins are pushed to the new widget here because their setters skip this while
  // no widget exists.
  SetEditAlignment(*this, alignment_);
  PlaceButton();
}

void TExSpinEdit::Resize() {
  TEdit::Resize();
  PlaceButton();
}

void TExSpinEdit::EnabledChanged() {
  TEdit::EnabledChanged();
  if (button_) button_->SetEnabled(Enabled());
}

bool TExSpinEdit::IsValidChar(char key) {
  const std::string text = Text();
  int start = 0, length = 0;
  // Before the widget exists the selection is taken as empty at position 0.
  if (WidgetCreated()) {
    start = SelStart();
    length = SelLength();
  }
  return IsValidSpinChar(key, text, start, length, format_);
}

void TExSpinEdit::Step(double delta) {
  // A read-only edit beeps and changes nothing.
  if (ReadOnly()) {
    MessageBeep();
    return;
  }
  const std::string before = Text();
  {
    changing_ = true;
    // changing_ swallows any Change raised while SetValue writes the text, and ScopeExit clears it
    // even if SetValue throws.
    const ScopeExit changed([this] { changing_ = false; });
    SetValue(Value() + delta);
  }
  // A single Change follows, and only when the text really changed. Pressing Up at MaxValue
  // rewrites the same text and raises none.
  if (Text() != before) {
    SetModified(true);
    Change();
  }
}

void TExSpinEdit::UpClick() {
  Step(increment_);
  // OnTopClick fires after the step even when a limit left the value unchanged; a read-only edit
  // gets no event.
  if (!ReadOnly() && OnTopClick) OnTopClick(this);
}

void TExSpinEdit::DownClick() {
  Step(-increment_);
  if (!ReadOnly() && OnBottomClick) OnBottomClick(this);
}

void TExSpinEdit::Change() {
  // While changing_ is set, edits made by Step or the destructor do not reach TEdit's change
  // handling.
  if (!changing_) TEdit::Change();
}

void TExSpinEdit::CheckText() {
  // Parsing with a NaN fallback tells text holding no number apart from a real value. Such text
  // gets back entryValue_ when one is known.
  if (std::isnan(SpinTextToValue(Text(), format_, std::nan(""))) && !std::isnan(entryValue_)) {
    SetValue(entryValue_);
    return;
  }
  const double v = Value();
  const double clamped = ClampSpinValue(v, minValue_, maxValue_);
  // Text that holds no number, or another form of the number, is written again too.
  if (clamped != v || SpinTextToValue(Text(), format_, std::nan("")) != v) SetValue(clamped);
}

void TExSpinEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TEdit::KeyDown(key, shift);
  // Only Shift, Ctrl and Alt count, so a modified arrow keeps its usual caret movement.
  const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
  if (arrowKeys_ && mods == 0 && (key == VK_UP || key == VK_DOWN)) {
    if (key == VK_UP) UpClick();
    else DownClick();
    // Zeroing the key stops the edit from also moving the caret.
    key = 0;
  } else if (key == VK_RETURN) {
    // The default button reads the value: it gets the one within the limits.
    CheckText();
  } else if (!editorEnabled_ && ((mods == ssCtrl && (key == 'V' || key == 'X')) ||
                                 (mods == ssShift && (key == VK_INSERT || key == VK_DELETE)))) {
    // Ctrl+V, Ctrl+X, Shift+Insert and Shift+Delete are dropped while the editor is disabled,
    // alongside the clipboard overrides and WndProc.
    key = 0;
  }
}

void TExSpinEdit::KeyPress(char& key) {
  TEdit::KeyPress(key);
  // A key that is already zero was taken by a handler and is not checked.
  if (key && !IsValidChar(key)) {
    key = 0;
    MessageBeep();
  }
}

void TExSpinEdit::DoEnter() {
  // NaN records that the edit was entered without a number, so CheckText then falls back to
  // clamping.
  entryValue_ = SpinTextToValue(Text(), format_, std::nan(""));
  TEdit::DoEnter();
}

void TExSpinEdit::DoExit() {
  // The text is corrected before the base class runs exit handling, so those handlers see the
  // clamped value.
  CheckText();
  TEdit::DoExit();
}

void TExSpinEdit::CutToClipboard() {
  if (editorEnabled_) TEdit::CutToClipboard();
}

void TExSpinEdit::PasteFromClipboard() {
  if (editorEnabled_) TEdit::PasteFromClipboard();
}

void TExSpinEdit::WndProc(TMessage& message) {
  // Cut and paste sent as messages are dropped too, covering routes that bypass the overrides and
  // key checks.
  if (!editorEnabled_ && (message.Msg == WM_PASTE || message.Msg == WM_CUT)) return;
  TEdit::WndProc(message);
}
