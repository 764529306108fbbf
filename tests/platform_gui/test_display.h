// An X display for tests that need a real one: $DISPLAY when set, else a private Xvfb started
// for the test program (none when Xvfb is not installed).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/platform_gui/private_x_server.h"

namespace {

// The display the tests use: $DISPLAY, else a private Xvfb started for the test program.
class TTestDisplay {
 public:
  TTestDisplay() {
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
      Name = display;
      return;
    }
    server_ = std::make_unique<TPrivateXServer>("640x480x24");
    Name = server_->Name;
  }
  std::string Name;

 private:
  std::unique_ptr<TPrivateXServer> server_;
};

TTestDisplay& Display() {
  static TTestDisplay display;
  return display;
}

}  // namespace
