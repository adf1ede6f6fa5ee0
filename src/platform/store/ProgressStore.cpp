#include "platform/store/ProgressStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace sf {
namespace {

using files::FileRead;

// Far beyond any real progress file; a larger one is treated as damaged, not read.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// What is wrong with one file, or nothing when it is usable.
struct Examined {
  FileRead::Status status = FileRead::Status::Missing;
  std::string text;  // the file's bytes, when it could be read
  std::optional<store::ParseResult> parsed;
  std::string problem;  // "is empty", "cannot be read: ..."
  bool Good() const { return parsed && parsed->ok; }
};

Examined Examine(const std::string& path) {
  Examined e;
  FileRead read = files::ReadWholeFile(path, kMaxFileBytes);
  e.status = read.status;
  if (read.status == FileRead::Status::Unreadable) {
    e.problem = "cannot be read: " + read.error;
  } else if (read.status == FileRead::Status::Ok) {
    e.parsed = store::Parse(read.content);
    e.text = std::move(read.content);
    if (!e.parsed->ok) e.problem = e.parsed->error;
  }
  return e;
}

// Keeps a copy of a file that is still in use but lost keys, beside the corrupt ones.
std::string KeepCopy(const std::string& path, const std::string& text) {
  std::string error;
  const std::optional<std::string> copy = files::WriteAside(path, ".corrupt-" + files::UtcStamp(), text, &error);
  return copy ? "kept the file as it was in " + Quote(*copy) : "could not keep a copy of it (" + error + ")";
}

// Moves a bad file aside and says so, for the log line.
std::string SetAside(const std::string& path) {
  std::string error;
  const std::optional<std::string> aside = files::MoveAside(path, ".corrupt-" + files::UtcStamp(), &error);
  return aside ? "moved it to " + Quote(*aside) : "could not move it aside (" + error + ")";
}

void LogDropped(const std::string& path, const store::ParseResult& parsed) {
  for (const std::string& line : parsed.dropped) log::Warning("progress file " + Quote(path) + ": " + line);
}

ProgressStore*& Registered() {
  static ProgressStore* store = nullptr;
  return store;
}

}  // namespace

ProgressStore::ProgressStore() = default;

ProgressStore::ProgressStore(std::string path) : path_(std::move(path)) {}

ProgressStore::LoadOutcome ProgressStore::Load() {
  // Memory is a memory-only store's file: loading it again keeps what it holds.
  if (path_.empty()) return values_.empty() ? LoadOutcome::Fresh : LoadOutcome::Loaded;
  values_.clear();
  dirty_ = false;
  mainIsUntrusted_ = false;
  loadNotice_.clear();
  files::RemoveStaleTemporaries(path_);
  files::RemoveStaleTemporaries(BackupPath());

  const Examined main = Examine(path_);
  if (main.Good()) {
    values_ = main.parsed->values;
    LogDropped(path_, *main.parsed);
    if (!main.parsed->dropped.empty()) {
      // A file that lost keys is kept as it was beside the corrupt ones, and it must not
      // become the backup at the next save, pushing out a good one: the save that
      // rewrites it without the dropped keys keeps the backup as it is.
      dirty_ = true;
      mainIsUntrusted_ = true;
      log::Error("progress file " + Quote(path_) + " had " + std::to_string(main.parsed->dropped.size()) +
                 (main.parsed->dropped.size() == 1 ? " value" : " values") +
                 " this game cannot use, now lost from progress; " + KeepCopy(path_, main.text));
      loadNotice_ = "Part of the save was unreadable; a copy was kept";
    }
    return LoadOutcome::Loaded;
  }
  // From here on the next save must write a file, even with nothing set.
  dirty_ = true;
  const bool mainMissing = main.status == FileRead::Status::Missing;
  const std::string mainStory =
      "progress file " + Quote(path_) + (mainMissing ? " is missing" : " " + main.problem + "; " + SetAside(path_));

  const std::string backup = BackupPath();
  const Examined bak = Examine(backup);
  if (bak.Good()) {
    values_ = bak.parsed->values;
    LogDropped(backup, *bak.parsed);
    log::Warning(mainStory + "; loaded the backup " + Quote(backup) + " from the save before");
    if (!mainMissing) loadNotice_ = "Save damaged: the backup was restored";
    return LoadOutcome::FromBackup;
  }
  if (bak.status == FileRead::Status::Missing) {
    if (mainMissing) {
      log::Info("no progress file at " + Quote(path_) + ": starting fresh");
      return LoadOutcome::Fresh;
    }
    log::Error(mainStory + "; there is no backup, so progress starts empty");
    loadNotice_ = "Save damaged and set aside: starting afresh";
    return LoadOutcome::StartedEmpty;
  }
  log::Error(mainStory + "; its backup " + Quote(backup) + " " + bak.problem + "; " + SetAside(backup) +
             "; progress starts empty");
  loadNotice_ = "Save damaged and set aside: starting afresh";
  return LoadOutcome::StartedEmpty;
}

int ProgressStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void ProgressStore::SetInt(const std::string& key, int value) {
  if (!store::IsValidUtf8(key)) {
    log::Error("progress key is not valid UTF-8 text; not set (" + std::to_string(key.size()) + " bytes)");
    return;
  }
  const auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_ = true;
}

bool ProgressStore::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

bool ProgressStore::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!dirty_) return true;

  std::string error;
  const std::optional<std::string> temporary = files::WriteTemporary(path_, store::Serialise(values_), &error);
  if (temporary) {
    // Only a good file may become the backup: a damaged one must not push out a good one.
    FileRead current = files::ReadWholeFile(path_, kMaxFileBytes);
    if (!mainIsUntrusted_ && current.status == FileRead::Status::Ok && store::Parse(current.content).ok) {
      std::string backupError;
      if (!files::ReplaceBackup(path_, BackupPath(), current.content, &backupError)) {
        log::Warning("progress: could not keep the previous save as a backup: " + backupError);
      }
    }
    if (files::CommitTemporary(*temporary, path_, &error)) {
      dirty_ = false;
      mainIsUntrusted_ = false;
      saveFailed_ = false;
      return true;
    }
  }
  saveFailed_ = true;
  // The error starts with the file's path.
  log::Error("could not save progress: " + error +
             "; every value is kept in memory and the next save tries again");
  return false;
}

std::string ProgressStore::TakeNotice() {
  if (saveFailed_) return "Progress could not be saved";
  std::string notice;
  notice.swap(loadNotice_);
  return notice;
}

std::optional<std::map<std::string, int>> ProgressStore::ReadFile(const std::string& path, std::string* error) {
  const Examined e = Examine(path);
  if (e.Good()) return std::map<std::string, int>(e.parsed->values.begin(), e.parsed->values.end());
  if (error) {
    *error = "progress file " + Quote(path) + (e.status == FileRead::Status::Missing ? " does not exist" : " " + e.problem);
  }
  return std::nullopt;
}

namespace store {

ProgressStore& Get() {
  static ProgressStore memoryOnly;
  ProgressStore* registered = Registered();
  return registered ? *registered : memoryOnly;
}

void Set(ProgressStore* store) { Registered() = store; }

}  // namespace store

}  // namespace sf
