// The sentence translator of the alternative-translation chains: analyses the first sentence of
// its source once and emits every distinct alternative the core offers for the selected span,
// each as a sentence of its own, then ends the stream.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/pipeline/eto_j_translator.h"

class EtoJAltTranslator : public EtoJTranslator {
  public:
    using EtoJTranslator::EtoJTranslator;

  protected:
    void FillQueue() override;
    bool IsConsumedMarker(Token token, std::uint32_t position) override;

  private:
    static constexpr std::uint16_t kCountUnknown = 0xFFFF;

    void PrepareAlternatives();
    bool HasWords(const std::vector<Token>& sentence) const;

    std::uint16_t count_ = kCountUnknown;
    std::uint16_t produced_ = 0;
    std::set<std::string> emittedTexts_;
    bool emitted_ = false;
    ej::Dictionary_EX dictionary_;
    std::unique_ptr<EJAnalysisSession> session_;
    std::unique_ptr<AlternativesGenerator> generator_;  // goes before the session it reads
    std::vector<Token> sentence_;
    std::vector<std::uint32_t> openSelections_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> selections_;  // sentence characters
};
