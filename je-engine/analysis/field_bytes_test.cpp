#include "je-engine/analysis/field_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace je {
namespace {

// A field's text ends at its first NUL, wherever that falls in the words it
// is read in, or at the field's end; bytes after the NUL are never its text.
TEST(FieldText, EndsAtTheFirstNulOrTheFieldsEnd) {
    struct {
        char field[13];
        char after[3] = {'A', 'A', '\0'};
    } record;
    for (std::size_t length = 0; length <= sizeof record.field; ++length) {
        std::memset(record.field, 'x', sizeof record.field);
        std::memset(record.field, 'a', length);
        if (length < sizeof record.field) record.field[length] = '\0';
        EXPECT_EQ(FieldText(record.field), std::string(length, 'a')) << length;
    }
    char empty[8] = {};
    EXPECT_EQ(FieldText(empty), "");
    char whole[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(FieldText(whole), "abcdefgh");
}

}  // namespace
}  // namespace je
