#include "je-server/server/je_background_run.h"

#include <atomic>

#include "je-server/chains/document_input_settings.h"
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
    std::atomic<bool> canceled_{false};
    std::atomic<std::uint64_t> charactersDone_{0};
};

class JEBackgroundRun final : public BackgroundTranslationRun {
  public:
    void Translate(Objects objects, BackgroundTranslationJob& job) override {
        const DocumentInputSettings settings = ReadDocumentInputSettings(objects[kPreferences]);
        // HTML and SGML need the document chain, which this server does not have yet.
        if (settings.IsDocument()) throw HResultError(E_NOTIMPL);
        SimplePiggyTranslateHelperWithProgressAndNormalSink helper(
            objects[kSource], objects[kSink], objects[kProgress], objects[kPreferences],
            objects[kError]);
        SentenceRunCancellation cancellation;
        BackgroundTranslationJob::Publication published(job, cancellation);
        while (!cancellation.Canceled() && helper.Step())
            cancellation.SetCharactersDone(helper.CharactersConsumed());
        cancellation.SetCharactersDone(helper.CharactersConsumed());
    }
    HRESULT ReportFailure(ITranslationErrorHelper& helper) override {
        return ReportHalvornFailure(helper);
    }
};

}  // namespace

std::unique_ptr<BackgroundTranslationRun> MakeJEBackgroundRun() {
    return std::make_unique<JEBackgroundRun>();
}
