#!/usr/bin/env bash
# Checks that includes and links point down the layers only.
#
# Every folder with code has a row in LAYERS: the folders its files may include
# from. A folder without a row fails the check, so a new library is placed in the
# layers when it is made. Only the desktop libraries and the programs may use Qt.
# Exits 1 with one line per offence.
set -euo pipefail
exec python3 - "$(cd "$(dirname "$0")/.." && pwd)" <<'PYTHON'
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(sys.argv[1])

BASE = ["platform/win32/", "platform/com/"]
UTILS = BASE + ["Tarnic/Utils/"]
FRAMEWORK = UTILS + ["framework/"]
EJ_DICTIONARY = FRAMEWORK + ["ej-engine/dictionary/"]
EJ_REWRITING = EJ_DICTIONARY + ["ej-engine/rewriting/"]
EJ_LEXICAL = EJ_REWRITING + ["ej-engine/lexical/"]
EJ_PARSE = EJ_LEXICAL + ["ej-engine/parse/"]
EJ_TRANSFER = EJ_PARSE + ["ej-engine/transfer/"]
EJ_GENERATION = EJ_TRANSFER + ["ej-engine/generation/"]
JE_BASE = BASE + ["je-engine/base/"]
JE_LAYOUT = BASE + ["je-engine/layout/"]
JE_AUXDIC = JE_BASE + ["je-engine/auxdic/"]
JE_TM = JE_BASE + ["je-engine/tm/"]
ENGINE_FRAME = EJ_GENERATION + ["engine-server/frame/"]
ENGINE_PIPELINE = ENGINE_FRAME + ["engine-server/pipeline/"]
ENGINE_MARKUP = ENGINE_PIPELINE + ["engine-server/markup/"]
ENGINE_BROWSING = ENGINE_MARKUP + ["engine-server/browsing/"]
ENGINE_SERVER = ENGINE_BROWSING + ["engine-server/server/"]
JE_SENTENCE = BASE + ["je-engine/sentence/"]
JE_RULES = JE_SENTENCE + ["je-engine/rules/"]
JE_DICTIONARY = JE_RULES + ["je-engine/dictionary/"]
JE_TRANSFER_RULES = JE_DICTIONARY + ["je-engine/transfer-rules/"]
# Dictionary lookup reads entries with their transfer-rule categories and
# takes the co-occurrence dictionary's lock from the base.
JE_LOOKUP = JE_TRANSFER_RULES + JE_BASE + ["je-engine/lookup/"]
# The morphology matches katakana words against English with the auxiliary
# dictionaries' transliteration.
JE_MORPHOLOGY = JE_LOOKUP + JE_AUXDIC + ["je-engine/morphology/"]
# The exported library starts and wires every part of the core.
JE_API = JE_AUXDIC + JE_TM + JE_MORPHOLOGY + ["je-engine/layout/", "je-engine/api/"]
EVERYTHING = [""]

# folder -> (folders it may include from, may use Qt). The longest matching
# folder decides.
LAYERS = {
    "platform/win32/": (["platform/win32/"], False),
    "platform/com/": (BASE, False),
    "platform/ui/": (["platform/win32/", "platform/ui/"], True),
    "Tarnic/Utils/": (UTILS, False),
    "framework/": (FRAMEWORK, False),
    "framework/document-model/": (BASE + ["framework/document-model/"], False),
    "framework/ui/": (FRAMEWORK + ["platform/ui/", "framework/ui/"], True),
    "ej-engine/dictionary/": (EJ_DICTIONARY, False),
    "ej-engine/rewriting/": (EJ_REWRITING, False),
    "ej-engine/lexical/": (EJ_LEXICAL, False),
    "ej-engine/parse/": (EJ_PARSE, False),
    "ej-engine/transfer/": (EJ_TRANSFER, False),
    "ej-engine/generation/": (EJ_GENERATION, False),
    "je-engine/base/": (JE_BASE, False),
    "je-engine/layout/": (JE_LAYOUT, False),
    "je-engine/auxdic/": (JE_AUXDIC, False),
    "je-engine/tm/": (JE_TM, False),
    "je-engine/api/": (JE_API, False),
    "engine-server/frame/": (ENGINE_FRAME, False),
    "engine-server/pipeline/": (ENGINE_PIPELINE, False),
    "engine-server/markup/": (ENGINE_MARKUP, False),
    "engine-server/browsing/": (ENGINE_BROWSING, False),
    "engine-server/server/": (ENGINE_SERVER, False),
    "je-engine/sentence/": (JE_SENTENCE, False),
    "je-engine/rules/": (JE_RULES, False),
    "je-engine/dictionary/": (JE_DICTIONARY, False),
    "je-engine/transfer-rules/": (JE_TRANSFER_RULES, False),
    "je-engine/lookup/": (JE_LOOKUP, False),
    "je-engine/morphology/": (JE_MORPHOLOGY, False),
    # Drivers, benchmarks and fuzz targets sit on top of everything.
    "tools/": (EVERYTHING, False),
    "bench/": (EVERYTHING, False),
    "fuzz/": (EVERYTHING, False),
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".l", ".y"}
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*>)", re.M)
QT_LINK = re.compile(r"\bQt[56]?::|find_package\s*\(\s*Qt")


def layer_of(path):
    best = None
    for folder in LAYERS:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def top_folders():
    return {p.name for p in ROOT.iterdir() if p.is_dir() and not p.name.startswith(".")}


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check(files):
    tops = top_folders()
    offences = []
    for path in files:
        suffix = pathlib.PurePosixPath(path).suffix
        name = pathlib.PurePosixPath(path).name
        if suffix not in SOURCE_SUFFIXES and name != "CMakeLists.txt":
            continue
        if path.split("/", 1)[0] not in tops or "/" not in path:
            continue
        folder = layer_of(path)
        if folder is None and name != "CMakeLists.txt":
            offences.append(f"{path}: its folder has no place in the layers (scripts/check_layers.sh)")
            continue
        # A folder that only gathers the libraries below it has no layer of its own.
        allowed, qt = LAYERS[folder] if folder else ([], False)
        text = (ROOT / path).read_text(encoding="utf-8", errors="replace")
        if name == "CMakeLists.txt":
            if not qt:
                for m in QT_LINK.finditer(text):
                    offences.append(f"{path}:{line_of(text, m.start())}: Qt in a library without a desktop")
            continue
        for m in PROJECT_INCLUDE.finditer(text):
            target = m.group(1)
            if target.split("/", 1)[0] not in tops or "/" not in target:
                continue  # generated headers and the like
            if not any(target.startswith(a) for a in allowed):
                offences.append(f"{path}:{line_of(text, m.start())}: includes {target}, above its layer")
        if not qt:
            for m in SYSTEM_INCLUDE.finditer(text):
                offences.append(f"{path}:{line_of(text, m.start())}: Qt in a library without a desktop")
    return offences


def main():
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                           cwd=ROOT, check=True, capture_output=True, text=True).stdout.split()
    offences = check(files)
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} offence(s) against the layers")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
PYTHON
