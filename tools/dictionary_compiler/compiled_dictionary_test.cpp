/*
 * Builds compiled dictionaries with WriteCompiledDictionary, puts them in a temporary directory
 * and reads them back through ej::CompiledDictionaryFile. Much of the input is a small source
 * parsed by Fixture(); the search test generates its own, and the writer test fills a
 * DictionarySource by hand. Layout is checked by comparing Dump() with the output of a separate
 * Python reader, and searching by comparing the answers with fixed tables or a plain walk over the
 * sorted index. Further tests patch or cut the bytes before opening the file, to pin down which
 * damage throws, which sends words to the slower search and which is ignored.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/headword_prefix_filter.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"
#include "tools/dictionary_compiler/dictionary_source_parser.h"

// POSIX leaves the declaration of environ to the program; posix_spawn below hands it on so that
// the Python process inherits this environment.
extern char** environ;

namespace {

using win32::testing::TempDir;

// Ends with a slash because file names are appended to it directly.
const std::string kTestData = std::string(ZT_SOURCE_DIR) + "/tools/dictionary_compiler/testdata/";

// Class names with made-up numbers: the fixture checks the layout, not the lists.
SourceNames FixtureNames() {
    SourceNames names;
    // Returns nullopt for a name outside the table, so a class the fixture uses must be added here
    // first. The map is static and its string_view keys point at literals, so nothing in it
    // dangles between calls.
    names.japaneseClass = [](std::string_view name) -> std::optional<std::uint16_t> {
        static const std::map<std::string_view, std::uint16_t> classes = {
            {"VCik", 33}, {"VCm", 35}, {"VV", 42}, {"VCw", 40}, {"ADJ", 101}, {"NAna", 146}};
        auto found = classes.find(name);
        return found == classes.end() ? std::nullopt : std::optional(found->second);
    };
    return names;
}

DictionarySource Fixture() {
    std::ifstream in(kTestData + "small_dictionary.txt");
    // The second argument is the name that the parser puts before the line number in its errors,
    // as in "src:2: ..." in the last test.
    return ParseDictionarySource(in, "small_dictionary.txt", FixtureNames());
}

// Replaces a file that already has this name, which lets loops reuse "d" or "bad" for one round
// after another. A reader that must stay open beside a second one needs a name of its own, as
// "with" and "without" have.
std::filesystem::path WriteFile(const TempDir& dir, const std::string& name,
                                const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before a caller gets the path and opens it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return dir / name;
}

// Turns bytes into two lower-case digits apiece, so 0x8d 0x73 becomes "8d73". Text in the dump can
// then hold no space or line break of its own that would upset the fields of a line.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Has to be unsigned: with a signed char a byte such as 0x8d would be negative, and c >> 4
    // would index before the start of digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Prints domains counted from one while the set counts its bits from zero: bits 0 and 4 give
// "1,5". An empty set gives an empty string, so its field in the dump is blank.
std::string DomainList(const ej::DomainSet& set) {
    std::string out;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!set.test(i)) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(i + 1);
    }
    return out;
}

// The two bars are written even when the strings are empty, so three empty strings give "||" and
// the place of a string still tells which of the three it is.
std::string JoinHex(const ej::AttributeStrings& strings) {
    return Hex(strings[0]) + "|" + Hex(strings[1]) + "|" + Hex(strings[2]);
}

// The same dump as the independent reader in testdata, through our reader.
std::string Dump(ej::CompiledDictionaryFile& file) {
    std::ostringstream out;
    out << "H " << file.Number() << ' ' << file.EntryCount() << ' ' << file.SortedCount() << ' '
        << DomainList(file.Domains()) << ' ' << file.Trailer() << '\n';
    // The entry list is a run of four-byte offsets closed by a zero word. EntryCount() is printed
    // above but does not bound this loop, so the closing zero is what stops it.
    for (std::uint32_t at = file.EntryListStart(); file.EntryAt(at) != 0; at += 4) {
        const std::uint32_t entryOffset = file.EntryAt(at);
        const ej::CompiledEntryRecord entry = file.Entry(entryOffset);
        out << "E " << entryOffset << ' ' << Hex(file.Headword(entryOffset)) << ' '
            << entry.finePOSCount << '\n';
        for (std::uint32_t i = 0; i < entry.finePOSCount; ++i) {
            const ej::CompiledFinePOSRecord finePOS = file.FinePOS(file.FinePOSAt(entry, i));
            // The F line takes its flags, score, category, attributes and weights from the entry's
            // own record, while the case frames and paraphrases come from the resolved one. For a
            // reference these are two records: that of "went" leads to one owned by "go".
            const ej::CompiledFinePOSRecord resolved = file.Resolved(finePOS.offset);
            out << "F " << finePOS.offset << ' ' << finePOS.Owner() << ' '
                << int(finePOS.PriorityClass()) << ' ' << finePOS.Flag14() << finePOS.Flag16()
                << finePOS.Flag24() << finePOS.Flag21() << finePOS.Flag26() << finePOS.Flag28()
                << finePOS.Flag30() << ' ' << finePOS.Score() << ' ' << finePOS.Category() << ' '
                << (finePOS.IsReference() ? finePOS.Referenced() : 0) << ' '
                << JoinHex(file.Attributes(finePOS, true)) << ' '
                << JoinHex(file.Attributes(finePOS, false)) << ' ';
            // Pairs of domain and weight, joined by commas: weights 5 for domain 20 and 7 for
            // domain 32 give "20:5,32:7".
            std::string weights;
            for (const ej::DomainWeight& weight : file.DomainWeights(finePOS.offset)) {
                if (!weights.empty()) weights += ',';
                weights += std::to_string(weight.domain) + ":" + std::to_string(weight.weight);
            }
            out << weights << ' ';
            std::string chain;
            // Follows the links from record to record until one is 0. The starting record is part
            // of the chain, so a record without a next frame still prints its own offset.
            for (std::uint32_t frame = resolved.offset; frame != 0;
                 frame = file.FinePOS(frame).NextCaseFrame()) {
                if (!chain.empty()) chain += ';';
                chain += std::to_string(frame);
            }
            out << chain << '\n';
            for (std::uint32_t p = 0; p < resolved.ParaphraseCount(); ++p) {
                const ej::CompiledParaphraseRecord paraphrase =
                    file.Paraphrase(file.ParaphraseAt(resolved, p));
                std::string slots;
                // A zero field means that there are no slots to read; the last field of the P line
                // then stays empty.
                if (paraphrase.SemanticSlotsField()) {
                    for (const ej::CompiledSemanticSlot& slot : file.SemanticSlots(paraphrase)) {
                        if (!slots.empty()) slots += ';';
                        std::string codes;
                        for (std::uint16_t code : slot.codes) {
                            // The codes fill their array from the front and a zero ends them, so
                            // 3, 7, 0, 0 prints as "3,7".
                            if (code == 0) break;
                            if (!codes.empty()) codes += ',';
                            codes += std::to_string(code);
                        }
                        // A slot is kind/codes/first name/second name. The slashes stay when a
                        // part is empty, which keeps the four parts apart.
                        slots += std::to_string(slot.kind) + "/" + codes + "/" +
                                 Hex(slot.firstName) + "/" + Hex(slot.secondName);
                    }
                }
                out << "P " << paraphrase.offset << ' ' << paraphrase.KeyNumber() << ' '
                    << paraphrase.FinePOS() << ' ' << Hex(file.ParaphraseText(paraphrase)) << ' '
                    << paraphrase.Value16() << ' ' << paraphrase.Value9() << ' '
                    << int(paraphrase.Value2()) << ' ' << paraphrase.Flag20() << ' '
                    << Hex(file.Note(paraphrase)) << ' '
                    << DomainList(file.ParaphraseDomains(paraphrase)) << ' ' << slots << '\n';
            }
        }
    }
    // Walks by position in the sorted index, not by entry, so the order of the headwords is
    // compared too, along with the entry each position leads to.
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i) {
        out << "S " << i << ' ' << Hex(file.SortedHeadword(i)) << ' ' << file.SortedEntry(i)
            << '\n';
    }
    for (std::size_t k = 0; k < ej::compiled_format::kIdiomListCount; ++k) {
        for (const auto& [text, value] : file.Idioms(k)) {
            out << "I " << k << ' ' << Hex(text) << ' ' << value << '\n';
        }
    }
    return out.str();
}

// Runs the Python script on the file with its standard output sent to the given path, waits for it
// to end and returns what it wrote. A failed start or a non-zero exit status is reported as a test
// failure, but the function still goes on to read the output.
std::string RunIndependentReader(const char* version, const std::filesystem::path& file,
                                 const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the output as descriptor 1 in the child alone, so the test's own output is not
    // redirected. O_TRUNC matters because the caller passes the same dump.txt for both versions: a
    // shorter second dump would otherwise keep the tail of the first.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The script and path strings are named variables because argv below keeps pointers into them,
    // which must stay valid until the process has been started.
    const std::string script = kTestData + "read_compiled_dictionary.py";
    const std::string path = file.string();
    // posix_spawn wants pointers to non-const char but does not change the strings, hence the
    // casts. It also does not search PATH, so the interpreter is given by its full path, and the
    // null pointer closes the list.
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(version), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    // Waiting comes before the reading: until the child has exited, its output may still be
    // incomplete.
    waitpid(pid, &status, 0);
    // The exit status has a meaning only after a normal exit, so WIFEXITED is tested first; a
    // child ended by a signal fails here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return win32::testing::ReadText(output);
}

// Gives one digit per word, in the order of the list. The expected "1111000" says that "went",
// "WENT", "Been" and "children" are form words whatever their case, and that "child", the empty
// word and "go" are not.
std::string Grammatical(ej::CompiledDictionaryFile& file) {
    std::string out;
    for (const char* word : {"went", "WENT", "Been", "children", "child", "", "go"}) {
        out += file.IsGrammaticalFormWord(word) ? '1' : '0';
    }
    return out;
}

TEST(CompiledDictionary, IndependentReaderAgreesOnEveryRecord) {
    TempDir dir;
    const DictionarySource source = Fixture();
    for (auto [version, name] : {std::pair{ej::CompiledDictVersion::V40, "4.0"},
                                 std::pair{ej::CompiledDictVersion::V50, "5.0"}}) {
        SCOPED_TRACE(name);
        const auto path =
            WriteFile(dir, std::string("fixture") + name, WriteCompiledDictionary(source, version));
        ej::CompiledDictionaryFile file(path, version);
        const std::string ours = Dump(file);
        std::istringstream theirs(RunIndependentReader(name, path, dir / "dump.txt"));
        std::string records, formWords, line;
        // Dump() writes no G lines, so the script's are set aside and checked on their own; what
        // is left has to equal Dump() byte for byte. getline drops the line break, which is why it
        // is put back.
        while (std::getline(theirs, line))
            (line.starts_with("G ") ? formWords : records) += line + '\n';
        EXPECT_EQ(ours, records);
        // The hex spells "been", "children" and "went": lower case and in alphabetical order.
        EXPECT_EQ(formWords, "G 6265656e\nG 6368696c6472656e\nG 77656e74\n");
        EXPECT_EQ(Grammatical(file), "1111000");
    }
}

// A word looked up, the entries it finds and whether a longer headword begins with it.
struct LookupCase {
    const char* word;
    std::size_t entries;
    // A headword equal to the word counts as well, as the walk in
    // SearchAgreesWithAWalkOverTheIndex defines it. True beside a non-zero number of entries
    // therefore does not prove that a strictly longer headword exists.
    bool anyLonger;
};

void ExpectLookup(ej::CompiledDictionaryFile& file, const LookupCase& c) {
    bool anyLonger = false;
    EXPECT_EQ(file.Lookup(c.word, &anyLonger).size(), c.entries);
    EXPECT_EQ(anyLonger, c.anyLonger);
}

// Asks one open file for a row of words, so state left by one lookup is present at the next. "go
// o" finds no entry but reports a longer headword because of "go on", and "school" is asked again
// after the failed "schoolx" to show that a miss leaves the earlier answer as it was.
TEST(CompiledDictionary, LookupFollowsTheCollation) {
    TempDir dir;
    const auto path =
        WriteFile(dir, "d", WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50));
    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    // In order: the cache must not change any answer.
    for (const LookupCase& c : std::initializer_list<LookupCase>{{"go", 2, true},
                                                                 {"GO", 2, true},
                                                                 {"go o", 0, true},
                                                                 {"go on", 1, true},
                                                                 {"goo", 0, true},
                                                                 {"good", 1, true},
                                                                 {"goods", 0, false},
                                                                 {"g", 0, true},
                                                                 {"zzz", 0, false},
                                                                 {"school", 1, true},
                                                                 {"schoolx", 0, false},
                                                                 {"school", 1, true},
                                                                 {"", 0, true}}) {
        SCOPED_TRACE(c.word);
        ExpectLookup(file, c);
    }
    // A word far longer than the headwords has to give an empty range, not an exception.
    EXPECT_TRUE(file.Lookup(std::string(1024, 'g')).empty());
}

// The keys of a first letter are read at the first search of a word of that
// letter, by the hash index or by a search by position: either may come first.
TEST(CompiledDictionary, AFirstLookupOfALetterFindsWhatLaterOnesDo) {
    TempDir dir;
    const auto path =
        WriteFile(dir, "d", WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50));
    for (const LookupCase& c : std::initializer_list<LookupCase>{{"go", 2, true},
                                                                 {"GO", 2, true},
                                                                 {"go on", 1, true},
                                                                 {"good", 1, true},
                                                                 {"goods", 0, false},
                                                                 {"g", 0, true},
                                                                 {"School", 1, true},
                                                                 {"zzz", 0, false},
                                                                 {"", 0, true}}) {
        for (const bool hashFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.word) + (hashFirst ? " by the hash index" : " by position"));
            // Opened anew for each word and each order. With a file shared between rounds, the
            // keys of the letter would already have been read and the first search would no longer
            // be a first one.
            ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
            const auto entries = [&file, &c] {
                const ej::CompiledDictionaryFile::EntryMatch match = file.FindEntries(c.word);
                // FindEntries answers in two ways: a non-zero entry stands for exactly one match,
                // and otherwise the matches are the positions from first up to but not including
                // end. For "goods" the entry is 0 and the range is empty, which counts as 0.
                return match.entry != 0 ? 1u : match.end - match.first;
            };
            if (hashFirst) {
                EXPECT_EQ(entries(), c.entries);
            }
            ExpectLookup(file, c);
            if (!hashFirst) {
                EXPECT_EQ(entries(), c.entries);
            }
        }
    }
}

// Many headwords that share long beginnings, differ in case or hold
// two-byte characters whose second byte is an ASCII capital: the search over
// sampled beginnings answers every word as a walk over the whole index does.
TEST(CompiledDictionary, SearchAgreesWithAWalkOverTheIndex) {
    std::string source = "dictionary\tnumber=7\n";
    // In Shift_JIS U+30A2 is 83 41 and U+30C2 is 83 61, so their second bytes are "A" and "a".
    // Folding case byte by byte would make the two characters equal; the comparison has to step
    // over whole characters to keep them apart.
    std::vector<std::string> stems = {
        "a", "Inter", "internationalis", "internationaliz", "INTERNATIONALIZE",
        // Equal but for case, past the eighth byte too.
        "Internationalization", "interNATIONALIZATION", "zz", "\u30A2", "\u30A2\u30A4",
        "\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB", "\u30A2\u30BD", "\u30BD", "\u30C1",
        // A second byte that is a lower-case letter, beside one that is its capital.
        "\u30C2"};
    for (const auto& stem : stems) {
        // Some combinations meet on purpose of the test: "internationaliz" with "ation" equals the
        // stem "Internationalization" but for case, so equal headwords come from different stems
        // and must be found as one range.
        for (const char* ending : {"", "a", "ation", "ations", "B", "s", "\u30A2"})
            source += "entry\t" + stem + ending + "\npos\t#22\ntr\t\u8A9E\n";
    }
    // More equal headwords than the hash index counts in a slot.
    for (int i = 0; i < 300; ++i)
        source += std::string("entry\t") + (i % 2 ? "Runs" : "runs") + "\npos\t#22\ntr\t\u8A9E\n";
    std::istringstream in(source);
    TempDir dir;
    const auto path =
        WriteFile(dir, "d",
                  WriteCompiledDictionary(ParseDictionarySource(in, "many", FixtureNames()),
                                          ej::CompiledDictVersion::V50));
    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    ASSERT_GT(file.SortedCount(), 50u);
    // The 150 "runs" and 150 "Runs" fold to the same word and have to come back as one unbroken
    // range.
    const auto [runFirst, runEnd] = file.FindHeadword("RUNS");
    EXPECT_EQ(runEnd - runFirst, 300u);

    std::vector<std::string> words;
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i) {
        const std::string headword(file.SortedHeadword(i));
        // Prefixes are cut by bytes, from the empty one to the whole headword, so some end in the
        // middle of a two-byte character: 83 41 cut to one byte leaves a lone 83. The search has
        // to agree with the walk for these as well.
        for (std::size_t n = 0; n <= headword.size(); ++n) words.push_back(headword.substr(0, n));
        words.push_back(headword + "x");
        words.push_back(ej::LowerAscii(headword));
        words.push_back(ej::LowerAscii(headword) + "\x7f");
        // A zero byte inside a word must be compared like any other byte and not end it. It is
        // built with a count because a literal "\0" would be read as an empty string.
        words.push_back(headword.substr(0, 2) + std::string(1, '\0'));
    }
    const auto compare = [](std::string_view a, std::string_view b) {
        // Takes pairs of pointers, not terminated strings, since some of the words hold zero
        // bytes.
        return ej::CompareSJISNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    };
    for (int pass = 0; pass < 2; ++pass) {
        // Words in index order, then backwards: with and without the
        // continued scan of a word that extends the one before.
        for (const std::string& word : words) {
            SCOPED_TRACE(Hex(word));
            // These starting values leave end below first when nothing matches, so the tests of
            // end > first below give 0 and never subtract the wrong way round.
            std::uint32_t first = file.SortedCount(), end = 0;
            bool longer = false;
            for (std::uint32_t i = 0; i < file.SortedCount(); ++i) {
                const std::string_view headword = file.SortedHeadword(i);
                if (compare(headword, word) == 0) {
                    first = std::min(first, i);
                    // Overwritten at each match, so it ends one past the last equal headword.
                    // Equal headwords stand together in the sorted index, which makes end - first
                    // their number.
                    end = i + 1;
                }
                // Compares only as many bytes of the headword as the word has; a shorter headword
                // is taken whole and so differs. For the empty word the cut leaves nothing, which
                // makes the answer true at the first headword.
                longer = longer || compare(headword.substr(0, word.size()), word) == 0;
            }
            bool anyLonger = false;
            const auto [foundFirst, foundEnd] = file.FindHeadword(word, &anyLonger);
            EXPECT_EQ(foundEnd - foundFirst, end > first ? end - first : 0);
            // The position is checked only when something was found. Where an empty range stands
            // is left open here; only its length of 0 is fixed.
            if (end > first) {
                EXPECT_EQ(foundFirst, first);
            }
            EXPECT_EQ(anyLonger, longer);
            // Without the question of longer headwords (the hash index).
            const auto [wholeFirst, wholeEnd] = file.FindHeadword(word);
            EXPECT_EQ(wholeEnd - wholeFirst, end > first ? end - first : 0);
            if (end > first) {
                EXPECT_EQ(wholeFirst, first);
            }
            // The entries: one found is handed out with its record and headword.
            const ej::CompiledDictionaryFile::EntryMatch match = file.FindEntries(word);
            if (match.entry != 0) {
                EXPECT_EQ(end - first, 1u);
                EXPECT_EQ(match.entry, file.SortedEntry(first));
                EXPECT_EQ(match.headword, file.SortedHeadword(first).data());
                const std::string_view headword = file.SortedHeadword(first);
                // Rebuilds the two keys from the bytes of the stored headword, with its own case
                // and not that of the word searched. The first eight bytes go into head with the
                // first byte highest, padded with zeros; the next eight go into tail with the
                // first byte lowest. "Interations" gives head 0x496e746572617469 for "Interati"
                // and tail 0x736e6f for "ons".
                std::uint64_t head = 0, tail = 0;
                for (std::size_t i = 0; i < 8; ++i)
                    head = head << 8 | (i < headword.size() ? std::uint8_t(headword[i]) : 0);
                for (std::size_t i = 8; i < 16 && i < headword.size(); ++i)
                    tail |= std::uint64_t{std::uint8_t(headword[i])} << 8 * (i - 8);
                EXPECT_EQ(match.head, head);
                EXPECT_EQ(match.tail, tail);
            } else {
                EXPECT_EQ(match.end - match.first, end > first ? end - first : 0);
                if (end > first) {
                    EXPECT_EQ(match.first, first);
                    // With the index usable, a single match is always handed out as an entry, so a
                    // range that is not empty holds at least two.
                    EXPECT_GT(end - first, 1u);
                }
            }
        }
        std::reverse(words.begin(), words.end());
    }
}

// Follows "went" to the record of "go" in both versions. Score and domain weights are read from
// the record of "went" itself, while the paraphrases, the note and the chain of case frames come
// from the record it refers to.
TEST(CompiledDictionary, ReferenceAndChainsReadTheReferencedRecord) {
    TempDir dir;
    for (auto version : {ej::CompiledDictVersion::V40, ej::CompiledDictVersion::V50}) {
        const auto path = WriteFile(dir, "d", WriteCompiledDictionary(Fixture(), version));
        ej::CompiledDictionaryFile file(path, version);
        const ej::SortedEntryRange went = file.Lookup("went");
        ASSERT_EQ(went.size(), 1u);
        const ej::CompiledEntryRecord entry = file.Entry(went.at(0));
        const ej::CompiledFinePOSRecord own = file.FinePOS(file.FinePOSAt(entry, 0));
        EXPECT_EQ(own.Score(), 65535);
        // Stops the test here if the record is no reference, since what follows describes the
        // record it leads to.
        ASSERT_TRUE(own.IsReference());
        const ej::CompiledFinePOSRecord target = file.Resolved(own.offset);
        EXPECT_EQ(file.Headword(target.Owner()), "go");
        EXPECT_EQ(target.ParaphraseCount(), 2u);
        EXPECT_EQ(file.DomainWeights(own.offset),
                  (std::vector<ej::DomainWeight>{{20, 5}, {32, 7}}));
        int chain = 0;
        // Counts the starting record as well: 3 means the target and two further frames.
        for (std::uint32_t frame = target.offset; frame;
             frame = file.FinePOS(frame).NextCaseFrame()) {
            ++chain;
        }
        EXPECT_EQ(chain, 3);
        const ej::CompiledParaphraseRecord first = file.Paraphrase(file.ParaphraseAt(target, 0));
        EXPECT_EQ(file.ParaphraseText(first), "\x8d\x73k");  // 行 then the stem end
        // The note is 移動 in Shift_JIS.
        EXPECT_EQ(file.Note(first), "\x88\xda\x93\xae");
        EXPECT_EQ(first.KeyNumber(), 1001u);
    }
}

TEST(CompiledDictionary, DamagedFilesAreRefused) {
    TempDir dir;
    const std::vector<std::uint8_t> good =
        WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50);
    // The constructor itself has to throw, so these files are refused at opening, before a record
    // is asked for.
    auto expectCorrupt = [&](std::vector<std::uint8_t> bytes, ej::CompiledDictVersion version) {
        const auto path = WriteFile(dir, "bad", bytes);
        EXPECT_THROW(ej::CompiledDictionaryFile(path, version), ej::CorruptDictionary);
    };
    expectCorrupt({}, ej::CompiledDictVersion::V50);
    expectCorrupt({good.begin(), good.begin() + 100}, ej::CompiledDictVersion::V50);
    expectCorrupt(good, ej::CompiledDictVersion::V40);  // 5.0 magic read as 4.0
    std::vector<std::uint8_t> swapped = good;
    swapped[18] = '4';  // 4.0 magic with the 5.0 stamp
    expectCorrupt(swapped, ej::CompiledDictVersion::V40);
    std::vector<std::uint8_t> outside = good;
    // Words are stored with the low byte first, so this sets the highest byte of the count and
    // makes it at least 0x40000000 entries.
    outside[ej::compiled_format::kSortedCountAt + 3] = 0x40;  // index larger than the file
    expectCorrupt(outside, ej::CompiledDictVersion::V50);

    // A record offset past the end is found when it is read.
    std::vector<std::uint8_t> truncated = good;
    truncated.resize(good.size() - 40);
    const auto path = WriteFile(dir, "cut", good);
    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    // Opening the file does not cover offsets passed in later; each accessor checks its own. A
    // word that starts two bytes before the end would need two bytes that the file does not have.
    EXPECT_THROW(file.Word(good.size() - 2), ej::CorruptDictionary);
    EXPECT_THROW(file.Entry(static_cast<std::uint32_t>(good.size() - 4)), ej::CorruptDictionary);
    EXPECT_THROW(file.Text(good.size()), ej::CorruptDictionary);
}

// The entry list ends with its first zero word: one offset for each entry before it.
TEST(CompiledDictionary, EntryListEndsAfterItsEntries) {
    TempDir dir;
    ej::CompiledDictionaryFile file(
        WriteFile(dir, "d", WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50)),
        ej::CompiledDictVersion::V50);
    ASSERT_GT(file.EntryCount(), 1u);
    // The end is the offset of the closing zero word itself, not the place after it: with three
    // entries it lies three words past the start, and reading there gives 0.
    EXPECT_EQ(file.EntryListEnd(),
              file.EntryListStart() + ej::compiled_format::kWordSize * file.EntryCount());
    EXPECT_EQ(file.Word(file.EntryListEnd()), 0u);
}

// The hash index is made a first byte of the words at a time: an entry record that does not
// name its own headword leaves the words of that byte to the search, with the same answers,
// and the other words to the index.
TEST(CompiledDictionary, DamagedEntryLeavesOnlyItsFirstByteToTheSearch) {
    TempDir dir;
    const std::vector<std::uint8_t> good =
        WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50);
    ej::CompiledDictionaryFile intact(WriteFile(dir, "good", good), ej::CompiledDictVersion::V50);
    std::optional<std::uint32_t> goodAt, goAt;
    for (std::uint32_t i = 0; i < intact.SortedCount(); ++i) {
        if (intact.SortedHeadword(i) == "good") goodAt = i;
        // Keeps the first of the two "go" entries, where the assignment for "good" needs no such
        // test because that headword occurs once.
        if (intact.SortedHeadword(i) == "go" && !goAt) goAt = i;
    }
    ASSERT_TRUE(goodAt && goAt);
    // The entry of "good" names the text of "go".
    std::vector<std::uint8_t> bytes = good;
    // An entry's value in the sorted index is its byte offset in the file, so it can index the
    // byte vector directly below.
    const std::uint32_t entry = intact.SortedEntry(*goodAt);
    const std::uint32_t goText = intact.Entry(intact.SortedEntry(*goAt)).headword;
    std::uint32_t w0 = byte_order::LoadLittle32(&bytes[entry]);
    // The headword's offset shares this word with other bits. Clearing just the bits under
    // kOffsetMask and putting in the new offset leaves the others as they were, so the headword is
    // the one thing that changes in the record.
    w0 = (w0 & ~ej::compiled_format::kOffsetMask) | goText;
    byte_order::StoreLittle32(&bytes[entry], w0);
    ej::CompiledDictionaryFile damaged(WriteFile(dir, "bad", bytes), ej::CompiledDictVersion::V50);

    for (const char* word : {"good", "go", "Go", "went", "school", "goo", "gx", "sc", "empty"}) {
        SCOPED_TRACE(word);
        bool longerIntact = false, longerDamaged = false;
        EXPECT_EQ(damaged.FindHeadword(word, &longerDamaged),
                  intact.FindHeadword(word, &longerIntact));
        EXPECT_EQ(longerDamaged, longerIntact);
        const auto found = intact.FindEntries(word);
        const auto searched = damaged.FindEntries(word);
        // Both cases count, because the search ignores case and "Go" belongs with "good".
        const bool first = word[0] == 'g' || word[0] == 'G';
        // A single entry is handed out by the index alone.
        EXPECT_EQ(searched.entry, first ? 0 : found.entry);
        const auto range = intact.FindHeadword(word);
        // The search's range of a word that no headword equals is empty where it would stand.
        if (first) {
            EXPECT_EQ(searched.end - searched.first, range.second - range.first);
            if (range.second > range.first) {
                EXPECT_EQ(searched.first, range.first);
            }
        }
    }
}

// The filter the file would be given if it had none.
std::unique_ptr<ej::HeadwordPrefixFilter> MadeFilter(const ej::CompiledDictionaryFile& file) {
    std::vector<std::string_view> headwords;
    for (std::uint32_t i = 0; i < file.SortedCount(); ++i)
        headwords.push_back(file.SortedHeadword(i));
    return ej::HeadwordPrefixFilter::Made(headwords);
}

TEST(CompiledDictionary, StoredPrefixFilterIsTheOneReadersWouldMake) {
    TempDir dir;
    for (const auto version : {ej::CompiledDictVersion::V40, ej::CompiledDictVersion::V50}) {
        const std::vector<std::uint8_t> bytes = WriteCompiledDictionary(Fixture(), version);
        // The footer is the last thing in the file, so it is found by counting back from the end.
        const auto footer = ej::compiled_format::DecodePrefixFilterFooter(
            bytes.data() + bytes.size() - ej::compiled_format::kPrefixFilterFooterSize);
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->scheme, ej::HeadwordPrefixFilter::kScheme);

        ej::CompiledDictionaryFile file(WriteFile(dir, "with", bytes), version);
        const auto stored = ej::HeadwordPrefixFilter::Stored(file);
        ASSERT_NE(stored, nullptr);
        // Compares the filters by value: the blocks the writer stored have to be the same as those
        // computed from the headwords just now.
        EXPECT_EQ(*stored, *MadeFilter(file));

        // Written before the filter was stored: opens, reads alike, makes its own.
        const std::vector<std::uint8_t> older(bytes.begin(), bytes.begin() + footer->blocksAt);
        ej::CompiledDictionaryFile plain(WriteFile(dir, "without", older), version);
        EXPECT_TRUE(plain.StoredPrefixes().blocks.empty());
        EXPECT_EQ(ej::HeadwordPrefixFilter::Stored(plain), nullptr);
        EXPECT_EQ(*ej::HeadwordPrefixFilter::Of(plain), *stored);
        EXPECT_EQ(Dump(plain), Dump(file));
    }
}

// A footer that does not describe the file it ends is passed over: the file
// opens and its filter is made from its headwords.
TEST(CompiledDictionary, PrefixFilterFootersThatDoNotFitAreIgnored) {
    using ej::compiled_format::PrefixFilterFooter;
    TempDir dir;
    const std::vector<std::uint8_t> good =
        WriteCompiledDictionary(Fixture(), ej::CompiledDictVersion::V50);
    const std::size_t footerAt = good.size() - ej::compiled_format::kPrefixFilterFooterSize;
    const PrefixFilterFooter footer =
        *ej::compiled_format::DecodePrefixFilterFooter(good.data() + footerAt);
    struct Case {
        const char* name;
        PrefixFilterFooter footer;
        bool blocksRead;  // the blocks are found, but made otherwise
    };
    // Copies the good footer and lets the caller change one field of the copy, so a case can fail
    // for that field alone and the good footer stays as it was for the next.
    auto with = [&](auto change) {
        PrefixFilterFooter changed = footer;
        change(changed);
        return changed;
    };
    const Case cases[] = {
        {"other scheme", with([](auto& f) { ++f.scheme; }), true},
        {"blocks moved", with([](auto& f) { f.blocksAt += 64; }), false},
        {"blocks not aligned", with([](auto& f) { f.blocksAt += 4; }), false},
        {"more blocks", with([](auto& f) { f.blockCount *= 2; }), false},
        {"no blocks", with([](auto& f) { f.blockCount = 0; }), false},
        {"other headword count", with([](auto& f) { ++f.sortedCount; }), false},
        {"other sorted index", with([](auto& f) { f.sortedHeadwords += 4; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        // Written over the old footer in place; the blocks and the dictionary before it keep their
        // bytes.
        const std::string encoded = ej::compiled_format::EncodePrefixFilterFooter(c.footer);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + footerAt);
        ej::CompiledDictionaryFile file(WriteFile(dir, "bad", bytes), ej::CompiledDictVersion::V50);
        // StoredPrefixes and Stored judge different things. With another scheme the footer still
        // describes the file, so the blocks are returned, but Stored turns them down because they
        // were made in another way. In the remaining cases the blocks are not returned at all.
        EXPECT_EQ(file.StoredPrefixes().blocks.empty(), !c.blocksRead);
        EXPECT_EQ(ej::HeadwordPrefixFilter::Stored(file), nullptr);
        // Of has to fall back on the headwords in each of these cases and arrive at the filter
        // that MadeFilter builds.
        EXPECT_EQ(*ej::HeadwordPrefixFilter::Of(file), *MadeFilter(file));
        EXPECT_EQ(file.Lookup("go").size(), 2u);
    }
    // A file cut short loses its footer with it.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    ej::CompiledDictionaryFile file(WriteFile(dir, "cut", cut), ej::CompiledDictVersion::V50);
    EXPECT_TRUE(file.StoredPrefixes().blocks.empty());
}

TEST(CompiledDictionary, WriterRefusesWhatTheVersionCannotHold) {
    DictionarySource source;
    source.entries.push_back({"word", {SourceFinePOS{}}});
    // Version 5.0 has room for this flag and version 4.0 does not; the same source is accepted by
    // one and refused by the other.
    source.entries[0].finePOSes[0].flag30 = true;
    EXPECT_NO_THROW(WriteCompiledDictionary(source, ej::CompiledDictVersion::V50));
    EXPECT_THROW(WriteCompiledDictionary(source, ej::CompiledDictVersion::V40),
                 DictionarySourceError);

    // Starts again from a plain record. With flag30 still set, a refusal would not show which of
    // the two caused it.
    source.entries[0].finePOSes[0] = SourceFinePOS{};
    source.entries[0].finePOSes[0].paraphrases.resize(64);
    EXPECT_THROW(WriteCompiledDictionary(source, ej::CompiledDictVersion::V50),
                 DictionarySourceError);

    // Replaces the record with 64 paraphrases by 255 empty ones, so the number of records is what
    // version 4.0 refuses. Version 5.0 takes them, and the count is read back as 255 to show that
    // it was not cut.
    source.entries[0].finePOSes.assign(255, SourceFinePOS{});
    EXPECT_THROW(WriteCompiledDictionary(source, ej::CompiledDictVersion::V40),
                 DictionarySourceError);
    const auto bytes = WriteCompiledDictionary(source, ej::CompiledDictVersion::V50);
    TempDir dir;
    const auto path = WriteFile(dir, "many", bytes);
    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    EXPECT_EQ(file.Entry(file.Lookup("word").at(0)).finePOSCount, 255u);

    // Back to one plain record, so that the domain is the one thing left to refuse. Bit 70 is the
    // domain that DomainList would print as 71.
    source.entries[0].finePOSes.assign(1, SourceFinePOS{});
    source.domains.set(70);
    EXPECT_THROW(WriteCompiledDictionary(source, ej::CompiledDictVersion::V40),
                 DictionarySourceError);
}

TEST(CompiledDictionary, SourceErrorsNameTheLine) {
    // SourceNames{} supplies no names, so "N" on the second line cannot be resolved; a numbered
    // class such as "#1" below needs no list.
    std::istringstream in("entry\tword\npos\tN\n");
    try {
        ParseDictionarySource(in, "src", SourceNames{});
        // Reached only if the parser did not throw. FAIL ends the test, while ADD_FAILURE in the
        // loop below notes the failure and goes on to the next pattern.
        FAIL();
    } catch (const DictionarySourceError& error) {
        EXPECT_STREQ(error.what(), "src:2: unknown part of speech \"N\"");
    }
    // The pattern sits on the tr line, the third of the source, hence "src:3" in the messages. The
    // bytes E7 B6 9A are 続 in UTF-8: after an unclosed < the missing bracket is reported, and
    // outside the brackets the character itself is.
    const struct {
        const char* pattern;
        const char* error;
    } patterns[] = {
        {"(on:#<\xE7\xB6\x9A", "src:3: a phrase pattern's < is not closed"},
        {"(\xE7\xB6\x9A)", "src:3: a phrase pattern outside <> is ASCII"},
        {"", "src:3: empty phrase pattern"},
    };
    for (const auto& c : patterns) {
        std::istringstream source(std::string("entry\tword\npos\t#1\ntr\tx\tcode=1\tpattern=") +
                                  c.pattern + "\n");
        try {
            ParseDictionarySource(source, "src", SourceNames{});
            ADD_FAILURE() << c.pattern;
        } catch (const DictionarySourceError& error) {
            // The whole message is compared, so rewording an error in the parser means changing it
            // here too.
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

}  // namespace
