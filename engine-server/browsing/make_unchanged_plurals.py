#!/usr/bin/env python3
"""Writes the English nouns that are their own plural, one a line (spaces as
underscores): the plurals
without s of link-grammar's word lists (sheep, deer) and the plural forms of
WordNet's noun exceptions (data, children), unless link-grammar lists a plural
in s of the word too (cola, colas).

usage: make_unchanged_plurals.py NOUN_EXC WORDS_N_2_X WORDS_N_2_S OUTPUT"""
import sys


def link_grammar_words(path):
    with open(path, encoding="latin-1") as lines:
        return {word.split(".")[0].lower()
                for line in lines for word in line.split()}


def main(noun_exc, without_s, with_s, output):
    words = link_grammar_words(without_s)
    with open(noun_exc, encoding="latin-1") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) >= 2 and fields[0] != fields[1]:
                words.add(fields[0])
    plurals_in_s = link_grammar_words(with_s)
    # Abbreviations (figs.) and -ing nouns (crying) take an s like others.
    kept = sorted(w for w in words if w + "s" not in plurals_in_s and w + "es" not in plurals_in_s
                  and "." not in w and not (w.endswith("ing") and w.isalpha()))
    with open(output, "w", encoding="utf-8") as out:
        out.writelines(word + "\n" for word in kept)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
