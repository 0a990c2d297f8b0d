/*
 * Checks splitting an address into scheme, host, port and path, joining it again, and normalizing
 * it. The split cases form a table that one loop walks. The join tests feed the split's result
 * straight back, so they need both directions to agree on what was absent.
 */
#include "engine-server/markup/web_address.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, SplitsIntoSchemeHostPortAndPath) {
    struct Case {
        std::u16string_view address, scheme, host, path;
        // The port reads 80 both for "host:/p" and for "page.html"; hasPort alone tells a written
        // colon from none.
        std::int32_t port;
        bool hasPort;
    };
    const Case cases[] = {
        {u"http://www.example.com:8080/a/b.html?q=1", u"http", u"www.example.com", u"/a/b.html?q=1",
         8080, true},
        {u"http://www.example.com/", u"http", u"www.example.com", u"/", 80, false},
        // A host without a path is read as the path.
        {u"http://www.example.com", u"http", u"", u"www.example.com", 80, false},
        // The scheme mark inside a query is no scheme.
        {u"find?u=http://x/y", u"", u"find?u=http", u"//x/y", 80, true},
        {u"host:/p", u"", u"host", u"/p", 80, true},
        {u"host:abc/p", u"", u"host", u"/p", 0, true},
        {u"h:99999999999/p", u"", u"h", u"/p", INT32_MAX, true},
        {u"page.html", u"", u"", u"page.html", 80, false},
        {u"file://C%7C/dir/x", u"file", u"C|", u"/dir/x", 80, false},
    };
    for (const Case& c : cases) {
        const WebAddressParts parts = SplitWebAddress(c.address);
        // Narrowing each code unit to char keeps the text only because the addresses in the table
        // are ASCII.
        SCOPED_TRACE(std::string(c.address.begin(), c.address.end()));
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.hasPort, c.hasPort);
    }
}

TEST(WebAddress, JoinGivesTheSplitAddressBack) {
    for (std::u16string_view address :
         {u"http://www.example.com:8080/a?b", u"http://www.example.com", u"page.html",
          u"https://h/p", u"//h/p"}) {
        EXPECT_EQ(JoinWebAddress(SplitWebAddress(address)), address);
    }
    // A colon without a number writes the default port.
    EXPECT_EQ(JoinWebAddress(SplitWebAddress(u"http://h:/p")), u"http://h:80/p");
}

// In the first address %7c is read as a bar, so the host is "C|"; nothing follows its last bar,
// which leaves an empty host and three slashes.
TEST(WebAddress, NormalizeKeepsTheHostAfterItsLastBar) {
    EXPECT_EQ(NormalizeWebAddress(u"file://C%7c/dir/x"), u"file:///dir/x");
    EXPECT_EQ(NormalizeWebAddress(u"http://a|b|host/x"), u"http://host/x");
    EXPECT_EQ(NormalizeWebAddress(u"relative.html"), u"relative.html");
    EXPECT_EQ(WebAddressHost(u"http://a|host:81/x"), u"host");
    EXPECT_EQ(WideDecimal(-42), u"-42");
}

}  // namespace
