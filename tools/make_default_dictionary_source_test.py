#!/usr/bin/python3
"""Tests of the default dictionary generator's made readings, over a small
WordNet written in its own file format."""
import collections
import os
import sys
import tempfile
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


def write_wordnet(folder):
    with open(os.path.join(folder, "data.noun"), "w", encoding="latin-1") as data:
        data.write("  1 licence line\n")
        for offset, (words, pointers) in sorted(NOUN_SYNSETS.items()):
            fields = [offset, "04", "n", "%02x" % len(words)]
            for word in words:
                fields += [word, "0"]
            fields.append("%03d" % len(pointers))
            for symbol, target in pointers:
                fields += [symbol, target, "n", "0000"]
            data.write(" ".join(fields) + " | a gloss\n")
    with open(os.path.join(folder, "index.noun"), "w", encoding="latin-1") as index:
        index.write("  1 licence line\n")
        for lemma, offsets in sorted(NOUN_SENSES.items()):
            index.write("%s n %d 0 %d 0 %s\n" % (lemma, len(offsets), len(offsets),
                                                 " ".join(offsets)))
    for pos in ("verb", "adj", "adv"):
        open(os.path.join(folder, "index." + pos), "w").close()


class HypernymReadingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        write_wordnet(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def made(self, readings, direct):
        by_word = collections.defaultdict(dict)
        for word, category, translations in readings:
            by_word[word][category] = translations
        weight = {}
        gaps = generator.ReadingGaps(self.folder.name, by_word, set(),
                                     {"noun": [], "verb": [], "adj": []})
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


if __name__ == "__main__":
    unittest.main()
