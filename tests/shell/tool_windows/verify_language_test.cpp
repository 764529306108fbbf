// Verify Language as the user meets it: its "Ignore symbols" label is not covered by its edit
// in either interface language, and after a run the status bar shows where the caret is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/preferences/language.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "tests/shell/end_to_end/program_test_util.h"
#include "tools/auto_lang_form.h"

namespace {

using namespace std::chrono_literals;

TEST(VerifyLanguage, TheIgnoredSymbolsLabelIsNotCoveredInEitherLanguage) {
  EnsureGuiApplication();
  TTestWorld world;
  for (const char* file : {"english.lng", "russian.lng"}) {
    SCOPED_TRACE(file);
    WriteFileAtomic(world.ProgramFolder + file, ReadFileBytes(std::string(QM_SOURCE_DIR) + "/data/" + file));
    TLanguage language(nullptr);
    language.Forms()->SetText("AutoLangForm\r\n");
    language.SetLanguageFile(file);
    language.LoadLanguage();
    auto form = std::make_unique<TAutoLangForm>(nullptr);
    form->Show();
    Application->ProcessMessages();
    TLabel* label = form->LabelIgnored;
    EXPECT_FALSE(label->Caption().empty());
    EXPECT_GE(form->EditIgnored->Left(), label->Left() + label->Width()) << label->Caption();
    EXPECT_GE(form->EditIgnored->Width(), 100);  // still room to type in
    form->Hide();
  }
}

TEST(VerifyLanguage, TheStatusBarShowsTheCaretAfterTheRun) {
  ProgramFolders f;
  f.Write("doc.txt", WideToUtf8(u"Привет world"));
  f.Write("run.script",
          "wait-text world\n"
          "key Ctrl+A\n"
          "in-window AutoLangForm 1\n"
          "click AutosetLanguage1\n"
          "idle 100\n"
          "save-status " + f.Path("status.txt") + "\n"
          "answer messagedlg 7\n"
          "close\n");
  ProgramRun run({f.Path("doc.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // The whole text was selected before; the run leaves the caret at its start.
  const std::string status = ProgramRun::ReadText(f.Path("status.txt"));
  EXPECT_NE(status.find("Pos: 0 of 12"), std::string::npos) << status;
  EXPECT_EQ(status.find("Sel:"), std::string::npos) << status;
}

}  // namespace
