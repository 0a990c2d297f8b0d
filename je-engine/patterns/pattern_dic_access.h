// The pattern dictionary of this process: the engine's read-only dictionary
// named by the setting DICT_PTN, or one user dictionary open for update by
// the maintenance library. One dictionary is open at a time.
//
// A dictionary open for update is held whole in memory and every change
// replaces the file by a complete new one, so a writer that dies in the middle
// leaves the old dictionary or the new one, never a mix; a reader that has
// the old file open keeps reading the old content until it reloads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "je-engine/base/data_files.h"
#include "je-engine/patterns/pattern_dictionary.h"

namespace je {

struct PatternDicState {
    enum Mode { kClosed, kReadOnly, kUpdate };
    Mode mode = kClosed;
    bool inUse = false;  // the engine's dictionary, opened by ptn_dic_open
    bool colloInUse = false;
    std::string name;  // the dictionary name, without ".jpd"
    std::string path;  // the open file
    EngineFile file;   // read-only
    // Its pages read so far: the guard reopens the file when it changed.
    PatternPageCache pages;
    PatternDicDirectory dir;
    std::unique_ptr<PatternDicImage> image;  // open for update
    std::vector<PatternEntry> ptndicbuf;     // the last full search
};
PatternDicState& pattern_dic_state();

// Engine side. 0 done (or no dictionary configured), 1 failed.
int ptn_dic_open();
void ptn_dic_close();
// Opens "<name>.jpd" of the user directories read-only: 0, or 1.
int ptn_dic_reopen(const std::string& name);
int ptn_file_close();
// The collocation dictionary beside it: this engine has none, so opening
// only marks it unused (the setting DICT_COLLO is not read).
int collo_dic_open();
void collo_dic_close();
// Empty without an open dictionary or when its file is damaged.
std::vector<PatternBrief> ptn_search_brief(const std::string& headword, std::size_t maxCount = 50,
                                           std::size_t textBudget = 10000);
std::vector<PatternIndexWord> ptn_word_lookup(const std::string& text, std::size_t maxCount = 50);

// Maintenance side. Results: 0 done, 1 failed, 3 no dictionary open for
// update, 4 not found, 5 refused (the file unchanged).
int ptn_dic_path(const std::string& name);
int ptn_dic_create(const std::string& path);
int ptn_add(const PatternEntry& entry, std::int32_t* id);
int ptn_delete(const std::string& headword, std::int32_t id);
// Fills ptndicbuf with up to 100 entries of the headword.
int ptn_search(const std::string& headword, const std::vector<PatternEntry>** records, int* count);
// Every entry of the open dictionary; 3 without one, 2 for a system
// dictionary (not listed); pages that are not pattern pages are counted.
int ptn_dump_entries(std::vector<PatternEntry>& entries, int* notPatternPages);

inline constexpr int kPtnMaxFullSearch = 100;

}  // namespace je
