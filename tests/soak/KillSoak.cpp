// The kill soak: a child saves the progress store in a loop and says which save each
// acknowledged; it is killed at a random moment, the store is read back, and the
// outcome counted. Prints the counts; exits 1 when any store was corrupt or any
// acknowledged save was lost.
//   store_kill_soak COUNT [FOLDER] [SEED]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

namespace {

using Map = std::map<std::string, int>;

// Every key moves with the save number, so a file mixing two saves shows at once.
Map StateFor(int n) {
  Map state = {{"n", n}, {"negated", -n}};
  for (int k = 0; k < 40; ++k) state["Key." + std::to_string(k)] = n * 31 + k;
  return state;
}

[[noreturn]] void SaveForever(const std::string& path, int reportFd) {
  sf::log::SetQuiet(true);
  sf::ProgressStore store(path);
  if (store.Load() == sf::ProgressStore::LoadOutcome::StartedEmpty) ::_exit(3);
  int n = store.GetInt("n");
  for (;;) {
    ++n;
    for (const auto& [key, value] : StateFor(n)) store.SetInt(key, value);
    if (!store.Save()) ::_exit(2);
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: store_kill_soak COUNT [FOLDER] [SEED]\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  std::string dir = argc > 2 ? argv[2] : "";
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "snackfall-kill-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 2;
    dir = pattern;
  }
  std::filesystem::create_directories(dir);
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  const std::string path = dir + "/progress.json";
  sf::log::SetQuiet(true);

  long old = 0, fresh = 0, corrupt = 0, lost = 0, other = 0, acknowledged = 0;
  int committed = 0;  // the save number the file holds before each round
  const auto start = std::chrono::steady_clock::now();
  for (long round = 0; round < count; ++round) {
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(path, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int last = committed;
    for (int n; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) last = n, ++acknowledged;
    ::close(fds[0]);
    if (!WIFSIGNALED(status)) {
      std::fprintf(stderr, "round %ld: the saving child stopped by itself (status %d)\n", round, status);
      return 1;
    }
    std::string error;
    const auto read = sf::ProgressStore::ReadFile(path, &error);
    if (!read) {
      if (committed == 0 && last == 0 && !std::filesystem::exists(path)) {
        ++old;  // killed before the very first save
        continue;
      }
      ++corrupt;
      std::fprintf(stderr, "round %ld: %s\n", round, error.c_str());
      continue;
    }
    const Map got(read->begin(), read->end());
    const int n = got.count("n") ? got.at("n") : 0;
    if (got != StateFor(n)) {
      ++corrupt;
      std::fprintf(stderr, "round %ld: the store mixes saves\n", round);
    } else if (n == last) {
      ++old;
    } else if (n == last + 1) {
      ++fresh;  // killed after its rename, before it could say so
    } else if (n < last) {
      ++lost;
      std::fprintf(stderr, "round %ld: save %d was acknowledged but the store holds %d\n", round, last, n);
    } else {
      ++other;
    }
    committed = n;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "kill soak: %ld kills in %.1f s (seed %u), %ld saves acknowledged; store after each kill: "
      "%ld the last acknowledged save, %ld the save in flight, %ld other, %ld corrupt, %ld acknowledged saves lost\n",
      count, seconds, seed, acknowledged, old, fresh, other, corrupt, lost);
  if (argc <= 2) std::filesystem::remove_all(dir);
  return corrupt == 0 && lost == 0 && other == 0 ? 0 : 1;
}
