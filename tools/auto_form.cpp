#include "tools/auto_form.h"

#include "platform/gui/controls/std_controls.h"
#include "textcore/rich_edit.h"

TAutoForm* AutoForm = nullptr;

namespace {

constexpr int kSampleHeight = 133;
constexpr int kMargin = 8;  // between the parts of the dialog and around them

}  // namespace

QM_CLASS_INFO(TAutoForm, TForm, [](TClassBuilder<TAutoForm>&) {})

TAutoForm::TAutoForm(TComponent* owner) : TForm(owner) {
  Field("BtnStop", BtnStop);
  Field("BtnContinue", BtnContinue);
  Field("GroupBox1", GroupBox1);
  Field("Label1", Label1);
  Field("SampleText", SampleText);
  ReadForm();
}

TAutoForm::~TAutoForm() {
  if (AutoForm == this) AutoForm = nullptr;
}

void TAutoForm::ShowVariant(const std::string& message, const std::u16string& sample) {
  BtnContinue->SetEnabled(true);
  Label1->SetCaption(message);
  SampleText->SetTextW(sample);
  SampleText->SetHeight(kSampleHeight);
  SampleText->SetVisible(true);
  FitButtons(SampleText->Top() + SampleText->Height());
}

void TAutoForm::ShowFail(const std::string& message, bool canContinue) {
  BtnContinue->SetEnabled(canContinue);
  Label1->SetCaption(message);
  SampleText->SetVisible(false);
  SampleText->SetHeight(1);
  FitButtons(GroupBox1->Top() + GroupBox1->Height());
}

void TAutoForm::FitButtons(int above) {
  // The buttons go right below what the dialog shows, and the dialog ends below them: both
  // ways OK is in sight.
  for (TButton* button : {BtnStop, BtnContinue}) button->SetTop(above + kMargin);
  SetClientHeight(BtnStop->Top() + BtnStop->Height() + kMargin);
}
