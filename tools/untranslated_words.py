#!/usr/bin/python3
"""Lists the English words our translation leaves in English where the references translate them.

A word counts on a line when the translation of the pair's English keeps it
(three or more letters) and the pair's Japanese reference does not. For each
such word the listing gives the lines that keep it, the program names it is
(those stay English), and the Japanese the references most likely use for
it: the katakana word of the references whose spelling sounds like it, and
the stretch of Japanese found in the references of the pairs that hold the
word more often than in the others (by the Dice score).

Usage: untranslated_words.py [--min-lines N] [--program-names FILE]
                             (PAIRS.jsonl | ENGLISH JAPANESE) TRANSLATION
       (PAIRS.jsonl: one {"en": ..., "ja": ...} object a line, or two aligned
       files of one sentence a line; TRANSLATION: our Japanese for each
       pair's English, one line a pair)
Writes one tab-separated row a word, most lines first: word, lines kept,
the spellings seen, katakana (lines), aligned Japanese (lines, Dice).

With --translated-names it lists the other side instead: the capitalised
words, not opening their line, that the references keep as written in most
of the pairs that hold them while our translation translates them, names
of programs that a common word spells (rows: word, pairs, kept by the
references, translated by us).
"""
import argparse
import collections
import difflib
import json
import re
import sys

WORD = re.compile(r"[A-Za-z][A-Za-z'-]*[A-Za-z]|[A-Za-z]")
MIN_LETTERS = 3
KATAKANA_RUN = re.compile(r"[ァ-ヺー]{2,}")
JAPANESE_RUN = re.compile(r"[ぁ-ゟァ-ヺー一-龯々]+")
HIRAGANA = re.compile(r"[ぁ-ゟ]")
MIN_NGRAM, MAX_NGRAM = 2, 8
# A katakana word sounds like the English one when their consonants agree
# this well.
MIN_SOUND_MATCH = 0.6

# Katakana to the Latin letters of its sound; the small kana and the long
# mark add nothing but a vowel, which the comparison drops.
KANA_SOUNDS = {}
for row, consonant in (("アイウエオ", ""), ("カキクケコ", "k"), ("ガギグゲゴ", "g"),
                       ("サシスセソ", "s"), ("ザジズゼゾ", "z"), ("タチツテト", "t"),
                       ("ダヂヅデド", "d"), ("ナニヌネノ", "n"), ("ハヒフヘホ", "h"),
                       ("バビブベボ", "b"), ("パピプペポ", "p"), ("マミムメモ", "m"),
                       ("ヤ ユ ヨ", "y"), ("ラリルレロ", "r"), ("ワヰ ヱヲ", "w")):
    for kana, vowel in zip(row, "aiueo"):
        if kana != " ":
            KANA_SOUNDS[kana] = consonant + vowel
KANA_SOUNDS.update({"ン": "n", "ヴ": "vu", "シ": "shi", "チ": "chi", "ツ": "tsu", "フ": "fu",
                    "ジ": "ji", "ッ": ""})
for small, vowel in zip("ァィゥェォャュョ", "aiueoauo"):
    KANA_SOUNDS[small] = vowel


def consonants(sound):
    """The consonant letters of a sound written in Latin letters, spelled alike
    in English and in the katakana's reading (c as k, l as r, v as b)."""
    sound = sound.lower()
    for old, new in (("ph", "f"), ("th", "s"), ("sh", "s"), ("ch", "t"), ("ck", "k"),
                     ("qu", "kw"), ("x", "ks"), ("c", "k"), ("q", "k"), ("l", "r"),
                     ("v", "b"), ("j", "z"), ("ts", "t"), ("hu", "fu")):
        sound = sound.replace(old, new)
    skeleton = re.sub(r"[aeiouy'\-]", "", sound)
    return re.sub(r"(.)\1+", r"\1", skeleton)


def katakana_sound(word):
    return "".join(KANA_SOUNDS.get(kana, "") for kana in word)


def sound_match(english, katakana):
    """How well a katakana word's consonants agree with an English word's (0 to 1)."""
    left, right = consonants(english), consonants(katakana_sound(katakana))
    if not left or not right:
        return 0.0
    return difflib.SequenceMatcher(None, left, right).ratio()


def words_of(text):
    return [word for word in WORD.findall(text) if len(word) >= MIN_LETTERS]


def kept_words(english, reference, translation):
    """The words of the translation, by their small letters, that the English
    has and the reference does not."""
    in_english = {word.lower() for word in words_of(english)}
    in_reference = {word.lower() for word in words_of(reference)}
    kept = {}
    for word in words_of(translation):
        key = word.lower()
        if key in in_english and key not in in_reference:
            kept.setdefault(key, word)
    return kept


def inside_katakana(run, cut):
    """Whether a cut before run[cut] falls inside a katakana word."""
    return bool(KATAKANA_RUN.fullmatch(run[cut - 1:cut + 1]))


def ngrams(text):
    """The stretches of Japanese of a line that may translate a word: runs of
    kana and kanji, of two to eight letters, not opening with hiragana (a
    particle or an ending) nor cutting a katakana word."""
    found = set()
    for run in JAPANESE_RUN.findall(text):
        for start in range(len(run)):
            if HIRAGANA.match(run[start]) or (start > 0 and inside_katakana(run, start)):
                continue
            for end in range(start + MIN_NGRAM, min(len(run), start + MAX_NGRAM) + 1):
                if end == len(run) or not inside_katakana(run, end):
                    found.add(run[start:end])
    return found


def program_names(path):
    names = set()
    if not path:
        return names
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.strip() and not line.startswith("#"):
                names.add(line.split("\t")[0].lower())
    return names


def best_katakana(word, references):
    counts = collections.Counter()
    for reference in references:
        counts.update(set(KATAKANA_RUN.findall(reference)))
    matches = [(count, sound_match(word, katakana), katakana)
               for katakana, count in counts.items() if sound_match(word, katakana) >= MIN_SOUND_MATCH]
    if not matches:
        return None
    count, _, katakana = max(matches, key=lambda match: (match[1] >= 0.8, match[0], match[1]))
    return katakana, count


def aligned_japanese(word_lines, references):
    """For each word, the stretch of Japanese with the best Dice score between
    the pairs whose English holds the word and the references that hold it."""
    within = {}
    candidates = set()
    for word, lines in word_lines.items():
        counts = collections.Counter()
        for line in lines:
            counts.update(ngrams(references[line]))
        # A stretch met once says nothing about the word.
        within[word] = {gram: count for gram, count in counts.items() if count >= 2}
        candidates.update(within[word])
    everywhere = collections.Counter()
    for reference in references:
        everywhere.update(gram for gram in ngrams(reference) if gram in candidates)
    best = {}
    for word, counts in within.items():
        scored = [(2 * count / (len(word_lines[word]) + everywhere[gram]), count, gram)
                  for gram, count in counts.items()]
        if scored:
            dice, count, gram = max(scored)
            best[word] = (gram, count, dice)
    return best


def untranslated_words(pairs, translations, names=frozenset(), min_lines=2):
    """Rows of (word, lines kept, spellings, katakana, aligned, program name)."""
    kept_lines = collections.defaultdict(list)
    spellings = collections.defaultdict(collections.Counter)
    for line, ((english, reference), translation) in enumerate(zip(pairs, translations)):
        for key, spelling in kept_words(english, reference, translation).items():
            kept_lines[key].append(line)
            spellings[key][spelling] += 1
    kept_lines = {word: lines for word, lines in kept_lines.items() if len(lines) >= min_lines}
    word_lines = collections.defaultdict(list)
    for line, (english, _) in enumerate(pairs):
        for key in {word.lower() for word in words_of(english)}:
            if key in kept_lines:
                word_lines[key].append(line)
    references = [reference for _, reference in pairs]
    aligned = aligned_japanese(word_lines, references)
    rows = []
    for word, lines in kept_lines.items():
        katakana = best_katakana(word, [references[line] for line in word_lines[word]])
        rows.append((word, len(lines), [spelling for spelling, _ in spellings[word].most_common()],
                     katakana, aligned.get(word), word in names))
    rows.sort(key=lambda row: (-row[1], row[0]))
    return rows


# A name is kept as written in this share of the references that hold it.
NAME_SHARE = 0.8


def translated_names(pairs, translations, min_lines=2):
    """Rows of (word, pairs, kept by the references, translated by us)."""
    seen, kept, translated = collections.Counter(), collections.Counter(), collections.Counter()
    for (english, reference), translation in zip(pairs, translations):
        for word in set(WORD.findall(english)[1:]):
            if len(word) < MIN_LETTERS or not word[0].isupper() or word.isupper():
                continue
            seen[word] += 1
            if word in reference:
                kept[word] += 1
                if word not in translation:
                    translated[word] += 1
    rows = [(word, seen[word], kept[word], count) for word, count in translated.items()
            if count >= min_lines and kept[word] >= NAME_SHARE * seen[word]]
    rows.sort(key=lambda row: (-row[3], row[0]))
    return rows


def read_pairs(path):
    pairs = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            try:
                pair = json.loads(line)
                pairs.append((pair["en"].replace("\n", " "), pair["ja"].replace("\n", " ")))
            except (ValueError, KeyError, AttributeError) as error:
                raise SystemExit(f"{path}:{number}: not an {{\"en\", \"ja\"}} object: {error}")
    return pairs


def read_lines(path):
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def main():
    try:
        return list_words()
    except (OSError, UnicodeDecodeError) as error:
        raise SystemExit(f"untranslated_words.py: {error}")


def list_words():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("--min-lines", type=int, default=2)
    parser.add_argument("--program-names")
    parser.add_argument("--translated-names", action="store_true")
    arguments = parser.parse_args()
    if len(arguments.files) == 2:
        pairs = read_pairs(arguments.files[0])
    elif len(arguments.files) == 3:
        english, japanese = read_lines(arguments.files[0]), read_lines(arguments.files[1])
        if len(english) != len(japanese):
            raise SystemExit(f"{arguments.files[1]}: {len(japanese)} lines for {len(english)}")
        pairs = list(zip(english, japanese))
    else:
        parser.error("give PAIRS.jsonl TRANSLATION or ENGLISH JAPANESE TRANSLATION")
    translations = read_lines(arguments.files[-1])
    if len(translations) != len(pairs):
        raise SystemExit(f"{arguments.files[-1]}: {len(translations)} lines for {len(pairs)} pairs")
    if arguments.translated_names:
        for row in translated_names(pairs, translations, arguments.min_lines):
            print("\t".join(str(column) for column in row))
        return
    names = program_names(arguments.program_names)
    for word, count, seen, katakana, aligned, is_name in untranslated_words(
            pairs, translations, names, arguments.min_lines):
        katakana_text = f"{katakana[0]} ({katakana[1]})" if katakana else "-"
        aligned_text = f"{aligned[0]} ({aligned[1]}, {aligned[2]:.2f})" if aligned else "-"
        name_text = "\tprogram name" if is_name else ""
        print(f"{word}\t{count}\t{' '.join(seen)}\t{katakana_text}\t{aligned_text}{name_text}")


if __name__ == "__main__":
    sys.exit(main())
