/*
 * Splits a UTF-16 condition file into lines and reads their TAB-separated fields.
 * ReadConditionFileLines delivers the lines; a caller can then walk a line from left to right,
 * passing the previous *end + 1 as the next start. The three field readers cut their field with
 * FieldAt, which sets *end even when the answer is 0 or -1, so the walk can go on after an empty
 * or bad field. The output value is written only on answer 1.
 */
#include "framework/condition_fields.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "platform/win32/byte_order.h"

namespace {

std::u16string_view FieldAt(std::u16string_view line, std::size_t start, std::size_t* end) {
    // start may equal the size: in "12" followed by a TAB, a field at 3 is empty, not missing. In
    // "12" alone, *end is 2 and a next start of 3 throws.
    if (start > line.size()) throw std::out_of_range("condition line ended before a field");
    const std::size_t tab = line.find(u'\t', start);
    *end = tab == std::u16string_view::npos ? line.size() : tab;
    return line.substr(start, *end - start);
}

}  // namespace

int PPED_ReadIntField(std::u16string_view line, std::size_t start, int* value, std::size_t* end) {
    const std::u16string_view field = FieldAt(line, start, end);
    if (field.empty()) return 0;
    std::int64_t number = 0;
    for (char16_t c : field) {
        if (c < u'0' || c > u'9') return -1;
        number = number * 10 + (c - u'0');
        // Checked after each digit, so the 64-bit number stays far from its own limit however long
        // the field is; 2147483648 answers -1.
        if (number > std::numeric_limits<int>::max()) return -1;
    }
    *value = static_cast<int>(number);
    return 1;
}

int PPED_ReadFlagField(std::u16string_view line, std::size_t start, bool* flag, std::size_t* end) {
    const std::u16string_view field = FieldAt(line, start, end);
    if (field.empty()) return 0;
    // Every character must be 0 or 1, but only the first decides: "10" is true and "01" false.
    if (!std::all_of(field.begin(), field.end(), [](char16_t c) { return c == u'0' || c == u'1'; }))
        return -1;
    *flag = field.front() == u'1';
    return 1;
}

int PPED_ReadStringField(std::u16string_view line, std::size_t start, std::u16string* text,
                         std::size_t* end) {
    const std::u16string_view field = FieldAt(line, start, end);
    if (field.empty()) return 0;
    *text = PPED_UnescapeField(field);
    return 1;
}

std::u16string PPED_UnescapeField(std::u16string_view field) {
    std::u16string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            result += field[i];
            continue;
        }
        if (++i == field.size()) break;  // a backslash at the very end is dropped
        switch (field[i]) {
            case u'_':
                result += u' ';
                break;
            case u'n':
                result += u'\n';
                break;
            case u'r':
                result += u'\r';
                break;
            case u't':
                result += u'\t';
                break;
            default:
                result += field[i];  // also the escaped backslash
        }
    }
    return result;
}

bool ReadConditionFileLines(const std::string& path, std::vector<std::u16string>* lines) {
    lines->clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::size_t offset = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        offset = 2;
    // Without the mark the text starts at the first byte, in the same byte order; the division
    // leaves out an odd last byte.
    const std::u16string text =
        byte_order::LoadUtf16Little(bytes.data() + offset, (bytes.size() - offset) / 2);
    // Every line is handled, also a last one without a line feed.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = text.find(u'\n', start);
        next = next == std::u16string::npos ? text.size() : next + 1;
        std::u16string_view line(text.data() + start, next - start);
        start = next;
        // Only a # in the very first column makes a comment. Blank lines are kept as empty
        // strings, so a caller has to expect them.
        if (!line.empty() && line.front() == u'#') continue;
        while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n'))
            line.remove_suffix(1);
        lines->emplace_back(line);
    }
    return true;
}
