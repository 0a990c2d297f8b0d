#!/usr/bin/python3
"""Tests of the default dictionary generator's made readings, over a small
WordNet written in its own file format."""
import collections
import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_default_dictionary_source as generator  # noqa: E402

# Noun synsets of the fixture: offset -> (words, pointers as (symbol, offset)).
# "oratory" is a narrow class; "quality" has more hyponyms than a narrow one;
# "speech" is the commonest sense of "address" only as its second sense.
WIDE = generator.NARROW_HYPERNYM_HYPONYMS + 1
NOUN_SYNSETS = {
    "00000001": (["oratory"], [("~", "00000002")]),
    "00000002": (["oration"], [("@", "00000001")]),
    "00000003": (["quality"], [("~", "00000004")] + [("~", "%08d" % (100 + i)) for i in range(WIDE)]),
    "00000004": (["memorability"], [("@", "00000003")]),
    "00000005": (["speech", "address"], [("~", "00000006")]),
    "00000006": (["harangue"], [("@", "00000005")]),
    "00000007": (["address"], []),
    "00000008": (["address"], []),
    "00000009": (["jeremiad"], [("@", "00000010")]),
    "00000010": (["complaint"], [("~", "00000009")]),
    "00000011": (["blunder"], [("~", "00000012")]),
    "00000012": (["clanger"], [("@", "00000011")]),
}
# Lemmas and their senses, commonest first.
NOUN_SENSES = {"oratory": ["00000001"], "oration": ["00000002"], "quality": ["00000003"],
               "memorability": ["00000004"], "speech": ["00000005"], "harangue": ["00000006"],
               "address": ["00000007", "00000008", "00000005"], "jeremiad": ["00000009"],
               "complaint": ["00000010"], "blunder": ["00000011"], "clanger": ["00000012"]}


def write_part_of_speech(folder, pos, synsets, senses, files=None):
    """data.POS and index.POS of a part of speech: synsets as offset -> (words,
    pointers as (symbol, offset) to a noun or (symbol, offset, pos, source/target)),
    senses as lemma -> offsets, files as offset -> lexicographer file (04)."""
    letter = {"noun": "n", "verb": "v", "adj": "a", "adv": "r"}[pos]
    with open(os.path.join(folder, "data." + pos), "w", encoding="latin-1") as data:
        data.write("  1 licence line\n")
        for offset, (words, pointers) in sorted(synsets.items()):
            fields = [offset, (files or {}).get(offset, "04"), letter, "%02x" % len(words)]
            for word in words:
                fields += [word, "0"]
            fields.append("%03d" % len(pointers))
            for pointer in pointers:
                fields += list(pointer) if len(pointer) == 4 else [*pointer, "n", "0000"]
            data.write(" ".join(fields) + " | a gloss\n")
    with open(os.path.join(folder, "index." + pos), "w", encoding="latin-1") as index:
        index.write("  1 licence line\n")
        for lemma, offsets in sorted(senses.items()):
            index.write("%s %s %d 0 %d 0 %s\n" % (lemma, letter, len(offsets), len(offsets),
                                                 " ".join(offsets)))


def write_wordnet(folder, parts=None):
    """The noun fixture above, or the parts given as pos -> (synsets, senses, files)."""
    parts = parts or {"noun": (NOUN_SYNSETS, NOUN_SENSES, None)}
    # The generator reads a folder's synsets once; a fixture's folder is new.
    generator.wordnet_data.cache_clear()
    generator.read_synsets.cache_clear()
    for pos in ("noun", "verb", "adj", "adv"):
        write_part_of_speech(folder, pos, *parts.get(pos, ({}, {}, None)))


def edict_gloss(japanese, english, tags=("n",), common=True):
    """One of parse_edict's glosses: an entry written in kana alone."""
    return (japanese, japanese, list(tags), english, 0, 0, (1, 1, 1), common)


def reading_maker(folder, readings):
    """The readings as the generator keeps them (word -> category -> translations),
    their weights and the gaps they leave."""
    by_word = collections.defaultdict(dict)
    for word, category, translations in readings:
        by_word[word][category] = translations
    exceptions = {"noun": [], "verb": [("palled", "pal"), ("palling", "pal")], "adj": []}
    gaps = generator.ReadingGaps(folder, by_word, set(), exceptions)
    return by_word, {}, gaps


class HypernymReadingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        write_wordnet(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def made(self, readings, direct):
        by_word, weight, gaps = reading_maker(self.folder.name, readings)
        generator.hypernym_readings(self.folder.name, by_word, weight, gaps, direct)
        return by_word

    def test_a_noun_without_a_reading_takes_a_narrow_hypernyms_first_translation(self):
        by_word = self.made([("oratory", "N", [("雄弁", "N"), ("能弁", "N")])],
                            {("oratory", "N")})
        self.assertEqual(by_word["oration"]["N"], [("雄弁", "N")])

    def test_no_reading_from_a_wide_hypernym_or_one_out_of_its_words_commonest_senses(self):
        by_word = self.made([("quality", "N", [("品質", "N")]),
                             ("speech", "N", [("演説", "N")]),
                             ("address", "N", [("住所", "N")])],
                            {("quality", "N"), ("speech", "N"), ("address", "N")})
        self.assertNotIn("memorability", by_word)
        # Only "speech" is used in its commonest sense, not "address".
        self.assertEqual(by_word["harangue"]["N"], [("演説", "N")])

    def test_a_borrowed_reading_lends_nothing_and_a_read_word_keeps_its_own(self):
        by_word = self.made([("complaint", "N", [("文句", "N")]),
                             ("blunder", "N", [("失策", "N")]),
                             ("clanger", "VT01", [("鳴らす", "VCs")])],
                            {("blunder", "N")})
        self.assertNotIn("jeremiad", by_word)
        self.assertEqual(by_word["clanger"], {"VT01": [("鳴らす", "VCs")]})


# The last resorts' fixture: "herring" (a food) is a fish; "firebird" (an
# animal) a tanager, an oscine; "leakiness" (an attribute) a condition, a
# wide class; "bliss" happiness, a narrow one; "dingbat" (a person) a simpleton;
# "toolshed" a shed or hut; "wobble", "rail" and "yelp" verbs under "move" (its
# second sense), "complain" and "bark", itself under "utter"; "pal" under
# "associate", whose forms are those of "pall".
LAST_RESORT_NOUNS = {
    "00000001": (["herring"], [("@", "00000002")]),
    "00000002": (["fish"], []),
    "00000003": (["firebird"], [("@", "00000004")]),
    "00000004": (["tanager"], [("@", "00000005")]),
    "00000005": (["oscine"], []),
    "00000006": (["leakiness"], [("@", "00000007")]),
    "00000007": (["condition"], [("~", "%08d" % (200 + i))
                                 for i in range(generator.ABSTRACT_CLASS_HYPONYMS + 1)]),
    "00000008": (["congress"], []),
    "00000009": (["congress"], []),
    "00000010": (["rail"], []),
    "00000011": (["toolshed"], [("@", "00000012")]),
    "00000012": (["shed", "hut"], []),
    "00000013": (["bliss"], [("@", "00000014")]),
    "00000014": (["happiness"], []),
    "00000015": (["dingbat"], [("@", "00000016")]),
    "00000016": (["simpleton"], []),
}
LAST_RESORT_NOUN_SENSES = {
    "herring": ["00000001"], "fish": ["00000002"], "firebird": ["00000003"],
    "tanager": ["00000004"], "oscine": ["00000005"], "leakiness": ["00000006"],
    "condition": ["00000007"], "congress": ["00000008", "00000009"], "rail": ["00000010"],
    "toolshed": ["00000011"], "shed": ["00000012"], "hut": ["00000012"],
    "bliss": ["00000013"], "happiness": ["00000014"], "dingbat": ["00000015"],
    "simpleton": ["00000016"]}
LAST_RESORT_NOUN_FILES = {"00000001": "13", "00000002": "13", "00000003": "05",
                          "00000004": "05", "00000005": "05", "00000006": "07",
                          "00000007": "07", "00000011": "06", "00000012": "06",
                          "00000013": "26", "00000014": "26", "00000015": "18", "00000016": "18"}
LAST_RESORT_VERBS = {
    "00000101": (["wobble"], [("@", "00000103", "v", "0000")]),
    "00000102": (["move"], []),
    "00000103": (["move"], []),
    "00000104": (["rail"], [("@", "00000105", "v", "0000")]),
    "00000105": (["complain"], []),
    "00000106": (["pal"], [("@", "00000107", "v", "0000")]),
    "00000107": (["associate"], []),
    "00000108": (["yelp"], [("@", "00000109", "v", "0000")]),
    "00000109": (["bark"], [("@", "00000110", "v", "0000")]),
    "00000110": (["utter"], []),
}
LAST_RESORT_VERB_SENSES = {"wobble": ["00000101"], "move": ["00000102", "00000103"],
                           "rail": ["00000104"], "complain": ["00000105"],
                           "pal": ["00000106"], "associate": ["00000107"], "yelp": ["00000108"],
                           "bark": ["00000109"], "utter": ["00000110"]}
# "congressional" pertains to the second sense of "congress", "zonal" to "zone";
# "gladly" to "glad", "zonally" to "zonal".
LAST_RESORT_ADJECTIVES = {
    "00000201": (["congressional"], [("\\", "00000009", "n", "0101")]),
    "00000202": (["zonal"], [("\\", "00000203", "n", "0101")]),
    "00000204": (["glad"], []),
}
LAST_RESORT_ADJECTIVE_SENSES = {"congressional": ["00000201"], "zonal": ["00000202"],
                                "glad": ["00000204"]}
LAST_RESORT_ADVERBS = {
    "00000301": (["gladly"], [("\\", "00000204", "a", "0101")]),
    "00000302": (["zonally"], [("\\", "00000202", "a", "0101")]),
}
LAST_RESORT_ADVERB_SENSES = {"gladly": ["00000301"], "zonally": ["00000302"]}


class LastResortReadingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        nouns = dict(LAST_RESORT_NOUNS, **{"00000203": (["zone"], [])})
        write_wordnet(self.folder.name, {
            "noun": (nouns, dict(LAST_RESORT_NOUN_SENSES, zone=["00000203"]),
                     LAST_RESORT_NOUN_FILES),
            "verb": (LAST_RESORT_VERBS, LAST_RESORT_VERB_SENSES, None),
            "adj": (LAST_RESORT_ADJECTIVES, LAST_RESORT_ADJECTIVE_SENSES, None),
            "adv": (LAST_RESORT_ADVERBS, LAST_RESORT_ADVERB_SENSES, None)})

    def tearDown(self):
        self.folder.cleanup()

    def test_a_noun_takes_its_own_classs_reading_if_concrete_or_narrow(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("fish", "N", [("魚", "N"), ("魚類", "N")]), ("oscine", "N", [("鳴禽", "N")]),
            ("condition", "N", [("条件", "N")]), ("shed", "N", [("屋", "N")]),
            ("hut", "N", [("小屋", "N")]), ("happiness", "N", [("幸福", "N")]),
            ("simpleton", "N", [("あほ", "N")])])
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        files = {lemma: [int(LAST_RESORT_NOUN_FILES.get(offsets[0], "04"))]
                 for lemma, offsets in LAST_RESORT_NOUN_SENSES.items()}
        generator.hypernym_readings(self.folder.name, by_word, weight, gaps, direct,
                                    narrow=False, bound={"屋"}, files=files)
        self.assertEqual(by_word["herring"]["N"], [("魚", "N")])
        # Not from a class further up, an abstract noun's wide one or a person's.
        self.assertNotIn("firebird", by_word)
        self.assertNotIn("leakiness", by_word)
        self.assertEqual(by_word["bliss"]["N"], [("幸福", "N")])
        self.assertNotIn("dingbat", by_word)
        # A bound form is left out, the class's other words not.
        self.assertEqual(by_word["toolshed"]["N"], [("小屋", "N")])

    def test_a_verb_takes_its_hypernyms_reading_of_its_transitivity_or_only_for_its_forms(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("move", "VT01", [("動かす", "VCs")]), ("move", "VI01", [("動く", "VCk")]),
            ("complain", "VI01", [("こぼす", "VCs")]), ("associate", "VI01", [("付き合う", "VCw")]),
            ("rail", "N", [("レール", "N")]), ("pal", "N", [("仲間", "N")]),
            ("pall", "VT01", [("覆う", "VCw")]), ("utter", "VI01", [("発する", "Vsu")])])
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        gaps = gaps.caught_up()
        generator.hypernym_readings(self.folder.name, by_word, weight, gaps, direct, "verb",
                                    narrow=False, transitive={"wobble"})
        # Its own transitivity's reading first, of "move" in its second sense.
        self.assertEqual(by_word["wobble"], {"VT01": [("動かす", "VCs")]})
        # A verb climbs up to a class with a reading.
        self.assertEqual(by_word["yelp"], {"VI01": [("発する", "Vsu")]})
        # A word read as a noun keeps it: the verb reads only its -ed and -ing forms.
        self.assertEqual(by_word["rail"], {"N": [("レール", "N")]})
        self.assertEqual(gaps.set_aside_, {("rail", "VI01"): [("こぼす", "VCs")]})

    def test_an_adjective_or_adverb_takes_the_reading_of_the_word_it_pertains_to(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("congress", "N", [("議会", "N"), ("議院", "N"), ("大会", "N")]),
            ("zone", "N", [("地帯", "N")]), ("glad", "ADJ", [("嬉しい", "ADJ")])])
        generator.pertainym_readings(self.folder.name, by_word, weight, gaps)
        # Whichever sense of its noun the pointer names.
        self.assertEqual(by_word["congressional"]["ADJ"], [("議会", "NAno"), ("議院", "NAno")])
        self.assertEqual(by_word["gladly"]["ADV"], [("嬉しく", "ADV")])
        # Its adjective is a noun taking の, whose に makes no adverb.
        self.assertEqual(by_word["zonal"]["ADJ"], [("地帯", "NAno")])
        self.assertNotIn("zonally", by_word)

    def test_an_affixed_word_reads_as_the_word_its_affix_is_put_to(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("star", "N", [("星", "N"), ("スター", "N")]), ("hug", "VT01", [("抱き締める", "VV")]),
            ("slap", "VT01", [("叩く", "VCk")]), ("warble", "VI01", [("さえずる", "VCr")]),
            ("impair", "VT01", [("損なう", "VCw")]),
            ("congenial", "ADJ", [("和やか", "NAna"), ("住みやすい", "ADJ")]),
            ("feathered", "ADJ", [("羽がある", "VCr")]), ("stylistic", "ADJ", [("文体", "NAno")]),
            ("remedy", "VT01", [("治す", "VCs")]), ("remove", "VT01", [("取り除く", "VCk")]),
            ("put", "VT01", [("置く", "VCk")]), ("ladylike", "ADJ", [("淑やか", "NAna")])])
        lemmas = {"verb": {"impute", "put"}, "adj": {"starlike", "unimpaired", "uncongenial", "unfeathered", "unstylistic",
                          "remediable", "irremovable", "imputable", "unremovable",
                          "unladylike"},
                  "noun": {"hugger", "slapper", "warbler"}}
        files = {"hugger": [18], "slapper": [18], "warbler": [5, 18]}
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        by_word["impassioned"]["ADJ"] = [("暑い", "ADJ")]  # borrowed
        lemmas["adj"].add("unimpassioned")
        generator.affixed_last_readings(lemmas, by_word, weight, gaps, files, {}, direct)
        self.assertEqual(by_word["unimpaired"]["ADJ"], [("損なわれていない", "ADJ")])
        self.assertEqual(by_word["uncongenial"]["ADJ"], [("和やかでない", "ADJ"),
                                                         ("住みやすくない", "ADJ")])
        self.assertEqual(by_word["unfeathered"]["ADJ"], [("羽がない", "ADJ")])
        self.assertEqual(by_word["remediable"]["ADJ"], [("治せる", "VV")])
        self.assertEqual(by_word["irremovable"]["ADJ"], [("取り除けない", "ADJ")])
        # Two affixes fit: the first that reads it stays (-able before un-, un- before -like).
        self.assertEqual(by_word["unremovable"]["ADJ"], [("取り除けない", "ADJ")])
        self.assertEqual(by_word["unladylike"]["ADJ"], [("淑やかでない", "ADJ")])
        # A verb that begins as a negative prefix does is the word's own (impute, not put).
        self.assertNotIn("imputable", by_word)
        # A noun taking の has no negative of its own; a borrowed reading says too little.
        self.assertNotIn("unstylistic", by_word)
        self.assertNotIn("unimpassioned", by_word)
        self.assertEqual(by_word["starlike"]["ADJ"], [("星のよう", "NAna"), ("スターのよう", "NAna")])
        self.assertEqual(by_word["hugger"]["N"], [("抱き締める人", "N")])
        self.assertEqual(by_word["slapper"]["N"], [("叩く人", "N")])
        # A bird, in its commonest sense.
        self.assertNotIn("warbler", by_word)

    def test_an_adjective_takes_what_edicts_compounds_of_it_leave_before_their_noun(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("nerve", "N", [("神経", "N")]), ("organ", "N", [("器官", "N")]),
            ("medicine", "N", [("医学", "N")])])
        lemmas = {"adj": {"sensory", "forensic"}}

        generator.compound_adjective_readings(
            [edict_gloss("感覚神経", "sensory nerve"), edict_gloss("感覚器官", "sensory organ"),
             edict_gloss("知覚神経", "sensory nerve"), edict_gloss("法医学", "forensic medicine")],
            lemmas, by_word, weight, gaps)
        self.assertEqual(by_word["sensory"]["ADJ"], [("感覚", "NAno"), ("知覚", "NAno")])
        # One kanji alone is too often a bound form.
        self.assertNotIn("forensic", by_word)


# The nearest words' fixture: "palpable" shares the second sense of "tangible",
# "extravert" the first of "extroverted"; "unaccommodating" is similar to
# "unhelpful", "fledgeless" to "featherless"; "inequitable" is the antonym of
# "equitable", "inflammable" of nothing; "venial" shares a sense with
# "forgivable", "roseate" with "rosaceous", "irrevocable" with "irrevokable"
# and is similar to "sealed";
# "stylistically" pertains to
# "stylistic"; "skywards" shares a sense with "skyward"; "leakiness" comes
# from "leaky".
RELATED_ADJECTIVES = {
    "00000400": (["tangible"], []),
    "00000401": (["palpable", "tangible"], []),
    "00000402": (["extravert", "extroverted"], []),
    "00000403": (["fledgeless"], [("&", "00000417", "a", "0000")]),
    "00000404": (["unaccommodating"], [("&", "00000405", "a", "0000")]),
    "00000405": (["unhelpful"], [("&", "00000404", "a", "0000")]),
    "00000406": (["inequitable"], [("!", "00000407", "a", "0101")]),
    "00000407": (["equitable"], [("!", "00000406", "a", "0101")]),
    "00000408": (["inflammable"], []),
    "00000409": (["flammable"], []),
    "00000410": (["venial", "forgivable"], []),
    "00000411": (["roseate", "rosaceous"], []),
    "00000412": (["stylistic"], []),
    "00000413": (["leaky"], []),
    "00000414": (["hatted"], [("!", "00000415", "a", "0101")]),
    "00000415": (["hatless"], [("!", "00000414", "a", "0101")]),
    "00000416": (["memorable"], []),
    "00000417": (["featherless"], []),
    "00000418": (["irrevocable", "irrevokable"], [("&", "00000420", "a", "0000")]),
    "00000420": (["sealed"], []),
}
RELATED_ADVERBS = {
    "00000601": (["stylistically"], [("\\", "00000412", "a", "0101")]),
    "00000602": (["sobbingly"], []),
    "00000603": (["skywards", "skyward"], []),
    "00000604": (["elsewhere"], []),
    "00000605": (["thrice"], []),
    "00000606": (["indoors"], []),
    "00000607": (["avowedly", "professedly"], []),
}
RELATED_VERBS = {
    "00000801": (["zero_in"], []),
    "00000802": (["hot_up"], []),
    "00000803": (["peter_out", "fizzle_out"], []),
    "00000804": (["fill_out"], []),
    "00000805": (["eke_out", "fill_out"], []),
}
RELATED_NOUNS = {
    "00000701": (["leakiness"], [("+", "00000413", "a", "0101")]),
    "00000702": (["roomful"], []),
    "00000703": (["room"], []),
    "00000704": (["sparrow"], []),
    "00000705": (["memorability"], []),
}


def senses_of(synsets):
    senses = collections.defaultdict(list)
    for offset, (words, _) in sorted(synsets.items()):
        for word in words:
            senses[word].append(offset)
    return dict(senses)


class RelatedReadingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        write_wordnet(self.folder.name, {
            "noun": (RELATED_NOUNS, senses_of(RELATED_NOUNS), None),
            "adj": (RELATED_ADJECTIVES, senses_of(RELATED_ADJECTIVES), None),
            "adv": (RELATED_ADVERBS, senses_of(RELATED_ADVERBS), None),
            "verb": (RELATED_VERBS, senses_of(RELATED_VERBS), None)})
        self.related = generator.RelatedWords(self.folder.name, ("noun", "verb", "adj", "adv"))

    def tearDown(self):
        self.folder.cleanup()

    def test_an_adjective_takes_its_own_parts_then_its_synonyms_never_a_heads_other_sense(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("tangible", "ADJ", [("実質", "NAno")]), ("extroverted", "ADJ", [("外向的", "NAna")]),
            ("unhelpful", "ADJ", [("役に立たない", "ADJ")]), ("equitable", "ADJ", [("公平", "NAna")]),
            ("flammable", "ADJ", [("可燃性", "NAna")]), ("forgivable", "ADJ", [("許せる", "VV")]),
            ("rosaceous", "ADJ", [("バラ科", "NAno")]), ("hatless", "ADJ", [("帽子のない", "ADJ")]),
            ("featherless", "ADJ", [("羽根のない", "ADJ")]), ("irrevokable", "ADJ", [("取り消せない", "VV")]),
            ("sealed", "ADJ", [("有印", "NAno")])])
        direct = {("tangible", "ADJ"), ("extroverted", "ADJ"), ("unhelpful", "ADJ"),
                  ("equitable", "ADJ"), ("flammable", "ADJ"), ("sealed", "ADJ")}
        # Made from their affixes; バラ科 was borrowed from another word.
        affixed = {("forgivable", "ADJ"), ("hatless", "ADJ"), ("featherless", "ADJ"),
                   ("irrevokable", "ADJ")}
        generator.related_adjective_readings(self.related, by_word, weight, gaps, {}, direct,
                                             direct | affixed, affixed)
        self.assertEqual(by_word["extravert"]["ADJ"], [("外向的", "NAna")])
        self.assertEqual(by_word["inequitable"]["ADJ"], [("公平でない", "ADJ")])
        # The affirmative of an antonym said as a negative.
        self.assertEqual(by_word["hatted"]["ADJ"], [("帽子のある", "VCr")])
        self.assertEqual(by_word["venial"]["ADJ"], [("許せる", "VV")])
        # A synonym's reading made from its parts, before any head's direct one.
        self.assertEqual(by_word["irrevocable"]["ADJ"], [("取り消せない", "VV")])
        # A head in -less says the same absence.
        self.assertEqual(by_word["fledgeless"]["ADJ"], [("羽根のない", "ADJ")])
        # Not a direct reading of a synonym's other sense, one borrowed, a
        # head's other reading, nor a negative prefix with no antonym to confirm it.
        for unread in ("palpable", "roseate", "unaccommodating", "inflammable"):
            self.assertNotIn(unread, by_word)

    def test_an_adverb_takes_its_adjective_its_verbs_manner_its_synonym_or_a_noun(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("stylistic", "ADJ", [("作風", "NAno"), ("スタイル", "NAno")]),
            ("sob", "VI01", [("泣きじゃくる", "VCr")]), ("skyward", "ADV", [("上へ", "ADV")])])
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        # A reading borrowed from another word lends nothing.
        by_word["professedly"]["ADV"] = [("専門的に", "ADV")]

        generator.related_adverb_readings(
            self.related, [edict_gloss("他処", "elsewhere"), edict_gloss("他所", "elsewhere"),
                           edict_gloss("３度", "thrice"),
                           edict_gloss("内回り", "indoors", common=False)],
            by_word, weight, gaps, direct, direct)
        # A katakana noun makes no adverb in 的に.
        self.assertEqual(by_word["stylistically"]["ADV"], [("作風的に", "ADV")])
        self.assertEqual(by_word["sobbingly"]["ADV"], [("泣きじゃくるように", "ADV")])
        self.assertEqual(by_word["skywards"]["ADV"], [("上へ", "ADV")])
        # Common entries only; a count says no number of times.
        self.assertEqual(by_word["elsewhere"]["ADV"], [("他処で", "ADV"), ("他所で", "ADV")])
        self.assertNotIn("thrice", by_word)
        self.assertNotIn("indoors", by_word)
        self.assertNotIn("avowedly", by_word)

    def test_a_noun_takes_its_containers_measure_its_adjectives_noun_or_a_gloss_head(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("room", "N", [("部屋", "N")]), ("leaky", "ADJ", [("漏れやすい", "ADJ")]),
            ("memorable", "ADJ", [("印象的", "NAna"), ("忘れがたい", "ADJ")])])
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        generator.derived_noun_readings(self.related, by_word, weight, gaps, direct, direct)
        self.assertEqual(by_word["roomful"]["N"], [("部屋一杯", "N")])
        self.assertEqual(by_word["leakiness"]["N"], [("漏れやすさ", "N")])
        # By its ending, from the translations that make a noun (not 印象的さ).
        self.assertEqual(by_word["memorability"]["N"], [("忘れがたさ", "N")])

        glosses = [edict_gloss("スズメ", "tree sparrow"),
                   edict_gloss("イエスズメ", "house sparrow"),
                   edict_gloss("ニュウナイスズメ", "russet sparrow")]
        generator.gloss_head_readings(glosses, {"noun": {"sparrow"}}, by_word, weight, gaps)
        self.assertEqual(by_word["sparrow"]["N"], [("スズメ", "N")])
        # One entry alone names a kind, not the class.
        generator.gloss_head_readings([edict_gloss("キンカチョウ", "zebra finch")],
                                      {"noun": {"finch"}}, by_word, weight, gaps)
        self.assertNotIn("finch", by_word)


    def test_a_phrasal_verbs_reading_goes_to_the_forms_of_its_unread_verb(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("zero", "N", [("ゼロ", "N")]), ("zero in", "VT01", [("焦点を絞る", "VCr")]),
            ("hot up", "VI01", [("熱する", "Vsu")]), ("fizzle out", "VI01", [("絶える", "VV")]),
            ("fill out", "VI01", [("書き込む", "VCr")]), ("fill", "VT01", [("満たす", "VV")])])
        direct = {(w, c) for w, readings in by_word.items() for c in readings}
        generator.phrasal_verb_forms(self.related, by_word, gaps, {"zero_in"}, direct)
        # Its own reading, else its synonym's of the synonym's first sense (not
        # fill out's of a form for eke); a short verb's forms double its consonant.
        self.assertEqual(gaps.set_aside_, {("zero", "VT01"): [("焦点を絞る", "VCr")],
                                           ("hot", "VI01"): [("熱する", "Vsu")],
                                           ("fizzle", "VI01"): [("絶える", "VV")],
                                           ("peter", "VI01"): [("絶える", "VV")]})
        self.assertEqual(by_word["zero"], {"N": [("ゼロ", "N")]})


class UnreadPhraseReadingsTest(unittest.TestCase):
    def test_a_phrase_takes_its_glosses_only_where_one_of_its_words_reads_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            write_wordnet(folder)
            by_word, weight, gaps = reading_maker(folder, [
                ("in", "PREP", [("中", "N")]), ("vice", "N", [("悪徳", "N")]),
                ("and", "CONJ", [("と", "CONJ")]), ("then", "ADV", [("それから", "ADV")])])

            generator.unread_phrase_readings(
                [edict_gloss("インビトロ", "in vitro", ["exp"]),
                 edict_gloss("逆もまた然り", "vice versa", ["exp"]),
                 edict_gloss("そして", "and then", ["exp"])],
                {"adv": {"in_vitro", "vice_versa", "and_then"}, "adj": set()},
                by_word, weight, gaps)
        self.assertEqual(by_word["in vitro"], {"ADV": [("インビトロ", "ADV")]})
        self.assertEqual(by_word["vice versa"], {"ADV": [("逆もまた然り", "ADV")]})
        # Its words read already: the phrase would win over them.
        self.assertNotIn("and then", by_word)


class ListedNameReadingsTest(unittest.TestCase):
    def test_given_names_and_places_keep_their_spelling_unless_a_word_or_read(self):
        with tempfile.TemporaryDirectory() as folder:
            write_wordnet(folder)
            with open(os.path.join(folder, "entities.given-male.sing"), "w") as names:
                names.write("William.m Ben.m Will.m Len.m\n")
            with open(os.path.join(folder, "entities.national.sing"), "w") as names:
                names.write("Angola.l AO.l  Antigua_and_Barbuda\n")
            lemmas = {"noun": {"ben", "lens"}, "verb": set(), "adj": set(), "adv": set()}
            self.assertEqual(generator.listed_names(folder, lemmas), ["Angola", "Will", "William"])
            by_word = collections.defaultdict(dict)
            by_word["will"]["VT01"] = [("望む", "VCm")]
            weight, spelling = {}, {}
            gaps = generator.ReadingGaps(folder, by_word, set(), {"noun": [], "verb": [], "adj": []})
            generator.name_readings(generator.listed_names(folder, lemmas), by_word, weight, gaps,
                                    spelling)
        self.assertEqual(by_word["william"], {"N": [("=", "N")]})
        self.assertEqual(spelling, {"angola": "Angola", "william": "William"})
        self.assertEqual(by_word["will"], {"VT01": [("望む", "VCm")]})


class AdverbReadingsTest(unittest.TestCase):
    def test_an_unread_adverb_takes_its_adjectives_adverbial_forms_but_no_noun_with_no(self):
        by_word = collections.defaultdict(dict)
        by_word["joyless"]["ADJ"] = [("喜びのない", "ADJ")]
        by_word["unmusical"]["ADJ"] = [("非音楽的", "NAna"), ("スタイル", "NAno")]
        by_word["stylistic"]["ADJ"] = [("スタイル", "NAno")]
        by_word["mortal"]["ADJ"] = [("致命的", "NAna")]
        by_word["mortally"]["N"] = [("致命", "N")]
        adverbs = {"joylessly", "unmusically", "stylistically", "mortally"}
        weight = {}
        generator.adverb_readings(adverbs, by_word, by_word, weight, unread_only=True)
        self.assertEqual(by_word["joylessly"], {"ADV": [("喜びなく", "ADV")]})
        self.assertEqual(by_word["unmusically"], {"ADV": [("非音楽的に", "ADV")]})
        self.assertNotIn("stylistically", by_word)
        # A word that reads already keeps its own reading.
        self.assertEqual(by_word["mortally"], {"N": [("致命", "N")]})
        # Without unread_only, an adverb lacking only its adverb reading takes one.
        generator.adverb_readings(adverbs, by_word, by_word, weight)
        self.assertEqual(by_word["mortally"]["ADV"], [("致命的に", "ADV")])


class NameTwinsTest(unittest.TestCase):
    """A name WordNet also writes as a common word in lower case (Ewe: ewe)."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        nouns = {"00000901": (["ewe"], []), "00000902": (["Ewe"], []),
                 "00000903": (["Atlanta"], []), "00000904": (["Dickens"], []),
                 "00000905": (["dickens"], []), "00000906": (["Congress"], [])}
        adjectives = {"00000911": (["Dickensian"], [("\\", "00000904", "n", "0101")]),
                      "00000912": (["congressional"], [("\\", "00000906", "n", "0101")])}
        verbs = {"00000921": (["trill"], [])}
        write_wordnet(self.folder.name, {
            "noun": (nouns, senses_of(nouns), None),
            "adj": (adjectives, senses_of(adjectives), None),
            "verb": (verbs, senses_of(verbs), None)})

    def tearDown(self):
        self.folder.cleanup()

    def test_a_names_twin_is_a_lower_case_word_or_its_form(self):
        words = generator.lower_case_words(self.folder.name, {"noun": [("ewes", "ewe")],
                                                              "verb": [], "adj": []})
        for word in ("ewe", "ewes", "dickens", "trill", "trilled", "trilling"):
            self.assertIn(word, words)
        self.assertNotIn("atlanta", words)

    def test_a_twin_name_lends_its_adjective_nothing(self):
        by_word, weight, gaps = reading_maker(self.folder.name, [
            ("dickens", "N", [("絶叫", "N")]), ("congress", "N", [("議会", "N")])])
        generator.pertainym_readings(self.folder.name, by_word, weight, gaps, {"Dickens"})
        self.assertNotIn("dickensian", by_word)
        self.assertEqual(by_word["congressional"]["ADJ"], [("議会", "NAno")])


class PhrasePatternColumnTest(unittest.TestCase):
    def test_a_pattern_column_stays_with_its_translations_when_the_reading_merges(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("punctuation-classes.txt", "function-words.txt",
                         "multiword-expressions.txt", "sentence-end-words.txt",
                         "program-names.txt"):
                open(os.path.join(folder, name), "w", encoding="utf-8").close()
            with open(os.path.join(folder, "multiword-expressions.txt"), "w",
                      encoding="utf-8") as table:
                table.write("log out\tVI01\tVsu\tログアウトする\tpattern=(of:#<から>)\n"
                            "look up\tVT03\tVV\t調べる\t28\tpattern=(NP:=NP-wo)\n")
            closed = generator.read_closed_classes(folder)
        self.assertEqual(closed["log out"],
                         [("VI01", "Vsu", ["ログアウトする"], None, "(of:#<から>)")])
        self.assertEqual(closed["look up"],
                         [("VT03", "VV", ["調べる"], "28", "(NP:=NP-wo)")])
        by_word = {"log out": {"VI01": [("落ちる", "VV")]}}
        weight = collections.Counter()
        patterns = {}
        generator.merge_multiword_readings(closed, by_word, weight, patterns)
        self.assertEqual(by_word["log out"]["VI01"], [("ログアウトする", "Vsu"), ("落ちる", "VV")])
        self.assertEqual(patterns, {("log out", "VI01", "ログアウトする", "Vsu"): "(of:#<から>)"})
        # A reading with flags stays the table's own, its pattern with it.
        self.assertEqual(closed["look up"][0][4], "(NP:=NP-wo)")


class HeadwordSpellingsTest(unittest.TestCase):
    def test_a_programs_name_is_an_entry_beside_the_common_word_it_spells(self):
        by_word = {"windows": {"N": [("ウィンドウ", "N")]}, "python": {"N": [("=", "N")]}}
        spellings = generator.headword_spellings
        self.assertEqual(spellings("windows", ["Windows"], {}, by_word), ["Windows", "windows"])
        # A word no lexicon reading has, or one it spells as the name, has one entry.
        self.assertEqual(spellings("inkscape", ["Inkscape"], {}, by_word), ["Inkscape"])
        self.assertEqual(spellings("python", ["Python"], {"python": "Python"}, by_word),
                         ["Python"])
        # Acronyms and abbreviations of the other tables replace the lexicon's spelling.
        self.assertEqual(spellings("pdf", ["PDF"], {}, {"pdf": {"N": []}}), ["PDF"])
        self.assertEqual(spellings("windows", None, {}, by_word), ["windows"])


class RegularFormsTest(unittest.TestCase):
    def test_endings_follow_english_spelling(self):
        cases = [
            # A short verb doubles its consonant, not after two vowels nor w, x, y.
            ("bog", "verb", ["bogs", "bogged", "bogging"]),
            ("star", "verb", ["stars", "starred", "starring"]),
            ("spat", "verb", ["spats", "spatted", "spatting"]),
            ("quiz", "verb", ["quizzes", "quizzed", "quizzing"]),
            ("unplug", "verb", ["unplugs", "unplugged", "unplugging"]),
            ("out", "verb", ["outs", "outed", "outing"]),
            ("sew", "verb", ["sews", "sewed", "sewing"]),
            ("fix", "verb", ["fixes", "fixed", "fixing"]),
            ("stay", "verb", ["stays", "stayed", "staying"]),
            ("cypher", "verb", ["cyphers", "cyphered", "cyphering"]),
            ("yip", "verb", ["yips", "yipped", "yipping"]),
            ("visit", "verb", ["visits", "visited", "visiting"]),
            ("cry", "verb", ["cries", "cried", "crying"]),
            ("base", "verb", ["bases", "based", "basing"]),
            ("tie", "verb", ["ties", "tied", "tying"]),
            # A verb in -ge keeps its e where dropping it would spell another
            # verb's -ing (singe: singing is sing's); other e verbs drop it.
            ("singe", "verb", ["singes", "singed", "singeing"]),
            ("sing", "verb", ["sings", "singed", "singing"]),
            ("change", "verb", ["changes", "changed", "changing"]),
            ("route", "verb", ["routes", "routed", "routing"]),
            # Comparison: a short adjective or the un- of one; not a longer one
            # (WordNet lists the doubling ones: hotter).
            ("kind", "adj", ["kinder", "kindest"]),
            ("unkind", "adj", ["unkinder", "unkindest"]),
            ("unctuous", "adj", []),
            ("happy", "adj", ["happier", "happiest"]),
            ("wide", "adj", ["wider", "widest"]),
            ("honest", "adj", []),
            ("untidy", "adj", ["untidier", "untidiest"]),
            # A compound takes its head's plural.
            ("schoolchild", "noun", ["schoolchildren"]),
            ("fireman", "noun", ["firemen"]),
            # A noun that only ends as a head does is no compound of it.
            ("human", "noun", ["humans"]),
            ("talisman", "noun", ["talismans"]),
            ("quiz", "noun", ["quizzes"]),
            ("titmouse", "noun", ["titmice"]),
            ("crowfoot", "noun", ["crowfeet", "crowfoots"]),
            ("box", "noun", ["boxes"]),
            ("bog", "noun", ["bogs"]),
            ("bog down", "verb", []),
            # A verb with hyphens inflects its last part; a noun with one is
            # made plural at lookup.
            ("double-click", "verb", ["double-clicks", "double-clicked", "double-clicking"]),
            ("fine-tune", "verb", ["fine-tunes", "fine-tuned", "fine-tuning"]),
            ("drop-down", "noun", []),
            ("x-", "verb", []),
        ]
        for word, pos, forms in cases:
            with self.subTest(word=word, pos=pos):
                self.assertEqual([form for form, _ in generator.regular_forms(
                    word, pos, {"kind", "tidy"}, {"sing", "rout"})], forms)


class AuthoredVerbFormsTest(unittest.TestCase):
    def test_a_verbs_form_or_a_possessive_is_no_plural_but_a_pronoun_or_preposition_may_be(self):
        data = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "ej")
        closed = generator.read_closed_classes(data)
        verb_forms = generator.authored_verb_forms(closed)
        for word in ("has", "was", "does", "its", "is"):
            with self.subTest(word=word):
                self.assertIn(word, verb_forms)
        for word in ("others", "towards", "us", "yes"):
            with self.subTest(word=word):
                self.assertNotIn(word, verb_forms)


class PreferredFormsTest(unittest.TestCase):
    LEMMAS = {"noun": {"space", "axis", "datum", "data", "setting", "child"},
              "verb": {"space", "set", "select"}, "adj": set(), "adv": set()}
    EXCEPTIONS = {"noun": [("axes", "axis"), ("data", "datum"), ("children", "child")],
                  "verb": [("set", "set")]}

    def test_a_form_is_inflected_where_wordnet_has_its_base_and_not_the_form(self):
        cases = [("spaces", "noun", True), ("settings", "noun", True), ("axes", "noun", True),
                 ("children", "noun", True), ("selected", "verb", True),
                 ("spacing", "verb", True),
                 # A lemma of its own, though a listed plural too.
                 ("data", "noun", False), ("space", "noun", False),
                 # No base: a word WordNet lacks, or a form of another part of speech.
                 ("usernames", "noun", False), ("selects", "noun", False)]
        for word, pos, inflected in cases:
            with self.subTest(word=word):
                self.assertEqual(generator.inflected_form(word, pos, self.LEMMAS,
                                                          self.EXCEPTIONS), inflected)

    def test_a_preferred_row_goes_first_on_its_forms_reading_only(self):
        by_word = {"space": {"N": [("間隔", "N"), ("空白", "N"), ("宇宙", "N")],
                             "VT01": [("空ける", "VV")]},
                   "ax": {"N": [("斧", "N")]}, "axe": {"N": [("まさかり", "N")]}}
        forms = {"spaces": [("VT01", "space", "third"), ("N", "space", "plural")],
                 "spaced": [("VT01", "space", "past")],
                 "axes": [("N", "ax", "plural"), ("N", "axe", "plural")]}
        # No form of a read base: "settings" keeps a headword of its own.
        preferred = {("spaces", "N"): [("空白", "N")], ("axes", "N"): [("軸", "N")],
                     ("settings", "N"): [("設定", "N")]}
        made = generator.preferred_form_translations(preferred, forms, by_word)
        self.assertEqual(made, {("spaces", "N"): [("空白", "N"), ("間隔", "N"), ("宇宙", "N")],
                                ("axes", "N"): [("軸", "N"), ("斧", "N")]})
        # The base keeps its order.
        self.assertEqual(by_word["space"]["N"][0], ("間隔", "N"))


class AuthoredVerbWeightsTest(unittest.TestCase):
    def test_a_verb_line_makes_a_command_unless_marked_a_thing(self):
        rows = [["save", "VT01", "Vsu", "保存する"], ["file", "N", "N", "ファイル"],
                ["search", "N", "N", "検索"], ["search", "VT01", "Vsu", "検索する"],
                ["offset", "N", "N", "オフセット"],
                ["offset", "VT01", "Vsu", "オフセットする", "thing"],
                ["border", "N", "N", "境界線"], ["border", "VI01", "Vsu", "隣接する", "thing"],
                ["sync", "N", "N", "同期", "lighter"]]
        commands, things = generator.authored_verb_weights(rows)
        both = lambda word: {(word, "VT01"), (word, "VI01")}
        self.assertEqual(commands, both("save") | both("search"))
        # A lighter noun leaves the verb of sync its weight.
        self.assertEqual(things, both("file") | both("offset") | both("border"))

    def test_a_compound_noun_opening_with_a_function_word_weighs_more(self):
        rows = [["last name", "N", "N", "姓"], ["last", "N", "N", "最終"],
                ["file name", "N", "N", "ファイル名"], ["first aid", "VT01", "VT01", "x"]]
        self.assertEqual(generator.function_word_compounds(rows, {"last": [], "first": []}),
                         {("last name", "N")})

    def test_a_line_marked_lighter_weighs_its_reading_only_less(self):
        rows = [["as", "N", "N", "=", "lighter"], ["as", "PREP", "PostP", "として"],
                ["offset", "VT01", "Vsu", "オフセットする", "thing"], ["file", "N", "N", "ファイル"]]
        self.assertEqual(generator.authored_lighter_readings(rows), {("as", "N")})


class DoubledFormsTest(unittest.TestCase):
    def test_a_compound_doubles_as_its_last_word_where_wordnet_has_it_as_two(self):
        lemmas = {"verb": {"teargas", "gas", "dogsled", "sled", "profit", "fit", "chitchat",
                           "chat"},
                  "noun": {"tear_gas", "dog-sled", "pro", "chit-chat"}, "adj": set(), "adv": set()}
        exceptions = {"verb": [("chitchatted", "chitchat"), ("chitchatting", "chitchat")]}
        # Not profit (no "pro fit"), nor a verb the lists give forms already.
        self.assertEqual(generator.compound_doublings(lemmas, exceptions),
                         [("dogsledded", "dogsled"), ("dogsledding", "dogsled"),
                          ("teargassed", "teargas"), ("teargassing", "teargas")])

    def test_a_british_doubling_leaves_the_regular_spelling_in_use(self):
        cases = [("biassed", "bias", "biased", True), ("benefitted", "benefit", "benefited", True),
                 ("quitted", "quit", "quited", False), ("dialled", "dial", "dialed", False),
                 ("committed", "commit", "commited", False)]
        in_use = {"biased", "benefited", "quited", "dialed"}
        for form, base, regular, doubled in cases:
            with self.subTest(form=form):
                self.assertEqual(generator.doubled_spelling(form, base, regular, in_use), doubled)


class SupplementaryReadingsTest(unittest.TestCase):
    def test_an_authored_reading_goes_only_where_its_word_reads_nothing_of_its_symbol(self):
        by_word = collections.defaultdict(dict)
        by_word["mine"]["N"] = [("鉱山", "N")]
        by_word["bliss"]["N"] = [("喜び", "N")]
        weight, spelling = {("mine", "N"): 5, ("bliss", "N"): 3}, {}
        rows = [["aground", "ADV", "ADV", "座礁して"],
                ["mine", "VT01", "Vsu", "採掘する"],
                ["mine", "N", "N", "地雷"],
                ["bliss", "N", "N", "至福"],
                ["astray", "ADV", "ADV", "迷って"],
                ["astray", "ADV", "ADV", "道に迷って"],
                ["Lakers", "N", "N", "レイカーズ"], ["Bliss", "N", "N", "ブリス"],
                ["New Englander", "N", "N", "ニューイングランド人"]]
        generator.supplementary_readings(rows, by_word, weight, spelling)
        self.assertEqual(by_word["aground"], {"ADV": [("座礁して", "ADV")]})
        self.assertEqual(by_word["astray"], {"ADV": [("迷って", "ADV"), ("道に迷って", "ADV")]})
        # A name's line reads its word, spelled with the capital.
        self.assertEqual(by_word["lakers"], {"N": [("レイカーズ", "N")]})
        # A phrase's line reads the phrase whole, spelled as written.
        self.assertEqual(by_word["new englander"], {"N": [("ニューイングランド人", "N")]})
        # A read symbol keeps its readings and weight; an unread one is added.
        self.assertEqual(by_word["mine"], {"N": [("鉱山", "N")], "VT01": [("採掘する", "Vsu")]})
        self.assertEqual(by_word["bliss"], {"N": [("喜び", "N")]})
        self.assertEqual(weight, {("mine", "N"): 5, ("bliss", "N"): 3, ("aground", "ADV"): 0,
                                  ("mine", "VT01"): 0, ("astray", "ADV"): 0, ("lakers", "N"): 0,
                                  ("new englander", "N"): 0})
        self.assertEqual(spelling, {"aground": "aground", "mine": "mine", "astray": "astray",
                                    "lakers": "Lakers", "new englander": "New Englander"})

    def test_a_verbs_line_for_its_form_reads_only_the_verbs_forms(self):
        by_word = collections.defaultdict(dict)
        by_word["out"]["PREP"] = [("の外へ", "PostP")]
        gaps = types.SimpleNamespace(listed_verb_forms_={"spat": ["spatted", "spatting"]},
                                     set_aside_={})
        rows = [["outed", "VT01", "Vsu", "暴露する"], ["spatting", "VI01", "Vsu", "口論する"],
                ["based", "VT01", "VV", "基づかせる"], ["kipper", "VT01", "Vsu", "薫製にする"],
                ["cried", "VI01", "Vu", "叫ぶ"]]
        generator.supplementary_readings(rows, by_word, {}, {},
                                         {"out", "spat", "base", "kipper", "cry"}, gaps)
        self.assertEqual(gaps.set_aside_, {("out", "VT01"): [("暴露する", "Vsu")],
                                           ("spat", "VI01"): [("口論する", "Vsu")],
                                           ("base", "VT01"): [("基づかせる", "VV")],
                                           ("cry", "VI01"): [("叫ぶ", "Vu")]})
        # The verb of its own takes its line; the verbs of the forms keep theirs.
        self.assertEqual(by_word["kipper"], {"VT01": [("薫製にする", "Vsu")]})
        self.assertEqual(set(by_word), {"out", "kipper"})

    def test_a_forms_line_makes_a_verb_of_a_word_and_lists_a_doubled_spelling(self):
        by_word = collections.defaultdict(dict)
        gaps = types.SimpleNamespace(listed_verb_forms_=collections.defaultdict(list),
                                     set_aside_={}, exceptions_={"verb": []})
        rows = [["maxed", "VI01", "Vsu", "上限に達する"], ["fagotted", "VT01", "VCr", "飾る"],
                ["harshing", "VI01", "VCr", "つらく当たる"], ["zapped", "VT01", "Vsu", "消す"]]
        # max and harsh are words of other parts of speech; zap is none.
        generator.supplementary_readings(rows, by_word, {}, {}, {"fagot"}, gaps,
                                         {"max", "harsh"})
        self.assertEqual(gaps.set_aside_, {("max", "VI01"): [("上限に達する", "Vsu")],
                                           ("fagot", "VT01"): [("飾る", "VCr")],
                                           ("harsh", "VI01"): [("つらく当たる", "VCr")]})
        self.assertEqual(gaps.exceptions_, {"verb": [("fagotted", "fagot")]})
        self.assertEqual(gaps.listed_verb_forms_, {"fagot": ["fagotted"]})
        self.assertEqual(set(by_word), {"zapped"})

    def test_a_lower_case_line_replaces_a_capitalised_names_reading(self):
        by_word = collections.defaultdict(dict)
        by_word["novocain"]["N"] = [("=", "N")]
        by_word["atlanta"]["N"] = [("=", "N")]
        spelling = {"novocain": "Novocain", "atlanta": "Atlanta"}
        rows = [["novocain", "N", "N", "ノボカイン"], ["novocain", "N", "N", "プロカイン"],
                ["Atlanta", "N", "N", "アトランタ"]]
        generator.supplementary_readings(rows, by_word, {}, spelling)
        self.assertEqual(by_word["novocain"], {"N": [("ノボカイン", "N"), ("プロカイン", "N")]})
        self.assertEqual(by_word["atlanta"], {"N": [("=", "N")]})
        self.assertEqual(spelling, {"novocain": "novocain", "atlanta": "Atlanta"})


class ParticleVerbFormsTest(unittest.TestCase):
    """The third-person and past forms of an authored verb and its particle."""

    def setUp(self):
        self.forms = collections.defaultdict(list, {
            "carried": [("VT01", "carry", "past")], "carries": [("VT01", "carry", "third")],
            "carrying": [("VT01", "carry", "gerund")], "logged": [("VI01", "log", "past")],
            "turns": [("VT01", "turn", "third")], "was": [("VI01", "be", "irregular past")],
            "takes": [("VT01", "take", "third")], "made": [("VT01", "make", "irregular past")]})

    def test_forms_refer_to_a_lexicon_reading_and_repeat_an_authored_one(self):
        by_word = {"carry out": {"VT01": [("実行する", "Vsu")]}, "be full": {"VI01": []}}
        closed = {"log out": [("VI01", "Vsu", ["ログアウトする"], None, None)],
                  "take place": [("VI01", "VV", ["行われる"], None, None)],
                  "make sure": [("VT01", "Vsu", ["確認する"], None, None)]}
        kinds = generator.particle_verb_forms(
            self.forms, by_word, closed,
            {("carry out", "VT01"), ("log out", "VI01"), ("take place", "VI01"),
             ("make sure", "VT01")})
        self.assertEqual(self.forms["carried out"], [("VT01", "carry out", "past")])
        self.assertEqual(self.forms["carries out"], [("VT01", "carry out", "third")])
        # The -ing form stays the verb's and the particle's; a lexicon phrase the
        # tables do not give ("be full") inflects as before.
        self.assertNotIn("carrying out", self.forms)
        self.assertNotIn("was full", self.forms)
        self.assertEqual(closed["logged out"], closed["log out"])
        # Any authored two-word verb, not only one with a particle.
        self.assertEqual(closed["takes place"], closed["take place"])
        self.assertEqual(closed["made sure"], closed["make sure"])
        self.assertEqual(kinds, {("logged out", "VI01"): "past",
                                 ("takes place", "VI01"): "third",
                                 ("made sure", "VT01"): "irregular past"})

    def test_a_particle_reading_of_the_tables_is_left_alone(self):
        by_word = {"turn off": {"VT01": [("止める", "VV")]}}
        closed = {"turn off": [("VT03", "Vsu", ["オフにする"], None, None)]}
        generator.particle_verb_forms(self.forms, by_word, closed,
                                      {("turn off", "VT03"), ("turn off", "VT01")})
        self.assertNotIn("turns off", self.forms)
        self.assertNotIn("turns off", closed)


class PreferredPatternsTest(unittest.TestCase):
    def test_a_pattern_column_goes_to_its_translation_and_leaves_the_marks_as_they_were(self):
        rows, patterns = generator.authored_rows_and_patterns([
            ["night", "N", "N", "夜間", "pattern=(at:#<に>)"],
            ["offset", "VT01", "Vsu", "オフセットする", "thing"],
            ["menu", "N", "N", "メニュー", "lighter", "pattern=(in:#<に>)"],
            ["file", "N", "N", "ファイル"]])
        self.assertEqual(rows, [["night", "N", "N", "夜間"],
                                ["offset", "VT01", "Vsu", "オフセットする", "thing"],
                                ["menu", "N", "N", "メニュー", "lighter"],
                                ["file", "N", "N", "ファイル"]])
        self.assertEqual(patterns, {("night", "N", "夜間", "N"): "(at:#<に>)",
                                    ("menu", "N", "メニュー", "N"): "(in:#<に>)"})
        # The marks read as before: a lighter reading stays lighter.
        self.assertEqual(generator.authored_lighter_readings(rows), {("menu", "N")})


if __name__ == "__main__":
    unittest.main()
