// What the transfer's tests share: the small compiled rule set and
// hand-built trees whose headwords live in a temporary dictionary.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

inline const TransferTables& TestTables() {
    static const TransferTables tables =
        TransferTables::Load(std::string(ZT_BINARY_DIR) + "/data/test-transfer.ztr");
    return tables;
}

class HandBuiltTreeTest : public ::testing::Test {
  protected:
    JapaneseNodePtr Tree(std::string_view text) { return ParseJapaneseTree(text, &words_); }

  private:
    static Dictionary_EX Words() {
        Dictionary_EX words;
        words.CreateTemporary();
        return words;
    }
    Dictionary_EX words_ = Words();
};

}  // namespace ej
