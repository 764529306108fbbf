// The correction engines of the main window run from its menus on the editor's text: the
// de-transliteration and OCR clean-up grammars generated into the program folder, the find form
// for their replacement lists, the real dictionaries.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/menus.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "platform/gui/desktop/key_send.h"
#include "proofing/ask_form.h"
#include "proofing/correction_engine.h"
#include "proofing/spell.h"
#include "proofing/validator.h"
#include "shell/find_replace/find_form.h"
#include "shell/preferences/lang_messages.h"
#include "shell/preferences/language.h"
#include "shell/main_window/main_form.h"
#include "shell/operations/progress.h"
#include "shell/operations/progress_form.h"
#include "platform/gui/controls/grids.h"
#include "shell/dialogs/debug_form.h"
#include "shell/operations/speed_form.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/timer.h"
#include "platform/rich_text.h"
#include "textcore/rich_edit.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/operations/progress_form.h"
#include "tools/quick_form.h"
#include "tools/reformat_form.h"

#include "tests/shell/spelling/real_spelling.h"
#include "tests/support/colour_pick.h"

namespace {

class EngineCommandsTest : public ::testing::Test {
protected:
  // Loads the real dictionaries once for the whole suite; every test's engines point at this one
  // object through Spell.
  static void SetUpTestSuite() {
    Spell = LoadRealSpelling();
  }
  // Deletes the shared spelling object after the last test and clears the pointer, so nothing
  // later can reach the freed object through it.
  static void TearDownTestSuite() {
    delete Spell;
    Spell = nullptr;
  }
  void SetUp() override {
    EnsureGuiApplication();
    // Copies both grammars and their companion files into the test world's program folder before
    // the main window is made. Deleting one of them, as the missing-grammar test does, makes the
    // menu command throw instead of running.
    for (const char* name : {"translit.qg", "translit.qge", "ocrclean.qg", "ocrclean.qge"})
      world.WriteProgramFile(name, ReadFileBytes(std::string(QM_PROGRAM_DIR) + "/" + name));
    world.WriteProgramFile("english.lng", ReadFileBytes(std::string(QM_SOURCE_DIR) + "/data/english.lng"));
    // Installs the English language file as the message source. The options test expects captions
    // taken from it rather than the built-in GrammarOptionNames, and TearDown removes the source
    // again.
    language.SetLanguageFile("english.lng");
    SetLangMessageSource(&language);
    main = new TMainForm(Application);
    find = new TFindForm(Application);
    main->BindFindForm();
    // Both engines get the shared dictionaries, emNoDialog in ExecMode and an automatic dialog, so
    // a menu click runs through without asking anything. Tests that want the dialog clear the flag
    // themselves.
    for (TQGrammar* engine : {main->QGrammar.get(), main->CLGrammar.get()}) {
      engine->Spell = Spell;
      engine->ExecMode |= emNoDialog;
      engine->Dialog().Automatic = true;
    }
  }
  // Clears the message source and any progress pump a test installed before the forms are freed.
  // Any dialog that appeared without a scripted answer then fails the test.
  void TearDown() override {
    SetLangMessageSource(nullptr);
    SetProgressMessagePump(nullptr);
    TComponent::Free(find);
    TComponent::Free(main);
    EXPECT_TRUE(dialogs.Unexpected().empty());
  }
  // ResetDocument makes the loaded text the unmodified baseline, so DocModified stays false when a
  // run changes nothing. The caret is left at 0 with no selection.
  void SetText(const std::u16string& text) {
    main->Editor->SetTextW(text);
    main->ResetDocument();
    main->Editor->SetSelStart(0);
    main->Editor->SetSelLength(0);
  }
  std::u16string Text() const { return main->Editor->GetTextW(); }
  // dynamic_cast gives null for a missing or non-menu component, and ASSERT_NE then ends this
  // helper with the name in the failure message rather than calling through a null pointer.
  void Click(const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(main->FindComponent(name));
    ASSERT_NE(item, nullptr) << name;
    item->Click();
  }
  // Panel 9 holds the run time: a run leaves text starting "Processed in ", and when nothing ran
  // it stays empty.
  std::string RunTimePanel() const { return main->StatusBar->Panels()->Items(9)->Text(); }

  // Static so SetUpTestSuite can fill it before any test's SetUp hands it to the engines.
  static TQSpell* Spell;
  TTestWorld world;
  TScriptedDialogs dialogs;
  TLanguage language{nullptr};
  TMainForm* main = nullptr;
  TFindForm* find = nullptr;
};

TQSpell* EngineCommandsTest::Spell = nullptr;

TEST_F(EngineCommandsTest, DeTransliterationConvertsTheTextAndRunsTheQuoteList) {
  // The Greek word and the emoji stand before the converted words: positions must not drift.
  SetText(u"\u03b1\u03b2 \U0001F600 \u201cprivet\u201d, mir!");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"\u03b1\u03b2 \U0001F600 «привет», мир!");
  EXPECT_FALSE(main->Busy());
  EXPECT_FALSE(main->EngineRunning());
  EXPECT_TRUE(main->DocModified());
  // rfind(prefix, 0) only looks for a match starting at position 0, so comparing the result with 0
  // is a starts-with check.
  EXPECT_EQ(RunTimePanel().rfind("Processed in ", 0), 0u) << RunTimePanel();
}

TEST_F(EngineCommandsTest, DeTransliterationReadsInitialsAndWordsThatLookLikeAbbreviations) {
  SetText(u"E'to pravda, i ty' e'to znaesh'. -- G. Malkin");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"Это правда, и ты это знаешь. -- Г. Малкин");
}

TEST_F(EngineCommandsTest, DeTransliterationReadsHardSignsYoAndNamesTheDictionaryLacks) {
  SetText(u"Kto s\"yedayet pod\"yezd i berezhet chernogo kota? -- Kashcheyev");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"Кто съедает подъезд и бережёт чёрного кота? -- Кащеев");
}

// An English paragraph keeps its names and codes; a paragraph of transliterated Russian converts
// fully, "privet" and an English-list name among it.
TEST_F(EngineCommandsTest, DeTransliterationKeepsEnglishSentencesAndReadsAllOfTransliteratedRussian) {
  SetText(u"A saying of Stanislaw Lec: the first condition of immortality is death. Call ioctl and check errno.\r"
          u"privet, mir privet, mir privet, mir privet, mir. Ob etom pisal eshhe Franklin.");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"A saying of Stanislaw Lec: the first condition of immortality is death. Call ioctl and check errno.\r"
                    u"привет, мир привет, мир привет, мир привет, мир. Об этом писал еще Франклин.");
}

TEST_F(EngineCommandsTest, DeTransliterationOfASelectionLeavesTheRestAlone) {
  SetText(u"privet mir privet");
  // Start 7 and length 3 cover exactly "mir", so the "privet" on each side must stay Latin.
  main->Editor->SetSelStart(7);
  main->Editor->SetSelLength(3);
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"privet мир privet");
}

TEST_F(EngineCommandsTest, WithoutStepByStepUndoARunIsStillOneUndoStep) {
  // Default options switch undo off for the other long operations; a run keeps it, so that one
  // Undo takes it back (also a run stopped halfway), and the history needs no copy of the text.
  SetText(u"privet");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"привет");
  // An empty history shows the run stored no named snapshot, yet one Undo on the editor still
  // takes back the whole run.
  EXPECT_TRUE(main->HistoryNames().empty());
  main->Editor->Undo();
  EXPECT_EQ(Text(), u"privet");
}

// The window is held off the text while a pass works: the pass is one undo step, and the
// window shows the text changed so far while a question is up.
TEST_F(EngineCommandsTest, APassIsOneUndoStepAndItsQuestionsShowTheTextSoFar) {
  // With undo on, the run is still a single step: one Undo restores the Latin text.
  main->ProcessingOptions().EnableUndo = true;
  SetText(u"privet, mir");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"привет, мир");
  main->Editor->Undo();
  EXPECT_EQ(Text(), u"privet, mir");

  ASSERT_TRUE(AskForm);  // the engine's dialog, made when the engine first ran
  main->QGrammar->ExecMode &= ~emNoDialog;
  main->QGrammar->Dialog().Automatic = false;
  // The first scripted Form answer accepts the options page. Every later dialog goes to
  // AnswerRest, which records the editor's update lock and text at that moment and answers
  // Replace.
  dialogs.Answer(TDialogKind::Form, mrOk);  // the options page as it stands
  std::vector<std::pair<int, std::u16string>> asked;  // the window's hold and the text at each question
  dialogs.AnswerRest([&](TDialogRequest& request) {
    asked.emplace_back(main->Editor->UpdateLock(), Text());
    request.Result = mrOk;  // Replace
  });
  SetText(u"privet, mir");
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"привет, мир");
  // "privet, mir" raises two questions: the first sees the original text, the second sees "привет"
  // already written back. A lock of 0 each time means the window was released while the question
  // was up.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<int, std::u16string>{0, u"privet, mir"}));
  EXPECT_EQ(asked[1], (std::pair<int, std::u16string>{0, u"привет, mir"}));
  EXPECT_EQ(main->Editor->UpdateLock(), 0);
  TComponent::Free(AskForm);
}

TEST_F(EngineCommandsTest, OcrCleanUpFixesLatinLookAlikesInRussianWords) {
  SetText(u"Пpивeт, мир. Hello \u03b1!");
  Click("Kestrivancorrection1");
  EXPECT_EQ(Text(), u"Привет, мир. Hello \u03b1!");
  EXPECT_FALSE(main->EngineRunning());
  EXPECT_EQ(RunTimePanel().rfind("Processed in ", 0), 0u) << RunTimePanel();
}

// Both engines are clicked on an empty editor. Afterwards nothing is busy, the history is empty
// and no run time is shown.
TEST_F(EngineCommandsTest, AnEmptyEditorRunsNothing) {
  SetText(u"");
  Click("TranslittoWin12511");
  Click("Kestrivancorrection1");
  EXPECT_EQ(Text(), u"");
  EXPECT_FALSE(main->Busy());
  EXPECT_FALSE(main->EngineRunning());
  EXPECT_FALSE(main->DocModified());
  EXPECT_TRUE(main->HistoryNames().empty());
  EXPECT_EQ(RunTimePanel(), "");
}

// Removing only translit.qge is enough to make the command throw; the window's busy and engine
// flags must still be reset after the exception.
TEST_F(EngineCommandsTest, AMissingGrammarIsReportedAndLeavesTheWindowIdle) {
  DeleteFile(world.ProgramFolder + "translit.qge");
  SetText(u"privet");
  EXPECT_THROW(Click("TranslittoWin12511"), EInvalidOperation);
  EXPECT_EQ(Text(), u"privet");
  EXPECT_FALSE(main->Busy());
  EXPECT_FALSE(main->EngineRunning());
}

// The caret at 12 is the end of "privet", so that is the word converted. Loading the grammar and
// choosing scheme 1 beforehand checks that the command keeps the chosen scheme.
TEST_F(EngineCommandsTest, ForceCyrillicConvertsTheWordAtTheCaretAndKeepsTheScheme) {
  SetText(u"hello privet");
  main->Editor->SetSelStart(12);
  main->QGrammar->LoadGrammar();
  main->QGrammar->SelectScheme(1);
  Click("ForcetoCyrillic1");
  EXPECT_EQ(Text(), u"hello привет");
  EXPECT_EQ(main->QGrammar->Dialog().SchemeIndex, 1);
}

TEST_F(EngineCommandsTest, ReformatJoinsTheLinesWithTheDictionariesDecidingTheMerges) {
  auto* reformat = new TReformatForm(Application);
  TTimer timer(nullptr);
  timer.SetInterval(1);
  int answer = mrCancel;
  // Fires 1 ms after being enabled and disables itself first, so each Click closes the modal
  // reformat form once with the current `answer`. The first run is cancelled and must leave the
  // text and modified flag as they were.
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    reformat->SetModalResult(answer);
  };
  const std::u16string text = u"\U0001F600 \u03b1 exam-\rple, hello\rworld qwx-\rzzq";
  SetText(text);
  timer.SetEnabled(true);
  Click("Reformat1");
  EXPECT_EQ(Text(), text);
  EXPECT_FALSE(main->DocModified());
  PickFromColourMenu(reformat->ColorChanged, clGreen);
  answer = mrOk;
  timer.SetEnabled(true);
  Click("Reformat1");
  EXPECT_EQ(Text(), u"\U0001F600 \u03b1 example, hello world qwx-zzq");
  // Offsets count the emoji as two UTF-16 units: 6 is the "x" of "example", 16 a letter of
  // "hello", and 28 the "x" of "qwx".
  EXPECT_EQ(main->Editor->Control().CharFormatAt(6).Color, uint32_t(clGreen));   // merged
  EXPECT_EQ(main->Editor->Control().CharFormatAt(28).Color, uint32_t(clRed));    // ignored hyphen
  EXPECT_EQ(main->Editor->Control().CharFormatAt(16).Color, RichAutoColor);
  EXPECT_TRUE(main->DocModified());
  // The history holds the baseline entry plus one entry for the reformat.
  EXPECT_EQ(main->HistoryNames(), (std::vector<std::string>{"Original text", "Reformat"}));
  EXPECT_FALSE(main->Busy());
  TComponent::Free(reformat);
}

// The quick form runs the engines on its own editor. ProgressForm is set as the start-up sets it,
// and the pump records whether that window showed and its highest bar position; with `stop` set it
// clicks SpeedButton1.
TEST_F(EngineCommandsTest, QuickConversionRunsTheEnginesOnItsOwnTextInTheProgressWindow) {
  auto* quick = new TQuickForm(Application);
  ProgressForm = new TProgressForm(Application);  // as the start-up makes it
  TProgressForm* progress = ProgressForm;
  main->BindQuickForm();
  // What the progress window shows while an engine runs; `stop` clicks its Cancel.
  bool shown = false, stop = false;
  int highest = 0;
  SetProgressMessagePump([&] {
    shown = shown || progress->Visible();
    highest = std::max(highest, progress->ProgressBar1->Position());
    if (stop && progress->Visible()) progress->SpeedButton1->Click();
  });
  std::u16string text;
  while (text.size() < 3000) text += u"privet, mir ";
  quick->Editor->SetTextW(text);
  quick->BtnDeTransliterate->Click();
  EXPECT_EQ(quick->Editor->GetTextW().find(u"mir"), std::u16string::npos);
  EXPECT_EQ(quick->ModalResult(), kQuickEditorDone);
  EXPECT_TRUE(shown);
  EXPECT_GT(highest, 0);
  EXPECT_FALSE(progress->Visible());
  EXPECT_EQ(progress->ProgressBar1->Position(), 0);
  // Cancel in the progress window: the text stays as it was and so does the quick window.
  quick->SetModalResult(mrNone);
  quick->Editor->SetTextW(text);
  stop = true;
  quick->BtnCleanup->Click();
  EXPECT_EQ(quick->Editor->GetTextW(), text);
  EXPECT_EQ(quick->ModalResult(), mrNone);
  EXPECT_FALSE(progress->Visible());
  // The stop request is withdrawn after the cancel, so the next cleanup run on "Пpивeт" goes
  // through.
  EXPECT_FALSE(ProgressStopRequested());
  stop = false;
  quick->Editor->SetTextW(u"Пpивeт");
  quick->BtnCleanup->Click();
  EXPECT_EQ(quick->Editor->GetTextW(), u"Привет");
  TComponent::Free(progress);
  TComponent::Free(quick);
}

}  // namespace

namespace {

TEST_F(EngineCommandsTest, TheEngineDialogsOptionsButtonOpensTheProcessingOptions) {
  SpeedForm = new TSpeedForm(nullptr);
  bool shown = false;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  // Records whether SpeedForm is modal at the moment the timer fires, then clicks BtnClose so that
  // OnChangeOptions can return. The check runs once for each engine.
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    shown = SpeedForm->Modal();
    SpeedForm->BtnClose->Click();
  };
  for (TQGrammar* engine : {main->QGrammar.get(), main->CLGrammar.get()}) {
    ASSERT_TRUE(static_cast<bool>(engine->Dialog().OnChangeOptions));
    shown = false;
    timer.SetEnabled(true);
    engine->Dialog().OnChangeOptions();
    EXPECT_TRUE(shown);
  }
  // SpeedForm was made with no owner, so it is deleted here.
  delete SpeedForm;
}

TEST_F(EngineCommandsTest, UserOptionsShowCaptionsOfTheLanguageFile) {
  main->QGrammar->LoadGrammar();
  const std::vector<TAskOptionItem>& options = main->QGrammar->Dialog().Options;
  ASSERT_FALSE(options.empty());
  // Each option with an index of 0 or more must show a caption different from its built-in
  // GrammarOptionNames entry. Entries with a negative Option are skipped.
  for (const TAskOptionItem& item : options)
    if (item.Option >= 0) EXPECT_NE(item.Caption, GrammarOptionNames[item.Option]);
  EXPECT_TRUE(std::any_of(options.begin(), options.end(),
                          [](const TAskOptionItem& item) { return item.Caption == "The text holds no English words"; }));
}

}  // namespace

namespace {

TEST_F(EngineCommandsTest, F1InTheEngineDialogSaysThatNoHelpIsInstalled) {
  AskForm = new TAskForm(Application);
  // Clearing emNoDialog lets the options page show. The scripted Form answer really calls
  // ShowModal, so the timer can reach the live form.
  main->QGrammar->ExecMode &= ~emNoDialog;
  SetText(u"privet");
  // The options page shows; F1 on it, then Cancel.
  dialogs.Answer(TDialogKind::Form, 0, [](TDialogRequest& Request) { Request.Result = Request.Form->ShowModal(); });
  dialogs.Answer(TDialogKind::MessageDlg, mrOk);
  TTimer timer(nullptr);
  timer.SetInterval(1);
  // Keeps firing until AskForm is modal, then sends F1 to its scheme list and clicks Button3.
  // Exactly one message, the no-help notice, is expected, and the text stays unchanged.
  timer.OnTimer = [&](TObject*) {
    if (!AskForm->Modal()) return;
    timer.SetEnabled(false);
    SendKeyTo(AskForm->ListScheme, VK_F1, 0);
    AskForm->Button3->Click();
  };
  Click("TranslittoWin12511");
  std::vector<std::string> messages;
  for (const TDialogRequest& asked : dialogs.Asked())
    if (asked.Kind == TDialogKind::MessageDlg) messages.push_back(asked.Text);
  EXPECT_EQ(messages, std::vector<std::string>{"No help is installed for this window."});
  EXPECT_EQ(Text(), u"privet") << "the cancelled dialog runs nothing";
  TComponent::Free(AskForm);
}

}  // namespace

namespace {

TEST_F(EngineCommandsTest, DebugModeShowsTheRuleMatchingOfEachWord) {
  // With emDebug the run opens the debug form. The timer closes each showing and records the first
  // one's caption, status and column count.
  main->QGrammar->ExecMode |= emDebug;
  SetText(u"privet");
  int shown = 0;
  std::string caption, status;
  int columns = 0;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.OnTimer = [&](TObject*) {
    auto* debug = dynamic_cast<TDebugForm*>(main->FindComponent("DebugForm"));
    if (!debug || !debug->Modal()) return;
    // shown++ counts every showing, but only the first is recorded.
    if (shown++ == 0) {
      caption = debug->Caption();
      status = debug->Status->Caption();
      columns = debug->Grid->ColCount();
    }
    debug->Close();
  };
  Click("TranslittoWin12511");
  EXPECT_EQ(Text(), u"привет");
  EXPECT_GE(shown, 1);
  EXPECT_EQ(caption, "Debugging grammar translit.qg");
  EXPECT_EQ(status.rfind("Variants: ", 0), 0u) << status;
  EXPECT_GE(columns, 1);
}

}  // namespace
