// je_pattern_compile: builds a pattern dictionary (.jpd) from pattern
// sources, or lists a dictionary in source form.
//
// A source is UTF-8 text of records separated by blank lines; each line of a
// record is "field: value" with the fields of a pattern (entry, level, cat,
// mp, tp, mpcnst, tpcnst, src, tar, vrange). In mp, tp, mpcnst and tpcnst,
// " | " separates the elements. Lines beginning with "#" are comments.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/base/data_files.h"
#include "je-engine/patterns/pattern_dictionary.h"
#include "platform/win32/codepage.h"

namespace {

using je::PatternEntry;

// Hands `code` back so that main can return the call itself: 0 with the text on stdout when help
// was asked for, 2 with it on stderr when the arguments are wrong.
int Usage(std::FILE* to, int code) {
    std::fputs(
        "usage: je_pattern_compile [--user] OUTPUT SOURCE...\n"
        "                                build OUTPUT from the pattern sources: a system\n"
        "                                dictionary (its texts scrambled), or with --user a\n"
        "                                user dictionary the maintenance library can edit\n"
        "       je_pattern_compile --list DICTIONARY\n"
        "                                print the dictionary's patterns in source form\n",
        to);
    return code;
}

// Reads in binary mode because List passes a compiled dictionary through here as well as
// ParseSource's text. False means the file could not be opened; an empty file gives true and an
// empty text.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Code page 20932 is Japanese EUC, the form the entries hold their texts in. ParseSource depends
// on the strict conversion throwing to report a line that cannot be converted.
std::string Euc(const std::string& utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}
std::string Utf8(const std::string& euc) {
    return Utf16ToUtf8(MultiByteToWide(20932, euc), InvalidText::Strict);
}

// Turns the source's " | " into the single byte 0x01 between elements: "a | b" becomes a, 0x01, b.
// The search resumes three bytes on, past the separator, and a value without one comes back
// unchanged.
std::string Join(const std::string& value) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = value.find(" | ", start)) != std::string::npos; start = at + 3)
        out += value.substr(start, at - start) + '\x01';
    return out + value.substr(start);
}
// The reverse of Join, for List: each 0x01 byte becomes " | " and every other byte is copied as it
// is.
std::string Split(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '\x01' ? std::string(" | ") : std::string(1, c);
    return out;
}

// One text field of a pattern: its name in a source, the member that holds it, and whether its
// value is a list of elements that must pass through Join and Split.
struct Field {
    const char* name;
    std::string PatternEntry::*text;
    bool elements;
};
// Shared by ParseSource and List, so a text field added here is both read and printed, in this
// order. The entry and level fields are handled by hand in both places, since level is a number
// and the two lead each record.
const Field kFields[] = {
    {"cat", &PatternEntry::cat, false},      {"mp", &PatternEntry::mp, true},
    {"tp", &PatternEntry::tp, true},         {"mpcnst", &PatternEntry::mpcnst, true},
    {"tpcnst", &PatternEntry::tpcnst, true}, {"src", &PatternEntry::src, false},
    {"tar", &PatternEntry::tar, false},      {"vrange", &PatternEntry::vrange, false}};

// The records of a source; false with a message naming the line.
bool ParseSource(const std::string& path, const std::string& text, std::vector<PatternEntry>& out) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    PatternEntry entry;
    // True once the current record has a field. Without it, two blank lines in a row, or blank
    // lines at the top of a source, would add empty patterns.
    bool open = false;
    // Closes the current record, if there is one, and starts a fresh entry so that fields left out
    // of the next record do not keep the values of this one.
    auto finish = [&]() {
        if (open) out.push_back(entry);
        entry = PatternEntry{};
        open = false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF line in place; unless it is dropped here, a
        // blank line would not look empty and would not end its record.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            finish();
            continue;
        }
        // A comment is skipped without calling finish, so it may stand inside a record. The "#"
        // must be the very first character of the line.
        if (line[0] == '#') continue;
        // Only the first colon divides the line, so a value may contain colons: "src: a:b" gives
        // the name "src" and the value "a:b".
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "%s:%d: expected \"field: value\"\n", path.c_str(), number);
            return false;
        }
        const std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // Removes just the one space that follows the colon; further spaces belong to the value.
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        try {
            value = Euc(value);
        } catch (const std::exception&) {
            std::fprintf(stderr, "%s:%d: not UTF-8 text with a Japanese form\n", path.c_str(),
                         number);
            return false;
        }
        open = true;
        if (name == "entry") {
            entry.midashi = value;
        } else if (name == "level") {
            entry.level = std::atoi(value.c_str());
        } else {
            bool known = false;
            for (const Field& field : kFields)
                if (name == field.name) {
                    // A field given twice in one record keeps the last value. Join runs on text
                    // already converted by Euc, as the 0x01 bytes are part of the stored form.
                    entry.*field.text = field.elements ? Join(value) : value;
                    known = true;
                }
            if (!known) {
                std::fprintf(stderr, "%s:%d: unknown field \"%s\"\n", path.c_str(), number,
                             name.c_str());
                return false;
            }
        }
    }
    // The last record may end with the file instead of a blank line, so it is closed here.
    finish();
    return true;
}

int List(const std::string& path) {
    std::string bytes;
    if (!ReadText(path, bytes)) {
        std::fprintf(stderr, "je_pattern_compile: cannot read %s\n", path.c_str());
        return 1;
    }
    try {
        je::PatternDicImage image(std::move(bytes));
        for (const PatternEntry& e : je::ptn_all_entries(image.Directory(), image, nullptr)) {
            std::cout << "entry: " << Utf8(e.midashi) << "\nlevel: " << e.level << '\n';
            // Empty fields are printed too, as a name, a colon and a space; ParseSource drops that
            // space and gets the empty value back.
            for (const Field& field : kFields)
                std::cout << field.name << ": "
                          << Utf8(field.elements ? Split(e.*field.text) : e.*field.text) << '\n';
            std::cout << '\n';
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "je_pattern_compile: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    return 0;
}

// The header's key: the creation time as the C library writes it, then
// pseudo-random bytes. SOURCE_DATE_EPOCH fixes the time for a repeatable build.
std::array<std::uint8_t, je::pattern_format::kScrambleKeySize> NewKey() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) now = std::atoll(epoch);
    std::tm parts{};
    // UTC keeps the text independent of the machine's time zone, which a repeatable build needs.
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &parts);
    std::array<std::uint8_t, je::pattern_format::kScrambleKeySize> key{};
    // The text is 25 bytes for a four-digit year: 24 characters such as "Thu Jan  1 00:00:00 1970"
    // and the newline. The loop below therefore starts at index 25.
    std::memcpy(key.data(), text, std::min<std::size_t>(std::strlen(text), 25));
    // Seeded from the same time as the text, so one SOURCE_DATE_EPOCH value gives the same whole
    // key on each build.
    std::mt19937 random(static_cast<unsigned>(now));
    for (std::size_t i = 25; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(random());
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")))
        return Usage(stdout, 0);
    if (argc == 3 && !std::strcmp(argv[1], "--list")) return List(argv[2]);
    int first = 1;
    const bool user = argc > 1 && !std::strcmp(argv[1], "--user");
    if (user) ++first;
    // `first` is the index of OUTPUT, and at least one source must follow it. With "--user out.jpd
    // a.txt" argc is 4 and first is 2, which leaves exactly the two needed.
    if (argc - first < 2) return Usage(stderr, 2);
    je::PatternDicImage image =
        user ? je::PatternDicImage() : je::PatternDicImage::SystemDictionary(NewKey());
    // Patterns go into the image in the order of the sources and of the records within them. An
    // unreadable source, a bad line or a refused pattern ends the run here, before OUTPUT is
    // touched.
    for (int i = first + 1; i < argc; ++i) {
        std::string text;
        std::vector<PatternEntry> entries;
        if (!ReadText(argv[i], text)) {
            std::fprintf(stderr, "je_pattern_compile: cannot read %s\n", argv[i]);
            return 1;
        }
        if (!ParseSource(argv[i], text, entries)) return 1;
        for (const PatternEntry& entry : entries) {
            try {
                image.Add(entry);
            } catch (const je::PatternRefused& e) {
                std::fprintf(stderr, "%s: pattern of \"%s\" refused: %s\n", argv[i],
                             Utf8(entry.midashi).c_str(), e.what());
                return 1;
            }
        }
    }
    if (!je::replace_engine_file(argv[first], image.Bytes())) {
        std::fprintf(stderr, "je_pattern_compile: cannot write %s\n", argv[first]);
        return 1;
    }
    return 0;
}
