// Random case-pattern texts compiled into case slots and read back, and random
// bytes run as scoring code over a fixed link: no crash, no hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dependency/case_pattern_readers.h"
#include "je-engine/dependency/case_patterns.h"
#include "je-engine/dependency/case_slots.h"
#include "je-engine/dependency/parse_scoring.h"

namespace {

// Its answers depend on the arguments alone, so a run can be repeated from the input bytes.
class FixedSubject : public ScoringSubject {
  public:
    // Writes out even when it returns false. From link 0 a path of two bytes gives 1 and true, one
    // of four bytes gives 1 and false.
    bool ResolveLink(std::string_view path, int link, int& out) const override {
        out = link + 1;
        return path.size() < 4;
    }
    // Likewise fills value before deciding: "sem" on link 2 leaves its text there but returns
    // false, while "pos" is found on every link.
    bool Feature(int link, std::string_view name, std::string& value) const override {
        value = name == "sem" ? "(oh;ts)" : "NSR";
        return link == 0 || name == "pos";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first three bytes pick the parameters, the rest is the pattern text and may be empty.
    // Bytes 7, 9, 23 give mode 2, type 2, kind 3.
    if (size < 3) return 0;
    const int mode = 1 + (data[0] & 1);
    const int type = data[1] % 7;
    const int kind = data[2] % 10;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    auto tables = std::make_unique<CaseTables>();
    int count = 0;
    case_slots_build(*tables, text, mode, count, type, kind);
    const FixedSubject subject;
    for (std::size_t s = 0; s < tables->slotCount; ++s) {
        const std::vector<std::uint8_t> code = tables->strings.CodeAt(tables->slots[s].condition);
        // A fresh state for each slot keeps one condition's run from influencing the next.
        PscoreState state;
        std::int16_t score = 0;
        PscoreRun(subject, code, state).Run(score, 0);
    }
    std::string out;
    case_field_of_pattern(text, "lscs", out);
    deep_cases_of_particle(text, "\xa4\xac", out);
    PGETCS(text, "\xa4\xf2");
    std::string buffer(text);
    PCSDFLT(buffer, kind);

    // The same bytes run directly as code, without the pattern compiler, which reaches sequences
    // it might not produce.
    const std::vector<std::uint8_t> raw(data + 3, data + size);
    PscoreState state;
    std::int16_t score = 0;
    PscoreRun(subject, raw, state).Run(score, 0);
    return 0;
}
