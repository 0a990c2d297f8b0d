// Target trees written as text for the tests: word:pos[{properties}]
// [(arc=node ...)], '_' in a word for a blank; the property "number" sets
// the word's number field, "swnum" and "swcnt" its source words.
#pragma once

#include <stdexcept>
#include <string>

#include "je-engine/transfer/transfer_test_support.h"

namespace je::generation_test {

// Reads the text in one pass from left to right, each node adding itself to the fixture and then
// reading its children by recursion. It keeps a reference to the fixture, which must outlive it.
// Use one object for one tree, as the position is not set back.
class TreeText {
  public:
    TreeText(transfer_test::TreeFixture& fixture, const std::string& text)
        : f_(fixture), text_(text) {}
    // Anything behind the root node is refused, even a blank, so a misplaced parenthesis does not
    // quietly shorten the tree.
    int Root() {
        const int root = Node(-1, "");
        if (pos_ != text_.size())
            throw std::invalid_argument("trailing text: " + text_.substr(pos_));
        return root;
    }

  private:
    // Reads one node and leaves pos_ just behind it. The node is created before its children
    // because they need its number as parent. A negative parent makes the root.
    int Node(int parent, const std::string& arc) {
        const std::size_t end = text_.find_first_of("{( )", pos_);
        const std::string head = text_.substr(pos_, end - pos_);
        pos_ = end == std::string::npos ? text_.size() : end;
        const std::size_t colon = head.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("node without pos: " + head);
        std::string word = head.substr(0, colon);
        for (char& c : word)
            if (c == '_') c = ' ';
        const std::string pos = head.substr(colon + 1);
        const int n =
            parent < 0 ? f_.Top(word, pos, order_) : f_.Child(parent, arc, word, pos, order_);
        // Counts nodes as they appear in the text, parents before children: "see:v(subj=cat:n
        // obj=dog:n)" gives see 0, cat 1, dog 2.
        ++order_;
        f_.State().Work(n).tw = word + "\t" + pos;
        if (pos_ < text_.size() && text_[pos_] == '{') {
            const std::size_t close = text_.find('}', pos_);
            std::string props = text_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            for (std::size_t open = props.find('('); open != std::string::npos;
                 open = props.find('(', open + 1)) {
                const std::size_t shut = props.find(')', open);
                const std::string group = props.substr(open + 1, shut - open - 1);
                const std::size_t blank = group.find(' ');
                // The first blank parts name from value, so a value may hold more blanks but no
                // ")" or "}".
                const std::string name = group.substr(0, blank), value = group.substr(blank + 1);
                if (name == "number")
                    f_.State().Work(n).number = value;
                else if (name == "swnum" || name == "swcnt")
                    (name == "swnum" ? f_.State().Work(n).swnum : f_.State().Work(n).swcnt) =
                        std::uint8_t(std::stoi(value));
                else
                    f_.Prop(n, name.c_str(), value.c_str());
            }
        }
        // Children come after the properties, so "{...}" must stand before "(". Each child stops
        // at a blank or at ")", which this loop then handles; a nested node takes its own ")"
        // first.
        if (pos_ < text_.size() && text_[pos_] == '(') {
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != ')') {
                if (text_[pos_] == ' ') {
                    ++pos_;
                    continue;
                }
                const std::size_t eq = text_.find('=', pos_);
                const std::string label = text_.substr(pos_, eq - pos_);
                pos_ = eq + 1;
                Node(n, label);
            }
            ++pos_;
        }
        return n;
    }

    transfer_test::TreeFixture& f_;
    std::string text_;
    std::size_t pos_ = 0;
    int order_ = 0;
};

}  // namespace je::generation_test
