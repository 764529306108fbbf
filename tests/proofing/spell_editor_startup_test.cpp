// The program's spelling component as start-up makes it.
#include "proofing/spell_global.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/forms/dialogs.h"
#include "proofing/spell.h"
#include "spell_fixtures.h"
#include "textcore/win_registry.h"

namespace {

// A registry of its own with "DicPath" set (or not), and no spelling component before or after.
class SpellStartup : public ::testing::Test {
protected:
  // Keeps any existing QUILLOMARK_CONFIG_DIR so TearDown can restore it, points the variable at
  // the fresh Config folder, and finalizes spelling in case an earlier test left a component
  // behind.
  void SetUp() override {
    const char* saved = std::getenv("QUILLOMARK_CONFIG_DIR");
    FHadConfig = saved != nullptr;
    if (saved) FConfig = saved;
    setenv("QUILLOMARK_CONFIG_DIR", (Config / "").c_str(), 1);
    FinalizeSpelling();
  }
  // Spelling is finalized before the program folder and environment are reset. The variable is
  // unset rather than restored when it was absent before the test.
  void TearDown() override {
    FinalizeSpelling();
    SetProgramFolder("");
    if (FHadConfig) setenv("QUILLOMARK_CONFIG_DIR", FConfig.c_str(), 1);
    else unsetenv("QUILLOMARK_CONFIG_DIR");
  }
  static void SetDicPath(const std::string& Path) {
    TWinRegistry(HKEY_LOCAL_MACHINE, "Software\\Vortanel\\Shared").WriteString("Proof", "DicPath", Path);
  }
  // Requires exactly two languages, each with its named dictionary enabled and open. "colour"
  // counts as US English because the en_uk dictionary is registered under LANG_ENGLISH_US.
  static void ExpectStandardDictionariesOn() {
    TQSpell& spell = SpellChecker();
    ASSERT_EQ(spell.LanguageCount(), 2);
    for (auto [lcid, name] : {std::pair{LANG_ENGLISH_US, "en_uk"}, std::pair{LANG_RUSSIAN, "ru_yo"}}) {
      ASSERT_NE(spell.FindLanguage(lcid), nullptr);
      TQDictionary* dictionary = spell.FindLanguage(lcid)->FindDictionary(name);
      ASSERT_NE(dictionary, nullptr) << name;
      EXPECT_TRUE(dictionary->Enabled) << name;
      EXPECT_TRUE(dictionary->IsOpen()) << name;
    }
    EXPECT_TRUE(spell.IsValidWord("colour", LANG_ENGLISH_US));
  }

  TTempFolder Config;

private:
  bool FHadConfig = false;
  std::string FConfig;
};

TEST_F(SpellStartup, LoadsTheDictionaryFolderOfTheProgramByDefault) {
  // SetUp finalized spelling, so asking for the component before initialization throws.
  EXPECT_THROW(SpellChecker(), EInvalidOperation);
  // The program folder ends in a delimiter, and the dictionary path becomes that folder plus
  // "Dict/".
  SetProgramFolder(QM_PROGRAM_DIR "/");
  InitializeSpelling();
  EXPECT_EQ(SpellChecker().DictionaryPath, QM_PROGRAM_DIR "/Dict/");
  ExpectStandardDictionariesOn();
  // Made once: a second call keeps the component.
  TQSpell* first = &SpellChecker();
  InitializeSpelling();
  EXPECT_EQ(&SpellChecker(), first);
  FinalizeSpelling();
  EXPECT_THROW(SpellChecker(), EInvalidOperation);
}

TEST_F(SpellStartup, TakesTheDictionaryFolderFromTheRegistry) {
  // The stored path lacks the final "/", and the component appends it: ".../Dict" becomes
  // ".../Dict/".
  SetDicPath(QM_PROGRAM_DIR "/Dict");  // no delimiter at the end
  InitializeSpelling();
  EXPECT_EQ(SpellChecker().DictionaryPath, QM_PROGRAM_DIR "/Dict/");
  ExpectStandardDictionariesOn();
}

TEST_F(SpellStartup, MissingFolderGivesAComponentThatKnowsNoWord) {
  // This path is inside the temporary folder and is never created.
  SetDicPath(Config / "none");
  InitializeSpelling();
  EXPECT_EQ(SpellChecker().LanguageCount(), 0);
  EXPECT_FALSE(SpellChecker().IsValidWord("the", 0));
}

TEST_F(SpellStartup, CorruptDescriptorIsReportedAndStartUpGoesOn) {
  // The folder holds one valid language with its dictionary, plus a descriptor whose whole content
  // is "QLX".
  TTempFolder dictionaries;
  WriteTestLanguage(dictionaries.Name(), "english", LANG_ENGLISH_US, "abcdefghijklmnopqrstuvwxyz");
  WriteTestDictionary(dictionaries.Name(), "en_uk", LANG_ENGLISH_US, {"cat"});
  WriteFileAtomic(dictionaries / "broken.qlx", "QLX");
  SetDicPath(dictionaries.Name());
  // The scripted dialog answers the error with OK so start-up continues.
  TScriptedDialogs dialogs;
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  InitializeSpelling();
  ASSERT_EQ(dialogs.Asked().size(), 1u);
  EXPECT_EQ(dialogs.Asked()[0].DlgType, mtError);
  EXPECT_EQ(dialogs.Asked()[0].Text, "Language descriptor " + (dictionaries / "broken.qlx") + " is corrupt.");
  EXPECT_TRUE(SpellChecker().IsValidWord("cat", LANG_ENGLISH_US));
}

}  // namespace
