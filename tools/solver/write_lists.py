#!/usr/bin/env python3
"""Writes the built-in deal lists from the grading output of grade.sh.

usage: write_lists.py GRADE_DIR SOLVER ASSETS_BUNDLES
Easy seeds (won by the first hint) and winnable seeds (won by the search) go to the Easy and
Standard lists of their suit count; the easy one-suit seeds also make the new-player list, and the first of them the
tutorial deals.
"""
import glob
import os
import re
import subprocess
import sys

TUTORIAL_DEALS = 3
FOLDERS = {1: "1suit", 2: "2suits", 3: "3suits", 4: "4suits"}

grade_dir, solver, bundles = sys.argv[1:4]
found = {(suits, kind): set() for suits in FOLDERS for kind in ("easy", "winnable")}
for path in glob.glob(os.path.join(grade_dir, "*.txt")):
    suits = int(os.path.basename(path).split("-")[0])
    for line in open(path):
        match = re.match(r"(easy|winnable) seed (-?\d+)", line)
        if match:
            found[(suits, match.group(1))].add(int(match.group(2)))
# A seed graded twice (overlapping runs) is listed once.
found = {key: sorted(seeds) for key, seeds in found.items()}


def write(folder, name, text):
    os.makedirs(os.path.join(bundles, folder), exist_ok=True)
    with open(os.path.join(bundles, folder, name), "w") as out:
        out.write(text)


new_player = found[(1, "easy")]
tutorial = new_player[:TUTORIAL_DEALS]
for suits, folder in FOLDERS.items():
    # A list with no graded seeds is left out: its bundle then has no such asset.
    for kind, name in (("easy", "Easy.txt"), ("winnable", "Standard.txt")):
        if found[(suits, kind)]:
            write("datas/spider/" + folder, name, ",".join(map(str, found[(suits, kind)])))
write("datas/spider/newplayer", "Easy.txt", ",".join(map(str, new_player)))
lines = []
for seed in tutorial:
    deal = subprocess.run([solver, "--suits", "1", "--seed", str(seed), "--budget", "1"],
                          check=True, capture_output=True, text=True).stdout.splitlines()[0]
    lines.append(deal)
write("datas/spider/newplayer", "card1.txt", "\n".join(lines) + "\n")
for key, seeds in sorted(found.items()):
    print(key, len(seeds))
print("tutorial", len(tutorial), "newplayer", len(new_player))
