#!/usr/bin/python3
"""Derives the table of preferred translations from aligned English-Japanese pairs.

For each English word that occurs often enough in the pairs, every
translation EDICT offers for it is looked for in the Japanese sides of the
pairs that hold the word: the one found in more of them than chance would
put there wins, and a line is written when it is not the translation the
dictionary would list first anyway. A verb or adjective is looked for in its
inflected forms too (開か, 開き, 開い of 開く). Phrases of two or three words
that the pairs use often are looked for in the same way when EDICT glosses
them, also as one word or with a hyphen (filename and file-name for "file
name"): a line for such a phrase gives the dictionary a multiword entry.
A verb's intransitive reading, which the passive reads ("was converted"),
may take a suru verb of its transitive one (変換する, the authored ones
first); either reading may take a noun translation that takes suru (登録 of
register: 登録する) when the pairs that hold the verb's past or -ing forms
use it too. An adjective reading whose own translations the pairs never use
may take the word's noun translations as attributes (ベースの of base, not
卑しい), and a past form's the passive of its verb's translations (used:
使用された, not 中古). The authored table (preferred-translations.txt) still overrides
what this table says.

Usage: derive_translations.py PAIRS.jsonl EDICT WORDNET_DIR OUTPUT
       (PAIRS.jsonl: one {"en": ..., "ja": ...} object a line)
The committed table comes from:
  tools/derive_translations.py /work/devset.jsonl /usr/share/edict/edict \
      /usr/share/wordnet data/ej/derived-translations.txt
merged, row by row after reading, with the same run over the documentation
pairs and over message pairs of other programs (its header says which rows
were kept). Over a corpus of many programs a row that the pairs of one
program alone give is no general sense, however high its count: such rows
are read and left out (bookkeeping's 勘定 for account, a family tree's 家族
for family), as are those whose katakana drop the long vowel the table writes.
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
MIN_SHARE = 0.1
MIN_EXCESS = 2.0
# The dictionary's own first translation gives way only to a clearly better one.
MARGIN = 1.2
# Endings that the Japanese sides write differently from the dictionary form.
ENDINGS = {"Vsu": "する", "VV": "る", "ADJ": "い", "NAno": "の"}
# The kana that follow a one-kanji stem in the inflected forms of its class
# (開か, 開き, 開い; 高く, 高かっ; 見る, 見た).
INFLECTED_KANA = {
    "VCk": "かきくけこい", "VCik": "かきくけこっ", "VCg": "がぎぐげごい", "VCs": "さしすせそ",
    "VCt": "たちつてとっ", "VCn": "なにぬねのん", "VCb": "ばびぶべぼん", "VCm": "まみむめもん",
    "VCr": "らりるれろっ", "VCw": "わいうえおっ", "VV": "るたてなまれよらず", "ADJ": "いくかけさ",
}
# Phrases of up to this many words are looked for as multiword headwords.
MAX_PHRASE_WORDS = 3
# The authored tables, whose function words end a phrase.
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ej")
KANA = re.compile(r"^[ぁ-ゟ゠-ヿー]+$")
HIRAGANA = re.compile(r"^[ぁ-ゟ]+$")
KANJI = "一-龯々"
WORD = re.compile(r"[A-Za-z][A-Za-z'-]*")


def stem(text, japanese_class):
    """The part of a translation that every form of it writes (削除 of 削除する,
    閉じ of 閉じる)."""
    ending = ENDINGS.get(japanese_class)
    if ending and text.endswith(ending):
        return text[:-len(ending)]
    if japanese_class.startswith("VC") or japanese_class in ("VV", "Vku", "Vzu"):
        return text[:-1]
    return text


def search_key(text, japanese_class):
    """A pattern for the forms of a translation in a Japanese text; None when
    too short to tell anything."""
    key = stem(text, japanese_class)
    # One kanji alone is looked for only as a noun of its own (色, not the
    # 画 of 画像), or as the stem of an inflected form.
    if not key or KANA.match(key) and len(key) == 1:
        return None
    if len(key) == 1 and japanese_class in INFLECTED_KANA:
        return re.compile("(?<![%s])%s[%s]" % (KANJI, re.escape(key),
                                               INFLECTED_KANA[japanese_class]))
    if len(key) == 1 and japanese_class != "N":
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


def phrase_key(text):
    """The letters of an English phrase, which its spellings as two words, with
    a hyphen and as one word share (file name, file-name, filename)."""
    return re.sub(r"[ -]", "", text.lower())


def phrases_of(tokens, bases, nouns, closed):
    """The phrases of two or more words in a token list, with a plural last
    word also as its singular; none holds a function word."""
    phrases = set()
    for size in range(2, MAX_PHRASE_WORDS + 1):
        for start in range(len(tokens) - size + 1):
            words = tokens[start:start + size]
            if any(w in closed for w in words):
                continue
            lasts = {words[-1]} | {b for b in bases.get(words[-1], ()) if b in nouns}
            for last in lasts:
                phrases.add(" ".join(words[:-1] + [last]))
    return phrases


def glossed_phrases(edict_glosses, phrases):
    """The noun translations EDICT glosses each phrase with, found by the
    phrase's letters: (phrase, "N") -> {(text, class): rank}."""
    by_key = collections.defaultdict(list)
    for phrase in phrases:
        by_key[phrase_key(phrase)].append(phrase)
    found = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        word = dictionary.english_headword(gloss).lower()
        if word.startswith(("a ", "an ", "the ")):
            word = word.split(" ", 1)[1]
        if not dictionary.ENGLISH.match(word):
            continue
        targets = by_key.get(phrase_key(word))
        result = targets and dictionary.translation(japanese, reading, tags, "noun")
        if not result:
            continue
        rank = (not common, any(t in dictionary.MARKED for t in tags), sense, order)
        for phrase in targets:
            dictionary.keep_best_rank(found, (phrase, "N"), result, rank)
    return found


def ranked_translations(found, key):
    """A reading's EDICT translations, best ranked first."""
    return [t for t, _ in sorted(found.get(key, {}).items(), key=lambda item: item[1])]


def passive_translations(word, category, found, authored):
    """The translations an intransitive reading, which the passive reads ("was
    converted": 変換された), may take from the transitive one (the authored
    ones first): the suru verbs, whose passive and intransitive uses read
    alike; an other verb has an intransitive twin of its own (増える)."""
    if category != "VI01":
        return []
    transitive = authored.get((word, "VT01"), []) + ranked_translations(found, (word, "VT01"))
    return [t for t in dict.fromkeys(transitive) if t[1] == "Vsu"]


def suru_translations(word, category, found, suru_texts):
    """The noun translations of a verb's word that take suru, as verbs (使用
    of use: 使用する)."""
    if category not in ("VT01", "VI01"):
        return []
    return [(text + "する", "Vsu") for text, _ in ranked_translations(found, (word, "N"))
            if text in suru_texts and not HIRAGANA.match(text)]


def noun_attributes(word, category, found):
    """The noun translations an adjective reading may take, as attributes with
    の (base: ベースの of the noun, not 卑しい; positive: 正の). Words of two
    characters or more only."""
    if category != "ADJ":
        return []
    return [(text, "NAno") for text, _ in ranked_translations(found, (word, "N"))
            if len(text) > 1 and not HIRAGANA.match(text)]


def participle_attributes(word, category, found, authored, verbs_of):
    """The passive past forms an adjective reading of a verb's past form may
    take from the verb's suru and ichidan translations (modified: 変更された,
    not 立ち入り禁止), each with the verb translation the pairs are searched
    for: [((attribute, class), verb translation)]."""
    if category != "ADJ" or not word.endswith("ed"):
        return []
    attributes = []
    for verb in sorted(verbs_of.get(word, ())):
        for text, name in dict.fromkeys(authored.get((verb, "VT01"), []) +
                                        ranked_translations(found, (verb, "VT01"))):
            if name == "Vsu" and text.endswith("する"):
                attributes.append(((text[:-2] + "された", "NAzero"), (text, name)))
            elif name == "VV":
                attributes.append(((text[:-1] + "られた", "NAzero"), (text, name)))
    return attributes


def verb_forms(lemmas, exceptions):
    """The past and -ing forms of each verb that are no noun of their own
    (setting): form -> verbs."""
    forms = collections.defaultdict(set)
    for name in lemmas["verb"]:
        for form, kind in dictionary.regular_forms(name, "verb"):
            if kind != "third":
                forms[form].add(name)
    for form, base in exceptions["verb"]:
        if not form.endswith("s"):
            forms[form].add(base)
    return {form: verbs for form, verbs in forms.items() if form not in lemmas["noun"]}


def main():
    pairs_path, edict_path, wordnet, output = sys.argv[1:5]
    lemmas, transitive, intransitive, exceptions, _, _ = dictionary.read_wordnet(wordnet)
    edict_glosses = list(dictionary.parse_edict(edict_path))
    found, _ = dictionary.edict_readings(edict_glosses, lemmas, transitive, intransitive)
    bases = base_forms(lemmas, exceptions)
    authored = collections.defaultdict(list)
    for word, category, japanese_class, text, *_ in dictionary.read_table(
            os.path.join(DATA, "preferred-translations.txt")):
        authored[(word, category)].append((text, japanese_class))
    verbs_of = verb_forms(lemmas, exceptions)
    suru_texts = set()
    for japanese, reading, tags, *_ in edict_glosses:
        noun = "vs" in tags and dictionary.translation(japanese, reading, tags, "noun")
        if noun:
            suru_texts.add(noun[0])
    closed = {word.lower() for word in dictionary.read_closed_classes(DATA)}

    japanese_sides = []
    pairs_of = collections.defaultdict(list)  # base word or phrase -> indexes of its pairs
    verb_pairs_of = collections.defaultdict(list)  # verb -> pairs with its past or -ing form
    with open(pairs_path, encoding="utf-8") as pairs:
        for line in pairs:
            pair = json.loads(line)
            index = len(japanese_sides)
            japanese_sides.append(pair["ja"])
            tokens = [token.lower() for token in WORD.findall(pair["en"])]
            words = set()
            for token in tokens:
                words |= bases.get(token, set())
            words |= phrases_of(tokens, bases, lemmas["noun"], closed)
            for word in words:
                pairs_of[word].append(index)
            for verb in set().union(*(verbs_of.get(token, ()) for token in tokens)):
                verb_pairs_of[verb].append(index)

    # Phrases the pairs use often that EDICT glosses and the lexicon lacks.
    frequent = [w for w, i in pairs_of.items() if " " in w and len(i) >= MIN_PAIRS]
    new_phrases = {key: translations
                   for key, translations in glossed_phrases(edict_glosses, frequent).items()
                   if key not in found}
    found.update(new_phrases)

    everything = "\n".join(japanese_sides)

    def share(key):
        # About the share of all Japanese sides that hold the key: what chance gives.
        return min(1.0, len(key.findall(everything)) / len(japanese_sides))

    rows = []
    for (word, category), translations in sorted(found.items()):
        indexes = pairs_of.get(word, [])
        if len(indexes) < MIN_PAIRS:
            continue
        ranked = ranked_translations(found, (word, category))
        own = list(ranked)
        ranked += [t for t in passive_translations(word, category, found, authored)
                   if t not in ranked]
        attributes = [t for t in noun_attributes(word, category, found) if t not in ranked]
        ranked += attributes
        # A noun's suru verb must show in the pairs that use the word as a verb,
        # not only in those that use the noun (ファイルする of file).
        from_noun = [t for t in suru_translations(word, category, found, suru_texts)
                     if t not in ranked]
        ranked += from_noun
        participles = {t: verb for t, verb in
                       participle_attributes(word, category, found, authored, verbs_of)
                       if t not in ranked}
        ranked += list(participles)
        attributes += list(participles)

        keys = {t: search_key(*participles.get(t, t)) for t in ranked}

        def excess(translation, indexes=indexes):
            key = keys[translation]
            if key is None or len(indexes) < MIN_PAIRS:
                return None
            # A pair that a longer translation of the same start also matches
            # counts for that one (書き込む, not 書く; 呼び出す, not 呼ぶ).
            longer = [k for t, k in keys.items() if k is not None and t != translation and
                      len(t[0]) > len(translation[0]) and t[0].startswith(stem(*translation))]
            hits = sum(1 for i in indexes if key.search(japanese_sides[i]) and
                       not any(k.search(japanese_sides[i]) for k in longer))
            if hits < MIN_SHARE * len(indexes):
                return None
            return hits - len(indexes) * share(key)

        verb_indexes = verb_pairs_of.get(word, [])
        ranked = [t for t in ranked if t not in from_noun or
                  (excess(t, verb_indexes) or 0.0) > MIN_EXCESS]
        # The noun or the verb serves as an attribute only where the pairs use
        # none of the adjective's own translations (light stays 明るい, though ライト is
        # the light of the pairs' nouns).
        if any((excess(t) or 0.0) > MIN_EXCESS for t in own):
            ranked = [t for t in ranked if t not in attributes]
        scored = [(excess(t), t) for t in ranked]
        scored = [(e, t) for e, t in scored if e is not None and e > MIN_EXCESS]
        if not scored:
            continue
        best_excess, best = max(scored, key=lambda item: item[0])
        first_excess = excess(ranked[0]) or 0.0
        if (word, category) in new_phrases or \
                best != ranked[0] and best_excess > MARGIN * first_excess:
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
