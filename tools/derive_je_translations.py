#!/usr/bin/python3
"""Derives the table of preferred English target words of Japanese words from
aligned Japanese-English pairs.

The Japanese sides are cut into words by mecab (IPAdic); a verbal noun
followed by する or できる counts as a verb. For each word that occurs in
enough pairs, every English translation EDICT gives it is looked for in the
English sides of those pairs, in its inflected forms (files, opened,
saving), and so is each English word of those sides that shares its stem
with one of them (save of saving, delete of deletion): the one found in more
pairs than chance would put there wins, and a line is written when it is not
the translation the dictionary lists first anyway. A verbal noun's verb row
(v) is always written, from the verbs alone (not execution but execute), at
half the share, since the dictionary has no verb line of its own for it; a
noun's row looks for nouns only (drawing mode, not draw mode). A translation
must be found in at least two blocks of pairs (a file holds each program's
pairs together), so that one program's translator's habit gives no row.

With --keep TABLE the rows of an earlier table stay, but those OVERTURNED
below, and the pairs add rows for the words it lacks; REFUSED below leaves
out rows read and refused. The
authored table (data/je/target-words/authored.txt) overrides what this table
says.

Usage: derive_je_translations.py EDICT OUTPUT [--keep TABLE] PAIRS.jsonl...
       (PAIRS.jsonl: one {"en": ..., "ja": ...} object a line)
The committed table comes from the development set's rows, kept, and the
message catalogs of other programs:
  tools/derive_je_translations.py /usr/share/edict/edict \\
      data/je/target-words/derived.txt --keep data/je/target-words/derived.txt \\
      /work/wt/devset/msgs.jsonl /work/wt/devset/docs.jsonl /work/wt/train3/t3.jsonl
"""
import collections
import json
import re
import subprocess
import sys

# A word must occur in this many pairs; its translation must be found in this
# share of them and in this many more than chance gives.
MIN_PAIRS = 3
MIN_SHARE = 0.2
MIN_EXCESS = 2.0
# The files hold each program's pairs together: a translation found in fewer
# than this many blocks of this many pairs is one translator's habit.
BLOCK_PAIRS = 300
MIN_BLOCKS = 2
# The dictionary's own first translation gives way only to a clearly better one.
MARGIN = 1.2
# A translation of more words than this is not looked for.
MAX_WORDS = 3
# Rows the counts give that were read and refused: a wrong alignment, one
# program's sense, a noun's English for a verb.
REFUSED = {
    ("アップ", "n"),  # upload, of アップロード cut in two
    ("スペクトル", "n"),  # spectral, of スペクトル表示
    ("中", "n"),  # medium, of size lists, over inside
    ("周辺", "n"),  # around
    ("固定", "n"),  # fix, where fixed is meant
    ("特定", "n"),  # particular
    ("生存", "n"),  # live, of one game
    ("相手", "n"),  # opponent, of games
    ("締切", "n"),  # closed, where deadline is meant
    ("聞く", "v"),  # ask, of ask every time, over hear and listen
    ("補助", "n"),  # supplement
    ("撮影", "v"),  # record, of video only
    ("拘束", "n"),  # bind
    ("最高", "n"),  # maximum, over highest and best
    ("ダウン", "v"),  # down as a verb
    ("メール", "n"),  # mail, where email is meant
    ("改行", "n"),  # newline, over new line and line break
    ("補正", "v"),  # correct, over compensate
    ("上げる", "v"),  # increase, over raise
    ("修正", "n"),  # fix, a verb's reading, over modification
    ("処理", "n"),  # process, a verb's reading, over processing
    ("循環", "n"),  # cycle, over circular
    ("リーダー", "n"),  # reader, over leader of tabs and of groups
    ("探す", "v"),  # look for, over search
    ("特徴", "n"),  # characteristic, over feature
    ("引用", "n"),  # citation, over quotation
    ("関係", "n"),  # relationship, over relation
    ("参加", "v"),  # join, over participate
    ("アプリ", "n"),  # application, over app
    ("回答", "n"),  # answer, where reply serves as well
    ("結合", "v"),  # join, where cells and tables merge
    ("信号", "n"),  # traffic light, over signal
    ("部屋", "n"),  # apartment, over room
    ("地方", "n"),  # the country, over region
    ("ディザリング", "n"),  # dither: the loanword's noun is dithering
    ("レンダリング", "n"),  # render: rendering
}
# Kept rows of the development set that the pairs of many programs overturn:
# the derived row, or the dictionary's first gloss, takes their place.
OVERTURNED = {
    ("横", "n"),  # next to, over horizontal
    ("交差", "n"),  # intersect, over intersection
}
# Translations that say nothing of their own in an English text.
FUNCTION_WORDS = set("""a an the of to in on at by for with from as and or not no be is are
was were been it this that these those there here do does did done have has had can
could will would shall should may might must which what who whom whose when where why
how all any some one each every other such own so than too very just also only then""".split())
WORD = re.compile(r"[a-z][a-z'-]*")
KANA_ONLY = re.compile(r"^[ぁ-ゟ]+$")
# Word classes of the table: EDICT's tags by the label the engine's
# dictionaries give their lines.
LABELS = (("v", ("v5", "v1", "vk", "vz", "vs-")), ("adj", ("adj-i", "adj-na", "adj-pn")),
          ("adv", ("adv",)), ("n", ("n", "vs", "adj-no", "ctr", "pn", "int")))


def label_of(tags):
    for label, prefixes in LABELS:
        if any(tag.startswith(prefix) for tag in tags for prefix in prefixes):
            return label
    return None


def clean_gloss(gloss):
    """A gloss as the engine shows it: without notes in brackets and the
    infinitive's "to"."""
    gloss = re.sub(r"\([^)]*\)", "", gloss).strip()
    if gloss.startswith("to "):
        gloss = gloss[3:]
    return gloss.strip()


def read_edict(path):
    """Headword -> [(label, gloss)] in the file's order, every sense; a kana
    word is also found by its reading."""
    entries = collections.defaultdict(list)
    with open(path, encoding="euc-jp", errors="replace") as edict:
        for line in edict:
            head, _, body = line.partition(" /")
            if not body:
                continue
            words = head.split(" [")
            keys = [words[0]] + ([words[1].rstrip("]")] if len(words) > 1 else [])
            tags = []
            for part in body.split("/"):
                part = part.strip()
                if not part or part == "(P)":
                    continue
                found = re.match(r"^((?:\([^)]*\)\s*)+)", part)
                if found:
                    new = re.findall(r"[\w-]+", found.group(1))
                    if label_of(new):
                        tags = new
                    part = part[found.end():]
                gloss = clean_gloss(part)
                label = label_of(tags) or "n"
                if not gloss or len(gloss.split()) > MAX_WORDS or "..." in gloss:
                    continue
                for key in keys[:1] + [k for k in keys[1:] if "uk" in tags]:
                    entries[key].append((label, gloss))
    return entries


def forms(english):
    """The inflected forms of a translation, its last word (a noun's plural)
    and its first (a verb's forms) inflected."""
    words = english.lower().split()
    out = {" ".join(words)}
    for at in {0, len(words) - 1}:
        word = words[at]
        endings = [word + "s", word + "es", word + "ed", word + "d", word + "ing"]
        if word.endswith("e"):
            endings.append(word[:-1] + "ing")
        if word.endswith("y"):
            endings += [word[:-1] + "ies", word[:-1] + "ied"]
        if len(word) > 2 and word[-1] not in "aeiouwxy" and word[-2] in "aeiou":
            endings += [word + word[-1] + "ed", word + word[-1] + "ing"]
        for ending in endings:
            out.add(" ".join(words[:at] + [ending] + words[at + 1:]))
    return out


def bases(token, vocabulary):
    """The token and the words of the vocabulary it is an inflected form of
    (saved: save, copies: copy, running: run), so that a verb the pairs use
    only inflected is seen as often as it is used."""
    out = {token}
    for ending, replacements in (("ies", ("y",)), ("ied", ("y",)), ("es", ("",)),
                                 ("s", ("",)), ("ed", ("", "e")), ("ing", ("", "e"))):
        if token.endswith(ending) and len(token) > len(ending) + 2:
            stem = token[:-len(ending)]
            for replacement in replacements:
                out.add(stem + replacement)
            if ending in ("ed", "ing") and stem[-1] == stem[-2]:
                out.add(stem[:-1])
    return {word for word in out if word == token or word in vocabulary}


# Endings of English nouns made from verbs, which the verb drops (saving:
# save, deletion: delete, installation: install, comparison: compare,
# marriage: marry).
DERIVED_ENDINGS = ("ation", "ition", "ison", "ion", "iage", "ing", "ment", "al", "ance", "ence")


def same_stem(word, gloss):
    """An English word of the pairs that is the verb of a one-word noun gloss
    (save of saving, delete of deletion, install of installation)."""
    gloss = gloss.split(" ")[0]  # searching of "searching for"
    if word == gloss or word in FUNCTION_WORDS or len(word) >= len(gloss):
        return False
    for ending in DERIVED_ENDINGS:
        if gloss.endswith(ending):
            stem = gloss[:-len(ending)]
            if len(stem) < 3:
                return False
            # rotation: rotate, conversion: convert, extension: extend.
            verbs = {stem, stem + "e", stem + "ate", stem + "y"}
            if stem.endswith("i"):  # denial: deny
                verbs.add(stem[:-1] + "y")
            if stem[-1] == stem[-2]:
                verbs.add(stem[:-1])
            if stem.endswith("s"):
                verbs |= {stem[:-1] + "t", stem[:-1] + "d"}
            if stem.endswith("mpt"):  # resumption: resume
                verbs.add(stem[:-2] + "e")
            return word in verbs
    return False


def candidates_of(word, label, glosses, seen):
    """The English looked for of a word of a class: its EDICT glosses of that
    class (the dictionary's first of them, the candidates in its order, and
    whether they are a verbal noun's verbs), then the words of the pairs
    (seen: word -> pairs) that share a gloss's stem."""
    # The dictionary lists a verbal noun's lines as a noun's.
    wanted = "n" if label == "v" and not any(l == "v" for l, _ in glosses) else label
    own = [g for l, g in glosses if l == wanted] or [g for _, g in glosses]
    first = own[0]
    # A gloss keeps its case (Macau, dB); it is looked for in lower case.
    by_lower = {}
    for gloss in own:
        by_lower.setdefault(gloss.lower(), gloss)
    candidates = [g for lower, g in by_lower.items() if lower not in FUNCTION_WORDS]
    # Before suru a noun of action is no verb: its verb is looked for instead.
    verb_of_noun = label == "v" and wanted == "n"
    # A noun's row is a noun (drawing type, not draw type): the verbs of its
    # glosses are looked for only for a verb's row.
    related = set()
    if label == "v":
        related = {w for w in seen if seen[w] >= MIN_PAIRS and
                   any(same_stem(w, c.lower()) for c in candidates)}
    if verb_of_noun:
        candidates = [c for c in candidates if not c.lower().endswith(DERIVED_ENDINGS)]
    candidates += sorted(related - {c.lower() for c in candidates})
    return first, candidates, verb_of_noun


def segment(sentences):
    """Each sentence's words as (headword, label) pairs, by mecab."""
    text = "".join(s.replace("\n", " ") + "\n" for s in sentences)
    output = subprocess.run(["mecab", "-d", "/var/lib/mecab/dic/ipadic-utf8"], input=text,
                            capture_output=True, text=True, check=True).stdout
    result, words = [], []
    tokens = []
    for line in output.split("\n"):
        if line == "EOS":
            for i, (surface, features) in enumerate(tokens):
                pos, sub = features[0], features[1]
                base = features[6] if len(features) > 6 and features[6] != "*" else surface
                after = tokens[i + 1][1] if i + 1 < len(tokens) else None
                if pos == "名詞" and sub in ("一般", "サ変接続", "固有名詞", "形容動詞語幹"):
                    verb = sub == "サ変接続" and after is not None and after[0] == "動詞" and \
                        len(after) > 6 and after[6] in ("する", "できる", "される")
                    label = "v" if verb else ("adj" if sub == "形容動詞語幹" else "n")
                    words.append((base, label))
                elif pos == "動詞" and sub == "自立" and base not in ("する", "できる", "ある",
                                                                      "いる", "なる"):
                    words.append((base, "v"))
                elif pos == "形容詞" and sub == "自立":
                    words.append((base, "adj"))
                elif pos == "副詞":
                    words.append((base, "adv"))
            result.append(words)
            words, tokens = [], []
        elif "\t" in line:
            surface, features = line.split("\t", 1)
            tokens.append((surface, features.split(",")))
    return result


def read_table(path):
    """The rows of a table this tool wrote, as (headword, class, English)."""
    with open(path, encoding="utf-8") as table:
        return [tuple(line.rstrip("\n").split("\t")) for line in table
                if line.strip() and not line.startswith("#")]


def merge(rows, kept):
    """The kept rows but the overturned ones, and the derived rows of words
    they have no row for, less the refused ones, in the headword's order."""
    derived = {(word, label): english for word, label, english in kept
               if (word, label) not in OVERTURNED}
    for word, label, english in rows:
        derived.setdefault((word, label), english)
    return [(word, label, english) for (word, label), english in sorted(derived.items())
            if (word, label) not in REFUSED]


def main():
    arguments = sys.argv[1:]
    kept = []
    if "--keep" in arguments:
        at = arguments.index("--keep")
        kept = read_table(arguments[at + 1])
        del arguments[at:at + 2]
    edict_path, output, *pair_paths = arguments
    pairs, block_of = [], []
    for number, path in enumerate(pair_paths):
        with open(path, encoding="utf-8") as lines:
            read = [json.loads(line) for line in lines if line.strip()]
        pairs += read
        block_of += [(number, at // BLOCK_PAIRS) for at in range(len(read))]
    english = [" ".join(WORD.findall(p["en"].lower())) for p in pairs]
    token_sets = [set(e.split()) for e in english]
    words_of = segment([p["ja"] for p in pairs])
    edict = read_edict(edict_path)
    pairs_of = collections.defaultdict(list)
    for index, words in enumerate(words_of):
        for word in set(words):
            pairs_of[word].append(index)

    with_token = collections.defaultdict(set)
    for index, tokens in enumerate(token_sets):
        for token in tokens:
            with_token[token].add(index)
    found_cache = {}

    def found_in(candidate):
        """The pairs whose English side holds a form of the candidate."""
        if candidate not in found_cache:
            found = set()
            for form in forms(candidate):
                parts = form.split()
                holding = set.intersection(*(with_token.get(p, set()) for p in parts))
                if len(parts) > 1:
                    holding = {i for i in holding if " " + form + " " in " " + english[i] + " "}
                found |= holding
            found_cache[candidate] = found
        return found_cache[candidate]

    rows = []
    for (word, label), indexes in sorted(pairs_of.items()):
        if len(indexes) < MIN_PAIRS or KANA_ONLY.match(word) and len(word) < 3:
            continue
        glosses = edict.get(word)
        if not glosses:
            continue
        seen = collections.Counter(b for i in indexes for b in set().union(
            *(bases(t, with_token) for t in token_sets[i])))
        first, candidates, verb_of_noun = candidates_of(word, label, glosses, seen)
        scored = []
        for candidate in candidates:
            found = found_in(candidate.lower())
            hits = sum(1 for i in indexes if i in found)
            if hits < (MIN_SHARE / 2 if verb_of_noun else MIN_SHARE) * len(indexes):
                continue
            if len({block_of[i] for i in indexes if i in found}) < MIN_BLOCKS:
                continue
            excess = hits - len(indexes) * len(found) / len(pairs)
            if excess > MIN_EXCESS:
                scored.append((excess, -candidates.index(candidate), candidate))
        if not scored:
            continue
        best_excess, _, best = max(scored)
        first_excess = next((e for e, _, c in scored if c.lower() == first.lower()), 0.0)
        # A noun's verb row is written whatever its gloss: the dictionary has
        # no verb line of its own.
        if verb_of_noun or best.lower() != first.lower() and best_excess > MARGIN * first_excess:
            rows.append((word, label, best))

    with open(output, "w", encoding="utf-8") as out:
        out.write("# Preferred English target words derived by tools/derive_je_translations.py\n"
                  "# from aligned pairs of program texts: for each frequent Japanese\n"
                  "# word (v: a verb, or a verbal noun before suru), the EDICT translation, or\n"
                  "# the English word of the pairs sharing its stem, that the English sides use\n"
                  "# most beyond chance, where the dictionary would list another first.\n"
                  "# Columns: Japanese headword, word class (n, v, adj, adv), English;\n"
                  "# authored.txt beside it overrides this table.\n")
        for row in merge(rows, kept):
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
