/*
 * Runs one background translation, choosing by the preferences between the document chain and a
 * loop of single sentence steps. Either way the run publishes a cancellation object to its job,
 * through which the job can stop it and read its progress while it works. Errors leave Translate
 * as exceptions and become a report in ReportFailure.
 */
#include "je-server/server/je_background_run.h"

#include <atomic>

#include "engine-server/server/translation_context.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/chains/sgml_translation_chain.h"
#include "je-server/chains/simple_piggy_translate_helper.h"
#include "je-server/server/halvorn_failure.h"
#include "platform/com/hresult_error.h"

namespace {

// A plain-text run stops after the sentence in hand.
class SentenceRunCancellation final : public CancellableTranslation {
  public:
    void Terminate() override { canceled_ = true; }
    std::uint64_t CharactersDone() const override { return charactersDone_; }

    bool Canceled() const { return canceled_; }
    void SetCharactersDone(std::uint64_t count) { charactersDone_ = count; }

  private:
    // Atomic because Terminate and CharactersDone may be called from another thread while the loop
    // in Translate reads and writes the same values.
    std::atomic<bool> canceled_{false};
    std::atomic<std::uint64_t> charactersDone_{0};
};

// A document run stops at the next read of the client's text.
class DocumentRunCancellation final : public CancellableTranslation {
  public:
    explicit DocumentRunCancellation(je::SGMLTranslationChainHelper& helper) : helper_(helper) {}
    void Terminate() override { helper_.Terminate(); }
    std::uint64_t CharactersDone() const override { return helper_.CharactersRead(); }

  private:
    je::SGMLTranslationChainHelper& helper_;
};

class JEBackgroundRun final : public BackgroundTranslationRun {
  public:
    void Translate(Objects objects, BackgroundTranslationJob& job) override {
        const DocumentInputSettings settings = ReadDocumentInputSettings(objects[kPreferences]);
        if (settings.IsDocument()) {
            je::HalvornSGMLTranslationChainHelper helper(
                objects[kSource], objects[kPreferences], objects[kSink], objects[kProgress],
                ReadContextStrings(objects[kStartContext]), objects[kError]);
            DocumentRunCancellation cancellation(helper);
            // Declared last so that it is destroyed first: the cancellation it refers to, and the
            // helper behind that, outlive it even when Run throws.
            BackgroundTranslationJob::Publication published(job, cancellation);
            helper.Run();
            return;
        }
        SimplePiggyTranslateHelperWithProgressAndNormalSink helper(
            objects[kSource], objects[kSink], objects[kProgress], objects[kPreferences],
            objects[kError]);
        SentenceRunCancellation cancellation;
        BackgroundTranslationJob::Publication published(job, cancellation);
        // The flag is read before the step, so a canceled run starts no further sentence.
        while (!cancellation.Canceled() && helper.Step())
            cancellation.SetCharactersDone(helper.CharactersConsumed());
        cancellation.SetCharactersDone(helper.CharactersConsumed());
    }
    HRESULT ReportFailure(ITranslationErrorHelper& helper) override {
        // Uses the exception being handled, so this must be called from within a catch block.
        return ReportHalvornFailure(helper);
    }
};

}  // namespace

std::unique_ptr<BackgroundTranslationRun> MakeJEBackgroundRun() {
    return std::make_unique<JEBackgroundRun>();
}
