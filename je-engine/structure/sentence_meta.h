// The sentence meta structure: the store in which the trees of a sentence's
// segments are collected as fixed link records, joined to each other and
// assembled into one tree for the sentence (a main clause with titles, fixed
// parts, paragraphs and inserted clauses below it), then handed back to the
// network output for the dependency pass.
//
// Links refer to each other by 8-bit indices (0xFF = none), so trees move
// between the network output and the meta table by copies plus one
// renumbering pass. The meta table fills from the top: indices from the
// lowest used index to 139 are in use. Every operation works on the current
// bank; callers that use the alternate bank run an operation there first and
// then on the main bank, so the main bank is current afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/segments.h"
#include "je-engine/structure/word_item.h"

namespace je {

inline constexpr int kMetaLinks = 140;
inline constexpr int kLinkSlots = 18;     // the last one only holds the end mark
inline constexpr int kLinkChildren = 17;  // arcpno
inline constexpr int kMetaLabels = 50;
inline constexpr std::uint8_t kNoLink = 0xFF;
inline constexpr std::size_t kMetaLabelMax = 9;

// Leaves the part-of-speech sequence for its forced re-run: a link that would
// take an 18th child, or a label table that has no room for another label.
class SequenceRecoveryExit : public std::runtime_error {
  public:
    explicit SequenceRecoveryExit(const char* why) : std::runtime_error(why) {}
};

struct Xnode {
    std::uint8_t kind = 0;  // 1: root of a segment tree not yet attached
    std::uint8_t node = 0;
    std::array<std::uint8_t, kLinkSlots> arcs{};
    std::array<std::uint8_t, kLinkSlots> nodep{};
    std::array<std::uint8_t, 4> up{};
    std::array<std::uint8_t, 4> parents{};

    int ChildCount() const;
};

// 50 labels and the slot after the last, which is always empty.
using MetaLabelTable = std::array<std::string, kMetaLabels + 1>;

// What a network run leaves: links (the one after the last has kind 0xFF),
// their records and the network's own labels.
struct NetworkOutput {
    std::array<Xnode, kMetaLinks + 1> links{};
    std::array<WordItem, kMetaLinks> records{};
    int count = 0;
    MetaLabelTable labels{};
};

enum class MetaBankId { kMain, kAlternate };

class SentenceMeta {
  public:
    SentenceMeta(PropArea& area, SegmentTable& segments);

    void UseBank(MetaBankId bank);
    MetaBankId CurrentBank() const { return current_; }
    // Before a sequence's first segment: both banks emptied.
    void Reset();

    NetworkOutput& Output() { return *bank_->output; }
    Xnode& Link(int index) { return bank_->links[std::size_t(index)]; }
    WordItem& Record(int index) { return bank_->records[std::size_t(index)]; }
    const std::string& LabelText(int label) const { return (*bank_->labels)[std::size_t(label)]; }
    int LabelCount() const { return *bank_->label_count; }
    int Lowest() const { return bank_->lowest; }
    int SavedBound() const { return bank_->saved_bound; }
    int& DriverBound() { return bank_->driver_bound; }
    void SetSavedBound(int bound) { bank_->saved_bound = bound; }
    int SegmentLevel(int link) const { return segment_level_[std::size_t(link)]; }
    int SegmentType(int link) const { return segment_type_[std::size_t(link)]; }

    int pmeta_append_tree();
    int pmeta_export_tree();
    void pmeta_import_labels();
    int pmeta_export_labels();
    int pmeta_label_id(std::string_view text);
    int pmeta_new_node();
    int pmeta_link(int child, int parent, std::string_view label);
    int pmeta_find_at(int from, int position) const;
    int pmeta_find_covering(int from, int position) const;
    int pmeta_listed_ancestor(int link) const;
    void pmeta_make_tree();
    // `result` is the text the segment's network run left.
    void pmeta_store_segment(int level, std::string_view result = {});
    int pmeta_attach_point(int item);
    int pmeta_absorb(int root, int item);
    void pmeta_assemble_sentence();
    void pmeta_attach_strays();

  private:
    struct Bank {
        NetworkOutput* output;
        Xnode* links;  // the meta table
        WordItem* records;
        MetaLabelTable* labels;
        int* label_count;
        int lowest = kMetaLinks;
        int saved_bound = kMetaLinks;
        int driver_bound = kMetaLinks;
    };
    void CopyRecord(WordItem& to, const WordItem& from);
    int RootPosition(int link);
    void SetNeighbours(int item);
    void Walk(int link, std::array<bool, kMetaLinks>& visited, int& visits);

    PropArea& area_;
    SegmentTable& segments_;
    NetworkOutput main_output_, alternate_output_;
    std::array<Xnode, kMetaLinks> meta_links_{};
    std::array<WordItem, kMetaLinks> meta_records_;
    MetaLabelTable main_labels_{}, alternate_labels_{};
    int main_label_count_ = 0, alternate_label_count_ = 0;
    Bank main_, alternate_;
    Bank* bank_ = &main_;
    MetaBankId current_ = MetaBankId::kMain;
    std::array<std::int16_t, kMetaLinks> segment_level_{};
    std::array<std::int16_t, kMetaLinks> segment_type_{};
};

}  // namespace je
