#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/StoreFormat.h"

namespace sf {

/// The player's progress: case-sensitive keys to 32-bit signed integers, kept in one
/// small JSON file (format version and checksum inside, see store/StoreFormat.h).
///
/// Reads and writes work on memory and are seen at once by every read in the process;
/// only Save() touches the disk. A save writes a fresh temporary file next to the
/// file, fsyncs it, keeps the previous good file as "<path>.bak" and renames the new
/// one over the old, then fsyncs the folder: a crash at any moment leaves the old or
/// the new file whole. Used from the game thread only; not thread-safe.
class ProgressStore {
 public:
  /// How Load() found the file.
  enum class LoadOutcome {
    Fresh,         ///< No file and no backup: a new installation, empty store.
    Loaded,        ///< The file was good (keys with bad values may have been dropped).
    FromBackup,    ///< The file was bad or missing; the backup was good and is in use.
    StartedEmpty,  ///< The file and backup were both bad: they were moved aside, store empty.
  };

  /// A store that lives in memory only: Load() and Save() never touch the disk.
  ProgressStore();
  /// A store kept in the file at `path` (e.g. "<data dir>/progress.json"). Its folder
  /// must exist. Nothing is read until Load().
  explicit ProgressStore(std::string path);
  /// Does not save: call Save() on an orderly exit.
  ~ProgressStore() = default;
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  /// Reads the file, replacing the values in memory; call once at start. A corrupt,
  /// truncated or unreadable file is moved aside to "<path>.corrupt-<UTC time>" (never
  /// deleted) and the backup is used if it is good; a key whose value is not a 32-bit
  /// integer is dropped alone, the file is kept as it was in "<path>.corrupt-<UTC time>"
  /// and the next save keeps the backup as it is (the file is not a good one). Each of these is logged as a warning or an error naming
  /// the file (and the key); a missing file is a fresh start with one info line.
  /// Never fails: the game always starts. A memory-only store keeps its values.
  LoadOutcome Load();

  /// The value under `key`, or `defaultValue` when there is none. Never creates a key.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Sets `key` in memory (durable after the next good Save()). A key that is not
  /// valid UTF-8 text is refused with an error line and nothing is set.
  void SetInt(const std::string& key, int value);
  /// Whether `key` has a value.
  bool HasKey(const std::string& key) const;
  /// Every value, sorted by key.
  const store::Values& All() const { return values_; }

  /// Makes every write so far durable. Returns true when the file on disk holds them.
  /// Skips the disk when nothing changed since the last good Save() or since a Load()
  /// that found the file good (after any other Load() the first Save() writes, even an
  /// empty store). On failure (disk full, folder not writable, a folder in
  /// the file's place) logs an error, keeps every value in memory, leaves no temporary
  /// file, and returns false; the next Save() tries again from a new temporary file.
  bool Save();
  /// Whether there are writes that no good Save() has made durable yet.
  bool HasUnsavedChanges() const { return dirty_; }

  /// A short line for the player about what went wrong with the saved progress since
  /// the start, or "": a damaged file set aside and the backup restored (or nothing
  /// restored), values that could not be read, and a save that failed (until a save
  /// succeeds). Each load notice is given once; the save notice while it lasts.
  std::string TakeNotice();

  /// The file's path ("" for a memory-only store).
  const std::string& Path() const { return path_; }
  /// Where the previous good file is kept: "<path>.bak".
  std::string BackupPath() const { return path_ + ".bak"; }

  /// The values as saved in the file at `path`, read without touching any store or
  /// moving anything (for checks such as a scenario's `expect stored KEY ...`). Keys
  /// with bad values are left out, as Load() would. Nothing when the file is missing,
  /// unreadable or corrupt; then `error` (if given) says what was wrong.
  static std::optional<std::map<std::string, int>> ReadFile(const std::string& path, std::string* error = nullptr);

 private:
  std::string path_;
  store::Values values_;
  bool dirty_ = false;
  bool mainIsUntrusted_ = false;  // the file lost keys at Load: it must not become the backup
  std::string loadNotice_;         // for the player, given once
  bool saveFailed_ = false;        // the last save failed
};

namespace store {

/// The store of this run: the one registered with Set(), or else a memory-only store
/// that never touches the disk (so code and tests without files still work).
ProgressStore& Get();
/// Registers the run's store; not owned, it must outlive its registration. Null goes
/// back to the memory-only store.
void Set(ProgressStore* store);

}  // namespace store

}  // namespace sf
