#include "je-engine/lookup/field_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

// Fields of the sizes the lattice and the lookup results use, each filled
// with a marker byte beyond its text, so that a read past the first NUL shows.
template <std::size_t N>
struct Field {
    char bytes[N];
    explicit Field(std::string_view text, char after = 'I') {
        std::memset(bytes, after, N);
        std::memcpy(bytes, text.data(), std::min(text.size(), N));
        if (text.size() < N) bytes[text.size()] = '\0';
    }
};

TEST(FieldBytes, LengthStopsAtTheFirstNulOrTheFieldEnd) {
    const struct {
        std::string_view text;
        std::size_t length22;
        std::size_t length80;
    } cases[] = {
        {"", 0, 0},
        {"a", 1, 1},
        {"abcdefg", 7, 7},
        {"abcdefgh", 8, 8},  // the NUL opens the second piece
        {"abcdefghijklmnopqrstu", 21, 21},
        {"abcdefghijklmnopqrstuv", 22, 22},  // fills the short field: no NUL there
        {"abcdefghijklmnopqrstuvwxyz", 22, 26},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldLength(Field<22>(c.text).bytes), c.length22) << c.text;
        EXPECT_EQ(FieldLength(Field<80>(c.text).bytes), c.length80) << c.text;
    }
}

// A field of up to eight bytes read in one number, as the registration keys
// attributes: every byte in its place, zeros above the field, and the length
// of its text, for every size the pieces of the read can make.
template <std::size_t N>
void ExpectLoadedInPlace() {
    for (std::size_t length = 0; length <= N; ++length) {
        const Field<N> field(std::string_view("abcdefgh").substr(0, length));
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < N; ++i)
            expected |= std::uint64_t{static_cast<std::uint8_t>(field.bytes[i])} << (8 * i);
        std::size_t read = 99;
        EXPECT_EQ(LoadField(field.bytes, read), expected) << N << ' ' << length;
        EXPECT_EQ(read, length) << N;
    }
}

TEST(FieldBytes, ShortFieldLoadsEveryByteInPlace) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { (ExpectLoadedInPlace<I + 1>(), ...); }
    (std::make_index_sequence<8>{});
}

TEST(FieldBytes, HoldsAByteOnlyBeforeTheFirstNul) {
    const struct {
        std::string_view text;
        char byte;
        bool held;
    } cases[] = {
        {"", 'I', false},  // the marker after the NUL is not read
        {"abcI", 'I', true},
        {"abc", 'I', false},
        {"abcdefghI", 'I', true},               // in the second piece
        {"abcdefghijklmnopqrsI", 'I', true},    // in the short last piece
        {"abcdefghijklmnopqrstuI", 'I', true},  // the last byte of a full field
        {"wk-x", 'w', true},
        {"\x01w", 'w', true},                    // a borrow below does not hide it
        {"abcdefghijklmnopqrstuv", 'w', false},  // a full field without it
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldHolds(Field<22>(c.text).bytes, c.byte), c.held) << c.text;
}

TEST(FieldBytes, SameShortTextComparesEveryByte) {
    const struct {
        std::string_view a;
        std::string_view b;
        bool same;
    } cases[] = {
        {"", "", true},
        {"ab", "ab", true},
        {"ab", "abc", false},
        {"abcdefgh", "abcdefgh", true},
        {"abcdefgh", "abcdefgX", false},
        {"abcdefghij", "abcdefghiX", false},  // in the tail after a whole piece
        {"Xbcdefghij", "abcdefghij", false},
        {"abcdefg", "abcdefg", true},  // pieces of four, two and one
        {"abcdefg", "abcdefX", false},
        {"abcdefg", "abcdeXg", false},
        {"abcdefg", "abXdefg", false},
        {"gender", "gendeR", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameShortText(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace je
