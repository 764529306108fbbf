// The real program's toolbars under the mouse: the Edit toolbar dragged off its dock by its
// separator, moved by the separator while floating, narrowed by its right edge (the buttons
// wrap into lines inside the window) and dragged by its caption into the bottom dock; a
// toolbar left floating comes up above the main window at the next start.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <map>
#include <sstream>

#include "tests/platform_gui/private_x_server.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

struct Place {
  std::string Parent;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Inside(const Place& outer) const {
    return Left >= outer.Left && Top >= outer.Top && Left + Width <= outer.Left + outer.Width &&
           Top + Height <= outer.Top + outer.Height;
  }
};

std::map<std::string, Place> ReadPlaces(const std::string& path) {
  std::map<std::string, Place> places;
  std::istringstream in(ProgramRun::ReadText(path));
  std::string name;
  Place p;
  while (in >> name >> p.Parent >> p.Left >> p.Top >> p.Width >> p.Height) places[name] = p;
  return places;
}

TEST(ToolbarMouse, DraggedOffSizedAndDockedAgain) {
  ProgramFolders f;
  const std::string controls = " TBEdit BtnUndo BtnPaste\n";
  f.Write("run.script",
          "mouse press SepEdit1 3 10\n"
          "mouse move SepEdit1 20 150\n"
          "mouse move SepEdit1 40 300\n"
          "mouse release SepEdit1 40 300\n"
          "save-places " + f.Path("floated.txt") + controls +
          "mouse press SepEdit1 3 10\n"
          "mouse move SepEdit1 43 40\n"
          "mouse release SepEdit1 43 40\n"
          "save-places " + f.Path("moved.txt") + controls +
          "# the right edge of the frame, pulled in\n"
          "mouse press TBEdit w-1 h-10\n"
          "mouse move TBEdit w-40 h-10\n"
          "mouse move TBEdit w-60 h-10\n"
          "mouse release TBEdit w-60 h-10\n"
          "save-places " + f.Path("sized.txt") + controls +
          "# the caption, over the bottom dock\n"
          "mouse press TBEdit 8 6\n"
          "mouse move DockBottom 100 -40\n"
          "mouse move DockBottom 100 2\n"
          "mouse release DockBottom 100 2\n"
          "save-places " + f.Path("docked.txt") + controls +
          "close\n");
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  auto floated = ReadPlaces(f.Path("floated.txt")), moved = ReadPlaces(f.Path("moved.txt")),
       sized = ReadPlaces(f.Path("sized.txt")), docked = ReadPlaces(f.Path("docked.txt"));
  ASSERT_EQ(floated.size(), 3u);
  EXPECT_NE(floated["TBEdit"].Parent, "DockTop");  // floating: a window of its own
  EXPECT_TRUE(floated["BtnPaste"].Inside(floated["TBEdit"]));
  EXPECT_EQ(moved["TBEdit"].Left, floated["TBEdit"].Left + 40);
  EXPECT_EQ(moved["TBEdit"].Top, floated["TBEdit"].Top + 30);
  // Narrower and higher, every button inside, the last one on a line below the first.
  ASSERT_EQ(sized.size(), 3u);
  EXPECT_LT(sized["TBEdit"].Width, moved["TBEdit"].Width);
  EXPECT_GT(sized["TBEdit"].Height, moved["TBEdit"].Height);
  EXPECT_EQ(sized["TBEdit"].Left, moved["TBEdit"].Left);
  for (const char* name : {"BtnUndo", "BtnPaste"}) EXPECT_TRUE(sized[name].Inside(sized["TBEdit"])) << name;
  EXPECT_GT(sized["BtnPaste"].Top, sized["BtnUndo"].Top);
  // Docked below, on one line again.
  EXPECT_EQ(docked["TBEdit"].Parent, "DockBottom");
  EXPECT_EQ(docked["BtnPaste"].Top, docked["BtnUndo"].Top);
}

// The places in the stacking order (bottom first) of the shown top-level windows whose titles
// are `main` (a part of it) and `toolbar` (the whole); -1 for one not shown.
std::pair<int, int> StackPlaces(xcb_connection_t* c, const std::string& main, const std::string& toolbar) {
  std::pair<int, int> places{-1, -1};
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return places;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!shown) continue;
    auto* title = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (title) {
      const std::string text(static_cast<const char*>(xcb_get_property_value(title)),
                             size_t(xcb_get_property_value_length(title)));
      if (text.find(main) != std::string::npos) places.first = i;
      if (text == toolbar) places.second = i;
    }
    free(title);
  }
  free(tree);
  return places;
}

TEST(ToolbarMouse, AFloatingToolbarRestoredAtStartComesUpAboveTheMainWindow) {
  if (access(TPrivateXServer::kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  ProgramFolders f;
  f.Write("float.script",
          "mouse press SepEdit1 3 10\nmouse move SepEdit1 20 150\nmouse move SepEdit1 40 300\n"
          "mouse release SepEdit1 40 300\nclose\n");
  {
    ProgramRun run({}, f.Env("float.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  }
  TPrivateXServer server;
  ASSERT_FALSE(server.Name.empty()) << "no private Xvfb came up";
  f.Write("start.script", "save-text " + f.Path("started") + "\nwait-file " + f.Path("seen") + "\nclose\n");
  ProgramRun run({}, f.XcbEnv("start.script", server.Name));
  xcb_connection_t* c = xcb_connect(server.Name.c_str(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  // The start is over once the script runs; the toolbar is to be above the main window by then.
  std::pair<int, int> places{-1, -1};
  for (const auto limit = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < limit;) {
    places = StackPlaces(c, "Quillomark", "Edit");
    if (std::filesystem::exists(f.Path("started")) && places.first >= 0 && places.second > places.first) break;
    std::this_thread::sleep_for(100ms);
  }
  xcb_disconnect(c);
  f.Write("seen", "");
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  ASSERT_GE(places.first, 0) << "the main window did not show";
  ASSERT_GE(places.second, 0) << "the floating toolbar did not show";
  EXPECT_GT(places.second, places.first) << "the floating toolbar lies under the main window";
}

}  // namespace

namespace {

std::string Showing(const ProgramFolders& f, const std::string& name) { return ProgramRun::ReadText(f.Path(name)); }

// A floating toolbar hides by its close box, by View > Toolbars and by Hide All, and comes back
// where it floated by View > Toolbars and by Show All, also after a start that found it hidden;
// the History toolbar comes back above the status bar.
TEST(ToolbarMouse, AFloatingToolbarHidesAndComesBackWhereItFloated) {
  ProgramFolders f;
  const std::string floatEdit =
      "mouse press SepEdit1 3 10\nmouse move SepEdit1 20 150\nmouse move SepEdit1 40 300\nmouse release SepEdit1 40 300\n";
  f.Write("first.script",
          floatEdit + "save-places " + f.Path("floated.txt") + " TBEdit\n"
          "mouse press TBEdit w-8 8\nmouse release TBEdit w-8 8\n"
          "save-showing " + f.Path("closed.txt") + " TBEdit\n"
          "click EditTB\n"
          "save-showing " + f.Path("ticked.txt") + " TBEdit\n"
          "save-places " + f.Path("back.txt") + " TBEdit\n"
          "click EditTB\n"
          "save-showing " + f.Path("unticked.txt") + " TBEdit\n"
          "click ShowAll1\n"
          "click HideAll1\n"
          "save-showing " + f.Path("hidden.txt") + " TBEdit TBHistory\n"
          "click ShowAll1\n"
          "save-showing " + f.Path("all.txt") + " TBEdit TBHistory\n"
          "save-places " + f.Path("all-places.txt") + " TBEdit TBHistory StatusBar\n"
          "click HideAll1\n"
          "close\n");
  {
    ProgramRun run({}, f.Env("first.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  }
  f.Write("second.script", "click EditTB\nsave-showing " + f.Path("restarted.txt") + " TBEdit\nsave-places " +
                               f.Path("restarted-place.txt") + " TBEdit\nclose\n");
  {
    ProgramRun run({}, f.Env("second.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  }
  EXPECT_EQ(Showing(f, "closed.txt"), "TBEdit\thidden\n");
  EXPECT_EQ(Showing(f, "ticked.txt"), "TBEdit\tshown\n");
  EXPECT_EQ(Showing(f, "unticked.txt"), "TBEdit\thidden\n");
  EXPECT_EQ(Showing(f, "hidden.txt"), "TBEdit\thidden\nTBHistory\thidden\n");
  EXPECT_EQ(Showing(f, "all.txt"), "TBEdit\tshown\nTBHistory\tshown\n");
  EXPECT_EQ(Showing(f, "restarted.txt"), "TBEdit\tshown\n");
  auto floated = ReadPlaces(f.Path("floated.txt")), all = ReadPlaces(f.Path("all-places.txt"));
  ASSERT_EQ(floated.size(), 1u);
  for (const char* file : {"back.txt", "restarted-place.txt"}) {
    const Place back = ReadPlaces(f.Path(file))["TBEdit"];
    EXPECT_EQ(back.Left, floated["TBEdit"].Left) << file;
    EXPECT_EQ(back.Top, floated["TBEdit"].Top) << file;
  }
  EXPECT_EQ(all["TBEdit"].Left, floated["TBEdit"].Left);
  EXPECT_LE(all["TBHistory"].Top + all["TBHistory"].Height, all["StatusBar"].Top) << "the History toolbar below the status bar";
}

}  // namespace
