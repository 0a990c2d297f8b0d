#!/usr/bin/python3
"""Tests of the words untranslated_words.py finds left in English, and the Japanese it gives them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import untranslated_words as untranslated  # noqa: E402


class KeptWordsTest(unittest.TestCase):
    def test_a_word_counts_only_where_the_reference_translates_it(self):
        cases = [
            # (English, reference, our translation, words kept)
            ("Enter the passphrase", "パスフレーズを入力", "passphrase を入力", {"passphrase"}),
            ("Open the PDF file", "PDF ファイルを開く", "PDF ファイルを開く", set()),
            # The reference keeps it too, in other letters: a name.
            ("About Inkscape", "INKSCAPE について", "Inkscape について", set()),
            # Two letters are a code, not a word.
            ("Set the ID", "ID の設定", "ID の設定", set()),
            # A word our output has that the English lacks is no kept word.
            ("Close", "閉じる", "Close window", {"close"}),
            ("Close", "閉じる", "window", set()),
        ]
        for english, reference, translation, kept in cases:
            with self.subTest(english=english, translation=translation):
                self.assertEqual(set(untranslated.kept_words(english, reference, translation)),
                                 kept)


class JapaneseStretchesTest(unittest.TestCase):
    def test_a_katakana_word_is_never_cut(self):
        grams = untranslated.ngrams("デフォルトの文字セット")
        self.assertIn("デフォルト", grams)
        self.assertIn("文字セット", grams)
        self.assertNotIn("フォルト", grams)  # starts inside デフォルト
        self.assertNotIn("文字セ", grams)  # ends inside セット
        self.assertNotIn("の文字", grams)  # starts with a particle

    def test_katakana_is_matched_by_its_sound(self):
        cases = [
            ("passphrase", "パスフレーズ", True),
            ("codec", "コーデック", True),
            ("timezone", "タイムゾーン", True),
            ("library", "ライブラリ", True),
            ("outbox", "パスフレーズ", False),
            ("codec", "キャッシュ", False),
        ]
        for english, katakana, alike in cases:
            with self.subTest(english=english, katakana=katakana):
                match = untranslated.sound_match(english, katakana)
                self.assertEqual(match >= untranslated.MIN_SOUND_MATCH, alike, match)


class ListingTest(unittest.TestCase):
    PAIRS = [
        ("Flush Outbox", "送信トレイのフラッシュ"),
        ("Open Outbox", "送信トレイを開く"),
        ("Outbox is empty", "送信トレイは空です"),
        ("Empty the trash", "ごみ箱を空にする"),
        ("Enter the passphrase", "パスフレーズを入力"),
        ("Wrong passphrase", "パスフレーズが違います"),
        ("About Inkscape", "Inkscape について"),
        ("Quit Inkscape", "Inkscape を終了"),
        ("Open the trash", "ごみ箱を開く"),
    ]
    TRANSLATIONS = ["Outbox のフラッシュ", "Outbox を開く", "Outbox は空です", "ごみ箱を空にする",
                    "passphrase を入力", "間違った passphrase", "Inkscape について",
                    "Inkscape を終了", "ごみ箱を開く"]

    def test_each_kept_word_has_its_lines_and_the_references_japanese(self):
        rows = untranslated.untranslated_words(self.PAIRS, self.TRANSLATIONS,
                                               names={"inkscape"}, min_lines=2)
        by_word = {row[0]: row for row in rows}
        self.assertEqual(list(by_word), ["outbox", "passphrase"])  # most lines first
        word, lines, spellings, katakana, aligned, is_name = by_word["outbox"]
        self.assertEqual((lines, spellings, is_name), (3, ["Outbox"], False))
        self.assertIsNone(katakana)  # 送信トレイ does not sound like it
        self.assertEqual(aligned[:2], ("送信トレイ", 3))
        self.assertEqual(by_word["passphrase"][3], ("パスフレーズ", 2))

    def test_program_names_are_marked(self):
        translations = list(self.TRANSLATIONS)
        pairs = list(self.PAIRS)
        pairs[6] = ("About Inkscape", "このプログラムについて")
        pairs[7] = ("Quit Inkscape", "このプログラムを終了")
        rows = untranslated.untranslated_words(pairs, translations, names={"inkscape"})
        self.assertTrue({row[0]: row for row in rows}["inkscape"][5])


class TranslatedNamesTest(unittest.TestCase):
    def test_names_the_references_keep_and_we_translate_are_listed(self):
        pairs = [("Allow Evolution to update", "Evolution による更新を許可"),
                 ("Close Evolution now", "今すぐ Evolution を終了"),
                 ("Evolution of formats", "形式の進化"),  # opens the line: not counted
                 ("Open the Address Book", "アドレス帳を開く"),
                 ("Use the Address Book", "アドレス帳を使う"),
                 ("Start Gramps now", "今すぐ Gramps を起動"),
                 ("Quit Gramps", "Gramps を終了")]
        translations = ["進化による更新を許可", "今すぐ進化を終了", "形式の進化",
                        "アドレス帳を開く", "アドレス帳を使う",
                        "今すぐ Gramps を起動", "Gramps を終了"]
        self.assertEqual(untranslated.translated_names(pairs, translations),
                         [("Evolution", 2, 2, 2)])


if __name__ == "__main__":
    unittest.main()
