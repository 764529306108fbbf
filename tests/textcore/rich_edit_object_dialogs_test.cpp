// The object dialogs of TRichEditW driven through the scripted dialog service, the pastes of
// pictures and the AllowObjects switch.
#include "textcore/rich_edit_object_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/rtf_writer.h"
#include "platform/streams.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_lines.h"

namespace {

// A 3 by 2 red picture; its width of 3 is checked after the picture paste.
QImage Dot() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

// RTF of "a", a picture and "b".
std::string RtfWithPicture() {
  // A separate editor pastes Dot() as a picture between "a" and "b", and its document is written
  // out, so the RTF holds a real picture object. This replaces the clipboard's contents.
  TRichEditW source(nullptr);
  auto* data = new QMimeData;
  data->setImageData(Dot());
  QApplication::clipboard()->setMimeData(data);
  source.SetTextW(u"ab");
  source.SetSelStart(1);
  source.Control().PasteAs(TPasteFormat::Picture, false);
  return WriteRtf(source.Control().Document(false));
}

class ObjectDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    edit = std::make_unique<TRichEditW>(nullptr);
    // The folder name joins the process id and the test's name, so neither separate test programs
    // nor tests of this fixture share files; TearDown removes the folder with everything in it.
    dir = std::filesystem::temp_directory_path() /
          ("object_dialogs_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // Emptying the clipboard keeps one test's data from being offered in the next.
    QApplication::clipboard()->clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes `bytes` to a file in the test's folder and returns the file's full path for the
  // dialogs.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Answers the next dialog window with `result` after `fill` has worked its controls.
  template <class Form>
  void AnswerForm(int result, std::function<void(Form&)> fill) {
    // Queues the answer on the scripted service. When the next form dialog comes up, the callback
    // casts it to Form, fails the test if the form has another type, and lets `fill` work the
    // controls before the result is returned.
    dialogs.Answer(TDialogKind::Form, result, [fill](TDialogRequest& r) {
      auto* form = dynamic_cast<Form*>(r.Form);
      ASSERT_NE(form, nullptr);
      fill(*form);
    });
  }
  // Asked() lists the dialogs that were shown and Pending() the answers still queued; the tests
  // read both after each dialog call.
  TScriptedDialogs dialogs;
  std::unique_ptr<TRichEditW> edit;
  std::filesystem::path dir;
};

TEST_F(ObjectDialogsTest, PasteSpecialOffersTheClipboardsFormatsAndPastesTheChosenOne) {
  // Nothing on the clipboard: no dialog.
  EXPECT_FALSE(edit->PasteSpecialDialog());
  EXPECT_TRUE(dialogs.Asked().empty());
  // Plain text alone is offered too.
  QApplication::clipboard()->setText("простой текст");
  std::vector<std::string> offered;
  // The answer only collects the offered names and leaves the selection as it is, so the single
  // entry is pasted.
  AnswerForm<TPasteSpecialForm>(mrOk, [&](TPasteSpecialForm& f) {
    for (int i = 0; i < f.FormatList->Items()->Count(); ++i) offered.push_back((*f.FormatList->Items())[i]);
  });
  EXPECT_TRUE(edit->PasteSpecialDialog());
  EXPECT_EQ(offered, std::vector<std::string>{"Unformatted text"});
  EXPECT_EQ(edit->GetTextW(), u"простой текст");
  // RTF with a picture: pasted without its objects when that is chosen.
  const std::string rtf = RtfWithPicture();
  auto* data = new QMimeData;
  // RTF together with plain text gives three entries. Index 1 is RTF without objects, so only "ab"
  // comes in, with no object character.
  data->setData("text/rtf", QByteArray(rtf.data(), qsizetype(rtf.size())));
  data->setText("a b");
  QApplication::clipboard()->setMimeData(data);
  edit->SetTextW(u"");
  offered.clear();
  AnswerForm<TPasteSpecialForm>(mrOk, [&](TPasteSpecialForm& f) {
    for (int i = 0; i < f.FormatList->Items()->Count(); ++i) offered.push_back((*f.FormatList->Items())[i]);
    f.FormatList->SetItemIndex(1);
  });
  EXPECT_TRUE(edit->PasteSpecialDialog());
  EXPECT_EQ(offered, (std::vector<std::string>{"Rich Text Format", "Rich Text Format Without Objects", "Unformatted text"}));
  EXPECT_EQ(edit->GetTextW(), u"ab");
  // ... and with them as Rich Text Format; a cancelled dialog pastes nothing.
  edit->SetTextW(u"");
  AnswerForm<TPasteSpecialForm>(mrOk, [](TPasteSpecialForm& f) { f.FormatList->SetItemIndex(0); });
  EXPECT_TRUE(edit->PasteSpecialDialog());
  // U+FFFC marks the picture object that the full RTF brings in between "a" and "b".
  EXPECT_EQ(edit->GetTextW(), u"a\uFFFCb");
  AnswerForm<TPasteSpecialForm>(mrCancel, [](TPasteSpecialForm&) {});
  EXPECT_FALSE(edit->PasteSpecialDialog());
  EXPECT_EQ(edit->GetTextW(), u"a\uFFFCb");
  // A file on the clipboard can be embedded or linked.
  auto* files = new QMimeData;
  // A file URL offers "Link to File" as the second entry; choosing it adds one object of Link
  // kind.
  files->setUrls({QUrl::fromLocalFile(QString::fromStdString(File("note.bin", "data")))});
  QApplication::clipboard()->setMimeData(files);
  edit->SetTextW(u"");
  AnswerForm<TPasteSpecialForm>(mrOk, [](TPasteSpecialForm& f) {
    EXPECT_EQ((*f.FormatList->Items())[1], "Link to File");
    f.FormatList->SetItemIndex(1);
  });
  EXPECT_TRUE(edit->PasteSpecialDialog());
  ASSERT_EQ(edit->Control().ObjectCount(), 1);
  EXPECT_EQ(edit->Control().Object(0).Kind, TRichObjectKind::Link);
  // Zero pending answers shows that every queued answer was used.
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(ObjectDialogsTest, PastingAPictureAndTheAllowObjectsSwitch) {
  auto* data = new QMimeData;
  data->setImageData(Dot());
  QApplication::clipboard()->setMimeData(data);
  edit->SetTextW(u"ab");
  edit->SetSelStart(1);
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->GetTextW(), u"a\uFFFCb");
  EXPECT_EQ(edit->Control().Object(0).Picture.PictureWidth, 3);
  // Without objects neither a paste nor a load brings one in.
  edit->SetAllowObjects(false);
  edit->SetTextW(u"ab");
  edit->SetSelStart(1);
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->GetTextW(), u"ab");
  EXPECT_FALSE(edit->CanPasteObject());
  TStringStream rtf(RtfWithPicture());
  edit->Lines()->LoadFromStream(rtf);
  EXPECT_EQ(edit->GetTextW(), u"ab");
  EXPECT_EQ(edit->Control().ObjectCount(), 0);
}

TEST_F(ObjectDialogsTest, InsertObjectEmbedsOrLinksTheChosenFile) {
  const std::string file = File("report.dat", "12345");
  // With the link radio checked, the object's data is the file's path. The next run leaves the
  // default choice and embeds the file's bytes, "12345".
  AnswerForm<TInsertObjectForm>(mrOk, [&](TInsertObjectForm& f) {
    f.FileEdit->SetText(file);
    f.LinkRadio->SetChecked(true);
  });
  EXPECT_TRUE(edit->InsertObjectDialog());
  ASSERT_EQ(edit->Control().ObjectCount(), 1);
  EXPECT_EQ(edit->Control().Object(0).Kind, TRichObjectKind::Link);
  EXPECT_EQ(edit->Control().Object(0).ObjectData, file);
  AnswerForm<TInsertObjectForm>(mrOk, [&](TInsertObjectForm& f) { f.FileEdit->SetText(file); });
  EXPECT_TRUE(edit->InsertObjectDialog());
  ASSERT_EQ(edit->Control().ObjectCount(), 2);
  EXPECT_EQ(edit->Control().Object(1).ObjectData, "12345");
  // OK with a name of no file says so and keeps the dialog open; Browse fills the name in.
  AnswerForm<TInsertObjectForm>(mrCancel, [&](TInsertObjectForm& f) {
    f.FileEdit->SetText(file + ".missing");
    static_cast<TButton*>(f.FindComponent("OkButton"))->Click();
    EXPECT_EQ(f.ModalResult(), 0);
    static_cast<TButton*>(f.FindComponent("BrowseButton"))->Click();
    EXPECT_EQ(f.FileEdit->Text(), file);
  });
  // These answer the message box raised by the OK click and the open-file dialog raised by Browse
  // inside the form above.
  dialogs.Answer(TDialogKind::MessageBox, IDOK);
  dialogs.Answer(TDialogKind::OpenFile, 1, [&](TDialogRequest& r) { r.Value = file; });
  EXPECT_FALSE(edit->InsertObjectDialog());
  EXPECT_EQ(edit->Control().ObjectCount(), 2);
  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(ObjectDialogsTest, ObjectPropertiesShowTheObjectAndChangeALinksSource) {
  const std::string first = File("first.txt", "one"), second = File("second.txt", "second");
  edit->SetTextW(u"x ");
  edit->SetSelStart(2);
  // Puts one linked object at position 2, after "x ".
  edit->CreateLinkToFile(first, true);
  // Text, or nothing, selected: no dialog.
  edit->SelectAll();
  EXPECT_FALSE(edit->ObjectPropertiesDialog());
  edit->SetSelStart(0);
  EXPECT_FALSE(edit->ObjectPropertiesDialog());
  EXPECT_TRUE(dialogs.Asked().empty());

  // These titles produce the location caption "Doc - Quillomark", which ObjectLocation joins.
  Application->SetTitle("Quillomark");
  edit->SetTitle("Doc");
  edit->SetSelStart(2);
  edit->SetSelLength(1);
  // Break Link is clicked although it is disabled, then Change Source is clicked twice. Each click
  // raises dialogs that the queue below answers in order.
  AnswerForm<TObjectPropsForm>(mrOk, [&](TObjectPropsForm& f) {
    EXPECT_EQ(f.Caption(), "Linked Package Properties");
    EXPECT_EQ(f.SizeValue->Caption(), "3 bytes");
    EXPECT_EQ(f.LocationValue->Caption(), "Doc - Quillomark");
    EXPECT_EQ(f.SourceValue->Caption(), first);
    EXPECT_TRUE(f.ChangeSourceButton->Enabled());
    EXPECT_FALSE(f.BreakLinkButton->Enabled());
    f.BreakLinkButton->Click();
    f.ChangeSourceButton->Click();  // a file that is not there
    f.ChangeSourceButton->Click();  // the second file
  });
  // Asked() ends up holding the form, the break-link message, the open-file dialog that picks the
  // missing ".gone" file, the invalid-source message, and the second open-file dialog. That order
  // is why entries 1 and 3 are the messages.
  dialogs.Answer(TDialogKind::MessageBox, IDOK);
  dialogs.Answer(TDialogKind::OpenFile, 1, [&](TDialogRequest& r) { r.Value = first + ".gone"; });
  dialogs.Answer(TDialogKind::MessageBox, IDOK);
  dialogs.Answer(TDialogKind::OpenFile, 1, [&](TDialogRequest& r) { r.Value = second; });
  EXPECT_TRUE(edit->ObjectPropertiesDialog());
  ASSERT_EQ(dialogs.Asked().size(), 5u);
  EXPECT_EQ(dialogs.Asked()[1].Text, "Break link operation is not supported.");
  EXPECT_EQ(dialogs.Asked()[1].Caption, "Link Properties");
  EXPECT_EQ(dialogs.Asked()[3].Text, "Cannot link to an invalid source.");
  EXPECT_EQ(dialogs.Asked()[3].Caption, "Link Properties");
  // After the source change there is still one object, now holding the second file's path, and the
  // selection still covers it at 2 with length 1.
  ASSERT_EQ(edit->Control().ObjectCount(), 1);
  EXPECT_EQ(edit->Control().Object(0).ObjectData, second);
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 1);
}

TEST(ObjectLocationTest, TitleAndApplicationTitle) {
  EXPECT_EQ(ObjectLocation("Doc", "Quillomark"), "Doc - Quillomark");
  // A title that is empty or only spaces leaves just the application's title, without the " - "
  // joiner.
  EXPECT_EQ(ObjectLocation("  ", "Quillomark"), "Quillomark");
  EXPECT_EQ(ObjectLocation("", "Quillomark"), "Quillomark");
}

}  // namespace
