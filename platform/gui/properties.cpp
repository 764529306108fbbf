/*
 * Keeps a registry of creatable classes by name, and resolves, reads and writes published
 * properties of objects through their class descriptions. A class description chains to its
 * parent. FindProp builds a name index over the whole chain once, on the first lookup. FindPropRef
 * walks a dotted path through object-valued properties to the object that holds the last one. The
 * getters and setters work on that reference: typed ones check the property's kind, setters check
 * that it is writable, and the text forms convert each kind to and from strings. Every refusal is
 * thrown as EConvertError.
 */
#include "platform/gui/properties.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "platform/exceptions.h"
#include "platform/gui/component.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace {

// Built on its first call, so a registration made during another file's static initialisation
// still finds a constructed map.
TNameMap<std::string, const TClassInfo*>& Registry() {
  static TNameMap<std::string, const TClassInfo*> registry;
  return registry;
}

void RequireWritable(const TPropInfo& prop) {
  if (prop.ReadOnly()) throw EConvertError("Property " + prop.Name + " is read-only");
}

// Throws unless the property's kind is one of `kinds`; an empty list refuses every property.
void RequireKind(const TPropInfo& prop, std::initializer_list<TPropKind> kinds) {
  for (TPropKind k : kinds)
    if (prop.Kind == k) return;
  throw EConvertError("Property " + prop.Name + " is not of the kind asked for");
}

// Strips only spaces and tabs at both ends; a blank or empty string gives an empty one, since b is
// npos whenever e is.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Parses after trimming, but the error quotes the text as given.
int ParseInt(const std::string& text, const std::string& what) {
  if (const std::optional<int> value = ParseInteger(Trim(text))) return *value;
  throw EConvertError("'" + text + "' is not a valid integer value for " + what);
}

// An enumerated property's ordinal, refused when its type has no such value.
int CheckedEnum(const TPropInfo& prop, int value) {
  if (value < 0 || size_t(value) >= prop.Names.size())
    throw EConvertError(std::to_string(value) + " is not a value of property " + prop.Name);
  return value;
}

// A name match comes first; only text starting with a digit or '-' is then read as a range-checked
// ordinal, so with Names {Left, Right} "Right" and "1" both give 1, while "2" and "-1" throw.
int EnumValue(const TPropInfo& prop, const std::string& text) {
  std::string t = Trim(text);
  for (size_t i = 0; i < prop.Names.size(); ++i)
    if (SameName(prop.Names[i], t)) return int(i);
  if (!t.empty() && (isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-'))
    return CheckedEnum(prop, ParseInt(t, prop.Name));
  throw EConvertError("'" + text + "' is not a value of property " + prop.Name);
}

}  // namespace

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info("TPersistent", nullptr);
  return info;
}

// Every property of a class and its parents by name; a class's own property hides a parent's of
// the same name, and within a class the first of a name wins.
struct TClassInfo::PropIndex {
  // Set last, with release order, once ByName is full; a reader whose acquire load sees true also
  // sees the filled table.
  std::atomic<bool> Built{false};
  TNameTable<const TPropInfo, &TPropInfo::Name> ByName;
};

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : Name(std::move(name)), Parent(parent), index_(std::make_unique<PropIndex>()) {}
TClassInfo::TClassInfo(TClassInfo&&) noexcept = default;
TClassInfo::~TClassInfo() = default;

// Builds the index on the first lookup under one mutex shared by all classes; the re-check under
// the lock keeps a thread that waited from inserting everything again. Inserting this class before
// its parents is what lets own properties hide inherited ones.
const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
  if (!index_->Built.load(std::memory_order_acquire)) {
    static std::mutex building;
    std::lock_guard<std::mutex> lock(building);
    if (!index_->Built.load(std::memory_order_relaxed)) {
      size_t count = 0;
      // The reserve counts hidden duplicates too, so it may exceed the entries kept.
      for (const TClassInfo* c = this; c; c = c->Parent) count += c->Props.size();
      index_->ByName.Reserve(count);
      for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Props) index_->ByName.Insert(&p);
      index_->Built.store(true, std::memory_order_release);
    }
  }
  return index_->ByName.Find(name);
}

// Lists the ancestors' properties before the class's own, root class first, and keeps every
// duplicate name, unlike FindProp.
std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TPropInfo*> all = Parent ? Parent->AllProps() : std::vector<const TPropInfo*>();
  for (const TPropInfo& p : Props) all.push_back(&p);
  return all;
}

// Compares descriptions by address and counts the class itself, so X.InheritsFrom(X) is true.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

// Only classes with a factory are registered; a second registration of the same name replaces the
// first.
void RegisterClass(const TClassInfo& info) {
  if (info.Factory) Registry()[info.Name] = &info;
}

void RegisterStandardClasses();  // standard_classes.cpp

const TClassInfo* FindClass(const std::string& name) {
  // The comma expression runs RegisterStandardClasses once, on the first lookup, as the
  // initialiser of a function-local static.
  static const bool standard = (RegisterStandardClasses(), true);
  (void)standard;
  auto it = Registry().find(std::string_view(name));
  return it == Registry().end() ? nullptr : it->second;
}

// Unknown names throw; a found class is built through its factory with `owner` passed on.
TComponent* CreateComponent(const std::string& className, TComponent* owner) {
  const TClassInfo* info = FindClass(className);
  if (!info) throw EConvertError("Class " + className + " not found");
  return info->Factory(owner);
}

// Raises EConvertError naming the component, its class and the class wanted.
void ThrowWrongComponentClass(TComponent* c, const TClassInfo& wanted) {
  throw EConvertError("Component " + c->Name() + " of class " + c->ClassName() + " is not a " + wanted.Name);
}

void ThrowWrongHandler(const std::string& event) {
  throw EConvertError("The handler given for " + event + " has the wrong parameters");
}

// Only EConvertError means no; other exceptions from a getter on the path still propagate.
bool IsPublishedProp(TPersistent& obj, const std::string& path) {
  try {
    FindPropRef(obj, path);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// For "Font.Size" on a form, "Font" is looked up on the form, must be an object property and be
// set, and its object becomes the target; "Size" is then looked up there, giving {form, font,
// Size}. The root stays the object passed in, which the component text form uses to find names.
TPropRef FindPropRef(TPersistent& obj, const std::string& path) {
  TPersistent* target = &obj;
  std::string_view rest = path;
  for (;;) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    const TPropInfo* prop = target->ClassInfo().FindProp(part);
    if (!prop)
      throw EConvertError("Property " + path + " does not exist in " + obj.ClassName());
    if (dot == std::string_view::npos) return {&obj, target, prop};
    if (prop->Kind != TPropKind::Object)
      throw EConvertError("Property " + std::string(part) + " of " + target->ClassName() + " has no properties");
    // An object property's getter must hold a TPersistent* here; std::get throws
    // bad_variant_access otherwise.
    target = std::get<TPersistent*>(prop->Get(*target));
    if (!target) throw EConvertError("Property " + std::string(part) + " of " + obj.ClassName() + " is not set");
    rest.remove_prefix(dot + 1);
  }
}

TPropKind PropKind(TPersistent& obj, const std::string& path) { return FindPropRef(obj, path).Info->Kind; }

TPropValue GetPropValue(const TPropRef& prop) { return prop.Info->Get(*prop.Object); }

TPropValue GetPropValue(TPersistent& obj, const std::string& path) { return GetPropValue(FindPropRef(obj, path)); }

// Checks writability but not kind; the value goes to the property's setter as it is.
void SetPropValue(TPersistent& obj, const std::string& path, const TPropValue& value) {
  auto [root, target, prop] = FindPropRef(obj, path);
  RequireWritable(*prop);
  prop->Set(*target, value);
}

// Kinds not listed below, objects and events among them, have no text form and throw.
std::string GetPropText(TPersistent& obj, const std::string& path) {
  auto [root, target, prop] = FindPropRef(obj, path);
  TPropValue v = prop->Get(*target);
  switch (prop->Kind) {
    case TPropKind::String: return std::get<std::string>(v);
    case TPropKind::Integer: return std::to_string(std::get<int>(v));
    case TPropKind::Boolean: return std::get<int>(v) ? "True" : "False";
    case TPropKind::Color: return ColorToString(std::get<int>(v));
    case TPropKind::Enum: {
      int i = std::get<int>(v);
      // An ordinal with no name is written as its number, for example "7" for a type with three
      // names.
      return i >= 0 && size_t(i) < prop->Names.size() ? prop->Names[size_t(i)] : std::to_string(i);
    }
    case TPropKind::Set: {
      std::string text = "[";
      // Bit i stands for Names[i]: with Names {A, B, C} a mask of 5 gives "[A,C]", and bits past
      // the last name are left out.
      unsigned mask = unsigned(std::get<int>(v));
      for (size_t i = 0; i < prop->Names.size(); ++i)
        if (mask & (1u << i)) text += (text.size() > 1 ? "," : "") + prop->Names[i];
      return text + "]";
    }
    case TPropKind::Strings: {
      std::string text;
      // Each line, the last one too, ends in CR LF, so an empty list gives an empty string.
      for (const std::string& line : std::get<std::vector<std::string>>(v)) text += line + "\r\n";
      return text;
    }
    case TPropKind::Component: {
      TComponent* c = std::get<TComponent*>(v);
      return c ? c->Name() : std::string();
    }
    default: throw EConvertError("Property " + path + " has no text form");
  }
}

namespace {

// SetPropText's work; `path` names the property in the error for kinds without text.
void SetText(const TPropRef& ref, const std::string& path, const std::string& text) {
  TPersistent* target = ref.Object;
  const TPropInfo* prop = ref.Info;
  // Writability is checked before the text is parsed, so a read-only property gives the read-only
  // error even for bad text.
  RequireWritable(*prop);
  switch (prop->Kind) {
    case TPropKind::String: prop->Set(*target, text); return;
    case TPropKind::Integer: prop->Set(*target, ParseInt(text, prop->Name)); return;
    case TPropKind::Boolean: {
      std::string t = Trim(text);
      // Accepts True or False as SameName compares them, or the digits 1 and 0; anything else
      // throws.
      if (SameName(t, "True") || t == "1") prop->Set(*target, 1);
      else if (SameName(t, "False") || t == "0") prop->Set(*target, 0);
      else throw EConvertError("'" + text + "' is not a valid boolean value for " + prop->Name);
      return;
    }
    case TPropKind::Color: prop->Set(*target, int(StringToColor(Trim(text)))); return;
    case TPropKind::Enum: prop->Set(*target, EnumValue(*prop, text)); return;
    case TPropKind::Set: {
      std::string t = Trim(text);
      // The text must be bracketed after trimming; items between commas are trimmed and empty ones
      // skipped, so "[]" clears every bit and "[A, C]" with Names {A, B, C} gives 5.
      if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        throw EConvertError("'" + text + "' is not a set value for " + prop->Name);
      unsigned mask = 0;
      std::string inner = t.substr(1, t.size() - 2);
      size_t start = 0;
      // `<=` lets an empty item after a final comma be read; the npos check ends the loop after
      // the last item.
      while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        std::string item = Trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Each item may be a name or an in-range ordinal, as EnumValue decides.
        if (!item.empty()) mask |= 1u << EnumValue(*prop, item);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      prop->Set(*target, int(mask));
      return;
    }
    case TPropKind::Strings: prop->Set(*target, SplitLines(text)); return;
    case TPropKind::Component: {
      // Names are looked up among the components of the root's owner, or of the root itself when
      // it has none, and the owner's own name matches too; a root that is not a component finds
      // nothing.
      auto* self = dynamic_cast<TComponent*>(ref.Root);
      TComponent* root = self ? (self->Owner() ? self->Owner() : self) : nullptr;
      TComponent* ref = nullptr;
      // Blank text clears the reference; a name that is not found throws instead of clearing it.
      if (!Trim(text).empty()) {
        ref = root ? root->FindComponent(Trim(text)) : nullptr;
        if (!ref && root && SameName(root->Name(), Trim(text))) ref = root;
        if (!ref) throw EConvertError("Component " + text + " not found for " + prop->Name);
      }
      prop->Set(*target, ref);
      return;
    }
    default: throw EConvertError("Property " + path + " has no text form");
  }
}

}  // namespace

void SetPropText(TPersistent& obj, const std::string& path, const std::string& text) {
  SetText(FindPropRef(obj, path), path, text);
}

// Errors for kinds without text name the property rather than a path.
void SetPropText(const TPropRef& prop, const std::string& text) { SetText(prop, prop.Info->Name, text); }

std::string GetStrProp(TPersistent& obj, const std::string& path) {
  auto [root, target, prop] = FindPropRef(obj, path);
  RequireKind(*prop, {TPropKind::String});
  return std::get<std::string>(prop->Get(*target));
}

void SetStrProp(const TPropRef& prop, const std::string& value) {
  RequireKind(*prop.Info, {TPropKind::String});
  RequireWritable(*prop.Info);
  prop.Info->Set(*prop.Object, value);
}

void SetStrProp(TPersistent& obj, const std::string& path, const std::string& value) {
  SetStrProp(FindPropRef(obj, path), value);
}

// Serves every kind stored as an int, Boolean, Set and Color included.
int GetOrdProp(TPersistent& obj, const std::string& path) {
  auto [root, target, prop] = FindPropRef(obj, path);
  RequireKind(*prop, {TPropKind::Integer, TPropKind::Boolean, TPropKind::Enum, TPropKind::Set, TPropKind::Color});
  return std::get<int>(prop->Get(*target));
}

// Only enumerated values are range-checked; sets, colours, booleans and integers go to the setter
// unchanged.
void SetOrdProp(const TPropRef& prop, int value) {
  const TPropInfo& info = *prop.Info;
  RequireKind(info, {TPropKind::Integer, TPropKind::Boolean, TPropKind::Enum, TPropKind::Set, TPropKind::Color});
  RequireWritable(info);
  info.Set(*prop.Object, info.Kind == TPropKind::Enum ? CheckedEnum(info, value) : value);
}

void SetOrdProp(TPersistent& obj, const std::string& path, int value) { SetOrdProp(FindPropRef(obj, path), value); }

std::vector<std::string> GetStringsProp(TPersistent& obj, const std::string& path) {
  auto [root, target, prop] = FindPropRef(obj, path);
  RequireKind(*prop, {TPropKind::Strings});
  return std::get<std::vector<std::string>>(prop->Get(*target));
}

void SetStringsProp(const TPropRef& prop, const std::vector<std::string>& lines) {
  RequireKind(*prop.Info, {TPropKind::Strings});
  RequireWritable(*prop.Info);
  prop.Info->Set(*prop.Object, lines);
}

void SetStringsProp(TPersistent& obj, const std::string& path, const std::vector<std::string>& lines) {
  SetStringsProp(FindPropRef(obj, path), lines);
}

// Only the kind is checked before the handler reaches the property's setter.
void SetEventProp(const TPropRef& prop, const std::any& handler) {
  RequireKind(*prop.Info, {TPropKind::Event});
  prop.Info->Set(*prop.Object, handler);
}

void SetEventProp(TPersistent& obj, const std::string& path, const std::any& handler) {
  SetEventProp(FindPropRef(obj, path), handler);
}
