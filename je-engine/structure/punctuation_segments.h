// Cuts the top level of a sequence's word items into stretches at
// punctuation and separating ideographic spaces: after the first cut point,
// each stretch up to and including the next cut point is wrapped in the
// paragraph codes 0x13 and 0x14. Spaces inside numbers, dates and times,
// and punctuation inside brackets or quotations, do not cut.
#pragma once

#include <array>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/segments.h"

namespace je {

inline constexpr int kPunctuationCutRoom = 108;  // each wrap inserts two items

class PunctuationSegments {
  public:
    PunctuationSegments(PropArea& area, std::array<WordItem, kWordItems>& pilist)
        : area_(area), pilist_(pilist) {}

    // Once per sequence.
    void Reset() { wrapped_ = false; }
    // 0 when a closing code of `type` ended the walk, 1 when the list ended.
    int psetpg(int& position, int type, int depth);

    bool pilist_has_room() const;
    void pilist_insert_item(int index);
    void pilist_wrap(int first, int last);

    // The tests, by item index or on texts (EUC-JP).
    bool unclosed_corner_bracket(int index) const;
    bool unclosed_bracket(int index) const;
    bool inside_quotes(int index) const;

  private:
    const std::string& Text(int index) const;
    bool Cut(int index, int& position, int& start);

    PropArea& area_;
    std::array<WordItem, kWordItems>& pilist_;
    bool wrapped_ = false;
};

bool date_time_number(const std::string& number, const std::string& before,
                      const std::string& after);
bool space_break(const std::string& c, const std::string& p, const std::string& n,
                 std::uint16_t flags);
bool space_then_colon(const std::string& c, const std::string& n, const std::string& nn);
bool colon_then_space(const std::string& c, const std::string& n, const std::string& nn);
bool colon_after_cut(const std::string& c, const std::string& p, const std::string& n);

}  // namespace je
