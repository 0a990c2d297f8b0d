"""Readings of the proper names, peoples' nouns, abbreviations and initials
that the rest of the default dictionary leaves without one: foreign names in
the katakana that ENAMDICT gives them (William: ウィリアム, Viet Nam:
ベトナム), acronyms and the names of makers kept as written (IBM, Microsoft),
a people's plural read as its people (Germans: ドイツ人), a dotted
abbreviation read as the other names of its WordNet synset (U.N.: 国際連合)
and a name's initials kept as written (J.). Only words that nothing else
reads get one, so that a name never competes with a common word (Hope,
Grace, Bill)."""
import collections
import os
import re

# A proper noun's attribute strings, as the lexical analysis gives a
# capitalised word it guesses: no article, singular.
PROPER_NOUN_ATTRIBUTES = "SSSC1112110U00_|014000000000000|_____________0__1_______"
NOUN_ATTRIBUTES = "SSSC1101110C00_|000000000000000|________________________"
PLURAL_NOUN_ATTRIBUTES = "PPPC1100120C00_|000000000000000|________________________"
ADJECTIVE_ATTRIBUTES = "00000000000_____________"
MODIFIER_ATTRIBUTES = {"ADJ": ADJECTIVE_ATTRIBUTES, "ADV": "111100100000____________"}
NOUN_SCORE = -455
# A period after an abbreviation ends no sentence ("the U.S. army").
NO_SENTENCE_END_FLAG = "28"

NAME = re.compile(r"^[A-Z][a-z]+$")
ACRONYM = re.compile(r"^[A-Z][A-Z0-9]{1,5}$")
KATAKANA = re.compile(r"^[ァ-ヺー]+$")
KATAKANA_FULL_NAME = re.compile(r"^[ァ-ヺー]+(・[ァ-ヺー]+)+$")
FULL_WIDTH = str.maketrans({chr(c): chr(c - 0xFEE0) for c in range(0xFF10, 0xFF5B)})
KIND_FIELD = re.compile(r"^\(([a-z,]+)\) ")
DOTTED = re.compile(r"^(?:[A-Za-z]\.){2,}$")
LETTERS = re.compile(r"^[A-Z]{2,4}$")
NOTE = re.compile(r"\s*\([^)]*\)")
FOREIGN_HEADWORD = re.compile(r"^[ァ-ヺー・]+$|^[Ａ-Ｚ０-９]+$")

# ENAMDICT's kinds of names, the foreign names' own first: a male, female or
# given name, a surname, a place, an unclassified name; then a full name, a
# company, an organisation, a product. Stations and works are left out.
KIND_RANK = {"m": 0, "f": 0, "g": 0, "s": 1, "p": 1, "u": 2, "h": 3, "c": 4, "o": 4, "pr": 4}
# The semantic class a name's kind gives its noun, one of the classes the
# thesaurus places (as WordNet's people and places are read).
KIND_CLASS = {"p": "place", "c": "organization", "o": "organization", "pr": "product"}
PERSON_CLASS = "human"
# Program texts write the names of makers and products as they stand
# (Microsoft, Mozilla), not in katakana.
KEPT_KINDS = {"c", "o", "pr"}
# Shorter names are too often words or abbreviations of program texts as well
# (Fu, Non, Thu, Dir).
MIN_NAME_LENGTH = 4

# WordNet's glosses of a people's noun: "a native or inhabitant of Cuba".
NATIVE_OF = re.compile(r"^an? (?:native|inhabitant|resident)(?: or (?:inhabitant|resident))? of "
                       r"((?:[A-Z][a-z]+ )*[A-Z][a-z]+)\b")
# EDICT's glosses of a people's noun: "German person", "Italian (person)".
PERSON_GLOSS = re.compile(r"^([A-Z][a-z]+) (?:\(person\)|person)$")
PEOPLE = "人"


def read_enamdict(path):
    """Yields (headword, kind, gloss, whether the gloss is the entry's first)
    for each gloss of ENAMDICT's entries in katakana or full-width capitals
    (the others are Japanese names in romaji), the gloss without its notes in
    parentheses ("Aalen (Germany)": Aalen)."""
    with open(path, encoding="euc-jp", errors="replace") as enamdict:
        next(enamdict)
        for line in enamdict:
            head, _, body = line.partition(" /")
            headword = head.split(" ", 1)[0]
            if not FOREIGN_HEADWORD.match(headword):
                continue
            kind = None
            for position, field in enumerate(body.rstrip("/\n").split("/")):
                marked = KIND_FIELD.match(field)
                if marked:
                    kind = marked.group(1).split(",")[0]
                    field = field[marked.end():]
                yield headword, kind, NOTE.sub("", field).strip(), position == 0


class EnamdictNames:
    """The katakana of foreign names and the acronyms of ENAMDICT (its
    headwords in full-width capitals: ＩＢＭ). A name's katakana is its
    commonest: the one most entries give it, counting each full name written
    with middle dots (ウィリアム・ブレイク: William Blake) for each of its
    names, then the one of the foreign-name kind."""

    def __init__(self, entries):
        counts = collections.defaultdict(collections.Counter)
        full_names = collections.defaultdict(collections.Counter)
        kinds = {}
        self.acronyms = set()
        for headword, kind, gloss, first in entries:
            # An entry counts twice for the name it gives first (ベトナム: Viet
            # Nam, where アンナン gives Vietnam first).
            weight = 2 if first else 1
            if kind not in KIND_RANK:
                continue
            words = gloss.split(" ")
            if KATAKANA.match(headword) and NAME.match(gloss):
                pairs = [(gloss, headword)] * weight
            elif KATAKANA.match(headword) and len(words) > 1 and all(map(NAME.match, words)):
                full_names[gloss][headword] += weight
                kinds[(gloss, headword)] = min(kinds.get((gloss, headword), kind), kind,
                                               key=KIND_RANK.get)
                pairs = ()
            elif KATAKANA_FULL_NAME.match(headword) and len(words) == headword.count("・") + 1:
                pairs = zip(words, headword.split("・"))
            else:
                if ACRONYM.match(headword.translate(FULL_WIDTH)):
                    self.acronyms.add(headword.translate(FULL_WIDTH))
                pairs = ()
            for name, katakana in pairs:
                if NAME.match(name):
                    counts[name][katakana] += 1
                    kinds[(name, katakana)] = min(kinds.get((name, katakana), kind), kind,
                                                  key=KIND_RANK.get)
        # name -> (katakana, kind)
        self.katakana = {}
        for name, forms in counts.items():
            best = min(forms, key=lambda k: (-forms[k], KIND_RANK[kinds[(name, k)]], k))
            self.katakana[name] = (best, kinds[(name, best)])
        # A name of several words in katakana run together (ベトナム: Viet Nam).
        self.full_names = {}
        for name, forms in full_names.items():
            best = min(forms, key=lambda k: (-forms[k], k))
            self.full_names[name] = (best, kinds[(name, best)])


def read_wordnet_synsets(folder, pos="noun"):
    """Yields (words as written, gloss) of WordNet's synsets of a part of speech."""
    with open(os.path.join(folder, "data." + pos), encoding="latin-1") as data:
        for line in data:
            if line.startswith(" "):
                continue
            head, _, gloss = line.partition(" | ")
            fields = head.split()
            words = [fields[4 + 2 * i] for i in range(int(fields[3], 16))]
            yield [re.sub(r"\(\w+\)$", "", w).replace("_", " ") for w in words], gloss.strip()


def first_reading(by_word, word, category="N"):
    """The first translation of a word's reading of that category, or None."""
    readings = by_word.get(word, {}).get(category)
    return readings[0] if readings else None


def entry_lines(headword, translation, attributes, semantic_class=None, flags=None,
                category="N", japanese_class="N"):
    fields = ["pos", category, "score=%d" % NOUN_SCORE]
    if flags:
        fields.append("flags=" + flags)
    fields.append("attrs=" + attributes)
    record = "tr\tzxqUSE_SURFACE_FORM\tclass=%s\tcode=1" % japanese_class \
        if translation == "=" else "tr\t%s\tclass=%s" % (translation, japanese_class)
    if semantic_class:
        record += "\tslots=3/%s//;0//;0//" % semantic_class
    return ["entry\t%s\n" % headword, "\t".join(fields) + "\n", record + "\n"]


def looks_inflected(word, common):
    """Whether a name is spelled as the plural of a common word (Uris: URIs)
    or has one for its plural, which the lexical analysis would read as the
    name's (Alia: alias)."""
    return word + "s" in common or word + "es" in common or \
        word.endswith("s") and (word[:-1] in common or word.endswith("es") and word[:-2] in common)


def common_words(by_word, read):
    """The words read but for the names kept as written (Williams)."""
    return {word for word in read
            if not all(text == "=" for readings in by_word.get(word, {}).values()
                       for text, _ in readings) or word not in by_word}


def name_entries(names, enamdict, read, common):
    """Each capitalised name that nothing reads, in its katakana; an acronym
    keeps its letters (IBM, SQL)."""
    # A hyphenated word reads for its letters run together as well (CD-ROM:
    # CDROM), so a name spelled so would compete with it.
    joined = {word.replace("-", "") for word in read if "-" in word}
    lines = []
    for name in sorted(names):
        if name.lower() in read or name.lower() in joined or looks_inflected(name.lower(), common):
            continue
        if NAME.match(name):
            katakana, kind = enamdict.katakana.get(name, (None, None))
            if katakana and len(name) >= MIN_NAME_LENGTH:
                lines += entry_lines(name, "=" if kind in KEPT_KINDS else katakana,
                                     PROPER_NOUN_ATTRIBUTES, KIND_CLASS.get(kind, PERSON_CLASS))
        elif ACRONYM.match(name):
            lines += entry_lines(name, "=", PROPER_NOUN_ATTRIBUTES)
    return lines


def full_name_entries(enamdict, read):
    """The names of several words that ENAMDICT writes in one run of katakana
    (Viet Nam, Humpty Dumpty), where one of their words reads as nothing."""
    lines = []
    for name, (katakana, kind) in sorted(enamdict.full_names.items()):
        if name.lower() not in read and any(w.lower() not in read for w in name.split(" ")):
            lines += entry_lines(name, "=" if kind in KEPT_KINDS else katakana,
                                 PROPER_NOUN_ATTRIBUTES, KIND_CLASS.get(kind, PERSON_CLASS))
    return lines


def people_readings(wordnet_nouns, edict_glosses, by_word, enamdict):
    """The Japanese of a people's noun: EDICT's (German person: ドイツ人), else
    its country's name with 人 (Cuban, a native of Cuba: キューバ人), the
    country's katakana in ENAMDICT or else its first noun translation."""
    people = {}
    for japanese, _, _, gloss, *_ in edict_glosses:
        marked = PERSON_GLOSS.match(gloss)
        if marked and japanese.endswith(PEOPLE):
            people.setdefault(marked.group(1), japanese)
    for words, gloss in wordnet_nouns:
        native = NATIVE_OF.match(gloss)
        if not native:
            continue
        country = enamdict.katakana.get(native.group(1)) or \
            first_reading(by_word, native.group(1).lower())
        # A country kept as written ("=") gives no people's word.
        if country and country[0] != "=" and (country[1] == "N" or country[1] in KIND_RANK):
            for word in words:
                if all(NAME.match(part) for part in word.split(" ")):
                    people.setdefault(word, country[0] + PEOPLE)
    return people


def people_plural(singular):
    """A people's noun's plural: Cubans, Frenchmen; None where the plural is the
    singular or another word (the Swiss, the Danish: Danes)."""
    if re.search(r"(?:sh|ch|th|s)man$", singular):  # not German, Roman
        return singular[:-3] + "men"
    if re.search(r"(?:sh|ch|ss|ese|s|x|z)$", singular):
        return None
    return singular + "s"


def people_entries(people, read):
    """A people's plural (Germans, Cubans) and its singular where nothing reads
    them; the singular as the adjective that it mostly is ("Sri Lankan
    beaches": スリランカの), but a person's noun where it names one (Mainer)."""
    lines = []
    for word, japanese in sorted(people.items()):
        singular, plural = word.lower(), people_plural(word.lower())
        if singular not in read:
            if re.search(r"(?:er|(?:sh|ch|th|s)man)$", singular):
                lines += entry_lines(singular, japanese, NOUN_ATTRIBUTES, "human")
            else:
                lines += ["entry\t%s\n" % singular,
                          "pos\tADJ\tscore=%d\tattrs=%s\n" % (NOUN_SCORE, ADJECTIVE_ATTRIBUTES),
                          "tr\t%s\tclass=NAno\n" % japanese[:-len(PEOPLE)]]
            read.add(singular)
        if plural and plural not in read:
            lines += entry_lines(plural, japanese, PLURAL_NOUN_ATTRIBUTES, "human")
            read.add(plural)
    return lines


def is_spelled_out(text):
    """Whether a translation is only Latin letters in full width (ＰＡ)."""
    return text.translate(FULL_WIDTH).isascii()


def dotted_readings(wordnet_nouns, by_word):
    """The dotted abbreviations of WordNet's nouns (U.S., P.A.) and the dotted
    spellings of its nouns in capitals (UN: U.N.), each read as the first
    other name of its synset that reads (United Nations: 国際連合), of the
    synset with the most names where there are several (U.S.: the country's,
    not the government's), passing over translations in full-width letters
    (USA: ＵＳＡ, 米国); one that reads only so keeps its letters as written
    (P.A.: ＰＡ), and so does a dotted abbreviation that nothing else reads.
    Returns {dotted spelling: ("N", (translation, class))}."""
    found = {}
    for words, _ in sorted(wordnet_nouns, key=lambda synset: -len(synset[0])):
        # Roman numerals (XI beside 11) are not written with periods.
        numeral = any(word.isdigit() for word in words)
        for word in words:
            if not (DOTTED.match(word) or LETTERS.match(word) and not numeral):
                continue
            letters = word.replace(".", "")
            dotted = "".join(letter + "." for letter in letters)
            translations = [text for mate in words if mate.replace(".", "").upper() != letters
                            for text, _ in by_word.get(mate.lower(), {}).get("N", [])]
            spelled = [text for text in translations if not is_spelled_out(text)]
            if spelled or translations or "." in word:
                found.setdefault(dotted, ("N", (spelled[0] if spelled else "=", "N")))
    return found


def dotted_modifier_readings(synsets, by_word):
    """The dotted abbreviations of WordNet's adverbs and adjectives (B.C.,
    p.a., C.O.D.; synsets: pos -> [(words, gloss)]), each read in its own part
    of speech as the first word of its synset that reads so, its letters as a
    word among them (BC: 紀元前, per annum: 毎年), or kept as written where none
    does. Returns {dotted spelling: (category, (translation, class))}."""
    found = {}
    for pos, category in (("adv", "ADV"), ("adj", "ADJ")):
        for words, _ in synsets[pos]:
            for word in words:
                if DOTTED.match(word):
                    readings = [reading for mate in words if mate != word
                                for reading in by_word.get(mate.lower(), {}).get(category, [])
                                if not is_spelled_out(reading[0])]
                    found.setdefault(word, (category, readings[0] if readings else
                                            ("=", category if category == "ADV" else "NAno")))
    return found


def dotted_entries(readings, read):
    """A dotted abbreviation that nothing reads ({dotted: (category,
    (translation, class))}), as it is written; the lexical analysis finds it at
    the end of a sentence too, where the last period is a word of its own ("in
    the U.S.")."""
    lines = []
    for dotted, (category, (translation, japanese_class)) in sorted(readings.items()):
        if dotted.lower() in read:
            continue
        attributes = MODIFIER_ATTRIBUTES.get(category, NOUN_ATTRIBUTES)
        lines += entry_lines(dotted, translation, attributes, None, NO_SENTENCE_END_FLAG,
                             category, japanese_class)
        read.add(dotted.lower())
    return lines


def initial_entries(read):
    """A name's initials (Norman J. Colman), one or two run together (O.J.
    Simpson), kept as written; the period after one ends no sentence."""
    letters = [chr(c) + "." for c in range(ord("A"), ord("Z") + 1)]
    return [line for initials in letters + [a + b for a in letters for b in letters]
            if initials.lower() not in read
            for line in entry_lines(initials, "=", PROPER_NOUN_ATTRIBUTES, PERSON_CLASS,
                                    NO_SENTENCE_END_FLAG)]


def entries(enamdict_path, wordnet, edict_glosses, by_word, read):
    """The entry lines of the names, people's plurals, dotted abbreviations
    and initials that the words read already (read, in lower case) leave
    without a reading."""
    read = set(read)
    enamdict = EnamdictNames(list(read_enamdict(enamdict_path)))
    wordnet_nouns = list(read_wordnet_synsets(wordnet))
    # The acronyms: ENAMDICT's and EDICT's headwords in full-width capitals
    # (ＩＢＭ, ＳＱＬ) and WordNet's nouns in capitals (IRS).
    names = set(enamdict.katakana) | enamdict.acronyms
    names.update(japanese.translate(FULL_WIDTH) for japanese, *_ in edict_glosses
                 if ACRONYM.match(japanese.translate(FULL_WIDTH)))
    for words, _ in wordnet_nouns:
        names.update(part for word in words for part in word.split(" ")
                     if NAME.match(part) or ACRONYM.match(part))
    lines = name_entries(names, enamdict, read, common_words(by_word, read))
    lines += full_name_entries(enamdict, read)
    lines += people_entries(people_readings(wordnet_nouns, edict_glosses, by_word, enamdict), read)
    lines += dotted_entries(dotted_readings(wordnet_nouns, by_word), read)
    modifiers = {pos: list(read_wordnet_synsets(wordnet, pos)) for pos in ("adv", "adj")}
    lines += dotted_entries(dotted_modifier_readings(modifiers, by_word), read)
    return lines + initial_entries(read)
