#include "shell/startup/hand_off_window.h"

#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/read_watch.h"
#include "platform/gui/timer.h"
#include "platform/scope_exit.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/open_save.h"
#include "shell/startup/program_start.h"
#include "shell/startup/single_instance.h"
#include "textcore/win_registry.h"

QM_CLASS_INFO(THandOffWindow, TComponent, [](TClassBuilder<THandOffWindow>&) {})

namespace {

// How often a request that had to wait is tried again.
constexpr unsigned kRetryInterval = 100;

}  // namespace

THandOffWindow::THandOffWindow(TComponent* owner) : TComponent(owner) {
  endpoint_ = std::make_unique<TWindowEndpoint>(kWindowClass, [this](unsigned msg, uintptr_t, intptr_t) {
    // The name is read now: the next second start writes its own over it.
    if (msg == WM_OPENNOW) requests_.push_back(TWinRegistry(kProductKey).ReadString("General", "OpenNow", ""));
    return intptr_t(0);
  });
  retry_ = new TTimer(this);
  retry_->SetEnabled(false);
  retry_->SetInterval(kRetryInterval);
  retry_->OnTimer = [this](TObject*) { ServeRequests(); };
  if (endpoint_->Listening()) watch_ = std::make_unique<TReadWatch>(endpoint_->Handle(), [this] { HandOff(); });
}

THandOffWindow::~THandOffWindow() = default;

void THandOffWindow::HandOff() {
  endpoint_->Poll();
  ServeRequests();
}

void THandOffWindow::ServeRequests() {
  // A request waits while an operation runs (opening a file then would pull the text from under
  // it), while a window waits for the user's answer, and while an earlier request is served
  // (its save question runs the message loop, and this window with it).
  const bool free = !serving_ && !(MainForm && MainForm->Busy()) && !Application->ModalWindowUp();
  retry_->SetEnabled(!requests_.empty() && !free);
  if (requests_.empty() || !free) return;
  serving_ = true;
  const ScopeExit served([this] { serving_ = false; });
  while (!requests_.empty()) {
    const std::string fileName = requests_.front();
    requests_.pop_front();
    OpenNow(fileName);
  }
}

void THandOffWindow::OpenNow(const std::string& fileName) {
  if (!MainForm) return;
  Application->Restore();
  MainForm->Show();
  MainForm->BringToFront();
  if (!fileName.empty()) MainForm->OS->OpenFile(ExpandFileName(fileName));
}
