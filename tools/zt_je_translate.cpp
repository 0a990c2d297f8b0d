// Translates Japanese text into English, one line of standard input (UTF-8)
// into one line of standard output, on the built default data, in a
// settings home of its own (je_private_engine_home.h).
// Usage: zt_je_translate [--data FOLDER] [--stats]
#include <cstring>
#include <iostream>
#include <string>

#include "je-engine/api/jemt.h"
#include "je-engine/api/sentence_loop.h"
#include "platform/win32/codepage.h"
#include "tools/je_private_engine_home.h"

namespace {

// Starts the engine in a private home, then feeds it standard input line by line as EUC-JP. For
// each line, jemt_trans hands over the text and jemt_exc_trans_v2 is called repeatedly to fetch
// the sentences one at a time, which are joined and written as UTF-8. An engine error on a line is
// reported on standard error and the loop goes on, so input and output lines stay in step. The
// sentence counters run over the whole input and are printed at the end on request.
constexpr unsigned kEucJp = 20932;

// A character EUC-JP lacks stands as a geta mark, and so does one of the
// three-byte supplementary set, which the engine's two-byte characters
// cannot hold; the signs texts use of that set take their usual stand-ins.
std::string ToEuc(const std::string& utf8) {
    std::string euc;
    for (const char16_t ch : Utf8ToUtf16(utf8)) {
        // Converting one UTF-16 unit at a time lets a character that has no code be replaced
        // without touching its neighbours.
        std::string one = WideToMultiByte(kEucJp, std::u16string_view(&ch, 1));
        if (!one.empty() && static_cast<unsigned char>(one[0]) == 0x8F)
            one = ch == u'\u00A9'   ? "(C)"
                  : ch == u'\u00AE' ? "(R)"
                  : ch == u'\u2122' ? "(TM)"
                  : ch == u'\uFF5E' ? "\xA1\xC1"  // the wave dash
                                    : "";
        // A "?" from the converter marks a missing character unless the input really was a
        // question mark, so U+003F passes through unchanged.
        if (one.empty() || (one == "?" && ch != u'?')) one = "\xA2\xAE";
        euc += one;
    }
    return euc;
}

void Usage(std::ostream& out) {
    out << "usage: zt_je_translate [--data FOLDER] [--stats]\n"
           "Translates each line of standard input (Japanese, UTF-8) into a line of English.\n"
           "  --data FOLDER  the engine's built data (default: share/ztpro/je of the build)\n"
           "  --stats        reports the sentences, those left untranslated, how the others "
           "were translated and what the dependency analysis made of their structures on "
           "standard error\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path built = je_tools::PrivateEngineHome::BuiltData();
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            built = argv[++i];
        } else if (std::strcmp(argv[i], "--stats") == 0) {
            stats = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            Usage(std::cout);
            return 0;
        } else {
            Usage(std::cerr);
            return 2;
        }
    }
    try {
        // Declared before any engine call, so it is destroyed only after jemt_terminate has run on
        // the normal path.
        je_tools::PrivateEngineHome home;
        if (home.Start(built, 0) != 0) {
            std::cerr << "zt_je_translate: the engine does not start on " << built.string() << " ("
                      << jemt_get_last_error() << ")\n";
            return 1;
        }
        long sentences = 0;
        long untranslated = 0;
        std::string line;
        while (std::getline(std::cin, line)) {
            // getline removes only the line feed, so text with CR LF would otherwise carry the CR
            // into the translation.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string english;
            // The converted string is a temporary that lives only until this call returns.
            if (jemt_trans(ToEuc(line).c_str()) != 0) {
                std::cerr << "zt_je_translate: " << jemt_get_last_error() << '\n';
            } else {
                for (;;) {
                    // A fresh zeroed record for each call keeps the previous sentence's text
                    // pointer from being taken for a new result.
                    trans_result_record record{};
                    int count = 0;
                    // A failure here ends this line only; the sentences already fetched are still
                    // printed.
                    if (jemt_exc_trans_v2(0, &record, 1, &count) != 0) {
                        std::cerr << "zt_je_translate: " << jemt_get_last_error() << '\n';
                        break;
                    }
                    // Status 100 means that no sentence is left. The check stands before the
                    // counters, so this closing record is not counted.
                    if (record.status == 100) break;
                    ++sentences;
                    const std::string text = record.targetText ? record.targetText : "";
                    if (text.empty()) ++untranslated;
                    // The space goes only between two non-empty pieces: "A.", "" and "B." give "A.
                    // B.", with three sentences counted, one of them untranslated.
                    if (!english.empty() && !text.empty()) english += ' ';
                    english += text;
                }
            }
            // Written for every input line, even when english is empty.
            std::cout << Utf16ToUtf8(MultiByteToWide(kEucJp, english)) << '\n';
        }
        // The counts go with the sentence state at shut-down.
        const je::SentenceRoadCounts roads = je::sentence_road_counts();
        jemt_terminate();
        if (stats) {
            // Flushed first so that the statistics follow the translations when both streams go to
            // the same place.
            std::cout.flush();
            std::cerr << sentences << " sentences, " << untranslated << " untranslated\n"
                      << roads.memory << " from memory, " << roads.full << " through the stages, "
                      << roads.forced << " forced, " << roads.none << " without a sequence\n"
                      << roads.sequences << " sequences tried, " << roads.structured
                      << " with a structure, " << roads.refused << " stopped by the limits\n"
                      << roads.analysed << " dependency analyses, " << roads.complete
                      << " with one non-crossing head for every modifier, " << roads.rescue
                      << " in rescue mode\n"
                      << roads.predicates << " predicates with case dependents, "
                      << roads.predicates_slotted << " with a case slot for each\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "zt_je_translate: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
