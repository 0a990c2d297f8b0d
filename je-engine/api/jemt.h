// The exported interface of the Japanese-to-English engine core: 77 plain C
// functions that the engine interface layer binds by name. Texts cross in the
// caller's code (EUC-JP with LF, or Shift-JIS with CR LF, chosen by
// jemt_initialize); text and list results point into engine buffers that stay
// valid until the next call that reuses them. Every export returns 0 on
// success; after a failure the caller reads jemt_get_last_error.
#pragma once

#include <cstdint>

#include "je-engine/output/result_records.h"

#define JEMT_EXPORT extern "C" __attribute__((visibility("default")))

// The parameter block of jemt_initialize; the caller owns it.
struct jemt_param_block {
    std::int32_t callerValue;  // not read by the engine
    const char* settingsKey;   // registry key of the settings; "\JE" is appended
    const char* defaultsFile;  // base name of the ".defctl" defaults file, or null
    std::int16_t codeMode;     // 0 EUC-JP with LF, 1 Shift-JIS with CR LF
    std::int16_t markerStyle;  // 1 = embedded markers shown as visible symbols
    std::int16_t lockMode;     // 1 = lock tag files, otherwise named kernel objects
};

// The dictionaries the words came from; an empty tag name ends the table.
struct DictionaryTagEntry {
    const char* tagName;
    const char* fileName;
};

// One result of a translation call. The status of the first record is the
// progress in percent (0 to 99), 100 at the end of the text. Texts and
// arrays stay valid until the next translation call.
struct trans_result_record {
    std::int32_t status;
    const char* sourceText;
    const char* targetText;
    const SourceWordRecord* sourceWords;
    const TargetWordRecord* targetWords;
    std::int32_t memoryHit;   // taken whole from translation memory
    std::int32_t patternHit;  // translated by a pattern-dictionary rule
    std::int32_t similarity;  // the best similar example's score
    const char* similarSource;
    const char* similarTarget;
    const DictionaryTagEntry* tags;
};

struct jemt_unknown_words;

// A text and a list returned together: element 0 the text behind the first
// 0x14 of the body's result (or null), element 1 the list before it.
struct jemt_text_list {
    char* text;
    char** list;
};

// The class of a setting and the values it may take.
struct jemt_class_list {
    std::int32_t settingClass;
    char** list;
};

// Engine life and information.
JEMT_EXPORT int jemt_initialize(const jemt_param_block* params);
JEMT_EXPORT int jemt_done_init();
JEMT_EXPORT int jemt_terminate();
JEMT_EXPORT int jemt_get_dll_id();
JEMT_EXPORT int jemt_get_last_error();
JEMT_EXPORT const char* jemt_get_err_msg(int code);
JEMT_EXPORT int jemt_abort_trans();
JEMT_EXPORT int jemt_check_buffer_size(int size);
JEMT_EXPORT int jemt_clear_excl_files();
JEMT_EXPORT int jemt_chk_param_modified();
JEMT_EXPORT int jemt_get_xi(int code);
JEMT_EXPORT void* jemt_get_xp(int code);

// Translation.
JEMT_EXPORT int jemt_trans(const char* text);
JEMT_EXPORT int jemt_exc_trans_v2(int mode, trans_result_record* records, int count, int* countOut);
JEMT_EXPORT int jemt_exc_trans_and_chktm(int mode, const int* searchOptions,
                                         trans_result_record* record);
JEMT_EXPORT int jemt_get_src_sent(trans_result_record* record);
JEMT_EXPORT int jemt_michigo(const char* text, jemt_unknown_words* result);

// Candidates and learning.
JEMT_EXPORT int jemt_get_twcand_v2(int resultIndex, int wordNumber, char*** out);
JEMT_EXPORT int jemt_get_other_twcand_v2(int resultIndex, int wordNumber, char*** out);
JEMT_EXPORT int jemt_yakugo_gakushu(int mode, const char* sourceWord, const char* sourcePos,
                                    const char* defaultTarget, const char* defaultTargetCode,
                                    const char* targetWord, const char* targetPos,
                                    char** properties);
JEMT_EXPORT int jemt_yg_dic_y_pos(const char* ignored, const char* englishPos,
                                  const char* englishWord, jemt_text_list* out);
JEMT_EXPORT int jemt_memtw_y_prop(const char* targetWord, const char* properties,
                                  const char* targetPos, char*** out);
JEMT_EXPORT int jemt_kani_chikan(int mode, const char* englishWord, const char* pos,
                                 const char* number, char*** out);

// Dictionary lookup and editing.
JEMT_EXPORT int jemt_dic_show_ex(const char* word, void** out);
JEMT_EXPORT int jemt_dic_add(const char* sourceWord, const char* sourcePos, const char* targetWord,
                             const char* targetPos, char** properties);
JEMT_EXPORT int jemt_dic_del(const char* sourceWord, const char* sourcePos, const char* targetWord);
JEMT_EXPORT int jemt_dic_del_kouho(const char* word, void** out, int selector);
JEMT_EXPORT int jemt_prio_change(const char* sourceWord, const char* pos, const char* mark);
JEMT_EXPORT int jemt_maskdic(const char* sourceWord, const char* pos, const char* entryCode,
                             int operation);
JEMT_EXPORT int jemt_dic_genkei(const char* word, jemt_text_list* out);
JEMT_EXPORT int jemt_dic_m_pos(const char* word, jemt_text_list* out);
JEMT_EXPORT int jemt_dic_y_pos(const char* sourcePos, const char* englishWord, jemt_text_list* out);
JEMT_EXPORT int jemt_dic_m_prop(const char* text, char*** out);
JEMT_EXPORT int jemt_dic_y_prop(const char* targetWord, const char* properties,
                                const char* targetPos, char*** out);
JEMT_EXPORT int jemt_new_dic(const char* name);
JEMT_EXPORT const char* jemt_get_first_udicname();
JEMT_EXPORT int jemt_reopen_tem_prio_dic();

// Settings and customs.
JEMT_EXPORT int jemt_set_custom_name(const char* name);
JEMT_EXPORT int jemt_change_custom_name(const char* name);
JEMT_EXPORT int jemt_new_custom(const char* name);
JEMT_EXPORT int jemt_get_custom_names(char*** out);
JEMT_EXPORT int jemt_get_current_or_dflt_env(int selector, char*** out);
JEMT_EXPORT int jemt_set_new_env(char** settings);
JEMT_EXPORT int jemt_get_env_value(const char* name, char** out);
JEMT_EXPORT int jemt_get_possible_env_value(const char* name, jemt_class_list* out);
JEMT_EXPORT const char* jemt_sysgetenv(const char* name);
JEMT_EXPORT int jemt_set_registory_mode(const char* key);
JEMT_EXPORT int jemt_reset_registory_mode();

// Text-layout conversion.
JEMT_EXPORT int jemt_bunconv_file_init(const char* inputFile, const char* outputFile);
JEMT_EXPORT int jemt_bunconv_file_one_line(int* state);
JEMT_EXPORT int jemt_bunconv_file_close();
// The text comes back in a buffer of malloc that the caller frees.
JEMT_EXPORT int jemt_bunconv_mem_to_mem_wo_bufsize(const char* text, char** out, int* length);

// Translation memory.
// One pair of a similar search or an incremental find; the texts and spans
// point into engine buffers.
struct jemt_tm_search_record {
    const char* memory;         // the memory's name
    std::int32_t system;        // 1 for a system memory
    std::int32_t score;         // 100 for an identical sentence
    const char* source;         // the stored source
    const std::int32_t* spans;  // (start, length) pairs of its bytes, ended by (-1, -1):
                                // unmatched ones (similar search) or matched ones (find)
    std::int32_t spanCount;     // pairs, the end pair included
    const char* target;         // the stored translation
};

JEMT_EXPORT int jemt_tm_add(const char* source, const char* target);
JEMT_EXPORT int jemt_tm_del(const char* source, const char* target);
JEMT_EXPORT int jemt_tm_replace(const char* source, const char* target, const char* newTarget);
JEMT_EXPORT int jemt_tm_search(const char* sentence, void** out);
JEMT_EXPORT int jemt_tm_search_usr(const char* sentence, void** out);
// options: the score threshold and the most results wanted; out: an array of
// `count` records.
JEMT_EXPORT int jemt_tm_search_ex(const char* sentence, const std::int32_t* options,
                                  std::int32_t* count, jemt_tm_search_record** out);
// allow 1: an existing second-format memory of the name is no error.
JEMT_EXPORT int jemt_tm_new_dic(const char* name, int allow);
JEMT_EXPORT int jemt_tm_new_dic_type1(const char* name);
// The next pair whose source (inTarget 0) or translation (1) holds the text;
// resume 1 goes on after the previous hit. Both outputs are texts.
JEMT_EXPORT int jemt_tm_find_str(int inTarget, int resume, const char* text, char** source,
                                 char** target);
// The next second-format pair whose source holds the text with at least the
// threshold's score (1-100, otherwise 70); a score of 0 means no more.
JEMT_EXPORT int jemt_tm_find_str_ex(int resume, int threshold, const char* text,
                                    jemt_tm_search_record* record);
JEMT_EXPORT int jemt_stop_tm_find_str_ex();
JEMT_EXPORT int jemt_tm_file_init(int mode, const char* inputFile, const char* memoryName,
                                  void* options);
JEMT_EXPORT int jemt_tm_file_process_data(int step);
JEMT_EXPORT int jemt_tm_file_close();
JEMT_EXPORT int jemt_tm_dump_main(const char* memoryName, const char* outputFile, int csv,
                                  int shiftJis, int* count, int firstFormat);
JEMT_EXPORT int jemt_tm_get_dic_info_simple(int* out);
JEMT_EXPORT int jemt_tm_get_dic_info_full(int* count, void** list);
JEMT_EXPORT int jemt_tm_make_tgt(const char* source, char** out, const char* similarSource,
                                 const char* similarTarget);
JEMT_EXPORT int jemt_tm_calc_sim(const char* first, const char* second, int* similarity);
JEMT_EXPORT int jemt_tm_add_to_tm2();

// Rule-record utilities.
JEMT_EXPORT int jemt_picktw(const char* record, char* out, int number);
// A coded reading of `size` bytes as EUC-JP text; out holds 2 x size + 1 bytes.
JEMT_EXPORT int jemt_ymextend(const char* coded, char* out, int size);
// The big-endian size word at the start of a rule record.
JEMT_EXPORT int jemt_rlsize(const char* record);
// A stored transfer-rule program as text; a text of `size` bytes or more
// (its NUL counted) fails with 102.
JEMT_EXPORT int jemt_trextend(const char* program, char* out, int size);
// The default target word of a source word; out holds as many bytes as the
// source word and its NUL.
JEMT_EXPORT int jemt_swtotw(const char* sourceWord, char* out);
