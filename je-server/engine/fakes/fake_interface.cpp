// For the wrapper's tests: an engine interface library with canned answers.
// It counts its calls and keeps the settings it is given; a test reaches the
// counters through fake_count and scripts failures through fake_set.
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "je-server/engine/engine_result_record.h"

#define FAKE extern "C" __attribute__((visibility("default")))

namespace {

std::map<std::string, std::string> script;
std::map<std::string, int> counts;
std::map<std::string, std::string> settings;
int lastError = 0;
int findPosition = 0;
int importSteps = 0;
// Canned results: dealt out one per translation call after each mt_set_src.
const EngineResultRecord* cannedRecords = nullptr;
int cannedCount = 0;
int cannedNext = 0;
char** cannedCandidates = nullptr;
std::string lastSource;
std::vector<std::string> learned;

// User dictionaries: the written entry texts by dictionary name; the current
// one is the first name of DICT_USER.
std::map<std::string, std::vector<std::string>> userDictionaries;
std::string shown;
std::deque<std::string> showTexts;
std::vector<DictionaryShowRecord> showRecords;
std::deque<std::vector<DictionaryTranslationPair>> showPairs;

std::string CurrentUser() {
    std::string value = settings["DICT_USER"];
    return value.substr(0, value.find('/'));
}

// The fields of a written entry, split at unescaped ";".
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            fields.back() += text.substr(i, 2);
            ++i;
        } else if (text[i] == ';') {
            fields.emplace_back();
        } else {
            fields.back() += text[i];
        }
    }
    return fields;
}

// "text(attributes)" units of a written translation field.
std::vector<std::string> Units(const std::string& field) {
    std::vector<std::string> units;
    std::string unit;
    int depth = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        unit += field[i];
        if (field[i] == '\\' && i + 1 < field.size()) {
            unit += field[++i];
        } else if (field[i] == '(') {
            ++depth;
        } else if (field[i] == ')' && --depth == 0) {
            units.push_back(unit);
            unit.clear();
        }
    }
    return units;
}

// The listing form of a written entry.
std::string Listing(const std::string& written) {
    std::vector<std::string> f = Fields(written);
    f.resize(5);
    std::string out = f[0] + ";" + f[1] + ";" + f[2] + ";\n";
    for (const std::string& unit : Units(f[3])) out += " " + unit + "\n";
    out += ";\n";
    if (!f[4].empty()) out += " " + f[4] + "\n";
    return out;
}

// Without canned records, and when asked to, the fake translates a few Japanese words into English
// itself, so that a whole server can be checked end to end over it.
struct GlossaryWord {
    const char* japanese;  // UTF-8
    const char* english;
    const char* pos;  // UTF-8 part-of-speech name
};
constexpr GlossaryWord kGlossary[] = {
    {"猫", "the cat", "名"},       {"犬", "the dog", "名"},  {"寝る", "sleeps", "動"},
    {"走る", "runs", "動"},        {"今日", "today", "名"},  {"明日", "tomorrow", "名"},
    {"晴れ", "it is sunny", "名"}, {"雨", "it rains", "名"}, {"本", "the book", "名"},
    {"読む", "reads", "動"},       {"私", "I", "名"},
};

std::string Convert(const char* from, const char* to, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size(), outLeft = out.size();
    char* outPtr = out.data();
    while (inLeft > 0 &&
           iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        ++in;  // a byte it cannot read is dropped
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
std::string ToUtf8(const std::string& sjis) { return Convert("CP932", "UTF-8", sjis); }
std::string ToSJIS(const std::string& utf8) { return Convert("UTF-8", "CP932", utf8); }

// Length of the UTF-8 character at text[i].
std::size_t CharLength(const std::string& text, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, text.size() - i);
}

bool IsSpaceAt(const std::string& text, std::size_t i) {
    return text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t' ||
           text.compare(i, 3, "\u3000") == 0;
}

// The first sentence of the text (UTF-8): up to an end mark, else all of it,
// without the white space before it.
std::string FirstSentence(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && IsSpaceAt(text, start)) start += CharLength(text, start);
    for (std::size_t i = start; i < text.size(); i += CharLength(text, i))
        for (const char* mark : {"。", "！", "？"})
            if (text.compare(i, std::strlen(mark), mark) == 0)
                return text.substr(start, i + std::strlen(mark) - start);
    return text.substr(start);
}

// The last translation of the default mode; its texts stay valid until the next.
struct Glossed {
    std::deque<std::string> texts;  // Shift-JIS; a deque keeps their addresses
    std::vector<SourceWordRecord> sourceWords;
    std::vector<TargetWordRecord> targetWords;
    EngineResultRecord record{};

    const char* Keep(const std::string& utf8) {
        texts.push_back(ToSJIS(utf8));
        return texts.back().c_str();
    }
};
Glossed glossed;
bool glossedDealt = false;

// Known words in their order in the sentence, each tied to its English word;
// the text between them is left untranslated.
void Gloss(const std::string& sjisSource) {
    glossed = Glossed();
    const std::string text = FirstSentence(ToUtf8(sjisSource));
    struct Unit {
        std::string japanese;
        const GlossaryWord* word;
    };
    std::vector<Unit> units;
    for (std::size_t i = 0; i < text.size();) {
        const GlossaryWord* best = nullptr;
        for (const GlossaryWord& word : kGlossary)
            if (text.compare(i, std::strlen(word.japanese), word.japanese) == 0 &&
                (!best || std::strlen(word.japanese) > std::strlen(best->japanese)))
                best = &word;
        if (best) {
            units.push_back({best->japanese, best});
            i += std::strlen(best->japanese);
            continue;
        }
        std::size_t n = CharLength(text, i);
        if (units.empty() || units.back().word)
            units.push_back({text.substr(i, n), nullptr});
        else
            units.back().japanese += text.substr(i, n);
        i += n;
    }
    std::string english;
    int link = 0;
    for (const Unit& unit : units) {
        ++link;
        glossed.sourceWords.push_back({link, glossed.Keep(unit.japanese), nullptr,
                                       unit.word ? glossed.Keep(unit.word->pos) : nullptr,
                                       nullptr});
        if (!unit.word) continue;
        std::string word = unit.word->english;
        if (english.empty())
            word[0] = static_cast<char>(std::toupper(word[0]));
        else
            english += ' ';
        english += word;
        // A word that follows another carries the blank before it.
        std::string targetText = glossed.targetWords.empty() ? word : " " + word;
        glossed.targetWords.push_back(
            {link, glossed.Keep(targetText), nullptr, nullptr, nullptr, nullptr, nullptr, {}});
    }
    glossed.sourceWords.push_back({kSourceWordsEndLink, nullptr, nullptr, nullptr, nullptr});
    glossed.targetWords.push_back({0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}});
    for (const char* mark : {"。", "！", "？"})
        if (text.size() >= std::strlen(mark) &&
            text.compare(text.size() - std::strlen(mark), std::strlen(mark), mark) == 0)
            english += std::strcmp(mark, "。") == 0   ? "."
                       : std::strcmp(mark, "！") == 0 ? "!"
                                                      : "?";
    glossed.record.sourceText = glossed.Keep(text);
    glossed.record.targetText = glossed.Keep(english);
    glossed.record.sourceWords = glossed.sourceWords.data();
    glossed.record.targetWords = glossed.targetWords.data();
}

// Asked for by a test through fake_set("gloss", "on"), or, for a server in a
// process of its own, through the environment.
bool Glossing() {
    return cannedCount == 0 && (script["gloss"] == "on" || std::getenv("ZT_FAKE_ENGINE_GLOSS"));
}

int Answer(const char* call, int failureCode = 0) {
    ++counts[call];
    if (script["fail"] == call) return lastError = failureCode ? failureCode : 555, 1;
    return lastError = 0;
}

}  // namespace

FAKE void fake_set(const char* key, const char* value) { script[key] = value; }
FAKE int fake_count(const char* call) { return counts[call]; }
// A setting changed behind the wrapper, as a reload of another server's custom does.
FAKE void fake_put_setting(const char* name, const char* value) { settings[name] = value; }
FAKE const char* fake_setting(const char* name) {
    auto found = settings.find(name);
    return found == settings.end() ? nullptr : found->second.c_str();
}
FAKE void fake_set_records(const EngineResultRecord* records, int count) {
    cannedRecords = records;
    cannedCount = count;
}
FAKE void fake_set_candidates(char** candidates) { cannedCandidates = candidates; }
FAKE const char* fake_last_source() { return lastSource.c_str(); }
FAKE const char* fake_learned(int i) {
    return i < int(learned.size()) ? learned[i].c_str() : nullptr;
}
FAKE void fake_reset() {
    script.clear();
    counts.clear();
    settings.clear();
    userDictionaries.clear();
    lastError = 0;
}

int mtdll_initialize(const mt_settings_block* block) {
    if (block && block->settingsKey) script["settingsKey"] = block->settingsKey;
    return Answer("mtdll_initialize");
}
int mtdll_terminate() { return Answer("mtdll_terminate"); }
int mt_initialize(int, const char*) { return Answer("mt_initialize"); }
int mt_terminate(int) { return Answer("mt_terminate"); }
int mt_get_last_error(int) { return lastError; }
const char* mt_get_err_msg(int code) {
    return code == 701 ? "\x8a\xf9\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7" : "error";
}
int mt_create_new_custom(int, const char*) { return Answer("mt_create_new_custom"); }

int mt_get_env_value(int, const char* name, char** out) {
    int result = Answer("mt_get_env_value");
    auto found = settings.find(name);
    *out = found == settings.end() ? nullptr : found->second.data();
    return result;
}
int mt_set_new_env(int, char** list) {
    int result = Answer("mt_set_new_env");
    if (result) return result;
    for (char** pair = list; pair[0] && *pair[0]; pair += 2) {
        settings[pair[0]] = pair[1] ? pair[1] : "";
        ++counts[std::string("set ") + pair[0]];
    }
    return 0;
}
int mt_get_possible_env_value(int, const char* name, jemt_class_list* out) {
    static char* user[] = {const_cast<char*>("mirodel"), const_cast<char*>("first"),
                           const_cast<char*>("learned_"), const_cast<char*>("<DO-NOT-USE>"),
                           nullptr};
    static char* memories[] = {const_cast<char*>("memo"), const_cast<char*>("<do-not-use>"),
                               nullptr};
    out->settingClass = 2;
    out->list = std::strcmp(name, "DICT_TM") == 0 ? memories : user;
    return Answer("mt_get_possible_env_value");
}
int mt_dic_create_new_transdic(int, const char* name) {
    ++counts["mt_dic_create_new_transdic"];
    if (std::strcmp(name, "exists_") == 0) return lastError = 701;
    if (std::strcmp(name, "refused_") == 0) return lastError = 702;
    return lastError = 0;
}

int mt_tm_create_new_dic(int, const char*) { return Answer("mt_tm_create_new_dic", 701); }
int mt_tm_add(int, const char* source, const char* target) {
    script["added"] = std::string(source) + "|" + target;
    return Answer("mt_tm_add");
}
int mt_tm_del(int, const char*, const char*) { return Answer("mt_tm_del"); }
int mt_tm_dump(int, const char*, const char*, int, int* count) {
    *count = 3;
    return Answer("mt_tm_dump");
}
int mt_tm_file_init(int, int, const char*, const char*, void*) {
    importSteps = 0;
    return Answer("mt_tm_file_init");
}
int mt_tm_file_process_data(int, int, int* state) {
    *state = ++importSteps >= 3;
    return Answer("mt_tm_file_process_data");
}
int mt_tm_file_close(int) { return Answer("mt_tm_file_close"); }
int mt_tm_find_str_ex(int, int resume, int, const char*, jemt_tm_search_record* record) {
    static const char* memories[] = {"memo", "elsewhere"};
    if (!resume) findPosition = 0;
    *record = {};
    if (findPosition < 2) {
        record->memory = memories[findPosition];
        record->score = 90 - findPosition * 10;
        record->source = "\x82\xa0";  // あ
        record->target = "A";
        ++findPosition;
    }
    return Answer("mt_tm_find_str_ex");
}
int mt_tm_make_tgt(int, const char* source, char** out, const char*, const char*) {
    static char made[] = "made";
    *out = std::strcmp(source, "none") == 0 ? nullptr : made;
    return Answer("mt_tm_make_tgt");
}

int mt_set_src(int, const char* text) {
    lastSource = text;
    cannedNext = 0;
    glossedDealt = false;
    return Answer("mt_set_src");
}
int mt_exc_trans(int, int, trans_result_record* record) {
    *record = {};
    if (Glossing() && !glossedDealt) {
        Gloss(lastSource);
        glossedDealt = true;
        *record = glossed.record;
    }
    if (cannedNext < cannedCount) *record = cannedRecords[cannedNext++];
    return Answer("mt_exc_trans");
}
int mt_exc_trans_mx(int, int, trans_result_record* records, int max, int* count) {
    *count = 0;
    if (Glossing() && max > 0) {
        // The same words a second way: the engine's alternative.
        Gloss(lastSource);
        records[(*count)++] = glossed.record;
        if (max > 1) records[(*count)++] = glossed.record;
    }
    for (int i = 0; i < max && i < cannedCount; ++i) records[(*count)++] = cannedRecords[i];
    return Answer("mt_exc_trans_mx");
}
int mt_exc_trans_and_chktm(int, int, const int*, trans_result_record* record) {
    ++counts["chktm"];
    return mt_exc_trans(1, 0, record);
}
int mt_get_src_sent(int, trans_result_record* record) {
    *record = {};
    if (Glossing()) {
        Gloss(lastSource);
        *record = glossed.record;
    }
    if (cannedCount > 0) *record = cannedRecords[0];
    return Answer("mt_get_src_sent");
}
int mt_get_twcand_mx(int, int, int, char*** out) {
    *out = cannedCandidates;
    return Answer("mt_get_twcand_mx");
}
int mt_memorize_tw_preference(int, int, const char* source, const char* pos, const char* target1,
                              const char* target2, const char* candidate1, const char* candidate2,
                              char**) {
    learned = {source ? source : "",         pos ? pos : "",
               target1 ? target1 : "",       target2 ? target2 : "",
               candidate1 ? candidate1 : "", candidate2 ? candidate2 : ""};
    return Answer("mt_memorize_tw_preference");
}
int mt_dic_show_ex(int, const char* word, void** out) {
    showTexts.clear();
    showRecords.clear();
    showPairs.clear();
    auto text = [](std::string value) { return showTexts.emplace_back(std::move(value)).c_str(); };
    if (script["system"] == word) {
        auto& pairs = showPairs.emplace_back();
        for (const char* t : {"cat", "kitty", "feline"}) pairs.push_back({t, "c"});
        pairs.push_back({nullptr, nullptr});
        showRecords.push_back(
            {text(word), text("noun"), nullptr, nullptr, nullptr, 0, 0, nullptr, pairs.data(), 0});
    }
    std::string rough = script["rough"];
    for (const std::string& entry : userDictionaries[CurrentUser()]) {
        std::vector<std::string> f = Fields(entry);
        if (f[0] != word && !(rough == word && f[0].rfind(word, 0) == 0)) continue;
        auto& pairs = showPairs.emplace_back();
        pairs.push_back({text("x"), "u"});
        pairs.push_back({nullptr, nullptr});
        showRecords.push_back(
            {text(f[0]), text(f[1]), nullptr, nullptr, nullptr, 0, 0, nullptr, pairs.data(), 0});
    }
    showRecords.push_back({});
    *out = showRecords.data();
    return Answer("mt_dic_show_ex");
}
int mt_dic_get_sw_pos_cand(int, const char*, jemt_text_list* out) {
    static char* names[] = {
        const_cast<char*>("\x88\xea\x92\x69\x8a\x88\x97\x70\x93\xae\x8e\x8c"),  // 一段活用動詞
        nullptr};
    *out = {nullptr, names};
    return Answer("mt_dic_get_sw_pos_cand");
}
int mt_dump_transdic_ex(int, const char* name, const char*, const char* output, int* count) {
    std::ofstream file(output, std::ios::binary);
    *count = 0;
    for (const std::string& entry : userDictionaries[name]) {
        file << Listing(entry);
        ++*count;
    }
    return Answer("mt_dump_transdic_ex");
}
int mt_dic2_show(int, const char* headword, char** out) {
    shown.clear();
    for (const std::string& entry : userDictionaries[CurrentUser()])
        if (Fields(entry)[0] == headword) shown += Listing(entry);
    *out = shown.data();
    return Answer("mt_dic2_show");
}
int mt_dic2_add(int, const char* text) {
    userDictionaries[CurrentUser()].push_back(text);
    return Answer("mt_dic2_add");
}
int mt_dic2_del(int, const char* text) {
    auto& entries = userDictionaries[CurrentUser()];
    auto found = std::find(entries.begin(), entries.end(), std::string(text));
    if (found == entries.end()) return ++counts["mt_dic2_del"], lastError = 601;
    entries.erase(found);
    return Answer("mt_dic2_del");
}
int mt_tm_search_ex(int, const char*, const std::int32_t*, std::int32_t* count,
                    jemt_tm_search_record** out) {
    *count = 0;
    *out = nullptr;
    return Answer("mt_tm_search_ex");
}
