/*
 * Checks how the registry gives numbers to names, keeps them and drops them with its last user.
 * The fixture's User member keeps the registry alive for each TEST_F, while the lifetime test is a
 * plain TEST because it has to create and destroy the users itself. The table is process-wide, so
 * a User that outlived its test would carry names over into the next one. Free numbers start at 2,
 * since "Bad" and "EOF" hold 0 and 1.
 */
#include "framework/token_kind_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Each test gets a registry of its own: its life follows the user object.
class TokenKinds : public ::testing::Test {
  protected:
    TokenKindRegistry::User user_;
};

TEST_F(TokenKinds, StartsWithBadAndEof) {
    EXPECT_EQ(TokenKindRegistry::FindKind("EOF"), 1);
    EXPECT_EQ(TokenKindRegistry::FindKind("Bad"), 0);
    EXPECT_EQ(TokenKindRegistry::FindKind("Unknown"), 0);
    EXPECT_EQ(TokenKindRegistry::RegisterKind("X", 0), 2);
}

TEST_F(TokenKinds, KnownNameKeepsItsNumber) {
    EXPECT_EQ(TokenKindRegistry::RegisterKind("Word", 23), 23);
    EXPECT_EQ(TokenKindRegistry::RegisterKind("Word", 23), 23);
    EXPECT_EQ(TokenKindRegistry::RegisterKind("Word", 24), 23);
    EXPECT_EQ(TokenKindRegistry::FindKind("Word"), 23);
}

TEST_F(TokenKinds, TakenNumberStaysWithOlderName) {
    TokenKindRegistry::RegisterKind("Word", 23);
    EXPECT_EQ(TokenKindRegistry::RegisterKind("Other", 23), 23);
    EXPECT_EQ(TokenKindRegistry::FindKind("Other"), 23);
    // The number is still taken: a free-number request skips it.
    for (int i = 2; i < 23; ++i) TokenKindRegistry::RegisterKind("k" + std::to_string(i), i);
    EXPECT_EQ(TokenKindRegistry::FirstFreeKind(), 24);
}

TEST_F(TokenKinds, FullTableHasNoFreeNumber) {
    // Asking for number 0 hands k2 to k255 the numbers 2 to 255 in turn; with 0 and 1 held from
    // the start, all 256 are then taken.
    for (int i = 2; i <= 255; ++i) TokenKindRegistry::RegisterKind("k" + std::to_string(i), 0);
    EXPECT_EQ(TokenKindRegistry::FindKind("k255"), 255);
    EXPECT_EQ(TokenKindRegistry::FirstFreeKind(), 0);
}

TEST_F(TokenKinds, ConcurrentRegistrationsGetDistinctNumbers) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                TokenKindRegistry::RegisterKind("t" + std::to_string(t) + "_" + std::to_string(i),
                                                0);
            }
        });
    }
    // FindKind takes no lock, so the writers must be finished before the lookups below. The 4 * 50
    // = 200 names fit into the 254 free numbers, so running out cannot explain a 0 here.
    for (auto& thread : threads) thread.join();
    std::vector<bool> seen(256, false);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 50; ++i) {
            const int kind =
                TokenKindRegistry::FindKind("t" + std::to_string(t) + "_" + std::to_string(i));
            ASSERT_GE(kind, 2);
            EXPECT_FALSE(seen[kind]) << kind;
            seen[kind] = true;
        }
    }
}

TEST(TokenKindLife, LastUserDestroysRegistry) {
    {
        TokenKindRegistry::User outer;
        {
            TokenKindRegistry::User inner;
            TokenKindRegistry::RegisterKind("Word", 23);
        }
        EXPECT_EQ(TokenKindRegistry::FindKind("Word"), 23);
    }
    TokenKindRegistry::User fresh;
    EXPECT_EQ(TokenKindRegistry::FindKind("Word"), 0);
    EXPECT_EQ(TokenKindRegistry::FindKind("EOF"), 1);
}

}  // namespace
