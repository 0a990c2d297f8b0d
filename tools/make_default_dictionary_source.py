#!/usr/bin/python3
"""Builds the readable source of the default English-to-Japanese dictionary.

EDICT's Japanese-English entries are inverted: each English gloss that
WordNet knows as a word of the gloss's part of speech becomes a headword
whose translations are the Japanese words, with the conjugation class that
EDICT's part-of-speech tags give. WordNet's verb frames decide transitivity
where EDICT does not, and its exception lists add the irregular forms, which
share the translations of their base forms.

Usage: make_default_dictionary_source.py EDICT WORDNET_DIR OUTPUT
"""
import collections
import os
import re
import sys

# EDICT verb and adjective tags and the Japanese conjugation class each gives,
# with the ending the dictionary form must have.
JAPANESE_CLASS = {
    "v1": ("VV", "る"), "v5k": ("VCk", "く"), "v5k-s": ("VCik", "く"), "v5g": ("VCg", "ぐ"),
    "v5s": ("VCs", "す"), "v5t": ("VCt", "つ"), "v5n": ("VCn", "ぬ"), "v5b": ("VCb", "ぶ"),
    "v5m": ("VCm", "む"), "v5r": ("VCr", "る"), "v5r-i": ("VCr", "る"), "v5aru": ("VCr", "る"),
    "v5u": ("VCw", "う"), "v5u-s": ("VCww", "う"), "vk": ("Vku", "る"), "vz": ("Vzu", "ずる"),
    "vs-s": ("Vsus", "する"), "vs-i": ("Vsu", "する"),
}
ADJECTIVE_CLASS = {"adj-i": "ADJ", "adj-na": "NAna", "adj-no": "NAno"}
NOUN_TAGS = {"n", "n-adv", "n-t", "n-suf", "n-pref"}
# WordNet verb frames that take an object.
TRANSITIVE_FRAMES = {8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 30, 31}
# Part of speech of the English headword: grammar symbol and WordNet file.
CATEGORY = {"noun": "N", "adj": "ADJ", "adv": "ADV"}
MAX_TRANSLATIONS = 8
# EDICT labels of words out of everyday use, or of one register only.
MARKED = {"hum", "hon", "arch", "obs", "obsc", "rare", "sl", "vulg", "col", "male", "fem", "X",
          "derog", "sens", "id", "poet", "joc", "chn", "abbr", "ik", "iK", "oK", "ok", "io",
          "ateji", "gikun", "m-sl", "yoji", "dated", "form", "euph"}
MAX_WORDS = 4
ENGLISH = re.compile(r"^[A-Za-z][A-Za-z'.-]*( [A-Za-z][A-Za-z'.-]*)*$")
KATAKANA = re.compile(r"^[゠-ヿ]+$")


def read_wordnet(folder):
    lemmas = {}
    for pos in ("noun", "verb", "adj", "adv"):
        names = set()
        with open(os.path.join(folder, "index." + pos), encoding="latin-1") as index:
            for line in index:
                if not line.startswith(" "):
                    names.add(line.split(" ", 1)[0])
        lemmas[pos] = names
    transitive, intransitive = set(), set()
    with open(os.path.join(folder, "data.verb"), encoding="latin-1") as data:
        for line in data:
            if line.startswith(" "):
                continue
            fields = line.split(" | ", 1)[0].split()
            word_count = int(fields[3], 16)
            words = [fields[4 + 2 * i].lower() for i in range(word_count)]
            at = 4 + 2 * word_count
            at += 1 + 4 * int(fields[at])
            if at >= len(fields):
                continue
            for i in range(int(fields[at])):
                frame, word = int(fields[at + 2 + 3 * i]), int(fields[at + 3 + 3 * i], 16)
                targets = words if word == 0 else [words[word - 1]]
                for target in targets:
                    (transitive if frame in TRANSITIVE_FRAMES else intransitive).add(target)
    exceptions = {}
    for pos in ("noun", "verb", "adj"):
        pairs = []
        with open(os.path.join(folder, pos + ".exc"), encoding="latin-1") as exc:
            for line in exc:
                parts = line.split()
                if len(parts) >= 2:
                    pairs.append((parts[0], parts[1]))
        exceptions[pos] = pairs
    return lemmas, transitive, intransitive, exceptions


def english_headword(gloss):
    while True:
        inner = re.sub(r"\([^()]*\)", "", gloss)
        if inner == gloss:
            break
        gloss = inner
    gloss = re.sub(r"\s+", " ", gloss).strip()
    return gloss


def shift_jis_ok(text):
    # Only characters that come back unchanged: the compiler converts strictly.
    try:
        return text.encode("cp932").decode("cp932") == text
    except UnicodeError:
        return False


def parse_edict(path):
    """Yields (japanese, reading, tags, gloss, sense, order, glosses, common) per gloss,
    glosses being the number of glosses of its sense."""
    with open(path, encoding="euc-jp", errors="replace") as edict:
        next(edict)
        for line in edict:
            head, _, body = line.partition(" /")
            match = re.match(r"^(\S+)(?: \[(\S+)\])?", head)
            if not match or not body:
                continue
            japanese, reading = match.group(1), match.group(2) or match.group(1)
            fields = body.rstrip("/\n").split("/")
            common = "(P)" in fields
            tags, sense, order = [], 0, 0
            glosses = []
            for field in fields:
                if field == "(P)" or field.startswith("EntL"):
                    continue
                while True:
                    m = re.match(r"^\(([^)]*)\)\s*", field)
                    if not m:
                        break
                    content = m.group(1)
                    if content.isdigit():
                        sense = int(content) - 1
                        order = 0
                    elif re.fullmatch(r"[a-z0-9-]+(,[a-z0-9-]+)*", content):
                        labels = content.split(",")
                        if any(l in JAPANESE_CLASS or l in ADJECTIVE_CLASS or l in NOUN_TAGS or
                               l.startswith("v") or l.startswith("adj") or l.startswith("adv") or
                               l in ("exp", "int", "pn", "ctr", "prt", "conj")
                               for l in labels):
                            tags = labels
                        else:
                            tags = tags + labels
                    field = field[m.end():]
                glosses.append((tags, field, sense, order))
                order += 1
            senses = len(set(g[2] for g in glosses))
            per_sense = collections.Counter(g[2] for g in glosses)
            words = collections.Counter(english_headword(g[1]).lower() for g in glosses)
            for tags, field, sense, order in glosses:
                yield (japanese, reading, tags, field, sense, order,
                       (senses, words[english_headword(field).lower()], per_sense[sense]), common)


def translation(japanese, reading, tags, english_pos):
    """The Japanese text and its class for an English word of this part of speech."""
    text = reading if "uk" in tags else japanese
    if not shift_jis_ok(text) or "\t" in text:
        return None
    if english_pos == "verb":
        for tag in tags:
            if tag in JAPANESE_CLASS:
                name, ending = JAPANESE_CLASS[tag]
                return (text, name) if text.endswith(ending) and len(text) > len(ending) else None
            if tag == "vs":
                return (text + "する", "Vsu")
        return None
    if english_pos == "adj":
        for tag in tags:
            if tag in ADJECTIVE_CLASS:
                name = ADJECTIVE_CLASS[tag]
                if name == "ADJ" and not (text.endswith("い") and len(text) > 1):
                    return None
                return (text, name)
        return (text, "NAno") if any(t in NOUN_TAGS for t in tags) else None
    if english_pos == "adv":
        return (text, "ADV") if "adv" in tags else None
    return (text, "N") if any(t in NOUN_TAGS for t in tags) else None


def main():
    edict_path, wordnet, output = sys.argv[1:4]
    lemmas, transitive, intransitive, exceptions = read_wordnet(wordnet)
    # (headword, category) -> {(text, class): rank}
    found = collections.defaultdict(dict)
    spelling = {}
    for japanese, reading, tags, gloss, sense, order, glosses, common in parse_edict(edict_path):
        word = english_headword(gloss)
        capitalised = word[:1].isupper() or word.lower().startswith("the ")
        is_verb = word.startswith("to ") and any(
            t in JAPANESE_CLASS or t == "vs" for t in tags)
        if is_verb:
            word = word[3:]
        elif word.lower().startswith(("a ", "an ", "the ")):
            word = word.split(" ", 1)[1]
        if not ENGLISH.match(word) or len(word.split()) > MAX_WORDS:
            continue
        key = word.lower().replace(" ", "_")
        if is_verb:
            if key not in lemmas["verb"]:
                continue
            if "vt" in tags or ("vi" not in tags and key in transitive):
                category = "VT01"
            elif "vi" in tags or key in intransitive:
                category = "VI01"
            else:
                category = "VT01"
            pos = "verb"
        else:
            pos = next((p for p in ("noun", "adj", "adv")
                        if key in lemmas[p] and translation(japanese, reading, tags, p)), None)
            if pos is None:
                continue
            category = CATEGORY[pos]
        result = translation(japanese, reading, tags, pos)
        if result is None:
            continue
        # Common, unmarked, native words first; then the senses and glosses
        # that EDICT puts first; then entries that name the word more often
        # and have more senses (the everyday words), and short readings.
        senses, occurrences, narrowness = glosses
        rank = (not common, any(t in MARKED for t in tags), KATAKANA.match(result[0]) is not None,
                capitalised and key in lemmas[pos], sense, order, -occurrences, -senses,
                narrowness, len(reading))
        slot = found[(word.lower(), category)]
        if result not in slot or rank < slot[result]:
            slot[result] = rank
        # Keep the spelling that WordNet gives (lower case unless a name).
        spelling.setdefault(word.lower(), word if word[0].isupper() and key not in lemmas[pos]
                            else word.lower())

    by_word = collections.defaultdict(dict)
    weight = {}
    for (word, category), translations in found.items():
        ranked = sorted(translations.items(), key=lambda item: item[1])[:MAX_TRANSLATIONS]
        by_word[word][category] = [t for t, _ in ranked]
        weight[(word, category)] = sum(1 for rank in translations.values() if not rank[0])

    # Irregular forms share the translations of their base form.
    forms = collections.defaultdict(list)
    form_words = set()
    for pos, categories in (("verb", ("VT01", "VI01")), ("noun", ("N",)), ("adj", ("ADJ",))):
        for form, base in exceptions[pos]:
            form, base = form.replace("_", " "), base.replace("_", " ")
            if form == base or not ENGLISH.match(form):
                continue
            for category in categories:
                if category in by_word.get(base, {}):
                    forms[form].append((category, base))
                    form_words.add(form)

    with open(output, "w", encoding="utf-8") as out:
        out.write("# Generated from EDICT and WordNet by make_default_dictionary_source.py.\n")
        out.write("dictionary\tnumber=1\n")
        for form in sorted(form_words):
            if " " not in form:
                out.write("gfw\t%s\n" % form)
        for word in sorted(set(by_word) | set(forms)):
            out.write("entry\t%s\n" % spelling.get(word, word))
            # The reading with the most common translations first.
            readings = sorted(by_word.get(word, {}).items(),
                              key=lambda item: (-weight[(word, item[0])], item[0]))
            for category, translations in readings:
                out.write("pos\t%s\tid=%s|%s\n" % (category, word, category))
                for text, name in translations:
                    out.write("tr\t%s\tclass=%s\n" % (text, name))
            for category, base in forms.get(word, []):
                out.write("pos\t%s\tref=%s|%s\n" % (category, base, category))


main()
