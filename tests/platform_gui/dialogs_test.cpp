// The dialog service: scripted answers, no hanging without a screen, the exception box.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/std_controls.h"

namespace {

TEST(DialogsTest, ScriptAnswersQuestionsInOrderAndRecordsThem) {
  Application->SetTitle("Quillomark");
  TScriptedDialogs script;
  // Answers are used in the order given, and each must match the kind asked; the optional callback
  // writes out-values such as Value and FilterIndex onto the request.
  script.Answer(TDialogKind::MessageDlg, mrYes)
      .Answer(TDialogKind::MessageBox, IDNO)
      .Answer(TDialogKind::InputQuery, 1, [](TDialogRequest& r) { r.Value = "typed"; })
      .Answer(TDialogKind::SaveFile, 1, [](TDialogRequest& r) {
        r.Value = "/tmp/report";
        r.FilterIndex = 2;
      });
  EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, mbYesNoCancel), mrYes);
  EXPECT_EQ(MessageBox("Replace?", "Find", MB_YESNO | MB_ICONQUESTION), IDNO);
  std::string value = "old";
  // An answer of 1 makes InputQuery return true, and value ("old") is replaced by what the
  // callback wrote.
  EXPECT_TRUE(InputQuery("Go to", "Line:", value));
  EXPECT_EQ(value, "typed");
  TSaveDialog save(nullptr);
  save.SetFilter("Text|*.txt|Rich text|*.rtf");
  save.SetDefaultExt("rtf");
  // The scripted FilterIndex 2 is read back unchanged through the dialog's FilterIndex.
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), "/tmp/report.rtf");  // the default extension is added
  EXPECT_EQ(save.FilterIndex(), 2);

  // The four calls are recorded in call order with their text, buttons, caption and filter.
  ASSERT_EQ(script.Asked().size(), 4u);
  EXPECT_EQ(script.Asked()[0].Text, "Save changes?");
  EXPECT_EQ(script.Asked()[0].Buttons, mbYesNoCancel);
  EXPECT_EQ(script.Asked()[1].Caption, "Find");
  EXPECT_EQ(script.Asked()[3].Filter, "Text|*.txt|Rich text|*.rtf");
  EXPECT_TRUE(script.Unexpected().empty());
  // Pending counts script entries not yet used, so zero means every answer was taken.
  EXPECT_EQ(script.Pending(), 0);
}

TEST(DialogsTest, UnexpectedQuestionFailsInsteadOfWaiting) {
  TScriptedDialogs script;
  // The mismatched MessageDlg still uses up the single entry, so ShowMessage then finds the script
  // empty; both failures land in Unexpected.
  script.Answer(TDialogKind::MessageBox, IDOK);
  EXPECT_THROW(MessageDlg("Surprise", mtWarning, mbOK), EUnexpectedDialog);  // wrong kind
  EXPECT_THROW(ShowMessage("More"), EUnexpectedDialog);                      // nothing left
  EXPECT_EQ(script.Unexpected().size(), 2u);
}

TEST(DialogsTest, WithoutScriptAndScreenAQuestionRaises) {
  // Needs the offscreen platform: with no script and no screen, a question throws
  // EInvalidOperation instead of a modal dialog that no one could answer.
  ASSERT_STREQ(getenv("QT_QPA_PLATFORM"), "offscreen");
  EXPECT_THROW(MessageDlg("Anyone there?", mtConfirmation, mbYesNo), EInvalidOperation);
  TOpenDialog open(nullptr);
  // File dialogs follow the same rule as message boxes.
  EXPECT_THROW(open.Execute(), EInvalidOperation);
}

TEST(DialogsTest, ExceptionsFromHandlersShowInABoxWithTheTitle) {
  Application->SetTitle("Quillomark");
  TScriptedDialogs script;
  // The box for an uncaught handler exception is answered from this script, so the click returns.
  script.Answer(TDialogKind::MessageBox, IDOK);
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  // The Cyrillic text goes through Utf8ToAnsi, so the comparison below uses the same bytes the
  // exception carries.
  std::string message = Utf8ToAnsi("Файл не найден");
  button->OnClick = [&](TObject*) { throw EFOpenError(message); };
  // The click comes from Qt: the exception must not cross into Qt but reach the box.
  static_cast<QPushButton*>(button->Widget())->click();
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Asked()[0].Caption, "Quillomark");
  // The box text is the exception message with a period appended; the caption is the application
  // title.
  EXPECT_EQ(script.Asked()[0].Text, message + ".");
  EXPECT_EQ(script.Asked()[0].Flags & MB_ICONSTOP, MB_ICONSTOP);

  // The silent abort shows nothing; OnException replaces the box.
  button->OnClick = [](TObject*) { Abort(); };
  // Abort raises the silent exception, so nothing is asked; the count below stays at one.
  static_cast<QPushButton*>(button->Widget())->click();
  std::string handled;
  // With OnException set, the exception goes to this handler instead of the box; it is set back to
  // nullptr after the click.
  Application->OnException = [&](TObject*, const Exception& e) { handled = e.Message; };
  button->OnClick = [](TObject*) { throw EConvertError("bad number"); };
  static_cast<QPushButton*>(button->Widget())->click();
  Application->OnException = nullptr;
  EXPECT_EQ(handled, "bad number");
  EXPECT_EQ(script.Asked().size(), 1u);
  EXPECT_TRUE(script.Unexpected().empty());
}

}  // namespace
