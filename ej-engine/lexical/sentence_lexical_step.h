// The lexical step of one sentence, as every translation takes it: the text
// pipeline's tokens through the lexical classifier into token records, then a
// fresh analysis session over the records through its lexical chart. The
// engine keeps the classified sentence to build the chart again when a
// part-of-speech setting comes; a driver takes both halves at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/lexical/sentence_token_services.h"
#include "ej-engine/lexical/user_pos_settings.h"
#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

// What the lexical classifier made of a sentence's tokens.
struct ClassifiedSentence {
    std::vector<std::uint32_t> tokens;
    WordLookupResults records;
    CompoundCandidates candidates;
    PhraseLookups phrases;
};

ClassifiedSentence ClassifySentence(SentenceTokenServices& services,
                                    const Dictionary_EX& dictionary,
                                    std::vector<std::uint32_t> tokens);

// What a session starts from besides its sentence: the style's settings, the
// request's flags and the part-of-speech settings the user made so far.
struct SessionStart {
    EJTranslationSettings settings;
    bool honourPriority1 = true;
    bool honourPriority2 = true;
    bool technical = false;
    UserPOSSettings posSettings;
};

struct SentenceLexicalStep {
    std::unique_ptr<EJAnalysisSession> session;
    int result = kLexicalStepKnown;  // or kLexicalStepSomeUnknown, kLexicalStepMostlyUnknown
};

// A fresh session over the sentence through its lexical step, which reports
// each unknown word; a sentence without records gets its session without the
// step. The session reads the tokens' texts through `services` while it lives.
SentenceLexicalStep RunSentenceLexicalStep(const ClassifiedSentence& sentence,
                                           const SentenceTokenServices& services,
                                           const Dictionary_EX& dictionary,
                                           const SessionStart& start,
                                           UnknownWordCallback unknownWords);

// The sentence's source text (Shift-JIS), for a sentence left untranslated.
std::string SentenceAsWritten(const EJAnalysisSession& session);

}  // namespace ej
