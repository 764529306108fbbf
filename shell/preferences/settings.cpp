#include "shell/preferences/settings.h"

#include <algorithm>
#include <memory>

#include "components/form_placement.h"
#include "components/props_storage.h"
#include "platform/registry_store.h"
#include "platform/settings_repairs.h"
#include "shell/preferences/preferences_key.h"
#include "textcore/win_registry.h"

namespace {

const char* const kSection = "Preferences";
// The auto-save interval keeps the name the spin edit gave it; it is read as the spin edit's
// position, so it stays within the spin edit's range.
const char* const kIntervalValue = "SpinSaveInt_Value";
constexpr int kMinInterval = 1, kMaxInterval = 20;

struct TFlag {
  const char* StoredAs;
  bool TSettings::*Field;
};

const TFlag kFlags[] = {
    {"CBStartup_Checked", &TSettings::StartWithSession},
    {"CBTray_Checked", &TSettings::RunInTray},
    {"CBNoSplash_Checked", &TSettings::NoSplash},
    {"CBExitOnESC_Checked", &TSettings::ExitOnEsc},
    {"CBRusOnOpen_Checked", &TSettings::RussianOnOpen},
    {"CBEncOnOpen_Checked", &TSettings::DetectEncodingOnOpen},
    {"CBDetectURLs_Checked", &TSettings::DetectURLs},
    {"CBSmartQuotes_Checked", &TSettings::SmartQuotes},
    {"CBAutoSave_Checked", &TSettings::AutoSave},
    {"CBMakeBackup_Checked", &TSettings::MakeBackup},
    {"CBSaveBm_Checked", &TSettings::SaveBookmarks},
    {"CBConfirmExit_Checked", &TSettings::ConfirmExit},
};

// The options as published properties named as they are stored, so that each kind is read
// and written as the store keeps the properties of a window (Booleans by name, the font and
// the brush property by property).
class TStoredOptions : public TPersistent {
  QM_CLASS(TStoredOptions, TPersistent)
public:
  explicit TStoredOptions(TSettings& settings) : Settings(&settings) { Background.SetColor(settings.Background); }
  TSettings* Settings;
  TBrush Background;  // the colour of the settings; the style is stored as it always was
};

}  // namespace

QM_CLASS_INFO(TStoredOptions, TPersistent, [](TClassBuilder<TStoredOptions>& b) {
  for (const TFlag& flag : kFlags) {
    const auto field = flag.Field;
    b.Boolean(flag.StoredAs, [field](TStoredOptions& o) { return o.Settings->*field; },
              [field](TStoredOptions& o, bool on) { o.Settings->*field = on; });
  }
  b.Object("DefFont_Font", [](TStoredOptions& o) { return &o.Settings->DefaultFont; });
  b.Object("Shape1_Brush", [](TStoredOptions& o) { return &o.Background; });
})

namespace {

// Runs `use` with the properties' storage in the options' section of the settings store.
template <class Use>
void WithStore(Use use) {
  const TRegistryBatch settingsTogether;  // the stored file is looked at and written once
  TFormPlacement store(nullptr);
  store.SetUseRegistry(true);
  store.SetIniFileName(kProductKey);
  store.SetIniSection(kSection);
  TPropsStorage props(store, kSection, nullptr);
  use(props);
}

int StoredInterval(int fallback) {
  const std::string text = TWinRegistry(kProductKey).ReadString(kSection, kIntervalValue, "");
  try {
    if (!text.empty()) return std::clamp(std::stoi(text), kMinInterval, kMaxInterval);
  } catch (const std::exception&) {
    // A damaged value keeps the default interval.
  }
  return fallback;
}

std::unique_ptr<TSettings>& Held() {
  static std::unique_ptr<TSettings> settings;
  return settings;
}

}  // namespace

TSettings::TSettings() {
  DefaultFont.SetName("Arial");
  DefaultFont.SetSize(10);
}

TSettings LoadSettings() {
  TSettings settings;
  TStoredOptions options(settings);
  WithStore([&](TPropsStorage& props) {
    for (const TPropInfo* prop : options.ClassInfo().AllProps()) {
      try {
        props.LoadProperty(options, prop->Name, prop->Name);
      } catch (const std::exception&) {
        // A value that does not fit its option leaves the default.
        NoteRepairedSetting(std::string(kSection) + "\\" + prop->Name);
      }
    }
    settings.AutoSaveMinutes = StoredInterval(settings.AutoSaveMinutes);
  });
  settings.Background = options.Background.Color();
  return settings;
}

void SaveSettings(const TSettings& settings) {
  TSettings written = settings;
  TStoredOptions options(written);
  WithStore([&](TPropsStorage& props) {
    for (const TPropInfo* prop : options.ClassInfo().AllProps()) props.StoreProperty(options, prop->Name, prop->Name);
    TWinRegistry(kProductKey).WriteString(kSection, kIntervalValue, std::to_string(settings.AutoSaveMinutes));
  });
}

TSettings* ProgramSettings() { return Held().get(); }

TSettings& LoadProgramSettings() {
  Held() = std::make_unique<TSettings>(LoadSettings());
  return *Held();
}

void DropProgramSettings() { Held().reset(); }
