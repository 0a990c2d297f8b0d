/*
 * Looks up words in twdbm.dic, which is held whole in memory. The constructor checks the header
 * and unscrambles a directory with one key per page; Lookup searches that directory by halves,
 * then unscrambles the page it leads to and searches its entries the same way. The twdbm functions
 * share one static database, and twdbm_set_unscramble must be called before twdbm_open, which
 * fails without the function.
 */
#include "je-engine/auxdic/target_word_db.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_state.h"

namespace je {
namespace {

// The version text takes bytes 0 to 15; five little-endian words follow, the last at offset 32.
constexpr std::size_t kHeaderSize = 36;

// Built byte by byte from the top one down, so the result does not depend on the host's byte
// order.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned be16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// Compares at most kTwdbKeySize bytes, so longer words that agree that far count as equal. The
// copy supplies the NUL that a string_view may lack.
int key_compare(std::string_view word, const char* key) {
    return std::strncmp(std::string(word).c_str(), key, kTwdbKeySize);
}

struct Database {
    // Outlives closing: only the database is reset, so it can be opened again without setting this
    // anew.
    ScrambleKeyAdd unscramble = nullptr;
    std::unique_ptr<TargetWordDatabase> open;
};

Database& database() {
    static Database db;
    return db;
}

}  // namespace

TargetWordDatabase::TargetWordDatabase(std::string bytes, ScrambleKeyAdd unscramble)
    : bytes_(std::move(bytes)), unscramble_(unscramble) {
    // Comes first because the checks below read at fixed offsets up to 36.
    if (bytes_.size() < kHeaderSize) throw CorruptTwdb("***** twdbm.dic version error\n");
    // A 1 stored big-endian would read here as 0x01000000 and be refused.
    if (le32(bytes_, 16) != 1) throw CorruptTwdb("***** twdbm.dic endian error\n");
    // strnlen stops at 16 bytes, so a version field without a NUL does not run on into the words
    // after it.
    if (std::string_view(bytes_.data(), strnlen(bytes_.data(), 16)) != kTwdbVersion ||
        le32(bytes_, 20) != 2)
        throw CorruptTwdb("***** twdbm.dic version error\n");
    const std::size_t directoryAt = le32(bytes_, 24);
    // The count is a signed 16-bit value: 0xFFFF is -1 and gives no pages, so every look-up comes
    // back empty.
    const auto count = static_cast<std::int16_t>(le32(bytes_, 28) & 0xFFFF);
    pages_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    firstPage_ = le32(bytes_, 32);
    const std::size_t directorySize = pages_ * kTwdbKeySize;
    // Each offset is checked before it is subtracted, and the page count is compared by division,
    // so no sum or product can wrap around and pass.
    if (directoryAt > bytes_.size() || directorySize > bytes_.size() - directoryAt ||
        firstPage_ > bytes_.size() || pages_ > (bytes_.size() - firstPage_) / kTwdbPageSize)
        throw CorruptTwdb("twdbm.dic directory alloc error\n");
    // The directory is unscrambled once, here; pages stay scrambled in bytes_ until they are
    // needed.
    directory_ = bytes_.substr(directoryAt, directorySize);
    unscramble_(reinterpret_cast<unsigned char*>(directory_.data()), directory_.size());
}

// Works on a fresh copy at each call, so bytes_ stays as read. The index must be below pages_.
std::string TargetWordDatabase::Page(std::size_t index) const {
    std::string data = bytes_.substr(firstPage_ + index * kTwdbPageSize, kTwdbPageSize);
    unscramble_(reinterpret_cast<unsigned char*>(data.data()), data.size());
    return data;
}

int TargetWordDatabase::compare_key(std::string_view word, std::size_t entry) const {
    // The extra byte ends a key that fills its whole directory slot.
    char key[kTwdbKeySize + 1] = {};
    std::memcpy(key, directory_.data() + entry * kTwdbKeySize, kTwdbKeySize);
    return key_compare(word, key);
}

// A page starts with the entry count and a base, both big-endian, then one little-endian offset
// per entry; each entry is a key and its text, both ended by NUL. A bad offset met on the way ends
// the search as not found.
bool TargetWordDatabase::find_in_page(const std::string& data, std::string_view word,
                                      std::string& info) const {
    const std::size_t n = be16(data, 0);
    const std::size_t base = be16(data, 2);
    if (4 + 2 * n > data.size()) return false;
    // The key and the information text of entry i; false when out of bounds.
    auto entry = [&](std::size_t i, std::string_view& key, std::string_view& text) {
        // Offsets are signed and count from base: bytes FE FF are -2, so base 100 leads to 98.
        const auto offset =
            static_cast<std::int16_t>(static_cast<unsigned char>(data[4 + 2 * i]) |
                                      static_cast<unsigned char>(data[5 + 2 * i]) << 8);
        const long at = static_cast<long>(base) + offset;
        if (at < 0 || static_cast<std::size_t>(at) >= data.size()) return false;
        const std::size_t keyEnd = data.find('\0', at);
        if (keyEnd == std::string::npos) return false;
        const std::size_t textEnd = data.find('\0', keyEnd + 1);
        if (textEnd == std::string::npos) return false;
        key = std::string_view(data).substr(at, keyEnd - at);
        text = std::string_view(data).substr(keyEnd + 1, textEnd - keyEnd - 1);
        return true;
    };
    if (n == 0) return false;
    std::size_t lo = 0, hi = n, mid = 0;
    std::string_view key, text;
    bool equal = false;
    // Entries from hi on sort after the word, and lo is at or before it, except that entry 0 is
    // not compared here.
    while (hi - lo > 1) {
        mid = (lo + hi) / 2;
        if (!entry(mid, key, text)) return false;
        const int order = word.compare(key);
        if (order == 0) {
            equal = true;
            break;
        }
        (order < 0 ? hi : lo) = mid;
    }
    // The loop leaves one candidate, lo, which may be the untested entry 0; with a single entry
    // the loop does not run at all.
    if (!equal) {
        mid = lo;
        if (!entry(mid, key, text) || key != word) return false;
    }
    info.assign(text);
    return true;
}

// Returns the text for the word, cut to whole lines if it is too long for size, or an empty string
// when the word is not found.
std::string TargetWordDatabase::Lookup(std::string_view word, std::size_t size) const {
    if (pages_ == 0) return {};
    std::size_t lo = 0, hi = pages_, found = 0;
    bool equal = false;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        const int order = compare_key(word, mid);
        if (order == 0) {
            found = mid;
            equal = true;
            break;
        }
        (order > 0 ? lo : hi) = mid;
    }
    // Without an exact hit, lo is the last page whose first key sorts before the word, or page 0.
    if (!equal) found = lo;
    while (found > 0 && compare_key(word, found) == 0) --found;
    // Several pages can start with an equal key, and the word may already stand at the end of the
    // page before them. With first keys a, m, m, t, the word "m" hits page 2, steps back to page
    // 0, and pages 0 to 2 are searched.
    for (std::size_t index = found; index < pages_; ++index) {
        if (index > found && compare_key(word, index) != 0) break;
        std::string info;
        if (!find_in_page(Page(index), word, info)) continue;
        if (info.size() + 1 < size) return info;
        if (engine_state().verbose)
            std::fprintf(stderr, "** twdbm: output buffer overflow. (TW=%.*s)\n",
                         static_cast<int>(word.size()), word.data());
        std::string out;
        for (std::size_t at = 0; at < info.size();) {
            std::size_t end = info.find('\n', at);
            end = end == std::string::npos ? info.size() : end + 1;
            // Keeps the result shorter than size: with size 10, "abcd\nefghij\n" gives "abcd\n",
            // since 5 + 7 is too much. If even the first line is too long, the result is empty.
            if (out.size() + (end - at) >= size) break;
            out.append(info, at, end - at);
            at = end;
        }
        return out;
    }
    return {};
}

// An open database keeps the function it was built with; a new one takes effect at the next open.
void twdbm_set_unscramble(ScrambleKeyAdd unscramble) { database().unscramble = unscramble; }

int twdbm_open() {
    // Closing first means that a failed open leaves no database behind, not the previous one.
    twdbm_close();
    const bool verbose = engine_state().verbose;
    std::string found;
    if (!engine_file_exists("twdbm.dic", found)) {
        if (verbose) std::fprintf(stderr, "File not found:  %s\n", "twdbm.dic");
        return -1;
    }
    std::string bytes;
    if (!read_engine_path(found, bytes) || database().unscramble == nullptr) {
        if (verbose) std::fprintf(stderr, "Cannot open %s\n", found.c_str());
        return -1;
    }
    try {
        database().open =
            std::make_unique<TargetWordDatabase>(std::move(bytes), database().unscramble);
    } catch (const CorruptTwdb& error) {
        // The message already ends in a newline. Unlike the other reports it goes to stdout.
        if (verbose) std::fputs(error.what(), stdout);
        return -1;
    }
    return 0;
}

void twdbm_close() { database().open.reset(); }

// A result of 0 stands for no database, a null word, a word not found, or a first line too long
// for size.
std::size_t twdbm_lookup(const char* word, std::string& out, std::size_t size) {
    out.clear();
    if (!database().open || word == nullptr) return 0;
    out = database().open->Lookup(word, size);
    return out.size();
}

void morph_files_release() {}

}  // namespace je
