#!/usr/bin/python3
"""Writes inflect-reference.txt: plurals and articles of WordNet nouns by the
inflect module (Debian python3-inflect), for the word-form tests to compare
with. Takes every 20th one-word lower-case noun of WordNet's index that its
exception list does not hold (those are irregular-table rows).
Usage: make_inflect_reference.py > inflect-reference.txt
"""
import inflect

WORDNET = "/usr/share/wordnet/"
irregular = {line.split()[1] for line in open(WORDNET + "noun.exc")}
nouns = []
for line in open(WORDNET + "index.noun"):
    if line.startswith(" "):
        continue
    word = line.split()[0]
    if word.isalpha() and word.islower() and word.isascii() and word not in irregular:
        nouns.append(word)
engine = inflect.engine()
print("# noun TAB plural TAB article, by inflect " + getattr(inflect, "__version__", "2"))
for word in nouns[::20]:
    print(word + "\t" + engine.plural_noun(word) + "\t" + engine.a(word).split()[0])
