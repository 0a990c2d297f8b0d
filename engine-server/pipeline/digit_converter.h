// Converts digits and letters of number-like tokens between half and full width.
#pragma once

#include "engine-server/pipeline/pipeline.h"

class DigitConverter : public Filter {
  public:
    enum Mode { kUnchanged = 0, kHalfWidth = 1, kFullWidth = 2 };

    explicit DigitConverter(Mode mode, Producer* source = nullptr,
                            TokenIdCounter* counter = nullptr, TokenTextStore* store = nullptr)
        : Filter(source, counter, store), mode_(mode) {}

    Token GetNextToken() override;
    void SetMode(Mode mode) { mode_ = mode; }

  private:
    Mode mode_;
};
