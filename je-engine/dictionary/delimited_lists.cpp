/*
 * Turns separator-delimited text into arrays of records whose strings point into a private copy of
 * that text. Each conversion clears its out pointer, then runs inside a guard that maps a failed
 * allocation to an error code; Start resets the shared buffers, and a Cursor walks the text and
 * writes the copied fields. The finished array is closed with an end record before its address is
 * handed out. Because the conversions share these buffers, starting another one ends the life of
 * the earlier result. The functions at the end go the other way, joining and measuring name and
 * value pairs.
 */
#include "je-engine/dictionary/delimited_lists.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace je {
namespace {

// The four separators are the contiguous codes 0x11 to 0x14. Bytes from 0x80 up fall outside the
// range whether char is signed or not, so multibyte text is not split at them.
bool IsSeparator(char c) { return c >= kFlagSeparator && c <= kRecordSeparator; }

}  // namespace

// Reads fields from the text and copies each, NUL-terminated, into the copy
// buffer, which was sized for the whole text beforehand.
class DelimitedLists::Cursor {
  public:
    // Start must have run first, since Field writes into the copy buffer without growing it.
    Cursor(const char* text, DelimitedLists& lists) : p_(text), lists_(lists) {}

    char Peek() const { return *p_; }
    // Does nothing at the end of the text, so callers may skip a separator without checking that
    // one is there.
    void Skip() {
        if (*p_) ++p_;
    }
    // The field up to the next separator or the end; the separator is not taken.
    const char* Field() {
        // Each field takes its length plus one byte for the NUL, and copyUsed_ moves past both, so
        // fields lie one after another and earlier pointers stay good.
        char* out = lists_.copy_.data() + lists_.copyUsed_;
        std::size_t n = 0;
        while (p_[n] && !IsSeparator(p_[n])) ++n;
        std::memcpy(out, p_, n);
        out[n] = '\0';
        lists_.copyUsed_ += n + 1;
        p_ += n;
        return out;
    }
    // A fixed field and the one separator after it; none when the text ends first.
    const char* FixedField() {
        const char* field = Field();
        if (!*p_) return nullptr;
        // Any of the four separators ends a fixed field, but only a record separator marks the
        // record as closed. It is consumed here, which NextRecord has to know.
        closed_ = *p_++ == kRecordSeparator;
        return field;
    }
    // Reads `count` fixed fields into fields[1..count]; false when the text
    // or the record ends before the last of them.
    bool FixedFields(const char** fields, int count) {
        // Counting from 1 makes fields[n] field n of the record; slot 0 stays unused.
        for (int i = 1; i <= count; ++i) {
            fields[i] = FixedField();
            // Only the last fixed field may close the record. Callers stop at a false result, so a
            // short record ends the whole list and the records before it are kept.
            if (!fields[i] || (closed_ && i < count)) return false;
        }
        return true;
    }
    // Whether the record goes on after its fixed fields.
    bool MoreInRecord() const { return !closed_ && *p_ && *p_ != kRecordSeparator; }
    // To the start of the next record; false at the end of the text.
    bool NextRecord() {
        // The record separator was already taken with the last fixed field; searching for another
        // one here would lose the next record.
        if (closed_) {
            closed_ = false;
            return *p_ != '\0';
        }
        while (*p_ && *p_ != kRecordSeparator) ++p_;
        if (!*p_) return false;
        ++p_;
        return true;
    }

  private:
    const char* p_;
    DelimitedLists& lists_;
    bool closed_ = false;  // the last fixed field ended its record
};

// Must run inside Guarded, because sizing the buffers can throw. The label buffers are left alone;
// attach_dictionary_labels refills them itself.
void DelimitedLists::Start(const char* text) {
    lastError_ = 0;
    const std::size_t length = std::strlen(text);
    // Twice the length leaves room for the NUL added to each field: a text of nothing but
    // separators still yields about one empty field per character. The extra 100 bytes cover the
    // few fields read at the very end.
    copy_.assign(2 * length + 100, '\0');
    copyUsed_ = 0;
    shows_.clear();
    candidates_.clear();
    properties_.clear();
    envs_.clear();
    tmInfos_.clear();
    strings_.clear();
    pairs_.clear();
    triples_.clear();
    // Pointer lists never outgrow the fields of the text, so pointers into
    // them stay valid while they fill.
    strings_.reserve(2 * length + 2);
    pairs_.reserve(length + 2);
    triples_.reserve(length + 2);
}

// Runs one conversion and turns std::bad_alloc into return value 1. The conversions write *out as
// their last step, so after a failure the caller still sees the null set at the start.
template <typename Convert>
int DelimitedLists::Guarded(Convert convert) {
    try {
        convert();
        return 0;
    } catch (const std::bad_alloc&) {
        work_buffers_free();
        // Set after the buffers are emptied, and kept until the next Start resets it.
        lastError_ = kOutOfMemory;
        return 1;
    }
}

int DelimitedLists::split_to_string_array(const char* text, char separator,
                                          const char* const** out) {
    *out = nullptr;
    if (!text) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        // An empty text skips the loop and gives an array holding just the null end, whereas a
        // null text gives no array at all.
        if (*text) {
            while (true) {
                strings_.push_back(cursor.Field());
                // Field stops at any of the four control separators, so one other than the
                // requested separator ends the list. With 0x12 requested, a 0x12 b 0x14 c gives a,
                // b and the null end.
                if (cursor.Peek() != separator) break;
                cursor.Skip();
            }
        }
        strings_.push_back(nullptr);
        *out = strings_.data();
    });
}

int DelimitedLists::show_list_to_records(const char* text, const ShowRecord** out) {
    *out = nullptr;
    if (!text || !*text) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        for (;;) {
            const char* fields[9] = {};
            // All eight fields must each be followed by a separator, including the eighth.
            if (!cursor.FixedFields(fields, 8)) break;
            ShowRecord record;
            record.field1 = fields[1];
            record.field2 = fields[2];
            record.field3 = fields[3];
            // An empty field is still a valid string whose first character is NUL, so it simply
            // counts as unmarked.
            record.starred = fields[4][0] == '*';
            record.hashMarked = fields[5][0] == '#';
            record.field6 = fields[6];
            record.field7 = fields[7];
            record.field8 = fields[8];
            if (cursor.MoreInRecord()) {
                // The address is taken before the pairs are added, which works only because Start
                // reserved the space and push_back will not move them.
                record.pairs = pairs_.data() + pairs_.size();
                for (;;) {
                    StringPair pair;
                    pair.first = cursor.Field();
                    cursor.Skip();
                    pair.second = cursor.Field();
                    pairs_.push_back(pair);
                    if (cursor.Peek() != kItemSeparator) break;
                    cursor.Skip();
                }
                // Ends this record's own run, as the runs of all records share pairs_. For k1 0x12
                // v1 0x13 k2 0x12 v2 the run is {k1, v1}, {k2, v2} and this end pair.
                pairs_.push_back({"", nullptr});
            }
            shows_.push_back(record);
            if (!cursor.NextRecord()) break;
        }
        // Appended even when no record could be read, so a nonempty text gives at least this end
        // record.
        shows_.push_back({});
        *out = shows_.data();
    });
}

// Call this after the conversion whose records should carry the labels. It writes into the array
// already handed out, so the caller sees the labels through the pointer it holds.
void DelimitedLists::attach_dictionary_labels(
    std::span<const std::pair<std::string, std::string>> labels) {
    labelTexts_.clear();
    labelPairs_.clear();
    // Filled whole before any pointer is taken, so none moves.
    labelTexts_.reserve(2 * labels.size());
    // Label and name go in alternately, so pair i uses texts 2i and 2i + 1. Moving a short string
    // can change its c_str(), which is why the space is reserved first.
    for (const auto& [label, name] : labels) {
        labelTexts_.push_back(label);
        labelTexts_.push_back(name);
    }
    for (std::size_t i = 0; i < labelTexts_.size(); i += 2)
        labelPairs_.push_back({labelTexts_[i].c_str(), labelTexts_[i + 1].c_str()});
    labelPairs_.push_back({"", ""});
    // The array's last record is its all-empty end, which gets nothing.
    if (shows_.size() > 1) shows_.front().labels = labelPairs_.data();
    // Start clears both arrays and a conversion fills one of them, so at most one of these two
    // tests succeeds.
    if (candidates_.size() > 1) candidates_.front().labels = labelPairs_.data();
}

int DelimitedLists::candidate_list_to_records(const char* text, const CandidateRecord** out) {
    *out = nullptr;
    if (!text || !*text) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        for (;;) {
            const char* fields[5] = {};
            if (!cursor.FixedFields(fields, 4)) break;
            // The initializers follow the member order of CandidateRecord, which puts fields 3 and
            // 4 before 1 and 2.
            CandidateRecord record{fields[3], fields[4], fields[1], fields[2], nullptr, 0};
            if (cursor.MoreInRecord()) {
                record.triples = triples_.data() + triples_.size();
                for (;;) {
                    // Dropping const is allowed because Field returns a pointer into copy_, which
                    // this object owns; the caller's text is not changed.
                    char* a = const_cast<char*>(cursor.Field());
                    cursor.Skip();
                    StringTriple triple;
                    // The second part of the item becomes the first member. An item made of word,
                    // tab, 0x02, usage, 0x12, B gives {B, word, usage}.
                    triple.first = cursor.Field();
                    // A is a word, a tab, 0x02 and its usage text, or the word alone.
                    if (char* mark = std::strchr(a, '\x02')) {
                        *mark = '\0';
                        // The check mark > a keeps the look back inside the field when 0x02 is its
                        // first character.
                        if (mark > a && mark[-1] == '\t') mark[-1] = '\0';
                        triple.second = a;
                        triple.third = mark + 1;
                    } else {
                        triple.second = a;
                        // An empty string rather than null, so a null third member appears only in
                        // the end triple.
                        triple.third = "";
                    }
                    triples_.push_back(triple);
                    if (cursor.Peek() != kItemSeparator) break;
                    cursor.Skip();
                }
                triples_.push_back({"", nullptr, nullptr});
            }
            candidates_.push_back(record);
            if (!cursor.NextRecord()) break;
        }
        candidates_.push_back({});
        *out = candidates_.data();
    });
}

// A record is a name, its values parted by 0x12, then optional trailing text after 0x13. The text
// gender 0x12 m 0x12 f 0x13 note 0x14 gives name gender, values m, f and null, and trailing note.
int DelimitedLists::format_prop_list(const char* text, const PropertyRecord** out) {
    *out = nullptr;
    if (!text || !*text) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        for (;;) {
            const char* name = cursor.FixedField();
            if (!name) break;
            PropertyRecord record;
            record.name = name;
            // Remembers where this record's values begin in the shared strings_ list, so that an
            // empty run can be told from a filled one.
            const std::size_t first = strings_.size();
            while (cursor.MoreInRecord() && cursor.Peek() != kItemSeparator) {
                const char* value = cursor.Field();
                // Empty values are dropped, so two separators in a row add nothing.
                if (*value) strings_.push_back(value);
                if (cursor.Peek() == kValueSeparator) cursor.Skip();
            }
            // Without any value no null end is stored and record.values stays null, so a reader
            // must test the pointer before walking it.
            if (strings_.size() > first) {
                strings_.push_back(nullptr);
                record.values = strings_.data() + first;
            }
            if (cursor.MoreInRecord() && cursor.Peek() == kItemSeparator) {
                cursor.Skip();
                record.trailing = cursor.Field();
            }
            properties_.push_back(record);
            if (!cursor.NextRecord()) break;
        }
        properties_.push_back({});
        *out = properties_.data();
    });
}

int DelimitedLists::env_list_to_records(const char* text, const EnvRecord** out) {
    *out = nullptr;
    if (!text || !*text) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        for (;;) {
            const char* name = cursor.FixedField();
            if (!name) break;
            // Value and number are optional and default to "" and 0. For a 0x12 b 0x12 7 the
            // record is {a, b, 7}.
            EnvRecord record{name, "", 0};
            if (cursor.MoreInRecord()) record.value = cursor.Field();
            if (cursor.MoreInRecord() && cursor.Peek() == kValueSeparator) {
                cursor.Skip();
                // atoi gives 0 for text that does not start with a number, the same as when the
                // number is absent.
                record.number = std::atoi(cursor.Field());
            }
            envs_.push_back(record);
            if (!cursor.NextRecord()) break;
        }
        envs_.push_back({});
        *out = envs_.data();
    });
}

int DelimitedLists::tm_info_list_to_records(const char* text, const TmInfoRecord** out,
                                            int* items) {
    *out = nullptr;
    *items = 0;
    // A text without a single flag separator is not taken for such a list: it gives no array and a
    // count of 0.
    if (!text || !std::strchr(text, kFlagSeparator)) return 0;
    return Guarded([&] {
        Start(text);
        Cursor cursor(text, *this);
        for (;;) {
            const char* name = cursor.Field();
            // Entries here are parted by 0x12, not by the record separator. A name without a flag
            // counts as enabled, so A 0x11 0 0x12 B gives A with 0 and B with 1.
            TmInfoRecord record{name, 1, 0};
            if (cursor.Peek() == kFlagSeparator) {
                cursor.Skip();
                // Only the character '0' disables; any other flag, or none after the separator,
                // enables.
                record.enabled = cursor.Peek() != '0';
            }
            tmInfos_.push_back(record);
            while (cursor.Peek() && cursor.Peek() != kValueSeparator) cursor.Skip();
            if (!cursor.Peek()) break;
            cursor.Skip();
        }
        *items = static_cast<int>(tmInfos_.size());
        // Added after the count was taken, so *items does not include the end record.
        tmInfos_.push_back({});
        *out = tmInfos_.data();
    });
}

// Afterwards no array, string or label handed out earlier may be used. lastError_ is left as it
// is.
void DelimitedLists::work_buffers_free() {
    copy_ = {};
    copyUsed_ = 0;
    labelTexts_ = {};
    labelPairs_ = {};
    shows_ = {};
    candidates_ = {};
    properties_ = {};
    envs_ = {};
    tmInfos_ = {};
    strings_ = {};
    pairs_ = {};
    triples_ = {};
}

std::string pair_list_text(std::span<const NameValue> pairs, char pairSeparator) {
    std::string out;
    for (const auto& pair : pairs) {
        // An empty name ends the list, so pairs after it are ignored even if they are filled in.
        if (pair.name.empty()) break;
        // A pair that was added is never empty, so a nonempty result means this is not the first
        // one. Separators thus stand only between pairs, with none at the end.
        if (!out.empty()) out += pairSeparator;
        out += pair.name;
        out += kValueSeparator;
        out += pair.value;
    }
    return out;
}

std::size_t pair_list_size(std::span<const NameValue> pairs) {
    std::size_t size = 0;
    for (const auto& pair : pairs) {
        if (pair.name.empty()) break;
        // The 2 counts the value separator and one byte after the pair: the pair separator or, for
        // the last pair, room for a closing NUL. {a, 1} and {b, 2} give 8 for a text of 7
        // characters; an empty list gives 0.
        size += pair.name.size() + pair.value.size() + 2;
    }
    return size;
}

std::string env_pair_text(std::span<const NameValue> pairs) {
    return pair_list_text(pairs, kRecordSeparator);
}

// The same size serves here, because the separator takes one byte whichever character it is.
std::size_t env_list_size(std::span<const NameValue> pairs) { return pair_list_size(pairs); }

// A null text counts as empty. The closing NUL is not examined, so asking for '\0' gives 0.
int count_char(const char* text, char character) {
    int count = 0;
    for (; text && *text; ++text) count += *text == character;
    return count;
}

}  // namespace je
