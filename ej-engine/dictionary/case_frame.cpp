/*
 * Parses case-frame texts into slots of feature codes and postpositions, and copies or clears such
 * slots. ParseCaseSlots reads tokens in order: a slot keyword selects the slot that the following
 * codes and quoted texts fill. The lists inside a slot end at the first zero code or empty text,
 * and the functions here keep that terminator current instead of wiping what lies behind it. The
 * default frames are parsed from fixed texts on first use and then shared.
 */
#include <algorithm>
#include <cstring>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

namespace {
constexpr std::int16_t kHuman = 198;
constexpr std::int16_t kDoSpeak = 151;
}  // namespace

// Resets the three slot bits and the first element of both lists, which is enough to make them
// read as empty. The high flag bits and the old values behind the first elements remain.
void CaseSlot::Clear() {
    flags &= static_cast<std::uint8_t>(~kFlagMask);
    codes[0] = 0;
    texts[0][0] = '\0';
}

void CaseSlot::CopyFrom(const CaseSlot& other) {
    flags = static_cast<std::uint8_t>((flags & ~kFlagMask) | (other.flags & kFlagMask));
    for (int i = 0; i < kMaxCodes; ++i) {
        codes[i] = other.codes[i];
        if (other.codes[i] == 0) break;
    }
    for (int i = 0; i < 2; ++i) {
        // strncpy: at most 12 bytes, padded with zeros when shorter.
        const auto& source = other.texts[i];
        const std::size_t length = strnlen(source.data(), kTextSize);
        std::copy_n(source.data(), length, texts[i].data());
        std::fill(texts[i].begin() + static_cast<std::ptrdiff_t>(length), texts[i].end(), '\0');
        if (length == 0) break;
    }
}

int CaseSlot::CodeCount() const {
    int n = 0;
    while (n < kMaxCodes && codes[n] != 0) ++n;
    return n;
}

std::string_view CaseSlot::Text(int i) const {
    return std::string_view(texts[i].data(), strnlen(texts[i].data(), kTextSize));
}

void CaseSlot::SetText(int i, std::string_view text) {
    texts[i].fill('\0');
    std::copy_n(text.data(), std::min(text.size(), kTextSize - 1), texts[i].data());
}

void CaseFrame::CopyFrom(const CaseFrame& other) {
    // kNounBits contains bit 0 and kArgumentBit does not, so this bit marks a slot that describes
    // the headword.
    if (other.slots[0].flags & 0x01) {
        slots[0].CopyFrom(other.slots[0]);
        slots[1].Clear();
        slots[2].Clear();
        return;
    }
    for (int i = 0; i < 3; ++i) slots[i].CopyFrom(other.slots[i]);
}

bool CaseFrame::IsEmpty() const {
    return std::all_of(slots.begin(), slots.end(), [](const CaseSlot& slot) {
        return slot.codes[0] == 0 && slot.texts[0][0] == '\0' &&
               (slot.flags & CaseSlot::kFlagMask) == 0;
    });
}

// Replaces the first kHuman by kDoSpeak and puts kHuman back at the end: codes 198, 5 become 151,
// 5, 198. With ten codes there is no room for that, and kHuman is dropped. A slot without kHuman,
// or with it negated as an exclusion, is left alone.
void AddSpeakerFeature(CaseSlot& slot) {
    const int count = slot.CodeCount();
    auto* human = std::find(slot.codes.begin(), slot.codes.begin() + count, kHuman);
    if (human == slot.codes.begin() + count) return;
    *human = kDoSpeak;
    if (count < CaseSlot::kMaxCodes) {
        slot.codes[count] = kHuman;
        if (count + 1 < CaseSlot::kMaxCodes) slot.codes[count + 1] = 0;
    }
}

std::array<CaseSlot, 4>& ParseCaseSlots(std::array<CaseSlot, 4>& slots, const char* text) {
    for (auto& slot : slots) slot.Clear();
    int current = 0, codeCount = 0, textCount = 0;
    bool subject = false;
    // A null text reads as an empty one and gives four cleared slots.
    const char* cursor = text ? text : "";
    // Selecting a slot restarts its lists but not its flags: a keyword given twice adds its bits
    // again, and the codes that follow overwrite the earlier ones from the front.
    auto selectSlot = [&](int index, std::uint8_t bits) {
        current = index;
        slots[current].flags |= bits;
        codeCount = 0;
        textCount = 0;
    };
    for (std::string token = ReadNextToken(cursor); !token.empty(); token = ReadNextToken(cursor)) {
        CaseSlot& slot = slots[current];
        if (token == "N") {
            selectSlot(0, CaseSlot::kNounBits);
        } else if (token == "SUBJ") {
            selectSlot(0, CaseSlot::kArgumentBit);
            subject = true;
        } else if (token == "OBJ1") {
            selectSlot(1, CaseSlot::kArgumentBit);
        } else if (token == "OBJ2") {
            selectSlot(2, CaseSlot::kArgumentBit);
        } else if (token[0] == '"') {
            if (textCount < 2) {
                std::string_view inner = token.size() >= 2
                                             ? std::string_view(token).substr(1, token.size() - 2)
                                             : std::string_view();
                // Ten bytes hold five two-byte characters, and a leading '!' gets one byte more.
                // Both lengths leave room for a terminator in the twelve bytes.
                inner = inner.substr(0, inner.starts_with('!') ? 11 : 10);
                slot.SetText(textCount, inner);
                ++textCount;
                if (textCount < 2) slot.texts[textCount][0] = '\0';
            }
        } else {
            std::string_view name = token;
            bool exclude = false;
            if (name[0] == '+') {
                name.remove_prefix(1);
            } else if (name[0] == '-') {
                name.remove_prefix(1);
                exclude = true;
            }
            const int code = FindSemanticFeature(name);
            if (code != 0 && codeCount < CaseSlot::kMaxCodes) {
                slot.codes[codeCount++] = static_cast<std::int16_t>(exclude ? -code : code);
                // Clear does not wipe the later codes, so the terminator moves along with every
                // code stored; a full list of ten has none.
                if (codeCount < CaseSlot::kMaxCodes) slot.codes[codeCount] = 0;
            }
        }
    }
    // Waits for the end of the text, because the codes of the subject come after the SUBJ token.
    if (subject) AddSpeakerFeature(slots[0]);
    return slots;
}

namespace {
CaseFrame DefaultFrameOf(const char* text) {
    std::array<CaseSlot, 4> parsed;
    ParseCaseSlots(parsed, text);
    CaseFrame frame;
    for (auto& slot : frame.slots) slot.Clear();
    frame.slots[0].CopyFrom(parsed[0]);
    return frame;
}
}  // namespace

const CaseFrame& DefaultNounCaseFrame() {
    static const CaseFrame frame = DefaultFrameOf("N");
    return frame;
}

const CaseFrame& DefaultProperNounCaseFrame() {
    static const CaseFrame frame = DefaultFrameOf("N townname personname product");
    return frame;
}

}  // namespace ej
