// The mt_ functions that forward to the engine libraries of pair 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/libs/interface/forwarding.h"
#include "je-engine/libs/interface/mt.h"
#include "je-engine/libs/interface/tm_conversion.h"

using namespace mt;

namespace {

// The first two numbers are those of a component probe: kListDicProbe carries the same 3 and 4
// that mt_dump_userdic passes to probe_component itself. Calls that need no probe leave them zero.
constexpr Steps kPlain{};
constexpr Steps kRefresh{0, 0, true};
constexpr Steps kListDicProbe{3, 4, true};
constexpr Steps kDicExProbe{12, 13, false};
// The most characters taken over from the engine's default dictionary name; a longer one is cut
// here.
constexpr std::size_t kNameLimit = 99;
// The longest joined text that mt_dic_del_dname accepts, its separators included: 511 bytes pass
// and 512 are refused with code 403.
constexpr std::size_t kJoinedLimit = 511;

// Names handed to the layer become file names of the engine: they pass the
// name check before anything is made of them.
bool NameRefused(int pair, const char* name) {
    // A result of 0 from file_name_check means the name is accepted; a null name is checked as an
    // empty one. The error is recorded here, so a caller has nothing left to do but return
    // kErrorBadName before it reaches the engine.
    if (je::file_name_check(name ? name : "") == 0) return false;
    set_pair_error(pair, kErrorBadName);
    return true;
}

// The first user dictionary of the setting DICT_USER (pair 1 only); false
// when there is none.
bool DefaultUserDictionary(int pair, std::string& name) {
    // A pair other than 1, a function that could not be bound and a null answer from the engine
    // all come out as the same false.
    if (pair != 1) return false;
    Binding binding;
    auto* first = MT_BOUND(kCore, jemt_get_first_udicname).Get(binding);
    const char* found = first ? first() : nullptr;
    if (found == nullptr) return false;
    // Copies the text out of the engine's own storage, so name stays valid whatever later engine
    // calls do with that storage. strnlen reads no further than the limit.
    name.assign(found, strnlen(found, kNameLimit));
    return true;
}

// For the calls that report no error: pair 1 gets the body's result, any other pair gets 0, and an
// exception also becomes 0 so that none leaves through the exported function. A caller cannot tell
// such a 0 from a 0 the engine returned.
template <class Body>
int Unchecked(int pair, Body&& body) noexcept {
    try {
        return pair == 1 ? body() : 0;
    } catch (...) {
        return 0;
    }
}

// A stepped import's step: n > 0 is an error, otherwise the count.
template <class Step, class LastError>
int ImportStep(int pair, Step& step, LastError& lastError, int size, int* count) {
    // Step and lastError come in as references because a Bound holds an atomic and cannot be
    // copied, and because the address found at the first step has to serve the next ones.
    return Forward(pair, kPlain, [&](int p) {
        Binding binding;
        auto* process = step.Get(binding);
        if (process == nullptr) return record_missing(p);
        const int n = process(size);
        // The engine's error function is bound only after a failure. On this path count keeps the
        // value it had.
        if (n > 0) return record_component_error(p, lastError.Get(binding));
        // Zero and negative results are stored as they are and the call itself reports 0. With the
        // fake core a two-step import gives counts 0 and then -1, both with result 0; its scripted
        // failure 915 goes to record_component_error instead.
        if (count) *count = n;
        return 0;
    });
}

}  // namespace

// ---- Translation ----

int mt_set_src(int pair, const char* text) {
    // The third step is asked for with pair 1 only, so neither kPlain nor kRefresh fits here.
    return Forward(pair, {0, 0, pair == 1}, [&](int p) { return MT_CORE(p, jemt_trans, text); });
}
int mt_exc_trans(int pair, int mode, trans_result_record* records) {
    return Forward(pair, kPlain, [&](int p) {
        // The engine wants a place for its count, but this function has no parameter to return it
        // in, so it ends here. The 1 stands where mt_exc_trans_mx passes max, so records needs
        // room for a single record.
        int count = 0;
        return MT_CORE(p, jemt_exc_trans_v2, mode, records, 1, &count);
    });
}
int mt_exc_trans_mx(int pair, int mode, trans_result_record* records, int max, int* count) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_exc_trans_v2, mode, records, max, count); });
}
int mt_exc_trans_and_chktm(int pair, int mode, const int* options, trans_result_record* record) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_exc_trans_and_chktm, mode, options, record);
    });
}
int mt_get_src_sent(int pair, trans_result_record* record) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_get_src_sent, record); });
}
int mt_search_undef_wd(int pair, const char* text, jemt_unknown_words* out) {
    return Forward(pair, kRefresh, [&](int p) { return MT_CORE(p, jemt_michigo, text, out); });
}
// Returns 0 when the pair is not 1 or the function cannot be bound, with no error recorded for
// either, so 0 need not be the engine's own value.
int mt_get_xi(int pair, int code) {
    return Unchecked(pair, [&] {
        Binding binding;
        auto* get = MT_BOUND(kCore, jemt_get_xi).Get(binding);
        return get ? get(code) : 0;
    });
}
void* mt_get_xp(int pair, int code) {
    // Unchecked returns int, so the pair is tested by hand here. The pointer is the engine's and
    // is passed on without a copy; the fake core, for one, overwrites what it points to at the
    // next call.
    if (pair != 1) return nullptr;
    Binding binding;
    auto* get = MT_BOUND(kCore, jemt_get_xp).Get(binding);
    return get ? get(code) : nullptr;
}

// ---- Candidates and learning ----

int mt_get_twcand(int pair, int word, char*** out) {
    // Cleared before Forward, so that a call which never reaches the engine leaves null and not an
    // old pointer that the caller might follow. The other three candidate functions below do the
    // same.
    if (out) *out = nullptr;
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_get_twcand_v2, 0, word, out); });
}
// The general form of mt_get_twcand, which passes 0 where this one passes result;
// mt_get_other_twcand and its _mx form differ in the same way.
int mt_get_twcand_mx(int pair, int result, int word, char*** out) {
    if (out) *out = nullptr;
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_get_twcand_v2, result, word, out); });
}
int mt_get_other_twcand(int pair, int word, char*** out) {
    if (out) *out = nullptr;
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_get_other_twcand_v2, 0, word, out); });
}
int mt_get_other_twcand_mx(int pair, int result, int word, char*** out) {
    if (out) *out = nullptr;
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_get_other_twcand_v2, result, word, out); });
}
int mt_memorize_tw_preference(int pair, int mode, const char* sourceWord, const char* sourcePos,
                              const char* defaultTarget, const char* defaultTargetCode,
                              const char* targetWord, const char* targetPos, char** properties) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_yakugo_gakushu, mode, sourceWord, sourcePos, defaultTarget,
                       defaultTargetCode, targetWord, targetPos, properties);
    });
}
// The argument named ignored is still handed to the engine, as its first text.
int mt_memtw_get_tw_pos_cand(int pair, const char* ignored, const char* englishPos,
                             const char* englishWord, jemt_text_list* out) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_yg_dic_y_pos, ignored, englishPos, englishWord, out);
    });
}
int mt_memtw_get_tw_prop(int pair, const char* targetWord, const char* properties,
                         const char* targetPos, char*** out) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_memtw_y_prop, targetWord, properties, targetPos, out);
    });
}
// Shares jemt_kani_chikan with mt_inflect_engwd. The leading 0 or 1 chooses between the two uses;
// this one has no number to give and passes an empty string in its place.
int mt_get_tw_sbst_cand(int pair, const char* word, const char* pos, char*** out) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_kani_chikan, 0, word, pos, "", out); });
}
int mt_inflect_engwd(int pair, const char* word, const char* pos, const char* number, char*** out) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_kani_chikan, 1, word, pos, number, out); });
}

// ---- Engine dictionaries ----

int mt_dic_show_ex(int pair, const char* word, void** out) {
    return Forward(pair, kRefresh, [&](int p) { return MT_CORE(p, jemt_dic_show_ex, word, out); });
}
int mt_dic_add(int pair, const char* sourceWord, const char* sourcePos, const char* targetWord,
               const char* targetPos, char** properties) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_dic_add, sourceWord, sourcePos, targetWord, targetPos, properties);
    });
}
int mt_dic_del(int pair, const char* sourceWord, const char* sourcePos, const char* targetWord) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_dic_del, sourceWord, sourcePos, targetWord);
    });
}
// Differs from mt_dic_get_del_cand_mx only in the last engine argument, 0 here and 1 there. A
// change to the call most likely belongs in both.
int mt_dic_get_del_cand(int pair, const char* word, void** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_dic_del_kouho, word, out, 0); });
}
int mt_dic_get_del_cand_mx(int pair, const char* word, void** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_dic_del_kouho, word, out, 1); });
}
int mt_dic_change_priority(int pair, const char* sourceWord, const char* pos, int flag) {
    return Forward(pair, kPlain, [&](int p) {
        // Only 1 gives the asterisk. Any other flag, such as 0, 2 or -1, gives the single blank.
        return MT_CORE(p, jemt_prio_change, sourceWord, pos, flag == 1 ? "*" : " ");
    });
}
int mt_dic_change_mask(int pair, const char* sourceWord, const char* pos, const char* entryCode,
                       int operation) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_maskdic, sourceWord, pos, entryCode, operation);
    });
}
int mt_dic_get_root_cand(int pair, const char* word, jemt_text_list* out) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_dic_genkei, word, out); });
}
int mt_dic_get_sw_pos_cand(int pair, const char* word, jemt_text_list* out) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_dic_m_pos, word, out); });
}
int mt_dic_get_tw_pos_cand(int pair, const char* sourcePos, const char* englishWord,
                           jemt_text_list* out) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_dic_y_pos, sourcePos, englishWord, out); });
}
int mt_dic_get_sw_prop(int pair, const char* text, char*** out) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_dic_m_prop, text, out); });
}
int mt_dic_get_tw_prop(int pair, const char* targetWord, const char* properties,
                       const char* targetPos, char*** out) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_dic_y_prop, targetWord, properties, targetPos, out);
    });
}
int mt_dic_create_new_transdic(int pair, const char* name) {
    return Forward(pair, kPlain, [&](int p) {
        // The name is checked inside the body, under the pair number p that Forward hands over,
        // and before the engine function is called. The other functions that create something from
        // a name keep this order.
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CORE(p, jemt_new_dic, name);
    });
}
// Chooses between two ways of deleting. Without a name, or with the name of the default user
// dictionary, the entry goes to mt_dic_del; any other name goes to mt_dic2_del_dname, which takes
// one joined text instead of separate arguments.
int mt_dic_del_dname(int pair, const char* sourceWord, const char* targetWord, const char* pos,
                     const char* name) {
    if (name && *name) {
        std::string defaultName;
        if (!DefaultUserDictionary(pair, defaultName)) return 1;
        if (defaultName != name) {
            // Each part is preceded by a byte of value 1, and a null part becomes empty but keeps
            // its separator, so the text has three separators in every case. The parts "dog",
            // "inu" and "n" make 3 + 3 + 1 + 3 = 10 bytes.
            const std::string joined = std::string("\x01") + (sourceWord ? sourceWord : "") +
                                       "\x01" + (targetWord ? targetWord : "") + "\x01" +
                                       (pos ? pos : "");
            // The three separators count too, which leaves 508 bytes for the parts together. The
            // text is refused whole and not cut, since a shortened one could name a different
            // entry.
            if (joined.size() > kJoinedLimit) {
                int p = pair;
                if (!check_pair(p)) return 1;
                return set_pair_error(p, 403);
            }
            return mt_dic2_del_dname(pair, joined.c_str(), name);
        }
    }
    return mt_dic_del(pair, sourceWord, targetWord, pos);
}

// ---- Choices of the dictionary utility: every pair that passes ----

namespace {
// Unlike Forward this takes no steps and does not single out pair 1. The component receives the
// pair as its first argument, so one library answers for every pair that check_pair lets through.
template <class Call>
int Dic2Util(int pair, Call&& call) noexcept {
    if (!check_pair(pair)) return 1;
    return call(pair);
}
}  // namespace

int mt_dic2_get_sw_pos_cand(int pair, void* a1, void* a2, void* a3) {
    return Dic2Util(pair, [&](int p) {
        return MT_CALL(p, kDic2Util, cmndll_dic2_util_m_pos, cmndll_dic2_util_get_last_error, p, a1,
                       a2, a3);
    });
}
// The y_pos and y_prop calls take one pointer more than their m_pos and m_prop counterparts, so
// the wrappers cannot be swapped for one another.
int mt_dic2_get_tw_pos_cand(int pair, void* a1, void* a2, void* a3, void* a4) {
    return Dic2Util(pair, [&](int p) {
        return MT_CALL(p, kDic2Util, cmndll_dic2_util_y_pos, cmndll_dic2_util_get_last_error, p, a1,
                       a2, a3, a4);
    });
}
int mt_dic2_get_sw_prop(int pair, void* a1, void* a2, void* a3, void* a4) {
    return Dic2Util(pair, [&](int p) {
        return MT_CALL(p, kDic2Util, cmndll_dic2_util_m_prop, cmndll_dic2_util_get_last_error, p,
                       a1, a2, a3, a4);
    });
}
int mt_dic2_get_tw_prop(int pair, void* a1, void* a2, void* a3, void* a4, void* a5) {
    return Dic2Util(pair, [&](int p) {
        return MT_CALL(p, kDic2Util, cmndll_dic2_util_y_prop, cmndll_dic2_util_get_last_error, p,
                       a1, a2, a3, a4, a5);
    });
}

// ---- User dictionaries by name, batch registration and listings ----

int mt_udic_batch_file_init(int pair, int mode, const char* input, const char* result,
                            const char* errors, const char* name) {
    return Forward(pair, kDicExProbe, [&](int p) {
        // Any mode but 1 becomes 0, so 2 is passed on as 0. The literal 1 after it fills the pair
        // parameter in the component's declaration.
        return MT_CALL(p, kDicEx, jemtdicex_udic_batch_file_init, jemtdicex_get_last_error,
                       settings_block(), mode == 1 ? 1 : 0, 1, input, result, errors, name);
    });
}
int mt_udic_batch_file_process_data(int pair, int step, int* count) {
    // For other pairs the count is set here, before and apart from ImportStep, which writes it
    // only when a step has run without error. For pair 1 a failing step therefore leaves the
    // caller's value in place.
    if (pair != 1 && count) *count = 0;
    // MT_BOUND holds a static object at this place in the code, so the library function is looked
    // up at the first step and its address reused for the rest of the import.
    return ImportStep(pair, MT_BOUND(kDicEx, jemtdicex_udic_batch_file_process_data),
                      MT_BOUND(kDicEx, jemtdicex_get_last_error), step, count);
}
int mt_udic_batch_file_close(int pair) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kDicEx, jemtdicex_udic_batch_file_close, jemtdicex_get_last_error);
    });
}

int mt_dic2_show(int pair, const char* headword, char** out) {
    std::string name;
    // Returns 1 before Forward is entered, so neither the probe nor the name check takes place
    // when there is no default dictionary.
    if (!DefaultUserDictionary(pair, name)) return 1;
    return mt_dic2_show_dname(pair, headword, out, name.c_str());
}
int mt_dic2_show_dname(int pair, const char* headword, char** out, const char* name) {
    if (name == nullptr || *name == '\0') return mt_dic2_show(pair, headword, out);
    return Forward(pair, kListDicProbe, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        std::string workFile;
        // The listing travels through a file: the component writes it, load_work_file reads it
        // into out, and it is deleted below. Without a file name nothing has been created yet, so
        // returning at once leaves nothing to clean up.
        if (work_file_name(p, nullptr, workFile)) return 1;
        int result = MT_CALL(p, kListDic, jemtlistdic_transdic_dump, jemtlistdic_get_last_error,
                             settings_block(), name, headword, workFile.c_str());
        // Loading is tried only after a successful listing, and its own result then becomes the
        // result of the whole call.
        if (result == 0) result = load_work_file(p, 0, workFile, out);
        // Runs after success and failure alike, because a lister may have written part of the file
        // before it failed, as the fake one does when "listing" is scripted to fail.
        std::remove(workFile.c_str());
        return result;
    });
}
int mt_dic2_add(int pair, const char* text) {
    std::string name;
    if (!DefaultUserDictionary(pair, name)) return 1;
    return mt_dic2_add_dname(pair, text, name.c_str());
}
int mt_dic2_add_dname(int pair, const char* text, const char* name) {
    if (name == nullptr || *name == '\0') return mt_dic2_add(pair, text);
    // The probe numbers are those of kDicExProbe but the third value is true, so that constant
    // cannot stand in here; mt_dic2_del_dname uses the same set.
    return Forward(pair, {12, 13, true}, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CALL(p, kDicEx, jemtdicex_register_and_out, jemtdicex_get_last_error,
                       settings_block(), name, text);
    });
}
int mt_dic2_del(int pair, const char* text) {
    std::string name;
    if (!DefaultUserDictionary(pair, name)) return 1;
    return mt_dic2_del_dname(pair, text, name.c_str());
}
int mt_dic2_del_dname(int pair, const char* text, const char* name) {
    if (name == nullptr || *name == '\0') return mt_dic2_del(pair, text);
    // This is also the end of the road for mt_dic_del_dname, whose joined text arrives as text.
    // The component receives it unchanged, so its form must be settled before this point.
    return Forward(pair, {12, 13, true}, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CALL(p, kDicEx, jemtdicex_delete_2, jemtdicex_get_last_error, settings_block(),
                       name, text);
    });
}
int mt_dump_transdic_ex(int pair, const char* name, const char* key, const char* output,
                        int* count) {
    return Forward(pair, kListDicProbe, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        std::string workFile;
        if (work_file_name(p, nullptr, workFile)) return 1;
        // The lister does not use the work file; it is made as the others are.
        const int result =
            MT_CALL(p, kListDic, jemtlistdic_dump_transdic_ex, jemtlistdic_get_last_error,
                    settings_block(), name, key, workFile.c_str(), output, count);
        // Removing a file that does not exist merely fails, and the result of std::remove is not
        // looked at, so this does no harm when no work file was written.
        std::remove(workFile.c_str());
        return result;
    });
}
int mt_dump_userdic(int pair, int kind, const char* name, const char* output) {
    try {
        // This function does by hand what others leave to Forward, because its branches need
        // different probes, and the first of them has a core call to make before its probe.
        if (!check_pair(pair)) return 1;
        // Kinds 1 and 2 go to the kListTemDic library, which is told the pair and the kind. Every
        // other kind falls through to the full listing of the kListDic library, which is told
        // neither.
        if (kind == 1 || kind == 2) {
            std::string defaultName;
            if (!DefaultUserDictionary(pair, defaultName)) return 1;
            if (NameRefused(pair, name)) return kErrorBadName;
            // Only a dump of the default user dictionary needs this core call first. A nonzero
            // result ends the function, so the lister does not run after a failed reopening.
            if (pair == 1 && defaultName == (name ? name : "")) {
                if (int code = MT_CORE(pair, jemt_reopen_tem_prio_dic)) return code;
            }
            if (probe_component(pair, 5, 5)) return 1;
            return MT_CALL(pair, kListTemDic, mtlisttemdic_dump, mtlisttemdic_get_last_error,
                           settings_block(), pair, kind, name, output);
        }
        // The probe comes before the test of the pair, so another pair can still fail here. Once
        // past the probe it gets 0 with nothing written to output, and its name is not looked at.
        if (probe_component(pair, 3, 4)) return 1;
        if (pair != 1) return 0;
        if (NameRefused(pair, name)) return kErrorBadName;
        return MT_CALL(pair, kListDic, jemtlistdic_transdic_dump_all, jemtlistdic_get_last_error,
                       settings_block(), name, output);
    } catch (...) {
        // Any exception is recorded under this one code, whatever its type, and does not cross the
        // exported function.
        return set_pair_error(pair, kErrorOutOfMemory);
    }
}

// ---- Translation memory ----

int mt_tm_create_new_dic(int pair, const char* name) {
    return Forward(pair, kPlain, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CORE(p, jemt_tm_new_dic, name, 0);
    });
}
// A separate engine function makes this format. It takes no number after the name, and the call
// runs with kRefresh where mt_tm_create_new_dic uses kPlain.
int mt_tm_create_new_dic_type1(int pair, const char* name) {
    return Forward(pair, kRefresh, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CORE(p, jemt_tm_new_dic_type1, name);
    });
}
// Starts an import that mt_tm_file_process_data carries on step by step and mt_tm_file_close ends.
// The name is given here alone; the later calls identify no memory, so they depend on this one
// having gone first.
int mt_tm_file_init(int pair, int mode, const char* input, const char* name, void* options) {
    return Forward(pair, kPlain, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CORE(p, jemt_tm_file_init, mode, input, name, options);
    });
}
int mt_tm_file_process_data(int pair, int step, int* count) {
    // As in the batch registration, the count is preset for other pairs only; pair 1 gets it from
    // a step that succeeded.
    if (pair != 1 && count) *count = 0;
    return ImportStep(pair, MT_BOUND(kCore, jemt_tm_file_process_data),
                      MT_BOUND(kCore, jemt_get_last_error), step, count);
}
int mt_tm_file_close(int pair) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_tm_file_close); });
}
int mt_tm_dump(int pair, const char* name, const char* output, int csv, int* count) {
    return Forward(pair, kPlain, [&](int p) {
        // codeMode is read from the settings block at each call, so a changed setting affects the
        // next dump. The final 0 is 1 in the dump that mt_tm_add_to_tm2 makes.
        return MT_CORE(p, jemt_tm_dump_main, name, output, csv,
                       static_cast<int>(settings_block()->codeMode), count, 0);
    });
}
int mt_tm_add(int pair, const char* source, const char* target) {
    return Forward(pair, kRefresh, [&](int p) { return MT_CORE(p, jemt_tm_add, source, target); });
}
int mt_tm_del(int pair, const char* source, const char* target) {
    return Forward(pair, kRefresh, [&](int p) { return MT_CORE(p, jemt_tm_del, source, target); });
}
int mt_tm_replace(int pair, const char* source, const char* target, const char* newTarget) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_replace, source, target, newTarget); });
}
int mt_tm_search(int pair, const char* sentence, void** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_search, sentence, out); });
}
int mt_tm_search_usr(int pair, const char* sentence, void** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_search_usr, sentence, out); });
}
int mt_tm_search_ex(int pair, const char* sentence, const std::int32_t* options,
                    std::int32_t* count, jemt_tm_search_record** out) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_tm_search_ex, sentence, options, count, out);
    });
}
int mt_tm_find_str(int pair, int inTarget, int resume, const char* text, char** source,
                   char** target) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_tm_find_str, inTarget, resume, text, source, target);
    });
}
int mt_tm_find_str_ex(int pair, int resume, int threshold, const char* text,
                      jemt_tm_search_record* record) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_tm_find_str_ex, resume, threshold, text, record);
    });
}
// Goes past Forward, so stopping takes no steps and records no error of its own. The 0 returned
// for a missing function looks the same as a 0 from the engine.
int mt_stop_tm_find_str_ex(int pair) {
    return Unchecked(pair, [] {
        Binding binding;
        auto* stop = MT_BOUND(kCore, jemt_stop_tm_find_str_ex).Get(binding);
        return stop ? stop() : 0;
    });
}
int mt_tm_get_dic_info_simple(int pair, int* out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_get_dic_info_simple, out); });
}
int mt_tm_get_dic_info_full(int pair, void** list, int* count) {
    // The engine takes count before list, the reverse of this function's own parameters. Keep the
    // crossing when editing either side.
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_get_dic_info_full, count, list); });
}
int mt_tm_make_tgt(int pair, const char* source, char** out, const char* similarSource,
                   const char* similarTarget) {
    return Forward(pair, kRefresh, [&](int p) {
        return MT_CORE(p, jemt_tm_make_tgt, source, out, similarSource, similarTarget);
    });
}
int mt_tm_calc_sim(int pair, const char* first, const char* second, int* similarity) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_tm_calc_sim, first, second, similarity); });
}
// Fills a MemoryLibrary with the engine calls and setting names for this pair and leaves the work
// to ConvertToSecondFormat, which reaches the engine through these members.
int mt_tm_add_to_tm2(int pair, const char* source, const char* target) {
    return Forward(pair, kPlain, [&](int p) {
        Binding binding;
        // The conversion takes the setting reader as a plain function pointer, so it is bound here
        // and a missing one is recorded before anything is started.
        auto* sysgetenv = MT_BOUND(kCore, jemt_sysgetenv).Get(binding);
        if (sysgetenv == nullptr) return record_missing(p);
        MemoryLibrary library;
        library.pair = p;
        library.setting = sysgetenv;
        library.workFolderSetting = "JETMPDIR";
        library.userFolderSettings[0] = "JEPATH_USER";
        library.userFolderSettings[1] = "JEPATH";
        library.prefix = "wkje_";
        // The lambdas capture the local p by reference, so library must not be used after this
        // body returns. This dump passes 0 for csv and drops the engine's count, which has no use
        // here.
        library.dump = [&](const std::string& from, const std::string& dump) {
            int count = 0;
            return MT_CORE(p, jemt_tm_dump_main, from.c_str(), dump.c_str(), 0,
                           static_cast<int>(settings_block()->codeMode), &count, 1);
        };
        library.newSecondFormat = [&](const std::string& name) {
            return MT_CORE(p, jemt_tm_new_dic, name.c_str(), 0);
        };
        // These are the exported functions themselves, so each import step of the conversion
        // passes through Forward again, with the name check in mt_tm_file_init included.
        library.fileInit = mt_tm_file_init;
        library.processData = mt_tm_file_process_data;
        library.fileClose = mt_tm_file_close;
        library.lastError = mt_get_last_error;
        // Gives the conversion a way to record codes of its own under the same pair as the
        // engine's errors.
        library.record = [&](int code) { return set_pair_error(p, code); };
        return ConvertToSecondFormat(library, source, target);
    });
}
int mt_tm_conv_to_tm2(int pair, const char* source) {
    // Passes a null target on, leaving ConvertToSecondFormat to deal with a conversion that names
    // no second memory.
    return mt_tm_add_to_tm2(pair, source, nullptr);
}

// ---- Settings and customs ----

int mt_set_new_env(int pair, char** settings) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_set_new_env, settings); });
}
int mt_get_env_value(int pair, const char* name, char** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_get_env_value, name, out); });
}
int mt_get_possible_env_value(int pair, const char* name, jemt_class_list* out) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_get_possible_env_value, name, out); });
}
int mt_get_current_env(int pair, char*** out) {
    // One engine function serves both lists: 0 asks for the current settings and 1, in
    // mt_get_default_env, for the defaults.
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_get_current_or_dflt_env, 0, out); });
}
int mt_get_default_env(int pair, char*** out) {
    return Forward(pair, kRefresh,
                   [&](int p) { return MT_CORE(p, jemt_get_current_or_dflt_env, 1, out); });
}
int mt_change_custom_name(int pair, const char* name) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_change_custom_name, name); });
}
int mt_create_new_custom(int pair, const char* name) {
    return Forward(pair, kPlain, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CORE(p, jemt_new_custom, name);
    });
}
int mt_get_custom_names(int pair, char*** out) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_get_custom_names, out); });
}
int mt_chk_param_modified(int pair) {
    // A result of 0 can also mean that the pair is not 1 or that the engine function could not be
    // bound.
    return Unchecked(pair, [] {
        Binding binding;
        auto* check = MT_BOUND(kCore, jemt_chk_param_modified).Get(binding);
        return check ? check() : 0;
    });
}

// ---- Pattern and co-occurrence dictionaries ----

int mt_ptn_begin(int pair, const char* name) {
    // Of the mt_ptn_ functions this is the one that hands over the settings block and the
    // dictionary name. The others pass neither, so they rely on what an earlier begin has set up,
    // and mt_ptn_close comes last. The probe is likewise made here and not repeated by them.
    return Forward(pair, {8, 9, false}, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CALL(p, kPatternUtil, jemtptn_begin, jemtptn_get_last_error, settings_block(),
                       name);
    });
}
int mt_ptn_close(int pair) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kPatternUtil, jemtptn_close, jemtptn_get_last_error);
    });
}
int mt_ptn_add(int pair, void* a1, void* a2) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kPatternUtil, jemtptn_add, jemtptn_get_last_error, a1, a2);
    });
}
int mt_ptn_del(int pair, void* a1, void* a2) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kPatternUtil, jemtptn_del, jemtptn_get_last_error, a1, a2);
    });
}
int mt_ptn_search(int pair, void* a1, void* a2, void* a3) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kPatternUtil, jemtptn_search, jemtptn_get_last_error, a1, a2, a3);
    });
}
int mt_ptn_dump(int pair, void* a1, void* a2) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kPatternUtil, jemtptn_dump, jemtptn_get_last_error, a1, a2);
    });
}
int mt_kyk_begin(int pair, const char* name) {
    // The same arrangement as for the pattern dictionaries, with the kKyokiUtil library and probe
    // numbers 6 and 7 in place of 8 and 9.
    return Forward(pair, {6, 7, false}, [&](int p) {
        if (NameRefused(p, name)) return kErrorBadName;
        return MT_CALL(p, kKyokiUtil, jemtkyk_begin, jemtkyk_get_last_error, settings_block(),
                       name);
    });
}
int mt_kyk_close(int pair) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kKyokiUtil, jemtkyk_close, jemtkyk_get_last_error);
    });
}
int mt_kyk_register(int pair, void* a1, void* a2) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kKyokiUtil, jemtkyk_register, jemtkyk_get_last_error, a1, a2);
    });
}
// Takes four pointers where mt_ptn_del takes two, so the two families do not match call for call.
int mt_kyk_delete(int pair, void* a1, void* a2, void* a3, void* a4) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kKyokiUtil, jemtkyk_delete, jemtkyk_get_last_error, a1, a2, a3, a4);
    });
}
int mt_kyk_search(int pair, void* a1, void* a2, void* a3) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kKyokiUtil, jemtkyk_search, jemtkyk_get_last_error, a1, a2, a3);
    });
}
int mt_kyk_dump(int pair, void* a1, void* a2) {
    return Forward(pair, kPlain, [&](int p) {
        return MT_CALL(p, kKyokiUtil, jemtkyk_dump, jemtkyk_get_last_error, a1, a2);
    });
}

// ---- Text layout conversion ----

int mt_src_conv_init(int pair, const char* const* files) {
    return Forward(pair, kPlain, [&](int p) {
        // A null files gives the engine two null names. Otherwise both entries are read, so the
        // array must have at least two elements.
        return MT_CORE(p, jemt_bunconv_file_init, files ? files[0] : nullptr,
                       files ? files[1] : nullptr);
    });
}
int mt_src_conv_one_line(int pair, int* state) {
    return Forward(pair, kPlain,
                   [&](int p) { return MT_CORE(p, jemt_bunconv_file_one_line, state); });
}
int mt_src_conv_close(int pair) {
    return Forward(pair, kPlain, [&](int p) { return MT_CORE(p, jemt_bunconv_file_close); });
}
int mt_src_conv_mem_to_mem(int pair, const char* text, char** out, int* length) {
    // Needs no mt_src_conv_init before it: the text is given directly and the result comes back
    // through out and length, with no buffer size to pass.
    return Forward(pair, kPlain, [&](int p) {
        return MT_CORE(p, jemt_bunconv_mem_to_mem_wo_bufsize, text, out, length);
    });
}

// ---- Not available ----

namespace {
// Checks the pair first, so one that is refused returns 1 and the not-implemented code is recorded
// only under a pair that passed.
int Glossary(int pair) {
    if (!check_pair(pair)) return 1;
    return set_pair_error(pair, kErrorNotImplemented);
}
int Html(int pair) {
    // Goes through Forward with kRefresh, unlike Glossary, so the steps before the body come first
    // and the body then records the code without calling any engine function.
    return Forward(pair, kRefresh, [](int p) { return set_pair_error(p, kErrorNotImplemented); });
}
}  // namespace

int mt_glsry_init(int pair) { return Glossary(pair); }
int mt_glsry_close(int pair) { return Glossary(pair); }
int mt_glsry_output(int pair) { return Glossary(pair); }
int mt_glsry_analyze(int pair) { return Glossary(pair); }
int mt_translate_html(int pair) { return Html(pair); }
int mt_html_trans_start(int pair) { return Html(pair); }
int mt_html_trans_end(int pair) { return Html(pair); }
int mt_html_set_src(int pair) { return Html(pair); }
int mt_html_exc_trans(int pair) { return Html(pair); }

// ---- Engine utilities (unchecked) ----

int mt_dll_fgmatch(const char* text, const char* pattern) {
    // Computed in this library without binding a component, which is why there is no pair
    // argument. Null is matched as an empty string on either side.
    return je::wildcard_match(text ? text : "", pattern ? pattern : "");
}
const char* mt_dll_fsysgetenv(int pair, const char* name) {
    // Null can mean another pair, a function that was not bound or the engine's own answer. A
    // non-null pointer is the engine's storage, so copy the text if it must outlast further calls.
    if (pair != 1) return nullptr;
    Binding binding;
    auto* get = MT_BOUND(kCore, jemt_sysgetenv).Get(binding);
    return get ? get(name) : nullptr;
}
int mt_dll_fpicktw(int pair, const char* record, char* out, int number) {
    return Unchecked(pair, [&] {
        Binding binding;
        auto* pick = MT_BOUND(kCore, jemt_picktw).Get(binding);
        // When 0 comes from a missing function, out has not been written, so the caller should not
        // read it on the strength of the call alone. No size is passed either: out must have room
        // for whatever the engine writes.
        return pick ? pick(record, out, number) : 0;
    });
}
int mt_dll_fymextend(int pair, const char* coded, char* out, int size) {
    return Unchecked(pair, [&] {
        Binding binding;
        auto* extend = MT_BOUND(kCore, jemt_ymextend).Get(binding);
        // Here the engine is told the size of out, unlike in mt_dll_fpicktw and mt_dll_fswtotw.
        return extend ? extend(coded, out, size) : 0;
    });
}
int mt_dll_frlsize(int pair, const char* record) {
    return Unchecked(pair, [&] {
        Binding binding;
        auto* size = MT_BOUND(kCore, jemt_rlsize).Get(binding);
        return size ? size(record) : 0;
    });
}
int mt_dll_fswtotw(int pair, const char* sourceWord, char* out) {
    return Unchecked(pair, [&] {
        Binding binding;
        auto* convert = MT_BOUND(kCore, jemt_swtotw).Get(binding);
        // As with mt_dll_fpicktw, the room in out is the caller's responsibility, and out stays
        // untouched when the function is not bound.
        return convert ? convert(sourceWord, out) : 0;
    });
}
