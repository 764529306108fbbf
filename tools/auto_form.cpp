#include "tools/auto_form.h"

#include <algorithm>

#include "platform/gui/controls/std_controls.h"
#include "textcore/rich_edit.h"

TAutoForm* AutoForm = nullptr;

namespace {

constexpr int kSampleHeight = 133;
constexpr int kMargin = 8;  // between the parts of the dialog and around them
constexpr int kStatusHeight = 96;  // the status group's least height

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
  ShowStatus(message);
  SampleText->SetTextW(sample);
  SampleText->SetTop(GroupBox1->Top() + GroupBox1->Height() + kMargin);
  SampleText->SetHeight(kSampleHeight);
  SampleText->SetVisible(true);
  FitButtons(SampleText->Top() + SampleText->Height());
}

void TAutoForm::ShowFail(const std::string& message, bool canContinue) {
  BtnContinue->SetEnabled(canContinue);
  ShowStatus(message);
  SampleText->SetVisible(false);
  SampleText->SetHeight(1);
  FitButtons(GroupBox1->Top() + GroupBox1->Height());
}

void TAutoForm::ShowStatus(const std::string& message) {
  // The status is read whole, its lines and the chain's steps each on a line of its own: the
  // group grows with it.
  Label1->SetCaption(message);
  GroupBox1->SetHeight(std::max(kStatusHeight, Label1->Top() + Label1->Height() + kMargin));
}

void TAutoForm::FitButtons(int above) {
  // The buttons go right below what the dialog shows, and the dialog ends below them: both
  // ways OK is in sight.
  for (TButton* button : {BtnStop, BtnContinue}) button->SetTop(above + kMargin);
  SetClientHeight(BtnStop->Top() + BtnStop->Height() + kMargin);
}
