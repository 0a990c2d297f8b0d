/*
 * Checks the identifier lookup twice: against a table of expected results, and against what an
 * installed SGML parser reports for the same documents. Both tests go through DocType, which feeds
 * a string to the lookup as a single chunk. The second test needs files on disk, since the parser
 * runs as a separate process.
 */
#include "engine-server/markup/sgml_doc_type.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine-server/markup/markup_test_support.h"
#include "platform/com/storage_test_support.h"
#include "platform/win32/codepage.h"

namespace {

std::u16string DocType(const std::string& document) {
    TokenIdCounter counter;
    TokenTextStore store;
    ChunkProducer source(&counter, &store, {U16(document)});
    return GetSGMLDocType(&source);
}

// The first literal after PUBLIC or SYSTEM in the declaration the SGML parser writes back.
std::string ParserIdentifier(const std::filesystem::path& document) {
    // With -d the normalizer also writes out the document type declaration, which is the part read
    // here.
    const storage_test::ProcessResult result =
        storage_test::run({"/usr/bin/osgmlnorm", "-d", document.string()});
    const std::size_t keyword = result.output.find_first_of("PS", result.output.find("<!DOCTYPE"));
    const std::size_t open = result.output.find('"', keyword);
    const std::size_t close = result.output.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return "<none>";
    return result.output.substr(open + 1, close - open - 1);
}

}  // namespace

TEST(SGMLDocType, FindsTheIdentifierOfTheDeclaration) {
    struct Case {
        const char* document;
        const char16_t* identifier;
    };
    // The third case shows that a lower-case keyword yields nothing and that the second
    // declaration is not consulted; the fourth shows that a declaration inside a comment wins over
    // the real one after it.
    const Case cases[] = {
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html></html>",
         u"-//W3C//DTD HTML 4.01//EN"},
        {"<!DOCTYPE memo SYSTEM 'memo.dtd'>", u"memo.dtd"},
        {"<!DOCTYPE memo system \"memo.dtd\"><!DOCTYPE memo SYSTEM \"other\">", u""},
        {"<!-- <!DOCTYPE fake PUBLIC \"inner\"> --><!DOCTYPE memo PUBLIC \"outer\">", u"inner"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE doc PUBLIC \"pi first\">", u"pi first"},
        {"<memo>no declaration</memo>", u""},
        {"<!DOCTYPE memo PUBLIC \"unclosed>", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(DocType(c.document), c.identifier) << c.document;
}

TEST(SGMLDocType, AgreesWithTheSGMLParser) {
    if (!std::filesystem::exists("/usr/bin/osgmlnorm")) GTEST_SKIP() << "opensp is not installed";
    // The process id keeps test runs going on at the same time out of each other's directories.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sgml-doctype-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // the parser starts. The catalog maps both public identifiers to the one local DTD.
    std::ofstream(dir / "memo.dtd") << "<!ELEMENT memo - - (#PCDATA)>\n";
    std::ofstream(dir / "catalog") << "PUBLIC \"-//Acme//DTD Memo//EN\" \"memo.dtd\"\n"
                                      "PUBLIC \"-//Acme//DTD Memo 2.0//EN\" \"memo.dtd\"\n";
    const char* documents[] = {
        "<!DOCTYPE memo PUBLIC \"-//Acme//DTD Memo//EN\">\n<memo>hi</memo>\n",
        "<!DOCTYPE memo PUBLIC '-//Acme//DTD Memo 2.0//EN' \"memo.dtd\">\n<memo>hi</memo>\n",
        "<!DOCTYPE memo SYSTEM \"memo.dtd\">\n<memo>hi</memo>\n",
        "<!--  a note  -->\n<!DOCTYPE\n memo\n PUBLIC\n \"-//Acme//DTD "
        "Memo//EN\">\n<memo>x</memo>\n",
    };
    int n = 0;
    for (const char* document : documents) {
        const auto path = dir / ("doc" + std::to_string(n++) + ".sgm");
        std::ofstream(path) << document;
        // EXPECT rather than ASSERT lets the loop go on after a mismatch and still reach the
        // removal of the directory.
        EXPECT_EQ(Utf16ToUtf8(DocType(document)), ParserIdentifier(path)) << document;
    }
    std::filesystem::remove_all(dir);
}
