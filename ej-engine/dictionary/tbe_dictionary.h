// An open translation-memory archive as the engine lists it: owns its file
// and takes part in the sentence lookup.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "ej-engine/dictionary/tbe_file.h"
#include "ej-engine/dictionary/tma_search.h"

namespace ej {

class TBEDictionary {
  public:
    explicit TBEDictionary(TBE_BusyIndicator* busyIndicator = nullptr,
                           TBEFile_Helper* helper = nullptr);
    // Owners call Close first; the destructor does not leave the lookup list.
    virtual ~TBEDictionary() = default;
    TBEDictionary(const TBEDictionary&) = delete;
    TBEDictionary& operator=(const TBEDictionary&) = delete;

    // The result of TBE_File::Open; the dictionary stays closed on failure.
    virtual bool Open(const std::string& path, bool writable, int argument = 0);
    virtual void Close();
    virtual void Flush();
    virtual void RegisterForLookup();
    virtual void MoveInLookup(std::size_t position);

    bool IsOpen() const { return file_ != nullptr; }
    TBE_File& File();
    std::uint16_t Number() const { return number_; }
    void SetNumber(std::uint16_t number) { number_ = number; }

    // The per-archive steps of the lookup.
    bool FindExactOrPattern(std::string& sentence, TBERecord& record, int kind, bool tryPatterns,
                            TMASearch& search);
    bool FindRelaxed(const std::string& sentence, TBERecord& record, int kind, TMASearch& search);
    bool SearchSimilar(const std::string& sentence, TBERecordArray& results,
                       std::set<std::uint32_t>& visited, int minimumSimilarity, int kind,
                       TMASearch& search);

  private:
    enum class ExactOutcome { None, Exact, Pattern };
    bool SearchSimilarLocked(const std::string& sentence, TBERecordArray& results,
                             std::set<std::uint32_t>& visited, int minimumSimilarity, int kind,
                             TMASearch& search);
    ExactOutcome FindExactSteps(std::string& text, const MatchSpanList& spans, TBERecord& record,
                                int kind, bool tryPatterns, TMASearch& search);

    std::unique_ptr<TBE_File> file_;
    TBE_BusyIndicator* busyIndicator_;
    TBEFile_Helper* helper_;
    std::uint16_t number_ = 0;
};

}  // namespace ej
