// The engine's rewriting chain over the default dictionary of the build finds
// what the dictionary model's generic walk over the same rule sets finds, in
// the same order: the chain's shortcuts (screened beginnings, the word's own
// lookup first, stopped levels) must leave no entry out and add none.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"
#include "ej-engine/rewriting/derivation_template.h"
#include "ej-engine/rewriting/rewriting_chain.h"
#include "platform/win32/unique_fd.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"

namespace {

struct CountingCallback : ej::MaybeAnyLongerCallback {
    void MaybeAnyLonger() override { ++calls; }
    int calls = 0;
};

ej::Dictionary_EX OpenDefaultDictionary() {
    const std::filesystem::path path = DefaultDictionaryPathInBuild();
    win32::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::runtime_error("cannot open " + path.string());
    return ej::CreateCompiled50(std::move(fd), path.string());
}

// Every entry found, in order: its headword and, per reading, the category,
// score and translations.
std::vector<std::string> Found(const ej::Dictionary_EX& dictionary, const std::string& word,
                               ej::MaybeAnyLongerCallback* callback) {
    std::vector<std::string> found;
    for (auto it = dictionary.LookupString(word, callback); !it.AtEnd(); it.Next()) {
        const ej::Entry_EX entry = it.Current();
        std::string text = entry.GetText();
        for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
            const ej::FinePOS_EX finePOS = f.Current();
            text += " | ";
            text += ej::GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key()));
            text += " " + std::to_string(finePOS.rep().GetFinePOSPValue(finePOS.key()));
            for (auto p = finePOS.GetParaphrases(); !p.AtEnd(); p.Next())
                text += " " + p.Current().rep().GetParaphraseText(p.Current().key());
        }
        found.push_back(std::move(text));
    }
    return found;
}

TEST(DefaultDictionaryRewriting, TheChainFindsWhatTheGenericWalkFinds) {
    ej::InstallEngineRewriting();
    const ej::Dictionary_EX system = OpenDefaultDictionary();
    ej::Dictionary_EX chained;
    chained.InitComposite(ej::MakeRewritingDictionaries({system}));
    const ej::Dictionary_EX walked(ej::Dictionary_EX::FromRep(
        new ej::RewritingDictionary_EX_Rep(system, ej::EngineRuleSetsFor(system.GetNumber()))));

    struct Case {
        const char* kind;
        bool eachFinds;  // every word of the group finds an entry
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"plain", true, {"boy", "church", "study", "open", "file", "the", "a", "run", "color"}},
        {"plural", true, {"boys",     "churches", "studies", "files",    "children", "indices",
                          "axes",     "records",  "leaves",  "uses",     "buses",    "glasses",
                          "potatoes", "wolves",   "series",  "analyses", "goes",     "ties",
                          "lives",    "means",    "news",    "gases",    "heroes",   "echoes"}},
        {"ing and ed",
         true,
         {"studying", "studied", "opened", "running", "stopped", "travelling", "traveled", "saved",
          "making"}},
        {"variants",
         true,
         {"colour", "colours", "organisation", "aesthetics", "theatre", "catalogue"}},
        {"affixed", true, {"unhappy", "rewrite", "reopened", "antiwar", "quickly", "happiness"}},
        {"hyphenated",
         false,
         {"e-mail", "re-open", "well-known", "state-of-the-art", "read-only", "co-operate", "-",
          "file-", "a-b-c"}},
        {"capitalised",
         false,
         {"Boy", "BOYS", "Studying", "USA", "London", "Windows", "File", "E-Mail", "McDonald"}},
        {"several words", false, {"file name", "files names", "a lot", "look up", "Look ups"}},
        {"unknown", false, {"xylophonesqz", "qzx", "zzzz", "cooooolest", "reqzxing", "Qzxes"}},
    };
    for (const Case& group : cases) {
        for (const char* word : group.words) {
            CountingCallback chainCalls, walkCalls;
            const std::vector<std::string> expected = Found(walked, word, &walkCalls);
            EXPECT_EQ(Found(chained, word, &chainCalls), expected) << group.kind << ": " << word;
            EXPECT_TRUE(!group.eachFinds || !expected.empty()) << group.kind << ": " << word;
            EXPECT_EQ(chainCalls.calls > 0, walkCalls.calls > 0) << group.kind << ": " << word;
            // Again, without a callback, and once the chain has derived its entries.
            EXPECT_EQ(Found(chained, word, nullptr), Found(walked, word, nullptr))
                << group.kind << ": " << word;
            EXPECT_EQ(Found(chained, word, nullptr), expected) << group.kind << ": " << word;
        }
    }
}

// Members that share one walk each find, in member order, what their own
// generic walks find: a stem reached through several rules at once is offered
// to each member's acceptors in turn.
TEST(DefaultDictionaryRewriting, SharedMembersFindWhatTheirWalksFind) {
    ej::InstallEngineRewriting();
    const ej::Dictionary_EX system = OpenDefaultDictionary();
    ej::Dictionary_EX chained;
    chained.InitComposite(ej::MakeRewritingDictionaries({system, system}));
    std::vector<ej::Dictionary_EX> walks;
    for (int i = 0; i < 2; ++i) {
        walks.push_back(ej::Dictionary_EX::FromRep(
            new ej::RewritingDictionary_EX_Rep(system, ej::EngineRuleSetsFor(system.GetNumber()))));
    }
    ej::Dictionary_EX walked;
    walked.InitComposite(walks);
    for (const char* word : {"records", "potatoes", "heroes", "uses", "leaves", "glasses", "wolves",
                             "Files", "boy", "studying", "colours", "qzx"}) {
        EXPECT_EQ(Found(chained, word, nullptr), Found(walked, word, nullptr)) << word;
    }
}

// What the affix acceptors read of a compiled stem, in place in the file,
// is what the entry's own iterator and readers give.
TEST(DefaultDictionaryRewriting, AStemIsReadAsItsEntryReadsItself) {
    const ej::Dictionary_EX system = OpenDefaultDictionary();
    ej::StemReadings stem;
    for (const char* word : {"boy", "study", "run", "open", "church", "the", "go", "Go", "ox"}) {
        for (auto it = system.LookupString(word); !it.AtEnd(); it.Next()) {
            const ej::Entry_EX entry = it.Current();
            stem.Read(entry);
            EXPECT_EQ(stem.Headword(), entry.GetText()) << word;
            EXPECT_EQ(stem.MayBeStem(), entry.GetText().size() >= 3) << word;
            if (!stem.MayBeStem()) continue;
            std::size_t i = 0;
            for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next(), ++i) {
                const ej::FinePOS_EX finePOS = f.Current();
                ASSERT_LT(i, stem.Count()) << word;
                EXPECT_EQ(stem.At(i).key, finePOS.key()) << word;
                EXPECT_EQ(stem.At(i).category, finePOS.rep().GetPOSCode(finePOS.key())) << word;
                ej::FeatureStrings features;
                finePOS.rep().GetFeatureStrings(features, finePOS.key());
                const auto& views = stem.Features(i);
                EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()),
                          std::vector<std::string>(features.begin(), features.end()))
                    << word;
            }
            EXPECT_EQ(i, stem.Count()) << word;
        }
    }
}

}  // namespace
