#include "ej-engine/lexical/sentence_lexical_step.h"

#include <gtest/gtest.h>

#include <string>

#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/lexical_test_support.h"

namespace ej {
namespace {

// The request's flags reach the session before its sentence does (a technical
// text sets the domain there), the user's part-of-speech settings outlive the
// sentence, and the step reports the words no dictionary knows.
TEST(SentenceLexicalStep, SessionStartsFromTheRequestAndKeepsTheUsersSettings) {
    FakeTokens services;
    Dictionary_EX empty;
    empty.CreateTemporary();
    const ClassifiedSentence sentence =
        ClassifySentence(services, empty,
                         {services.Add(kWordKind, u"qwx"), services.Add(kSpaceKind, u" "),
                          services.Add(kWordKind, u"zzq"), services.Add(kPeriodKind, u"."),
                          services.Add(kEndOfSentenceKind, u"")});
    ASSERT_EQ(sentence.records.size(), 3u);

    SessionStart start;
    start.honourPriority2 = false;
    start.technical = true;
    start.posSettings = {{2, 0, 3}};
    std::vector<std::string> unknown;
    const SentenceLexicalStep step = RunSentenceLexicalStep(
        sentence, services, empty, start,
        [&unknown](std::string_view word, std::uint32_t) { unknown.emplace_back(word); });
    EXPECT_EQ(step.result, kLexicalStepSomeUnknown);
    EXPECT_EQ(unknown, (std::vector<std::string>{"qwx", "zzq", "."}));
    const EJAnalysisSession& session = *step.session;
    EXPECT_EQ(session.tokenCount, 3u);
    EXPECT_EQ(session.honorPriority1, 1);
    EXPECT_EQ(session.honorPriority2, 0);
    EXPECT_EQ(session.domainState.code, kTechnicalText);
    EXPECT_EQ(session.GetUserPOSSettings(), start.posSettings);
    EXPECT_EQ(session.SpanSourceText(0, 2), "{qwx zzq.}");  // through the services

    // Nothing to look up: a session all the same, and no step.
    const SentenceLexicalStep none = RunSentenceLexicalStep(
        ClassifySentence(services, empty, {services.Add(kEndOfSentenceKind, u"")}), services, empty,
        start, [&unknown](std::string_view word, std::uint32_t) { unknown.emplace_back(word); });
    ASSERT_NE(none.session, nullptr);
    EXPECT_EQ(none.session->tokenCount, 0u);
    EXPECT_EQ(none.result, kLexicalStepKnown);
    EXPECT_EQ(unknown.size(), 3u);
}

}  // namespace
}  // namespace ej
