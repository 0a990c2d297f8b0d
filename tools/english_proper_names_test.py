#!/usr/bin/python3
"""Tests of the default dictionary's readings of names, peoples and dotted
abbreviations, over a small ENAMDICT and WordNet in their own file formats."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import english_proper_names as names  # noqa: E402

ENAMDICT = """\
　？？？ /ENAMDICT - fixture/
ウイリアム /(u) William/
ウィリアム /(u) Wiliam/William/
ウィリアム・ブレイク /(h) William Blake/
ペーター /(u) Peter/
ピーター /(m) Peter/Petre/
田中 [たなか] /(s) Tanaka/
マイクロソフト /(c) Microsoft/
ＩＢＭ [アイビーエム] /(c) IBM/
ＩＳＯ [アイエスオー] /(o) International Organization for Standardization/
フー /(s) Fu/
ホープ /(p) Hope (Canada)/
アリア /(f) Alia/
ウィリアムズ /(s) Williams/
キューバ /(p) Cuba/
デンマーク /(p) Denmark/
スカンジナビア /(p) Scandinavia/
メイン /(p) Maine/
アンナン /(p) Vietnam/Viet Nam/Annam/
ベトナム /(p) Viet Nam/
ハンプティダンプティ /(h) Humpty Dumpty/
ダイヤモンドヘッド駅 /(st) Diamond/
"""
# WordNet's noun synsets: offset, lexicographer file, words, gloss.
NOUNS = [("09698901", "18", ["Cuban"], "a native or inhabitant of Cuba"),
         ("09750046", "18", ["Sri_Lankan"], "a native or inhabitant of Sri Lanka"),
         ("09700001", "18", ["Danish"], "a native or inhabitant of Denmark"),
         ("09700002", "18", ["Northman"], "a native or inhabitant of Scandinavia"),
         ("09700003", "18", ["Mainer"], "a native or inhabitant of Maine"),
         ("10807317", "18", ["Peter_Abelard"], "French theologian"),
         ("08355791", "14", ["United_States_government", "U.S."], "the executive"),
         ("09044862", "15", ["United_States", "America", "US", "U.S."], "North American republic"),
         ("08294696", "14", ["United_Nations", "UN"], "an organization of independent states"),
         ("04018155", "06", ["public_address_system", "P.A.", "PA"], "amplification"),
         ("06703834", "10", ["Doctor_of_Arts", "D.A."], "a doctor's degree")]
# Adverb and adjective synsets with dotted abbreviations.
MODIFIERS = {"adv": [("00002142", "02", ["BC", "B.C.", "before_Christ"], "before Christ"),
                     ("00253938", "02", ["C.O.D.", "COD", "cash_on_delivery"], "on delivery")],
             "adj": [("00096913", "00", ["d.o.a."], "dead on arrival")]}


def entries_by_headword(lines):
    """entry lines -> {headword: [the lines after it]}"""
    found, current = {}, None
    for line in lines:
        kind, _, rest = line.rstrip("\n").partition("\t")
        if kind == "entry":
            current = found.setdefault(rest, [])
        else:
            current.append(line.rstrip("\n"))
    return found


class ProperNameEntriesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.enamdict = os.path.join(self.folder.name, "enamdict")
        with open(self.enamdict, "w", encoding="euc-jp") as out:
            out.write(ENAMDICT)
        for pos, synsets in [("noun", NOUNS)] + list(MODIFIERS.items()):
            with open(os.path.join(self.folder.name, "data." + pos), "w",
                      encoding="latin-1") as out:
                out.write("  1 This software and database is being provided\n")
                for offset, lexicographer_file, words, gloss in synsets:
                    out.write("%s %s %s %02x %s 000 | %s  \n" % (
                        offset, lexicographer_file, pos[0], len(words),
                        " ".join(w + " 0" for w in words), gloss))
        # Readings made before: common words, a name kept as written, the
        # adjective of a people, the noun of the letters "us".
        self.by_word = {"hope": {"N": [("希望", "N")]}, "alias": {"N": [("別名", "N")]},
                        "williams": {"N": [("=", "N")]}, "cd-rom": {"N": [("ＣＤＲＯＭ", "N")]}, "cuban": {"ADJ": [("キューバ", "NAno")]},
                        "sri lanka": {"N": [("スリランカ", "N")]},
                        "united states government": {"N": [("米国政府", "N")]},
                        "america": {"N": [("アメリカ", "N")]},
                        "united nations": {"N": [("国際連合", "N")]},
                        "public address system": {"N": [("ＰＡ", "N")]},
                        "pa": {"N": [("父さん", "N")]},
                        "e.": {"N": [("東", "N")]}, "bc": {"ADV": [("紀元前", "ADV")]},
                        "cod": {"N": [("代金引換", "N")]}}
        self.edict = [("ＳＱＬ", "エスキューエル", ["n"], "Structured Query Language"),
                      ("ＣＤＲＯＭ", "シーディーロム", ["n"], "CD-ROM"),
                      ("ドイツ人", "ドイツじん", ["n"], "German person"),
                      ("ドイツ語", "ドイツご", ["n"], "German")]

    def tearDown(self):
        self.folder.cleanup()

    def made(self):
        return entries_by_headword(names.entries(
            self.enamdict, self.folder.name, self.edict, self.by_word,
            set(self.by_word)))

    def test_names_take_their_commonest_katakana(self):
        made = self.made()
        # ウィリアム is given by two entries, its full name among them; ピーター
        # ties ペーター but is a male name, not an unclassified one.
        # Blake is known from the full name alone.
        for headword, katakana, semantic_class in (("William", "ウィリアム", "human"),
                                                   ("Peter", "ピーター", "human"),
                                                   ("Blake", "ブレイク", "human"),
                                                   ("Cuba", "キューバ", "place")):
            self.assertEqual(made[headword], [
                "pos\tN\tscore=-455\tattrs=" + names.PROPER_NOUN_ATTRIBUTES,
                "tr\t%s\tclass=N\tslots=3/%s//;0//;0//" % (katakana, semantic_class)],
                headword)

    def test_names_of_several_words_read_as_one(self):
        made = self.made()
        # Annam gives Viet Nam only after its first name.
        self.assertEqual(made["Viet Nam"][1], "tr\tベトナム\tclass=N\tslots=3/place//;0//;0//")
        self.assertEqual(made["Humpty Dumpty"][1],
                         "tr\tハンプティダンプティ\tclass=N\tslots=3/human//;0//;0//")
        self.assertEqual(made["Vietnam"][1], "tr\tアンナン\tclass=N\tslots=3/place//;0//;0//")

    def test_makers_and_acronyms_keep_their_spelling(self):
        made = self.made()
        self.assertEqual(made["Microsoft"][1], "tr\tzxqUSE_SURFACE_FORM\tclass=N\tcode=1"
                         "\tslots=3/organization//;0//;0//")
        # ENAMDICT's and EDICT's headwords in full-width capitals.
        for headword in ("IBM", "ISO", "SQL"):
            self.assertEqual(made[headword][1], "tr\tzxqUSE_SURFACE_FORM\tclass=N\tcode=1")

    def test_words_that_read_or_would_clash_get_no_name(self):
        made = self.made()
        # Hope reads as a word; Alia's plural would read "alias"; Fu is too
        # short; Tanaka is a Japanese name given in romaji; a station is no name;
        # CD-ROM reads as CDROM too.
        for headword in ("Hope", "Alia", "Fu", "Tanaka", "Diamond", "Williams", "CDROM"):
            self.assertNotIn(headword, made)
        # A name kept as written is no common word: William is not its singular.
        self.assertIn("William", made)

    def test_peoples_read_as_their_country_with_people(self):
        made = self.made()
        self.assertEqual(made["germans"], [
            "pos\tN\tscore=-455\tattrs=" + names.PLURAL_NOUN_ATTRIBUTES,
            "tr\tドイツ人\tclass=N\tslots=3/human//;0//;0//"])
        self.assertEqual(made["cubans"][1], "tr\tキューバ人\tclass=N\tslots=3/human//;0//;0//")
        self.assertEqual(made["sri lankans"][1],
                         "tr\tスリランカ人\tclass=N\tslots=3/human//;0//;0//")
        # An unread singular is the adjective; a read one keeps its readings.
        self.assertEqual(made["sri lankan"], [
            "pos\tADJ\tscore=-455\tattrs=" + names.ADJECTIVE_ATTRIBUTES,
            "tr\tスリランカ\tclass=NAno"])
        self.assertNotIn("cuban", made)
        # Plurals as English spells them; a person's noun stays a noun.
        self.assertNotIn("danishs", made)
        self.assertIn("northmen", made)
        self.assertEqual(made["mainer"], [
            "pos\tN\tscore=-455\tattrs=" + names.NOUN_ATTRIBUTES,
            "tr\tメイン人\tclass=N\tslots=3/human//;0//;0//"])

    def test_dotted_abbreviations_read_as_their_synsets_names(self):
        made = self.made()
        # The country's synset has more names than the government's; the
        # period ends no sentence.
        self.assertEqual(made["U.S."], [
            "pos\tN\tscore=-455\tflags=28\tattrs=" + names.NOUN_ATTRIBUTES,
            "tr\tアメリカ\tclass=N"])
        # The dotted spelling of a noun in capitals; never the reading of the
        # letters as a word (pa: 父さん), and none that is the letters in full
        # width or none at all.
        self.assertEqual(made["U.N."][1], "tr\t国際連合\tclass=N")
        for dotted in ("P.A.", "D.A."):
            self.assertEqual(made[dotted][1], "tr\tzxqUSE_SURFACE_FORM\tclass=N\tcode=1")

    def test_dotted_adverbs_and_adjectives_read_as_their_synsets_words_of_their_kind(self):
        made = self.made()
        self.assertEqual(made["B.C."], [
            "pos\tADV\tscore=-455\tflags=28\tattrs=" + names.MODIFIER_ATTRIBUTES["ADV"],
            "tr\t紀元前\tclass=ADV"])
        # A noun's reading of its letters is no adverb's; none kept as written.
        self.assertEqual(made["C.O.D."][1], "tr\tzxqUSE_SURFACE_FORM\tclass=ADV\tcode=1")
        self.assertEqual(made["d.o.a."], [
            "pos\tADJ\tscore=-455\tflags=28\tattrs=" + names.ADJECTIVE_ATTRIBUTES,
            "tr\tzxqUSE_SURFACE_FORM\tclass=NAno\tcode=1"])

    def test_initials_keep_their_letter(self):
        made = self.made()
        for initials in ("J.", "O.J."):
            self.assertEqual(made[initials], [
                "pos\tN\tscore=-455\tflags=28\tattrs=" + names.PROPER_NOUN_ATTRIBUTES,
                "tr\tzxqUSE_SURFACE_FORM\tclass=N\tcode=1\tslots=3/human//;0//;0//"])
        # Not where an abbreviation reads (U.S.).
        self.assertEqual(len(made["U.S."]), 2)

    def test_nothing_read_is_written_again(self):
        made = self.made()
        self.assertFalse({h.lower() for h in made} & set(self.by_word))
        self.assertIn("F.", made)


if __name__ == "__main__":
    unittest.main()
