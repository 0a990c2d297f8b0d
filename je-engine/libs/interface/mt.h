// The language-pair-neutral engine interface that the engine server binds by
// name from libKDRMT2_02a.so: plain C functions whose first argument is the
// language pair (0 English to Japanese, 1 Japanese to English). Every
// function answers 0 on success; after a failure mt_get_last_error(pair)
// gives the reason. Texts and lists handed out stay valid until the next
// call that refills them.
#pragma once

#include "je-engine/api/jemt.h"

// C linkage keeps the plain name that a lookup by name needs, and default visibility exports it
// even when the library is built with hidden symbols. C linkage also rules out overloads, so each
// variant needs a name of its own (_mx, _ex, _dname), and a changed argument list is not noticed
// by callers that bind by name.
#define MT_EXPORT extern "C" __attribute__((visibility("default")))

// The engine settings block the caller fills for mtdll_initialize; the layer
// keeps a copy with its own copies of the texts.
using mt_settings_block = jemt_param_block;

// Library, pairs and errors.
MT_EXPORT int mtdll_initialize(const mt_settings_block* block);
MT_EXPORT int mtdll_terminate();
// The library has to be started first: until then check_pair refuses a pair with code 103. Each
// pair has a started flag of its own, apart from that of the library.
MT_EXPORT int mt_initialize(int pair, const char* custom);
MT_EXPORT int mt_terminate(int pair);
// Ask right after the failing call, because the next call that passes check_pair for the same
// record resets it to 0.
MT_EXPORT int mt_get_last_error(int pair);
// Takes an error code, not a pair, and returns a text, so the rule of 0 for success does not
// apply.
MT_EXPORT const char* mt_get_err_msg(int code);
MT_EXPORT int mt_get_dll_id(unsigned component);
MT_EXPORT int mt_character_code();
MT_EXPORT int mt_clear_excl_files(int pair);

// Translation.
MT_EXPORT int mt_set_src(int pair, const char* text);
// No capacity is passed for records; mt_exc_trans_mx is the form that takes a limit and reports a
// count.
MT_EXPORT int mt_exc_trans(int pair, int mode, trans_result_record* records);
MT_EXPORT int mt_exc_trans_mx(int pair, int mode, trans_result_record* records, int max,
                              int* count);
MT_EXPORT int mt_exc_trans_and_chktm(int pair, int mode, const int* options,
                                     trans_result_record* record);
MT_EXPORT int mt_get_src_sent(int pair, trans_result_record* record);
MT_EXPORT int mt_search_undef_wd(int pair, const char* text, jemt_unknown_words* out);
MT_EXPORT int mt_get_xi(int pair, int code);
// Returns a pointer instead of a status, so null is not a sign of success as 0 is elsewhere.
MT_EXPORT void* mt_get_xp(int pair, int code);

// Candidates and learning.
MT_EXPORT int mt_get_twcand(int pair, int word, char*** out);
// Result comes before word, and both are plain ints, so the compiler does not notice when they are
// swapped.
MT_EXPORT int mt_get_twcand_mx(int pair, int result, int word, char*** out);
MT_EXPORT int mt_get_other_twcand(int pair, int word, char*** out);
MT_EXPORT int mt_get_other_twcand_mx(int pair, int result, int word, char*** out);
// Six of the texts share one type and are told apart by position alone: source word and part of
// speech, default target and its code, then target word and part of speech.
MT_EXPORT int mt_memorize_tw_preference(int pair, int mode, const char* sourceWord,
                                        const char* sourcePos, const char* defaultTarget,
                                        const char* defaultTargetCode, const char* targetWord,
                                        const char* targetPos, char** properties);
// The part of speech stands before the word here, the reverse of mt_inflect_engwd and mt_dic_add.
MT_EXPORT int mt_memtw_get_tw_pos_cand(int pair, const char* ignored, const char* englishPos,
                                       const char* englishWord, jemt_text_list* out);
MT_EXPORT int mt_memtw_get_tw_prop(int pair, const char* targetWord, const char* properties,
                                   const char* targetPos, char*** out);
MT_EXPORT int mt_get_tw_sbst_cand(int pair, const char* word, const char* pos, char*** out);
MT_EXPORT int mt_inflect_engwd(int pair, const char* word, const char* pos, const char* number,
                               char*** out);

// Engine dictionaries.
MT_EXPORT int mt_dic_show_ex(int pair, const char* word, void** out);
MT_EXPORT int mt_dic_add(int pair, const char* sourceWord, const char* sourcePos,
                         const char* targetWord, const char* targetPos, char** properties);
// The part of speech stands between the two words; mt_dic_del_dname has it after both. The texts
// have the same type, so moving a call from one to the other needs the arguments reordered by
// hand.
MT_EXPORT int mt_dic_del(int pair, const char* sourceWord, const char* sourcePos,
                         const char* targetWord);
MT_EXPORT int mt_dic_get_del_cand(int pair, const char* word, void** out);
MT_EXPORT int mt_dic_get_del_cand_mx(int pair, const char* word, void** out);
MT_EXPORT int mt_dic_change_priority(int pair, const char* sourceWord, const char* pos, int flag);
MT_EXPORT int mt_dic_change_mask(int pair, const char* sourceWord, const char* pos,
                                 const char* entryCode, int operation);
MT_EXPORT int mt_dic_get_root_cand(int pair, const char* word, jemt_text_list* out);
MT_EXPORT int mt_dic_get_sw_pos_cand(int pair, const char* word, jemt_text_list* out);
// Part of speech first, then the word, unlike mt_dic_get_sw_pos_cand, which takes the word alone.
MT_EXPORT int mt_dic_get_tw_pos_cand(int pair, const char* sourcePos, const char* englishWord,
                                     jemt_text_list* out);
MT_EXPORT int mt_dic_get_sw_prop(int pair, const char* text, char*** out);
MT_EXPORT int mt_dic_get_tw_prop(int pair, const char* targetWord, const char* properties,
                                 const char* targetPos, char*** out);
MT_EXPORT int mt_dic_create_new_transdic(int pair, const char* name);
MT_EXPORT int mt_dic_del_dname(int pair, const char* sourceWord, const char* targetWord,
                               const char* pos, const char* name);

// Part-of-speech and property choices of the dictionary utility library.
MT_EXPORT int mt_dic2_get_sw_pos_cand(int pair, void* a1, void* a2, void* a3);
MT_EXPORT int mt_dic2_get_tw_pos_cand(int pair, void* a1, void* a2, void* a3, void* a4);
MT_EXPORT int mt_dic2_get_sw_prop(int pair, void* a1, void* a2, void* a3, void* a4);
MT_EXPORT int mt_dic2_get_tw_prop(int pair, void* a1, void* a2, void* a3, void* a4, void* a5);

// User dictionaries by name, batch registration and listings.
MT_EXPORT int mt_udic_batch_file_init(int pair, int mode, const char* input, const char* result,
                                      const char* errors, const char* name);
MT_EXPORT int mt_udic_batch_file_process_data(int pair, int step, int* count);
MT_EXPORT int mt_udic_batch_file_close(int pair);
MT_EXPORT int mt_dic2_show(int pair, const char* headword, char** out);
// The name follows out here, so it is not simply an extra input after headword.
MT_EXPORT int mt_dic2_show_dname(int pair, const char* headword, char** out, const char* name);
MT_EXPORT int mt_dic2_add(int pair, const char* text);
MT_EXPORT int mt_dic2_add_dname(int pair, const char* text, const char* name);
MT_EXPORT int mt_dic2_del(int pair, const char* text);
MT_EXPORT int mt_dic2_del_dname(int pair, const char* text, const char* name);
MT_EXPORT int mt_dump_transdic_ex(int pair, const char* name, const char* key, const char* output,
                                  int* count);
MT_EXPORT int mt_dump_userdic(int pair, int kind, const char* name, const char* output);

// Translation memory.
MT_EXPORT int mt_tm_create_new_dic(int pair, const char* name);
MT_EXPORT int mt_tm_create_new_dic_type1(int pair, const char* name);
// Has the shape of MemoryLibrary::fileInit. The import in tm_conversion.cpp shows the order of
// such a run: init with mode 0 and null options, steps until count turns negative, then close.
MT_EXPORT int mt_tm_file_init(int pair, int mode, const char* input, const char* name,
                              void* options);
// In that import a step of 100 is passed each time; a result of 0 with count at 0 or above means
// call again, and a negative count means the end.
MT_EXPORT int mt_tm_file_process_data(int pair, int step, int* count);
// Closing can clear the pair's error, so read the error of a failed step before this call.
MT_EXPORT int mt_tm_file_close(int pair);
MT_EXPORT int mt_tm_dump(int pair, const char* name, const char* output, int csv, int* count);
MT_EXPORT int mt_tm_add(int pair, const char* source, const char* target);
MT_EXPORT int mt_tm_del(int pair, const char* source, const char* target);
MT_EXPORT int mt_tm_replace(int pair, const char* source, const char* target,
                            const char* newTarget);
MT_EXPORT int mt_tm_search(int pair, const char* sentence, void** out);
MT_EXPORT int mt_tm_search_usr(int pair, const char* sentence, void** out);
MT_EXPORT int mt_tm_search_ex(int pair, const char* sentence, const std::int32_t* options,
                              std::int32_t* count, jemt_tm_search_record** out);
// The first int after the pair is inTarget, but in mt_tm_find_str_ex it is resume, with threshold
// next. A call moved between the two still compiles with its ints in the wrong places.
MT_EXPORT int mt_tm_find_str(int pair, int inTarget, int resume, const char* text, char** source,
                             char** target);
MT_EXPORT int mt_tm_find_str_ex(int pair, int resume, int threshold, const char* text,
                                jemt_tm_search_record* record);
MT_EXPORT int mt_stop_tm_find_str_ex(int pair);
MT_EXPORT int mt_tm_get_dic_info_simple(int pair, int* out);
MT_EXPORT int mt_tm_get_dic_info_full(int pair, void** list, int* count);
// The result pointer sits in the middle: the sentence to translate comes before out, the similar
// pair after it.
MT_EXPORT int mt_tm_make_tgt(int pair, const char* source, char** out, const char* similarSource,
                             const char* similarTarget);
MT_EXPORT int mt_tm_calc_sim(int pair, const char* first, const char* second, int* similarity);
MT_EXPORT int mt_tm_add_to_tm2(int pair, const char* source, const char* target);
MT_EXPORT int mt_tm_conv_to_tm2(int pair, const char* source);

// Settings and customs.
MT_EXPORT int mt_set_new_env(int pair, char** settings);
MT_EXPORT int mt_get_env_value(int pair, const char* name, char** out);
MT_EXPORT int mt_get_possible_env_value(int pair, const char* name, jemt_class_list* out);
MT_EXPORT int mt_get_current_env(int pair, char*** out);
MT_EXPORT int mt_get_default_env(int pair, char*** out);
MT_EXPORT int mt_change_custom_name(int pair, const char* name);
MT_EXPORT int mt_create_new_custom(int pair, const char* name);
MT_EXPORT int mt_get_custom_names(int pair, char*** out);
MT_EXPORT int mt_chk_param_modified(int pair);

// Pattern and co-occurrence dictionaries.
MT_EXPORT int mt_ptn_begin(int pair, const char* name);
MT_EXPORT int mt_ptn_close(int pair);
// Untyped like the mt_dic2_get_ group: the compiler checks only the number of arguments.
MT_EXPORT int mt_ptn_add(int pair, void* a1, void* a2);
MT_EXPORT int mt_ptn_del(int pair, void* a1, void* a2);
MT_EXPORT int mt_ptn_search(int pair, void* a1, void* a2, void* a3);
MT_EXPORT int mt_ptn_dump(int pair, void* a1, void* a2);
MT_EXPORT int mt_kyk_begin(int pair, const char* name);
MT_EXPORT int mt_kyk_close(int pair);
MT_EXPORT int mt_kyk_register(int pair, void* a1, void* a2);
MT_EXPORT int mt_kyk_delete(int pair, void* a1, void* a2, void* a3, void* a4);
MT_EXPORT int mt_kyk_search(int pair, void* a1, void* a2, void* a3);
MT_EXPORT int mt_kyk_dump(int pair, void* a1, void* a2);

// Text layout conversion.
MT_EXPORT int mt_src_conv_init(int pair, const char* const* files);
MT_EXPORT int mt_src_conv_one_line(int pair, int* state);
MT_EXPORT int mt_src_conv_close(int pair);
MT_EXPORT int mt_src_conv_mem_to_mem(int pair, const char* text, char** out, int* length);

// Not available here.
MT_EXPORT int mt_glsry_init(int pair);
MT_EXPORT int mt_glsry_close(int pair);
MT_EXPORT int mt_glsry_output(int pair);
MT_EXPORT int mt_glsry_analyze(int pair);
MT_EXPORT int mt_translate_html(int pair);
MT_EXPORT int mt_html_trans_start(int pair);
MT_EXPORT int mt_html_trans_end(int pair);
MT_EXPORT int mt_html_set_src(int pair);
MT_EXPORT int mt_html_exc_trans(int pair);

// Engine utilities.
MT_EXPORT int mt_dll_fgmatch(const char* text, const char* pattern);
MT_EXPORT const char* mt_dll_fsysgetenv(int pair, const char* name);
// No size is passed for out, so the caller has to provide enough room; mt_dll_fymextend does take
// one.
MT_EXPORT int mt_dll_fpicktw(int pair, const char* record, char* out, int number);
MT_EXPORT int mt_dll_fymextend(int pair, const char* coded, char* out, int size);
MT_EXPORT int mt_dll_frlsize(int pair, const char* record);
MT_EXPORT int mt_dll_fswtotw(int pair, const char* sourceWord, char* out);
