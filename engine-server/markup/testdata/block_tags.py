"""Compares the tags of two HTML documents block by block: the block-level tags must come in the
same order, and each block must hold the same kinds of inline tags (a translation may reorder and split them)."""
import sys
from html.parser import HTMLParser

BLOCKS = set("""address blockquote body caption dd div dl dt form h1 h2 h3 h4 h5 h6 head hr html
li ol p pre table tbody td tfoot th thead title tr ul br meta link base script style""".split())


class Blocks(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.blocks = [("", [])]

    def tag(self, name, end):
        if name in BLOCKS:
            self.blocks.append((("/" if end else "") + name, []))
        else:
            self.blocks[-1][1].append(("/" if end else "") + name)

    def handle_starttag(self, name, attrs):
        self.tag(name, False)

    def handle_startendtag(self, name, attrs):
        self.tag(name, False)

    def handle_endtag(self, name):
        self.tag(name, True)


def blocks(path):
    parser = Blocks()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return [(name, sorted(set(inline))) for name, inline in parser.blocks]


a, b = blocks(sys.argv[1]), blocks(sys.argv[2])
if a != b:
    for x, y in zip(a, b):
        if x != y:
            print("first difference:", x, "!=", y)
            break
    print(len(a), "blocks against", len(b))
    sys.exit(1)
