/*
 * Converts the code table between its fixed-size byte image and CodeTableContents, and packs named
 * property values into a 32-bit word. EncodeCodeTable and DecodeCodeTable follow one layout, in
 * which names are 16-bit little-endian offsets into a shared string area. Each property group owns
 * a mask and shift; AssignPropertyBits can set them, and they must be in place before encoding or
 * before PropertyBits and PropertyText are used. Input that does not fit or contradicts itself
 * ends in a CodeTableError.
 */
#include "je-engine/dictionary/code_table.h"

#include <bit>
#include <cstring>
#include <map>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;

// Entry 0 of each list is not used for a name, so at most 255 names fit.
constexpr std::size_t kPartsOfSpeech = 256;
constexpr std::size_t kGroupsEnd = kValueNamesAt;  // the value-name list follows
// One row is held back for the zero name offset that ends the group list.
constexpr std::size_t kMaxGroups = (kGroupsEnd - kPropertyGroupsAt) / kPropertyGroupSize - 1;
constexpr std::size_t kValueNamesEnd = 4024;  // semantic combinations follow

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

const PropertyGroup& FindGroup(const std::vector<PropertyGroup>& groups, std::string_view name) {
    for (const auto& group : groups) {
        if (group.name == name) return group;
    }
    throw CodeTableError("no property group " + Quoted(name));
}

// A shift above 31 is undefined for a 32-bit value, and overlapping masks would let one group's
// value change another's. Both directions call this before the groups are relied on.
void CheckMasks(const std::vector<PropertyGroup>& groups) {
    std::uint32_t used = 0;
    for (const auto& group : groups) {
        if (group.shift > 31)
            throw CodeTableError("property group " + Quoted(group.name) +
                                 " shifts by more than 31 bits");
        if (used & group.mask)
            throw CodeTableError("property group " + Quoted(group.name) +
                                 " shares bits with another group");
        used |= group.mask;
    }
}

// Name strings from byte 6330; each distinct name is stored once.
class NameArea {
  public:
    explicit NameArea(std::span<std::uint8_t> table) : table_(table) {}

    // Returns the offset from the start of the name area. If "ab" comes first it gets 1, and the
    // next new name gets 4, as the closing zero takes a byte. That zero is not written: the table
    // must be zero-filled beforehand.
    std::uint16_t Offset(const std::string& name) {
        if (name.empty()) return 0;
        if (auto found = offsets_.find(name); found != offsets_.end()) return found->second;
        if (kNamesAt + next_ + name.size() + 1 > kCodeTableSize)
            throw CodeTableError("code table names overflow at " + Quoted(name));
        std::memcpy(table_.data() + kNamesAt + next_, name.data(), name.size());
        const auto offset = static_cast<std::uint16_t>(next_);
        next_ += name.size() + 1;
        offsets_.emplace(name, offset);
        return offset;
    }

  private:
    std::span<std::uint8_t> table_;
    std::size_t next_ = 1;  // offset 0 is the empty name
    std::map<std::string, std::uint16_t> offsets_;
};

// `offsetAt` is the place of the offset, not of the name. The search for the closing zero is
// limited to the table, and a name that reaches the end without one is refused.
std::string NameAt(std::span<const std::uint8_t> table, std::size_t offsetAt) {
    const std::size_t at = kNamesAt + byte_order::LoadLittle16(table, offsetAt);
    if (at >= table.size())
        throw CodeTableError("code table name offset at byte " + std::to_string(offsetAt) +
                             " points past the table");
    const auto* start = reinterpret_cast<const char*>(table.data() + at);
    const std::size_t length = strnlen(start, table.size() - at);
    if (at + length == table.size())
        throw CodeTableError("code table name at byte " + std::to_string(at) +
                             " runs to the end of the table");
    return {start, length};
}

// Entry n goes to index n - 1. Empty names at the end are dropped, but those in between stay so
// that the later numbers do not shift.
std::vector<std::string> PosNames(std::span<const std::uint8_t> table, std::size_t at) {
    std::vector<std::string> names;
    for (std::size_t n = 1; n < kPartsOfSpeech; ++n) names.push_back(NameAt(table, at + 2 * n));
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

}  // namespace

// Lays the groups out from the lowest bit upwards in vector order, replacing any shift and mask
// they had. Reordering groups or adding values therefore changes the meaning of bits already
// stored.
void AssignPropertyBits(std::vector<PropertyGroup>& groups) {
    int next = 0;
    for (auto& group : groups) {
        if (group.values.empty())
            throw CodeTableError("property group " + Quoted(group.name) + " has no values");
        // Values are numbered from 1 because 0 means that the group is not set. Three values fit
        // in 2 bits, but four need 3.
        const int width = std::bit_width(group.values.size());
        if (next + width > 32) throw CodeTableError("property groups need more than 32 bits");
        group.shift = static_cast<std::uint8_t>(next);
        // The 64-bit one keeps the shift defined for a width of 32. Groups of three and four
        // values get the masks 0x3 and 0x1C, with shifts 0 and 2.
        group.mask = static_cast<std::uint32_t>(((std::uint64_t{1} << width) - 1) << next);
        next += width;
    }
}

// The result covers one group only, and results for different groups can be joined with OR. The
// second value of a group with shift 2 gives 2 << 2 = 8. An unknown group or value throws.
std::uint32_t PropertyBits(const std::vector<PropertyGroup>& groups, std::string_view name,
                           std::string_view value) {
    const PropertyGroup& group = FindGroup(groups, name);
    for (std::size_t v = 0; v < group.values.size(); ++v) {
        if (group.values[v] == value)
            return static_cast<std::uint32_t>(v + 1) << group.shift & group.mask;
    }
    throw CodeTableError("property group " + Quoted(name) + " has no value " + Quoted(value));
}

// The reverse of PropertyBits for a whole word: groups appear in vector order as "(name value)",
// and a group whose bits are 0 is left out.
std::string PropertyText(const std::vector<PropertyGroup>& groups, std::uint32_t bits) {
    std::string text;
    std::uint32_t known = 0;
    for (const auto& group : groups) {
        known |= group.mask;
        const std::uint32_t v = (bits & group.mask) >> group.shift;
        if (v == 0) continue;
        // A mask can hold more numbers than there are values: with four values in 3 bits, 5 to 7
        // have no name.
        if (v > group.values.size() || group.values[v - 1].empty())
            throw CodeTableError("property group " + Quoted(group.name) + " has no value " +
                                 std::to_string(v));
        text += "(" + group.name + " " + group.values[v - 1] + ")";
    }
    // Bits that belong to no group would vanish from the text without a trace, so they are
    // refused.
    if (bits & ~known) throw CodeTableError("property bits outside every group");
    return text;
}

std::vector<std::uint8_t> EncodeCodeTable(const CodeTableContents& contents) {
    // Zero-filling matters: entries left unwritten read as empty names, and it supplies the
    // closing zeros of the names and lists.
    std::vector<std::uint8_t> table(kCodeTableSize, 0);
    std::span<std::uint8_t> bytes(table);
    NameArea names(bytes);
    // List index i is stored as entry i + 1, the numbering PosNames reads back.
    auto putPosNames = [&](const std::vector<std::string>& list, std::size_t at) {
        if (list.size() >= kPartsOfSpeech)
            throw CodeTableError("more than 255 part-of-speech names");
        for (std::size_t i = 0; i < list.size(); ++i)
            byte_order::StoreLittle16(bytes, at + 2 * (i + 1), names.Offset(list[i]));
    };
    putPosNames(contents.targetNames, kTargetPosNamesAt);
    putPosNames(contents.sourceNames, kSourcePosNamesAt);
    // The decoder reads classes only for as many parts of speech as it has names, so further
    // classes would be lost.
    if (contents.sourceClasses.size() > contents.sourceNames.size())
        throw CodeTableError("word-form classes for parts of speech without a name");
    if (contents.formFlagNames.size() > kFormClasses)
        throw CodeTableError("more than 10 word-form classes");
    for (std::size_t n = 0; n < contents.sourceClasses.size(); ++n) {
        if (contents.sourceClasses[n] >= kFormClasses)
            throw CodeTableError("word-form class " + std::to_string(contents.sourceClasses[n]) +
                                 " beyond the table's rows");
        bytes[kPosClassAt + n + 1] = contents.sourceClasses[n];
    }
    for (std::size_t c = 0; c < contents.formFlagNames.size(); ++c) {
        if (contents.formFlagNames[c].size() > kFormFlags)
            throw CodeTableError("more than 10 word-form flags in class " + std::to_string(c));
        // Each class has a row of 20 bytes, one 2-byte name offset per flag.
        for (std::size_t j = 0; j < contents.formFlagNames[c].size(); ++j)
            byte_order::StoreLittle16(bytes, kFlagCountsAt + 20 * c + 2 * j,
                                      names.Offset(contents.formFlagNames[c][j]));
    }

    const auto& groups = contents.propertyGroups;
    if (groups.size() > kMaxGroups) throw CodeTableError("too many property groups");
    // Must run before the loop, which shifts by `group.shift`.
    CheckMasks(groups);
    std::size_t valueIndex = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const PropertyGroup& group = groups[g];
        if (group.name.empty()) throw CodeTableError("property group without a name");
        // The shift binds tighter than the comparison. Mask 0x1C with shift 2 leaves 7, so up to
        // seven values fit.
        if (group.values.size() > group.mask >> group.shift)
            throw CodeTableError("property group " + Quoted(group.name) +
                                 " has more values than its bits hold");
        const std::size_t at = kPropertyGroupsAt + g * kPropertyGroupSize;
        byte_order::StoreLittle16(bytes, at, names.Offset(group.name));
        // This is an index into the value-name list, not a byte offset. After a first group of
        // three values the second starts at 4, since the closing 0 takes index 3.
        byte_order::StoreLittle16(bytes, at + 2, static_cast<std::uint16_t>(valueIndex));
        byte_order::StoreLittle32(bytes, at + 4, group.mask);
        bytes[at + 8] = group.shift;
        // The added 1 reserves room for the closing 0, and the check comes before any value of the
        // group is written.
        if (kValueNamesAt + 2 * (valueIndex + group.values.size() + 1) > kValueNamesEnd)
            throw CodeTableError("property value names overflow at group " + Quoted(group.name));
        for (const auto& value : group.values) {
            // An empty value would be stored as offset 0, which the decoder takes for the end of
            // the run.
            if (value.empty())
                throw CodeTableError("property group " + Quoted(group.name) +
                                     " has an empty value");
            byte_order::StoreLittle16(bytes, kValueNamesAt + 2 * valueIndex++, names.Offset(value));
        }
        ++valueIndex;  // the run's closing 0
    }
    return table;
}

CodeTableContents DecodeCodeTable(std::span<const std::uint8_t> table) {
    // The size is checked first because everything below reads at fixed offsets.
    if (table.size() != kCodeTableSize)
        throw CodeTableError("code table of " + std::to_string(table.size()) + " bytes, not " +
                             std::to_string(kCodeTableSize));
    CodeTableContents contents;
    contents.targetNames = PosNames(table, kTargetPosNamesAt);
    contents.sourceNames = PosNames(table, kSourcePosNamesAt);
    for (std::size_t n = 1; n <= contents.sourceNames.size(); ++n) {
        const std::uint8_t formClass = table[kPosClassAt + n];
        if (formClass >= kFormClasses)
            throw CodeTableError("word-form class " + std::to_string(formClass) +
                                 " of source part of speech " + std::to_string(n) +
                                 " beyond the table's rows");
        contents.sourceClasses.push_back(formClass);
    }
    // Class 0 is also what an unwritten entry holds, so trailing zeros carry nothing. Contents
    // encoded with them come back shorter but give the same bytes.
    while (!contents.sourceClasses.empty() && contents.sourceClasses.back() == 0)
        contents.sourceClasses.pop_back();
    for (std::size_t c = 0; c < kFormClasses; ++c) {
        std::vector<std::string> row;
        for (std::size_t j = 0; j < kFormFlags; ++j)
            row.push_back(NameAt(table, kFlagCountsAt + 20 * c + 2 * j));
        while (!row.empty() && row.back().empty()) row.pop_back();
        contents.formFlagNames.push_back(std::move(row));
    }
    // Empty rows between filled ones stay, because a row's index is its class number.
    while (!contents.formFlagNames.empty() && contents.formFlagNames.back().empty())
        contents.formFlagNames.pop_back();
    // The bound is tested before each row is read, so a list without its end mark throws instead
    // of running into the value names.
    for (std::size_t at = kPropertyGroupsAt;; at += kPropertyGroupSize) {
        if (at + kPropertyGroupSize > kGroupsEnd)
            throw CodeTableError("property groups do not end before the value names");
        // The name offset is compared as a signed number: 0 ends the list, and so does any offset
        // from 0x8000 upwards.
        if (static_cast<std::int16_t>(byte_order::LoadLittle16(table, at)) <= 0) break;
        PropertyGroup group;
        group.name = NameAt(table, at);
        group.mask = byte_order::LoadLittle32(table, at + 4);
        group.shift = table[at + 8];
        for (std::size_t v =
                 kValueNamesAt + 2 * std::size_t{byte_order::LoadLittle16(table, at + 2)};
             ; v += 2) {
            // The start index comes from the table itself and may point anywhere, so each entry is
            // checked before it is read.
            if (v + 2 > kValueNamesEnd)
                throw CodeTableError("values of property group " + Quoted(group.name) +
                                     " run past the value-name list");
            if (byte_order::LoadLittle16(table, v) == 0) break;
            group.values.push_back(NameAt(table, v));
        }
        contents.propertyGroups.push_back(std::move(group));
    }
    // The masks and shifts were copied as found; checking them here lets PropertyBits and
    // PropertyText shift without tests of their own.
    CheckMasks(contents.propertyGroups);
    return contents;
}

}  // namespace je
