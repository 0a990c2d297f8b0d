// The dictionary, choice-list, replacement and custom exports through the
// loaded library, against the built dictionaries.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/dictionary/delimited_lists.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/tm/tm2_memory.h"
#include "platform/win32/codepage.h"

namespace {

using je::testing::EngineLibrary;

std::string Euc(const std::u16string& text) {
    return WideToMultiByte(51932, text, InvalidText::Strict);
}

std::vector<std::string> Items(char** list) {
    std::vector<std::string> items;
    for (char** item = list; item && *item; ++item) items.emplace_back(*item);
    return items;
}

class DictionaryExports : public EngineLibrary {
  protected:
    struct Header {
        std::string key, pos, code;
        bool starred = false, hashed = false;
        std::vector<std::string> words;
        std::vector<std::string> marks;
    };
    int Start(std::int16_t codeMode = 0) {
        const jemt_param_block block{0, "Software\\Test", nullptr, codeMode, 0, 0};
        return call<int(const jemt_param_block*)>("jemt_initialize", &block);
    }
    int Error() { return call<int()>("jemt_get_last_error"); }
    std::vector<Header> Show(const std::string& word) {
        std::vector<Header> headers;
        void* out = nullptr;
        EXPECT_EQ(call<int(const char*, void**)>("jemt_dic_show_ex", word.c_str(), &out), 0);
        for (auto* r = static_cast<const je::ShowRecord*>(out); r && r->field1; ++r) {
            Header header{r->field1,
                          r->field2,
                          r->field3 ? r->field3 : "",
                          r->starred != 0,
                          r->hashMarked != 0,
                          {},
                          {}};
            for (auto* p = r->pairs; p && p->first && *p->first; ++p) {
                header.words.emplace_back(p->first);
                header.marks.emplace_back(p->second ? p->second : "");
            }
            headers.push_back(std::move(header));
        }
        return headers;
    }
    int Add(const std::string& word, const std::string& pos, const char* english) {
        return call<int(const char*, const char*, const char*, const char*, char**)>(
            "jemt_dic_add", word.c_str(), pos.c_str(), english, pos.c_str(), nullptr);
    }
    int Del(const std::string& word, const std::string& pos, const char* english) {
        return call<int(const char*, const char*, const char*)>("jemt_dic_del", word.c_str(),
                                                                pos.c_str(), english);
    }
    int Priority(const std::string& word, const std::string& pos, const char* mark) {
        return call<int(const char*, const char*, const char*)>("jemt_prio_change", word.c_str(),
                                                                pos.c_str(), mark);
    }
    int Mask(const std::string& word, const std::string& pos, const char* code, int operation) {
        return call<int(const char*, const char*, const char*, int)>("jemt_maskdic", word.c_str(),
                                                                     pos.c_str(), code, operation);
    }
};

TEST_F(DictionaryExports, LooksHeadwordsUpInTheBuiltDictionaries) {
    ASSERT_EQ(Start(), 0);
    struct Case {
        std::string word;
        std::u16string headword;
        const char* gloss;
    };
    const Case cases[] = {
        {Euc(u"食べる"), u"食べ", "to eat"},
        {Euc(u"学校"), u"学校", "school"},
        {Euc(u"東京"), u"東京", "Tokyo"},
        {Euc(u"コンピュータ"), u"コンピュータ", "computer"},
        // A phrase as dictionaries print it, after a wave dash (A1 C1).
        {"\xA1\xC1" + Euc(u"について"), u"について", "concerning"},
        {Euc(u"について"), u"について", "concerning"},
    };
    for (const Case& c : cases) {
        const std::vector<Header> headers = Show(c.word);
        ASSERT_FALSE(headers.empty()) << c.gloss;
        EXPECT_EQ(headers.front().key, Euc(c.headword)) << c.gloss;
        const auto& words = headers.front().words;
        EXPECT_NE(std::find(words.begin(), words.end(), c.gloss), words.end()) << c.gloss;
        // Each headword once, however many paths the analysis found to it.
        for (std::size_t i = 1; i < headers.size(); ++i)
            EXPECT_FALSE(headers[i].key == headers[0].key && headers[i].pos == headers[0].pos &&
                         headers[i].words == headers[0].words)
                << c.gloss;
    }
}

TEST_F(DictionaryExports, AddedEntriesShowUntilDeleted) {
    ASSERT_EQ(Start(), 0);
    const std::string school = Euc(u"学校");
    // The words of every header of the headword: the user dictionary's
    // entry has a header of its own.
    auto schoolWords = [&] {
        std::vector<std::string> words;
        for (const Header& header : Show(school))
            if (header.key == school)
                words.insert(words.end(), header.words.begin(), header.words.end());
        return words;
    };
    ASSERT_EQ(Add(school, Euc(u"名詞"), "academy"), 0);
    std::vector<std::string> words = schoolWords();
    // The user's word first, beside the system's.
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "academy") << ::testing::PrintToString(words);
    EXPECT_NE(std::find(words.begin(), words.end(), "school"), words.end())
        << ::testing::PrintToString(words);

    EXPECT_EQ(Del(school, Euc(u"名"), "academy"), 0);
    words = schoolWords();
    EXPECT_EQ(std::find(words.begin(), words.end(), "academy"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "school"), words.end());
}

// The co-occurrence dictionary DICT_KYOKI names is opened at start-up, and
// the lookup lists its targets, marked (k).
TEST_F(DictionaryExports, CooccurrenceTargetsOfTheDefaultRules) {
    const auto cooccurrenceLines = [&](const std::u16string& word) {
        std::vector<std::string> lines;
        for (const Header& header : Show(Euc(word)))
            for (std::size_t i = 0; i < header.words.size(); ++i)
                if (header.marks[i].find("(k)") != std::string::npos)
                    lines.push_back(header.words[i]);
        return lines;
    };
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(cooccurrenceLines(u"かける").empty());
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);

    // A file that is no co-occurrence dictionary.
    std::ofstream(home_.Dir("data") + "/broken.jkd") << "not a dictionary";
    const auto labels = [&] {
        std::vector<std::string> names;
        void* out = nullptr;
        EXPECT_EQ(call<int(const char*, void**)>("jemt_dic_show_ex", Euc(u"学校").c_str(), &out),
                  0);
        const auto* record = static_cast<const je::ShowRecord*>(out);
        for (auto* l = record ? record->labels : nullptr; l && l->first && *l->first; ++l)
            names.push_back(l->first);
        return names;
    };
    // Broken before missing: the start that finds the file missing saves the
    // correction into the custom.
    for (const char* name : {"jekyoki", "broken", "missing"}) {
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"DICT_KYOKI", name, 2, 0, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary | std::ios::trunc)
            << je::write_jecustom(settings);
        // One that cannot be opened leaves the engine without it.
        ASSERT_EQ(Start(), 0) << name;
        const std::vector<std::string> lines = cooccurrenceLines(u"かける");
        const std::vector<std::string> names = labels();
        // Only a dictionary that opened is labelled.
        EXPECT_EQ(std::count(names.begin(), names.end(), "k"),
                  std::string_view(name) == "jekyoki" ? 1 : 0)
            << name << " " << ::testing::PrintToString(names);
        if (std::string_view(name) == "jekyoki") {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "put on"), lines.end())
                << ::testing::PrintToString(lines);
            EXPECT_NE(std::find(lines.begin(), lines.end(), "make"), lines.end());
        } else {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
        ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    }
}

// The field TECH_FIELD selects raises the lines of its entries, in the lookup
// text and among a translated word's candidates; in field-only mode lines of
// other fields keep their base.
TEST_F(DictionaryExports, TechnicalFieldsOrderTheLookup) {
    const std::string school = Euc(u"学校");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Add(school, Euc(u"名詞"), "alpha"), 0);
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    {
        je::UserDictionary dictionary = je::UserDictionary::Open(home_.Dir("data") + "/user.jud");
        const std::size_t at = dictionary.Find(school, Euc(u"名"));
        ASSERT_NE(at, je::UserDictionary::npos);
        dictionary.Change()[at].targetWords =
            "alpha\tn\x01#tfld=comp\x02u2\nbeta\tn\x01#tfld=med\x02u2\ngamma\tn\x02u3\n";
        dictionary.Commit();
    }
    const auto order = [&](const char* field, const char* priority) {
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"TECH_FIELD", field, 1, 3, false, {}},
                             {"TECH_FIELD_PRIORITY", priority, 1, 3, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary | std::ios::trunc)
            << je::write_jecustom(settings);
        std::string words;
        EXPECT_EQ(Start(), 0);
        for (const Header& header : Show(school))
            for (const std::string& word : header.words)
                if (word == "alpha" || word == "beta" || word == "gamma") words += word + " ";
        // The translated word's other words, in the order its candidates show.
        words += "/";
        trans_result_record record{};
        int count = 0;
        EXPECT_EQ(call<int(const char*)>("jemt_trans", school.c_str()), 0);
        EXPECT_EQ(call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", 0, &record,
                                                                  1, &count),
                  0);
        for (const TargetWordRecord* t = record.targetWords; t && t->text; ++t) {
            char** out = nullptr;
            if (t->linkId <= 0 ||
                call<int(int, int, char***)>("jemt_get_twcand_v2", 0, t->linkId, &out) != 0)
                continue;
            for (char** entry = out; entry && entry[0]; entry += 4)
                words += std::string(" ") + entry[0];
        }
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
        return words;
    };
    // After the "/": the translation's current word alpha stays first and is
    // not among its other words; those keep the dictionary's order unless the
    // fields' priorities say otherwise.
    EXPECT_EQ(order("Unknown", "Preferential"), "alpha beta gamma / beta gamma");
    EXPECT_EQ(order("law/med", "Preferential"), "beta alpha gamma / beta gamma");
    // A display name selects its field as its key does.
    EXPECT_EQ(order("Medicine (general)", "Preferential"), "beta alpha gamma / beta gamma");
    EXPECT_EQ(order("law", "Preferential"), "alpha beta gamma / beta gamma");
    EXPECT_EQ(order("law", "Only"), "gamma alpha beta / gamma beta");
}

TEST_F(DictionaryExports, PriorityAndMaskMarksReadBack) {
    const std::string school = Euc(u"学校");
    const std::string noun = Euc(u"名");
    // Before start-up these answer "not started", as the other exports do.
    EXPECT_EQ(Priority(school, noun, "*"), -1);
    EXPECT_EQ(Error(), 103);
    EXPECT_EQ(Mask(school, noun, "", 1), -1);
    EXPECT_EQ(Error(), 103);

    ASSERT_EQ(Start(), 0);
    auto marks = [&] {
        const std::vector<Header> headers = Show(school);
        EXPECT_FALSE(headers.empty());
        return headers.empty() ? std::make_pair(false, false)
                               : std::make_pair(headers[0].starred, headers[0].hashed);
    };
    EXPECT_EQ(marks(), std::make_pair(false, false));
    ASSERT_EQ(Priority(school, noun, "*"), 0);
    EXPECT_EQ(marks(), std::make_pair(true, false));
    // The mark is kept in the priority dictionary's file.
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(marks(), std::make_pair(true, false));
    // Any mark but "*" removes the pair, as a blank one does.
    EXPECT_EQ(Priority(school, noun, "+"), 0);
    EXPECT_EQ(marks(), std::make_pair(false, false));
    EXPECT_EQ(Priority(school, noun, " "), 0);

    const std::string code = Show(school).front().code;
    ASSERT_EQ(Mask(school, noun, code.c_str(), 1), 0);
    EXPECT_EQ(marks(), std::make_pair(false, true));
    EXPECT_EQ(Mask(school, noun, code.c_str(), 0), 0);
    EXPECT_EQ(marks(), std::make_pair(false, false));
    EXPECT_EQ(Mask(school, noun, nullptr, 0), 0);  // nothing to remove is no failure

    struct Refused {
        std::string word, pos;
        int error;
    };
    for (const Refused& r : {Refused{school, "", 400}, Refused{Euc(u"※"), noun, 404}}) {
        EXPECT_EQ(Priority(r.word, r.pos, "*"), -1);
        EXPECT_EQ(Error(), r.error);
        EXPECT_EQ(Mask(r.word, r.pos, "", 1), -1);
        EXPECT_EQ(Error(), r.error);
    }
}

TEST_F(DictionaryExports, ChoiceLists) {
    ASSERT_EQ(Start(), 0);
    using PosList = int(const char*, jemt_text_list*);
    jemt_text_list out{};
    ASSERT_EQ(call<PosList>("jemt_dic_m_pos", Euc(u"食べる").c_str(), &out), 0);
    EXPECT_EQ(Items(out.list), (std::vector<std::string>{Euc(u"名詞"), Euc(u"五段活用動詞"),
                                                         Euc(u"一段活用動詞"), Euc(u"副詞")}));
    ASSERT_NE(out.text, nullptr);
    EXPECT_EQ(std::string(out.text), Euc(u"五段活用動詞"));
    ASSERT_EQ(call<PosList>("jemt_dic_m_pos", "", &out), 0);
    EXPECT_EQ(Items(out.list).size(), 8u);
    EXPECT_EQ(out.text, nullptr);
    EXPECT_EQ(call<PosList>("jemt_dic_m_pos", std::string(100, 'a').c_str(), &out), -1);
    EXPECT_EQ(Error(), 400);
    EXPECT_EQ(out.list, nullptr);

    using TargetList = int(const char*, const char*, jemt_text_list*);
    ASSERT_EQ(call<TargetList>("jemt_dic_y_pos", Euc(u"形容動詞").c_str(), "quiet", &out), 0);
    EXPECT_EQ(Items(out.list), std::vector<std::string>{Euc(u"形容詞")});
    EXPECT_EQ(std::string(out.text), Euc(u"形容詞"));
    EXPECT_EQ(call<TargetList>("jemt_dic_y_pos", Euc(u"名詞").c_str(), "b\xA4\xA2", &out), -1);
    EXPECT_EQ(Error(), 400);

    using CodeList = int(const char*, const char*, const char*, jemt_text_list*);
    ASSERT_EQ(call<CodeList>("jemt_yg_dic_y_pos", "", "adj", "", &out), 0);
    EXPECT_EQ(Items(out.list), (std::vector<std::string>{Euc(u"形容詞"), Euc(u"動詞")}));
    EXPECT_EQ(std::string(out.text), Euc(u"形容詞"));

    // A Shift-JIS caller gives and gets the same choices in its code.
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(1), 0);
    const auto sjis = [](const std::u16string& text) {
        return WideToMultiByte(932, text, InvalidText::Strict);
    };
    ASSERT_EQ(call<PosList>("jemt_dic_m_pos", sjis(u"来る").c_str(), &out), 0);
    ASSERT_NE(out.text, nullptr);
    EXPECT_EQ(std::string(out.text), sjis(u"か行変格活用動詞"));
    ASSERT_EQ(call<TargetList>("jemt_dic_y_pos", sjis(u"一段活用動詞").c_str(), "", &out), 0);
    EXPECT_EQ(Items(out.list), std::vector<std::string>{sjis(u"動詞")});

    char** properties = reinterpret_cast<char**>(1);
    EXPECT_EQ(call<int(const char*, char***)>("jemt_dic_m_prop", "x", &properties), 0);
    EXPECT_EQ(properties, nullptr);
    // Both target-property exports offer a noun's pronunciation.
    using Prop = int(const char*, const char*, const char*, char***);
    for (const char* name : {"jemt_dic_y_prop", "jemt_memtw_y_prop"}) {
        properties = nullptr;
        ASSERT_EQ(call<Prop>(name, "apple", "", sjis(u"名詞").c_str(), &properties), 0) << name;
        ASSERT_NE(properties, nullptr) << name;
        const auto* record = reinterpret_cast<const je::PropertyRecord*>(properties);
        EXPECT_EQ(std::string(record->name), sjis(u"発音")) << name;
        EXPECT_EQ(std::string(record->trailing), sjis(u"母音")) << name;
    }
}

class Replacements : public DictionaryExports {
  protected:
    std::vector<std::string> Offered(int mode, const char* word, const char* pos,
                                     int expected = 0) {
        char** out = reinterpret_cast<char**>(1);
        EXPECT_EQ(call<int(int, const char*, const char*, const char*, char***)>(
                      "jemt_kani_chikan", mode, word, pos, "", &out),
                  expected)
            << word;
        if (expected != 0) {
            EXPECT_EQ(out, nullptr);
        }
        return Items(out == reinterpret_cast<char**>(1) ? nullptr : out);
    }
};

TEST_F(Replacements, ClosedClassesAndForms) {
    ASSERT_EQ(Start(), 0);
    using Words = std::vector<std::string>;
    EXPECT_EQ(Offered(0, "be", "adj"), (Words{"am", "are", "is", "was", "were", "been", "being"}));
    EXPECT_EQ(Offered(0, "the", ""),
              (Words{"a", "an", "my", "your", "his", "her", "its", "our", "their"}));
    EXPECT_EQ(Offered(1, "in", "p*"),
              (Words{"at", "for", "from", "into", "of", "on", "to", "with", "without"}));
    EXPECT_EQ(Offered(0, "or", "cj"), (Words{"and", "but", "because"}));
    // Case matters: "The" is no determiner of the table.
    EXPECT_EQ(Offered(0, "The", "", 600), Words{});
    EXPECT_EQ(Error(), 600);
    // A class word whose class does not match is inflected like any other.
    EXPECT_EQ(Offered(1, "for", "v"), (Words{"fors", "fored", "foring"}));
    EXPECT_EQ(Offered(1, "go", "v"), (Words{"goes", "went", "gone", "going"}));
    // Substitutes of an inflected form: its base and the base's other forms.
    EXPECT_EQ(Offered(0, "watched", "v"), (Words{"watch", "watches", "watching"}));
    EXPECT_EQ(Offered(0, "", "v", 401), Words{});
    EXPECT_EQ(Error(), 401);
    EXPECT_EQ(Offered(0, "caf\xC3\xA9", "n", 402), Words{});
    EXPECT_EQ(Error(), 402);
}

// WordNet's exception lists against the inflection: the irregular verbs and
// nouns the engine's irregular table holds offer a form the lists give for
// them (the table keeps one past and one participle where the lists have
// several, and the base where they give only a regular-looking form:
// "bet" for "betted"), and these common ones every form they give.
TEST_F(Replacements, IrregularFormsOfWordNet) {
    ASSERT_EQ(Start(), 0);
    std::set<std::string> tableVerbs, tableNouns;
    std::ifstream table(je::testing::kBuiltData + "/irregular-forms.txt");
    ASSERT_TRUE(table);
    for (std::string line; std::getline(table, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        if (key.empty() || key[0] == '#') continue;
        if (key.ends_with("&"))
            tableNouns.insert(key.substr(0, key.size() - 1));
        else if (std::all_of(key.begin(), key.end(), [](char c) { return std::islower(c); }))
            tableVerbs.insert(key);
    }
    auto exceptions = [](const char* file, bool verbs) {
        std::map<std::string, std::set<std::string>> forms;
        std::ifstream in(std::string("/usr/share/wordnet/") + file);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string form, base;
            words >> form;
            // -ing and third-person forms are the rules' own.
            if (verbs && (form.ends_with("ing") || form.ends_with("s"))) continue;
            while (words >> base) forms[base].insert(form);
        }
        return forms;
    };
    const auto verbs = exceptions("verb.exc", true);
    const auto nouns = exceptions("noun.exc", false);
    ASSERT_FALSE(verbs.empty());
    ASSERT_FALSE(nouns.empty());
    struct Kind {
        const std::map<std::string, std::set<std::string>>& forms;
        const std::set<std::string>& known;
        const char* pos;
        std::vector<std::string> common;
    };
    int checked = 0;
    std::vector<std::string> missed;
    for (const Kind& kind :
         {Kind{verbs, tableVerbs, "v", {"go", "eat", "take", "see", "begin", "swim", "drive"}},
          Kind{nouns, tableNouns, "n", {"child", "mouse", "foot", "man", "criterion", "ox"}}}) {
        for (const auto& [base, forms] : kind.forms) {
            if (!kind.known.count(base)) continue;
            ++checked;
            const std::vector<std::string> offered = Offered(1, base.c_str(), kind.pos);
            const auto listed = [&](const std::string& form) { return forms.count(form) != 0; };
            if (!std::any_of(offered.begin(), offered.end(), listed)) missed.push_back(base);
            if (std::find(kind.common.begin(), kind.common.end(), base) == kind.common.end())
                continue;
            for (const std::string& form : forms) {
                EXPECT_NE(std::find(offered.begin(), offered.end(), form), offered.end())
                    << base << " " << form;
            }
        }
    }
    EXPECT_GT(checked, 300);
    // The table's own choices of 2025: begird bet bid outbid quit rid shed thrive.
    EXPECT_LE(missed.size(), 10u) << ::testing::PrintToString(missed);
}

// Customs that differ in one dictionary setting: a switch reopens the files
// of that kind only, and one whose files cannot be opened leaves the engine
// with the files and settings it had.
class CustomSwitch : public DictionaryExports {
  protected:
    void SetUp() override {
        DictionaryExports::SetUp();
        const std::string data = home_.Dir("data");
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"DICT_TM", "memo", 2, 0, false, {}},
                             {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}}};
        std::ofstream(data + "/jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
        ASSERT_EQ(je::tm2_create_file(data + "/tm2_usr/memo.tmd"), 0);
        std::ofstream(data + "/legal.ctl") << "DICT_TECH\tlaw\n";
        std::ofstream(data + "/broken.ctl") << "DICT_TECH\tdamaged\n";
        // It exists, so that the settings check keeps it, but does not open.
        std::ofstream(data + "/damaged.jtd") << std::string(4096, 'x');
    }
    // The engine's files this process holds, by name, with their numbers.
    static std::map<std::string, std::set<int>> Held() {
        std::map<std::string, std::set<int>> held;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
            if (error) continue;
            const std::string name = target.filename().string();
            for (const char* suffix : {".dic", ".jtd", ".jud", ".tmd", ".tmx", ".tmi"})
                if (name.ends_with(suffix))
                    held[name].insert(std::stoi(entry.path().filename().string()));
        }
        return held;
    }
    static std::set<std::string> Names(const std::map<std::string, std::set<int>>& held) {
        std::set<std::string> names;
        for (const auto& [name, numbers] : held) names.insert(name);
        return names;
    }
    std::string Setting(const char* name) {
        char* value = nullptr;
        EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", name, &value), 0);
        return value ? value : "";
    }
    int Change(const char* name) { return call<int(const char*)>("jemt_change_custom_name", name); }
    // The English of a sentence, to see that the engine still translates.
    std::string Translate(const std::string& text) {
        if (call<int(const char*)>("jemt_trans", text.c_str()) != 0) return "";
        trans_result_record record{};
        int count = 0;
        if (call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", 0, &record, 1,
                                                            &count) != 0 ||
            !record.targetText)
            return "";
        return record.targetText;
    }
};

TEST_F(CustomSwitch, ReopensOnlyTheKindWhoseSettingChanged) {
    EXPECT_EQ(Change("legal"), 103);
    EXPECT_EQ(Error(), 103);
    ASSERT_EQ(Start(), 0);
    const auto before = Held();
    ASSERT_TRUE(before.count("mirodel.jtd")) << ::testing::PrintToString(Names(before));
    ASSERT_TRUE(before.count("memo.tmd")) << ::testing::PrintToString(Names(before));

    // Nothing changed: nothing reopens.
    EXPECT_EQ(Change(nullptr), 0);
    EXPECT_EQ(Change("custom"), 0);
    EXPECT_EQ(Held(), before);

    ASSERT_EQ(Change("legal"), 0);
    auto after = Held();
    EXPECT_FALSE(after.count("mirodel.jtd"));
    EXPECT_TRUE(after.count("law.jtd"));
    // The memory is another kind: the same file under the same number.
    EXPECT_EQ(after.at("memo.tmd"), before.at("memo.tmd"));
    EXPECT_EQ(Setting("DICT_TECH"), "law");

    ASSERT_EQ(Change("custom"), 0);
    EXPECT_EQ(Names(Held()), Names(before));
    // The names that choosing a custom refuses, with the custom kept.
    EXPECT_EQ(Change(std::string(20, 'c').c_str()), 215);
    EXPECT_EQ(Change("../legal"), 700);
    EXPECT_EQ(Setting("DICT_TECH"), "<DO-NOT-USE>");
}

TEST_F(CustomSwitch, AFailedReopeningKeepsThePreviousFilesAndSettings) {
    ASSERT_EQ(Start(), 0);
    const std::string school = Euc(u"学校");
    ASSERT_NE(Translate(school).find("School"), std::string::npos);
    const auto before = Held();

    EXPECT_EQ(Change("broken"), 212);
    EXPECT_EQ(Error(), 212);
    // The very files it had, not reopened ones.
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(Setting("DICT_TECH"), "<DO-NOT-USE>");  // the built-in one, as before
    EXPECT_NE(Translate(school).find("School"), std::string::npos);

    // The same through a setting change, which the custom file keeps or not.
    std::string damaged =
        "DICT_TECH\x12"
        "damaged";
    const char* settings[] = {damaged.c_str(), nullptr};
    EXPECT_EQ(call<int(const char**)>("jemt_set_new_env", settings), 212);
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(Setting("DICT_TECH"), "<DO-NOT-USE>");
    EXPECT_NE(Translate(school).find("School"), std::string::npos);
    std::ifstream saved(home_.Dir("data") + "/custom.ctl");
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_EQ(text.find("damaged"), std::string::npos) << text;

    // A setting of another kind reopens nothing.
    std::string capitals = "ENGM_SENT_CAP\x12none";
    const char* other[] = {capitals.c_str(), nullptr};
    EXPECT_EQ(call<int(const char**)>("jemt_set_new_env", other), 0);
    EXPECT_EQ(Held(), before);
}

}  // namespace
