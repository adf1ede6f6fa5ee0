/*
 * Replaces small files by writing the new content to a temporary file beside the target, fsyncing
 * and closing it, renaming it over the target and fsyncing the folder. The order matters: a rename
 * before the fsync could leave the name pointing at incomplete data after a power loss. The steps
 * of a save go through Ops(), a process-wide object that SetOps can swap. Failures travel as errno
 * from the call to the error text, so errno must be read or kept before another call can change
 * it.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sf::files {
namespace {

std::string ErrnoText(int code) { return std::strerror(code); }

// A bare name such as "save.json" has an empty parent path, which cannot be opened as a folder, so
// "." stands in for it.
std::string DirectoryOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? std::string(".") : dir;
}

// Returned by reference so that SetOps writes the same pointer that Ops reads; null selects the
// real calls.
FileOps*& Installed() {
  static FileOps* ops = nullptr;
  return ops;
}

// A write may take only part of the data: if 4 of 10 bytes are taken, the next round offers the
// other 6. An interrupted call is repeated; on other errors errno is left for the caller to
// report.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const long n = Ops().Write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename of a file into place is only durable once its folder's entry is on disk.
bool SyncDirectoryOf(const std::string& path, std::string* error) {
  const std::string dir = DirectoryOf(path);
  if (Ops().SyncFolder(dir) == 0) {
#ifdef __EMSCRIPTEN__
    // In a browser the files live in memory; the page copies them into its storage
    // (IndexedDB) after every change (pre.js).
    EM_ASM({
      if (Module.snackfallPersist) Module.snackfallPersist();
    });
#endif
    return true;
  }
  *error = path + ": cannot make the change durable (fsync of the folder " + dir + "): " + ErrnoText(errno);
  return false;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
  // name.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// mkostemp replaces the trailing XXXXXX in place, so after the call `pattern` holds the real file
// name.
int FileOps::Create(std::string& pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }
long FileOps::Write(int fd, const char* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }
int FileOps::Sync(int fd) { return ::fsync(fd); }
int FileOps::Flush(int fd) { return ::close(fd); }
int FileOps::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileOps::Link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); }
int FileOps::SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  // close can overwrite errno, so the value left by fsync is kept and put back for the caller.
  const int code = errno;
  ::close(fd);
  errno = code;
  return result;
}

FileOps& Ops() {
  static FileOps real;
  FileOps* installed = Installed();
  return installed ? *installed : real;
}

// The object must stay alive until another one, or null, is set, because only its address is kept.
void SetOps(FileOps* ops) { Installed() = ops; }

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead result;
  // Non-blocking so that a pipe put in the file's place cannot hang the game at start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Unreadable;
    result.error = ErrnoText(errno);
    return result;
  }
  // Failure is assumed from here on; only reaching the end of the file sets Ok, so each early exit
  // reports Unreadable.
  result.status = FileRead::Status::Unreadable;
  struct stat st;
  // The open descriptor is examined, not the path, so the file that is checked is the same one
  // that is read.
  if (::fstat(fd, &st) != 0) {
    result.error = ErrnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    result.error = "it is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    result.error = "it is not a regular file";
  } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    result.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    // The extra byte lets an unchanged file finish without growing the buffer: 100 bytes get a
    // buffer of 101, the first read can return 100, and the next has room to return 0 for the end.
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      // A full buffer means the file grew after fstat. The buffer doubles, say from 101 to 202
      // bytes, unless it is already larger than maxBytes; that exit leaves the error text empty
      // for the check after the loop.
      if (used == buffer.size()) {
        if (buffer.size() > maxBytes) break;
        buffer.resize(buffer.size() * 2);
      }
      const ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = ErrnoText(errno);
        break;
      }
      if (n == 0) {
        result.status = FileRead::Status::Ok;
        result.content.assign(buffer.data(), used);
        break;
      }
      used += static_cast<std::size_t>(n);
    }
    if (result.status != FileRead::Status::Ok && result.error.empty()) {
      result.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
    }
  }
  ::close(fd);
  return result;
}

std::optional<std::string> WriteTemporary(const std::string& target, std::string_view content, std::string* error) {
  // The file sits beside the target because a rename cannot cross file systems. The pid in the
  // name lets RemoveStaleTemporaries tell whether the writer still runs.
  std::string name = target + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = Ops().Create(name);
  if (fd < 0) {
    *error = target + ": cannot create a temporary file beside it: " + ErrnoText(errno);
    return std::nullopt;
  }
  std::string failed;
  if (!WriteAll(fd, content)) {
    failed = target + ": cannot write the temporary file " + name + ": " + ErrnoText(errno);
  } else if (Ops().Sync(fd) != 0) {
    // A file whose fsync failed is never trusted again: it is removed and the next
    // save starts over with a new one.
    failed = target + ": cannot flush the temporary file " + name + " to disk (fsync): " + ErrnoText(errno);
  }
  // The descriptor is closed even after a failed write or fsync, but the first failure keeps its
  // message. The result matters because some file systems report a delayed write error only at
  // close.
  if (Ops().Flush(fd) != 0 && failed.empty())
    failed = target + ": cannot close the temporary file " + name + ": " + ErrnoText(errno);
  if (!failed.empty()) {
    ::unlink(name.c_str());
    *error = failed;
    return std::nullopt;
  }
  return name;
}

bool CommitTemporary(const std::string& temporary, const std::string& target, std::string* error) {
  if (Ops().Rename(temporary, target) != 0) {
    *error = target + ": cannot replace the file: " + ErrnoText(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename has already happened here, so false from this step means that `target` holds the
  // new content but may not keep it through a power loss.
  return SyncDirectoryOf(target, error);
}

bool ReplaceFile(const std::string& path, std::string_view content, std::string* error) {
  const std::string dir = DirectoryOf(path);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // `ec` is tested and not the return value, because create_directories also returns false when
  // the folder already exists.
  if (ec) {
    *error = path + ": cannot make the folder " + dir + ": " + ec.message();
    return false;
  }
  const std::optional<std::string> temporary = WriteTemporary(path, content, error);
  return temporary && CommitTemporary(*temporary, path, error);
}

// The link gives the current file a second name without copying it. When a later save renames a
// new file over `path`, `backup` still refers to the old content.
bool ReplaceBackup(const std::string& path, const std::string& backup, std::string_view content, std::string* error) {
  static unsigned counter = 0;
  const std::string stem = backup + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter lives across calls, so each attempt in this process gets a new name. EEXIST can
    // still come from a file left by an earlier process with the same pid, and then the next
    // number is tried.
    const std::string name = stem + std::to_string(++counter);
    if (Ops().Link(path, name) != 0) {
      if (errno == EEXIST) continue;
      break;  // No hard links here (or no permission for them): fall back to a copy.
    }
    if (Ops().Rename(name, backup) != 0) {
      *error = backup + ": cannot replace the backup: " + ErrnoText(errno);
      ::unlink(name.c_str());
      return false;
    }
    return true;
  }
  // Reached when linking fails or 100 names in a row are taken. `content` must then match the file
  // at `path`, because it becomes the backup.
  const std::optional<std::string> copy = WriteTemporary(backup, content, error);
  if (!copy) return false;
  if (Ops().Rename(*copy, backup) != 0) {
    *error = backup + ": cannot replace the backup: " + ErrnoText(errno);
    ::unlink(copy->c_str());
    return false;
  }
  return true;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix, std::string* error) {
  const std::string base = path + suffix;
  std::string aside = base;
  // Tries the plain name first, then "-2" up to "-1000", before giving up.
  for (int n = 2; Exists(aside); ++n) {
    if (n > 1000) {
      *error = path + ": cannot find a free name to move it aside";
      return std::nullopt;
    }
    aside = base + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    *error = path + ": cannot move it aside to " + aside + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  // A string of its own keeps a failed folder sync from writing to `error` when the move itself
  // succeeded.
  std::string syncError;
  SyncDirectoryOf(path, &syncError);  // The rename stands either way.
  return aside;
}

std::optional<std::string> WriteAside(const std::string& path, const std::string& suffix, std::string_view content,
                                      std::string* error) {
  const std::string base = path + suffix;
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    // O_EXCL makes the check for a free name and the creation one step, so an existing file is
    // never opened or cut short.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = name + ": cannot create it: " + ErrnoText(errno);
      return std::nullopt;
    }
    const bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Kept before close and unlink, either of which could replace the reason for the failure.
    const int code = errno;
    ::close(fd);
    if (!ok) {
      ::unlink(name.c_str());
      *error = name + ": cannot write it: " + ErrnoText(code);
      return std::nullopt;
    }
    return name;
  }
  *error = path + ": cannot find a free name to keep a copy of it";
  return std::nullopt;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The stamp takes 15 characters and a terminator, so 32 bytes leave room. With the largest unit
  // first, sorting by name also sorts by time.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

void RemoveStaleTemporaries(const std::string& target) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(target).filename().string() + ".tmp-";
  std::error_code ec;
  // The error_code forms end the loop on a missing or unreadable folder instead of throwing;
  // cleaning up is best effort and reports nothing.
  for (fs::directory_iterator it(DirectoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    // For a name ending in ".tmp-1234-Ab3xYz" the rest is "1234-Ab3xYz", with the dash at 4 and
    // pid 1234. At most 9 digits are accepted, so the number fits a 32-bit pid and stol cannot
    // overflow; anything but digits before the dash skips the file.
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9) continue;
    if (rest.find_first_not_of("0123456789") != dash) continue;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves that it
    // does not; a refusal for lack of permission means it is running.
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    // Only a dead writer's files: another running copy of the game may be mid-save.
    // Our own pid can only be a leftover, as a save never spans a call.
    if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    std::error_code statError;
    // symlink_status looks at the entry itself, so links and folders with a matching name are left
    // alone.
    if (!fs::is_regular_file(it->symlink_status(statError)) || statError) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

}  // namespace sf::files
