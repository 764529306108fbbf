// A private world for tests of the preferences and the interface language: a temporary
// program folder, settings store and XDG configuration folder, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

// Each instance creates a fresh root under the system temp folder, named by process id and a
// counter. It points the program folder and two environment variables into that root.
class TTestWorld {
public:
  TTestWorld() {
    // The counter is static and atomic, so worlds created one after another in one process, or two
    // alive at once, get different roots.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("qm-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "program");
    ProgramFolder = (root_ / "program").string() + "/";
    ConfigFolder = (root_ / "config").string() + "/";
    XdgConfigHome = (root_ / "xdg").string() + "/";
    SetProgramFolder(ProgramFolder);
    // The earlier values of the variables are saved, so the destructor can put them back, or unset
    // them if they were not set.
    Remember("QUILLOMARK_CONFIG_DIR", ConfigFolder, savedConfig_);
    Remember("XDG_CONFIG_HOME", XdgConfigHome, savedXdg_);
  }
  ~TTestWorld() {
    SetProgramFolder("");
    Restore("QUILLOMARK_CONFIG_DIR", savedConfig_);
    Restore("XDG_CONFIG_HOME", savedXdg_);
    std::error_code ignored;
    // Errors during removal are ignored, so the destructor never throws.
    std::filesystem::remove_all(root_, ignored);
  }
  TTestWorld(const TTestWorld&) = delete;
  TTestWorld& operator=(const TTestWorld&) = delete;

  // Writes a file of the program folder.
  void WriteProgramFile(const std::string& name, const std::string& bytes) const {
    WriteFileAtomic(ProgramFolder + name, bytes);
  }

  std::string ProgramFolder, ConfigFolder, XdgConfigHome;

private:
  struct Saved {
    bool Had = false;
    std::string Value;
  };
  static void Remember(const char* name, const std::string& value, Saved& saved) {
    // Had stays false when the variable was not set, so Restore then unsets it instead of writing
    // an empty value.
    if (const char* old = std::getenv(name)) saved = {true, old};
    ::setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.Had) ::setenv(name, saved.Value.c_str(), 1);
    else ::unsetenv(name);
  }

  std::filesystem::path root_;
  Saved savedConfig_, savedXdg_;
};
