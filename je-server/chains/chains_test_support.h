// The chains' tests: the wrapper's test set-up with the fake engine
// translating its few words, and the text of a sentence repeated.
#pragma once

#include <string>

#include "je-server/engine/wrapper_test_support.h"

namespace chains_testing {

class ChainTest : public wrapper_testing::WrapperTest {
  protected:
    ChainTest() { set_("gloss", "on"); }
};

inline std::u16string Repeated(std::u16string_view text, std::size_t times) {
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace chains_testing
