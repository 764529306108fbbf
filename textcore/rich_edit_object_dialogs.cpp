/*
 * Runs three dialogs for objects in a rich edit. Paste Special lists the given clipboard formats
 * and describes what the chosen one inserts. Insert Object picks a file and closes only when that
 * file exists. Object Properties shows an object's type, size, location and link source. Each
 * constructor binds its handlers and fields by name before ReadForm loads the form, and then fills
 * in the controls.
 */
#include "textcore/rich_edit_object_dialogs.h"

#include <algorithm>
#include <filesystem>

#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/graphics.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/interface_hooks.h"

QM_CLASS_INFO(TPasteSpecialForm, TForm, [](TClassBuilder<TPasteSpecialForm>&) {})
QM_CLASS_INFO(TInsertObjectForm, TForm, [](TClassBuilder<TInsertObjectForm>&) {})
QM_CLASS_INFO(TObjectPropsForm, TForm, [](TClassBuilder<TObjectPropsForm>&) {})

namespace {

// A file chosen in the open dialog; empty when cancelled.
std::string ChooseFile(const std::string& title) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(title);
  // The filter text comes from InterfaceMessage; its fallback lists all files.
  dialog.SetFilter(InterfaceMessage("InsFileFilter", "All files (*.*)|*.*"));
  // A cancelled dialog gives an empty string, which the callers take as no choice.
  return dialog.Execute() ? dialog.FileName() : std::string();
}

std::string Trimmed(const std::string& text) {
  // Only spaces and tabs are trimmed: "  a b\t" becomes "a b", and an all-blank text becomes
  // empty.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string SizeInBytes(int64_t bytes) {
  // The count is passed along with its text so that the message can take its singular or plural
  // form.
  return InterfaceCountMessage("ObjSizeBytes", "%s byte|%s bytes", bytes, {std::to_string(bytes)});
}

}  // namespace

std::string ObjectLocation(const std::string& title, const std::string& applicationTitle) {
  // A title that is blank after trimming gives the application title alone. Otherwise the
  // untrimmed title is kept, as in "Report - Editor".
  return Trimmed(title).empty() ? applicationTitle : title + " - " + applicationTitle;
}

// --- Paste Special -------------------------------------------------------------------------------

TPasteSpecialForm::TPasteSpecialForm(TComponent* owner, const std::vector<TPasteFormat>& formats)
    : TForm(owner), formats_(formats) {
  // Handlers and fields are registered before ReadForm so that the loaded form can bind them by
  // name.
  Handler("FormatListClick", &TPasteSpecialForm::FormatListClick);
  Field("FormatList", FormatList);
  Field("IconCheck", IconCheck);
  Field("ResultLabel", ResultLabel);
  ReadForm();
  // The list is filled in the order of formats_, so a list index is also an index into formats_.
  for (TPasteFormat format : formats_) FormatList->Items()->Add(FormatName(format));
  FormatList->SetItemIndex(0);
  // Calling the click handler once sets the icon box and the result text for the first format.
  // With no formats, the handler's range check leaves both as loaded.
  FormatListClick(nullptr);
}

std::string TPasteSpecialForm::FormatName(TPasteFormat format) {
  switch (format) {
    case TPasteFormat::Embedded: return InterfaceMessage("ObjFormatEmbedded", "File (embedded object)");
    case TPasteFormat::Link: return InterfaceMessage("ObjFormatLink", "Link to File");
    case TPasteFormat::Rtf: return InterfaceMessage("ObjFormatRtf", "Rich Text Format");
    case TPasteFormat::RtfNoObjects: return InterfaceMessage("ObjFormatRtfNoObjects", "Rich Text Format Without Objects");
    case TPasteFormat::Text: return InterfaceMessage("ObjFormatText", "Unformatted text");
    case TPasteFormat::Picture: return InterfaceMessage("ObjFormatPicture", "Picture");
  }
  // A value outside the listed formats gives an empty name.
  return {};
}

std::string TPasteSpecialForm::FormatResult(TPasteFormat format) {
  switch (format) {
    case TPasteFormat::Embedded: return InterfaceMessage("ObjResultEmbedded", "a copy of the file, kept inside the document");
    case TPasteFormat::Link: return InterfaceMessage("ObjResultLink", "a link to the file");
    case TPasteFormat::Rtf: return InterfaceMessage("ObjResultRtf", "text with its formatting and objects");
    case TPasteFormat::RtfNoObjects: return InterfaceMessage("ObjResultRtfNoObjects", "text with its formatting, without objects");
    case TPasteFormat::Text: return InterfaceMessage("ObjResultText", "text without any formatting");
    case TPasteFormat::Picture: return InterfaceMessage("ObjResultPicture", "a picture");
  }
  // A value outside the listed formats gives an empty description.
  return {};
}

void TPasteSpecialForm::FormatListClick(TObject*) {
  const int index = FormatList->ItemIndex();
  // No selection, or an index past formats_, leaves the controls unchanged.
  if (index < 0 || index >= int(formats_.size())) return;
  const TPasteFormat format = formats_[size_t(index)];
  // The icon option applies only to files, embedded or linked; for every other format the box is
  // disabled and cleared.
  const bool file = format == TPasteFormat::Embedded || format == TPasteFormat::Link;
  IconCheck->SetEnabled(file);
  if (!file) IconCheck->SetChecked(false);
  ResultLabel->SetCaption(InterfaceMessage("ObjPasteResult", "Inserts the contents of the clipboard as %s.", {FormatResult(format)}));
}

// --- Insert Object -------------------------------------------------------------------------------

TInsertObjectForm::TInsertObjectForm(TComponent* owner) : TForm(owner) {
  Handler("BrowseButtonClick", &TInsertObjectForm::BrowseButtonClick);
  Handler("OkButtonClick", &TInsertObjectForm::OkButtonClick);
  Field("EmbedRadio", EmbedRadio);
  Field("LinkRadio", LinkRadio);
  Field("FileEdit", FileEdit);
  Field("IconCheck", IconCheck);
  ReadForm();
}

void TInsertObjectForm::BrowseButtonClick(TObject*) {
  const std::string name = ChooseFile(InterfaceMessage("ObjBrowse", "Browse"));
  // Cancelling leaves the typed name untouched.
  if (!name.empty()) FileEdit->SetText(name);
}

void TInsertObjectForm::OkButtonClick(TObject*) {
  // When the named file is missing, an error is shown and the dialog stays open; only an existing
  // file sets mrOk.
  if (!FileExists(FileEdit->Text())) {
    MessageBox(InterfaceMessage("ObjFileNotFound", "The file \"%s\" cannot be found.", {FileEdit->Text()}), Caption(),
               MB_OK | MB_ICONERROR);
    return;
  }
  SetModalResult(mrOk);
}

// --- Object Properties ---------------------------------------------------------------------------

TObjectPropsForm::TObjectPropsForm(TComponent* owner, const TRichObject& object, const std::string& location)
    : TForm(owner) {
  Handler("ChangeSourceButtonClick", &TObjectPropsForm::ChangeSourceButtonClick);
  Handler("BreakLinkButtonClick", &TObjectPropsForm::BreakLinkButtonClick);
  Field("TypeValue", TypeValue);
  Field("SizeValue", SizeValue);
  Field("LocationValue", LocationValue);
  Field("SourceValue", SourceValue);
  Field("IconCheck", IconCheck);
  Field("ChangeSourceButton", ChangeSourceButton);
  Field("BreakLinkButton", BreakLinkButton);
  ReadForm();
  const bool link = object.Kind == TRichObjectKind::Link;
  SetCaption(InterfaceMessage("ObjPropsCaption", "%s Properties", {TypeName(object)}));
  TypeValue->SetCaption(TypeName(object));
  std::string size;
  if (object.Kind == TRichObjectKind::Picture) {
    // Pictures report their stored byte count together with their pixel size.
    const size_t bytes = object.Picture.Bytes.size();
    size = InterfaceCountMessage("ObjSizePicture", "%s byte, %s x %s pixels|%s bytes, %s x %s pixels", int64_t(bytes),
                                 {std::to_string(bytes), std::to_string(object.Picture.PictureWidth),
                                  std::to_string(object.Picture.PictureHeight)});
  } else if (link) {
    std::error_code error;
    // For links, ObjectData holds a UTF-8 path. The file's size is read through an error code
    // rather than an exception, and a failure shows as unknown.
    const auto bytes = std::filesystem::file_size(std::filesystem::u8path(object.ObjectData), error);
    size = error ? InterfaceMessage("ObjSizeUnknown", "unknown (the file cannot be found)")
                 : SizeInBytes(int64_t(bytes));
  } else {
    // Other objects report the length of their stored data.
    size = SizeInBytes(int64_t(object.ObjectData.size()));
  }
  SizeValue->SetCaption(size);
  LocationValue->SetCaption(location);
  // Only links show a source, converted from UTF-8 for display.
  SourceValue->SetCaption(link ? Utf8ToAnsi(object.ObjectData) : std::string());
  // The icon box only reports state: it is checked for non-picture objects without a picture, and
  // it is disabled.
  IconCheck->SetChecked(object.Kind != TRichObjectKind::Picture && !object.HasPicture);
  IconCheck->SetEnabled(false);
  // Changing the source is offered for links only.
  ChangeSourceButton->SetEnabled(link);
  // Values are placed only after every caption is set.
  PlaceValues();
}

void TObjectPropsForm::PlaceValues() {
  // The values start past the widest label of the interface language, a gap after it.
  constexpr int kGap = 8;
  // labels holds the rightmost label edge found; names that are missing or are not a TLabel are
  // skipped.
  int labels = 0;
  for (const char* name : {"TypeLabel", "SizeLabel", "LocationLabel", "SourceLabel"})
    if (auto* label = dynamic_cast<TLabel*>(FindComponent(name))) {
      // Measured in the label's font: a label takes the size of its text only once it shows.
      TCanvas* canvas = label->Canvas();
      canvas->Font()->Assign(*label->Font());
      // Whichever is wider, the label's own width or its measured caption, is the one that counts.
      labels = std::max(labels, label->Left() + std::max(label->Width(), canvas->TextWidth(label->Caption())));
    }
  for (TLabel* value : {TypeValue, SizeValue, LocationValue, SourceValue}) {
    const int right = value->Left() + value->Width();
    // Each value keeps its right edge and moves its left edge past the labels, unless it already
    // starts further right. With labels ending at 90, a value spanning 80 to 300 moves to 98 with
    // a width of 202.
    const int left = std::max(value->Left(), labels + kGap);
    value->SetBounds(left, value->Top(), std::max(0, right - left), value->Height());
  }
}

std::string TObjectPropsForm::TypeName(const TRichObject& object) {
  // A file packed into the document is of the class "Package", which the user reads in the
  // interface language; other classes are the names their programs gave them.
  const std::string className = object.ClassName == "Package" ? InterfaceMessage("ObjTypePackage", "Package") : object.ClassName;
  switch (object.Kind) {
    case TRichObjectKind::Picture: {
      static const char* const formats[] = {"PNG", "JPEG", "EMF", "WMF", "DIB", "Bitmap"};
      // The picture's format indexes the six names in enum order.
      return InterfaceMessage("ObjTypePicture", "Picture (%s)", {formats[int(object.Picture.Format)]});
    }
    // Links leave the switch and are named as linked objects below.
    case TRichObjectKind::Link: break;
    case TRichObjectKind::Embedded:
    case TRichObjectKind::Kept:
      // Embedded and kept objects show their class name, or a generic name when that is empty.
      return className.empty() ? InterfaceMessage("ObjTypeObject", "Object") : className;
  }
  return InterfaceMessage("ObjTypeLinked", "Linked %s", {className.empty() ? InterfaceMessage("ObjTypeObject", "Object") : className});
}

void TObjectPropsForm::ChangeSourceButtonClick(TObject*) {
  const std::string name = ChooseFile(InterfaceMessage("ObjChangeSource", "Change Source"));
  if (name.empty()) return;
  // A chosen file that no longer exists is rejected, and the current source is kept.
  if (!FileExists(name)) {
    MessageBox(InterfaceMessage("ObjLinkInvalid", "Cannot link to an invalid source."),
               InterfaceMessage("ObjLinkCaption", "Link Properties"), MB_OK | MB_ICONERROR);
    return;
  }
  // The new source is kept in newSource_ and shown at once.
  newSource_ = name;
  SourceValue->SetCaption(name);
}

void TObjectPropsForm::BreakLinkButtonClick(TObject*) {
  // Only a message is shown; the object is left unchanged.
  MessageBox(InterfaceMessage("ObjBreakLink", "Break link operation is not supported."),
             InterfaceMessage("ObjLinkCaption", "Link Properties"), MB_OK | MB_ICONERROR);
}
