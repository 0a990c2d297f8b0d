// The delimited lists of the engine exports: texts whose fields are parted by
// the control characters 0x11..0x14, turned into arrays of records that point
// into an engine-owned copy of the text (valid until the next conversion),
// and the pair lists the exports take from their callers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace je {

constexpr char kFlagSeparator = 0x11;    // a name and its one-character flag
constexpr char kValueSeparator = 0x12;   // a name and its value, members of a value list
constexpr char kItemSeparator = 0x13;    // items of an item list
constexpr char kRecordSeparator = 0x14;  // records

struct StringPair {
    const char* first = nullptr;
    const char* second = nullptr;
};
struct StringTriple {
    const char* first = nullptr;
    const char* second = nullptr;
    const char* third = nullptr;
};

// Members in the order of the records the exports hand out; an array ends
// with a record whose members are all empty.
struct ShowRecord {  // jemt_dic_show_ex
    const char* field6 = nullptr;
    const char* field7 = nullptr;
    const char* field1 = nullptr;
    const char* field2 = nullptr;
    const char* field3 = nullptr;
    std::int32_t starred = 0;     // field 4 begins with "*"
    std::int32_t hashMarked = 0;  // field 5 begins with "#"
    const char* field8 = nullptr;
    const StringPair* pairs = nullptr;
    // The dictionary label list ({label, name}, ended by an empty label), in
    // the first record only: a pointer member, since a 32-bit one cannot hold
    // an address here.
    const StringPair* labels = nullptr;
};
struct CandidateRecord {  // jemt_dic_del_kouho
    const char* field3 = nullptr;
    const char* field4 = nullptr;
    const char* field1 = nullptr;
    const char* field2 = nullptr;
    const StringTriple* triples = nullptr;
    const StringPair* labels = nullptr;  // as in ShowRecord
};
struct PropertyRecord {  // jemt_dic_m_prop, jemt_dic_y_prop, jemt_memtw_y_prop
    const char* name = nullptr;
    const char* trailing = nullptr;
    const char* const* values = nullptr;
};
struct EnvRecord {  // jemt_get_current_or_dflt_env
    const char* name = nullptr;
    const char* value = nullptr;
    std::int32_t number = 0;
};
struct TmInfoRecord {  // jemt_tm_get_dic_info_full
    const char* name = nullptr;
    std::int32_t enabled = 0;
    std::int32_t unused = 0;
};

struct NameValue {
    std::string name;
    std::string value;
};

// The three work buffers of the conversions (text copy, records, pointer
// lists). Each conversion returns 0, or 1 when memory ran short (then
// LastError() is 101); a text that is absent or empty gives no array.
class DelimitedLists {
  public:
    static constexpr int kOutOfMemory = 101;

    int split_to_string_array(const char* text, char separator, const char* const** out);
    int show_list_to_records(const char* text, const ShowRecord** out);
    int candidate_list_to_records(const char* text, const CandidateRecord** out);
    int format_prop_list(const char* text, const PropertyRecord** out);
    int env_list_to_records(const char* text, const EnvRecord** out);
    int tm_info_list_to_records(const char* text, const TmInfoRecord** out, int* items);
    // Gives the first record of the show or candidate array the last
    // conversion built a copy of `labels`, kept with the array.
    void attach_dictionary_labels(std::span<const std::pair<std::string, std::string>> labels);
    void work_buffers_free();

    int LastError() const { return lastError_; }

  private:
    class Cursor;
    void Start(const char* text);
    template <typename Convert>
    int Guarded(Convert convert);

    std::vector<char> copy_;
    std::size_t copyUsed_ = 0;
    std::vector<ShowRecord> shows_;
    std::vector<CandidateRecord> candidates_;
    std::vector<PropertyRecord> properties_;
    std::vector<EnvRecord> envs_;
    std::vector<TmInfoRecord> tmInfos_;
    std::vector<const char*> strings_;
    std::vector<StringPair> pairs_;
    std::vector<StringTriple> triples_;
    std::vector<std::string> labelTexts_;
    std::vector<StringPair> labelPairs_;
    int lastError_ = 0;
};

std::string pair_list_text(std::span<const NameValue> pairs, char pairSeparator);
std::size_t pair_list_size(std::span<const NameValue> pairs);
std::string env_pair_text(std::span<const NameValue> pairs);
std::size_t env_list_size(std::span<const NameValue> pairs);
int count_char(const char* text, char character);

}  // namespace je
