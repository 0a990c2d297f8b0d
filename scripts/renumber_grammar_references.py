#!/usr/bin/env python3
"""Renumbers the grammar rules the transfer rules cite after a grammar change.

A transfer rule cites a grammar rule as "grammar-rule N line L", N being the
rule's number in the compiled tables. Rules are numbered after sorting, so a
rule added anywhere moves the numbers of others. Given the grammar the
citations were written for (OLD_FOLDER, e.g. a checkout of the previous
commit's data/ej/grammar/english), each citation is moved to the number its
rule (same file, same line) has in the current grammar.

usage: renumber_grammar_references.py LIST_TOOL OLD_FOLDER [NEW_FOLDER [TRN...]]
LIST_TOOL is build/tools/list_grammar_rules.
"""
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CITATION = re.compile(r"^(grammar-rule )(\d+)( line )(\d+)\b")


def rules(tool, folder):
    sources = sorted(glob.glob(os.path.join(folder, "*.gram")))
    if not sources:
        sys.exit(f"no grammar sources in {folder}")
    out = subprocess.run([tool, *sources], check=True, capture_output=True, text=True).stdout
    table = {}
    for row in out.splitlines():
        number, name, line = row.split()
        table[int(number)] = (name, int(line))
    return table


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    tool, old_folder = argv[1], argv[2]
    new_folder = argv[3] if len(argv) > 3 else os.path.join(ROOT, "data/ej/grammar/english")
    files = argv[4:] or sorted(
        glob.glob(os.path.join(ROOT, "data/ej/transfer/japanese/**/*.trn"), recursive=True))
    old = rules(tool, old_folder)
    new = {place: number for number, place in rules(tool, new_folder).items()}
    failed = False
    for path in files:
        lines = open(path, encoding="utf-8").read().split("\n")
        changed = False
        for i, text in enumerate(lines):
            m = CITATION.match(text)
            if not m:
                continue
            number, line = int(m.group(2)), int(m.group(4))
            place = old.get(number)
            if place is None or place[1] != line:
                print(f"{path}:{i + 1}: rule {number} is not on line {line} of the old grammar")
                failed = True
                continue
            if place not in new:
                print(f"{path}:{i + 1}: {place[0]}:{place[1]} is no rule of the new grammar")
                failed = True
                continue
            if new[place] != number:
                lines[i] = f"{m.group(1)}{new[place]}{m.group(3)}{line}{text[m.end():]}"
                changed = True
        if changed:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
