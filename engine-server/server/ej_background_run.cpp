/*
 * Runs one background translation from English to Japanese by choosing a chain for the input and
 * running it under the job. Translate reads settings and preferences from the client's objects,
 * then takes one of three ways: markup through a markup chain, plain text as a whole, or plain
 * text piece by piece with a new chain for each piece. All three end in RunChain, which publishes
 * the chain to the job while it runs and afterwards reports characters lost on the way.
 */
#include "engine-server/server/ej_background_run.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "engine-server/frame/dictionary_gate.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/markup/sgml_translation_chains.h"
#include "engine-server/server/engine_request.h"
#include "engine-server/server/translation_source_pieces.h"

namespace {

// Gives the job a handle on a running chain, to stop it or ask how far it has read. It keeps a
// reference, so the chain must outlive it.
class ChainCancellation final : public CancellableTranslation {
  public:
    explicit ChainCancellation(ZTEJBTranslator& chain) : chain_(chain) {}
    void Terminate() override { chain_.Terminate(); }
    std::uint64_t CharactersDone() const override {
        return chain_.SourceAdapter().GetCharactersProduced();
    }

  private:
    ZTEJBTranslator& chain_;
};

class EJBackgroundRun final : public BackgroundTranslationRun {
  public:
    void Translate(Objects objects, BackgroundTranslationJob& job) override;
    HRESULT ReportFailure(ITranslationErrorHelper& helper) override {
        return ReportEngineFailure(helper);
    }

  private:
    // Characters that became "?" on the way to the core are reported as a warning to errors.
    static void RunChain(BackgroundTranslationJob& job, std::unique_ptr<ZTEJBTranslator> chain,
                         IDispatch* errors, std::uint64_t clientOffsetBase = 0);
};

void EJBackgroundRun::Translate(Objects objects, BackgroundTranslationJob& job) {
    CachedTarnicPrefsGetter getter(objects[kPreferences], objects[kError], false);
    const TranslationSettings settings = EngineRequestSettings(getter);

    // Held until Translate returns, so it covers all the pieces and not just the first.
    const TranslationGateHolder gate(settings);

    const ChainPreferences preferences = EngineChainPreferences(getter);
    if (preferences.IsHTMLInput() || preferences.IsSGMLInput()) {
        RunChain(job,
                 std::make_unique<SGMLZTEJBTranslator>(
                     preferences, getter.Preferences(),
                     EngineMarkupRequest(getter, objects[kStartContext]), objects[kSource],
                     objects[kSink], objects[kProgress], settings, objects[kError]),
                 objects[kError]);
        return;
    }
    ComPtr<IUnknown> source(objects[kSource]);
    auto plain = source.As<ITranslationSource>();
    // A sentence a read: the client already gives the text in small parts.
    if (!plain || source.As<IPOSSettingTranslationSource>()) {
        RunChain(job,
                 std::make_unique<ZTEJBTranslator>(preferences, objects[kSource], objects[kSink],
                                                   objects[kProgress], settings),
                 objects[kError]);
        return;
    }
    ForEachSourcePiece(plain, TranslationSourcePieces::kPieceCharacters,
                       [&](IUnknown* piece, std::uint64_t base) {
                           auto chain = std::make_unique<ZTEJBTranslator>(
                               preferences, piece, objects[kSink], objects[kProgress], settings);
                           // Each piece's chain starts counting anew, so the sink adapter needs
                           // the piece's base before the run to give offsets in the client's whole
                           // text. The same base goes to the job's publication.
                           chain->SinkAdapter().SetClientOffsetBase(base);
                           RunChain(job, std::move(chain), objects[kError], base);
                       });
}

void EJBackgroundRun::RunChain(BackgroundTranslationJob& job,
                               std::unique_ptr<ZTEJBTranslator> chain, IDispatch* errors,
                               std::uint64_t clientOffsetBase) {
    // Declared before the publication and so destroyed after it: the job's access ends while the
    // cancellation and the chain still exist, also when Run throws.
    ChainCancellation cancellation(*chain);
    {
        BackgroundTranslationJob::Publication published(job, cancellation, clientOffsetBase);
        chain->Run();
    }
    // Read after the run, when the count is final. A chain without a translator counts as no loss.
    // As the count belongs to this chain, text in pieces can give one warning for each piece that
    // lost characters.
    const EtoJTranslator* translator = chain->GetTranslator();
    if (const std::size_t lost = translator ? translator->LostCharacters() : 0) {
        // The Variant takes a 32-bit signed number, so a larger count is capped at INT32_MAX
        // instead of wrapping to a negative one.
        Variant count(static_cast<std::int32_t>(std::min<std::size_t>(lost, INT32_MAX)));
        ReportEngineWarning(errors, EngineErrorCode::CharactersNotInCodePage, &count);
    }
}

}  // namespace

std::unique_ptr<BackgroundTranslationRun> MakeEJBackgroundRun() {
    return std::make_unique<EJBackgroundRun>();
}
