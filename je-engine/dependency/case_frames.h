// Case-frame analysis: gives each predicate link its case slots, from its
// own dictionary case pattern or from the built-in default sets, by the
// predicate's kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "je-engine/dependency/case_tables.h"
#include "je-engine/dependency/slot_scoring.h"

class CaseFrames {
  public:
    CaseFrames(CaseTables& tables, const DependencyLinks& links) : tables_(tables), links_(links) {}

    // Builds slots for `link` by frame type 0..6 and kind; `frameReference`
    // above 0 loads the link's own pattern first. 0 when slots were built
    // (and committed to the link), 1 otherwise.
    int set_case_frame(int link, std::int32_t frameReference, int type, int kind);

    // The frame-choice rows for a link whose `cp` is `cp` (-1 or 0: none).
    // The result of the last set_case_frame call, or -1 when no row applies.
    int choose_case_frame(int link, std::int32_t cp);

    // Rewrite table 0..3 over the link's slots: 0, or 1 while the link's
    // frame is not a changed one (modified flag 0xFF).
    int rewrite_case_slots(int link, int rewrite);

    // The transfer's `modvpat` action: "(VARIABLE;\"OPERATION\")" with the
    // variable's node from `variable` (-1: none). 0 done, -1 refused.
    int PMODVPAT(std::string_view text, const std::function<int(std::string_view)>& variable);

    const std::string& WorkBuffer() const { return buffer_; }

  private:
    int Build(int link, int mode, int type, int kind, bool replace);
    int Causative(int b, std::int32_t cp);
    bool HasWoDependent(int b) const;

    CaseTables& tables_;
    const DependencyLinks& links_;
    std::string buffer_;  // the case-pattern work buffer
};
