/*
 * Implements the controls placed on flat toolbars: a glyph button with an optional drop-down part,
 * a separator and an edit with a flat border. The button gets its glyph from one of three sources:
 * a bitmap set directly, a named toolbar glyph drawn lazily at the first Glyph() or Paint, or the
 * image of its action when neither is set. The separator accepts only a TFlatToolbar parent, and
 * changing its sizes makes the toolbar and its dock lay out again. The edit repaints its border
 * whenever focus or the mouse enters or leaves it, and sizes itself to its font.
 */
#include "components/toolbar_controls.h"

#include <algorithm>

#include "components/flat_dock.h"
#include "components/toolbar_glyphs.h"
#include "platform/exceptions.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/image_list.h"
#include "platform/gui/controls/menus.h"

// Each property here goes through its setter when loaded, so GlyphName is checked against the
// known names even when read from a layout.
QM_CLASS_INFO(TFlatToolbarButton, TGlyphButton, [](TClassBuilder<TFlatToolbarButton>& b) {
  using C = TFlatToolbarButton;
  b.Boolean("DropdownCombo", &C::DropdownCombo, &C::SetDropdownCombo)
      .Boolean("DropdownArrow", &C::DropdownArrow, &C::SetDropdownArrow)
      .Enum<TButtonDisplayMode>("DisplayMode", {"dmBoth", "dmGlyphOnly", "dmTextOnly"}, &C::DisplayMode,
                                &C::SetDisplayMode)
      .Boolean("Opaque", &C::Opaque, &C::SetOpaque)
      .Boolean("OldDisabledStyle", &C::OldDisabledStyle, &C::SetOldDisabledStyle)
      .Boolean("WordWrap", &C::WordWrap, &C::SetWordWrap)
      .String("GlyphName", &C::GlyphName, &C::SetGlyphName);
})

QM_CLASS_INFO(TFlatToolbarSep, TGraphicControl, [](TClassBuilder<TFlatToolbarSep>& b) {
  using C = TFlatToolbarSep;
  b.Integer("SizeHorz", &C::SizeHorz, &C::SetSizeHorz)
      .Integer("SizeVert", &C::SizeVert, &C::SetSizeVert)
      .Boolean("Blank", &C::Blank, &C::SetBlank);
})

QM_CLASS_INFO(TFlatEdit, TEdit, [](TClassBuilder<TFlatEdit>&) {})

// --- TFlatToolbarButton ------------------------------------------------------------------------

TFlatToolbarButton::TFlatToolbarButton(TComponent* owner) : TGlyphButton(owner) {
  SetBounds(0, 0, 23, 22);
  // A toolbar's buttons stand for menu commands, which the keyboard reaches through the menu;
  // a window whose toolbar is its only way lets Tab reach them.
  SetTabReach(false);
}

void TFlatToolbarButton::SetDropdownCombo(bool v) {
  if (v == dropdownCombo_) return;
  dropdownCombo_ = v;
  // The combo part adds kDropdownArrowWidth to the width and removing it takes the width back,
  // never below 1. A default 23-pixel button widens by that amount and narrows back to 23.
  SetWidth(v ? Width() + kDropdownArrowWidth : std::max(1, Width() - kDropdownArrowWidth));
}

void TFlatToolbarButton::SetDropdownArrow(bool v) {
  dropdownArrow_ = v;
  Invalidate();
}

void TFlatToolbarButton::SetDisplayMode(TButtonDisplayMode v) {
  displayMode_ = v;
  Invalidate();
}

void TFlatToolbarButton::SetOpaque(bool v) {
  opaque_ = v;
  Invalidate();
}

void TFlatToolbarButton::SetWordWrap(bool v) {
  wordWrap_ = v;
  Invalidate();
}

void TFlatToolbarButton::ActionChanged() {
  TGlyphButton::ActionChanged();
  auto* action = dynamic_cast<TAction*>(Action());
  TImageList* images = action && action->ActionList() ? action->ActionList()->Images() : nullptr;
  // The action's image is used only when it can be drawn and no other glyph exists: no pending
  // named glyph, an empty Glyph() and an index inside the image list.
  if (!images || glyphPending_ || !Glyph()->Empty() || action->ImageIndex() < 0 || action->ImageIndex() >= images->Count()) return;
  // The image on fuchsia, the colour a glyph shows through.
  TBitmap bitmap(images->Width(), images->Height());
  bitmap.Canvas()->Brush()->SetColor(clFuchsia);
  bitmap.Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
  images->Draw(bitmap.Canvas(), 0, 0, action->ImageIndex());
  // SetGlyph clears the pending flag, though none can be pending at this point.
  SetGlyph(bitmap);
}

// A glyph-only button shows no caption, so its accelerator does not click it.
bool TFlatToolbarButton::ClicksOnAccelerator() const { return displayMode_ != dmGlyphOnly; }

void TFlatToolbarButton::SetOldDisabledStyle(bool v) {
  TGlyphButton::ButtonGlyph().SetOldDisabledStyle(v);
  Invalidate();
}

void TFlatToolbarButton::SetGlyphName(const std::string& name) {
  const auto& names = ToolbarGlyphNames();
  // Unknown names throw, so glyphName_ always holds a name DrawToolbarGlyph knows.
  if (std::find(names.begin(), names.end(), name) == names.end())
    throw EInvalidOperation("No toolbar glyph is named '" + name + "'");
  glyphName_ = name;
  // Drawing waits until Glyph() or Paint needs the bitmap.
  glyphPending_ = true;
  Invalidate();
}

void TFlatToolbarButton::DrawNamedGlyph() {
  if (!glyphPending_) return;
  // The flag is cleared before drawing, so each name set is drawn once.
  glyphPending_ = false;
  TBitmap bitmap;
  DrawToolbarGlyph(glyphName_, bitmap);
  TGlyphButton::ButtonGlyph().SetGlyph(bitmap);
}

TBitmap* TFlatToolbarButton::Glyph() {
  DrawNamedGlyph();
  return TGlyphButton::Glyph();
}

void TFlatToolbarButton::SetGlyph(const TBitmap& bitmap) {
  // A bitmap set directly cancels a pending named glyph, which would otherwise replace it at the
  // next paint.
  glyphPending_ = false;
  TGlyphButton::SetGlyph(bitmap);
}

bool TFlatToolbarButton::InMenuPart(int x) const {
  if (!DropdownMenu()) return false;
  // Without the combo part the whole button opens the menu; with it, only x ≥ Width() -
  // kDropdownArrowWidth does.
  return !dropdownCombo_ || x >= Width() - kDropdownArrowWidth;
}

TRect TFlatToolbarButton::ButtonRect() const {
  TRect r = ClientRect();
  // With a combo menu the face excludes the arrow strip painted in Paint.
  if (dropdownCombo_ && DropdownMenu()) r.Right -= kDropdownArrowWidth;
  return r;
}

TPoint TFlatToolbarButton::MenuPoint(bool& alignRight) const {
  auto* self = const_cast<TFlatToolbarButton*>(this);
  alignRight = false;
  auto* bar = dynamic_cast<TFlatToolbar*>(Parent());
  TFlatDock* dock = bar ? bar->DockedTo() : nullptr;
  // On a right dock the point is the button's top-left with alignRight set. On a left dock it is
  // the top-right corner; otherwise it is the bottom-left.
  if (dock && dock->Position() == dpRight) {
    alignRight = true;
    return self->ClientToScreen(Point(0, 0));
  }
  if (dock && dock->Position() == dpLeft) return self->ClientToScreen(Point(Width(), 0));
  return self->ClientToScreen(Point(0, Height()));
}

void TFlatToolbarButton::Paint() {
  // Any pending named glyph is drawn before the base class paints it.
  DrawNamedGlyph();
  TGlyphButton::Paint();
  TCanvas* c = Canvas();
  if (dropdownCombo_ && DropdownMenu()) {
    TRect part = Rect(Width() - kDropdownArrowWidth, 0, Width(), Height());
    // The arrow strip gets its raised frame only while hot or when the button is not flat.
    if (MouseInControl() || !Flat()) Frame3D(*c, part, clBtnHighlight, clBtnShadow, 1);
  }
  if (DropdownMenu() && (dropdownArrow_ || dropdownCombo_)) {
    // Three rows 5, 3 and 1 pixels wide from y-1 down draw a downward triangle centred on x, set
    // one pixel further in for the combo strip.
    const int x = dropdownCombo_ ? Width() - 8 : Width() - 7, y = Height() / 2;
    c->Pen()->SetColor(ShowsEnabled() ? clBtnText : clBtnShadow);
    for (int k = 0; k < 3; ++k) {
      c->MoveTo(x - 2 + k, y - 1 + k);
      c->LineTo(x + 3 - k, y - 1 + k);
    }
  }
}

// --- TFlatToolbarSep ---------------------------------------------------------------------------

TFlatToolbarSep::TFlatToolbarSep(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 6, 22);
  SetMouseTransparent(true);  // a press on a separator is its toolbar's: it starts a drag
}

void TFlatToolbarSep::SetParent(TWinControl* parent) {
  // Any non-toolbar parent throws; a null parent is still allowed so the separator can be removed.
  if (parent && !dynamic_cast<TFlatToolbar*>(parent))
    throw EInvalidOperation("TFlatToolbarSep can only be placed on a TFlatToolbar");
  TGraphicControl::SetParent(parent);
}

void TFlatToolbarSep::Relayout() {
  if (auto* bar = dynamic_cast<TFlatToolbar*>(Parent())) {
    // The toolbar lays out its controls first and the dock then lays out its toolbars, since the
    // toolbar's own size may have changed.
    bar->ArrangeControls();
    if (bar->DockedTo()) bar->DockedTo()->ArrangeToolbars();
  }
}

void TFlatToolbarSep::SetSizeHorz(int v) {
  // Negative sizes become 0.
  sizeHorz_ = std::max(0, v);
  Relayout();
}

void TFlatToolbarSep::SetSizeVert(int v) {
  sizeVert_ = std::max(0, v);
  Relayout();
}

void TFlatToolbarSep::SetBlank(bool v) {
  blank_ = v;
  Invalidate();
}

void TFlatToolbarSep::Paint() {
  if (blank_) return;
  TCanvas* c = Canvas();
  auto* bar = dynamic_cast<TFlatToolbar*>(Parent());
  // A toolbar docked in a dtLeftRight dock gets a horizontal etched line; otherwise the line is
  // vertical. A shadow line sits next to a highlight line.
  const bool across = bar && bar->DockedTo() && bar->DockedTo()->DockType() == dtLeftRight;
  if (across) {
    const int y = Height() / 2 - 1;
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(0, y);
    c->LineTo(Width(), y);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(0, y + 1);
    c->LineTo(Width(), y + 1);
  } else {
    const int x = Width() / 2 - 1;
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(x, 0);
    c->LineTo(x, Height());
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(x + 1, 0);
    c->LineTo(x + 1, Height());
  }
}

// --- TFlatEdit ---------------------------------------------------------------------------------

TFlatEdit::TFlatEdit(TComponent* owner) : TEdit(owner) {
  SetHeight(19);
  // The three-pixel border matches the three frames PaintBorder draws and the 6 that FittingHeight
  // adds.
  SetOwnBorder(3);
}

bool TFlatEdit::InUse() const {
  if (Focused()) return true;
  if (!mouseIn_) return false;
  TCustomForm* form = ParentForm();
  // Hover shows the sunken border unless another flat edit is active and focused, so only one flat
  // edit looks active at a time. This edit cannot be that one, since Focused() was false.
  return !form || !dynamic_cast<TFlatEdit*>(form->ActiveControl()) || !form->ActiveControl()->Focused();
}

void TFlatEdit::WndProc(TMessage& message) {
  if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
    // Mouse entry and exit only update mouseIn_ and repaint; the message still reaches TEdit.
    mouseIn_ = message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
  TEdit::WndProc(message);
}

void TFlatEdit::DoEnter() {
  TEdit::DoEnter();
  Invalidate();
}

void TFlatEdit::DoExit() {
  TEdit::DoExit();
  Invalidate();
}

void TFlatEdit::PaintBorder(TCanvas& canvas) {
  TRect r = Rect(0, 0, Width(), Height());
  // Only the outer frame shows state, sunken while InUse; the two inner frames are fixed face and
  // window colours.
  if (InUse()) Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
  else Frame3D(canvas, r, clBtnFace, clBtnFace, 1);
  Frame3D(canvas, r, clBtnFace, clBtnFace, 1);
  Frame3D(canvas, r, clWindow, clWindow, 1);
}

int TFlatEdit::FittingHeight() const {
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(*Font());
  // "Wg" covers both ascent and descent, and 6 adds the three-pixel border above and below. A
  // 13-pixel text height gives 19, the constructor's height.
  return measure.Canvas()->TextHeight("Wg") + 6;
}

void TFlatEdit::Loaded() {
  TEdit::Loaded();
  // The fitting height is applied once loading ends, after the stored font is in place.
  SetHeight(FittingHeight());
}

void TFlatEdit::FontChanged() {
  TEdit::FontChanged();
  // Font changes during loading are skipped because Loaded applies the height once at the end.
  if (!(ComponentState() & csLoading)) SetHeight(FittingHeight());
}

void TFlatEdit::EnabledChanged() {
  TEdit::EnabledChanged();
  // A disabled edit takes the face colour and an enabled one the window colour.
  SetColor(Enabled() ? clWindow : clBtnFace);
}
