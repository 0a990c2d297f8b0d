/*
 * Finds data built into the program by type and name, scanning a small table and handing out a
 * view of the bytes without copying them.
 */
#include "engine-server/builtin_resources.h"

#include <algorithm>
#include <cstddef>

// Generated at build time from data/.
extern const unsigned char kHTMLMarkupScheme[];
extern const std::size_t kHTMLMarkupScheme_size;

namespace {

struct Resource {
    std::string_view type, name;
    const unsigned char* bytes;
    // A pointer, because the size is defined elsewhere and its value is not known when this table
    // is compiled.
    const std::size_t* size;
};

const Resource kResources[] = {
    {"MarkupScheme", "HTMLMARKUP", kHTMLMarkupScheme, &kHTMLMarkupScheme_size},
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; };
    // Sizes are compared first; this form of std::equal would otherwise read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

// On false, *bytes is left untouched.
bool FindBuiltinResource(std::string_view type, std::string_view name, std::string_view* bytes) {
    for (const Resource& r : kResources)
        if (EqualsIgnoringAsciiCase(r.type, type) && EqualsIgnoringAsciiCase(r.name, name)) {
            *bytes = std::string_view(reinterpret_cast<const char*>(r.bytes), *r.size);
            return true;
        }
    return false;
}
