/*
 * Sources written as string literals are compiled to bytes, parsed back into a network, and run
 * over small word lists, and the accepted paths are compared with expected state names. Load,
 * Words and RunNet carry that chain for the simple cases; tests that need word records, counters
 * or limit modes drive a NetInterpreter themselves. Other tests feed the compiler bad source and
 * look for its error, or patch compiled bytes at fixed offsets and expect the loader to refuse
 * them. The offsets, state names and try counts belong to the exact source text beside them, so a
 * changed source usually means changed numbers. Two tests also read files of the build and source
 * trees, and one writes dictionaries into a temporary directory named by JEPATH.
 */
#include "tools/je_network_compiler/network_compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/structure/network_interpreter.h"
#include "platform/win32/codepage.h"

namespace je_network_compiler {
namespace {

using je::ConnectionNetwork;
using je::NetInterpreter;
using je::NetRunRequest;
using je::NetWord;

// Compiles without a category list, so bare names get codes in order of first use and a test may
// invent categories such as "noun". A CompileError is not caught here and fails the calling test.
ConnectionNetwork Load(const std::string& source) {
    return ConnectionNetwork::Parse(Compile({{"test.net", source}}).jcnet);
}

// "surface/pos" words (UTF-8), then the end record.
std::vector<NetWord> Words(const std::string& text) {
    // Code page 20932 is EUC-JP, the encoding the tests also use for category lookups, so Japanese
    // literals of the sources and of the word lists meet as the same bytes.
    std::vector<NetWord> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        // The first slash splits the word. Without one, find gives npos and npos + 1 wraps to 0,
        // so the whole text would become both the surface and the category.
        const auto slash = w.find('/');
        auto euc = [](const std::string& s) { return WideToMultiByte(20932, Utf8ToUtf16(s)); };
        words.push_back({euc(w.substr(0, slash)), euc(w.substr(slash + 1))});
    }
    words.push_back({"", ""});
    return words;
}

// Every accepted path as its state names, one "a b c" text per path.
struct RunResult {
    // What net_run returned. With the default builder result it equals the number of accepted
    // paths in the ordinary runs below; -1 stands for a run that could not start or broke off with
    // an error, and segment runs give 0 even when paths were built.
    int result = 0;
    std::vector<std::string> paths;
};

// Records each path the interpreter hands to its builder. The default builder result of -2 lets
// the search go on to further paths, so three alternatives yield three entries; a test passes
// another value to steer the backtracking.
RunResult RunNet(const ConnectionNetwork& net, const std::string& network, const std::string& words,
                 NetRunRequest request = {}, int builder_result = -2) {
    NetInterpreter interpreter(net);
    RunResult run;
    // The callback holds references to net and run, so it may be called only while this function
    // is active. The interpreter is local too, which keeps that true.
    interpreter.SetBuilder([&](std::span<const std::uint16_t> path) {
        std::string text;
        for (std::uint16_t s : path) {
            // The path may end before the span does: kPathEnd closes it, and entries from there on
            // are not states to be named.
            if (s == je::kPathEnd) break;
            text += (text.empty() ? "" : " ") + std::string(net.StateName(s));
        }
        run.paths.push_back(text);
        return builder_result;
    });
    // The request came by value, so writing the network name here leaves the caller's copy alone
    // and one request can serve several runs.
    request.network = network;
    const auto list = Words(words);
    run.result = interpreter.net_run(request, list);
    return run;
}

// Compares compiled bytes, not text, because the listing is free to lay out the source
// differently. The source mixes wildcards, cuts, conditions, when/after texts and action commands,
// so a construct the listing prints wrongly shows up as different bytes or a CompileError.
TEST(NetworkCompiler, ListingCompilesBackToTheSameFile) {
    const std::string source =
        "network top\n"
        "  a pos noun verb \"x*\" t\n"
        "| b surf \"の\" t cut=all -> d\n"
        "| c push sub stop -> d\n"
        "  d pop\n"
        "network sub\n"
        "  e jump cut=2 if not pos=noun,\"x*\" or -1:sw!=\"a\" and next.pos!=verb -> f\n"
        "  f pop if last:number? and !gender? when[X.sw=\"a b\"|%Y] {a(X;*) e(X)} \n"
        "network builder\n"
        "  g push sub after[-X.pos=\"n\"] {b(X;Y;\"subj\") c(X;(sem;\"a b\"))} -> h\n"
        "  h pop\n";
    const CompiledFiles first = Compile({{"a.net", source}});
    const std::string listing = ListNetworks(ConnectionNetwork::Parse(first.jcnet));
    EXPECT_EQ(Compile({{"listing", listing}}).jcnet, first.jcnet) << listing;
    // State d is the first state after the choice a, b, c, so "-> d" could be left out without
    // changing the bytes. The listing must still print the arrow, which the byte comparison alone
    // would not notice.
    EXPECT_NE(listing.find("| b surf \"の\" t cut=all -> d"), std::string::npos) << listing;
}

// Needs the jcnet.dic that the build puts under ZT_BINARY_DIR, so the dictionary has to be built
// before this runs. It checks the real grammar, where a renamed network or a changed rule can
// alter the outcome.
TEST(NetworkCompiler, BuiltNetworksLoadAndList) {
    std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/jcnet.dic", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const ConnectionNetwork net = ConnectionNetwork::Parse(bytes);
    // Every network the structure passes name.
    for (const char* name : {"sentence", "insert", "and", "andc", "notrans", "title", "hyphen",
                             "fix", "affix", "autoseg", "autoseg2", "autoseg3"})
        EXPECT_TRUE(net.StartState(name)) << name;
    // A clause, and the sentence network's run of phrases over the same words.
    const RunResult run = RunNet(net, "sentence", "本/名 を/機能 読む/五ま 。/ZKK");
    EXPECT_EQ(run.result, 2);
}

TEST(NetworkCompiler, CategoriesAreThePartsOfSpeechOfTheLattice) {
    // 名 stands in two action lines but is listed once, at the place of its first use, and
    // attributes such as left=noun add nothing.
    const std::vector<std::string> pos = PosNamesOfRegistrationRules(
        "# comment\nrule 名\n  action 名 left=noun\nrule 五か\n  action 五か left=x\n"
        "  action 名 left=y\n  action 機能\n");
    EXPECT_EQ(pos, (std::vector<std::string>{"名", "五か", "機能"}));
    const ConnectionNetwork net = ConnectionNetwork::Parse(
        Compile({{"t.net", "network n\n  a pos 機能 t if next.pos=名\n  e pop\n"}}, pos).jcnet);
    // With a list given, a code is the place in that list, not the order of use. The source names
    // 機能 first, yet it keeps code 2, and 五か, which no state uses, still takes code 1.
    ASSERT_EQ(net.Categories().size(), 3u);
    auto euc = [](const char* s) { return WideToMultiByte(20932, Utf8ToUtf16(s)); };
    EXPECT_EQ(net.CategoryLookup(euc("名")), 0);
    EXPECT_EQ(net.CategoryLookup(euc("五か")), 1);
    EXPECT_EQ(net.CategoryLookup(euc("機能")), 2);
    // A bare name is checked in each of three places: as a pos arc, as a surf arc and as a value
    // in a condition. The の here is refused because it is bare; quoted, it would be a pattern and
    // need no category.
    for (const char* source :
         {"network n\n  a pos 名詞 t\n  e pop\n", "network n\n  a surf の t\n  e pop\n",
          "network n\n  a jump if prev.pos=動詞\n  e pop\n"}) {
        // A try block instead of EXPECT_THROW, since the message has to be examined as well.
        // ADD_FAILURE is reached only when Compile returns normally.
        try {
            Compile({{"t.net", source}}, pos);
            ADD_FAILURE() << source;
        } catch (const CompileError& e) {
            EXPECT_NE(std::string(e.what()).find("not a part of speech"), std::string::npos)
                << e.what();
        }
    }
    // The built grammar names only parts of speech of the rules.
    std::ifstream rules(ZT_SOURCE_DIR "/data/je/bunsetsu/registration-rules.txt");
    const std::string text((std::istreambuf_iterator<char>(rules)), {});
    EXPECT_GE(PosNamesOfRegistrationRules(text).size(), 20u);
}

TEST(NetworkCompiler, RefusesBadSources) {
    // Each source has one mistake and a piece of the message it must cause. The limits are probed
    // from just outside where possible: cut=16 against a highest value of 15, and a label of ten
    // characters against the nine allowed. The last source is put together at run time, which is
    // why the field is a std::string.
    const struct {
        std::string source;
        const char* message;
    } cases[] = {
        {"  a pop\n", "state outside a network"},
        {"network n\n  a fly\n", "unknown state kind"},
        {"network n\n  a jump\n", "has no successor"},
        {"network n\n  a jump -> z\n  b pop\n", "no state z"},
        {"network n\n  a push m\n  b pop\n", "no network m"},
        {"network n\n  a pop\n  a pop\n", "defined twice"},
        {"network n\n  a jump cut=16\n  b pop\n", "1 to 15"},
        {"network n\n  a pos \"x\n", "unterminated"},
        {"network n\n| a pop\n", "alternative without a choice"},
        {"network n\n  a jump t\n  b pop\n", "only a word test consumes"},
        {"network n\n  a pos\n", "needs arcs"},
        {"network n\n  a pop\nnetwork n\n  b pop\n", "defined twice"},
        {"network n\n  a pop {a(X;*)\n", "unclosed"},
        {"network n\n  a pop {}\n", "empty action list"},
        {"network n\n  a pop {q(X)}\n", "letter a-o"},
        {"network n\n  a pop {a(X)}\n", "a(REGISTER;SOURCE)"},
        {"network n\n  a pop {b(X;Y;\"0123456789\")}\n", "at most 9"},
        {"network n\n  a pop {a(#T;\"01234567890123456789\")}\n", "wider"},
        {"network n\n  a pop {c(X;(sw;\"" + std::string(64, 'x') + "\"))}\n", "wider"},
    };
    for (const auto& c : cases) {
        try {
            Compile({{"t.net", c.source}});
            ADD_FAILURE() << c.source;
        } catch (const CompileError& e) {
            // Matches a part of the text, so the "name:line:" in front does not matter, but
            // rewording a compiler message breaks the case that quotes it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Reads four bytes, lowest first: 10 20 00 00 in hex gives 0x2010. The top byte is widened to
// unsigned before its shift, because as a promoted int a value of 0x80 or more would move into the
// sign bit. The caller must make sure that at + 3 is inside the vector.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
// The inverse of U32, overwriting in place. The vector does not grow, so all four bytes must exist
// already.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

TEST(ConnectionNetworkFile, RejectsDamagedFiles) {
    // The patches below count on the three states a, b and c. State records are 20 bytes long, so
    // the closing record has index 3 and starts 60 bytes into the table.
    const std::vector<std::uint8_t> good =
        Compile({{"t.net", "network n\n  a pos noun t\n| b jump\n  c pop\n"}}).jcnet;
    // Shows that the undamaged file loads, so that a refusal below can be put down to the patch.
    ASSERT_NO_THROW(ConnectionNetwork::Parse(good));
    // The header word at 24 holds the offset of the state table; the patches receive it as their
    // second argument and address state fields from there.
    const std::size_t states = U32(good, 24);
    using Patch = void (*)(std::vector<std::uint8_t>&, std::size_t);
    // Captureless generic lambdas convert to the Patch function pointer. In a state record, bytes
    // 14 and 15 are the successor, low byte first: 9 is out of range with three states. Byte 17
    // tells the closing record by 255, so clearing it at index 3 loses the end, and setting it at
    // index 1 ends the table too soon. Patches to other sections first read the section's offset
    // from the header.
    const struct {
        const char* what;
        Patch patch;
    } cases[] = {
        {"version", [](auto& b, std::size_t) { b[4] = '9'; }},
        {"endian", [](auto& b, std::size_t) { Put32(b, 16, 0x01000000); }},
        {"section count 7", [](auto& b, std::size_t) { Put32(b, 20, 7); }},
        {"truncated", [](auto& b, std::size_t) { b.resize(60); }},
        {"state table past the end", [](auto& b, std::size_t) { Put32(b, 28, 100000); }},
        {"successor out of range", [](auto& b, std::size_t s) { b[s + 14] = 9, b[s + 15] = 0; }},
        {"name outside the pool", [](auto& b, std::size_t s) { Put32(b, s, 0x7FFFFF); }},
        {"arc list outside the pool",
         [](auto& b, std::size_t s) { b[s + 4] = 0xF0, b[s + 5] = 0x7F; }},
        {"end marker missing", [](auto& b, std::size_t s) { b[s + 3 * 20 + 17] = 0; }},
        {"end marker early", [](auto& b, std::size_t s) { b[s + 20 + 17] = 255; }},
        {"network entry out of range", [](auto& b, std::size_t) { b[U32(b, 64) + 24] = 50; }},
        {"category bucket out of range", [](auto& b, std::size_t) { Put32(b, U32(b, 48) + 8, 5); }},
        {"category key outside the area",
         [](auto& b, std::size_t) { Put32(b, U32(b, 56) + 12, 0x100000); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that patches do not add up and one of them may even
        // shorten the file.
        std::vector<std::uint8_t> bad = good;
        c.patch(bad, states);
        EXPECT_THROW(ConnectionNetwork::Parse(bad), je::CnetFormatError) << c.what;
    }
}

// Every byte of a compiled file changed in turn: the loader refuses the
// file or the interpreter runs it inside its tables and limits.
TEST(ConnectionNetworkFile, DamagedBytesNeverLeaveTheTables) {
    const std::vector<std::uint8_t> good =
        Compile({{"t.net",
                  "network n\n  a pos noun \"x*\" t if -1:pos=noun,verb or next.sw!=\"a\"\n| b "
                  "push m -> c\n"
                  "  c jump if str:b:v=\"q\" and str:e:v~\"q\"\n  d pop\nnetwork m\n  e surf \"x\" "
                  "t cut=all\n"
                  "  f pop\n"}})
            .jcnet;
    const auto words = Words("x/noun y/verb x/PEL");
    // Begins behind the header, so the bytes changed are those of the tables themselves. Some
    // changes leave a file that loads, and that file is then run.
    for (std::size_t at = je::kCnetHeaderSize; at < good.size(); ++at) {
        for (const std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            std::vector<std::uint8_t> bad = good;
            bad[at] = value;
            try {
                const ConnectionNetwork net = ConnectionNetwork::Parse(bad);
                // A new interpreter for every damaged file, because the total try counter lives on
                // from run to run; with a shared one the total limit would end the test with
                // NetTryLimitExit.
                NetInterpreter interpreter(net);
                // In mode 1 a run that passes its own limit ends with a normal return instead of a
                // throw. The counter stops one above the limit, hence the + 1 below.
                interpreter.SetLimitMode(1);
                NetRunRequest request;
                request.network = "n";
                interpreter.net_run(request, words);
                // Only CnetFormatError is an accepted way out of the try block; another exception
                // leaves the loop and fails the test.
                ASSERT_LE(interpreter.RunTries(), je::kRunTryLimit + 1) << at;
            } catch (const je::CnetFormatError&) {
            }
        }
    }
}

TEST(ConnectionNetworkFile, LoadsBothFilesFromTheDataDirectories) {
    // The process id keeps test processes running side by side out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zt-cnet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::setenv("JEPATH", dir.c_str(), 1), 0);
    const CompiledFiles files = Compile({{"t.net", "network n\n  a pop\n"}});
    // The stream is a temporary, so it is flushed and closed when the statement ends and the file
    // is complete before the next load.
    auto write = [&](const char* name, std::vector<std::uint8_t> bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    je::ConnectionNetworkFiles loaded;
    EXPECT_EQ(loaded.load_cnet_dic(), -1) << "no files";
    std::vector<std::uint8_t> seven = files.jcnet;
    // Byte 20 is the low byte of the section count, the same word that the damaged-file test sets
    // to 7.
    seven[20] = 7;
    write("jcnet.dic", seven);
    write("jkkr.dic", files.jkkr);
    EXPECT_EQ(loaded.load_cnet_dic(), -1) << "section count 7";
    EXPECT_EQ(loaded.Network(), nullptr);
    write("jcnet.dic", files.jcnet);
    std::filesystem::remove(dir / "jkkr.dic");
    EXPECT_EQ(loaded.load_cnet_dic(), -1) << "no jkkr.dic";
    // A result of -1 does not mean that nothing is loaded: jcnet.dic was read before jkkr.dic was
    // found missing, and its network stays available until unload_cnet_dic.
    EXPECT_NE(loaded.Network(), nullptr) << "the network stays until unloading";
    write("jkkr.dic", files.jkkr);
    EXPECT_EQ(loaded.load_cnet_dic(), 0);
    ASSERT_NE(loaded.Programs(), nullptr);
    EXPECT_EQ(loaded.Programs()->Size(), 0u);
    loaded.unload_cnet_dic();
    EXPECT_EQ(loaded.Network(), nullptr);
    ::unsetenv("JEPATH");
    std::filesystem::remove_all(dir);
}

TEST(ConnectionNetworkFile, ProgramNamesReadByTheirFirstCountByte) {
    // 300 names declared: only 300 modulo 256 = 44 are seen.
    std::vector<std::uint8_t> kkr(je::kKkrHeaderSize + 300 * je::kKkrNameSize + 4, 0);
    // Builds the file by hand, since the compiled sources here give no programs. The word at 24 is
    // the offset of the names, 28 their number and 32 the offset of the program area behind them.
    std::copy(std::begin(je::kCnetVersion), std::end(je::kCnetVersion), kkr.begin());
    Put32(kkr, 16, 1);
    Put32(kkr, 20, 2);
    Put32(kkr, 24, je::kKkrHeaderSize);
    Put32(kkr, 28, 300);
    const std::size_t area = je::kKkrHeaderSize + 300 * je::kKkrNameSize;
    Put32(kkr, 32, std::uint32_t(area));
    // The area has four bytes, 0 and 4 in front of the text "xy" that Find returns. The name
    // records get nothing but their names, and with the rest left zero p43 finds the program at
    // the start of the area.
    kkr[area] = 0, kkr[area + 1] = 4, kkr[area + 2] = 'x', kkr[area + 3] = 'y';
    for (int i = 0; i < 300; ++i) {
        const std::string name = "p" + std::to_string(i);
        std::copy(name.begin(), name.end(),
                  kkr.begin() + je::kKkrHeaderSize + i * je::kKkrNameSize);
    }
    const auto programs = je::DependencyPrograms::Parse(kkr);
    // The 44 names seen are p0 to p43, so p43 is the last that can be found and p44 the first that
    // cannot.
    EXPECT_EQ(programs.Size(), 44u);
    EXPECT_EQ(programs.Find("p43").value_or("?"), "xy");
    EXPECT_FALSE(programs.Find("p44"));
    // Moves the program area to the last byte of the file, where not even the two bytes in front
    // of a program's text fit.
    Put32(kkr, 32, std::uint32_t(kkr.size() - 1));
    EXPECT_THROW(je::DependencyPrograms::Parse(kkr), je::CnetFormatError);
}

// Paths found, in order: the search order of alternatives, cuts, pushes.
TEST(NetworkInterpreter, AcceptedPaths) {
    // A path lists every state passed, including those of sub-networks and the pops: "a h t p e"
    // enters np at a, leaves it at p and goes on at e. A cut on a word test takes effect only once
    // the word matched, so a failed "a" still gives way to "b". With cut=1, m drops its own
    // alternative m2 but not b, which was saved earlier, so two paths remain.
    const struct {
        const char* what;
        const char* source;
        const char* words;
        int result;
        std::vector<std::string> paths;
    } cases[] = {
        {"three alternatives in order",
         "network n\n  a jump -> x\n| b jump -> x\n| c jump -> x\n  x pos noun t\n  e pop\n",
         "w/noun",
         3,
         {"a x e", "b x e", "c x e"}},
        {"cut all drops the other alternatives",
         "network n\n  a jump cut=all -> x\n| b jump -> x\n  x pos noun t\n  e pop\n",
         "w/noun",
         1,
         {"a x e"}},
        {"a deferred word-test choice is not kept once it matched",
         "network n\n  a pos noun t cut=all -> e\n| b pos noun t -> e\n  e pop\n",
         "w/noun",
         1,
         {"a e"}},
        {"a deferred choice that failed tries the next alternative",
         "network n\n  a pos verb t cut=all -> e\n| b pos noun t -> e\n  e pop\n",
         "w/noun",
         1,
         {"b e"}},
        {"cut=1 drops the choice point of its own state",
         "network n\n  a jump -> m\n| b jump -> m\n  m jump cut=1 -> x\n| m2 jump -> x\n  x pos "
         "noun t\n  e pop\n",
         "w/noun",
         2,
         {"a m x e", "b m x e"}},
        {"a sub-network call returns to the successor",
         "network n\n  a push np\n  e pop\nnetwork np\n  h pos noun t\n  t pos particle t -> t\n| "
         "p pop\n",
         "w/noun o/particle",
         1,
         {"a h t p e"}},
        {"a path must cover the input",
         "network n\n  a pos noun t\n  e pop\n",
         "w/noun v/verb",
         0,
         {}},
        {"text arcs match by pattern",
         "network n\n  a surf \"本*\" t\n  e pop\n",
         "本棚/noun",
         1,
         {"a e"}},
        {"a surface test never takes a PEL word",
         "network n\n  a surf \"*\" t\n  e pop\n",
         "x/PEL",
         0,
         {}},
        {"stop ends the run at the next jump",
         "network n\n  a jump stop -> x\n| b jump -> x\n  x pos noun t\n  j jump\n  e pop\n",
         "w/noun",
         0,
         {}},
    };
    for (const auto& c : cases) {
        const ConnectionNetwork net = Load(c.source);
        const RunResult run = RunNet(net, "n", c.words);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.paths, c.paths) << c.what;
    }
}

// A state "c" with a condition, tested at the second word of "a/noun b/verb c/particle".
TEST(StateConditions, Terms) {
    // Word a is consumed first, so c tests at b/verb: -1 and prev mean a/noun, +1 and next mean
    // c/particle. Position +2 is the end record and -5 lies before the input; "sw?" fails at both.
    // A word attribute like number has no record behind it in these runs and fails.
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"pos=verb", true},
        {"pos!=verb", false},
        {"sw=\"b\"", true},
        {"pos=noun,verb", true},
        {"pos!=noun,particle", true},
        {"-1:pos=noun", true},
        {"+1:sw=\"c*\"", true},
        {"+1:sw?", true},
        {"+2:sw?", false},
        {"!+1:sw?", false},
        {"-5:sw?", false},
        {"last:pos=particle", true},
        {"next.pos=particle", true},
        {"next.pos=noun", false},
        {"prev.sw=\"a\"", true},
        {"prev.sw!=\"a\"", false},
        {"next.sw!=\"z\"", true},
        {"not pos=verb", false},
        {"pos=noun or sw=\"b\"", true},
        {"pos=noun and sw=\"b\"", false},
        {"not pos=noun and sw=\"b\"", true},
        {"pos=verb and prev.pos=noun or pos=noun", true},
        {"number=\"sg\"", false},
    };
    // In this mode conditions are not tested, so even the cases marked false must give their path.
    // That shows the rest of the network accepts the words and the condition alone decides the
    // first run.
    NetRunRequest off;
    off.condition_mode = 1;
    for (const auto& c : cases) {
        // State b loops over the remaining verb and particle, and e pops at the end of the input.
        // There is thus exactly one path when the condition holds and none when it fails.
        const ConnectionNetwork net =
            Load(std::string("network n\n  a pos noun t\n  c jump if ") + c.condition +
                 "\n  b pos verb particle t -> b\n| e pop\n");
        EXPECT_EQ(RunNet(net, "n", "a/noun b/verb c/particle").result, c.holds ? 1 : 0)
            << c.condition;
        EXPECT_EQ(RunNet(net, "n", "a/noun b/verb c/particle", off).result, 1) << c.condition;
    }
}

// The same state "c" at the second word, with word records behind the words.
TEST(StateConditions, WordRecordsQuantifiersAndVariables) {
    // The test owns the property area and the records, and the interpreter gets a plain pointer to
    // the area, so both must outlive the runs below.
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    // One record for each of the three words and one for the end record, in the same order as the
    // word list.
    std::vector<je::NetNode> records(4);
    records[0].sw = "a";
    records[1].sw = "b";
    records[1].gender = "m";
    prop_update(*area, &records[0].props, "sem", "anim pet", 1);
    prop_update(*area, &records[1].props, "tns", "past", 1);
    prop_update(*area, &records[1].props, "kuto", "5", 1);  // 0x35
    // The character "5" is 0x35, binary 00110101, so bits:1 meets a set bit and bits:2 does not.
    // The sem value "anim pet" is a list of words, of which "anim" is one. any< looks at earlier
    // words and any> at later ones, so the noun at position 0 is not found by any>. let binds p to
    // the current word, which var then reads; q was never bound and its term is false.
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"number=\"sg\"", true},  // an empty number is unspecified
        {"gender=\"f\"", false},
        {"number=\"(d;sg)pl\"", false},
        {"number=\"(d;pl)pl\"", true},
        {"tns=\"past\"", true},
        {"tns!=\"past\"", false},
        {"tns?", true},
        {"-1:tns?", false},
        {"-1:sem<\"anim\"", true},
        {"-1:sem!<\"anim\"", false},
        {"-1:sem<\"x\"", false},
        {"kuto=bits:1", true},
        {"kuto=bits:2", false},
        {"kuto!=bits:2", true},
        {"kuto=[45]", true},
        {"kuto!=[45]", false},
        {"pos=@pos", true},
        {"pos=@+1:pos", false},
        {"sw!=@-1:sw", true},
        {"$NO_SUCH_SETTING=\"x\"", false},
        {"any<[sem<\"anim\"]", true},
        {"any>[pos=particle]", true},
        {"any>[pos=noun]", false},
        {"!any>[pos=noun]", true},
        {"here[pos=verb and tns=\"past\"]", true},
        {"any>[next.pos=particle]", false},  // neighbour terms inside are false
        {"let:a:p and var:p.pos=verb", true},
        {"var:q.pos=verb", false},
        {"in:*.sw;\"a|b\"", true},
        {"in:*.sw;\"x+y\"", false},
        {"in:\"b\";\"a+b\"", true},
        {"in:*+5.sw;\"x\"", true},  // an operand with no value lets it hold
    };
    for (const auto& c : cases) {
        const std::string source = std::string("network n\n  a pos noun t\n  c jump if ") +
                                   c.condition + "\n  b pos verb particle t -> b\n| e pop\n";
        const ConnectionNetwork net = Load(source);
        NetInterpreter interpreter(net);
        interpreter.SetBuilder([](auto) { return -2; });
        interpreter.SetWordRecords(area.get(), records);
        NetRunRequest request;
        request.network = "n";
        const auto words = Words("a/noun b/verb c/particle");
        EXPECT_EQ(interpreter.net_run(request, words), c.holds ? 1 : 0) << c.condition;
        // Sends each condition through the listing as well: what is printed must compile to the
        // bytes of the original source.
        EXPECT_EQ(Compile({{"l", ListNetworks(net)}}).jcnet, Compile({{"s", source}}).jcnet)
            << c.condition << "\n"
            << ListNetworks(net);
    }
}

TEST(StateConditions, FeatureTestsAreRememberedPerPosition) {
    // Three alternatives test the same feature at the same position; the
    // test runs once and the cache answers the rest.
    const ConnectionNetwork net = Load(
        "network n\n  a jump -> c\n| b jump -> c\n| d jump -> c\n  c jump if pos=noun\n  w pos "
        "noun t\n  e pop\n");
    NetInterpreter interpreter(net);
    interpreter.SetBuilder([](auto) { return -2; });
    NetRunRequest request;
    request.network = "n";
    const auto words = Words("x/noun");
    EXPECT_EQ(interpreter.net_run(request, words), 3);
    // Three paths were accepted, yet the condition ran once. The arc test of w also runs on each
    // path and does not enter this count.
    EXPECT_EQ(interpreter.Conditions().Evaluations(), 1);
}

TEST(LocalVariables, FollowTheSearch) {
    // Strings and bindings follow the backtracking. In the first case a makes v and c accepts it;
    // after the return to b the string is gone, c fails, and one path is left. With str:a in the
    // last case the string survives, so b passes c too. A push opens a new scope: the sub-network
    // sets v to "y", and after its pop the caller reads "x" again.
    const struct {
        const char* what;
        const char* source;
        std::vector<std::string> paths;
    } cases[] = {
        {"a string made on an abandoned branch is gone after the backtrack",
         "network n\n  a jump if str:b:v=\"x\" -> c\n| b jump -> c\n  c jump if str:e:v~\"x*\"\n  "
         "w pos noun t\n"
         "  e pop\n",
         {"a c w e"}},
        {"a name bound twice in one scope is refused",
         "network n\n  a jump if let:b:p and let:b:p\n  w pos noun t\n  e pop\n",
         {}},
        {"a sub-network has a scope of its own",
         "network n\n  a jump if let:b:p\n  q push sub\n  w pos noun t\n  e pop\nnetwork sub\n"
         "  s jump if let:b:p\n  r pop\n",
         {"a q s r w e"}},
        {"the caller's variable is back after the return",
         "network n\n  a jump if str:b:v=\"x\"\n  q push sub\n  c jump if str:e:v~\"x\"\n  w pos "
         "noun t\n"
         "  e pop\nnetwork sub\n  s jump if str:b:v=\"y\" and str:e:v~\"y\"\n  r pop\n",
         {"a q s r c w e"}},
        {"run-wide strings outlive the branch that made them",
         "network n\n  a jump if str:a:g=\"x\" -> c\n| b jump -> c\n  c jump if str:e:g~\"x\"\n  w "
         "pos noun t\n"
         "  e pop\n",
         {"a c w e", "b c w e"}},
    };
    for (const auto& c : cases) {
        const ConnectionNetwork net = Load(c.source);
        EXPECT_EQ(RunNet(net, "n", "x/noun").paths, c.paths) << c.what;
        EXPECT_EQ(Compile({{"l", ListNetworks(net)}}).jcnet, Compile({{"s", c.source}}).jcnet)
            << c.what;
    }
}

TEST(NetworkCompiler, RefusesBadConditions) {
    // Covers missing operands, unknown attributes and joining words, empty brackets and names, and
    // a string of 40 characters. A leading "!" goes with tests like "sw?" or "any>[...]"; a
    // comparison is negated with "not" or "!=".
    for (const char* condition : {"",
                                  "pos=",
                                  "pos=noun and",
                                  "color=red",
                                  "pos=noun xor sw=\"a\"",
                                  "!pos=noun",
                                  "let:c:x",
                                  "str:a:v=\"0123456789012345678901234567890123456789\"",
                                  "str:a:v=\"\"",
                                  "str:e:v",
                                  "kuto=bits:0",
                                  "kuto=bits:x",
                                  "kuto=[a]",
                                  "sem<a,b",
                                  "any>[]",
                                  "here[pos=noun and]",
                                  "in:x",
                                  "in:;y",
                                  "var:.pos=x",
                                  "var:p.color=x",
                                  "$=x"}) {
        // The network around the condition is valid, so the condition is the only reason for the
        // error. The message is not compared, unlike in the test of bad sources.
        EXPECT_THROW(Compile({{"t.net", std::string("network n\n  a jump if ") + condition +
                                            "\n  e pop\n"}}),
                     CompileError)
            << condition;
    }
}

TEST(NetworkInterpreter, StartAndStopRules) {
    const ConnectionNetwork net = Load(
        "network n\n  a jump -> x\n| b jump -> x\n  x pos noun t\n  e pop\nnetwork m\n  y pop\n");
    EXPECT_EQ(RunNet(net, "", "w/noun").result, 2) << "an empty name starts at state 0";
    // States a and b form one choice, which is entered at its first state. Although b is a known
    // state name, starting there would skip a, and the run is refused with -1.
    EXPECT_EQ(RunNet(net, "b", "w/noun").result, -1) << "a middle alternative is no start";
    EXPECT_EQ(RunNet(net, "x", "w/noun").result, 1) << "a state name starts there";
    const RunResult unknown = RunNet(net, "zz", "w/noun");
    EXPECT_EQ(unknown.result, -1);
    EXPECT_TRUE(unknown.paths.empty());
    NetRunRequest first;
    first.first_only = true;
    // The same network gives two paths without first_only, through a and through b.
    EXPECT_EQ(RunNet(net, "n", "w/noun", first).result, 1);
    // A builder that blames state 0 drops the choice point made after it.
    EXPECT_EQ(RunNet(net, "n", "w/noun", {}, 0).paths.size(), 2u);
    NetRunRequest segment;
    segment.segment = true;
    segment.partial_mode = 1;
    EXPECT_EQ(RunNet(net, "n", "w/noun", segment).result, 0);
}

TEST(NetworkInterpreter, SegmentationBuildsBestFirst) {
    // Three segmentations of "a b c" end after one, two and three words.
    const ConnectionNetwork net = Load(
        "network autoseg\n  w pos noun t\n  m jump -> w\n| e pop\nnetwork autoseg2\n  x jump -> "
        "m2\n"
        "  m2 pos noun t -> m2\n| f pop\n");
    // In segment mode a path need not cover the whole input: "w e" ends after one of the three
    // words. The number returned is 0 all the same, so the built paths are the thing to look at.
    NetRunRequest segment;
    segment.segment = true;
    const RunResult run = RunNet(net, "autoseg", "a/noun b/noun c/noun", segment);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.paths, (std::vector<std::string>{"w m w m w e", "w m w e", "w e"}));
    // The path built first is the one that covers all three words, so stopping after it leaves the
    // longest segmentation.
    segment.first_only = true;
    EXPECT_EQ(RunNet(net, "autoseg", "a/noun b/noun c/noun", segment).paths,
              (std::vector<std::string>{"w m w m w e"}));
    // autoseg2 builds each path as it is found, at any position.
    segment.first_only = false;
    // The last path, "x f", consumes no word at all and is still built.
    EXPECT_EQ(RunNet(net, "autoseg2", "a/noun b/noun", segment).paths,
              (std::vector<std::string>{"x m2 m2 f", "x m2 f", "x f"}));
}

TEST(NetworkInterpreter, FailedPushIsNotRetriedAtThatPosition) {
    // Both alternatives reach the push p at position 0; np fails there, so
    // the second push is refused by the push-fail table without a try.
    const ConnectionNetwork net = Load(
        "network n\n  a jump -> p\n| b jump -> p\n  p push np -> e\n  e pop\n"
        "network np\n  h pos verb t\n  r pop\n");
    // Driven directly instead of through RunNet, because the try counter is read from the
    // interpreter after the run.
    NetInterpreter interpreter(net);
    interpreter.SetBuilder([](auto) { return -2; });
    NetRunRequest request;
    request.network = "n";
    const auto words = Words("w/noun x/noun");
    EXPECT_EQ(interpreter.net_run(request, words), 0);
    // a, p, h (fails), b, p (refused): five tries.
    EXPECT_EQ(interpreter.RunTries(), 5);
}

TEST(NetworkInterpreter, Limits) {
    // 2^16 ways through sixteen two-way choices, each failing at the end.
    std::string source = "network n\n";
    // Every round adds one choice whose two branches meet again at the next, so the ways double
    // each time: 65536 after sixteen rounds. State a16 then wants a verb where the word is a noun,
    // which forces the search to back up through all of them until a limit stops it.
    for (int i = 0; i < 16; ++i) {
        const std::string next = "a" + std::to_string(i + 1);
        source += "  a" + std::to_string(i) + " jump -> " + next + "\n| b" + std::to_string(i) +
                  " jump -> " + next + "\n";
    }
    source += "  a16 pos verb t\n  e pop\n";
    const ConnectionNetwork loop = Load(source);
    NetInterpreter interpreter(loop);
    NetRunRequest request;
    request.network = "n";
    const auto words = Words("w/noun");
    interpreter.SetLimitMode(1);
    EXPECT_EQ(interpreter.net_run(request, words), 0);
    // The try that passes the limit is counted before the run ends, hence limit + 1. The result is
    // 0 as for a plain failure; net_limit_state tells the two apart.
    EXPECT_EQ(interpreter.RunTries(), je::kRunTryLimit + 1);
    EXPECT_EQ(interpreter.net_limit_state(), 1);
    // Mode 0 allows a quarter of the tries. The value checked below also shows that the run
    // counter starts again with each net_run.
    interpreter.SetLimitMode(0);
    EXPECT_EQ(interpreter.net_run(request, words), 0);
    EXPECT_EQ(interpreter.RunTries(), je::kRunTryLimit / 4 + 1);
    // Mode 2 reports the limit by throwing instead of returning.
    interpreter.SetLimitMode(2);
    EXPECT_THROW(interpreter.net_run(request, words), je::NetTryLimitExit);
    // The total counter runs over runs until the caller resets it.
    interpreter.SetLimitMode(1);
    // Mode 1 returned 0 for this network at first; now the tries of the earlier runs have added up
    // to the total limit, which throws and sets state 2. The order and number of the runs above
    // therefore matter.
    EXPECT_THROW(interpreter.net_run(request, words), je::NetTryLimitExit);
    EXPECT_EQ(interpreter.net_limit_state(), 2);
    interpreter.ResetTotalTries();
    EXPECT_EQ(interpreter.net_run(request, words), 0);

    // Every pass saves a choice point: the full backtrack stack is an error.
    const ConnectionNetwork choices = Load("network n\n  a jump -> a\n| b pop\n");
    // Going from a back to a consumes no word but saves b each time. The full stack gives -1, an
    // error, and not the 0 of a search without a result.
    EXPECT_EQ(RunNet(choices, "n", "w/noun").result, -1);
    // Endless sub-network calls fail when the pop stack is full; the run ends.
    const ConnectionNetwork pushes = Load("network n\n  a push n\n  e pop\n");
    // Network n calls itself before it consumes anything. A full pop stack counts as an ordinary
    // failure of the push, so the result is 0 where the full backtrack stack gave -1.
    EXPECT_EQ(RunNet(pushes, "n", "w/noun").result, 0);
}

}  // namespace
}  // namespace je_network_compiler
