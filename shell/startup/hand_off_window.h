// THandOffWindow: what a second start of the program finds. It listens under the window class
// "TVirtualKbd" (the name every copy of the program is found by) from start-up to the end, so
// the on-screen keyboard window itself is made only when first shown. A request is taken as
// soon as the message loop runs, also under a question or an operation, and served once the
// program is free.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/gui/component.h"

class TReadWatch;
class TTimer;
class TWindowEndpoint;

class THandOffWindow : public TComponent {
  QM_CLASS(THandOffWindow, TComponent)
public:
  // The window class a second start looks for.
  static constexpr const char* kWindowClass = "TVirtualKbd";

  explicit THandOffWindow(TComponent* owner);
  ~THandOffWindow() override;

  // What WM_USER+100 from a second start asks: shows the main window and opens `fileName`
  // (the "OpenNow" it wrote under "General" of the product key), when there is one.
  static void OpenNow(const std::string& fileName);

private:
  // Takes every request that arrived (the second start that sent it is answered at once and
  // ends), then serves the requests taken when the program is free.
  void HandOff();
  void ServeRequests();

  std::unique_ptr<TWindowEndpoint> endpoint_;
  std::unique_ptr<TReadWatch> watch_;  // wakes the window when a request arrives
  TTimer* retry_ = nullptr;            // serves requests that had to wait
  std::deque<std::string> requests_;   // the files asked for, in the order they came
  bool serving_ = false;
};
