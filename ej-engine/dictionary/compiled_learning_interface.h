// The learning interface of the compiled dictionaries: learned weights of
// (fine part of speech, paraphrase) pairs, kept in a learning file shared by
// every dictionary of the process attached to the same path.
#pragma once

#include <filesystem>
#include <mutex>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/learning_data.h"
#include "ej-engine/dictionary/learning_stats_file.h"

namespace ej {

// The key under which the pair's weight is stored: built from the entry's
// content, so that it survives a rebuilt dictionary.
LearningKey MakeLearningKey(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase);

class Dictionary_EX_70Compiled_LearningInterface_Helper : public DictionaryLearningInterface_ {
  public:
    ~Dictionary_EX_70Compiled_LearningInterface_Helper() override;

    // Without an attached file there are no weights and changes are ignored.
    void ResetAll() override;
    bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                   float& weight) override;
    void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) override;
    void Learn(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) override;
    // True when a learning file is attached.
    bool IsActive() override;
    // Writes the attached file now. Throws FileException on failure, and
    // CorruptFile when the file could not be read (it is kept as it is).
    void Save() override;

    // Releases the attached file, then attaches the path (none: only
    // releases). Keys of a file written by an earlier version are matched
    // against the conversion dictionary's entries. Throws FileAccessDenied
    // when another process holds the file.
    void Attach(const std::filesystem::path& path);
    void Attach(const std::filesystem::path& path, const Dictionary_EX& conversionDictionary);

    // Where the attached file was moved because it could not be read; empty
    // when it was not, and on every later call.
    std::filesystem::path TakeSetAsideFile();

  private:
    void AttachWith(const std::filesystem::path& path, const LearningKeyConverter& converter);

    std::mutex lock_;
    LearningFileShare file_;
};

}  // namespace ej
