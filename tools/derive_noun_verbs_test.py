#!/usr/bin/python3
"""Tests of the verbs derive_noun_verbs.py gives English action nouns."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import derive_noun_verbs as derive  # noqa: E402

# Synsets in WordNet's data-file layout: offset, file, part, word count (hex),
# words with their lexical ids, pointer count, pointers (symbol, offset, part,
# source and target word numbers in hex), gloss.
VERBS = [
    "00000001 00 v 01 encrypt 0 000 | convert into code",
    "00000002 00 v 01 describe 0 000 | give an account",
    "00000003 00 v 02 recognize 0 recognise 0 000 | perceive",
    "00000004 00 v 01 reflect 0 000 | throw back",
    "00000005 00 v 01 display 0 000 | show",
    "00000006 00 v 01 deduct 0 000 | take away",
    "00000007 00 v 01 pass 0 000 | go by",
]
NOUNS = [
    "00000101 00 n 01 encryption 0 001 + 00000001 v 0101 | the act of encrypting",
    # Two senses link to describe, one to another verb of the same stem.
    "00000102 00 n 01 description 0 002 + 00000002 v 0101 + 00000006 v 0101 | an account",
    "00000103 00 n 01 recognition 0 002 + 00000003 v 0101 + 00000003 v 0102 | perception",
    "00000104 00 n 01 reflection 0 000 | an image",
    "00000105 00 n 01 display 0 001 + 00000005 v 0101 | a show",
    "00000106 00 n 01 passion 0 000 | strong feeling",
    "00000107 00 n 01 deduction 0 001 + 00000006 v 0101 | a taking away",
    "00000108 00 n 01 insufficiency 0 002 + 00000201 a 0101 + 00000202 s 0101 | lack",
    "00000109 00 n 01 independence 0 001 + 00000203 a 0101 | freedom",
    "00000110 00 n 01 sharpness 0 001 + 00000204 a 0101 | keenness",
    "00000111 00 n 01 irregularity 0 001 + 00000205 a 0101 | unevenness",
    "00000112 00 n 01 safety 0 001 + 00000206 a 0101 | protection",
]
ADJECTIVES = [
    "00000201 00 a 01 insufficient 0 000 | not enough",
    "00000202 00 s 01 deficient 0 000 | lacking",
    "00000203 00 a 01 independent 0 000 | free",
    "00000204 00 a 01 sharp 0 000 | keen",
    "00000205 00 a 01 irregular(a) 0 000 | uneven",
    "00000206 00 a 01 protective 0 000 | guarding",
]


def index_lines(lines):
    """The index rows of the synsets' words (only the lemma is read)."""
    rows = set()
    for line in lines:
        fields = line.split()
        for word in fields[4:4 + 2 * int(fields[3], 16):2]:
            rows.add("%s %s 1 0 1 0 %s\n" % (word, fields[2], fields[0]))
    return sorted(rows)


class NounVerbsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for pos, lines in (("verb", VERBS), ("noun", NOUNS), ("adj", ADJECTIVES)):
            with open(os.path.join(self.folder, "data." + pos), "w", encoding="latin-1") as f:
                f.write("  header line of the licence\n")
                f.writelines(line + "  \n" for line in lines)
            with open(os.path.join(self.folder, "index." + pos), "w", encoding="latin-1") as f:
                f.write("  header line of the licence\n")
                f.writelines(index_lines(lines))

    def test_each_action_noun_takes_the_verb_it_derives_from(self):
        verbs = derive.noun_verbs(self.folder)
        cases = [
            ("encryption", "encrypt"),
            ("description", "describe"),  # the longer shared stem over deduct
            ("recognition", "recognize"),  # -ize before -ise
            ("reflection", "reflect"),  # no link: the stem before -ion
            ("deduction", "deduct"),
            ("display", None),  # a verb itself
            ("passion", None),  # no link, and no -ction or -ption stem
        ]
        for noun, verb in cases:
            with self.subTest(noun=noun):
                self.assertEqual(verbs.get(noun), verb)

    def test_a_state_noun_with_no_verb_takes_its_adjective(self):
        adjectives = derive.noun_adjectives(self.folder, derive.noun_verbs(self.folder))
        cases = [
            ("insufficiency", "insufficient"),  # the longer shared stem over deficient
            ("independence", "independent"),
            ("irregularity", "irregular"),  # its marker left out
            ("sharpness", None),  # -ness: the noun of a heading, not a state said with "be"
            ("safety", None),  # an adjective of another root
        ]
        for noun, adjective in cases:
            with self.subTest(noun=noun):
                self.assertEqual(adjectives.get(noun), adjective)

    def test_the_table_keeps_its_rows_and_gains_the_marked_ones(self):
        table = os.path.join(self.folder, "irregular-forms.txt")
        with open(table, "w", encoding="utf-8") as f:
            f.write("# comment\nabide\tabode\tabode\nencryption@\tcipher\n")
        sys.argv = ["derive_noun_verbs.py", self.folder, table]
        derive.main()
        with open(table, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[:3], ["# comment", "abide\tabode\tabode", "encryption@\tcipher"])
        self.assertIn("description@\tdescribe", lines)
        self.assertIn("insufficiency=\tinsufficient", lines)
        self.assertEqual(sum(line.startswith("encryption@") for line in lines), 1)


if __name__ == "__main__":
    unittest.main()
