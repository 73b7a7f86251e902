#!/usr/bin/env python3
"""The large quick game's world generation as a player meets it, against the headless run of the
same work, taken in turns: the game started under its own X server at 1280 x 720 and scale 2,
New game -> Quick game -> "large" -> Start, timed from the click on Start (once the click
program has sent it) to the game's "World generation completed!" line; then `WorldGenBench --large`'s 4096 x 4096 run (its
total_s). Printed for each round: both times and their ratio; at the end the median ratio and
the aim (the game within 1.1 x the headless run).

    world_gen_in_game.py GAME DATA WORLDGENBENCH [ROUNDS]

Run it on a machine that is not otherwise busy; pin both to the same cores if it is (taskset)."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2elib  # noqa: E402
from titlescreen import Title, S  # noqa: E402

AIM = 1.1


def in_game(game, data):
    """Seconds from the click on Start to "World generation completed!"."""
    with e2elib.Run("bench world_gen_in_game") as run:
        title = Title(run, game, data)
        title.open_game_type()
        title.open_quick_game()
        qx, qy, _, _ = title.quick_rect()
        # The size list's third row, "large": rows of 13 units from 35 units below the top.
        run.click(qx + 40 * S, qy + (35 + 2 * 13 + 6) * S)
        time.sleep(0.5)
        # The clock starts when the click has gone out: starting xdotool takes 20-150 ms on a
        # busy machine, before any press reaches the game, and is no part of the generation.
        sx, sy = title.start_quick_game_point()
        run.move(sx, sy)
        run.xdotool("click", 1)
        start = time.monotonic()
        # Polled every 5 ms: the run's own wait looks every 100 ms, too coarse for a few seconds.
        out = run.path("out.txt")
        while True:
            with open(out, "rb") as f:
                if b"\nWorld generation completed!\n" in f.read():
                    break
            if time.monotonic() - start > 600 or not run.running():
                run.fail("the large world was not generated")
            time.sleep(0.005)
        seconds = time.monotonic() - start
        asked = run.last_line(r"^populateTemples \(")
        if not asked or "(500)" not in asked:
            run.fail("not the large world: %s" % asked)

    return seconds


def headless(bench):
    # The generator's own lines share standard output: the figures go to a file of their own.
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "report.json")
        subprocess.run([bench, "--large", "--benchmark_filter=/4096", "--benchmark_out=" + report,
                        "--benchmark_out_format=json"], capture_output=True, text=True, check=True)
        with open(report) as f:
            return json.load(f)["benchmarks"][0]["total_s"]


def main():
    game, data, bench, rest = e2elib.arguments(3)
    rounds = int(rest[0]) if rest else 3
    ratios = []
    for r in range(rounds):
        game_s = in_game(game, data)
        bench_s = headless(bench)
        ratios.append(game_s / bench_s)
        print("round %d: in game %.2f s, headless %.2f s, ratio %.3f (aim %.1f)" % (r + 1, game_s, bench_s,
                                                                                 ratios[-1], AIM), flush=True)
    print("median ratio %.3f over %d rounds (aim %.1f)" % (statistics.median(ratios), rounds, AIM))


if __name__ == "__main__":
    main()
