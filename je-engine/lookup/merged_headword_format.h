// Layout of the merged headword index file (".mhi", beside the first common
// dictionary), written by the dictionary builder over the dictionaries it
// built and read back when the engine opens that same set, so the index is
// not merged again in every process. All numbers little-endian. The header
// names the dictionaries by slot with an identity of their index tables; the
// tables follow it in the order below, each a whole number of records, so
// that each lies aligned to its records where the file is mapped:
//   keys            keys x 16 (head u64, at u32, key bytes u16, slot u8, 0)
//   postings        postings x 8 (at u32, size u16, slot u8, 0)
//   tails           tails x 8 (postings)
//   groups          groups x 8 (first key, keys: u32 each)
//   cells           cells x 8 (code u17, base u22 << 17, child bits u5 << 39,
//                   key + 1 u20 << 44, 0 for none): the key tree as a double
//                   array over the keys' characters (TreeCode); from state s
//                   a character of code c leads to t = base(s) + c when t's
//                   code is c, each base the base of one state alone and
//                   base 0 no state's. A state's child bits have ChildBit of
//                   each child's code set. A state that ends a key keeps the
//                   key's number. Roots have no cell; cell 0 and free cells
//                   have code 0
//   character runs  runs x 28 (slots, empty slots, first tail, tails, tail
//                   slots, first group, groups: u32 each)
//   posting starts  (keys + 1) x 4
//   key slots       keys x 4
//   roots           runs x 4 (the base of the character's root state in
//                   the key tree, 0 none)
//   group codes     groups x 2 (the key's first two bytes)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace je::merged_index_format {

constexpr std::string_view kMagic = "ZTMHIDX4";
constexpr std::string_view kExtension = ".mhi";
constexpr std::size_t kSlots = 32;

constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kRunCountAt = 8;
constexpr std::size_t kTailCountAt = 12;
constexpr std::size_t kGroupCountAt = 16;
constexpr std::size_t kKeyCountAt = 20;
constexpr std::size_t kPostingCountAt = 24;
constexpr std::size_t kCellCountAt = 28;
constexpr std::size_t kIdentitiesAt = 32;  // u64 per slot, 0 for a slot not covered
constexpr std::size_t kHeaderSize = kIdentitiesAt + 8 * kSlots;

constexpr std::size_t kRunSize = 28;
constexpr std::size_t kPostingSize = 8;
constexpr std::size_t kGroupCodeSize = 2;
constexpr std::size_t kGroupSize = 8;
constexpr std::size_t kKeySize = 16;
constexpr std::size_t kPostingStartSize = 4;
constexpr std::size_t kKeySlotsSize = 4;
constexpr std::size_t kRootSize = 4;
constexpr std::size_t kCellSize = 8;
constexpr std::size_t kMaxCells = std::size_t{1} << 22;
constexpr std::size_t kMaxTreeKeys = std::size_t{1} << 20;
constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

// A cell's fields.
constexpr int kCodeBits = 17;
constexpr int kBaseBits = 22;
constexpr int kChildBitsAt = kCodeBits + kBaseBits;
constexpr int kChildBits = 5;
constexpr int kKeyAt = kChildBitsAt + kChildBits;
constexpr std::uint64_t kCodeMask = (std::uint64_t{1} << kCodeBits) - 1;
constexpr std::uint32_t kChildBitsMask = (1u << kChildBits) - 1;
static_assert(kMaxCells == std::size_t{1} << kBaseBits && kMaxTreeKeys == std::size_t{1}
                                                                              << (64 - kKeyAt));
// The child bit of a code: a walk whose next code's bit its state lacks
// ends there without a read of the table (most walks end on a character
// the state has no child for, in a cell far from its children's).
constexpr std::uint32_t ChildBit(std::uint32_t code) { return code % kChildBits; }
// The code of a key's character in the tree: the two-byte characters of the
// keys, nearly all of them, in one dense range from 1, so that a state's
// children lie close together; any other pair of bytes after them.
constexpr std::uint32_t TreeCode(std::uint8_t lead, std::uint8_t trail) {
    constexpr std::uint32_t kRowCells = 0x100 - 0xA1;
    if (lead >= 0xA1 && trail >= 0xA1) return (lead - 0xA1u) * kRowCells + (trail - 0xA1u) + 1;
    return kRowCells * kRowCells + 1 + (std::uint32_t{lead} << 8 | trail);
}
static_assert(TreeCode(0xFF, 0xFF) < TreeCode(0, 0) && TreeCode(0, 0) + 0xFFFF <= kCodeMask);

}  // namespace je::merged_index_format
