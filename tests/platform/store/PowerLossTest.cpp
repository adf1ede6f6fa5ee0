// A power loss, not only a killed process: the disk keeps only what was synced. A model
// of the folder follows every file call of the saves (through the file calls' seam);
// at a cut after any call it keeps the synced state plus a random share of what was not
// synced (each later rename or link kept or lost, each unsynced file cut anywhere), and
// the store read from that folder must hold the old progress or the new.
#include <random>

#include "core/FaultyFiles.h"
#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Map = std::map<std::string, int>;
namespace fs = std::filesystem;

class DiskModel : public files::FileOps {
 public:
  struct Op {
    enum Kind { Write, Sync, Rename, Link, SyncFolder } kind;
    int inode = 0;
    std::string data, from, to;
  };
  explicit DiskModel(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      start_[e.path().filename().string()] = static_cast<int>(startContents_.size());
      startContents_.push_back(text);
    }
    files::SetOps(this);
  }
  ~DiskModel() override { files::SetOps(nullptr); }

  int Create(std::string& pattern) override {
    const int fd = FileOps::Create(pattern);
    if (fd >= 0) {
      const int inode = static_cast<int>(startContents_.size() + created_.size());
      created_.push_back(fs::path(pattern).filename().string());
      fds_[fd] = inode;
    }
    return fd;
  }
  long Write(int fd, const char* data, std::size_t size) override {
    const long n = FileOps::Write(fd, data, size);
    if (n > 0) ops_.push_back({Op::Write, fds_.at(fd), std::string(data, static_cast<std::size_t>(n)), {}, {}});
    return n;
  }
  int Sync(int fd) override {
    ops_.push_back({Op::Sync, fds_.at(fd), {}, {}, {}});
    return FileOps::Sync(fd);
  }
  int Flush(int fd) override {
    fds_.erase(fd);
    return FileOps::Flush(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    ops_.push_back({Op::Rename, 0, {}, fs::path(from).filename().string(), fs::path(to).filename().string()});
    return FileOps::Rename(from, to);
  }
  int Link(const std::string& from, const std::string& to) override {
    ops_.push_back({Op::Link, 0, {}, fs::path(from).filename().string(), fs::path(to).filename().string()});
    return FileOps::Link(from, to);
  }
  int SyncFolder(const std::string& folder) override {
    ops_.push_back({Op::SyncFolder, 0, {}, {}, {}});
    return FileOps::SyncFolder(folder);
  }

  std::size_t OpCount() const { return ops_.size(); }

  /// The folder as the disk holds it after a power loss following the first `cut`
  /// calls, written into `dir`.
  void Materialise(std::size_t cut, std::mt19937& random, const std::string& dir) const {
    std::map<std::string, int> durableDir = start_;
    std::map<std::string, int> currentDir = start_;
    std::vector<std::string> current(startContents_);
    current.resize(startContents_.size() + created_.size());
    std::vector<std::string> durable = current;
    // A file's entry appears in the folder when it is made.
    std::vector<std::pair<std::string, int>> pendingCreates;
    std::vector<Op> pendingEntries;  // renames and links since the last folder sync
    std::size_t createdSoFar = 0;
    for (std::size_t i = 0; i < cut; ++i) {
      const Op& op = ops_[i];
      // Files made before this call: their entries came with their first write.
      if (op.kind == Op::Write && op.inode >= static_cast<int>(startContents_.size())) {
        const std::size_t index = static_cast<std::size_t>(op.inode) - startContents_.size();
        for (; createdSoFar <= index; ++createdSoFar) {
          const int inode = static_cast<int>(startContents_.size() + createdSoFar);
          currentDir[created_[createdSoFar]] = inode;
          pendingCreates.push_back({created_[createdSoFar], inode});
        }
      }
      switch (op.kind) {
        case Op::Write: current[static_cast<std::size_t>(op.inode)] += op.data; break;
        case Op::Sync: durable[static_cast<std::size_t>(op.inode)] = current[static_cast<std::size_t>(op.inode)]; break;
        case Op::Rename:
        case Op::Link:
          if (const auto it = currentDir.find(op.from); it != currentDir.end()) {
            currentDir[op.to] = it->second;
            if (op.kind == Op::Rename) currentDir.erase(op.from);
          }
          pendingEntries.push_back(op);
          break;
        case Op::SyncFolder:
          durableDir = currentDir;
          pendingEntries.clear();
          pendingCreates.clear();
          break;
      }
    }
    // The power goes: every change since the last folder sync is kept or lost by chance.
    std::map<std::string, int> disk = durableDir;
    std::bernoulli_distribution keep(0.5);
    for (const auto& [name, inode] : pendingCreates)
      if (keep(random)) disk[name] = inode;
    for (const Op& op : pendingEntries) {
      if (!keep(random)) continue;
      const auto it = disk.find(op.from);
      if (it == disk.end()) continue;
      disk[op.to] = it->second;
      if (op.kind == Op::Rename) disk.erase(op.from);
    }
    for (const auto& [name, inode] : disk) {
      const std::string& synced = durable[static_cast<std::size_t>(inode)];
      const std::string& written = current[static_cast<std::size_t>(inode)];
      // Unsynced bytes past the synced ones may reach the disk in part.
      std::string text = synced;
      if (written.size() > synced.size() && written.compare(0, synced.size(), synced) == 0)
        text = written.substr(0, std::uniform_int_distribution<std::size_t>(synced.size(), written.size())(random));
      std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
  }

 private:
  std::map<std::string, int> start_;
  std::vector<std::string> startContents_;
  std::vector<std::string> created_;
  std::map<int, int> fds_;
  std::vector<Op> ops_;
};

TEST_F(StoreTest, AfterAPowerLossAtAnyMomentOfASaveTheStoreHoldsTheOldOrTheNewProgress) {
  const Map older = {{"Coins", 10}, {"Level", 1}};
  const Map newer = {{"Coins", 25}, {"Level", 2}, {"Gems", 3}};
  SaveValues(path_, {{"Coins", 1}});
  SaveValues(path_, older);
  ProgressStore store(path_);
  ASSERT_EQ(store.Load(), ProgressStore::LoadOutcome::Loaded);
  for (const auto& [k, v] : newer) store.SetInt(k, v);
  std::size_t calls = 0;
  {
    DiskModel model(dir_);
    ASSERT_TRUE(store.Save());
    calls = model.OpCount();
    ASSERT_GE(calls, 6u);
    std::mt19937 random(2026);
    int olds = 0;
    int news = 0;
    for (std::size_t cut = 0; cut <= calls; ++cut) {
      for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("power lost after call " + std::to_string(cut) + " of " + std::to_string(calls));
        std::string after = dir_ + "/after";
        fs::remove_all(after);
        fs::create_directory(after);
        model.Materialise(cut, random, after);
        ProgressStore restart(after + "/progress.json");
        log::SetQuiet(true);
        restart.Load();
        const Map got(restart.All().begin(), restart.All().end());
        EXPECT_TRUE(got == older || got == newer) << "a mix or a loss";
        if (cut == calls) {
          // The save said done only after its folder sync: then nothing may be lost.
          EXPECT_EQ(got, newer);
        }
        (got == older ? olds : news) += 1;
      }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
  }
}

}  // namespace
}  // namespace sf::test
