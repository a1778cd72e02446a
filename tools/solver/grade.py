#!/usr/bin/env python3
"""Grades seed ranges with the solver on several cores until each suit count has its lists.

usage: grade.py SOLVER OUT_DIR [--jobs N] [--suits 1,2,3,4] [--standard 1000] [--easy 500]
                [--chunk 25] [--stop-at HH:MM]

Seeds are graded in chunks from each suit count's first seed upwards; a finished chunk writes
OUT_DIR/SUITS-FIRST.txt (the solver's verdict lines), so a stopped run resumes where it stopped.
Once a suit count has enough Standard deals, its further chunks only run the shallow search that
finds Easy deals (files named SUITS-FIRST-shallow.txt).
"""
import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import time

FIRST_SEEDS = {1: 1, 2: 100000, 3: 200000, 4: 300000}
VERDICT = re.compile(r"(easy|winnable) seed (-?\d+)")


def chunk_files(out, suits):
    """The finished chunks of a suit count: first seed -> file name."""
    done = {}
    pattern = re.compile(r"%d-(-?\d+)(-shallow)?\.txt$" % suits)
    for name in os.listdir(out):
        match = pattern.match(name)
        if match:
            done[int(match.group(1))] = name
    return done


def counts(out, suits):
    easy = standard = 0
    for name in chunk_files(out, suits).values():
        with open(os.path.join(out, name)) as text:
            for line in text:
                match = VERDICT.match(line)
                if match:
                    easy += match.group(1) == "easy"
                    standard += match.group(1) == "winnable"
    return easy, standard


def deadline_of(stop_at):
    if not stop_at:
        return None
    now = datetime.datetime.now()
    hour, minute = map(int, stop_at.split(":"))
    at = now.replace(hour=hour, minute=minute, second=0, microsecond=0)
    return at.timestamp() if at > now else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("solver")
    parser.add_argument("out")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--suits", default="1,2,3,4")
    parser.add_argument("--standard", type=int, default=1000)
    parser.add_argument("--easy", type=int, default=500)
    parser.add_argument("--chunk", type=int, default=25)
    parser.add_argument("--stop-at", help="local time HH:MM after which no chunk runs")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    deadline = deadline_of(args.stop_at)
    if args.stop_at and deadline is None:
        sys.exit("the stop time has passed")

    # A stopped run kills its solvers and keeps only finished chunks.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    suit_counts = [int(s) for s in args.suits.split(",")]
    running = {}  # process -> (suits, first seed, file name)

    def next_chunk(suits):
        easy, standard = counts(args.out, suits)
        for process, (running_suits, _, _) in running.items():
            if running_suits == suits:
                # Count what a running chunk may bring, so the lists are not overshot by much.
                easy += args.chunk // 4
                standard += args.chunk // 2
        if easy >= args.easy and standard >= args.standard:
            return None
        taken = set(chunk_files(args.out, suits))
        taken |= {first for s, first, _ in running.values() if s == suits}
        first = FIRST_SEEDS[suits]
        while first in taken:
            first += args.chunk
        shallow = standard >= args.standard
        return first, "%d-%d%s.txt" % (suits, first, "-shallow" if shallow else ""), shallow

    try:
        while True:
            for process in [p for p in running if p.poll() is not None]:
                suits, first, name = running.pop(process)
                part = os.path.join(args.out, name + ".part")
                if process.returncode == 0:
                    os.replace(part, os.path.join(args.out, name))
                else:
                    print("chunk %s failed" % name, file=sys.stderr)
                    os.remove(part)
            if deadline and time.time() >= deadline:
                break
            started = False
            for suits in suit_counts:
                if len(running) >= args.jobs:
                    break
                chunk = next_chunk(suits)
                if chunk is None:
                    continue
                first, name, shallow = chunk
                command = [args.solver, "--suits", str(suits), "--seed", str(first), "--count",
                           str(args.chunk)] + (["--budget", "0"] if shallow else [])
                with open(os.path.join(args.out, name + ".part"), "w") as part:
                    running[subprocess.Popen(command, stdout=part)] = (suits, first, name)
                started = True
            if not running and not started:
                break
            time.sleep(0.2)
    finally:
        for process, (_, _, name) in running.items():
            process.kill()
            process.wait()
            os.remove(os.path.join(args.out, name + ".part"))
    for suits in suit_counts:
        easy, standard = counts(args.out, suits)
        print("%d suits: %d easy, %d standard" % (suits, easy, standard))


if __name__ == "__main__":
    main()
