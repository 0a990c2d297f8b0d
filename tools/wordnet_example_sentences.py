#!/usr/bin/env python3
"""Prints WordNet's English example sentences, one a line, for measuring how
many words get a reading (zt_lexical_chart --coverage): the quoted examples of
the glosses of data.noun, data.verb, data.adj and data.adv, then the verb
frames of sents.vrb without their verb slot ("The children %s to the
playground" gives "The children to the playground": the slot is any verb).

Usage: wordnet_example_sentences.py [WORDNET_FOLDER]   (default /usr/share/wordnet)
"""
import os
import re
import sys


def examples(folder):
    for pos in ("noun", "verb", "adj", "adv"):
        with open(os.path.join(folder, "data." + pos), encoding="latin-1") as data:
            for line in data:
                # The licence lines begin with spaces; a synset's gloss follows " | ".
                if line.startswith(" ") or " | " not in line:
                    continue
                for example in re.findall(r'"([^"]*)"', line.split(" | ", 1)[1]):
                    yield example.strip()
    with open(os.path.join(folder, "sents.vrb"), encoding="latin-1") as frames:
        for line in frames:
            _, _, sentence = line.rstrip("\n").partition(" ")
            yield re.sub(r"\s*%s", "", sentence)


if __name__ == "__main__":
    for sentence in examples(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/wordnet"):
        print(sentence)
