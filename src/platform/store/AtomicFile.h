#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sf::store {

/// The whole of a small file, read with POSIX calls.
struct FileRead {
  enum class Status { Ok, Missing, Unreadable };
  Status status = Status::Missing;
  std::string content;
  /// Why it could not be read ("Is a directory", "larger than 16777216 bytes").
  std::string error;
};

/// Reads `path` whole; a file over `maxBytes` is Unreadable.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes);

/// Writes `content` to a new temporary file next to `target` (unique name
/// "<target>.tmp-<pid>-XXXXXX"), fsyncs and closes it, and returns its path.
/// On failure the temporary file is removed, `error` says why, and nothing is returned.
std::optional<std::string> WriteTemporary(const std::string& target, std::string_view content, std::string* error);

/// Renames `temporary` over `target` and fsyncs their directory. On failure the
/// temporary file is removed (if the rename did not happen) and `error` says why.
bool CommitTemporary(const std::string& temporary, const std::string& target, std::string* error);

/// Replaces `backup` with the current file at `path` without a moment with no backup:
/// hard-links it to a temporary name and renames that over `backup`; where hard links
/// are not supported, writes `content` (the file's bytes) the same way as a save.
/// The directory is not fsynced here: the commit of the next file does that.
bool ReplaceBackup(const std::string& path, const std::string& backup, std::string_view content, std::string* error);

/// Renames `path` (a file or a folder) to "<path>.corrupt-<UTC time>[-n]", never over
/// an existing name, and fsyncs the directory. Returns the new path.
std::optional<std::string> MoveAside(const std::string& path, std::string* error);

/// Removes temporary files next to `target` left by processes that no longer run.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace sf::store
