/*
 * Composes the start-up warning about missing English or Russian spelling dictionaries and shows
 * it; OK opens the download page through the desktop shell.
 */
#include "shell/startup/dictionary_warning.h"

#include "platform/gui/forms/dialogs.h"
#include "platform/gui/desktop/shell_open.h"
#include "platform/locale.h"
#include "proofing/spell_global.h"

const char* const kDictionaryDownloadPage = "https://www.quillomark.org/dictionaries/";

std::string MissingDictionariesMessage(bool englishMissing, bool russianMissing) {
  if (!englishMissing && !russianMissing) return {};
  // Both missing gives "English and Russian"; otherwise only the missing language is named.
  const char* words = englishMissing && russianMissing ? "English and Russian" : englishMissing ? "English" : "Russian";
  return std::string("Your system doesn't have ") + words +
         " spell-checkers installed. The functionality will be limited. We recommend downloading the "
         "spell-checkers.\r\rPress OK to open the download site";
}

void WarnMissingDictionaries() {
  if (!SpellingInitialized()) return;
  const std::string message =
      MissingDictionariesMessage(!HasDictionariesFor(LANG_ENGLISH_US), !HasDictionariesFor(LANG_RUSSIAN));
  if (message.empty()) return;
  // Cancel just closes the warning.
  if (MessageDlg(message, mtWarning, mbOKCancel) == mrOk) ShellOpen(kDictionaryDownloadPage);
}
