#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "store/StoreFixtures.h"

namespace sf::test {
namespace {

using Map = std::map<std::string, int>;

// Every key moves with the save number, so a file mixing two saves shows at once.
Map StateFor(int n) {
  Map state = {{"n", n}, {"negated", -n}};
  for (int k = 0; k < 40; ++k) state["Key." + std::to_string(k)] = n * 31 + k;
  return state;
}

[[noreturn]] void SaveForever(const std::string& path, int reportFd) {
  ProgressStore store(path);
  if (store.Load() == ProgressStore::LoadOutcome::StartedEmpty) ::_exit(3);
  int n = store.GetInt("n");
  for (;;) {
    ++n;
    for (const auto& [key, value] : StateFor(n)) store.SetInt(key, value);
    if (!store.Save()) ::_exit(2);
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
}

// Reads one reported save number; false at end of input.
bool ReadReport(int fd, int* n) {
  std::size_t got = 0;
  char* out = reinterpret_cast<char*>(n);
  while (got < sizeof *n) {
    const ssize_t r = ::read(fd, out + got, sizeof *n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

TEST_F(StoreTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFileWhole) {
  constexpr int kRounds = 200;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("delay seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(0, 2000);

  int committed = 0;  // The save number the file holds before each round.
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(path_, fds[1]);
    }
    ::close(fds[1]);
    // Kill only once the child has finished a save, so that every round ends somewhere
    // inside a run of saves rather than during start-up.
    int last = committed;
    const bool started = ReadReport(fds[0], &last);
    if (started) ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int n; ReadReport(fds[0], &n);) last = n;
    ::close(fds[0]);
    ASSERT_TRUE(started) << "the saving child ended early, exit status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    log::ClearHistory();
    ProgressStore check(path_);
    ASSERT_EQ(check.Load(), ProgressStore::LoadOutcome::Loaded) << AllLog();
    EXPECT_TRUE(log::History().empty()) << AllLog();
    const int n = check.GetInt("n", -1);
    // The last save reported done, or the one after it if the kill came after its rename.
    ASSERT_TRUE(n == last || n == last + 1) << "loaded " << n << ", last reported save " << last;
    ASSERT_EQ((Map(check.All().begin(), check.All().end())), StateFor(n)) << "a torn or mixed state";

    const std::optional<Map> backup = ProgressStore::ReadFile(path_ + ".bak");
    if (n > 1) {
      ASSERT_TRUE(backup.has_value());
      const int b = backup->at("n");
      ASSERT_TRUE(b == n - 1 || b == n) << "backup " << b << " for file " << n;
      ASSERT_EQ(*backup, StateFor(b));
    }
    std::vector<std::string> expected = {"progress.json", "progress.json.bak"};
    if (!backup) expected.pop_back();
    EXPECT_EQ(Entries(), expected) << "loading clears a killed writer's temporary files";
    committed = n;
  }
  EXPECT_GE(committed, kRounds) << "every round finished at least one save";
}

}  // namespace
}  // namespace sf::test
