// A small built structure for the tests: links with their records, labelled
// child arcs and the root.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "je-engine/dependency/network_links.h"

class TestTree {
  public:
    TestTree()
        : output_(std::make_unique<je::NetworkOutput>()), area_(std::make_unique<::PropArea>()) {
        prop_area_reset(*area_);
    }
    // A link with its record: surface, category and word position (1 up).
    int Add(const std::string& sw, const std::string& pos, int position) {
        const int l = output_->count++;
        je::Xnode& x = output_->links[std::size_t(l)];
        x = je::Xnode{};
        x.arcs.fill(je::kNoLink), x.nodep.fill(je::kNoLink);
        x.up.fill(je::kNoLink), x.parents.fill(je::kNoLink);
        x.kind = l == 0 ? 1 : 0;
        x.node = std::uint8_t(l);
        je::WordItem& r = output_->records[std::size_t(l)];
        r = je::FreshWordItem();
        r.node.sw = sw;
        r.node.pos = pos;
        r.node.swnum = std::uint8_t(position);
        output_->links[std::size_t(l + 1)].kind = je::kNoLink;
        return l;
    }
    void Arc(int child, int parent, const std::string& label) {
        std::uint8_t byte = 0;
        while (!output_->labels[byte].empty() && output_->labels[byte] != label) ++byte;
        output_->labels[byte] = label;
        je::Xnode& p = output_->links[std::size_t(parent)];
        int slot = 0;
        while (p.nodep[std::size_t(slot)] != je::kNoLink) ++slot;
        p.nodep[std::size_t(slot)] = std::uint8_t(child);
        p.arcs[std::size_t(slot)] = byte;
        je::Xnode& c = output_->links[std::size_t(child)];
        c.parents[0] = std::uint8_t(parent);
        c.up[0] = byte;
    }
    void Property(int link, const std::string& name, const std::string& value) {
        je::psetprop(*area_, output_->records[std::size_t(link)].node, name, value, 1);
    }
    NetworkLinks Links() { return NetworkLinks(*area_, *output_); }
    je::NetworkOutput& Output() { return *output_; }
    ::PropArea& Area() { return *area_; }

  private:
    std::unique_ptr<je::NetworkOutput> output_;
    std::unique_ptr<::PropArea> area_;
};
