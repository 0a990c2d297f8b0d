#!/usr/bin/python3
"""Tests of the rows derive_je_translations.py derives from aligned pairs."""
import json
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import derive_je_translations as derive  # noqa: E402

EDICT = """\
描画 [びょうが] /(n,vs) drawing/painting/
比較 [ひかく] /(n,vs,adj-no) comparison/(P)/
相手 [あいて] /(n) (1) companion/partner/company/(n) (2) other party/(n) (3) opponent (sports, etc.)/(P)/
マカオ /(n) Macau/
翻訳 [ほんやく] /(n,vs) translation/(P)/
ファイル /(n,vs) file/(P)/
開く [ひらく] /(v5k,vi,vt) (1) to open/to undo/(P)/
"""


class StemTest(unittest.TestCase):
    def test_the_verb_of_a_noun_gloss(self):
        cases = [
            ("save", "saving", True),
            ("delete", "deletion", True),
            ("install", "installation", True),
            ("rotate", "rotation", True),
            ("extend", "extension", True),
            ("compare", "comparison", True),
            ("marry", "marriage", True),
            ("deny", "denial", True),
            ("try", "trial", True),
            ("resume", "resumption", True),
            ("the", "theory", False),  # a function word is no verb
            ("comb", "combination", False),
            ("draw", "drawer", False),  # no ending of a noun of action
        ]
        for word, gloss, same in cases:
            with self.subTest(word=word, gloss=gloss):
                self.assertEqual(derive.same_stem(word, gloss), same)


class BasesTest(unittest.TestCase):
    def test_an_inflected_token_counts_for_the_words_it_is_a_form_of(self):
        vocabulary = {"save", "copy", "run", "translate", "bus"}
        cases = [
            ("saved", {"saved", "save"}),  # sav is no word of the vocabulary
            ("saving", {"saving", "save"}),
            ("copies", {"copies", "copy"}),
            ("running", {"running", "run"}),
            ("translates", {"translates", "translate"}),
            ("buses", {"buses", "bus"}),
            ("unknown", {"unknown"}),
        ]
        for token, wanted in cases:
            with self.subTest(token=token):
                self.assertEqual(derive.bases(token, vocabulary), wanted)


class CandidatesTest(unittest.TestCase):
    SEEN = {"draw": 5, "drawing": 4, "compare": 3}

    def test_a_noun_row_looks_for_nouns_and_a_verb_row_for_verbs(self):
        cases = [
            ("描画", "n", [("n", "drawing"), ("n", "painting")], ["drawing", "painting"]),
            ("描画", "v", [("n", "drawing"), ("n", "painting")], ["draw"]),
            ("比較", "v", [("n", "comparison")], ["compare"]),
            ("マカオ", "n", [("n", "Macau")], ["Macau"]),  # a name keeps its case
        ]
        for word, label, glosses, wanted in cases:
            with self.subTest(word=word, label=label):
                _, candidates, _ = derive.candidates_of(word, label, glosses, self.SEEN)
                self.assertEqual(candidates, wanted)


class MergeTest(unittest.TestCase):
    def test_kept_rows_stay_unless_overturned_and_refused_rows_are_left_out(self):
        kept = [("変換", "n", "convert"), ("信号", "n", "traffic light"),
                ("交差", "n", "intersect"), ("横", "n", "next to")]
        derived = [("変換", "n", "conversion"), ("描画", "v", "draw"), ("中", "n", "medium"),
                   ("交差", "n", "intersection")]
        with mock.patch.object(derive, "REFUSED", {("信号", "n"), ("中", "n")}), \
                mock.patch.object(derive, "OVERTURNED", {("交差", "n"), ("横", "n")}):
            self.assertEqual(derive.merge(derived, kept),
                             [("交差", "n", "intersection"), ("変換", "n", "convert"),
                              ("描画", "v", "draw")])


@unittest.skipUnless(shutil.which("mecab") and os.path.isdir("/var/lib/mecab/dic/ipadic-utf8"),
                     "needs mecab with IPAdic")
class DerivationTest(unittest.TestCase):
    FILLER = [{"ja": "ファイルを開く", "en": "Open a file"}] * 400

    def apart(self, pairs):
        """The pairs in blocks of their own, as in many programs' catalogs."""
        out = []
        for pair in pairs:
            out += [pair] + self.FILLER
        return out

    def derive(self, *pair_files):
        with tempfile.TemporaryDirectory() as folder:
            edict = os.path.join(folder, "edict")
            with open(edict, "w", encoding="euc-jp") as out:
                out.write(EDICT)
            paths = []
            for number, pairs in enumerate(pair_files):
                paths.append(os.path.join(folder, f"pairs{number}.jsonl"))
                with open(paths[-1], "w", encoding="utf-8") as out:
                    out.writelines(json.dumps(p, ensure_ascii=False) + "\n" for p in pairs)
            table = os.path.join(folder, "derived.txt")
            argv = sys.argv
            sys.argv = ["derive", edict, table] + paths
            try:
                with mock.patch.object(derive, "REFUSED", set()):
                    derive.main()
            finally:
                sys.argv = argv
            return derive.read_table(table)

    def test_a_verbal_noun_gets_its_verb_and_keeps_its_noun(self):
        pairs = [{"ja": "線を描画する", "en": "Draw lines"},
                 {"ja": "円を描画する", "en": "Draw a circle"},
                 {"ja": "文字を描画します", "en": "Draw the text"},
                 {"ja": "線の描画", "en": "Draw lines"},
                 {"ja": "円の描画", "en": "Draw circles"},
                 {"ja": "文字の描画", "en": "Draw text"}]
        rows = self.derive(self.apart(pairs))
        self.assertIn(("描画", "v", "draw"), rows)
        self.assertEqual([r for r in rows if r[:2] == ("描画", "n")], [])

    def test_a_verb_the_pairs_use_only_inflected_is_found(self):
        pairs = [{"ja": "文書を翻訳しました", "en": "Translated the document"},
                 {"ja": "文字列を翻訳しています", "en": "Translating strings"},
                 {"ja": "メニューを翻訳する", "en": "Translates the menu"}]
        rows = self.derive(self.apart(pairs) + [{"ja": "開く", "en": "translate"}])
        self.assertIn(("翻訳", "v", "translate"), rows)

    def test_one_programs_sense_is_no_row_and_a_broad_one_is(self):
        habit = [{"ja": "相手の番です", "en": "The opponent's turn"},
                 {"ja": "相手が勝ちました", "en": "The opponent won"},
                 {"ja": "相手を選ぶ", "en": "Choose an opponent"},
                 {"ja": "相手は誰ですか", "en": "Who is the opponent"}]
        self.assertNotIn(("相手", "n", "opponent"), self.derive(habit + self.FILLER))
        self.assertIn(("相手", "n", "opponent"), self.derive(self.apart(habit)))


if __name__ == "__main__":
    unittest.main()
