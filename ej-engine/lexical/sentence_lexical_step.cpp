/*
 * Turns one sentence's tokens into lexical records and runs a new analysis session over them. The
 * two halves are separate, so one classified sentence, taken by const reference, can start several
 * sessions. The finished session can also give back its source text.
 */
#include "ej-engine/lexical/sentence_lexical_step.h"

#include "ej-engine/lexical/lexical_classifier.h"

namespace ej {

ClassifiedSentence ClassifySentence(SentenceTokenServices& services,
                                    const Dictionary_EX& dictionary,
                                    std::vector<std::uint32_t> tokens) {
    ClassifiedSentence sentence;
    // The tokens move in first because Classify reads them from the struct whose other members it
    // fills.
    sentence.tokens = std::move(tokens);
    LexicalClassifier classifier(&services);
    classifier.SetDictionary(dictionary);
    classifier.Classify(sentence.records, sentence.candidates, sentence.phrases, sentence.tokens);
    return sentence;
}

SentenceLexicalStep RunSentenceLexicalStep(const ClassifiedSentence& sentence,
                                           const SentenceTokenServices& services,
                                           const Dictionary_EX& dictionary,
                                           const SessionStart& start,
                                           UnknownWordCallback unknownWords) {
    SentenceLexicalStep step;
    step.session = std::make_unique<EJAnalysisSession>(start.settings);
    EJAnalysisSession& session = *step.session;
    // Before the sentence: a technical text sets the session's domain there.
    session.honorPriority1 = start.honourPriority1 ? 1 : 0;
    session.honorPriority2 = start.honourPriority2 ? 1 : 0;
    session.technicalText = start.technical ? 1 : 0;
    session.SetSentence(sentence.records, sentence.candidates, sentence.phrases, false);
    // The session is given the address of the services, so they must outlive the returned step.
    session.SetTokenSource(&services, sentence.tokens);
    session.userPOSSettings = start.posSettings;
    // Without tokens the result keeps its default, kLexicalStepKnown, and the callback is not
    // called.
    if (session.tokenCount == 0) return step;
    step.result = session.RunLexicalStep(std::move(unknownWords), 0, dictionary);
    return step;
}

std::string SentenceAsWritten(const EJAnalysisSession& session) {
    // This check also keeps size() - 1 below from wrapping around.
    if (session.tokenRecords.empty()) return {};
    const std::string braced = session.SpanSourceText(0, session.tokenRecords.size() - 1);
    // SpanSourceText wraps the span in braces: "{qwx zzq.}" becomes "qwx zzq.".
    return braced.substr(1, braced.size() - 2);
}

}  // namespace ej
