/*
 * Turns the text of the setting TRYPMAX into a pass limit for a sequence of a given word count. A
 * plain number and an "n/m" list share one number reader, and a single range check at the end
 * sends anything unusable back to the default.
 */
#include "je-engine/translation/sequence_limits.h"

#include <charconv>

namespace je {
namespace {

// Text after the digits is ignored, so "3x" reads as 3; no digits or an overflowing value gives
// nothing.
std::optional<int> NumberAt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

}  // namespace

int read_trypmax(std::optional<std::string_view> setting, int words) {
    if (!setting || setting->empty()) return kParseTryDefault;
    const std::string_view text = *setting;
    if (text.front() == 'A' || text.front() == 'a') return 0;
    std::optional<int> chosen;
    if (text.find('/') == std::string_view::npos) {
        chosen = NumberAt(text);
    } else {
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view pair = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            const std::size_t slash = pair.find('/');
            const std::optional<int> n = NumberAt(pair.substr(0, slash));
            if (!n) continue;
            chosen = n;
            const std::optional<int> m =
                slash == std::string_view::npos ? std::nullopt : NumberAt(pair.substr(slash + 1));
            // With 4 words, "2/10,5/1" first holds 2, as 10 > 4, then stops at 5, as 1 <= 4.
            if (m && *m <= words) break;
        }
    }
    if (!chosen || *chosen < 1 || *chosen > kParseTryDefault) return kParseTryDefault;
    return *chosen;
}

}  // namespace je
