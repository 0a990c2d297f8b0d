// The proper-noun list: names recognised in earlier sentences of the text
// (addresses found by the analysis, names the translation showed), so that a
// later sentence recognises them again where the dictionaries alone would
// split them. It lives while the translation dictionaries are open; each
// name is held once, in the order of its most recent occurrence.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace je {

struct ProperNoun {
    static constexpr std::size_t kSurfaceBytes = 39;
    static constexpr std::size_t kTextBytes = 599;
    std::int32_t entry_ref = 0;
    std::string surface;      // EUC-JP, at most kSurfaceBytes
    std::uint8_t seen = 0;    // start at which this sentence's analysis found it, 0 none
    std::uint8_t length = 0;  // characters
    std::string pos;          // "MKY"
    std::string text;         // target-word text, at most kTextBytes
    std::string category;     // "地固", "姓固", "名固"
    // Connection codes; 0 takes those the registration rule of the
    // category gives, as an address word does.
    std::int16_t left = 0;
    std::int16_t right = 0;
};

class ProperNounList {
  public:
    static constexpr std::size_t kGrowth = 200;  // records per allocation step

    explicit ProperNounList(bool verbose = false, std::ostream& out = std::cout)
        : verbose_(verbose), out_(out) {}

    // Opened with the translation dictionaries, emptied when they close.
    // A memory failure turns the list off until it is opened again.
    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    bool Enabled() const { return enabled_; }

    // A new sentence: the marks of the previous one are cleared.
    void BeginSentence();
    // Appends a name, removing older equal ones (same surface, part of speech
    // and category). -1 when memory runs out: the list is then freed and off.
    int Add(ProperNoun noun);

    const std::vector<ProperNoun>& Items() const { return items_; }
    int FirstOfSentence() const { return static_cast<int>(firstOfSentence_); }

  private:
    void Free();

    bool verbose_;
    std::ostream& out_;
    bool open_ = false;
    bool enabled_ = false;
    std::vector<ProperNoun> items_;
    std::size_t firstOfSentence_ = 0;
};

}  // namespace je
