/*
 * Holds one process-wide spelling component. InitializeSpelling creates it, FinalizeSpelling
 * destroys it, and the accessors throw or test for it. Initialization reports the validators'
 * damage through the new component's OnError, then loads the dictionary folder and the standard
 * dictionaries. The component is published only after that, so a load that throws leaves spelling
 * uninitialized.
 */
#include "proofing/spell_global.h"

#include <memory>

#include "platform/exceptions.h"
#include "platform/gui/forms/dialogs.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/validator.h"

namespace {

std::unique_ptr<TQSpell>& GlobalSpell() {
  // A function-local static, so it exists from the first call on.
  static std::unique_ptr<TQSpell> spell;
  return spell;
}

}  // namespace

void InitializeSpelling(ISpellWindows* Windows, ISpellResults* Results, IUnpackView* UnpackView) {
  std::unique_ptr<TQSpell>& global = GlobalSpell();
  // Later calls do nothing, even with other windows.
  if (global) return;
  auto spell = std::make_unique<TQSpell>(Windows, Results);
  spell->OnError = [](const std::string& Message) { MessageDlg(Message, mtError, mbOK); };
  for (const TQValidator* validator : {&EnglishValidator(), &RussianValidator()})
    if (!validator->Damage().empty()) spell->OnError(validator->Damage());
  spell->LoadLanguages(DefaultDictionaryPath(), UnpackView);
  spell->EnableStandardDictionaries();
  global = std::move(spell);
}

void FinalizeSpelling() { GlobalSpell().reset(); }

TQSpell& SpellChecker() {
  if (!GlobalSpell()) throw EInvalidOperation("The spelling component is not initialized");
  return *GlobalSpell();
}

bool SpellingInitialized() { return GlobalSpell() != nullptr; }

bool HasDictionariesFor(unsigned Lcid) {
  // False when uninitialized, when no language has the LCID, or when it has no dictionaries.
  const TQLanguage* language = GlobalSpell() ? GlobalSpell()->FindLanguage(Lcid) : nullptr;
  return language && language->DictionaryCount() > 0;
}
