/*
 * Gives tests of the spelling windows a dictionary folder of their own, holding links to the
 * program's dictionaries, and a start that picks the mode and scope by list index and presses the
 * start button.
 */
#include "tests/proofing/spell_windows_test_env.h"

#include <filesystem>

#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "proofing/spell_start_form.h"
#include "proofing/spell_windows.h"

std::string LinkProgramDictionaries(const std::string& ProgramFolder) {
  const std::string folder = ProgramFolder + "Dict/";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(QM_PROGRAM_DIR "/Dict/"))
    std::filesystem::create_symlink(entry.path(), folder + entry.path().filename().string());
  return folder;
}

void StartAutomatic(TSpellWindows& Windows) {
  Windows.Start()->RGMode->SetItemIndex(1);
  Windows.Start()->RGScope->SetItemIndex(0);
  Windows.Start()->BtnStart->Click();
}
