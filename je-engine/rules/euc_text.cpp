#include "je-engine/rules/euc_text.h"

#include <map>
#include <mutex>

#include "platform/win32/codepage.h"

std::string EucText(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

const std::string& EucLiteral(const char* utf8) {
    // Map nodes stay put, so the texts handed out outlive later insertions.
    static std::mutex guard;
    static std::map<std::string_view, std::string> cache;
    const std::lock_guard lock(guard);
    auto found = cache.find(utf8);
    if (found == cache.end()) found = cache.emplace(utf8, EucText(utf8)).first;
    return found->second;
}
