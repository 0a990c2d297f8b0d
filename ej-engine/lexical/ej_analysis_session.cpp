/*
 * Holds the working state of one sentence at a time and runs the lexical step on it. SetSentence
 * copies in the lookup results and empties the previous chart and item list; user settings are
 * added after that, against the new records. RunLexicalStep then hands the whole session to a
 * LexicalChartBuilder, which fills the chart in place, and turns the number of unknown words it
 * returns into a result code.
 */
#include "ej-engine/lexical/ej_analysis_session.h"

#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/lexical/english_token_text.h"
#include "ej-engine/lexical/lexical_chart_builder.h"

namespace ej {

namespace {

Dictionary_EX NewTemporaryDictionary(std::uint16_t number) {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.rep()->SetNumber(number);
    return dictionary;
}

constexpr int kTech9 = 9;
constexpr int kTech9Domain = 2;

}  // namespace

EJAnalysisSession::EJAnalysisSession(const EJTranslationSettings& settingsIn)
    : settings(settingsIn),
      mode(static_cast<std::uint16_t>(settingsIn.mode)),
      speed(static_cast<std::uint16_t>(settingsIn.speed)),
      tempDictA(NewTemporaryDictionary(kTempDictANumber)),
      tempDictB(NewTemporaryDictionary(kTempDictBNumber)) {}

void EJAnalysisSession::SetSentence(const WordLookupResults& records,
                                    const CompoundCandidates& candidates,
                                    const PhraseLookups& phrases, bool fragmentMode) {
    tokenRecords = records;
    compoundCandidates = candidates;
    phraseLookups = phrases;
    // The settings were made against the records just replaced, so they have to be added again
    // after each call.
    userPOSSettings.clear();
    analysisMode = fragmentMode ? 1 : 0;
    chart = LexicalChart();
    lexicalItems.clear();
    tokenCount = 0;
    // The domain state is added to here, not emptied, so domains selected earlier stay selected.
    if (technicalText) domainState.code = kTechnicalText;
    if (settings.technicalFields[kTech9]) AddDomain(domainState.selected, kTech9Domain);
    tokenCount = tokenRecords.size();
    if (analysisMode == 1) flags |= kFragmentModeRequested;
}

// The session keeps the bare pointer and does not own the services, so they must outlive its calls
// to SpanSourceText.
void EJAnalysisSession::SetTokenSource(const SentenceTokenServices* services,
                                       std::vector<std::uint32_t> tokens) {
    tokenServices_ = services;
    tokens_ = std::move(tokens);
}

std::uint16_t EJAnalysisSession::AddUserPOSSetting(const UserPOSSetting& request,
                                                   UserPOSSetting& out) {
    // The ej:: is needed because the member of the same name would otherwise hide the free
    // function.
    return ej::AddUserPOSSetting(tokenRecords, userPOSSettings, request, out);
}

int EJAnalysisSession::RunLexicalStep(UnknownWordCallback callback, std::uint32_t value,
                                      const Dictionary_EX& dictionary) {
    // The callback and the single-best flag must be in place before the builder runs:
    // NoteUnknownWord calls the one and InitLexicalChart tests the other.
    progressCallback = std::move(callback);
    if (mode == 1) flags |= kSingleBestMode;
    LexicalChartBuilder builder(*this);
    const std::uint32_t unknown = builder.InitLexicalChart(value, dictionary, tempDictA, tempDictB);
    // Five unknown words among 9 tokens give 10 > 9 and so 57. Among 10 tokens they give 56, as do
    // four unknown words in a sentence of four.
    if (unknown >= 5 && 2 * unknown > tokenCount) return kLexicalStepMostlyUnknown;
    return unknown != 0 ? kLexicalStepSomeUnknown : kLexicalStepKnown;
}

std::string EJAnalysisSession::SpanSourceText(std::size_t first, std::size_t last) const {
    std::string text = "{";
    // An index outside the records leaves the text as "{}".
    if (first < tokenRecords.size() && last < tokenRecords.size()) {
        const std::uint32_t firstSerial = TokenSerialOf(tokenRecords[first].token);
        const std::uint32_t lastSerial = TokenSerialOf(tokenRecords[last].token);
        // Serial numbers tie the records to the token list, so positions in the two need not
        // agree. The walk includes both end tokens, writes a newline as a space and leaves out
        // tokens without text.
        if (tokenServices_) {
            bool inside = false;
            for (std::uint32_t token : tokens_) {
                if (TokenSerialOf(token) == firstSerial) inside = true;
                if (!inside) continue;
                const unsigned kind = TokenKindOf(token);
                std::u16string_view part;
                if (kind == kNewlineKind)
                    text += ' ';
                else if (tokenServices_->IsTextTokenKind(kind) &&
                         tokenServices_->FindText(token, &part))
                    text += EnglishTokenText(part);
                if (TokenSerialOf(token) == lastSerial) break;
            }
        } else {
            // Without the pipeline's tokens the records' own texts stand in.
            for (std::size_t i = first; i <= last; ++i) {
                text += tokenRecords[i].text;
                if (tokenRecords[i].spaceAfter && i != last) text += ' ';
            }
        }
    }
    return text + "}";
}

// This map is apart from tempDictA and tempDictB, so asking for 30003 makes another dictionary and
// does not return tempDictA.
Dictionary_EX EJAnalysisSession::TemporaryDictionaryFor(std::uint16_t number) {
    auto it = temporaryDictionaries_.find(number);
    if (it == temporaryDictionaries_.end())
        it = temporaryDictionaries_.emplace(number, NewTemporaryDictionary(number)).first;
    return it->second;
}

float EJAnalysisSession::DictionaryWeight(std::uint16_t number) const {
    // These numbers are settled before the map is looked at. With the default base of -7 they
    // weigh -6, so they count for less than a dictionary at the base weight.
    if (number >= 30001 && number <= 32767) return settings.dictionaryWeightBase + 1.0f;
    auto it = settings.dictionaryWeights.find(number);
    return it != settings.dictionaryWeights.end() ? it->second : settings.dictionaryWeightBase;
}

}  // namespace ej
