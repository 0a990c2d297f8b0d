#!/usr/bin/env python3
"""Add to the engine's irregular-form table the verb of each English action
noun that is no verb itself (encryption: encrypt, description: describe,
recognition: recognize), from WordNet's derivational links, one row a noun:
"noun@ TAB verb". A Japanese verbal noun whose English is such a noun takes
its verb where the sentence inflects it ("encrypted", not "encryptioned").

A noun that links to none takes the verb its stem before "ion" is
(reflection: reflect). Of the verbs a noun links to, the one that shares the longest beginning with
it, then the one most of its senses link to, then -ize before -ise.

Also the adjective of a state noun with no verb at all (insufficiency:
insufficient), one row "noun= TAB adjective".

Usage: derive_noun_verbs.py WORDNET_FOLDER IRREGULAR_FORMS
(the table is rewritten in place; rows it already has stay first.)
"""
import os
import sys

from make_default_dictionary_source import sense_offsets, wordnet_data

# The endings of English action and state nouns.
SUFFIXES = ("ion", "ment", "ity", "ness", "ance", "ence", "ancy", "ency", "sis", "ure", "al", "ry",
            "ess", "ice")
MARKER = "@"
# The marker of a row giving the adjective of a state noun that has no verb
# (insufficiency: insufficient), which the sentence says with "be".
ADJECTIVE_MARKER = "="
# The endings of state nouns that say an adjective's quality.
STATE_SUFFIXES = ("ity", "ence", "ency", "ance", "ancy")
# The endings of nouns whose stem before "ion" may be their verb.
STEM_ENDINGS = ("ction", "ption")


def lemma(word):
    """A word of a synset as the index writes it: its marker "(a)" left out, in lower case."""
    return word.split("(")[0].lower()


def common_start(a, b):
    n = 0
    while n < min(len(a), len(b)) and a[n] == b[n]:
        n += 1
    return n


def noun_verbs(folder):
    verbs = {lemma for lemma, _ in sense_offsets(folder, "verb")}
    verb_words = {offset: words for offset, words, _, _ in wordnet_data(folder, "verb")}
    nouns = [(words, pointers) for _, words, pointers, _ in wordnet_data(folder, "noun")]
    links = {}
    for words, pointers in nouns:
        for symbol, offset, part, ends in pointers:
            source, target = int(ends[:2], 16), int(ends[2:], 16)
            if symbol != "+" or part != "v" or source == 0 or target == 0:
                continue
            noun = lemma(words[source - 1])
            verb = lemma(verb_words[offset][target - 1])
            if noun in verbs or not noun.isalpha() or not verb.isalpha():
                continue
            if not noun.endswith(SUFFIXES):
                continue
            counts = links.setdefault(noun, {})
            counts[verb] = counts.get(verb, 0) + 1
    # A noun WordNet links to no verb, whose stem is one (reflection: reflect).
    for noun in {lemma(w) for words, _ in nouns for w in words}:
        if (noun not in links and noun not in verbs and noun.isalpha()
                and noun.endswith(STEM_ENDINGS) and noun[:-3] in verbs):
            links[noun] = {noun[:-3]: 1}
    result = {}
    for noun, counts in links.items():
        best = max(counts, key=lambda v: (common_start(noun, v), counts[v], v.endswith("ize")))
        # A shared stem of three letters at least: no verb of another root.
        if common_start(noun, best) >= 3:
            result[noun] = best
    return result


def noun_adjectives(folder, skip):
    """The adjective of each noun that is no verb and not in `skip`, from
    WordNet's derivational links, chosen as the verbs are."""
    verbs = {lemma for lemma, _ in sense_offsets(folder, "verb")}
    adjective_words = {offset: words for offset, words, _, _ in wordnet_data(folder, "adj")}
    links = {}
    for _, words, pointers, _ in wordnet_data(folder, "noun"):
        for symbol, offset, part, ends in pointers:
            source, target = int(ends[:2], 16), int(ends[2:], 16)
            if symbol != "+" or part not in "as" or source == 0 or target == 0:
                continue
            noun = lemma(words[source - 1])
            adjective = lemma(adjective_words[offset][target - 1])
            if noun in verbs or noun in skip or not noun.isalpha() or not adjective.isalpha():
                continue
            if not noun.endswith(STATE_SUFFIXES):
                continue
            counts = links.setdefault(noun, {})
            counts[adjective] = counts.get(adjective, 0) + 1
    result = {}
    for noun, counts in links.items():
        best = max(counts, key=lambda a: (common_start(noun, a), counts[a], a))
        # The same root: four letters shared at least.
        if common_start(noun, best) >= 4 and best != noun:
            result[noun] = best
    return result


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, table = sys.argv[1:3]
    with open(table, encoding="utf-8") as f:
        text = f.read()
    have = {line.split("\t", 1)[0] for line in text.splitlines() if line and line[0] != "#"}
    verbs = noun_verbs(folder)
    rows = ["%s%s\t%s\n" % (noun, MARKER, verb)
            for noun, verb in sorted(verbs.items()) if noun + MARKER not in have]
    rows += ["%s%s\t%s\n" % (noun, ADJECTIVE_MARKER, adjective)
             for noun, adjective in sorted(noun_adjectives(folder, verbs).items())
             if noun + ADJECTIVE_MARKER not in have]
    if text and not text.endswith("\n"):
        text += "\n"
    with open(table + ".tmp", "w", encoding="utf-8") as f:
        f.write(text + "".join(rows))
    os.replace(table + ".tmp", table)


if __name__ == "__main__":
    main()
