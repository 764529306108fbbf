/*
 * Keeps a tree of menu items under each menu's hidden root item and shows it through Qt objects
 * made only when first needed: an action per item, a QMenu per submenu, a QMenuBar for a main
 * menu. Each setter stores its value, then calls Changed, which refreshes the item's own action
 * and tells the owning menu; a main menu rebuilds its bar only for structural changes, while
 * submenus and popups rebuild their contents each time they open. A menu with column breaks is
 * shown as one grid widget that takes the menu's keys and mouse itself. With OwnerDraw, leaf items
 * are widgets that ask the menu to measure and paint them. Shortcuts are resolved by walking the
 * tree and clicking the first reachable match.
 */
#include "platform/gui/controls/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/graphics.h"
#include "platform/gui/controls/image_list.h"
#include "platform/gui/forms/mnemonics.h"
#include "platform/gui/qt_bridge.h"

// Binds each property name to its getter and setter; the ShortCut entry converts the stored int
// through TShortCut, since the setter takes that type.
QM_CLASS_INFO(TMenuItem, TComponent, [](TClassBuilder<TMenuItem>& c) {
  c.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  c.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  c.Integer("ShortCut", &TMenuItem::ShortCut, [](TMenuItem& m, int v) { m.SetShortCut(TShortCut(v)); });
  c.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
  c.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
  c.Boolean("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck);
  c.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
  c.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
  c.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
  c.Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault);
  c.Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex);
  c.Integer("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext);
  c.Component<TBasicAction>("Action", &TMenuItem::Action, &TMenuItem::SetAction);
  c.Event("OnClick", &TMenuItem::OnClick);
  c.Event("OnDrawItem", &TMenuItem::OnDrawItem);
  c.Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
})

namespace {

// Object name of the grid action made by MenuColumns, so BuildQtMenu can tell it apart from the
// items' own actions and delete only it.
constexpr const char* kColumnsName = "qm_menu_columns";

// True while the component's owner frees all its components (this one goes with them).
bool OwnerDestroying(const TComponent& component) {
  // A component with no owner is never counted as destroyed with it.
  return component.Owner() && (component.Owner()->ComponentState() & csDestroying);
}

// Closes the whole menu chain, as choosing a native item does, then runs the item.
void ChooseItem(TMenuItem* item) {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // The popups close before the item runs, so its handler finds no menu still open.
  GuardedCall([item] { item->Click(); });
}

// The grid of a menu with columns: its items' cells column by column, one of them current
// (the one under the mouse or the one the keys moved to). It takes the keys of the menu it sits
// in: the arrows move across rows and columns, Enter and Space choose, a letter chooses the
// item it names (or moves among several), Esc is left to the menu, which closes.
class TMenuGrid : public QWidget {
public:
  // Filtering the menu's events lets the grid see key presses before QMenu acts on them.
  explicit TMenuGrid(QMenu* menu) : menu_(menu) { menu->installEventFilter(this); }

  void AddColumn() { columns_.emplace_back(); }
  // AddColumn must come first: the cell goes into the last column. The view's Enter and Leave are
  // filtered so the mouse can move the current cell.
  void AddCell(TMenuItem* item, QWidget* view) {
    columns_.back().push_back({item, view});
    view->installEventFilter(this);
  }
  bool IsCurrent(const QWidget* view) const { return Current() && Current()->View == view; }

protected:
  // Returning true from a key press swallows it, so QMenu does not handle it as well; keys are
  // taken only while the grid is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter) {
      for (size_t c = 0; c < columns_.size(); ++c)
        for (size_t r = 0; r < columns_[c].size(); ++r)
          if (columns_[c][r].View == watched) SetCurrent(int(c), int(r));
    } else if (event->type() == QEvent::Leave && Current() && Current()->View == watched) {
      SetCurrent(-1, -1);
    } else if (event->type() == QEvent::KeyPress && watched == menu_ && isVisible()) {
      return Key(*static_cast<QKeyEvent*>(event));
    }
    return false;
  }

private:
  struct Cell {
    TMenuItem* Item;
    QWidget* View;
  };
  struct Place {
    int Column, Row;
  };

  // column_ -1 means no current cell; SetCurrent always sets column and row together.
  const Cell* Current() const { return column_ < 0 ? nullptr : &columns_[size_t(column_)][size_t(row_)]; }
  // Only enabled items are reached by keys, but the mouse can still make a disabled cell current.
  static bool Usable(const Cell& cell) { return cell.Item->Enabled(); }

  // Both the old and the new cell repaint: tool buttons show the pressed look through setDown, and
  // owner-drawn views ask IsCurrent while painting.
  void SetCurrent(int column, int row) {
    const Cell* old = Current();
    column_ = column;
    row_ = row;
    for (const Cell* cell : {old, Current()}) {
      if (!cell) continue;
      if (auto* button = qobject_cast<QToolButton*>(cell->View)) button->setDown(cell == Current());
      cell->View->update();
    }
  }

  // The usable cells in reading order: down each column, the columns left to right.
  std::vector<Place> Sequence() const {
    std::vector<Place> places;
    for (size_t c = 0; c < columns_.size(); ++c)
      for (size_t r = 0; r < columns_[c].size(); ++r)
        if (Usable(columns_[c][r])) places.push_back({int(c), int(r)});
    return places;
  }

  // The next usable cell along the sequence (step +1 or -1, wrapping); the first or last one
  // when none is current.
  void MoveAlong(int step) {
    const std::vector<Place> places = Sequence();
    if (places.empty()) return;
    // at stays -1 when the current cell is not in the sequence, such as a disabled cell under the
    // mouse, which counts as no current cell.
    int at = -1;
    for (size_t i = 0; i < places.size(); ++i)
      if (places[i].Column == column_ && places[i].Row == row_) at = int(i);
    const int n = int(places.size());
    // With 5 places: at 4, step +1 gives (4+1+5)%5 = 0; at 0, step -1 gives (0-1+5)%5 = 4.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
    SetCurrent(places[size_t(next)].Column, places[size_t(next)].Row);
  }

  // The usable cell of the next column that has one (step +1 or -1, wrapping), nearest the
  // current row.
  void MoveAcross(int step) {
    // With no current cell, Left and Right fall back to stepping along the sequence.
    if (column_ < 0) return MoveAlong(step);
    const int n = int(columns_.size());
    for (int k = 1; k <= n; ++k) {
      // With 3 columns, column 0 and step -1: ((0-1)%3+3)%3 = 2. k reaches n, so the current
      // column is tried last, when no other column has a usable cell.
      const int c = ((column_ + step * k) % n + n) % n;
      int best = -1;
      for (int r = 0; r < int(columns_[size_t(c)].size()); ++r)
        if (Usable(columns_[size_t(c)][size_t(r)]) && (best < 0 || std::abs(r - row_) < std::abs(best - row_))) best = r;
      if (best >= 0) return SetCurrent(c, best);
    }
  }

  // The items the letter of `event` names: by the mnemonic of the caption, else by its first
  // letter.
  bool Letter(const QKeyEvent& event) {
    const std::vector<char16_t> keys = MnemonicKeys(event);
    // No letter to match leaves the key to the menu.
    if (keys.empty()) return false;
    std::vector<Place> matches;
    for (const Place& p : Sequence()) {
      const QString caption = ToQ(columns_[size_t(p.Column)][size_t(p.Row)].Item->Caption());
      char16_t letter = MnemonicOf(caption);
      // The first character, upper-cased, counts only when the caption has no mnemonic.
      if (!letter && !caption.isEmpty()) letter = caption.at(0).toUpper().unicode();
      if (letter && std::find(keys.begin(), keys.end(), letter) != keys.end()) matches.push_back(p);
    }
    if (matches.empty()) return false;
    if (matches.size() == 1) {
      // A single match is chosen at once.
      ChooseItem(columns_[size_t(matches[0].Column)][size_t(matches[0].Row)].Item);
      return true;
    }
    // Several: the next one after the current cell.
    auto after = std::find_if(matches.begin(), matches.end(), [this](const Place& p) {
      // Matches are in sequence order. With none current, column_ is -1, so the first match is
      // taken; with current (0,1) and matches (0,1) and (1,0), it moves to (1,0).
      return p.Column > column_ || (p.Column == column_ && p.Row > row_);
    });
    if (after == matches.end()) after = matches.begin();
    SetCurrent(after->Column, after->Row);
    return true;
  }

  bool Key(const QKeyEvent& event) {
    switch (event.key()) {
      case Qt::Key_Down: MoveAlong(1); return true;
      case Qt::Key_Up: MoveAlong(-1); return true;
      case Qt::Key_Right: MoveAcross(1); return true;
      case Qt::Key_Left:
        // In the first column of a submenu, Left goes back to the menu it opened from.
        if (column_ <= 0 && qobject_cast<QMenu*>(menu_->parentWidget())) return false;
        MoveAcross(-1);
        return true;
      // Clearing first makes MoveAlong start from the ends of the sequence.
      case Qt::Key_Home: SetCurrent(-1, -1); MoveAlong(1); return true;
      case Qt::Key_End: SetCurrent(-1, -1); MoveAlong(-1); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        // Enter with no current cell, or a disabled one, just closes the menu.
        if (const Cell* cell = Current(); cell && Usable(*cell)) ChooseItem(cell->Item);
        else menu_->close();
        return true;
      case Qt::Key_Escape: return false;
      // Ctrl and Meta combinations pass through unhandled.
      default: return event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier) ? false : Letter(event);
    }
  }

  // Not owned: the grid only watches this menu.
  QMenu* menu_;
  std::vector<std::vector<Cell>> columns_;
  int column_ = -1, row_ = -1;
};

// The widget of an owner-drawn item: sized and painted by the item's menu. In a grid, the
// grid tells which item is current; alone, the mouse over it does.
class TMenuItemView : public QWidget {
public:
  // Without a grid the view tracks hovering itself through enterEvent and leaveEvent.
  TMenuItemView(TMenuItem* item, const TMenuGrid* grid = nullptr) : item_(item), grid_(grid) { setMouseTracking(true); }

  QSize sizeHint() const override {
    TCanvas canvas;
    int width = 0, height = 0;
    GuardedCall([&] {
      // The size comes from the menu's MeasureMenuItem on a fresh canvas; an item in no menu
      // measures 0 by 0.
      if (TMenu* menu = item_->GetParentMenu()) menu->MeasureMenuItem(item_, &canvas, width, height);
    });
    return QSize(width, height);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TCanvas canvas;
    canvas.Attach(&painter, Rect(0, 0, width(), height()));
    const bool current = grid_ ? grid_->IsCurrent(this) : hover_;
    // A current item shows as selected only when enabled; a disabled one gets both odDisabled and
    // odGrayed.
    TOwnerDrawState state = (current && item_->Enabled() ? odSelected : 0) | (item_->Enabled() ? 0 : odDisabled | odGrayed) |
                            (item_->Checked() ? odChecked : 0) | (item_->Default() ? odDefault : 0);
    GuardedCall([&] {
      if (TMenu* menu = item_->GetParentMenu()) menu->DrawMenuItem(item_, &canvas, Rect(0, 0, width(), height()), state);
    });
    // Detached while the painter still exists.
    canvas.Detach();
  }
  void enterEvent(QEnterEvent*) override {
    hover_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hover_ = false;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Only a left-button release on an enabled, non-line item chooses it.
    if (e->button() != Qt::LeftButton || !item_->Enabled() || item_->IsLine()) return;
    ChooseItem(item_);
  }

private:
  TMenuItem* item_;
  const TMenuGrid* grid_;
  bool hover_ = false;
};

// Items with column breaks as one grid, a column begun by each break (with a bar for a bar
// break): Qt menus only wrap, they know no breaks of their own.
QWidgetAction* MenuColumns(QMenu* menu, const std::vector<TMenuItem*>& items, bool ownerDraw) {
  auto* grid = new TMenuGrid(menu);
  // The layout and everything added to it belong to the grid, which the action owns as its default
  // widget.
  auto* row = new QHBoxLayout(grid);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  QVBoxLayout* column = nullptr;
  for (TMenuItem* item : items) {
    if (!item->Visible()) continue;
    // The first visible item opens the first column even without a break; a bar is drawn only
    // between columns, never before the first.
    if (!column || item->Break() != mbNone) {
      if (column) column->addStretch();
      if (column && item->Break() == mbBarBreak) {
        auto* bar = new QFrame;
        bar->setFrameShape(QFrame::VLine);
        bar->setFrameShadow(QFrame::Sunken);
        row->addWidget(bar);
      }
      column = new QVBoxLayout;
      column->setSpacing(0);
      row->addLayout(column);
      grid->AddColumn();
    }
    // A line is a horizontal rule with no cell, so key moves skip it.
    if (item->IsLine()) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      column->addWidget(line);
      continue;
    }
    if (ownerDraw) {
      auto* view = new TMenuItemView(item, grid);
      column->addWidget(view);
      grid->AddCell(item, view);
      continue;
    }
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(ToQCaption(item->Caption()));
    button->setEnabled(item->Enabled());
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = button->font();
    font.setBold(item->Default());
    button->setFont(font);
    // The grid is the connection's context, so the connection ends with the grid.
    QObject::connect(button, &QToolButton::clicked, grid, [item] { ChooseItem(item); });
    column->addWidget(button);
    grid->AddCell(item, button);
  }
  // The stretch keeps the items of shorter columns at the top.
  if (column) column->addStretch();
  // Parented to the menu; the next BuildQtMenu finds it by name and deletes it.
  auto* action = new QWidgetAction(menu);
  action->setObjectName(kColumnsName);
  action->setDefaultWidget(grid);
  return action;
}

}  // namespace

QM_CLASS_INFO(TMenu, TComponent, [](TClassBuilder<TMenu>& c) {
  c.Component<TImageList>("Images", &TMenu::Images, &TMenu::SetImages);
  c.Boolean("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw);
})

QM_CLASS_INFO(TMainMenu, TMenu, [](TClassBuilder<TMainMenu>&) {})

QM_CLASS_INFO(TPopupMenu, TMenu, [](TClassBuilder<TPopupMenu>& c) {
  c.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup);
  c.Enum<TPopupAlignment>("Alignment", {"paLeft", "paRight", "paCenter"}, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment);
  c.Event("OnPopup", &TPopupMenu::OnPopup);
})

std::string StripHotkey(const std::string& caption) {
  // Each "&" is dropped and "&&" becomes "&": "Save && &Exit" gives "Save & Exit"; a trailing lone
  // "&" vanishes.
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

// --- TMenuItem ---

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // Unlinking the action first means no action change reaches a half-destroyed item.
  SetAction(nullptr);
  // Sub-items owned elsewhere stay alive but leave this menu; owned ones die with the owner.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
  // Leaving the parent also takes the item's action out of the parent's live submenu.
  if (parent_) parent_->Remove(this);
  delete qmenu_;
  delete qaction_;
  delete qdrawn_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // Streaming a parent that is an item or a menu puts the item into that tree instead of the plain
  // component parent.
  if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
  else if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
  else TComponent::SetParentComponent(parent);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->parent_) item = item->parent_;
  return item->menu_;
}

// structure is true for changes that add, remove, hide or show entries or turn one into a line; a
// main menu rebuilds only for those.
void TMenuItem::Changed(bool structure) {
  UpdateQtAction();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(structure);
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  // Becoming or ceasing to be "-" turns the action into or out of a separator, which counts as a
  // structural change.
  bool lineChange = (caption == "-") != IsLine();
  caption_ = caption;
  Changed(lineChange);
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  // Set even for a zero key, so from then on the action's key never replaces the item's.
  ownShortCut_ = true;
  Changed(false);
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // Siblings are unchecked on the field directly, each refreshing its own action, so only one menu
  // change is reported, at the end.
  if (checked && radioItem_ && parent_)
    for (TMenuItem* sibling : parent_->items_)
      if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_ && sibling->checked_) {
        sibling->checked_ = false;
        sibling->UpdateQtAction();
      }
  Changed(false);
}

void TMenuItem::SetRadioItem(bool v) {
  radioItem_ = v;
  Changed(false);
}
void TMenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(false);
}
void TMenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(true);
}
void TMenuItem::SetDefault(bool v) {
  default_ = v;
  Changed(false);
}
void TMenuItem::SetImageIndex(int v) {
  imageIndex_ = v;
  Changed(false);
}

void TMenuItem::SetAction(TBasicAction* action) { LinkAction(this, action_, action); }

void TMenuItem::ActionChanged() {
  // Only a TAction's state is copied; other actions leave the item as it is.
  auto* a = dynamic_cast<TAction*>(action_);
  if (!a) return;
  // Fields are written directly, bypassing the setters: no radio siblings are unchecked and one
  // Changed covers all of it.
  caption_ = a->Caption();
  hint_ = a->Hint();
  if (!ownShortCut_) shortCut_ = a->ShortCut();
  enabled_ = a->Enabled();
  checked_ = a->Checked();
  imageIndex_ = a->ImageIndex();
  // Only a change of visibility counts as structural.
  bool visibleChange = visible_ != a->Visible();
  visible_ = a->Visible();
  Changed(visibleChange);
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears the pointer when the action is freed, so the item never holds a freed action.
  if (operation == TOperation::opRemove && component == action_) action_ = nullptr;
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // An item already in a tree must be removed first; index may equal Count to append.
  if (item->parent_) throw EInvalidOperation("Menu inserted twice");
  if (index < 0 || index > Count()) throw EInvalidOperation("Menu index out of range");
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed(true);
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  // The live Qt submenu loses the item's action at once, without waiting for the next build.
  if (qmenu_ && item->qaction_) qmenu_->removeAction(item->qaction_);
  // While the owner frees all its components, nothing left shows this menu again: updating
  // it for every item removed would rebuild the menu bar once per item.
  if (!(ComponentState() & csDestroying) && !OwnerDestroying(*this)) Changed(true);
}

void TMenuItem::Delete(int index) {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Menu index out of range");
  // The item leaves the menu but is not freed.
  Remove(items_[size_t(index)]);
}

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
  // Both captions are stripped of accelerator marks before comparing, so "&Open" finds "Open".
  std::string wanted = StripHotkey(caption);
  for (TMenuItem* item : items_)
    if (SameName(StripHotkey(item->caption_), wanted)) return item;
  return nullptr;
}

void TMenuItem::Click() {
  if (!CommandAllowedNow(this)) return;
  // AutoCheck toggles only items without an action; with one, the action's state comes back
  // through ActionChanged.
  if (autoCheck_ && !action_) SetChecked(!checked_);
  if (action_) action_->Execute();
  else if (OnClick) OnClick(this);
}

QAction* TMenuItem::QtAction() {
  if (!qaction_) {
    qaction_ = new QAction;
    QObject::connect(qaction_, &QAction::triggered, [this] { GuardedCall([this] { Click(); }); });
    QObject::connect(qaction_, &QAction::hovered, [this] {
      // The part after "|" is the long hint: "Open|Opens a file" shows "Opens a file"; a hint
      // without a bar shows whole.
      size_t bar = hint_.find('|');
      Application->SetHint(bar == std::string::npos ? hint_ : hint_.substr(bar + 1));
    });
    UpdateQtAction();
  }
  return qaction_;
}

QMenu* TMenuItem::QtMenu() {
  if (!qmenu_) {
    // Made without a parent; the item's destructor deletes it.
    qmenu_ = new QMenu;
    // Opening a submenu clicks its item first (so handlers can fill it), then shows its items.
    QObject::connect(qmenu_, &QMenu::aboutToShow, [this] {
      GuardedCall([this] {
        if (OnClick) OnClick(this);
        BuildQtMenu(qmenu_);
      });
    });
  }
  return qmenu_;
}

void TMenuItem::UpdateQtAction() {
  if (!qaction_) return;
  QString text = ToQ(caption_);
  // Qt shows the text after a tab as the shortcut column of the entry.
  if (shortCut_) text += "\t" + ToQ(ShortCutToText(shortCut_));
  // A line carries no text: styles draw a separator's text as a section heading ("-").
  qaction_->setText(IsLine() ? QString() : text);
  qaction_->setSeparator(IsLine());
  // Unchecked radio and AutoCheck items are checkable too, so their mark can appear when checked.
  qaction_->setCheckable(checked_ || radioItem_ || autoCheck_);
  // Styles draw the round mark of a radio item for the actions of an exclusive group. Each
  // radio item is a group of its own: the item unchecks its siblings itself.
  if (radioItem_ && !qaction_->actionGroup()) {
    auto* group = new QActionGroup(qaction_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(qaction_);
  } else if (!radioItem_ && qaction_->actionGroup()) {
    qaction_->actionGroup()->removeAction(qaction_);
  }
  qaction_->setChecked(checked_);
  qaction_->setEnabled(enabled_);
  qaction_->setVisible(visible_);
  qaction_->setStatusTip(ToQ(hint_));
  QFont f = qaction_->font();
  f.setBold(default_);
  qaction_->setFont(f);
  TMenu* menu = GetParentMenu();
  // An index outside the image list clears the icon rather than keeping an old one.
  if (menu && menu->Images() && imageIndex_ >= 0 && imageIndex_ < menu->Images()->Count())
    qaction_->setIcon(menu->Images()->QtIcon(imageIndex_));
  else
    qaction_->setIcon(QIcon());
  if (!items_.empty()) qaction_->setMenu(QtMenu());
}

void TMenuItem::BuildQtMenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    // deleteLater because the rebuild can run from inside the menu's own aboutToShow signal; the
    // items' actions are only removed, since they are reused.
    if (a->objectName() == kColumnsName) a->deleteLater();
  }
  // One visible break switches the whole menu to the grid.
  if (std::any_of(items_.begin(), items_.end(), [](TMenuItem* item) { return item->visible_ && item->break_ != mbNone; })) {
    TMenu* owner = GetParentMenu();
    menu->addAction(MenuColumns(menu, items_, owner && owner->OwnerDraw()));
    return;
  }
  TMenu* owner = GetParentMenu();
  bool ownerDraw = owner && owner->OwnerDraw();
  for (TMenuItem* item : items_) {
    if (!item->visible_) continue;
    // Only leaf items are owner-drawn; items with sub-items keep a QAction to carry their submenu.
    // The drawn form is made once and reused.
    if (ownerDraw && item->items_.empty()) {
      if (!item->qdrawn_) {
        auto* drawn = new QWidgetAction(nullptr);
        drawn->setDefaultWidget(new TMenuItemView(item));
        item->qdrawn_ = drawn;
      }
      menu->addAction(item->qdrawn_);
      continue;
    }
    QAction* a = item->QtAction();
    // Refreshed on every build, since icons depend on the menu's image list, which can change
    // without the item hearing of it.
    item->UpdateQtAction();
    menu->addAction(a);
  }
}

void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    // The handler receives only whether the item is selected, not the other state flags.
    OnDrawItem(this, canvas, rect, state & odSelected);
    return;
  }
  bool selected = state & odSelected;
  canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
  canvas->FillRect(rect);
  if (IsLine()) {
    canvas->Pen()->SetColor(clBtnShadow);
    int y = (rect.Top + rect.Bottom) / 2;
    canvas->MoveTo(rect.Left + 2, y);
    canvas->LineTo(rect.Right - 2, y);
    return;
  }
  canvas->Font()->SetColor((state & odDisabled) ? clGrayText : selected ? clHighlightText : clMenuText);
  canvas->Font()->SetStyle((state & odDefault) ? fsBold : 0);
  canvas->Brush()->SetStyle(bsClear);
  // A 20-pixel gutter on the left holds the check mark; the shortcut is right-aligned in the same
  // rectangle.
  TRect text = Rect(rect.Left + 20, rect.Top, rect.Right - 8, rect.Bottom);
  if (state & odChecked) {
    // A bullet for radio items, a tick for the others, in the text colour.
    int cx = rect.Left + 10, cy = (rect.Top + rect.Bottom) / 2;
    canvas->Pen()->SetColor(canvas->Font()->Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(canvas->Font()->Color());
    if (radioItem_) canvas->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
    else canvas->Polyline({{cx - 4, cy}, {cx - 1, cy + 3}, {cx + 4, cy - 3}});
    canvas->Brush()->SetStyle(bsClear);
  }
  canvas->DrawText(caption_, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // DT_NOPREFIX keeps an "&" in the shortcut text literal, while the caption's "&" still marks its
  // accelerator.
  if (shortCut_) canvas->DrawText(ShortCutToText(shortCut_), text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  if (IsLine()) {
    width = 20;
    height = 8;
  } else {
    std::string shortcut = shortCut_ ? ShortCutToText(shortCut_) : std::string();
    // Gutter 20, caption, then a 24-pixel gap plus the shortcut if there is one, then a margin of
    // 8: caption 60 and shortcut 40 give 152.
    width = 20 + canvas->TextWidth(StripHotkey(caption_)) + (shortcut.empty() ? 0 : 24 + canvas->TextWidth(shortcut)) + 8;
    // "Wg" spans ascent and descent, so the height fits any caption, plus 6 for padding.
    height = canvas->TextHeight("Wg") + 6;
  }
  // The handler runs after the default size and may change it.
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

// --- TMenu ---

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

TMenu::~TMenu() {
  Destroying();
  // Owned components are freed before the root item, whose destructor then detaches whatever
  // sub-items are left.
  DestroyComponents();
  delete items_;
}

void TMenu::SetImages(TImageList* images) {
  // The free notification makes Notification clear images_ when the list is freed.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images) images->FreeNotification(this);
  MenuChanged(false);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

namespace {

TMenuItem* FindShortCut(TMenuItem* root, TShortCut shortCut) {
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    // Depth-first in menu order, so the first match wins; hidden items are skipped with their
    // whole subtree.
    if (item->ShortCut() == shortCut && item->Enabled()) return item;
    // The items of a disabled submenu are out of reach, keys included.
    if (!item->Enabled()) continue;
    if (TMenuItem* found = FindShortCut(item, shortCut)) return found;
  }
  return nullptr;
}

}  // namespace

bool TMenu::IsShortCut(TShortCut shortCut) {
  // A zero shortcut never matches.
  if (!shortCut) return false;
  TMenuItem* item = FindShortCut(items_, shortCut);
  if (!item) return false;
  // Updating the action first lets it enable or disable the item before the check below.
  if (auto* a = dynamic_cast<TAction*>(item->Action())) a->Update();
  if (!item->Enabled()) return false;
  item->Click();
  return true;
}

// --- TMainMenu ---

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

TMainMenu::~TMainMenu() {
  Destroying();
  DestroyComponents();
  delete bar_;
}

QMenuBar* TMainMenu::QtMenuBar(QWidget* parent) {
  if (!bar_) {
    // The bar belongs to parent; Qt may delete it with that widget, so destroyed clears bar_ and
    // the next call makes a new one.
    bar_ = new QMenuBar(parent);
    QObject::connect(bar_, &QObject::destroyed, [this] { bar_ = nullptr; });
    Rebuild();
  } else if (bar_->parentWidget() != parent) {
    // Asked for another parent, the same bar moves there.
    bar_->setParent(parent);
  }
  return bar_;
}

void TMainMenu::MenuChanged(bool structure) {
  // Changes that add or remove nothing leave the bar alone, and so does any destruction in
  // progress.
  if (bar_ && structure && !(ComponentState() & csDestroying) && !OwnerDestroying(*this)) Rebuild();
}

void TMainMenu::Rebuild() {
  bar_->clear();
  for (int i = 0; i < Items()->Count(); ++i) {
    TMenuItem* item = Items()->Items(i);
    if (!item->Visible()) continue;
    // A top-level item's action carries its submenu, which fills itself when opened.
    QAction* a = item->QtAction();
    bar_->addAction(a);
  }
}

// --- TPopupMenu ---

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  Destroying();
  DestroyComponents();
  delete qmenu_;
}

QMenu* TPopupMenu::QtMenu() {
  // One QMenu is reused for every popup.
  if (!qmenu_) qmenu_ = new QMenu;
  return qmenu_;
}

void TPopupMenu::Popup(int x, int y) {
  // OnPopup runs before the build, so it can change the items shown.
  if (OnPopup) OnPopup(this);
  QMenu* menu = QtMenu();
  Items()->BuildQtMenu(menu);
  QPoint at(x, y);
  // A menu 200 pixels wide at x 500 opens at x 300 for paRight and at 400 for paCenter.
  if (alignment_ == TPopupAlignment::paRight) at.rx() -= menu->sizeHint().width();
  else if (alignment_ == TPopupAlignment::paCenter) at.rx() -= menu->sizeHint().width() / 2;
  menu->popup(at);
}

std::string MenuItemUnreachable(const TMenuItem& item) {
  // From the top, as a user goes; the menu's own root item (no parent) is never shown.
  std::vector<const TMenuItem*> way;
  // The walk stops below the root, so the root is never named; an item in no tree gives an empty
  // path and an empty answer.
  for (const TMenuItem* at = &item; at && at->Parent(); at = at->Parent()) way.insert(way.begin(), at);
  for (const TMenuItem* at : way) {
    // The item itself is called "it"; each menu above it is named by its stripped caption.
    const std::string name = at == &item ? "it" : "its menu " + StripHotkey(at->Caption());
    if (!at->Visible()) return name + " is hidden";
    if (!at->Enabled()) return name + " is disabled";
  }
  return {};
}
