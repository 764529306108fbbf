/*
 * Wires the Mail Decoder window's controls to a choice of codes. Picking a preset fills the
 * prefix, suffix and code kind; editing any of them by hand moves the list back to Custom; every
 * change rebuilds the sample line. presetDone_ stays false until FormCreate and while ApplyPreset
 * runs, so CodesChange does nothing at those times. Execute hands the text to DecodeMailCodes
 * together with what the controls hold.
 */
#include "tools/mail_form.h"

#include <vector>

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/locale_text.h"
#include "tools/tool_messages.h"

// Set in FormCreate; the destructor clears it only while it still points at this window.
TMailForm* MailForm = nullptr;

QM_CLASS_INFO(TMailForm, TForm, [](TClassBuilder<TMailForm>&) {})

namespace {

constexpr unsigned kEditCodePage = 1251;

struct TPreset {
  const char *Prefix, *Suffix;
  int Code;
};
// Rows 1 to 4 of PresetList, in order. Code is the RGCode index to select, so only the "&#" ...
// ";" preset reads decimal numbers.
constexpr TPreset kPresets[] = {{"=", "", 0}, {"%", "", 0}, {"\\'", "", 0}, {"&#", ";", 1}};

}  // namespace

// The handlers and fields are all registered by name first; ReadForm() comes only after them.
TMailForm::TMailForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TMailForm::FormCreate);
  Handler("PresetListClick", &TMailForm::PresetListClick);
  Handler("CodesChange", &TMailForm::CodesChange);
  Handler("Button3Click", &TMailForm::Button3Click);
  Field("EditPrefix", EditPrefix);
  Field("EditSuffix", EditSuffix);
  Field("RGCode", RGCode);
  Field("LabelSample", LabelSample);
  Field("PresetList", PresetList);
  Field("Button3", Button3);
  ReadForm();
}

TMailForm::~TMailForm() {
  if (MailForm == this) MailForm = nullptr;
}

void TMailForm::FormCreate(TObject*) {
  MailForm = this;
  // A key press that moves the choice acts as a click.
  PresetList->OnKeyUp = [this](TObject* sender, uint16_t&, TShiftState) { PresetListClick(sender); };
  // From here on CodesChange reacts to edits; before this it returns at once.
  presetDone_ = true;
  UpdateSample();
}

void TMailForm::DoShow() {
  // The presets' names are texts of the interface language, as it is when the window shows.
  TStrings& names = *PresetList->Items();
  // Each name is looked up as "MailPreset<row>", with the row's current text as the fallback.
  for (int i = 0; i < names.Count(); ++i) names.SetStrings(i, ToolMessage("MailPreset" + std::to_string(i), names.Strings(i)));
  TForm::DoShow();
}

TMailCodes TMailForm::Codes() const {
  // The edits' text is taken as code page 1251 and widened, so the engine gets UTF-16 delimiters.
  // RGCode index 1 means decimal; any other index means hexadecimal.
  return {AnsiToWideString(EditPrefix->Text(), kEditCodePage), AnsiToWideString(EditSuffix->Text(), kEditCodePage),
          RGCode->ItemIndex() == 1};
}

void TMailForm::ApplyPreset(int index) {
  // Row 0 (Custom), -1 (no row chosen) and any row past the table leave the controls unchanged.
  if (index < 1 || index > int(std::size(kPresets))) return;
  const TPreset& preset = kPresets[index - 1];
  // Holds CodesChange off while the three controls are set, so the list keeps the chosen preset
  // instead of jumping to Custom.
  presetDone_ = false;
  EditPrefix->SetText(preset.Prefix);
  EditSuffix->SetText(preset.Suffix);
  RGCode->SetItemIndex(preset.Code);
  presetDone_ = true;
  UpdateSample();
}

void TMailForm::PresetListClick(TObject*) { ApplyPreset(PresetList->ItemIndex()); }

void TMailForm::CodesChange(TObject*) {
  if (!presetDone_ || !LabelSample) return;
  // An edit by hand makes the choice a custom one, row 0.
  PresetList->SetItemIndex(0);
  UpdateSample();
}

void TMailForm::UpdateSample() {
  const std::string prefix = EditPrefix->Text(), suffix = EditSuffix->Text();
  const bool decimal = RGCode->ItemIndex() == 1;
  static const std::vector<std::string> hexSample = {"CF", "F0", "E8", "E2"}, decimalSample = {"1067", "1072", "1074"};
  std::string sample;
  // Each sample code is wrapped in the current delimiters: the first preset gives "=CF=F0=E8=E2",
  // the fourth "&#1067;&#1072;&#1074;".
  for (const std::string& code : decimal ? decimalSample : hexSample) sample += prefix + code + suffix;
  LabelSample->SetCaption(sample);
}

void TMailForm::Button3Click(TObject* Sender) {
  if (OnOptions) OnOptions(Sender);
}

bool TMailForm::Execute(std::u16string_view text, std::u16string& out, const TMailStep& step) const {
  return DecodeMailCodes(text, Codes(), out, step);
}
