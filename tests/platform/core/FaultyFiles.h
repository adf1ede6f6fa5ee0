#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace sf::test {

/// The real file calls, except that the `index`-th call (from 1) of one step fails
/// with `error`; counts the calls of every step. Installed for its lifetime.
class FaultyFiles : public files::FileOps {
 public:
  using Step = files::FileOps::Step;

  FaultyFiles() { files::SetOps(this); }
  ~FaultyFiles() override { files::SetOps(nullptr); }
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  /// Fails the `index`-th call of `step` from now on (counts start again at 0).
  void FailAt(Step step, int index, int error) {
    step_ = step;
    index_ = index;
    error_ = error;
    calls_.clear();
    failed_ = false;
  }
  void Heal() { index_ = 0; }
  /// How many calls of `step` were made since FailAt (or since the start).
  int Calls(Step step) const {
    const auto it = calls_.find(step);
    return it == calls_.end() ? 0 : it->second;
  }
  bool Failed() const { return failed_; }

  int Create(std::string& pattern) override { return Fails(Step::Create) ? -1 : FileOps::Create(pattern); }
  long Write(int fd, const char* data, std::size_t size) override {
    return Fails(Step::Write) ? -1 : FileOps::Write(fd, data, size);
  }
  int Sync(int fd) override { return Fails(Step::Sync) ? -1 : FileOps::Sync(fd); }
  int Flush(int fd) override {
    if (!Fails(Step::Flush)) return FileOps::Flush(fd);
    ::close(fd);  // a failed close still releases the descriptor
    errno = error_;
    return -1;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(Step::Rename) ? -1 : FileOps::Rename(from, to);
  }
  int SyncFolder(const std::string& folder) override { return Fails(Step::FolderSync) ? -1 : FileOps::SyncFolder(folder); }
  int Link(const std::string& from, const std::string& to) override {
    return Fails(Step::BackupCopy) ? -1 : FileOps::Link(from, to);
  }

  static const char* Name(Step step) {
    switch (step) {
      case Step::Create: return "create";
      case Step::Write: return "write";
      case Step::Sync: return "sync";
      case Step::Flush: return "flush";
      case Step::Rename: return "rename";
      case Step::FolderSync: return "folder sync";
      case Step::BackupCopy: return "backup copy";
    }
    return "?";
  }
  static std::vector<Step> AllSteps() {
    return {Step::Create, Step::Write, Step::Sync, Step::Flush, Step::Rename, Step::FolderSync, Step::BackupCopy};
  }
  /// No space, an I/O error, a read-only disk.
  static std::vector<int> Errors() { return {ENOSPC, EIO, EROFS}; }

 private:
  bool Fails(Step step) {
    const int n = ++calls_[step];
    if (index_ == 0 || step != step_ || n != index_) return false;
    failed_ = true;
    errno = error_;
    return true;
  }

  Step step_ = Step::Create;
  int index_ = 0;
  int error_ = 0;
  bool failed_ = false;
  std::map<Step, int> calls_;
};

}  // namespace sf::test

namespace sf::test {

/// One fault of a sweep: the `index`-th call of `step` fails with `error`.
struct FaultPoint {
  files::FileOps::Step step;
  int index;
  int error;
  std::string Describe() const {
    return std::string(FaultyFiles::Name(step)) + " #" + std::to_string(index) + " fails with " + std::strerror(error);
  }
};

/// Every fault point of one save: `cleanSave` runs a save without faults while `files`
/// counts its calls; each call of each step, with each error, is one point.
template <class CleanSave>
std::vector<FaultPoint> SweepPoints(FaultyFiles& files, CleanSave cleanSave) {
  files.FailAt(files::FileOps::Step::Create, 0, 0);
  cleanSave();
  std::vector<FaultPoint> points;
  for (auto step : FaultyFiles::AllSteps())
    for (int i = 1; i <= files.Calls(step); ++i)
      for (int error : FaultyFiles::Errors()) points.push_back({step, i, error});
  return points;
}

}  // namespace sf::test
