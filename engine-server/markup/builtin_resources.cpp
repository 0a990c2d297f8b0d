/*
 * Looks up built-in data by comparing type and name against a fixed table of resources.
 */
#include "engine-server/markup/builtin_resources.h"

#include <algorithm>
#include <cstddef>

#include "Tarnic/Utils/ascii_case.h"

// Generated at build time from data/.
extern const unsigned char kHTMLMarkupScheme[];
extern const std::size_t kHTMLMarkupScheme_size;

namespace {

struct Resource {
    std::string_view type, name;
    const unsigned char* bytes;
    // A pointer, because the size is defined elsewhere and is read only when a lookup succeeds.
    const std::size_t* size;
};

const Resource kResources[] = {
    {"MarkupScheme", "HTMLMARKUP", kHTMLMarkupScheme, &kHTMLMarkupScheme_size},
};

}  // namespace

bool FindBuiltinResource(std::string_view type, std::string_view name, std::string_view* bytes) {
    for (const Resource& r : kResources)
        if (EqualIgnoringAsciiCase(r.type, type) && EqualIgnoringAsciiCase(r.name, name)) {
            *bytes = std::string_view(reinterpret_cast<const char*>(r.bytes), *r.size);
            // The view refers to static data, so it stays valid for the whole run and the caller
            // frees nothing.
            return true;
        }
    return false;
}
