#!/usr/bin/env python3
"""Measures the text-layout conversion on real Japanese text.

Paragraphs of the Japanese side of a development set (make-devset) are wrapped
at a fixed width as a display does (Latin words whole, a space at a full line
hanging at its end) with an indented first line, mixed with itemised lists and
TEL lines, converted by zt_je_layout_convert, and compared with the originals:
the share of paragraphs, items and TEL lines that come back exactly.

With --periods the text is written with "．" for every "。", as period-style
text is, and the share of full stops the conversion gives back is printed too.

Usage: measure_layout.py DEVSET.jsonl [--tool PATH] [--widths 40,60,72] [--count N]
                         [--style mixed|blank|indent] [--periods]
"""
import argparse
import collections
import json
import os
import random
import subprocess
import sys
import tempfile

NO_BEGIN = set("、。，．：；？！ヽヾゝゞ〃’”）〕］｝〉》」』】")


def euc_bytes(ch):
    return len(ch.encode("euc_jp"))


def pieces(text):
    """Latin words (runs of ASCII letters and digits) whole, else characters."""
    word = ""
    for ch in text:
        if ch.isascii() and ch.isalnum():
            word += ch
            continue
        if word:
            yield word
            word = ""
        yield ch
    if word:
        yield word


def wrap(text, width_bytes, indent="　"):
    """Wraps as a display does: Japanese anywhere, except before a character
    that may not begin a line, which hangs; a Latin word moves whole to the
    next line unless it is longer than a line; a space where the line is full
    hangs at its end instead of opening the next line."""
    lines, line, used = [], indent, euc_bytes(indent)
    for piece in pieces(text):
        size = euc_bytes(piece)
        if len(piece) > 1 and size > width_bytes:
            for ch in piece:
                if used + 1 > width_bytes and line.strip():
                    lines.append(line)
                    line, used = "", 0
                line += ch
                used += 1
            continue
        if used + size > width_bytes and piece not in NO_BEGIN and piece != " " and \
                line.strip():
            lines.append(line)
            line, used = "", 0
        line += piece
        used += size
    if line:
        lines.append(line)
    return lines


def usable(text):
    try:
        text.encode("euc_jp")
    except UnicodeEncodeError:
        return False
    japanese = sum(1 for c in text if "\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff")
    return len(text) >= 12 and japanese * 2 >= len(text) and "\n" not in text and \
        text == text.strip() and "  " not in text and "\t" not in text


def without_mixed_blanks(line):
    """The line without the blanks beside Japanese characters, which the
    conversion removes by its rules (a space between Latin text and kana)."""
    out = []
    for i, ch in enumerate(line):
        if ch == " " and i > 0 and i + 1 < len(line) and \
                (ord(line[i - 1]) > 0x7F or ord(line[i + 1]) > 0x7F):
            continue
        out.append(ch)
    return "".join(out)


def documents(paragraphs, width, rng, style="mixed"):
    """Yields (text, expected lines) of documents of about 20 blocks."""
    width_bytes = width * 2
    blocks = list(paragraphs)
    rng.shuffle(blocks)
    for start in range(0, len(blocks), 20):
        lines, expected = [], []
        separated = {"blank": True, "indent": False}.get(style, rng.random() < 0.5)
        for n, paragraph in enumerate(blocks[start:start + 20]):
            if n % 7 == 3:
                items = [p for p in blocks[start:start + 20] if len(p) < width - 2][:3]
                for item in items:
                    lines.append("・" + item)
                    expected.append("・" + item)
                lines.append("")
            if n % 9 == 5:
                lines.append("TEL 03-1234-5678")
                expected.append("TEL 03-1234-5678")
                lines.append("")
            lines.extend(wrap(paragraph, width_bytes))
            expected.append("　" + paragraph)
            if separated:
                lines.append("")
        yield "\n".join(lines) + "\n", expected


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("devset")
    parser.add_argument("--tool", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                       "tools", "zt_je_layout_convert"))
    parser.add_argument("--widths", default="40,60,72")
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--style", choices=("mixed", "blank", "indent"), default="mixed",
                        help="paragraphs apart by empty lines, by indent only, or half each")
    parser.add_argument("--show", type=int, default=0, help="print this many misses per width")
    parser.add_argument("--periods", action="store_true",
                        help='write "．" for "。" in the text, as period-style text does')
    args = parser.parse_args()

    seen, paragraphs = set(), []
    with open(args.devset, encoding="utf-8") as f:
        for line in f:
            ja = json.loads(line)["ja"]
            if usable(ja) and ja not in seen:
                seen.add(ja)
                paragraphs.append(ja)
    rng = random.Random(87)
    paragraphs = rng.sample(paragraphs, min(args.count, len(paragraphs)))

    total_restored = total_expected = total_loose = total_stops = total_stops_back = 0
    with tempfile.TemporaryDirectory() as work:
        for width in (int(w) for w in args.widths.split(",")):
            restored = expected_count = loose = stops = stops_back = 0
            misses = []
            for number, (text, expected) in enumerate(documents(paragraphs, width, rng, args.style)):
                source = os.path.join(work, "in.txt")
                output = os.path.join(work, "out.txt")
                with open(source, "w", encoding="utf-8") as f:
                    f.write(text.replace("。", "．") if args.periods else text)
                subprocess.run([args.tool, "--utf8", source, output], check=True)
                with open(output, encoding="utf-8") as f:
                    result = f.read()
                got = collections.Counter(l for l in result.split("\n") if l.strip())
                wanted_stops = sum(line.count("。") for line in expected)
                stops += wanted_stops
                stops_back += min(result.count("。"), wanted_stops)
                want = collections.Counter(expected)
                hit = sum((got & want).values())
                loose += sum((collections.Counter(map(without_mixed_blanks, got.elements())) &
                              collections.Counter(map(without_mixed_blanks, want.elements()))).values())
                restored += hit
                expected_count += len(expected)
                misses.extend((want - got).elements())
            total_restored += restored
            total_expected += expected_count
            total_loose += loose
            total_stops += stops
            total_stops_back += stops_back
            print(f"width {width}: {restored} of {expected_count} restored exactly "
                  f"({100.0 * restored / expected_count:.1f}%), {loose} "
                  f"({100.0 * loose / expected_count:.1f}%) apart from blanks beside Japanese" +
                  (f"; {stops_back} of {stops} full stops back "
                   f"({100.0 * stops_back / max(stops, 1):.1f}%)" if args.periods else ""))
            for miss in misses[:args.show]:
                print("   missed:", miss)
    print(f"all: {total_restored} of {total_expected} exactly "
          f"({100.0 * total_restored / total_expected:.1f}%), {total_loose} "
          f"({100.0 * total_loose / total_expected:.1f}%) apart from blanks beside Japanese" +
          (f"; {total_stops_back} of {total_stops} full stops back "
           f"({100.0 * total_stops_back / max(total_stops, 1):.1f}%)" if args.periods else ""))


if __name__ == "__main__":
    sys.exit(main())
