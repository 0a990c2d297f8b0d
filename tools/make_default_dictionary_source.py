#!/usr/bin/python3
"""Builds the readable source of the default English-to-Japanese dictionary.

EDICT's Japanese-English entries are inverted: each English gloss that
WordNet knows as a word of the gloss's part of speech becomes a headword
whose translations are the Japanese words, with the conjugation class that
EDICT's part-of-speech tags give. WordNet's verb frames decide transitivity
where EDICT does not and give each verb its case frame; its lexicographer
files give nouns their semantic class. Inflected forms (WordNet's exception
lists, then the regular endings) share the translations of their base forms
and carry the inflection code of their form. The authored tables of the data
folder add the function words, multiword expressions, punctuation classes and
the names of programs and file formats,
and put the preferred translations of common words first (the authored
table, then the one tools/derive_translations.py derives); link-grammar's
word lists tell count nouns from mass nouns.

Usage: make_default_dictionary_source.py EDICT WORDNET_DIR DATA_DIR LINK_GRAMMAR_WORDS OUTPUT ENAMDICT
"""
import collections
import copy
import functools
import os
import re
import sys

import english_proper_names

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
ADVERB_TAGS = {"adv", "adv-to"}
# WordNet verb frames that take an object.
TRANSITIVE_FRAMES = {8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 30, 31}
# Part of speech of the English headword: grammar symbol and WordNet file.
CATEGORY = {"noun": "N", "adj": "ADJ", "adv": "ADV"}
MAX_TRANSLATIONS = 8
# EDICT labels of words out of everyday use, or of one register only.
MARKED = {"hum", "hon", "arch", "obs", "obsc", "rare", "sl", "vulg", "col", "male", "fem", "X",
          "derog", "sens", "id", "poet", "joc", "chn", "abbr", "ik", "iK", "oK", "ok", "io",
          "ateji", "gikun", "m-sl", "yoji", "dated", "form", "euph"}
# EDICT's labels of dialects ("ksb:").
DIALECTS = {"ksb", "kyb", "osb", "hob", "thb", "tsb", "kyu", "rkb", "nab", "tsug"}
MAX_WORDS = 4
ENGLISH = re.compile(r"^[A-Za-z][A-Za-z'.-]*( [A-Za-z][A-Za-z'.-]*)*$")
KATAKANA = re.compile(r"^[゠-ヿ]+$")
KANJI = re.compile(r"^[一-鿿]+$")
# A noun in kanji or katakana of two or more characters: no phrase with a particle (円滑に).
SINO_OR_LOAN_WORD = re.compile(r"^[一-鿿゠-ヿ]{2,}$")
# A month in EDICT's full-width figures (６月); dates write it in half-width
# ones, like the day and the year that come from the English (2026年6月17日).
FULL_WIDTH_MONTH = re.compile(r"^[０-９]{1,2}月$")
HALF_WIDTH_FIGURES = str.maketrans("０１２３４５６７８９", "0123456789")
# An authored translation's class, which the style's choice for "they" lets
# through or not ("彼ら@1"); it goes into the translation's 2-bit value.
TRANSLATION_CLASS = re.compile(r"^(.*)@([1-3])$")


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
    synset_frames = collections.defaultdict(list)  # (offset, word) -> frames
    for offset, words, _, rest in wordnet_data(folder, "verb"):
        words = [w.lower() for w in words]
        if not rest:
            continue
        for i in range(int(rest[0])):
            frame, word = int(rest[2 + 3 * i]), int(rest[3 + 3 * i], 16)
            targets = words if word == 0 else [words[word - 1]]
            for target in targets:
                (transitive if frame in TRANSITIVE_FRAMES else intransitive).add(target)
                synset_frames[(offset, target)].append(frame)
    # A verb's frames, its commonest sense first.
    frames = {}
    for lemma, offsets in sense_offsets(folder, "verb"):
        ordered = []
        for offset in offsets:
            ordered += [f for f in synset_frames.get((offset, lemma), []) if f not in ordered]
        frames[lemma] = ordered
    # A noun's lexicographer files, its commonest sense first.
    noun_files = {}
    with open(os.path.join(folder, "data.noun"), encoding="latin-1") as data:
        for line in data:
            if not line.startswith(" "):
                fields = line.split(" ", 2)
                noun_files[fields[0]] = int(fields[1])
    lexicographer_files = {}
    for lemma, offsets in sense_offsets(folder, "noun"):
        lexicographer_files[lemma] = [noun_files[o] for o in offsets if o in noun_files]
    exceptions = {}
    for pos in ("noun", "verb", "adj"):
        pairs = []
        with open(os.path.join(folder, pos + ".exc"), encoding="latin-1") as exc:
            for line in exc:
                parts = line.split()
                if len(parts) >= 2:
                    pairs.append((parts[0], parts[1]))
        exceptions[pos] = pairs
    return lemmas, transitive, intransitive, exceptions, frames, lexicographer_files


def sense_offsets(folder, pos):
    """Yields (lemma, synset offsets in sense order) from WordNet's index."""
    with open(os.path.join(folder, "index." + pos), encoding="latin-1") as index:
        for line in index:
            if line.startswith(" "):
                continue
            fields = line.split()
            synsets = int(fields[2])
            yield fields[0], fields[len(fields) - synsets:]


# Attribute strings of each fine part of speech: the inflection code of the
# form first (P plural; S third person; 2 past; I infinitive; G present
# participle; D past participle), then what the category adds.
NOUN_ATTRIBUTES = ("SSSC1101110C00_", "000000000000000", "________________________")
PLURAL_NOUN_ATTRIBUTES = ("PPPC1100120C00_", "000000000000000", "________________________")
# Position of countability in a noun's first string: C count only, M count or
# mass, U mass only.
COUNTABILITY = 11
VERB_FORMS = {
    "base": "P1I0__0000______________",
    "third": "S1____0000______________",
    "past": "C2_D110000______________",
    "gerund": "0_G__10000______________",
}
# An irregular past (took, left) reads as the regular -ed form does; only its
# score differs.
for kind in ("irregular past", "same-form past", "same-form participle"):
    VERB_FORMS[kind] = VERB_FORMS["past"]
# An intransitive past participle has no passive.
INTRANSITIVE_PAST = "C2_D__0000______________"
# Position of the letter that lets a participle modify a noun before it: 1
# yes, 0 no (a past spelled as its base: "set", "read").
PRENOMINAL = 5
# Positions of the complements a verb takes, after its form's letters: a
# that-clause, a to-infinitive, a gerund, an object with a to-infinitive ("ask
# somebody to go"), an object with a bare infinitive ("let somebody go"); 1
# yes, 0 no, _ not known (anything goes). WordNet's frames and link-grammar's
# connectors say which (only the frames the last).
COMPLEMENTS = ("that", "to", "gerund", "object to", "object infinitive")
FIRST_COMPLEMENT = 10
COMPLEMENT_FRAMES = {"that": {26, 34}, "to": {28}, "gerund": {33}, "object to": {24},
                     "object infinitive": {25}}
COMPLEMENT_CONNECTORS = {"that": re.compile(r"\b(?:TH|Ce|Cet)\+"), "to": re.compile(r"\bTO\+"),
                         "gerund": re.compile(r"\bPg\+"), "object to": re.compile(r"\bTOo\+")}
SAME_FORM_KINDS = ("same-form past", "same-form participle")
PAST_KINDS = ("past", "irregular past") + SAME_FORM_KINDS
ATTRIBUTES = {"ADJ": ("00000000000_____________",), "ADV": ("111100100000____________",)}
# A preposition used both adjectivally and adverbially.
PREPOSITION_USE = "01111__________"
# WordNet verb frames: what fills the subject and the objects (Japanese
# postpositions as the case frames of the dictionary write them). A frame's
# "something" is any thing, abstract or concrete: the thesaurus's "all".
SOMETHING = "all"
SUBJECT_HUMAN = {2, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                 30, 31, 32, 33}
OBJECT_HUMAN = {9, 10, 14, 17, 18, 20, 24, 25, 30}
SECOND_OBJECT = {14: (SOMETHING, "wo"), 15: ("human", "ni"), 16: ("human", "kara"),
                 17: (SOMETHING, "de"), 19: ("human", "ni"), 31: (SOMETHING, "de")}
# Frames whose first object is the one given to ("gives somebody something").
INDIRECT_OBJECT_FIRST = {14}
# Verbs with a that-clause are reporting verbs as well.
REPORTING_FRAMES = {26, 34}
MAX_SEMANTIC_CLASSES = 3
# Each later translation of a reading scores this much less (units of 2^-11),
# down to the one at the last ranked position.
TRANSLATION_ORDER_STEP = 64
LAST_RANKED_POSITION = 16
COMMAND_VERB_SCORE = 512
VERB_CATEGORIES = ("VT01", "VI01", "VT03", "VI05")


# Scores of the readings, on the scale of the user dictionary's categories:
# each reading scores what a user entry of its part of speech and form
# scores, so that between a user's reading and the system's the weights of
# the style's dictionaries decide. Parts of speech without a scored user
# category (function words, punctuation) keep 0, as user entries of them do.
# Phrasal and reporting verbs score as their verbs.
USER_CATEGORY_SCORE = {
    ("N", "base"): -455, ("N", "plural"): -455,                      # UD_N, UD_PL_N
    ("VT01", "base"): -455, ("VT01", "gerund"): -455,                # UD_TRANS, UD_TRANS_GERUND
    ("VT01", "past"): -455, ("VT01", "third"): -2304,                # UD_TRANS_PPL, TRANS_3RD
    ("VI01", "base"): -455, ("VI01", "gerund"): -455,                # UD_INTR, UD_INTR_GERUND
    ("VI01", "past"): -455, ("VI01", "third"): -455,                 # UD_INTR_PPL, UD_INTR_3RD
    ("VT01", "irregular past"): -2304,                               # TRANS_PAST
    ("VI01", "irregular past"): -2304,                               # INTR_PAST
    # A past spelled as its base weighs a little less than the base, which
    # wins where the grammar cannot tell them apart ("Set export area").
    ("VT01", "same-form past"): -600, ("VT01", "same-form participle"): -455,
    ("VI01", "same-form participle"): -455,
    ("VI05", "base"): -455, ("VT03", "base"): -455,
    ("ADJ", "base"): -455, ("ADJ", "compared"): -455,                # UD_ADJ
    ("ADJ", "comparative"): -455, ("ADJ", "superlative"): -455,
    ("ADV", "base"): -455,                                           # UD_ADV
}


def reading_score(category, kind="base"):
    return USER_CATEGORY_SCORE.get((category, kind), 0)


def read_table(path):
    """Rows of an authored table: tab-separated fields, # comments."""
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


# link-grammar's noun lists: those of nouns that take "a" or a number, those
# of plurals (whose singulars do too) and those of mass nouns.
COUNT_NOUN_LISTS = ("words.n.1-const", "words.n.1-vowel", "words.n.1.gerund", "words.n.t",
                    "entities.prof", "entities.prof.vowel", "entities.people",
                    "entities.people.vowel")
PLURAL_NOUN_LISTS = ("words.n.2.s", "words.n.2.x")
MASS_NOUN_LISTS = ("words.n.3-const", "words.n.3-vowel")
# The determiner connectors of its dictionary's own word lists: a singular
# count noun's, a plural's and a mass noun's.
SINGULAR_CONNECTOR = re.compile(r"\bDs")
PLURAL_CONNECTOR = re.compile(r"\bDmc")
MASS_CONNECTOR = re.compile(r"\bD(?:mu|\*u)")
NOUN_SUBSCRIPT = re.compile(r"^([a-z][a-z_'-]*)\.(?:n|s|p)(?:-[a-z])?$")


def link_grammar_words(path):
    """The words of a link-grammar word list, without their subscripts."""
    with open(path, encoding="utf-8", errors="replace") as words:
        return {word.split(".")[0].replace("_", " ").lower() for line in words
                for word in line.split()}


def link_grammar_statements(folder):
    """(words, expression with its macros expanded) of each statement of
    link-grammar's dictionary, 4.0.dict beside the word-list folder."""
    path = os.path.join(os.path.dirname(os.path.normpath(folder)), "4.0.dict")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as source:
        text = re.sub(r"%[^\n]*", "", source.read())
    macros, statements = {}, []
    for statement in text.split(";"):
        head, colon, expression = statement.partition(":")
        words = head.split()
        if not colon or not words:
            continue
        if len(words) == 1 and re.fullmatch(r"<[^<>\s]+>", words[0]):
            macros[words[0]] = expression
        else:
            statements.append((words, expression))
    expanded = {}

    def expand(expression, outer=()):
        def macro(match):
            name = match.group(0)
            if name in outer:
                return ""
            if name not in expanded:
                expanded[name] = expand(macros.get(name, ""), outer + (name,))
            return "(" + expanded[name] + ")"
        return re.sub(r"<[^<>\s]+>", macro, expression)

    return [(words, expand(expression)) for words, expression in statements]


def read_countability(folder, noun_exceptions):
    """Noun -> the letter of its countability: M when link-grammar lists it
    among both count and mass nouns, U when among mass nouns only. A noun it
    does not list as mass is countable."""
    count, mass = set(), set()
    for names, found in ((COUNT_NOUN_LISTS, count), (MASS_NOUN_LISTS, mass)):
        for name in names:
            if os.path.exists(os.path.join(folder, name)):
                found |= link_grammar_words(os.path.join(folder, name))
    for name in PLURAL_NOUN_LISTS:
        if os.path.exists(os.path.join(folder, name)):
            for plural in link_grammar_words(os.path.join(folder, name)):
                count.update(singular_forms(plural, noun_exceptions))
    for words, expression in link_grammar_statements(folder):
        nouns = [m.group(1).replace("_", " ").lower() for m in map(NOUN_SUBSCRIPT.match, words)
                 if m]
        if SINGULAR_CONNECTOR.search(expression):
            count.update(nouns)
        elif PLURAL_CONNECTOR.search(expression):
            count.update(base for noun in nouns for base in singular_forms(noun, noun_exceptions))
        if MASS_CONNECTOR.search(expression):
            mass.update(nouns)
    return {noun: "M" if noun in count else "U" for noun in mass}


def read_verb_complements(folder, frames):
    """Verb -> the complements it takes (COMPLEMENTS), for the verbs WordNet
    gives frames or link-grammar lists: its dictionary's statements of a
    verb's base form carry the connectors of its complements, and its verb
    lists hold verbs that take none of them."""
    takes = collections.defaultdict(set)
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else ():
        if re.fullmatch(r"words(?:-medical)?\.v\.\d+\.1", name):
            for verb in link_grammar_words(os.path.join(folder, name)):
                takes[verb]
    for words, expression in link_grammar_statements(folder):
        verbs = [w.split(".")[0].replace("_", " ").lower() for w in words
                 if re.fullmatch(r"[a-z][a-z_-]*\.v", w)]
        found = {c for c, connector in COMPLEMENT_CONNECTORS.items() if connector.search(expression)}
        for verb in verbs:
            takes[verb] |= found
    for lemma, verb_frames in frames.items():
        if verb_frames:
            verb = lemma.replace("_", " ")
            takes[verb] |= {c for c, numbers in COMPLEMENT_FRAMES.items()
                            if numbers & set(verb_frames)}
    return takes


def complement_letters(verb, takes):
    # A phrase ("make sure") takes what its own entry would say, which the
    # lists do not give.
    if verb not in takes or " " in verb:
        return "_" * len(COMPLEMENTS)
    return "".join("1" if c in takes[verb] else "0" for c in COMPLEMENTS)


def read_adverbs(folder):
    """The adverbs of link-grammar's word lists (recursively, interactively)."""
    adverbs = set()
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else ():
        if name.startswith("words.adv."):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as words:
                adverbs.update(word.split(".")[0].lower() for line in words
                               for word in line.split())
    return adverbs


# A verb of one short syllable doubles its last consonant before an ending
# (bog: bogged, star: starred); not w, x or y (sew, fix, stay). WordNet lists
# the short adjectives that compare so (hot: hotter).
DOUBLING_VERB = re.compile(r"^y?(?:qu|[^aeiouy])*[aeiou][^aeiouwxy]$")
# A negative prefix leaves the stress on the word it is put to (unplug:
# unplugged), and its adjective compares as the one it negates (unkindest).
NEGATIVE_PREFIX = "un"
# The compounds of these nouns take their irregular plural (schoolchildren,
# titmice); a plant or animal named by a foot or tooth also writes the regular
# one (crowfoots, sabertooths).
HEAD_PLURALS = {"man": ("men",), "child": ("children",), "mouse": ("mice",),
                "foot": ("feet", "foots"), "tooth": ("teeth", "tooths")}
# Nouns that end as a head does but are no compound of it: their plural is
# regular (humans, talismans, caimans).
NOT_COMPOUNDS = {"alabaman", "brahman", "caiman", "cayman", "ceriman", "doberman", "dolman",
                 "dragoman", "german", "human", "liman", "norman", "oklahoman", "ottoman",
                 "roman", "shaman", "talisman", "turcoman", "turkoman", "yuman"}


def regular_forms(word, pos, adjectives=frozenset(), verbs=frozenset()):
    """Regular inflected forms of a one-word base: (form, kind) pairs; a verb with
    hyphens inflects its last part; an adjective
    in un- whose rest is one of the ADJECTIVES compares as that one, and a verb in
    -ge whose rest is one of the VERBS keeps its e before -ing (singe: singeing,
    for singing is sing's)."""
    head, hyphen, last = word.rpartition("-")
    if hyphen and pos == "verb" and " " not in word and head.replace("-", "").isalpha():
        # A verb written with a hyphen inflects its last part (right-clicking).
        return [(head + hyphen + form, kind)
                for form, kind in regular_forms(last, pos, adjectives, verbs)]
    if " " in word or "-" in word or len(word) < 2 or not word.isalpha():
        return []
    consonant_y = word.endswith("y") and word[-2] not in "aeiou"
    if word.endswith(("s", "x", "z", "ch", "sh", "o")):
        # A z after one short vowel doubles (quizzes, whizzes).
        third = word + ("z" if word.endswith("z") and len(word) > 2 and DOUBLING_VERB.match(word)
                        else "") + "es"
    else:
        third = word[:-1] + "ies" if consonant_y else word + "s"
    if pos == "noun":
        head = None if word in NOT_COMPOUNDS else next(
            (head for head in HEAD_PLURALS if word.endswith(head)), None)
        if head is None:
            return [(third, "plural")]
        return [(word[:-len(head)] + plural, "plural") for plural in HEAD_PLURALS[head]]
    if pos == "adj":
        negated = word[len(NEGATIVE_PREFIX):]
        if word.startswith(NEGATIVE_PREFIX) and negated in adjectives:
            return [(NEGATIVE_PREFIX + form, kind) for form, kind in regular_forms(negated, pos)]
        # Comparison by ending only for short adjectives.
        syllables = len(re.findall(r"[aeiouy]+", word[:-1] if word.endswith("e") else word))
        if syllables > 1 and not consonant_y or syllables > 2:
            return []
        stem = word[:-1] + "i" if consonant_y else word[:-1] if word.endswith("e") else word
        return [(stem + "er", "comparative"), (stem + "est", "superlative")]
    stressed = word[len(NEGATIVE_PREFIX):] if word.startswith(NEGATIVE_PREFIX) else word
    doubled = word + word[-1] if DOUBLING_VERB.match(stressed) else word
    if word.endswith("e"):
        past = word + "d"
    else:
        past = word[:-1] + "ied" if consonant_y else doubled + "ed"
    if word.endswith("ie"):
        gerund = word[:-2] + "ying"
    elif word.endswith("e") and not word.endswith(("ee", "ye", "oe")) and \
            not (word.endswith("ge") and word[:-1] in verbs):
        gerund = word[:-1] + "ing"
    else:
        gerund = doubled + "ing"
    return [(third, "third"), (past, "past"), (gerund, "gerund")]


# The endings a regular form adds to its base, or the base's ending it replaces.
BASE_TAILS = ("", "e", "y", "ie") + tuple(HEAD_PLURALS)


def inflected_form(word, pos, lemmas, exceptions):
    """Whether a word that WordNet has no lemma of its own for in the part of
    speech is an inflected form of one that it has (spaces: space)."""
    if word in lemmas[pos]:
        return False
    if any(form == word and base != word for form, base in exceptions.get(pos, ())):
        return True
    bases = {word[:cut] + tail for cut in range(max(1, len(word) - 5), len(word))
             for tail in BASE_TAILS} & lemmas[pos]
    return any(word in (form for form, _ in regular_forms(base, pos, lemmas["adj"],
                                                          lemmas["verb"]))
               for base in bases)


def authored_verb_weights(rows):
    """The verb readings that the authored table's rows weigh up and down:
    (commands, things), each a set of (word, category). The verbs of the table
    are the commands of program texts: their verb readings outweigh a noun
    reading ("Show grid", "Save image"); both transitivities alike, so that the
    weight leaves the choice between them. The nouns it gives no verb line, or
    only verb lines marked "thing" (offset: オフセットする), are things of program
    texts ("file", "table", "row", "offset"): their verb readings weigh less,
    and a marked line orders the verb's translations only. A noun marked
    "lighter" makes no thing: it reads only where the verb makes no parse."""
    verbs, nouns = set(), set()
    for word, category, _, _, *mark in rows:
        if category == "N" and mark != ["lighter"]:
            nouns.add(word)
        elif category in ("VT01", "VI01") and mark != ["thing"]:
            verbs.add((word, category))
    categories = ("VT01", "VI01")
    commands = {(word, c) for word, category in verbs if category == "VT01" for c in categories}
    verb_words = {word for word, _ in verbs}
    things = {(word, c) for word in nouns - verb_words for c in categories}
    return commands, things


def authored_rows_and_patterns(rows):
    """The preferred table's rows without their "pattern=" column, and the phrase
    patterns that column gives, by (word, category, text, class): the words that
    follow the word in the tree's Japanese order and what they become ("night"
    with (at:#<に>): 夜に, where the place rule gives 夜で)."""
    kept, patterns = [], {}
    for row in rows:
        columns = [column for column in row if not column.startswith("pattern=")]
        for column in row[4:]:
            if column.startswith("pattern="):
                word, category, japanese_class, text = row[:4]
                patterns[(word, category, text, japanese_class)] = column[len("pattern="):]
        kept.append(columns)
    return kept, patterns


def authored_lighter_readings(rows):
    """The readings that the authored table's rows marked "lighter" weigh
    less, as a command's other readings do: a word's reading that its other
    readings should win over wherever they make a parse (the noun "as", whose
    まま glosses the preposition's sense); a set of (word, category)."""
    return {(word, category) for word, category, _, _, *mark in rows if mark == ["lighter"]}


def function_word_compounds(rows, closed):
    """The compound nouns of the authored tables' rows that open with a word
    of the closed classes (last name, first aid): the grammar makes their
    words a determiner or an ordinal and a noun, whose function word weighs
    nothing and so outweighs the one noun, and the compound weighs as a
    command's verb over that parse; a set of (word, category)."""
    return {(word, category) for word, category, *_ in rows
            if category == "N" and " " in word and word.split(" ")[0] in closed}


def preferred_first(translations, others):
    return (translations + [t for t in others if t not in translations])[:MAX_TRANSLATIONS]


def put_first(word, category, translations, by_word, weight, spelling):
    """Puts a preferred table's translations ahead of a reading's others; a
    reading the lexicon lacks is made, and counts as common."""
    by_word[word][category] = preferred_first(translations, by_word[word].get(category, []))
    weight[(word, category)] = max(weight.get((word, category), 0), len(translations)) + 1000
    spelling.setdefault(word, word)


def preferred_form_translations(preferred, forms, by_word):
    """The translations of the inflected forms that the preferred tables name:
    the table's first, then the base's, on that form's reading only (spaces:
    空白 on the plural of space, which keeps 間隔); (form, category) -> list.
    The first base that makes the form gives it (axes: ax, not axe too); a
    form that no read base makes is left out."""
    made = {}
    for (word, category), translations in preferred.items():
        for form_category, base, _ in forms.get(word, []):
            if form_category == category and (word, category) not in made:
                made[(word, category)] = preferred_first(translations, by_word[base][category])
    return made


def compound_doublings(lemmas, exceptions):
    """The doubled -ed and -ing forms of a verb written as one word that WordNet
    also has as two (teargas: tear gas, dogsled: dog sled) and whose last word
    is a short verb that doubles its consonant (gas: gassed): the last word's
    stress decides, not the whole word's syllables (teargassed, dogsledding).
    As (form, base) pairs of the exception lists, for the verbs they leave out."""
    words = set().union(*lemmas.values())
    listed = {base for _, base in exceptions["verb"]}
    pairs = []
    for verb in sorted(lemmas["verb"] - listed):
        if not verb.isalpha() or DOUBLING_VERB.match(verb):
            continue
        for cut in range(1, len(verb) - 1):
            first, last = verb[:cut], verb[cut:]
            if last in lemmas["verb"] and DOUBLING_VERB.match(last) and \
                    (first + "_" + last in words or first + "-" + last in words):
                pairs += [(verb + verb[-1] + ending, verb) for ending in ("ed", "ing")]
                break
    return pairs


def verb_form_kind(form, base):
    """The kind of a listed verb form: a gerund, a spelling of the regular -ed
    ending (stopped, panicked, cried) or an irregular past (took, fled, left).
    The list also holds present forms: "is" and "has" are third person, "am"
    and "are" the plain present."""
    if " " in form and " " in base:  # "took steps": the verb's own word decides
        return verb_form_kind(form.split(" ", 1)[0], base.split(" ", 1)[0])
    if form.endswith("ing"):
        return "gerund"
    if form in ("am", "are"):
        return "base"
    if form.endswith("s") and form != "was":
        return "third"
    regular = {base + "ed", base + base[-1:] + "ed", base + "ked", base[:-1] + "ied"}
    if base.endswith("e"):
        regular.add(base + "d")  # not heard
    return "past" if form in regular else "irregular past"


def adverb_of(adjective):
    if adjective.endswith("ic"):
        return adjective + "ally"
    if adjective.endswith("le") and len(adjective) > 3:
        return adjective[:-1] + "y"
    if adjective.endswith("y") and len(adjective) > 2:
        return adjective[:-1] + "ily"
    return adjective + "ly"


def adverbial(text, name):
    """The adverbial form of an adjective's translation (美しい: 美しく, 静か: 静かに,
    喜びのない: 喜びなく)."""
    if name == "ADJ" and text.endswith("のない") and len(text) > 3:
        return (text[:-3] + "なく", "ADV")
    if name == "ADJ" and text.endswith("い"):
        return (text[:-1] + "く", "ADV")
    if name in ("NAna", "NAno"):
        return (text + "に", "ADV")
    return None


def adverb_readings(adverbs, adjectives, by_word, weight, unread_only=False):
    """An adverb in -ly that the lexicon lacks takes the adverbial forms of the
    translations of its adjective, one of adjectives (word -> readings). With
    unread_only, only an adverb with no reading at all, and not from a noun
    taking の, whose に makes no adverb (stylistically: スタイルに)."""
    for word, categories in list(adjectives.items()):
        if "ADJ" not in categories or " " in word:
            continue
        adverb = adverb_of(word)
        if adverb not in adverbs or "ADV" in by_word.get(adverb, {}) or \
                unread_only and by_word.get(adverb):
            continue
        translations = [adverbial(text, name) for text, name in categories["ADJ"]
                        if not (unread_only and name == "NAno")]
        translations = [t for t in translations if t]
        if translations:
            by_word[adverb]["ADV"] = translations
            weight[(adverb, "ADV")] = 0


def case_slots(frames, transitive):
    """The case frame of a verb from its WordNet frames, as source slots."""
    chosen = next((f for f in frames if (f in TRANSITIVE_FRAMES) == transitive), None)
    if chosen is None:
        return None
    # A slot is restricted to people only when every sense's frame of that
    # transitivity restricts it so: "force the version" is as good English as
    # "force somebody to go".
    same_kind = [f for f in frames if (f in TRANSITIVE_FRAMES) == transitive]
    human_subject = all(f in SUBJECT_HUMAN for f in same_kind)
    subject = "4/%s/ga" % ("human" if human_subject else SOMETHING)
    if not transitive:
        return subject + ";0//;0//"
    human_object = all(f in OBJECT_HUMAN for f in same_kind)
    first = "4/%s/%s" % ("human" if human_object else SOMETHING,
                         "ni" if chosen in INDIRECT_OBJECT_FIRST else "wo")
    second = "4/%s/%s" % SECOND_OBJECT[chosen] if chosen in SECOND_OBJECT else "0//"
    return ";".join((subject, first, second))


def translation_fields(position, slots):
    """What a reading's translation at this position carries besides its text:
    the reading's case frame (every translation, so that a selectional mismatch
    weighs on all of them alike), and a score that ranks it below the
    translations before it, so that the reading's translations never tie."""
    fields = ""
    if slots:
        fields += "\tslots=" + slots
    if position > 0:
        # A 16-bit field: a negative score is stored as its two's complement.
        fields += "\tvalue=%d" % (-TRANSLATION_ORDER_STEP * min(position, LAST_RANKED_POSITION)
                                   & 0xFFFF)
    return fields


def noun_slots(files, classes):
    features = []
    for number in files:
        feature = classes.get(number)
        if feature and feature not in features:
            features.append(feature)
    return "3/%s//;0//;0//" % ",".join(features[:MAX_SEMANTIC_CLASSES]) if features else None


# Agreement of pronouns (their number, their determiner's and that of the verb
# they take as subject; an objective or reflexive pronoun takes none) and of
# the forms of "be", "have", "do" and the modals (the verbs' letters: S third
# person, P the plain present, C any person).
PRONOUN_AGREEMENT = {
    "SSP": "I", "CCP": "you", "SSS": "he she it one someone somebody something anyone "
    "anybody anything everyone everybody everything nobody nothing",
    "PPP": "we they others", "CCC": "mine yours hers ours theirs none",
    "SS_": "me him myself yourself himself herself itself", "PP_": "us them yourselves "
    "ourselves themselves",
}
AUXILIARY_AGREEMENT = {
    "S": "is isn't has hasn't does doesn't", "P": "am are aren't have haven't do don't",
    "C": "was wasn't were weren't had hadn't did didn't will would shall should may might "
    "must ought can could cannot can't couldn't won't wouldn't shouldn't mustn't",
    "P1I0": "be", "0__D": "been", "0_G": "being having",
}
PRONOUN_CATEGORIES = ("PRN", "PRN2", "NEG-PRN")
AUXILIARY_CATEGORIES = ("BE", "HAVE", "AUX", "AUXCAN")
# A determiner's number (S singular, P plural, C either, the default) after
# the letter of a definite one (D). "that" takes either: it is a conjunction
# too ("Specifies that fields will be found").
DETERMINER_NUMBER = {"S": "a an another each every either neither this much",
                     "P": "these those many few several both"}
# Then the nouns it takes: count nouns (C), mass nouns (U) or both (M, the
# default: "the", "some", "this").
DETERMINER_COUNTABILITY = {"C": "a an another each every either neither many few several both",
                           "U": "much little"}
DEFINITE_DETERMINERS = "the this that these those"
DETERMINER_CATEGORIES = ("ART", "ART2", "THIS", "EVERY", "Much", "BOTH", "EITHER", "NEITHER")


def determiner_attributes(word):
    word = word.lower()
    def letter(table, default):
        return next((key for key, words in table.items() if word in words.split()), default)
    return [("D" if word in DEFINITE_DETERMINERS.split() else "_") +
            letter(DETERMINER_NUMBER, "C") + letter(DETERMINER_COUNTABILITY, "M")]


def function_word_attributes(word, category):
    """The attribute string of a pronoun, auxiliary, determiner or the
    conjunction "that" (which begins a that-clause), or None."""
    if category in DETERMINER_CATEGORIES:
        return determiner_attributes(word)
    if category == "CONJ" and word.lower() == "that":
        return ["1"]
    table = (PRONOUN_AGREEMENT if category in PRONOUN_CATEGORIES else
             AUXILIARY_AGREEMENT if category in AUXILIARY_CATEGORIES else {})
    for letters, words in table.items():
        if word in words.split() or word.lower() in words.split():
            return [letters]
    return None


# Each pass over EDICT's glosses asks it again.
@functools.lru_cache(maxsize=None)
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
                    elif content.rstrip(":") in DIALECTS:
                        tags = tags + [content.rstrip(":")]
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


def glosses_a_verb(gloss, tags):
    """Whether an EDICT gloss ("to open") of an entry with these tags names a verb."""
    return gloss.startswith("to ") and any(t in JAPANESE_CLASS or t == "vs" for t in tags)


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
        # Adverbs that take と (高々: aloft) read without it.
        return (text, "ADV") if any(t in ADVERB_TAGS for t in tags) else None
    return (text, "N") if any(t in NOUN_TAGS for t in tags) else None


def translation_record(text, name):
    """A tr record; "-" is an empty translation (the generation writes nothing),
    "=" keeps the English as written, and a month takes half-width figures;
    a translation class marked after "@" is written as value2."""
    marked = TRANSLATION_CLASS.match(text)
    if marked:
        text, value = marked.groups()
        return translation_record(text, name) + "\tvalue2=" + value
    if text == "-":
        text = ""
    elif FULL_WIDTH_MONTH.match(text):
        text = text.translate(HALF_WIDTH_FIGURES)
    elif text == "=":
        # The marker is stored as it stands, not as a foreign word in braces.
        return "tr\tzxqUSE_SURFACE_FORM\tclass=%s\tcode=1" % name
    return "tr\t%s\tclass=%s" % (text, name)


def headword_spellings(word, authored, spelling, by_word):
    """The headwords of a word's entries, the lexicon's readings under the
    last: the authored tables' spellings (AUTHORED) replace the lexicon's, but
    a name spelled with a capital (Frames, Gems) is an entry of its own
    beside the common word's, which keeps the lexicon's readings for text in
    small letters (frames, gems)."""
    lexicon = spelling.get(word, word)
    if not authored:
        return [lexicon]
    if lexicon == word and word in by_word and word not in authored and \
            all(english_proper_names.NAME.match(h) for h in authored):
        return authored + [word]
    return authored


def read_closed_classes(data):
    """Readings of the authored tables: word -> [(category, class, translations, flags,
    pattern)]; a further column gives the reading's flags (28: a period after the word ends no
    sentence), one "pattern=" the phrase pattern of its translations (the words that follow it
    and what they become)."""
    readings = collections.OrderedDict()
    for name in ("punctuation-classes.txt", "function-words.txt", "multiword-expressions.txt",
                 "sentence-end-words.txt", "program-names.txt"):
        for row in read_table(os.path.join(data, name)):
            word, category, japanese_class, translations = row[:4]
            flags = pattern = None
            for column in row[4:]:
                if column.startswith("pattern="):
                    pattern = column[len("pattern="):]
                else:
                    flags = column
            texts = translations.split("/")
            readings.setdefault(word, []).append((category, japanese_class, texts, flags,
                                                  pattern))
    return readings


# Categories of the authored words that are a verb's form or a possessive.
VERB_FORM_AND_POSSESSIVE_CATEGORIES = ("BE", "HAVE", "AUX", "POS1")


def authored_verb_forms(closed):
    """Words the authored tables read as a verb's form or a possessive (has, was, does,
    its): such a word is no regular plural of a noun (ha, wa, doe, it)."""
    return {word.lower() for word, readings in closed.items()
            if any(reading[0] in VERB_FORM_AND_POSSESSIVE_CATEGORIES for reading in readings)}


PARTICLE_VERB_KINDS = ("third", "past", "irregular past")


def particle_verb_forms(forms, by_word, closed, authored):
    """The third-person and past forms of an authored two-word verb are the
    verb's own forms with the second word after it ("carried out" 実行した, "logs
    in", "takes place", "made sure"; so the passive reads too): a reading the
    lexicon also gives refers to it as a one-word verb's forms do, one of the
    authored tables alone repeats its translations. A verb the tables give a particle reading (VT03, "turn
    off") inflects through that reading already; the -ing forms are left to the
    verb and the particle, whose progressive and gerund readings they keep.
    Returns (headword, category) -> kind of form for the authored-only ones."""
    verb_forms = collections.defaultdict(set)
    for form, made in forms.items():
        if " " in form:
            continue
        for category, base, kind in made:
            if category in ("VT01", "VI01") and kind in PARTICLE_VERB_KINDS:
                verb_forms[base].add((form, kind))
    particle_readings = {word for word, category in authored if category == "VT03"}

    def phrase_forms(phrase):
        words = phrase.split(" ")
        if len(words) != 2 or phrase in particle_readings:
            return []
        return sorted((form + " " + words[1], kind) for form, kind in verb_forms[words[0]])

    for phrase, categories in list(by_word.items()):
        for form, kind in phrase_forms(phrase):
            if form in by_word:
                continue  # a form with readings of its own keeps them
            for category in ("VT01", "VI01"):
                if category in categories and (phrase, category) in authored and \
                        (category, phrase, kind) not in forms[form]:
                    forms[form].append((category, phrase, kind))
    kinds = {}
    for headword, readings in list(closed.items()):
        verbs = [r for r in readings if r[0] in ("VT01", "VI01")]
        for form, kind in phrase_forms(headword.lower()) if verbs else []:
            if form in by_word or form in closed:
                continue
            closed[form] = list(verbs)
            for reading in verbs:
                kinds[(form, reading[0])] = kind
    return kinds


def merge_multiword_readings(closed, by_word, weight, patterns):
    """An authored multiword reading that the lexicon also gives in the same
    part of speech becomes one reading with the authored translations first
    ("log out": ログアウトする before 落ちる), where two readings would leave
    the choice to the parser's scores. The phrase patterns of the merged
    translations go into PATTERNS by (word, category, text, class)."""
    for headword, readings in closed.items():
        word = headword.lower()
        if " " not in word:
            continue
        kept = []
        for category, japanese_class, texts, flags, pattern in readings:
            lexicon = by_word.get(word, {}).get(category)
            if lexicon is None or flags:
                kept.append((category, japanese_class, texts, flags, pattern))
                continue
            ours = [(text, japanese_class) for text in texts]
            if pattern:
                for text in texts:
                    patterns[(word, category, text, japanese_class)] = pattern
            by_word[word][category] = (ours + [t for t in lexicon if t not in ours]
                                       )[:MAX_TRANSLATIONS]
            weight[(word, category)] = weight.get((word, category), 0) + 1000
        readings[:] = kept


# Words of a gloss that stand for the object or end it off; a near gloss
# without them ("oblivious of", "to result in") still names the word.
NEAR_GLOSS_TAILS = {"something", "someone", "somebody", "oneself", "one's", "sth", "smth",
                    "etc", "etc.", "..."}
NEAR_GLOSS_PARTICLES = {"of", "to", "in", "with", "for", "on", "at", "about", "from", "by",
                        "into", "upon", "as", "over"}
# Translations a word takes from each WordNet synonym that has them.
MAX_BORROWED = 2
MAX_BORROWED_SENSES = 2
# Pointers to the wider synset whose words a word may stand in for: a verb's
# hypernym, a satellite adjective's head, the noun an adjective pertains to and
# the adjective an adverb is made from, the word a noun is derived from.
WIDER_POINTERS = {"noun": ("+",), "verb": ("@",), "adj": ("&", "\\"), "adv": ("\\",)}
WORDNET_POS_NAMES = {"n": "noun", "v": "verb", "a": "adj", "s": "adj", "r": "adv"}
WORDNET_POS_CATEGORIES = {"noun": ("N",), "verb": ("VT01", "VI01"), "adj": ("ADJ",),
                          "adv": ("ADV",)}
# The part of speech of each symbol whose words inflect.
CATEGORY_POS = {category: pos for pos, categories in WORDNET_POS_CATEGORIES.items()
                if pos != "adv" for category in categories}


def singular_forms(word, noun_exceptions):
    """The bases a plural noun may come from (grandparents: grandparent)."""
    if word in noun_exceptions:
        return [noun_exceptions[word]]
    if not word.endswith("s") or word.endswith("ss"):
        return []
    bases = [word[:-1]]
    if word.endswith("ies"):
        bases.append(word[:-3] + "y")
    elif word.endswith("es"):
        bases.append(word[:-2])
    return bases


def near_glosses(gloss, noun_exceptions):
    """(word, part of speech or None) that a gloss names once what only frames
    the word is gone: "being fearful", "oblivious of", "grandparents"."""
    headword = english_headword(gloss)
    words = headword.rstrip("!?.").split()
    if words[:1] == ["being"]:
        words = words[1:]
    while words and words[-1].lower() in NEAR_GLOSS_TAILS:
        words.pop()
    if len(words) > 1 and words[-1].lower() in NEAR_GLOSS_PARTICLES:
        words.pop()
    near = []
    if words and " ".join(words) != headword:
        near.append((" ".join(words), None))
    if len(words) == 1 and words[0].islower():
        near += [(base, "noun") for base in singular_forms(words[0], noun_exceptions)]
    return near


def tagged_counts(folder):
    """(part of speech, lemma) -> how many of its senses WordNet's tagged texts use."""
    tagged = {}
    for pos in WORDNET_POS_CATEGORIES:
        with open(os.path.join(folder, "index." + pos), encoding="latin-1") as index:
            for fields in (line.split() for line in index if not line.startswith(" ")):
                tagged[(pos, fields[0])] = int(fields[len(fields) - int(fields[2]) - 1])
    return tagged


class ReadingGaps:
    """Which words of a part of speech may take a made reading: not the authored
    words, not forms that their base's readings reach already ("selected"), and,
    for a word with readings in another part of speech, only a use that WordNet's
    tagged texts see more often than that one (the verb "render"; not the verb
    "cat", nor "default" or "title", whose new verb would win over their nouns)."""

    def __init__(self, wordnet, by_word, closed, exceptions):
        self.by_word_ = by_word
        self.closed_ = closed
        self.tagged_ = tagged_counts(wordnet)
        self.exceptions_ = exceptions
        self.listed_verb_forms_ = collections.defaultdict(list)
        for form, base in exceptions["verb"]:
            self.listed_verb_forms_[base].append(form)
        self.reached_ = set()
        # Verbs kept off their nouns, for their -ed and -ing forms:
        # (verb, category) -> translations.
        self.set_aside_ = {}
        self.reach_forms()

    def caught_up(self):
        """These gaps as the readings made since leave them: their forms, and the
        -ed and -ing forms of the verbs set aside, count as reached. The verbs set
        aside stay shared."""
        later = copy.copy(self)
        later.reached_ = set(self.reached_)
        later.reach_forms()
        return later

    def forms_reached(self, verb):
        """Whether a past or -ing form of the verb is reached already, as another
        verb's form (palled: of "pall" as well as "pal")."""
        return any(form in self.reached_
                   for form in past_and_ing_forms(verb, self.listed_verb_forms_)
                   if not form.endswith("s"))

    def reach_forms(self):
        """Counts the forms of the readings as reached, and the -ed and -ing forms
        of the verbs set aside."""
        by_word, exceptions = self.by_word_, self.exceptions_
        aside = {verb for verb, _ in self.set_aside_}
        for pos in ("verb", "noun", "adj"):
            categories = WORDNET_POS_CATEGORIES[pos]
            self.reached_.update(form for form, base in exceptions[pos]
                                 if any(c in by_word.get(base, {}) for c in categories) or
                                 pos == "verb" and base in aside)
            self.reached_.update(form for base, readings in by_word.items()
                                 if any(c in readings for c in categories)
                                 for form, _ in regular_forms(base, pos))
        self.reached_.update(form for verb in aside for form, kind in regular_forms(verb, "verb")
                             if kind != "third")

    def open(self, word, pos):
        return self.unread(word, pos) and self.attested(word, pos)

    def forms_only(self, word, pos):
        """A verb less used than the word's own reading still reads its -ed and
        -ing forms ("stepped"), which the noun can't take."""
        return pos == "verb" and self.unread(word, pos) and not self.attested(word, pos)

    def unread(self, word, pos):
        readings = self.by_word_.get(word, {})
        if word in self.closed_ or word in self.reached_:
            return False
        return not any(c in readings for c in WORDNET_POS_CATEGORIES[pos])

    def attested(self, word, pos):
        readings = self.by_word_.get(word, {})
        key = word.replace(" ", "_")
        used = self.tagged_.get((pos, key), 0)
        return all(used > self.tagged_.get((other, key), 0)
                   for other, categories in WORDNET_POS_CATEGORIES.items()
                   if any(c in readings for c in categories))


def keep_best_rank(found, key, result, rank):
    """Keeps RESULT under KEY with the best (lowest) rank any source gives it."""
    slot = found[key]
    if result not in slot or rank < slot[result]:
        slot[result] = rank


def ranked_translations(translations):
    """Translations by their rank, best first, as many as an entry keeps."""
    return [t for t, _ in sorted(translations.items(), key=lambda item: item[1])[:MAX_TRANSLATIONS]]


def near_gloss_readings(edict_glosses, lemmas, transitive, exceptions, by_word, weight, gaps):
    """Readings for WordNet words that no exact gloss reached, from glosses that
    name them loosely. Words with a reading of that part of speech keep it alone;
    a verb kept off its noun is set aside for its forms."""
    noun_exceptions = {form: base for form, base in exceptions["noun"]}
    found = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        is_verb = glosses_a_verb(gloss, tags)
        near = near_glosses(gloss[3:] if is_verb else gloss, noun_exceptions)
        if not is_verb:
            # A noun that takes suru names the verb of the same spelling (yawn: 欠伸する);
            # an entry both noun and adjective gave the exact word only its first.
            headword = english_headword(gloss)
            if any(t in ADJECTIVE_CLASS or t == "adv" for t in tags):
                near.append((headword, None))
            if "vs" in tags:
                near.append((headword, "verb"))
        for word, only in near:
            key = word.lower().replace(" ", "_")
            if not ENGLISH.match(word) or len(word.split()) > MAX_WORDS:
                continue
            if is_verb or only == "verb":
                if only == "noun" or key not in lemmas["verb"]:
                    continue
                choices = [("verb", "VI01" if "vi" in tags or ("vt" not in tags and
                                                               key not in transitive) else "VT01")]
            else:
                choices = [(p, CATEGORY[p]) for p in ("noun", "adj", "adv")
                           if p == (only or p) and key in lemmas[p]]
            word = word.lower()
            for pos, category in choices:
                if not gaps.open(word, pos) and not gaps.forms_only(word, pos):
                    continue
                result = translation(japanese, reading, tags, pos)
                if result is None:
                    continue
                rank = (not common, any(t in MARKED for t in tags),
                        KATAKANA.match(result[0]) is not None, sense, order, len(reading))
                keep_best_rank(found, (word, category), result, rank)
    for (word, category), translations in found.items():
        ranked = ranked_translations(translations)
        if category in WORDNET_POS_CATEGORIES["verb"] and not gaps.open(word, "verb"):
            gaps.set_aside_[(word, category)] = ranked
            continue
        by_word[word][category] = ranked
        weight[(word, category)] = 0


def same_form_pasts(link_grammar, lemmas, exceptions):
    """Verbs whose past and past participle are the base itself (set, put, read,
    spread). link-grammar lists them among its past forms; WordNet lists only
    their doubled -ing (resetting), with no past beside it. Such a past ends in
    t or d, which also keeps out slips of the lists (lope, sledding)."""
    other_forms = {form for form, base in exceptions["verb"] if form != base}
    listed = collections.defaultdict(list)
    for form, base in exceptions["verb"]:
        listed[base].append(form)
    pasts = set()
    for text in link_grammar_texts(link_grammar):
        pasts.update(re.findall(r"(?<![\w'.-])([a-z][a-z-]*)\.[a-z]-d\b", text))
    pasts.update(base for base, forms in listed.items()
                 if base + base[-1:] + "ing" in forms and all(f.endswith("ing") for f in forms))
    return {verb for verb in pasts
            if verb in lemmas["verb"] and verb not in other_forms and verb.endswith(("t", "d"))}


def base_participles(exceptions):
    """Verbs whose past participle is the base itself though the past is not
    (run: ran, come: came): WordNet lists only the past, which turns the
    base's last u or o into a."""
    listed = collections.defaultdict(list)
    for form, base in exceptions["verb"]:
        if form != base and not form.endswith("ing"):
            listed[base].append(form)
    return {base for base, forms in listed.items()
            if forms == [re.sub(r"[uo](?=[^aeiou]*e?$)", "a", base, count=1)]}


def verb_form_attributes(kind, transitive, complements="_" * len(COMPLEMENTS)):
    """A verb form's attribute string; an intransitive participle has no
    passive, and a past spelled as its base modifies no noun ("Set export
    area" is a command, "read error" a compound); then the complements its
    verb takes."""
    if kind in PAST_KINDS and not transitive:
        letters = INTRANSITIVE_PAST
    else:
        letters = VERB_FORMS.get(kind, VERB_FORMS["base"])
    if kind == "same-form participle":  # a participle only, not a past
        letters = "0_" + letters[2:]
    if kind in SAME_FORM_KINDS:
        letters = letters[:PRENOMINAL] + "0" + letters[PRENOMINAL + 1:]
    end = FIRST_COMPLEMENT + len(complements)
    return letters[:FIRST_COMPLEMENT] + complements + letters[end:]


def verb_form_readings(set_aside, exceptions, irregular, by_word, weight, forms, form_words):
    """Readings of their own for the past and -ing forms of the verbs set aside
    (experimented, stepped); returns (form, category) -> kind of form."""
    strong = collections.defaultdict(list)
    for form, base in exceptions["verb"]:
        if form != base and ENGLISH.match(form) and " " not in form:
            strong[base].append((form, verb_form_kind(form, base)))
    made, made_forms = {}, set()
    for (base, category), translations in set_aside.items():
        regular = [(form, kind) for form, kind in regular_forms(base, "verb")
                   if kind != "third" and kind not in irregular[(base, "verb")]]
        for form, kind in strong[base] + regular:
            # A form with readings of its own keeps them.
            if form in forms or form in by_word and form not in made_forms:
                continue
            by_word[form][category] = translations
            weight[(form, category)] = 0
            made[(form, category)] = kind
            made_forms.add(form)
            if (form, kind) in strong[base]:
                form_words.add(form)
    return made


@functools.lru_cache(maxsize=None)
def wordnet_data(folder, pos):
    """The synset lines of WordNet's data.POS: (offset, words as written,
    pointers as (symbol, offset, part of speech, source/target), the fields
    after the pointers). Read once: several sources walk them."""
    synsets = []
    with open(os.path.join(folder, "data." + pos), encoding="latin-1") as data:
        for line in data:
            if line.startswith(" "):
                continue
            fields = line.split(" | ", 1)[0].split()
            count = int(fields[3], 16)
            words = [fields[4 + 2 * i] for i in range(count)]
            at = 4 + 2 * count
            pointers = [tuple(fields[at + 1 + 4 * i:at + 5 + 4 * i]) for i in range(int(fields[at]))]
            synsets.append((fields[0], words, pointers, fields[at + 1 + 4 * len(pointers):]))
    return tuple(synsets)


@functools.lru_cache(maxsize=None)
def read_synsets(folder):
    """WordNet's synsets: (part of speech, offset) -> (lemmas in lower case,
    (part of speech, offset) of the wider synsets of WIDER_POINTERS)."""
    synsets = {}
    for pos in ("noun", "verb", "adj", "adv"):
        for offset, words, pointers, _ in wordnet_data(folder, pos):
            lemmas = [re.sub(r"\(.*\)$", "", word).lower() for word in words]
            wider = [(WORDNET_POS_NAMES[target_pos], target)
                     for symbol, target, target_pos, _ in pointers
                     if symbol in WIDER_POINTERS.get(pos, ())]
            synsets[(pos, offset)] = (lemmas, wider)
    return synsets


def borrowed_translation(result, source_pos, pos):
    """A translation of a word of one part of speech used for another: a noun's
    with の for the adjective that pertains to it, an adjective's adverbial form,
    the noun of an adjective (静か: 静かさ) or of a suru verb (改善する: 改善)."""
    text, name = result
    if source_pos == pos:
        return result
    if pos == "noun" and source_pos == "adj" and name in ("ADJ", "NAna"):
        return (text[:-1] + "さ" if name == "ADJ" else text + "さ", "N")
    if pos == "noun" and source_pos == "verb" and name == "Vsu" and text.endswith("する"):
        return (text[:-2], "N")
    if source_pos == "noun" and pos == "adj":
        return (text, "NAno") if name == "N" else None
    if source_pos == "adj" and pos == "adv":
        return adverbial(text, name)
    return None


def synonym_readings(wordnet, by_word, weight, gaps):
    """A one-word WordNet lemma with no reading at all takes the first translations
    of the synonyms that share one of its commonest senses, or failing those of their wider
    synsets (fringe: decorate; biographical: biography; stonily: stony)."""
    synsets = read_synsets(wordnet)
    commonest = {(pos, lemma): set(offsets[:MAX_BORROWED_SENSES])
                 for pos in WORDNET_POS_CATEGORIES
                 for lemma, offsets in sense_offsets(wordnet, pos)}
    for pos, categories in WORDNET_POS_CATEGORIES.items():
        borrowed = collections.defaultdict(dict)
        for lemma, offsets in sense_offsets(wordnet, pos):
            word = lemma.lower()
            # A synonym's reading in a second part of speech would outweigh the word's
            # own: a verb read that way goes only to its -ed and -ing forms.
            aside = (bool(by_word.get(word)) and pos == "verb" and gaps.unread(word, pos) and
                     not any((word, c) in gaps.set_aside_ for c in categories))
            if not word.isalpha() or not aside and (by_word.get(word) or
                                                    not gaps.open(word, pos)):
                continue
            senses = [(pos, o) for o in offsets[:MAX_BORROWED_SENSES]]
            # Forms read as a wider verb (carpeted: covered) say too little.
            wider = [] if aside else [w for s in senses for w in synsets.get(s, ((), ()))[1]]
            for source in senses + wider:
                source_pos = source[0]
                for synonym in synsets.get(source, ((), ()))[0]:
                    # Its translations are for its commonest senses ("capital" the city,
                    # not the letter that "uppercase" shares).
                    if source[1] not in commonest.get((source_pos, synonym), ()):
                        continue
                    readings = by_word.get(synonym.replace("_", " "), {})
                    for source_category in WORDNET_POS_CATEGORIES[source_pos]:
                        category = source_category if source_pos == pos else categories[0]
                        for result in readings.get(source_category, [])[:MAX_BORROWED]:
                            result = borrowed_translation(result, source_pos, pos)
                            slot = borrowed[(word, category)]
                            if result and result not in slot and len(slot) < MAX_TRANSLATIONS:
                                slot[result] = len(slot)
                if any(borrowed.get((word, c)) for c in categories):
                    break
        for (word, category), translations in borrowed.items():
            if not translations:
                continue
            if by_word.get(word):
                gaps.set_aside_[(word, category)] = list(translations)
                continue
            by_word[word][category] = list(translations)
            weight[(word, category)] = 0


# A noun with no reading of its own stands in for its hypernym only where that
# is a narrow class (oration: oratory 雄弁, toolshed: shed 納屋), not one as wide
# as "quality" or "person": at most this many hyponyms.
NARROW_HYPERNYM_HYPONYMS = 15
# The lexicographer files of things one can point at (animals, artifacts, body
# parts, foods, objects, plants, substances): a wide hypernym still names what
# such a thing is (herring: fish), where an abstract noun's says too little
# (leakiness: condition), and a person's is a judgement as often as a kind
# (dingbat: simpleton).
CONCRETE_NOUN_FILES = {5, 6, 8, 13, 17, 20, 27}
# Another noun takes the reading of its own class only where that class is
# no wider than this (bliss: happiness 幸福; not leakiness: condition).
ABSTRACT_CLASS_HYPONYMS = 40
PERSON_NOUN_FILE = 18
# The last resort climbs this many hypernyms up from a verb's commonest sense
# (yelp: bark, utter); a noun's class further up than its own says too little
# of it (firebird: tanager, oscine 鳴禽, for a product's name as often as the
# bird). It takes the words of a hypernym in as many of their commonest senses
# (wobble: move, in its third sense).
WIDE_HYPERNYM_LEVELS = {"noun": 1, "verb": 3}
WIDE_MATE_SENSES = 4
# EDICT's tags of the words that are bound to another.
BOUND_TAGS = {"suf", "n-suf", "pref", "n-pref"}


def hypernym_readings(wordnet, by_word, weight, gaps, direct, pos="noun", narrow=True,
                      transitive=frozenset(), bound=frozenset(), files=None):
    """A one-word WordNet noun that nothing else reads takes the first translation
    of each word of a narrow hypernym of one of its commonest senses, from the
    hypernym's words whose commonest senses it is and whose reading is a direct
    one (direct: EDICT's exact glosses and the authored tables; not a borrowed
    one) (clanger: blunder 失策). It runs last, so that
    the borrowed noun keeps no other part of speech of the word from its reading.
    Not narrow, it is the last resort, from the hypernym of the word's commonest
    sense alone: a noun whose commonest sense is a concrete thing takes it however
    wide (herring: saltwater fish 海水魚), another but a person's only where it is
    no wider than ABSTRACT_CLASS_HYPONYMS (files: lemma -> lexicographer files,
    commonest sense first), and the translations that EDICT has as suffixes or
    prefixes are left out (bound: 員 of "member"). A verb (wobble: move 動かす)
    takes its hypernym's reading of its own transitivity where there is one; a
    verb whose word reads as another part of speech takes it for its -ed and
    -ing forms only (railed: complain)."""
    synsets = {}
    for offset, words, pointers, _ in wordnet_data(wordnet, pos):
        hyponyms = sum(1 for symbol, *_ in pointers if symbol == "~")
        synsets[offset] = ([re.sub(r"\(.*\)$", "", word).lower() for word in words],
                           [target for symbol, target, *_ in pointers if symbol == "@"],
                           hyponyms)
    senses = dict(sense_offsets(wordnet, pos))
    for lemma, offsets in senses.items():
        word = lemma.lower()
        if pos == "verb":
            category = "VT01" if lemma in transitive else "VI01"
            # Its own transitivity's reading first, then the other's.
            wanted = (category, "VI01" if category == "VT01" else "VT01")
            if not word.isalpha() or not gaps.unread(word, pos) or \
                    any((word, c) in gaps.set_aside_ for c in wanted):
                continue
        else:
            category, wanted = "N", ("N",)
            if not word.isalpha() or by_word.get(word) or not gaps.open(word, pos):
                continue
        # The hypernyms tried in turn: of each commonest sense; not narrow, of the
        # commonest sense, then theirs, up to a class that has a reading.
        if narrow:
            tried = [synsets[offset][1] for offset in offsets[:MAX_BORROWED_SENSES]]
            widest = NARROW_HYPERNYM_HYPONYMS
        else:
            file = commonest_file(files or {}, lemma) if pos == "noun" else None
            widest = ABSTRACT_CLASS_HYPONYMS if pos == "noun" and \
                file not in CONCRETE_NOUN_FILES else None
            tried = [synsets[offsets[0]][1]] if file != PERSON_NOUN_FILE else []
            while tried and len(tried) < WIDE_HYPERNYM_LEVELS[pos]:
                tried.append([wider for hypernym in tried[-1] for wider in synsets[hypernym][1]])
        found = []
        for hypernyms in tried:
            for hypernym in hypernyms:
                words, _, hyponyms = synsets[hypernym]
                if widest is not None and hyponyms > widest:
                    continue
                for mate in words:
                    # Its translations are for its commonest senses (the office,
                    # not the "function" of mathematics).
                    mate = mate.replace("_", " ")
                    if hypernym not in senses.get(mate.replace(" ", "_"), ())[
                            :MAX_BORROWED_SENSES if narrow else WIDE_MATE_SENSES]:
                        continue
                    source = next((c for c in wanted if (mate, c) in direct), None)
                    found += [t for t in by_word[mate][source][:1] if t not in found and
                              (narrow or t[0] not in bound)] if source else []
            if found:
                break
        if not found:
            continue
        if pos == "verb" and (by_word.get(word) or not gaps.open(word, pos)):
            if not gaps.forms_reached(word):
                gaps.set_aside_[(word, category)] = found[:MAX_TRANSLATIONS]
            continue
        by_word[word][category] = found[:MAX_TRANSLATIONS]
        weight[(word, category)] = 0


def pertainym_readings(wordnet, by_word, weight, gaps, twin_names=frozenset()):
    """An adjective or adverb that nothing else reads takes what the word it
    pertains to reads, through WordNet's pointer from this very word, whichever
    sense of that word it names: a noun's translations with の (congressional:
    congress 議会の), an adjective's adverbial forms (zonally: zonal). Adjectives
    go first, so that an adverb can take what its adjective has just been given.
    A name of TWIN_NAMES lends nothing: its word reads as the common word
    (Dickensian: not the dickens 絶叫)."""
    def lemmas_of(words):
        return [re.sub(r"\(.*\)$", "", w).replace("_", " ") for w in words]

    # The adjectives' words are taken in their own pass, before the adverbs'.
    words_of = {("noun", offset): lemmas_of(words)
                for offset, words, _, _ in wordnet_data(wordnet, "noun")}
    for pos, target_pos, category in (("adj", "noun", "N"), ("adv", "adj", "ADJ")):
        made = collections.defaultdict(list)
        for offset, words, pointers, _ in wordnet_data(wordnet, pos):
            if pos == "adj":
                words_of[(pos, offset)] = lemmas_of(words)
            for number, written in enumerate(words, 1):
                word = re.sub(r"\(.*\)$", "", written).lower()
                if not word.isalpha() or by_word.get(word) or not gaps.open(word, pos):
                    continue
                for symbol, target, target_letter, ends in pointers:
                    source, end = int(ends[:2], 16), int(ends[2:], 16)
                    if symbol != "\\" or WORDNET_POS_NAMES[target_letter] != target_pos or \
                            source != number or not end:
                        continue
                    pertained = words_of.get((target_pos, target), [])[end - 1:end]
                    for text in (w.lower() for w in pertained if w not in twin_names):
                        for result in by_word.get(text, {}).get(category, [])[:MAX_BORROWED]:
                            # A name kept as written, or a noun taking の, whose に
                            # makes no adverb (stylistically: スタイルに), reads badly.
                            if result[0] == "=" or pos == "adv" and result[1] == "NAno":
                                continue
                            result = borrowed_translation(result, target_pos, pos)
                            if result and result not in made[word]:
                                made[word].append(result)
        for word, translations in made.items():
            by_word[word][CATEGORY[pos]] = translations[:MAX_TRANSLATIONS]
            weight[(word, CATEGORY[pos])] = 0


def commonest_file(files, lemma):
    """The lexicographer file of a noun's commonest sense (files: lemma -> files)."""
    return next(iter(files.get(lemma, ())), None)


# Prefixes that negate an adjective in -able.
NEGATIVE_PREFIXES = ("non", "un", "in", "im", "ir", "il")


def negated(text, name):
    """The negative of an adjective's translation, itself an adjective in ない
    (住みやすい: 住みやすくない, 和やか: 和やかでない, 羽がある: 羽がない)."""
    if name == "ADJ" and text.endswith("い") and len(text) > 1:
        return (text[:-1] + "くない", "ADJ")
    if name == "NAna":
        return (text + "でない", "ADJ")
    if name == "VCr" and text.endswith("がある"):
        return (text[:-2] + "ない", "ADJ")
    return None


def distinct_readings(found):
    """The readings of a list once each, in order, none empty, as many as a
    word may borrow."""
    return [t for t in dict.fromkeys(found) if t][:MAX_BORROWED]


def stems_of_form(word):
    """The bases an inflected word may have, by the endings taken off (s, es,
    ies, ed, ied, ing, ves), the likeliest first."""
    return (word[:-1], word[:-2], word[:-3], word[:-3] + "y", word[:-3] + "e", word[:-2] + "e",
            word[:-4], word[:-3] + "f", word[:-2] + "y")


def past_and_ing_forms(verb, listed):
    """The verb's forms other than its third person: those WordNet lists
    (LISTED: verb -> forms) and the regular ones."""
    return listed.get(verb, []) + [
        form for form, kind in regular_forms(verb, "verb") if kind != "third"]


def verb_of_form(word, verbs, listed, stems=frozenset()):
    """The WordNet verb whose past or -ing form the word is (outed: out,
    spatting: spat, cried: cry, listed as its form), or one of the other STEMS
    whose form it would be as a verb's (maxed: max, of "max out"; harshing:
    harsh), or None for a verb of its own."""
    if word in verbs:
        return None
    return next((stem for stem in stems_of_form(word) if (stem in verbs or stem in stems) and
                 word in past_and_ing_forms(stem, listed)), None)


def doubled_form_base(word, stems):
    """The base of a form that doubles its last consonant where the regular
    endings do not (fagotted: fagot), or None."""
    for ending in ("ed", "ing"):
        base = word[:-len(ending) - 1]
        if word.endswith(ending) and base in stems and word == base + base[-1:] + ending:
            return base
    return None


def supplementary_readings(rows, by_word, weight, spelling, verbs=frozenset(), gaps=None,
                           stems=frozenset()):
    """The authored readings of words the converted lexicon leaves unread
    (rows: headword, grammar symbol, Japanese class, translation): each goes
    only where its word has no reading of that symbol, so that it replaces
    nothing, and weighs as a first reading; a word's lines give its order. A
    verb's line for its past or -ing form (outed, downed) reads the verb's -ed
    and -ing forms only, as a verb set aside does: the verb's own word (out,
    down) is a common word of program texts that a verb reading would take.
    Its base may be any of the STEMS, a word that is a verb only in a phrase
    (maxed: max out) or in use (harshing); a form that doubles its consonant
    where the regular endings do not (fagotted) is listed as its base's form.
    A capitalised headword (Lakers, NCAA) is a name's spelling of its word; a
    headword in lower case replaces a name's reading, kept as written, of its
    word spelled with a capital (novocain: Novocain)."""
    read = read_pairs(by_word)
    for headword, category, japanese_class, text in rows:
        word = headword.lower()
        if (word, category) in read and not (
                headword == word and spelling.get(word, word) != word and
                by_word[word][category] == [("=", "N")]):
            continue
        verb = None
        if gaps and category in WORDNET_POS_CATEGORIES["verb"]:
            verb = verb_of_form(word, verbs, gaps.listed_verb_forms_, stems)
            if not verb and word not in verbs:
                verb = doubled_form_base(word, verbs | stems)
                if verb:
                    gaps.listed_verb_forms_[verb].append(word)
                    gaps.exceptions_["verb"].append((word, verb))
        if verb:
            gaps.set_aside_.setdefault((verb, category), []).append((text, japanese_class))
            continue
        if (word, category) in read:
            by_word[word][category] = []
            spelling[word] = headword
            read.discard((word, category))
        by_word[word].setdefault(category, []).append((text, japanese_class))
        weight[(word, category)] = 0
        spelling.setdefault(word, headword)


def set_made_readings(by_word, weight, made, category):
    """Gives each word its made readings of a category, weighed as a first reading."""
    for word, translations in made.items():
        by_word[word][category] = translations
        weight[(word, category)] = 0


def affixed_last_readings(lemmas, by_word, weight, gaps, files, verb_exceptions, direct):
    """The words with an affix that nothing else reads, as the word the affix
    is put to says them: an adjective in -like as its noun with のよう, which
    takes な before a noun (starlike: 星のような), a person's noun in -er as
    the one who does its verb (hugger: 抱きしめる人; files: lemma ->
    lexicographer files, commonest sense first; a bird in -er is no doer,
    warbler), an adjective in un- as the negative of its participle's verb
    (unimpaired: 損なわれていない) or else of its adjective (uncongenial:
    和やかでない), and one in -able as its verb's potential, negative after a
    negative prefix (remediable: 治せる, irremovable: 取り除けない), where that
    word's reading is a direct one (direct: EDICT's exact glosses and the
    authored tables): a borrowed one says too little. A word two affixes fit
    keeps the first that reads it (unremovable: -able, not un-)."""
    made = {}

    def offer(key, translations):
        if translations:
            made.setdefault(key, translations)

    for lemma in lemmas["adj"]:
        if not lemma.endswith(("able", "ible")) or not lemma.isalpha() or \
                by_word.get(lemma) or not gaps.open(lemma, "adj"):
            continue
        # A prefix only on no verb of WordNet's (imputable: impute, not put).
        own = any(verb in lemmas["verb"] for verb in verbs_made_able(lemma))
        found = []
        for prefix in ("",) + tuple(p for p in NEGATIVE_PREFIXES
                                    if lemma.startswith(p) and not own):
            potential = cannot_be_done if prefix else can_be_done
            found = found or [potential(*t) for verb in verbs_made_able(lemma[len(prefix):])
                              if (verb, "VT01") in direct for t in by_word[verb]["VT01"][:1]]
        offer((lemma, "ADJ"), distinct_readings(found))
    for lemma in lemmas["adj"]:
        if not lemma.startswith("un") or not lemma.isalpha() or len(lemma) < 6 or \
                by_word.get(lemma) or not gaps.open(lemma, "adj"):
            continue
        found = [not_done(*t) for verb in participle_bases(lemma[2:], verb_exceptions)
                 if (verb, "VT01") in direct for t in by_word[verb]["VT01"][:1]]
        if not any(found) and (lemma[2:], "ADJ") in direct:
            found = [negated(*t) for t in by_word[lemma[2:]]["ADJ"][:MAX_BORROWED]]
        offer((lemma, "ADJ"), distinct_readings(found))
    for lemma in lemmas["adj"]:
        if lemma.endswith("like") and lemma.isalpha() and len(lemma) > 6 and \
                not by_word.get(lemma) and gaps.open(lemma, "adj"):
            nouns = by_word.get(lemma[:-4], {}).get("N", [])[:MAX_BORROWED]
            offer((lemma, "ADJ"), [(text + "のよう", "NAna") for text, _ in nouns if text != "="])
    for lemma in lemmas["noun"]:
        if not lemma.endswith("er") or not lemma.isalpha() or by_word.get(lemma) or \
                commonest_file(files, lemma) != PERSON_NOUN_FILE or not gaps.open(lemma, "noun"):
            continue
        stem = lemma[:-2]
        verbs = [stem, stem + "e"] + ([stem[:-1]] if len(stem) > 2 and stem[-1] == stem[-2] else [])
        offer((lemma, "N"), [(text + "人", "N") for verb in verbs for category in ("VT01", "VI01")
                             for text, _ in by_word.get(verb, {}).get(category, [])[:1]
                             ][:MAX_BORROWED])
    for (word, category), translations in made.items():
        by_word[word][category] = translations
        weight[(word, category)] = 0


def wordnet_lemma(written):
    """A word of a WordNet synset as a lemma (its marker off, in lower case)."""
    return re.sub(r"\(.*\)$", "", written).lower()


# Prefixes that negate an adjective without a WordNet antonym pointer to say so
# (unshorn: shorn); the other negative prefixes need one (inequitable: equitable).
PLAIN_NEGATIVE_PREFIXES = ("un", "non")


class RelatedWords:
    """WordNet's synsets of one part of speech with the words each relates to:
    (part of speech, offset) -> lemmas, pointers; and each lemma's senses."""

    def __init__(self, wordnet, parts):
        self.synsets_ = {}
        self.senses_ = {}
        for pos in parts:
            for offset, words, pointers, _ in wordnet_data(wordnet, pos):
                self.synsets_[(pos, offset)] = ([wordnet_lemma(w) for w in words], pointers)
            self.senses_.update(((pos, lemma), offsets)
                                for lemma, offsets in sense_offsets(wordnet, pos))

    def senses(self, pos, lemma):
        return self.senses_.get((pos, lemma), [])

    def common(self, pos, lemma, offset):
        """Whether the synset is one of the lemma's commonest senses."""
        return offset in self.senses(pos, lemma)[:WIDE_MATE_SENSES]

    def first(self, pos, lemma, offset):
        """Whether the synset is the lemma's first sense, the one its direct
        reading is of."""
        return self.senses(pos, lemma)[:1] == [offset]

    def mates(self, pos, lemma, senses=None):
        """(offset, synonym) of the lemma's senses (its first SENSES, or all), its
        commonest first."""
        return [(offset, mate) for offset in self.senses(pos, lemma)[:senses]
                for mate in self.synsets_[(pos, offset)][0] if mate != lemma]

    def pointed(self, pos, lemma, symbols, senses=None):
        """(part of speech, offset, word) that the lemma's senses (its first
        SENSES, or all) point to with one of the symbols, from the sense as a
        whole or from this word."""
        found = []
        for offset in self.senses(pos, lemma)[:senses]:
            words, pointers = self.synsets_[(pos, offset)]
            for symbol, target, target_letter, ends in pointers:
                source, end = int(ends[:2], 16), int(ends[2:], 16)
                target_pos = WORDNET_POS_NAMES[target_letter]
                if symbol not in symbols or source and words[source - 1] != lemma or \
                        (target_pos, target) not in self.synsets_:
                    continue
                targets = self.synsets_[(target_pos, target)][0]
                found += [(target_pos, target, word)
                          for word in (targets[end - 1:end] if end else targets)]
        return found


def read_pairs(by_word):
    """The (word, category) pairs that have a reading."""
    return {(word, category) for word, readings in by_word.items() for category in readings}


def first_readings(by_word, sources, category, allowed):
    """The first translation of CATEGORY of each source word, where its reading
    is one of ALLOWED (word, category) pairs."""
    found = []
    for word in sources:
        word = word.replace("_", " ")
        if (word, category) in allowed:
            # A name kept as written says nothing of another word.
            found += [t for t in by_word[word][category][:1] if t not in found and t[0] != "="]
    return found


# Negative endings of an adjective's translation and their affirmatives, with
# the class each takes (帽子のない: 帽子のある, 抵抗できない: 抵抗できる).
AFFIRMATIVES = (("のない", "のある", "VCr"), ("がない", "がある", "VCr"), ("できない", "できる", "VV"),
                ("られない", "られる", "VV"))


def affirmed(text, name):
    """The affirmative of a negative adjective's translation, or None."""
    for negative, affirmative, affirmed_name in AFFIRMATIVES:
        if name == "ADJ" and text.endswith(negative) and len(text) > len(negative):
            return (text[:-len(negative)] + affirmative, affirmed_name)
    return None


def related_adjective_readings(related, by_word, weight, gaps, verb_exceptions, direct, lent,
                               affixed):
    """An adjective that nothing else reads takes, from its own parts: the negative
    of the adjective or participle it puts un- or non- to, or another negative
    prefix that its antonym pointer confirms (unimpaired: impaired 損なわれていない,
    inequitable: 公平でない), the affirmative of an antonym said as a negative
    (hatted: hatless 帽子のない: 帽子のある), for one in -able the potential of the
    verb WordNet derives it from (violable: violate 違反できる). Failing those, the
    first translation of a synonym: a direct one (EDICT's exact glosses and the
    authored tables) where the shared sense is the synonym's first, else one
    made from the synonym's affixes (AFFIXED) or own parts here (irrevocable:
    irrevokable 取り消せない); failing that, the absence a head in -less says
    that it is similar to (fledgeless: featherless 羽根のない). The antonyms and
    verbs take their readings from LENT, those not borrowed from other words.
    A head's other readings say another thing (caespitose: ungregarious 寂しい),
    as does a synonym's reading of a noun it derives from (gemmed: spangly
    クロアゲハ, a butterfly)."""
    candidates = [lemma for (pos, lemma) in related.senses_ if pos == "adj" and
                  lemma.isalpha() and not by_word.get(lemma) and gaps.open(lemma, "adj")]
    own = {}
    for lemma in candidates:
        antonyms = {word for _, _, word in related.pointed("adj", lemma, ("!",))}
        found = []
        for prefix in NEGATIVE_PREFIXES + ("dis",):
            base = lemma[len(prefix):]
            if not lemma.startswith(prefix) or len(base) < 4 or \
                    prefix not in PLAIN_NEGATIVE_PREFIXES and base not in antonyms:
                continue
            found += [negated(*t) for t in first_readings(by_word, [base], "ADJ", direct)]
            found += [not_done(*t) for t in first_readings(
                by_word, participle_bases(base, verb_exceptions), "VT01", direct)]
        # The affirmative of an antonym said as a negative (hatted: hatless 帽子のない).
        found += [affirmed(*t) for t in first_readings(by_word, sorted(antonyms), "ADJ", lent)]
        if lemma.endswith(("able", "ible")):
            verbs = [word for _, _, word in related.pointed("adj", lemma, ("+",))]
            potential = cannot_be_done if lemma.startswith(NEGATIVE_PREFIXES) and \
                not any(verb.startswith(lemma[:2]) for verb in verbs) else can_be_done
            found += [potential(*t) for t in first_readings(by_word, verbs, "VT01", lent)]
        found = distinct_readings(found)
        if found:
            own[lemma] = found[:MAX_BORROWED]
    set_made_readings(by_word, weight, own, "ADJ")
    # Readings made from a word's parts, which hold for all its senses.
    parts = set(affixed) | {(word, "ADJ") for word in own}
    made = {}
    for lemma in candidates:
        if lemma in own:
            continue
        # A direct reading is of the synonym's first sense; one made from its
        # parts is of all of them (palpable: tangible 実質, of its first sense).
        first = [mate for offset, mate in related.mates("adj", lemma)
                 if related.first("adj", mate, offset)]
        mates = [mate for offset, mate in related.mates("adj", lemma)
                 if related.common("adj", mate, offset)]
        heads = [word for _, _, word in related.pointed("adj", lemma, ("&",))
                 if word.endswith("less")]
        found = first_readings(by_word, first, "ADJ", direct) or \
            first_readings(by_word, mates, "ADJ", parts) or \
            [t for t in first_readings(by_word, heads, "ADJ", parts) if t[0].endswith("のない")]
        if found:
            made[lemma] = found[:MAX_BORROWED]
    set_made_readings(by_word, weight, made, "ADJ")


# Adverbs in -ingly said as their verb's manner (sobbingly: 泣きじゃくるように).
MANNER_ENDING = "ように"
# Nouns glossed as an adverb are said with this particle (elsewhere: 他所で).
ADVERBIAL_PARTICLE = "で"
NUMERAL = re.compile(r"[0-9０-９一二三四五六七八九十百千万〇]")


def pertained_adverbial(text, name):
    """The adverbial form of an adjective's translation for an adverb that
    pertains to it; a kanji noun taking の says it with 的に (stylistic 作風:
    作風的に), where its に alone makes no adverb."""
    if name == "NAno":
        if KANJI.match(text) and len(text) > 1:
            return (text + ("に" if text.endswith("的") else "的に"), "ADV")
        return None
    return adverbial(text, name)


def manner_adverbial(text, name):
    """A verb's dictionary form as a manner adverb (泣く: 泣くように)."""
    return (text + MANNER_ENDING, "ADV") if name in PASSIVE_STEMS else None


def related_adverb_readings(related, edict_glosses, by_word, weight, gaps, direct, lent):
    """An adverb that nothing else reads takes, the closest first: the adverbial
    forms of the adjective it pertains to (syntactically: 統語的に); for one in
    -ingly, its verb's translation as a manner (sobbingly: sob 泣きじゃくるように);
    the first translation of its synonyms in its commonest sense, a direct one
    first, else one LENT names (skywards: skyward, therefrom: thence そこから);
    the translation of a common EDICT noun that glosses it exactly, with で
    (elsewhere: 他所で, underfoot: 足元で; not indoors: 内回りで)."""
    nouns = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        word = english_headword(gloss).lower()
        if word.isalpha() and common and "n" in tags and not MARKED & set(tags) and \
                ("adv", word) in related.senses_:
            result = translation(japanese, reading, tags, "noun")
            # A count with で says no number of times (thrice: ３度で).
            if result and not NUMERAL.search(result[0]):
                keep_best_rank(nouns, word, result, (not common, sense, order))
    made = {}
    for (pos, lemma), offsets in related.senses_.items():
        if pos != "adv" or not lemma.isalpha() or by_word.get(lemma) or \
                not gaps.open(lemma, "adv"):
            continue
        adjectives = [word.replace("_", " ")
                      for _, _, word in related.pointed("adv", lemma, ("\\",))]
        found = [pertained_adverbial(*t) for adjective in dict.fromkeys(adjectives)
                 for t in by_word.get(adjective, {}).get("ADJ", [])[:MAX_BORROWED]]
        if not any(found) and lemma.endswith("ingly"):
            for verb in participle_bases(lemma[:-5] + "ed", {}):
                found += [manner_adverbial(*t) for category in ("VT01", "VI01")
                          for t in first_readings(by_word, [verb], category, direct)]
        found = distinct_readings(found)
        if not found:
            # In its commonest sense only: an adverb's others are far off (aboard:
            # alongside, of a baseball player).
            mates = [mate for offset, mate in related.mates("adv", lemma, 1)
                     if related.common("adv", mate, offset)]
            found = first_readings(by_word, mates, "ADV", direct) or \
                first_readings(by_word, mates, "ADV", lent)
        if not found:
            found = [(text + ADVERBIAL_PARTICLE, "ADV") for text, name in
                     ranked_translations(nouns.get(lemma, {})) if name == "N"][:MAX_BORROWED]
        if found:
            made[lemma] = found[:MAX_BORROWED]
    set_made_readings(by_word, weight, made, "ADV")


# Endings of nouns that name the quality or the act of the word they come from.
ABSTRACT_NOUN_ENDINGS = ("ness", "ity", "ty", "cy", "ion", "ment", "ance", "ence")
# Endings of quality nouns and of the adjectives they are made from
# (memorability: memorable, wiggliness: wiggly).
QUALITY_ENDINGS = (("ability", "able"), ("ibility", "ible"), ("iness", "y"), ("ness", ""),
                   ("ity", ""))
# A noun in -ful is as much as its noun holds (roomful: 部屋一杯).
CONTAINER_ENDING = "一杯"


def derived_noun_readings(related, by_word, weight, gaps, direct, lent):
    """A noun that nothing else reads takes: for one in -ful, its noun's
    direct translation as much as it holds (roomful: 部屋一杯); for one that
    names a quality or an act, the noun of the adjective or suru verb WordNet
    derives it from, or of the adjective its ending is put to, from the
    readings LENT names (leakiness: leaky 漏れやすさ,
    professionalization: professionalize 職業化)."""
    made = {}
    for (pos, lemma), offsets in related.senses_.items():
        if pos != "noun" or not lemma.isalpha() or by_word.get(lemma) or \
                not gaps.open(lemma, "noun"):
            continue
        found = []
        if lemma.endswith("ful") and len(lemma) > 5:
            found = [(text + CONTAINER_ENDING, "N")
                     for text, _ in first_readings(by_word, [lemma[:-3]], "N", direct)]
        elif lemma.endswith(ABSTRACT_NOUN_ENDINGS):
            bases = [("adj", lemma[:-len(ending)] + base) for ending, base in QUALITY_ENDINGS
                     if lemma.endswith(ending)]
            for source_pos, word in [(pos, word) for pos, _, word in
                                     related.pointed("noun", lemma, ("+",))] + bases:
                if source_pos not in ("adj", "verb"):
                    continue
                # An adjective's translations that make a noun, a verb's direct ones.
                allowed = lent if source_pos == "adj" else direct
                for category in WORDNET_POS_CATEGORIES[source_pos]:
                    if (word, category) not in allowed:
                        continue
                    # さ makes no noun of an adjective in 的 (積極的さ).
                    found += [borrowed_translation(t, source_pos, "noun")
                              for t in by_word[word][category] if not t[0].endswith("的")]
        found = distinct_readings(found)
        if found:
            made[lemma] = found[:MAX_BORROWED]
    set_made_readings(by_word, weight, made, "N")


def gloss_head_readings(edict_glosses, lemmas, by_word, weight, gaps):
    """A noun that nothing else reads takes the Japanese word that EDICT's nouns
    glossed as it after another word share as their ending, where two or more
    do (tree sparrow スズメ, house sparrow イエスズメ: sparrow スズメ)."""
    kinds = collections.defaultdict(set)  # noun -> Japanese texts of "X noun"
    for japanese, reading, tags, gloss, *_ in edict_glosses:
        words = english_headword(gloss).split(" ")
        if len(words) != 2 or not words[1].isalpha() or not words[1].islower():
            continue
        noun = words[1]
        if noun not in lemmas["noun"] or by_word.get(noun) or not gaps.open(noun, "noun"):
            continue
        result = translation(japanese, reading, tags, "noun")
        if result and KATAKANA.match(result[0]) or result and KANJI.match(result[0]):
            kinds[noun].add(result[0])
    made = {}
    for noun, texts in kinds.items():
        shared = sorted((-sum(1 for other in texts if other.endswith(text)), len(text), text)
                        for text in texts)
        if shared and -shared[0][0] >= 2:
            made[noun] = [(shared[0][2], "N")]
    set_made_readings(by_word, weight, made, "N")


def phrasal_verb_forms(related, by_word, gaps, transitive, direct):
    """A verb with no verb reading, nor its forms any, whose word begins a
    WordNet phrasal verb (zero in, eke out, bog down) lends the -ed and -ing
    forms of its word the phrasal verb's direct reading, or that of a synonym in
    its commonest sense that is the synonym's first too, of its own transitivity
    where there is one (zeroed: zero in 焦点を絞る; not eking: fill out 書き込む,
    of a form): the particle reads as itself."""
    for (pos, lemma), offsets in list(related.senses_.items()):
        words = lemma.split("_")
        if pos != "verb" or len(words) != 2 or not all(w.isalpha() for w in words):
            continue
        verb = words[0]
        # Not a form of another verb (felt up: feel).
        if verb in gaps.closed_ or verb in gaps.reached_ or gaps.forms_reached(verb) or \
                any(c in by_word.get(verb, {}) or (verb, c) in gaps.set_aside_
                    for c in WORDNET_POS_CATEGORIES["verb"]):
            continue
        category = "VT01" if lemma in transitive else "VI01"
        wanted = (category, "VI01" if category == "VT01" else "VT01")
        mates = [mate for offset, mate in related.mates("verb", lemma, 1)
                 if related.first("verb", mate, offset)]
        for sources in ([lemma], mates):
            found = next((found for found in (first_readings(by_word, sources, c, direct)
                                              for c in wanted) if found), [])
            if found:
                gaps.set_aside_[(verb, category)] = found
                break


def unread_phrase_readings(edict_glosses, lemmas, by_word, weight, gaps):
    """A WordNet adjective or adverb of several words, one of which nothing reads,
    takes the EDICT entries that gloss it exactly (in vitro: インビトロ, vice versa:
    逆もまた然り), whatever their tags: it takes no reading from the words it is
    made of, which read nothing of it."""
    found = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        phrase = english_headword(gloss).lower()
        words = phrase.split(" ")
        if len(words) < 2 or len(words) > MAX_WORDS or by_word.get(phrase) or \
                any(t in MARKED or t in DIALECTS for t in tags) or \
                all(by_word.get(word) or word in gaps.closed_ or word in gaps.reached_
                    for word in words):
            continue
        for pos in ("adv", "adj"):
            if phrase.replace(" ", "_") not in lemmas[pos]:
                continue
            result = translation(japanese, reading, tags, pos) or \
                marginal_translation(japanese, reading, tags, pos)
            if result:
                keep_best_rank(found, (phrase, CATEGORY[pos]), result, (not common, sense, order))
    for (phrase, category), translations in found.items():
        by_word[phrase][category] = ranked_translations(translations)
        weight[(phrase, category)] = 0


def compound_adjective_readings(edict_glosses, lemmas, by_word, weight, gaps):
    """An adjective that nothing else reads takes, with の, what is left of the
    EDICT nouns glossed as it before a noun once that noun's translation is taken
    off their end (sensory nerve 感覚神経, nerve 神経: 感覚の), what most of them
    leave first. What is left must be a kanji or katakana word of two characters
    or more: one kanji alone is too often a bound form."""
    left = collections.defaultdict(collections.Counter)
    for japanese, _, tags, gloss, *_ in edict_glosses:
        words = english_headword(gloss).split(" ")
        if len(words) != 2 or not words[0].isalpha() or not words[0].islower() or \
                not any(t in NOUN_TAGS for t in tags):
            continue
        adjective, noun = words
        if adjective not in lemmas["adj"] or by_word.get(adjective) or \
                not gaps.open(adjective, "adj"):
            continue
        for text, _ in by_word.get(noun.lower(), {}).get("N", []):
            rest = japanese[:-len(text)]
            if japanese.endswith(text) and SINO_OR_LOAN_WORD.match(rest):
                left[adjective][rest] += 1
                break
    for adjective, texts in left.items():
        by_word[adjective]["ADJ"] = [(text, "NAno") for text, _ in texts.most_common(MAX_BORROWED)]
        weight[(adjective, "ADJ")] = 0


def is_reduplicated(text):
    """A word said twice over (バチバチ): a sound or a manner, no deed one can do."""
    half = len(text) // 2
    return len(text) % 2 == 0 and text[:half] == text[half:]


def able_forms(verbs):
    """The -able adjectives of one-word verbs and their un- negatives (edit:
    editable, uneditable; configure: configurable; tile: tileable, tilable)."""
    forms = set()
    for verb in verbs:
        if verb.isalpha() and len(verb) > 2:
            stems = {verb, verb[:-1]} if verb.endswith("e") else {verb}
            forms.update(prefix + stem + "able" for stem in stems for prefix in ("", "un"))
    return forms


def verbs_made_able(word):
    """The verbs an -able or -ible adjective may be made from (exportable: export,
    erasable: erase, reliable: rely, forgettable: forget)."""
    stem = word[:-4]
    verbs = [stem, stem + "e"]
    if stem.endswith("i"):
        verbs.append(stem[:-1] + "y")
    if len(stem) > 2 and stem[-1] == stem[-2]:
        verbs.append(stem[:-1])
    return verbs


def edict_adjectives(edict_glosses):
    """The adjectival words of EDICT (無害, 注意深い): text -> class."""
    adjectives = {}
    for japanese, _, tags, _, _, _, _, _ in edict_glosses:
        for tag in tags:
            if tag in ADJECTIVE_CLASS:
                adjectives.setdefault(japanese, ADJECTIVE_CLASS[tag])
    return adjectives


def affix_stems(stem):
    """The words a suffix may be put to (penniless: penny, fearful: fear)."""
    return [stem] + ([stem[:-1] + "y"] if stem.endswith("i") else [])


# The ending of a verb's dictionary form and of its passive stem, by class
# (書く: 書かれる, 食べる: 食べられる, 改善する: 改善される).
PASSIVE_STEMS = {"VCk": ("く", "か"), "VCik": ("く", "か"), "VCg": ("ぐ", "が"), "VCs": ("す", "さ"),
                 "VCt": ("つ", "た"), "VCn": ("ぬ", "な"), "VCb": ("ぶ", "ば"), "VCm": ("む", "ま"),
                 "VCr": ("る", "ら"), "VCw": ("う", "わ"), "VV": ("る", "ら"), "Vsu": ("する", "さ"),
                 "Vsus": ("する", "さ")}


def stem_adjective(text, name, stems, tail):
    """A verb of a class in the table made an adjective in ない: its dictionary
    ending replaced by the class's stem and the tail; None for another class."""
    ending, stem = stems.get(name, (None, None))
    if ending is None or not text.endswith(ending) or len(text) == len(ending):
        return None
    return (text[:-len(ending)] + stem + tail, "ADJ")


NOT_DONE_ENDING = "れていない"


def not_done(text, name):
    """The negative of a transitive verb's passive perfect (改善する: 改善されていない,
    書く: 書かれていない)."""
    return stem_adjective(text, name, PASSIVE_STEMS, NOT_DONE_ENDING)


# The ending of a verb's dictionary form and of its potential stem, by class
# (書く: 書ける, 止める: 止められる, 証明する: 証明できる).
POTENTIAL_STEMS = {"VCk": ("く", "け"), "VCik": ("く", "け"), "VCg": ("ぐ", "げ"), "VCs": ("す", "せ"),
                   "VCt": ("つ", "て"), "VCn": ("ぬ", "ね"), "VCb": ("ぶ", "べ"), "VCm": ("む", "め"),
                   "VCr": ("る", "れ"), "VCw": ("う", "え"), "VV": ("る", "られ"),
                   "Vsu": ("する", "でき")}


def can_be_done(text, name):
    """The potential of a verb, a verb of the lower conjugation (飲む: 飲める,
    止める: 止められる, 証明する: 証明できる)."""
    result = stem_adjective(text, name, POTENTIAL_STEMS, "る")
    return (result[0], "VV") if result else None


def cannot_be_done(text, name):
    """The negative potential of a verb (止める: 止められない, 証明する: 証明できない)."""
    return stem_adjective(text, name, POTENTIAL_STEMS, "ない")


def participle_bases(participle, verb_exceptions):
    """The verbs a past participle may come from (improved: improve, stopped:
    stop, tidied: tidy, broken: break)."""
    bases = [] if participle.endswith("ing") else list(verb_exceptions.get(participle, ()))
    if participle.endswith("ed"):
        stem = participle[:-2]
        bases += [stem, stem + "e"]
        if len(stem) > 2 and stem[-1] == stem[-2]:
            bases.append(stem[:-1])
        if stem.endswith("i"):
            bases.append(stem[:-1] + "y")
    return bases


def having_adjectives(folder):
    """The adjectives WordNet glosses as having something (rimmed: "having a rim",
    tongued: "(of shoes) having a tongue")."""
    words = set()
    with open(os.path.join(folder, "data.adj"), encoding="latin-1") as data:
        for line in data:
            gloss = line.split(" | ", 1)
            if not line.startswith(" ") and len(gloss) > 1 and \
                    re.match(r"(\([^)]*\) )?having ", gloss[1]):
                fields = gloss[0].split()
                words.update(re.sub(r"\(.*\)$", "", fields[4 + 2 * i]).lower()
                             for i in range(int(fields[3], 16)))
    return words


def affixed_readings(lemmas, by_word, weight, gaps, adjectives, verb_exceptions, glossed_verbs,
                     having):
    """Readings for WordNet words with none, made from the word an affix is put to
    where Japanese has a prefix or ending of the same meaning: the -ness noun of an
    adjective (wretchedness: 惨めさ), the non- noun and adjective (nonmember: 非会員),
    the un- adjective of a kanji adjective in 的 (unrealistic: 非現実的), the -able
    adjective of a verb whose translation is a noun with suru (exportable:
    エクスポート可能, unprintable: 印刷不可能), the -less adjective of a noun
    (harmless: 無害 where EDICT has the word, else moonless: 月のない), the -ful
    adjective of a noun where EDICT has a word for it (forethoughtful: 遠慮深い) and
    the un- adjective of the past participle of a transitive verb that EDICT or
    the authored tables gloss (unmodified: 変更されていない) and the un- -able adjective
    of such a verb (unstoppable: 止められない), the -able adjective of such a verb
    without a suru noun (drinkable: 飲める), and the -ed adjective of having a
    noun's thing (rimmed: 縁がある)."""
    def translations(base, category):
        return by_word.get(base, {}).get(category, [])[:MAX_BORROWED]

    def prefixed(prefix, sources, name, words=KANJI):
        # One kanji alone is too often a bound form (員 of 会員) to take a prefix.
        return [(prefix + text, name) for text, _ in sources
                if len(text) > 1 and words.match(text)]

    def in_edict(texts):
        return [(text, adjectives[text]) for text in texts if text in adjectives]

    made = collections.defaultdict(list)
    # The -able adjectives of program texts that WordNet lacks (editable,
    # installable, configurable) are made from the verbs as WordNet's are.
    unlisted_able = sorted(able_forms(glossed_verbs) - lemmas["adj"])
    for pos, category in (("noun", "N"), ("adj", "ADJ")):
        for lemma in lemmas[pos] | (set(unlisted_able) if pos == "adj" else set()):
            word = lemma.replace("_", " ")
            if not word.isalpha() and not word.startswith("non-") or not gaps.open(word, pos):
                continue
            found = []
            if pos == "noun" and word.endswith("ness"):
                for base in affix_stems(word[:-4]):
                    # さ makes no noun of an adjective in 的 (積極的さ).
                    found += [borrowed_translation(t, "adj", "noun")
                              for t in translations(base, "ADJ") if not t[0].endswith("的")]
            if pos == "adj" and word.startswith("un"):
                found += prefixed("非", [t for t in translations(word[2:], "ADJ")
                                         if t[0].endswith("的")], "NAna")
            if pos == "adj" and word.endswith("less") and len(word) > 6:
                nouns = [t for base in affix_stems(word[:-4]) for t in translations(base, "N")]
                # A prefix on one kanji makes another word (足: 不足), so only on longer nouns.
                found += in_edict(prefix + text for text, _ in nouns if len(text) > 1
                                  for prefix in ("無", "不", "非"))
                found += [(text + "のない", "ADJ") for text, _ in nouns]
            if pos == "adj" and word.endswith("ful") and len(word) > 5:
                nouns = [t for base in affix_stems(word[:-3]) for t in translations(base, "N")]
                found += in_edict(form for text, _ in nouns if len(text) > 1
                                  for form in ("有" + text, text + "深い"))
            if pos == "adj" and word.startswith("un") and len(word) > 5:
                # Only a verb glossed as such: one read through its synonyms says too little.
                for verb in participle_bases(word[2:], verb_exceptions):
                    if verb in glossed_verbs:
                        found += [not_done(*t) for t in translations(verb, "VT01")]
            if pos == "adj" and word in having and word.endswith("ed"):
                # The adjective is written as the verb ある after its noun with が,
                # which reads before a noun (縁がある器) and as the predicate
                # (器は縁があります) alike.
                found += [(text + "がある", "VCr")
                          for base in participle_bases(word, {}) for text, _ in
                          translations(base, "N") if not text.endswith(("付き", "の"))]
            if pos == "adj" and word.endswith(("able", "ible")):
                negated = word.startswith("un")
                for verb in verbs_made_able(word[2:] if negated else word):
                    nouns = [text[:-2] for category in ("VT01", "VI01")
                             for text, name in by_word.get(verb, {}).get(category, [])
                             if name == "Vsu" and SINO_OR_LOAN_WORD.match(text[:-2]) and
                             not is_reduplicated(text[:-2])]
                    found += [(noun + ("不可能" if negated else "可能"), "NAna")
                              for noun in nouns[:MAX_BORROWED]]
                # Other verbs say it with their potential, which is a verb
                # (drinkable: 飲める, unstoppable: 止められない).
                if not found:
                    for verb in verbs_made_able(word[2:] if negated else word):
                        if verb in glossed_verbs:
                            found += [(cannot_be_done if negated else can_be_done)(*t)
                                      for t in translations(verb, "VT01")]
            if word.startswith("non"):
                base = word[3:].lstrip("-")
                sources = translations(base, "N") + (translations(base, "ADJ")
                                                      if pos == "adj" else [])
                # 非 goes before a loanword too (nonmember: 非メンバー).
                found += prefixed("非", sources, "N" if pos == "noun" else "NAno", SINO_OR_LOAN_WORD)
            for result in found:
                if result and result not in made[(word, category)]:
                    made[(word, category)].append(result)
    for (word, category), results in made.items():
        if results:
            by_word[word][category] = results[:MAX_TRANSLATIONS]
            weight[(word, category)] = 0


def read_related_nouns(folder):
    """The nouns WordNet derives from each verb, its commonest sense first
    (hospitalize: hospitalization), each with the noun's sense the link is to."""
    synsets = read_synsets(folder)
    by_sense = collections.defaultdict(list)  # (offset, verb) -> (noun, noun's offset)
    for verb_offset, words, pointers, _ in wordnet_data(folder, "verb"):
        verbs = [w.lower() for w in words]
        for symbol, offset, pos, ends in pointers:
            source, target = int(ends[:2], 16), int(ends[2:], 16)
            if symbol == "+" and pos == "n" and source and target:
                noun = synsets[("noun", offset)][0][target - 1].replace("_", " ")
                by_sense[(verb_offset, verbs[source - 1])].append((noun, offset))
    related = {}
    for lemma, offsets in sense_offsets(folder, "verb"):
        related[lemma] = [noun for offset in offsets for noun in by_sense.get((offset, lemma), [])]
    return related


def other_sense_glossed(noun, sense, text, glossed, synsets, noun_senses):
    """The translation's EDICT glosses name a synonym of another sense of the noun
    and none of the linked sense's: convict links to conviction the judgment,
    whose translation 確信 EDICT glosses "belief", a word of "strong belief",
    the belief's synonym. Words of the noun itself and short words do not count."""
    glosses = glossed.get(text, set())
    own = set(noun.split(" "))

    def shared(offset):
        return any(word in glosses and word not in own and len(word) > 3
                   for lemma in synsets.get(("noun", offset), ((), ()))[0]
                   for word in lemma.split("_"))

    return not shared(sense) and any(shared(other) for other in
                                     noun_senses.get(noun.replace(" ", "_"), ()) if other != sense)


def related_noun_readings(wordnet, transitive, suru_nouns, glossed, by_word, weight, gaps):
    """Verbs with no reading whose WordNet noun has a first translation that EDICT
    gives it as a noun taking suru (hospitalize: hospitalization 入院, 入院する),
    unless EDICT glosses that translation for another sense of the noun.
    A verb whose word has readings of another part of speech gets the reading
    for its -ed and -ing forms only (paved: 舗装する)."""
    synsets = read_synsets(wordnet)
    noun_senses = dict(sense_offsets(wordnet, "noun"))
    for verb, nouns in read_related_nouns(wordnet).items():
        word = verb.replace("_", " ")
        category = "VT01" if verb in transitive else "VI01"
        if not word.isalpha() or (word, category) in gaps.set_aside_ or not (
                gaps.open(word, "verb") or gaps.forms_only(word, "verb")):
            continue
        made = []
        for noun, sense in nouns:
            first = by_word.get(noun, {}).get("N", [])[:1]
            made += [(text + "する", "Vsu") for text, _ in first
                     if (noun, text) in suru_nouns and (text + "する", "Vsu") not in made and
                     not other_sense_glossed(noun, sense, text, glossed, synsets, noun_senses)]
        if not made:
            continue
        made = made[:MAX_BORROWED]
        if gaps.open(word, "verb") and not by_word.get(word):
            by_word[word][category] = made
            weight[(word, category)] = 0
        else:
            gaps.set_aside_[(word, category)] = made


# link-grammar's lists of given names, places and gods.
NAME_LISTS = ("entities.given-male.sing", "entities.given-female.sing",
              "entities.given-bisex.sing", "entities.locations.sing", "entities.national.sing",
              "entities.gods", "entities.goddesses")
# A name of those lists: a capital, then small letters (not a code such as "AF").
LISTED_NAME = re.compile(r"^([A-Z][a-z]+)\.[a-z]$")


def listed_names(folder, lemmas):
    """The one-word names of link-grammar's name lists (William, Susan, Aleppo),
    but for those that WordNet has as words (Hazel, Bobby) or whose -s is one
    (Alia: alias), which the lexical analysis would read as the name's plural."""
    known = set().union(*(lemmas[pos] for pos in WORDNET_POS_CATEGORIES))
    names = set()
    for list_name in NAME_LISTS:
        path = os.path.join(folder, list_name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as words:
                names.update(m.group(1) for m in map(LISTED_NAME.match, words.read().split())
                             if m and m.group(1).lower() not in known and
                             m.group(1).lower() + "s" not in known)
    return sorted(names)


def wordnet_names(wordnet):
    """The nouns that WordNet writes with a capital (Atlanta, Hemingway, Set)."""
    return [re.sub(r"\(\w+\)$", "", word)
            for _, words, _, _ in wordnet_data(wordnet, "noun") for word in words
            if word[:1].isupper()]


def lower_case_words(wordnet, exceptions):
    """The words WordNet writes in lower case, with their listed and regular
    forms (ewe, mesa, trilling): a name spelled so is also a common word."""
    words = set()
    for pos in ("noun", "verb", "adj", "adv"):
        for _, written, _, _ in wordnet_data(wordnet, pos):
            for word in written:
                word = re.sub(r"\(\w+\)$", "", word)
                if word.islower():
                    words.add(word)
                    if pos != "adv":
                        words.update(form for form, _ in regular_forms(word, pos))
    words.update(form for pairs in exceptions.values() for form, _ in pairs)
    return words


def name_readings(names, by_word, weight, gaps, spelling):
    """Names that nothing else reads (Atlanta, Hemingway, Princeton, William) keep
    their English spelling as a noun; a name spelled as another word ("Set", the
    god) is left to that word. The headword keeps its capital, so that the name
    goes on counting in a run of capitalised words (John F. Kennedy). Returns
    the words read."""
    read = set()
    for name in names:
        word = name.lower()
        if name[:1].isupper() and name.isalpha() and not by_word.get(word) and \
                gaps.open(word, "noun"):
            by_word[word]["N"] = [("=", "N")]
            weight[(word, "N")] = 0
            spelling[word] = name
            read.add(word)
    return read


# A word WordNet lacks that an EDICT gloss names alone (toolbar, kerning):
# lower-case letters only, long enough not to be an abbreviation.
UNLISTED_WORD = re.compile(r"^[a-z]{4,}$")
# Full-width Latin letters and figures (ＸＭＬ): the English keeps its own spelling.
FULL_WIDTH_LATIN = re.compile(r"[Ａ-Ｚａ-ｚ０-９]")


def inflects_lemma(word, lemmas, exception_forms, by_word):
    """The word is an inflected form of a WordNet lemma that has a reading of its
    part of speech (shoulders, accessing, armaments): its readings come from the
    lemma's. The form of a lemma without one (kerning: kern) is a word of its own."""
    if word in exception_forms:
        return True
    return any(stem.replace(" ", "_") in lemmas[pos] and
               any(c in by_word.get(stem, {}) for c in WORDNET_POS_CATEGORIES[pos]) and
               any(form == word for form, _ in regular_forms(stem, pos))
               for stem in set(stems_of_form(word)) if len(stem) > 1
               for pos in ("noun", "verb", "adj"))


def rule_prefixes(data):
    """The prefixes that the affix rules strip off a word (re, over, multi)."""
    return {row[3] for row in read_table(os.path.join(data, "affix-rules.txt"))
            if row[0] == "prefix" and "name" not in row[5]}


def unlisted_gloss_readings(edict_glosses, lemmas, exceptions, prefixes, by_word, weight, gaps):
    """Readings for the words of program texts and other fields that WordNet
    lacks but an EDICT gloss names exactly (toolbar: ツールバー, kerning:
    カーニング, namespace: 名前空間), with the part of speech of the entry's tags.
    Names (capitalised glosses) and the inflected forms of WordNet's words are
    left out, and so are the words that the affix rules read as a prefix on a
    WordNet word (redraw, reconnect); the forms of these words come from them
    as from any other."""
    known = set().union(*(lemmas[pos] for pos in WORDNET_POS_CATEGORIES))
    exception_forms = {form for pos in ("noun", "verb", "adj") for form, _ in exceptions[pos]}
    found = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        word = english_headword(gloss)
        is_verb = glosses_a_verb(word, tags)
        word = word[3:] if is_verb else word
        if not UNLISTED_WORD.match(word) or word in known or by_word.get(word) or \
                word in gaps.closed_ or inflects_lemma(word, lemmas, exception_forms, by_word) or \
                any(word.startswith(p) and word[len(p):] in known for p in prefixes):
            continue
        if is_verb:
            choices = [("verb", "VI01" if "vi" in tags else "VT01")]
        else:
            choices = [(pos, CATEGORY[pos]) for pos, wanted in (
                ("noun", NOUN_TAGS), ("adj", ("adj-i", "adj-na")), ("adv", ADVERB_TAGS))
                if any(t in wanted for t in tags)]
        for pos, category in choices:
            result = translation(japanese, reading, tags, pos)
            if result is None or FULL_WIDTH_LATIN.search(result[0]):
                continue
            rank = (not common, any(t in MARKED for t in tags), sense, order, len(reading))
            keep_best_rank(found, (word, category), result, rank)
    for (word, category), translations in found.items():
        by_word[word][category] = ranked_translations(translations)
        weight[(word, category)] = 0


def derived_adjective_readings(wordnet, by_word, weight, gaps):
    """An adjective that nothing else reads takes, with の, the first translations
    of the noun that WordNet gives it as its derivation (presidential: 大統領,
    mutinous: 反乱), a noun it shares its first letters with, in a commonest sense."""
    senses = {(pos, lemma): offsets[:MAX_BORROWED_SENSES]
              for pos in ("noun", "adj") for lemma, offsets in sense_offsets(wordnet, pos)}
    synsets = {}
    for offset, words, _, _ in wordnet_data(wordnet, "noun"):
        synsets[offset] = [re.sub(r"\(.*\)$", "", word).lower() for word in words]
    for offset, words, pointers, _ in wordnet_data(wordnet, "adj"):
        for number, word in enumerate(words, 1):
            adjective = re.sub(r"\(.*\)$", "", word).lower()
            if not adjective.isalpha() or by_word.get(adjective) or \
                    adjective in gaps.reached_ or offset not in senses.get(("adj", adjective), ()):
                continue
            found = []
            for symbol, target, target_pos, ends in pointers:
                # A lexical pointer from this word to a noun.
                if symbol != "+" or target_pos != "n" or int(ends[:2], 16) != number:
                    continue
                noun = synsets.get(target, [])[int(ends[2:], 16) - 1:][:1]
                if not noun or noun[0][:4] != adjective[:4] or \
                        target not in senses.get(("noun", noun[0]), ()):
                    continue
                found += [(text, "NAno") for text, name in
                          by_word.get(noun[0].replace("_", " "), {}).get("N", [])[:MAX_BORROWED]
                          if name == "N" and (text, "NAno") not in found]
            if found:
                by_word[adjective]["ADJ"] = found[:MAX_TRANSLATIONS]
                weight[(adjective, "ADJ")] = 0


# Tags of entries that the exact glosses take in no part of speech: an
# adverbial noun or an expression reads as an adverb (thereafter: その後,
# thence: そこから), a word used only before a noun as an adjective (undue:
# 分に過ぎた, irreplaceable: 掛け替えのない).
ADVERBIAL_TAGS = {"n-adv", "n-t", "exp"}
PRENOMINAL_TAG = "adj-f"


def marginal_translation(japanese, reading, tags, pos):
    """The translation of an entry whose tags translation() does not take: an
    adverbial noun or expression as an adverb; a prenominal word as an adjective,
    a noun taking の (婚外), one that conjugates where it ends in い, else one put
    before its noun as it stands (NAzero: 常軌を逸した)."""
    text = reading if "uk" in tags else japanese
    if not shift_jis_ok(text) or "\t" in text:
        return None
    if pos == "adv" and ADVERBIAL_TAGS & set(tags):
        return (text, "ADV")
    if pos == "adj" and PRENOMINAL_TAG in tags:
        if SINO_OR_LOAN_WORD.match(text):
            return (text, "NAno")
        return (text, "ADJ" if text.endswith("い") and len(text) > 1 else "NAzero")
    return None


def marginal_gloss_readings(edict_glosses, lemmas, by_word, weight, gaps):
    """One-word WordNet adverbs and adjectives that nothing else reads take the
    entries that gloss them exactly but whose tags the exact glosses do not take."""
    found = collections.defaultdict(dict)
    for japanese, reading, tags, gloss, sense, order, _, common in edict_glosses:
        word = english_headword(gloss).lower()
        # One word in everyday use: nothing else weighs against a wrong one, and
        # a phrase would win over the words it is made of ("if not", "and then").
        if not word.isalpha() or any(t in MARKED or t in DIALECTS for t in tags):
            continue
        for pos in ("adv", "adj"):
            if word.replace(" ", "_") not in lemmas[pos] or by_word.get(word) or \
                    not gaps.open(word, pos):
                continue
            result = marginal_translation(japanese, reading, tags, pos)
            if result is None:
                continue
            rank = (not common, any(t in MARKED for t in tags), sense, order, len(reading))
            keep_best_rank(found, (word, CATEGORY[pos]), result, rank)
    for (word, category), translations in found.items():
        by_word[word][category] = ranked_translations(translations)
        weight[(word, category)] = 0


def closed_compound_readings(edict_glosses, lemmas, prefixes, by_word, weight, gaps):
    """A two-word noun of computing that EDICT glosses, written as one word, reads
    as the two words do (status bar: statusbar, menu bar: menubar), unless a word
    is spelt so already or the affix rules read it (a first word "re" or "over")."""
    known = set().union(*(lemmas[pos] for pos in WORDNET_POS_CATEGORIES))
    computing = {english_headword(gloss).lower()
                 for _, _, tags, gloss, *_ in edict_glosses if "comp" in tags}
    for word in computing:
        parts = word.split(" ")
        if len(parts) != 2 or "N" not in by_word.get(word, {}) or parts[0] in prefixes or \
                not all(part.isalpha() and part.isascii() and len(part) > 2 for part in parts):
            continue
        closed = "".join(parts)
        if by_word.get(closed) or closed in known or closed in gaps.closed_:
            continue
        by_word[closed]["N"] = list(by_word[word]["N"])
        weight[(closed, "N")] = 0


def doubled_spelling(form, base, regular, in_use):
    """A listed form that doubles the last consonant of a base of more than one
    syllable (benefitted, combatting, kidnapped): the British spelling, beside which
    the regular one (benefited, combating, kidnaped) is in use where link-grammar
    spells it (not "commited", "begining"). An l is left to the respelling rules,
    which read "traveled" as "travelled" and find its phrases (traveling salesman)."""
    # An i before a is a syllable of its own (bias: biassed beside biased).
    syllables = len(re.findall(r"[aeiouy]+", base)) + len(re.findall(r"i(?=a)", base))
    return syllables > 1 and base[-1:] != "l" and form.startswith(base + base[-1:]) and \
        regular in in_use


def link_grammar_texts(folder):
    """The texts of link-grammar's dictionary and of its word lists in FOLDER."""
    parent = os.path.dirname(os.path.normpath(folder))
    for path in [os.path.join(parent, "4.0.dict")] + sorted(
            os.path.join(folder, name) for name in os.listdir(folder)):
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as text:
                yield text.read()


def link_grammar_vocabulary(folder):
    """The words that link-grammar's dictionary and word lists spell."""
    words = set()
    for text in link_grammar_texts(folder):
        words.update(re.findall(r"(?<![\w'-])[a-z][a-z'-]*", text))
    return words


def regular_plural_in_use(base, glossed):
    """A noun whose listed plural has another shape keeps its regular one too where
    WordNet's glosses write it (brothers beside brethren, formulas beside formulae),
    unless that spelling is a noun of its own (genus is no plural of genu)."""
    return any(form in glossed for form, _ in regular_forms(base, "noun") if form.endswith("s"))


def gloss_words(folder, nouns):
    """The words WordNet's glosses use that are no noun lemma of their own."""
    words = set()
    for pos in ("noun", "verb", "adj", "adv"):
        with open(os.path.join(folder, "data." + pos), encoding="latin-1") as data:
            for line in data:
                gloss = line.split(" | ", 1)
                if not line.startswith(" ") and len(gloss) > 1:
                    words.update(re.findall(r"[a-z]+", gloss[1]))
    return words - nouns


def edict_readings(edict_glosses, lemmas, transitive, intransitive):
    """The English headwords that EDICT's glosses give: (headword, category)
    -> {(text, class): rank}, and the spelling of each headword, from the
    entries of parse_edict."""
    found = collections.defaultdict(dict)
    spelling = {}
    for japanese, reading, tags, gloss, sense, order, glosses, common in edict_glosses:
        word = english_headword(gloss)
        capitalised = word[:1].isupper() or word.lower().startswith("the ")
        is_verb = glosses_a_verb(word, tags)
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
            # An adverb taking と is a manner or a sound (尭々: high): not for
            # a word that is an adjective too.
            if pos is None or pos == "adv" and "adv" not in tags and key in lemmas["adj"]:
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
        keep_best_rank(found, (word.lower(), category), result, rank)
        # Keep the spelling that WordNet gives (lower case unless a name).
        spelling.setdefault(word.lower(), word if word[0].isupper() and key not in lemmas[pos]
                            else word.lower())
    return found, spelling


# The marks of the idiom lists, by list number: the sentence-end finder looks
# up the list of the mark it stands on.
IDIOM_MARKS = {".": 0, "?": 1, "!": 2, "-": 3, '"': 4, "'": 5, ")": 6, "]": 7}


def wordnet_spellings(folder):
    """The cased spellings of WordNet's lemmas, by the lowered lemma."""
    spellings = collections.defaultdict(set)
    for pos in ("noun", "verb", "adj", "adv"):
        for _, words, _, _ in wordnet_data(folder, pos):
            for word in words:
                lemma = re.sub(r"\(\w+\)$", "", word).replace("_", " ")
                spellings[lemma.lower()].add(lemma)
    return spellings


def idiom_records(headwords, wordnet):
    """Idiom lines for the multiword headwords that hold a mark inside them
    ("St. Louis"): one per mark, with the mark's position, so that the mark is
    not taken for a sentence end. The sentence-end finder matches case, so a
    headword is listed in WordNet's spellings of it where it has them. A mark
    that closes the headword may still end a sentence and is left out."""
    spellings = wordnet_spellings(wordnet)
    texts = set()
    for headword in headwords:
        if " " in headword and headword.isascii() and "\t" not in headword:
            texts.update(spellings.get(headword.lower()) or {headword})
    lines = []
    for text in sorted(texts):
        for position, mark in enumerate(text[:-1]):
            if mark in IDIOM_MARKS:
                lines.append((IDIOM_MARKS[mark], "idiom\t%d\t%s\t%d\n" % (
                    IDIOM_MARKS[mark], text, position)))
    return [line for _, line in sorted(lines)]


def main():
    edict_path, wordnet, data, link_grammar, output = sys.argv[1:6]
    lemmas, transitive, intransitive, exceptions, frames, noun_files = read_wordnet(wordnet)
    exceptions["verb"] += compound_doublings(lemmas, exceptions)
    semantic_classes = {int(row[0]): row[2]
                        for row in read_table(os.path.join(data, "noun-semantic-classes.txt"))}
    countability = read_countability(link_grammar, dict(exceptions["noun"]))
    complements = read_verb_complements(link_grammar, frames)
    closed = read_closed_classes(data)
    closed_readings = {(headword.lower(), reading[0]) for headword, readings in closed.items()
                       for reading in readings}
    # Parsed once: the loose glosses below read the entries again.
    edict_glosses = list(parse_edict(edict_path))
    found, spelling = edict_readings(edict_glosses, lemmas, transitive, intransitive)

    by_word = collections.defaultdict(dict)
    weight = {}
    for (word, category), translations in found.items():
        by_word[word][category] = ranked_translations(translations)
        weight[(word, category)] = sum(1 for rank in translations.values() if not rank[0])

    # link-grammar's lists add the adverbs that WordNet lacks (recursively).
    adverbs = lemmas["adv"] | read_adverbs(link_grammar)
    adverb_readings(adverbs, by_word, by_word, weight)

    # The preferred translations go first, in the table's order; a reading
    # the lexicon lacks is made, and counts as common.
    # The table derived from aligned pairs adds words the authored one lacks.
    preferred = collections.OrderedDict()
    preferred_rows, preferred_patterns = authored_rows_and_patterns(
        read_table(os.path.join(data, "preferred-translations.txt")))
    for word, category, japanese_class, text, *_ in preferred_rows:
        preferred.setdefault((word, category), []).append((text, japanese_class))
    authored = set(preferred)
    command_verbs, thing_verbs = authored_verb_weights(preferred_rows)
    lighter_readings = authored_lighter_readings(preferred_rows)
    supplementary_rows = list(read_table(os.path.join(data, "supplementary-words.txt")))
    heavier_readings = function_word_compounds(preferred_rows + supplementary_rows, closed)
    for word, category, japanese_class, text in read_table(
            os.path.join(data, "derived-translations.txt")):
        if (word, category) not in authored:
            preferred.setdefault((word, category), []).append((text, japanese_class))
    # A row for an inflected form goes on that form's reading, made below.
    preferred_forms = collections.OrderedDict(
        (key, preferred.pop(key)) for key in list(preferred)
        if key[1] in CATEGORY_POS and
        inflected_form(key[0], CATEGORY_POS[key[1]], lemmas, exceptions))
    for (word, category), translations in preferred.items():
        put_first(word, category, translations, by_word, weight, spelling)

    # The readings that EDICT's exact glosses and the authored tables give.
    direct = set(found) | set(preferred)
    phrase_patterns = dict(preferred_patterns)
    merge_multiword_readings(closed, by_word, weight, phrase_patterns)
    gaps = ReadingGaps(wordnet, by_word, set(w.lower() for w in closed), exceptions)
    near_gloss_readings(edict_glosses, lemmas, transitive, exceptions, by_word, weight, gaps)
    glossed_verbs = {word for word, readings in by_word.items() if "VT01" in readings}
    glossed_adjectives = {word for word, readings in by_word.items() if "ADJ" in readings}
    # Readings borrowed from other words, which lend nothing further.
    borrowed = read_pairs(by_word)
    synonym_readings(wordnet, by_word, weight, gaps)
    borrowed = read_pairs(by_word) - borrowed
    # Adjectives read through their synonyms, which say too little to lend
    # their adverbs a reading (contiguous: 早急).
    borrowed_adjectives = {word for word, readings in by_word.items()
                           if "ADJ" in readings} - glossed_adjectives
    verb_exceptions = collections.defaultdict(list)
    for form, base in exceptions["verb"]:
        verb_exceptions[form].append(base)
    read_so_far = read_pairs(by_word)
    affixed_readings(lemmas, by_word, weight, gaps, edict_adjectives(edict_glosses),
                     verb_exceptions, glossed_verbs, having_adjectives(wordnet))
    affixed = read_pairs(by_word) - read_so_far
    # Nouns whose translation takes suru in the sense that gives it: (noun, text).
    suru_nouns = {(english_headword(gloss).lower(), text)
                  for japanese, reading, tags, gloss, *_ in edict_glosses if "vs" in tags
                  for text in (japanese, reading)}
    # The English glosses EDICT gives each Japanese text, in lower case.
    glossed = collections.defaultdict(set)
    for japanese, _, _, gloss, *_ in edict_glosses:
        glossed[japanese].add(english_headword(gloss).lower())
    related_noun_readings(wordnet, transitive, suru_nouns, glossed, by_word, weight, gaps)
    # A name that is also a common word (Ewe: ewe, Trilling: trilling) waits
    # until nothing else has read the word; where something has, the name keeps
    # an entry of its own spelling.
    common_words = lower_case_words(wordnet, exceptions)
    names = wordnet_names(wordnet)
    name_readings([n for n in names if n.lower() not in common_words], by_word, weight, gaps,
                  spelling)
    twin_names = [n for n in names if n.lower() in common_words and
                  not by_word.get(n.lower()) and gaps.open(n.lower(), "noun")]
    prefixes = rule_prefixes(data)
    unlisted_gloss_readings(edict_glosses, lemmas, exceptions, prefixes, by_word, weight, gaps)

    derived_adjective_readings(wordnet, by_word, weight, gaps)
    closed_compound_readings(edict_glosses, lemmas, prefixes, by_word, weight, gaps)
    marginal_gloss_readings(edict_glosses, lemmas, by_word, weight, gaps)
    read_so_far = read_pairs(by_word)
    hypernym_readings(wordnet, by_word, weight, gaps, direct)
    borrowed |= read_pairs(by_word) - read_so_far
    # The adjectives read since lend their adverbs what they read, where
    # nothing else reads the adverb (unmusically: 非音楽的に).
    adverb_readings(adverbs, {word: readings for word, readings in by_word.items()
                              if word not in borrowed_adjectives}, by_word, weight,
                    unread_only=True)
    # Last resorts for the words nothing has read yet, the most precise first.
    late = gaps.caught_up()
    read_before = read_pairs(by_word)
    compound_adjective_readings(edict_glosses, lemmas, by_word, weight, late)
    pertainym_readings(wordnet, by_word, weight, late, set(twin_names))
    bound = {text for japanese, reading, tags, *_ in edict_glosses
             if BOUND_TAGS & set(tags) for text in (japanese, reading)}
    read_so_far = read_pairs(by_word)
    affixed_last_readings(lemmas, by_word, weight, late, noun_files, verb_exceptions, direct)
    affixed |= read_pairs(by_word) - read_so_far
    read_so_far = read_pairs(by_word)
    hypernym_readings(wordnet, by_word, weight, late, direct, narrow=False, bound=bound,
                      files=noun_files)
    hypernym_readings(wordnet, by_word, weight, late, direct, "verb", narrow=False,
                      transitive=transitive)
    borrowed |= read_pairs(by_word) - read_so_far
    lent = read_pairs(by_word) - borrowed
    # Then what WordNet's nearest words read, for the words still unread; an
    # adverb first takes what its adjective has just been given (unhelpfully).
    related = RelatedWords(wordnet, WORDNET_POS_CATEGORIES)
    related_adjective_readings(related, by_word, weight, late, verb_exceptions, direct, lent,
                               affixed)
    adverb_readings(adverbs, {word: readings for word, readings in by_word.items()
                              if word not in borrowed_adjectives}, by_word, weight,
                    unread_only=True)
    related_adverb_readings(related, edict_glosses, by_word, weight, late, direct, lent)
    derived_noun_readings(related, by_word, weight, late, direct, lent)
    gloss_head_readings(edict_glosses, lemmas, by_word, weight, late)
    unread_phrase_readings(edict_glosses, lemmas, by_word, weight, late)
    phrasal_verb_forms(related, by_word, late, transitive, direct)
    last_resorts = read_pairs(by_word) - read_before
    # Last, so that a listed name keeps no word from a reading (Lang).
    uninflected = name_readings(listed_names(link_grammar, lemmas), by_word, weight, gaps,
                                spelling)

    supplementary_readings(supplementary_rows, by_word, weight, spelling, lemmas["verb"], gaps,
                           {w for words in lemmas.values() for w in words if w.isalpha()})
    name_readings(twin_names, by_word, weight, late.caught_up(), spelling)

    # Inflected forms share the translations of their base form: WordNet's
    # exceptions first, then the regular endings where it has none.
    forms = collections.defaultdict(list)
    form_words = set()
    irregular = collections.defaultdict(set)
    glossed = gloss_words(wordnet, lemmas["noun"])
    spelled = link_grammar_vocabulary(link_grammar)
    regular = {(base, kind): form for _, base in exceptions["verb"]
               for form, kind in regular_forms(base, "verb")}
    for pos, categories in (("verb", ("VT01", "VI01")), ("noun", ("N",)), ("adj", ("ADJ",))):
        for form, base in exceptions[pos]:
            form, base = form.replace("_", " "), base.replace("_", " ")
            if form == base or not ENGLISH.match(form):
                continue
            kind = {"verb": verb_form_kind(form, base),
                    "noun": "plural", "adj": "compared"}[pos]
            # A spelling of the regular ending (stopped, bigger) replaces it;
            # an irregular form (wrought, sped) leaves the regular one in use
            # (worked, speeded), and so does a British doubling (benefitted:
            # benefited). A noun's other plural replaces the regular one
            # (mice, crises), unless it is only another spelling of the -s
            # ending (gasses beside gases) or the regular one is in use too.
            if pos == "noun" and not (form.startswith(base) and form.endswith("s")) and \
                    not regular_plural_in_use(base, glossed) or \
                    pos == "verb" and kind != "irregular past" and \
                    not doubled_spelling(form, base, regular.get((base, kind)), spelled) or \
                    pos == "adj" and form.endswith(("er", "est")):
                irregular[(base, pos)].add(kind)
            for category in categories:
                if category in by_word.get(base, {}):
                    forms[form].append((category, base, kind))
                    form_words.add(form)
    # Only the transitive verb: the intransitive readings of these verbs are
    # rare senses (set: 入る, cut: 生える) that would take their passives.
    for verb in same_form_pasts(link_grammar, lemmas, exceptions):
        irregular[(verb, "verb")].add("past")  # no "seted"
        if "VT01" in by_word.get(verb, {}):
            forms[verb].append(("VT01", verb, "same-form past"))
    for verb in base_participles(exceptions):
        for category in ("VT01", "VI01"):
            if category in by_word.get(verb, {}):
                forms[verb].append((category, verb, "same-form participle"))
    # A form the exception lists give as its own base is no regular form of
    # another word (number: not numb + -er).
    unanalysed = {(pos, form) for pos, pairs in exceptions.items() for form, base in pairs
                  if form == base}
    not_plurals = authored_verb_forms(closed)
    for base, categories in list(by_word.items()):
        # A listed name has no plural, which could spell a word (Thi: this, Len: lens).
        if base in uninflected:
            continue
        for pos, wanted in (("verb", ("VT01", "VI01")), ("noun", ("N",)), ("adj", ("ADJ",))):
            present = [c for c in wanted if c in categories]
            if not present:
                continue
            for form, kind in regular_forms(base, pos, lemmas["adj"], lemmas["verb"]):
                blocked = "compared" if pos == "adj" else kind
                if blocked in irregular[(base, pos)] or form == base or \
                        (pos, form) in unanalysed or pos == "noun" and form in not_plurals:
                    continue
                for category in present:
                    if (category, base, kind) not in forms[form]:
                        forms[form].append((category, base, kind))

    # A form of a word that only the last resorts read adds nothing to a word
    # that reads already (crosses: not of crosse, the lacrosse stick).
    for form, made in forms.items():
        if by_word.get(form) or any((base, c) not in last_resorts for c, base, _ in made):
            made[:] = [(c, base, kind) for c, base, kind in made if (base, c) not in last_resorts]
    form_kinds = verb_form_readings(gaps.set_aside_, exceptions, irregular, by_word, weight,
                                    forms, form_words)
    closed_kinds = particle_verb_forms(forms, by_word, closed, closed_readings)
    form_translations = preferred_form_translations(preferred_forms, forms, by_word)
    # A form that no read base makes keeps a headword of its own.
    for (word, category), translations in preferred_forms.items():
        if (word, category) not in form_translations:
            put_first(word, category, translations, by_word, weight, spelling)

    def attributes(word, category, kind="base", base=None):
        if category == "N":
            strings = list(PLURAL_NOUN_ATTRIBUTES if kind == "plural" else NOUN_ATTRIBUTES)
            if word in countability and kind != "plural":
                first = strings[0]
                strings[0] = first[:COUNTABILITY] + countability[word] + first[COUNTABILITY + 1:]
            return strings
        if category in ("VT01", "VI01", "VI05"):
            return [verb_form_attributes(kind, category == "VT01",
                                         complement_letters(base or word, complements))]
        if category == "VT03":
            verb, _, particle = word.partition(" ")
            return [VERB_FORMS["base"], particle.replace(" ", "_")]
        if category == "PREP":
            return [word.replace(" ", "_"), PREPOSITION_USE]
        return function_word_attributes(word, category) or list(ATTRIBUTES.get(category, ()))

    def pos_line(word, category, label=None, reference=None, kind="base", flags=None,
                 score=None, base=None):
        fields = ["pos", category]
        # The reading's own score on the user categories' scale, moved by the
        # weight the caller gives it.
        score = reading_score(category, kind) + (score or 0)
        if score:
            fields.append("score=%d" % score)
        if flags:
            fields.append("flags=" + flags)
        if label:
            fields.append("id=" + label)
        if reference:
            fields.append("ref=" + reference)
        strings = attributes(word, category, kind, base)
        if strings:
            fields.append("attrs=" + "|".join(strings))
        return "\t".join(fields) + "\n"

    def slots_for(word, category):
        key = word.replace(" ", "_")
        if category == "N":
            return noun_slots(noun_files.get(key, []), semantic_classes)
        if category in ("VT01", "VI01"):
            return case_slots(frames.get(key, []), category == "VT01")
        return None

    # The authored spellings of each word, looked up once per headword.
    closed_spellings = collections.defaultdict(list)
    for headword in closed:
        closed_spellings[headword.lower()].append(headword)

    def entry_spellings(word):
        return headword_spellings(word, closed_spellings.get(word), spelling, by_word)

    with open(output, "w", encoding="utf-8") as out:
        out.write("# Generated from EDICT, WordNet, link-grammar's word lists and the\n"
                  "# authored tables by make_default_dictionary_source.py.\n")
        out.write("dictionary\tnumber=1\n")
        for form in sorted(form_words):
            if " " not in form:
                out.write("gfw\t%s\n" % form)
        out.writelines(idiom_records([spelling.get(w, w) for w in by_word] + list(closed),
                                     wordnet))
        for word in sorted(set(by_word) | set(forms) | set(w.lower() for w in closed)):
            headwords = entry_spellings(word)
            for headword in headwords:
                out.write("entry\t%s\n" % headword)
                for category, japanese_class, texts, flags, pattern in closed.get(headword, []):
                    # A command's particle verb keeps its weight over the plain
                    # verb ("set up").
                    command = (headword.split(" ")[0], "VT01") in command_verbs
                    score = COMMAND_VERB_SCORE if category == "VT03" and command else None
                    out.write(pos_line(headword, category, flags=flags, score=score,
                                       kind=closed_kinds.get((headword, category), "base")))
                    for i, text in enumerate(texts):
                        out.write(translation_record(text, japanese_class) +
                                  translation_fields(i, None) +
                                  ("\tpattern=" + pattern if pattern else "") + "\n")
                if headword != headwords[-1]:
                    continue
                # The reading with the most common translations first.
                readings = sorted(by_word.get(word, {}).items(),
                                  key=lambda item: (-weight[(word, item[0])], item[0]))
                reporting = any(f in REPORTING_FRAMES for f in frames.get(word.replace(" ", "_"), []))
                # A command's verb readings outweigh its other readings by
                # weighing those less, so that the verb keeps the user
                # categories' score and a user's reading of it can still win.
                command_word = (word, "VT01") in command_verbs
                for category, translations in readings:
                    lighter = ((word, category) in thing_verbs or
                               (command_word and category not in VERB_CATEGORIES) or
                               (word, category) in lighter_readings)
                    score = (-COMMAND_VERB_SCORE if lighter else
                             COMMAND_VERB_SCORE if (word, category) in heavier_readings else None)
                    out.write(pos_line(word, category, label="%s|%s" % (word, category),
                                       kind=form_kinds.get((word, category), "base"),
                                       score=score))
                    slots = slots_for(word, category)
                    for i, (text, name) in enumerate(translations):
                        pattern = phrase_patterns.get((word, category, text, name))
                        out.write(translation_record(text, name) + translation_fields(i, slots) +
                                  ("\tpattern=" + pattern if pattern else "") + "\n")
                    if category in ("VT01", "VI01") and reporting:
                        out.write(pos_line(word, "VI05", reference="%s|%s" % (word, category)))
                        reporting = False
                owned = set()
                for category, base, kind in forms.get(word, []):
                    own = form_translations.get((word, category))
                    if own and category in owned:
                        continue  # one reading carries a preferred form's translations
                    if own:
                        owned.add(category)
                    if kind in SAME_FORM_KINDS or own:
                        # Translations of its own: sharing its base's, it would
                        # be one node with the base reading in the parse forest.
                        out.write(pos_line(word, category, kind=kind, base=base))
                        slots = slots_for(base, category)
                        for i, (text, name) in enumerate(own or by_word[base][category]):
                            record = translation_record(text, name)
                            if i == 0 and slots:
                                record += "\tslots=" + slots
                            out.write(record + "\n")
                        continue
                    out.write(pos_line(word, category, reference="%s|%s" % (base, category),
                                       kind=kind, base=base))
        # Last, the names, peoples and abbreviations that nothing above reads,
        # and a name whose word is a common one in lower case where those leave
        # it unread.
        proper = list(english_proper_names.entries(
            sys.argv[6], wordnet, edict_glosses, by_word,
            set(by_word) | set(forms) | set(w.lower() for w in closed)))
        named = {line.split("\t")[1].rstrip("\n").lower() for line in proper
                 if line.startswith("entry\t")}
        for name in sorted(set(twin_names)):
            word = name.lower()
            if name.isalpha() and word not in named and \
                    name not in entry_spellings(word):
                out.write("entry\t%s\n" % name)
                out.write(pos_line(name, "N"))
                out.write(translation_record("=", "N") +
                          translation_fields(0, slots_for(word, "N")) + "\n")
        out.writelines(proper)


if __name__ == "__main__":
    main()
