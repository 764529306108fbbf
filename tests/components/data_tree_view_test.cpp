// The string and draw trees in an offscreen form: hit testing, display rectangles,
// scrolling, keys, clicks, in-place editing, painting and the header.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "components/data_tree_draw.h"
#include "components/data_tree_string.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/control_grab.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/desktop/mouse_send.h"
#include "platform/gui/controls/wide_edit.h"

namespace {

// A form with a string tree of `roots` top-level nodes named by number.
struct TreeForm {
  TForm form{nullptr};
  TDataStringTree* tree;
  explicit TreeForm(uint32_t roots, int width = 300, int height = 200) {
    form.SetBounds(0, 0, width + 40, height + 40);
    tree = new TDataStringTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, width, height);
    tree->OnGetText = [](TCustomDataStringTree* t, PDataNode n, int, TDSTTextType, std::u16string& text) {
      std::string s = "N" + std::to_string(n->Index()) + "L" + std::to_string(t->GetNodeLevel(n));
      text.assign(s.begin(), s.end());
    };
    tree->SetRootNodeCount(roots);
    form.Show();
    Application->ProcessMessages();
  }
  // A mouse message at a client point.
  void Mouse(unsigned msg, int x, int y, uintptr_t keys = 0) {
    // Callers pass points in the tree's client coordinates; ClientOrigin is added here once, so
    // each test can use the same label x and LineY values for mouse messages.
    TPoint o = tree->ClientOrigin();
    tree->Perform(msg, keys, MakeLParam(x + o.X, y + o.Y));
  }
  // The shift state is passed through lParam as an integer.
  void Key(uint16_t key, TShiftState shift = 0) { tree->Perform(WM_KEYDOWN, key, intptr_t(shift)); }
  // Gives the vertical middle of a node's line: the display rectangle's top plus 9, half of the 18
  // px line height (100 nodes give a RangeY of 1800).
  int LineY(PDataNode n) { return tree->GetDisplayRect(n, -1, false).Top + 9; }
};

TEST(DataTreeView, HitTestPositions) {
  TreeForm f(3);
  TDataStringTree& t = *f.tree;
  PDataNode first = t.GetFirst();
  // The child gives the first node an expand button to hit.
  t.AddChild(first);
  int y = f.LineY(first);
  EXPECT_EQ(t.GetHitTestInfoAt(4 + 5, y).HitPositions, hiOnItemButton);  // first Indent (after Margin)
  // x = 24 lies 2 px past Margin 4 plus Indent 18, which is already label while buttons are shown
  // and check boxes are not.
  EXPECT_EQ(t.GetHitTestInfoAt(4 + 18 + 2, y).HitPositions, hiOnItem | hiOnItemLabel);
  // x = 280 is right of the short "N0L0" text but still inside the 300 px wide tree.
  EXPECT_EQ(t.GetHitTestInfoAt(280, y).HitPositions, hiOnItemRight);
  // y = 150 lies below the three 18 px lines, which end at 54, but inside the 200 px client.
  THitInfo below = t.GetHitTestInfoAt(10, 150);
  EXPECT_EQ(below.HitPositions, hiNowhere);
  EXPECT_EQ(below.HitNode, nullptr);
  // Outside points combine a horizontal and a vertical flag. The client width and height
  // themselves already count as outside, so the client area is half-open.
  EXPECT_EQ(t.GetHitTestInfoAt(-1, -1).HitPositions, hiToLeft | hiAbove);
  EXPECT_EQ(t.GetHitTestInfoAt(t.ClientWidth(), t.ClientHeight()).HitPositions, hiToRight | hiBelow);

  // With buttons off and check support on, x = 9 becomes plain indent, and an 18 px check box
  // after the indent pushes the label to 40.
  t.SetOptions((t.Options() | voCheckSupport) & ~voShowButtons);
  t.SetCheckType(first, ctCheckBox);
  EXPECT_EQ(t.GetHitTestInfoAt(4 + 5, y).HitPositions, hiOnItemIndent);
  EXPECT_EQ(t.GetHitTestInfoAt(4 + 18 + 3, y).HitPositions, hiOnItem | hiOnItemCheckbox);
  // The label starts where the display rectangle's text starts.
  TRect text = t.GetDisplayRect(first, -1, true);
  EXPECT_EQ(text.Left, 4 + 18 + 18);
  EXPECT_EQ(t.GetHitTestInfoAt(text.Left, y).HitPositions, hiOnItem | hiOnItemLabel);
  // The boundary is exact: one pixel left of the text start is still check box.
  EXPECT_EQ(t.GetHitTestInfoAt(text.Left - 1, y).HitPositions, hiOnItem | hiOnItemCheckbox);
}

TEST(DataTreeView, ScrollingRequestsWheelAndIntoView) {
  TreeForm small(3);
  TDataStringTree& s = *small.tree;
  // Three lines (54 px) fit in the 200 px client, so every request clamps the offset to 0.
  s.ScrollRequest(true, SB_LINEDOWN, 0);
  EXPECT_EQ(s.OffsetY(), 0);  // everything fits: 0 wins
  s.ScrollRequest(true, SB_BOTTOM, 0);
  EXPECT_EQ(s.OffsetY(), 0);

  TreeForm f(100);
  TDataStringTree& t = *f.tree;
  EXPECT_EQ(t.RangeY(), 1800);
  t.ScrollRequest(true, SB_LINEDOWN, 0);
  // Offsets are negative as the content moves up. A line step is one 18 px node height, and a page
  // step is one client height.
  EXPECT_EQ(t.OffsetY(), -18);
  t.ScrollRequest(true, SB_PAGEDOWN, 0);
  EXPECT_EQ(t.OffsetY(), -18 - t.ClientHeight());
  t.ScrollRequest(true, SB_LINEUP, 0);
  EXPECT_EQ(t.OffsetY(), -t.ClientHeight());
  t.ScrollRequest(true, SB_BOTTOM, 0);
  EXPECT_EQ(t.OffsetY(), t.ClientHeight() - 1800);  // the last node's bottom at the client bottom
  t.ScrollRequest(true, SB_TOP, 0);
  EXPECT_EQ(t.OffsetY(), 0);
  // Positive offsets are clamped to 0 as well.
  t.SetOffsetY(50);
  EXPECT_EQ(t.OffsetY(), 0);

  TPoint screen{0, 0};
  // The wheel delta is the signed high word of wParam, with -120 as one notch down. MK_CONTROL
  // sits in the low word with the key flags.
  t.Perform(WM_MOUSEWHEEL, (uintptr_t(uint16_t(int16_t(-120))) << 16) | MK_CONTROL, MakeLParam(screen.X, screen.Y));
  EXPECT_EQ(t.OffsetY(), 0);  // a modifier: no scrolling
  t.Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(-60))) << 16, 0);
  EXPECT_EQ(t.OffsetY(), 0);
  // The first half notch's remainder is kept between messages; only the second -60 completes a
  // notch and scrolls one line.
  t.Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(-60))) << 16, 0);
  EXPECT_EQ(t.OffsetY(), -18);  // two half notches make one

  PDataNode last = t.RootNode()->LastChild;
  // The grandchild of the collapsed last root is hidden until its ancestors are expanded.
  PDataNode hidden = t.AddChild(t.AddChild(last));
  // ScrollIntoView makes the node visible and scrolls so the node's bottom meets the client
  // bottom. A second call returns false because nothing has to change.
  EXPECT_TRUE(t.ScrollIntoView(hidden, false));
  EXPECT_TRUE(t.IsVisible(hidden));
  TRect r = t.GetDisplayRect(hidden, -1, false);
  EXPECT_EQ(r.Bottom, t.ClientHeight());
  EXPECT_FALSE(t.ScrollIntoView(hidden, false));
}

TEST(DataTreeView, AutoScrollNearTheEdges) {
  TreeForm f(100);
  TDataStringTree& t = *f.tree;
  int h = t.ClientHeight();
  // Directions come back as a value: 8 near the bottom edge, and 2 near the top once the view is
  // scrolled. At offset 0 nothing is reported for the top.
  EXPECT_EQ(t.AutoScrollDirections({100, 3}), 0u);  // at the top already
  EXPECT_EQ(t.AutoScrollDirections({100, h - 3}), 8u);
  EXPECT_EQ(t.AutoScrollDirections({100, h / 2}), 0u);
  // DoAutoScroll acts only while voAutoScroll is set.
  t.SetOptions(t.Options() | voAutoScroll);
  t.DoAutoScroll({100, h - 3});
  EXPECT_TRUE(t.HasState(tsScrollPending));
  // DoAutoScroll only marks a scroll as pending. The scroll itself runs when ScrollTimer expires,
  // triggered directly here, and moves one line.
  t.TimerExpired(ScrollTimer);
  EXPECT_EQ(t.OffsetY(), -18);
  // After one line the view is no longer at the top, so the upper edge now reports a direction.
  EXPECT_EQ(t.AutoScrollDirections({100, 3}), 2u);
  t.DoAutoScroll({100, h / 2});  // away from the edge: stops
  // Moving to the middle clears both the pending and the scrolling state.
  EXPECT_FALSE(t.HasState(tsScrollPending | tsScrolling));
}

TEST(DataTreeView, KeyboardNavigationAndExpansion) {
  TreeForm f(3);
  TDataStringTree& t = *f.tree;
  PDataNode a = t.GetFirst(), c = t.RootNode()->LastChild;
  PDataNode a1 = t.AddChild(a);
  // a1 gets its own child, so VK_MULTIPLY has two levels to expand.
  t.AddChild(a1);
  // With no focused node, Up lands on the last visible node c.
  f.Key(VK_UP);
  EXPECT_EQ(t.FocusedNode(), c);
  t.SetFocusedNode(nullptr);
  // Down from no focus lands on the first node and selects it.
  f.Key(VK_DOWN);
  EXPECT_EQ(t.FocusedNode(), a);
  EXPECT_TRUE(t.Selected(a));
  f.Key(VK_ADD);
  EXPECT_TRUE(t.Expanded(a));
  f.Key(VK_LEFT);
  EXPECT_FALSE(t.Expanded(a));
  f.Key(VK_RIGHT);
  EXPECT_TRUE(t.Expanded(a));
  // Right on an already expanded node moves the focus to its first child. Left on a child moves
  // the focus back to the parent.
  f.Key(VK_RIGHT);
  EXPECT_EQ(t.FocusedNode(), a1);
  f.Key(VK_LEFT);
  EXPECT_EQ(t.FocusedNode(), a);
  f.Key(VK_SUBTRACT);
  EXPECT_FALSE(t.Expanded(a));
  // Multiply expands the focused node's subtree, reaching a1 below it.
  f.Key(VK_MULTIPLY);
  EXPECT_TRUE(t.Expanded(a1));
  // With Ctrl, Subtract collapses a, and Add leaves a1 expanded afterwards.
  f.Key(VK_SUBTRACT, ssCtrl);
  EXPECT_FALSE(t.Expanded(a));
  f.Key(VK_ADD, ssCtrl);
  EXPECT_TRUE(t.Expanded(a1));
  f.Key(VK_END);
  EXPECT_EQ(t.FocusedNode(), c);
  f.Key(VK_HOME);
  EXPECT_EQ(t.FocusedNode(), a);
  // The selection follows the focus, so after all the moves only one node is selected.
  EXPECT_EQ(t.SelectionCount(), 1);
}

TEST(DataTreeView, ClicksSelectToggleAndDoubleClick) {
  TreeForm f(6);
  TDataStringTree& t = *f.tree;
  t.SetOptions(t.Options() | voMultiSelect);
  std::vector<PDataNode> n;
  for (PDataNode r = t.GetFirst(); r; r = t.GetNextSibling(r)) n.push_back(r);
  // Margin 4 plus Indent 18 plus 6 px into the text.
  int labelX = 4 + 18 + 6;
  // A plain click on n[1] selects it alone and makes it the anchor.
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[1]));
  f.Mouse(WM_LBUTTONUP, labelX, f.LineY(n[1]));
  // Shift extends from the anchor n[1] to n[3]: three nodes.
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[3]), MK_SHIFT);
  EXPECT_EQ(t.SelectionCount(), 3);
  // Ctrl toggles n[5] in (4) and, on the second click, out again (3).
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[5]), MK_CONTROL);
  EXPECT_EQ(t.SelectionCount(), 4);
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[5]), MK_CONTROL);
  EXPECT_EQ(t.SelectionCount(), 3);
  // The Shift range replaces the earlier selection: the anchor stays n[1], so n[0]..n[1] are
  // selected.
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[0]), MK_SHIFT);
  EXPECT_EQ(t.SelectionCount(), 2);  // exactly anchor..node
  // Shift with Ctrl adds the range n[1]..n[4] to n[0] and n[1], giving n[0]..n[4], five nodes.
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(n[4]), MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(t.SelectionCount(), 5);

  PDataNode parent = n[2];
  t.AddChild(parent);
  int dbl = 0;
  t.OnDblClick = [&](TObject*) { ++dbl; };
  f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(parent));
  f.Mouse(WM_LBUTTONUP, labelX, f.LineY(parent));
  // A double click on the label of a node with a child fires OnDblClick once and also expands the
  // node.
  f.Mouse(WM_LBUTTONDBLCLK, labelX, f.LineY(parent));
  EXPECT_EQ(dbl, 1);
  EXPECT_TRUE(t.Expanded(parent));
  // A double click on the button toggles once (by its press), not twice.
  f.Mouse(WM_LBUTTONDOWN, 9, f.LineY(parent));
  f.Mouse(WM_LBUTTONUP, 9, f.LineY(parent));
  f.Mouse(WM_LBUTTONDBLCLK, 9, f.LineY(parent));
  EXPECT_FALSE(t.Expanded(parent));
}

TEST(DataTreeView, RubberBandSelectsTheNodesItCovers) {
  TreeForm f(5);
  TDataStringTree& t = *f.tree;
  t.SetOptions(t.Options() | voMultiSelect);
  // y = 120 lies below the fifth line (lines end at 90), so the press hits no node and dragging
  // starts a band.
  f.Mouse(WM_LBUTTONDOWN, 200, 120);  // below the last node
  f.Mouse(WM_MOUSEMOVE, 150, 100, MK_LBUTTON);
  EXPECT_TRUE(t.BandRunning());
  f.Mouse(WM_MOUSEMOVE, 10, 20, MK_LBUTTON);
  EXPECT_EQ(t.SelectionCount(), 4);  // lines 2 to 5 lie in 20..120
  EXPECT_FALSE(t.Selected(t.GetFirst()));
  f.Mouse(WM_MOUSEMOVE, 10, 60, MK_LBUTTON);
  EXPECT_EQ(t.SelectionCount(), 2);  // shrinking deselects
  f.Mouse(WM_LBUTTONUP, 10, 60);
  EXPECT_FALSE(t.BandRunning());
  // Releasing ends the band but keeps what it selected.
  EXPECT_EQ(t.SelectionCount(), 2);
}

// A menu that records where it was asked to pop up instead of showing itself.
struct RecordingMenu : TPopupMenu {
  using TPopupMenu::TPopupMenu;
  int shown = 0;
  // Popup only counts calls and ignores the position, so no real menu opens.
  void Popup(int, int) override { ++shown; }
};

TEST(DataTreeView, PopupMenuForANodeOrItsAncestor) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  PDataNode a = t.GetFirst();
  PDataNode child = t.AddChild(a);
  // Expanding a gives its child a visible line to right-click.
  t.ToggleNode(a);
  RecordingMenu nodeMenu(&f.form), controlMenu(&f.form);
  t.SetPopupMenu(&controlMenu);
  std::vector<PDataNode> asked;
  // Records every node the tree asks, in order. A menu is returned only for a, and askParent is
  // always set, so the question climbs from child to a.
  t.OnGetPopupMenu = [&](TBaseDataTree*, PDataNode n, int, bool& askParent, TPopupMenu*& menu) {
    asked.push_back(n);
    if (n == a) menu = &nodeMenu;
    askParent = true;
  };
  TPoint o = t.ClientOrigin();
  // The point is ClientOrigin plus a client point on the child's line. The popup also focuses that
  // node.
  EXPECT_TRUE(t.DoContextPopup({o.X + 50, o.Y + f.LineY(child)}, {0, 0}));
  EXPECT_EQ(asked, (std::vector<PDataNode>{child, a}));
  EXPECT_EQ(nodeMenu.shown, 1);
  EXPECT_EQ(t.FocusedNode(), child);
  // No node lies under y = 150, so the control's own PopupMenu is shown.
  EXPECT_TRUE(t.DoContextPopup({o.X + 50, o.Y + 150}, {0, 0}));  // no node: the control's menu
  EXPECT_EQ(controlMenu.shown, 1);
}

TEST(DataTreeView, HandlerExceptionsStayInsideTheTree) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  std::string shown;
  // Exceptions caught by the tree arrive here, with their message kept.
  Application->OnException = [&](TObject*, const Exception& e) { shown = e.Message; };
  // Every focus change throws, from both the mouse path and the key path.
  t.OnFocusChanged = [](TDataTreeModel*, PDataNode, int) { throw EDataTreeError("boom"); };
  // (30, 9) is on the first node's label, so the click changes the focus.
  EXPECT_NO_THROW(f.Mouse(WM_LBUTTONDOWN, 30, 9));
  EXPECT_NO_THROW(f.Key(VK_DOWN));
  EXPECT_EQ(shown, "boom");
  // The handler captures the local shown by reference, so it must be cleared before the test ends.
  Application->OnException = nullptr;
}

TEST(DataTreeView, TextsWidthsAndEditorLink) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  t.OnGetText = nullptr;
  PDataNode n = t.GetFirst();
  // Without OnGetText every column reads "Node", here column 0 and column 3.
  EXPECT_EQ(t.DoGetText(n, 0), u"Node");
  EXPECT_EQ(t.DoGetText(n, 3), u"Node");
  t.OnGetText = [](TCustomDataStringTree*, PDataNode, int, TDSTTextType, std::u16string& s) { s.clear(); };
  // The new root has never been painted, and its empty text measures 8, the baseline used below.
  EXPECT_EQ(t.GetNodeWidth(t.AddChild(nullptr), 0), 8);  // an empty text
  // n was painted at construction with its old text, so its cached width outlives the handler that
  // now clears the text. The second call returns the same value.
  int before = t.GetNodeWidth(n, 0);  // cached from painting, text and all
  EXPECT_GT(before, 8);
  EXPECT_EQ(t.GetNodeWidth(n, 0), before);
  TFont big;
  big.SetSize(30);
  t.Font()->Assign(big);
  // The font change drops cached widths, so n is measured again with its current empty text.
  EXPECT_EQ(t.GetNodeWidth(n, 0), 8);  // measured again after the font change

  t.SetOptions(t.Options() | voEditable);
  // The handler leaves the editor link empty, and EditNode then throws rather than returning
  // false.
  t.OnCreateEditor = [](TBaseDataTree*, PDataNode, int, std::unique_ptr<IDTEditLink>&) {};
  EXPECT_THROW(t.EditNode(n, -1), EDataTreeError);
}

TEST(DataTreeView, InPlaceEditing) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  t.SetOptions(t.Options() | voEditable);
  std::vector<std::u16string> newTexts;
  int cancelled = 0, edited = 0;
  t.OnNewText = [&](TCustomDataStringTree*, PDataNode, int, const std::u16string& s) { newTexts.push_back(s); };
  t.OnEditCancelled = [&](TBaseDataTree*, int) { ++cancelled; };
  t.OnEdited = [&](TBaseDataTree*, PDataNode, int) { ++edited; };
  PDataNode n = t.GetFirst();
  ASSERT_TRUE(t.EditNode(n, -1));
  TWideEdit* edit = nullptr;
  // The editor is the visible TWideEdit among the tree's child controls.
  for (int i = 0; i < t.ControlCount(); ++i)
    if (auto* e = dynamic_cast<TWideEdit*>(t.Controls(i)); e && e->Visible()) edit = e;
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->WideText(), u"N0L0");
  // Return ends the edit. The text is unchanged, so OnEdited fires but OnNewText does not.
  edit->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(t.IsEditing());
  EXPECT_TRUE(newTexts.empty());  // unchanged: no new text
  EXPECT_EQ(edited, 1);

  ASSERT_TRUE(t.EditNode(n, -1));
  edit = nullptr;
  // The editor is searched for again rather than reusing the pointer from the first edit.
  for (int i = 0; i < t.ControlCount(); ++i)
    if (auto* e = dynamic_cast<TWideEdit*>(t.Controls(i)); e && e->Visible()) edit = e;
  ASSERT_NE(edit, nullptr);
  int narrow = edit->Width();
  edit->SetWideText(u"A much longer text typed into the editor");
  // OnChange is called directly, so the resize runs whether or not SetWideText fires it.
  edit->OnChange(edit);
  EXPECT_GT(edit->Width(), narrow);  // the editor grows with its text
  // The editor's growth stops 2 px inside the client's right edge.
  EXPECT_LE(edit->Left() + edit->Width(), t.ClientOrigin().X + t.ClientWidth() - 2);
  // Escape cancels: OnEditCancelled fires once and no new text arrives.
  edit->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(t.IsEditing());
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(newTexts.empty());
}

TEST(DataTreeView, HeaderTakesItsHeightAndColumnsSplitCells) {
  TreeForm f(3);
  TDataStringTree& t = *f.tree;
  int full = t.ClientHeight();
  TDTHeader& h = *t.Header();
  h.AddColumn()->SetWidth(149);
  h.AddColumn()->SetWidth(75);
  h.SetHeight(14);
  // With hoAutoResize, column 0 takes whatever width the 75 px column 1 leaves. The visible
  // header's 14 px come out of the client height.
  h.SetOptions(h.Options() | hoVisible | hoAutoResize);
  Application->ProcessMessages();
  EXPECT_EQ(t.ClientHeight(), full - 14);
  EXPECT_EQ(h.Column(0)->Width(), t.ClientWidth() - 75);
  PDataNode n = t.GetFirst();
  TRect cell1 = t.GetDisplayRect(n, 1, false);
  // Column 1's cell starts where column 0 ends.
  EXPECT_EQ(cell1.Left, h.Column(0)->Width());
  THitInfo hit = t.GetHitTestInfoAt(cell1.Left + 10, f.LineY(n));
  EXPECT_EQ(hit.HitColumn, 1);
  EXPECT_EQ(hit.HitPositions, hiOnItem | hiOnItemLabel);  // no indent in column 1
  // With spanning, a text runs on over an empty neighbour: hits there belong to its column.
  t.OnGetText = [](TCustomDataStringTree*, PDataNode, int c, TDSTTextType, std::u16string& s) {
    s = c == 0 ? u"A text" : u"";
  };
  // Column 1 now has an empty text, so column 0's "A text" spans into it and hits there report
  // column 0.
  t.SetOptions(t.Options() | voAutoSpanColumns | voExtendedFocus);
  EXPECT_EQ(t.GetHitTestInfoAt(cell1.Left + 10, f.LineY(n)).HitColumn, 0);
  int clicked = -1;
  t.OnHeaderClick = [&](TBaseDataTree*, int c, TMouseButton, TShiftState, int, int) { clicked = c; };
  // Negative y lies in the header above the client. x is 20 px into column 1, so the click reports
  // column 1.
  f.Mouse(WM_LBUTTONDOWN, cell1.Left + 20, -5);
  f.Mouse(WM_LBUTTONUP, cell1.Left + 20, -5);
  EXPECT_EQ(clicked, 1);
}

TEST(DataTreeView, PaintsBackgroundLinesButtonsAndText) {
  TreeForm empty(0);
  TBitmap shot;
  GrabControl(*empty.tree, shot);
  TPoint o = empty.tree->ClientOrigin();
  // An empty tree leaves every sampled point in the window colour.
  for (int y : {5, 40, 90})
    for (int x : {5, 50, 150}) EXPECT_EQ(shot.Canvas()->Pixel(o.X + x, o.Y + y), ColorToRGB(clWindow));

  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  // A red line colour makes buttons and tree lines countable.
  t.TreeLineColor = clRed;
  PDataNode a = t.GetFirst();
  t.AddChild(a);
  Application->ProcessMessages();
  GrabControl(t, shot);
  o = t.ClientOrigin();
  auto count = [&](TRect r, TColor c) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += shot.Canvas()->Pixel(o.X + x, o.Y + y) == ColorToRGB(c);
    return n;
  };
  // The first line: a button frame in the line colour, 9 px wide, at Margin + 5.
  EXPECT_GT(count(Rect(9, 4, 18, 13), clRed), 8);
  // The second node has no children: no button, but its line.
  EXPECT_LT(count(Rect(9, 22, 18, 31), clRed), 8);
  // The first 30 px of the second line still hold red tree-line pixels.
  EXPECT_GT(count(Rect(0, 18, 30, 36), clRed), 0);
  // Text pixels somewhere right of the indent.
  EXPECT_GT(36 * 60 - count(Rect(26, 0, 86, 36), clWindow), 20);

  // The drag image shows only the selected nodes on the tree's colour.
  t.SetSelected(a, true);
  TBitmap image;
  t.MakeDragImage(image);
  EXPECT_EQ(image.Height(), t.ClientHeight());
  auto imageCount = [&](TRect r, TColor c) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += image.Canvas()->Pixel(x, y) == ColorToRGB(c);
    return n;
  };
  EXPECT_GT(imageCount(Rect(9, 4, 18, 13), clRed), 8);           // the selected node's button
  EXPECT_EQ(imageCount(Rect(0, 18, 18, 36), clRed), 0);          // the other node is left out
  // The background colour is transparent, so only the selected node's pixels show.
  EXPECT_EQ(image.TransparentColor(), ColorToRGB(clWindow));

  // A background picture is tiled behind the nodes and below them.
  TBitmap tile(16, 16);
  tile.Canvas()->Brush()->SetColor(clLime);
  tile.Canvas()->FillRect(Rect(0, 0, 16, 16));
  t.Background()->Assign(tile);
  t.SetOptions(t.Options() | voShowBackground);
  Application->ProcessMessages();
  GrabControl(t, shot);
  // The 40 × 40 box lies below both nodes (which end at 36) and is all lime, so the tile also
  // covers the empty area.
  EXPECT_EQ(count(Rect(100, 60, 140, 100), clLime), 40 * 40);

  // An owner-drawn column is drawn by the handler.
  int drawn = 0;
  // Each call adds the column index plus 1, so any call makes drawn positive.
  t.OnDrawHeader = [&](TDTHeader*, TCanvas&, TDataTreeColumn& c, const TRect&, bool, bool) { drawn += c.Index() + 1; };
  TDTHeader& h = *t.Header();
  h.AddColumn()->Style = vsOwnerDraw;
  h.SetOptions(h.Options() | hoVisible | hoOwnerDraw);
  Application->ProcessMessages();
  GrabControl(t, shot);
  EXPECT_GT(drawn, 0);
}

TEST(DataTreeView, DrawTreeHasNoContentAndWidthFour) {
  TForm form(nullptr);
  auto* tree = new TDataDrawTree(&form);
  tree->SetParent(&form);
  tree->SetRootNodeCount(2);
  PDataNode n = tree->GetFirst();
  // A draw tree without handlers gives each node a width of 4.
  EXPECT_EQ(tree->GetNodeWidth(n, -1), 4);
  EXPECT_EQ(tree->GetHitTestInfoAt(4 + 18 + 3, 9).HitPositions, hiOnItem | hiOnItemLabel);
  // The 4 px label starts at 22, so x = 25 is its last pixel and x = 26 is already right of the
  // item.
  EXPECT_EQ(tree->GetHitTestInfoAt(4 + 18 + 4, 9).HitPositions, hiOnItemRight);
  // Without OnGetHintSize the hint size is an empty rectangle.
  EXPECT_EQ(tree->HintSize(n, -1), TRect{});
  tree->OnGetHintSize = [](TDataDrawTree*, PDataNode, int, TRect& r) { r = Rect(0, 0, 40, 20); };
  EXPECT_EQ(tree->HintSize(n, -1).Width(), 40);
}

TEST(DataTreeView, HintsForCutTextsNodeHintsAndColumns) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  t.OnGetText = [](TCustomDataStringTree*, PDataNode n, int c, TDSTTextType, std::u16string& s) {
    s = n->Index() == 0 && c == 0 ? u"A rather long text that cannot fit" : u"Short";
  };
  TDTHeader& h = *t.Header();
  h.AddColumn()->SetWidth(80);
  h.AddColumn()->SetWidth(80);
  h.Column(1)->Hint = u"Second column";
  // Two 80 px columns, with a hint only on column 1, and header hints enabled.
  h.SetOptions(h.Options() | hoVisible | hoShowHint);
  PDataNode first = t.GetFirst(), second = first->NextSibling;
  t.InvalidateNode(first);  // its text changed: measure again
  t.InvalidateNode(second);
  TRect r;
  // hmTooltip shows the full text of labels cut off by their column.
  t.HintMode = hmTooltip;
  EXPECT_TRUE(t.HintAt({40, f.LineY(first)}, r).empty());  // ShowHint is off
  t.SetShowHint(true);
  std::u16string hint = t.HintAt({40, f.LineY(first)}, r);
  EXPECT_EQ(hint, u"A rather long text that cannot fit");
  EXPECT_EQ(r.Left, t.GetDisplayRect(first, 0, true).Left);  // placed over the text
  // The tooltip is 2 px taller than the node.
  EXPECT_EQ(r.Height(), first->NodeHeight + 2);
  EXPECT_TRUE(t.HintAt({40, f.LineY(second)}, r).empty());  // fits: no hint
  // x = 100 falls in column 1 (80..160) of the header.
  EXPECT_EQ(t.HintAt({100, -5}, r), u"Second column");
  EXPECT_TRUE(t.HintAt({20, -5}, r).empty());  // a column without a hint

  // In hmHint only OnGetHint supplies text: node 0 gets none even though its text is cut.
  t.HintMode = hmHint;
  t.OnGetHint = [](TCustomDataStringTree*, PDataNode n, int, TDSTTextType, std::u16string& s) {
    if (n->Index() == 1) s = u"Node hint";
  };
  EXPECT_EQ(t.HintAt({40, f.LineY(second)}, r), u"Node hint");
  EXPECT_TRUE(t.HintAt({40, f.LineY(first)}, r).empty());
}

// Hints come in the tree's own window: over the text they complete, or, in a draw tree, as
// large as its size event says and drawn by its drawing event; fading in step by step.
TEST(DataTreeView, HintsShowInTheTreesOwnWindow) {
  TreeForm f(2);
  TDataStringTree& t = *f.tree;
  t.OnGetText = [](TCustomDataStringTree*, PDataNode n, int, TDSTTextType, std::u16string& s) {
    s = n->Index() == 0 ? u"A rather long text that the tree cannot show whole" : u"Short";
  };
  PDataNode first = t.GetFirst(), second = first->NextSibling;
  t.InvalidateNode(first);
  t.SetShowHint(true);
  t.HintMode = hmTooltip;
  t.HintAnimation = hatFade;
  // The second node's text fits, so no hint is shown and the window stays hidden.
  EXPECT_FALSE(t.ShowOwnHint({40, f.LineY(second)}));  // fits: no hint
  EXPECT_FALSE(t.HintWindow().Visible());
  ASSERT_TRUE(t.ShowOwnHint({40, f.LineY(first)}));
  EXPECT_TRUE(t.HintWindow().Visible());
  // The screen origin is used both to check the window's position and for the real mouse click.
  const TPoint origin = t.ClientToScreen(t.ClientOrigin());
  const TRect text = t.GetDisplayRect(first, -1, true);
  EXPECT_EQ(t.HintWindow().BoundsRect().Left, origin.X + text.Left);
  // The hint window sits at the text's screen x and is NodeHeight + 2 px high.
  EXPECT_EQ(t.HintWindow().BoundsRect().Height(), int(first->NodeHeight) + 2);
  EXPECT_LT(t.HintWindow().Step(), kHintAnimationSteps);
  // The fade advances as messages are processed. The loop waits up to 100 × 5 ms for the last
  // step.
  for (int i = 0; i < 100 && t.HintWindow().Step() < kHintAnimationSteps; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Application->ProcessMessages();
  }
  EXPECT_EQ(t.HintWindow().Step(), kHintAnimationSteps);
  // A click hides it.
  SendMouseAt(TMouseAction::Press, origin);
  SendMouseAt(TMouseAction::Release, origin);
  EXPECT_FALSE(t.HintWindow().Visible());

  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* draw = new TDataDrawTree(&form);
  draw->SetParent(&form);
  draw->SetBounds(0, 0, 280, 180);
  draw->SetRootNodeCount(2);
  form.Show();
  Application->ProcessMessages();
  draw->SetShowHint(true);
  draw->HintMode = hmHint;
  // Without OnGetHintSize the size is empty, so no hint is shown.
  EXPECT_FALSE(draw->ShowOwnHint({30, 9}));  // no size: no hint
  int drawn = 0;
  // Only node 0 gets a 40 × 20 size. Node 1 gets an empty one.
  draw->OnGetHintSize = [](TDataDrawTree*, PDataNode n, int, TRect& r) { r = n->Index() == 0 ? Rect(0, 0, 40, 20) : TRect{}; };
  draw->OnDrawHint = [&](TDataDrawTree*, TCanvas& c, PDataNode n, const TRect& r, int) {
    ++drawn;
    EXPECT_EQ(n->Index(), 0u);
    c.Brush()->SetColor(clRed);
    c.FillRect(r);
  };
  ASSERT_TRUE(draw->ShowOwnHint({30, 9}));
  EXPECT_EQ(draw->HintWindow().BoundsRect().Width(), 40);
  EXPECT_EQ(draw->HintWindow().BoundsRect().Height(), 20);
  // The drawing event runs exactly once, for node 0 in the sized rectangle.
  EXPECT_EQ(drawn, 1);
  // y = 27 lies in node 1 (18..36). Its empty size shows nothing and hides the open window.
  EXPECT_FALSE(draw->ShowOwnHint({30, 27}));  // the second node's size is empty
  EXPECT_FALSE(draw->HintWindow().Visible());
}

// In a tree with columns the focused node has a focused column (where the selection is drawn);
// a wheel notch with a modifier key scrolls nothing, not even through the scroll bar; the
// horizontal range counts nodes not painted yet.
TEST(DataTreeView, ColumnsFocusWheelModifiersAndRangeOfNewNodes) {
  TreeForm f(100);
  TDataStringTree& t = *f.tree;
  t.Header()->AddColumn()->SetWidth(150);
  t.Header()->AddColumn()->SetWidth(100);
  t.Header()->SetOptions(t.Header()->Options() | hoVisible);
  PDataNode first = t.GetFirst();
  // Before any focus the focused column is -1.
  EXPECT_EQ(t.FocusedColumn(), -1);
  f.Key(VK_DOWN);
  EXPECT_EQ(t.FocusedNode(), first);
  // Focusing by key in a tree with columns also focuses column 0.
  EXPECT_EQ(t.FocusedColumn(), 0);

  const TPoint middle = t.ClientToScreen(Point(t.ClientOrigin().X + 50, t.ClientOrigin().Y + 50));
  for (TShiftState shift : {TShiftState(ssCtrl), TShiftState(ssShift), TShiftState(ssAlt)}) {
    // Each modifier is sent as a real wheel event. Neither the offset nor the scroll bar position
    // may move, and shift labels any failure.
    SendWheelAt(middle, -120, shift);
    EXPECT_EQ(t.OffsetY(), 0) << shift;
    EXPECT_EQ(t.ScrollPosition(true), 0) << shift;
  }
  // The same notch without modifiers scrolls one line.
  SendWheelAt(middle, -120);
  EXPECT_EQ(t.OffsetY(), -18);

  TreeForm wide(0);
  TDataStringTree& w = *wide.tree;
  w.OnGetText = [](TCustomDataStringTree*, PDataNode, int, TDSTTextType, std::u16string& s) {
    s = u"A name far longer than the tree is wide, longer still, and longer again";
  };
  // The nodes are added after the form has been shown and painted empty, so none of them has been
  // painted.
  w.SetRootNodeCount(3);  // not painted yet: the range counts them all the same
  EXPECT_GT(w.RangeX(), w.ClientWidth());
  w.ScrollRequest(false, SB_RIGHT, 0);
  // SB_RIGHT moves to the most negative offset, where the range's right end meets the client edge.
  EXPECT_EQ(w.OffsetX(), w.ClientWidth() - w.RangeX());
}

// Esc with nothing of the tree's own to cancel is the window's: its Cancel button answers; a
// tree that gets the focus shows a focused node at once.
TEST(DataTreeView, EscGoesToTheWindowAndTheFocusShowsANode) {
  TreeForm f(3);
  TDataStringTree& t = *f.tree;
  auto* cancel = new TButton(&f.form);
  cancel->SetParent(&f.form);
  // The button sits below the tree (tree height 200, form height 240) and is marked as the Cancel
  // button.
  cancel->SetBounds(0, 210, 80, 24);
  cancel->SetCancel(true);
  int cancelled = 0;
  cancel->OnClick = [&cancelled](TObject*) { ++cancelled; };
  // The tree has no edit or drag to cancel, so Esc reaches the form and clicks the button once.
  f.Key(VK_ESCAPE);
  EXPECT_EQ(cancelled, 1);

  EXPECT_EQ(t.FocusedNode(), nullptr);
  cancel->SetFocus();
  // Moving the focus from the button to the tree sets the first node focused at once.
  t.SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(t.Focused());
  EXPECT_EQ(t.FocusedNode(), t.GetFirst());
}

// A drag that can end only in its tree is followed by the tree itself: the release drops on the
// node under it (above or below it beside its label, nowhere below the last node) with the tree
// as its source; a release beside the tree, or Esc first, drops nothing.
TEST(DataTreeView, DragWithinTheTreeDropsWhereReleased) {
  TreeForm f(4);
  TDataStringTree& t = *f.tree;
  // The drag is followed by the tree itself, and every node may be dragged.
  t.DragWithinTree = true;
  t.OnDragAllowed = [](TBaseDataTree*, PDataNode, int, bool& allowed) { allowed = true; };
  std::vector<std::pair<PDataNode, TDropMode>> drops;
  // Checks that the tree is its own source with a move effect, and records the drop target at drop
  // time together with the mode.
  t.OnDragDrop = [&](TBaseDataTree* sender, TBaseDataTree* source, const std::vector<unsigned>&, TShiftState, TPoint,
                     unsigned& effect, TDropMode mode) {
    EXPECT_EQ(source, sender);
    EXPECT_EQ(effect, deMove);
    drops.emplace_back(sender->DropTarget(), mode);
  };
  PDataNode first = t.GetFirst(), third = t.GetNextSibling(t.GetNextSibling(first));
  // thirdTop is taken once, before any drag.
  const int labelX = 4 + 18 + 6, thirdTop = t.GetDisplayRect(third, -1, false).Top;
  struct Case { int x, y; bool esc; std::vector<std::pair<PDataNode, TDropMode>> dropped; };
  // On the label: on node. At x = 250 beside the label, 2 px from the line top: above; 16 px:
  // below. At y = 150 below the fourth line (which ends at 72): nowhere. At y = 230 outside the
  // 200 px tree, or after Esc: no drop.
  for (const Case& k : std::vector<Case>{{labelX, thirdTop + 9, false, {{third, dmOnNode}}},
                                         {250, thirdTop + 2, false, {{third, dmAbove}}},
                                         {250, thirdTop + 16, false, {{third, dmBelow}}},
                                         {labelX, 150, false, {{nullptr, dmNowhere}}},
                                         {labelX, 230, false, {}},
                                         {labelX, thirdTop + 9, true, {}}}) {
    drops.clear();
    f.Mouse(WM_LBUTTONDOWN, labelX, f.LineY(first));
    // The press on the first label and a 10 px move start the drag.
    f.Mouse(WM_MOUSEMOVE, labelX, f.LineY(first) + 10, MK_LBUTTON);
    f.Mouse(WM_MOUSEMOVE, k.x, k.y, MK_LBUTTON);
    if (k.esc) f.Key(VK_ESCAPE);
    f.Mouse(WM_LBUTTONUP, k.x, k.y);
    EXPECT_EQ(drops, k.dropped) << k.x << "," << k.y;
    // The drop target is cleared after every case, dropped or not.
    EXPECT_EQ(t.DropTarget(), nullptr);
  }
}

TEST(DataTreeView, ChangeDelayGivesOneEventForTheLastNode) {
  TreeForm f(3);
  TDataStringTree& t = *f.tree;
  t.SetOptions(t.Options() | voMultiSelect);
  // Changes are collected for 50 ms before OnChange fires.
  t.SetChangeDelay(50);
  std::vector<PDataNode> changes;
  t.OnChange = [&](TDataTreeModel*, PDataNode n) { changes.push_back(n); };
  PDataNode last = nullptr;
  for (PDataNode r = t.GetFirst(); r; r = t.GetNextSibling(r)) {
    t.SetSelected(r, true);
    last = r;
  }
  // Selecting the three nodes fires nothing synchronously.
  EXPECT_TRUE(changes.empty());
  // Waits up to 100 × 10 ms for the delayed event.
  for (int i = 0; i < 100 && changes.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
  ASSERT_EQ(changes.size(), 1u);
  // A single event arrives, carrying the last node selected.
  EXPECT_EQ(changes[0], last);
}

}  // namespace
