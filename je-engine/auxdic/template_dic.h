// Template dictionaries (".tem"): the translation choices a user taught the
// engine. An entry says: source word W with part of speech P, translated by
// target word T with code C, uses the template text X instead. The main
// dictionary beside the user dictionary and one per optional user dictionary
// (at most 8) are read whole on opening, changed in memory and written back on
// closing, under the file's cross-process lock (kind 2); a file that another
// process rewrote meanwhile is merged with this process's changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace je {

constexpr std::size_t kMaxTemplateDics = 8;
constexpr std::size_t kTemplateCapacity = 10000;
constexpr std::size_t kTemplateRowSize = 600;

// 0, or the error recorded (101, 104, 230; 1 for a bad optional list).
std::int32_t tem_open_all(const std::string& mainPath);
// 0, or 1 when a write-back failed (error 417 or 104 recorded); the list of
// open dictionaries is empty afterwards.
int tem_close_all();
// Reopen the dictionaries another process rewrote, or that this one changed.
int tem_refresh_changed();
int tem_flush_modified();
std::size_t tem_open_count();

// The operations on the open dictionaries: type 1 add (X, kind 0/1/2), 2 delete
// one, 3 and 12 look up (X and kind out), 4 hide or delete all of (W, P), 9
// the same for template text X, 11 delete all of (W, P) with template text X.
// See the result rules per type in the source.
int dictem_apply(int type, const char* w, const char* p, const char* t, const char* c,
                 std::string* x, std::int16_t* kind);
// Type 3 over the dictionaries; index receives the slot that answered (-1).
int tem_lookup_indexed(const char* w, const char* p, const char* t, const char* c, std::string& x,
                       std::int16_t& kind, int& index);

// Template texts (cut at 0x02) of (W, P): registered entries (hidden ones
// too), or visible ones; the tagged forms add TAB when missing, 0x02, 'y' or
// 'g', and the slot index for every dictionary after the first.
std::vector<std::string> tem_list_registered(const char* w, const char* p, std::size_t max);
std::vector<std::string> tem_list_visible(const char* w, const char* p, std::size_t max);
std::vector<std::string> tem_list_registered_tagged(const char* w, const char* p, std::size_t max);
std::vector<std::string> tem_list_visible_tagged(const char* w, const char* p, std::size_t max);

}  // namespace je
