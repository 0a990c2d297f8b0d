#!/usr/bin/python3
"""Derives the table of preferred translations from aligned English-Japanese pairs.

For each English word that occurs often enough in the pairs, every
translation EDICT offers for it is looked for in the Japanese sides of the
pairs that hold the word: the one found in more of them than chance would
put there wins, and a line is written when it is not the translation the
dictionary would list first anyway. The authored table
(preferred-translations.txt) still overrides what this table says.

Usage: derive_translations.py PAIRS.jsonl EDICT WORDNET_DIR OUTPUT
       (PAIRS.jsonl: one {"en": ..., "ja": ...} object a line)
"""
import collections
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_default_dictionary_source as dictionary  # noqa: E402

# A word must occur in this many pairs, and its translation must be found in
# this share of them and in this many more than chance gives.
MIN_PAIRS = 4
MIN_SHARE = 0.2
MIN_EXCESS = 2.0
# The dictionary's own first translation gives way only to a clearly better one.
MARGIN = 1.5
# Endings that the Japanese sides write differently from the dictionary form.
ENDINGS = {"Vsu": "する", "VV": "る", "ADJ": "い", "NAno": "の"}
KANA = re.compile(r"^[ぁ-ゟ゠-ヿー]+$")
KANJI = "一-龯々"
WORD = re.compile(r"[A-Za-z][A-Za-z'-]*")


def search_key(text, japanese_class):
    """A pattern for the part of a translation that every form of it writes
    (削除 of 削除する, 閉じ of 閉じる); None when too short to tell anything."""
    ending = ENDINGS.get(japanese_class)
    if ending and text.endswith(ending):
        key = text[:-len(ending)]
    elif japanese_class.startswith("VC") or japanese_class in ("VV", "Vku", "Vzu"):
        key = text[:-1]
    else:
        key = text
    # One kanji alone is looked for only as a noun of its own (色, not the
    # 画 of 画像).
    if not key or len(key) == 1 and (KANA.match(key) or japanese_class != "N"):
        return None
    if len(key) == 1:
        return re.compile("(?<![%s])%s(?![%s])" % (KANJI, re.escape(key), KANJI))
    return re.compile(re.escape(key))


def base_forms(lemmas, exceptions):
    """English form -> the base words it may be a form of (the form itself too)."""
    bases = collections.defaultdict(set)
    for pos, names in lemmas.items():
        for name in names:
            if "_" in name:
                continue
            bases[name].add(name)
            if pos in ("noun", "verb", "adj"):
                for form, _ in dictionary.regular_forms(name, pos):
                    bases[form].add(name)
    for pairs in exceptions.values():
        for form, base in pairs:
            bases[form].add(base)
    return bases


def main():
    pairs_path, edict_path, wordnet, output = sys.argv[1:5]
    lemmas, transitive, intransitive, exceptions, _, _ = dictionary.read_wordnet(wordnet)
    found, _ = dictionary.edict_readings(
        list(dictionary.parse_edict(edict_path)), lemmas, transitive, intransitive)
    bases = base_forms(lemmas, exceptions)

    japanese_sides = []
    pairs_of = collections.defaultdict(list)  # base word -> indexes of its pairs
    with open(pairs_path, encoding="utf-8") as pairs:
        for line in pairs:
            pair = json.loads(line)
            index = len(japanese_sides)
            japanese_sides.append(pair["ja"])
            words = set()
            for token in WORD.findall(pair["en"]):
                words |= bases.get(token.lower(), set())
            for word in words:
                pairs_of[word].append(index)

    everything = "\n".join(japanese_sides)

    def share(key):
        # About the share of all Japanese sides that hold the key: what chance gives.
        return min(1.0, len(key.findall(everything)) / len(japanese_sides))

    rows = []
    for (word, category), translations in sorted(found.items()):
        indexes = pairs_of.get(word, [])
        if len(indexes) < MIN_PAIRS or " " in word:
            continue
        ranked = [t for t, _ in sorted(translations.items(), key=lambda item: item[1])]

        def excess(translation):
            key = search_key(*translation)
            if key is None:
                return None
            hits = sum(1 for i in indexes if key.search(japanese_sides[i]))
            if hits < MIN_SHARE * len(indexes):
                return None
            return hits - len(indexes) * share(key)

        scored = [(excess(t), t) for t in ranked]
        scored = [(e, t) for e, t in scored if e is not None and e > MIN_EXCESS]
        if not scored:
            continue
        best_excess, best = max(scored, key=lambda item: item[0])
        first_excess = excess(ranked[0]) or 0.0
        if best != ranked[0] and best_excess > MARGIN * first_excess:
            rows.append((word, category, best[1], best[0]))

    with open(output, "w", encoding="utf-8") as out:
        out.write("# Preferred translations derived by tools/derive_translations.py from the\n"
                  "# aligned pairs of the development set: for each frequent English word,\n"
                  "# the EDICT translation its Japanese sides use most beyond chance, where\n"
                  "# the dictionary would list another first. Same columns as\n"
                  "# preferred-translations.txt, which overrides this table.\n")
        for row in rows:
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
