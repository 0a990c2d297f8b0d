/*
 * Checks the two HTML functions with tables of inputs and expected results. The rows pair text
 * that must be recognized or changed with near misses that must not be, and each failure message
 * shows the input so that the row can be found.
 */
#include "tools/translate_file/html_document.h"

#include <gtest/gtest.h>

namespace {

// In the first rows the name alone decides, even with plain or empty text. The later ones carry a
// name that says nothing, so the first markup has to decide; "page.html.txt" shows that only the
// end of the name counts.
TEST(HtmlDocument, IsKnownByItsNameOrItsFirstMarkup) {
    struct Case {
        const char* name;
        std::u16string_view text;
        bool html;
    };
    const Case cases[] = {
        {"page.html", u"plain words", true},
        {"PAGE.HTM", u"", true},
        {"notes.xhtml", u"", true},
        {"notes.txt", u"<!DOCTYPE html>\n<p>x", true},
        {"-", u"\xFEFF  <!-- made by hand -->\n<html lang=\"en\">", true},
        {"-", u"<?xml version=\"1.0\"?>\n<html>", true},
        {"-", u"<HEAD><title>x</title>", true},
        {"notes.txt", u"Use <html> to start a page.", false},
        {"notes.txt", u"<htmlish>", false},
        {"notes.txt", u"<!-- never ends", false},
        {"page.html.txt", u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeHTML(c.name, c.text), c.html)
            << c.name << " " << std::string(c.text.begin(), c.text.end());
}

TEST(HtmlDocument, CharsetDeclarationsSayUtf8AndNothingElseChanges) {
    struct Case {
        std::u16string_view in, out;
    };
    // The changed rows cover double, single and no quotes, and upper-case names, whose case must
    // survive.
    const Case cases[] = {
        {u"<meta charset=\"iso-8859-1\"><p>x</p>", u"<meta charset=\"UTF-8\"><p>x</p>"},
        {u"<META CHARSET=shift_jis>", u"<META CHARSET=UTF-8>"},
        {u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">",
         u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
        {u"<?xml version=\"1.0\" encoding='Shift_JIS'?><html>",
         u"<?xml version=\"1.0\" encoding='UTF-8'?><html>"},
        // Text, comments and scripts that merely mention a charset are kept.
        {u"<p>charset=latin1</p>", u"<p>charset=latin1</p>"},
        {u"<!-- <meta charset=latin1> -->", u"<!-- <meta charset=latin1> -->"},
        {u"<script>s = '<meta charset=latin1>'</script>",
         u"<script>s = '<meta charset=latin1>'</script>"},
        {u"<meta name=\"description\" content=\"a charset= page\">",
         u"<meta name=\"description\" content=\"a charset= page\">"},
        {u"<metadata charset=x>", u"<metadata charset=x>"},
        {u"<meta charset=\"latin1\"", u"<meta charset=\"latin1\""},  // unended: as it was
    };
    for (const Case& c : cases) {
        // The whole output is compared, so a lost, doubled or moved character outside the charset
        // value fails too.
        const std::u16string got = DeclareUTF8Charset(c.in);
        EXPECT_EQ(got, c.out) << std::string(c.in.begin(), c.in.end());
    }
}

}  // namespace
