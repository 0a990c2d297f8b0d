// Reading and setting the properties of lattice words, with failures of an
// update reported in verbose mode and otherwise ignored.
#pragma once

#include <iostream>
#include <string>

#include "je-engine/morphology/source_word_lattice.h"
#include "je-engine/rules/property_area.h"

namespace je {

class LatticeProperties {
  public:
    LatticeProperties(SourceWordLattice& lattice, PropArea& area, bool verbose = false,
                      std::ostream& out = std::cout)
        : lattice_(lattice), area_(area), verbose_(verbose), out_(out) {}

    bool Has(int word, const char* name, const char* value) const {
        return prop_match(area_, lattice_[word].props, name, value) == 0;
    }
    void Set(int word, const char* name, const std::string& value, int mode = kPropReplace) {
        const int code = prop_update(area_, &lattice_[word].props, name, value.c_str(), mode);
        if (code != 0 && verbose_)
            out_ << "*** property update error " << code << " [(" << name << ' ' << value << ")]\n";
    }
    // A new word made from `from` gets a cell of its own with `from`'s properties.
    void CopyCell(int word, int from) {
        lattice_[word].props = -1;
        prop_handle_copy(area_, &lattice_[word].props, &lattice_[from].props);
    }
    void Release(int word) {
        const int code = prop_delete_current(area_, &lattice_[word].props);
        if (code != 0 && verbose_) out_ << "*** property remove error " << code << '\n';
        lattice_[word].props = -1;
    }
    PropArea& Area() { return area_; }

  private:
    SourceWordLattice& lattice_;
    PropArea& area_;
    bool verbose_;
    std::ostream& out_;
};

}  // namespace je
