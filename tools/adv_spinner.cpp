/*
 * A composite spin control: a panel holding five flat speed buttons that it lays out side by side
 * and enables according to the current range. Button clicks, keys and typed characters all end in
 * Act or ChooseValue. These change range_ through SetPosition, whose Refresh clamps the range,
 * updates each button's enabled state and range, and sets the value caption. The value button
 * paints through the spinner's PaintValue, as text or as bar cells, and its popup lists the texts
 * that ValueText gives.
 */
#include "tools/adv_spinner.h"

#include <algorithm>

#include "platform/gui/graphics.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/timer.h"
#include "platform/locale.h"
#include "platform/string_list.h"

// Each published property is bound to its getter and setter, so reading or writing it by name goes
// through the same code as direct calls.
QM_CLASS_INFO(TAdvSpinner, TPanel, [](TClassBuilder<TAdvSpinner>& c) {
  using C = TAdvSpinner;
  c.Integer("Min", &C::Min, &C::SetMin)
      .Integer("Max", &C::Max, &C::SetMax)
      .Integer("Position", &C::Position, &C::SetPosition)
      .Strings("ValueList", [](C& s) { return s.ValueList(); },
               [](C& s, const std::vector<std::string>& v) { s.SetValueList(v); })
      .Boolean("Sorted", &C::Sorted, &C::SetSorted)
      .Boolean("ValueLoop", &C::ValueLoop, &C::SetValueLoop)
      .Integer("Break", &C::Break, &C::SetBreak)
      .Integer("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth)
      .Set<TSpinButtonSet>("VisibleButtons", {"sbFirst", "sbPrior", "sbValue", "sbNext", "sbLast"},
                           &C::VisibleButtons, &C::SetVisibleButtons)
      .Enum<TSpinValueStyle>("ValueStyle", {"vsPopup", "vsText", "vsScrollBar", "vsGauge", "vsVolumeGauge", "vsOwnerDraw"},
                             &C::ValueStyle, &C::SetValueStyle)
      .Enum<TAlignment>("ValueAlign", {"taLeftJustify", "taRightJustify", "taCenter"}, &C::ValueAlign, &C::SetValueAlign)
      .Color("BarColor", &C::BarColor, &C::SetBarColor)
      .Color("ThumbColor", &C::ThumbColor, &C::SetThumbColor)
      .Boolean("ShowModify", &C::ShowModify, &C::SetShowModify)
      .Color("ChangedColor", &C::ChangedColor, &C::SetChangedColor)
      .Boolean("AutoRun", &C::AutoRun, &C::SetAutoRun)
      .Boolean("DesignBorder", &C::DesignBorder, &C::SetDesignBorder)
      .Event("OnSpinClick", &C::OnSpinClick)
      .Event("OnSetValue", &C::OnSetValue)
      .Event("OnDraw", &C::OnDraw);
})

namespace {

constexpr int kMinHeight = 12;
constexpr unsigned kRepeatDelay = 400, kRepeatInterval = 100;
const char* const kGlyphs[] = {"|<", "<", "", ">", ">|"};

}  // namespace

// --- TAdvSpinButton ---

TAdvSpinButton::TAdvSpinButton(TAdvSpinner* spinner, TAdvSpinBtn kind)
    : TSpeedButton(spinner), spinner_(spinner), kind_(kind) {
  SetParent(spinner);
  SetFlat(true);
  SetTag(kind == sbValue ? -999 : kind);
  SetCaption(kGlyphs[kind]);
  timer_ = new TTimer(this);
  timer_->SetEnabled(false);
  // The first tick comes after kRepeatDelay set in MouseDown; each tick then shortens the interval
  // to kRepeatInterval and clicks again, so a held button keeps stepping.
  timer_->OnTimer = [this](TObject*) { RepeatTick(); };
  OnClick = [this](TObject*) { spinner_->Act(kind_); };
}

void TAdvSpinButton::SetRange(const TSpinRange& r) {
  range_ = r;
  // Only the bar styles draw the range, so only they need a repaint when it changes.
  if (kind_ == sbValue && spinner_->ValueStyle() >= vsScrollBar) Invalidate();
}

void TAdvSpinButton::SetRepeat(bool v) {
  repeat_ = v;
  if (!v) timer_->SetEnabled(false);
}

void TAdvSpinButton::SetTextAlign(TAlignment a) {
  align_ = a;
  Invalidate();
}

void TAdvSpinButton::RepeatTick() {
  timer_->SetInterval(kRepeatInterval);
  Click();
}

void TAdvSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A click focuses the spinner, because the keys and the focus rectangle belong to the panel
  // rather than the button.
  if (button == mbLeft && spinner_->CanFocus()) spinner_->SetFocus();
  TSpeedButton::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // In a bar style the value is chosen here from the press position, not by the click that
  // follows.
  if (kind_ == sbValue && spinner_->ValueStyle() >= vsScrollBar) spinner_->PressValueAt(x);
  if (repeat_) {
    timer_->SetInterval(kRepeatDelay);
    timer_->SetEnabled(true);
  }
}

void TAdvSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  timer_->SetEnabled(false);
  TSpeedButton::MouseUp(button, shift, x, y);
}

void TAdvSpinButton::Paint() { spinner_->PaintValue(this); }

// --- TAdvSpinner ---

TAdvSpinner::TAdvSpinner(TComponent* owner) : TPanel(owner) {
  SetBevelOuter(bvNone);
  SetTabStop(true);
  popup_ = new TPopupMenu(this);
  // Each button's index in buttons_ equals its kind, which Arrange, Refresh and the setters rely
  // on.
  for (int kind = sbFirst; kind <= sbLast; ++kind) buttons_[size_t(kind)] = new TAdvSpinButton(this, TAdvSpinBtn(kind));
  SetAutoRun(true);
  minValueWidth_ = buttonWidth_;
  TPanel::SetBounds(Left(), Top(), 24, kMinHeight);
  Arrange();
  Refresh();
}

TAdvSpinner::~TAdvSpinner() = default;

void TAdvSpinner::Loaded() {
  TPanel::Loaded();
  // Arrange does nothing while csLoading is set, so layout and button states are computed once
  // loading ends.
  Arrange();
  Refresh();
}

void TAdvSpinner::InitWidget() {
  TPanel::InitWidget();
  SetTabStop(TabStop());  // a new window takes the focus as the flag says
}

void TAdvSpinner::FontChanged() {
  TPanel::FontChanged();
  // Only the value button shows text, so only it follows the spinner's font; the check covers a
  // call made before the buttons exist.
  if (buttons_[sbValue]) buttons_[sbValue]->Font()->Assign(*Font());
}

void TAdvSpinner::SetMin(int v) {
  range_.Min = v;
  // Raising Min drags the position up with it; Refresh then applies FixRange to the whole range.
  range_.Position = std::max(range_.Position, v);
  Refresh();
}

void TAdvSpinner::SetMax(int v) {
  range_.Max = v;
  range_.Position = std::min(range_.Position, v);
  Refresh();
}

void TAdvSpinner::SetPosition(int v) {
  const int old = range_.Position;
  range_.Position = ClampPosition(range_, v);
  // The colour to restore is taken only while ChangedColor is not showing, so repeated changes
  // keep the original colour.
  if (Color() != changedColor_) restoreColor_ = Color();
  Refresh();
  // Only an actual change of position turns the panel to ChangedColor; a request clamped to the
  // old position does not.
  if (showModify_ && range_.Position != old) SetColor(changedColor_);
}

void TAdvSpinner::SetValueList(const std::vector<std::string>& v) {
  valueList_ = v;
  if (sorted_) SortValues();
  // The range becomes the list's indices: three values give Min 0, Max 2 and position 0, and an
  // empty list gives Max -1 before FixRange.
  range_.Max = int(valueList_.size()) - 1;
  range_.Min = range_.Position = 0;
  Refresh();
}

void TAdvSpinner::SetSorted(bool v) {
  sorted_ = v;
  if (!v) return;
  SortValues();
  Refresh();
}

void TAdvSpinner::SortValues() {
  TStringList list;
  for (const std::string& s : valueList_) list.Add(s);
  list.Sort();
  for (size_t i = 0; i < valueList_.size(); ++i) valueList_[i] = list.Strings(int(i));
}

void TAdvSpinner::SetValueStyle(TSpinValueStyle v) {
  style_ = v;
  buttons_[sbValue]->Invalidate();
}

void TAdvSpinner::SetValueAlign(TAlignment v) {
  valueAlign_ = v;
  buttons_[sbValue]->SetTextAlign(v);
}

void TAdvSpinner::SetBarColor(TColor v) {
  barColor_ = v;
  buttons_[sbValue]->Invalidate();
}

void TAdvSpinner::SetThumbColor(TColor v) {
  thumbColor_ = v;
  buttons_[sbValue]->Invalidate();
}

void TAdvSpinner::SetAutoRun(bool v) {
  autoRun_ = v;
  buttons_[sbPrior]->SetRepeat(v);
  buttons_[sbNext]->SetRepeat(v);
}

void TAdvSpinner::SetEnabled(bool enabled) {
  TPanel::SetEnabled(enabled);
  Refresh();
}

void TAdvSpinner::SetButtonWidth(int v) {
  buttonWidth_ = std::max(v, 1);
  Arrange();
}

void TAdvSpinner::SetVisibleButtons(TSpinButtonSet v) {
  visible_ = v;
  Arrange();
}

void TAdvSpinner::SetBounds(int left, int top, int width, int height) {
  TPanel::SetBounds(left, top, width, height);
  Arrange();
}

void TAdvSpinner::Arrange() {
  if (ComponentState() & csLoading) return;
  if (!buttons_[sbValue]) return;
  int others = 0;
  for (int kind = sbFirst; kind <= sbLast; ++kind)
    if (kind != sbValue && (visible_ & (1u << kind))) others += buttonWidth_;
  // The value button takes the remaining width but no less than minValueWidth_: a 100-wide spinner
  // with four other buttons 15 wide gives it 40.
  const int valueWidth = (visible_ & (1u << sbValue)) ? std::max(Width() - others, minValueWidth_) : 0;
  const int height = std::max(Height(), kMinHeight);
  int x = 0;
  for (int kind = sbFirst; kind <= sbLast; ++kind) {
    TSpeedButton* button = buttons_[size_t(kind)];
    const bool shown = (visible_ & (1u << kind)) != 0;
    const int w = kind == sbValue ? valueWidth : buttonWidth_;
    button->SetVisible(shown);
    // Hidden buttons are parked just past the right edge of the shown ones, and every width is at
    // least 1.
    button->SetBounds(shown ? x : others + valueWidth + 1, 0, std::max(w, 1), height);
    if (shown) x += w;
  }
  // The panel shrinks or grows to the sum of shown widths; the base SetBounds avoids running
  // Arrange again through the override.
  if (Width() != x || Height() != height) TPanel::SetBounds(Left(), Top(), std::max(x, 1), height);
}

void TAdvSpinner::Refresh() {
  FixRange(range_);
  if (!buttons_[sbValue]) return;
  const std::vector<bool> states = ButtonStates(range_);
  for (int kind = sbFirst; kind <= sbLast; ++kind) {
    TAdvSpinButton* button = buttons_[size_t(kind)];
    button->SetEnabled(Enabled() && states[size_t(kind)]);
    button->SetRange(range_);
  }
  buttons_[sbValue]->SetCaption(ValueText(range_.Position).Text);
}

void TAdvSpinner::PaintValue(TAdvSpinButton* button) {
  TCanvas* canvas = button->Canvas();
  const TRect area = Rect(0, 0, button->Width(), button->Height());
  if (style_ < vsScrollBar) {
    static const unsigned kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TRect text = Rect(area.Left + 2, area.Top, area.Right - 2, area.Bottom);
    canvas->Brush()->SetStyle(bsClear);
    if (!button->Enabled()) canvas->Font()->SetColor(clGrayText);
    canvas->DrawText(button->Caption(), text, kAlign[button->TextAlign()] | DT_VCENTER | DT_SINGLELINE);
    if (Focused()) canvas->DrawFocusRect(Rect(area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1));
    return;
  }
  // The pen and brush colours are saved and restored around the cells because each cell overwrites
  // them.
  const TColor pen = canvas->Pen()->Color(), brush = canvas->Brush()->Color();
  for (const TSpinBarCell& cell : SpinBarCells(button->Range(), style_, area.Width(), area.Height())) {
    const TRect r = Rect(cell.Left, cell.Top, cell.Right, cell.Bottom);
    if (style_ == vsOwnerDraw) {
      // In owner-draw style the control paints nothing itself, so without an OnDraw handler the
      // cells stay blank.
      if (OnDraw) OnDraw(this, canvas, cell.Position, r);
      continue;
    }
    const TColor colour = cell.Current ? thumbColor_ : barColor_;
    canvas->Pen()->SetColor(colour);
    canvas->Brush()->SetColor(colour);
    canvas->Rectangle(r);
  }
  canvas->Pen()->SetColor(pen);
  canvas->Brush()->SetColor(brush);
}

TSpinValueText TAdvSpinner::ValueText(int position) const {
  TSpinValueText value;
  if (OnSetValue) {
    value.Offered = true;
    // Offered starts true, so a handler that only sets the text offers the value; it may clear
    // Offered to withhold it.
    OnSetValue(const_cast<TAdvSpinner*>(this), position, value.Text, value.Offered);
  } else {
    value = ListValueText(position, valueList_);
  }
  // Blank or whitespace-only text is never offered, whatever the handler or list said.
  if (value.Text.find_first_not_of(" \t") == std::string::npos) value.Offered = false;
  return value;
}

std::vector<TSpinPopupItem> TAdvSpinner::PopupItems() const {
  return SpinPopupItems(range_, break_, [this](int p) { return ValueText(p); });
}

void TAdvSpinner::Act(TAdvSpinBtn button) {
  if (button == sbValue && style_ >= vsScrollBar) return;  // the press on a cell acted
  if (button == sbValue) {
    popup_->Items()->Clear();
    for (const TSpinPopupItem& entry : PopupItems()) {
      auto* item = new TMenuItem(popup_);
      item->SetCaption(entry.Text);
      item->SetRadioItem(true);
      item->SetGroupIndex(197);
      item->SetChecked(entry.Checked);
      item->SetDefault(entry.Checked);
      item->SetTag(entry.Position);
      if (entry.NewColumn) item->SetBreak(mbBarBreak);
      item->OnClick = [this](TObject* s) { ChooseValue(static_cast<TMenuItem*>(s)->Tag()); };
      popup_->Items()->Add(item);
    }
    const TPoint corner = ClientToScreen({0, Height()});
    popup_->Popup(corner.X, corner.Y);
    return;
  }
  SetPosition(StepPosition(range_, button, valueLoop_));
  // OnSpinClick fires after each step's SetPosition, whether or not the position moved.
  if (OnSpinClick) OnSpinClick(this, button);
}

void TAdvSpinner::ChooseValue(int position) {
  SetPosition(position);
  if (OnSpinClick) OnSpinClick(this, sbValue);
}

void TAdvSpinner::KeyDown(uint16_t& key, TShiftState shift) {
  TPanel::KeyDown(key, shift);
  // Only Shift, Ctrl and Alt count: Alt+Down opens the popup, and any other key with a modifier is
  // left to the panel.
  const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
  TAdvSpinBtn button;
  if (mods == ssAlt && key == VK_DOWN) button = sbValue;
  else if (mods != 0) return;
  else if (key == VK_UP || key == VK_RIGHT) button = sbNext;
  else if (key == VK_DOWN || key == VK_LEFT) button = sbPrior;
  else if (key == VK_HOME) button = sbFirst;
  else if (key == VK_END) button = sbLast;
  else if (key == VK_SPACE || key == VK_F1 + 3) button = sbValue;  // F4
  else return;
  key = 0;
  Act(button);
}

void TAdvSpinner::KeyPress(char& key) {
  TPanel::KeyPress(key);
  // Control characters and the space are ignored here; the space opens the popup in KeyDown.
  if (uint8_t(key) <= ' ') return;
  const int count = range_.Max - range_.Min + 1;
  for (int step = 1; step <= count; ++step) {
    // The search starts after the current position and wraps, ending on the current position
    // itself: with Min 0, Max 4 and position 3, it tries 4, 0, 1, 2, 3.
    const int position = range_.Min + (range_.Position - range_.Min + step) % count;
    const TSpinValueText value = ValueText(position);
    // The first letter is compared through the locale's upper case, so repeated presses of one
    // letter cycle through the values that start with it.
    if (value.Offered && !value.Text.empty() && AnsiUpperCase(value.Text.substr(0, 1)) == AnsiUpperCase(std::string(1, key))) {
      key = 0;
      ChooseValue(position);
      return;
    }
  }
}

void TAdvSpinner::DoEnter() {
  TPanel::DoEnter();
  buttons_[sbValue]->Invalidate();
}

void TAdvSpinner::DoExit() {
  TPanel::DoExit();
  buttons_[sbValue]->Invalidate();
}

void TAdvSpinner::PressValueAt(int x) { ChooseValue(PositionAtX(range_, x, buttons_[sbValue]->Width())); }
