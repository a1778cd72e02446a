#!/usr/bin/env python3
"""Writes the built-in deal lists from the grading output of grade.py.

usage: write_lists.py GRADE_DIR ASSETS_BUNDLES SAMPLED_WINS [--newplayer]

Easy and winnable seeds go to the Easy and Standard lists of their suit count. Every one of them
was replayed through a real round by the solver before it printed the verdict. SAMPLED_WINS gets
an evenly spread sample of each list with its win, which the solver tests replay. With
--newplayer, the one-suit seeds won by the first hint also make the new-player list, and the
first of them the tutorial deals.
"""
import argparse
import glob
import os
import re

TUTORIAL_DEALS = 3
SAMPLES_PER_LIST = 6
FOLDERS = {1: "1suit", 2: "2suits", 3: "3suits", 4: "4suits"}
VERDICT = re.compile(r"(easy|winnable) seed (-?\d+) .*?(first-hint)?(?: win (\S+))?$")

parser = argparse.ArgumentParser()
parser.add_argument("grade_dir")
parser.add_argument("bundles")
parser.add_argument("sampled_wins")
parser.add_argument("--newplayer", action="store_true")
args = parser.parse_args()

found = {(suits, kind): {} for suits in FOLDERS for kind in ("easy", "winnable")}
first_hint = {}  # one-suit seeds won by the first hint -> their deal line
for path in glob.glob(os.path.join(args.grade_dir, "*.txt")):
    suits = int(os.path.basename(path).split("-")[0])
    deal = None
    for line in open(path):
        line = line.rstrip("\n")
        match = VERDICT.match(line)
        if match:
            seed = int(match.group(2))
            # A seed graded twice (overlapping runs) is listed once.
            found[(suits, match.group(1))][seed] = match.group(4) or "-"
            if suits == 1 and match.group(3):
                first_hint[seed] = deal
        elif line[:1].isdigit():
            deal = line


def write(folder, name, text):
    os.makedirs(os.path.join(args.bundles, folder), exist_ok=True)
    with open(os.path.join(args.bundles, folder, name), "w") as out:
        out.write(text)


samples = []
for suits, folder in FOLDERS.items():
    # A list with no graded seeds is left out: its bundle then has no such asset.
    for kind, name in (("easy", "Easy"), ("winnable", "Standard")):
        seeds = sorted(found[(suits, kind)])
        if not seeds:
            continue
        write("datas/spider/" + folder, name + ".txt", ",".join(map(str, seeds)))
        step = len(seeds) / SAMPLES_PER_LIST
        for i in range(min(SAMPLES_PER_LIST, len(seeds))):
            seed = seeds[int(step * i + step / 2)]
            samples.append("%d %s %d %s" % (suits, name, seed, found[(suits, kind)][seed]))
with open(args.sampled_wins, "w") as out:
    out.write("# suits list seed win ('-': won by the first hint); written by write_lists.py\n")
    out.write("\n".join(samples) + "\n")

if args.newplayer:
    new_player = sorted(first_hint)
    write("datas/spider/newplayer", "Easy.txt", ",".join(map(str, new_player)))
    tutorial = [first_hint[seed] for seed in new_player[:TUTORIAL_DEALS]]
    write("datas/spider/newplayer", "card1.txt", "\n".join(tutorial) + "\n")
    print("tutorial", len(tutorial), "newplayer", len(new_player))
for key, seeds in sorted(found.items()):
    print(key, len(seeds))
