/*
 * Turns a sentence's chosen path through the lattice into output words, each pairing the covered
 * source text with the target word to show, if there is one. A mode call fixes the format and
 * which of two tests decides about showing a target: a property value, or the part of speech
 * together with the deletion list. The deletion list has to be loaded before a sentence is built,
 * whichever test is active. For each word the target comes from its dictionary lines, may be
 * replaced by a taught choice, and is then written in the current format.
 */
#include "je-engine/translation/word_by_word.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/lookup/fullwidth_ascii.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/target_word_line.h"
#include "je-engine/translation/ykdel_format.h"

namespace je {
namespace {

constexpr const char* kDeletionListFile = "ykdel_j.dic";
// Part-of-speech names and kana in EUC-JP.
constexpr char kVerbalNoun[] = "\xCE\xBE\xCC\xBE";

// Reads from the highest byte down, so the bytes 05 01 00 00 build up as 0, 0, 1 and then 0x105,
// which is 261. The caller must make sure that four bytes exist at the given place.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The part-of-speech names whose words may show a target word: nouns,
// proper nouns, verbs of the three conjugations and adjectives.
bool PosShowsTarget(std::string_view pos) {
    for (const char* pattern : {"*\xCC\xBE", "*\xB8\xC7", "\xB8\xDE*", "\xBE\xE5*", "\xB2\xBC*"})
        if (WildcardMatches(pos, pattern)) return true;
    // These two names have to match whole, unlike the patterns above.
    return pos == "\xB7\xC1" || pos == "\xCD\xC6";
}

// One-byte codes the lattice uses for its own marks.
bool IsInternalCode(std::string_view text) {
    // The length test comes first because values such as 0xA3 also occur as the first byte of
    // ordinary two-byte characters.
    if (text.size() != 1) return false;
    const auto byte = static_cast<std::uint8_t>(text[0]);
    return byte == 0xEF || byte == 0xEE || byte == 0xA2 || byte == 0xA3 || byte == 0xF4 ||
           byte == 0xF6;
}

// Positions count characters from 1 and the end is exclusive, with two bytes to a character: from
// 2 to 4 gives bytes 2 to 5. An end past the sentence is cut back to it, and a start past it or an
// empty range gives an empty view.
std::string_view SentenceChars(std::string_view sentence, int from, int to) {
    const auto begin = static_cast<std::size_t>(std::max(0, 2 * (from - 1)));
    const auto end = static_cast<std::size_t>(std::max(0, 2 * (to - 1)));
    if (begin >= sentence.size() || end <= begin) return {};
    return sentence.substr(begin, std::min(end, sentence.size()) - begin);
}

}  // namespace

std::vector<TargetLine> TargetLines(std::string_view list) {
    std::vector<TargetLine> lines;
    while (!list.empty()) {
        // Without a newline find returns npos, so the minimum takes the rest of the list as the
        // last line.
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string line(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.empty()) continue;
        TargetLine target;
        // The flags and the code are taken while the line still has its markers; tsimpletw changes
        // the line in place, so it has to run after both.
        const std::size_t body = line.find('\x02');
        if (body != std::string::npos) target.flags = line.substr(body + 1);
        tw_pos(line, target.code);
        // The word without its markers.
        tsimpletw(line);
        copy_until_tab(target.word, line);
        lines.push_back(std::move(target));
    }
    return lines;
}

std::optional<std::string> TaughtTarget(const SourceWord& word, std::string_view target,
                                        std::string_view code) {
    std::string text;
    std::int16_t kind = 0;
    // The views may lack a terminating NUL, so they are copied into strings for the call. Any
    // result other than 1 counts as no taught word.
    if (dictem_apply(3, word.surface, word.pos, std::string(target).c_str(),
                     std::string(code).c_str(), &text, &kind) != 1)
        return std::nullopt;
    // Cuts the text at the first tab or 0x02; when neither occurs, find_first_of returns npos and
    // the whole text stays.
    return text.substr(0, text.find_first_of("\t\x02"));
}

// The old list is dropped first and the members are set only after the last check, so a refused
// file leaves the list unloaded.
bool TargetWordDeletionList::Load(std::string bytes) {
    ykdel_free();
    if (bytes.size() < ykdel::kHeaderSize) return false;
    // 64-bit values keep the size sum from wrapping: a count of 0x40000000 needs a table of
    // 0x100000000 bytes, which 32 bits would turn into 0.
    const std::uint64_t count = Le32(bytes, ykdel::kCountAt);
    const std::uint64_t size = Le32(bytes, ykdel::kStringSizeAt);
    const std::uint64_t tableEnd = ykdel::kHeaderSize + 4 * count;
    if (tableEnd + size > bytes.size()) return false;
    std::vector<std::uint32_t> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        offsets[i] = Le32(bytes, ykdel::kHeaderSize + 4 * i);
        // An offset inside the area, together with the final NUL checked below, guarantees that
        // Entry finds an end for each string.
        if (offsets[i] >= size) return false;
    }
    std::string strings = bytes.substr(tableEnd, size);
    // The position counts from the start of the string area, not of the file, so byte 9 has 9 % 7
    // = 2 subtracted.
    for (std::size_t i = 0; i < strings.size(); ++i)
        strings[i] = static_cast<char>(ykdel::Unscramble(static_cast<std::uint8_t>(strings[i]), i));
    // Every entry ends inside the area.
    if (!strings.empty() && strings.back() != '\0') return false;
    strings_ = std::move(strings);
    offsets_ = std::move(offsets);
    loaded_ = true;
    return true;
}

int TargetWordDeletionList::load_ykdel_dic() {
    if (loaded_) return 1;
    EngineFile file = engine_file_open_logged(kDeletionListFile);
    if (!file) return 0;
    std::string bytes;
    char block[8192];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;)
        bytes.append(block, got);
    // fread returns 0 both at the end of the file and on an error, so a partly read file is told
    // apart here.
    if (std::ferror(file.get())) return 0;
    return Load(std::move(bytes)) ? 1 : 0;
}

void TargetWordDeletionList::ykdel_free() {
    loaded_ = false;
    strings_.clear();
    offsets_.clear();
}

// The view runs to the entry's NUL and points into strings_, so it is invalid after the next Load
// or ykdel_free.
std::string_view TargetWordDeletionList::Entry(std::size_t index) const {
    return std::string_view(strings_.data() + offsets_[index]);
}

// Binary search over the half-open range from low to high. It relies on the entries being sorted
// by unsigned bytes, which is also how string_view compares them; a list in another order would
// miss entries.
int TargetWordDeletionList::ykdel_contains(std::string_view word, std::string_view pos) const {
    if (!loaded_) return 0;
    const std::string key = ykdel::Key(word, pos);
    if (key.size() > ykdel::kKeyLimit) return 0;
    std::size_t low = 0;
    std::size_t high = offsets_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = Entry(middle).compare(key);
        if (order == 0) return 1;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

// Values 1 and 2 each change one setting and keep the other, so 2 followed by 1 gives format 1
// with the property decision on. Value 0 resets both, and an unknown value changes nothing.
int WordByWordOutput::wbw_mode_set(int callValue) {
    switch (callValue) {
        case 0:
            format_ = 0;
            propertyDecision_ = false;
            break;
        case 1:
            propertyDecision_ = true;
            break;
        case 2:
            format_ = 1;
            break;
        case 3:
            format_ = 2;
            propertyDecision_ = true;
            break;
        default:
            break;
    }
    return callValue;
}

// The two tests exclude each other: with the property decision on, neither the part of speech nor
// the deletion list is looked at. Missing properties, a negative cell or a failed prop_get then
// mean that no target is shown.
int WordByWordOutput::wbw_show_target(std::string_view pos, std::string_view word,
                                      PropArea* properties, std::int16_t cell) const {
    if (propertyDecision_) {
        std::string value;
        if (properties == nullptr || cell < 0 || prop_get(*properties, cell, "frd.fr", value) != 0)
            return 0;
        return value.find('t') != std::string::npos ? 1 : 0;
    }
    if (!PosShowsTarget(pos)) return 0;
    return deletions_.ykdel_contains(word, pos) ? 0 : 1;
}

std::string WordByWordOutput::TargetOf(const SourceWordLattice& lattice,
                                       const std::vector<int>& path, std::size_t at,
                                       std::string_view sentence, PropArea* properties) const {
    const SourceWord& word = lattice[path[at]];
    if (!wbw_show_target(word.pos, word.surface, properties, word.props)) return {};
    std::vector<TargetLine> lines = TargetLines(word.tw_text);
    if (lines.empty()) return {};
    // Points into lines, which must not change from here on.
    const TargetLine* chosen = &lines.front();
    if (FieldIs(word.pos, kVerbalNoun)) {
        // A verbal noun reads as a verb before する.
        const std::string_view after = SentenceChars(sentence, word.End(), word.End() + 1);
        const bool nextAuxiliary =
            at + 1 < path.size() && WildcardMatches(lattice[path[at + 1]].pos, "\xCA\xE4*");
        const std::string_view wanted =
            after == "\xA4\xB7" || after == "\xA4\xB9" || nextAuxiliary ? "v" : "n";
        // When no line's code starts with the wanted letter, the first line stays chosen.
        for (const TargetLine& line : lines)
            if (line.code.starts_with(wanted)) {
                chosen = &line;
                break;
            }
    }
    // A choice the user taught stands in for the dictionary's.
    if (std::optional<std::string> taught = TaughtTarget(word, chosen->word, chosen->code))
        return *taught;
    // Tested after the taught choice, so a taught word is shown even where this flag would hide
    // the dictionary's.
    if (propertyDecision_ && chosen->flags.starts_with("c")) return {};
    std::string target(chosen->word);
    // A full-width spelling of the same ASCII word shows nothing beside it.
    const std::string_view source = word.surface;
    // The size test makes sure the whole source was converted, since the conversion stops early: a
    // full-width A followed by kana also yields "A", but its 4 bytes are not twice 1.
    if (source.size() == 2 * target.size() && fullwidth_to_ascii_text(source) == target) return {};
    return target;
}

int WordByWordOutput::wbw_build_sentence(const SourceWordLattice& lattice,
                                         const std::vector<int>& path, std::string_view sentence,
                                         PropArea* properties, bool newParagraph,
                                         std::vector<WordByWordWord>& words) const {
    words.clear();
    // Returns with words already emptied, so nothing from an earlier sentence remains.
    if (!deletions_.Loaded()) return 1;
    for (std::size_t at = 0; at < path.size(); ++at) {
        const SourceWord& word = lattice[path[at]];
        if (!word.Live() || IsInternalCode(word.surface)) continue;
        WordByWordWord out;
        out.sourceIndex = path[at];
        // Characters between this word and the next live one go to this word: a word from 1 to 3
        // followed by one starting at 4 covers characters 1 to 3.
        const int nextStart = at + 1 < path.size() && lattice[path[at + 1]].Live()
                                  ? lattice[path[at + 1]].start
                                  : word.End();
        out.sourceText = SentenceChars(sentence, word.start, std::max(nextStart, word.End()));
        if (out.sourceText.empty()) out.sourceText = word.surface;
        constexpr std::uint16_t kNoTranslation = 0x10;
        // Such a word is written as plain source text with an empty target, so it gets no brackets
        // or marks in any format.
        if (word.word_flags & kNoTranslation) {
            out.text = out.sourceText;
        } else {
            out.target = TargetOf(lattice, path, at, sentence, properties);
            // Without a target, text stays empty and the caller finds the word in sourceText only.
            if (!out.target.empty()) {
                switch (format_) {
                    case 0:
                        out.text = out.sourceText + "[" + out.target + "]";
                        break;
                    case 1:
                        out.text = "\x01" + out.sourceText + "\x02" + out.target + "\x03";
                        break;
                    default:
                        out.text = "\xA1\xDA" + out.sourceText + "\xA1\xDB";
                        break;
                }
            }
        }
        // words is still empty only for the first word that was not skipped, so the newline
        // appears once, even when the path begins with skipped words.
        if (format_ == 1 && words.empty() && newParagraph) out.text.insert(0, "\n");
        words.push_back(std::move(out));
    }
    return 0;
}

std::string fullwidth_to_ascii_text(std::string_view text) {
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80) {
            ascii += text[i++];
            continue;
        }
        // Stops at a pair cut off by the end of the text and at any other lead byte, keeping what
        // was converted so far.
        if (i + 1 >= text.size() || (byte != 0xA3 && byte != 0xA1)) break;
        const char ch = FullWidthToAscii(
            static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(text[i + 1])));
        if (ch == 0) break;
        ascii += ch;
        i += 2;
    }
    return ascii;
}

}  // namespace je
