// An analysis limit was reached (items, bundles, arenas, nesting): the sentence
// driver turns it into a fragment translation when the fallback is on, and the
// engine's chain may retry the sentence at another speed.
#pragma once

#include <stdexcept>

namespace ej {

class HitLimitException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace ej
