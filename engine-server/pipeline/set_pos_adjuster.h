// The chain behind a client's part-of-speech settings for one sentence: it analyses the
// sentence's words once, then fits each setting to what the analysis already holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine-server/pipeline/basic_translator.h"

class SetPOSAdjuster : public BasicTranslator {
  public:
    // Answers of ApplyPOSSetting.
    enum : int { kApplied = 0, kCrossesASetting = 1, kNestsBadly = 2, kNoWords = 3 };

    // The whole text is one sentence.
    SetPOSAdjuster(const std::u16string& sentenceText, const EJTranslationOptions& options);
    ~SetPOSAdjuster() override;

    // On a refusal conflicting gets the listed setting the record clashes with.
    int ApplyPOSSetting(POSSettingRecord* conflicting, const POSSettingRecord& record);
    // The settings as the analysis holds them, in their stored order.
    void GetPOSRecords(std::vector<POSSettingRecord>* records) const;

  private:
    ej::Dictionary_EX dictionary_;
    std::unique_ptr<EJAnalysisSession> session_;
};
