// The data tree's clipboard: cut, copy and paste of nodes in the native format (the node
// stream without header), a reference naming the source tree by process and tree id, and
// the nodes' text; moving the nodes of a cut; the drop mode of a drag.
#include <unistd.h>

#include <algorithm>

#include "components/data_tree.h"
#include "platform/code_pages.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/graphics.h"
#include "platform/scope_exit.h"
#include "platform/streams.h"

namespace {

// Appends the value little-endian, low byte first: 0x01020304 becomes the bytes 04 03 02 01. The
// reference and native blocks are built with it and read back with GetU32.
void PutU32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += char(uint8_t(v >> (8 * k)));
}

// Reads four bytes starting at at, low byte first, the inverse of PutU32. Callers check that those
// four bytes exist before calling.
uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(in[at + size_t(k)])) << (8 * k);
  return v;
}

}  // namespace

unsigned TBaseDataTree::NativeFormat() {
  // The format is registered on the first call only, and the id is kept in a function-local
  // static, so every later call returns the same number.
  static unsigned format = RegisterClipboardFormat("Data Tree Resource");
  return format;
}

unsigned TBaseDataTree::ReferenceFormat() {
  static unsigned format = RegisterClipboardFormat("Data Tree Reference");
  return format;
}

// Collects nodes in tree order, walking GetNext from the root's first child. While an OLE drag
// runs the selection counts; otherwise the cut-or-copy mark counts. With TopOnly a marked node's
// descendants are skipped, so a marked child under a marked parent is not listed twice.
std::vector<PDataNode> TBaseDataTree::MarkedNodes(bool TopOnly) {
  std::vector<PDataNode> nodes;
  uint8_t mark = HasState(tsOLEDragging) ? vsSelected : vsCutOrCopy;
  for (PDataNode run = RootNode()->FirstChild; run;) {
    if (run->Has(mark)) {
      nodes.push_back(run);
      if (TopOnly) {
        // Skip the subtree: it travels with the node.
        PDataNode next = nullptr;
        // Climbs until some ancestor has a next sibling. Reaching the root leaves next null and
        // ends the walk.
        for (PDataNode up = run; !next && up != RootNode(); up = up->Parent) next = up->NextSibling;
        run = next;
        continue;
      }
    }
    run = GetNext(run);
  }
  return nodes;
}

// Each node becomes one line ended by CR and indented by one tab per level. With columns, the
// cells follow in column index order, separated by tabs; without columns, column -1 is asked for.
std::u16string TBaseDataTree::NodesText(const std::vector<PDataNode>& Nodes) {
  std::u16string text;
  bool columns = header_.UseColumns();
  for (PDataNode node : Nodes) {
    text.append(GetNodeLevel(node), u'\t');
    text += ClipboardText(node, columns ? 0 : -1);
    if (columns)
      for (int c = 1; c < header_.Count(); ++c) text += u'\t' + ClipboardText(node, c);
    text += u'\r';
  }
  return text;
}

// The block holds four 32-bit fields: the value 12, the process id, then the tree id's low and
// high halves. A block shorter than 16 bytes, or with another first field, is rejected and leaves
// the outputs untouched.
bool TBaseDataTree::ReadReference(uint64_t& Id, uint32_t& Pid) const {
  std::string block = Clipboard()->GetAsBytes(ReferenceFormat());
  if (block.size() < 16 || GetU32(block, 0) != 12) return false;
  Pid = GetU32(block, 4);
  Id = uint64_t(GetU32(block, 8)) | uint64_t(GetU32(block, 12)) << 32;
  return true;
}

bool TBaseDataTree::ClipboardHoldsOurData() const {
  uint64_t id;
  uint32_t pid;
  // Both the process and the tree id must match: another tree in this process does not count, and
  // neither does another process with the same id.
  return ReadReference(id, pid) && pid == uint32_t(getpid()) && id == treeId_;
}

void TBaseDataTree::ClipboardChanged() {
  // Another program (or tree) took the clipboard: a pending cut or copy is over.
  if (settingClipboard_ || !HasState(tsCutPending | tsCopyPending) || ClipboardHoldsOurData()) return;
  // The flushing state tells CancelCutOrCopy not to clear a clipboard that already belongs to
  // someone else.
  IncludeState(tsClipboardFlushing);
  CancelCutOrCopy();
  ExcludeState(tsClipboardFlushing);
}

// Builds the formats a copy or drag offers. The reference is always there; the native block (the
// node stream prefixed by its byte count) and the text follow oleFormats_. When both text flags
// are set, only Unicode text is written.
TDragFormats TBaseDataTree::NodeData() {
  TDragFormats data;
  std::string reference;
  PutU32(reference, 12);
  PutU32(reference, uint32_t(getpid()));
  PutU32(reference, uint32_t(treeId_));
  PutU32(reference, uint32_t(treeId_ >> 32));
  data[ReferenceFormat()] = reference;
  if (oleFormats_ & ofNative) {
    TMemoryStream stream;
    // Only top nodes are streamed, since each subtree travels with its root in WriteNode.
    for (PDataNode node : MarkedNodes(true)) WriteNode(stream, node);
    std::string native;
    PutU32(native, uint32_t(stream.Size()));
    native.append(stream.Memory(), size_t(stream.Size()));
    data[NativeFormat()] = native;
  }
  if (oleFormats_ & (ofUnicodeText | ofText)) {
    std::u16string text = NodesText(MarkedNodes(false));
    // The UTF-16 units are stored as raw bytes, two per unit; PutOnClipboard divides by two to get
    // them back.
    if (oleFormats_ & ofUnicodeText) data[CF_UNICODETEXT] = std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    else data[CF_TEXT] = WideToAnsi(text);
  }
  return data;
}

void TBaseDataTree::PutOnClipboard() {
  TDragFormats data = NodeData();
  // Set before the writes, so that the change notifications they raise are ignored by
  // ClipboardChanged. The ScopeExit resets it on every exit, a throw included.
  settingClipboard_ = true;
  const ScopeExit set([this] { settingClipboard_ = false; });
  try {
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    for (const auto& [format, bytes] : data) {
      if (format == CF_UNICODETEXT)
        clipboard->SetAsUnicodeText(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2));
      else if (format == CF_TEXT) clipboard->SetAsText(bytes);
      else clipboard->SetAsBytes(format, bytes);
    }
    clipboard->Close();
  } catch (...) {
    // Any failure of the platform clipboard reaches the caller as EDataTreeError.
    throw EDataTreeError("Clipboard operation failed.");
  }
}

void TBaseDataTree::CopyToClipboard() {
  if (SelectionCount() == 0) return;
  // Drops the marks of an earlier cut or copy first, so only the current selection ends up marked.
  CancelCutOrCopy();
  IncludeState(tsCopyPending);
  for (PDataNode node : Selection())
    if (!node->Has(vsDisabled)) node->Include(vsCutOrCopy);
  PutOnClipboard();
  InvalidateView();
}

void TBaseDataTree::CutToClipboard() {
  if (SelectionCount() == 0) return;
  CancelCutOrCopy();
  IncludeState(tsCutPending);
  for (PDataNode node : Selection())
    if (!node->Has(vsDisabled)) node->Include(vsCutOrCopy);
  PutOnClipboard();
  // From here both pending flags are set. CancelCutOrCopy clears both, and FinishCutOrCopy tests
  // the cut flag first.
  IncludeState(tsCopyPending);
  InvalidateView();
}

void TBaseDataTree::CancelCutOrCopy() {
  if (!HasState(tsCutPending | tsCopyPending)) return;
  // Every node is walked, not only the visible ones, so no mark survives anywhere.
  for (PDataNode run = RootNode()->FirstChild; run; run = GetNext(run)) run->Exclude(vsCutOrCopy);
  // The clipboard is cleared only while it still holds this tree's reference. While flushing, it
  // was already taken or cleared.
  if (!HasState(tsClipboardFlushing) && ClipboardHoldsOurData()) {
    settingClipboard_ = true;
    Clipboard()->Clear();
    settingClipboard_ = false;
  }
  ExcludeState(tsCutPending | tsCopyPending | tsPasting);
  InvalidateView();
}

void TBaseDataTree::FinishCutOrCopy() {
  if (HasState(tsCutPending)) {
    // Only nodes that are still marked are deleted. Nodes moved by ProcessNativeData lost their
    // mark and stay.
    DeleteNodes(MarkedNodes(true));
    ExcludeState(tsCutPending);
  } else if (HasState(tsCopyPending)) {
    for (PDataNode run = RootNode()->FirstChild; run; run = GetNext(run)) run->Exclude(vsCutOrCopy);
    ExcludeState(tsCopyPending);
  }
  ExcludeState(tsPasting);
  InvalidateView();
}

void TBaseDataTree::SetOLEFormats(TOLEFormats Value) {
  if (Value == oleFormats_) return;
  oleFormats_ = Value;
  // Only this tree's data goes; another program's clipboard content stays.
  if (ClipboardHoldsOurData()) {
    // The flushing state and settingClipboard_ are both set, so neither ClipboardChanged nor the
    // CancelCutOrCopy that follows touches the clipboard again.
    IncludeState(tsClipboardFlushing);
    settingClipboard_ = true;
    Clipboard()->Clear();
    settingClipboard_ = false;
    ExcludeState(tsClipboardFlushing);
    CancelCutOrCopy();
  }
}

// The source tree is looked up only when the reference names this process. Without the native
// format nothing is pasted and false is returned. A cut from a known source is pasted as a move,
// after which the source deletes whatever did not move. Otherwise the source only holds tsPasting
// for the duration of the call.
bool TBaseDataTree::PasteFromClipboard() {
  TBaseDataTree* source = nullptr;
  uint64_t id;
  uint32_t pid;
  if (ReadReference(id, pid) && pid == uint32_t(getpid())) source = TreeFromId(id);
  if (!Clipboard()->HasFormat(NativeFormat())) return false;
  std::string native = Clipboard()->GetAsBytes(NativeFormat());
  bool cut = source && source->HasState(tsCutPending);
  if (source) source->IncludeState(tsPasting);
  bool done = ProcessNativeData(source, native, FocusedNode(), DefaultPasteMode, cut);
  if (source && cut) source->FinishCutOrCopy();
  else if (source) source->ExcludeState(tsPasting);
  return done;
}

// Takes one of two paths. With Optimized and a source, the source's marked top nodes are moved
// directly and Native is ignored. Otherwise the count-prefixed stream is read into new nodes at
// Target.
bool TBaseDataTree::ProcessNativeData(TBaseDataTree* Source, const std::string& Native, PDataNode Target,
                                      TDTNodeAttachMode Mode, bool Optimized) {
  if (Optimized && Source) {
    std::vector<PDataNode> nodes = Source->MarkedNodes(true);
    // A null target means the root, so the nodes go to the top level.
    PDataNode target = Target ? Target : RootNode();
    // Front modes take the nodes last to first, so that their order is kept.
    if (Mode == amAddChildFirst || Mode == amInsertBefore) std::reverse(nodes.begin(), nodes.end());
    BeginUpdate();
    // When the source is this tree, only one update bracket is opened.
    if (Source != this) Source->BeginUpdate();
    for (PDataNode node : nodes) {
      // A moved node loses its mark, so that finishing the cut keeps it; a node that cannot
      // move (the target or one of its ancestors) loses it too and stays where it is.
      node->Exclude(vsCutOrCopy);
      // The walk stays inside node's subtree: it stops at the first node that node is not an
      // ancestor of.
      for (PDataNode run = node->FirstChild; run && Source->HasAsParent(run, node); run = Source->GetNext(run))
        run->Exclude(vsCutOrCopy);
      if (node == target || HasAsParent(target, node)) continue;
      Source->MoveTo(node, target, Mode, false);
    }
    if (Source != this) Source->EndUpdate();
    EndUpdate();
    return true;
  }
  // The block's count is checked against the bytes that are really there.
  if (Native.size() < 4) return false;
  uint32_t count = GetU32(Native, 0);
  // Example: a 10-byte block can carry a count of up to 6. A count of 7 claims more bytes than are
  // present, and throws.
  if (count > Native.size() - 4) throw EDataTreeError("Clipboard operation failed.");
  TMemoryStream stream;
  stream.WriteBuffer(Native.data() + 4, int(count));
  stream.SetPosition(0);
  BeginUpdate();
  const ScopeExit endUpdate([this] { EndUpdate(); });
  std::vector<PDataNode> nodes = ReadNodes(stream, stream.Size(), Target, Mode);
  // OnNodeCopying may veto each node that was read, and a vetoed node is deleted again. Accepted
  // nodes are reported through OnNodeCopied.
  for (PDataNode node : nodes) {
    bool allowed = true;
    if (OnNodeCopying) OnNodeCopying(this, node, allowed);
    if (!allowed) DeleteNode(node);
    else if (OnNodeCopied) OnNodeCopied(this, node);
  }
  return true;
}

// A drop from another tree prefers copy, and a drop on this tree prefers move, when that effect is
// allowed. Modifiers then override: Shift alone moves, Ctrl alone copies, and Ctrl+Shift or Alt
// alone links, each only if allowed. Example: from another tree with copy and move allowed,
// holding Shift gives move. If the preferred effect is not allowed, the whole AllowedEffects mask
// is returned.
unsigned TBaseDataTree::DetermineDropMode(TBaseDataTree* Source, TShiftState Shift, unsigned AllowedEffects) {
  unsigned effect = AllowedEffects;
  if (Source != this) {
    if (AllowedEffects & deCopy) effect = deCopy;
  } else if (AllowedEffects & deMove) {
    effect = deMove;
  }
  bool shift = Shift & ssShift, ctrl = Shift & ssCtrl, alt = Shift & ssAlt;
  if (shift && !ctrl && !alt && (AllowedEffects & deMove)) effect = deMove;
  else if (ctrl && !shift && !alt && (AllowedEffects & deCopy)) effect = deCopy;
  else if (((ctrl && shift) || (alt && !ctrl && !shift)) && (AllowedEffects & deLink)) effect = deLink;
  return effect;
}

// --- drag and drop ---

TBaseDataTree* TBaseDataTree::SourceOf(const TDataDropInfo& Info) const {
  // Reads the same 16-byte reference layout as ReadReference, but from the drop data. A missing
  // data function, another process or a malformed block gives null.
  std::string reference = Info.Data ? Info.Data(ReferenceFormat()) : std::string();
  if (reference.size() < 16 || GetU32(reference, 0) != 12 || GetU32(reference, 4) != uint32_t(getpid())) return nullptr;
  return TreeFromId(uint64_t(GetU32(reference, 8)) | uint64_t(GetU32(reference, 12)) << 32);
}

unsigned TBaseDataTree::DoDragDrop() {
  CancelCutOrCopy();
  SetDropTargetNode(nullptr);
  IncludeState(tsOLEDragging);
  // tsOLEDragging is already set here, so MarkedNodes collects the selection, top nodes only.
  dragSet_ = MarkedNodes(true);
  droppedOnSelf_ = false;
  // Declared before dragEnded, so it runs last: dragSet_ is still filled for the deletion below.
  const ScopeExit forgetDragged([this] { dragSet_.clear(); });
  unsigned effect = deNone;
  {
    const ScopeExit dragEnded([this] { ExcludeState(tsOLEDragging); });
    TBitmap image;
    if (DragImageKind != diNoImage) MakeDragImage(image);
    // Blocks until the drag ends. Only copy and move are offered, and the image is passed only
    // when one is wanted.
    effect = DoDataDrag(*this, NodeData(), deCopy | deMove, DragImageKind != diNoImage ? &image : nullptr, dragStart_);
  }
  // A move to another place takes the nodes away here; a drop on this tree moved them itself.
  if (effect == deMove && !droppedOnSelf_) DeleteNodes(dragSet_);
  return effect;
}

unsigned TBaseDataTree::DragOver(TBaseDataTree* Source, TPoint Pt, TShiftState Shift, unsigned Allowed) {
  // Picks the effect, the node under the point and where on that node the drop would go. It then
  // updates the drop target and auto-scroll, and lets OnDragOver change the effect or refuse.
  unsigned effect = DetermineDropMode(Source, Shift, Allowed);
  THitInfo hit = GetHitTestInfoAt(Pt.X, Pt.Y);
  TDropMode mode = dmNowhere;
  if (hit.HitNode) {
    if (hit.HitPositions & (hiOnItemLabel | hiOnItemImage | hiOnItemCheckbox)) mode = dmOnNode;
    else {
      TRect line = GetDisplayRect(hit.HitNode, -1, false);
      // Off the label and image, the line is split in halves: a line with top 40 and height 20
      // gives dmAbove for Y below 50 and dmBelow from 50 on.
      mode = Pt.Y < line.Top + line.Height() / 2 ? dmAbove : dmBelow;
    }
  }
  if (hit.HitNode != DropTarget()) {
    // The expand timer restarts only when the target node changes, so hovering over one node for
    // 1000 ms can expand it.
    StopTimer(ExpandTimer);
    if (hit.HitNode && hit.HitNode->Has(vsHasChildren) && HasOption(voAutoDropExpand)) StartTimer(ExpandTimer, 1000);
  }
  SetDropTargetNode(hit.HitNode);
  dropMode_ = mode;
  DoAutoScroll(Pt);
  bool accept = true;
  if (OnDragOver) OnDragOver(this, Source, Shift, Pt, mode, effect, accept);
  // Without a drop handler nothing would be inserted: the drop is refused, not faked.
  if (!accept || !OnDragDrop) effect = deNone;
  InvalidateView();
  return effect;
}

unsigned TBaseDataTree::InnerDragOver(TPoint P, TShiftState Shift) {
  unsigned effect = deNone;
  if (ClientRect().Contains(P)) {
    // A drag inside the tree offers only move, and the cursor shows whether a drop at this point
    // would be taken.
    effect = DragOver(this, P, Shift, deMove);
  } else {
    // Beside the tree the nodes have nowhere to go; near its edge it scrolls towards them.
    StopTimer(ExpandTimer);
    SetDropTargetNode(nullptr);
    dropMode_ = dmNowhere;
    DoAutoScroll(P);
    InvalidateView();
  }
  SetCursor(effect == deNone ? crNoDrop : crDrag);
  return effect;
}

void TBaseDataTree::EndInnerDrag(bool Drop, TPoint P, TShiftState Shift) {
  // Cleared first, so that input arriving during the drop no longer sees a drag. A cancelled end
  // or a refused point only removes the drop feedback.
  innerDragging_ = false;
  unsigned effect = Drop ? InnerDragOver(P, Shift) : deNone;
  SetCursor(crDefault);
  if (effect == deNone) DataDragLeave();
  else DropData(this, P, Shift, effect);
}

unsigned TBaseDataTree::DataDragOver(const TDataDropInfo& Info, bool) {
  TPoint origin = ClientOrigin();
  // The drop point arrives in screen coordinates and is made client-relative first.
  return DragOver(SourceOf(Info), {Info.Point.X - origin.X, Info.Point.Y - origin.Y}, Info.Shift, Info.Allowed);
}

void TBaseDataTree::DataDragLeave() {
  StopTimer(ExpandTimer);
  StopTimer(ScrollTimer);
  ExcludeState(tsScrollPending | tsScrolling);
  SetDropTargetNode(nullptr);
  dropMode_ = dmNowhere;
  InvalidateView();
}

unsigned TBaseDataTree::DataDrop(const TDataDropInfo& Info) {
  TPoint origin = ClientOrigin();
  TPoint pt{Info.Point.X - origin.X, Info.Point.Y - origin.Y};
  TBaseDataTree* source = SourceOf(Info);
  // DragOver runs once more at the drop point, so the effect and target match what the last hover
  // showed.
  unsigned effect = DragOver(source, pt, Info.Shift, Info.Allowed);
  if (effect == deNone) {
    DataDragLeave();
    return deNone;
  }
  {
    // dropData_ is available to the drop handler only while DropData runs.
    dropData_ = Info.Data;
    const ScopeExit dropped([this] { dropData_ = nullptr; });
    if (!DropData(source, pt, Info.Shift, effect)) effect = deNone;
  }
  // Tells DoDragDrop, which is still running, that the drop was handled here, so the nodes must
  // not be deleted after a move.
  if (source == this) droppedOnSelf_ = true;
  return effect;
}

bool TBaseDataTree::DropData(TBaseDataTree* Source, TPoint Pt, TShiftState Shift, unsigned& Effect) {
  StopTimer(ExpandTimer);
  StopTimer(ScrollTimer);
  ExcludeState(tsScrollPending | tsScrolling);
  // If hovering left no target, one is hit-tested again: a drop on the label goes on the node,
  // anywhere else below it.
  if (!DropTarget()) {
    THitInfo hit = GetHitTestInfoAt(Pt.X, Pt.Y);
    SetDropTargetNode(hit.HitNode);
    if (hit.HitNode) dropMode_ = (hit.HitPositions & hiOnItemLabel) ? dmOnNode : dmBelow;
  }
  TDropMode mode = dropMode_;
  bool handled = false;
  // OnDragDrop gets the formats this tree writes, the reference first. Without a handler the drop
  // counts as not handled. Target and mode are reset in either case.
  if (OnDragDrop) {
    std::vector<unsigned> formats{ReferenceFormat()};
    if (oleFormats_ & ofNative) formats.push_back(NativeFormat());
    if (oleFormats_ & ofUnicodeText) formats.push_back(CF_UNICODETEXT);
    if (oleFormats_ & ofText) formats.push_back(CF_TEXT);
    OnDragDrop(this, Source, formats, Shift, Pt, Effect, mode);
    handled = true;
  }
  SetDropTargetNode(nullptr);
  dropMode_ = dmNowhere;
  InvalidateView();
  return handled;
}
