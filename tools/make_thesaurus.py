#!/usr/bin/env python3
"""Write the English grammar's thesaurus: every semantic class of
data/ej/semantic-features.txt with its parents, in the grammar language.

A class stands for a WordNet noun synset (its anchor): by default the most
frequent sense of the noun of its name, or the one data/ej/thesaurus-anchors.txt
gives. A class is under every class whose anchor is the class's anchor or one
of its hypernyms (two classes on one synset: the later under the earlier),
and under the parents that table names. "all" stands for WordNet's root, so
every class with an anchor lies under it; a class with no anchor and no named
parent lies under "any". A class's level weight is ten times its depth.

Usage: make_thesaurus.py WORDNET_FOLDER DATA_FOLDER OUTPUT [--report]
"""
import os
import sys

ROOT = "any"
LEVEL_STEP = 10


def read_features(path):
    names = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.strip()
            if line and not line.startswith(("#", "@")):
                names.append(line)
    return names


def read_anchors(path):
    """class -> (anchor or None for no synset, [named parents])"""
    anchors = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if fields[0] in anchors:
                sys.exit("%s:%d: %s is given twice" % (path, number, fields[0]))
            anchor = fields[1] if len(fields) > 1 else "-"
            parents = fields[3:] if len(fields) > 2 and fields[2] == ":" else []
            if len(fields) > 2 and fields[2] != ":":
                sys.exit("%s:%d: expected ':' before the parents" % (path, number))
            anchors[fields[0]] = (None if anchor == "-" else anchor, parents)
    return anchors


class WordNet:
    def __init__(self, folder, lexicographer_files):
        self.hypernyms = {}
        self.gloss = {}
        self.lexicographer_file = {}
        self.by_sense_key = {}  # (lemma, file number, lexical id) -> offset
        with open(os.path.join(folder, "data.noun"), encoding="latin-1") as data:
            for line in data:
                if line.startswith(" "):
                    continue
                head, _, gloss = line.partition(" | ")
                fields = head.split()
                words = int(fields[3], 16)
                self.lexicographer_file[fields[0]] = int(fields[1])
                for i in range(words):
                    word = fields[4 + 2 * i].lower()
                    key = (word, int(fields[1]), int(fields[5 + 2 * i], 16))
                    self.by_sense_key[key] = fields[0]
                at = 4 + 2 * words
                pointers = int(fields[at])
                ups = []
                for i in range(pointers):
                    symbol, offset, pos = fields[at + 1 + 4 * i:at + 4 + 4 * i]
                    if symbol in ("@", "@i") and pos == "n":
                        ups.append(offset)
                self.hypernyms[fields[0]] = ups
                self.gloss[fields[0]] = fields[4] + ": " + gloss.strip()[:60]
        self.senses = {}
        with open(os.path.join(folder, "index.noun"), encoding="latin-1") as index:
            for line in index:
                if line.startswith(" "):
                    continue
                fields = line.split()
                count = int(fields[2])
                self.senses[fields[0]] = fields[-count:]
        # How often each sense was tagged in WordNet's corpus.
        self.tagged = {}
        with open(os.path.join(folder, "cntlist.rev"), encoding="latin-1") as counts:
            for line in counts:
                key, _, count = line.split()
                lemma, _, rest = key.partition("%")
                parts = rest.split(":")
                if parts[0] == "1":
                    offset = self.by_sense_key.get((lemma, int(parts[1]), int(parts[2])))
                    if offset:
                        self.tagged[offset] = self.tagged.get(offset, 0) + int(count)
        self.file_number = {name: number for number, name in lexicographer_files.items()}

    def synset(self, spec):
        """'lemma' (its most frequent sense) or 'lemma/noun.FILE' (its sense in
        that lexicographer file) -> offset, or None."""
        lemma, _, lexicographer_file = spec.partition("/")
        offsets = self.senses.get(lemma.lower(), [])
        if lexicographer_file:
            number = self.file_number.get(lexicographer_file)
            offsets = [o for o in offsets if self.lexicographer_file[o] == number]
        if not offsets:
            return None
        return max(offsets, key=lambda o: (self.tagged.get(o, 0), -offsets.index(o)))

    def closure(self, offset):
        seen, todo = set(), [offset]
        while todo:
            current = todo.pop()
            if current not in seen:
                seen.add(current)
                todo.extend(self.hypernyms.get(current, []))
        return seen


def build(names, anchors, wordnet):
    order = {name: i for i, name in enumerate(names)}
    for name in anchors:
        if name not in order:
            sys.exit("thesaurus-anchors.txt: %s is no semantic feature" % name)
    synset, named = {}, {}
    for name in names:
        spec, parents = anchors.get(name, (name, []))
        if spec is not None:
            offset = wordnet.synset(spec)
            if offset is None and name in anchors:
                sys.exit("thesaurus-anchors.txt: WordNet has no noun %s" % spec)
            if offset is not None:
                synset[name] = offset
        for parent in parents:
            if parent not in order:
                sys.exit("thesaurus-anchors.txt: parent %s of %s is no feature" % (parent, name))
        named[name] = parents
    by_synset = {}
    for name, offset in synset.items():
        by_synset.setdefault(offset, []).append(name)

    candidates = {}
    for name in names:
        found = set(named[name])
        if name in synset:
            for offset in wordnet.closure(synset[name]):
                for other in by_synset.get(offset, []):
                    if other != name and (offset != synset[name] or order[other] < order[name]):
                        found.add(other)
        if not found and name != ROOT:
            found.add(ROOT)
        candidates[name] = found

    ancestors = {}

    def resolve(name, path):
        if name in ancestors:
            return ancestors[name]
        if name in path:
            sys.exit("thesaurus: classes under each other: " + " > ".join(path + [name]))
        result = set()
        for parent in candidates[name]:
            result.add(parent)
            result |= resolve(parent, path + [name])
        ancestors[name] = result
        return result

    for name in names:
        resolve(name, [])
    depth = {}

    def depth_of(name):
        if name not in depth:
            depth[name] = 1 + max((depth_of(p) for p in candidates[name]), default=-1)
        return depth[name]

    classes = []
    for name in names:
        direct = [p for p in ancestors[name]
                  if not any(p in ancestors[q] for q in ancestors[name])]
        classes.append((name, depth_of(name), sorted(direct, key=order.get)))
    # Parents are declared before their children.
    classes.sort(key=lambda c: (c[1], order[c[0]]))
    return classes, synset


def main():
    wordnet_folder, data, output = sys.argv[1:4]
    report = "--report" in sys.argv[4:]
    names = read_features(os.path.join(data, "semantic-features.txt"))
    anchors = read_anchors(os.path.join(data, "thesaurus-anchors.txt"))
    files = {}
    with open(os.path.join(data, "noun-semantic-classes.txt"), encoding="utf-8") as table:
        for line in table:
            if not line.startswith("#") and line.strip():
                number, name = line.split("\t")[:2]
                files[int(number)] = name
    wordnet = WordNet(wordnet_folder, files)
    classes, synset = build(names, anchors, wordnet)
    lines = ["# The thesaurus of semantic classes, made by tools/make_thesaurus.py from",
             "# WordNet's noun hierarchy; a class's level weight grows with its depth."]
    for name, depth, parents in classes:
        line = "class %s %d" % (name, depth * LEVEL_STEP)
        if parents:
            line += " : " + " ".join(parents)
        lines.append(line)
        if report:
            print("%-24s %-40s %s" % (name, " ".join(parents),
                                      wordnet.gloss.get(synset.get(name), "-")))
    lines += ["", "default slot all", ""]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
