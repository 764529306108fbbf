/*
 * Builds the standard controls on Qt widgets: labels, buttons, speed buttons, check and radio
 * buttons, group boxes, single- and multi-line edits, combo and list boxes, and scroll bars. It
 * also registers the properties and events each class publishes. The controls keep their state in
 * their own fields. InitWidget pushes that state to a new widget, and setters push it again
 * whenever ExistingWidget returns one. Widget signals write back into those fields. Several
 * controls set syncing_ around their own widget changes so those are not taken as user actions.
 * Texts keep CR LF line ends; memo positions are converted at the widget boundary.
 */
#include "platform/gui/controls/std_controls.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QToolButton>

#include "platform/exceptions.h"
#include "platform/gui/graphics.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/qt_bridge.h"
#include "platform/locale.h"
#include "platform/text_file.h"

namespace {

// Our texts use CR LF line ends; Qt's editors use LF.
std::string FromQText(const QString& text) {
  // An LF becomes CR LF: "a\nb" gives "a\r\nb".
  std::string lf = FromQ(text), crlf;
  // The result is at least as long as the LF text.
  crlf.reserve(lf.size());
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

std::string ApplyCase(const std::string& s, TEditCharCase c) {
  // ecNormal hands the text back unchanged.
  return c == ecUpperCase ? AnsiUpperCase(s) : c == ecLowerCase ? AnsiLowerCase(s) : s;
}

// True while the component is being read in; setters use it to hold back events, clicks and
// sizing.
bool Loading(const TComponent* c) { return c->ComponentState() & csLoading; }

// A combo box that reports its drop-down opening and closing.
class TQtComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  // Either callback may be empty, and then nothing is called.
  std::function<void()> dropDown, closeUp;
  void showPopup() override {
    // Runs before the list opens, so a handler can still change the items it shows.
    if (dropDown) GuardedCall(dropDown);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // Runs only after the list has closed.
    QComboBox::hidePopup();
    if (closeUp) GuardedCall(closeUp);
  }
};

}  // namespace

void TControlItems::Changed() {
  // Tells the owning control only outside an update block, so edits inside one are not each pushed
  // to the widget; changed_ may be empty.
  TStringList::Changed();
  if (UpdateCount() == 0 && changed_) changed_();
}

QM_CLASS_INFO(TLabel, TGraphicControl, [](TClassBuilder<TLabel>& c) {
  c.Enum<TAlignment>("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, &TLabel::Alignment, &TLabel::SetAlignment);
  c.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
  c.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
  c.Enum<TTextLayout>("Layout", {"tlTop", "tlCenter", "tlBottom"}, &TLabel::Layout, &TLabel::SetLayout);
  c.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent);
  c.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar);
  c.Component<TWinControl>("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
})

QM_CLASS_INFO(TButton, TWinControl, [](TClassBuilder<TButton>& c) {
  c.Boolean("Default", &TButton::Default, &TButton::SetDefault);
  c.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel);
  c.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
})

QM_CLASS_INFO(TBitBtn, TButton, [](TClassBuilder<TBitBtn>& c) {
  c.Enum<TBitBtnKind>("Kind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"},
                      &TBitBtn::Kind, &TBitBtn::SetKind);
})

QM_CLASS_INFO(TSpeedButton, TGraphicControl, [](TClassBuilder<TSpeedButton>& c) {
  c.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown);
  c.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex);
  c.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp);
  c.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat);
})

QM_CLASS_INFO(TCheckBox, TWinControl, [](TClassBuilder<TCheckBox>& c) {
  c.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked);
  c.Enum<TCheckBoxState>("State", {"cbUnchecked", "cbChecked", "cbGrayed"}, &TCheckBox::State, &TCheckBox::SetState);
  c.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed);
  c.Enum<TLeftRight>("Alignment", {"taLeftJustify", "taRightJustify"}, &TCheckBox::Alignment, &TCheckBox::SetAlignment);
})

QM_CLASS_INFO(TRadioButton, TWinControl, [](TClassBuilder<TRadioButton>& c) {
  c.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
})

QM_CLASS_INFO(TGroupBox, TWinControl, [](TClassBuilder<TGroupBox>&) {})

QM_CLASS_INFO(TCustomEdit, TWinControl, [](TClassBuilder<TCustomEdit>& c) {
  c.Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
  c.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
  c.Event("OnChange", &TCustomEdit::OnChange);
})

QM_CLASS_INFO(TEdit, TCustomEdit, [](TClassBuilder<TEdit>& c) {
  // Stored as an integer property; the setter narrows it to a char.
  c.Integer("PasswordChar", &TEdit::PasswordChar, [](TEdit& e, int v) { e.SetPasswordChar(char(v)); });
  c.Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect);
  c.Enum<TEditCharCase>("CharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}, &TEdit::CharCase, &TEdit::SetCharCase);
})

QM_CLASS_INFO(TMemo, TCustomEdit, [](TClassBuilder<TMemo>& c) {
  // Lines are read and written as a whole through the memo's TStrings view.
  c.Strings("Lines", [](TMemo& m) { return LinesOfStrings(*m.Lines()); },
            [](TMemo& m, const std::vector<std::string>& v) { AssignStrings(*m.Lines(), v); });
  c.Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
  c.Enum<TScrollStyle>("ScrollBars", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, &TMemo::ScrollBars, &TMemo::SetScrollBars);
  c.Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns);
  c.Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs);
})

QM_CLASS_INFO(TComboBox, TWinControl, [](TClassBuilder<TComboBox>& c) {
  c.Strings("Items", [](TComboBox& b) { return LinesOfStrings(*b.Items()); },
            [](TComboBox& b, const std::vector<std::string>& v) { AssignStrings(*b.Items(), v); });
  c.Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex);
  c.Enum<TComboBoxStyle>("Style", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
                         &TComboBox::Style, &TComboBox::SetStyle);
  c.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted);
  c.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount);
  c.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength);
  c.Boolean("AutoComplete", &TComboBox::AutoComplete, &TComboBox::SetAutoComplete);
  c.Event("OnChange", &TComboBox::OnChange);
  c.Event("OnSelect", &TComboBox::OnSelect);
  c.Event("OnDropDown", &TComboBox::OnDropDown);
  c.Event("OnCloseUp", &TComboBox::OnCloseUp);
})

QM_CLASS_INFO(TListBox, TWinControl, [](TClassBuilder<TListBox>& c) {
  c.Strings("Items", [](TListBox& b) { return LinesOfStrings(*b.Items()); },
            [](TListBox& b, const std::vector<std::string>& v) { AssignStrings(*b.Items(), v); });
  c.Integer("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex);
  c.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect);
  c.Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect);
  c.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted);
  c.Enum<TListBoxStyle>("Style", {"lbStandard", "lbOwnerDrawFixed"}, &TListBox::Style, &TListBox::SetStyle);
  c.Integer("Columns", &TListBox::Columns, &TListBox::SetColumns);
  c.Event("OnDrawItem", &TListBox::OnDrawItem);
})

QM_CLASS_INFO(TScrollBar, TWinControl, [](TClassBuilder<TScrollBar>& c) {
  c.Enum<TScrollBarKind>("Kind", {"sbHorizontal", "sbVertical"}, &TScrollBar::Kind, &TScrollBar::SetKind);
  c.Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin);
  c.Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax);
  c.Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition);
  c.Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange);
  c.Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange);
  c.Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize);
  c.Event("OnChange", &TScrollBar::OnChange);
  c.Event("OnScroll", &TScrollBar::OnScroll);
})

// --- TLabel ---

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

// Plain text, so markup characters in a caption show as they are.
QWidget* TLabel::CreateWidget(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void TLabel::InitWidget() {
  TGraphicControl::InitWidget();
  // Once the widget exists, every label property is applied to it at once.
  ApplyLabel();
}

void TLabel::ApplyLabel() {
  auto* label = static_cast<QLabel*>(ExistingWidget());
  if (!label) return;
  Qt::Alignment h = alignment_ == taCenter ? Qt::AlignHCenter : alignment_ == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  Qt::Alignment v = layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  label->setAlignment(h | v);
  label->setWordWrap(wordWrap_);
  // Fills its own background only when opaque and not taking the parent's colour; otherwise the
  // parent shows through.
  label->setAutoFillBackground(!transparent_ && !ParentColor());
  // With a buddy, the accelerator in the text moves focus to the focus control's widget.
  QWidget* buddy = focusControl_ ? focusControl_->Widget() : nullptr;
  label->setBuddy(buddy);
  // Without a control to focus the accelerator mark is only hidden. A line end (CR, LF or
  // CR LF) starts a new line, as the window system's labels show it.
  label->setText(ToQText(showAccelChar_ && !buddy ? StripHotkey(text_) : text_));
  // Every change to the label's look may change its size.
  AdjustSize();
}

void TLabel::AdjustSize() {
  auto* label = static_cast<QLabel*>(ExistingWidget());
  // No sizing while loading, since Loaded applies everything again, nor when alClient sets the
  // size.
  if (!label || !autoSize_ || Loading(this) || Align() == alClient) return;
  if (wordWrap_) {
    // Wrapped text keeps its width and takes the height the text needs at that width.
    SetHeight(label->heightForWidth(Width()));
  } else {
    QSize hint = label->sizeHint();
    int left = Left();
    // Right-justified labels keep their right edge: Left 100, Width 50 and a hint width of 80 give
    // left 70.
    if (alignment_ == taRightJustify) left = Left() + Width() - hint.width();
    SetBounds(left, Top(), hint.width(), hint.height());
  }
}

void TLabel::TextChanged() { ApplyLabel(); }

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  ApplyLabel();  // the focus control and the size are known only now
}
void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  // A font change can only change the size; the rest of the label stays as it was.
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  ApplyLabel();
}
void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustSize();
}
void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  ApplyLabel();
}
void TLabel::SetLayout(TTextLayout v) {
  layout_ = v;
  ApplyLabel();
}
void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  ApplyLabel();
}
void TLabel::SetShowAccelChar(bool v) {
  showAccelChar_ = v;
  ApplyLabel();
}

void TLabel::SetFocusControl(TWinControl* c) {
  // The old control no longer tells this label when it is freed.
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = c;
  if (c) c->FreeNotification(this);
  // Without a widget, InitWidget applies the focus control later.
  if (WidgetCreated()) ApplyLabel();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // The focus control is going away, so the label drops its pointer to it.
  if (operation == TOperation::opRemove && component == focusControl_) {
    focusControl_ = nullptr;
    // The widget is left alone while the label is itself being destroyed.
    if (!(ComponentState() & csDestroying) && WidgetCreated()) static_cast<QLabel*>(ExistingWidget())->setBuddy(nullptr);
  }
}

// --- TButton ---

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

QWidget* TButton::CreateWidget(QWidget* parent) {
  auto* b = new QPushButton(parent);
  // Without this, Qt would make a focused button the default; here only the Default property
  // decides.
  b->setAutoDefault(false);
  b->setDefault(default_);
  // Each widget click runs Click, which passes on the modal result before the base click.
  QObject::connect(b, &QPushButton::clicked, [this] { GuardedCall([this] { Click(); }); });
  return b;
}

void TButton::TextChanged() {
  if (auto* b = static_cast<QPushButton*>(ExistingWidget())) b->setText(ToQ(text_));
}

void TButton::SetDefault(bool v) {
  default_ = v;
  if (auto* b = static_cast<QPushButton*>(ExistingWidget())) b->setDefault(v);
}

void TButton::Click() {
  // The parent form takes this button's ModalResult first, then the base click runs.
  if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

// --- TBitBtn ---

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  // Both tables are indexed by kind in the order bkCustom..bkAll, 11 entries each, as in the Kind
  // registration. The bkCustom entries are never read.
  static const char* const captions[] = {"", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  static const int results[] = {mrNone, mrOk, mrCancel, mrNone, mrYes, mrNo, mrNone, mrAbort, mrRetry, mrIgnore, mrAll};
  kind_ = kind;
  // A custom button keeps whatever caption and result it has.
  if (kind == bkCustom) return;
  SetCaption(captions[kind]);
  SetModalResult(results[kind]);
  // OK and Yes buttons become default, and Cancel and No buttons cancel.
  if (kind == bkOK || kind == bkYes) SetDefault(true);
  if (kind == bkCancel || kind == bkNo) SetCancel(true);
}

void TBitBtn::Click() {
  // A Close button closes its form (when nothing else handles the click).
  if (kind_ == bkClose && !OnClick && !Action()) {
    if (TCustomForm* form = ParentForm()) form->Close();
    return;
  }
  // With OnClick or an Action, a Close button clicks like any other.
  TButton::Click();
}

// --- TSpeedButton ---

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
  SetTabReach(true);  // Space presses it, as a button
}

// The speed button's widget: the plain face, and the control's own painting over it when it
// paints its content.
class TSpeedToolButton : public QToolButton {
public:
  TSpeedToolButton(TSpeedButton* button, QWidget* parent) : QToolButton(parent), button_(button) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    // Not painting content, the button draws as a plain tool button with its own text.
    if (!button_->PaintsContent()) {
      QToolButton::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The face is drawn without text or icon, and the control's Paint draws over it on a canvas
    // covering the whole button.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    TCanvas* canvas = button_->Canvas();
    canvas->Attach(&painter, Rect(0, 0, width(), height()));
    canvas->Font()->Assign(*button_->Font());
    canvas->Brush()->SetColor(button_->Color());
    GuardedCall([this] { button_->Paint(); });
    canvas->Detach();
  }

private:
  TSpeedButton* button_;
};

QWidget* TSpeedButton::CreateWidget(QWidget* parent) {
  auto* b = new TSpeedToolButton(this, parent);
  QObject::connect(b, &QToolButton::clicked, [this] { GuardedCall([this] { Click(); }); });
  return b;
}

void TSpeedButton::InitWidget() {
  TGraphicControl::InitWidget();
  auto* b = static_cast<QToolButton*>(ExistingWidget());
  // Flat buttons show their frame only under the mouse.
  b->setAutoRaise(flat_);
  // Only buttons in a group can stay down, so only they are checkable.
  b->setCheckable(groupIndex_ != 0);
  b->setChecked(down_);
}

void TSpeedButton::TextChanged() {
  if (auto* b = static_cast<QToolButton*>(ExistingWidget())) b->setText(ToQ(text_));
}

void TSpeedButton::SetDown(bool v) {
  // A button with group index 0 never stays down.
  if (groupIndex_ == 0) v = false;
  down_ = v;
  // Going down releases any other down speed button of the same parent and group. The recursive
  // SetDown(false) skips this loop, so it ends.
  if (v && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
          other && other != this && other->groupIndex_ == groupIndex_ && other->down_)
        other->SetDown(false);
  if (auto* b = static_cast<QToolButton*>(ExistingWidget())) b->setChecked(down_);
}

void TSpeedButton::SetGroupIndex(int v) {
  groupIndex_ = v;
  if (auto* b = static_cast<QToolButton*>(ExistingWidget())) b->setCheckable(v != 0);
}

void TSpeedButton::SetFlat(bool v) {
  flat_ = v;
  if (auto* b = static_cast<QToolButton*>(ExistingWidget())) b->setAutoRaise(v);
}

void TSpeedButton::Click() {
  // A click in a group pushes an up button down. A down button comes up only if AllowAllUp;
  // otherwise it stays down.
  if (groupIndex_ != 0) SetDown(down_ ? !allowAllUp_ : true);
  TGraphicControl::Click();
}

// --- TCheckBox ---

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

QWidget* TCheckBox::CreateWidget(QWidget* parent) {
  auto* b = new QCheckBox(parent);
  QObject::connect(b, &QCheckBox::stateChanged, [this](int st) {
    TCheckBoxState s = st == Qt::Checked ? cbChecked : st == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
    // SetState stores state_ before it sets the widget, so the signal its own change causes finds
    // no difference and does nothing.
    if (s != state_) GuardedCall([this, s] { SetState(s); });
  });
  return b;
}

void TCheckBox::InitWidget() {
  TWinControl::InitWidget();
  auto* b = static_cast<QCheckBox*>(ExistingWidget());
  b->setTristate(allowGrayed_);
  b->setCheckState(state_ == cbChecked ? Qt::Checked : state_ == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  // For taLeftSide the box lays out right to left, which puts the text on the box's left.
  b->setLayoutDirection(alignment_ == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
  if (auto* b = static_cast<QCheckBox*>(ExistingWidget())) b->setText(ToQ(text_));
}

void TCheckBox::SetState(TCheckBoxState s) {
  if (s == state_) return;
  state_ = s;
  if (auto* b = static_cast<QCheckBox*>(ExistingWidget()))
    b->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  // Click runs on every state change from user or code, except while loading.
  if (!Loading(this)) Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
  allowGrayed_ = v;
  if (auto* b = static_cast<QCheckBox*>(ExistingWidget())) b->setTristate(v);
}

void TCheckBox::SetAlignment(TLeftRight a) {
  alignment_ = a;
  if (auto* b = static_cast<QCheckBox*>(ExistingWidget()))
    b->setLayoutDirection(a == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

// --- TRadioButton ---

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 113, 17);
  SetTabStop(true);
}

QWidget* TRadioButton::CreateWidget(QWidget* parent) {
  auto* b = new QRadioButton(parent);
  QObject::connect(b, &QRadioButton::toggled, [this](bool on) {
    // The toggled signal for the button being unchecked finds checked_ already false and does
    // nothing.
    if (on != checked_) GuardedCall([this, on] { SetChecked(on); });
  });
  return b;
}

void TRadioButton::InitWidget() {
  TWinControl::InitWidget();
  static_cast<QRadioButton*>(ExistingWidget())->setChecked(checked_);
}

void TRadioButton::TextChanged() {
  if (auto* b = static_cast<QRadioButton*>(ExistingWidget())) b->setText(ToQ(text_));
}

void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // Checking one radio button unchecks every other radio button with the same parent.
  if (v && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this && other->checked_)
        other->SetChecked(false);
  // Qt does not let an auto-exclusive button that is checked be unchecked directly. Exclusivity is
  // turned off around the change and on again after.
  if (auto* b = static_cast<QRadioButton*>(ExistingWidget()); b && b->isChecked() != v) {
    b->setAutoExclusive(false);
    b->setChecked(v);
    b->setAutoExclusive(true);
  }
  // Click runs only when a button becomes checked, and not while loading.
  if (v && !Loading(this)) Click();
}

// --- TGroupBox ---

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

QWidget* TGroupBox::CreateWidget(QWidget* parent) { return new QGroupBox(parent); }

void TGroupBox::TextChanged() {
  if (auto* b = static_cast<QGroupBox*>(ExistingWidget())) b->setTitle(ToQ(text_));
}

void TGroupBox::AlignControls(TRect rect) {
  // Children go below the title and 2 pixels in from the edges: a font 16 pixels high gives a top
  // inset of 18.
  int title = QFontMetrics(ToQFont(*Font())).height();
  rect.Left += 2;
  rect.Right -= 2;
  rect.Top += title + 2;
  rect.Bottom -= 2;
  TWinControl::AlignControls(rect);
}

// --- TCustomEdit ---

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  TextChanged();
  // Text set by code counts as unmodified; the widget is updated before OnChange runs.
  modified_ = false;
  Change();
}

void TCustomEdit::TextEdited(const std::string& text) {
  text_ = text;
  // The editor has already changed, so only the fields are updated, and Modified is set.
  modified_ = true;
  Change();
}

void TCustomEdit::Change() {
  // OnChange is held back while loading.
  if (OnChange && !Loading(this)) OnChange(this);
}

void TCustomEdit::SetMaxLength(int v) {
  maxLength_ = v;
  MaxLengthChanged();
}

void TCustomEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  ReadOnlyChanged();
}

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_COPY: CopyToClipboard(); break;
    case WM_CUT: CutToClipboard(); break;
    case WM_PASTE: PasteFromClipboard(); break;
    case WM_CLEAR: ClearSelection(); break;
    // Result tells whether there was anything to undo before Undo ran.
    case WM_UNDO: m.Result = CanUndo(); Undo(); break;
    default: TWinControl::WndProc(m);
  }
}

// --- TEdit ---

// A line edit whose border its control draws.
class TBorderLineEdit : public QLineEdit {
public:
  TBorderLineEdit(TEdit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    // With no own border, the line edit's own frame is all that is drawn.
    if (edit_->ownBorder_ <= 0) return;
    QPainter painter(this);
    TCanvas canvas;
    canvas.Attach(&painter, Rect(0, 0, width(), height()));
    // PaintBorder draws over Qt's painting, on a canvas that covers the whole edit.
    GuardedCall([&] { edit_->PaintBorder(canvas); });
    canvas.Detach();
  }

private:
  TEdit* edit_;
};

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
  SetBounds(0, 0, 121, 21);
}

void TEdit::SetOwnBorder(int width) {
  ownBorder_ = width;
  if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) {
    // An own border turns off Qt's frame and insets the text by its width: width 2 gives margins
    // of 2 on every side.
    e->setFrame(width <= 0);
    e->setTextMargins(std::max(0, width), std::max(0, width), std::max(0, width), std::max(0, width));
    e->update();
  }
}

QWidget* TEdit::CreateWidget(QWidget* parent) {
  auto* e = new TBorderLineEdit(this, parent);
  QObject::connect(e, &QLineEdit::textChanged, [this, e](const QString& s) {
    // Changes this control makes to the editor itself are not edits.
    if (syncing_) return;
    GuardedCall([&] {
      std::string text = FromQ(s);
      std::string cased = ApplyCase(text, charCase_);
      // Typed text in the wrong case is rewritten in the editor. setText moves the cursor to the
      // end, so the cursor is put back.
      if (cased != text) {
        int pos = e->cursorPosition();
        syncing_ = true;
        e->setText(ToQ(cased));
        e->setCursorPosition(pos);
        syncing_ = false;
      }
      // The cased text is what the control stores and reports.
      TextEdited(cased);
    });
  });
  return e;
}

void TEdit::InitWidget() {
  TWinControl::InitWidget();
  MaxLengthChanged();
  ReadOnlyChanged();
  // Only the echo mode depends on the password char; which char it is does not change what is
  // shown.
  static_cast<QLineEdit*>(ExistingWidget())->setEchoMode(passwordChar_ ? QLineEdit::Password : QLineEdit::Normal);
  // A new widget gets the own border again.
  if (ownBorder_ > 0) SetOwnBorder(ownBorder_);
}

void TEdit::TextChanged() {
  if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) {
    syncing_ = true;
    e->setText(ToQ(text_));
    syncing_ = false;
  }
}

// Case is applied before the base compares, so "abc" under ecUpperCase is stored as "ABC".
void TEdit::SetText(const std::string& text) { TCustomEdit::SetText(ApplyCase(text, charCase_)); }

void TEdit::DoEnter() {
  if (autoSelect_) {
    if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) e->selectAll();
  }
  TWinControl::DoEnter();
}

void TEdit::MaxLengthChanged() {
  // A MaxLength of 0 or less gives the editor's limit of 32767.
  if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) e->setMaxLength(MaxLength() > 0 ? MaxLength() : 32767);
}

void TEdit::ReadOnlyChanged() {
  if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) e->setReadOnly(ReadOnly());
}

void TEdit::SetPasswordChar(char c) {
  passwordChar_ = c;
  if (auto* e = static_cast<QLineEdit*>(ExistingWidget())) e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetCharCase(TEditCharCase v) {
  charCase_ = v;
  // Rewrites the current text in the new case; an unchanged text does nothing.
  SetText(text_);
}

int TEdit::SelStart() {
  auto* e = static_cast<QLineEdit*>(Widget());
  // With a selection, its start; otherwise the cursor.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TEdit::SetSelStart(int v) { static_cast<QLineEdit*>(Widget())->setCursorPosition(v); }

int TEdit::SelLength() { return int(static_cast<QLineEdit*>(Widget())->selectedText().size()); }

void TEdit::SetSelLength(int v) {
  auto* e = static_cast<QLineEdit*>(Widget());
  // Selects v characters from SelStart; a negative v selects back from there.
  e->setSelection(SelStart(), v);
}

std::string TEdit::SelText() { return FromQ(static_cast<QLineEdit*>(Widget())->selectedText()); }

void TEdit::SetSelText(const std::string& text) { static_cast<QLineEdit*>(Widget())->insert(ToQ(text)); }

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }
void TEdit::CopyToClipboard() { static_cast<QLineEdit*>(Widget())->copy(); }
void TEdit::CutToClipboard() { static_cast<QLineEdit*>(Widget())->cut(); }
void TEdit::PasteFromClipboard() { static_cast<QLineEdit*>(Widget())->paste(); }
void TEdit::ClearSelection() { static_cast<QLineEdit*>(Widget())->del(); }
void TEdit::Undo() { static_cast<QLineEdit*>(Widget())->undo(); }
bool TEdit::CanUndo() { return static_cast<QLineEdit*>(Widget())->isUndoAvailable(); }

// --- TMemo ---

// The memo's lines, read from and written to its editor.
class TMemo::TMemoLines : public TStrings {
public:
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  // Holds no copy of its own: each call splits the memo's current text anew.
  std::string Get(int index) const override {
    auto lines = Split();
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    return lines[size_t(index)];
  }
  int GetCount() const override { return int(Split().size()); }
  void Put(int index, const std::string& s) override {
    auto lines = Split();
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    lines[size_t(index)] = s;
    // Each change writes the whole text back through SetText, which fires OnChange.
    Join(lines);
  }
  void Insert(int index, const std::string& s) override {
    auto lines = Split();
    if (index < 0 || index > int(lines.size())) IndexError(index);
    lines.insert(lines.begin() + index, s);
    Join(lines);
  }
  void Delete(int index) override {
    auto lines = Split();
    if (index < 0 || index >= int(lines.size())) IndexError(index);
    lines.erase(lines.begin() + index);
    Join(lines);
  }
  // Clearing leaves the memo with empty text.
  void Clear() override { memo_->SetText(""); }
  std::string GetTextStr() const override { return TStrings::GetTextStr(); }
  // Lines ended by LF or CR alone (a file written elsewhere) are kept with CR LF.
  void SetTextStr(const std::string& value) override { Join(SplitLines(value)); }

private:
  std::vector<std::string> Split() const { return SplitLines(memo_->GetText()); }
  void Join(const std::vector<std::string>& lines) {
    std::string text;
    // Lines are joined with CR LF and no final line end: {"a", "b"} gives "a\r\nb".
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    memo_->SetText(text);
  }
  TMemo* memo_;
};

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoLines>(this)) {
  SetBounds(0, 0, 185, 89);
}

// The widget goes first, while lines_ still exists; its textChanged handler refers to this memo.
TMemo::~TMemo() { DestroyWidget(); }

TStrings* TMemo::Lines() { return lines_.get(); }

QWidget* TMemo::CreateWidget(QWidget* parent) {
  auto* e = new QPlainTextEdit(parent);
  QObject::connect(e, &QPlainTextEdit::textChanged, [this, e] {
    if (syncing_) return;
    // The editor's LF text is stored with CR LF line ends.
    GuardedCall([&] { TextEdited(FromQText(e->toPlainText())); });
  });
  return e;
}

void TMemo::InitWidget() {
  TWinControl::InitWidget();
  ReadOnlyChanged();
  auto* e = static_cast<QPlainTextEdit*>(ExistingWidget());
  e->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Tab moves focus unless WantTabs is set.
  e->setTabChangesFocus(!wantTabs_);
  SetScrollBars(scrollBars_);
}

void TMemo::TextChanged() {
  if (auto* e = static_cast<QPlainTextEdit*>(ExistingWidget())) {
    syncing_ = true;
    e->setPlainText(ToQText(text_));
    syncing_ = false;
  }
}

void TMemo::ReadOnlyChanged() {
  if (auto* e = static_cast<QPlainTextEdit*>(ExistingWidget())) e->setReadOnly(ReadOnly());
}

void TMemo::SetWordWrap(bool v) {
  wordWrap_ = v;
  if (auto* e = static_cast<QPlainTextEdit*>(ExistingWidget()))
    e->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle v) {
  scrollBars_ = v;
  if (auto* e = static_cast<QPlainTextEdit*>(ExistingWidget())) {
    bool h = v == ssHorizontal || v == ssBoth, vert = v == ssVertical || v == ssBoth;
    // A bar is always on or always off, never shown only when needed.
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

void TMemo::SetWantTabs(bool v) {
  wantTabs_ = v;
  if (auto* e = static_cast<QPlainTextEdit*>(ExistingWidget())) e->setTabChangesFocus(!v);
}

bool TMemo::WantsKey(uint16_t key) const {
  // Keys the memo keeps for itself instead of giving them to the form.
  return (key == VK_RETURN && wantReturns_) || (key == VK_TAB && wantTabs_);
}

namespace {

// Character positions in the editor count a line end as one; ours count CR LF as two.
int ToOurPos(const std::string& text, int qtPos) {
  // Example: in "a\r\nb", editor position 2 is before b. 'a' adds 1, CR LF adds 2, so ours is 3.
  int pos = 0;
  for (size_t i = 0; i < text.size() && qtPos > 0; ++i, --qtPos) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i, ++pos;
    ++pos;
  }
  return pos;
}

int ToQtPos(const std::string& text, int ourPos) {
  // Example: in "a\r\nb", our position 3 gives 2. Our position 2, between CR and LF, also gives 2:
  // after the line end.
  int pos = 0;
  for (size_t i = 0; i < text.size() && int(i) < ourPos; ++i, ++pos)
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  return pos;
}

}  // namespace

int TMemo::SelStart() {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  // Positions are converted against text_, so they follow the editor only while text_ holds its
  // text.
  return ToOurPos(text_, e->textCursor().selectionStart());
}

void TMemo::SetSelStart(int v) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  QTextCursor c = e->textCursor();
  c.setPosition(ToQtPos(text_, v));
  e->setTextCursor(c);
}

int TMemo::SelLength() {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  QTextCursor c = e->textCursor();
  // A selected line end counts as two characters here.
  return ToOurPos(text_, c.selectionEnd()) - ToOurPos(text_, c.selectionStart());
}

void TMemo::SetSelLength(int v) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  QTextCursor c = e->textCursor();
  int start = ToOurPos(text_, c.selectionStart());
  // The anchor goes to the start and the cursor moves with KeepAnchor, keeping the start and
  // setting the length.
  c.setPosition(ToQtPos(text_, start));
  c.setPosition(ToQtPos(text_, start + v), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

std::string TMemo::SelText() {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  QString s = e->textCursor().selectedText();
  // Qt separates paragraphs in a selection with U+2029; it becomes LF here and then CR LF.
  s.replace(QChar::ParagraphSeparator, '\n');
  return FromQText(s);
}

void TMemo::SetSelText(const std::string& text) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  // The inserted text then comes back through textChanged into text_.
  e->textCursor().insertText(ToQText(text));
}

void TMemo::SelectAll() { static_cast<QPlainTextEdit*>(Widget())->selectAll(); }
void TMemo::CopyToClipboard() { static_cast<QPlainTextEdit*>(Widget())->copy(); }
void TMemo::CutToClipboard() { static_cast<QPlainTextEdit*>(Widget())->cut(); }
void TMemo::PasteFromClipboard() { static_cast<QPlainTextEdit*>(Widget())->paste(); }
void TMemo::ClearSelection() { static_cast<QPlainTextEdit*>(Widget())->textCursor().removeSelectedText(); }
void TMemo::Undo() { static_cast<QPlainTextEdit*>(Widget())->undo(); }
bool TMemo::CanUndo() { return static_cast<QPlainTextEdit*>(Widget())->document()->isUndoAvailable(); }

// --- TComboBox ---

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TControlItems>([this] { SyncItems(); })) {
  // Any change to the items rebuilds the widget's list through SyncItems.
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TComboBox::~TComboBox() { DestroyWidget(); }

QWidget* TComboBox::CreateWidget(QWidget* parent) {
  auto* b = new TQtComboBox(parent);
  b->dropDown = [this] {
    if (OnDropDown) OnDropDown(this);
  };
  b->closeUp = [this] {
    if (OnCloseUp) OnCloseUp(this);
  };
  // Pressing Enter in the edit does not add the typed text as a new item.
  b->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(b, &QComboBox::currentIndexChanged, [this](int i) {
    // The index follows the widget only for changes this control did not make.
    if (!syncing_) itemIndex_ = i;
  });
  // activated comes only from the user picking an item: the index is set, then OnChange and
  // OnSelect run.
  QObject::connect(b, &QComboBox::activated, [this](int i) {
    GuardedCall([this, i] {
      itemIndex_ = i;
      Change();
      if (OnSelect) OnSelect(this);
    });
  });
  return b;
}

void TComboBox::InitWidget() {
  TWinControl::InitWidget();
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  b->setMaxVisibleItems(dropDownCount_);
  if (style_ == csDropDown || style_ == csSimple) {
    // A new box takes its edit directly: setEditable would first build the drop-down list (for
    // the look of a list-only box), which an editable box makes when it first drops down.
    auto* edit = new QLineEdit(b);
    // The new edit takes the box's palette.
    edit->setPalette(b->palette());
    // setLineEdit may change the widget's current index; syncing_ keeps itemIndex_ as it is.
    syncing_ = true;
    b->setLineEdit(edit);
    syncing_ = false;
    AttachEdit();
  }
  // Items are filled after the edit exists, and then the stored text is put into the edit.
  SyncItems();
  if (b->isEditable()) b->setEditText(ToQ(text_));
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  style_ = s;
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  if (!b) return;
  bool editable = s == csDropDown || s == csSimple;
  // Only a change between an editable style and a list-only style touches the widget.
  if (b->isEditable() == editable) return;
  syncing_ = true;
  b->setEditable(editable);
  syncing_ = false;
  // A new line edit has to be wired up again.
  AttachEdit();
}

void TComboBox::AttachEdit() {
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  if (QLineEdit* edit = b->lineEdit()) {
    AdoptInnerWidget(edit);
    if (maxLength_ > 0) edit->setMaxLength(maxLength_);
    // The box makes its own completer when it gets an edit; it is removed here when AutoComplete
    // is off.
    if (!autoComplete_) b->setCompleter(nullptr);
    // textEdited comes only from typing, not from setEditText, so only the user's text reaches
    // OnChange.
    QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& t) {
      GuardedCall([&] {
        text_ = FromQ(t);
        Change();
      });
    });
  }
}

void TComboBox::SyncItems() {
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  // An index beyond the new item count becomes -1, even with no widget.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  if (!b) return;
  // Kept so a typed text can be put back after clear() empties the edit.
  QString text = b->currentText();
  syncing_ = true;
  b->clear();
  QStringList list;
  for (int i = 0; i < items_->Count(); ++i) list << ToQ((*items_)[i]);
  b->addItems(list);
  b->setCurrentIndex(itemIndex_);
  // With no item chosen, an editable box gets back the text it showed before the rebuild.
  if (b->isEditable() && itemIndex_ < 0) b->setEditText(text);
  syncing_ = false;
}

int TComboBox::ItemIndex() const {
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  // Once the user types over the chosen item's text, the box reports -1 but keeps the stored
  // index.
  if (b && b->isEditable() && itemIndex_ >= 0 && b->currentText() != b->itemText(itemIndex_)) return -1;
  return itemIndex_;
}

void TComboBox::SetItemIndex(int index) {
  // An index out of range becomes -1, with no error.
  if (index < -1 || index >= items_->Count()) index = -1;
  itemIndex_ = index;
  // A valid index copies its item into the text; -1 leaves the text as it was.
  if (index >= 0) text_ = (*items_)[index];
  if (auto* b = static_cast<QComboBox*>(ExistingWidget())) {
    syncing_ = true;
    b->setCurrentIndex(index);
    // -1 in an editable box also empties the edit.
    if (index < 0 && b->isEditable()) b->setEditText(QString());
    syncing_ = false;
  }
}

std::string TComboBox::GetText() const {
  // With a widget, the text it shows. Without one, a list-only box gives its chosen item, or empty
  // for none; other styles give the stored text.
  if (auto* b = static_cast<QComboBox*>(ExistingWidget())) return FromQ(b->currentText());
  return style_ == csDropDownList ? (itemIndex_ >= 0 ? (*items_)[itemIndex_] : std::string()) : text_;
}

void TComboBox::SetText(const std::string& text) {
  text_ = text;
  int found = items_->IndexOf(text);
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  // A list-only box always selects what IndexOf found, -1 included. Other styles select an item
  // only when its text equals the text exactly.
  if (style_ == csDropDownList || (found >= 0 && items_->Strings(found) == text)) {
    SetItemIndex(found);
  } else {
    // Free text: no item is chosen and the text goes into the edit.
    itemIndex_ = -1;
    if (b) {
      syncing_ = true;
      b->setCurrentIndex(-1);
      b->setEditText(ToQ(text));
      syncing_ = false;
    }
  }
}

void TComboBox::Change() {
  if (OnChange && !Loading(this)) OnChange(this);
}

void TComboBox::SetAutoComplete(bool v) {
  autoComplete_ = v;
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  // Nothing to do without an edit, or when a completer's presence already matches v.
  if (!b || !b->lineEdit() || v == (b->completer() != nullptr)) return;
  QCompleter* completer = nullptr;
  if (v) {
    // As the box makes its own: inline, case ignored.
    completer = new QCompleter(b->model(), b);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
  }
  b->setCompleter(completer);
}

void TComboBox::SetDropDownCount(int v) {
  dropDownCount_ = v;
  if (auto* b = static_cast<QComboBox*>(ExistingWidget())) b->setMaxVisibleItems(v);
}

void TComboBox::SetMaxLength(int v) {
  maxLength_ = v;
  // The field keeps v as given; the editor gets 32767 for 0 or less.
  if (auto* b = static_cast<QComboBox*>(ExistingWidget()); b && b->lineEdit()) b->lineEdit()->setMaxLength(v > 0 ? v : 32767);
}

bool TComboBox::DroppedDown() const {
  auto* b = static_cast<QComboBox*>(ExistingWidget());
  // Dropped down while the popup list is visible.
  return b && b->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool v) {
  auto* b = static_cast<QComboBox*>(Widget());
  // These go through TQtComboBox's overrides, so OnDropDown and OnCloseUp also fire for calls from
  // code.
  if (v) b->showPopup();
  else b->hidePopup();
}

int TComboBox::SelStart() {
  auto* b = static_cast<QComboBox*>(Widget());
  // A list-only box has no edit, so its selection always starts at 0.
  if (!b->lineEdit()) return 0;
  QLineEdit* e = b->lineEdit();
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TComboBox::SetSelStart(int v) {
  if (QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit()) e->setCursorPosition(v);
}

int TComboBox::SelLength() {
  QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit();
  return e ? int(e->selectedText().size()) : 0;
}

void TComboBox::SetSelLength(int v) {
  if (QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit()) e->setSelection(SelStart(), v);
}

void TComboBox::SelectAll() {
  if (QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit()) e->selectAll();
}

void TComboBox::Clear() {
  items_->Clear();
  // The cleared items reach SyncItems first, and then the text is emptied.
  SetText("");
}

// --- TListBox ---

namespace {

// Hands the painting of an owner-drawn list's entries to the list's OnDrawItem.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
  OwnerDrawDelegate(TListBox* box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Entries are painted the default way unless the style is owner-draw and OnDrawItem is set.
    if (box_->Style() != lbOwnerDrawFixed || !box_->OnDrawItem) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Qt's item state is turned into odSelected, odFocused and odDisabled flags.
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    const QRect& r = option.rect;
    const TRect rect = Bounds(r.x(), r.y(), r.width(), r.height());
    // The painter's state is saved around the handler, which may change pens, brushes and fonts.
    painter->save();
    box_->Canvas()->Attach(painter, rect);
    box_->DrawItem(index.row(), rect, state);
    box_->Canvas()->Detach();
    painter->restore();
  }

private:
  TListBox* box_;
};

}  // namespace

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner),
      items_(std::make_unique<TControlItems>([this] { SyncItems(); })),
      canvas_(std::make_unique<TCanvas>()) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

void TListBox::SetStyle(TListBoxStyle v) {
  style_ = v;
  // A repaint is enough: the delegate checks the style for each entry it paints.
  if (QWidget* w = ExistingWidget()) w->update();
}

void TListBox::SetColumns(int v) {
  // Negative column counts become 0, meaning a single column.
  columns_ = std::max(0, v);
  ApplyColumns();
}

void TListBox::ApplyColumns() {
  auto* l = static_cast<QListWidget*>(ExistingWidget());
  if (!l) return;
  // Entries flow top to bottom and wrap into the next column when columns are on.
  l->setFlow(QListView::TopToBottom);
  l->setWrapping(columns_ > 0);
  if (columns_ > 0) {
    // The inner width split evenly: width 121, frame 1 and 2 columns give 119 / 2 = 59. It is
    // never below 1.
    const int width = std::max(1, (Width() - 2 * l->frameWidth()) / columns_);
    l->setGridSize(QSize(width, l->fontMetrics().height() + 2));
  } else {
    l->setGridSize(QSize());
  }
}

void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& canvas = *canvas_;
  canvas.Font()->Assign(*Font());
  const bool selected = state & odSelected;
  // Colours for selected or plain entries are set before the handler draws.
  canvas.Brush()->SetColor(selected ? clHighlight : Color());
  canvas.Font()->SetColor(selected ? clHighlightText : Font()->Color());
  if (OnDrawItem) OnDrawItem(this, index, rect, state);
}

TListBox::~TListBox() { DestroyWidget(); }

QWidget* TListBox::CreateWidget(QWidget* parent) {
  auto* l = new QListWidget(parent);
  QObject::connect(l, &QListWidget::currentRowChanged, [this](int row) {
    if (!syncing_) itemIndex_ = row;
  });
  QObject::connect(l, &QListWidget::itemSelectionChanged, [this, l] {
    if (syncing_) return;
    // The selection is rebuilt from the widget on every change.
    selected_.assign(size_t(items_->Count()), false);
    for (QListWidgetItem* item : l->selectedItems()) {
      int row = l->row(item);
      if (row >= 0 && row < int(selected_.size())) selected_[size_t(row)] = true;
    }
    // In single-select mode the index follows the selection; in multi-select it stays at the
    // current row.
    if (!multiSelect_) itemIndex_ = l->selectedItems().isEmpty() ? -1 : l->row(l->selectedItems().first());
    // Every selection change the widget reports runs Click, but not those this control makes.
    GuardedCall([this] { Click(); });
  });
  return l;
}

void TListBox::InitWidget() {
  TWinControl::InitWidget();
  // Each new widget gets a delegate, with the widget as its parent.
  static_cast<QListWidget*>(ExistingWidget())->setItemDelegate(new OwnerDrawDelegate(this, ExistingWidget()));
  // Columns and selection mode come before the items, so the stored selection is restored under
  // the right mode.
  ApplyColumns();
  ApplySelectionMode();
  SyncItems();
}

void TListBox::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // Space chooses the entry that has the choice already: it never moves to the next one, as
  // the widget's search by typed letters would.
  if (key == VK_SPACE && !multiSelect_ && !(shift & (ssShift | ssCtrl | ssAlt))) key = 0;
}

void TListBox::ApplySelectionMode() {
  // Single, extended (ranges with Shift and Ctrl) or multi (each click toggles an entry).
  if (auto* l = static_cast<QListWidget*>(ExistingWidget()))
    l->setSelectionMode(!multiSelect_ ? QAbstractItemView::SingleSelection
                        : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::MultiSelection);
}

void TListBox::SyncItems() {
  // The flags follow positions, not texts: new positions start unselected, and inserting an item
  // shifts the selection.
  selected_.resize(size_t(items_->Count()), false);
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  auto* l = static_cast<QListWidget*>(ExistingWidget());
  if (!l) return;
  syncing_ = true;
  // The list is rebuilt in full and then the stored selection is put back.
  l->clear();
  QStringList list;
  for (int i = 0; i < items_->Count(); ++i) list << ToQ((*items_)[i]);
  l->addItems(list);
  for (size_t i = 0; i < selected_.size(); ++i)
    if (selected_[i]) l->item(int(i))->setSelected(true);
  if (itemIndex_ >= 0) {
    // In multi-select mode the current row moves without changing the selection; otherwise that
    // row alone is selected.
    l->setCurrentRow(itemIndex_, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  }
  syncing_ = false;
}

int TListBox::ItemIndex() const { return itemIndex_; }

void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_->Count()) index = -1;
  itemIndex_ = index;
  if (!multiSelect_) {
    // In single-select mode the selection is exactly the index.
    selected_.assign(size_t(items_->Count()), false);
    if (index >= 0) selected_[size_t(index)] = true;
  }
  if (auto* l = static_cast<QListWidget*>(ExistingWidget())) {
    syncing_ = true;
    if (index < 0) {
      if (!multiSelect_) l->clearSelection();
      l->setCurrentRow(-1);
    } else {
      l->setCurrentRow(index, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = false;
  }
}

void TListBox::SetMultiSelect(bool v) {
  multiSelect_ = v;
  ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool v) {
  extendedSelect_ = v;
  ApplySelectionMode();
}

bool TListBox::Selected(int index) const {
  // An index out of range throws.
  if (index < 0 || index >= items_->Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return index < int(selected_.size()) && selected_[size_t(index)];
}

void TListBox::SetSelected(int index, bool v) {
  if (index < 0 || index >= items_->Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  if (!multiSelect_) {
    // In single-select mode, selecting makes the entry the index. Deselecting clears the index
    // only if it was that entry.
    SetItemIndex(v ? index : (itemIndex_ == index ? -1 : itemIndex_));
    return;
  }
  selected_.resize(size_t(items_->Count()), false);
  selected_[size_t(index)] = v;
  if (auto* l = static_cast<QListWidget*>(ExistingWidget())) {
    syncing_ = true;
    l->item(index)->setSelected(v);
    syncing_ = false;
  }
}

int TListBox::SelCount() const {
  // -1 in single-select mode.
  if (!multiSelect_) return -1;
  int n = 0;
  for (bool s : selected_) n += s;
  return n;
}

int TListBox::TopIndex() const {
  auto* l = static_cast<QListWidget*>(ExistingWidget());
  if (!l) return 0;
  // The entry at viewport point (2, 2) is the first visible one; an empty list gives 0.
  QListWidgetItem* item = l->itemAt(2, 2);
  return item ? l->row(item) : 0;
}

void TListBox::SetTopIndex(int index) {
  auto* l = static_cast<QListWidget*>(Widget());
  // An index with no item is ignored.
  if (QListWidgetItem* item = l->item(index)) l->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemHeight() const {
  auto* l = static_cast<QListWidget*>(ExistingWidget());
  // Taken from the first row when there are items, otherwise the font height plus 2.
  if (l && l->count() > 0) return l->sizeHintForRow(0);
  return QFontMetrics(ToQFont(*Font())).height() + 2;
}

int TListBox::ItemAtPos(TPoint p, bool existing) const {
  auto* l = static_cast<QListWidget*>(const_cast<TListBox*>(this)->Widget());
  // Points come in widget coordinates and are mapped into the viewport.
  QPoint vp = l->viewport()->mapFrom(l, QPoint(p.X, p.Y));
  QListWidgetItem* item = l->itemAt(vp);
  if (item) return l->row(item);
  // Off any entry: -1 if existing is set, otherwise the item count.
  return existing ? -1 : l->count();
}

TRect TListBox::ItemRect(int index) const {
  auto* l = static_cast<QListWidget*>(const_cast<TListBox*>(this)->Widget());
  QListWidgetItem* item = l->item(index);
  if (!item) return {};
  QRect r = l->visualItemRect(item);
  // Mapped back to widget coordinates, the same ones ItemAtPos takes.
  r.moveTopLeft(l->viewport()->mapTo(l, r.topLeft()));
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

// --- TScrollBar ---

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 16);
  SetTabStop(true);
}

QWidget* TScrollBar::CreateWidget(QWidget* parent) {
  auto* s = new QScrollBar(parent);
  QObject::connect(s, &QScrollBar::valueChanged, [this](int v) {
    // Ignores the bar's own changes and values that are already stored.
    if (syncing_ || v == position_) return;
    GuardedCall([this, v] {
      position_ = v;
      if (OnChange) OnChange(this);
    });
  });
  QObject::connect(s, &QScrollBar::actionTriggered, [this, s](int action) {
    if (!OnScroll) return;
    // Actions not listed are reported as scPosition.
    TScrollCode code = scPosition;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
      case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
      case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
      case QAbstractSlider::SliderToMinimum: code = scTop; break;
      case QAbstractSlider::SliderToMaximum: code = scBottom; break;
      case QAbstractSlider::SliderMove: code = scTrack; break;
      default: break;
    }
    int pos = s->sliderPosition();
    GuardedCall([&] { OnScroll(this, code, pos); });
    // If OnScroll leaves a different pos, the slider moves there.
    if (pos != s->sliderPosition()) s->setSliderPosition(pos);
  });
  return s;
}

void TScrollBar::InitWidget() {
  TWinControl::InitWidget();
  Apply();
}

void TScrollBar::Apply() {
  auto* s = static_cast<QScrollBar*>(ExistingWidget());
  if (!s) return;
  syncing_ = true;
  s->setOrientation(kind_ == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // The top value leaves room for the page: min 0, max 100 and page 10 give 0..91. With no page,
  // the top is max.
  s->setRange(min_, std::max(min_, max_ - std::max(pageSize_ - 1, 0)));
  s->setSingleStep(smallChange_);
  // The page step is PageSize when set, otherwise LargeChange.
  s->setPageStep(pageSize_ > 0 ? pageSize_ : largeChange_);
  // Qt clamps the value to this range; position_ itself is not changed.
  s->setValue(position_);
  syncing_ = false;
}

void TScrollBar::SetKind(TScrollBarKind k) {
  if (k == kind_) return;
  kind_ = k;
  // Swapping width and height turns the bar on its side: 121 by 16 becomes 16 by 121.
  SetBounds(Left(), Top(), Height(), Width());
  Apply();
}

void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) throw EInvalidOperation("Scroll bar property out of range");
  // Position is clamped to min..max; 150 with max 100 becomes 100.
  position = std::clamp(position, min, max);
  bool changed = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  Apply();
  // OnChange runs only when the position actually changes, and never while loading.
  if (changed && OnChange && !Loading(this)) OnChange(this);
}

void TScrollBar::SetSmallChange(int v) {
  smallChange_ = v;
  Apply();
}
void TScrollBar::SetLargeChange(int v) {
  largeChange_ = v;
  Apply();
}
void TScrollBar::SetPageSize(int v) {
  // A new page size also changes the top value Apply gives the bar.
  pageSize_ = v;
  Apply();
}
