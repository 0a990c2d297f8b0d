/*
 * Reads the fixed sections of the dictionary into one byte buffer and turns their records into
 * typed values. A load fills the buffer, unpacks the connection rows, the kanji-numeral set, the
 * rule names and the reduction condition into members, then opens the place-name database. The
 * remaining readers decode the buffer when called, with SectionBytes giving the bounds and Text
 * the strings. Their string views point into that buffer, so they hold only until the next
 * successful load replaces it.
 */
#include "je-engine/morphology/bunsetsu_tables.h"

#include <cstring>
#include <fstream>

#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace bunsetsu_format;

// The tables' signed fields; -1 ends a list or stands for none.
std::int16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(byte_order::LoadLittle16(bytes, at));
}
std::int32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(byte_order::LoadLittle32(bytes, at));
}

}  // namespace

// Nothing in the object changes until all sections have been read: a file that is absent or too
// short returns -1 with the previous tables, load count and place names still in use.
int BunsetsuTables::load_bunsetsu_dic(const std::filesystem::path& folder,
                                      std::uint8_t placeNameOffset) {
    const std::filesystem::path path = folder / "bunsetsu.dic";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (verbose_) out_ << "***** bunsetsu file (" << path.string() << ") open error\n";
        return -1;
    }
    std::vector<std::uint8_t> bytes(kFileSize);
    for (int id = 0; id < kSectionCount; ++id) {
        in.read(reinterpret_cast<char*>(bytes.data() + SectionOffset(id)),
                static_cast<std::streamsize>(kSections[id].size));
        // Sections are read one at a time so that the message can name the one that was cut short.
        // Bytes past the last section are not looked at.
        if (static_cast<std::size_t>(in.gcount()) != kSections[id].size) {
            if (verbose_) out_ << "***** " << kSections[id].name << " read error\n";
            return -1;
        }
    }
    // From here the load counts as done. The old buffer is released, and with it the text behind
    // views handed out earlier; the new count tells their holders to read again.
    bytes_ = std::move(bytes);
    ++loads_;
    UnpackConnections();
    kanjiNumerals_.reset();
    const auto numerals = SectionBytes(kKandic);
    // A zero first byte in the numeral ends the list. The numeral is loaded high byte first,
    // unlike the numbers, so that BB B0 gives the EUC-JP code 0xBBB0.
    for (std::size_t at = 0; at + kKanjiNumeralSize <= numerals.size() && numerals[at + 4] != 0;
         at += kKanjiNumeralSize)
        kanjiNumerals_.set(byte_order::LoadBig16(numerals, at + 4));
    static_assert(kSections[kDelprop].size == kRuleNameSlots * kRuleNameSlot &&
                  kSections[kRgddic].size == 2 * kItemTerms);
    const auto names = SectionBytes(kDelprop);
    for (std::size_t slot = 0; slot < ruleNames_.size(); ++slot) {
        std::memcpy(ruleNames_[slot], names.data() + slot * kRuleNameSlot, kRuleNameSlot);
        ruleNames_[slot][kRuleNameSlot - 1] = 0;
    }
    const auto reduction = SectionBytes(kRgddic);
    for (int t = 0; t < kItemTerms; ++t)
        reduction_[t] = static_cast<std::uint16_t>(Le16(reduction, 2 * t));
    placeNames_.jpdb_close();
    placeDbAvailable_ = placeNames_.jpdb_open(folder / "jpdb.dic", placeNameOffset) == 0;
    // This notice does not depend on verbose_, and the load still returns 0, since the tables
    // themselves are in place.
    if (!placeDbAvailable_) {
        errors_ << "地名ＤＢの初期化に失敗しました。\n"
                << "地名ＤＢを使用せずに翻訳します。\n";
    }
    return 0;
}

// Closes the place names and keeps the buffer: Loaded() stays true and the section readers go on
// answering. The flag makes a second call do nothing.
void BunsetsuTables::unload_bunsetsu_dic() {
    if (placeDbAvailable_) placeNames_.jpdb_close();
    placeDbAvailable_ = false;
}

void BunsetsuTables::UnpackConnections() {
    // Each row: the left codes as 16-bit words, low byte first, the first
    // code in the high bit; then the replacement right code.
    const auto matrix = SectionBytes(kCondic);
    for (int row = 0; row < kRightCodes; ++row) {
        const std::size_t rowAt = static_cast<std::size_t>(row) * kConnectionRowSize;
        Connection& connection = connections_[row];
        // The loop below only sets bits, so a row left from an earlier load has to be cleared
        // first.
        connection = {};
        std::uint16_t word = 0;
        for (int bit = 0; bit < kLeftCodes; ++bit) {
            // A new word is fetched every 16 codes. Left code 20 is bit 19: the word at row byte
            // 2, mask 0x8000 >> 3 = 0x1000, stored as bit 19 of lefts[0], where Takes(20) looks.
            // Left code 65 is the top bit of the word at byte 8 and becomes bit 0 of lefts[1].
            if (bit % 16 == 0) word = byte_order::LoadLittle16(matrix, rowAt + 2 * (bit / 16));
            if ((word & (0x8000 >> (bit % 16))) != 0)
                connection.lefts[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
        connection.replacement = Le16(matrix, rowAt + 24);
    }
}

std::span<const std::uint8_t> BunsetsuTables::SectionBytes(int id) const {
    if (bytes_.empty() || id < 0 || id >= kSectionCount) return {};
    return {bytes_.data() + SectionOffset(id), kSections[id].size};
}

std::string_view BunsetsuTables::Text(int section, std::size_t offset) const {
    const auto bytes = SectionBytes(section);
    if (offset >= bytes.size()) return {};
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    // The search for the NUL stops at the section end, so a text without one is cut there and does
    // not run into the next section.
    return {start, strnlen(start, bytes.size() - offset)};
}

std::optional<RegistrationRule> BunsetsuTables::Rule(int index) const {
    const auto bytes = SectionBytes(kKtyptr);
    if (bytes.empty() || index < 0 || static_cast<std::size_t>(index) >= kRuleCount)
        return std::nullopt;
    const std::size_t at = index * kRuleSize;
    // The end mark is tested on the asked record alone, so callers walk up from 0 and stop at the
    // first nullopt.
    if (bytes[at + 4] == kRuleEnd) return std::nullopt;
    const std::int16_t pattern = Le16(bytes, at);
    return RegistrationRule{pattern < 0 ? std::string_view{} : Text(kKtybuf, pattern),
                            Le16(bytes, at + 2), bytes[at + 4], bytes[at + 5]};
}

std::optional<RegistrationAction> BunsetsuTables::Action(int index) const {
    const auto bytes = SectionBytes(kKtydic);
    if (bytes.empty() || index < 0 || static_cast<std::size_t>(index) >= kActionCount)
        return std::nullopt;
    const std::size_t at = index * kActionSize;
    const std::int16_t base = Le16(bytes, at);
    if (base < 0) return std::nullopt;
    // Offsets count from the base, where the POS text starts, so 0 is free to mean none. With base
    // 100, an offset byte of 5 gives the text at 105 of ktybuf.
    auto relative = [&](std::uint8_t offset) {
        return offset == 0 ? std::string_view{}
                           : Text(kKtybuf, static_cast<std::size_t>(base) + offset);
    };
    RegistrationAction action;
    action.pos = Text(kKtybuf, base);
    action.control = bytes[at + 2];
    action.surfacePattern = relative(bytes[at + 3]);
    action.followingText = relative(bytes[at + 4]);
    action.propertyPattern = relative(bytes[at + 5]);
    action.left = Le16(bytes, at + 6);
    action.right = Le16(bytes, at + 8);
    action.conjugation = relative(bytes[at + 10]);
    action.properties = relative(bytes[at + 11]);
    return action;
}

std::vector<KanjiNumeral> BunsetsuTables::KanjiNumerals() const {
    std::vector<KanjiNumeral> out;
    const auto bytes = SectionBytes(kKandic);
    for (std::size_t at = 0; at + kKanjiNumeralSize <= bytes.size(); at += kKanjiNumeralSize) {
        if (bytes[at + 4] == 0) break;
        // Made unsigned before the split, so the shift brings in zeros: 0xC005 is class 3 with its
        // text at offset 5.
        const auto word = static_cast<std::uint16_t>(Le16(bytes, at + 6));
        out.push_back({Le32(bytes, at), byte_order::LoadBig16(bytes, at + 4),
                       Text(kKanbuf, word & 0x3FFF), word >> 14});
    }
    return out;
}

std::vector<NumberWord> BunsetsuTables::NumberWords() const {
    std::vector<NumberWord> out;
    const auto bytes = SectionBytes(kNumdic);
    for (std::size_t at = 0; at + kNumberWordSize <= bytes.size(); at += kNumberWordSize) {
        if (bytes[at] == 0) break;
        NumberWord word;
        if (!(bytes[at] == 0xFF && bytes[at + 1] == 0xFF))
            word.word = byte_order::LoadBig16(bytes, at);
        word.count = Le16(bytes, at + 2);
        // Read as unsigned, a stored -1 becomes 65535, past the 250 bytes of numbuf, and Text
        // returns an empty view.
        word.text = Text(kNumbuf, static_cast<std::uint16_t>(Le16(bytes, at + 4)));
        out.push_back(word);
    }
    return out;
}

int BunsetsuTables::Numtwo() const {
    const auto bytes = SectionBytes(kNumtwo);
    return bytes.empty() ? -1 : bytes[0];
}

std::vector<FixedExpression> BunsetsuTables::FixedExpressions() const {
    std::vector<FixedExpression> out;
    const auto bytes = SectionBytes(kFixdic);
    for (std::size_t at = 0; at + kFixedExpressionSize <= bytes.size();
         at += kFixedExpressionSize) {
        const std::int16_t first = Le16(bytes, at);
        const std::int16_t second = Le16(bytes, at + 2);
        if (first < 0) break;
        FixedExpression expression{Text(kFixbuf, first), std::nullopt};
        // An offset that leads to no text ends the list just as a negative one does.
        if (expression.first.empty()) break;
        if (second >= 0) expression.second = Text(kFixbuf, second);
        out.push_back(expression);
    }
    return out;
}

// Left and right records share their first three fields, so size is just the stride and the right
// table's fourth number is stepped over. Only an expected code of -1 ends the list.
std::vector<ConnectionModifier> BunsetsuTables::Modifiers(int dic, int buffer,
                                                          std::size_t size) const {
    std::vector<ConnectionModifier> out;
    const auto bytes = SectionBytes(dic);
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        const std::int16_t expected = Le16(bytes, at);
        if (expected == -1) break;
        const std::int16_t condition = Le16(bytes, at + 2);
        out.push_back({expected, condition < 0 ? std::string_view{} : Text(buffer, condition),
                       Le16(bytes, at + 4)});
    }
    return out;
}

std::vector<ConnectionModifier> BunsetsuTables::LeftModifiers() const {
    return Modifiers(kConmoddic, kConmodbuf, kLeftModifierSize);
}

std::vector<ConnectionModifier> BunsetsuTables::RightModifiers() const {
    return Modifiers(kConmoddicr, kConmodbufr, kRightModifierSize);
}

std::vector<RomanisationUnit> BunsetsuTables::Romanisation(int table) const {
    const int dic = table == 1 ? kUnkatadic : kUnkatadic2;
    const int buffer = table == 1 ? kUnkatabuf : kUnkatabuf2;
    std::vector<RomanisationUnit> out;
    const auto bytes = SectionBytes(dic);
    for (std::size_t at = 0; at + kRomanisationSize <= bytes.size(); at += kRomanisationSize) {
        const std::int16_t katakana = Le16(bytes, at);
        if (katakana < 0) break;
        const std::int16_t length = Le16(bytes, at + 2);
        const std::int16_t letters = Le16(bytes, at + 4);
        std::string_view text = Text(buffer, katakana);
        // The length counts bytes: 4 keeps two full-width EUC-JP kana. A negative length keeps
        // everything up to the NUL, and substr clamps one that is too long.
        if (length >= 0) text = text.substr(0, static_cast<std::size_t>(length));
        out.push_back({text, letters < 0 ? std::string_view{} : Text(buffer, letters)});
    }
    return out;
}

}  // namespace je
