/*
 * Runs the calculator window, with handlers wired by name in the constructor and feeding a few
 * shared paths. Calculate hands the formula to the plotter, fills the grid from ValueTable over
 * the From, To and Step fields, shows the value at the last tabulated x through ShowResult, and
 * pushes the formula into the combo's history. ShowResult formats the kept result_ in the number
 * system the spinner selects and paints it as a colour. The bound fields and the plotter meet in
 * ShowView, which writes the view into the fields and derives the plot step. updating_ is raised
 * while code sets controls, so their change events are not taken as the user's edits.
 */
#include "tools/calc_form.h"

#include <cmath>

#include "components/colour_swatch.h"
#include "components/form_placement.h"
#include "components/spin_edit.h"
#include "platform/exceptions.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/locale_format.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/grids.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/string_list.h"
#include "tools/adv_spinner.h"
#include "tools/func_plotter.h"
#include "tools/resize_grid.h"
#include "tools/tool_messages.h"

TCalcForm* CalcForm = nullptr;

QM_CLASS_INFO(TCalcForm, TForm, [](TClassBuilder<TCalcForm>&) {})

namespace {

// The combo keeps at most this many formulas, newest first.
constexpr size_t kHistoryLength = 20;

// Copies a string list into a vector so AddToHistory can work on it.
std::vector<std::string> Lines(const TStrings& strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings[i]);
  return lines;
}

}  // namespace

TCalcForm::TCalcForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TCalcForm::FormCreate);
  Handler("BtnCalcClick", &TCalcForm::BtnCalcClick);
  Handler("BtnCopyClick", &TCalcForm::BtnCopyClick);
  Handler("Edit1KeyDown", &TCalcForm::Edit1KeyDown);
  Handler("SpinGradClick", &TCalcForm::SpinGradClick);
  Handler("SpinHexClick", &TCalcForm::SpinHexClick);
  Handler("ResColorClick", &TCalcForm::ResColorClick);
  Handler("ListBox1DblClick", &TCalcForm::ListBox1DblClick);
  Handler("GridKeyDown", &TCalcForm::GridKeyDown);
  Handler("CopyCellsClick", &TCalcForm::CopyCellsClick);
  Handler("BoundsChange", &TCalcForm::BoundsChange);
  Handler("BoundKeyUp", &TCalcForm::BoundKeyUp);
  Handler("SpinStepsChange", &TCalcForm::SpinStepsChange);
  Handler("PlotterChange", &TCalcForm::PlotterChange);
  Handler("BtnCentreClick", &TCalcForm::BtnCentreClick);
  Handler("BtnZoomInClick", &TCalcForm::BtnZoomInClick);
  Handler("BtnZoomOutClick", &TCalcForm::BtnZoomOutClick);
  Field("Edit1", Edit1);
  Field("ResDec", ResDec);
  Field("ResColor", ResColor);
  Field("ListBox1", ListBox1);
  Field("SpinGrad", SpinGrad);
  Field("SpinHex", SpinHex);
  Field("Notebook1", Notebook1);
  Field("XRangeFrom", XRangeFrom);
  Field("XRangeTo", XRangeTo);
  Field("XRangeStep", XRangeStep);
  Field("Grid", Grid);
  Field("XMin", XMin);
  Field("XMax", XMax);
  Field("YMin", YMin);
  Field("YMax", YMax);
  Field("SpinSteps", SpinSteps);
  Field("XSync", XSync);
  Field("YSync", YSync);
  Field("Plotter", Plotter);
  Field("FormStorage1", FormStorage1);
  // Handlers can fire while ReadForm assigns the layout's values; with updating_ set,
  // BoundsChange, SpinStepsChange and the spinner clicks ignore them.
  updating_ = true;  // the layout's values are not the user's changes
  ReadForm();
  updating_ = false;
}

TCalcForm::~TCalcForm() {
  if (CalcForm == this) CalcForm = nullptr;
}

void TCalcForm::FormCreate(TObject*) {
  CalcForm = this;
  NameValues();
  // Restoring the placement sets the controls' values, which must not recalculate or move the
  // view.
  updating_ = true;
  FormStorage1->RestoreFormPlacement();
  updating_ = false;
  // The restored bound fields become the plotter's view after LimitBounds; ShowView then writes
  // the limited values back, so fields and plot agree.
  Plotter->SetView(LimitBounds({XMin->Value(), YMin->Value(), XMax->Value(), YMax->Value()}));
  ShowView();
  Plotter->SetFormula(Edit1->GetText());
}

void TCalcForm::NameValues() {
  // Naming the values starts the lists at their first position: the chosen ones stay.
  const int angle = SpinGrad->Position(), system = SpinHex->Position();
  SpinGrad->SetValueList({ToolMessage("CalcDegrees", "Degrees"), ToolMessage("CalcRadians", "Radians"),
                          ToolMessage("CalcGrads", "Grads")});
  SpinHex->SetValueList({ToolMessage("CalcDec", "Dec"), ToolMessage("CalcHex", "Hex"), ToolMessage("CalcOct", "Oct"),
                         ToolMessage("CalcBin", "Bin"), ToolMessage("CalcRoman", "Roman")});
  SpinGrad->SetPosition(angle);
  SpinHex->SetPosition(system);
}

void TCalcForm::Calculate() {
  // A negative spinner position is taken as the first unit.
  SetAngleUnit(std::max(SpinGrad->Position(), 0));
  Plotter->SetFormula(Edit1->GetText());
  Grid->ClearCells();
  Grid->SetCells(0, 0, "X");
  Grid->SetCells(1, 0, "Y");
  result_ = 0;
  // On a formula error the grid keeps only its headers and result_ stays 0; the history is left as
  // it was.
  if (Plotter->Error() != peNone) {
    ResDec->SetText(TFuncPlotter::ErrorText(peExpression));
    return;
  }
  const auto f = [this](double x) { return Plotter->ValueAt(x); };
  // When the table has no rows (From above To, or a rejected range), the result is evaluated at
  // From.
  double lastX = XRangeFrom->Value();
  int rows = 1;
  // Table numbers use the interface's decimal separator, e.g. 2.5 shows as 2,5 where that
  // separator is a comma.
  const char separator = InterfaceDecimalSeparator();
  const std::string noValue = ToolMessage("CalcNoValue", "The formula has no value here");
  try {
    for (const TValueRow& row : ValueTable(XRangeFrom->Value(), XRangeTo->Value(), XRangeStep->Value(), f)) {
      Grid->SetCells(0, rows, FormatTableNumber(row.X, separator));
      // Rows where the formula has no finite value show the noValue text instead of a number.
      Grid->SetCells(1, rows++, row.Y ? FormatTableNumber(*row.Y, separator) : noValue);
      lastX = row.X;
    }
  } catch (const ECalcError& e) {
    ShowMessage(ToolMessage(e.Key, e.what()));
  }
  // The grid keeps at least 100 rows; a longer table gets one row per value plus the header.
  Grid->SetRowCount(std::max(100, rows));
  Grid->FitColumns();
  double value;
  try {
    value = Plotter->ValueAt(lastX);
  } catch (const std::exception&) {
    value = NAN;
  }
  if (!std::isfinite(value)) {
    ResDec->SetText(noValue);
  } else {
    // A fractional value switches to decimal, because the other systems show only the integer
    // part: 2.5 in Hex would read 2.
    if (value != std::trunc(value)) SpinHex->SetPosition(nsDec);
    ShowResult(value);
  }
  std::vector<std::string> history = Lines(*Edit1->Items());
  AddToHistory(history, Plotter->Formula(), kHistoryLength);
  // The edit text is saved before the items are cleared and put back after, so the formula stays
  // in the box.
  const std::string text = Edit1->GetText();
  Edit1->Items()->Clear();
  for (const std::string& line : history) Edit1->Items()->Add(line);
  Edit1->SetText(text);
}

void TCalcForm::ShowResult(double value) {
  result_ = value;
  try {
    // The position is clamped into the TNumberSystem range; a value that a system cannot write
    // shows that error's message instead.
    ResDec->SetText(FormatCalcResult(value, TNumberSystem(std::clamp(SpinHex->Position(), 0, int(nsRoman)))));
  } catch (const ECalcError& e) {
    ResDec->SetText(ToolMessage(e.Key, e.what()));
  }
  // The swatch shows the rounded value's low 24 bits as a colour, or 0 when the value has no
  // 64-bit integer part.
  ResColor->Brush()->SetColor(TColor(CalcResultColor(value)));
  ResColor->Invalidate();
}

void TCalcForm::BtnCalcClick(TObject*) { Calculate(); }

void TCalcForm::BtnCopyClick(TObject*) { Clipboard()->SetAsText(ResDec->GetText()); }

void TCalcForm::Edit1KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_RETURN) return;
  // Zeroing the key keeps the combo from handling Enter itself.
  key = 0;
  Calculate();
}

void TCalcForm::SpinGradClick(TObject*, TAdvSpinBtn) {
  // A new angle unit changes the formula's values, so everything is recalculated; a new number
  // system only reformats result_.
  if (!updating_) Calculate();
}

void TCalcForm::SpinHexClick(TObject*, TAdvSpinBtn) {
  if (!updating_) ShowResult(result_);
}

void TCalcForm::ResColorClick(TObject*) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(TColor(CalcResultColor(result_)));
  // The chosen colour becomes the result, its low 24 bits read as a number, so the text and the
  // swatch both show it.
  if (dialog.Execute()) ShowResult(double(uint32_t(dialog.Color()) & 0xFFFFFFu));
}

void TCalcForm::ListBox1DblClick(TObject*) {
  const int index = ListBox1->ItemIndex();
  // Appends the double-clicked list item to the formula.
  if (index >= 0) Edit1->SetText(Edit1->GetText() + (*ListBox1->Items())[index]);
}

void TCalcForm::GridKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  // Ctrl+Insert or Ctrl+C, with neither Shift nor Alt, copies the selected cells as text.
  if ((key == VK_INSERT || key == 'C') && (shift & (ssShift | ssCtrl | ssAlt)) == ssCtrl) {
    Clipboard()->SetAsText(Grid->SelectionText());
    key = 0;
  }
}

void TCalcForm::CopyCellsClick(TObject*) { Clipboard()->SetAsText(Grid->SelectionText()); }

void TCalcForm::BoundsChange(TObject* sender) {
  if (updating_) return;
  TPlotBounds b = Plotter->View();
  // With sync on, the twin bound moves the opposite way by the same amount: MinX from 0 to -2 with
  // MaxX 10 gives MaxX 12.
  auto apply = [](double& own, double& twin, double value, bool sync) {
    if (sync) twin -= value - own;
    own = value;
  };
  if (sender == XMin) apply(b.MinX, b.MaxX, XMin->Value(), XSync->Checked());
  else if (sender == XMax) apply(b.MaxX, b.MinX, XMax->Value(), XSync->Checked());
  else if (sender == YMin) apply(b.MinY, b.MaxY, YMin->Value(), YSync->Checked());
  else if (sender == YMax) apply(b.MaxY, b.MinY, YMax->Value(), YSync->Checked());
  // LimitBounds may change the view; ShowView writes the result back under updating_, so these
  // writes do not re-enter here.
  Plotter->SetView(LimitBounds(b));
  ShowView();
}

void TCalcForm::BoundKeyUp(TObject* sender, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) BoundsChange(sender);
}

void TCalcForm::SpinStepsChange(TObject*) {
  if (!updating_) ShowView();
}

void TCalcForm::PlotterChange(TObject*) { ShowView(); }

void TCalcForm::CentreView() {
  Plotter->SetView(CentreBounds(Plotter->View()));
  ShowView();
}

void TCalcForm::ZoomView(bool out) {
  const TPlotBounds& b = Plotter->View();
  // Zooms about the middle of the current view.
  Plotter->Zoom((b.MinX + b.MaxX) / 2, (b.MinY + b.MaxY) / 2, out);
}

void TCalcForm::BtnCentreClick(TObject*) { CentreView(); }
void TCalcForm::BtnZoomInClick(TObject*) { ZoomView(false); }
void TCalcForm::BtnZoomOutClick(TObject*) { ZoomView(true); }

void TCalcForm::ShowView() {
  // Change events can reach here before the form's fields are all assigned; then nothing is done.
  if (!Plotter || !XMin) return;
  const TPlotBounds& b = Plotter->View();
  updating_ = true;
  XMin->SetValue(b.MinX);
  XMax->SetValue(b.MaxX);
  YMin->SetValue(b.MinY);
  YMax->SetValue(b.MaxY);
  updating_ = false;
  // The plot step is derived from the new bounds and the steps field, so it follows every bound
  // edit, centring and change of view.
  Plotter->SetStep(StepForRange(b, SpinSteps->AsInteger()));
}
