// Web addresses cut into scheme, host, port and path and put back together, so
// that the markup filters can resolve the addresses of frames against a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct WebAddressParts {
    std::u16string scheme;  // before the first "://", empty when there is none
    std::int32_t port = 80;
    bool hasPort = false;  // the host part held a colon
    std::u16string host;
    std::u16string path;  // from the first "/" after the host on, query included
};

WebAddressParts SplitWebAddress(std::u16string_view address);
std::u16string JoinWebAddress(const WebAddressParts& parts);
// Split and join, keeping of the host only what follows its last "|" (a drive
// letter written as "C|" leaves the host).
std::u16string NormalizeWebAddress(std::u16string_view address);
// The host of an address after its last "|".
std::u16string WebAddressHost(std::u16string_view address);
std::u16string WideDecimal(std::int32_t value);
