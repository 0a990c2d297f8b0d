#include "je-engine/entries/learned_entries.h"

#include <gtest/gtest.h>

namespace je {
namespace {

TEST(LearnRegistrationText, ModesAndRefusals) {
    const std::vector<std::string> texts = {"studying\tv,XX\n",
                                            "study\tv,CGIQ\x01\x01\x01\x01\x02"
                                            "c"};
    struct Case {
        int mode;
        const char* word;
        const char* pos;
        int result;
        std::string text;
    };
    const Case cases[] = {
        {2, "study", "v", 0, "study\tv,CGIQ"},
        // Not among the texts: the codes are built, behind the comma.
        {2, "stop", "v", 0, "stop\tv,CSPO\x01\x01\x01\x01"},
        {0, "book", "noun", 0, "book\tnCQS"},
        {0, "fast", "adverb", 0, "fast\tadvCE"},
        {0, "book", "pre", -1, ""},
        {0, "b\xA4\xA2", "n", -1, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(learn_registration_text(false, {}, "", "", c.word, c.pos, "", c.mode, texts, out),
                  c.result)
            << c.word;
        EXPECT_EQ(out, c.text) << c.word;
    }
}

}  // namespace
}  // namespace je
