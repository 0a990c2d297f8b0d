// Dictionary lookup, entry editing, entry counts and user-dictionary files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine-server/frame/dictionary_kinds.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/engine_text.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kShiftJIS = 932;

std::u16string Wide(const char* text) {
    return text ? MultiByteToWide(kShiftJIS, text) : std::u16string();
}
std::string Narrow(std::u16string_view text) { return WideToMultiByte(kShiftJIS, text); }

// Whether a translation comes from a dictionary of one of the kinds. The engine marks a
// translation with its dictionaries' letters in brackets, "(u)" or "(t2)(c)", or with the bare
// letter; a translation without marks is the system dictionary's.
bool OfKind(const char* marks, std::string_view kinds) {
    const std::string_view text = marks ? marks : "";
    if (text.empty()) return kinds.find('c') != std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((i == 0 || text[i - 1] == '(') && kinds.find(text[i]) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

std::vector<DictionaryLookupResult> HalvornEngineWrapper::ShowEntries(std::u16string_view word,
                                                                      bool exact,
                                                                      std::u16string_view path,
                                                                      std::string_view kinds) {
    std::lock_guard own(ownLock_);
    std::string text = Narrow(word);
    void* out = nullptr;
    Check(entry_.mt_dic_show_ex(1, text.c_str(), &out));
    std::vector<DictionaryLookupResult> entries;
    for (auto* record = static_cast<const DictionaryShowRecord*>(out); record && record->headword;
         ++record) {
        if (!record->translations || (exact && text != record->headword)) continue;
        DictionaryLookupResult base;
        base.dictionary = path;
        base.headword = Wide(record->headword);
        base.partOfSpeech = Wide(record->posName);
        std::vector<TranslationInfo> kept;
        // The engine ends the list with an empty text.
        for (const DictionaryTranslationPair* pair = record->translations;
             pair->text && *pair->text; ++pair)
            if (OfKind(pair->kind, kinds)) kept.push_back({Wide(pair->text), {}});
        if (kept.empty()) continue;
        if (kinds == "u") {
            base.translations = std::move(kept);
            entries.push_back(std::move(base));
        } else {
            for (TranslationInfo& translation : kept) {
                DictionaryLookupResult entry = base;
                entry.translations = {std::move(translation)};
                entries.push_back(std::move(entry));
            }
        }
    }
    return entries;
}

std::vector<DictionaryLookupResult> HalvornEngineWrapper::ShowFullEntries(
    std::u16string_view headword, std::u16string_view path) {
    std::lock_guard own(ownLock_);
    char* out = nullptr;
    Check(entry_.mt_dic2_show(1, Narrow(headword).c_str(), &out));
    if (!out || !*out) return {};
    return EntryTextReader(Wide(out), std::u16string(path)).ReadAll();
}

void HalvornEngineWrapper::SelectUserDictionary(std::u16string_view path) {
    SetEngineSetting("DICT_USER", ShiftJISBaseName(path));
}

std::vector<DictionaryLookupResult> HalvornEngineWrapper::LookupUserDictionary(
    std::u16string_view word, bool exact, std::u16string_view path) {
    std::lock_guard own(ownLock_);
    SelectUserDictionary(path);
    std::vector<DictionaryLookupResult> found = ShowEntries(word, exact, path, "u"), full;
    bool wordItself = false;
    for (const DictionaryLookupResult& entry : found) {
        wordItself = wordItself || entry.headword == word;
        std::vector<DictionaryLookupResult> more = ShowFullEntries(entry.headword, path);
        std::move(more.begin(), more.end(), std::back_inserter(full));
    }
    if (!wordItself) {
        std::vector<DictionaryLookupResult> more = ShowFullEntries(word, path);
        std::move(more.begin(), more.end(), std::back_inserter(full));
    }
    return full;
}

std::vector<DictionaryLookupResult> HalvornEngineWrapper::LookupSystemDictionary(
    std::u16string_view word, bool exact, std::u16string_view path) {
    return ShowEntries(word, exact, path, "c");
}

std::vector<DictionaryLookupResult> HalvornEngineWrapper::LookupTechnicalDictionary(
    std::u16string_view word, bool exact, std::u16string_view path) {
    std::lock_guard own(ownLock_);
    std::string name = ShiftJISBaseName(path);
    SetEngineSetting("DICT_TECH", name.empty() ? "<DO-NOT-USE>" : name);
    return ShowEntries(word, exact, path, "t");
}

std::vector<std::string> HalvornEngineWrapper::PartOfSpeechNames(std::u16string_view word) {
    std::lock_guard own(ownLock_);
    jemt_text_list out{};
    Check(entry_.mt_dic_get_sw_pos_cand(1, Narrow(word).c_str(), &out));
    std::vector<std::string> names;
    for (char** item = out.list; item && *item; ++item) names.emplace_back(*item);
    return names;
}

// ---- editing and counts

DictionaryLookupResult HalvornEngineWrapper::CountEntry(std::u16string_view path, int count) const {
    DictionaryLookupResult entry;
    entry.dictionary = path;
    entry.headword = kEntryCountHeadword;
    entry.partOfSpeech = u"名詞";
    entry.translations = {{AnsiToWide(std::to_string(count)), {{u"英品詞", u"noun"}}}};
    return entry;
}

void HalvornEngineWrapper::AddEntryText(const DictionaryLookupResult& entry) {
    std::lock_guard own(ownLock_);
    std::u16string text;
    if (!entry.WriteText(text)) throw EntryTextRefused();
    SelectUserDictionary(entry.dictionary);
    Check(entry_.mt_dic2_add(1, Narrow(text).c_str()));
}

void HalvornEngineWrapper::DeleteEntryText(const DictionaryLookupResult& entry) {
    std::u16string text;
    if (!entry.WriteText(text)) throw EntryTextRefused();
    SelectUserDictionary(entry.dictionary);
    Check(entry_.mt_dic2_del(1, Narrow(text).c_str()));
}

std::optional<DictionaryLookupResult> HalvornEngineWrapper::FindCountEntry(
    std::u16string_view path) {
    for (DictionaryLookupResult& entry : LookupUserDictionary(kEntryCountHeadword, true, path))
        if (entry.headword == kEntryCountHeadword) {
            entry.dictionary = path;
            return std::move(entry);
        }
    return std::nullopt;
}

namespace {

int CountOf(const DictionaryLookupResult& entry) {
    return entry.translations.empty() ? 0
                                      : std::atoi(Narrow(entry.translations.front().text).c_str());
}

}  // namespace

std::filesystem::path HalvornEngineWrapper::DumpPath(const std::string& fileName) {
    std::string pattern = (tempFolder_ / (fileName + ".XXXXXX.TMP")).string();
    int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    ::close(fd);
    return pattern;
}

int HalvornEngineWrapper::DumpDictionary(const std::string& fileName,
                                         const std::filesystem::path& output) {
    std::lock_guard own(ownLock_);
    int count = 0;
    Check(entry_.mt_dump_transdic_ex(1, fileName.c_str(), "*", output.c_str(), &count));
    return count;
}

int HalvornEngineWrapper::GetEntryCount(std::u16string_view path) {
    std::lock_guard own(ownLock_);
    if (std::optional<DictionaryLookupResult> entry = FindCountEntry(path)) return CountOf(*entry);
    std::string name = ShiftJISBaseName(path);
    std::filesystem::path dump = DumpPath(name);
    int count = 0;
    try {
        count = DumpDictionary(name, dump);
    } catch (...) {
        std::filesystem::remove(dump);
        throw;
    }
    std::filesystem::remove(dump);
    StoreEntryCount(path, count);
    return count;
}

void HalvornEngineWrapper::StoreEntryCount(std::u16string_view path, int count) {
    AddEntryText(CountEntry(path, count));
}

bool HalvornEngineWrapper::SetEntryCount(std::u16string_view path, int count) {
    std::lock_guard own(ownLock_);
    try {
        if (std::optional<DictionaryLookupResult> entry = FindCountEntry(path)) {
            if (CountOf(*entry) == count) return true;
            DeleteEntryText(*entry);
        }
        StoreEntryCount(path, count);
        return true;
    } catch (...) {
        return false;
    }
}

bool HalvornEngineWrapper::AddDictionaryEntry(const DictionaryLookupResult& entry) {
    std::lock_guard own(ownLock_);
    std::optional<DictionaryLookupResult> counted = FindCountEntry(entry.dictionary);
    AddEntryText(entry);
    if (!counted) return GetEntryCount(entry.dictionary) >= 0;
    return SetEntryCount(entry.dictionary, CountOf(*counted) + 1);
}

bool HalvornEngineWrapper::DeleteDictionaryEntry(const DictionaryLookupResult& entry) {
    std::lock_guard own(ownLock_);
    std::optional<DictionaryLookupResult> counted = FindCountEntry(entry.dictionary);
    DeleteEntryText(entry);
    if (!counted) return GetEntryCount(entry.dictionary) >= 0;
    return SetEntryCount(entry.dictionary, CountOf(*counted) - 1);
}

bool HalvornEngineWrapper::BeginEntryEnumeration(std::u16string_view path) {
    std::lock_guard own(ownLock_);
    EndEntryEnumeration(path);
    if (std::optional<DictionaryLookupResult> counted = FindCountEntry(path))
        DeleteEntryText(*counted);
    std::string name = ShiftJISBaseName(path);
    enumerationDump_ = DumpPath(name);
    int count = DumpDictionary(name, enumerationDump_);
    if (count == 0) {
        EndEntryEnumeration(path);
        return false;
    }
    SetEntryCount(path, count);
    std::ifstream in(enumerationDump_, std::ios::binary);
    if (!in) return false;
    std::string text(std::istreambuf_iterator<char>(in), {});
    enumeration_ = EntryTextReader(MultiByteToWide(kShiftJIS, text), std::u16string(path));
    return true;
}

DictionaryLookupResult HalvornEngineWrapper::ReadNextEnumeratedEntry(std::u16string_view) {
    std::lock_guard own(ownLock_);
    DictionaryLookupResult entry;
    if (!enumeration_.ReadEntry(entry)) return {};
    return entry;
}

void HalvornEngineWrapper::EndEntryEnumeration(std::u16string_view) {
    std::lock_guard own(ownLock_);
    enumeration_ = EntryTextReader();
    if (!enumerationDump_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(enumerationDump_, ignored);
        enumerationDump_.clear();
    }
}

void HalvornEngineWrapper::CreateUserDictionary(std::u16string_view path) {
    std::lock_guard own(ownLock_);
    Check(entry_.mt_dic_create_new_transdic(1, ShiftJISBaseName(path).c_str()));
}

void HalvornEngineWrapper::DeleteUserDictionaryFiles(std::u16string_view path) {
    std::lock_guard own(ownLock_);
    RemoveEngineFiles(userFolder_, ShiftJISBaseName(path), {".jud", ".pri", ".tem"});
}

// ---- through the holder

std::vector<DictionaryLookupResult> EngineAccess::LookupEntries(std::u16string_view word,
                                                                std::u16string_view mode) const {
    bool exact = mode == u"ExactMatch";
    if (!exact && mode != u"RoughMatch") return {};
    TranslationPreferencesRef ref(preferences_.get());
    std::vector<std::u16string> dictionaries = ref.GetDictionaryList();
    if (std::any_of(dictionaries.begin(), dictionaries.end(), [](const std::u16string& name) {
            return HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().system);
        })) {
        std::vector<std::u16string> builtIn = LoadBuiltInDictionaryList();
        dictionaries.insert(dictionaries.end(), builtIn.begin(), builtIn.end());
    }
    std::vector<DictionaryLookupResult> entries, found;
    bool systemAsked = false;
    for (const std::u16string& name : dictionaries) {
        if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().system)) {
            // The engine answers for all its system dictionaries at once: asked again under
            // another of their names it would give every entry twice.
            if (std::exchange(systemAsked, true)) continue;
            found = Wrapper().LookupSystemDictionary(word, exact, name);
        } else if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().user))
            found = Wrapper().LookupUserDictionary(word, exact, name);
        else if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().technical))
            found = Wrapper().LookupTechnicalDictionary(word, exact, name);
        else
            continue;
        std::move(found.begin(), found.end(), std::back_inserter(entries));
    }
    return entries;
}

std::vector<std::u16string> EngineAccess::GetPartOfSpeechChoices(std::u16string_view word) const {
    std::vector<std::string> names = Wrapper().PartOfSpeechNames(word);
    auto holds = [&](std::u16string_view name) {
        return std::find(names.begin(), names.end(), Narrow(name)) != names.end();
    };
    std::vector<std::u16string> choices = {u"Noun", u"ProperNoun"};
    if (holds(u"五段活用動詞") || holds(u"一段活用動詞") || holds(u"さ行変格活用動詞") ||
        holds(u"か行変格活用動詞"))
        choices.push_back(u"Verb");
    choices.push_back(u"SahenNoun");
    if (holds(u"形容詞")) choices.push_back(u"Adjective");
    if (holds(u"形容動詞")) choices.push_back(u"Nominal Adjective");
    if (holds(u"副詞")) choices.push_back(u"Adverb");
    choices.push_back(u"Determiner");
    choices.push_back(u"Counting Suffix");
    return choices;
}

std::vector<std::u16string> EngineAccess::GetSubCategoryChoices(
    std::u16string_view word, std::u16string_view partOfSpeech) const {
    if (partOfSpeech == u"Verb") {
        std::vector<std::string> names = Wrapper().PartOfSpeechNames(word);
        std::vector<std::u16string> choices;
        const std::pair<const char16_t*, const char16_t*> verbs[] = {
            {u"五段活用動詞", u"五段"},
            {u"一段活用動詞", u"一段"},
            {u"さ行変格活用動詞", u"サ変"},
            {u"か行変格活用動詞", u"カ変"}};
        for (const auto& [name, choice] : verbs)
            if (std::find(names.begin(), names.end(), Narrow(name)) != names.end())
                choices.push_back(choice);
        return choices;
    }
    if (partOfSpeech == u"Noun" || partOfSpeech == u"SahenNoun")
        return {u"",     u"人",   u"組織", u"動物", u"植物", u"物",  u"手段",
                u"場所", u"時間", u"属性", u"部分", u"概念", u"行為"};
    if (partOfSpeech == u"ProperNoun") return {u"姓", u"名", u"地名", u"企業名", u"その他"};
    if (partOfSpeech == u"Function") return {u"名詞名詞", u"名詞動詞", u"動詞名詞", u"動詞動詞"};
    return {};
}

int EngineAccess::GetDictionaryEntryCount(std::u16string_view path) const {
    TranslationPreferencesRef ref(preferences_.get());
    if (ref.IsSystemDictionaryName(path) || ref.IsTechnicalDictionaryName(path) ||
        !ref.IsUserDictionaryName(path))
        return 0;
    return Wrapper().GetEntryCount(path);
}
