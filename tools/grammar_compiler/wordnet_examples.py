#!/usr/bin/env python3
"""Write WordNet's example sentences, one a line: the quoted examples of the
glosses of every synset, as sentences (a capital first letter and a final
stop where they lack them). The grammar's rule counts are taken from their
parses.

Usage: wordnet_examples.py WORDNET_FOLDER OUTPUT
"""
import os
import re
import sys

QUOTED = re.compile(r'"([^"]+)"')
FILES = ("data.noun", "data.verb", "data.adj", "data.adv")


def examples(folder):
    seen = set()
    for name in FILES:
        with open(os.path.join(folder, name), encoding="latin-1") as data:
            for line in data:
                if line.startswith(" ") or "|" not in line:
                    continue
                for text in QUOTED.findall(line.split("|", 1)[1]):
                    text = " ".join(text.split())
                    if len(text.split()) < 2 or text in seen:
                        continue
                    seen.add(text)
                    text = text[0].upper() + text[1:]
                    if text[-1] not in ".?!":
                        text += "."
                    yield text


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        for text in examples(sys.argv[1]):
            out.write(text + "\n")


if __name__ == "__main__":
    main()
