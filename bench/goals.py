#!/usr/bin/env python3
"""Times the engine's speed goals side by side, in one run, on a release build.

    bench/goals.py [--build build/release] [--rounds 5] [--food-seconds 60] [--no-window] [--no-food]

Each round runs, one after the other:
  version      snackfall --version                                (the floor of a start)
  menu start   snackfall --headless --scene Menu, one frame       (start to the first Menu frame)
  level start  snackfall --headless --scene Arcade1, one frame    (what the level run spends before its frames)
  level        snackfall --headless --scene Arcade1 --autopilot --seconds 0   (the whole medium level)
  window       snackfall --scene Menu --after 0.3 --frame-stats --verbose under a private Xvfb
               (the runner's own figure: the first frame presented after the process started)
then, once, the food rain bench (engine against raw Box2D at its three sizes).

Printed: the median and the best of the rounds, and each goal with its figure:
  level at >= 2000x real time (game seconds over the wall time of the frames)
  menu start within 3x --version
  first window frame of Menu within 250 ms
  food rain engine / raw <= 1.03 at every size
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRAME = 1.0 / 60.0


def timed(cmd, env=None):
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("goals: %s exited %d\n%s%s" % (" ".join(cmd), done.returncode, done.stdout, done.stderr))
    return wall, done.stdout + done.stderr


class Xvfb:
    """An Xvfb of our own on a free display."""

    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            return self
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if number:
            self.display = ":" + number
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--food-seconds", type=float, default=60.0)
    parser.add_argument("--no-window", action="store_true")
    parser.add_argument("--no-food", action="store_true")
    args = parser.parse_args()

    game = os.path.join(args.build, "bin", "snackfall")
    food_rain = os.path.join(args.build, "bench", "food_rain")
    if not os.access(game, os.X_OK):
        sys.exit("goals: no %s; build the release preset first" % game)

    times = {k: [] for k in ("version", "menu start", "level start", "level", "window")}
    game_seconds = None
    with tempfile.TemporaryDirectory() as tmp, Xvfb() as screen:
        if not args.no_window and not screen.display:
            print("goals: no Xvfb here; the window figure is left out")
        for r in range(args.rounds):
            data = os.path.join(tmp, "data%d" % r)
            head = ["--data-dir", data]
            times["version"].append(timed([game, "--version"])[0])
            times["menu start"].append(timed([game, "--headless", "--scene", "Menu", "--seconds", str(FRAME)] + head)[0])
            times["level start"].append(
                timed([game, "--headless", "--scene", "Arcade1", "--seconds", str(FRAME)] + head)[0])
            wall, out = timed([game, "--headless", "--scene", "Arcade1", "--autopilot", "--seconds", "0"] + head)
            times["level"].append(wall)
            m = re.search(r"headless run of (\d+) frames", out)
            frames = int(m.group(1))
            if game_seconds is not None and abs(game_seconds - frames * FRAME) > 1e-9:
                sys.exit("goals: the level ran %d frames this time, not %d" % (frames, round(game_seconds / FRAME)))
            game_seconds = frames * FRAME
            if not args.no_window and screen.display:
                env = dict(os.environ, DISPLAY=screen.display)
                env.pop("WAYLAND_DISPLAY", None)
                _, out = timed([game, "--scene", "Menu", "--after", "0.3", "--frame-stats", "--verbose"] + head, env)
                m = re.search(r"first frame of '(\w+)' presented ([0-9.]+) ms", out)
                if not m:
                    sys.exit("goals: the window run printed no first-frame figure:\n" + out)
                times["window"].append(float(m.group(2)) / 1000.0)

    def ms(values, pick):
        return "%8.1f ms" % (pick(values) * 1000.0) if values else "       -   "

    print("snackfall goals, %d rounds (%s)" % (args.rounds, game))
    print("  %-12s %12s %12s" % ("", "median", "best"))
    for key, values in times.items():
        print("  %-12s %12s %12s" % (key, ms(values, statistics.median), ms(values, min)))

    med = {k: statistics.median(v) for k, v in times.items() if v}
    frames_wall = med["level"] - med["level start"]
    rate = game_seconds / frames_wall
    whole = game_seconds / med["level"]
    ratio = med["menu start"] / med["version"]
    print("goals (medians):")
    print("  level: %.2f s of game in %.1f ms of frames = %.0fx real time (goal >= 2000x); "
          "%.0fx counting the start" % (game_seconds, frames_wall * 1000.0, rate, whole))
    print("  menu start: %.1f ms = %.2fx --version's %.1f ms (goal <= 3x)" %
          (med["menu start"] * 1000.0, ratio, med["version"] * 1000.0))
    if "window" in med:
        print("  window: first Menu frame presented %.1f ms after the start (goal <= 250 ms)" % (med["window"] * 1000.0))
    sys.stdout.flush()

    if not args.no_food:
        if not os.access(food_rain, os.X_OK):
            print("goals: no %s; food rain left out" % food_rain)
            return
        out = subprocess.run([food_rain, "--seconds", str(args.food_seconds), "--rounds", "3"],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        print(out.rstrip())
        ratios = [float(x) for x in re.findall(r"engine / raw wall time: ([0-9.]+)", out)]
        print("  food rain: engine / raw %s (goal <= 1.03 at every size)" % ", ".join("%.3f" % x for x in ratios))


if __name__ == "__main__":
    main()
