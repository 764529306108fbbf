/*
 * Drives the delayed wait window with a countdown of timer ticks. ShowDelayed arms the countdown
 * and starts the timer, and each tick lowers it until a tick finds it at 1; that tick stops the
 * timer and shows the window. HideWait stops the timer and zeroes the countdown, so a pending show
 * is dropped.
 */
#include "shell/operations/progress_wait_form.h"

#include "components/form_placement.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/timer.h"

TWaitForm* WaitForm = nullptr;

QM_CLASS_INFO(TWaitForm, TForm, [](TClassBuilder<TWaitForm>&) {})

TWaitForm::TWaitForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TWaitForm::FormCreate);
  Handler("Timer1Timer", &TWaitForm::Timer1Timer);
  Field("Label1", Label1);
  Field("BtnStop", BtnStop);
  Field("Timer1", Timer1);
  Field("FormStorage1", FormStorage1);
  ReadForm();
}

TWaitForm::~TWaitForm() {
  if (WaitForm == this) WaitForm = nullptr;
}

void TWaitForm::FormCreate(TObject*) { countdown_ = 0; }

void TWaitForm::DoShow() {
  FitHeight();
  TForm::DoShow();
}

void TWaitForm::FitHeight() {
  const TControl* lowest = BtnStop->Visible() ? static_cast<TControl*>(BtnStop) : Label1;
  SetClientHeight(lowest->Top() + lowest->Height() + Label1->Top());
}

void TWaitForm::ShowDelayed(int delay, bool showStop) {
  // Delay 2 sets 3: two ticks lower it to 1, and the third tick shows the window.
  countdown_ = delay + 1;
  BtnStop->SetVisible(showStop);
  FitHeight();
  Timer1->SetEnabled(true);  // ticks from now on
}

void TWaitForm::HideWait() {
  Timer1->SetEnabled(false);
  Hide();
  countdown_ = 0;
}

void TWaitForm::Timer1Timer(TObject*) {
  if (countdown_ > 1) {
    --countdown_;
    return;
  }
  // Nothing is pending any more: the timer rests until the next ShowDelayed.
  Timer1->SetEnabled(false);
  if (countdown_ == 1 && !Visible()) Show();
}
