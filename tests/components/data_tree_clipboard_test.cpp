// Cut, copy and paste of data tree nodes through the clipboard, within one tree, between
// trees and from another process; the text export; drop modes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "components/data_tree_string.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/forms/form.h"

namespace {

// A string tree whose nodes carry their name as user data (saved, loaded and shown).
struct NamedTree {
  // The tree is made with the form as owner and parent; nothing here deletes it.
  TForm form{nullptr};
  TDataStringTree* tree;
  NamedTree() {
    tree = new TDataStringTree(&form);
    tree->SetParent(&form);
    // Sixteen bytes per node: room for seven UTF-16 characters and a terminating zero, which is
    // why OnNewText keeps at most seven.
    tree->SetNodeDataSize(sizeof(char16_t) * 8);
    tree->SetOptions(tree->Options() | voMultiSelect);
    // Reads the node data as a zero-terminated UTF-16 string; column and text type are ignored.
    tree->OnGetText = [](TCustomDataStringTree* t, PDataNode n, int, TDSTTextType, std::u16string& s) {
      s = static_cast<const char16_t*>(t->GetNodeData(n));
    };
    // Copies at most the first seven characters into the node data; the eighth unit is never
    // written here.
    tree->OnNewText = [](TCustomDataStringTree* t, PDataNode n, int, const std::u16string& s) {
      std::u16string name = s.substr(0, 7);
      std::copy(name.begin(), name.end(), static_cast<char16_t*>(t->GetNodeData(n)));
    };
  }
  // Appends a node under parent, or at the top level for nullptr, names it through OnNewText as an
  // edit would, marks it initialised and invalidates it so that it is drawn with its name.
  PDataNode Add(PDataNode parent, const std::u16string& name) {
    PDataNode n = tree->AddChild(parent);
    tree->OnNewText(tree, n, -1, name);
    n->Include(vsInitialized);
    tree->InvalidateNode(n);
    return n;
  }
  // Lists every node in GetNext order, each prefixed by one dash per level and followed by a
  // space: a top-level P with child C gives "P -C ".
  std::u16string Dump() {
    std::u16string out;
    for (PDataNode r = tree->RootNode()->FirstChild; r; r = tree->GetNext(r)) {
      out.append(tree->GetNodeLevel(r), u'-');
      out += tree->DoGetText(r, -1) + u" ";
    }
    return out;
  }
};

// Copying a parent with both children puts each node on a line ended by a carriage return, each
// child indented by a tab, and also offers the reference and native formats.
TEST(DataTreeClipboard, TextOfAParentWithTwoChildren) {
  NamedTree t;
  PDataNode p = t.Add(nullptr, u"P");
  PDataNode c1 = t.Add(p, u"C1"), c2 = t.Add(p, u"C2");
  t.tree->InternalAddToSelection({p, c1, c2}, false);
  t.tree->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsUnicodeText(), u"P\r\tC1\r\tC2\r");
  EXPECT_TRUE(Clipboard()->HasFormat(TBaseDataTree::ReferenceFormat()));
  EXPECT_TRUE(Clipboard()->HasFormat(TBaseDataTree::NativeFormat()));
  // Ends the copy state the copied nodes were put in.
  t.tree->CancelCutOrCopy();
}

// With no node selected, copying writes nothing, so the text set before stays on the clipboard.
TEST(DataTreeClipboard, CopyWithoutSelectionLeavesTheClipboard) {
  NamedTree t;
  t.Add(nullptr, u"A");
  Clipboard()->SetAsText("keep");
  t.tree->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "keep");
}

// The cut only marks the nodes; the paste into b then moves P with its child C out of a and, with
// nothing focused in b, places it after X at the top level.
TEST(DataTreeClipboard, CutInOneTreePasteInAnotherMovesTheNodes) {
  NamedTree a, b;
  PDataNode p = a.Add(nullptr, u"P");
  a.Add(p, u"C");
  a.Add(nullptr, u"Q");
  b.Add(nullptr, u"X");
  a.tree->SetSelected(p, true);
  a.tree->CutToClipboard();
  EXPECT_TRUE(p->Has(vsCutOrCopy));
  EXPECT_TRUE(b.tree->PasteFromClipboard());
  EXPECT_EQ(a.Dump(), u"Q ");
  EXPECT_EQ(b.Dump(), u"X P -C ");
}

// Pasting a cut within one tree moves the nodes under the focused node and ends the pending cut.
TEST(DataTreeClipboard, CutAndPasteWithinOneTreeKeepsTheNodes) {
  NamedTree t;
  PDataNode p = t.Add(nullptr, u"P");
  t.Add(p, u"C");
  PDataNode q = t.Add(nullptr, u"Q");
  t.tree->SetSelected(p, true);
  t.tree->CutToClipboard();
  t.tree->SetFocusedNode(q);
  EXPECT_TRUE(t.tree->PasteFromClipboard());
  // P was moved, not copied: Q is now the only top-level node, and P keeps its child C.
  EXPECT_EQ(t.Dump(), u"Q -P --C ");
  EXPECT_FALSE(t.tree->HasState(tsCutPending));
  EXPECT_FALSE(p->Has(vsCutOrCopy));

  // A node cut and pasted into its own subtree stays where it is, subtree and all.
  PDataNode c = q->FirstChild->FirstChild;
  // Q is cut and then pasted onto C, a node inside Q's own subtree.
  t.tree->ClearSelection();
  t.tree->SetSelected(q, true);
  t.tree->CutToClipboard();
  t.tree->SetFocusedNode(c);
  t.tree->PasteFromClipboard();
  EXPECT_EQ(t.Dump(), u"Q -P --C ");
}

// With reference data that no longer matches this process, the paste copies the nodes from the
// native data, so a keeps A, and a's pending cut ends.
TEST(DataTreeClipboard, DataFromAnotherProcessIsCopied) {
  NamedTree a, b;
  a.Add(nullptr, u"A");
  a.tree->SetSelected(a.tree->GetFirst(), true);
  a.tree->CutToClipboard();
  std::string native = Clipboard()->GetAsBytes(TBaseDataTree::NativeFormat());
  std::string reference = Clipboard()->GetAsBytes(TBaseDataTree::ReferenceFormat());
  uint32_t otherPid = uint32_t(getpid()) + 1;
  // Overwrites bytes 4 to 7 of the reference data with a process id one above this one, lowest
  // byte first.
  for (int k = 0; k < 4; ++k) reference[size_t(4 + k)] = char(uint8_t(otherPid >> (8 * k)));
  // Both formats are written between Open and Close, as one clipboard content.
  Clipboard()->Open();
  Clipboard()->SetAsBytes(TBaseDataTree::ReferenceFormat(), reference);
  Clipboard()->SetAsBytes(TBaseDataTree::NativeFormat(), native);
  Clipboard()->Close();
  EXPECT_TRUE(b.tree->PasteFromClipboard());
  EXPECT_EQ(a.Dump(), u"A ");
  EXPECT_EQ(b.Dump(), u"A ");
  EXPECT_FALSE(a.tree->HasState(tsCutPending));  // the clipboard is no longer a's
}

// Changing the offered formats leaves text from elsewhere on the clipboard; a copy with only the
// native format offers no Unicode text, and a format change while the clipboard holds the tree's
// own data takes that data away.
TEST(DataTreeClipboard, ForeignClipboardContentSurvivesAFormatChange) {
  NamedTree t;
  t.Add(nullptr, u"A");
  Clipboard()->SetAsText("foreign");
  t.tree->SetOLEFormats(TBaseDataTree::ofNative);
  EXPECT_EQ(Clipboard()->AsText(), "foreign");
  t.tree->SetSelected(t.tree->GetFirst(), true);
  t.tree->CopyToClipboard();
  EXPECT_TRUE(Clipboard()->HasFormat(TBaseDataTree::NativeFormat()));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
  t.tree->SetOLEFormats(TBaseDataTree::ofNative | TBaseDataTree::ofUnicodeText);
  EXPECT_FALSE(Clipboard()->HasFormat(TBaseDataTree::ReferenceFormat()));  // our own data went
}

// Malformed native data throws EDataTreeError, and the tree keeps only its node A.
TEST(DataTreeClipboard, ImpossibleBlockSizesLeaveTheTreeAlone) {
  NamedTree t;
  t.Add(nullptr, u"A");
  std::string bad("\xFF\x00\x00\x00\x01\x00\x00\x00", 8);
  EXPECT_THROW(t.tree->ProcessNativeData(nullptr, bad, nullptr, amAddChildLast, false), EDataTreeError);
  std::string corrupt = std::string("\x08\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00\x40\x00\x00\x00", 8);
  EXPECT_THROW(t.tree->ProcessNativeData(nullptr, corrupt, nullptr, amAddChildLast, false), EDataTreeError);
  EXPECT_EQ(t.Dump(), u"A ");
}

// The cases show the choice: with no key, a drag from this tree moves and one from another tree or
// from outside copies; Shift moves, Ctrl copies; Ctrl with Shift, or Alt, links when a link is
// allowed, and Alt otherwise falls back to the no-key choice; when only copy is allowed, copy is
// taken.
TEST(DataTreeClipboard, DropModesAndDropsWithoutAHandler) {
  NamedTree a, b;
  TBaseDataTree* self = a.tree;
  struct Case { TBaseDataTree* source; TShiftState shift; unsigned allowed, effect; };
  for (const Case& k : std::vector<Case>{{b.tree, 0, deCopy | deMove, deCopy}, {self, 0, deCopy | deMove, deMove},
                                         {nullptr, 0, deCopy | deMove, deCopy}, {self, ssShift, deCopy | deMove, deMove},
                                         {b.tree, ssShift, deCopy | deMove, deMove}, {self, ssCtrl, deCopy | deMove, deCopy},
                                         {self, ssCtrl | ssShift, deCopy | deMove | deLink, deLink},
                                         {self, ssAlt, deCopy | deMove | deLink, deLink},
                                         {self, ssAlt, deCopy | deMove, deMove}, {self, 0, deCopy, deCopy}}) {
    EXPECT_EQ(a.tree->DetermineDropMode(k.source, k.shift, k.allowed), k.effect);
  }
  a.Add(nullptr, u"A");
  unsigned effect = deCopy;
  // Without OnDragDrop the drag is refused and DropData returns false, leaving the tree as it was.
  EXPECT_EQ(a.tree->DragOver(b.tree, {30, 5}, 0, deCopy | deMove), deNone);  // no handler: refused
  EXPECT_FALSE(a.tree->DropData(b.tree, {20, 5}, 0, effect));
  EXPECT_EQ(a.Dump(), u"A ");
  TDropMode seen = dmNowhere;
  a.tree->OnDragDrop = [&](TBaseDataTree*, TBaseDataTree*, const std::vector<unsigned>& formats, TShiftState, TPoint,
                           unsigned&, TDropMode mode) {
    seen = mode;
    // The reference format is the first format offered to the handler.
    EXPECT_EQ(formats.front(), TBaseDataTree::ReferenceFormat());
  };
  // With a handler the drag is accepted as a copy, b being another tree, and the point on A's row
  // makes A the drop target.
  EXPECT_EQ(a.tree->DragOver(b.tree, {30, 16}, 0, deCopy | deMove), deCopy);
  EXPECT_EQ(a.tree->DropTarget(), a.tree->GetFirst());
  // The handler sees a drop on the node itself, and the drop target is cleared once the drop is
  // done.
  EXPECT_TRUE(a.tree->DropData(b.tree, {30, 16}, 0, effect));
  EXPECT_EQ(seen, dmOnNode);
  EXPECT_EQ(a.tree->DropTarget(), nullptr);
}

// A drop from another tree of this process reaches OnDragDrop with the dragged bytes.
TEST(DataTreeClipboard, WindowDropHandsTheNodesToTheHandler) {
  // Captures the bytes of a copy of P and its child, then cancels the copy; the drop gets these
  // bytes through info.Data.
  NamedTree a, b;
  PDataNode p = a.Add(nullptr, u"P");
  a.Add(p, u"C");
  a.tree->SetSelected(p, true);
  a.tree->CopyToClipboard();
  std::string reference = Clipboard()->GetAsBytes(TBaseDataTree::ReferenceFormat());
  std::string native = Clipboard()->GetAsBytes(TBaseDataTree::NativeFormat());
  a.tree->CancelCutOrCopy();
  b.Add(nullptr, u"X");
  // The handler must see a as the source even though the drop gets only info; it builds the nodes
  // from the native bytes as last children of the drop target and reports a copy.
  b.tree->OnDragDrop = [&](TBaseDataTree* sender, TBaseDataTree* source, const std::vector<unsigned>&, TShiftState,
                           TPoint, unsigned& effect, TDropMode) {
    EXPECT_EQ(source, a.tree);
    sender->ProcessNativeData(nullptr, sender->DroppedData(TBaseDataTree::NativeFormat()), sender->DropTarget(),
                              amAddChildLast, false);
    effect = deCopy;
  };
  TDataDropInfo info;
  TPoint origin = b.tree->ClientOrigin();
  // The point is in screen coordinates: the client origin plus (30, 9), which lies on X's row.
  info.Point = {origin.X + 30, origin.Y + 9};
  info.Allowed = deCopy | deMove;
  // Serves the captured bytes by format and an empty string for any other format.
  info.Data = [&](unsigned f) { return f == TBaseDataTree::ReferenceFormat() ? reference : f == TBaseDataTree::NativeFormat() ? native : ""; };
  EXPECT_EQ(b.tree->DataDragOver(info, true), deCopy);
  EXPECT_EQ(b.tree->DataDrop(info), deCopy);
  // P and C end up under X, and a keeps its nodes because this was a copy.
  EXPECT_EQ(b.Dump(), u"X -P --C ");
  EXPECT_EQ(a.Dump(), u"P -C ");
}

}  // namespace
