// Distinct EUC-JP headwords for benchmarks that fill a dictionary: 学 and three kana
// numbered by `n` (512,000 of them).
#pragma once

#include <string>

namespace je_bench {

inline std::string NumberedHeadword(int n) {
    std::string key = "\xB3\xD8";  // 学
    for (int digit = 0; digit < 3; ++digit, n /= 80) {
        key += static_cast<char>(0xA4);
        key += static_cast<char>(0xA1 + n % 80);
    }
    return key;
}

}  // namespace je_bench
