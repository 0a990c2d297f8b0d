// The links of a built sentence structure (the network output) as
// dependency analysis reads them, and the few changes it makes to them:
// properties of node records and a modifier moved under its chosen head.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/dependency/slot_scoring.h"
#include "je-engine/structure/sentence_meta.h"

class NetworkLinks : public DependencyLinks {
  public:
    static constexpr int kSetLimit = 99;

    NetworkLinks(::PropArea& area, je::NetworkOutput& output);

    // Links up to the first one of kind 255 (at most 140).
    int Count() const { return count_; }
    int Kind(int link) const { return Link(link).kind; }
    je::NetNode& Node(int link);
    const je::NetNode& Node(int link) const;
    // The label of a label byte; empty for none.
    std::string LabelName(std::uint8_t label) const;
    // (label, parent) of every upward slot in order.
    std::vector<std::pair<std::string, int>> Parents(int link) const;
    // The links reached from every link of `from` over arcs whose label
    // matches `pattern`: children (direction 0) or parents (1); at most 99.
    std::vector<int> follow_labelled_arcs(const std::vector<int>& from, std::string_view pattern,
                                          int direction) const;
    // psetprop on the link's record: 1 when written.
    int SetProperty(int link, std::string_view name, std::string_view value, int mode);
    // The network action interpreter's modification command in its arc form
    // ("*;(FEATURE;VALUE)...)", '*' the lower and '@' the upper link), with
    // psetprop's update mode, over the links; 1 when it succeeded.
    int ModifyFeatures(std::string_view command, int mode, int lower, int upper);
    // Moves `modifier` from its parent to the end of `head`'s children under
    // `label`; false when the head has 17 children or the label table is full.
    bool MoveUnder(int modifier, int head, std::string_view label);

    bool ResolveLink(std::string_view path, int link, int& out) const override;
    bool Feature(int link, std::string_view name, std::string& value) const override;
    std::string Particle(int link) const override;
    std::string PartOfSpeech(int link) const override;
    std::string Surface(int link) const override;
    int WordPosition(int link) const override;
    std::string UpLabel(int link) const override;
    int Parent(int link) const override;
    std::vector<std::pair<std::string, int>> Children(int link) const override;
    std::int32_t CaseFrameReference(int link) const override;
    std::string CasePattern(int link) const override;

  private:
    const je::Xnode& Link(int link) const { return output_.links[std::size_t(link)]; }
    bool Valid(int link) const { return link >= 0 && link < count_; }

    ::PropArea& area_;
    je::NetworkOutput& output_;
    int count_ = 0;
};
