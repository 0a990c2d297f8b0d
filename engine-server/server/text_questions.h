// The questions the engine answers about a client's text without translating it: where its
// sentences end and where the first word lies that no dictionary knows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/translation_settings.h"
#include "framework/translation_engine_interfaces.h"

class Producer;

// The text of the sentence after the first skip characters of one per character.
using SentenceTextFinder = std::function<std::u16string(Producer* characters, std::uint64_t skip)>;

// The end of the sentence after the first startFrom characters (each line end one), as
// startFrom plus the sentence's length with its line ends counted as CR LF.
std::uint32_t FindNextSentenceEnd(IUnknown* source, std::uint32_t startFrom,
                                  const SentenceTextFinder& next);
// The ends of the following sentences, each counted like FindNextSentenceEnd's, for as long as
// the budget lasts; at least one while text remains. Each search starts where the last sentence
// ended.
std::vector<std::uint32_t> FindNextSentenceEnds(IUnknown* source, std::uint32_t startFrom,
                                                std::chrono::milliseconds budget,
                                                const SentenceTextFinder& next);

class SentenceEndSearch {
  public:
    // Reads the style through the getter; errors of the markup detectors go to errors.
    SentenceEndSearch(const CachedTarnicPrefsGetter& getter, IUnknown* errors);

    // The end of the sentence after the first startFrom characters (each line end one), as
    // startFrom plus the sentence's length with its line ends counted as CR LF.
    std::uint32_t FindNextEnd(IUnknown* source, std::uint32_t startFrom) const;
    // The ends of the following sentences, each counted like FindNextEnd's, for as long as the
    // budget lasts; at least one while text remains.
    std::vector<std::uint32_t> FindNextEnds(IUnknown* source, std::uint32_t startFrom,
                                            std::chrono::milliseconds budget) const;

  private:
    std::u16string NextSentenceText(Producer* characters, std::uint64_t skip) const;

    TranslationSettings settings_;
    bool html_;
    bool sgml_;
    std::string schemeLocation_;
    IUnknown* errors_;
};

// The whole text of a client's source with its line ends made single line feeds.
std::u16string ReadConvertedText(IUnknown* source);

// The first word of the source that no dictionary of the settings knows, in the client's
// characters; false when there is none.
bool FindFirstUndefinedWord(IUnknown* source, const TranslationSettings& settings,
                            std::uint64_t* offset, std::uint64_t* length);
