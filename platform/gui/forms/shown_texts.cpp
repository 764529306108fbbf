#include "platform/gui/forms/shown_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/forms/mnemonics.h"
#include "platform/gui/qt_bridge.h"

namespace {

// Room the window manager's title bar keeps for the icon and the buttons.
constexpr int kTitleBarButtons = 110;

// The text as painted: "&x" shows x, "&&" one "&".
QString Painted(const QString& text) {
  QString shown;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

// The access letter of a caption as written, upper case, in UTF-8.
std::string LetterOf(const QString& text) {
  const char16_t letter = MnemonicOf(text);
  return letter ? QString(QChar(letter)).toStdString() : std::string();
}

int TextWidth(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); }

// Whether the program left the widget (or a control around it) hidden: controls count by their
// own Visible, so that pages behind the one in front still count as shown.
bool HiddenByProgram(QWidget* widget, QWidget* window) {
  for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
    TControl* control = FindControl(w);
    if (control && control->ExistingWidget() == w) {
      if (!control->Visible()) return true;
    } else if (w == widget && w->isHidden()) {
      return true;
    }
  }
  return false;
}

// The path of a widget: its control's, with `part` for a widget inside a control.
std::string PathOf(QWidget* widget, const std::string& formName, const std::string& part) {
  TControl* control = FindControl(widget);
  if (!control) return formName + ".?";
  std::string path = formName + "." + control->Name();
  if (control->Name().empty() && control->Parent()) {
    // A control the program made without a name: by its parent and its place there.
    const TWinControl* parent = control->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i) == control) path = formName + "." + parent->Name() + ".#" + std::to_string(i);
  }
  if (control->ExistingWidget() != widget) path += part;
  return path;
}

// Whether the widget, on the screen now, reaches beyond its parent's width.
bool OutsideParent(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  return parent && !w->isWindow() && w->isVisible() && w->geometry().right() >= parent->width() + 1;
}

// The width a drop-down gives the text of its chosen item.
int ComboTextRoom(QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = false;
  option.frame = combo->hasFrame();
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

// Where the text of `w` is drawn: a rectangle of `need` pixels by a line (or, wrapped, by
// `need` pixels down) placed in `area` as the control places it, in its parent's coordinates.
QRect DrawnExtent(const QWidget* w, QRect area, Qt::Alignment alignment, int need, bool wrapped) {
  const int line = QFontMetrics(w->font()).height();
  const QSize size = wrapped ? QSize(area.width(), std::min(need, area.height()))
                             : QSize(std::min(need, area.width()), std::min(line, area.height()));
  return QStyle::alignedRect(w->layoutDirection(), alignment, size, area).translated(w->pos());
}

// The neighbour shown over `extent` (a rectangle in the parent of `w`): the title and frame of
// a group box around it, or a visible sibling control whose rectangle meets it (a sibling below
// `w` that holds all of it, a bevel or panel behind a row of labels, is its background).
std::string CoveringSibling(QWidget* w, const QRect& extent, QWidget* window, const std::string& formName) {
  QWidget* parent = w->parentWidget();
  if (!parent || extent.isEmpty()) return {};
  // A group box draws its title and the top line of its frame above the room for its contents.
  if (qobject_cast<QGroupBox*>(parent) && extent.top() < parent->contentsRect().top())
    return PathOf(parent, formName, "") + " (its frame)";
  const QObjectList& stack = parent->children();
  const int own = stack.indexOf(w);
  for (int i = 0; i < stack.size(); ++i) {
    auto* sibling = qobject_cast<QWidget*>(stack[i]);
    if (!sibling || sibling == w || sibling->isWindow() || sibling->isHidden() || sibling->width() == 0 ||
        sibling->height() == 0 || !FindControl(sibling) || HiddenByProgram(sibling, window))
      continue;
    if (!sibling->geometry().intersects(extent)) continue;
    if (i < own && sibling->geometry().contains(w->geometry())) continue;
    return PathOf(sibling, formName, "");
  }
  return {};
}

// The items of a drop-down, a list or a header, each measured against the room it is shown in.
void AddItems(std::vector<TShownText>& texts, QWidget* w, const std::string& path) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const int room = ComboTextRoom(combo);
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      if (text.trimmed().isEmpty()) continue;
      const int need = TextWidth(combo, text) + (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
      texts.push_back({path + ".Items[" + std::to_string(i) + "]", "item", FromQ(text), need > room, need, room});
    }
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    const int room = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->item(i)->text();
      if (text.trimmed().isEmpty()) continue;
      const int need = TextWidth(list, text) + 4;
      texts.push_back({path + ".Items[" + std::to_string(i) + "]", "item", FromQ(text), need > room, need, room});
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    QHeaderView* header = tree->header();
    if (!tree->isHeaderHidden())
      for (int i = 0; i < tree->columnCount(); ++i) {
        const QString text = tree->headerItem()->text(i);
        if (text.trimmed().isEmpty()) continue;
        const int need = QFontMetrics(header->font()).horizontalAdvance(text) + 12, room = header->sectionSize(i);
        texts.push_back({path + ".Columns[" + std::to_string(i) + "]", "column", FromQ(text), need > room, need, room});
      }
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (const QString text = tree->topLevelItem(i)->text(0); !text.trimmed().isEmpty())
        texts.push_back({path + ".Items[" + std::to_string(i) + "]", "item", FromQ(text)});
  } else if (auto* bar = dynamic_cast<TStatusBar*>(FindControl(w))) {
    // Each panel's text inside its frame and margins; a panel past the bar's right edge shows
    // only what lies inside it.
    if (bar->SimplePanel()) return;
    for (int i = 0; i < bar->Panels()->Count(); ++i) {
      const TStatusPanel* panel = bar->Panels()->Items(i);
      if (panel->Style() != psText || panel->Text().empty()) continue;
      const TRect r = bar->PanelRect(i);
      const int room = std::max(0, std::min(r.Right, bar->Width()) - r.Left - 6);
      const int need = TextWidth(w, ToQ(panel->Text()));
      texts.push_back({path + ".Panels[" + std::to_string(i) + "]", "panel", panel->Text(), need > room, need, room});
    }
  } else if (auto* items = dynamic_cast<IShownItems*>(FindControl(w))) {
    for (TShownText& t : items->ShownItems()) {
      if (t.Text.empty()) continue;
      t.Path = path + t.Path;
      t.Clipped = t.Room > 0 && t.Need > t.Room;
      texts.push_back(std::move(t));
    }
  }
}

}  // namespace

std::vector<TShownText> ShownTexts(TCustomForm& form) {
  std::vector<TShownText> texts;
  QWidget* window = form.Widget();
  const std::string formName = form.Name();
  const QString title = window->windowTitle();
  if (!title.isEmpty()) {
    const int need = QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarButtons;
    texts.push_back({formName + ".Caption", "title", FromQ(title), need > window->width(), need, window->width()});
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // A control of no size (a cancel button kept only for Esc) shows nothing.
    if (HiddenByProgram(w, window) || w->width() == 0 || w->height() == 0) continue;
    TShownText t;
    QString text;
    int room = 0, need = 0;
    QRect extent;  // where the text is drawn, in the parent's coordinates
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->textFormat() != Qt::PlainText && !label->pixmap().isNull()) continue;
      text = Painted(label->text());
      t.Kind = "label";
      t.Letter = LetterOf(label->text());
      if (label->wordWrap()) {
        room = label->height();
        need = label->heightForWidth(label->width());
      } else {
        room = label->contentsRect().width();
        need = TextWidth(label, text);
      }
      extent = DrawnExtent(label, label->contentsRect(), label->alignment(), need, label->wordWrap());
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      text = Painted(box->text());
      t.Kind = "check";
      t.Letter = LetterOf(box->text());
      room = box->width();
      need = box->sizeHint().width();
      extent = QRect(box->pos(), QSize(std::min(need, room), box->height()));  // its box and text
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      text = Painted(radio->text());
      t.Kind = "check";
      t.Letter = LetterOf(radio->text());
      room = radio->width();
      need = radio->sizeHint().width();
      extent = QRect(radio->pos(), QSize(std::min(need, room), radio->height()));  // its box and text
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's scroll arrows
      text = Painted(button->text());
      t.Kind = "button";
      t.Letter = LetterOf(button->text());
      room = button->width();
      need = TextWidth(button, text) + 8 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
      extent = DrawnExtent(button, button->rect(), Qt::AlignCenter, need, false);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      text = Painted(group->title());
      t.Kind = "group";
      t.Letter = LetterOf(group->title());
      room = group->width();
      need = TextWidth(group, text) + 16;
      extent = DrawnExtent(group, group->rect(), Qt::AlignLeft | Qt::AlignTop, need, false);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      AddItems(texts, w, PathOf(w, formName, ""));
      if (combo->isEditable()) continue;  // the user's own text
      text = combo->currentText();
      t.Kind = "combo";
      room = ComboTextRoom(combo);
      need = TextWidth(combo, text) + (combo->iconSize().width() > 0 && !combo->itemIcon(combo->currentIndex()).isNull()
                                           ? combo->iconSize().width() + 4 : 0);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i) && !tabs->tabText(i).isEmpty())
          texts.push_back({PathOf(tabs, formName, "") + ".Tabs[" + std::to_string(i) + "]", "tab",
                           FromQ(Painted(tabs->tabText(i)))});
      continue;
    } else {
      if (TControl* control = FindControl(w); control && control->ExistingWidget() == w)
        AddItems(texts, w, PathOf(w, formName, ""));
      continue;
    }
    if (text.trimmed().isEmpty()) continue;
    t.Text = FromQ(text);
    t.Clipped = need > room || OutsideParent(w);
    t.Need = need;
    t.Room = room;
    std::string part;
    if (auto* parent = w->parentWidget()) part = ".Items[" + std::to_string(parent->children().indexOf(w)) + "]";
    t.Path = PathOf(w, formName, part);
    t.CoveredBy = CoveringSibling(w, extent, window, formName);
    texts.push_back(std::move(t));
  }
  return texts;
}

TCustomForm* TopModalForm() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? dynamic_cast<TCustomForm*>(FindControl(modal)) : nullptr;
}
