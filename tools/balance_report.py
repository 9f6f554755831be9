#!/usr/bin/env python3
"""Plays each map with the greedy policy over several seeds and prints the balance measures.

    python3 tools/balance_report.py                      # pellet, quarry and harbor, seeds 1-5
    python3 tools/balance_report.py --maps pellet --seeds 1 2 --binary build/release/thornvale
    python3 tools/balance_report.py --long 4 --jobs 8 --start 2026-01-05T20:00:00

Each (map, seed) plays an hour with `thornvale sim --report balance` (which prints the measures) and two
more hours with `--away 2` and `--away 8` for the offline reward. Every building kind's payback (minutes
from its construction to earning back its cost; "needs" and "defence" for buildings with another purpose,
"open" for one built too late in the hour to tell) is listed per seed. `--long H` adds one H-hour run per
map and seed that says when the player reached the next map and which map it ends on. Targets are printed
beside the figures; a figure that misses its target is marked with "!". Every run starts at the same
clock (`--start`), so the figures do not depend on the hour they are made at.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

TARGETS = [
    # (key, label, test, target text)
    ("moves_per_minute_1_10", "moves a minute, minutes 1-10", lambda v: v >= 2, ">= 2"),
    ("longest_wait_1_10", "longest wait between moves, minutes 1-10 (s)", lambda v: v <= 40, "<= 40"),
    ("income_x_10", "income minute 10 / minute 1", lambda v: v >= 3, ">= 3"),
    ("income_x_60", "income minute 60 / minute 1", lambda v: v >= 10, ">= 10"),
    ("unpaid_left_hour_1", "units sent away unpaid, first hour", lambda v: v == 0, "0"),
    ("level_60", "level at minute 60", lambda v: 4 <= v <= 6, "4-6"),
    ("offline_2h_minutes", "2 h away pays (minutes of play)", lambda v: 30 <= v <= 60, "30-60"),
    ("offline_8h_minutes", "8 h away pays (minutes of play)", lambda v: 90 <= v <= 150, "90-150"),
]


def run(binary, args):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--data-dir", data, "sim"] + args, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"thornvale sim {' '.join(args)} failed:\n{out.stderr}")
    return out.stdout


def measures(text):
    """The `balance:` block of a run's summary as a dict of floats (and the income curve)."""
    found = {}
    block = text.split("balance:", 1)[-1] if "balance:" in text else ""
    for line in block.splitlines():
        m = re.match(r"\s+([A-Za-z0-9_]+):\s+(.*)$", line)
        if not m:
            continue
        key, value = m.groups()
        if key == "income_by_minute":
            found[key] = [float(x) for x in value.split()]
        elif key == "travel":
            found.setdefault("travels", []).append(value)
        elif key.startswith("payback_"):
            found.setdefault("payback", {})[key[len("payback_"):]] = value
        else:
            try:
                found[key] = float(value.split()[0])
            except ValueError:
                found[key] = value
    m = re.search(r"^map (\w+)", text, re.M)
    if m:
        found["map"] = m.group(1)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/thornvale")
    parser.add_argument("--maps", nargs="+", default=["pellet", "quarry", "harbor"])
    parser.add_argument("--seeds", nargs="+", type=int, default=[1, 2, 3, 4, 5])
    parser.add_argument("--long", type=float, default=0, help="hours of one extra run per map and seed (e.g. 4)")
    parser.add_argument("--jobs", type=int, default=4, help="runs at a time")
    # A fixed start, so a run does not depend on the hour it is made at (midnight brings the daily gift).
    parser.add_argument("--start", default="2026-01-05T08:00:00", help="the clock at the start of every run")
    parser.add_argument("--no-offline", action="store_true", help="skip the two runs with time away")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} not found: build the release preset first")

    # Every run is its own process with its own data folder, so they run side by side.
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
    pending = {}
    for name in args.maps:
        for seed in args.seeds:
            base = ["--map", name, "--seed", str(seed), "--policy", "greedy", "--report", "balance", "--start", args.start]
            pending[name, seed, 0] = pool.submit(run, args.binary, base + ["--hours", "1"])
            if not args.no_offline:
                for hours in (2, 8):
                    pending[name, seed, hours] = pool.submit(
                        run, args.binary, base + ["--hours", "1", "--away", str(hours)])
            if args.long:
                pending[name, seed, "long"] = pool.submit(run, args.binary, base + ["--hours", str(args.long)])

    for name in args.maps:
        print(f"== {name}")
        rows = {}
        curves = {}
        for seed in args.seeds:
            got = measures(pending[name, seed, 0].result())
            curves[seed] = got.get("income_by_minute", [])
            if not args.no_offline:
                for hours in (2, 8):
                    away = measures(pending[name, seed, hours].result())
                    got[f"offline_{hours}h_minutes"] = away.get("offline_minutes", float("nan"))
            rows[seed] = got
        print(f"{'measure':48} {'target':>8} " + " ".join(f"{'seed ' + str(s):>9}" for s in args.seeds))
        for key, label, test, target in TARGETS:
            cells = []
            for seed in args.seeds:
                v = rows[seed].get(key)
                if not isinstance(v, float):
                    cells.append(f"{'-':>9}")
                    continue
                mark = "" if test(v) else "!"
                cells.append(f"{v:>8.3g}{mark or ' '}")
            print(f"{label:48} {target:>8} " + " ".join(cells))
        kinds = sorted({k for seed in args.seeds for k in rows[seed].get("payback", {})})
        for kind in kinds:
            cells = []
            for seed in args.seeds:
                text = rows[seed].get("payback", {}).get(kind, "-")
                late = text.startswith("never") or (text.endswith(" min") and float(text.split()[0]) > 15)
                cells.append(f"{text:>11}{'!' if late else ' '}")
            print(f"{'payback ' + kind + ' (min)':48} {'<= 15':>8} " + " ".join(cells))
        print("income a minute (food + gold + elixir), seed", args.seeds[0], "minutes 1-60:")
        print("  " + " ".join(f"{v:.0f}" for v in curves[args.seeds[0]]))
        if args.long:
            for seed in args.seeds:
                got = measures(pending[name, seed, "long"].result())
                went = "; ".join(got.get("travels", [])) or "never travelled"
                print(f"after {args.long:g} h of greedy play (seed {seed}): on map {got.get('map')} ({went})")


if __name__ == "__main__":
    main()
