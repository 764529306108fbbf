/*
 * Routes every question to the user through one TDialogService: message dialogs, message boxes,
 * input queries, the file, font, colour, print and page setup dialogs, and the program's own modal
 * forms. Each public entry point fills a TDialogRequest, hands it to DialogService().Ask, and
 * reads Result and any changed values back from the same request. The default service maps each
 * request onto a Qt dialog. SetDialogService swaps in another service through the shared gService
 * pointer, and TScriptedDialogs does this for its lifetime to answer from a queue. The class info
 * blocks register the dialog components' properties with the class system.
 */
#include "platform/gui/forms/dialogs.h"

#include <algorithm>

#include "platform/gui/forms/form.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QPushButton>
#include <filesystem>

#include "platform/code_pages.h"
#include "platform/gui/application.h"
#include "platform/gui/graphics.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/forms/window_walk.h"

QM_CLASS_INFO(TCommonDialog, TComponent, [](TClassBuilder<TCommonDialog>& c) {
  c.Integer("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext);
})

QM_CLASS_INFO(TOpenDialog, TCommonDialog, [](TClassBuilder<TOpenDialog>& c) {
  c.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  c.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  c.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex);
  c.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  c.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  c.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
  c.Set<TOpenOptions>("Options",
                      {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
                       "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
                       "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
                       "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"},
                      &TOpenDialog::Options, &TOpenDialog::SetOptions);
})
QM_CLASS_INFO(TPrintDialog, TCommonDialog, [](TClassBuilder<TPrintDialog>& c) {
  c.Integer("MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage)
      .Integer("MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage)
      .Integer("FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage)
      .Integer("ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage)
      .Boolean("PageNums", &TPrintDialog::PageNums, &TPrintDialog::SetPageNums);
})
QM_CLASS_INFO(TSaveDialog, TOpenDialog, [](TClassBuilder<TSaveDialog>&) {})
QM_CLASS_INFO(TFontDialog, TCommonDialog, [](TClassBuilder<TFontDialog>& c) { c.Object("Font", &TFontDialog::Font); })
QM_CLASS_INFO(TColorDialog, TCommonDialog, [](TClassBuilder<TColorDialog>& c) {
  c.Color("Color", &TColorDialog::Color, &TColorDialog::SetColor);
})

namespace {

// This wording is used in the offscreen error and in the script's records of unexpected questions.
// Color is the only kind not listed, so it falls to the default.
const char* KindName(TDialogKind k) {
  switch (k) {
    case TDialogKind::MessageDlg: return "message dialog";
    case TDialogKind::MessageBox: return "message box";
    case TDialogKind::InputQuery: return "input query";
    case TDialogKind::OpenFile: return "open dialog";
    case TDialogKind::SaveFile: return "save dialog";
    case TDialogKind::Font: return "font dialog";
    case TDialogKind::Form: return "dialog window";
    case TDialogKind::PageSetup: return "page setup dialog";
    case TDialogKind::Print: return "print dialog";
    default: return "colour dialog";
  }
}

// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)".
QString QtFilter(const std::string& filter, int index, QString* selected) {
  // Each shown entry becomes one Qt name filter. With index 2 on "Text|*.txt|All|*.*", *selected
  // becomes "All (*.*)". An index outside 1..count leaves *selected untouched.
  QStringList out;
  for (const std::string& entry : ShownFilterEntries(filter)) out << ToQ(entry);
  if (selected && index >= 1 && index <= out.size()) *selected = out[index - 1];
  return out.join(";;");
}

// The Qt dialogs. Without a screen a question would never be answered: it raises instead.
class TQtDialogService : public TDialogService {
public:
  void Ask(TDialogRequest& r) override {
    // The GUI application must exist before platformName can be queried. On the offscreen platform
    // no dialog is shown, because its modal loop could never be closed.
    EnsureGuiApplication();
    if (QGuiApplication::platformName() == "offscreen")
      throw EInvalidOperation(std::string("A ") + KindName(r.Kind) + " was asked for with no screen to show it: " + r.Text);
    switch (r.Kind) {
      case TDialogKind::MessageDlg: MessageDlg(r); break;
      case TDialogKind::MessageBox: MessageBox(r); break;
      case TDialogKind::InputQuery: {
        bool ok = false;
        QString s = QInputDialog::getText(QApplication::activeWindow(), ToQ(r.Caption), ToQ(r.Text), QLineEdit::Normal, ToQ(r.Value), &ok);
        // Value is replaced only on acceptance, so a cancelled query keeps the proposed text.
        if (ok) r.Value = FromQ(s);
        r.Result = ok;
        break;
      }
      case TDialogKind::OpenFile:
      case TDialogKind::SaveFile: FileDialog(r); break;
      case TDialogKind::Font: {
        bool ok = false;
        // The request's Font is dereferenced, so it must be set for this kind. It supplies the
        // initial choice and is overwritten only when the user accepts.
        QFont f = QFontDialog::getFont(&ok, ToQFont(*r.Font), QApplication::activeWindow());
        if (ok) FromQFont(f, *r.Font);
        r.Result = ok;
        break;
      }
      // The form runs its own modal loop, and its modal result becomes the answer.
      case TDialogKind::Form: r.Result = r.Form->ShowModal(); break;
      case TDialogKind::PageSetup: PageSetupDialog(r); break;
      case TDialogKind::Print: PrintDialog(r); break;
      case TDialogKind::Color: {
        QColor c = QColorDialog::getColor(ToQColor(r.Color), QApplication::activeWindow());
        // QColorDialog returns an invalid colour on cancel. In that case Result is 0 and Color
        // keeps its proposed value.
        if (c.isValid()) r.Color = FromQColor(c);
        r.Result = c.isValid();
        break;
      }
    }
  }

private:
  static QMessageBox::Icon Icon(TMsgDlgType t) {
    switch (t) {
      case mtWarning: return QMessageBox::Warning;
      case mtError: return QMessageBox::Critical;
      case mtInformation: return QMessageBox::Information;
      case mtConfirmation: return QMessageBox::Question;
      // Types without a Qt icon, mtCustom among them, show no icon.
      default: return QMessageBox::NoIcon;
    }
  }

  static void MessageDlg(TDialogRequest& r) {
    QMessageBox box(Icon(r.DlgType), ToQ(r.Caption), ToQText(r.Text), QMessageBox::NoButton, QApplication::activeWindow());
    struct B {
      TMsgDlgButtons bit;
      QMessageBox::StandardButton qt;
      int result;
    };
    // Each row links a button bit, the Qt button shown for it and the modal result it answers.
    // mbHelp answers mrNone.
    const B buttons[] = {{mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo}, {mbOK, QMessageBox::Ok, mrOk},
                         {mbCancel, QMessageBox::Cancel, mrCancel}, {mbAbort, QMessageBox::Abort, mrAbort},
                         {mbRetry, QMessageBox::Retry, mrRetry}, {mbIgnore, QMessageBox::Ignore, mrIgnore},
                         {mbAll, QMessageBox::YesToAll, mrAll}, {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
                         {mbYesToAll, QMessageBox::YesToAll, mrYesToAll}, {mbHelp, QMessageBox::Help, mrNone}};
    // Buttons are added in table order for every bit set in Buttons. Bits that are not in the
    // table add nothing.
    for (const B& b : buttons)
      if (r.Buttons & b.bit) box.addButton(b.qt);
    int answer = box.exec();
    // This fallback applies when the box closes without any offered button matching: mrCancel if
    // Cancel was offered, else mrNone.
    r.Result = (r.Buttons & mbCancel) ? mrCancel : mrNone;
    for (const B& b : buttons)
      if ((r.Buttons & b.bit) && answer == b.qt) r.Result = b.result;
  }

  static void MessageBox(TDialogRequest& r) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Bits 0xF0 pick the icon. The aliases share values (MB_ICONERROR is MB_ICONSTOP), so they
    // show the same icon, and an unknown icon value shows none.
    switch (r.Flags & 0xF0) {
      case MB_ICONSTOP: icon = QMessageBox::Critical; break;
      case MB_ICONQUESTION: icon = QMessageBox::Question; break;
      case MB_ICONWARNING: icon = QMessageBox::Warning; break;
      case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    }
    QMessageBox box(icon, ToQ(r.Caption), ToQText(r.Text), QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    // The low four bits pick the button set. MB_OK or any unknown value shows a single OK button.
    switch (r.Flags & 0xF) {
      case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
      case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
      case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
      default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    // MB_DEFBUTTON3 wins over MB_DEFBUTTON2. For 0x201 (MB_OKCANCEL|MB_DEFBUTTON3), def is 2,
    // which is past the two buttons, so no default button is set.
    size_t def = (r.Flags & MB_DEFBUTTON3) ? 2 : (r.Flags & MB_DEFBUTTON2) ? 1 : 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
      QPushButton* b = box.addButton(buttons[i].first);
      if (i == def) box.setDefaultButton(b);
    }
    if (r.Flags & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    int answer = box.exec();
    // When the box closes without a matching click, a lone OK answers IDOK and any other button
    // set answers IDCANCEL.
    r.Result = buttons.size() == 1 ? IDOK : IDCANCEL;
    for (auto& [qt, id] : buttons)
      if (answer == qt) r.Result = id;
  }

  // A printer for the dialogs: the one named, or a PDF file.
  static void SetUpPrinter(QPrinter& printer, const TPrintValues& v) {
    if (v.Printer.empty()) {
      // An empty printer name routes output to the PDF file named by OutputFile.
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(v.OutputFile));
    } else {
      printer.setPrinterName(QString::fromStdString(v.Printer));
    }
    if (v.PaperWidth > 0 && v.PaperHeight > 0)
      printer.setPageSize(QPageSize(QSizeF(v.PaperWidth / 100.0, v.PaperHeight / 100.0), QPageSize::Millimeter));
    printer.setPageOrientation(v.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }

  // The paper the user chose in a dialog.
  static void TakePaper(const QPrinter& printer, TPrintValues& v) {
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // Rounds to the nearest hundredth of a millimetre: 210.004 mm gives int(21000.4 + 0.5) =
    // 21000.
    v.PaperWidth = int(paper.width() * 100 + 0.5);
    v.PaperHeight = int(paper.height() * 100 + 0.5);
  }

  static void PageSetupDialog(TDialogRequest& r) {
    TPrintValues& v = r.Printing;
    // With psdInches, margins are thousandths of an inch, otherwise hundredths of a millimetre. So
    // 2500 means 2.5 in or 25 mm.
    const bool inches = r.Flags & psdInches;
    const double scale = inches ? 1000 : 100;
    const QPageLayout::Unit unit = inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, v);
    printer.setPageMargins(QMarginsF(v.MarginLeft / scale, v.MarginTop / scale, v.MarginRight / scale,
                                     v.MarginBottom / scale), unit);
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    // Centred across the screen, a third of the free height from the top.
    dialog.adjustSize();
    // Without a primary screen, the dialog keeps Qt's placement.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // For a 1920x1040 area and a 600x400 dialog, this gives (660, 213) relative to the area's
      // corner.
      dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                  area.top() + (area.height() - dialog.height()) / 3);
    }
    r.Result = dialog.exec() == QDialog::Accepted;
    // A rejected dialog leaves every value as it came in.
    if (!r.Result) return;
    // Margins are read back in the unit they were set in, then rounded: 25.4 mm becomes 2540.
    const QMarginsF m = printer.pageLayout().margins(unit);
    v.MarginLeft = int(m.left() * scale + 0.5);
    v.MarginTop = int(m.top() * scale + 0.5);
    v.MarginRight = int(m.right() * scale + 0.5);
    v.MarginBottom = int(m.bottom() * scale + 0.5);
    v.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    TakePaper(printer, v);
  }

  static void PrintDialog(TDialogRequest& r) {
    TPrintValues& v = r.Printing;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, v);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The page range option is offered only when PageNums is set.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, v.PageNums);
    // MaxPage 0 keeps Qt's own page limits.
    if (v.MaxPage > 0) dialog.setMinMax(v.MinPage, v.MaxPage);
    // A preset range is passed only with PageNums and a positive FromPage.
    if (v.PageNums && v.FromPage > 0) printer.setFromTo(v.FromPage, v.ToPage);
    r.Result = dialog.exec() == QDialog::Accepted;
    if (!r.Result) return;
    // PDF output means the user printed to a file. Printer is then emptied and OutputFile set,
    // otherwise the reverse, which keeps the rule that an empty Printer means the PDF file.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    v.Printer = toFile ? std::string() : printer.printerName().toStdString();
    v.OutputFile = toFile ? printer.outputFileName().toStdString() : std::string();
    v.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    TakePaper(printer, v);
    v.PageRange = printer.printRange() == QPrinter::PageRange;
    // The page numbers are copied back even when every page was chosen. PageRange tells which
    // applies.
    v.FromPage = printer.fromPage();
    v.ToPage = printer.toPage();
  }

  static void FileDialog(TDialogRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), ToQ(r.Caption));
    QString selected;
    // The filter is converted first so that FilterIndex can name the entry to preselect. An
    // out-of-range index leaves Qt's own first filter.
    dialog.setNameFilter(QtFilter(r.Filter, r.FilterIndex, &selected));
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    // Request paths are in the program's ANSI code page. Qt gets UTF-8, and the chosen names are
    // converted back below.
    dialog.setDirectory(QString::fromStdString(AnsiToUtf8(r.InitialDir)));
    if (!r.Value.empty()) dialog.selectFile(QString::fromStdString(AnsiToUtf8(r.Value)));
    bool save = r.Kind == TDialogKind::SaveFile;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving always allows a new name. Opening takes several existing files with
    // ofAllowMultiSelect, one existing file with ofFileMustExist, and any name otherwise.
    dialog.setFileMode(save ? QFileDialog::AnyFile
                       : (r.Flags & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                       : (r.Flags & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt confirms overwrites unless told not to, so confirmation is switched off unless
    // ofOverwritePrompt is set.
    if (save && !(r.Flags & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    r.Result = dialog.exec() == QDialog::Accepted;
    if (!r.Result) return;
    r.Files.clear();
    for (const QString& f : dialog.selectedFiles()) r.Files.push_back(Utf8ToAnsi(f.toStdString()));
    // Value holds the first chosen file, or is emptied when none came back.
    r.Value = r.Files.empty() ? std::string() : r.Files.front();
    QStringList filters = dialog.nameFilters();
    // FilterIndex is answered 1-based. If the chosen filter is not found, the proposed index
    // stays.
    int index = int(filters.indexOf(dialog.selectedNameFilter()));
    if (index >= 0) r.FilterIndex = index + 1;
  }
};

// The installed service, shared by DialogService and SetDialogService. Null means the Qt dialogs.
TDialogService* gService = nullptr;

}  // namespace

std::vector<std::string> ShownFilterEntries(const std::string& filter) {
  // Parts are taken in name/pattern pairs, and a trailing name without patterns is dropped.
  const std::vector<std::string> parts = SplitAt(filter, '|');
  std::vector<std::string> entries;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string name = parts[i];
    const std::string shown = " (" + parts[i + 1] + ")";
    // The suffix test uses the raw patterns, semicolons included. For "Text
    // (*.txt;*.md)|*.txt;*.md", the name is cut to "Text" and the entry becomes "Text (*.txt
    // *.md)".
    if (name.size() >= shown.size() && name.compare(name.size() - shown.size(), shown.size(), shown) == 0)
      name.resize(name.size() - shown.size());
    std::string patterns = parts[i + 1];
    std::replace(patterns.begin(), patterns.end(), ';', ' ');  // the dialog wants spaces between patterns
    entries.push_back(name + " (" + patterns + ")");
  }
  return entries;
}

TDialogService& DialogService() {
  // The Qt service is a function-local static, made on first use. An installed service takes its
  // place while gService is set.
  static TQtDialogService qt;
  return gService ? *gService : qt;
}

TDialogService* SetDialogService(TDialogService* service) {
  // Returning the previous service lets the caller restore it. Restoring in reverse order of
  // installation brings back each earlier service in turn.
  TDialogService* previous = gService;
  gService = service;
  return previous;
}

// --- TScriptedDialogs ---

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogService(this)) {}

// This puts back the service that was installed before this script, possibly nullptr, which means
// the Qt dialogs.
TScriptedDialogs::~TScriptedDialogs() { SetDialogService(previous_); }

TScriptedDialogs& TScriptedDialogs::Answer(TDialogKind kind, int result, std::function<void(TDialogRequest&)> fill) {
  // Answers are consumed first in, first out, and returning *this lets the calls chain.
  answers_.push_back({kind, result, std::move(fill)});
  return *this;
}

void TScriptedDialogs::Ask(TDialogRequest& request) {
  // An answer may show a window that asks again: the entry is found by its place, not as the last.
  const size_t at = asked_.size();
  // The request is recorded before answering, so even an unexpected question appears in Asked. Its
  // entry is replaced with the answered request afterwards.
  asked_.push_back(request);
  // A form is described through WindowDescription, and any other kind by its quoted text.
  const std::string what = std::string(KindName(request.Kind)) + " " +
                           (request.Form ? WindowDescription(*request.Form) : "\"" + request.Text + "\"");
  // The fallback takes over only once the queue is empty, so queued answers are always used first.
  if (answers_.empty() && rest_) {
    rest_(request);
    asked_[at] = request;
    return;
  }
  if (answers_.empty()) {
    unexpected_.push_back(what);
    throw EUnexpectedDialog("Unexpected " + what);
  }
  Entry entry = std::move(answers_.front());
  answers_.pop_front();
  // A mismatched kind still consumes its answer, so the next question meets the following entry.
  if (entry.Kind != request.Kind) {
    unexpected_.push_back(what + " where a " + KindName(entry.Kind) + " was expected");
    throw EUnexpectedDialog("Unexpected " + what);
  }
  request.Result = entry.Result;
  // Result is set before Fill runs, so Fill can override it as well as set values.
  if (entry.Fill) entry.Fill(request);
  asked_[at] = request;
}

int ShowModalDialog(TCustomForm& form) {
  TDialogRequest r;
  r.Kind = TDialogKind::Form;
  r.Caption = form.Caption();
  // The caption doubles as Text, so the offscreen error names the window.
  r.Text = form.Caption();
  r.Form = &form;
  DialogService().Ask(r);
  return r.Result;
}

// --- message boxes ---

namespace {
std::function<std::string(TMsgDlgType)>& MessageDlgCaption() {
  // The caption provider installed by SetMessageDlgCaptions. It is empty until then.
  static std::function<std::string(TMsgDlgType)> caption;
  return caption;
}
}  // namespace

void SetMessageDlgCaptions(std::function<std::string(TMsgDlgType type)> caption) {
  MessageDlgCaption() = std::move(caption);
}

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  // The array is indexed by TMsgDlgType in declaration order. The final empty entry stands at
  // mtCustom, which uses the application title instead.
  static const char* const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
  TDialogRequest r;
  r.Kind = TDialogKind::MessageDlg;
  // mtCustom never consults the provider. An empty answer from the provider falls back to the
  // English caption.
  if (type != mtCustom && MessageDlgCaption()) r.Caption = MessageDlgCaption()(type);
  if (r.Caption.empty()) r.Caption = type == mtCustom ? Application->Title() : captions[type];
  r.Text = msg;
  r.DlgType = type;
  r.Buttons = buttons;
  r.HelpContext = helpContext;
  DialogService().Ask(r);
  return r.Result;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TDialogRequest r;
  r.Kind = TDialogKind::MessageBox;
  r.Caption = caption;
  r.Text = text;
  r.Flags = flags;
  DialogService().Ask(r);
  return r.Result;
}

// mtCustom gives the box the application title as its caption.
void ShowMessage(const std::string& msg) { MessageDlg(msg, mtCustom, mbOK); }

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TDialogRequest r;
  r.Kind = TDialogKind::InputQuery;
  r.Caption = caption;
  r.Text = prompt;
  r.Value = value;
  DialogService().Ask(r);
  // value is left alone when the user cancels.
  if (r.Result) value = r.Value;
  return r.Result != 0;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue) {
  std::string value = defaultValue;
  // Cancelling returns defaultValue.
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

// --- file dialogs ---

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), files_(std::make_unique<TStringList>()) {}
TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() { return DoExecute(TDialogKind::OpenFile); }

bool TOpenDialog::DoExecute(TDialogKind kind) {
  TDialogRequest r;
  r.Kind = kind;
  r.Caption = title_;
  r.Filter = filter_;
  r.FilterIndex = filterIndex_;
  r.InitialDir = initialDir_;
  r.DefaultExt = defaultExt_;
  r.Flags = options_;
  r.Value = fileName_;
  r.HelpContext = HelpContext();
  DialogService().Ask(r);
  if (!r.Result) return false;
  // A service that answers only Value still yields one entry in Files.
  if (r.Files.empty()) r.Files.push_back(r.Value);
  files_->Clear();
  for (std::string& f : r.Files) {
    // A name typed without an extension gets the default one.
    if (!defaultExt_.empty() && std::filesystem::path(f).extension().empty()) {
      std::string ext = defaultExt_[0] == '.' ? defaultExt_.substr(1) : defaultExt_;
      f += "." + ext;
    }
    files_->Add(f);
  }
  // FileName takes the first file after its extension is added.
  fileName_ = r.Files.front();
  filterIndex_ = r.FilterIndex;
  return true;
}

bool TSaveDialog::Execute() { return DoExecute(TDialogKind::SaveFile); }

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), font_(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  TDialogRequest r;
  r.Kind = TDialogKind::Font;
  // The service changes this font in place when the user accepts, and Execute only reports whether
  // that happened.
  r.Font = font_.get();
  r.HelpContext = HelpContext();
  DialogService().Ask(r);
  return r.Result != 0;
}

bool TColorDialog::Execute() {
  TDialogRequest r;
  r.Kind = TDialogKind::Color;
  r.Color = color_;
  r.HelpContext = HelpContext();
  DialogService().Ask(r);
  // A cancelled dialog keeps the old colour.
  if (r.Result) color_ = r.Color;
  return r.Result != 0;
}

bool TPrintDialog::Execute() {
  TDialogRequest r;
  r.Kind = TDialogKind::Print;
  // Both Caption and Text are "Print", so the offscreen error names the dialog.
  r.Caption = r.Text = "Print";
  r.HelpContext = HelpContext();
  // The whole value set travels in and is copied back only on acceptance, so cancelling leaves
  // every property as it was.
  r.Printing = values_;
  DialogService().Ask(r);
  if (r.Result) values_ = r.Printing;
  return r.Result != 0;
}
