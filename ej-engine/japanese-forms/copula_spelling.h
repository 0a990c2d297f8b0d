// The copula carried by conjugation class 37: its table spellings in the code
// ("dear-imasu") and the surface spellings a sentence shows ("desu").
#pragma once

#include <optional>
#include <string>

namespace ej {

constexpr int kCopulaClassCode = 37;

// Which surface spelling the last restore met, so that the rewrite gives the
// same variant back ("zyanai" stays "zyanai"). One per sentence being
// translated: threads translating other sentences keep their own.
class CopulaMemory {
  public:
    std::optional<int> Row() const { return row_; }
    void Remember(std::optional<int> row) { row_ = row; }

  private:
    std::optional<int> row_;
};

// For class 37 only: replaces a surface spelling that ends the code word by
// its table spelling and remembers the row. False, and the word unchanged,
// for other classes and words without such an ending.
bool RestoreClass37Ending(std::string& word, int classCode, CopulaMemory& memory);
// For class 37 only: replaces a table spelling that ends the code word by its
// surface spelling, the remembered row's first.
bool RewriteClass37Ending(std::string& word, int classCode, const CopulaMemory& memory);

}  // namespace ej
