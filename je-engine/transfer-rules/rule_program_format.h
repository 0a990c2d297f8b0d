// Stored form of a transfer-rule program, the rule record that dictionary
// entries carry for their local, pre- and main transfer rules: one layout for
// the writer and the reader. Numbers are big-endian.
//
//   0  16-bit total length, counted from byte 0 (the record's own size)
//   2  word list: texts separated by LF, ended by NUL
//   .. body: "{" opens a block of the statement before it, "}" closes it,
//      any other byte starts a statement: a 4-byte head, then the source
//      pattern, the target pattern, the condition and the action parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace je::rule_program {

constexpr std::size_t kTotalLengthAt = 0;
constexpr std::size_t kWordListAt = 2;
constexpr std::size_t kMaxTotalLength = 0xFFFF;
constexpr std::size_t kMaxWords = 264;
constexpr char kWordSeparator = '\n';
constexpr char kBlockOpen = '{';
constexpr char kBlockClose = '}';

// Statement head: bit 7 of bytes 0..2 are flags, bits 0..6 part lengths;
// byte 3 is the action part's length.
constexpr std::size_t kHeadSize = 4;
constexpr std::uint8_t kHeadFlag = 0x80;
constexpr std::uint8_t kPartLengthMask = 0x7F;
constexpr std::size_t kMaxPatternLength = 0x7F;
constexpr std::size_t kMaxActionLength = 0xFF;

// Statement kinds, from the head flags.
constexpr std::uint8_t kKindSkip = 64;           // "%": no target, no action
constexpr std::uint8_t kKindSkipDouble = 68;     // "%%"
constexpr std::uint8_t kKindTransfer = 16;       // "=" target "/"
constexpr std::uint8_t kKindTransferSlash = 17;  // "/" "/"
constexpr std::uint8_t kKindTransferAnd = 18;    // "/" "&"
constexpr std::uint8_t kKindTransferHash = 19;   // "/" "#"

// A pattern part whose first byte has the low nibble 0 is "#", no pattern;
// otherwise node bytes and 2-byte elements alternate, a node byte first and last.
constexpr std::uint8_t kNodeFlagsMask = 0x0F;
constexpr std::size_t kElementSize = 2;

// Names inside feature lists: bits 0..6 a name number, 127 = written out
// (a length byte and the text); bit 7 of an item's name byte marks the last item.
constexpr std::uint8_t kNameNumberMask = 0x7F;
constexpr std::uint8_t kWrittenOutName = 127;
constexpr std::uint8_t kLastItem = 0x80;

// First byte of a value.
constexpr std::uint8_t kValueTextLimit = 0x80;      // below: a text
constexpr std::uint8_t kValueParenthesised = 0x40;  // of a text
constexpr std::uint8_t kValueLengthMask = 0x3F;     // 63: 63 plus the next byte
constexpr std::uint8_t kValueLengthExtended = 63;
constexpr std::uint8_t kValueKindMask = 0xC0;
constexpr std::uint8_t kValueNested = 0xC0;  // with bits 4..5 clear: a feature list
constexpr std::uint8_t kValueFunctionBits = 0x30;
constexpr std::uint8_t kValueReference = 0x80;
constexpr std::uint8_t kReferenceLeadingText = 0x20;
constexpr std::uint8_t kReferenceTrailingText = 0x10;

// Action commands: below 0xF0 a verb with a node and a feature list.
constexpr std::uint8_t kCommandCopyFirst = 0xF0;  // ..0xF3: one byte follows
constexpr std::uint8_t kCommandDelp = 0xF4;
constexpr std::uint8_t kCommandSetpar = 0xF5;
constexpr std::uint8_t kCommandCallFirst = 0xF8;  // ..0xFB: length byte and text
constexpr std::uint8_t kCommandModvpat = 0xFC;    // node byte; low nibble 15: a written-out name
constexpr std::uint8_t kNodeMask = 0x0F;

// The feature whose text values hold target words: each byte the number of a
// word of the list (below 0x80), or kSourceWordItem and a kind byte.
constexpr std::string_view kTargetWordFeature = "TW";
constexpr std::uint8_t kMaxItemWord = 0x7F;
constexpr std::uint8_t kSourceWordItem = 0x81;
constexpr std::uint8_t kSourceWordItself = 1;  // kind: the source word is its own translation

}  // namespace je::rule_program
