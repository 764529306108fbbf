/*
 * Shows the node list as a single-column, non-editable QTreeWidget. nodes_ holds the state whether
 * or not the widget exists, items_ mirrors it by index once it does, and each item stores its node
 * number under kNodeRole so Qt signals map back to nodes. Rebuild recreates the items, and
 * SyncExpansionAndSelection pushes stored expansion and selection onto them with syncing_ set, so
 * the widget's own signals cannot overwrite that state meanwhile.
 */
#include "platform/gui/controls/tree_view.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/gui/controls/image_list.h"
#include "platform/gui/qt_bridge.h"

QM_CLASS_INFO(TTreeView, TWinControl, [](TClassBuilder<TTreeView>& b) {
  b.Boolean("HotTrack", &TTreeView::HotTrack, &TTreeView::SetHotTrack)
      .Component<TImageList>("Images", &TTreeView::Images, &TTreeView::SetImages);
})

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  if (images_) images_->RemoveFreeNotification(this);
  DestroyWidget();
}

QWidget* TTreeView::CreateWidget(QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(t, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
    if (syncing_ || !item) return;
    // Only this handler fires Click, and it stays silent while syncing_ is set.
    selected_ = item->data(0, kNodeRole).toInt();
    GuardedCall([this] { Click(); });
  });
  // Records any change of the current item without firing Click; a null item means no selection,
  // stored as -1.
  QObject::connect(t, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (!syncing_) selected_ = item ? item->data(0, kNodeRole).toInt() : -1;
  });
  // User expansion is written back to the node so a later Rebuild or sync restores it.
  QObject::connect(t, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
    nodes_[size_t(item->data(0, kNodeRole).toInt())].Expanded = true;
  });
  QObject::connect(t, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
    nodes_[size_t(item->data(0, kNodeRole).toInt())].Expanded = false;
  });
  return t;
}

void TTreeView::InitWidget() {
  TWinControl::InitWidget();
  SetHotTrack(hotTrack_);
  // Nodes added before the widget existed have no items yet, so all of them are made here.
  Rebuild();
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

// items_ must hold exactly `index` items, and the parent's item must already exist. Both hold
// because AddNode only accepts parents below Count, so parents precede children. An image index
// outside the list leaves the item without an icon.
void TTreeView::AddItem(size_t index) {
  auto* t = static_cast<QTreeWidget*>(ExistingWidget());
  const TNode& n = nodes_[index];
  auto* item = n.Parent < 0 ? new QTreeWidgetItem(t) : new QTreeWidgetItem(items_[size_t(n.Parent)]);
  item->setText(0, ToQ(n.Text));
  item->setData(0, kNodeRole, int(index));
  if (images_ && n.ImageIndex >= 0 && n.ImageIndex < images_->Count()) item->setIcon(0, images_->QtIcon(n.ImageIndex));
  items_.push_back(item);
}

void TTreeView::SyncExpansionAndSelection() {
  auto* t = static_cast<QTreeWidget*>(ExistingWidget());
  if (!t) return;
  syncing_ = true;
  for (size_t i = 0; i < nodes_.size(); ++i) items_[i]->setExpanded(nodes_[i].Expanded);
  t->setCurrentItem(selected_ >= 0 ? items_[size_t(selected_)] : nullptr);
  if (selected_ < 0) t->clearSelection();
  syncing_ = false;
}

void TTreeView::Rebuild() {
  items_.clear();
  auto* t = static_cast<QTreeWidget*>(ExistingWidget());
  if (!t) return;
  // clear() would report a null current item and set selected_ to -1; syncing_ keeps the stored
  // selection for the sync that follows.
  syncing_ = true;
  t->clear();
  for (size_t i = 0; i < nodes_.size(); ++i) AddItem(i);
  syncing_ = false;
  SyncExpansionAndSelection();
}

int TTreeView::AddNode(int parent, const std::string& text, int imageIndex) {
  // A parent at or past Count becomes a top node; e.g. parent 5 with 3 nodes gives -1, and the
  // node's number is the old Count, 3.
  if (parent >= Count()) parent = -1;
  nodes_.push_back({text, imageIndex, parent});
  if (ExistingWidget()) {
    syncing_ = true;
    AddItem(nodes_.size() - 1);
    syncing_ = false;
  }
  return Count() - 1;
}

void TTreeView::Clear() {
  nodes_.clear();
  selected_ = -1;
  Rebuild();
}

void TTreeView::FullExpand() {
  for (TNode& n : nodes_) n.Expanded = true;
  SyncExpansionAndSelection();
}

void TTreeView::SetSelected(int node) {
  selected_ = node >= 0 && node < Count() ? node : -1;
  SyncExpansionAndSelection();
}

// Rebuild gives every item an icon from the new list; FreeNotification lets Notification null
// images_ when that list is destroyed.
void TTreeView::SetImages(TImageList* images) {
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_) images_->FreeNotification(this);
  Rebuild();
}

void TTreeView::SetHotTrack(bool v) {
  hotTrack_ = v;
  if (auto* t = static_cast<QTreeWidget*>(ExistingWidget())) {
    t->setMouseTracking(v);
    t->setStyleSheet(v ? "QTreeView::item:hover { text-decoration: underline; }" : "");
  }
}
