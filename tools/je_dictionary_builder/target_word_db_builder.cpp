/*
 * Builds a paged word database in memory and parses letter lines into entries of the type it
 * takes. build_target_word_db sorts the entries, packs them into pages of fixed size, notes the
 * first word of each page in a directory, and joins header, directory and pages. The directory and
 * each page are scrambled separately, while the header stays plain.
 */
#include "tools/je_dictionary_builder/target_word_db_builder.h"

#include <algorithm>
#include <map>

#include "je-engine/auxdic/target_word_db.h"

namespace je {

namespace {

constexpr std::size_t kInfoMax = 999;
constexpr std::size_t kPagesMax = 32767;

// Writes the low byte first whatever the host's byte order; the string must already reach four
// bytes past the position.
void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

void Sub(const ScrambleKey& scramble, std::string& block) {
    scramble_key_sub(scramble, reinterpret_cast<std::uint8_t*>(block.data()),
                     std::int32_t(block.size()));
}

}  // namespace

std::string build_target_word_db(std::vector<TargetWordEntry> entries, const ScrambleKey& scramble,
                                 std::size_t* leftOut) {
    // Stable, so equal words keep their given order and the duplicate check below passes over all
    // but the first.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TargetWordEntry& a, const TargetWordEntry& b) { return a.word < b.word; });
    std::size_t dropped = 0;
    std::vector<std::string> pages;
    std::string directory;
    // Points into entries, which must not be reordered or resized from here on.
    std::vector<const TargetWordEntry*> page;
    std::size_t used = 4;
    auto flush = [&] {
        if (page.empty()) return;
        std::string data(kTwdbPageSize, '\0');
        // Two 16-bit numbers come first, then one 16-bit offset per entry, then the texts. With
        // three entries the texts start at byte 10, and offsets count from there.
        const std::size_t base = 4 + 2 * page.size();
        data[0] = char(page.size() >> 8), data[1] = char(page.size() & 0xFF);
        data[2] = char(base >> 8), data[3] = char(base & 0xFF);
        std::size_t at = base;
        for (std::size_t i = 0; i < page.size(); ++i) {
            const std::size_t offset = at - base;
            data[4 + 2 * i] = char(offset & 0xFF), data[5 + 2 * i] = char(offset >> 8);
            const std::string text = page[i]->word + '\0' + page[i]->info + '\0';
            data.replace(at, text.size(), text);
            at += text.size();
        }
        // Cut or padded with zero bytes to one width, so the directory is a row of equal records
        // in page order.
        std::string key = page.front()->word.substr(0, kTwdbKeySize);
        key.resize(kTwdbKeySize, '\0');
        directory += key;
        Sub(scramble, data);
        pages.push_back(std::move(data));
        page.clear();
        used = 4;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TargetWordEntry& e = entries[i];
        // Two zero terminators and the two-byte offset slot come on top of the texts: a 3-byte
        // word with 6 bytes of info takes 13.
        const std::size_t size = e.word.size() + e.info.size() + 2 + 2;
        // Refuses what could not fit even on an empty page, and embedded zero bytes, which would
        // end a text early.
        const bool bad = e.word.empty() || e.info.size() > kInfoMax || size + 4 > kTwdbPageSize ||
                         e.word.find('\0') != std::string::npos ||
                         e.info.find('\0') != std::string::npos;
        // Duplicates are skipped without being counted; only bad entries add to the total here.
        if (bad || (i > 0 && e.word == entries[i - 1].word)) {
            dropped += bad ? 1 : 0;
            continue;
        }
        if (used + size > kTwdbPageSize) flush();
        // Tested after the flush, which may just have added the last page allowed. Nothing joins a
        // page beyond that point, so the final flush cannot pass the limit.
        if (pages.size() >= kPagesMax) {
            ++dropped;
            continue;
        }
        page.push_back(&e);
        used += size;
    }
    flush();
    if (leftOut) *leftOut = dropped;
    Sub(scramble, directory);
    std::string header(48, '\0');
    header.replace(0, kTwdbVersion.size(), kTwdbVersion);
    Put32(header, 16, 1);
    Put32(header, 20, 2);
    Put32(header, 24, 48);
    Put32(header, 28, std::uint32_t(pages.size()));
    // Pages begin right after the directory: with two pages, at 48 plus twice kTwdbKeySize.
    Put32(header, 32, std::uint32_t(48 + directory.size()));
    std::string out = header + directory;
    for (const std::string& p : pages) out += p;
    return out;
}

std::vector<TargetWordEntry> target_words_from_letter_lines(std::istream& in,
                                                            const std::string& source) {
    std::map<std::string, std::string> info;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        // Without a tab the whole line becomes the word and the item stays empty, which the size
        // check below rejects.
        const std::string word = line.substr(0, tab);
        const std::string item = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (word.empty() || word.find(' ') != std::string::npos || item.size() < 3 ||
            item.front() != '(' || item.back() != ')' || item.find('\t') != std::string::npos)
            throw BadLetterLine(source + ":" + std::to_string(number) +
                                ": expected a word, a tab and an item \"(name,value)\"");
        // Items of a repeated word collect in line order: "(a,b)" and then "(c,d)" give
        // "(a,b)\n(c,d)\n". The map leaves one entry per word.
        info[word] += item + '\n';
    }
    std::vector<TargetWordEntry> entries;
    for (auto& [word, text] : info) entries.push_back({word, text});
    return entries;
}

}  // namespace je
