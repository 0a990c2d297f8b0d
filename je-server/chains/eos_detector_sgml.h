// The Japanese sentence end in HTML and SGML text: the markup stages in front
// of the sentence ender that never ends at newlines, and a chain end that
// grabs one sentence with its markup and references as written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/markup/markup_input_stages.h"
#include "engine-server/pipeline/pipeline.h"

namespace je {

class EOSDetectorSGML {
  public:
    // schemeLocation: the markup scheme; empty for none (an empty tag table).
    EOSDetectorSGML(Producer* source, TokenIdCounter* counter, TokenTextStore* textStore,
                    std::string schemeLocation, IUnknown* errorInterface);
    EOSDetectorSGML(const EOSDetectorSGML&) = delete;
    EOSDetectorSGML& operator=(const EOSDetectorSGML&) = delete;

    std::vector<Token> ReadSentence();

  private:
    Producer* source_;
    TokenIdCounter* counter_;
    TokenTextStore* textStore_;
    MarkupInputStages markup_;
};

// The next sentence after startOffset raw characters (markup included) of the source.
std::vector<Token> NextSentenceTokensInMarkup(Producer* source, const std::string& schemeLocation,
                                              std::uint64_t startOffset, TokenIdCounter* counter,
                                              TokenTextStore* textStore, IUnknown* errorInterface);
std::u16string NextSentenceTextInHTML(Producer* source, std::uint64_t startOffset,
                                      IUnknown* errorInterface);
std::u16string NextSentenceTextInSGML(Producer* source, const std::string& schemeLocation,
                                      std::uint64_t startOffset, IUnknown* errorInterface);

}  // namespace je
