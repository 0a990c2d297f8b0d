/*
 * Analyses the sentence in the constructor and keeps the session that holds the result; later
 * settings and queries go to that session alone. For the analysis a temporary chain is built,
 * through which the translator pulls one sentence. Without a core there is no session, so settings
 * are answered with kNoWords and the record list comes out empty.
 */
#include "engine-server/pipeline/set_pos_adjuster.h"

#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/string_producer.h"

namespace {

// The adjuster pulls through its translator itself; the chain end has nothing to deliver.
class DummyTerminalConsumer : public TerminalConsumer {
  public:
    bool ProcessNext() override { return KindOf(source_->GetNextToken()) != kEOF; }
};

constexpr int kCoreNestsBadly = 131;
constexpr int kCoreCrosses = 132;

}  // namespace

SetPOSAdjuster::SetPOSAdjuster(const std::u16string& sentenceText,
                               const EJTranslationOptions& options)
    : BasicTranslator(nullptr, nullptr, options) {
    if (!options_.core) return;
    dictionary_ = MakeCompositeDictionary(options_.dictionaries);
    session_ = options_.core->NewSession(settings_, dictionary_);

    // Stages that serve the one reading below and go with the constructor.
    StringProducer text(sentenceText);
    EnglishSentenceEnder ender;
    DummyTerminalConsumer end;
    source_ = &text;
    terminal_ = &end;
    SetSentenceEndStage(&ender);
    BuildChain();
    GetTranslator()->AnalyzeNextSentence(*session_);
    // The base's pointers lead to locals of this constructor, so they are cleared before those are
    // destroyed.
    source_ = nullptr;
    terminal_ = nullptr;
    SetSentenceEndStage(nullptr);
}

SetPOSAdjuster::~SetPOSAdjuster() = default;

int SetPOSAdjuster::ApplyPOSSetting(POSSettingRecord* conflicting, const POSSettingRecord& record) {
    if (!session_ || !session_->HasWords()) return kNoWords;
    switch (session_->ApplyPOSSetting(record, conflicting)) {
        case kCoreNestsBadly:
            return kNestsBadly;
        case kCoreCrosses:
            return kCrossesASetting;
        // Every answer but the two refusal codes counts as applied.
        default:
            return kApplied;
    }
}

void SetPOSAdjuster::GetPOSRecords(std::vector<POSSettingRecord>* records) const {
    records->clear();
    if (session_) *records = session_->GetPOSSettings();
}
