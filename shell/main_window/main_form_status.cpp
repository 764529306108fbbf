// The status bar's indicators (modified, spelling while typing, automatic keyboard switching,
// automatic de-transliteration) and the typing automation commands that switch them.
#include "platform/gui/controls/actions.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/graphics.h"
#include "proofing/correction_engine.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/open_save.h"
#include "shell/main_window/status_bar_text.h"

void TMainForm::BindStatus() {
  Handler("StatusBarDrawPanel", &TMainForm::StatusBarDrawPanel);
  Handler("StatusBarResize", &TMainForm::StatusBarResize);
  Handler("EditAutoSpellExecute", &TMainForm::EditAutoSpellExecute);
  Handler("EditAutoSwitchExecute", &TMainForm::EditAutoSwitchExecute);
  Field("EditAutoSpell", EditAutoSpell);
  Field("EditAutoSwitch", EditAutoSwitch);
  Field("EditAutoDeTrans", EditAutoDeTrans);
}

void TMainForm::StatusBarDrawPanel(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect) {
  const int index = Panel->Index();
  if (IndicatorImage(index) < 0) return;
  TCanvas& canvas = *Bar->Canvas();
  canvas.FillRect(Rect);
  // The panel's text is a flag: while it is set the indicator's picture is shown.
  if (Panel->Text().empty()) return;
  // The canvas goes on to draw the panels after this one: its colours are given back.
  const TColor savedBrush = canvas.Brush()->Color(), savedFont = canvas.Font()->Color();
  canvas.Brush()->SetColor(clHighlight);
  canvas.RoundRect(Rect.Left + 1, Rect.Top + 1, Rect.Left + 17, Rect.Top + 17, 4, 4);
  canvas.Font()->SetColor(clHighlightText);
  canvas.TextOut(Rect.Left + 5, Rect.Top + 2, IndicatorLetter(index));
  canvas.Brush()->SetColor(savedBrush);
  canvas.Font()->SetColor(savedFont);
}

void TMainForm::ShowDocumentEncoding() {
  StatusBar->Panels()->Items(kPanelEncoding)->SetText(OS->EncodingText());
}

void TMainForm::ShowRunTime() {
  if (lastRunDays_) ShowPanelText(kPanelRunTime, RunTimeText(*lastRunDays_), RunSpanText(*lastRunDays_));
  else ShowPanelText(kPanelRunTime, "", "");
}

void TMainForm::ShowPanelText(int panel, const std::string& text, const std::string& brief) {
  panelTexts_[panel] = {text, brief};
  FitPanelText(panel);
}

void TMainForm::FitPanelText(int panel) {
  // Measured as the panel draws it: inside its frame and margins, up to the bar's right edge.
  const auto& [text, brief] = panelTexts_.at(panel);
  TCanvas& canvas = *StatusBar->Canvas();
  canvas.Font()->Assign(*StatusBar->Font());
  const TRect r = StatusBar->PanelRect(panel);
  const int room = std::min(r.Right, StatusBar->Width()) - r.Left - 6;
  StatusBar->Panels()->Items(panel)->SetText(canvas.TextWidth(text) <= room ? text : brief);
}

void TMainForm::StatusBarResize(TObject*) {
  // Only the texts already made are measured again: a wider bar shows the full ones.
  for (const auto& [panel, texts] : panelTexts_) FitPanelText(panel);
}

void TMainForm::ShowStatusTexts() {
  UpdateStatusBar();
  ShowRunTime();
}

void TMainForm::SetIndicator(int panel, const char* text) {
  StatusBar->Panels()->Items(panel)->SetText(text);
}

void TMainForm::EditAutoSpellExecute(TObject*) {
  EditAutoSpell->SetChecked(!EditAutoSpell->Checked());
  SetIndicator(kPanelAutoSpell, EditAutoSpell->Checked() ? "Auto-Spl" : "");
}

void TMainForm::EditAutoSwitchExecute(TObject* Sender) {
  // Automatic switching and automatic de-transliteration exclude each other.
  TAction* action = Sender == EditAutoDeTrans ? EditAutoDeTrans : EditAutoSwitch;
  TAction* other = action == EditAutoSwitch ? EditAutoDeTrans : EditAutoSwitch;
  // The conversion's grammar is read as it is switched on, not at the first word typed: the
  // wait window up meanwhile would take the keys typed after it. A grammar that cannot be read
  // is reported at the first word, which switches the conversion off again.
  if (action == EditAutoDeTrans && !action->Checked()) {
    try {
      LoadEngineGrammar(*QGrammar);
    } catch (const Exception&) {
    }
  }
  action->SetChecked(!action->Checked());
  if (action->Checked()) other->SetChecked(false);
  SetIndicator(kPanelAutoSwitch, EditAutoSwitch->Checked() ? "Auto-Kbd" : "");
  SetIndicator(kPanelAutoDeTrans, EditAutoDeTrans->Checked() ? "Auto-Cyr" : "");
}
