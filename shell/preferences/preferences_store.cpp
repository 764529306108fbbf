/*
 * Copies chosen published properties of a form's components to and from a map of names to text.
 * Each path "Component.Property" is resolved with FindComponent and FindProp. ForEachStored then
 * walks object-valued properties recursively and visits only writable simple properties, under
 * value names such as "Component_Property.Inner". Capture writes integers and colours as decimal
 * numbers and other kinds as property text. Apply sets only the names present in the map, and it
 * skips paths whose component or property is not found.
 */
#include "shell/preferences/preferences_store.h"

#include "platform/exceptions.h"
#include "platform/gui/component.h"
#include "platform/settings_repairs.h"

namespace {

// Calls `visit` (object, property name, value name) for each stored simple property of
// `object`, descending into sub-objects.
template <class Visit>
void ForEachStored(TPersistent& object, const TPropInfo& prop, const std::string& valueName, Visit& visit) {
  switch (prop.Kind) {
    case TPropKind::Object: {
      TPropValue v = GetPropValue(object, prop.Name);
      // A null sub-object is skipped. Inner names are joined with ".", so a path "Edit1.Font" with
      // an inner "Size" gives "Edit1_Font.Size".
      if (TPersistent* sub = std::get<TPersistent*>(v))
        for (const TPropInfo* inner : sub->ClassInfo().AllProps())
          ForEachStored(*sub, *inner, valueName + "." + inner->Name, visit);
      break;
    }
    case TPropKind::String: case TPropKind::Integer: case TPropKind::Boolean:
    case TPropKind::Enum: case TPropKind::Set: case TPropKind::Color:
      // Read-only properties are skipped, so capture and apply both ignore them.
      if (!prop.ReadOnly()) visit(object, prop.Name, valueName);
      break;
    // Properties of any other kind are not stored.
    default:
      break;
  }
}

// Calls `visit` for every stored property named by `paths` that the form's component publishes.
template <class Visit>
void ForEachPath(TComponent& form, const std::vector<std::string>& paths, Visit visit) {
  for (const std::string& path : paths) {
    const size_t dot = path.find('.');
    // A path needs text on both sides of its first dot, so "Caption", ".Caption" and "Edit1." are
    // all skipped. Everything after the first dot is looked up as one property name.
    if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) continue;
    TComponent* component = form.FindComponent(path.substr(0, dot));
    if (!component) continue;
    const TPropInfo* prop = component->ClassInfo().FindProp(path.substr(dot + 1));
    if (prop) ForEachStored(*component, *prop, component->Name() + "_" + prop->Name, visit);
  }
}

// Colours go through their ordinal value, so they are stored as plain integers.
bool IsNumber(TPropKind kind) { return kind == TPropKind::Integer || kind == TPropKind::Color; }

}  // namespace

TStoredValues CaptureStoredProps(TComponent& form, const std::vector<std::string>& paths) {
  TStoredValues values;
  ForEachPath(form, paths, [&](TPersistent& object, const std::string& name, const std::string& valueName) {
    values[valueName] = IsNumber(PropKind(object, name)) ? std::to_string(GetOrdProp(object, name))
                                                         : GetPropText(object, name);
  });
  return values;
}

void ApplyStoredProps(TComponent& form, const std::vector<std::string>& paths, const TStoredValues& values) {
  ForEachPath(form, paths, [&](TPersistent& object, const std::string& name, const std::string& valueName) {
    const auto it = values.find(valueName);
    // A name missing from the map leaves the property unchanged.
    if (it == values.end()) return;
    try {
      // std::stoi throws on non-numeric or out-of-range text, which the handler below catches.
      // Leading digits still parse, so "12abc" gives 12.
      if (IsNumber(PropKind(object, name))) SetOrdProp(object, name, std::stoi(it->second));
      else SetPropText(object, name, it->second);
    } catch (const std::exception&) {
      // A value that does not fit the property leaves it as it is.
      NoteRepairedSetting(valueName);
    }
  });
}

