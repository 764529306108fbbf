/*
 * Keeps a tree of nodes and, for each node, the totals that its ancestors depend on: descendant
 * count, pixel height, sibling order key, and a model-wide count of visible rows. Each node is one
 * calloc'd block, and the root's block also stores a pointer back to the model. Children and
 * per-node state are filled in lazily through the OnInitChildren and OnInitNode handlers as
 * navigation, expansion or iteration reaches them. Structural edits go through LinkNode,
 * UnlinkNode and DeleteNodeInternal and then AfterStructureChange, which defers notification and
 * cache rebuilding to the outermost EndUpdate while BeginUpdate calls are open. A cache of (node,
 * top) pairs at every kCacheStep-th visible row is built by a worker into a fresh snapshot and
 * published under cacheLock_. Every structural change first interrupts that worker, then cuts,
 * shifts or drops the published snapshot.
 */
#include "components/data_tree_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// A cache pair is recorded at every 2000th visible row in display order, so a lookup by Y or by
// node walks at most about this many rows from the nearest pair.
constexpr size_t kCacheStep = 2000;

// Adds 7 and clears the low three bits to round up to a multiple of 8: 13 gives 16, and 16 stays
// 16, so user data placed after the internal area starts on an 8-byte boundary.
size_t Round8(size_t n) { return (n + 7) & ~size_t(7); }

}  // namespace

// --- construction ---

TDataTreeModel::TDataTreeModel() {
  // Registers with the worker machinery. The destructor releases this with &builder_ before it
  // frees any node.
  AddThreadReference();
  // root_ is still null during this call, so MakeNode takes its root path: no user data, and the
  // model pointer is written after the header.
  root_ = MakeNode();
  // Readers dereference cache_ without a null check, so the model starts with an empty snapshot
  // rather than none.
  cache_ = std::make_shared<TCacheSnapshot>();
}

TDataTreeModel::~TDataTreeModel() {
  // Marks the model as going away before any node is freed, so the state can be tested during the
  // OnFreeNode calls below.
  IncludeState(tsDestroying);
  ReleaseThreadReference(&builder_);
  std::vector<PDataNode> gone;
  // The next sibling is read before FreeSubtree releases the current block. The collected selected
  // nodes are not repacked, because the selection dies with the model.
  for (PDataNode run = root_->FirstChild; run;) {
    PDataNode next = run->NextSibling;
    FreeSubtree(run, gone);
    run = next;
  }
  // The root was built with placement new inside a calloc block, so it is destroyed explicitly and
  // released with free, not delete.
  root_->~TDataNode();
  std::free(root_);
}

// Block layout is the TDataNode header, then an internal area, then nodeDataSize_ user bytes. For
// the root, the internal area is one pointer slot holding the model. For other nodes it is
// TotalInternalDataSize rounded to 8. Example: internal size 5 and data size 12 give
// sizeof(TDataNode) + 8 + 12 bytes.
PDataNode TDataTreeModel::MakeNode() {
  bool isRoot = root_ == nullptr;
  size_t internal = isRoot ? sizeof(void*) : Round8(size_t(TotalInternalDataSize()));
  // A data size of -1 (not yet known) or 0 reserves no user bytes, which is why GetNodeData
  // returns null in those cases.
  size_t user = isRoot || nodeDataSize_ < 1 ? 0 : size_t(nodeDataSize_);
  const size_t bytes = sizeof(TDataNode) + internal + user;
  // calloc zeroes the whole block, so links, check values, internal area and user data all start
  // at zero or null.
  void* block = std::calloc(1, bytes);
  if (!block) throw EDataTreeError("Out of memory: a tree node of " + std::to_string(bytes) + " bytes cannot be made.");
  auto* node = new (block) TDataNode;
  // A fresh node has no children, so its total height equals its own row height.
  node->NodeHeight = uint16_t(defaultNodeHeight_);
  node->TotalHeight = uint32_t(defaultNodeHeight_);
  if (isRoot) {
    // The root is made initialised, expanded and flagged as having children. This makes its
    // children count as visible, and InitChildren may ask for root children.
    node->States.store(vsInitialized | vsExpanded | vsHasChildren);
    TDataTreeModel* self = this;
    // Copies the model pointer into the root's slot without assuming alignment; TreeOf reads it
    // back the same way.
    std::memcpy(reinterpret_cast<char*>(block) + sizeof(TDataNode), &self, sizeof self);
  }
  return node;
}

// Climbs to the root and reads the model pointer that MakeNode stored there. This works for a node
// of any model, which MoveTo uses to detect a move into another tree.
TDataTreeModel* TDataTreeModel::TreeOf(PDataNode Node) {
  if (!Node) return nullptr;
  while (Node->Parent) Node = Node->Parent;
  TDataTreeModel* tree;
  std::memcpy(&tree, reinterpret_cast<char*>(Node) + sizeof(TDataNode), sizeof tree);
  return tree;
}

void* TDataTreeModel::InternalData(PDataNode Node) const {
  // The root's slot holds the model pointer, so the root reports no internal data.
  if (!Node || Node == root_ || TotalInternalDataSize() < 1) return nullptr;
  return reinterpret_cast<char*>(Node) + sizeof(TDataNode);
}

void* TDataTreeModel::GetNodeData(PDataNode Node) {
  if (!Node || Node == root_) return nullptr;
  // A size of -1 means not yet known, so the handler is asked. If the handler answers,
  // SetNodeDataSize clears the tree and recreates the root's children at the new block size,
  // because existing blocks cannot grow.
  if (nodeDataSize_ == -1 && OnGetNodeDataSize) {
    int size = -1;
    OnGetNodeDataSize(this, size);
    if (size != -1) SetNodeDataSize(size);
  }
  if (nodeDataSize_ < 1) return nullptr;
  // User data starts past the header and the internal area rounded up to 8, the same offset
  // MakeNode reserved.
  return reinterpret_cast<char*>(Node) + sizeof(TDataNode) + Round8(size_t(TotalInternalDataSize()));
}

// --- counts and heights ---

void TDataTreeModel::AdjustTotalCount(PDataNode Node, int64_t Delta) {
  // Adds Delta to Node and every ancestor up to the root, whatever their expansion, since counts
  // include collapsed parts. The int64 detour lets negative deltas lower the unsigned counts.
  for (PDataNode run = Node; run; run = run->Parent) run->TotalCount = uint32_t(int64_t(run->TotalCount) + Delta);
}

void TDataTreeModel::AdjustTotalHeight(PDataNode Node, int64_t Delta) {
  // Node itself always changes. The climb continues only while each parent is expanded, because a
  // collapsed node's total is just its own row. Example: a delta applied to B under collapsed A
  // changes B and stops there.
  PDataNode run = Node;
  run->TotalHeight = uint32_t(int64_t(run->TotalHeight) + Delta);
  while (run->Parent && run->Parent->Has(vsExpanded)) {
    run = run->Parent;
    run->TotalHeight = uint32_t(int64_t(run->TotalHeight) + Delta);
  }
}

// Counts each child plus, recursively, the visible descendants of expanded children, and returns 0
// when Node is collapsed. Node's own visibility is not checked; callers test IsVisible first.
uint32_t TDataTreeModel::CountVisibleChildren(PDataNode Node) const {
  uint32_t count = 0;
  if (!Node->Has(vsExpanded)) return 0;
  for (PDataNode run = Node->FirstChild; run; run = run->NextSibling) {
    ++count;
    if (run->Has(vsExpanded) && run->FirstChild) count += CountVisibleChildren(run);
  }
  return count;
}

// A node is visible when every ancestor, the root included, is expanded; its own expansion does
// not matter. The root is created expanded, so its children qualify.
bool TDataTreeModel::IsVisible(PDataNode Node) const {
  if (!Node) return false;
  for (PDataNode run = Node->Parent; run; run = run->Parent)
    if (!run->Has(vsExpanded)) return false;
  return true;
}

// Counts ancestors below the root, so root children are level 0 and their children level 1.
unsigned TDataTreeModel::GetNodeLevel(PDataNode Node) const {
  unsigned level = 0;
  if (!Node || Node == root_) return 0;
  for (PDataNode run = Node->Parent; run && run != root_; run = run->Parent) ++level;
  return level;
}

// A strict ancestor test: a node is never reported as its own parent.
bool TDataTreeModel::HasAsParent(PDataNode Node, PDataNode Parent) const {
  if (!Node || !Parent) return false;
  for (PDataNode run = Node->Parent; run; run = run->Parent)
    if (run == Parent) return true;
  return false;
}

void TDataTreeModel::SetNodeHeight(PDataNode Node, int Height) {
  if (!Node || Node == root_ || Height < 0 || Height == Node->NodeHeight) return;
  // The cache is cut from Node before the height changes, since pairs below it would otherwise
  // hold stale tops.
  InvalidateCacheFrom(Node);
  int delta = Height - Node->NodeHeight;
  Node->NodeHeight = uint16_t(Height);
  AdjustTotalHeight(Node, delta);
  AfterStructureChange(nullptr, true);
}

// --- creating and deleting ---

void TDataTreeModel::SetChildCount(PDataNode Node, uint32_t Count) {
  // A null node stands for the root.
  if (!Node) Node = root_;
  // Nothing is created for an unchanged count. A count of zero also drops vsHasChildren, so
  // InitChildren is not tried again for this node.
  if (Count == Node->ChildCount) {
    if (Count == 0) Node->Exclude(vsHasChildren);
    return;
  }
  // The worker must not walk sibling links while they are rewritten below.
  InterruptValidation(&builder_);
  if (Count > Node->ChildCount) {
    uint32_t add = Count - Node->ChildCount;
    PDataNode firstNew = nullptr;
    // New keys continue from the last child's key, so keys keep rising along the sibling list even
    // when the earlier keys do not start at 0.
    uint32_t index = Node->LastChild ? Node->LastChild->IndexKey + 1 : 0;
    for (uint32_t i = 0; i < add; ++i) {
      PDataNode child = MakeNode();
      child->IndexKey = index++;
      child->Parent = Node;
      child->PrevSibling = Node->LastChild;
      if (Node->LastChild) Node->LastChild->NextSibling = child;
      else Node->FirstChild = child;
      Node->LastChild = child;
      if (!firstNew) firstNew = child;
    }
    Node->ChildCount = Count;
    Node->Include(vsHasChildren);
    // The parent and all its ancestors gain one descendant per new node.
    AdjustTotalCount(Node, add);
    // Heights change only under an expanded parent, and the visible row count grows only if that
    // parent is itself shown.
    if (Node->Has(vsExpanded)) {
      AdjustTotalHeight(Node, int64_t(add) * defaultNodeHeight_);
      if (IsVisible(Node)) visibleCount_.fetch_add(add);
    }
    InvalidateCacheFrom(firstNew);
  } else {
    // Finds the first child to go by stepping back ChildCount - Count - 1 times from the last
    // child. Example: 5 children cut to 2 takes two steps back from the child at place 4, reaching
    // place 2. The trailing children are then deleted one by one from the end.
    PDataNode firstGone = Node->LastChild;
    for (uint32_t i = Count + 1; i < Node->ChildCount && firstGone; ++i) firstGone = firstGone->PrevSibling;
    InvalidateCacheFrom(firstGone);
    while (Node->ChildCount > Count) DeleteNodeInternal(Node->LastChild);
  }
  AfterStructureChange(Node, true);
}

PDataNode TDataTreeModel::AddChild(PDataNode Parent) {
  // The new node is appended by growing the count by one, so it is the parent's LastChild
  // afterwards.
  if (!Parent) Parent = root_;
  SetChildCount(Parent, Parent->ChildCount + 1);
  return Parent->LastChild;
}

void TDataTreeModel::SetRootNodeCount(uint32_t Count) {
  // The update bracket makes the cache rebuild and structure notification happen once, at
  // EndUpdate.
  BeginUpdate();
  SetChildCount(root_, Count);
  EndUpdate();
}

void TDataTreeModel::SetDefaultNodeHeight(int Value) {
  // Zero selects 18, and negative values or values above 0xFFFF are ignored. Only the root's own
  // height and total change here: existing nodes keep their heights, and later MakeNode calls use
  // the new default. Example: going from 18 to 20 adds 2 to the root's total.
  if (Value == 0) Value = 18;
  if (Value == defaultNodeHeight_ || Value < 0 || Value > 0xFFFF) return;
  InvalidateCache();
  int delta = Value - defaultNodeHeight_;
  root_->NodeHeight = uint16_t(Value);
  root_->TotalHeight = uint32_t(int64_t(root_->TotalHeight) + delta);
  defaultNodeHeight_ = Value;
  // Outside an update the cache is rebuilt and the view refreshed at once; inside one, EndUpdate
  // does it.
  if (updateCount_ == 0) {
    ValidateCache(0);
    UpdateScrollBars(true);
    InvalidateView();
  }
}

void TDataTreeModel::SetNodeDataSize(int Value) {
  // Values below -1 are treated as -1, meaning ask the handler. Any change discards every node,
  // since blocks are sized at creation, then recreates the same number of uninitialised root
  // children; deeper levels and their data are not kept.
  if (Value < -1) Value = -1;
  if (Value == nodeDataSize_) return;
  uint32_t count = root_->ChildCount;
  Clear();
  nodeDataSize_ = Value;
  SetRootNodeCount(count);
}

void TDataTreeModel::NodeFreeing(PDataNode Node) {
  // Each model field that refers to the node is cleared before the block is freed.
  if (focusedNode_ == Node) focusedNode_ = nullptr;
  if (hotNode_ == Node) hotNode_ = nullptr;
  if (dropTarget_ == Node) dropTarget_ = nullptr;
  if (checkNode_ == Node) checkNode_ = nullptr;
  if (rangeAnchor_ == Node) rangeAnchor_ = nullptr;
  if (lastChangedNode_ == Node) lastChangedNode_ = nullptr;
  if (lastStructureChangedNode_ == Node) lastStructureChangedNode_ = nullptr;
}

void TDataTreeModel::DoFreeNode(PDataNode Node) {
  NodeFreeing(Node);
  // A node that carries data is told even when it was never initialised: its data may own
  // what the application put there.
  if ((Node->Has(vsInitialized) || nodeDataSize_ > 0) && OnFreeNode) OnFreeNode(this, Node);
  Node->~TDataNode();
  std::free(Node);
}

// Frees Node and its subtree (children first); selected nodes are collected for one packing.
void TDataTreeModel::FreeSubtree(PDataNode Node, std::vector<PDataNode>& selectedGone) {
  // Children are freed last to first, each before its parent. Parent links and counts are not
  // touched here, so callers unlink the subtree first or are discarding its parent anyway.
  for (PDataNode run = Node->LastChild; run;) {
    PDataNode prev = run->PrevSibling;
    FreeSubtree(run, selectedGone);
    run = prev;
  }
  // vsDeleting is set before the handler runs, so DeleteNode and DeleteNodes ignore this node if
  // asked to delete it again meanwhile.
  Node->Include(vsDeleting);
  if (Node->Has(vsSelected)) selectedGone.push_back(Node);
  DoFreeNode(Node);
}

void TDataTreeModel::DropFromSelection(std::vector<PDataNode>& gone) {
  if (gone.empty()) return;
  // Both lists are sorted by address, so one set_difference pass keeps the survivors. The list
  // passed in is emptied afterwards.
  std::sort(gone.begin(), gone.end(), std::less<PDataNode>());
  std::vector<PDataNode> kept;
  kept.reserve(selection_.size());
  std::set_difference(selection_.begin(), selection_.end(), gone.begin(), gone.end(),
                      std::back_inserter(kept), std::less<PDataNode>());
  selection_.swap(kept);
  gone.clear();
  // An empty selection lets the next selected node fix the level again under
  // voLevelSelectConstraint.
  if (selection_.empty()) lastSelectionLevel_ = -1;
}

// The one deletion path: unlinks Node with every count adjusted, then frees its subtree.
void TDataTreeModel::DeleteNodeInternal(PDataNode Node) {
  PDataNode parent = Node->Parent;
  uint32_t visibleGone = 0;
  // Visible rows are counted before unlinking, while the node still hangs in its sibling list.
  if (IsVisible(Node)) visibleGone = 1 + CountVisibleChildren(Node);
  UnlinkNode(Node);
  visibleCount_.fetch_sub(visibleGone);
  // A parent whose last child left stops claiming children, so it is not asked for them again.
  if (parent->ChildCount == 0) parent->Exclude(vsHasChildren);
  std::vector<PDataNode> gone;
  FreeSubtree(Node, gone);
  DropFromSelection(gone);
}

void TDataTreeModel::DeleteNode(PDataNode Node) {
  // A node already inside a deletion is skipped.
  if (!Node || Node == root_ || Node->Has(vsDeleting)) return;
  // The cache is shifted instead of cut: pairs below the subtree move up by its height, and pairs
  // above stay as they are.
  ShiftCacheForDelete(Node);
  PDataNode parent = Node->Parent;
  DeleteNodeInternal(Node);
  AfterStructureChange(parent, true);
}

void TDataTreeModel::DeleteNodes(const std::vector<PDataNode>& Nodes) {
  std::vector<PDataNode> top;
  for (PDataNode n : Nodes)
    if (n && n != root_ && !n->Has(vsDeleting)) {
      n->Include(vsDeleting);
      top.push_back(n);
    }
  // Nodes under another listed node leave with it.
  top.erase(std::remove_if(top.begin(), top.end(), [&](PDataNode n) {
              for (PDataNode up = n->Parent; up && up != root_; up = up->Parent)
                if (up->Has(vsDeleting)) return true;
              return false;
            }), top.end());
  if (top.empty()) return;
  // Many places change at once, so the whole cache is dropped rather than cut.
  InvalidateCache();
  BeginUpdate();
  std::vector<PDataNode> parents, gone;
  for (PDataNode n : top) {
    PDataNode parent = n->Parent;
    uint32_t visibleGone = IsVisible(n) ? 1 + CountVisibleChildren(n) : 0;
    // Renumbering is switched off here and done once per parent after all removals.
    UnlinkNode(n, false);
    visibleCount_.fetch_sub(visibleGone);
    parents.push_back(parent);
    FreeSubtree(n, gone);
  }
  std::sort(parents.begin(), parents.end(), std::less<PDataNode>());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  // Each distinct parent gets keys 0, 1, 2… in list order, and loses vsHasChildren if it was
  // emptied.
  for (PDataNode parent : parents) {
    uint32_t index = 0;
    for (PDataNode run = parent->FirstChild; run; run = run->NextSibling) run->IndexKey = index++;
    if (parent->ChildCount == 0) parent->Exclude(vsHasChildren);
  }
  DropFromSelection(gone);
  // The change is reported once, by the EndUpdate below.
  IncludeState(tsStructureChangePending);
  EndUpdate();
}

void TDataTreeModel::DeleteChildren(PDataNode Node, bool ResetHasChildren) {
  if (!Node) Node = root_;
  // Nothing to free. vsHasChildren can still be dropped on request, so the node stops asking for
  // children.
  if (Node->ChildCount == 0 && !Node->FirstChild) {
    if (ResetHasChildren) Node->Exclude(vsHasChildren);
    return;
  }
  InvalidateCache();
  // Visible rows are subtracted before the children are freed, while they can still be counted.
  if (Node->Has(vsExpanded) && IsVisible(Node)) visibleCount_.fetch_sub(CountVisibleChildren(Node));
  std::vector<PDataNode> gone;
  for (PDataNode run = Node->LastChild; run;) {
    PDataNode prev = run->PrevSibling;
    FreeSubtree(run, gone);
    run = prev;
  }
  DropFromSelection(gone);
  // TotalCount includes the node itself, so subtracting TotalCount - 1 removes only the
  // descendants. Example: a node with 3 children, each with one child, has 7, so 6 leaves the node
  // and each ancestor.
  AdjustTotalCount(Node, -int64_t(Node->TotalCount - 1));
  // Only an expanded node passed its children's height up to its ancestors; a collapsed one just
  // resets its own total.
  if (Node->Has(vsExpanded)) AdjustTotalHeight(Node, -int64_t(Node->TotalHeight - Node->NodeHeight));
  else Node->TotalHeight = Node->NodeHeight;
  Node->ChildCount = 0;
  Node->FirstChild = Node->LastChild = nullptr;
  if (ResetHasChildren) Node->Exclude(vsHasChildren);
  AfterStructureChange(Node, true);
}

void TDataTreeModel::Clear() {
  BeginUpdate();
  DeleteChildren(root_, true);
  // The root keeps vsHasChildren so OnInitChildren can later supply new root children.
  root_->Include(vsHasChildren);
  focusedNode_ = hotNode_ = dropTarget_ = checkNode_ = rangeAnchor_ = nullptr;
  selection_.clear();
  lastSelectionLevel_ = -1;
  EndUpdate();
}

void TDataTreeModel::AfterStructureChange(PDataNode Parent, bool Repaint) {
  // Inside an update the change is only marked, and EndUpdate reports it.
  if (updateCount_ > 0) {
    IncludeState(tsStructureChangePending);
    return;
  }
  ResumeCache();
  UpdateScrollBars(true);
  if (Repaint) InvalidateView();
  // The root is reported as nullptr, matching the handlers' convention.
  StructureChange(Parent == root_ ? nullptr : Parent);
}

// --- linking ---

void TDataTreeModel::LinkNode(PDataNode Node, PDataNode Dest, TDTNodeAttachMode Mode) {
  // The insert modes take Dest's parent, so Dest must not be the root. InsertNode and MoveTo map
  // those modes to child modes for the root. Any other mode appends as the last child.
  PDataNode parent;
  PDataNode before;  // the node Node goes in front of (nullptr: at the end)
  switch (Mode) {
    case amInsertBefore: parent = Dest->Parent; before = Dest; break;
    case amInsertAfter: parent = Dest->Parent; before = Dest->NextSibling; break;
    case amAddChildFirst: parent = Dest; before = Dest->FirstChild; break;
    default: parent = Dest; before = nullptr; break;
  }
  // The siblings on the shorter side of the new place make room: those in front move their keys
  // down, or those behind move theirs up.
  const uint32_t place = before ? before->Index() : parent->ChildCount;
  // Example with 10 children: inserting before place 2 renumbers the 2 nodes in front (2 <= 8),
  // and the new node takes the key one below its successor's. Inserting before place 7 renumbers
  // the 3 nodes from the successor on, and the new node takes the successor's old key. Appending
  // takes the last key + 1, or 0 under a childless parent.
  if (before && place <= parent->ChildCount - place) {
    for (PDataNode run = before->PrevSibling; run; run = run->PrevSibling) --run->IndexKey;
    Node->IndexKey = before->IndexKey - 1;
  } else {
    for (PDataNode run = before; run; run = run->NextSibling) ++run->IndexKey;
    Node->IndexKey = parent->LastChild ? (before ? before->IndexKey - 1 : parent->LastChild->IndexKey + 1) : 0;
  }
  Node->Parent = parent;
  Node->NextSibling = before;
  Node->PrevSibling = before ? before->PrevSibling : parent->LastChild;
  if (Node->PrevSibling) Node->PrevSibling->NextSibling = Node;
  else parent->FirstChild = Node;
  if (before) before->PrevSibling = Node;
  else parent->LastChild = Node;
  // The whole subtree's count is added to the ancestors. Heights and visible rows change only
  // under an expanded parent. The cache is not touched here, so callers invalidate it.
  ++parent->ChildCount;
  parent->Include(vsHasChildren);
  AdjustTotalCount(parent, Node->TotalCount);
  if (parent->Has(vsExpanded)) {
    AdjustTotalHeight(parent, Node->TotalHeight);
    if (IsVisible(Node)) visibleCount_.fetch_add(1 + CountVisibleChildren(Node));
  }
}

// Takes Node out of its parent's list; the counts of the ancestors drop (not VisibleCount).
void TDataTreeModel::UnlinkNode(PDataNode Node, bool Renumber) {
  // Example with 10 children: removing place 2 raises the keys of the 2 nodes in front (2 < 7);
  // removing place 8 lowers the key of the one behind. Without Renumber the keys keep a gap for
  // the caller to fix.
  PDataNode parent = Node->Parent;
  const uint32_t place = Node->Index();
  // The siblings on the shorter side close the gap: those in front move their keys up, or those
  // behind move theirs down.
  if (Renumber && place < parent->ChildCount - 1 - place) {
    for (PDataNode run = Node->PrevSibling; run; run = run->PrevSibling) ++run->IndexKey;
  } else if (Renumber) {
    for (PDataNode run = Node->NextSibling; run; run = run->NextSibling) --run->IndexKey;
  }
  // The node keeps its parent link and gets its old place as key. vsHasChildren and the visible
  // row count are left to the caller.
  Node->IndexKey = place;
  if (Node->PrevSibling) Node->PrevSibling->NextSibling = Node->NextSibling;
  else parent->FirstChild = Node->NextSibling;
  if (Node->NextSibling) Node->NextSibling->PrevSibling = Node->PrevSibling;
  else parent->LastChild = Node->PrevSibling;
  --parent->ChildCount;
  AdjustTotalCount(parent, -int64_t(Node->TotalCount));
  if (parent->Has(vsExpanded)) AdjustTotalHeight(parent, -int64_t(Node->TotalHeight));
  Node->PrevSibling = Node->NextSibling = nullptr;
}

PDataNode TDataTreeModel::InsertNode(PDataNode Target, TDTNodeAttachMode Mode) {
  // The root has no siblings, so inserting around it becomes inserting as its first or last child.
  if (Mode == amNowhere) return nullptr;
  if (!Target || Target == root_) {
    Target = root_;
    if (Mode == amInsertBefore) Mode = amAddChildFirst;
    if (Mode == amInsertAfter) Mode = amAddChildLast;
  }
  InterruptValidation(&builder_);
  PDataNode node = MakeNode();
  LinkNode(node, Target, Mode);
  // The cache is cut after linking, because InvalidateCacheFrom needs the node's place to find its
  // top.
  InvalidateCacheFrom(node);
  AfterStructureChange(node->Parent, true);
  return node;
}

// --- navigation ---

PDataNode TDataTreeModel::GetFirst() { return GetFirstChild(nullptr); }

PDataNode TDataTreeModel::GetFirstChild(PDataNode Node) {
  // Children are created on demand: a node flagged as having children but holding none asks
  // OnInitChildren first. The child is initialised before it is returned.
  if (!Node) Node = root_;
  if (Node->Has(vsHasChildren) && Node->ChildCount == 0) InitChildren(Node);
  PDataNode child = Node->FirstChild;
  if (child && !child->Has(vsInitialized)) InitNode(child);
  return child;
}

PDataNode TDataTreeModel::GetNextSibling(PDataNode Node) {
  if (!Node || Node == root_) return nullptr;
  // Initialises the sibling on the way, so a loop over GetNextSibling sees only initialised nodes.
  PDataNode next = Node->NextSibling;
  if (next && !next->Has(vsInitialized)) InitNode(next);
  return next;
}

PDataNode TDataTreeModel::GetPreviousSibling(PDataNode Node) const {
  return !Node || Node == root_ ? nullptr : Node->PrevSibling;
}

// Pre-order step over existing nodes, ignoring expansion and initialising nothing. It climbs to
// the first ancestor with a next sibling.
PDataNode TDataTreeModel::GetNext(PDataNode Node) const {
  if (!Node || Node == root_) return nullptr;
  if (Node->FirstChild) return Node->FirstChild;
  for (PDataNode run = Node; run != root_; run = run->Parent)
    if (run->NextSibling) return run->NextSibling;
  return nullptr;
}

PDataNode TDataTreeModel::GetNextVisible(PDataNode Node) const {
  if (!Node || Node == root_) return nullptr;
  // A hidden node: start from its topmost collapsed ancestor, which is visible.
  if (!IsVisible(Node)) {
    PDataNode top = Node;
    for (PDataNode run = Node->Parent; run != root_; run = run->Parent)
      if (!run->Has(vsExpanded)) top = run;
    Node = top;
  }
  // An expanded node with children continues into its first child. Otherwise it climbs to the
  // nearest ancestor with a next sibling.
  if (Node->Has(vsExpanded) && Node->FirstChild) return Node->FirstChild;
  for (PDataNode run = Node; run != root_; run = run->Parent)
    if (run->NextSibling) return run->NextSibling;
  return nullptr;
}

PDataNode TDataTreeModel::GetPreviousVisible(PDataNode Node) const {
  // A hidden node steps back to its nearest visible ancestor. A visible one goes to the previous
  // sibling's deepest last visible descendant, or else to its parent.
  if (!Node || Node == root_) return nullptr;
  if (!IsVisible(Node)) {
    PDataNode run = Node->Parent;
    while (run != root_ && !IsVisible(run)) run = run->Parent;
    return run == root_ ? nullptr : run;
  }
  if (!Node->PrevSibling) return Node->Parent == root_ ? nullptr : Node->Parent;
  PDataNode run = Node->PrevSibling;
  while (run->Has(vsExpanded) && run->LastChild) run = run->LastChild;
  return run;
}

// The root is expanded, so its first child is the first visible row.
PDataNode TDataTreeModel::GetFirstVisible() const { return root_->FirstChild; }

PDataNode TDataTreeModel::GetLastVisible(PDataNode Node) const {
  // The start node must be visible. The walk descends through expanded last children to the final
  // row of that subtree.
  PDataNode run = Node ? Node : root_->LastChild;
  if (!run || !IsVisible(run)) return nullptr;
  while (run->Has(vsExpanded) && run->LastChild) run = run->LastChild;
  return run;
}

PDataNode TDataTreeModel::GetLast(PDataNode Node) {
  // Descends through last children, creating and initialising each level. It returns null when the
  // start node ends up with no children.
  PDataNode run = Node ? Node : root_;
  PDataNode result = nullptr;
  for (;;) {
    if (run->Has(vsHasChildren) && run->ChildCount == 0) InitChildren(run);
    PDataNode last = run->LastChild;
    if (!last) break;
    if (!last->Has(vsInitialized)) InitNode(last);
    result = last;
    run = last;
  }
  return result;
}

// The selection is kept sorted by address, so first and next follow memory order, not tree order.
PDataNode TDataTreeModel::GetFirstSelected() const { return selection_.empty() ? nullptr : selection_.front(); }

PDataNode TDataTreeModel::GetNextSelected(PDataNode Node) const {
  if (!Node || !Node->Has(vsSelected)) return nullptr;
  // The node must be selected and listed; the result is the next address after it.
  auto at = std::lower_bound(selection_.begin(), selection_.end(), Node, std::less<PDataNode>());
  if (at == selection_.end() || *at != Node || ++at == selection_.end()) return nullptr;
  return *at;
}

int TDataTreeModel::CompareNodePositions(PDataNode Node1, PDataNode Node2) const {
  // An ancestor sorts before its descendants, so a positive result means Node1 lies under Node2.
  // Otherwise the sign comes from the key order of the two sibling ancestors.
  if (Node1 == Node2) return 0;
  if (HasAsParent(Node1, Node2)) return 1;
  if (HasAsParent(Node2, Node1)) return -1;
  // Bring both to the same level, then climb until they are siblings.
  unsigned l1 = GetNodeLevel(Node1), l2 = GetNodeLevel(Node2);
  while (l1 > l2) { Node1 = Node1->Parent; --l1; }
  while (l2 > l1) { Node2 = Node2->Parent; --l2; }
  while (Node1->Parent != Node2->Parent) {
    Node1 = Node1->Parent;
    Node2 = Node2->Parent;
  }
  return int(int64_t(Node1->Index()) - int64_t(Node2->Index()));
}

// --- initialisation ---

void TDataTreeModel::InitChildren(PDataNode Node) {
  // The handler may change the count; the root is passed to it as nullptr. Zero removes any
  // children and the flag. Any other value goes through SetChildCount, which grows or trims the
  // list.
  if (!Node || !Node->Has(vsHasChildren)) return;
  uint32_t count = Node->ChildCount;
  if (OnInitChildren) OnInitChildren(this, Node == root_ ? nullptr : Node, count);
  if (count == 0) {
    if (Node->ChildCount) DeleteChildren(Node, true);
    Node->Exclude(vsHasChildren);
  } else {
    SetChildCount(Node, count);
  }
}

void TDataTreeModel::InitNode(PDataNode Node) {
  if (!Node || Node == root_) return;
  TDataNodeInitStates states = 0;
  // The flag is set before the handler runs, so navigation calls from inside the handler do not
  // initialise the node a second time.
  Node->Include(vsInitialized);
  if (OnInitNode) OnInitNode(this, Node->Parent == root_ ? nullptr : Node->Parent, Node, states);
  if (states & ivsDisabled) Node->Include(vsDisabled);
  if (states & ivsHasChildren) Node->Include(vsHasChildren);
  if (states & ivsSelected) InternalAddToSelection({Node}, false);
  // Expansion requested by the handler goes through ToggleNode so heights and visible rows stay
  // right. An already expanded node with children flagged but not created gets them now.
  if (states & ivsExpanded) {
    if (!Node->Has(vsExpanded)) ToggleNode(Node);
  } else if (Node->Has(vsExpanded) && Node->Has(vsHasChildren) && Node->ChildCount == 0) {
    InitChildren(Node);
  }
}

void TDataTreeModel::ReinitNode(PDataNode Node, bool Recursive) {
  if (Node && Node != root_) {
    // Transient flags are cleared before InitNode runs the handler again. A null or root node only
    // reaches the children, and only when Recursive is set.
    Node->Exclude(vsChecking | vsCutOrCopy | vsDeleting);
    InitNode(Node);
  }
  if (Recursive) ReinitChildren(Node, true);
}

void TDataTreeModel::ReinitChildren(PDataNode Node, bool Recursive) {
  if (!Node) Node = root_;
  // Each child is reinitialised, and with Recursive set, its subtree is too.
  for (PDataNode run = Node->FirstChild; run; run = run->NextSibling) ReinitNode(run, Recursive);
}

void TDataTreeModel::ResetNode(PDataNode Node) {
  if (!Node || Node == root_) return;
  if (OnResetNode) OnResetNode(this, Node);
  // The node is collapsed first so heights and visible rows are reduced through the normal path.
  // Its children are then freed while vsHasChildren is kept, so they are requested again later.
  if (Node->Has(vsExpanded)) ToggleNode(Node);
  DeleteChildren(Node, false);
  Node->States.fetch_and(vsSelected | vsDisabled);
  // Of the states, only selection and disabled survive, and internal data is zeroed as if new.
  if (void* internal = InternalData(Node)) std::memset(internal, 0, size_t(TotalInternalDataSize()));
  InvalidateNode(Node);
}

uint32_t TDataTreeModel::InitAllNodes() {
  BeginUpdate();
  // A pre-order walk that creates and initialises every node. The result is the root's TotalCount
  // minus the root itself, i.e. every node in the tree.
  for (PDataNode run = GetFirst(); run;) {
    if (!run->Has(vsInitialized)) InitNode(run);
    if (run->Has(vsHasChildren) && run->ChildCount == 0) InitChildren(run);
    PDataNode next = run->FirstChild;
    if (next) {
      if (!next->Has(vsInitialized)) InitNode(next);
    } else {
      next = nullptr;
      for (PDataNode up = run; up != root_ && !next; up = up->Parent) next = up->NextSibling;
    }
    run = next;
  }
  EndUpdate();
  return root_->TotalCount - 1;
}

PDataNode TDataTreeModel::IterateSubtree(PDataNode Node, const TDTGetNodeProc& Callback, bool WithInit, bool SelectedOnly) {
  bool abort = false;
  // The selected-only walk follows selection address order from Node. A non-selected Node yields
  // just one call, since GetNextSelected returns null for it.
  if (SelectedOnly) {
    for (PDataNode run = Node ? Node : GetFirstSelected(); run; run = GetNextSelected(run)) {
      Callback(this, run, abort);
      if (abort) return run;
    }
    return nullptr;
  }
  PDataNode start = Node ? Node : root_;
  // The ordinary walk goes in pre-order and climbs no higher than start, so only start's subtree
  // is visited. Without WithInit, children of uninitialised nodes are skipped. The node at which
  // the callback set abort is returned.
  if (start == root_ && WithInit && root_->ChildCount == 0) InitChildren(root_);
  PDataNode run = start == root_ ? root_->FirstChild : start;
  while (run) {
    if (WithInit && !run->Has(vsInitialized)) InitNode(run);
    Callback(this, run, abort);
    if (abort) return run;
    if (WithInit && run->Has(vsHasChildren) && run->ChildCount == 0) InitChildren(run);
    PDataNode next = (WithInit || run->Has(vsInitialized)) ? run->FirstChild : nullptr;
    for (PDataNode up = run; !next && up != start && up != root_; up = up->Parent) next = up->NextSibling;
    run = next;
  }
  return nullptr;
}

uint32_t TDataTreeModel::CountEnabledChildren(PDataNode Node, bool Recursive) {
  uint32_t count = 0;
  // Uses the initialising navigation, so counting may create and initialise children through the
  // handlers.
  for (PDataNode run = GetFirstChild(Node); run; run = GetNextSibling(run)) {
    if (!run->Has(vsDisabled)) ++count;
    if (Recursive) count += CountEnabledChildren(run, true);
  }
  return count;
}

void TDataTreeModel::SetChildrenEnabled(PDataNode Node, bool Enabled, bool Recursive) {
  // Requires a non-root node flagged as having children. Children are created on the way, so they
  // get the flag too.
  if (!Node || Node == root_ || !Node->Has(vsHasChildren)) return;
  for (PDataNode run = GetFirstChild(Node); run; run = GetNextSibling(run)) {
    if (Enabled) run->Exclude(vsDisabled);
    else run->Include(vsDisabled);
    if (Recursive) SetChildrenEnabled(run, Enabled, true);
  }
  InvalidateView();
}

// --- expansion ---

void TDataTreeModel::ToggleInternal(PDataNode Node) {
  // Visibility is read before the flag changes, because the visible row count must change only for
  // a shown node.
  bool visible = IsVisible(Node);
  if (Node->Has(vsExpanded)) {
    bool allowed = true;
    if (OnCollapsing) OnCollapsing(this, Node, allowed);
    if (!allowed) return;
    InvalidateCacheFrom(Node);
    // Collapsing removes the children's share from this node and from each expanded ancestor. The
    // hidden rows are counted while the node still counts as expanded.
    uint32_t hidden = visible ? CountVisibleChildren(Node) : 0;
    AdjustTotalHeight(Node, -int64_t(Node->TotalHeight - Node->NodeHeight));
    Node->Exclude(vsExpanded);
    visibleCount_.fetch_sub(hidden);
    if (OnCollapsed) OnCollapsed(this, Node);
  } else {
    bool allowed = true;
    if (OnExpanding) OnExpanding(this, Node, allowed);
    if (!allowed) return;
    if (!Node->Has(vsInitialized)) InitNode(Node);
    if (Node->Has(vsExpanded)) return;  // the initialisation expanded it
    if (Node->Has(vsHasChildren) && Node->ChildCount == 0) InitChildren(Node);
    InvalidateCacheFrom(Node);
    // Each child's total already reflects its own expansion, so their sum is the height that
    // appears. The flag is set before counting, since CountVisibleChildren returns 0 for a
    // collapsed node.
    int64_t sum = 0;
    for (PDataNode run = Node->FirstChild; run; run = run->NextSibling) sum += run->TotalHeight;
    Node->Include(vsExpanded);
    AdjustTotalHeight(Node, sum);
    if (visible) visibleCount_.fetch_add(CountVisibleChildren(Node));
    if (OnExpanded) OnExpanded(this, Node);
  }
}

void TDataTreeModel::ToggleNode(PDataNode Node) {
  if (!Node || Node == root_) return;
  ToggleInternal(Node);
  // Inside an update, repainting is left to EndUpdate. Otherwise a node with children repaints to
  // the bottom, since the rows below it moved.
  if (updateCount_ == 0) {
    ResumeCache();
    UpdateScrollBars(true);
    if (Node->FirstChild) InvalidateToBottom(Node);
    else InvalidateNode(Node);
  }
}

void TDataTreeModel::SetExpanded(PDataNode Node, bool Value) {
  // Toggles only when the current state differs.
  if (Node && Node != root_ && Node->Has(vsExpanded) != Value) ToggleNode(Node);
}

void TDataTreeModel::FullExpand(PDataNode Node) {
  // Expands the subtree in pre-order. Toggling without repaint lets EndUpdate redraw once. stop
  // keeps the climb inside Node's subtree.
  BeginUpdate();
  PDataNode stop = Node ? Node : root_;
  for (PDataNode run = Node ? Node : GetFirst(); run;) {
    if (!run->Has(vsInitialized)) InitNode(run);
    if (run->Has(vsHasChildren) && !run->Has(vsExpanded)) ToggleInternal(run);
    PDataNode next = run->FirstChild;
    if (!next) {
      for (PDataNode up = run; up != stop && up != root_ && !next; up = up->Parent) next = up->NextSibling;
    } else if (!next->Has(vsInitialized)) {
      InitNode(next);
    }
    // A start node that still has no children ends the walk rather than moving on to its siblings.
    if (run == stop && !run->FirstChild) next = nullptr;
    run = next;
  }
  EndUpdate();
}

void TDataTreeModel::FullCollapse(PDataNode Node) {
  BeginUpdate();
  // Children first, so every collapse is cheap.
  std::vector<PDataNode> order;
  // Only nodes that have children are pushed. order lists expanded nodes parent before child, and
  // the reversed loop collapses the deepest first.
  PDataNode start = Node ? Node : root_;
  std::vector<PDataNode> stack{start};
  while (!stack.empty()) {
    PDataNode n = stack.back();
    stack.pop_back();
    if (n != root_ && n->Has(vsExpanded)) order.push_back(n);
    for (PDataNode c = n->FirstChild; c; c = c->NextSibling)
      if (c->FirstChild) stack.push_back(c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) ToggleInternal(*it);
  EndUpdate();
}

// --- selection ---

int TDataTreeModel::InternalAddToSelection(std::vector<PDataNode> Candidates, bool AlreadyChecked) {
  // Takes the vector by value to edit it. Null, root, disabled and already selected candidates are
  // dropped. Under voLevelSelectConstraint the first accepted node fixes the level, and other
  // levels are refused.
  if (!AlreadyChecked) {
    for (PDataNode& node : Candidates) {
      if (!node || node == root_ || node->Has(vsDisabled) || node->Has(vsSelected)) {
        node = nullptr;
        continue;
      }
      if (HasOption(voLevelSelectConstraint)) {
        int level = int(GetNodeLevel(node));
        if (lastSelectionLevel_ < 0) lastSelectionLevel_ = level;
        if (level != lastSelectionLevel_) {
          node = nullptr;
          continue;
        }
      }
      // A candidate listed twice is marked selected here on its first occurrence, so its second
      // occurrence is dropped by the check above.
      node->Include(vsSelected);
    }
  } else {
    for (PDataNode node : Candidates) node->Include(vsSelected);
  }
  Candidates.erase(std::remove(Candidates.begin(), Candidates.end(), nullptr), Candidates.end());
  if (Candidates.empty()) return 0;
  // Candidates are sorted and deduplicated, then merged into the sorted selection, keeping it
  // ordered by address. The result is the number added.
  std::sort(Candidates.begin(), Candidates.end(), std::less<PDataNode>());
  Candidates.erase(std::unique(Candidates.begin(), Candidates.end()), Candidates.end());
  size_t old = selection_.size();
  selection_.insert(selection_.end(), Candidates.begin(), Candidates.end());
  std::inplace_merge(selection_.begin(), selection_.begin() + std::ptrdiff_t(old), selection_.end(), std::less<PDataNode>());
  return int(Candidates.size());
}

void TDataTreeModel::AddToSelection(PDataNode Node) {
  // Change fires only when the node was actually added.
  if (InternalAddToSelection({Node}, false) > 0) Change(Node);
}

void TDataTreeModel::RemoveFromSelection(PDataNode Node) {
  // selection_ is sorted by address, so the entry is found by binary search.
  if (!Node || !Node->Has(vsSelected)) return;
  Node->Exclude(vsSelected);
  auto at = std::lower_bound(selection_.begin(), selection_.end(), Node, std::less<PDataNode>());
  if (at != selection_.end() && *at == Node) selection_.erase(at);
  if (selection_.empty()) lastSelectionLevel_ = -1;
  Change(Node);
}

void TDataTreeModel::ClearSelection() {
  // Each flag is cleared before the list is emptied, and the level constraint is released.
  if (selection_.empty()) return;
  for (PDataNode node : selection_) node->Exclude(vsSelected);
  selection_.clear();
  lastSelectionLevel_ = -1;
  InvalidateView();
  Change(nullptr);
}

void TDataTreeModel::SetSelected(PDataNode Node, bool Value) {
  // Without voMultiSelect, selecting a node first clears every other selection.
  if (!Node || Node == root_ || Node->Has(vsSelected) == Value) return;
  if (Value) {
    if (!HasOption(voMultiSelect)) ClearSelection();
    AddToSelection(Node);
  } else {
    RemoveFromSelection(Node);
  }
  if (IsVisible(Node)) InvalidateNode(Node);
}

void TDataTreeModel::SelectNodes(PDataNode From, PDataNode To, bool AddOnly) {
  // A null From means the first root child. A hidden From is moved to its nearest visible
  // ancestor, and the two ends are put in tree order.
  if (!From) From = root_->FirstChild;
  if (!From || !To) return;
  if (!IsVisible(From)) {
    PDataNode run = From->Parent;
    while (run != root_ && !IsVisible(run)) run = run->Parent;
    if (run != root_) From = run;
  }
  if (CompareNodePositions(From, To) > 0) std::swap(From, To);
  if (!AddOnly) {
    for (PDataNode node : selection_) node->Exclude(vsSelected);
    selection_.clear();
  }
  std::vector<PDataNode> nodes;
  nodes.reserve(100);
  // Collects the visible rows from From through To. InternalAddToSelection then drops disabled and
  // wrong-level nodes.
  for (PDataNode run = From; run; run = GetNextVisible(run)) {
    nodes.push_back(run);
    if (run == To) break;
  }
  InternalAddToSelection(std::move(nodes), false);
  InvalidateView();
  if (updateCount_ == 0) Change(nullptr);
}

// --- check states ---

void TDataTreeModel::SetCheckType(PDataNode Node, TCheckType Value) {
  // A new type resets the state to that type's neutral value.
  if (!Node || Node == root_) return;
  Node->CheckType = Value;
  Node->CheckState = Value == ctButton ? csButtonNormal : csUncheckedNormal;
  InvalidateNode(Node);
}

void TDataTreeModel::SetCheckState(PDataNode Node, TCheckState Value) {
  // The handler may veto or not. vsChecking marks the node while it changes, so RecomputeTriState
  // does not rewrite a node that is itself being set.
  if (!Node || Node == root_ || Node->CheckState == Value || Node->Has(vsDisabled)) return;
  bool allowed = true;
  if (OnChecking) OnChecking(this, Node, Value, allowed);
  if (!allowed) return;
  Node->Include(vsChecking);
  // Button types accept only button states, and other types turn a button state into checked.
  if (Node->CheckType == ctButton) {
    if (Value != csButtonNormal && Value != csButtonPressed) Value = csButtonNormal;
  } else if (Value == csButtonNormal || Value == csButtonPressed) {
    Value = csCheckedNormal;
  }
  switch (Node->CheckType) {
    case ctCheckBox:
      // A plain checkbox has no mixed state, so mixed becomes checked.
      Value = Value == csCheckedNormal || Value == csMixedNormal ? csCheckedNormal : csUncheckedNormal;
      break;
    case ctRadioButton:
      if (Value == csCheckedNormal || Value == csMixedNormal) {
        Value = csCheckedNormal;
        // Siblings are reset directly, so a disabled sibling cannot stay checked beside it.
        for (PDataNode run = Node->Parent->FirstChild; run; run = run->NextSibling) {
          if (run != Node && run->CheckType == ctRadioButton && run->CheckState != csUncheckedNormal) {
            run->CheckState = csUncheckedNormal;
            InvalidateNode(run);
          }
        }
      }
      break;
    case ctTriStateCheckBox:
      // With tracking on, a definite tri-state value is pushed to each checkbox child through
      // SetCheckState, so each child fires its own events and disabled children are skipped.
      if (HasOption(voAutoTristateTracking) && (Value == csUncheckedNormal || Value == csCheckedNormal)) {
        for (PDataNode run = Node->FirstChild; run; run = run->NextSibling)
          if (run->CheckType == ctCheckBox || run->CheckType == ctTriStateCheckBox) SetCheckState(run, Value);
      }
      break;
    default: break;
  }
  Node->CheckState = Value;
  InvalidateNode(Node);
  // The parent chain is then recomputed from its children's states.
  if (HasOption(voAutoTristateTracking) && (Node->CheckType == ctCheckBox || Node->CheckType == ctTriStateCheckBox))
    RecomputeTriState(Node->Parent);
  if (OnChecked) OnChecked(this, Node);
  Node->Exclude(vsChecking);
}

void TDataTreeModel::RecomputeTriState(PDataNode Parent) {
  // Climbs while the node is an enabled tri-state that is not itself being set. Only checkbox-like
  // children count: none checked and none mixed gives unchecked, all checked gives checked,
  // anything else gives mixed. Example: 1 of 3 checked gives mixed.
  while (Parent && Parent != root_ && !Parent->Has(vsChecking) && !Parent->Has(vsDisabled) &&
         Parent->CheckType == ctTriStateCheckBox) {
    unsigned counted = 0, checked = 0;
    bool mixed = false;
    for (PDataNode run = Parent->FirstChild; run; run = run->NextSibling) {
      if (run->CheckType != ctCheckBox && run->CheckType != ctTriStateCheckBox) continue;
      ++counted;
      if (run->CheckState == csCheckedNormal) ++checked;
      if (run->CheckState == csMixedNormal) mixed = true;
    }
    uint8_t value = checked == 0 && !mixed ? csUncheckedNormal : checked < counted ? csMixedNormal : csCheckedNormal;
    Parent->CheckState = value;
    InvalidateNode(Parent);
    Parent = Parent->Parent;
  }
}

void TDataTreeModel::CheckClick(PDataNode Node) {
  // Checkbox and tri-state toggle between checked and unchecked, so mixed becomes checked. A radio
  // button always goes to checked.
  if (!Node || Node == root_ || Node->Has(vsDisabled)) return;
  TCheckState value;
  switch (Node->CheckType) {
    case ctCheckBox: value = Node->CheckState == csCheckedNormal ? csUncheckedNormal : csCheckedNormal; break;
    case ctTriStateCheckBox: value = Node->CheckState == csCheckedNormal ? csUncheckedNormal : csCheckedNormal; break;
    case ctRadioButton: value = csCheckedNormal; break;
    case ctButton: value = csButtonNormal; break;
    default: return;
  }
  // Setting pressed first means SetCheckState sees a change back to normal and runs its events.
  if (Node->CheckType == ctButton) Node->CheckState = csButtonPressed;  // released now
  SetCheckState(Node, value);
  // The node clicked in progress is forgotten once the click is handled.
  if (checkNode_ == Node) checkNode_ = nullptr;
  InvalidateNode(Node);
}

// --- focus and hot node ---

void TDataTreeModel::SetFocusedNode(PDataNode Node) {
  // The root cannot hold focus, and the handler may veto the change.
  if (Node == root_) Node = nullptr;
  if (Node == focusedNode_) return;
  bool allowed = true;
  if (OnFocusChanging) OnFocusChanging(this, focusedNode_, Node, focusedColumn_, focusedColumn_, allowed);
  if (!allowed) return;
  EndEditForFocusChange();
  PDataNode old = focusedNode_;
  // With voAutoExpand, the old node's ancestors are collapsed up to the first one shared with the
  // new node. This stops once the new node, or the node reached when there is none, is hidden.
  if (HasOption(voAutoExpand) && old) {
    for (PDataNode run = old; run && run != root_; run = run->Parent) {
      if (Node && (run == Node || HasAsParent(Node, run))) break;
      if (run->Has(vsExpanded)) ToggleNode(run);
      if (!IsVisible(Node ? Node : run)) break;
    }
  }
  if (old) InvalidateNode(old);
  focusedNode_ = Node;
  DoFocusChange(Node, focusedColumn_);
  // With columns in use, a negative focused column becomes 0.
  if (UsesColumns() && focusedColumn_ < 0) focusedColumn_ = 0;
  // With voAutoExpand, a node that has children is expanded when it gains focus.
  if (HasOption(voAutoExpand) && Node && !Node->Has(vsExpanded) && Node->Has(vsHasChildren)) ToggleNode(Node);
  if (Node) InvalidateNode(Node);
}

void TDataTreeModel::DoFocusChange(PDataNode Node, int Column) {
  if (OnFocusChanged) OnFocusChanged(this, Node, Column);
}

void TDataTreeModel::SetHotNode(PDataNode Node) {
  // The handler sees the old and new nodes, and both rows are repainted.
  if (Node == hotNode_) return;
  PDataNode old = hotNode_;
  hotNode_ = Node;
  if (OnHotChange) OnHotChange(this, old, Node);
  if (old) InvalidateNode(old);
  if (Node) InvalidateNode(Node);
}

// --- sorting ---

PDataNode TDataTreeModel::MergeSort(PDataNode Head, uint32_t Count, int Column, bool Ascending,
                                    const TDTCompareEvent& Compare) {
  // Sorts Count nodes chained through NextSibling and returns the new head. Only NextSibling is
  // used, so Sort rebuilds the back links. A run shorter than 2 is terminated with null.
  if (Count < 2) {
    if (Head) Head->NextSibling = nullptr;
    return Head;
  }
  uint32_t half = Count / 2;
  PDataNode second = Head;
  // The list is split by walking half steps from the head.
  for (uint32_t i = 0; i < half; ++i) second = second->NextSibling;
  PDataNode a = MergeSort(Head, half, Column, Ascending, Compare);
  PDataNode b = MergeSort(second, Count - half, Column, Ascending, Compare);
  TDataNode dummy;
  PDataNode tail = &dummy;
  while (a && b) {
    int c = Compare(this, a, b, Column);
    // Ascending takes the left node on a tie, keeping equal nodes in order. Descending takes the
    // right one on a tie, so equal nodes swap.
    bool takeFirst = Ascending ? c <= 0 : c >= 1;
    if (takeFirst) { tail->NextSibling = a; a = a->NextSibling; }
    else { tail->NextSibling = b; b = b->NextSibling; }
    tail = tail->NextSibling;
  }
  tail->NextSibling = a ? a : b;
  return dummy.NextSibling;
}

void TDataTreeModel::Sort(PDataNode Node, int Column, bool Ascending, const TDTCompareEvent& Compare, bool DoInit) {
  // Children are created first. DoInit initialises each child so the comparator sees its data.
  if (!Node) Node = root_;
  if (!Node->Has(vsHasChildren) || !Compare) return;
  if (Node->ChildCount == 0) InitChildren(Node);
  if (Node->ChildCount < 2) return;
  if (DoInit)
    for (PDataNode run = Node->FirstChild; run; run = run->NextSibling)
      if (!run->Has(vsInitialized)) InitNode(run);
  // Only the places below the first child can change.
  if (Node->Has(vsExpanded)) InvalidateCacheFrom(Node->FirstChild);
  else InterruptValidation(&builder_);
  // The sorted chain gets new back links, keys 0, 1, 2… and a new LastChild.
  PDataNode head = MergeSort(Node->FirstChild, Node->ChildCount, Column, Ascending, Compare);
  Node->FirstChild = head;
  PDataNode prev = nullptr;
  uint32_t index = 0;
  for (PDataNode run = head; run; run = run->NextSibling) {
    run->IndexKey = index++;
    run->PrevSibling = prev;
    prev = run;
  }
  Node->LastChild = prev;
  // Inside an update, EndUpdate rebuilds and repaints.
  if (updateCount_ == 0) {
    ResumeCache();
    InvalidateView();
  }
}

// --- updates and notification ---

void TDataTreeModel::BeginUpdate() {
  // Only the outermost call drops the cache and stops redrawing. Nested calls just count.
  if (updateCount_++ == 0) {
    InvalidateCache();
    SetRedraw(false);
    IncludeState(tsUpdating);
  }
}

void TDataTreeModel::EndUpdate() {
  // Extra calls at zero are ignored. The outermost call rebuilds the cache from the start, then
  // reports a pending structure change and a pending change, each once with nullptr.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  ExcludeState(tsUpdating);
  ValidateCache(0);
  SetRedraw(true);
  UpdateScrollBars(true);
  if (HasState(tsStructureChangePending)) {
    ExcludeState(tsStructureChangePending);
    DoStructureChange(nullptr);
  }
  if (HasState(tsChangePending)) {
    ExcludeState(tsChangePending);
    StopTimer(ChangeTimer);
    DoChange(nullptr);
  }
  InvalidateView();
}

void TDataTreeModel::DoChange(PDataNode Node) {
  StopTimer(ChangeTimer);
  if (OnChange) OnChange(this, Node);
}

void TDataTreeModel::DoStructureChange(PDataNode Node) {
  StopTimer(StructureChangeTimer);
  if (OnStructureChange) OnStructureChange(this, Node);
}

void TDataTreeModel::Change(PDataNode Node) {
  // Inside an update the change is only marked. With no delay it fires at once. Otherwise the node
  // is remembered and the timer started, so the node passed last is the one reported.
  if (updateCount_ > 0) {
    IncludeState(tsChangePending);
    return;
  }
  if (changeDelay_ <= 0) {
    DoChange(Node);
    return;
  }
  lastChangedNode_ = Node;
  IncludeState(tsChangePending);
  StartTimer(ChangeTimer, unsigned(changeDelay_));
}

void TDataTreeModel::StructureChange(PDataNode Node) {
  // Structure changes follow the same pattern, but the node is remembered only when the timer is
  // actually started.
  if (updateCount_ > 0 || changeDelay_ > 0) {
    if (changeDelay_ > 0 && updateCount_ == 0) {
      lastStructureChangedNode_ = Node;
      StartTimer(StructureChangeTimer, unsigned(changeDelay_));
    }
    IncludeState(tsStructureChangePending);
    return;
  }
  DoStructureChange(Node);
}

void TDataTreeModel::TimerExpired(unsigned Id) {
  // A notification fires only if still pending, since EndUpdate may already have delivered it.
  if (Id == ChangeTimer) {
    StopTimer(ChangeTimer);
    if (HasState(tsChangePending)) {
      ExcludeState(tsChangePending);
      DoChange(lastChangedNode_);
    }
  } else if (Id == StructureChangeTimer) {
    StopTimer(StructureChangeTimer);
    if (HasState(tsStructureChangePending)) {
      ExcludeState(tsStructureChangePending);
      DoStructureChange(lastStructureChangedNode_);
    }
  }
}

void TDataTreeModel::SetOptions(TDataTreeOptions Value) {
  // The XOR gives the changed bits. The selection is cleared when multi-select changes either way,
  // or when the level constraint is switched on.
  TDataTreeOptions changed = Value ^ options_;
  if (!changed) return;
  bool clear = (changed & voMultiSelect) || ((changed & voLevelSelectConstraint) && (Value & voLevelSelectConstraint));
  options_ = Value;
  if (clear) ClearSelection();
  InvalidateView();
}

// --- moving and copying ---

void TDataTreeModel::MoveTo(PDataNode Node, PDataNode Target, TDTNodeAttachMode Mode, bool ChildrenOnly) {
  // A null target means the first place under this model's root.
  if (Mode == amNowhere || !Node || Node == root_) return;
  TDataTreeModel* targetTree = Target ? TreeOf(Target) : this;
  if (!Target) {
    Target = root_;
    Mode = amAddChildFirst;
  }
  if (Target == targetTree->root_) {
    if (Mode == amInsertBefore) Mode = amAddChildFirst;
    if (Mode == amInsertAfter) Mode = amAddChildLast;
  }
  bool allowed = true;
  if (OnNodeMoving) OnNodeMoving(this, Node, Target == targetTree->root_ ? nullptr : Target, allowed);
  if (!allowed) return;
  // Inside one model, the target may not be the moving node or lie in its subtree.
  PDataNode newParent = Mode == amAddChildFirst || Mode == amAddChildLast ? Target : Target->Parent;
  if (targetTree == this) {
    if (Target == Node || HasAsParent(Target, Node) || (newParent == Node))
      throw EDataTreeError("Target node cannot be a child node of the node to be moved.");
    std::vector<PDataNode> moving;
    // The moving nodes are collected before any unlinking changes the sibling links.
    if (ChildrenOnly) for (PDataNode c = Node->FirstChild; c; c = c->NextSibling) moving.push_back(c);
    else moving.push_back(Node);
    BeginUpdate();
    for (PDataNode m : moving) {
      uint32_t visibleGone = IsVisible(m) ? 1 + CountVisibleChildren(m) : 0;
      PDataNode oldParent = m->Parent;
      UnlinkNode(m);
      visibleCount_.fetch_sub(visibleGone);
      // An old parent other than the root stops claiming children once emptied.
      if (oldParent->ChildCount == 0 && oldParent != root_) oldParent->Exclude(vsHasChildren);
      LinkNode(m, Target, Mode);
      if (Mode == amInsertBefore || Mode == amAddChildFirst) {
        // Keep the children's order when several go to the front.
        Target = m;
        // After a node goes to the front, the next one goes after it, so several moved children
        // keep their order.
        Mode = amInsertAfter;
      }
      if (OnNodeMoved) OnNodeMoved(this, m);
    }
    EndUpdate();
  } else {
    std::vector<PDataNode> moving;
    // In another model each node is copied there, then the originals are deleted here.
    if (ChildrenOnly) for (PDataNode c = Node->FirstChild; c; c = c->NextSibling) moving.push_back(c);
    else moving.push_back(Node);
    targetTree->BeginUpdate();
    for (PDataNode m : moving) {
      PDataNode copy = CopyTo(m, Target, Mode, false);
      if (copy && OnNodeMoved) OnNodeMoved(this, copy);
      if (copy && (Mode == amInsertBefore || Mode == amAddChildFirst)) {
        Target = copy;
        Mode = amInsertAfter;
      }
    }
    targetTree->EndUpdate();
    DeleteNodes(moving);
  }
}

size_t TDataTreeModel::CachePairsNeeded() const {
  uint32_t visible = VisibleCount();
  // The number of pairs is ceil(visible / 2000), and 0 below 2 rows. Example: 4500 rows need 3
  // pairs, and 2000 rows need 1.
  return visible < 2 ? 0 : (visible + kCacheStep - 1) / kCacheStep;
}

// --- position cache ---

void TDataTreeModel::InvalidateCache() {
  // A new snapshot replaces the old one rather than being emptied, so readers holding the old
  // pointer keep a consistent copy.
  InterruptValidation(&builder_);
  std::lock_guard guard(cacheLock_);
  if (!cache_->Entries.empty()) cache_ = std::make_shared<TCacheSnapshot>();
}

void TDataTreeModel::CutCache(size_t keep) {
  // Called with cacheLock_ held. The first keep pairs are copied into a new snapshot, Exact is
  // capped at keep, and the address index is re-sorted.
  if (keep >= cache_->Entries.size()) return;
  auto truncated = std::make_shared<TCacheSnapshot>();
  truncated->Entries.assign(cache_->Entries.begin(), cache_->Entries.begin() + std::ptrdiff_t(keep));
  truncated->Exact = std::min(cache_->Exact, keep);
  truncated->ByAddress = truncated->Entries;
  std::sort(truncated->ByAddress.begin(), truncated->ByAddress.end(),
            [](const TCacheEntry& a, const TCacheEntry& b) { return std::less<PDataNode>()(a.Node, b.Node); });
  cache_ = truncated;
}

void TDataTreeModel::InvalidateCacheFrom(PDataNode From) {
  InterruptValidation(&builder_);
  // A hidden start changes no visible position, so nothing is cut. A first entry with a null node
  // marks a small tree, and that marker is kept.
  if (!From || From == root_) {
    InvalidateCache();
    return;
  }
  auto cache = CacheSnapshot();
  if (cache->Entries.empty() || !IsVisible(From)) return;
  size_t keep = 0;
  if (cache->Entries.front().Node) {
    // GetNodeTop reads through CacheSnapshot, which takes cacheLock_ itself, so the top is taken
    // before the guard. keep is the number of pairs above it. Example: tops 0, 36000 and 72000
    // with the node at 40000 keep 2 pairs.
    const uint32_t top = GetNodeTop(From);
    keep = size_t(std::lower_bound(cache->Entries.begin(), cache->Entries.end(), top,
                                   [](const TCacheEntry& e, uint32_t y) { return e.Top < y; }) -
                  cache->Entries.begin());
    // The last pair may close a finished walk rather than mark a step: it is always redone.
    keep = std::min(keep, cache->Entries.size() - 1);
  }
  std::lock_guard guard(cacheLock_);
  CutCache(keep);
}

void TDataTreeModel::ShiftCacheForDelete(PDataNode Node) {
  // Pairs for rows inside the deleted subtree are dropped. Pairs below it move up by its total
  // height, and pairs above stay. Example: for a subtree at top 1000 with height 360, a pair at
  // 1200 goes and one at 5000 becomes 4640.
  InterruptValidation(&builder_);
  auto cache = CacheSnapshot();
  if (cache->Entries.empty() || !IsVisible(Node)) return;
  if (!cache->Entries.front().Node) {
    InvalidateCache();
    return;
  }
  const uint64_t top = GetNodeTop(Node), bottom = top + Node->TotalHeight;
  auto shifted = std::make_shared<TCacheSnapshot>();
  shifted->Entries.reserve(cache->Entries.size());
  // The last pair may close a finished walk rather than mark a step: it is always redone.
  size_t exact = 0;
  // Only the pairs above the deleted subtree still sit exactly on a step, so Exact is limited to
  // their count.
  for (size_t i = 0; i + 1 < cache->Entries.size(); ++i) {
    TCacheEntry e = cache->Entries[i];
    if (e.Top < top) ++exact;
    if (e.Top >= top && e.Top < bottom) continue;
    if (e.Top >= bottom) e.Top = uint32_t(e.Top - Node->TotalHeight);
    shifted->Entries.push_back(e);
  }
  shifted->Exact = std::min(cache->Exact, exact);
  shifted->ByAddress = shifted->Entries;
  std::sort(shifted->ByAddress.begin(), shifted->ByAddress.end(),
            [](const TCacheEntry& a, const TCacheEntry& b) { return std::less<PDataNode>()(a.Node, b.Node); });
  std::lock_guard guard(cacheLock_);
  cache_ = shifted;
}

void TDataTreeModel::ValidateCache(int StartIndex) {
  InterruptValidation(&builder_);
  // The cache is cut to StartIndex. No build is queued when it already holds the needed count of
  // pairs, all exact, or when a small tree has just its marker.
  size_t needed = CachePairsNeeded();
  {
    std::lock_guard guard(cacheLock_);
    CutCache(StartIndex < 0 ? 0 : size_t(StartIndex));
    const auto& entries = cache_->Entries;
    if (!entries.empty() && entries.front().Node && entries.size() == needed && cache_->Exact >= needed) return;
    if (needed <= 1 && entries.size() == 1 && !entries.front().Node) return;
  }
  QueueValidation(&builder_);
}

// Keeps every present pair, so the worker resumes where the cache stops.
void TDataTreeModel::ResumeCache() { ValidateCache(int(CacheSnapshot()->Entries.size())); }

void TDataTreeModel::WaitForCache() { WaitForValidation(&builder_); }

std::shared_ptr<const TCacheSnapshot> TDataTreeModel::CacheSnapshot() const {
  // The pointer is copied under the lock, keeping the snapshot alive while it is read without it.
  std::lock_guard guard(cacheLock_);
  return cache_;
}

// Runs on the worker thread. The interface thread changes no structure while this runs (it
// interrupts first), and builds into a private array that is published at the end.
void TDataTreeModel::BuildCache(const std::atomic<bool>& stop) {
  // A tree of 2000 visible rows or fewer gets only a marker pair with a null node. Larger trees
  // record a pair at every 2000th visible row.
  auto built = std::make_shared<TCacheSnapshot>();
  uint32_t visible = VisibleCount();
  if (visible < kCacheStep + 1) {
    built->Entries.push_back({nullptr, 0});
  } else {
    size_t needed = (visible + kCacheStep - 1) / kCacheStep;
    std::shared_ptr<const TCacheSnapshot> old = CacheSnapshot();
    PDataNode run;
    uint64_t top;
    size_t ordinal;  // 1-based number of `run` among the visible nodes
    const bool reuse = !old->Entries.empty() && old->Entries.front().Node && old->Entries.size() <= needed;
    if (reuse) {
      // The exact pairs stay; the ones a deletion moved are redone.
      built->Entries.assign(old->Entries.begin(), old->Entries.begin() + std::ptrdiff_t(std::min(old->Exact, old->Entries.size())));
      if (built->Entries.size() == needed) built->Entries.pop_back();  // redo the closing pair
    }
    if (!built->Entries.empty()) {
      run = built->Entries.back().Node;
      top = built->Entries.back().Top;
      // The k-th pair sits at visible row k * 2000, so the walk resumes there. Example: 2 kept
      // pairs resume at row 4000 with that pair's top.
      ordinal = built->Entries.size() * kCacheStep;
    } else {
      run = root_->FirstChild;
      top = 0;
      ordinal = 1;
    }
    bool stopped = false;
    PDataNode last = run;
    uint64_t lastTop = top;
    while (run && built->Entries.size() < needed) {
      if (stop.load(std::memory_order_relaxed)) {
        stopped = true;
        break;
      }
      // The resumed start node already has its pair, so it is not pushed again.
      if (ordinal % kCacheStep == 0 && (built->Entries.empty() || built->Entries.back().Node != run))
        built->Entries.push_back({run, uint32_t(top)});
      last = run;
      lastTop = top;
      top += run->NodeHeight;
      run = GetNextVisible(run);
      ++ordinal;
    }
    // A walk that ran out of rows closes with a pair for the last row, so lookups near the bottom
    // need not walk a whole step.
    if (!stopped && !run && built->Entries.size() < needed && last &&
        (built->Entries.empty() || built->Entries.back().Node != last))
      built->Entries.push_back({last, uint32_t(lastTop)});
    if (stopped && reuse) {
      // A stop comes before a change: the old pairs past the ones redone still hold right tops
      // until then, so a view far below keeps them rather than walking from the last new pair.
      const size_t exact = built->Entries.size();
      // reached is one past the last new top, so an old pair at that same top is not added twice.
      // Exact then covers only the newly built pairs.
      const uint64_t reached = built->Entries.empty() ? 0 : uint64_t(built->Entries.back().Top) + 1;
      for (const TCacheEntry& e : old->Entries)
        if (e.Top >= reached) built->Entries.push_back(e);
      built->Exact = exact;
    }
  }
  built->ByAddress = built->Entries;
  std::sort(built->ByAddress.begin(), built->ByAddress.end(),
            [](const TCacheEntry& a, const TCacheEntry& b) { return std::less<PDataNode>()(a.Node, b.Node); });
  std::lock_guard guard(cacheLock_);
  cache_ = built;
}

PDataNode TDataTreeModel::GetNodeAtY(int64_t Y, uint32_t* NodeTop) const {
  // upper_bound finds the first pair below Y, and the one before it is the last pair at or above
  // Y.
  if (Y < 0) return nullptr;
  PDataNode run = root_->FirstChild;
  uint64_t top = 0;
  auto cache = CacheSnapshot();
  if (!cache->Entries.empty() && cache->Entries.front().Node) {
    // The last pair at or above Y, then a walk of at most one step's nodes.
    auto at = std::upper_bound(cache->Entries.begin(), cache->Entries.end(), uint64_t(Y),
                               [](uint64_t y, const TCacheEntry& e) { return y < e.Top; });
    if (at != cache->Entries.begin()) {
      --at;
      run = at->Node;
      top = at->Top;
    }
  }
  // Forward from there, over whole subtrees that end above Y: a part of the cache cut by a
  // change far above costs the siblings on the way, not every node.
  while (run) {
    // Y inside the row returns it. Y inside an expanded subtree descends to its first child.
    // Otherwise the whole subtree is skipped and the walk climbs to the next sibling. Example: a
    // row at 100 with height 18 and total 90 descends for Y 150, to a first child at 118.
    if (uint64_t(Y) < top + run->NodeHeight) {
      if (NodeTop) *NodeTop = uint32_t(top);
      return run;
    }
    if (run->Has(vsExpanded) && run->FirstChild && uint64_t(Y) < top + run->TotalHeight) {
      top += run->NodeHeight;
      run = run->FirstChild;
      continue;
    }
    top += run->Has(vsExpanded) ? run->TotalHeight : run->NodeHeight;
    while (run != root_ && !run->NextSibling) run = run->Parent;
    run = run == root_ ? nullptr : run->NextSibling;
  }
  return nullptr;
}

uint32_t TDataTreeModel::GetNodeTop(PDataNode Node) const {
  // Through the cache: back over at most one step of visible nodes to a node with a pair.
  auto cache = CacheSnapshot();
  // Walks back up to kCacheStep visible rows, adding their heights, until reaching a row that has
  // a pair. Reaching the first visible row means the sum itself is the top.
  if (!cache->ByAddress.empty() && cache->ByAddress.front().Node && IsVisible(Node)) {
    auto less = [](const TCacheEntry& e, PDataNode n) { return std::less<PDataNode>()(e.Node, n); };
    uint64_t above = 0;
    PDataNode run = Node;
    for (size_t steps = 0; steps <= kCacheStep; ++steps) {
      auto at = std::lower_bound(cache->ByAddress.begin(), cache->ByAddress.end(), run, less);
      if (at != cache->ByAddress.end() && at->Node == run) return uint32_t(at->Top + above);
      PDataNode prev = GetPreviousVisible(run);
      if (!prev) return uint32_t(above);  // the first visible node
      above += prev->NodeHeight;
      run = prev;
    }
  }
  // Otherwise the heights before the node: the siblings' totals on the way up.
  uint64_t top = 0;
  // Without the cache, each level adds its previous siblings' totals and the parent's own row.
  // Example: a second child with a first sibling of total 18, under A, with A's row 18 and a first
  // root sibling of total 54, gives 90.
  for (PDataNode run = Node; run && run != root_; run = run->Parent) {
    for (PDataNode s = run->PrevSibling; s; s = s->PrevSibling) top += s->TotalHeight;
    if (run->Parent != root_) top += run->Parent->NodeHeight;
  }
  return uint32_t(top);
}
