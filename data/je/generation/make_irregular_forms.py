#!/usr/bin/env python3
"""Writes irregular-forms.txt from WordNet's exception lists.

WordNet gives the irregular forms of a base but not which verb form is the
past and which the participle; link-grammar's dictionary tags past forms
".v-d", so a form with that tag is a past and one without a participle.
Rows that neither list holds (negations, pronouns, a few titles) are in
HAND below. Usage: make_irregular_forms.py KEYS > irregular-forms.txt
"""
import collections
import re
import sys

WORDNET = "/usr/share/wordnet/"
LINK_GRAMMAR = "/usr/share/link-grammar/en/4.0.dict"

HAND = {
    "am": ("am", "was"), "am!": ("am not", "was not"), "am!2": ("am not", "wasn't"),
    "are": ("are", "were"), "are!": ("are not", "were not"), "are!2": ("aren't", "weren't"),
    "is": ("is", "was"), "is!": ("is not", "was not"), "is!2": ("isn't", "wasn't"),
    "do": ("did", "done"), "do!": ("do not", "does not"), "do!2": ("don't", "doesn't"),
    "do>": ("did", "did not"), "do>2": ("did", "didn't"),
    "have": ("had", "had"), "have9": ("has", "has"),
    "I$": ("my", "me"), "I%": ("mine", ""), "he$": ("his", "him"), "he%": ("his", ""),
    "she$": ("her", "her"), "she%": ("hers", ""), "we$": ("our", "us"), "we%": ("ours", ""),
    "they$": ("their", "them"), "they%": ("theirs", ""), "you$": ("your", "you"),
    "you%": ("yours", ""), "others$": ("others'", "others"), "others%": ("others'", ""),
    "Mr.&": ("Messrs.", ""), "Mrs.&": ("Mmes.", ""), "Ms.&": ("Mses.", ""),
    "Madame&": ("Mesdames", ""), "monsieur&": ("messieurs", ""), "die&": ("dice", ""),
    "lied&": ("lieder", ""), "genie&": ("genii", ""), "seraphim&": ("seraphim", ""),
    "penny&": ("pence", ""), "quiz&": ("quizzes", ""), "passerby&": ("passersby", ""),
    "index&": ("indices", ""), "index&2": ("indexes", ""), "appendix&": ("appendices", ""),
    "bad": ("worse", "worst"), "badly": ("worse", "worst"), "ill": ("worse", "worst"),
    "good": ("better", "best"), "well": ("better", "best"), "far": ("farther", "farthest"),
    "far2": ("further", "furthest"), "little": ("less", "least"),
    "little2": ("littler", "littlest"), "little3": ("smaller", "smallest"),
    "many": ("more", "most"), "much": ("more", "most"), "old": ("older", "oldest"),
    "old2": ("elder", "eldest"), "late2": ("latter", "last"),
    "bear": ("bore", "born"), "bear2": ("bore", "borne"), "lie": ("lay", "lain"),
    "light": ("lit", "lit"), "shoe": ("shod", "shod"), "heave2": ("hove", "hove"),
    "plead2": ("pled", "pled"), "pen": ("penned", "pent"), "grave": ("graved", "graven"),
    "cleave": ("cleft", "cleft"), "get": ("got", "got"), "get2": ("got", "gotten"),
    "hang": ("hung", "hung"), "lade": ("laded", "laden"), "wake2": ("waked", "waked"),
    "awake2": ("awaked", "awaked"), "bid2": ("bade", "bidden"), "outbid2": ("outbade", "outbidden"),
    "underbid2": ("underbade", "underbidden"), "spit2": ("spat", "spat"), "bide": ("bode", "bided"),
}
MODALS = {  # base: (negative, contracted negative, past, past negative, contracted)
    "can": ("cannot", "can't", "could", "could not", "couldn't"),
    "could": ("could not", "couldn't", "could", "could not", "couldn't"),
    "dare": ("dare not", "daren't", "dared", "dared not", "daren't"),
    "may": ("may not", "mayn't", "might", "might not", "mightn't"),
    "might": ("might not", "mightn't", "might", "might not", "mightn't"),
    "must": ("must not", "mustn't", "had to", "did not have to", "didn't have to"),
    "need": ("need not", "needn't", "needed", "did not need", "didn't need"),
    "ought": ("ought not", "oughtn't", "ought", "ought not", "oughtn't"),
    "shall": ("shall not", "shan't", "should", "should not", "shouldn't"),
    "should": ("should not", "shouldn't", "should", "should not", "shouldn't"),
    "used": ("used not", "usedn't", "used", "used not", "usedn't"),
    "will": ("will not", "won't", "would", "would not", "wouldn't"),
    "would": ("would not", "wouldn't", "would", "would not", "wouldn't"),
}
for base, (neg, cneg, past, pneg, cpneg) in MODALS.items():
    HAND[base + "!"] = (neg, neg)
    HAND[base + "!2"] = (cneg, cneg)
    HAND[base + ">"] = (past, pneg)
    HAND[base + ">2"] = (past, cpneg)

# Where the two lists leave the past and the participle apart wrongly (a
# participle equal to the base, a past equal to the base, a typo).
FIXES = """arise arose arisen;beat beat beaten;become became become;come came come;
draw drew drawn;bet bet bet;browbeat browbeat browbeaten;foreshow foreshowed foreshown;
ghostwrite ghostwrote ghostwritten;hew hewed hewn;miswrite miswrote miswritten;mow mowed mown;
outbid outbid outbid;outrun outran outrun;overbear overbore overborne;overblow overblew overblown;
overcome overcame overcome;overdrive overdrove overdriven;overgrow overgrew overgrown;
overlie overlay overlain;overrun overran overrun;overwrite overwrote overwritten;
rerun reran rerun;forerun foreran forerun;rive rived riven;run ran run;sew sewed sewn;
shake shook shaken;show showed shown;sing sang sung;sow sowed sown;strew strewed strewn;
bestrew bestrewed bestrewn;swell swelled swollen;swim swam swum;typewrite typewrote typewritten;
underlie underlay underlain;uprise uprose uprisen;wiredraw wiredrew wiredrawn;quit quit quit;
rid rid rid;slide2 slid slidden;backslide2 backslid backslidden;chide chid chid;
chide2 chided chidden;bestride bestrode bestridden;bestride2 bestrid bestridden;
inweave inwove inwoven;inweave2 inweaved inweaved;misgive misgave misgiven;betake betook betaken;
spit2 spit spit;smite smote smitten;strike2 struck stricken;bite2 bit bit;hide2 hid hid;
bid bid bid;underbid underbid underbid;underbid2 underbade underbidden;drink2 drank drunken;
stink2 stunk stunk;forbid forbade forbidden;forbid2 forbad forbidden;beget begot begotten;
spring2 sprung sprung;overbear overbore overborne;thrive thrived thrived;wear2 wore worn;
weave2 weaved weaved;interweave2 interweaved interweaved;begird begirded begirded"""
for row in FIXES.replace("\n", "").split(";"):
    key, first, second = row.split()
    HAND[key] = (first, second)
HAND["backtooth&"] = ("backteeth", "")
HAND["plowman&"] = ("plowmen", "")
HAND["substratum&"] = ("substrata", "")
# Nouns English does not count: their plural is the word itself (data, not datas).
MASS_NOUNS = ["data", "information", "software", "hardware", "firmware", "middleware",
              "malware", "feedback", "equipment", "metadata", "advice", "knowledge",
              "research", "progress", "luggage", "baggage", "furniture", "news", "music",
              "audio", "help", "documentation", "storage", "spyware", "freeware",
              "shareware"]
# Nouns whose plural is the word itself though English counts them.
SAME_PLURAL = ["series", "species"]

PLURAL_ENDINGS = [("man", "men"), ("child", "children"), ("um", "a"), ("us", "i"),
                  ("is", "es"), ("a", "ae"), ("on", "a"), ("ex", "ices"), ("ix", "ices"),
                  ("yx", "yces"), ("ouse", "ice"), ("anx", "anges"), ("oth", "eeth"),
                  ("oot", "eet"), ("oose", "eese"), ("ox", "oxen")]
PREFIXES = ["mis", "re", "out", "over", "under", "un", "fore", "with", "up", "be", "back",
            "in", "inter", "sub", "ghost", "type", "proof", "cross", "spell", "wire",
            "baby-", "gain", "brow", "bro", "rough", "pre", "way", "hams"]


def exceptions(name):
    table = collections.defaultdict(list)
    for line in open(WORDNET + name):
        words = line.split()
        for base in words[1:]:
            if name == "verb.exc" and (words[0].endswith("ing") or words[0].endswith("s")):
                continue  # -ing and third-person forms are made by rule
            if words[0] not in table[base]:
                table[base].append(words[0])
    return table


def main():
    keys = [k.strip() for k in open(sys.argv[1]) if k.strip()]
    nouns, verbs = exceptions("noun.exc"), exceptions("verb.exc")
    lg = open(LINK_GRAMMAR).read()
    past = set(re.findall(r"([a-z-]+)\.v-d\b", lg))

    def verb_row(base, second):
        forms = verbs.get(base, [])
        if not forms:
            for prefix in PREFIXES:
                if base.startswith(prefix) and base[len(prefix):] in verbs:
                    stem = base[len(prefix):]
                    forms = [prefix + f for f in verbs[stem]]
                    pasts = [prefix + f for f in verbs[stem] if f in past]
                    break
            else:
                return (base, base)  # cut, put, set: one form for all three
        else:
            pasts = [f for f in forms if f in past]
        parts = [f for f in forms if f not in pasts]
        pasts = pasts or parts
        parts = parts or pasts
        pick = (lambda xs: xs[1] if second and len(xs) > 1 else xs[0])
        return (pick(pasts), pick(parts))

    seen = set()
    print("# Irregular English forms: key TAB first form [TAB second form].")
    print("# Written by make_irregular_forms.py; see the markers in the word-form generator.")
    for key in keys:
        if key in seen:
            continue
        seen.add(key)
        if key in HAND:
            first, second = HAND[key]
        elif key.endswith("&2") or key.endswith("&"):
            second_plural = key.endswith("&2")
            base = key.rstrip("&2")
            forms = [f for f in nouns.get(base, nouns.get(base.lower(), []))]
            if base[0].isupper() and forms and base not in nouns:
                forms = [base[0] + f[1:] for f in forms]
            if forms:
                first = forms[1] if second_plural and len(forms) > 1 else forms[0]
            else:
                first = next((base[: -len(a)] + b for a, b in PLURAL_ENDINGS if base.endswith(a)),
                             None)
                if first is None:
                    sys.exit("no plural for " + key)
            second = ""
        elif key.endswith("2"):
            first, second = verb_row(key[:-1], True)
        else:
            first, second = verb_row(key, False)
        print(key + "\t" + first + ("\t" + second if second else ""))
    for noun in MASS_NOUNS + SAME_PLURAL:
        if noun + "&" not in seen:
            print(noun + "&\t" + noun)


main()
