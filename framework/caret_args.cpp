#include "framework/caret_args.h"

namespace {

std::string ReplaceFirst(std::string_view text, std::string_view pattern,
                         std::string_view replacement) {
    std::string out(text);
    auto at = out.find(pattern);
    if (at != std::string::npos) out.replace(at, pattern.size(), replacement);
    return out;
}

}  // namespace

std::string StringReplaceAll(std::string_view text, std::string_view pattern,
                             std::string_view replacement) {
    std::string out(text);
    if (pattern.empty()) return out;
    for (auto at = out.find(pattern); at != std::string::npos;
         at = out.find(pattern, at + replacement.size()))
        out.replace(at, pattern.size(), replacement);
    return out;
}

std::string ReplaceCaretArgs(std::string_view text, std::string_view arg0, std::string_view arg1,
                             std::string_view arg2, std::string_view arg3) {
    std::string out = StringReplaceAll(text, "^0", arg0);
    out = StringReplaceAll(out, "^1", arg1);
    out = StringReplaceAll(out, "^2", arg2);
    return StringReplaceAll(out, "^3", arg3);
}

std::string ReplaceFirstCaretMarkers(std::string_view text, std::string_view arg0,
                                     std::string_view arg1) {
    return ReplaceFirst(ReplaceFirst(text, "^0", arg0), "^1", arg1);
}
