// The engine's analysis core: the lexical classifier and chart over the request's dictionaries,
// the chart parser with the English grammar, the Japanese tree of the best parse, the transfer
// rules and the Japanese output with its word alignment.
#pragma once

#include <filesystem>
#include <memory>

#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "engine-server/pipeline/ej_analysis.h"

// The files beside the system dictionary in the engine's data folder.
inline constexpr char kEnglishGrammarFile[] = "english.zgr";
inline constexpr char kTransferRulesFile[] = "Zentrovia E to J Transfer.ztr";

// What every translation of a process reads and none changes.
struct AnalysisTables {
    ej::GrammarTables grammar;
    ej::TransferTables transfer;

    // The grammar and transfer files of the folder; throws the tables' errors.
    static std::shared_ptr<const AnalysisTables> Load(const std::filesystem::path& folder);
};

class EnglishAnalysisCore final : public EJAnalysisCore {
  public:
    explicit EnglishAnalysisCore(std::shared_ptr<const AnalysisTables> tables)
        : tables_(std::move(tables)) {}

    std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings& settings,
                                                  const ej::Dictionary_EX& dictionary) override;

  private:
    std::shared_ptr<const AnalysisTables> tables_;
};
