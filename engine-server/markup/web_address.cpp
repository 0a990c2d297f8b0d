/*
 * Cuts an address at its first "://", '/' and ':' and builds it again from the parts. Normalizing
 * and asking for the host both go through SplitWebAddress, so they agree on what the host is. The
 * round trip is not exact to the letter: an escaped bar comes back as '|', and a port is written
 * anew from its number.
 */
#include "engine-server/markup/web_address.h"

namespace {

// Ends only if the replacement does not contain the searched text; here each step shortens the
// text by two.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // Each search starts again from the beginning, as the replacement may
    // complete another escape with the text before it.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from))
        text.replace(at, from.size(), to);
}

// Leading decimal digits; no digits give 0. Values too large to hold stop
// growing instead of wrapping.
std::int32_t LeadingDecimal(std::u16string_view text) {
    // Before each step the value is at most INT32_MAX, so ten times that plus 9 still fits 64
    // bits. "80a" gives 80.
    std::int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

std::u16string AfterLastBar(const std::u16string& host) {
    const std::size_t bar = host.rfind(u'|');
    return bar == std::u16string::npos ? host : host.substr(bar + 1);
}

}  // namespace

WebAddressParts SplitWebAddress(std::u16string_view address) {
    std::u16string copy(address);
    ReplaceAll(copy, u"%7C", u"|");
    ReplaceAll(copy, u"%7c", u"|");

    WebAddressParts parts;
    std::u16string_view rest = copy;
    const std::size_t mark = copy.find(u"://");
    const std::size_t query = copy.find(u'?');
    if (mark != std::u16string::npos && (query == std::u16string::npos || query > mark)) {
        parts.scheme = copy.substr(0, mark);
        rest = std::u16string_view(copy).substr(mark + 3);
    }
    std::u16string_view hostPart;
    const std::size_t slash = rest.find(u'/');
    if (slash == std::u16string_view::npos) {
        // A host is recognised only in front of a '/'; "page.htm" is all path.
        parts.path = rest;
    } else {
        hostPart = rest.substr(0, slash);
        parts.path = rest.substr(slash);
    }
    const std::size_t colon = hostPart.find(u':');
    parts.hasPort = colon != std::u16string_view::npos;
    if (parts.hasPort) {
        parts.host = hostPart.substr(0, colon);
        const std::u16string_view port = hostPart.substr(colon + 1);
        // For "host:" without digits the port stays 80, and joining writes "host:80".
        if (!port.empty()) parts.port = LeadingDecimal(port);
    } else {
        parts.host = hostPart;
    }
    return parts;
}

std::u16string JoinWebAddress(const WebAddressParts& parts) {
    std::u16string address;
    if (!parts.scheme.empty()) address = parts.scheme + u"://";
    address += parts.host;
    if (parts.hasPort) address += u":" + WideDecimal(parts.port);
    address += parts.path;
    return address;
}

std::u16string NormalizeWebAddress(std::u16string_view address) {
    WebAddressParts parts = SplitWebAddress(address);
    // A host of "C|" becomes empty.
    parts.host = AfterLastBar(parts.host);
    return JoinWebAddress(parts);
}

std::u16string WebAddressHost(std::u16string_view address) {
    return AfterLastBar(SplitWebAddress(address).host);
}

std::u16string WideDecimal(std::int32_t value) {
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}
