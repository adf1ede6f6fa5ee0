// Runs the food rain on the engine and on raw Box2D side by side, each in a child
// process of its own so that their peak memory can be told apart, and prints the
// figures and the engine/raw wall-time ratio at each food interval.
//
//   food_rain [--seconds S] [--rounds N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FoodRain.h"
#include "platform/core/Log.h"

namespace {

// Crosses the pipe as raw bytes, so it must stay trivially copyable: no strings, containers or
// pointers.
struct Measured {
  bench::FoodRainResult result;
  long peakKiB = 0;
};

// The child runs one variant and writes its figures to the pipe, and the parent reads them and
// checks the exit status. A fresh process is needed for each run because ru_maxrss is a high-water
// mark that never falls.
Measured RunInChild(bool engine, const bench::FoodRainConfig& config) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    sf::log::SetQuiet(true);
    Measured m;
    m.result = engine ? bench::RunEngine(config) : bench::RunRawBox2D(config);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    m.peakKiB = usage.ru_maxrss;
    const ssize_t written = write(fds[1], &m, sizeof m);
    // Unlike exit, _exit does not flush the stdio buffers copied from the parent, which could
    // print its pending lines twice.
    _exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
  }
  // With its own write end still open, the parent would wait in read forever if the child died
  // before writing.
  close(fds[1]);
  Measured m;
  const ssize_t got = read(fds[0], &m, sizeof m);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that dies early leaves a short read, so both the byte count and the exit status must
  // be right before the figures are used.
  if (got != static_cast<ssize_t>(sizeof m) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "food_rain: the %s run failed\n", engine ? "engine" : "raw");
    std::exit(1);
  }
  return m;
}

void Print(const char* what, const Measured& m) {
  std::printf("  %-7s wall %7.3f s  food made %6ld eaten %5ld  contacts begun %7ld  peak bodies %5ld  peak RSS %6ld KiB\n",
              what, m.result.wallSeconds, m.result.foodMade, m.result.foodEaten, m.result.contactsBegun,
              m.result.peakBodies, m.peakKiB);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 300.0;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: food_rain [--seconds S] [--rounds N]\n");
      return 2;
    }
  }
  std::printf("food rain: %.0f s of game time, best of %d rounds, alternating engine and raw\n", seconds, rounds);
  // These are 10, 50 and 200 pieces a second; with a 10 s lifetime, up to about 100, 500 and 2000
  // pieces are alive at once.
  for (double interval : {0.1, 0.02, 0.005}) {
    bench::FoodRainConfig config;
    config.seconds = seconds;
    config.foodInterval = interval;
    Measured bestEngine, bestRaw;
    bestEngine.result.wallSeconds = bestRaw.result.wallSeconds = 1e30;
    for (int r = 0; r < rounds; ++r) {
      const Measured raw = RunInChild(false, config);
      const Measured engine = RunInChild(true, config);
      // The whole record of the fastest round is kept, so the printed figures all belong to one
      // run.
      if (raw.result.wallSeconds < bestRaw.result.wallSeconds) bestRaw = raw;
      if (engine.result.wallSeconds < bestEngine.result.wallSeconds) bestEngine = engine;
    }
    std::printf("food every %.3f s\n", interval);
    Print("raw", bestRaw);
    Print("engine", bestEngine);
    std::printf("  engine / raw wall time: %.3f\n", bestEngine.result.wallSeconds / bestRaw.result.wallSeconds);
  }
  return 0;
}
