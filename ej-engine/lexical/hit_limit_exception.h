// An analysis limit was reached (items, bundles, arenas, nesting): the sentence
// driver turns it into a fragment translation when the fallback is on.
#pragma once

#include <exception>

namespace ej {

class HitLimitException : public std::exception {
  public:
    explicit HitLimitException(const char* what) : what_(what) {}
    const char* what() const noexcept override { return what_; }

  private:
    const char* what_;
};

}  // namespace ej
