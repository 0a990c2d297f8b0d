/*
 * Walks EUC-JP text character by character to look characters up, to rewrite Japanese sentences in
 * place and to recognise item marks at the start of a line. The walks share one reader, CharAt,
 * whose status is also the byte length of the step, with 0 ending the walk. Codes travel with
 * their top bits cleared and get them back before they are compared with EUC values. The class at
 * the end reads its two switches once and then applies the dash change before the blank joining.
 */
#include "je-engine/translation/surface_changes.h"

#include <array>
#include <cstring>

#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/lookup/fullwidth_ascii.h"
#include "je-engine/morphology/item_markers.h"
#include "platform/win32/codepage.h"

namespace je {

namespace {

using Byte = std::uint8_t;

constexpr std::uint16_t kKatakanaLongMark = 0xA1BC;  // ー
constexpr std::uint16_t kMinusSign = 0xA1DD;         // −
constexpr std::uint16_t kHorizontalBar = 0xA1BD;     // ―

// A character of a text with its place.
struct Step {
    std::uint16_t code = 0;  // as euc_text_status gives it
    int status = 0;
    std::size_t at = 0;  // byte offset
};

// The character at byte offset `at`, read as euc_text_status does.
Step CharAt(std::string_view text, std::size_t at) {
    Step step{0, 0, at};
    if (at >= text.size() || text[at] == '\0') return step;
    const auto first = static_cast<Byte>(text[at]);
    if ((first & 0x80) == 0) {
        step.code = first;
        step.status = 1;
        return step;
    }
    // A broken pair gives status 0 just as the end of the text does; a caller that must tell them
    // apart looks at the byte at that offset, as line_item_mark_test does.
    if (at + 1 >= text.size() || (static_cast<Byte>(text[at + 1]) & 0x80) == 0) return step;
    // The bytes B4 C1 become 0x3441: 0xB4 & 0x7F is 0x34 and 0xC1 & 0x7F is 0x41.
    step.code =
        static_cast<std::uint16_t>((first & 0x7F) << 8 | (static_cast<Byte>(text[at + 1]) & 0x7F));
    step.status = 2;
    return step;
}

// Classes of the blank-gap walk.
enum class GapClass { kBlank, kJapanese, kLineEnd, kOther };

GapClass ClassOf(const Step& step) {
    if (step.status == 1) {
        if (step.code == ' ') return GapClass::kBlank;
        if (step.code == '\n' || step.code == '\r') return GapClass::kLineEnd;
        return GapClass::kOther;
    }
    const std::uint16_t euc = step.code | 0x8080;
    const auto lead = static_cast<Byte>(euc >> 8);
    const auto trail = static_cast<Byte>(euc & 0xFF);
    if (euc == 0xA1A1) return GapClass::kBlank;
    // As a line end, this code right after a letter lets the gaps closed so far be joined; as
    // kOther it would cancel the whole join.
    if (euc == 0xADA3) return GapClass::kLineEnd;
    if (euc_is_kanji(lead, trail) || euc_is_katakana_lead(lead) ||
        (lead == 0xA4 && trail >= 0xA1 && trail <= 0xF3))
        return GapClass::kJapanese;
    return GapClass::kOther;
}

// One-byte codes pass unchanged: 0x3441 becomes 0xB4C1, but 0x61 stays 0x61.
std::uint16_t EucOf(std::uint16_t code) { return code > 0xFF ? code | 0x8080 : code; }

// The ASCII an item-mark line's character reads as, 0 for none.
char ItemMarkChar(const Step& step) {
    if (step.status == 1) return static_cast<char>(step.code);
    switch (EucOf(step.code)) {
        case 0xA1CC:  // 〔
        case 0xA1D2:  // 〈
        case 0xA1DA:  // 【
        case 0xA1D0:  // ｛
        case 0xA1D4:  // 《
            return '(';
        case 0xA1CD:  // 〕
        case 0xA1D3:  // 〉
        case 0xA1DB:  // 】
        case 0xA1D1:  // ｝
        case 0xA1D5:  // 》
            return ')';
        case 0xA1FC:  // ●
        case 0xA1FB:  // ○
        case 0xA1BB:  // 〇
        case 0xA1FD:  // ◎
        case 0xA1F9:  // ☆
        case 0xA1FA:  // ★
        case 0xA1FE:  // ◇
        case 0xA2A8:  // ※
        case 0xA2A1:  // ◆
        case 0xA2A2:  // □
        case 0xA2A3:  // ■
            return '-';
        default: {
            const int ascii = fullwidth_ascii_of(step.code);
            // The -1 for "no ASCII form" is folded into 0, which ends the mark in
            // line_item_mark_test.
            return ascii > 0 ? static_cast<char>(ascii) : 0;
        }
    }
}

// "on"/"ON" 1, "off"/"OFF" or absent 0, anything else -1.
int SettingSwitch(const char* value) {
    if (value == nullptr) return 0;
    if (std::strcmp(value, "on") == 0 || std::strcmp(value, "ON") == 0) return 1;
    if (std::strcmp(value, "off") == 0 || std::strcmp(value, "OFF") == 0) return 0;
    return -1;
}

bool ReadSwitch(const JapaneseSurfaceChanges::SettingReader& setting, const char* name,
                std::ostream& out) {
    // An empty reader counts as an absent setting; calling an empty std::function would throw.
    const char* value = setting ? setting(name) : nullptr;
    const int on = SettingSwitch(value);
    if (on >= 0) return on == 1;
    // The engine's messages are EUC-JP, as its console shows them.
    out << WideToMultiByte(20932, Utf8ToUtf16("警告: ")) << name << '=' << value
        << WideToMultiByte(20932,
                           Utf8ToUtf16(": 環境変数値エラー。ONあるいはOFFを使用してください。"))
        << '\n';
    return false;
}

}  // namespace

EucCharStatus euc_text_status(int count, std::string_view text) {
    if (count <= 0) return {};
    std::size_t at = 0;
    // Character widths vary, so each call walks from the start of the text; a loop over rising
    // counts takes quadratic time.
    for (int n = 1;; ++n) {
        const Step step = CharAt(text, at);
        if (step.status == 0) return {};
        if (n == count) return {step.code, step.status};
        at += static_cast<std::size_t>(step.status);
    }
}

int is_blank_code(std::uint16_t code) {
    if (code <= 32) return 1;
    // Clearing the top bits lets one comparison serve both forms: 0xA1A1 and 0x2121 both give
    // 0x2121.
    const std::uint16_t jis = code & 0x7F7F;
    return code > 0xFF && (jis == 0x2121 || jis == 0x266C) ? 1 : 0;
}

int chouon_change(std::string& text) {
    int changed = 0;
    std::uint16_t before = 0;
    for (std::size_t at = 0;;) {
        const Step step = CharAt(text, at);
        if (step.status == 0) break;
        const std::uint16_t euc = EucOf(step.code);
        if ((euc == kMinusSign || euc == kHorizontalBar) && (before >> 8) == 0xA5) {
            // Dash and long mark both take two bytes, so the text keeps its length and the walk
            // its offsets.
            text[at] = static_cast<char>(kKatakanaLongMark >> 8);
            text[at + 1] = static_cast<char>(kKatakanaLongMark & 0xFF);
            // The mark's lead byte is 0xA1, not 0xA5, so a second dash in a row stays as it is.
            before = kKatakanaLongMark;
            changed = 1;
        } else {
            before = step.status == 2 ? euc : 0;
        }
        at += static_cast<std::size_t>(step.status);
    }
    return changed;
}

// The walk only records gaps, and erasing starts once the line has passed every test, so a return
// of 0 leaves the text untouched.
int bunritango_join(std::string& text, std::ostream& out) {
    struct Gap {
        std::size_t blankAt = 0;   // where the blank run starts
        std::size_t letterAt = 0;  // where the next Japanese letter starts
    };
    std::array<Gap, kMaxBlankGaps> gaps{};
    int recorded = 0;
    enum class State { kNone, kOpen, kClosed } state = State::kNone;
    bool openRecorded = false;  // the open gap has its slot
    // While the state is kNone, whatever stands before the first Japanese letter is passed over,
    // blanks included.
    GapClass previous = GapClass::kOther;
    for (std::size_t at = 0;;) {
        const Step step = CharAt(text, at);
        if (step.status == 0) break;
        const GapClass current = ClassOf(step);
        if (previous == GapClass::kJapanese) {
            if (current == GapClass::kJapanese || current == GapClass::kOther) return 0;
            if (current == GapClass::kLineEnd) break;
            state = State::kOpen;  // a blank
            // The slot is only reserved here; `recorded` rises when a letter closes the gap. The
            // 31st gap finds 30 recorded and gets no slot, yet the walk goes on, so the first
            // thirty can still be closed.
            openRecorded = recorded < kMaxBlankGaps;
            if (openRecorded) {
                gaps[static_cast<std::size_t>(recorded)].blankAt = at;
            } else {
                out << "** j_surface_change_utl : Too many blank gaps(" << kMaxBlankGaps << "). \n";
            }
        } else if (previous == GapClass::kBlank && state != State::kNone) {
            if (current == GapClass::kOther) return 0;
            if (current == GapClass::kLineEnd) break;
            if (current == GapClass::kJapanese) {
                state = State::kClosed;
                if (openRecorded) gaps[static_cast<std::size_t>(recorded++)].letterAt = at;
                openRecorded = false;
            }
        } else if (state != State::kNone) {
            return 0;  // a line end or another character after a gap
        }
        previous = current;
        at += static_cast<std::size_t>(step.status);
    }
    // A line that ends in blanks leaves the state at kOpen, which also keeps its earlier gaps from
    // being closed.
    if (state != State::kClosed || recorded == 0) return 0;
    // Later gaps first, so that the offsets of the earlier ones stay right.
    for (int g = recorded - 1; g >= 0; --g) {
        const Gap& gap = gaps[static_cast<std::size_t>(g)];
        text.erase(gap.blankAt, gap.letterAt - gap.blankAt);
    }
    return 1;
}

int fullwidth_ascii_of(std::uint16_t code) {
    const std::uint16_t euc = code | 0x8080;
    if (euc == 0xA1EC) return '\'';  // ′
    if (euc == 0xA1ED) return '"';   // ″
    if (euc == 0xA1EF) return '\\';  // ￥
    const char ascii = FullWidthToAscii(euc);
    // The table's 0 means no ASCII form; the cast to unsigned char keeps a found character from
    // ever equalling -1.
    return ascii != 0 ? static_cast<unsigned char>(ascii) : -1;
}

int line_item_mark_test(std::string_view text) {
    std::size_t at = 0;
    Step step = CharAt(text, at);
    // The status must be tested first: at the end of the text the code is 0, which counts as
    // blank, and a step of 0 bytes would loop forever.
    while (step.status != 0 && is_blank_code(step.code)) {
        at += static_cast<std::size_t>(step.status);
        step = CharAt(text, at);
    }
    constexpr std::size_t kMaxMarkChars = 30;
    std::string collected;
    for (;; step = CharAt(text, at)) {
        if (step.status == 0) {
            // The end of the text ends the mark; a broken character is no mark.
            if (at < text.size() && text[at] != '\0') return 0;
            break;
        }
        // Blanks must be caught before ItemMarkChar, since the ideographic space has an ASCII form
        // and would be collected as part of the mark.
        if (is_blank_code(step.code) || static_cast<Byte>(text[at]) == 0xFF) break;
        const char ascii = ItemMarkChar(step);
        if (ascii == 0) break;
        // Exactly thirty characters still reach the marker tests; one more that reads as ASCII
        // rejects the line.
        if (collected.size() == kMaxMarkChars) return 0;
        collected += ascii;
        at += static_cast<std::size_t>(step.status);
    }
    // With nothing collected, the character that stopped the walk may itself be a bullet without
    // an ASCII form, such as "・".
    if (collected.empty()) return step.status == 2 && is_bullet_char(step.code) ? 1 : 0;
    // "【１】" arrives here as "(1)" and "●" as "-", so the marker tests see plain ASCII.
    return is_list_marker(collected) || is_bracket_marker(collected) ? 1 : 0;
}

// Members are initialised in declaration order, so `out_` is not yet bound while the switches are
// read; hence the parameter `out` is passed. The stream is kept by reference and must outlive the
// object.
JapaneseSurfaceChanges::JapaneseSurfaceChanges(const SettingReader& setting, std::ostream& out)
    : chouon_(ReadSwitch(setting, "BCON_CHOUON_CHANGE", out)),
      bunritango_(ReadSwitch(setting, "BCON_BUNRITANGO_CHANGE", out)),
      out_(out) {}

int JapaneseSurfaceChanges::jp_surface_change(std::string& sentence) const {
    int changed = 0;
    if (chouon_) changed |= chouon_change(sentence);
    // The joining runs whether or not a dash changed, and `|=` keeps a 1 from the first step.
    if (bunritango_) changed |= bunritango_join(sentence, out_);
    return changed;
}

}  // namespace je
