// The start-up warning about missing spelling dictionaries: its text and when it is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/desktop/shell_open.h"
#include "proofing/spell_global.h"
#include "shell/startup/dictionary_warning.h"
#include "tests/platform/temp_folder.h"

namespace {

// With neither dictionary missing the message is empty. Otherwise it names English, Russian, or
// both joined by "and", and "\r\r" separates the last sentence.
TEST(DictionaryWarning, NamesTheMissingLanguages) {
  EXPECT_EQ(MissingDictionariesMessage(false, false), "");
  const std::pair<std::pair<bool, bool>, const char*> cases[] = {
      {{true, false}, "English"}, {{false, true}, "Russian"}, {{true, true}, "English and Russian"}};
  for (const auto& [missing, words] : cases)
    EXPECT_EQ(MissingDictionariesMessage(missing.first, missing.second),
              std::string("Your system doesn't have ") + words +
                  " spell-checkers installed. The functionality will be limited. We recommend downloading "
                  "the spell-checkers.\r\rPress OK to open the download site");
}

// A program folder whose "Dict" holds only what a case copies into it.
class DictionaryWarningAtStart : public ::testing::Test {
protected:
  // Spelling state from an earlier test is finalized before the program folder moves to the
  // temporary one, so the next InitializeSpelling reads its empty Dict. The shell-open handler
  // records the target instead of opening it.
  void SetUp() override {
    EnsureGuiApplication();
    FinalizeSpelling();
    std::filesystem::create_directories(Program.Path() / "Dict");
    SetProgramFolder(Program.Name());
    SetShellOpenHandler([this](const std::string& target) {
      Opened = target;
      return true;
    });
  }
  // The handler is cleared and spelling finalized so that no later test sees this folder or this
  // handler.
  void TearDown() override {
    SetShellOpenHandler(nullptr);
    FinalizeSpelling();
    SetProgramFolder("");
  }
  // Copies the three English files from the build's Dict, leaving Russian as the only missing
  // language.
  void CopyEnglish() {
    for (const char* name : {"english.qlx", "en_uk.qdi", "en_uk.qd"})
      std::filesystem::copy_file(std::filesystem::path(QM_PROGRAM_DIR) / "Dict" / name, Program.Path() / "Dict" / name);
  }

  TempFolder Program;
  std::string Opened;
};

TEST_F(DictionaryWarningAtStart, MissingRussianIsNamedAndOkOpensTheDownloadPage) {
  CopyEnglish();
  InitializeSpelling();
  TScriptedDialogs dialogs;
  // Answering OK to the warning leads to the download page being passed to the shell-open handler.
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  WarnMissingDictionaries();
  ASSERT_EQ(dialogs.Asked().size(), 1u);
  EXPECT_NE(dialogs.Asked()[0].Text.find("have Russian spell-checkers"), std::string::npos);
  EXPECT_EQ(dialogs.Asked()[0].DlgType, mtWarning);
  EXPECT_EQ(Opened, kDictionaryDownloadPage);
}

TEST_F(DictionaryWarningAtStart, CancelOpensNothingAndAFullFolderAsksNothing) {
  // Nothing was copied, so both languages are missing.
  InitializeSpelling();
  {
    TScriptedDialogs dialogs;
    dialogs.Answer(TDialogKind::MessageDlg, mrCancel);
    WarnMissingDictionaries();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_NE(dialogs.Asked()[0].Text.find("English and Russian"), std::string::npos);
    // Cancel passes nothing to the shell-open handler.
    EXPECT_EQ(Opened, "");
  }
  // Spelling must be finalized before the folder changes. Initializing again then reads the
  // build's full Dict.
  FinalizeSpelling();
  SetProgramFolder(QM_PROGRAM_DIR "/");
  InitializeSpelling();
  // This records every dialog asked, so an empty list shows that no warning appeared.
  TScriptedDialogs none;
  WarnMissingDictionaries();
  EXPECT_TRUE(none.Asked().empty());
}

}  // namespace
