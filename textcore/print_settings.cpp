/*
 * Reads and writes the print settings kept in the "Printing" section under the registry key the
 * caller gives. LoadPrintSettings starts from a default TPrintSettings and keeps each stored value
 * only when it is in range. Each margin or paper size it rejects is reported through
 * NoteRepairedSetting. SavePrintSettings writes every field back without checks.
 */
#include "textcore/print_settings.h"

#include "platform/settings_repairs.h"
#include "textcore/win_registry.h"

namespace {
constexpr char Section[] = "Printing";
}

TPrintSettings LoadPrintSettings(const std::string& key) {
  TWinRegistry reg(key);
  TPrintSettings s;
  s.measurementUnits = reg.ReadInteger(Section, "MeasurementUnits", 0) == 1 ? 1 : 0;
  // Unit 1 is inches, so a missing or bad margin becomes 1 inch there and 25 mm otherwise; `most`
  // is 200 cm in the unit (2000 mm or about 78.7 in).
  const double fallback = s.measurementUnits == 1 ? 1.0 : 25.0;
  // A margin of a paper of at most 200 cm; anything else (not a number) is damaged.
  const double most = s.measurementUnits == 1 ? 200 / 2.54 : 2000.0;
  auto margin = [&](const char* name) {
    const double value = reg.ReadFloat(Section, name, fallback);
    if (value >= 0 && value <= most) return value;
    // The path reported is the key, the section and the value name, e.g. key\Printing\TopMargin.
    NoteRepairedSetting(key + "\\" + Section + "\\" + name);
    return fallback;
  };
  s.leftMargin = margin("LeftMargin");
  s.topMargin = margin("TopMargin");
  s.bottomMargin = margin("BottomMargin");
  s.rightMargin = margin("RightMargin");
  s.orientation = reg.ReadInteger(Section, "Orientation", 0) == 1 ? 1 : 0;
  // A paper of 1 to 200 cm a side, both sides or neither.
  const int width = reg.ReadInteger(Section, "PaperWidth", 0), height = reg.ReadInteger(Section, "PaperHeight", 0);
  // Sizes are in hundredths of a millimetre (1000 is 1 cm): 21000 is 210 mm. If only one side is
  // stored, or either is out of range, both keep the defaults and PaperWidth is reported for the
  // pair.
  if (width >= 1000 && width <= 200000 && height >= 1000 && height <= 200000) {
    s.paperWidth = width;
    s.paperHeight = height;
  } else if (width != 0 || height != 0) {
    NoteRepairedSetting(key + "\\" + Section + "\\PaperWidth");
  }
  return s;
}

void SavePrintSettings(const std::string& key, const TPrintSettings& s) {
  TWinRegistry reg(key);
  reg.WriteInteger(Section, "MeasurementUnits", s.measurementUnits);
  reg.WriteFloat(Section, "LeftMargin", s.leftMargin);
  reg.WriteFloat(Section, "TopMargin", s.topMargin);
  reg.WriteFloat(Section, "BottomMargin", s.bottomMargin);
  reg.WriteFloat(Section, "RightMargin", s.rightMargin);
  reg.WriteInteger(Section, "Orientation", s.orientation);
  reg.WriteInteger(Section, "PaperWidth", s.paperWidth);
  reg.WriteInteger(Section, "PaperHeight", s.paperHeight);
}
