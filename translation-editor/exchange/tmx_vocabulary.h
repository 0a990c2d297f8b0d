// The element and attribute names of the TMX files the editor writes and
// reads, and the properties that carry a sentence's state bits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "translation-editor/sentences/sentence_info.h"

namespace tmx {

inline constexpr std::u16string_view kTmx = u"tmx";
inline constexpr std::u16string_view kHeader = u"header";
inline constexpr std::u16string_view kBody = u"body";
inline constexpr std::u16string_view kTu = u"tu";
inline constexpr std::u16string_view kProp = u"prop";
inline constexpr std::u16string_view kTuv = u"tuv";
inline constexpr std::u16string_view kSeg = u"seg";
inline constexpr std::u16string_view kSrclang = u"srclang";
inline constexpr std::u16string_view kType = u"type";
inline constexpr std::u16string_view kLang = u"lang";
inline constexpr std::u16string_view kTuid = u"tuid";

// Ties the type name of a prop element to bits in one of a sentence's two state bytes. Writer and
// reader can share one table of these, so a name and its bit cannot drift apart.
struct StateProperty {
    std::u16string_view type;
    // Picks the byte: true for state2, false for state.
    bool secondByte;
    std::uint8_t mask;

    bool IsSet(const SentenceInfo& sentence) const {
        // The choice of byte must be the same here and in Apply, or a property would be read from
        // one byte and stored in the other.
        return ((secondByte ? sentence.state2 : sentence.state) & mask) != 0;
    }
    void Apply(SentenceInfo& sentence, bool on) const {
        std::uint8_t& bits = secondByte ? sentence.state2 : sentence.state;
        // The other bits of the byte stay as they are: with bits 0x05 and mask 0x04, off gives
        // 0x01 and on gives 0x05. The operators work on int, hence the cast back to a byte.
        bits = static_cast<std::uint8_t>(on ? (bits | mask) : (bits & ~mask));
    }
};

// In the order they are written.
inline constexpr std::array<StateProperty, 9> kStateProperties{{
    {u"NeedsScanning", false, SentenceInfo::NeedsScanning},
    {u"MachineTranslated", false, SentenceInfo::MachineTranslated},
    {u"Locked", false, SentenceInfo::Locked},
    {u"TranslateAsSrc", false, SentenceInfo::TranslateAsSrc},
    {u"PostEdited", false, SentenceInfo::PostEdited},
    {u"BookMarked", false, SentenceInfo::BookMarked},
    {u"NeedsMachineTranslation", false, SentenceInfo::NeedsMachineTranslation},
    {u"SrcChangedSinceTrg", false, SentenceInfo::SrcChangedSinceTrg},
    {u"ManualEndOfSentence", true, SentenceInfo::ManualEndOfSentence},
}};

}  // namespace tmx
