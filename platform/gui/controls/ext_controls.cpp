/*
 * Implements panels, bevels, shapes, images, paint boxes, splitters and radio groups, and
 * registers their published properties with the class builder so they can be read and written by
 * name. Most setters store the value and call Invalidate, so the next Paint redraws from the
 * stored fields; TPanel setters that change its inset also call Realign. TImage keeps its bitmap
 * in a TPicture whose OnChange calls back into the image. TSplitter picks a sibling on mouse down
 * and resizes it on each move until mouse up. TRadioGroup rebuilds its Qt radio buttons whenever
 * its item list changes.
 */
#include "platform/gui/controls/ext_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "platform/gui/qt_bridge.h"

QM_CLASS_INFO(TPanel, TCustomControl, [](TClassBuilder<TPanel>& c) {
  // Each name list follows its enum's declaration order, so the name at position i matches enum
  // value i.
  c.Enum<TPanelBevel>("BevelOuter", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, &TPanel::BevelOuter, &TPanel::SetBevelOuter);
  c.Enum<TPanelBevel>("BevelInner", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, &TPanel::BevelInner, &TPanel::SetBevelInner);
  c.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth);
  c.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth);
  c.Enum<TAlignment>("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, &TPanel::Alignment, &TPanel::SetAlignment);
})

QM_CLASS_INFO(TBevel, TGraphicControl, [](TClassBuilder<TBevel>& c) {
  c.Enum<TBevelShape>("Shape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"},
                      &TBevel::Shape, &TBevel::SetShape);
  c.Enum<TBevelStyle>("Style", {"bsLowered", "bsRaised"}, &TBevel::Style, &TBevel::SetStyle);
})

QM_CLASS_INFO(TShape, TGraphicControl, [](TClassBuilder<TShape>& c) {
  c.Enum<TShapeType>("Shape", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
                     &TShape::Shape, &TShape::SetShape);
  c.Object("Pen", &TShape::Pen);
  c.Object("Brush", &TShape::Brush);
})

QM_CLASS_INFO(TPicture, TPersistent, [](TClassBuilder<TPicture>&) {})

QM_CLASS_INFO(TImage, TGraphicControl, [](TClassBuilder<TImage>& c) {
  c.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch);
  c.Boolean("Center", &TImage::Center, &TImage::SetCenter);
  c.Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional);
  c.Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent);
  c.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize);
})

QM_CLASS_INFO(TPaintBox, TGraphicControl, [](TClassBuilder<TPaintBox>& c) { c.Event("OnPaint", &TPaintBox::OnPaint); })

QM_CLASS_INFO(TSplitter, TGraphicControl, [](TClassBuilder<TSplitter>& c) {
  c.Integer("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize);
  c.Boolean("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled);
  c.Enum<TResizeStyle>("ResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"}, &TSplitter::ResizeStyle,
                       &TSplitter::SetResizeStyle);
  c.Event("OnCanResize", &TSplitter::OnCanResize);
  c.Event("OnMoved", &TSplitter::OnMoved);
})

QM_CLASS_INFO(TRadioGroup, TGroupBox, [](TClassBuilder<TRadioGroup>& c) {
  // Items is exposed as a plain string vector. It is read through LinesOfStrings and written back
  // with AssignStrings onto the same TStrings.
  c.Strings("Items", [](TRadioGroup& g) { return LinesOfStrings(*g.Items()); },
            [](TRadioGroup& g, const std::vector<std::string>& v) { AssignStrings(*g.Items(), v); });
  c.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex);
  c.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns);
})

// --- TPanel ---

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

// Bevel and border values feed the inset in AlignControls, so children are realigned as well as
// repainted.
void TPanel::SetBevelOuter(TPanelBevel v) {
  bevelOuter_ = v;
  Invalidate();
  Realign();
}
void TPanel::SetBevelInner(TPanelBevel v) {
  bevelInner_ = v;
  Invalidate();
  Realign();
}
void TPanel::SetBevelWidth(int v) {
  bevelWidth_ = v;
  Invalidate();
  Realign();
}
void TPanel::SetBorderWidth(int v) {
  borderWidth_ = v;
  Invalidate();
  Realign();
}
// Alignment only moves the caption, so a repaint is enough and no realign is done.
void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TPanel::AlignControls(TRect rect) {
  // Any bevel other than bvNone, bvSpace included, adds BevelWidth. Example: border 2, raised
  // outer, lowered inner, BevelWidth 1 gives inset 2+1+1 = 4, and each side of the children's area
  // shrinks by 4.
  int inset = borderWidth_ + (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
  rect.Left += inset;
  rect.Top += inset;
  rect.Right -= inset;
  rect.Bottom -= inset;
  TCustomControl::AlignControls(rect);
}

void TPanel::Paint() {
  TCanvas& c = *Canvas();
  TRect r = ClientRect();
  c.Brush()->SetColor(Color());
  c.FillRect(r);
  // Layers are drawn in the same order as the inset: outer bevel, then the border in the panel
  // colour, then the inner bevel.
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    bool lowered = b == bvLowered;
    // bvSpace takes up BevelWidth pixels in the panel's own colour, so it looks blank. Lowered
    // puts shadow on the first colour and highlight on the second; raised swaps them.
    if (b == bvSpace) Frame3D(c, r, Color(), Color(), bevelWidth_);
    else Frame3D(c, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, bevelWidth_);
  };
  bevel(bevelOuter_);
  Frame3D(c, r, Color(), Color(), borderWidth_);
  bevel(bevelInner_);
  if (!text_.empty()) {
    // Clear brush so the caption draws no background box over the panel.
    c.Brush()->SetStyle(bsClear);
    // The caption is drawn on one line, centred vertically. taLeftJustify falls through to
    // DT_LEFT.
    unsigned flags = DT_VCENTER | DT_SINGLELINE | (alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT);
    c.DrawText(text_, r, flags);
  }
}

// --- TBevel ---

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  Invalidate();
}
void TBevel::SetStyle(TBevelStyle s) {
  style_ = s;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& c = *Canvas();
  // Lowered draws shadow first and highlight second; raised swaps the two colours.
  TColor c1 = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  int w = Width(), h = Height();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c.Pen()->SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  TRect r = ClientRect();
  switch (shape_) {
    case bsBox: Frame3D(c, r, c1, c2, 1); break;
    // Two offset one-pixel frames give a groove or a ridge. The first runs from (1,1) to (w,h) in
    // c2, the second from (0,0) to (w-1,h-1) in c1, so c1 lies over the top-left and c2 shows
    // along the bottom-right.
    case bsFrame: {
      TRect outer = Rect(0, 0, w, h), inner = Rect(1, 1, w, h);
      Frame3D(c, inner, c2, c2, 1);
      outer.Right -= 1;
      outer.Bottom -= 1;
      Frame3D(c, outer, c1, c1, 1);
      break;
    }
    // Each line shape is two one-pixel lines side by side, c1 then c2. Bottom and right lines sit
    // at h-2/h-1 and w-2/w-1 so both stay inside the control.
    case bsTopLine: line(c1, 0, 0, w, 0); line(c2, 0, 1, w, 1); break;
    case bsBottomLine: line(c1, 0, h - 2, w, h - 2); line(c2, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(c1, 0, 0, 0, h); line(c2, 1, 0, 1, h); break;
    case bsRightLine: line(c1, w - 2, 0, w - 2, h); line(c2, w - 1, 0, w - 1, h); break;
    // A spacer only takes up room and draws nothing.
    case bsSpacer: break;
  }
}

// --- TShape ---

TShape::TShape(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::SetShape(TShapeType s) {
  shape_ = s;
  Invalidate();
}

void TShape::Paint() {
  TCanvas& c = *Canvas();
  c.Pen()->Assign(pen_);
  c.Brush()->Assign(brush_);
  int pw = pen_.Width();
  // Insets by half the pen width so a thick pen stays inside the control. Example: pen 4 on 65x65
  // gives x=y=2 and w=h=62, so the shape spans 2..64.
  int x = pw / 2, y = pw / 2, w = Width() - pw + 1, h = Height() - pw + 1;
  // Square variants use the shorter side and centre it on the other axis. Example: w=100, h=60
  // gives side 60 and moves x right by 20.
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    int side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare: c.Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    // The corner radius is a quarter of the shorter side.
    case stRoundSquare: c.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
    // stEllipse and stCircle both land here; a circle is an ellipse in the square computed above.
    default: c.Ellipse(x, y, x + w, y + h); break;
  }
}

// --- TPicture / TImage ---

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}
TPicture::~TPicture() = default;
int TPicture::Width() const { return bitmap_->Width(); }
int TPicture::Height() const { return bitmap_->Height(); }

void TPicture::LoadFromFile(const std::string& fileName) {
  bitmap_->LoadFromFile(fileName);
  // Every content change is reported through OnChange, which TImage uses to auto-size and repaint.
  if (OnChange) OnChange(this);
}

void TPicture::Assign(const TBitmap& bitmap) {
  bitmap_->Assign(bitmap);
  if (OnChange) OnChange(this);
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  // The picture is owned by picture_, so this callback capturing this cannot outlive the image.
  picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
  // An empty bitmap first gets the control's size so there is an area to draw on. Each call
  // schedules a repaint so drawing done through the returned canvas shows up.
  if (picture_->Bitmap()->Empty()) picture_->Bitmap()->SetSize(Width(), Height());
  Invalidate();
  return picture_->Bitmap()->Canvas();
}

void TImage::PictureChanged() {
  // AutoSize fits the control to the picture, keeping Left and Top; an empty bitmap leaves the
  // size alone.
  if (autoSize_ && !picture_->Bitmap()->Empty()) SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Invalidate();
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  center_ = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  proportional_ = v;
  Invalidate();
}
void TImage::SetTransparent(bool v) {
  transparent_ = v;
  // Transparency is passed on to the bitmap as well as stored here.
  picture_->Bitmap()->SetTransparent(v);
  Invalidate();
}
void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  // Goes through PictureChanged so turning AutoSize on fits the current picture at once.
  PictureChanged();
}

void TImage::Paint() {
  TBitmap& bmp = *picture_->Bitmap();
  if (bmp.Empty()) return;
  int w = bmp.Width(), h = bmp.Height();
  TRect r = Bounds(0, 0, w, h);
  // Stretch always scales. Proportional alone only shrinks a picture larger than the control and
  // never enlarges a smaller one: a 50x50 bitmap in a 100x100 control stays 50x50.
  if (stretch_ || (proportional_ && (w > Width() || h > Height()))) {
    // Keeps the aspect ratio. Example: 200x100 in 100x100 gives scale min(0.5, 1.0) = 0.5, so
    // 100x50, and with Center it is placed at (0,25). The w>0 and h>0 test keeps the division from
    // dividing by zero.
    if (proportional_ && w > 0 && h > 0) {
      double scale = std::min(double(Width()) / w, double(Height()) / h);
      w = int(w * scale);
      h = int(h * scale);
    } else {
      w = Width();
      h = Height();
    }
    r = Bounds(0, 0, w, h);
  }
  if (center_) r = Bounds((Width() - r.Width()) / 2, (Height() - r.Height()) / 2, r.Width(), r.Height());
  // Draws on the control's own canvas from the base class. TImage::Canvas would return the
  // bitmap's canvas and invalidate again.
  TGraphicControl::Canvas()->StretchDraw(r, bmp);
}

// --- TPaintBox ---

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  // Without an OnPaint handler nothing is drawn.
  if (OnPaint) OnPaint(this);
}

// --- TSplitter ---

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  // Defaults to a 3-pixel-wide bar aligned left.
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  UpdateCursor();
}

void TSplitter::Loaded() {
  TGraphicControl::Loaded();
  // The cursor depends on Align, which loading may set after the constructor ran; recomputing here
  // picks up the loaded value.
  UpdateCursor();
}

// Top and bottom splitters get the vertical-split cursor; every other Align gets the horizontal
// one.
void TSplitter::UpdateCursor() { SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit); }

void TSplitter::SetBeveled(bool v) {
  beveled_ = v;
  Invalidate();
}

void TSplitter::Paint() {
  TCanvas& c = *Canvas();
  TRect r = ClientRect();
  c.Brush()->SetColor(Color());
  c.FillRect(r);
  if (beveled_) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

TControl* TSplitter::FindControl() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  // The control touching the splitter's side that faces the aligned edge.
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    // Only visible siblings with the same Align qualify, and the first match in Controls order
    // wins. Example: a left-aligned splitter at Left 120 matches a left-aligned control with Left
    // 0 and Width 120.
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case alRight: if (c->Left() == Left() + Width()) return c; break;
      case alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  target_ = FindControl();
  if (!target_) return;
  bool horizontal = Align() == alLeft || Align() == alRight;
  TPoint screen = ClientToScreen({x, y});
  // Positions are kept in screen coordinates because the splitter itself moves as its target
  // resizes, which would shift client coordinates under the pointer.
  downPos_ = horizontal ? screen.X : screen.Y;
  startSize_ = horizontal ? target_->Width() : target_->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!target_ || !(shift & ssLeft)) return;
  bool horizontal = Align() == alLeft || Align() == alRight;
  TPoint screen = ClientToScreen({x, y});
  int delta = (horizontal ? screen.X : screen.Y) - downPos_;
  // For right and bottom the target lies on the far side, so moving toward it makes it larger.
  // Example: start size 200 on alRight, drag 30 pixels left, delta -30 becomes +30, size 230.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  // The size never goes below MinSize. OnCanResize may change it through its reference or veto the
  // step.
  int size = std::max(startSize_ + delta, minSize_);
  bool accept = true;
  if (OnCanResize) OnCanResize(this, size, accept);
  if (!accept) return;
  if (horizontal) target_->SetWidth(size);
  else target_->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  // OnMoved fires only after a press that found a target. Clearing target_ makes later moves
  // without a press do nothing.
  if (target_ && OnMoved) OnMoved(this);
  target_ = nullptr;
}

// --- TRadioGroup ---

TRadioGroup::TRadioGroup(TComponent* owner)
    : TGroupBox(owner), items_(std::make_unique<TControlItems>([this] {
        // On any item change, an index past the new end drops to -1, then every button is rebuilt.
        if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
        BuildButtons();
      })) {}

TRadioGroup::~TRadioGroup() { DestroyWidget(); }

QWidget* TRadioGroup::CreateWidget(QWidget* parent) {
  auto* box = static_cast<QGroupBox*>(TGroupBox::CreateWidget(parent));
  group_ = new QButtonGroup(box);
  group_->setExclusive(true);
  QObject::connect(group_, &QButtonGroup::idClicked, [this](int id) {
    // Button ids are item indices, set in BuildButtons. Clicking the already-checked item does
    // nothing; otherwise ItemIndex is updated before Click runs, so OnClick sees the new value.
    if (id == itemIndex_) return;
    GuardedCall([this, id] {
      itemIndex_ = id;
      Click();
    });
  });
  return box;
}

void TRadioGroup::InitWidget() {
  TGroupBox::InitWidget();
  // Buttons can only be built once the widget and group exist; earlier BuildButtons calls return
  // at once.
  BuildButtons();
}

void TRadioGroup::BuildButtons() {
  QWidget* box = ExistingWidget();
  // Deletes every existing button and creates one per item, checking the one at ItemIndex.
  if (!box || !group_) return;
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < items_->Count(); ++i) {
    auto* b = new QRadioButton(ToQ((*items_)[i]), box);
    // Mouse events on a button do not reach the group box underneath.
    b->setAttribute(Qt::WA_NoMousePropagation);
    group_->addButton(b, i);
    b->setChecked(i == itemIndex_);
    b->show();
  }
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (!group_) return;
  auto buttons = group_->buttons();
  if (buttons.isEmpty()) return;
  // Fills column by column. Example: 5 items in 2 columns gives rows = 3, with items 0-2 in column
  // 0 and 3-4 in column 1. Cells share the area left after an 8-pixel left margin and 4 pixels at
  // the right and bottom.
  int cols = std::max(1, columns_);
  int rows = (int(buttons.size()) + cols - 1) / cols;
  // Below the title and the frame's top line, where the style puts the box's contents.
  const int title = QFontMetrics(ToQFont(*Font())).height();
  const int top = std::max(title + 2, ExistingWidget()->contentsRect().top()), left = 8;
  int colWidth = (Width() - left - 4) / cols;
  // Row height is at least 1 pixel even when the box is too short.
  int rowHeight = std::max((Height() - top - 4) / rows, 1);
  for (QAbstractButton* b : buttons) {
    int i = group_->id(b);
    b->setGeometry(left + (i / rows) * colWidth, top + (i % rows) * rowHeight, colWidth, rowHeight);
  }
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= items_->Count()) index = -1;
  itemIndex_ = index;
  if (!group_) return;
  // An exclusive group will not let its checked button be unchecked, so exclusivity is turned off
  // while every button is cleared. Out-of-range indices arrive here as -1.
  if (index < 0) {
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
  } else if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
  }
}

void TRadioGroup::SetColumns(int v) {
  // Columns stay within 1..16: 0 becomes 1 and 20 becomes 16.
  columns_ = std::clamp(v, 1, 16);
  ArrangeButtons();
}

void TRadioGroup::Resize() {
  // Buttons are laid out again against the new Width and Height.
  ArrangeButtons();
  TGroupBox::Resize();
}

void TRadioGroup::EnabledChanged() {
  // Each button's enabled state is set from the control's Enabled explicitly.
  TGroupBox::EnabledChanged();
  if (group_)
    for (QAbstractButton* b : group_->buttons()) b->setEnabled(Enabled());
}
