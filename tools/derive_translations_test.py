#!/usr/bin/python3
"""Tests of the choices derive_translations.py makes among a word's translations."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import derive_translations as derive  # noqa: E402


class SearchKeyTest(unittest.TestCase):
    def test_forms_of_a_translation_are_found_and_other_words_are_not(self):
        cases = [
            (("開く", "VCk"), "ファイルを開きます", True),
            (("開く", "VCk"), "開かない", True),
            (("開く", "VCk"), "開発", False),  # one kanji: only before its class's kana
            (("削除する", "Vsu"), "削除されました", True),
            (("色", "N"), "色を選択", True),
            (("色", "N"), "色調", False),  # one kanji noun: not inside a compound
        ]
        for translation, text, found in cases:
            with self.subTest(translation=translation, text=text):
                key = derive.search_key(*translation)
                self.assertEqual(bool(key.search(text)), found)

    def test_single_kana_gives_no_key(self):
        self.assertIsNone(derive.search_key("す", "N"))


class BorrowedTranslationsTest(unittest.TestCase):
    FOUND = {
        ("convert", "VT01"): {("変える", "VV"): (0,), ("転換する", "Vsu"): (1,)},
        ("convert", "VI01"): {("変じる", "VV"): (0,)},
        ("lock", "N"): {("錠", "N"): (0,), ("ロック", "N"): (1,), ("かぎ", "N"): (2,)},
    }

    def test_the_intransitive_reading_takes_the_transitive_suru_verbs(self):
        authored = {("convert", "VT01"): [("変換する", "Vsu"), ("変換", "N")]}
        self.assertEqual(derive.passive_translations("convert", "VI01", self.FOUND, authored),
                         [("変換する", "Vsu"), ("転換する", "Vsu")])
        self.assertEqual(derive.passive_translations("convert", "VT01", self.FOUND, authored), [])

    def test_verb_readings_take_the_nouns_that_take_suru(self):
        suru = {"ロック", "かぎ"}
        for category in ("VT01", "VI01"):
            self.assertEqual(derive.suru_translations("lock", category, self.FOUND, suru),
                             [("ロックする", "Vsu")])  # no hiragana-only one
        self.assertEqual(derive.suru_translations("lock", "N", self.FOUND, suru), [])


class NounAttributesTest(unittest.TestCase):
    def test_an_adjective_takes_its_nouns_of_two_characters_with_no(self):
        found = {("base", "N"): {("ベース", "N"): (0,), ("基", "N"): (1,), ("もと", "N"): (2,),
                                 ("基地", "N"): (3,)}}
        self.assertEqual(derive.noun_attributes("base", "ADJ", found),
                         [("ベース", "NAno"), ("基地", "NAno")])
        self.assertEqual(derive.noun_attributes("base", "N", found), [])


class ParticipleAttributesTest(unittest.TestCase):
    def test_a_past_form_takes_the_passive_of_its_verbs_suru_and_ichidan_translations(self):
        found = {("close", "VT01"): {("閉じる", "VV"): (0,), ("閉ざす", "VCs"): (1,)}}
        authored = {("modify", "VT01"): [("変更する", "Vsu")]}
        verbs_of = {"modified": {"modify"}, "closed": {"close"}, "closing": {"close"}}
        self.assertEqual(
            derive.participle_attributes("modified", "ADJ", found, authored, verbs_of),
            [(("変更された", "NAzero"), ("変更する", "Vsu"))])
        self.assertEqual(
            derive.participle_attributes("closed", "ADJ", found, authored, verbs_of),
            [(("閉じられた", "NAzero"), ("閉じる", "VV"))])  # no godan passive
        for word, category in (("closing", "ADJ"), ("closed", "VT01")):
            self.assertEqual(
                derive.participle_attributes(word, category, found, authored, verbs_of), [])


class VerbFormsTest(unittest.TestCase):
    def test_past_and_ing_forms_that_are_no_nouns(self):
        lemmas = {"verb": {"crop", "set", "lock"}, "noun": {"setting", "set", "lock"}}
        forms = derive.verb_forms(lemmas, {"verb": [("cropped", "crop"), ("crops", "crop")]})
        self.assertEqual(forms.get("cropped"), {"crop"})
        self.assertEqual(forms.get("locked"), {"lock"})
        self.assertEqual(forms.get("locking"), {"lock"})
        for form in ("setting", "crops", "locks"):  # a noun, third persons
            self.assertNotIn(form, forms)


if __name__ == "__main__":
    unittest.main()
