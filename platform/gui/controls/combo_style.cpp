/*
 * Styles the Qt combo box behind a TComboBox. SetComboFlat turns its frame on or off.
 * SetComboListStyle attaches one named TListStyle helper as a child of the box, or updates the
 * helper already there. The helper filters events on the box and on its top-level child windows,
 * and widens the popup window when it shows. It also turns "-" items of a QStandardItemModel into
 * disabled separators, both the rows already present and rows inserted later through rowsInserted.
 */
#include "platform/gui/controls/combo_style.h"

#include <QComboBox>
#include <QChildEvent>
#include <QEvent>
#include <QStandardItemModel>

#include "platform/gui/controls/std_controls.h"

void SetComboFlat(TComboBox& combo, bool flat) {
  // qobject_cast yields null when the widget is no QComboBox, and then nothing changes.
  if (auto* box = qobject_cast<QComboBox*>(combo.Widget())) box->setFrame(!flat);
}

namespace {

// Keeps a combo box's list style: separators made of the "-" items as they come, and the
// dropped list widened as it shows (however it was dropped down: mouse, keys or code).
class TListStyle : public QObject {
public:
  // SetComboListStyle finds an existing helper by this object name, so a box gets at most one
  // helper.
  static constexpr const char* kName = "qm-combo-list-style";
  TListStyle(QComboBox* box, int width) : QObject(box), box_(box), width_(width) {
    setObjectName(kName);
    box->installEventFilter(this);
    // The popup window already exists here if the list has dropped before, so it is watched now.
    for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->isWindow()) child->installEventFilter(this);
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, this,
                     [this](const QModelIndex&, int first, int last) { MarkSeparators(first, last); });
    // With no items, count() - 1 is -1 and the loop does not run.
    MarkSeparators(0, box->count() - 1);
  }
  void SetWidth(int width) { width_ = width; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == box_ && e->type() == QEvent::ChildAdded) {
      // The list's window, made when the list first drops down.
      if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) child->installEventFilter(this);
    } else if (watched != box_ && e->type() == QEvent::Show) {
      auto* list = static_cast<QWidget*>(watched);
      // Only a narrower list is resized, so a width of 0 leaves the list as Qt sized it.
      if (list->isWindow() && list->width() < width_) list->resize(width_, list->height());
    }
    // Returning false lets every event go on to its target.
    return false;
  }

private:
  void MarkSeparators(int first, int last) {
    // Other model types keep their "-" items as plain items.
    auto* model = qobject_cast<QStandardItemModel*>(box_->model());
    if (!model) return;
    for (int row = first; row <= last; ++row) {
      QStandardItem* item = model->item(row);
      if (!item || item->text() != QLatin1String("-")) continue;
      // This is the same role value QComboBox::insertSeparator uses to mark a separator.
      item->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
      item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
  }

  QComboBox* box_;
  int width_;
};

}  // namespace

void SetComboListStyle(TComboBox& combo, int droppedWidth) {
  auto* box = qobject_cast<QComboBox*>(combo.Widget());
  if (!box) return;
  // A repeated call only changes the width, so filters and the signal connection are never added
  // twice.
  if (auto* style = box->findChild<TListStyle*>(TListStyle::kName, Qt::FindDirectChildrenOnly)) style->SetWidth(droppedWidth);
  else new TListStyle(box, droppedWidth);
}
