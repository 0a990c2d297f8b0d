#!/usr/bin/env bash
# Checks that includes and links point down the layers only.
#
# Every folder with code has a row in LAYERS: the folders its files may include
# from and whose libraries its targets may link. Includes are checked whether
# written with quotes or angle brackets; links are the DEPS and TEST_DEPS of
# zt_library and every target_link_libraries of the folder's CMakeLists.txt. A
# folder without a row fails the check, so a new library is placed in the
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
EJ_BASE = FRAMEWORK + ["ej-engine/base/"]
EJ_JAPANESE_FORMS = EJ_BASE + ["ej-engine/japanese-forms/"]
EJ_DICTIONARY = EJ_JAPANESE_FORMS + ["ej-engine/dictionary/"]
EJ_REWRITING = EJ_DICTIONARY + ["ej-engine/rewriting/"]
EJ_LEXICAL = EJ_REWRITING + ["ej-engine/lexical/"]
EJ_PARSE = EJ_LEXICAL + ["ej-engine/parse/"]
EJ_TRANSFER = EJ_PARSE + ["ej-engine/transfer/"]
EJ_GENERATION = EJ_TRANSFER + ["ej-engine/generation/"]
JE_BASE = BASE + ["je-engine/base/"]
JE_AUXDIC = JE_BASE + ["je-engine/auxdic/"]
JE_TM = JE_BASE + ["je-engine/tm/"]
ENGINE_FRAME = EJ_GENERATION + ["engine-server/frame/"]
ENGINE_PIPELINE = ENGINE_FRAME + ["engine-server/pipeline/"]
ENGINE_MARKUP = ENGINE_PIPELINE + ["engine-server/markup/"]
ENGINE_BROWSING = ENGINE_MARKUP + ["engine-server/browsing/"]
ENGINE_SERVER = ENGINE_BROWSING + ["engine-server/server/"]
JE_SENTENCE = BASE + ["je-engine/sentence/"]
JE_RULES = JE_SENTENCE + ["je-engine/rules/"]
# English word forms over the rule machinery's property cells and numbers.
JE_GENERATION = JE_RULES + ["je-engine/generation/"]
JE_DICTIONARY = JE_RULES + ["je-engine/dictionary/"]
# Learning files and the corpus chooser: the base's locks and settings, and
# the character kinds of target-word records.
JE_LEARNING = JE_RULES + JE_BASE + ["je-engine/learning/"]
JE_TRANSFER_RULES = JE_DICTIONARY + ["je-engine/transfer-rules/"]
# Dictionary lookup reads entries with their transfer-rule categories and
# takes the co-occurrence dictionary's lock from the base.
JE_LOOKUP = JE_TRANSFER_RULES + JE_BASE + ["je-engine/lookup/"]
# The morphology matches katakana words against English with the auxiliary
# dictionaries' transliteration.
JE_MORPHOLOGY = JE_LOOKUP + JE_AUXDIC + ["je-engine/morphology/"]
# Sentence cutting, the sentence reader and the surface changes drive the
# morphology; the English of a sentence's words takes its verb forms from the
# English word forms.
JE_TRANSLATION = JE_MORPHOLOGY + JE_GENERATION + ["je-engine/translation/"]
# The layout conversion asks the morphology whether text across a break forms
# words, and uses the sentence cutting's character services.
JE_LAYOUT = JE_TRANSLATION + ["je-engine/layout/"]
# Dictionary entries (texts, registration) sit over the lookup and the
# auxiliary dictionaries.
JE_ENTRIES = JE_LOOKUP + JE_AUXDIC + ["je-engine/entries/"]
# The exported library starts and wires every part of the core.
JE_STRUCTURE = JE_MORPHOLOGY + ["je-engine/structure/"]
JE_ORDERING = JE_STRUCTURE + ["je-engine/ordering/"]
# Dependency analysis and case frames work over the built structure.
JE_DEPENDENCY = JE_STRUCTURE + ["je-engine/dependency/"]
# Translation patterns add their words to the morphology's lattice, steer the
# part-of-speech sequence search and hand their rules to the transfer's tables.
JE_PATTERNS = JE_TRANSLATION + JE_DEPENDENCY + JE_TRANSFER_RULES + ["je-engine/transfer/", "je-engine/patterns/"]
# The pattern dictionary maintenance library, over its own copy of the patterns.
JE_PATTERN_UTILITY = JE_PATTERNS + ["je-engine/api/", "je-engine/libs/pattern-utility/"]
# What a translated sentence becomes for the caller: candidate lines, result
# slots and phrase groups, over the dictionary entries and the English forms.
JE_OUTPUT = JE_ENTRIES + JE_GENERATION + ["je-engine/output/"]
JE_API = JE_AUXDIC + JE_TM + JE_LAYOUT + JE_OUTPUT + JE_ENTRIES + JE_ORDERING + JE_DEPENDENCY + JE_GENERATION + JE_PATTERNS + ["je-engine/api/"]
# The engine libraries around the core: each carries its own copy of the
# core's modules; the environment front serves through the environment
# library, and the interface layer's test helpers serve the others' tests.
JE_TEMPLATE_LISTER = JE_API + ["je-engine/libs/template-lister/"]
JE_COOCCURRENCE_LIBRARY = JE_LOOKUP + ["je-engine/api/", "je-engine/libs/cooccurrence/"]
JE_ENVIRONMENT = JE_API + ["je-engine/libs/environment/"]
JE_INTERFACE = JE_TEMPLATE_LISTER + JE_ENVIRONMENT + ["je-engine/libs/interface/"]
JE_ENVIRONMENT_FRONT = JE_INTERFACE + ["je-engine/libs/environment-front/"]
JE_FLAT_ENTRIES = JE_API + ["je-engine/libs/flat-entries/"]
JE_DICTIONARY_EXTENSION = JE_FLAT_ENTRIES + ["je-engine/libs/dictionary-extension/"]
JE_DICTIONARY_LISTER = JE_DICTIONARY_EXTENSION + ["je-engine/libs/dictionary-lister/"]
JE_POS_CHOICES = JE_API + ["je-engine/libs/pos-choices/"]
# The Japanese-to-English server reaches the engine through the interface
# layer's header only (its library is loaded at run time).
JE_SERVER_ENGINE = ENGINE_FRAME + ["je-engine/api/", "je-engine/libs/interface/", "je-server/engine/"]
EVERYTHING = [""]

# folder -> (folders it may include from, may use Qt). The longest matching
# folder decides.
LAYERS = {
    "platform/win32/": (["platform/win32/"], False),
    "platform/com/": (BASE, False),
    "platform/ui/": (["platform/win32/", "platform/ui/"], True),
    "platform/ui/led/": (["platform/ui/led/"], False),
    "Tarnic/Utils/": (UTILS, False),
    "framework/": (FRAMEWORK, False),
    "framework/document-model/": (BASE + ["framework/document-model/"], False),
    "framework/ui/": (FRAMEWORK + ["platform/ui/", "framework/ui/"], True),
    "framework/controls/": (FRAMEWORK + ["platform/ui/", "framework/ui/", "framework/controls/"], True),
    # The editor's document model stands on the text kit, without the toolkit.
    "translation-editor/sentences/": (FRAMEWORK + ["platform/ui/led/", "translation-editor/sentences/"], False),
    "translation-editor/exchange/": (FRAMEWORK + ["platform/ui/led/", "translation-editor/sentences/", "translation-editor/exchange/"], False),
    # The document is its engine suite's owner, which is the desktop framework's.
    "translation-editor/document/": (FRAMEWORK + ["platform/ui/", "framework/ui/", "platform/ui/led/", "translation-editor/sentences/", "translation-editor/exchange/", "translation-editor/document/"], True),
    "translation-editor/ui/": (FRAMEWORK + ["platform/ui/", "framework/ui/", "framework/controls/", "platform/ui/led/", "translation-editor/sentences/", "translation-editor/exchange/", "translation-editor/document/", "translation-editor/ui/"], True),
    "translation-editor/program/": (FRAMEWORK + ["platform/ui/", "framework/ui/", "framework/controls/", "platform/ui/led/", "translation-editor/sentences/", "translation-editor/exchange/", "translation-editor/document/", "translation-editor/ui/", "translation-editor/program/"], True),
    "ej-engine/base/": (EJ_BASE, False),
    "ej-engine/japanese-forms/": (EJ_JAPANESE_FORMS, False),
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
    "je-engine/libs/": (JE_API, False),
    "je-engine/libs/interface/": (JE_INTERFACE, False),
    "je-engine/libs/environment/": (JE_ENVIRONMENT, False),
    "je-engine/libs/environment-front/": (JE_ENVIRONMENT_FRONT, False),
    "je-engine/libs/template-lister/": (JE_TEMPLATE_LISTER, False),
    "je-engine/libs/cooccurrence/": (JE_COOCCURRENCE_LIBRARY, False),
    "je-engine/libs/flat-entries/": (JE_FLAT_ENTRIES, False),
    "je-engine/libs/dictionary-extension/": (JE_DICTIONARY_EXTENSION, False),
    "je-engine/libs/dictionary-lister/": (JE_DICTIONARY_LISTER, False),
    "je-engine/libs/pos-choices/": (JE_POS_CHOICES, False),
    "engine-server/frame/": (ENGINE_FRAME, False),
    "engine-server/pipeline/": (ENGINE_PIPELINE, False),
    "engine-server/markup/": (ENGINE_MARKUP, False),
    "engine-server/browsing/": (ENGINE_BROWSING, False),
    "engine-server/server/": (ENGINE_SERVER, False),
    "je-engine/sentence/": (JE_SENTENCE, False),
    "je-engine/rules/": (JE_RULES, False),
    "je-engine/generation/": (JE_GENERATION, False),
    "je-engine/dictionary/": (JE_DICTIONARY, False),
    "je-engine/learning/": (JE_LEARNING, False),
    "je-engine/transfer-rules/": (JE_TRANSFER_RULES, False),
    "je-engine/lookup/": (JE_LOOKUP, False),
    "je-engine/morphology/": (JE_MORPHOLOGY, False),
    "je-engine/translation/": (JE_TRANSLATION, False),
    "je-engine/patterns/": (JE_PATTERNS, False),
    "je-engine/libs/pattern-utility/": (JE_PATTERN_UTILITY, False),
    "je-engine/entries/": (JE_ENTRIES, False),
    "je-engine/output/": (JE_OUTPUT, False),
    "je-engine/structure/": (JE_STRUCTURE, False),
    "je-engine/ordering/": (JE_ORDERING, False),
    "je-server/engine/": (JE_SERVER_ENGINE, False),
    "je-server/browsing/": (JE_SERVER_ENGINE + ENGINE_BROWSING + ["je-server/browsing/"], False),
    "je-server/chains/": (JE_SERVER_ENGINE + ENGINE_MARKUP + ["je-server/chains/"], False),
    "je-server/server/": (ENGINE_SERVER + JE_SERVER_ENGINE + ENGINE_BROWSING + ["je-server/chains/", "je-server/browsing/", "je-server/server/"], False),
    "je-engine/dependency/": (JE_DEPENDENCY, False),
    "je-engine/transfer/": (JE_DEPENDENCY + JE_TRANSFER_RULES + ["je-engine/transfer/"], False),
    # The generation grammar runs over the target tree that transfer builds.
    "je-engine/generation/grammar/": (JE_DEPENDENCY + JE_TRANSFER_RULES + JE_GENERATION + ["je-engine/transfer/", "je-engine/generation/grammar/"], False),
    # Developers' listings of the transfer structures and of an entry's rules.
    "je-engine/listings/": (JE_DEPENDENCY + JE_TRANSFER_RULES + ["je-engine/transfer/", "je-engine/listings/"], False),
    # Drivers, benchmarks and fuzz targets sit on top of everything.
    "tools/": (EVERYTHING, False),
    # Benchmarks of the desktop's layouts need a GUI application.
    "bench/": (EVERYTHING, True),
    "fuzz/": (EVERYTHING, False),
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".l", ".y"}
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*>)", re.M)
QT_LINK = re.compile(r"\bQt[56]?::|find_package\s*\(\s*Qt")
CMAKE_CALL = re.compile(r"\b(zt_library|add_library|add_executable|target_link_libraries)\s*\(([^()]*)\)")
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "SHARED", "STATIC", "DEPS", "TEST_DEPS",
                  "EXTRA_SOURCES", "TEST_ENVIRONMENT"}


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


def cmake_calls(text):
    """(command, arguments, offset) of each call the layers care about, comments left out."""
    text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), text)
    for m in CMAKE_CALL.finditer(text):
        yield m.group(1), m.group(2).split(), m.start()


def library_folders(files):
    """Target name -> the folder whose CMakeLists.txt makes it."""
    folders = {}
    for path in files:
        if pathlib.PurePosixPath(path).name != "CMakeLists.txt":
            continue
        folder = str(pathlib.PurePosixPath(path).parent) + "/"
        text = (ROOT / path).read_text(encoding="utf-8", errors="replace")
        for command, args, _ in cmake_calls(text):
            if command != "target_link_libraries" and args:
                folders[args[0]] = folder
    return folders


def linked_libraries(command, args):
    """The libraries a call links: DEPS and TEST_DEPS of zt_library, the items of
    target_link_libraries (names inside generator expressions too)."""
    if command == "zt_library":
        taking, items = False, []
        for arg in args[1:]:
            if arg in CMAKE_KEYWORDS:
                taking = arg in ("DEPS", "TEST_DEPS")
            elif taking:
                items.append(arg)
    elif command == "target_link_libraries":
        items = args[1:]
    else:
        return []
    names = []
    for item in items:
        names += re.findall(r"[A-Za-z_][A-Za-z0-9_:]*", item) if item.startswith("$<") else [item]
    return [n for n in names if n not in CMAKE_KEYWORDS]


def check_links(path, text, allowed, folders):
    offences = []
    for command, args, offset in cmake_calls(text):
        for library in linked_libraries(command, args):
            folder = folders.get(library)
            if folder is not None and not any(folder.startswith(a) for a in allowed):
                offences.append(f"{path}:{line_of(text, offset)}: links {library} ({folder}), above its layer")
    return offences


def check(files):
    tops = top_folders()
    folders = library_folders(files)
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
            offences += check_links(path, text, allowed, folders)
            if not qt:
                for m in QT_LINK.finditer(text):
                    offences.append(f"{path}:{line_of(text, m.start())}: Qt in a library without a desktop")
            continue
        for m in PROJECT_INCLUDE.finditer(text):
            target = m.group(1) or m.group(2)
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
    print("layers: every include and link points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
PYTHON
