// Linking new words under the connection matrix of the built bunsetsu.dic.
#include "je-engine/morphology/source_word_registration.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/name_number_rules.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {
namespace {

class Linking : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tables_ = new BunsetsuTables;
        ASSERT_EQ(tables_->load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je"), 0);
    }
    static void TearDownTestSuite() { delete tables_; }
    void SetUp() override {
        sentence_.sentence_chars = testing::Euc("あいうえ");
        lattice_.Reset();
        // A left code that some right codes take and others refuse.
        for (int f = 1; f <= 192 && accepting_ == 0; ++f) {
            int yes = 0;
            int no = 0;
            for (int r = 1; r <= 320; ++r) (tables_->connect_ok(r, f) ? yes : no) = r;
            if (yes != 0 && no != 0) {
                left_ = f;
                accepting_ = yes;
                refusing_ = no;
            }
        }
        ASSERT_NE(accepting_, 0);
    }
    // A dictionary hit one character long.
    static LookupResult OneCharacterHit(const std::string& surface) {
        LookupResult hit;
        std::snprintf(hit.word, sizeof hit.word, "%s", surface.c_str());
        hit.length = 1;
        return hit;
    }
    int Add(int start, const char* surface, int left, int right) {
        const int w = lattice_.Append();
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = 1;
        std::snprintf(lattice_[w].surface, sizeof lattice_[w].surface, "%s", surface);
        lattice_.Connection(w).left = static_cast<std::int16_t>(left);
        lattice_.Connection(w).right = static_cast<std::int16_t>(right);
        return w;
    }

    static BunsetsuTables* tables_;
    SentenceBuffer sentence_;
    SourceWordLattice lattice_;
    SourceWordRegistration registration_{*tables_, lattice_, sentence_};
    int left_ = 0;
    int accepting_ = 0;
    int refusing_ = 0;
};

BunsetsuTables* Linking::tables_ = nullptr;

TEST_F(Linking, MarkerWordsLetTheWordBeforeTheirChainDecide) {
    const std::string noun = testing::Euc("あ");
    for (const bool accepts : {true, false}) {
        lattice_.Reset();
        const int before = Add(1, noun.c_str(), 1, accepts ? accepting_ : refusing_);
        // Two marker words whose own codes connect to nothing.
        const int first = Add(2, "\x01", 0, 0);
        const int second = Add(3, "\x9F", 0, 0);
        lattice_.swlist_link(before, first);
        lattice_.swlist_link(first, second);
        const int word = Add(4, noun.c_str(), left_, 0);
        EXPECT_EQ(registration_.swlist_link_new(word), accepts ? 1 : 0);
        EXPECT_EQ(lattice_[word].pred.contains(static_cast<std::uint8_t>(second)), accepts);
    }
    // A marker chain with nothing before it links nothing.
    lattice_.Reset();
    Add(1, "\x01", 0, 0);
    EXPECT_EQ(registration_.swlist_link_new(Add(2, noun.c_str(), left_, 0)), 0);
}

TEST_F(Linking, WordsBeforeAMarkerChainThatConnectToNothingAfterItLoseTheirLink) {
    const std::string noun = testing::Euc("あ");
    for (const bool oneConnects : {true, false}) {
        lattice_.Reset();
        const int good = Add(1, noun.c_str(), 1, oneConnects ? accepting_ : refusing_);
        const int bad = Add(1, noun.c_str(), 1, refusing_);
        const int first = Add(2, "\x01", 0, 0);
        const int second = Add(3, "\x9F", 0, 0);
        const int after = Add(4, noun.c_str(), left_, 0);
        for (const auto& [from, to] :
             {std::pair{0, good}, std::pair{0, bad}, std::pair{good, first}, std::pair{bad, first},
              std::pair{first, second}, std::pair{second, after}})
            lattice_.swlist_link(from, to);
        NameNumberRules(lattice_, sentence_).cut_incompatible_links(registration_);
        const auto linked = [&](int from) {
            return lattice_[first].pred.contains(static_cast<std::uint8_t>(from)) &&
                   lattice_[from].succ.contains(static_cast<std::uint8_t>(first));
        };
        EXPECT_TRUE(linked(good));
        // When no word before the chain connects, every link stays.
        EXPECT_EQ(linked(bad), !oneConnects);
        EXPECT_TRUE(lattice_[second].succ.contains(static_cast<std::uint8_t>(after)));
    }
}

TEST_F(Linking, WordsOfOnePositionFindTheirLeftNeighbourAfterAFullTableIsCompacted) {
    const std::string noun = testing::Euc("あ");
    // One deleted record before the left word: compaction moves it to index 1.
    lattice_.Append();
    const int before = Add(1, noun.c_str(), 1, accepting_);
    ASSERT_EQ(before, 2);
    LookupResult hit = OneCharacterHit(noun);
    hit.left = static_cast<std::uint16_t>(left_);
    registration_.BeginSamePosition();
    ASSERT_EQ(registration_.swlist_add_hit(hit, "", "", 2, 1), 0);
    const int first = lattice_.count() - 1;
    EXPECT_EQ(registration_.swlist_link_new(first), 1);
    // Live words further on fill the table.
    while (!lattice_.Full()) Add(3, noun.c_str(), 1, 1);
    ASSERT_EQ(registration_.swlist_add_hit(hit, "", "", 2, 1), 0);
    const int second = lattice_.count() - 1;
    EXPECT_EQ(registration_.swlist_link_new(second), 1);
    registration_.EndSamePosition();
    EXPECT_EQ(lattice_[second].pred.size(), 1);
    EXPECT_EQ(lattice_[second].pred[0], 1);
    EXPECT_EQ(lattice_[1].succ.size(), 2);
}

TEST_F(Linking, IndexedWordsStayFoundWhenAFullTableIsCompacted) {
    const std::string noun = testing::Euc("あ");
    LookupResult hit = OneCharacterHit(noun);
    hit.left = static_cast<std::uint16_t>(left_);
    hit.right = static_cast<std::uint16_t>(accepting_);
    // As the sentence walk does: the records are indexed by start and end.
    registration_.BeginKeptFacts();
    lattice_.Reset();
    registration_.ResetSentence();
    const auto add = [&](int start) {
        EXPECT_EQ(registration_.swlist_add_hit(hit, "", "", start, 1), 0);
        return lattice_.count() - 1;
    };
    EXPECT_EQ(registration_.swlist_link_new(add(1)), 1);
    // A deleted record before the left word: compaction moves it down.
    lattice_[add(2)].length = 0;
    const int before = add(2);
    EXPECT_EQ(registration_.swlist_link_new(before), 1);
    while (!lattice_.Full()) add(3);
    const int word = add(3);
    ASSERT_EQ(lattice_[before - 1].start, 2);
    EXPECT_EQ(registration_.swlist_link_new(word), 1);
    ASSERT_EQ(lattice_[word].pred.size(), 1);
    EXPECT_EQ(lattice_[word].pred[0], before - 1);
    // The words of a position are those a scan finds, under their new numbers.
    std::vector<int> visited;
    registration_.ForEachLiveStartingAt(3, [&](int w) {
        visited.push_back(w);
        return true;
    });
    std::vector<int> scanned;
    for (int w = 0; w < lattice_.count(); ++w)
        if (lattice_[w].Live() && lattice_[w].start == 3) scanned.push_back(w);
    EXPECT_EQ(visited, scanned);
    EXPECT_EQ(visited.back(), word);
    int visits = 0;
    registration_.ForEachLiveStartingAt(3, [&](int) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
    registration_.EndKeptFacts();
}

TEST_F(Linking, TheSentenceEndTakesEveryLiveWordEndingWhereItStartsWhileItsListHasRoom) {
    const std::string noun = testing::Euc("あ");
    LookupResult hit = OneCharacterHit(noun);
    hit.left = static_cast<std::uint16_t>(left_);
    // Words before the end, by start; each ends one character on.
    struct Case {
        const char* name;
        std::vector<int> starts;
        int dead = -1;      // the word (by order) left dead
        int fullSucc = -1;  // the word whose successor list is full
    };
    const std::vector<int> many(kMaxLinks + 3, 3);
    const Case cases[] = {
        {"some end there", {1, 2, 3, 3, 2, 3}}, {"a dead one", {3, 3, 3}, 1},
        {"one without room", {3, 3, 3}, -1, 0}, {"more than the list holds", many},
        {"none ends there", {1, 2, 2}},
    };
    for (const bool indexed : {false, true}) {
        for (const Case& c : cases) {
            lattice_.Reset();
            if (indexed) {
                registration_.BeginKeptFacts();
                registration_.ResetSentence();
            }
            std::vector<int> words;
            for (const int start : c.starts) {
                // Codes that refuse each other: the end asks no question.
                hit.right = static_cast<std::uint16_t>(refusing_);
                if (indexed) {
                    ASSERT_EQ(registration_.swlist_add_hit(hit, "", "", start, 1), 0);
                    words.push_back(lattice_.count() - 1);
                } else {
                    words.push_back(Add(start, noun.c_str(), left_, refusing_));
                }
            }
            if (c.dead >= 0) lattice_[words[c.dead]].length = 0;
            if (c.fullSucc >= 0) {
                while (!lattice_[words[c.fullSucc]].succ.Full())
                    lattice_[words[c.fullSucc]].succ.Push(0);
            }
            std::vector<int> expected;
            for (std::size_t k = 0; k < words.size(); ++k) {
                const SourceWord& word = lattice_[words[k]];
                if (word.Live() && word.End() == 4 && static_cast<int>(k) != c.fullSucc &&
                    static_cast<int>(expected.size()) < kMaxLinks)
                    expected.push_back(words[k]);
            }
            if (indexed) {
                ASSERT_EQ(registration_.swlist_add_hit(LookupResult{}, "", "", 4, 1), 0);
            } else {
                Add(4, "", 159, 0);
            }
            const int end = lattice_.count() - 1;
            lattice_.SetEnd(end);
            EXPECT_EQ(registration_.swlist_link_new(end), expected.empty() ? 0 : 1) << c.name;
            std::vector<int> linked;
            for (int k = 0; k < lattice_[end].pred.size(); ++k) {
                linked.push_back(lattice_[end].pred[k]);
                EXPECT_TRUE(
                    lattice_[lattice_[end].pred[k]].succ.contains(static_cast<std::uint8_t>(end)));
            }
            EXPECT_EQ(linked, expected) << c.name << (indexed ? " indexed" : "");
            if (indexed) registration_.EndKeptFacts();
        }
    }
}

// A word that takes in text after its hit (an ending) stores the joined
// surface, shortened as StoredSurface has it when it is too long.
TEST_F(Linking, AWordWithItsEndingStoresTheJoinedSurface) {
    const std::string kana = testing::Euc("あいうえおかきくけこさしすせそたちつてとな");
    sentence_.sentence_chars = kana;
    const auto numeral = [this](std::uint16_t ch) { return tables_->IsKanjiNumeral(ch); };
    struct Case {
        int start;
        int own;     // characters of the hit
        int ending;  // characters taken in after it
    };
    // Joined: 4, 38 and 40 bytes; no ending; and the sentence end, past
    // the text, whose surface is empty.
    const Case cases[] = {{1, 1, 1}, {1, 10, 9}, {1, 10, 10}, {2, 3, 0}, {22, 0, 1}};
    for (const Case& c : cases) {
        lattice_.Reset();
        LookupResult hit;
        const auto at = [&](int character) {
            return std::min(kana.size(), 2 * static_cast<std::size_t>(character - 1));
        };
        const std::string own = kana.substr(at(c.start), 2 * static_cast<std::size_t>(c.own));
        std::snprintf(hit.word, sizeof hit.word, "%s", own.c_str());
        hit.length = static_cast<std::uint8_t>(c.own);
        ASSERT_EQ(registration_.swlist_add_hit(hit, "", "", c.start, c.own + c.ending), 0);
        const std::string joined =
            own + kana.substr(at(c.start + c.own), 2 * static_cast<std::size_t>(c.ending));
        EXPECT_EQ(std::string(lattice_[lattice_.count() - 1].surface),
                  StoredSurface(joined, numeral))
            << c.start << ':' << c.own << '+' << c.ending;
    }
}

TEST_F(Linking, AnAttributeThatFillsItsFieldIsReadToTheFieldsEnd) {
    // 他他固: six bytes and no NUL, which the rule *固 takes.
    LookupResult hit = OneCharacterHit(testing::Euc("ア"));
    const std::string attribute = testing::Euc("他他固");
    ASSERT_EQ(attribute.size(), sizeof hit.attribute);
    std::memcpy(hit.attribute, attribute.data(), sizeof hit.attribute);
    // Bytes right after the field are no part of it.
    for (const std::uint16_t left : {0, 0x4141})
        for (int pass = 0; pass < 2; ++pass) {
            hit.left = left;
            EXPECT_EQ(registration_.register_source_word(1, hit, "", 0), 1) << left;
        }
}

TEST_F(Linking, AnAttributeIsReadUpToItsNulWhateverBytesFollowIt) {
    // 名, then bytes left by earlier fields: more kinds of them than the
    // rules are kept for at once.
    LookupResult hit = OneCharacterHit(testing::Euc("ア"));
    const std::string noun = testing::Euc("名");
    std::memcpy(hit.attribute, noun.c_str(), noun.size() + 1);
    const int clean = registration_.register_source_word(1, hit, "", 0);
    ASSERT_GT(clean, 0);
    for (int variant = 1; variant < 3000; ++variant) {
        hit.attribute[3] = static_cast<char>(variant);
        hit.attribute[4] = static_cast<char>(variant >> 8 | 0x80);
        hit.attribute[5] = 'x';
        ASSERT_EQ(registration_.register_source_word(1, hit, "", 0), clean) << variant;
    }
    // A word registered stores the attribute as far as its NUL.
    ASSERT_GT(registration_.register_source_word(1, hit, "", 1), 0);
    char stored[sizeof hit.attribute] = {};
    std::memcpy(stored, noun.data(), noun.size());
    EXPECT_EQ(std::memcmp(lattice_[lattice_.count() - 1].category, stored, sizeof stored), 0);
}

TEST_F(Linking, AnUnknownWordWhoseAttributeFillsItsFieldIsFoundAgain) {
    // 英英未: six bytes and no NUL, then bytes of the next field.
    LookupResult hit = OneCharacterHit(testing::Euc("ア"));
    hit.left = 0x4141;
    const std::string attribute = testing::Euc("英英未");
    ASSERT_EQ(attribute.size(), sizeof hit.attribute);
    std::memcpy(hit.attribute, attribute.data(), sizeof hit.attribute);
    ASSERT_EQ(registration_.swlist_find_unknown(hit, 1), -1);
    ASSERT_GT(registration_.register_source_word(1, hit, "", 1), 0);
    EXPECT_GT(registration_.swlist_find_unknown(hit, 1), 0);
}

TEST_F(Linking, EveryAttributeTakesTheActionsOfItsRulesInOrderUpToTheirStops) {
    // The rules read as they stand: each matching rule's actions in order,
    // a stop ending the rule (0x11 after its word), a last rule the list.
    const auto expected = [&](std::string_view attribute, std::string_view following,
                              std::string_view word) {
        int count = 0;
        for (int r = 0; r < static_cast<int>(bunsetsu_format::kRuleCount); ++r) {
            const auto rule = tables_->Rule(r);
            if (!rule || rule->control == bunsetsu_format::kRuleEnd) break;
            if (!WildcardMatches(attribute, rule->pattern)) continue;
            for (int a = 0; a < rule->actionCount; ++a) {
                const auto action = tables_->Action(rule->firstAction + a);
                if (!action) break;
                if (!following.starts_with(action->followingText) ||
                    (!action->surfacePattern.empty() &&
                     !WildcardMatches(word, action->surfacePattern)) ||
                    (!action->propertyPattern.empty() &&
                     !WildcardMatches("", action->propertyPattern)))  // the hit has no properties
                    continue;
                if (action->control == bunsetsu_format::kActionStopBefore) break;
                ++count;
                if (action->control == bunsetsu_format::kActionStopAfter) break;
            }
            if (rule->control == bunsetsu_format::kRuleLast) break;
        }
        return count;
    };
    // The attributes the patterns name, and every following text of the
    // actions, whole, with more after it and cut after its first byte, and
    // texts that start unlike any of them.
    std::vector<std::string> attributes;
    std::vector<std::string> followings{"", testing::Euc("あ"), testing::Euc("ア"),
                                        testing::Euc("日の")};
    for (int r = 0; r < static_cast<int>(bunsetsu_format::kRuleCount); ++r) {
        const auto rule = tables_->Rule(r);
        if (!rule || rule->control == bunsetsu_format::kRuleEnd) break;
        std::string attribute(rule->pattern);
        std::erase(attribute, '*');
        if (attribute.size() < sizeof LookupResult{}.attribute) attributes.push_back(attribute);
        for (int a = 0; a < rule->actionCount; ++a) {
            const auto action = tables_->Action(rule->firstAction + a);
            if (!action || action->followingText.empty()) continue;
            const std::string text(action->followingText);
            followings.insert(followings.end(),
                              {text, text + testing::Euc("ん"), text.substr(0, 1)});
        }
    }
    // Pairs of them, which more than one rule may match.
    const std::size_t named = attributes.size();
    for (std::size_t i = 0; i < named; ++i)
        for (std::size_t j = 0; j < named; ++j)
            if (attributes[i].size() + attributes[j].size() < sizeof LookupResult{}.attribute)
                attributes.push_back(attributes[i] + attributes[j]);
    ASSERT_GT(named, 10u);
    for (const std::string& word : {testing::Euc("ア"), testing::Euc("する")}) {
        for (const std::string& attribute : attributes) {
            LookupResult hit;
            std::snprintf(hit.word, sizeof hit.word, "%s", word.c_str());
            hit.length = static_cast<std::uint8_t>(word.size() / 2);
            std::memcpy(hit.attribute, attribute.c_str(), attribute.size() + 1);
            for (const std::string& following : followings)
                ASSERT_EQ(registration_.register_source_word(1, hit, following, 0),
                          expected(attribute, following, word))
                    << attribute << " / " << following << " / " << word;
        }
    }
}

TEST(UnknownCategories, AFieldIsReadUpToItsNulOrItsEnd) {
    struct {
        char field[6];
        char after[3] = {'A', 'A', '\0'};
    } record;
    const struct {
        const char* text;
        bool unknown;
    } cases[] = {{"英英未", true}, {"英未", true}, {"未", true},  {"英英固", false},
                 {"未英", false},  {"", false},    {"a未", true}, {"ab未", true}};
    for (const auto& c : cases) {
        const std::string text = testing::Euc(c.text);
        std::memset(record.field, 0, sizeof record.field);
        std::memcpy(record.field, text.data(), std::min(text.size(), sizeof record.field));
        EXPECT_EQ(IsUnknownCategory(record.field), c.unknown) << c.text;
        EXPECT_EQ(IsUnknownCategory(record.field),
                  IsUnknownCategory(std::string_view(record.field, strnlen(record.field, 6))))
            << c.text;
    }
}

// Where the bytes before 未 end off a character boundary, 未 is no character
// of the field: the field test agrees with the text test byte for byte.
TEST(UnknownCategories, TheEndIsACharacterOnlyOnACharacterBoundary) {
    const std::string mi = testing::Euc("未");
    const struct {
        std::string bytes;
        bool unknown;
    } cases[] = {
        {"a\xB1" + mi, false},    // 0xB1 takes 0xCC: 0xA4 is left alone
        {"\xB1\xA1" + mi, true},  // one two-byte character, then 未
        {"\xB1" + mi, false},     // 0xB1 0xCC, then 0xA4
        {"ab\xB1" + mi.substr(0, 1), false},
        {"\xB1\xA1\xB1\xA1" + mi, true},  // fills the field: no NUL
    };
    for (const auto& c : cases) {
        char field[6] = {};
        std::memcpy(field, c.bytes.data(), std::min(c.bytes.size(), sizeof field));
        EXPECT_EQ(IsUnknownCategory(field), c.unknown) << c.bytes;
        EXPECT_EQ(IsUnknownCategory(field),
                  IsUnknownCategory(std::string_view(field, strnlen(field, sizeof field))))
            << c.bytes;
    }
}

}  // namespace
}  // namespace je
