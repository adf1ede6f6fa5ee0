#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Small files that must survive a crash (progress, settings, the local services'
// results): read whole, replaced atomically, moved aside when broken. POSIX calls;
// every error text starts with the path it is about.
namespace sf::files {

/// The calls that change files, one per step of a save, so that a test can fail any step
/// (no space, an I/O error, a read-only disk) or model a power loss. Each returns what
/// its POSIX call returns and sets errno the same way.
class FileOps {
 public:
  enum class Step { Create, Write, Sync, Flush, Rename, FolderSync, BackupCopy };
  virtual ~FileOps() = default;
  /// mkostemp(pattern, O_CLOEXEC): the temporary file, mode 0600.
  virtual int Create(std::string& pattern);
  virtual long Write(int fd, const char* data, std::size_t size);
  /// fsync of a file.
  virtual int Sync(int fd);
  /// The close that ends writing a file.
  virtual int Flush(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  /// Opens the folder, fsyncs it and closes it.
  virtual int SyncFolder(const std::string& folder);
  /// The hard link that keeps the previous file as the backup.
  virtual int Link(const std::string& from, const std::string& to);
};

/// The calls in use: the real ones unless a test set others.
FileOps& Ops();
/// Replaces the calls (tests); null goes back to the real ones. Not owned.
void SetOps(FileOps* ops);

/// The whole of a small file, read with POSIX calls.
struct FileRead {
  enum class Status { Ok, Missing, Unreadable };
  Status status = Status::Missing;
  std::string content;
  /// Why it could not be read ("it is a folder, not a file", "it is larger than 16777216 bytes").
  std::string error;
};

/// Reads `path` whole; a file over `maxBytes` is Unreadable. Never blocks on a pipe.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes);

/// Writes `content` to a new temporary file next to `target` (unique name
/// "<target>.tmp-<pid>-XXXXXX", mode 0600), fsyncs and closes it, and returns its path.
/// On failure the temporary file is removed, `error` says why, and nothing is returned.
std::optional<std::string> WriteTemporary(const std::string& target, std::string_view content, std::string* error);

/// Renames `temporary` over `target` and fsyncs their folder. On failure the
/// temporary file is removed (if the rename did not happen) and `error` says why.
bool CommitTemporary(const std::string& temporary, const std::string& target, std::string* error);

/// Replaces `path` with `content` so that a crash leaves the old file or the new one,
/// never a mix: WriteTemporary then CommitTemporary, after making the folder when it
/// is missing. On failure the old file is untouched and no temporary file is left.
bool ReplaceFile(const std::string& path, std::string_view content, std::string* error);

/// Replaces `backup` with the current file at `path` without a moment with no backup:
/// hard-links it to a temporary name and renames that over `backup`; where hard links
/// are not supported, writes `content` (the file's bytes) the same way as a save.
/// The folder is not fsynced here: the commit of the next file does that.
bool ReplaceBackup(const std::string& path, const std::string& backup, std::string_view content, std::string* error);

/// Renames `path` (a file or a folder) to "<path><suffix>", or "<path><suffix>-2",
/// "-3", ... when taken, never over an existing name, and fsyncs the folder. Returns
/// the new path, or nothing with `error` saying why.
std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix, std::string* error);

/// Writes `content` to a new file "<path><suffix>" (or "-2", "-3", ... when taken, never
/// over an existing file), mode 0600, synced, for keeping a copy of a file still in use.
/// Returns the new path, or nothing with `error` saying why.
std::optional<std::string> WriteAside(const std::string& path, const std::string& suffix, std::string_view content,
                                      std::string* error);

/// The current UTC time as "YYYYmmdd-HHMMSS", for names of files moved aside.
std::string UtcStamp();

/// Removes temporary files next to `target` left by processes that no longer run.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace sf::files
