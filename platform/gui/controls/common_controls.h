// The common controls: page controls with tab sheets, track bars, progress bars, up-down
// buttons and status bars with panels.
#pragma once

#include "platform/gui/collection.h"
#include "platform/gui/control.h"

class TPageControl;
class TImageList;

// One page of a page control; its Caption is the tab's text.
class TTabSheet : public TWinControl {
  QM_CLASS(TTabSheet, TWinControl)
public:
  explicit TTabSheet(TComponent* owner);
  // Leaves its page control, which drops the sheet from its pages.
  ~TTabSheet() override;
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pc);
  // Parenting to a TPageControl adds the sheet to its pages; parenting elsewhere removes it.
  void SetParent(TWinControl* parent) override;
  // Position among the page control's pages.
  int PageIndex() const;
  // Clamped to 0..PageCount()-1 and moved there; without a page control it does nothing.
  void SetPageIndex(int index);
  bool TabVisible() const { return tabVisible_; }
  // A hidden sheet keeps its place and index in the pages but has no tab.
  void SetTabVisible(bool v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v) { imageIndex_ = v; }

protected:
  // Caption changes update the tab text.
  void TextChanged() override;

private:
  friend class TPageControl;
  // Set and cleared only by TPageControl's InsertPage, RemovePage and destructor.
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

// Hosts tab sheets in a QTabWidget. pages_ order is page index order, hidden pages included, and
// UpdateTabs mirrors the visible ones as tabs.
class TPageControl : public TWinControl {
  QM_CLASS(TPageControl, TWinControl)
public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;
  int PageCount() const { return int(pages_.size()); }
  // at() throws out_of_range for a bad index.
  TTabSheet* Pages(int index) const { return pages_.at(size_t(index)); }
  TTabSheet* ActivePage() const;
  // Shows `page` (no OnChanging/OnChange: those are for the user's choice).
  void SetActivePage(TTabSheet* page);
  // -1 when no page is active.
  int ActivePageIndex() const;
  // An index out of range clears the active page.
  void SetActivePageIndex(int index);
  // The next visible page after (or before) `current`, wrapping.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward) const;
  // Moves to the next or previous visible page, wrapping, with OnChanging able to veto and
  // OnChange fired after.
  void SelectNextPage(bool goForward);

  TNotifyEvent OnChange;
  // Called for user tab clicks and SelectNextPage; setting AllowChange false keeps the current
  // page.
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void InitWidget() override;
  void PlaceChildWidget(TControl* child) override;
  // Sheets go into the tab widget's page stack, other children into the client widget.
  QWidget* ChildHost(TControl* child) override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  // Does nothing until the tab widget exists.
  void UpdateTabs();
  std::vector<TTabSheet*> pages_;
  // Can be a sheet with a hidden tab when set by code; then no page widget shows.
  TTabSheet* active_ = nullptr;
  // True while UpdateTabs edits the tabs, so currentChanged is ignored.
  bool syncing_ = false;
};

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// A QSlider whose fields, not the widget, hold the values; Apply pushes them to the widget.
class TTrackBar : public TWinControl {
  QM_CLASS(TTrackBar, TWinControl)
public:
  explicit TTrackBar(TComponent* owner);
  int Min() const { return min_; }
  // Raising Min above Max raises Max too, and the position is clamped into the new range.
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  // Changing the position (by the user or by code) fires OnChange.
  void SetPosition(int v);
  int Frequency() const { return frequency_; }
  void SetFrequency(int v);
  int LineSize() const { return lineSize_; }
  void SetLineSize(int v);
  int PageSize() const { return pageSize_; }
  void SetPageSize(int v);
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v);
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle v);
  TTickMark TickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark v);

  TNotifyEvent OnChange;

protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void InitWidget() override;
  bool ClickOnMouseUp() const override { return false; }

private:
  void Apply();
  int min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, lineSize_ = 1, pageSize_ = 2;
  TTrackBarOrientation orientation_ = trHorizontal;
  TTickStyle tickStyle_ = tsAuto;
  TTickMark tickMarks_ = tmBottomRight;
  // Set during Apply so the slider's own signals are not taken as user moves.
  bool syncing_ = false;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };

// A QProgressBar without text whose fields are pushed to the widget by Apply.
class TProgressBar : public TWinControl {
  QM_CLASS(TProgressBar, TWinControl)
public:
  explicit TProgressBar(TComponent* owner);
  int Min() const { return min_; }
  // The position follows Min and Max, but the two are not kept in order; the widget's range uses
  // max(min, max) as its end.
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  void SetPosition(int v);
  int Step() const { return step_; }
  // The step is stored as given; StepIt uses it.
  void SetStep(int v) { step_ = v; }
  // Advances by Step (wrapping to Min past Max, as the system control does).
  void StepIt();
  // Moves by delta and clamps to the range, without wrapping.
  void StepBy(int delta);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool v) { smooth_ = v; }
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation v);

protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void InitWidget() override;

private:
  void Apply();
  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
};

enum TUDBtnType { btNext, btPrev };
enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };

// Up and down arrows that step Position and show it in the Associate control.
class TUpDown : public TWinControl {
  QM_CLASS(TUpDown, TWinControl)
public:
  explicit TUpDown(TComponent* owner);
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  // When Associate is a TEdit holding a whole number, that number, clamped, is the position.
  int Position() const;
  // Clamped between the smaller and the larger of Min and Max, then written to the associate.
  void SetPosition(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  bool Wrap() const { return wrap_; }
  // With Wrap, stepping past one end jumps to the other; without it the value stops at the end.
  void SetWrap(bool v) { wrap_ = v; }
  bool Thousands() const { return thousands_; }
  // Groups the associate's digits in threes.
  void SetThousands(bool v);
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool v) { arrowKeys_ = v; }
  TUDAlignButton AlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton v);
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation v);
  TWinControl* Associate() const { return associate_; }
  // Places the arrows beside the control when both share a parent and writes the position into it;
  // null detaches.
  void SetAssociate(TWinControl* control);
  // Steps as a click on an arrow does.
  void Step(TUDBtnType button);

  std::function<void(TObject* Sender, TUDBtnType Button)> OnClick;
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void InitWidget() override;
  bool ClickOnMouseUp() const override { return false; }
  // Clears Associate when that control is freed.
  void Notification(TComponent* component, TOperation operation) override;

private:
  void UpdateAssociate();
  void PlaceBesideAssociate();
  void ArrangeArrows();
  int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
  bool wrap_ = false, thousands_ = true, arrowKeys_ = true;
  TUDAlignButton alignButton_ = udRight;
  TUDOrientation orientation_ = udVertical;
  TWinControl* associate_ = nullptr;
};

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
  QM_CLASS(TStatusPanel, TCollectionItem)
public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle v);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel v);

private:
  std::string text_;
  // The last panel ignores its width and takes the rest of the bar.
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelStyle style_ = psText;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusBar;
using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// A status bar of panels (the last one takes the rest of the width), or one simple text.
class TStatusBar : public TCustomControl {
  QM_CLASS(TStatusBar, TCustomControl)
public:
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;
  // Owned by the bar; panel changes repaint it.
  TOwnedCollection<TStatusPanel>* Panels() const { return panels_.get(); }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& v);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  // The rectangle of panel `index` in client coordinates.
  TRect PanelRect(int index) const;
  // The panel under client x, or -1.
  int PanelAt(int x) const;
  // Draws an owner-drawn panel on Canvas.
  TDrawPanelEvent OnDrawPanel;

protected:
  void Paint() override;

private:
  std::unique_ptr<TOwnedCollection<TStatusPanel>> panels_;
  bool simplePanel_ = false, sizeGrip_ = true;
  std::string simpleText_;
};
