// The main window's printing: page setup, print preview and printing of the editor's text.
#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/scope_exit.h"
#include "shell/preferences/lang_messages.h"
#include "shell/main_window/main_form.h"
#include "shell/operations/progress.h"
#include "shell/dialogs/rich_preview_form.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_printer.h"

void TMainForm::BindPrint() {
  Handler("PageSetup1Click", &TMainForm::PageSetup1Click);
  Handler("PrintPreview1Click", &TMainForm::PrintPreview1Click);
  Handler("FilePrintItemClick", &TMainForm::FilePrintItemClick);
  Field("RichPrinter", RichPrinter);
  Field("PrintDialog1", PrintDialog1);
}

void TMainForm::PageSetup1Click(TObject*) { RichPrinter->PageSetupDialog(); }

void TMainForm::RunPrinting(const std::function<void()>& job) {
  if (busy_) return;
  // Printing is a long operation like the others: progress, Stop and Esc, the text untouchable.
  SetBusy(true);
  ProgressStart(GetLangMessage("StatPrint"));
  RichPrinter->OnProgress = [](TObject*, int percent) { return ProgressSetPercent(percent); };
  const ScopeExit end([this] {
    RichPrinter->OnProgress = nullptr;
    ProgressEnd();
    SetBusy(false);
  });
  try {
    job();
  } catch (const EAbort&) {
    // Stopped by the user: nothing to say.
  }
}

void TMainForm::PrintPreview1Click(TObject*) {
  RichPrinter->SetTitle(Caption());
  RichPrinter->CreatePreview = [this](double aspect) -> TRichPreviewSink* {
    // One preview at a time: a new one replaces the one open.
    delete RichPreviewForm;
    RichPreviewForm = new TRichPreviewForm(Application);
    RichPreviewForm->Printer = RichPrinter;
    RichPreviewForm->SetAspect(aspect);
    RichPreviewForm->Show();
    return RichPreviewForm;
  };
  RunPrinting([this] { RichPrinter->PrintPreview(*Editor); });
}

void TMainForm::FilePrintItemClick(TObject*) {
  RichPrinter->SetTitle(Caption());
  TPrinterDevice& printer = RichPrinter->Printer();
  PrintDialog1->SetPrinter(printer.PrinterName());
  PrintDialog1->SetOutputFile(printer.PdfFile());
  PrintDialog1->SetPaper(printer.PaperWidth(), printer.PaperHeight());
  if (!PrintDialog1->Execute()) return;
  printer.Select(PrintDialog1->Printer(), PrintDialog1->OutputFile());
  RichPrinter->SetPaper(PrintDialog1->PaperWidth(), PrintDialog1->PaperHeight());
  RunPrinting([this] { RichPrinter->PrintRichEdit(*Editor, 1); });
  // The editor took no keys while the job ran: they go back to it, as after an operation.
  if (Editor->Visible() && Editor->CanFocus()) Editor->SetFocus();
}
