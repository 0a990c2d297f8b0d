// Builds the Japanese-to-English engine's data files into one folder: the
// translation dictionaries from EDICT (and names from ENAMDICT), the
// morphology tables bunsetsu.dic from data/je/bunsetsu and mecab-ipadic, and
// the place-name database jpdb.dic from ENAMDICT's places, with its keys by
// first character in jpdb.jpk.
//   build_je_dictionaries OUTPUT-FOLDER --edict FILE [--enamdict FILE]
//       --sources FOLDER --ipadic FOLDER [--target-words FOLDER] [--scramble-key HEX]
//       [--case-frames FOLDER] [--juman FOLDER] [--kyoki FOLDER] [--wordnet FOLDER]
// --target-words names the folder of the preferred target-word tables and
// of entries.txt, words in EDICT's form that EDICT lacks, and left-out.txt,
// EDICT's headwords (with a reading, one line of them) the build leaves out;
// --case-frames the folder of the case-pattern and semantic-category tables,
// --juman JUMAN's dictionary sources, --kyoki the co-occurrence rules and
// --wordnet WordNet's database, which the case patterns and semantic atoms
// of the words are derived from.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include "je-engine/lookup/place_name_dictionary.h"
#include "platform/win32/atomic_file.h"
#include "tools/je_dictionary_builder/bunsetsu_builder.h"
#include "tools/je_dictionary_builder/dictionary_set_builder.h"
#include "tools/je_dictionary_builder/edict_converter.h"
#include "tools/je_dictionary_builder/place_name_builder.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace {

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    win32::AtomicFileWriter writer(path);
    writer.Write(std::as_bytes(std::span(bytes)));
    writer.Commit();
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    std::optional<std::filesystem::path> output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--") && i + 1 < argc) {
            options[arg.substr(2)] = argv[++i];
        } else if (!output) {
            output = arg;
        } else {
            output.reset();
            break;
        }
    }
    if (!output || !options.count("edict") || !options.count("sources") ||
        !options.count("ipadic")) {
        std::fprintf(
            stderr,
            "usage: %s OUTPUT-FOLDER --edict FILE [--enamdict FILE] --sources FOLDER "
            "--ipadic FOLDER [--target-words FOLDER] [--scramble-key HEX] "
            "[--case-frames FOLDER] [--juman FOLDER] [--kyoki FOLDER] [--wordnet FOLDER]\n",
            argv[0]);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const je::ScrambleKey scramble = options.count("scramble-key")
                                             ? je::ScrambleKey::FromHex(options["scramble-key"])
                                             : je::ScrambleKey::Default();
        std::filesystem::create_directories(*output);
        std::optional<std::filesystem::path> names;
        if (options.count("enamdict")) names = options["enamdict"];
        const je::PreferredTargets preferred =
            options.count("target-words") ? je::PreferredTargets::Load(options["target-words"])
                                          : je::PreferredTargets{};
        const auto folder = [&](const char* name) -> std::optional<std::filesystem::path> {
            if (!options.count(name)) return std::nullopt;
            return std::filesystem::path(options[name]);
        };
        const je::CaseFrameData frames = je::CaseFrameData::Load(
            folder("case-frames"), folder("juman"), folder("kyoki"), folder("wordnet"));
        std::vector<std::string> authored =
            options.count("target-words")
                ? je::ReadEdictFormLines(std::filesystem::path(options["target-words"]) /
                                         "entries.txt")
                : std::vector<std::string>{};
        // Misspelt loanwords of the texts read as the words they stand for.
        if (options.count("target-words")) {
            const auto path = std::filesystem::path(options["target-words"]) / "misspellings.txt";
            if (std::filesystem::exists(path)) {
                std::vector<std::string> lines = je::ReadEdictFile(options["edict"]);
                lines.insert(lines.end(), authored.begin(), authored.end());
                for (std::string& line : je::MisspellingLines(path, lines))
                    authored.push_back(std::move(line));
            }
        }
        std::set<std::string> leftOut;
        if (options.count("target-words")) {
            const auto path = std::filesystem::path(options["target-words"]) / "left-out.txt";
            if (std::filesystem::exists(path))
                for (const je::SourceLine& row : je::ReadSourceLines(path)) {
                    if (row.fields.size() > 2) row.Fail("expected a headword and its reading");
                    leftOut.insert(row.fields.size() == 1 ? row.fields[0]
                                                          : row.fields[0] + " " + row.fields[1]);
                }
        }
        const auto report =
            je::BuildDictionarySet(options["edict"], names, options["ipadic"], *output, scramble,
                                   preferred, frames, authored, leftOut);
        for (const auto& [file, counts] : report.files) {
            std::printf("%s: %zu headwords, %zu entries\n", file.c_str(), counts.headwords,
                        counts.entries);
        }
        for (const auto& [base, count] : report.leftOut) {
            if (count)
                std::printf("%s: %zu entries left out (the files are full)\n", base.c_str(), count);
        }
        Save(*output / "bunsetsu.dic",
             je::BuildBunsetsuTables(options["sources"], options["ipadic"]));
        const auto places = je::ReadPlaceEntries(names.value_or(""), options["sources"]);
        const std::filesystem::path placesPath = *output / "jpdb.dic";
        Save(placesPath, je::BuildPlaceNameImage(places));
        std::printf("jpdb.dic: %zu place names\n", places.size());
        // The keys the engine would gather from it by first character on
        // first use, for it to read in place.
        je::PlaceNameDictionary placeNames;
        if (placeNames.jpdb_open(placesPath) != 0)
            throw std::runtime_error("cannot open " + placesPath.string());
        Save(je::PlaceNameDictionary::KeyRunsPath(placesPath), placeNames.SaveKeyRuns());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("built in %.1f s\n", seconds);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_je_dictionaries: %s\n", error.what());
        return 1;
    }
}
