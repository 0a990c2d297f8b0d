// The chain that tells how the engine cuts a text into tokens: the standard English stages, the
// sentence translator analysing without generating, and a chain end that collects the tokens of
// every sentence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/pipeline/basic_translator.h"

class TokenDetector : public BasicTranslator {
  public:
    TokenDetector(Producer* source, const EJTranslationOptions& options);

    bool GetTokens(std::vector<std::int32_t>* kinds, std::vector<std::u16string>* texts);

    class TokensGrabbingConsumer : public TerminalConsumer {
      public:
        explicit TokensGrabbingConsumer(const SentenceTokensDatabase* sentences)
            : sentences_(sentences) {}
        bool ProcessNext() override;
        void TakeResults(std::vector<std::int32_t>* kinds,
                         std::vector<std::u16string>* texts) const;

      private:
        const SentenceTokensDatabase* sentences_;
        std::vector<Token> parts_;
        std::vector<std::int32_t> kinds_;
        std::vector<std::u16string> texts_;
    };

  private:
    TokensGrabbingConsumer grabber_;
};

// Builds a detector over the source, runs it and hands out the kinds and texts of the tokens.
bool DetectTokens(Producer* source, const EJTranslationOptions& options,
                  std::vector<std::int32_t>* kinds, std::vector<std::u16string>* texts);
