/*
 * Combines an action byte with an arc's score byte: the action's kind bits choose raising,
 * lowering or setting and clearing, and the score's own kind decides whether levels add up or
 * cancel out. The mark bits pass through unchanged except where a set or clear action touches
 * them. ArcPreference turns such a byte into a signed number.
 */
#include "je-engine/ordering/arc_score.h"

#include <algorithm>

namespace je {
namespace {

std::uint8_t Score(std::uint8_t marks, std::uint8_t kind, int level) {
    return static_cast<std::uint8_t>(marks | kind | std::clamp(level, 0, 15));
}

}  // namespace

std::uint8_t arc_score_apply(std::uint8_t c, std::uint8_t a) {
    const std::uint8_t marks = c & (kScoreRuleMark | kScoreTemplateMark);
    const std::uint8_t kind = c & kScoreKind;
    const int m = c & kScoreLevel;
    const int v = a & kScoreLevel;
    switch (a & kScoreKind) {
        case kScoreHigher:  // inc
            if (c == 0) return a & 0x3F;
            if (kind == 0) return Score(marks, 0, std::min(m + v, 15));
            if (kind == kScoreLower)
                return m > v ? Score(marks, kScoreLower, m - v) : Score(marks, kScoreHigher, v - m);
            if (kind == kScoreHigher) return Score(marks, kScoreHigher, std::min(m + v, 15));
            return c;
        case kScoreLower:  // dec
            if (c == 0) return a & 0x3F;
            // Stops at 1, since an absolute 0 without marks would read as no score: 3 lowered by 5
            // gives 1.
            if (kind == 0) return Score(marks, 0, m > v ? m - v : 1);
            if (kind == kScoreHigher)
                return m > v ? Score(marks, kScoreHigher, m - v) : Score(marks, kScoreLower, v - m);
            if (kind == kScoreLower) return Score(marks, kScoreLower, std::min(m + v, 15));
            return c;
        case kScoreNeutral: {  // set, clr
            std::uint8_t out = c;
            // Tested first, as a full clear keeps both marks and matches neither mark test below.
            if ((a & 0xC0) == 0xC0)
                out = marks;
            else if (v != 0)
                out = Score(marks, 0, v);
            if ((a & 0xC0) == 0x40) out |= kScoreRuleMark;
            if ((a & 0xC0) == 0x80) out &= static_cast<std::uint8_t>(~kScoreRuleMark);
            return out;
        }
        default:
            return c;
    }
}

int ArcPreference(std::uint8_t score) {
    const int level = score & kScoreLevel;
    switch (score & kScoreKind) {
        case kScoreHigher:
            return level;
        case kScoreLower:
            return -level;
        case 0:
            // Levels 1 to 15 become -7 to 7; level 0 means no preference, not -8.
            return level == 0 ? 0 : level - 8;
        default:
            return 0;
    }
}

}  // namespace je
