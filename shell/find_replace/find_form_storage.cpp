// The find form's options between runs: section "FindForm" of the product key, one value per
// stored property, named component + "_" + property as the form storage names them.
#include <string>

#include "components/colour_swatch.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/find_replace/find_form.h"
#include "shell/preferences/preferences_key.h"
#include "textcore/win_registry.h"

namespace {

// Lists are stored in subsections named "FindForm\" plus the list's name, and every other value
// sits directly in this section.
constexpr const char* kSection = "FindForm";

// LoadOptions and SaveOptions both walk this list, so a box added here is both read and written
// under its name plus "_Checked".
std::vector<TCheckBox*> StoredBoxes(TFindForm& f) {
  return {f.CBMatchCase, f.CBPreserveCase, f.CBWholeWords, f.CBColor,       f.CBDelWord,
          f.CBInvColor,  f.CBReplaceColor, f.CBCopy,       f.CBIgnorePunct, f.CBIgnoreSpace};
}

void ReadList(TWinRegistry& registry, const std::string& name, TStrings& list) {
  const std::string section = std::string(kSection) + "\\" + name;
  // The default of -1 means the list was never saved; the control then keeps its lines, and only a
  // stored Count clears and refills it.
  const int count = registry.ReadInteger(section, "Count", -1);
  if (count < 0) return;
  // A damaged "Count" cannot make more lines than there are values: the list ends at the first
  // line missing.
  const std::string missing = "\x01";
  // Bracketing the clear and the adds in one update keeps the control from redrawing once per
  // line.
  list.BeginUpdate();
  list.Clear();
  for (int i = 0; i < count; ++i) {
    const std::string line = registry.ReadString(section, "Item" + std::to_string(i), missing);
    if (line == missing) break;
    list.Add(line);
  }
  list.EndUpdate();
}

void WriteList(TWinRegistry& registry, const std::string& name, const TStrings& list) {
  const std::string section = std::string(kSection) + "\\" + name;
  // When a list shrinks, say from 5 lines to 3, the old Item3 and Item4 stay in the registry, but
  // the new Count of 3 stops ReadList before them.
  registry.WriteInteger(section, "Count", list.Count());
  for (int i = 0; i < list.Count(); ++i) registry.WriteString(section, "Item" + std::to_string(i), list.Strings(i));
}

}  // namespace

void TFindForm::LoadOptions() {
  TWinRegistry registry(kProductKey);
  for (TCheckBox* box : StoredBoxes(*this)) {
    // An absent value reads as empty and leaves the box as it was designed; any stored value other
    // than "True" unchecks it.
    const std::string value = registry.ReadString(kSection, box->Name() + "_Checked", "");
    if (!value.empty()) box->SetChecked(value == "True");
  }
  ReadList(registry, "EditFind_Items", *EditFind->Items());
  ReadList(registry, "EditReplace_Items", *EditReplace->Items());
  ReadList(registry, "EditMulti_Lines", *EditMulti->Lines());
  // The current text is the default, so a missing value keeps what the control already shows.
  EditFind->SetText(registry.ReadString(kSection, "EditFind_Text", EditFind->GetText()));
  EditReplace->SetText(registry.ReadString(kSection, "EditReplace_Text", EditReplace->GetText()));
  for (TColourSwatch* swatch : {ColorFind, ColorRep, ColorReplace}) {
    const std::string name = swatch->Name() + "_Brush.Color";
    swatch->Brush()->SetColor(registry.ReadInteger(kSection, name, swatch->Brush()->Color()));
  }
}

void TFindForm::SaveOptions() {
  // This runs first so that the stored check boxes hold the user's own options, not the ones a
  // list run set for itself.
  RestoreUserOptions();
  TWinRegistry registry(kProductKey);
  for (TCheckBox* box : StoredBoxes(*this))
    registry.WriteString(kSection, box->Name() + "_Checked", box->Checked() ? "True" : "False");
  WriteList(registry, "EditFind_Items", *EditFind->Items());
  WriteList(registry, "EditReplace_Items", *EditReplace->Items());
  WriteList(registry, "EditMulti_Lines", *EditMulti->Lines());
  registry.WriteString(kSection, "EditFind_Text", EditFind->GetText());
  registry.WriteString(kSection, "EditReplace_Text", EditReplace->GetText());
  for (TColourSwatch* swatch : {ColorFind, ColorRep, ColorReplace})
    registry.WriteInteger(kSection, swatch->Name() + "_Brush.Color", swatch->Brush()->Color());
}
