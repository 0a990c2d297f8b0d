/*
 * Turns a case pattern into slots, each with marker, code and English label, and writes those
 * slots as the paired trees of a rule. Parsing comes first, since the tree writer takes the slots
 * as they are and checks nothing. The remaining functions work on tree texts: two copy one line
 * and pick a part out of it, returning the length so that a caller can step to the next line, and
 * one rewrites brackets and separators as single marker bytes.
 */
#include "je-engine/transfer/english_case_patterns.h"

#include <algorithm>

#include "je-engine/dependency/case_patterns.h"

namespace je {

// Slots, normalised text and count grow together only once a slot has passed every check, so after
// a failure they agree on the slots before the fault. An empty slot between two slashes is
// malformed, while a single slash at the end is accepted.
int english_case_pattern_parse(std::vector<case_slot>& slots, std::string_view pattern,
                               std::string& normalised, int& count) {
    slots.clear();
    normalised.clear();
    count = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t end = std::min(pattern.find('/', at), pattern.size());
        const std::string_view text = pattern.substr(at, end - at);
        at = end + 1;
        const std::size_t close = text.find(']');
        if (text.empty() || text[0] != '[' || close == std::string_view::npos) return 1;
        case_slot slot;
        slot.marker = std::string(text.substr(1, close - 1));
        // The limits count a closing NUL, so a marker may have at most 19 bytes and a code or
        // label at most 9.
        if (slot.marker.size() >= kCaseMarkerLimit) return 1;
        surface_case_label(slot.marker, slot.code);
        if (slot.code.empty() || slot.code.size() >= kCaseCodeLimit) return 1;
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && rest[0] == '=') {
            slot.label = std::string(rest.substr(1));
            // The renaming must come before the check, which is made on the stored form "tto".
            if (slot.label == "to") slot.label = "tto";
            if (slot.label.size() >= kCaseLabelLimit || !is_case_label(slot.label)) return 1;
        } else {
            // Anything after "]" that does not start with "=" is ignored, so a normalised slot
            // such as "[が][][][ga]" can be parsed again.
            surface_case_english(slot.marker, slot.label);
        }
        if (count > 0) normalised += '/';
        // Built before the slot is moved into the list, since the move may leave its strings
        // empty.
        normalised += "[" + slot.marker + "][][][" + slot.code + "]";
        slots.push_back(std::move(slot));
        ++count;
        if (end == pattern.size()) break;
    }
    return 0;
}

void english_case_slot_texts(std::string& codeText, std::string& caseText,
                             const std::vector<case_slot>& slots) {
    codeText = "(";
    caseText = "(";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string blank = i > 0 ? " " : "";
        // The same number ties a code to its label across the two trees. The first slot gets _2
        // and the ninth _10; from the tenth on only "_" is written.
        const std::string number = i < 9 ? "_" + std::to_string(i + 2) : "_";
        codeText += blank + "?" + slots[i].code + number;
        caseText += blank + slots[i].label + number;
    }
    codeText += ")";
    caseText += ")";
}

// The texts must not point into the buffer itself, because an earlier append may move its storage.
std::size_t concat_texts(std::string& buffer, std::initializer_list<std::string_view> texts) {
    const std::size_t before = buffer.size();
    for (std::string_view text : texts) buffer += text;
    return buffer.size() - before;
}

// The label comes from the first opener, the closer from the last one. For "(ab\tcd" the label is
// "ab", the copy gets a LF because the last opener is a tab, and the result is 6 although 7 bytes
// were written.
std::size_t tree_line_label(std::string_view text, std::string& out, std::string& label) {
    label.clear();
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::size_t length = end < text.size() ? end + 1 : end;
    const std::string_view line = text.substr(0, length);
    out.append(line);
    char opener = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\t' || c == '(') {
            if (opener == 0) {
                for (std::size_t j = i + 1; j < line.size() && line[j] >= 'a' && line[j] <= 'z';
                     ++j)
                    label += line[j];
            }
            opener = c;
        }
    }
    const char last = line.empty() ? 0 : line.back();
    if (last != ')' && last != '\n' && opener != 0) out += opener == '\t' ? '\n' : ')';
    return length;
}

// The tail leaves out the LF but keeps any later tabs: "book\tn\n" gives "n" and returns 7.
// Without a tab it is empty. Unlike in tree_line_label, a backslash has no effect here.
std::size_t tree_line_tail(std::string_view text, std::string& out, std::string& tail) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::size_t length = end < text.size() ? end + 1 : end;
    out.append(text.substr(0, length));
    const std::size_t tab = text.substr(0, end).find('\t');
    tail = tab == std::string_view::npos ? std::string()
                                         : std::string(text.substr(tab + 1, end - tab - 1));
    return length;
}

// Each mark replaces one byte, so the length never changes. "TW;(a(b)/c)" becomes "TW;(a", tab,
// "b", LF, 0x01, "c)": the list's own parentheses stay. Square brackets inside a list and slashes
// outside one are left alone.
void tree_text_encode(std::string& text) {
    // Inside a "TW;" list: its depth below the feature pair, the list's own
    // parenthesis counted as 1.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (depth == 0) {
            if (c == '[')
                c = '\x81';
            else if (c == ']')
                c = '\x82';
            else if (c == '(' && i >= 3 && text.compare(i - 3, 3, "TW;") == 0)
                depth = 1;
            continue;
        }
        if (c == '(') {
            if (++depth >= 2) c = '\t';
        } else if (c == ')') {
            // Depth 0 means the list's own parenthesis has closed; from there on square brackets
            // are marked again and another "TW;" list can open.
            if (--depth >= 1) c = '\n';
        } else if (c == '/') {
            c = '\x01';
        }
    }
}

}  // namespace je
