/*
 * Saves and restores a form's bounds, window state and active control in the registry or an INI
 * file; TFormStorage also stores named component properties and free values. In Loaded,
 * TFormPlacement hooks the owner form's OnShow, OnCloseQuery and OnDestroy and calls the handlers
 * it replaced. The first show restores, and closing or destroying saves. Every read and write goes
 * through WithStore, which opens a TPlacementStore only when no outer call already holds one, so a
 * whole save or restore shares one open store. state_ keeps a form that was never shown from
 * overwriting what is stored.
 */
#include "components/form_placement.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "components/placement_values.h"
#include "components/props_storage.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/forms/window_placement.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/scope_exit.h"
#include "platform/settings_repairs.h"
#include "platform/string_list.h"
#include "textcore/string_routines.h"

QM_CLASS_INFO(TWinMinMaxInfo, TPersistent, [](TClassBuilder<TWinMinMaxInfo>& b) {
  using C = TWinMinMaxInfo;
  // Wraps a member pointer in getter and setter lambdas, so each of the eight plain int fields is
  // published as an Integer property.
  auto field = [&b](const char* name, int C::*member) {
    b.Integer(name, [member](C& o) { return o.*member; }, [member](C& o, int v) { o.*member = v; });
  };
  field("MaxPosLeft", &C::MaxPosLeft);
  field("MaxPosTop", &C::MaxPosTop);
  field("MaxSizeWidth", &C::MaxSizeWidth);
  field("MaxSizeHeight", &C::MaxSizeHeight);
  field("MaxTrackWidth", &C::MaxTrackWidth);
  field("MaxTrackHeight", &C::MaxTrackHeight);
  field("MinTrackWidth", &C::MinTrackWidth);
  field("MinTrackHeight", &C::MinTrackHeight);
})

QM_CLASS_INFO(TFormPlacement, TComponent, [](TClassBuilder<TFormPlacement>& b) {
  using C = TFormPlacement;
  b.Boolean("Active", &C::Active, &C::SetActive)
      .String("IniFileName", &C::IniFileName, &C::SetIniFileName)
      .String("IniSection", &C::IniSection, &C::SetIniSection)
      .Object("MinMaxInfo", &C::MinMaxInfo)
      .Set<TPlacementOptions>("Options", {"fpState", "fpPosition", "fpActiveControl"}, &C::Options, &C::SetOptions)
      .Boolean("PreventResize", &C::PreventResize, &C::SetPreventResize)
      .Enum<TPlacementRegRoot>("RegistryRoot", {"prCurrentUser", "prLocalMachine", "prCurrentConfig",
                                                "prClassesRoot", "prUsers", "prDynData"},
                               &C::RegistryRoot, &C::SetRegistryRoot)
      .Boolean("UseRegistry", &C::UseRegistry, &C::SetUseRegistry)
      .Integer("Version", &C::Version, &C::SetVersion)
      .Event("OnSavePlacement", &C::OnSavePlacement)
      .Event("OnRestorePlacement", &C::OnRestorePlacement);
})

QM_CLASS_INFO(TStoredValue, TCollectionItem, [](TClassBuilder<TStoredValue>& b) {
  using C = TStoredValue;
  // The fields are plain members, so lambdas serve as accessors.
  b.String("Name", [](C& v) { return v.Name; }, [](C& v, const std::string& s) { v.Name = s; })
      .String("Value", [](C& v) { return v.Value; }, [](C& v, const std::string& s) { v.Value = s; })
      .String("KeyString", [](C& v) { return v.KeyString; }, [](C& v, const std::string& s) { v.KeyString = s; })
      .Event("OnSave", &C::OnSave)
      .Event("OnRestore", &C::OnRestore);
})

QM_CLASS_INFO(TFormStorage, TFormPlacement, [](TClassBuilder<TFormStorage>& b) {
  using C = TFormStorage;
  b.Strings("StoredProps", &C::StoredProps, &C::SetStoredProps).Collection("StoredValues", &C::StoredValues);
})

namespace {

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// prCurrentUser, prDynData and any other value all map to HKEY_CURRENT_USER.
HKEY RootKeyOf(TPlacementRegRoot root) {
  switch (root) {
    case prLocalMachine: return HKEY_LOCAL_MACHINE;
    case prCurrentConfig: return HKEY_CURRENT_CONFIG;
    case prClassesRoot: return HKEY_CLASSES_ROOT;
    case prUsers: return HKEY_USERS;
    default: return HKEY_CURRENT_USER;
  }
}

std::string Trim(const std::string& s) {
  // Only spaces and tabs are stripped; text that is entirely blank gives an empty string.
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// At least two characters are needed, so a lone quote character does not count as quoted.
bool Quoted(const std::string& s, char q) { return s.size() >= 2 && s.front() == q && s.back() == q; }

}  // namespace

// --- the store ---------------------------------------------------------------------------------

// One opened storage: a registry key with a subkey per section, or an INI file.
class TPlacementStore {
public:
  virtual ~TPlacementStore() = default;
  virtual std::optional<std::string> Read(const std::string& section, const std::string& ident) = 0;
  // A missing value gives nullopt, so the caller's default applies; present text is trimmed before
  // parsing, so " 12 " is read as 12.
  virtual std::optional<int> ReadInt(const std::string& section, const std::string& ident) {
    auto text = Read(section, ident);
    return text ? ParseInteger(Trim(*text)) : std::nullopt;
  }
  virtual void Write(const std::string& section, const std::string& ident, const std::string& value) = 0;
  virtual void WriteInt(const std::string& section, const std::string& ident, int value) = 0;
  virtual void Erase(const std::string& section) = 0;
  virtual std::vector<std::string> Names(const std::string& section) = 0;
};

namespace {

class RegistryPlacementStore : public TPlacementStore {
public:
  // The leading backslash is added to the configured key, so Path for key "Software\\App" and
  // section "Main" gives "\\Software\\App\\Main".
  RegistryPlacementStore(HKEY root, std::string key) : key_("\\" + std::move(key)) { reg_.SetRootKey(root); }
  std::optional<std::string> Read(const std::string& section, const std::string& ident) override {
    switch (TypeOf(section, ident)) {
      // Integers come back as decimal text. A missing value or any other type is treated as
      // absent, so the caller's default is used.
      case rdString: case rdExpandString: return reg_.ReadString(ident);
      case rdInteger: return std::to_string(reg_.ReadInteger(ident));
      default: return std::nullopt;
    }
  }
  std::optional<int> ReadInt(const std::string& section, const std::string& ident) override {
    switch (TypeOf(section, ident)) {
      case rdInteger: return reg_.ReadInteger(ident);
      // A number stored as a string is parsed by the base ReadInt.
      case rdString: case rdExpandString: return TPlacementStore::ReadInt(section, ident);
      default: return std::nullopt;
    }
  }
  void Write(const std::string& section, const std::string& ident, const std::string& value) override {
    if (Open(section, true)) reg_.WriteString(ident, value);
  }
  void WriteInt(const std::string& section, const std::string& ident, int value) override {
    if (Open(section, true)) reg_.WriteInteger(ident, value);
  }
  void Erase(const std::string& section) override {
    // The open key may be the section being deleted, so it is closed first, and open_ is cleared
    // so the next Open reopens the key.
    reg_.CloseKey();
    open_.clear();
    reg_.DeleteKey(Path(section));
  }
  std::vector<std::string> Names(const std::string& section) override {
    if (!Open(section, false)) return {};
    TStringList names;
    reg_.GetValueNames(names);
    std::vector<std::string> out;
    for (int i = 0; i < names.Count(); ++i) out.push_back(names[i]);
    return out;
  }

private:
  // The type of the value in `section` (its key opened); rdUnknown when missing.
  TRegDataType TypeOf(const std::string& section, const std::string& ident) {
    TRegDataInfo info;
    // Open leaves the section's key current, and the ReadString and ReadInteger calls that follow
    // TypeOf read from that key, so TypeOf must run before them.
    return Open(section, false) && reg_.GetDataInfo(ident, info) ? info.RegData : rdUnknown;
  }
  std::string Path(const std::string& section) const { return section.empty() ? key_ : key_ + "\\" + section; }
  bool Open(const std::string& section, bool create) {
    const std::string path = Path(section);
    // The key stays open between calls. It is reopened only when the section changes, or when a
    // write needs a key that was opened read-only. A key opened for writing also serves reads.
    if (path == open_ && (!create || openForWrite_)) return true;
    reg_.CloseKey();
    open_.clear();
    // Writes create missing keys. Reads open read-only and fail on a missing key, which yields
    // nullopt or no names.
    if (!(create ? reg_.OpenKey(path, true) : reg_.OpenKeyReadOnly(path))) return false;
    open_ = path;
    openForWrite_ = create;
    return true;
  }
  TRegistry reg_;
  std::string key_, open_;
  bool openForWrite_ = false;
};

class IniStore : public TPlacementStore {
public:
  explicit IniStore(const std::string& fileName) : ini_(fileName) {}
  std::optional<std::string> Read(const std::string& section, const std::string& ident) override {
    // Checking existence first tells a missing value, which takes the caller's default, apart from
    // a stored empty one.
    if (!ini_.ValueExists(section, ident)) return std::nullopt;
    return ini_.ReadString(section, ident, "");
  }
  void Write(const std::string& section, const std::string& ident, const std::string& value) override {
    // A value in quotes is quoted again, for reading strips one pair.
    ini_.WriteString(section, ident, Quoted(value, '"') || Quoted(value, '\'') ? '"' + value + '"' : value);
  }
  void WriteInt(const std::string& section, const std::string& ident, int value) override {
    ini_.WriteInteger(section, ident, value);
  }
  void Erase(const std::string& section) override { ini_.EraseSection(section); }
  std::vector<std::string> Names(const std::string& section) override {
    TStringList names;
    ini_.ReadSection(section, names);
    std::vector<std::string> out;
    for (int i = 0; i < names.Count(); ++i) out.push_back(names[i]);
    return out;
  }

private:
  TIniFile ini_;
};

}  // namespace

// --- TFormPlacement ----------------------------------------------------------------------------

TFormPlacement::TFormPlacement(TComponent* owner) : TComponent(owner) {}

TFormPlacement::~TFormPlacement() {
  // Works on a copy because PlacementGone may call RemoveLink and change links_ during the loop;
  // the same applies at the other link loops.
  for (TPlacementLink* link : std::vector<TPlacementLink*>(links_)) link->PlacementGone(*this);
  // RemoveHooks puts the form's own handlers back unless the form is itself being destroyed.
  RemoveHooks();
}

TCustomForm* TFormPlacement::Form() const { return dynamic_cast<TCustomForm*>(Owner()); }

std::string TFormPlacement::IniFileName() const {
  if (!iniFileName_.empty()) return iniFileName_;
  const std::string exe = Application ? Application->ExeName() : std::string("quillomark");
  // With the registry, the name is a key path "Software\\" plus the application title, or plus the
  // executable's file name without extension when the title is empty. With an INI store, it is the
  // executable's path with ".INI" as the extension.
  if (!useRegistry_) return ChangeFileExt(exe, ".INI");
  const std::string title = Application ? Application->Title() : std::string();
  return "Software\\" + (title.empty() ? ChangeFileExt(ExtractFileName(exe), "") : title);
}

std::string TFormPlacement::IniSection() const {
  // The fallback order is the explicit section, then the form class remembered when hooking, then
  // the owner form's class name, then owner class name, ".", and this component's name.
  if (!iniSection_.empty()) return iniSection_;
  if (!formClass_.empty()) return formClass_;
  if (Form()) return Form()->ClassName();
  return (Owner() ? Owner()->ClassName() : std::string()) + "." + Name();
}

void TFormPlacement::SetPreventResize(bool v) {
  preventResize_ = v;
  // Only a visible hooked form gets the new limits at once; otherwise FormShow applies them.
  if (hookedForm_ && hookedForm_->Visible()) ApplySizeLimits();
}

template <class F>
auto TFormPlacement::WithStore(F f) {
  // opened owns a store only when this call created it. Nested calls, such as the writes in
  // SavePlacement under SaveFormPlacement, reuse store_ and leave it open.
  std::unique_ptr<TPlacementStore> opened;
  if (!store_) {
    if (useRegistry_) opened = std::make_unique<RegistryPlacementStore>(RootKeyOf(registryRoot_), IniFileName());
    else opened = std::make_unique<IniStore>(IniFileName());
    store_ = opened.get();
  }
  // Declared after opened, so on exit, by return or by exception, store_ is cleared before the
  // owned store is destroyed.
  const ScopeExit close([&] {
    if (opened) store_ = nullptr;  // the store opened here closes with this call
  });
  return f(*store_);
}

std::string TFormPlacement::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  return WithStore([&](TPlacementStore& s) { return s.Read(section, ident).value_or(def); });
}

int TFormPlacement::ReadInteger(const std::string& section, const std::string& ident, int def) {
  return WithStore([&](TPlacementStore& s) { return s.ReadInt(section, ident).value_or(def); });
}

void TFormPlacement::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  WithStore([&](TPlacementStore& s) { s.Write(section, ident, value); });
}

void TFormPlacement::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WithStore([&](TPlacementStore& s) { s.WriteInt(section, ident, value); });
}

void TFormPlacement::EraseSection(const std::string& section) {
  WithStore([&](TPlacementStore& s) { s.Erase(section); });
}

std::vector<std::string> TFormPlacement::ValueNames(const std::string& section) {
  return WithStore([&](TPlacementStore& s) { return s.Names(section); });
}

std::string TFormPlacement::ReadString(const std::string& ident, const std::string& def) {
  return ReadString(IniSection(), ident, def);
}

void TFormPlacement::WriteString(const std::string& ident, const std::string& value) {
  WriteString(IniSection(), ident, value);
}

void TFormPlacement::AddLink(TPlacementLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TFormPlacement::RemoveLink(TPlacementLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TFormPlacement::SaveFormPlacement() {
  if (active_ && state_ == State::NotRestored) return;  // never shown: keep what is stored
  const TRegistryBatch settingsTogether;  // the stored file is looked at and written once
  WithStore([&](TPlacementStore& s) {
    // The version is written on every save so a later restore can compare it with Version.
    s.WriteInt(IniSection(), "FormVersion", version_);
    SavePlacement();
    for (TPlacementLink* link : std::vector<TPlacementLink*>(links_)) link->PlacementSaved(*this);
  });
  // The event runs after the store is closed, unlike OnRestorePlacement, which runs inside
  // WithStore.
  if (OnSavePlacement) OnSavePlacement(this);
  // Saved tells FormDestroy that the close already saved.
  state_ = State::Saved;
}

void TFormPlacement::RestoreFormPlacement() {
  WithStore([&](TPlacementStore& s) {
    // A missing FormVersion reads as 0. With Version 2 and stored 1, nothing is restored, and no
    // links or event are called; state_ still becomes Restored, so the next save writes version 2.
    if (s.ReadInt(IniSection(), "FormVersion").value_or(0) < version_) return;
    RestorePlacement();
    for (TPlacementLink* link : std::vector<TPlacementLink*>(links_)) link->PlacementRestored(*this);
    if (OnRestorePlacement) OnRestorePlacement(this);
    TCustomForm* form = Form();
    if (form && (options_ & fpActiveControl)) {
      // The stored control is focused only when its name finds a windowed control that can take
      // focus.
      auto* control = dynamic_cast<TWinControl*>(form->FindComponent(s.Read(IniSection(), "ActiveControl").value_or("")));
      if (control && control->CanFocus()) form->SetActiveControl(control);
    }
  });
  state_ = State::Restored;
}

void TFormPlacement::SavePlacement() {
  TCustomForm* form = Form();
  if (!form) return;
  const std::string section = IniSection();
  // store_ is set here only because this runs inside the WithStore call of SaveFormPlacement;
  // calling it elsewhere would dereference a null store_.
  TPlacementStore& s = *store_;
  const bool minimizedApp = Application && Application->MainForm() == form && form->WindowState() == wsMinimized;
  int showCmd = SW_SHOWNORMAL;
  // A minimised form is stored as SW_SHOWMINIMIZED, a maximised one as SW_SHOWMAXIMIZED, and any
  // other as SW_SHOWNORMAL.
  if (minimizedApp || form->WindowState() == wsMinimized) showCmd = SW_SHOWMINIMIZED;
  else if (form->WindowState() == wsMaximized) showCmd = SW_SHOWMAXIMIZED;
  s.WriteInt(section, "Flags", 0);
  s.WriteInt(section, "ShowCmd", showCmd);
  // Restore compares this value with the screen's and skips bounds saved at another density.
  s.WriteInt(section, "PixelsPerInch", Screen->PixelsPerInch());
  // Minimised and maximised places belong to the window manager.
  const std::string minMax = "-1,-1,-1,-1";
  const std::string normal = RectToPlacementText(NormalFormBounds(*form));
  const int sw = Screen->Width(), sh = Screen->Height();
  // Each place is written under a name tagged with the screen size and under the plain name.
  // Restore prefers the tagged one, so each resolution keeps its own place, and falls back to the
  // last one saved.
  s.Write(section, ScreenSuffixedName("MinMaxPos", sw, sh), minMax);
  s.Write(section, "MinMaxPos", minMax);
  s.Write(section, ScreenSuffixedName("NormPos", sw, sh), normal);
  s.Write(section, "NormPos", normal);
  s.Write(section, "Visible", form->Visible() ? "True" : "False");
  if (options_ & fpActiveControl) {
    TWinControl* active = form->ActiveControl();
    s.Write(section, "ActiveControl", active ? active->Name() : std::string());
  }
}

void TFormPlacement::RestorePlacement() {
  TCustomForm* form = Form();
  if (!form) return;
  const std::string section = IniSection();
  TPlacementStore& s = *store_;
  if (options_ & fpPosition) {
    std::string text = s.Read(section, ScreenSuffixedName("NormPos", Screen->Width(), Screen->Height())).value_or("");
    if (text.empty()) text = s.Read(section, "NormPos").value_or("");
    // A missing PixelsPerInch counts as the current screen's, so data stored without it still
    // restores.
    const int ppi = s.ReadInt(section, "PixelsPerInch").value_or(Screen->PixelsPerInch());
    if (!text.empty() && ppi == Screen->PixelsPerInch()) {
      bool damaged = false;
      // Unreadable parts fall back to the form's current bounds, and the setting is recorded as
      // repaired.
      TRect r = PlacementTextToRect(text, form->BoundsRect(), &damaged);
      if (damaged) NoteRepairedSetting(section + "\\NormPos");
      const TFormBorderStyle border = form->BorderStyle();
      // Forms without a sizeable border keep the stored position but their current size.
      if (border != bsSizeable && border != bsSizeToolWin) r = Bounds(r.Left, r.Top, form->Width(), form->Height());
      // A rectangle with zero or negative width or height is not applied.
      if (r.Width() > 0 && r.Height() > 0) {
        r = KeepOnDesktop(r, MonitorRects(), Screen->WorkAreaRect());
        // A centred position is switched to poDesigned, so the stored place is kept instead of the
        // centring.
        if (form->Position() == poScreenCenter || form->Position() == poDesktopCenter) form->SetPosition(poDesigned);
        form->SetBoundsRect(r);
      }
    }
  }
  if (options_ & fpState) {
    // A form counts as main when it is the application's main form or when there is no main form
    // yet.
    const bool main = !Application->MainForm() || Application->MainForm() == form;
    const int showCmd = s.ReadInt(section, "ShowCmd").value_or(0);
    TWindowState state = StateFromShowCmd(showCmd, main && form->Position() == poDefault);
    // A minimised main form is restored as normal, and the application is minimised instead, but
    // only when the form is already visible.
    if (state == wsMinimized && main) {
      form->SetWindowState(wsNormal);
      if (form->Visible()) Application->Minimize();
    } else {
      form->SetWindowState(state);
    }
  }
}

// --- hooks on the form -------------------------------------------------------------------------

void TFormPlacement::Loaded() {
  TComponent::Loaded();
  InstallHooks();
}

void TFormPlacement::InstallHooks() {
  TCustomForm* form = Form();
  if (!form || hookedForm_) return;
  formClass_ = form->ClassName();  // the form's own class, also while it is being destroyed
  hookedForm_ = form;
  // The form's own handlers are moved out here and called from FormShow, FormCloseQuery and
  // FormDestroy, so both keep working.
  formOnShow_ = std::move(form->OnShow);
  formOnCloseQuery_ = std::move(form->OnCloseQuery);
  formOnDestroy_ = std::move(form->OnDestroy);
  form->OnShow = [this](TObject* sender) { FormShow(sender); };
  form->OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  form->OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

void TFormPlacement::RemoveHooks() {
  if (!hookedForm_) return;
  // A form that is being destroyed does not get its handlers back; the hook is only dropped.
  if (!(hookedForm_->ComponentState() & csDestroying)) {
    hookedForm_->OnShow = std::move(formOnShow_);
    hookedForm_->OnCloseQuery = std::move(formOnCloseQuery_);
    hookedForm_->OnDestroy = std::move(formOnDestroy_);
  }
  hookedForm_ = nullptr;
}

void TFormPlacement::ApplySizeLimits() {
  TCustomForm* form = Form();
  if (!form) return;
  // PreventResize sets the minimum and maximum to the current size; otherwise MinMaxInfo gives the
  // track limits.
  if (preventResize_)
    SetFormSizeLimits(*form, form->Width(), form->Height(), form->Width(), form->Height());
  else
    SetFormSizeLimits(*form, minMaxInfo_.MinTrackWidth, minMaxInfo_.MinTrackHeight, minMaxInfo_.MaxTrackWidth,
                      minMaxInfo_.MaxTrackHeight);
}

void TFormPlacement::FormShow(TObject* sender) {
  if (active_) {
    // Restore happens once, at the first show, unless a save has put state_ back to Saved.
    if (state_ == State::NotRestored) {
      try {
        RestoreFormPlacement();
      } catch (const std::exception&) {
        state_ = State::Restored;  // an unreadable store: the designed place, saved anew later
      }
    } else {
      state_ = State::Restored;  // shown again after a save: what changes now is saved again
    }
  }
  ApplySizeLimits();
  if (formOnShow_) formOnShow_(sender);
}

void TFormPlacement::FormCloseQuery(TObject* sender, bool& canClose) {
  // The form's own handler runs first and can veto; saving happens only when the close goes ahead
  // and the component is active.
  if (formOnCloseQuery_) formOnCloseQuery_(sender, canClose);
  if (!canClose || !active_) return;
  try {
    SaveFormPlacement();
  } catch (const std::exception&) {
    // The settings store cannot be written: what was stored before stays.
  }
}

void TFormPlacement::FormDestroy(TObject* sender) {
  // Covers a form destroyed without a close query; a save already made at closing is not repeated.
  if (active_ && state_ != State::Saved) {
    try {
      SaveFormPlacement();
    } catch (const std::exception&) {
    }
  }
  if (formOnDestroy_) formOnDestroy_(sender);
}

// --- TFormStorage ------------------------------------------------------------------------------

TFormStorage::TFormStorage(TComponent* owner) : TFormPlacement(owner) {}

void TFormStorage::SavePlacement() {
  TFormPlacement::SavePlacement();
  SaveProperties();
  for (int i = 0; i < storedValues_.Count(); ++i) {
    TStoredValue* v = storedValues_[i];
    // Values with an empty Name are skipped.
    if (v->Name.empty()) continue;
    std::string value = v->Value;
    // OnSave can change what is written, but v->Value itself stays as it is.
    if (v->OnSave) v->OnSave(v, value);
    // A non-empty KeyString stores the XorEncode result instead of the plain value.
    WriteString(IniSection(), v->Name, v->KeyString.empty() ? value : XorEncode(v->KeyString, value));
  }
}

void TFormStorage::RestorePlacement() {
  TFormPlacement::RestorePlacement();
  RestoreProperties();
  for (int i = 0; i < storedValues_.Count(); ++i) {
    TStoredValue* v = storedValues_[i];
    if (v->Name.empty()) continue;
    try {
      // The default is encoded the same way, so decoding a missing value gives back v->Value.
      const std::string def = v->KeyString.empty() ? v->Value : XorEncode(v->KeyString, v->Value);
      std::string text = ReadString(IniSection(), v->Name, def);
      std::string value = v->KeyString.empty() ? text : XorDecode(v->KeyString, text);
      if (v->OnRestore) v->OnRestore(v, value);
      v->Value = value;
    } catch (const std::exception&) {
    }
  }
}

void TFormStorage::ForEachStoredProp(
    const std::function<void(TPropsStorage&, TComponent&, const std::string&, const std::string&)>& fn) {
  TComponent* root = Owner();
  if (!root) return;
  TPropsStorage props(*this, IniSection(), root);
  for (const std::string& entry : storedProps_) {
    auto path = SplitStoredProp(entry);
    if (!path) continue;
    // An entry can name the root by its own name or any component it owns. Unknown components and
    // unpublished properties are skipped.
    TComponent* c = SameName(path->first, root->Name()) ? root : root->FindComponent(path->first);
    if (!c || !IsPublishedProp(*c, path->second)) continue;
    // The fourth argument is the key: component name, "_" and property, such as "Edit1_Text".
    fn(props, *c, path->second, path->first + "_" + path->second);
  }
}

void TFormStorage::SaveProperties() {
  ForEachStoredProp([](TPropsStorage& props, TComponent& c, const std::string& prop, const std::string& value) {
    props.StoreProperty(c, prop, value);
  });
}

void TFormStorage::RestoreProperties() {
  ForEachStoredProp([this](TPropsStorage& props, TComponent& c, const std::string& prop, const std::string& value) {
    try {
      props.LoadProperty(c, prop, value);
    } catch (const std::exception&) {
      // A value that does not fit the property leaves it as it is.
      NoteRepairedSetting(IniSection() + "\\" + value);
    }
  });
}
