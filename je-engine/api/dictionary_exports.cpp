// The dictionary lookup and entry-editing exports: lookup, registration,
// deletion and its candidates, and the priority and mask marks.
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/engine_lists.h"
#include "je-engine/api/entry_words.h"
#include "je-engine/api/export_arguments.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/session.h"
#include "je-engine/auxdic/keyed_set.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/dictionary/delimited_lists.h"
#include "je-engine/entries/entry_operations.h"
#include "je-engine/entries/learned_entries.h"
#include "je-engine/entries/lookup_text.h"
#include "je-engine/entries/word_listing.h"

using namespace je;

namespace {

constexpr std::int32_t kErrorPriorityChange = 405;
constexpr std::int32_t kErrorMaskChange = 413;
// "〜": a phrase is written after it, as dictionaries print them.
constexpr std::string_view kWaveDash = "\xA1\xC1";

// The record arrays of the lookup exports, valid until the next call.
DelimitedLists& ResultLists() {
    // One object serves both the lookup and the deletion candidates, so a call of either export
    // replaces the records the other handed out.
    static DelimitedLists lists;
    return lists;
}

// The word a lookup analyses: a phrase written with its leading wave dash
// is looked up without it.
std::string LookupWord(std::string word) {
    // The strict size test keeps a word that is nothing but a wave dash, which would otherwise
    // become empty. Two dashes before one 2-byte character shrink from 6 bytes to 4 to 2, and the
    // loop ends.
    while (word.size() > kWaveDash.size() && word.starts_with(kWaveDash))
        word.erase(0, kWaveDash.size());
    return word;
}

// The user dictionaries the deletion candidates come from: the one the user
// edits, and with selector 1 the optional ones beside it too.
std::vector<std::filesystem::path> CandidateDictionaries(int selector) {
    std::vector<std::filesystem::path> paths;
    const std::optional<std::string> main = user_dic_file();
    // An empty list means there is no user dictionary; jemt_dic_del_kouho treats that as "no
    // candidates" and not as an error.
    if (!main) return paths;
    paths.emplace_back(*main);
    std::string optional;
    if (selector != 1 || custom_env_get("DICT_USER_OPTIONAL", optional) != 1) return paths;
    for (const std::string& name : split_items(optional, '/')) {
        // A name stays inside the folder of the user dictionaries.
        if (name.empty() || name == "_Null_" || name == "." || name == ".." ||
            name.find_first_of("/\\") != std::string::npos)
            continue;
        // A setting of "a/_Null_/b" yields a.jud and b.jud in the main dictionary's folder. Files
        // that do not exist are passed over silently, and the main dictionary counts towards
        // kMaxUserDics.
        std::filesystem::path path = paths.front().parent_path() / (name + ".jud");
        if (std::filesystem::exists(path) && paths.size() < kMaxUserDics)
            paths.push_back(std::move(path));
    }
    return paths;
}

// The word's headwords that learning registered in the template
// dictionaries, with their texts of the second kind.
std::vector<LearnedRegistration> LearnedRegistrations(const std::string& word) {
    constexpr std::size_t kMaxTexts = 32;
    std::vector<LearnedRegistration> learned;
    for (const auto& [key, code] : DictionaryHeadwords(word)) {
        std::vector<std::string> texts = tem_list_registered(key.c_str(), code.c_str(), kMaxTexts);
        // Headwords without learned texts are left out, so each registration returned carries at
        // least one text. The texts are moved, so they must not be read after this line.
        if (!texts.empty()) learned.push_back({key, code, std::move(texts)});
    }
    return learned;
}

// The template dictionaries brought up to date: false (an error recorded)
// when they cannot be.
bool TemplatesCurrent() {
    if (tem_refresh_changed() == 0) return true;
    error_unless_recorded(kErrorOutOfMemory);
    return false;
}

}  // namespace

// The result tells the stages apart: 1 for a word that cannot be used or a list that cannot be
// turned into records, -1 when the templates cannot be refreshed, -2 when the priority or mask
// dictionary fails.
int jemt_dic_show_ex(const char* word, void** out) {
    if (out) *out = nullptr;
    return run_export(1, [&]() -> std::int32_t {
        // The switch belongs to the engine state and is not put back on return, so code that needs
        // it on after this call has to set it again.
        mask_dic_switch_set(0);
        std::string entry;
        if (!source_entry_word(word, entry)) return 1;
        if (!TemplatesCurrent()) return -1;
        if (pri_dic_op(4, "", "") != 0 || mask_dic_op("", "", "", 6) != 0) {
            error_unless_recorded(kErrorLocked);
            return -2;
        }
        const std::string text = output_string_code(DictionaryShowText(LookupWord(entry)));
        const ShowRecord* records = nullptr;
        if (ResultLists().show_list_to_records(text.c_str(), &records) != 0) {
            engine_error_set(ResultLists().LastError());
            return 1;
        }
        // Takes no records as argument: it works on the list held by ResultLists(), so it has to
        // follow the parse above.
        ResultLists().attach_dictionary_labels(dic_label_list());
        if (out) *out = const_cast<ShowRecord*>(records);
        return 0;
    });
}

// Checks every argument before the dictionary is touched, so a refused call leaves the file as it
// was. The order of the checks decides which error a call with several bad arguments reports.
int jemt_dic_add(const char* sourceWord, const char* sourcePos, const char* targetWord,
                 const char* targetPos, char** properties) {
    return run_export(-1, [&]() -> std::int32_t {
        mask_dic_switch_set(0);
        const std::string flat = registration_properties(properties);
        // The property limit applies to the flattened text, all pairs together, before its
        // conversion to EUC.
        if (!sourcePos || !*sourcePos || !targetPos || !*targetPos ||
            flat.size() >= kWordArgumentSize) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        std::string word;
        if (!source_entry_word(sourceWord, word)) return -1;
        // Tested on the normalized word, which is what gets stored, and reported with a code of
        // its own.
        if (euc_text_check(word) != 0) {
            engine_error_set(kErrorSourceCharacters);
            return -1;
        }
        std::string english;
        if (normalize_entry_word(kTranslationWord, false, targetWord, english, kWordArgumentSize) !=
            0) {
            error_unless_recorded(kErrorBadTargetWord);
            return -1;
        }
        const std::optional<std::string> path = user_dic_file();
        if (!path) {
            engine_error_set(kErrorUserDicAdd);
            return -1;
        }
        std::string registration;
        const int result = dic_add_entry(*path, true, word, input_to_euc(sourcePos), english,
                                         input_to_euc(targetPos), input_to_euc(flat), registration);
        // Only -7, a locked dictionary, gets its error code here; other results go back to the
        // caller unchanged. The change is announced on success alone.
        if (result == -7) engine_error_set(kErrorLocked);
        if (result == 0) user_dic_changed();
        return result;
    });
}

int jemt_dic_del(const char* sourceWord, const char* sourcePos, const char* targetWord) {
    return run_export(-1, [&]() -> std::int32_t {
        mask_dic_switch_set(0);
        if (!TemplatesCurrent()) return -1;
        std::string word;
        if (!source_entry_word(sourceWord, word)) return -1;
        // Unlike on adding, the target word is not normalized: it is checked for presence and
        // length, then converted to EUC.
        if (!targetWord || !*targetWord || std::strlen(targetWord) >= kWordArgumentSize) {
            engine_error_set(kErrorBadTargetWord);
            return -1;
        }
        std::string pos;
        // A null part of speech is converted as an empty text and then refused by the second test,
        // so both cases end in the same error.
        if (convert_entry_text(true, sourcePos ? sourcePos : "", pos, kWordArgumentSize) != 0 ||
            pos.empty()) {
            error_unless_recorded(kErrorBadArgument);
            return -1;
        }
        const std::optional<std::string> path = user_dic_file();
        if (!path) return -1;
        const int result = dic_del_entry(*path, word, pos, input_to_euc(targetWord));
        if (result != 0) return result;
        user_dic_changed();
        // By now the entry is gone from the user dictionary. A -1 from this step means that the
        // template and priority dictionaries did not reopen, not that the deletion failed, so
        // repeating the call would look for an entry already removed.
        return tem_prio_reopen() == 0 ? 0 : -1;
    });
}

int jemt_dic_del_kouho(const char* word, void** out, int selector) {
    if (out) *out = nullptr;
    return run_export(-1, [&]() -> std::int32_t {
        mask_dic_switch_set(0);
        std::string entry;
        if (!source_entry_word(word, entry)) return -1;
        // Has to come before LearnedRegistrations below, which reads the template dictionaries and
        // would otherwise list texts from before their last change.
        if (!TemplatesCurrent()) return -1;
        const std::vector<std::filesystem::path> dictionaries = CandidateDictionaries(selector);
        std::string text;
        // -3 stands for "nothing found" and is accepted below like 0. With no dictionary to search
        // it is supplied here, so del_kouho_list is not called with an empty list.
        const int result = dictionaries.empty() ? -3
                                                : del_kouho_list(dictionaries, entry,
                                                                 LearnedRegistrations(entry), text);
        if (result == -7) {
            engine_error_set(kErrorLocked);
            return -1;
        }
        if (result != 0 && result != -3) {
            engine_error_set(kErrorBadSourceWord);
            return -1;
        }
        // No candidates is a success with `out` left null, so the caller has to test the pointer
        // and not just the result.
        if (text.empty()) return 0;
        const CandidateRecord* records = nullptr;
        if (ResultLists().candidate_list_to_records(output_string_code(text).c_str(), &records) !=
            0) {
            engine_error_set(ResultLists().LastError());
            return -1;
        }
        ResultLists().attach_dictionary_labels(dic_label_list());
        if (out) *out = const_cast<CandidateRecord*>(records);
        return 0;
    });
}

// The pair (word, part of speech) as the lookup shows it: the mark "*" adds
// it to the priority dictionary, any other mark removes it.
int jemt_prio_change(const char* sourceWord, const char* pos, const char* mark) {
    return run_export(-1, [&]() -> std::int32_t {
        if (!engine_started()) return -1;
        if (!pos || !*pos) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        // Only the exact text "*" adds: a null mark, an empty one or "**" all remove the pair.
        const bool add = mark && std::strcmp(mark, "*") == 0;
        std::string word, posText;
        if (!source_entry_word(sourceWord, word)) return -1;
        if (convert_entry_text(true, pos, posText, kWordArgumentSize) != 0) {
            error_unless_recorded(kErrorBadArgument);
            return -1;
        }
        if (pri_dic_op(add ? 1 : 2, word.c_str(), posText.c_str()) != 0) {
            engine_error_set(kErrorPriorityChange);
            return -1;
        }
        return 0;
    });
}

// Operation 1 adds the triple (word, part of speech, entry code) to the mask
// dictionary, any other value removes it; removing one that is not there
// succeeds.
int jemt_maskdic(const char* sourceWord, const char* pos, const char* entryCode, int operation) {
    return run_export(-1, [&]() -> std::int32_t {
        if (!engine_started()) return -1;
        std::string word;
        if (!source_entry_word(sourceWord, word)) return -1;
        if (!pos || !*pos) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        std::string posText, code;
        // The entry code may be null, which counts as empty, whereas the part of speech is
        // required above. Both are converted before the dictionary is changed.
        if (convert_entry_text(true, pos, posText, kWordArgumentSize) != 0 ||
            convert_entry_text(false, entryCode ? entryCode : "", code, kWordArgumentSize) != 0) {
            error_unless_recorded(kErrorBadArgument);
            return -1;
        }
        // The caller's operation numbers are not those of mask_dic_op: 1 becomes 2 (add), and 0, 2
        // or any other value becomes 3 (remove).
        if (mask_dic_op(word.c_str(), posText.c_str(), code.c_str(), operation == 1 ? 2 : 3) != 0) {
            engine_error_set(kErrorMaskChange);
            return -1;
        }
        return 0;
    });
}
