/*
 * Works with files and folders for the program, which names them in the system code page.
 * NativePath turns a name into UTF-8 for the OS, and ProgramFileName turns it back. Queries report
 * failure as false, -1, nullopt or an empty stamp, while ReadFileBytes and WriteFileAtomic throw
 * EFileError subclasses carrying errno. WriteFileAtomic writes a hidden temporary beside the
 * target, syncs it and renames it over the target. RemoveLeftoverTempFiles matches the same
 * temporary names. The program folder override and the UserConfigFolder cache are the shared
 * state, each guarded by a mutex.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/locale.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_programFolderMutex;
// Empty means no override, and ProgramFolder then uses the executable's folder.
std::string g_programFolderOverride;

std::string Reason(int error) { return std::strerror(error); }

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }

// Closes a descriptor on every path out of a block.
class FileHandle {
public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error close gives (a write-back failure shows up here).
  int Close() {
    // fd_ becomes -1 so the destructor does not close the descriptor a second time.
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

private:
  int fd_;
};

// Writes all of `data`; 0 or the errno of the failure.
int WriteAll(int fd, const char* data, size_t size) {
  // write may take fewer bytes than asked. For 100 bytes it may return 60, and the loop then
  // writes the last 40. An interrupted call is retried.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// '*' matches any run of bytes, '?' any one byte; letters are compared without case.
bool MatchesMask(const std::string& name, const std::string& mask) {
  // starMask remembers the last '*' and starName the name position it matched from. On a mismatch
  // the star takes one more byte. For "ab.txt" against "*.txt", the '.' fails on 'a' and 'b', then
  // "txt" matches after the star has taken "ab".
  size_t n = 0, m = 0, starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || AnsiLowerChar(static_cast<unsigned char>(mask[m])) ==
                                      AnsiLowerChar(static_cast<unsigned char>(name[n])))) {
      ++m;
      ++n;
    } else if (starMask != std::string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Stars left at the end of the mask match nothing, so "abc" matches "abc*".
  return m == mask.size();
}

std::string EnvFolder(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset.
  if (value == nullptr || *value == '\0') return {};
  return IncludeTrailingPathDelimiter(Utf8ToAnsi(value));
}

}  // namespace

fs::path NativePath(const std::string& FileName) { return fs::path(AnsiToUtf8(FileName)); }

std::string ProgramFileName(const fs::path& Path) { return Utf8ToAnsi(Path.string()); }

std::string ProgramFolder() {
  {
    std::lock_guard lock(g_programFolderMutex);
    // The lock is released before the slower filesystem calls below.
    if (!g_programFolderOverride.empty()) return g_programFolderOverride;
  }
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // When the link cannot be read, the current folder is used instead.
  if (error) return GetCurrentDir();
  return IncludeTrailingPathDelimiter(ProgramFileName(exe.parent_path()));
}

void SetProgramFolder(const std::string& Folder) {
  std::lock_guard lock(g_programFolderMutex);
  // An empty folder clears the override.
  g_programFolderOverride = Folder.empty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}

bool FileExists(const std::string& FileName) {
  std::error_code error;
  auto status = fs::status(NativePath(FileName), error);
  // Directories and any stat error give false.
  return !error && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(const std::string& Name) {
  std::error_code error;
  return fs::is_directory(NativePath(Name), error);
}

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) return false;
  std::error_code error;
  // Errors are ignored. Success is judged by checking afterwards, so a folder that already exists
  // gives true.
  fs::create_directories(NativePath(ExcludeTrailingPathDelimiter(Dir)), error);
  return DirectoryExists(Dir);
}

bool DeleteFile(const std::string& FileName) { return ::unlink(NativePath(FileName).c_str()) == 0; }

bool RenameFile(const std::string& OldName, const std::string& NewName) {
  return ::rename(NativePath(OldName).c_str(), NativePath(NewName).c_str()) == 0;
}

std::optional<std::time_t> FileModificationTime(const std::string& FileName) {
  struct stat info;
  if (::stat(NativePath(FileName).c_str(), &info) != 0) return std::nullopt;
  return info.st_mtime;
}

int64_t FileSize(const std::string& FileName) {
  struct stat info;
  // -1 means the file could not be stat'ed.
  if (::stat(NativePath(FileName).c_str(), &info) != 0) return -1;
  return info.st_size;
}

TFileStamp GetFileStamp(const std::string& FileName) {
  struct stat info;
  TFileStamp stamp;
  // Asked at every settings access: the name in the system's encoding, without a path object.
  if (::stat(AnsiToUtf8(FileName).c_str(), &info) != 0) return stamp;
  // 2 seconds and 5 nanoseconds give 2000000005.
  auto nanoseconds = [](const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
  stamp.Exists = true;
  // A file replaced by rename gets a new inode even when its size and times match.
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = info.st_size;
  stamp.Modified = nanoseconds(info.st_mtim);
  stamp.Changed = nanoseconds(info.st_ctim);
  return stamp;
}

std::string GetCurrentDir() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  // With no current folder, "/" is used.
  return error ? std::string("/") : IncludeTrailingPathDelimiter(ProgramFileName(current));
}

std::string ExtractFilePath(const std::string& FileName) {
  auto slash = FileName.rfind('/');
  // "/a/b.txt" gives "/a/", keeping the slash. A name without a slash gives "".
  return slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& FileName) {
  auto slash = FileName.rfind('/');
  // "/a/b.txt" gives "b.txt".
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
  auto dot = FileName.rfind('.');
  auto slash = FileName.rfind('/');
  // A dot only counts after the last slash. "/a.d/b" gives "", "x.tar.gz" gives ".gz", and
  // "/a/.bashrc" gives ".bashrc".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return FileName.substr(dot);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
  // "a.txt" with ".bak" gives "a.bak". "a" with ".bak" gives "a.bak" too.
  return FileName.substr(0, FileName.size() - ExtractFileExt(FileName).size()) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
  // An empty path gives "/".
  return !Path.empty() && Path.back() == '/' ? Path : Path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
  // "/" stays as it is, and only one slash is removed, so "a//" gives "a/".
  return Path.size() > 1 && Path.back() == '/' ? Path.substr(0, Path.size() - 1) : Path;
}

std::string ExpandFileName(const std::string& FileName, const std::string& BaseDir) {
  // '/' and '.' are single bytes in every system code page, so the name can be resolved
  // lexically as it stands.
  fs::path name(FileName);
  if (name.is_relative()) name = fs::path(BaseDir.empty() ? GetCurrentDir() : BaseDir) / name;
  // "/a/b/../c" becomes "/a/c".
  return name.lexically_normal().string();
}

std::vector<TSearchRec> ListDirectory(const std::string& Dir, const std::string& Mask) {
  std::vector<TSearchRec> result;
  // These two masks skip matching, so names without a dot are listed as well.
  bool all = Mask == "*" || Mask == "*.*";
  std::error_code error;
  for (fs::directory_iterator it(NativePath(Dir), error), end; !error && it != end; it.increment(error)) {
    TSearchRec rec;
    rec.Name = ProgramFileName(it->path().filename());
    if (!all && !MatchesMask(rec.Name, Mask)) continue;
    struct stat info;
    // stat follows links, so a link to a folder counts as a directory. If it fails, the record
    // keeps its defaults.
    if (::stat(it->path().c_str(), &info) == 0) {
      rec.Directory = S_ISDIR(info.st_mode);
      rec.Size = rec.Directory ? 0 : info.st_size;
      rec.Time = info.st_mtime;
    }
    rec.Hidden = rec.Name.front() == '.';
    result.push_back(std::move(rec));
  }
  // Names are sorted byte by byte. An iteration error ends the list with whatever was gathered so
  // far.
  std::sort(result.begin(), result.end(),
            [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return result;
}

std::string ReadFileBytes(const std::string& FileName) {
  FileHandle file(::open(NativePath(FileName).c_str(), O_RDONLY | O_CLOEXEC));
  // errno is read at once, before anything else can change it.
  if (const int error = errno; file.get() < 0)
    throw EFOpenError("Cannot open file " + Quoted(FileName) + ". " + Reason(error), error);
  struct stat info;
  // Opening a folder read-only succeeds, so a folder is refused here with EISDIR.
  if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode))
    throw EFOpenError("Cannot open file " + Quoted(FileName) + ". " + Reason(EISDIR), EISDIR);
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      throw EReadError("Cannot read file " + Quoted(FileName) + ". " + Reason(error), error);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

namespace {

// The file WriteFileAtomic replaces: the one a symbolic link points to, not the link.
fs::path AtomicTarget(const std::string& FileName) {
  fs::path target = NativePath(FileName);
  std::error_code linkError;
  // Only a name that is itself a link is resolved. If resolving fails, the link's own path is
  // kept.
  if (fs::is_symlink(target, linkError)) {
    fs::path resolved = fs::weakly_canonical(target, linkError);
    if (!linkError) target = resolved;
  }
  return target;
}

// Temporary files of WriteFileAtomic are ".<name>.<pid>.<counter>.tmp" beside the target.
constexpr char kTempSuffix[] = ".tmp";

bool IsTempNameOf(const std::string& entry, const std::string& targetName) {
  const std::string prefix = "." + targetName + ".";
  const size_t suffix = sizeof kTempSuffix - 1;
  // The entry must be longer than the prefix and suffix together, so the middle part is never
  // empty.
  if (entry.size() <= prefix.size() + suffix || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix, suffix, kTempSuffix) != 0)
    return false;
  const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix);
  const size_t dot = middle.find('.');
  // The middle must be two runs of digits joined by one dot. For target "notes.qb",
  // ".notes.qb.1234.7.tmp" matches, but ".notes.qb.1234.tmp" does not.
  return dot != std::string::npos && dot > 0 && dot + 1 < middle.size() &&
         middle.find_first_not_of("0123456789.") == std::string::npos && middle.find('.', dot + 1) == std::string::npos;
}

}  // namespace

void RemoveLeftoverTempFiles(const std::string& FileName) {
  const fs::path target = AtomicTarget(FileName);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = target.filename().string();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    // Only regular files are removed, and errors are ignored.
    if (IsTempNameOf(it->path().filename().string(), name) && it->is_regular_file(ignored))
      fs::remove(it->path(), ignored);
  }
}

void WriteFileAtomic(const std::string& FileName, const std::string& Data) {
  static std::atomic<unsigned> counter{0};
  const fs::path target = AtomicTarget(FileName);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  // A hidden name beside the target, unique to this process and call.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    std::string tempName = ".";
    tempName += target.filename().string();
    // The pid and the atomic counter make the name differ between processes and between calls or
    // threads.
    for (unsigned part : {static_cast<unsigned>(::getpid()), counter++}) {
      tempName += '.';
      tempName += std::to_string(part);
    }
    tempName += kTempSuffix;
    temp = folder / tempName;
    // O_EXCL never opens an existing file. After EEXIST the loop tries the next counter, and it
    // gives up after more than a hundred collisions.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (int error = errno; fd < 0 && (error != EEXIST || attempt > 100))
      throw EFCreateError("Cannot create file " + Quoted(FileName) + ". " + Reason(error), error);
  }
  FileHandle file(fd);

  // The target is untouched until the rename, so a failure only removes the temporary.
  auto fail = [&](int error) {
    if (file.get() >= 0) file.Close();
    ::unlink(temp.c_str());
    throw EWriteError("Cannot write file " + Quoted(FileName) + ". " + Reason(error), error);
  };
  // Keep the permissions of the file being replaced.
  struct stat old;
  // Without an old file, the new one gets 0666 less the umask.
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  if (int error = WriteAll(fd, Data.data(), Data.size())) fail(error);
  // The data is synced before the rename, so the new name never points at unwritten data.
  if (::fsync(fd) != 0) fail(errno);
  // close can report a deferred write error, and that error fails the save too.
  if (int error = file.Close()) fail(error);
  // The temporary sits in the target's folder, so rename replaces the target in one step.
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
  // Make the rename itself durable; a folder that cannot be synced loses nothing already written.
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

namespace {

// $<variable>/quillomark/, else ~/<fallback>/quillomark/.
std::string XdgUserFolder(const char* variable, const std::string& fallback) {
  // With XDG_STATE_HOME unset and HOME=/home/u, the state folder is
  // "/home/u/.local/state/quillomark/". With neither HOME nor a password entry, "/tmp/" is used.
  const std::string folder = EnvFolder(variable);
  if (!folder.empty()) return folder + "quillomark/";
  std::string home = EnvFolder("HOME");
  if (home.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
      home = IncludeTrailingPathDelimiter(Utf8ToAnsi(user->pw_dir));
  }
  return (home.empty() ? std::string("/tmp/") : home) + fallback + "/quillomark/";
}

}  // namespace

std::string UserConfigFolder() {
  // Asked at every settings access: the answer is kept while the variables it comes from stay.
  // They are compared in place, and only up to the first one set, which decides the folder.
  static const char* const kVariables[] = {"QUILLOMARK_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
  static std::mutex mutex;
  static std::optional<std::string> lastValues[std::size(kVariables)];
  static std::string lastFolder;
  std::lock_guard lock(mutex);
  // An empty lastFolder means no earlier answer, so it is worked out afresh.
  bool same = !lastFolder.empty();
  for (size_t i = 0; same && i < std::size(kVariables); ++i) {
    const char* value = std::getenv(kVariables[i]);
    // A set variable must equal the saved value, and an unset one must have been unset. If
    // XDG_CONFIG_HOME is set and unchanged, a change to HOME keeps the cached folder.
    same = value ? lastValues[i] && *lastValues[i] == value : !lastValues[i];
    if (value && *value) break;
  }
  if (!same) {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      const char* value = std::getenv(kVariables[i]);
      // All three values are saved, so the next comparison can stop at whichever variable is then
      // the first set.
      lastValues[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    const std::string folder = EnvFolder("QUILLOMARK_CONFIG_DIR");
    lastFolder = folder.empty() ? XdgUserFolder("XDG_CONFIG_HOME", ".config") : folder;
  }
  return lastFolder;
}

// This folder and the data folder are worked out on every call, with no cache.
std::string UserStateFolder() { return XdgUserFolder("XDG_STATE_HOME", ".local/state"); }

std::string UserDataFolder() { return XdgUserFolder("XDG_DATA_HOME", ".local/share"); }

std::string UserRuntimeFolder() {
  std::string folder = EnvFolder("XDG_RUNTIME_DIR");
  if (!folder.empty()) return folder;
  // The fallback names a per-user folder under /tmp, and this function does not create it.
  return "/tmp/quillomark-" + std::to_string(::getuid()) + "/";
}
