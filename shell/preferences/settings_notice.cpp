/*
 * Builds and shows the warning about the settings store and about stored values refused as
 * damaged. SettingsNoticeText joins the store's state (a session-only reason, else a kept damaged
 * copy) with a short list of refused value names. ScheduleSettingsNotice shows that text on a
 * one-shot timer once the message loop runs, and installs a hook so a value refused later is
 * reported then. The flag valuesTold is shared by the first notice and the hook, so damaged values
 * are told of at most once per session.
 */
#include "shell/preferences/settings_notice.h"

#include <functional>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/timer.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "platform/settings_repairs.h"
#include "shell/preferences/lang_messages.h"
#include "shell/documents/open_save_messages.h"

namespace {

// The interface language's text of `key`, else the English one.
std::string Message(const char* key, const char* english, const std::string& argument) {
  // When the interface language has no text for `key`, the English text is formatted instead;
  // `argument` fills its one %s.
  const std::string text = GetLangMessage(key);
  return FormatMessageText(text.empty() ? english : text, {argument});
}

// Whether the user has heard of damaged values in this session.
bool valuesTold = false;

// The message about stored values refused as damaged, "" when there were none.
std::string DamagedValuesText() {
  const std::vector<std::string> names = RepairedSettings();
  if (names.empty()) return {};
  std::string list;
  // Only the first three names are listed: five names give "a, b, c, ...", two give "a, b".
  for (size_t i = 0; i < names.size() && i < 3; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > 3) list += ", ...";
  return Message("MainSettingsValues",
                 "Some settings held values they cannot have (%s). Their defaults are used instead.", list);
}

// Shows `text` once the message loop runs.
void ShowSoon(std::function<std::string()> text) {
  // Without an application there is no owner for the timer and no message loop, so nothing is
  // shown.
  if (!Application) return;
  auto* timer = new TTimer(Application);
  timer->SetInterval(1);
  // The timer is disabled before anything else, so the message shows only once. The text is built
  // when the timer fires, not when it is scheduled, so it includes the repairs noted up to that
  // moment.
  timer->OnTimer = [timer, text = std::move(text)](TObject*) {
    timer->SetEnabled(false);
    const std::string shown = text();
    if (!shown.empty()) MessageDlg(shown, mtWarning, mbOK);
  };
}

std::string StoreNoticeText() {
  RegistryStore* store = RegistryStore::ForRoot(HKEY_CURRENT_USER);
  if (store == nullptr) return {};
  const RegistryStore::TSessionOnly state = store->SessionOnly();
  // A session-only reason wins over a damaged copy; only None goes on to the damaged-copy check.
  switch (state.Reason) {
    case RegistryStore::TSessionOnly::NewerFormat:
      return Message("MainSettingsNewer",
                     "The settings file \"%s\" was written by a newer version of Quillomark. It is left as it "
                     "is: the program runs on default settings, and changes to them will not be saved.",
                     store->FileName());
    case RegistryStore::TSessionOnly::CannotRead:
      return Message("MainSettingsUnreadable",
                     "The settings file cannot be read (%s). The program runs on default settings, and "
                     "changes to them will not be saved.",
                     state.Detail);
    case RegistryStore::TSessionOnly::CannotWrite:
      return Message("MainSettingsNotSaved",
                     "Settings cannot be saved (%s). The program works as usual, but changes to the "
                     "settings last only until it is closed.",
                     state.Detail);
    case RegistryStore::TSessionOnly::None:
      break;
  }
  // This message takes two arguments, the settings file's name and the name the damaged copy is
  // kept under.
  if (!store->DamagedCopy().empty()) {
    const std::string text = GetLangMessage("MainSettingsRepaired");
    return FormatMessageText(text.empty() ? "The settings file \"%s\" was damaged. What could be read of it is "
                                            "used; the damaged file is kept as \"%s\"."
                                          : text,
                             {store->FileName(), store->DamagedCopy()});
  }
  return {};
}

}  // namespace

std::string SettingsNoticeText() {
  const std::string store = StoreNoticeText(), values = DamagedValuesText();
  // When both parts are present they are separated by a blank line; otherwise plain joining gives
  // whichever part is non-empty, or "".
  return store.empty() || values.empty() ? store + values : store + "\n\n" + values;
}

void ScheduleSettingsNotice() {
  ShowSoon([] {
    // The values count as told when the first notice will list them, so the hook below does not
    // report them again.
    valuesTold = valuesTold || !RepairedSettings().empty();
    return SettingsNoticeText();
  });
  // A damaged value read later (a window made on first use) is told of then, once.
  SetRepairedSettingHook([] {
    // Only the first value refused after the start-up notice schedules a message; that message
    // lists every name repaired by the time it shows.
    if (valuesTold) return;
    valuesTold = true;
    ShowSoon(DamagedValuesText);
  });
}
