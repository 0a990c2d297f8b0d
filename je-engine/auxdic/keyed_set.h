// The priority dictionary (".pri": source word and part of speech) and the
// mask dictionary ("jemask.dic": source word, part of speech and entry code):
// small sets of keys kept in usage order (most recently used first, at most
// 1000), read whole on opening and written whole after every change under the
// file's exclusive cross-process lock. Another process's change is seen by the
// lock's change number at the next refresh.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace je {

constexpr std::size_t kKeyedSetCapacity = 1000;

class KeyedSet {
  public:
    enum class Format { Priority, Mask };
    KeyedSet(Format format, int lockKind, std::int32_t openError, std::int32_t writeError);

    // 0, or the error recorded (101, 104, or the format's open error).
    std::int32_t Open(const std::string& path);
    void Close();
    // 0, or -1 with the error recorded (104, 101, 400, the format's write error).
    int Change(bool add, const std::string& word, const std::string& key2, const std::string& key3);
    int Refresh();
    // 1 when present (it becomes the most recently used entry); with
    // anyKey3 the first two keys are enough.
    int look_up(const std::string& word, const std::string& key2, const std::string& key3,
                bool anyKey3);
    std::size_t size() const { return entries_.size(); }
    const std::string& Path() const { return path_; }

  private:
    struct Entry {
        std::string word, key2, key3;
    };
    using Entries = std::list<Entry>;

    std::int32_t read_file();
    bool write_file() const;
    void clear();
    void add_front(Entry entry);
    void erase(Entries::iterator entry);
    Entries::iterator find(const std::string& word, const std::string& key2,
                           const std::string& key3, bool anyKey3);
    static std::string bucket_key(const std::string& word, const std::string& key2);
    // Under the shared lock: reads the file again when another process
    // changed it. 0, or the failure.
    int lock_and_catch_up(bool write);

    Format format_;
    int lockKind_;
    std::int32_t openError_, writeError_;
    std::string path_;
    bool held_ = false;
    long changeNumber_ = 0;
    Entries entries_;  // usage order, most recent first
    std::unordered_multimap<std::string, Entries::iterator> index_;
};

// The priority dictionary: op 1 add, 2 delete (0 or -1), 3 look up (1 or 0),
// 4 refresh (0 or -1); other ops -1.
std::int32_t pri_dic_open(const std::string& path);
void pri_dic_close();
int pri_dic_op(int op, const char* word, const char* pos);

// The mask dictionary ("jemask.dic" in the user directories): op 2 add, 3
// delete (0 or -1), 4 look up by word and key 2, 5 by all three keys (1 or 0),
// 6 refresh (0 or -1); other ops -1.
std::int32_t mask_dic_open();
void mask_dic_close();
int mask_dic_op(const char* word, const char* key2, const char* key3, int op);

}  // namespace je
