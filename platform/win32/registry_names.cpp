#include "platform/win32/registry_names.h"

#include "platform/win32/errors.h"

namespace zt::registry {

char16_t upcase(char16_t c) {
    auto in = [c](char16_t first, char16_t last) { return c >= first && c <= last; };
    if (c < 0x80) return in(u'a', u'z') ? c - 0x20 : c;
    if (in(0xE0, 0xFE)) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A alternates capital and small letters, with two phases.
    if (in(0x100, 0x12F) || in(0x132, 0x137) || in(0x14A, 0x177)) return (c & 1) ? c - 1 : c;
    if (in(0x139, 0x148) || in(0x179, 0x17E)) return (c & 1) ? c : c - 1;
    if (in(0x3B1, 0x3C1) || in(0x3C3, 0x3CB)) return c - 0x20;
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (in(0x3AD, 0x3AF)) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (in(0x3CD, 0x3CE)) return c - 0x3F;
    if (in(0x430, 0x44F)) return c - 0x20;
    if (in(0x450, 0x45F)) return c - 0x50;
    if (in(0xFF41, 0xFF5A)) return c - 0x20;
    return c;
}

std::vector<BYTE> FoldName(const std::u16string& name) {
    std::vector<BYTE> folded;
    folded.reserve(name.size() * 2);
    for (char16_t c : name) {
        char16_t upper = upcase(c);
        folded.push_back(static_cast<BYTE>(upper >> 8));
        folded.push_back(static_cast<BYTE>(upper & 0xFF));
    }
    return folded;
}

LONG SplitKeyPath(const std::u16string& path, std::vector<std::u16string>& components) {
    components.clear();
    if (path.empty()) return ERROR_SUCCESS;
    if (path.front() == u'\\') return ERROR_BAD_PATHNAME;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos) end = path.size();
        if (end == start) return ERROR_BAD_PATHNAME;
        if (end - start > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
        components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

}  // namespace zt::registry
