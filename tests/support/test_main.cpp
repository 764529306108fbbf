// Entry point of every test program. Each test runs with folders of its own for the settings
// store, the runtime files, the home folder and the XDG folders, so no test reads or writes the
// user's own settings and no two tests share a store. A test fails that leaves those folders
// (so that the user's own folders are within reach) or changes what the program keeps in the
// user's own folders: its configuration, data, state and cache folders, its autostart and
// desktop entries and the list of default programs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The places in the user's own folders that the program (and Qt for it) writes to when nothing
// redirects it.
std::vector<fs::path> RealUserPlaces() {
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) home = user->pw_dir;
  const auto base = [&home](const char* variable, const char* fallback) {
    const std::string xdg = Env(variable);
    return xdg.empty() ? fs::path(home.empty() ? "/tmp" : home) / fallback : fs::path(xdg);
  };
  const fs::path config = base("XDG_CONFIG_HOME", ".config"), data = base("XDG_DATA_HOME", ".local/share");
  return {config / "quillomark",
          data / "quillomark",
          base("XDG_STATE_HOME", ".local/state") / "quillomark",
          base("XDG_CACHE_HOME", ".cache") / "quillomark",
          config / "autostart" / "quillomark.desktop",
          config / "mimeapps.list",
          data / "applications" / "quillomark.desktop"};
}

// What lies at `path`: it and everything under it with sizes and times, "" when nothing does.
std::string Fingerprint(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return {};
  std::ostringstream text;
  const auto note = [&](const fs::path& p) {
    const bool folder = fs::is_directory(p, error);
    text << p.string() << ' ' << (folder ? 0 : fs::file_size(p, error)) << ' '
         << fs::last_write_time(p, error).time_since_epoch().count() << '\n';
  };
  note(path);
  if (fs::is_directory(path, error))
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error))
      note(it->path());
  return text.str();
}

class PrivateFolders : public testing::EmptyTestEventListener {
public:
  PrivateFolders() : real_(RealUserPlaces()) {
    std::string pattern = (fs::temp_directory_path() / "qm-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "Cannot create a temporary folder for the tests\n";
      std::exit(2);
    }
    root_ = pattern;
  }
  ~PrivateFolders() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  bool Touched() const { return touched_; }

  void OnTestStart(const testing::TestInfo&) override {
    test_ = root_ / std::to_string(++count_);
    for (const Variable& v : kVariables) Set(v.Name, test_ / v.Folder, v.Create);
    before_.clear();
    for (const fs::path& place : real_) before_.push_back(Fingerprint(place));
  }

  // The test must leave every variable on its own folder: a variable pointed back at the user's
  // folders (or removed) lets the program reach the user's settings.
  void OnTestEnd(const testing::TestInfo& info) override {
    for (const Variable& v : kVariables) {
      const std::string value = Env(v.Name);
      if (value == (test_ / v.Folder).string() + "/") continue;
      touched_ = true;
      std::cerr << "FAILED: " << info.test_suite_name() << "." << info.name() << " left " << v.Name << " at \""
                << value << "\"; the user's own folders are within reach\n";
    }
    for (size_t i = 0; i < real_.size(); ++i) {
      if (Fingerprint(real_[i]) == before_[i]) continue;
      touched_ = true;
      std::cerr << "FAILED: " << info.test_suite_name() << "." << info.name() << " changed the user's own "
                << real_[i] << "\n";
    }
  }

private:
  // Points a variable at a folder; `create` makes it now (private, as runtime folders are).
  static void Set(const char* name, const fs::path& folder, bool create) {
    if (create) {
      fs::create_directories(folder);
      ::chmod(folder.c_str(), 0700);
    }
    ::setenv(name, (folder.string() + "/").c_str(), 1);
  }

  struct Variable {
    const char* Name;
    const char* Folder;
    bool Create;  // made at once, private (runtime and home folders)
  };
  static constexpr Variable kVariables[] = {
      {"QUILLOMARK_CONFIG_DIR", "config", false}, {"XDG_RUNTIME_DIR", "runtime", true},
      {"XDG_CONFIG_HOME", "xdg-config", false},   {"XDG_DATA_HOME", "xdg-data", false},
      {"XDG_CACHE_HOME", "xdg-cache", false},     {"XDG_STATE_HOME", "xdg-state", false},
      {"HOME", "home", true},
  };

  std::vector<fs::path> real_;
  std::vector<std::string> before_;  // what lay at each of them as the test started
  fs::path root_, test_;
  int count_ = 0;
  bool touched_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  auto* folders = new PrivateFolders;
  testing::UnitTest::GetInstance()->listeners().Append(folders);  // the listener list owns it
  int result = RUN_ALL_TESTS();
  return result != 0 ? result : folders->Touched() ? 1 : 0;
}
