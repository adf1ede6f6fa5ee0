/*
 * Writes files by way of a temporary neighbour, and renames unwanted files out of the way.
 * WriteFileAtomically fills and flushes the temporary file before renaming it over the target, so
 * the order of its steps is what protects the old contents. MoveAside looks for a free name and
 * renames once.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace sf::services {

namespace {

std::string Errno() { return std::strerror(errno); }

// write may take fewer bytes than asked, so the loop drops what was written and goes on with the
// rest; a call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  // A bare file name such as "save.json" has no parent, so the current directory stands in.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = path.string() + ": cannot create directory " + dir.string() + " (" + ec.message() + ")";
    return false;
  }

  // mkstemp picks a fresh name and opens it exclusively, so a file or link already
  // lying there under that name is never written through.
  std::string pattern = path.string() + ".tmp-XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = path.string() + ": cannot create a temporary file (" + Errno() + ")";
    return false;
  }
  const std::string temp(name.data());
  auto fail = [&](const std::string& what) {
    error = path.string() + ": " + what + " (" + Errno() + ")";
    ::unlink(temp.c_str());
    return false;
  };
  if (!WriteAll(fd, contents)) {
    ::close(fd);
    return fail("cannot write");
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush to disk");
  }
  if (::close(fd) != 0) return fail("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");

  // The rename is only durable once the directory entry itself is on disk.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the directory is not reported, as the new file is already in place by now.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path;
    aside += n == 1 ? std::string(".broken") : ".broken-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(path, aside, ec);
    return ec ? std::filesystem::path() : aside;
  }
  return {};
}

}  // namespace sf::services
