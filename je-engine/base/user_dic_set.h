// The user-dictionary set: the dictionary the user edits and the optional
// ones of DICT_USER_OPTIONAL, locked together (readers on all of them in path
// order, the writer on the first) and reloaded when another process changed
// one of them since this process last saw it.
#pragma once

#include <string>

namespace je {

constexpr std::size_t kMaxUserDics = 8;

// Reloads the user dictionaries after another process changed them; set by
// the dictionary code. 0 on success.
using UserDicReload = int (*)();
void user_dic_set_reload(UserDicReload reload);

// 0, or 1 when more than 7 optional dictionaries are named (error 104 when
// the first look at the files could not lock them).
int user_dic_set_open(const std::string& path);
void user_dic_set_free();
// 'R' readers on every dictionary, 'W' the writer on the first; other letters
// do nothing. 0, or -2 with error 104.
int user_dic_access_begin(char letter);
int user_dic_access_end(char letter);
// The bracket above for a scope: 'R' or 'W' taken at construction, released
// on every way out when it was taken.
class UserDicAccess {
  public:
    explicit UserDicAccess(char letter)
        : letter_(letter), held_(user_dic_access_begin(letter) == 0) {}
    ~UserDicAccess() {
        if (held_) user_dic_access_end(letter_);
    }
    UserDicAccess(const UserDicAccess&) = delete;
    UserDicAccess& operator=(const UserDicAccess&) = delete;
    bool Held() const { return held_; }

  private:
    char letter_;
    bool held_;
};
// The same brackets without error codes: 0 or -1.
int user_dic_lock(bool write);
int user_dic_release(bool write);
// 0, 1 when a file's stamp cannot be read, or the reload's result.
int user_dic_check_changed(bool reload);

// The dictionaries of the set in path order (for tests and listings).
std::size_t user_dic_count();

}  // namespace je
