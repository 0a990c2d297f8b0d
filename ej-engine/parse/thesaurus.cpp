/*
 * Decodes the little-endian byte tables of the semantic thesaurus into level weights, one shared
 * ancestor list and class records, and answers questions about a class by its code. A class record
 * holds no ancestors itself: it names a level and a stretch of the shared list. Decode checks
 * those stretches and their order once, and AncestorsOf and IsUnder rely on that without checking
 * again. RecordOf turns a code outside the table into null, which the lookups built on it answer
 * with an empty list, 0.0 or false.
 */
#include "ej-engine/parse/thesaurus.h"

#include <algorithm>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/grammar_table_layout.h"
#include "ej-engine/parse/grammar_tables.h"
#include "platform/win32/byte_order.h"

namespace ej {

namespace gl = grammar_layout;

Thesaurus Thesaurus::Decode(std::span<const unsigned char> classes,
                            std::span<const unsigned char> levels,
                            std::span<const unsigned char> ancestors) {
    // The levels and ancestors are read before the classes because the class records are checked
    // against their final sizes. A tail shorter than one record is left unread.
    Thesaurus t;
    for (std::size_t at = 0; at + gl::kLevelSize <= levels.size(); at += gl::kLevelSize) {
        t.levels_.push_back(byte_order::LoadLittleFloat32(&levels[at]));
    }
    namespace a = gl::thesaurus_ancestor;
    for (std::size_t at = 0; at + a::kSize <= ancestors.size(); at += a::kSize) {
        const unsigned char* p = &ancestors[at];
        t.ancestors_.push_back({byte_order::LoadLittle16(p + a::kCode),
                                byte_order::LoadLittle16(p + a::kFlag),
                                byte_order::LoadLittleFloat32(p + a::kWeight)});
    }
    namespace c = gl::thesaurus_class;
    if (classes.size() / c::kSize > c::kCount) {
        throw CorruptGrammarTables("thesaurus has more than 607 classes");
    }
    for (std::size_t at = 0; at + c::kSize <= classes.size(); at += c::kSize) {
        const unsigned char* p = &classes[at];
        const ClassRecord record{
            byte_order::LoadLittle16(p + c::kLevel), byte_order::LoadLittle16(p + c::kStart),
            byte_order::LoadLittle16(p + c::kLength), byte_order::LoadLittle16(p + c::kFlags)};
        if (record.length != 0 &&
            (record.level >= t.levels_.size() ||
             std::size_t{record.start} + record.length > t.ancestors_.size())) {
            throw CorruptGrammarTables("thesaurus class " + std::to_string(t.classes_.size()) +
                                       " outside its tables");
        }
        const auto list = std::span(t.ancestors_).subspan(record.start, record.length);
        // Looks for a neighbouring pair that does not rise, so codes 4, 9, 9 are refused as well
        // as 9, 4. The binary search in IsUnder needs this order, and a code can then have just
        // one entry per class.
        const bool sorted = std::adjacent_find(list.begin(), list.end(), [](auto& x, auto& y) {
                                return x.code >= y.code;
                            }) == list.end();
        const bool inRange = std::all_of(list.begin(), list.end(),
                                         [](auto& x) { return x.code != 0 && x.code < c::kCount; });
        if (!sorted || !inRange) {
            throw CorruptGrammarTables("ancestors of thesaurus class " +
                                       std::to_string(t.classes_.size()));
        }
        t.classes_.push_back(record);
    }
    return t;
}

const Thesaurus::ClassRecord* Thesaurus::RecordOf(int code) const {
    if (code <= 0 || static_cast<std::size_t>(code) >= classes_.size()) return nullptr;
    return &classes_[static_cast<std::size_t>(code)];
}

std::span<const ThesaurusAncestor> Thesaurus::AncestorsOf(int code) const {
    const ClassRecord* record = RecordOf(code);
    if (!record) return {};
    return std::span(ancestors_).subspan(record->start, record->length);
}

float Thesaurus::LevelWeight(int code) const {
    const ClassRecord* record = RecordOf(code);
    // The level is tested here because Decode lets a class with no ancestors through without
    // looking at its level.
    return record && record->level < levels_.size() ? levels_[record->level] : 0.0f;
}

bool Thesaurus::IsOpen(int code) const {
    const ClassRecord* record = RecordOf(code);
    return record && (record->flags & gl::thesaurus_class::kOpen);
}

bool Thesaurus::IsUnder(int code, int ancestor, bool unflaggedOnly) const {
    // A positive code is under itself without a look at the table, so this also holds with
    // unflaggedOnly, whatever flag its own entry has.
    if (code == ancestor && code > 0) return true;
    const auto list = AncestorsOf(code);
    const auto found = std::lower_bound(
        list.begin(), list.end(), ancestor,
        [](const ThesaurusAncestor& entry, int wanted) { return entry.code < wanted; });
    return found != list.end() && found->code == ancestor && (!unflaggedOnly || found->flag == 0);
}

std::string_view Thesaurus::NameOf(int code) {
    if (code <= 0 || code >= SemanticFeatureNameCount()) return {};
    return SemanticFeatureNameList()[code];
}

}  // namespace ej
