// Data in clipboard formats dropped on a control registered as a drop target, and the hint
// and scroll-bar requests of the scrolling control.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/data_drag.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/controls/scrolling_control.h"

namespace {

// A scrolling control that records what reaches it.
struct Recorder : TScrollingControl, TDataDropTarget {
  explicit Recorder(TComponent* owner) : TScrollingControl(owner) {}
  std::vector<std::pair<int, int>> requests;
  TDataDropInfo last;
  unsigned answer = DROPEFFECT_COPY;
  int drops = 0;
  // Drag enter reaches this method and not DataDrop (drops stays 0 until the drop), so last holds
  // the info of whichever event came most recently.
  unsigned DataDragOver(const TDataDropInfo& info, bool) override { last = info; return answer; }
  void DataDragLeave() override {}
  // Each call bumps drops, so the test can tell that exactly one drop arrived after the enter.
  unsigned DataDrop(const TDataDropInfo& info) override {
    last = info;
    ++drops;
    return answer;
  }
  // The bool naming the bar is ignored; each scroll-bar action appends its code and position in
  // arrival order.
  void ScrollRequest(bool, int code, int position) override { requests.push_back({code, position}); }
};

TEST(DataDrag, RegisteredControlTakesFormatsAndBytes) {
  EnsureGuiApplication();
  TForm form(nullptr);
  auto* c = new Recorder(&form);
  c->SetParent(&form);
  c->SetBounds(0, 0, 100, 80);
  form.Show();
  // The control acts as its own handler, so drag events sent to its viewport come back to
  // DataDragOver and DataDrop above.
  RegisterDataDropTarget(*c, c);
  unsigned format = RegisterClipboardFormat("Data Drag Test");
  QMimeData data;
  // The registered format travels as its own MIME type from ClipboardMimeOf and carries raw bytes;
  // the plain text beside it makes the drop offer more than one format.
  data.setData(ClipboardMimeOf(format), QByteArray("\x01\x02\x03", 3));
  data.setText("plain");
  QWidget* viewport = static_cast<QAbstractScrollArea*>(c->Widget())->viewport();
  // Qt's Shift modifier should arrive as ssShift, and the two offered actions as DROPEFFECT_COPY |
  // DROPEFFECT_MOVE.
  QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(c->last.Shift, ssShift);
  EXPECT_EQ(c->last.Allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  TPoint origin = c->ClientOrigin();
  // Point is offset by ClientOrigin: with an origin of (10, 30), the viewport position (5, 6) is
  // expected as (15, 36).
  EXPECT_EQ(c->last.Point, (TPoint{5 + origin.X, 6 + origin.Y}));
  QDropEvent drop(QPointF(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(c->drops, 1);
  // Data returns the bytes of the asked format unchanged.
  EXPECT_EQ(c->last.Data(format), std::string("\x01\x02\x03", 3));
  EXPECT_NE(std::find(c->last.Formats.begin(), c->last.Formats.end(), format), c->last.Formats.end());

  c->answer = DROPEFFECT_NONE;  // a refusal leaves the drag unaccepted
  QDragEnterEvent refused(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST(DataDrag, ScrollBarActionsArriveAsRequests) {
  EnsureGuiApplication();
  TForm form(nullptr);
  auto* c = new Recorder(&form);
  c->SetParent(&form);
  c->SetBounds(0, 0, 100, 80);
  form.Show();
  // Range 1000, page 80, position 0; the bar's maximum is expected at 1000 - 80 + 1 = 921.
  c->SetScrollInfo(true, 1000, 80, 0);
  QScrollBar* bar = static_cast<QAbstractScrollArea*>(c->Widget())->verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 1000 - 80 + 1);
  // Each triggered action becomes one ScrollRequest: page-step add gives SB_PAGEDOWN and
  // to-minimum gives SB_TOP.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  ASSERT_EQ(c->requests.size(), 2u);
  EXPECT_EQ(c->requests[0].first, SB_PAGEDOWN);
  EXPECT_EQ(c->requests[1].first, SB_TOP);
  // After a 14-pixel strip, ClientOrigin().Y should be the frame width plus 14, e.g. 16 for a
  // 2-pixel frame.
  c->SetStripHeight(14);
  EXPECT_EQ(c->ClientOrigin().Y - 14, static_cast<QAbstractScrollArea*>(c->Widget())->frameWidth());
}

}  // namespace
