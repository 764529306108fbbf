// The data tree model without a window: counts and heights under lazy initialisation,
// collapse and deletion, navigation, selection, check states, sorting and notification.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "components/data_tree_model.h"

namespace {

// Walks the whole tree and checks every stored count against a recount.
struct Recount {
  // total counts the node and all its descendants; height is the node's own height plus those of
  // descendants shown under expanded ancestors.
  uint32_t total = 0, height = 0;
};

// Recounts the subtree of node and clears ok on any mismatch in parent, sibling or index links,
// ChildCount, LastChild, TotalCount or TotalHeight. A collapsed node with two children of height
// 18 recounts as total 3 and height 18.
Recount Check(const TDataTreeModel& tree, PDataNode node, bool& ok) {
  Recount r{1, node->NodeHeight};
  uint32_t children = 0, index = 0;
  PDataNode prev = nullptr;
  for (PDataNode c = node->FirstChild; c; c = c->NextSibling) {
    ok &= c->Parent == node && c->PrevSibling == prev && c->Index() == index++;
    Recount sub = Check(tree, c, ok);
    r.total += sub.total;
    // Children's heights are added only under an expanded node, as TotalHeight leaves out hidden
    // rows.
    if (node->Has(vsExpanded)) r.height += sub.height;
    ++children;
    prev = c;
  }
  ok &= node->LastChild == prev && node->ChildCount == children;
  ok &= node->TotalCount == r.total && node->TotalHeight == r.height;
  return r;
}

// Counts the nodes reached along the visible chain, to check VisibleCount against.
uint32_t CountVisible(TDataTreeModel& tree) {
  uint32_t n = 0;
  for (PDataNode run = tree.GetFirstVisible(); run; run = tree.GetNextVisible(run)) ++n;
  return n;
}

// Starting at the root checks the root's own count and height as well.
void ExpectConsistent(TDataTreeModel& tree) {
  bool ok = true;
  Check(tree, tree.RootNode(), ok);
  EXPECT_TRUE(ok) << "stored counts, heights or links differ from a recount";
  EXPECT_EQ(tree.VisibleCount(), CountVisible(tree));
}

// A tree of `roots` top-level nodes with `children` children each, made through
// OnInitChildren (lazily).
struct LazyTree : TDataTreeModel {
  // Counts OnInitNode calls.
  int inits = 0;
  LazyTree(uint32_t roots, uint32_t children, TDataNodeInitStates rootStates = ivsHasChildren) {
    // Only top-level nodes, for which no parent is passed, get rootStates; their children get no
    // extra states.
    OnInitNode = [=, this](TDataTreeModel*, PDataNode parent, PDataNode, TDataNodeInitStates& s) {
      ++inits;
      if (!parent) s |= rootStates;
    };
    // Every node whose children are asked for gets the same number, children.
    OnInitChildren = [=](TDataTreeModel*, PDataNode, uint32_t& count) { count = children; };
    // Set last, after both handlers are in place.
    SetRootNodeCount(roots);
  }
};

// A tree starts with no node data; a negative size is stored as -1, and once a size handler
// exists, the next access makes the existing nodes again with the size it gives.
TEST(DataTreeModel, NodeDataSizeDecidesWhetherNodesCarryData) {
  TDataTreeModel tree;
  PDataNode node = tree.AddChild(nullptr);
  EXPECT_EQ(tree.GetNodeData(node), nullptr);
  tree.SetNodeDataSize(-5);
  EXPECT_EQ(tree.NodeDataSize(), -1);
  tree.OnGetNodeDataSize = [](TDataTreeModel*, int& size) { size = 12; };
  PDataNode remade = tree.GetFirst();
  ASSERT_NE(tree.GetNodeData(remade), nullptr);
  EXPECT_EQ(tree.NodeDataSize(), 12);
  EXPECT_EQ(tree.RootNodeCount(), 1u);  // the nodes were made again with data
  // The root never carries data.
  EXPECT_EQ(tree.GetNodeData(tree.RootNode()), nullptr);
  EXPECT_EQ(*static_cast<int*>(tree.GetNodeData(tree.GetFirst())), 0);  // zero-filled
}

// Nodes that own their data get OnFreeNode when deleted and when the tree itself goes, so
// that nothing they hold is leaked, also when they were never initialised (shown).
TEST(DataTreeModel, EveryInitialisedNodeIsFreedAlsoWhenTheTreeGoes) {
  // Declared outside the tree's scope so that frees during the tree's destruction can still be
  // recorded.
  std::vector<std::string> freed;
  bool destroying = false;
  {
    TDataTreeModel tree;
    // Each node's data is one pointer to a heap string, which OnFreeNode deletes.
    tree.SetNodeDataSize(sizeof(std::string*));
    tree.OnFreeNode = [&](TDataTreeModel* sender, PDataNode node) {
      auto** text = static_cast<std::string**>(sender->GetNodeData(node));
      freed.push_back(*text ? **text : "?");
      // Records whether the tree was being destroyed at the time of the latest free.
      destroying = sender->HasState(tsDestroying);
      delete *text;
    };
    auto add = [&](PDataNode parent, const char* text) {
      PDataNode node = tree.AddChild(parent);
      *static_cast<std::string**>(tree.GetNodeData(node)) = new std::string(text);
      return node;
    };
    PDataNode a = add(nullptr, "a");
    add(a, "a1");
    PDataNode b = add(nullptr, "b");
    // Deleting b frees it at once, outside destruction.
    tree.DeleteNode(b);
    EXPECT_EQ(freed, std::vector<std::string>{"b"});
    EXPECT_FALSE(destroying);
    freed.clear();
  }
  // Leaving the scope destroys the tree: the child a1 is freed before its parent a, with
  // tsDestroying set.
  EXPECT_EQ(freed, (std::vector<std::string>{"a1", "a"}));
  EXPECT_TRUE(destroying);
}

// A first child of a leaf sets the parent's vsHasChildren and gets index 0, the default height and
// an Align of 50.
TEST(DataTreeModel, AddChildOnALeaf) {
  TDataTreeModel tree;
  // A height of 0 is not taken; the default stays 18.
  tree.SetDefaultNodeHeight(0);
  EXPECT_EQ(tree.DefaultNodeHeight(), 18);
  PDataNode parent = tree.AddChild(nullptr);
  PDataNode child = tree.AddChild(parent);
  EXPECT_TRUE(parent->Has(vsHasChildren));
  EXPECT_EQ(child->Index(), 0u);
  EXPECT_EQ(child->TotalCount, 1u);
  EXPECT_EQ(child->NodeHeight, 18);
  EXPECT_EQ(child->Align, 50);
  EXPECT_EQ(parent->TotalCount, 2u);
  // The parent is collapsed, so its total height is only its own 18.
  EXPECT_EQ(parent->TotalHeight, 18u);  // collapsed
  ExpectConsistent(tree);
}

// Deleting the only child clears the parent's child links, counts and vsHasChildren, and the focus
// that was on the child.
TEST(DataTreeModel, DeletingNodesKeepsCountsLinksAndFocus) {
  TDataTreeModel tree;
  PDataNode parent = tree.AddChild(nullptr);
  PDataNode only = tree.AddChild(parent);
  tree.SetFocusedNode(only);
  tree.DeleteNode(only);
  EXPECT_EQ(parent->ChildCount, 0u);
  EXPECT_EQ(parent->FirstChild, nullptr);
  EXPECT_EQ(parent->LastChild, nullptr);
  EXPECT_EQ(parent->TotalCount, 1u);
  EXPECT_FALSE(parent->Has(vsHasChildren));
  EXPECT_EQ(tree.FocusedNode(), nullptr);

  // Grows the top level from one node to four; deleting the second then renumbers the third to 1.
  tree.SetRootNodeCount(4);
  PDataNode second = tree.RootNode()->FirstChild->NextSibling;
  PDataNode third = second->NextSibling;
  tree.DeleteNode(second);
  EXPECT_EQ(third->Index(), 1u);
  ExpectConsistent(tree);
}

// Positions among siblings stay right whichever end of a list a change is nearer to: inserts in
// every mode, deletions and moves at the start, in the middle and at the end, in a mixed run.
TEST(DataTreeModel, SiblingIndicesFollowChangesAtEitherEnd) {
  std::vector<uint32_t> freedAt;  // outlives the tree, which frees its nodes at the end
  TDataTreeModel tree;
  tree.SetNodeDataSize(int(sizeof(int)));
  PDataNode parent = tree.AddChild(nullptr);
  // Forty children leave room for the near-start, near-end and middle picks.
  tree.SetChildCount(parent, 40);
  // Records the index each node has at the moment it is freed.
  tree.OnFreeNode = [&](TDataTreeModel*, PDataNode n) { freedAt.push_back(n->Index()); };
  auto nth = [&](uint32_t place) {
    PDataNode run = parent->FirstChild;
    while (place-- > 0) run = run->NextSibling;
    return run;
  };
  const TDTNodeAttachMode modes[] = {amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast};
  // A fixed seed makes every run take the same 300 steps.
  uint32_t seed = 7;
  for (int step = 0; step < 300; ++step) {
    // Linear congruential step; different bit ranges of the seed choose place, operation and mode.
    seed = seed * 1103515245u + 12345u;
    const uint32_t count = parent->ChildCount, pick = (seed >> 8) % 8;
    // Places near the start, near the end and in the middle.
    const uint32_t place = pick < 3 ? pick : pick < 6 ? count - 1 - (pick - 3) : count / 2;
    PDataNode node = nth(place);
    // Operations 0 and 1 insert, 2 deletes and 3 moves, so inserts come twice as often as deletes.
    switch ((seed >> 16) % 4) {
      case 0:
      case 1: {
        const TDTNodeAttachMode mode = modes[(seed >> 20) % 4];
        // Child modes attach to parent, sibling modes to the chosen node.
        tree.InsertNode(mode == amAddChildFirst || mode == amAddChildLast ? parent : node, mode);
        break;
      }
      case 2:
        // Deletes only while more than ten children remain, so the list never falls below ten and
        // every place stays in range.
        if (count > 10) {
          tree.InitNode(node);
          freedAt.clear();
          tree.DeleteNode(node);
          // The free handler must report exactly one node, at the place it was taken from.
          EXPECT_EQ(freedAt, std::vector<uint32_t>{place});
        }
        break;
      default:
        // Moves the node before the node at the mirrored place; when both are the same node
        // nothing moves.
        if (node != nth(count - 1 - place)) tree.MoveTo(node, nth(count - 1 - place), amInsertBefore, false);
        break;
    }
    // After every step the whole tree must agree with a recount.
    bool ok = true;
    Check(tree, tree.RootNode(), ok);
    ASSERT_TRUE(ok) << "after step " << step;
  }
  // The first and last siblings are ChildCount-1 places apart, so 50 children give -49.
  EXPECT_EQ(tree.CompareNodePositions(parent->FirstChild, parent->LastChild), 1 - int(parent->ChildCount));
}

// Counts under lazy init, collapse and deletion, as a table of steps.
TEST(DataTreeModel, CountsAndHeightsFollowEveryStructuralChange) {
  struct Step {
    const char* what;
    std::function<void(LazyTree&)> run;
    // rangeY is the height of the visible nodes below the root, 18 each: three visible roots give
    // 54.
    uint32_t total, visible, rangeY;
  };
  std::vector<Step> steps = {
      {"three lazy roots", [](LazyTree&) {}, 3, 3, 54},
      {"expand the first", [](LazyTree& t) { t.ToggleNode(t.GetFirst()); }, 5, 5, 90},
      {"a visible grandchild level", [](LazyTree& t) {
         // Gives the first child two children of its own and expands it.
         t.SetChildCount(t.GetFirst()->FirstChild, 2);
         t.ToggleNode(t.GetFirst()->FirstChild);
       }, 7, 7, 126},
      {"collapse the first", [](LazyTree& t) { t.ToggleNode(t.GetFirst()); }, 7, 3, 54},
      {"grow children of a hidden node", [](LazyTree& t) { t.SetChildCount(t.GetFirst()->FirstChild, 5); }, 10, 3, 54},
      {"expand again", [](LazyTree& t) { t.ToggleNode(t.GetFirst()); }, 10, 10, 180},
      {"shrink a visible branch", [](LazyTree& t) { t.SetChildCount(t.GetFirst()->FirstChild, 1); }, 6, 6, 108},
      {"expand the second", [](LazyTree& t) { t.ToggleNode(t.GetFirst()->NextSibling); }, 8, 8, 144},
      {"delete uninitialised children", [](LazyTree& t) { t.DeleteChildren(t.GetFirst()->NextSibling); }, 6, 6, 108},
      {"delete a branch", [](LazyTree& t) { t.DeleteChildren(t.GetFirst()); }, 3, 3, 54},
      {"delete a root", [](LazyTree& t) { t.DeleteNode(t.GetFirst()); }, 2, 2, 36},
      {"root count to zero", [](LazyTree& t) { t.SetRootNodeCount(0); }, 0, 0, 0},
  };
  // Three lazy roots with two children each; the steps run in order on this one tree, each
  // starting from the state the previous one left.
  LazyTree tree(3, 2);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run(tree);
    EXPECT_EQ(tree.TotalCount(), step.total);
    EXPECT_EQ(tree.VisibleCount(), step.visible);
    // Subtracting the root's own height leaves the height of the visible nodes.
    EXPECT_EQ(tree.RootNode()->TotalHeight - tree.RootNode()->NodeHeight, step.rangeY);
    ExpectConsistent(tree);
  }
}

// Children added under a node that is expanded but inside a collapsed parent stay hidden; only a
// is visible.
TEST(DataTreeModel, ChildrenAddedUnderAHiddenExpandedNodeAreNotVisible) {
  TDataTreeModel tree;
  PDataNode a = tree.AddChild(nullptr);
  PDataNode b = tree.AddChild(a);
  tree.AddChild(b);
  tree.ToggleNode(b);  // expanded, but inside the collapsed a
  tree.AddChild(b);
  EXPECT_EQ(tree.VisibleCount(), 1u);
  ExpectConsistent(tree);
}

TEST(DataTreeModel, DeletingManyNodesAtOnce) {
  TDataTreeModel tree;
  tree.SetOptions(tree.Options() | voMultiSelect);
  tree.SetRootNodeCount(10);
  std::vector<PDataNode> roots;
  for (PDataNode r = tree.GetFirst(); r; r = tree.GetNextSibling(r)) roots.push_back(r);
  PDataNode child = tree.AddChild(roots[2]);
  tree.AddChild(child);
  tree.FullExpand();
  tree.SetSelected(child, true);
  tree.SetSelected(roots[5], true);
  tree.SetFocusedNode(child);
  // The list holds child together with its ancestor roots[2], plus a nullptr and the root; roots
  // 0, 2, 5 and 9 go, child's branch with them, leaving six nodes.
  tree.DeleteNodes({roots[0], child, roots[2], roots[5], roots[9], nullptr, tree.RootNode()});
  EXPECT_EQ(tree.RootNodeCount(), 6u);
  EXPECT_EQ(tree.TotalCount(), 6u);
  // Selection and focus on deleted nodes are cleared.
  EXPECT_EQ(tree.SelectionCount(), 0);
  EXPECT_EQ(tree.FocusedNode(), nullptr);
  EXPECT_EQ(tree.GetFirst(), roots[1]);
  ExpectConsistent(tree);
}

// An empty tree has nothing to initialise; three roots with two children each give 9 nodes and 9
// OnInitNode calls.
TEST(DataTreeModel, InitAllNodesCountsAndInitialisesEveryNode) {
  TDataTreeModel empty;
  EXPECT_EQ(empty.InitAllNodes(), 0u);
  LazyTree tree(3, 2);
  // Counting restarts here so that only the calls made by InitAllNodes count.
  tree.inits = 0;
  EXPECT_EQ(tree.InitAllNodes(), 9u);
  EXPECT_EQ(tree.inits, 9);
  ExpectConsistent(tree);
}

// The root says it has children, but OnInitChildren gives 0, so the flag is dropped.
TEST(DataTreeModel, LazyInitStates) {
  LazyTree none(1, 0);
  PDataNode n = none.GetFirst();
  EXPECT_EQ(none.GetFirstChild(n), nullptr);
  EXPECT_FALSE(n->Has(vsHasChildren));  // OnInitChildren answered 0

  // With ivsExpanded, the first root's three children are made as soon as it is initialised.
  LazyTree expanded(2, 3, ivsHasChildren | ivsExpanded);
  PDataNode first = expanded.GetFirst();
  EXPECT_TRUE(first->Has(vsExpanded));
  EXPECT_EQ(first->ChildCount, 3u);
  ExpectConsistent(expanded);

  LazyTree selected(2, 0, ivsSelected);
  selected.SetOptions(selected.Options() | voMultiSelect);
  // Selection comes with initialisation: after GetFirst, one of the two roots is selected.
  selected.GetFirst();
  EXPECT_EQ(selected.SelectionCount(), 1);
}

TEST(DataTreeModel, SelectionStaysSortedAndSkipsDisabledNodes) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(5);
  int changes = 0;
  tree.OnChange = [&](TDataTreeModel*, PDataNode) { ++changes; };
  PDataNode a = tree.GetFirst(), b = tree.GetNextSibling(a), c = tree.GetNextSibling(b);
  tree.SetSelected(a, true);
  tree.SetSelected(b, true);
  EXPECT_EQ(tree.SelectionCount(), 1);  // no voMultiSelect
  EXPECT_FALSE(tree.Selected(a));
  changes = 0;
  // Selecting an already selected node fires no OnChange.
  tree.SetSelected(b, true);
  EXPECT_EQ(changes, 0);

  tree.SetOptions(tree.Options() | voMultiSelect);
  EXPECT_EQ(tree.SelectionCount(), 0);  // switching multi-select clears
  c->Include(vsDisabled);
  // c is disabled and a repeats, so two nodes are added.
  EXPECT_EQ(tree.InternalAddToSelection({c, a, b, a}, false), 2);
  EXPECT_FALSE(tree.Selected(c));
  // The selection is kept ordered by pointer value, and GetNextSelected follows that order.
  EXPECT_TRUE(std::is_sorted(tree.Selection().begin(), tree.Selection().end(), std::less<PDataNode>()));
  EXPECT_EQ(tree.GetNextSelected(tree.GetFirstSelected()), tree.Selection()[1]);

  PDataNode child = tree.AddChild(a);
  tree.ClearSelection();
  // Under voLevelSelectConstraint, child, one level below a, is refused, and only a is selected.
  tree.SetOptions(tree.Options() | voLevelSelectConstraint);
  tree.InternalAddToSelection({a, child}, false);
  EXPECT_EQ(tree.SelectionCount(), 1);
  EXPECT_TRUE(tree.Selected(a));

  tree.DeleteNode(a);  // takes the selected node out of the selection
  EXPECT_EQ(tree.SelectionCount(), 0);
}

// Nested BeginUpdate calls hold notifications back until the outermost EndUpdate, which sends one
// structure and one change notification, both with no node.
TEST(DataTreeModel, NestedUpdatesFireOnlyAtTheOuterEnd) {
  TDataTreeModel tree;
  std::vector<std::string> events;
  tree.OnStructureChange = [&](TDataTreeModel*, PDataNode n) { events.push_back(n ? "structure(node)" : "structure(nil)"); };
  tree.OnChange = [&](TDataTreeModel*, PDataNode n) { events.push_back(n ? "change(node)" : "change(nil)"); };
  tree.BeginUpdate();
  tree.BeginUpdate();
  PDataNode n = tree.AddChild(nullptr);
  tree.SetSelected(n, true);
  tree.EndUpdate();
  EXPECT_TRUE(events.empty());
  tree.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"structure(nil)", "change(nil)"}));
}

// The result is the difference of sibling indices where the two paths split, or ±1 when one node
// contains the other: a21 against c compares a, index 0, with c, index 2, giving -2.
TEST(DataTreeModel, CompareNodePositions) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(3);
  PDataNode a = tree.GetFirst(), c = tree.RootNode()->LastChild;
  PDataNode a1 = tree.AddChild(a), a2 = tree.AddChild(a);
  PDataNode a21 = tree.AddChild(a2);
  struct Case { PDataNode n1, n2; int expected; };
  for (const Case& k : std::vector<Case>{{a, a, 0}, {a21, a, 1}, {a, a21, -1}, {a1, a2, -1}, {a2, a1, 1},
                                         {a21, c, -2}, {c, a1, 2}, {a1, a21, -1}}) {
    EXPECT_EQ(tree.CompareNodePositions(k.n1, k.n2), k.expected);
  }
}

// a's children start hidden under the collapsed a.
TEST(DataTreeModel, Navigation) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(2);
  PDataNode a = tree.GetFirst(), b = tree.GetNextSibling(a);
  PDataNode a1 = tree.AddChild(a), a2 = tree.AddChild(a);
  PDataNode a21 = tree.AddChild(a2);
  EXPECT_EQ(tree.GetNextVisible(a), b);       // a collapsed
  EXPECT_EQ(tree.GetNextVisible(a21), b);     // hidden: from its visible ancestor
  EXPECT_EQ(tree.GetPreviousVisible(a21), a);
  tree.FullExpand();
  std::vector<PDataNode> order;
  for (PDataNode run = tree.GetFirstVisible(); run; run = tree.GetNextVisible(run)) order.push_back(run);
  EXPECT_EQ(order, (std::vector<PDataNode>{a, a1, a2, a21, b}));
  std::vector<PDataNode> back;
  for (PDataNode run = tree.GetLastVisible(); run; run = tree.GetPreviousVisible(run)) back.push_back(run);
  EXPECT_EQ(back, (std::vector<PDataNode>{b, a21, a2, a1, a}));
  EXPECT_EQ(tree.GetPreviousVisible(a), nullptr);
  EXPECT_EQ(tree.GetLast(), b);
  // GetLast of a node is its deepest last descendant.
  EXPECT_EQ(tree.GetLast(a), a21);
  EXPECT_EQ(tree.GetNextSibling(tree.RootNode()), nullptr);
  // The root itself counts as visible but has no siblings.
  EXPECT_TRUE(tree.IsVisible(tree.RootNode()));
}

// Walking from nullptr covers the whole tree but never hands the root to the callback.
TEST(DataTreeModel, CallbacksNeverReceiveTheRoot) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(2);
  tree.AddChild(tree.GetFirst());
  std::vector<PDataNode> seen;
  tree.IterateSubtree(nullptr, [&](TDataTreeModel*, PDataNode n, bool&) { seen.push_back(n); }, true);
  EXPECT_EQ(seen.size(), 3u);
  for (PDataNode n : seen) EXPECT_NE(n, tree.RootNode());
  // Setting abort on the first node that is not top-level stops the walk, and IterateSubtree
  // returns that node.
  PDataNode stopped = tree.IterateSubtree(nullptr, [&](TDataTreeModel*, PDataNode n, bool& abort) {
    abort = n->Parent != tree.RootNode();
  }, true);
  EXPECT_EQ(stopped, tree.GetFirst()->FirstChild);
  // A subtree walk stays inside the subtree.
  seen.clear();
  // From a, the walk visits a and its one child.
  tree.IterateSubtree(tree.GetFirst(), [&](TDataTreeModel*, PDataNode n, bool&) { seen.push_back(n); }, true);
  EXPECT_EQ(seen.size(), 2u);
}

// The first of three children is disabled, leaving 2 enabled; SetChildrenEnabled then disables
// them all.
TEST(DataTreeModel, EnabledChildrenAndReset) {
  TDataTreeModel tree;
  PDataNode cat = tree.AddChild(nullptr);
  for (int i = 0; i < 3; ++i) tree.AddChild(cat);
  cat->FirstChild->Include(vsDisabled);
  EXPECT_EQ(tree.CountEnabledChildren(cat, false), 2u);
  tree.SetChildrenEnabled(cat, false, true);
  EXPECT_EQ(tree.CountEnabledChildren(cat, false), 0u);
  tree.SetSelected(cat, true);
  tree.ToggleNode(cat);
  // ResetNode drops the children and every state but vsSelected, so the expanded and has-children
  // states go too.
  tree.ResetNode(cat);
  EXPECT_EQ(cat->ChildCount, 0u);
  EXPECT_EQ(cat->States.load(), vsSelected);
  ExpectConsistent(tree);
}

// The root's total includes its own 18: after a full expand 6 nodes show and the total is 7 × 18.
TEST(DataTreeModel, CollapseAndExpandRestoreTotals) {
  TDataTreeModel tree;
  PDataNode top = tree.AddChild(nullptr);
  PDataNode mid = tree.AddChild(top);
  for (int i = 0; i < 4; ++i) tree.AddChild(mid);
  tree.FullExpand();
  EXPECT_EQ(tree.VisibleCount(), 6u);
  EXPECT_EQ(tree.RootNode()->TotalHeight, 18u * 7);
  tree.ToggleNode(mid);
  EXPECT_EQ(mid->TotalHeight, mid->NodeHeight);
  EXPECT_EQ(tree.VisibleCount(), 2u);
  // With mid collapsed, top's total is top and mid, 2 × 18.
  EXPECT_EQ(top->TotalHeight, 36u);
  tree.ToggleNode(mid);
  EXPECT_EQ(tree.VisibleCount(), 6u);
  EXPECT_EQ(top->TotalHeight, 18u * 6);
  tree.FullCollapse();
  EXPECT_EQ(tree.VisibleCount(), 1u);
  ExpectConsistent(tree);
}

// A state the check type cannot show is mapped: a plain check box takes mixed or pressed as
// checked, a button turns checked into its normal state, and a tri-state box keeps mixed.
TEST(DataTreeModel, CheckStateNormalisationAndPropagation) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(1);
  PDataNode n = tree.GetFirst();
  struct Case { TCheckType type; TCheckState set, expected; };
  for (const Case& k : std::vector<Case>{{ctCheckBox, csMixedNormal, csCheckedNormal},
                                         {ctCheckBox, csButtonPressed, csCheckedNormal},
                                         {ctButton, csCheckedNormal, csButtonNormal},
                                         {ctButton, csButtonPressed, csButtonPressed},
                                         {ctTriStateCheckBox, csMixedNormal, csMixedNormal}}) {
    tree.SetCheckType(n, k.type);
    n->CheckState = k.type == ctButton ? csUncheckedNormal : csButtonNormal;  // force a change
    tree.SetCheckState(n, k.set);
    EXPECT_EQ(n->CheckState, k.expected) << int(k.type) << " set " << int(k.set);
  }

  // Checking one radio button unchecks its siblings, disabled ones included.
  PDataNode group = tree.AddChild(nullptr);
  PDataNode r1 = tree.AddChild(group), r2 = tree.AddChild(group);
  tree.SetCheckType(r1, ctRadioButton);
  tree.SetCheckType(r2, ctRadioButton);
  tree.SetCheckState(r1, csCheckedNormal);
  r1->Include(vsDisabled);
  tree.SetCheckState(r2, csCheckedNormal);
  EXPECT_EQ(r1->CheckState, csUncheckedNormal);  // even the disabled sibling
  EXPECT_EQ(r2->CheckState, csCheckedNormal);

  // A tri-state parent follows its check-box children: one checked makes it mixed, both make it
  // checked, and unchecking the parent unchecks both.
  PDataNode parent = tree.AddChild(nullptr);
  PDataNode c1 = tree.AddChild(parent), c2 = tree.AddChild(parent);
  tree.SetCheckType(parent, ctTriStateCheckBox);
  tree.SetCheckType(c1, ctCheckBox);
  tree.SetCheckType(c2, ctCheckBox);
  tree.SetCheckState(c1, csCheckedNormal);
  EXPECT_EQ(parent->CheckState, csMixedNormal);
  tree.SetCheckState(c2, csCheckedNormal);
  EXPECT_EQ(parent->CheckState, csCheckedNormal);
  tree.SetCheckState(parent, csUncheckedNormal);
  EXPECT_EQ(c1->CheckState, csUncheckedNormal);
  EXPECT_EQ(c2->CheckState, csUncheckedNormal);
}

// Each case sets type and raw state directly, clicks once and expects a raw state; in the disabled
// case the state does not change.
TEST(DataTreeModel, CheckClickTransitions) {
  TDataTreeModel tree;
  tree.SetRootNodeCount(1);
  PDataNode n = tree.GetFirst();
  struct Case { TCheckType type; uint8_t from, to; bool disabled; };
  for (const Case& k : std::vector<Case>{{ctCheckBox, 1, 0, false}, {ctCheckBox, 0, 1, false},
                                         {ctCheckBox, 2, 1, false}, {ctTriStateCheckBox, 1, 0, false},
                                         {ctTriStateCheckBox, 0, 1, false}, {ctTriStateCheckBox, 2, 1, false},
                                         {ctRadioButton, 0, 1, false}, {ctButton, 4, 3, false},
                                         {ctCheckBox, 0, 0, true}}) {
    n->CheckType = k.type;
    n->CheckState = k.from;
    if (k.disabled) n->Include(vsDisabled);
    else n->Exclude(vsDisabled);
    tree.CheckClick(n);
    EXPECT_EQ(n->CheckState, k.to) << int(k.type) << " from " << int(k.from);
  }
}

// Sorting by the first int: ascending keeps the tied 2a before 2b, and descending reverses the
// whole order, ties included.
TEST(DataTreeModel, SortIsStableAscendingAndReversesTiesDescending) {
  TDataTreeModel tree;
  tree.SetNodeDataSize(sizeof(int) * 2);
  tree.SetRootNodeCount(3);
  int keys[3][2] = {{2, 'a'}, {1, 0}, {2, 'b'}};
  int i = 0;
  for (PDataNode run = tree.GetFirst(); run; run = tree.GetNextSibling(run), ++i)
    std::memcpy(tree.GetNodeData(run), keys[i], sizeof keys[i]);
  // The difference of the first ints; the second int only labels the node.
  auto compare = [](TDataTreeModel* t, PDataNode x, PDataNode y, int) {
    return static_cast<int*>(t->GetNodeData(x))[0] - static_cast<int*>(t->GetNodeData(y))[0];
  };
  auto order = [&] {
    std::string s;
    for (PDataNode run = tree.GetFirst(); run; run = tree.GetNextSibling(run)) {
      int* d = static_cast<int*>(tree.GetNodeData(run));
      s += std::to_string(d[0]) + (d[1] ? std::string(1, char(d[1])) : "") + " ";
    }
    return s;
  };
  tree.Sort(nullptr, 0, true, compare);
  EXPECT_EQ(order(), "1 2a 2b ");
  tree.Sort(nullptr, 0, false, compare);
  EXPECT_EQ(order(), "2b 2a 1 ");
  // After sorting, indices and sibling links follow the new order.
  EXPECT_EQ(tree.RootNode()->FirstChild->Index(), 0u);
  EXPECT_EQ(tree.RootNode()->LastChild->Index(), 2u);
  EXPECT_EQ(tree.RootNode()->FirstChild->PrevSibling, nullptr);
  ExpectConsistent(tree);
}

// Moving p under its own child c1 throws and leaves c1 where it was.
TEST(DataTreeModel, MovingNodesWithinAndBetweenTrees) {
  TDataTreeModel a, b;
  PDataNode p = a.AddChild(nullptr);
  PDataNode c1 = a.AddChild(p);
  a.AddChild(c1);
  PDataNode q = a.AddChild(nullptr);
  EXPECT_THROW(a.MoveTo(p, c1, amAddChildLast, false), EDataTreeError);
  EXPECT_EQ(c1->Parent, p);
  // Taking c1 away empties p, which loses vsHasChildren.
  a.MoveTo(c1, q, amAddChildFirst, false);
  EXPECT_EQ(q->FirstChild, c1);
  EXPECT_FALSE(p->Has(vsHasChildren));
  ExpectConsistent(a);
  a.MoveTo(q, nullptr, amAddChildLast, false);  // nil target: first child of the root
  EXPECT_EQ(a.GetFirst(), q);
  // Moving into another tree takes the whole subtree: a keeps only p, and b gets q, c1 and c1's
  // child.
  a.MoveTo(q, b.RootNode(), amAddChildLast, false);
  EXPECT_EQ(a.TotalCount(), 1u);
  EXPECT_EQ(b.TotalCount(), 3u);
  ExpectConsistent(a);
  ExpectConsistent(b);
}

}  // namespace
