// Learning weights of the compiled dictionaries as they are stored: the key
// of a (fine part of speech, translation) pair and the XML text of a
// learning file.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ej {

struct LearningKey {
    std::u16string SourceText;
    std::u16string SourceFeatures;
    std::u16string TranslationKey;

    // The three texts joined by "/", compared unit by unit.
    std::u16string Joined() const;
    bool operator<(const LearningKey& other) const { return Joined() < other.Joined(); }
    bool operator==(const LearningKey&) const = default;
};

using LearningWeights = std::map<LearningKey, float>;

// Every code unit of a key's SourceFeatures is raised by this amount.
constexpr char16_t kSourceFeaturesRaise = 1;
std::u16string RaiseSourceFeatures(std::u16string_view features);

// The file's text without its byte-order mark: UTF-16, CR LF line ends.
std::u16string FormatLearningData(const LearningWeights& weights);
// The file as stored: byte-order mark and the text, little-endian.
std::string EncodeLearningFile(const LearningWeights& weights);

// Called for each key of a file written by an earlier version.
using LearningKeyConverter = std::function<void(LearningKey&)>;

// Reads a learning file's bytes (byte-order mark included) into weights.
// Throws LearningDataError when the document cannot be read; entries read
// before a failure stay in the map.
class LearningDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
void ParseLearningFile(std::string_view bytes, LearningWeights& weights,
                       const LearningKeyConverter& convertOlderKey);

}  // namespace ej
