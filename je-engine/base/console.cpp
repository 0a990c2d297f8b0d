/*
 * Turns engine text into bytes for a terminal and sends them to one stream. console_setup picks a
 * terminal type and a kanji code from a name or the environment and keeps them in the shared
 * EngineState, which the other functions reach through console(), so the set-up runs on first use.
 * log_write_text cuts a text into runs of plain and high bytes: plain runs go to write_bytes, high
 * runs to console_put_kanji, which recodes them first. The cursor, clearing and highlight
 * functions choose an escape sequence by terminal type and write nothing for type 0.
 */
#include "je-engine/base/console.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

constexpr int kCodeJis = 1;
constexpr int kCodeEuc = 2;
constexpr int kCodeSjis = 3;
// A flag bit on top of the code, not a fourth code: 3 + 16 = 19 is Shift-JIS output with Shift-JIS
// input as well. It must be masked off before a comparison with the codes above: 19 & ~16 = 3.
constexpr int kSjisInputMark = 16;
constexpr std::size_t kStagingSize = 2048;
// Compared before a character is staged. The longest addition is the five bytes of "[DEL]", so a
// piece ends at 2038 + 5 = 2043 bytes at most and fits the reserved buffer.
constexpr std::size_t kStagingLimit = 2038;

EngineState& console() {
    if (!engine_state().consoleReady) console_setup("");
    return engine_state();
}

// A short write counts as a failure and gives -1, even if some bytes went out. An empty text gives
// 0 without touching the stream.
int write_bytes(std::string_view bytes) {
    EngineState& state = console();
    if (bytes.empty()) return 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), state.consoleStream);
    std::fflush(state.consoleStream);
    return written == bytes.size() ? static_cast<int>(written) : -1;
}

void use_jis_sequences(EngineState& state) {
    state.kanjiCode = kCodeJis;
    state.kanjiIn = "\x1B$@";
    state.kanjiOut = "\x1B(J";
}

// Sequences of the three terminal types for the controls.
struct Controls {
    const char* clearToEnd;
    const char* clearLineEnd;
    const char* highlightOn[7];
    const char* highlightOff[7];
};
// Row type - 1 serves a terminal type. Literals are split after the escape byte because a hex
// escape takes in all hex digits that follow: "\x1Bc" would be read as the single value 1BC.
constexpr Controls kControls[] = {
    {"\x1BJ",
     "\x1BK",
     {"\x1B"
      "c",
      "\x1B"
      "a",
      "\x1B"
      "c",
      "\x1B"
      "g",
      "\x1B"
      "i",
      "\x1B"
      "k",
      "\x1B"
      "c"},
     {"\x1B"
      "d",
      "\x1B"
      "b",
      "\x1B"
      "d",
      "\x1B"
      "h",
      "\x1B"
      "j",
      "\x1B"
      "l",
      "\x1B"
      "d"}},
    {"\x1B[J",
     "\x1B[K",
     {"\x1B[7m", "\x1B[7m", "\x1B[7m", "\x1B[4m", "\x1B[6m", "\x1B[1m", "\x1B[7m"},
     {"\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m"}},
    {"\x1B[J",
     "\x1B[K",
     {"\x1B[7m", "\x1B[7m", "\x1B[5m", "\x1B[4m", "\x1B[4m", "\x1B[7m", "\x1B[1m"},
     {"\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m", "\x1B[m"}},
};

// Null stands for type 0, a terminal without known sequences, so callers must test the result
// before using it.
const Controls* controls() {
    const int type = console().terminalType;
    return type >= 1 && type <= 3 ? &kControls[type - 1] : nullptr;
}

}  // namespace

// The first letter of the name decides, except that "DOSout" and "rtuxe" are compared whole. Type
// and code are reset to 0 first, so a letter without a case leaves a terminal with no controls and
// no kanji.
void console_setup(const char* terminal) {
    EngineState& state = engine_state();
    state.consoleReady = true;
    state.consoleStream = stdout;
    state.terminalType = 0;
    state.kanjiCode = 0;
    const bool named = terminal != nullptr && *terminal != '\0';
    const char* term = named ? terminal : std::getenv("TERM");
    const std::string_view name = term ? term : "";
    if (!name.empty()) {
        switch (name.front()) {
            case 'D':
                state.terminalType = 3;
                // "DOSout" gives 3, for output only. Another name in D, such as "DOS", gives 19,
                // and the extra bit makes console_sjis_to_euc convert.
                state.kanjiCode = kCodeSjis + (name == "DOSout" ? 0 : kSjisInputMark);
                break;
            case 'i':
            case 'j':
            case 'x':
                state.terminalType = 3;
                state.kanjiCode = kCodeEuc;
                break;
            case 'k':
                state.terminalType = 2;
                state.kanjiCode = kCodeEuc;
                break;
            case 's':
                state.terminalType = 2;
                break;
            case 'r':
                if (name == "rtuxe") {
                    state.terminalType = 2;
                    state.kanjiCode = kCodeEuc;
                } else {
                    state.terminalType = 1;
                    use_jis_sequences(state);
                }
                break;
            default:
                break;
        }
    }
    // Runs after the switch on the name, so the variable replaces the code that TERM chose but not
    // the terminal type: TERM "xterm" with "jis" stays type 3 and prints JIS.
    if (!named) {
        const char* code = engine_getenv("KANJI_PRINT_CODE");
        const std::string_view value = code ? code : "";
        if (!value.empty()) {
            switch (value.front()) {
                case 'E':
                case 'e':
                    state.kanjiCode = kCodeEuc;
                    break;
                case 'J':
                case 'j':
                case 'R':
                case 'r':
                    use_jis_sequences(state);
                    break;
                case 'S':
                case 's':
                    state.kanjiCode = kCodeSjis + (value == "SJout" ? 0 : kSjisInputMark);
                    break;
                default:
                    break;
            }
        }
    }
    // 24 rows for type 3, 40 for types 1 and 2, 34 for type 0. console_move_cursor clamps to these
    // limits.
    state.screenRows = state.terminalType == 3 ? 24 : state.terminalType != 0 ? 40 : 34;
    state.screenColumns = 80;
}

int console_get_mode(std::string* kanjiIn, std::string* kanjiOut, int* rows, int* columns) {
    EngineState& state = console();
    if (kanjiIn) *kanjiIn = state.kanjiIn;
    if (kanjiOut) *kanjiOut = state.kanjiOut;
    if (rows) *rows = state.screenRows;
    if (columns) *columns = state.screenColumns;
    const int code = state.kanjiCode & ~kSjisInputMark;
    return code == kCodeJis || code == kCodeEuc ? 1 : code == kCodeSjis ? 2 : 0;
}

int console_put_kanji(const char* text) {
    EngineState& state = console();
    const std::string_view in = text ? text : "";
    std::string out;
    const int code = state.kanjiCode & ~kSjisInputMark;
    // Takes whole pairs only, so an odd last byte is dropped. High bits are stripped first, which
    // makes 0xA4 0xA2 and 0x24 0x22 the same character.
    for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
        const Byte first = static_cast<Byte>(in[i]) & 0x7F;
        const Byte second = static_cast<Byte>(in[i + 1]) & 0x7F;
        Byte sjis[2];
        switch (code) {
            case kCodeJis:
                out.push_back(static_cast<char>(first));
                out.push_back(static_cast<char>(second));
                break;
            case kCodeEuc:
                out.push_back(static_cast<char>(first | 0x80));
                out.push_back(static_cast<char>(second | 0x80));
                break;
            case kCodeSjis:
                if (euc_char_to_sjis(first, second, sjis))
                    out.append({char(sjis[0]), char(sjis[1])});
                break;
            default:
                return 0;
        }
    }
    // One pair of shift sequences encloses the whole run. An empty run gets none, so write_bytes
    // sees an empty text and returns 0.
    if (code == kCodeJis && !out.empty()) out = state.kanjiIn + out + state.kanjiOut;
    return write_bytes(out);
}

int console_sjis_to_euc(std::string& text) {
    if (!(console().kanjiCode & kSjisInputMark)) return 0;
    std::string out;
    int result = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_high(text[i])) {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 == text.size()) break;  // a lone lead byte is cut
        Byte jis[2];
        if (sjis_char_to_jis(static_cast<Byte>(text[i]), static_cast<Byte>(text[i + 1]), jis))
            out.append({char(jis[0] | 0x80), char(jis[1] | 0x80)});
        else
            result = -1;
        // Steps over the second byte whether or not the pair converted; otherwise the 0x40 of a
        // removed character would come out as "@".
        ++i;
    }
    text = std::move(out);
    return result;
}

int log_write_text(const char* text) {
    const std::string_view in = text ? text : "";
    std::string staged;
    staged.reserve(kStagingSize);
    bool stagedHigh = false;
    int result = 0;
    // Sends the staged run to the printer for its kind. A failure is remembered in the result, but
    // later pieces are still tried.
    auto flush = [&] {
        if (staged.empty()) return;
        const int written = stagedHigh ? console_put_kanji(staged.c_str()) : write_bytes(staged);
        if (written < 0) result = -1;
        staged.clear();
    };
    for (char c : in) {
        const bool high = is_high(c);
        // The flush must come before stagedHigh changes, because it picks the printer by the kind
        // of the bytes already staged. With 5000 plain bytes the pieces are 2039, 2039 and 922
        // long.
        if (high != stagedHigh || staged.size() > kStagingLimit) flush();
        stagedHigh = high;
        const Byte b = static_cast<Byte>(c);
        // Tab is 9, and 9 + 64 = 73 is "I", so it prints as "^I". A newline becomes "^J" in the
        // same way, so a real line end has to come from log_flush_line.
        if (b < 32) {
            staged.push_back('^');
            staged.push_back(static_cast<char>(b + 64));
        } else if (b == 127) {
            staged.append("[DEL]");
        } else {
            staged.push_back(static_cast<char>(b & 0x7F));
        }
    }
    flush();
    return result;
}

int log_flush_line() { return write_bytes("\n"); }

int console_move_cursor(int row, int column) {
    EngineState& state = console();
    auto clamp = [](int value, int limit) { return value < 1 ? 1 : value > limit ? limit : value; };
    row = clamp(row, state.screenRows);
    column = clamp(column, state.screenColumns);
    char sequence[32] = "";
    // Type 1 takes each position as one character, offset by 31: row 1 is a space (32) and column
    // 80 is "o" (111). The clamping above keeps these values printable and never zero. Types 2 and
    // 3 take decimal numbers; for type 0 the sequence stays empty and the result is 0.
    if (state.terminalType == 1)
        std::snprintf(sequence, sizeof sequence, "\x1BY%c%c", row + 31, column + 31);
    else if (state.terminalType == 2 || state.terminalType == 3)
        std::snprintf(sequence, sizeof sequence, "\x1B[%d;%dH", row, column);
    return write_bytes(sequence);
}

int console_clear_to_end() {
    const Controls* c = controls();
    return c ? write_bytes(c->clearToEnd) : 0;
}

int console_clear_line_end() {
    const Controls* c = controls();
    return c ? write_bytes(c->clearLineEnd) : 0;
}

int console_highlight(int kind, bool on) {
    const Controls* c = controls();
    if (!c || kind < 1 || kind > 7) return 0;
    return write_bytes(on ? c->highlightOn[kind - 1] : c->highlightOff[kind - 1]);
}

void case_data_error_print(int number) {
    static constexpr const char16_t* kTexts[] = {
        u"表層形がセットされていません",     u"アーク名がセットされていません",
        u"数字以外のデータが入っています。", u"格パターン・データがセットされていません",
        u"'['がセットされていません",        u"格パターン評価部でエラーが起こりました",
        u"品詞判定部でエラーが起こりました", u"アークのAdjustingに失敗しました",
        u"埋め込みアークの処理に入りました",
    };
    if (number < 0 || number >= static_cast<int>(std::size(kTexts))) return;
    // The text is Shift-JIS whatever kanji code the console has, and it goes straight to stdout
    // without needing the set-up.
    const std::string text = WideToMultiByte(kShiftJISCodePage, kTexts[number]);
    std::printf("***** %s *****\n", text.c_str());
}

}  // namespace je
