// A private Xvfb for a test program, up while the object lives: tests that change the server's
// state (its keymap, its layout group) never use the user's own display.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class TPrivateXServer {
 public:
  static constexpr const char* kXvfb = "/usr/bin/Xvfb";

  // `screen` is the size and depth of its screen ("1024x768x24").
  explicit TPrivateXServer(const char* screen = "1024x768x24") {
    if (access(kXvfb, X_OK) != 0) return;
    // The server picks a display number no other server holds and writes it once it accepts
    // connections, so that parallel test programs never meet each other's servers.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    Server = fork();
    if (Server == 0) {
      close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", screen,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    // A generous bound on a loaded machine; the pipe closes at once when the server fails.
    while (Server > 0 && poll(&ready, 1, 60000) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (Server > 0 && !number.empty() && c == '\n')
      Name = ":" + number;
    else
      Stop();
  }
  ~TPrivateXServer() { Stop(); }
  TPrivateXServer(const TPrivateXServer&) = delete;
  TPrivateXServer& operator=(const TPrivateXServer&) = delete;

  // The display name (":N"); empty when no server came up.
  std::string Name;

 private:
  void Stop() {
    if (Server <= 0) return;
    kill(Server, SIGTERM);
    waitpid(Server, nullptr, 0);
    Server = -1;
  }
  pid_t Server = -1;
};
