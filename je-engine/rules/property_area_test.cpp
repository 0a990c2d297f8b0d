/*
 * Tests the property area through handles, small integers that name a set of properties, with -1
 * for the empty set. Each test starts on its own freshly reset area, writes through calls such as
 * prop_update, reads the set back as text and compares return codes. The middle tests turn on
 * sharing: a copied handle names the same cells, so a write must first move the writer to cells of
 * its own. The later ones run into the cell and name limits, drive the current set by feature
 * actions, and reload saved areas, both good and damaged.
 */
#include "je-engine/rules/property_area.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "je-engine/rules/property_text.h"

namespace {

class PropertyArea : public ::testing::Test {
  protected:
    PropertyArea() : area_(std::make_unique<PropArea>()) { prop_area_reset(*area_); }

    // Folds a nonzero code into the text, so that one comparison checks both: an absent property
    // reads as "<1>".
    std::string Get(std::int16_t handle, const char* name = "") {
        std::string text;
        const int code = prop_get(*area_, handle, name, text);
        return code == 0 ? text : "<" + std::to_string(code) + ">";
    }
    std::int16_t Set(const char* text) {
        std::int16_t handle = -1;
        EXPECT_EQ(prop_update(*area_, &handle, "", text, kPropReplace), 0) << text;
        return handle;
    }

    std::unique_ptr<PropArea> area_;
};

}  // namespace

TEST_F(PropertyArea, UpdateModes) {
    std::int16_t h = -1;
    EXPECT_EQ(prop_update(*area_, &h, "sem", "ts", kPropReplace), 0);
    EXPECT_EQ(Get(h), "(sem ts)");
    EXPECT_EQ(prop_update(*area_, &h, "sem", "oh", kPropReplace), 0);
    EXPECT_EQ(Get(h), "(sem oh)");
    // Only atoms not yet there are added, behind the old ones: oh stays first and ts follows.
    EXPECT_EQ(prop_update(*area_, &h, "sem", "ts oh", kPropAddMissing), 0);
    EXPECT_EQ(Get(h), "(sem oh ts)");
    EXPECT_EQ(prop_update(*area_, &h, "sem", "xx", kPropSetWhenAbsent), 0);
    EXPECT_EQ(Get(h), "(sem oh ts)");
    EXPECT_EQ(prop_update(*area_, &h, "settw.rl", "copy", kPropReplace), 0);
    EXPECT_EQ(Get(h), "(sem oh ts)(settw (rl copy))");
    EXPECT_EQ(Get(h, "settw"), "(rl copy)");
    EXPECT_EQ(Get(h, "settw.rl"), "copy");
    // This mode compares nothing, so a second sem list appears at the end instead of ts joining
    // the first.
    EXPECT_EQ(prop_update(*area_, &h, "sem", "ts", kPropAddWithoutLooking), 0);
    EXPECT_EQ(Get(h), "(sem oh ts)(settw (rl copy))(sem ts)");
    EXPECT_EQ(prop_update(*area_, &h, "", "(a b)", kPropAddMissing), 0);
    EXPECT_EQ(prop_update(*area_, &h, "", "(a b)", kPropAddMissing), 0);
    EXPECT_EQ(Get(h), "(sem oh ts)(settw (rl copy))(sem ts)(a b)");
    EXPECT_EQ(Get(h, "nothing"), "<1>");
    EXPECT_EQ(Get(-1, "nothing"), "<1>");
    EXPECT_EQ(Get(-1), "");
}

TEST_F(PropertyArea, ValueTextRules) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"(a b) (c d)", false}, {"(a b)(c d)", true},  {"(a b) c", true}, {"a  b", false},
        {"a ", false},          {"(a)", false},        {" a", false},     {")", false},
        {"a(b c)", false},      {"(a (b c) d)", true}, {"(a b", false},   {"a b)", false},
        {"\xa4\xa2 b", true},   {"\xa4 b", false},     {"a*", false},     {"a.b", false},
    };
    // Each text goes through both the checker and prop_update, which must agree; a refused text
    // comes back as -3.
    for (const auto& c : cases) {
        EXPECT_EQ(PropTextValid(c.text, false), c.valid) << c.text;
        std::int16_t h = -1;
        EXPECT_EQ(prop_update(*area_, &h, "p", c.text, kPropReplace), c.valid ? 0 : -3) << c.text;
    }
    std::int16_t h = Set("(sem ts)");
    EXPECT_EQ(Get(h), "(sem ts)");
    // Without a name the value has to consist of whole lists; the bare atom ts would belong to no
    // property. A bad value gives -3, a bad name -2.
    EXPECT_EQ(prop_update(*area_, &h, "", "ts", kPropReplace), -3);
    EXPECT_EQ(prop_update(*area_, &h, "a b", "ts", kPropReplace), -2);
    EXPECT_EQ(prop_update(*area_, &h, "a.b.c.d.e.f.g.h.i", "ts", kPropReplace), -2);
    EXPECT_EQ(prop_update(*area_, &h, "a..b", "ts", kPropReplace), -2);
    EXPECT_EQ(prop_update(*area_, &h, "a", "", kPropReplace), -3);
    EXPECT_EQ(prop_update(*area_, &h, "", "", kPropReplace), 0);
    EXPECT_EQ(prop_update(*area_, &h, "a", std::string(500, 'x').c_str(), kPropReplace), -3);
    EXPECT_EQ(Get(h), "(sem ts)");
}

TEST_F(PropertyArea, PatternsAndMatchCodes) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } globs[] = {
        {"ts", "t*", true},       {"a x b", "a*b", false}, {"a x b", "a*", true},
        {"abcb", "a*b", true},    {"ab", "a*c", false},    {"a\xa4\xa2z", "a*z", true},
        {"(a b)", "(a*)", false}, {"(a b)", "(a *", true}, {"ts", "ts", true},
    };
    // An inner star stops at a space or parenthesis, so a*b misses "a x b", while the final star
    // of a* takes all that is left.
    for (const auto& c : globs)
        EXPECT_EQ(prop_value_glob(c.text, c.pattern), c.match) << c.text << " " << c.pattern;

    const std::int16_t h = Set("(sem ts oh)(swfrm kata)(settw (rl copy))");
    struct Match {
        const char* name;
        const char* pattern;
        int code;
    } matches[] = {
        {"sem", "oh", 0},      {"sem", "o*", 0},        {"sem", "xx", 2},
        {"sem", "", 0},        {"nothing", "", 1},      {"settw", "(rl copy)", 0},
        {"settw.rl", "c*", 0}, {"", "(swfrm kata)", 0}, {"", "(sw* kata)", 0},
        {"sem", "a  b", -3},   {"s m", "x", -2},
    };
    // Code 1 means that the name is absent, 2 that it is there but no value fits. An empty pattern
    // asks about the name alone.
    for (const auto& m : matches)
        EXPECT_EQ(prop_match(*area_, h, m.name, m.pattern), m.code) << m.name << " " << m.pattern;
    // The empty set is legal, so the property is merely absent; 7 and 20000 name no set and are
    // errors.
    EXPECT_EQ(prop_match(*area_, -1, "sem", ""), 1);
    EXPECT_EQ(prop_match(*area_, 7, "sem", ""), -1);
    EXPECT_EQ(prop_match(*area_, 20000, "sem", ""), -1);
}

TEST_F(PropertyArea, Deleting) {
    std::int16_t h = Set("(sem ts oh)(swfrm kata)(settw (rl copy))");
    EXPECT_EQ(prop_delete(*area_, &h, "sem", "oh"), 0);
    EXPECT_EQ(Get(h), "(sem ts)(swfrm kata)(settw (rl copy))");
    EXPECT_EQ(prop_delete(*area_, &h, "sem", "xx"), 2);
    EXPECT_EQ(prop_delete(*area_, &h, "nothing", ""), 1);
    // Removing the last value empties rl and with it settw, so the whole list goes; a bare (settw)
    // would not be valid text.
    EXPECT_EQ(prop_delete(*area_, &h, "settw.rl", "copy"), 0);
    EXPECT_EQ(Get(h), "(sem ts)(swfrm kata)");
    EXPECT_EQ(prop_delete(*area_, &h, "sem", "ts"), 0);
    EXPECT_EQ(Get(h), "(swfrm kata)");
    // With its last property gone the handle itself becomes -1, so a caller must read it again
    // after a delete.
    EXPECT_EQ(prop_delete(*area_, &h, "swfrm", ""), 0);
    EXPECT_EQ(h, -1);

    h = Set("(sem a b c)(x y)");
    EXPECT_EQ(prop_delete(*area_, &h, "sem", "*"), 0);
    EXPECT_EQ(Get(h), "(x y)");
    EXPECT_EQ(prop_delete_current(*area_, &h), 0);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(prop_delete(*area_, &h, "", ""), 0);
    EXPECT_EQ(prop_delete(*area_, &h, "x", ""), 1);
}

TEST_F(PropertyArea, SharingAndCopyOnWrite) {
    std::int16_t source = Set("(sem ts)");
    std::int16_t copies[16];
    // A set counts at most 16 sharers: source and 15 copies. The sixteenth copy therefore gets
    // cells of its own with the same text, still with code 0.
    for (auto& copy : copies) ASSERT_EQ(prop_handle_copy(*area_, &copy, &source), 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(copies[i], source);
    EXPECT_NE(copies[15], source);
    EXPECT_EQ(Get(copies[15]), "(sem ts)");

    EXPECT_EQ(prop_update(*area_, &copies[3], "sem", "oh", kPropReplace), 0);
    EXPECT_NE(copies[3], source);
    EXPECT_EQ(Get(copies[3]), "(sem oh)");
    EXPECT_EQ(Get(source), "(sem ts)");
    EXPECT_EQ(Get(copies[4]), "(sem ts)");
    // One share went away with the write, so a new copy shares again.
    std::int16_t another = -1;
    EXPECT_EQ(prop_handle_copy(*area_, &another, &source), 0);
    EXPECT_EQ(another, source);

    // The target's old value plays no part in the result, and the source is reset to -1, so just
    // one handle names the set after the move.
    std::int16_t moved = 5;
    EXPECT_EQ(prop_handle_assign(*area_, &moved, &copies[3]), 0);
    EXPECT_EQ(copies[3], -1);
    EXPECT_EQ(Get(moved), "(sem oh)");
    // A source that names no set fails, and the target is reset to -1 rather than left on its
    // earlier set.
    std::int16_t bad = 3;
    EXPECT_EQ(prop_handle_assign(*area_, &moved, &bad), -1);
    EXPECT_EQ(moved, -1);
}

TEST_F(PropertyArea, HeldSetIsSharedUncountedAndNeverWrittenInPlace) {
    std::int16_t held = Set("(sem ts)");
    ASSERT_EQ(prop_handle_hold(*area_, held), 0);
    // Past the sharers a cell counts, and with every sharer given up again.
    std::int16_t sharers[20];
    for (auto& sharer : sharers) ASSERT_EQ(prop_handle_copy(*area_, &sharer, &held), 0);
    for (const std::int16_t sharer : sharers) EXPECT_EQ(sharer, held);
    // If these copies were counted, giving up twenty of them would free the cells; the text read
    // next shows that held survives.
    for (auto& sharer : sharers) ASSERT_EQ(prop_delete_current(*area_, &sharer), 0);
    EXPECT_EQ(Get(held), "(sem ts)");
    // A write through any handle, the holder's too, copies it first; the
    // copy is an ordinary set, written in place from then on.
    std::int16_t writer = held;
    ASSERT_EQ(prop_update(*area_, &writer, "sem", "oh", kPropReplace), 0);
    EXPECT_NE(writer, held);
    const std::int16_t copy = writer;
    // writer already has a private set, so this write must keep its handle; a copy at every write
    // would use up cells.
    ASSERT_EQ(prop_update(*area_, &writer, "sem", "ah", kPropReplace), 0);
    EXPECT_EQ(writer, copy);
    std::int16_t deleter = held;
    ASSERT_EQ(prop_delete(*area_, &deleter, "sem", "*"), 0);
    EXPECT_NE(deleter, held);
    EXPECT_EQ(Get(held), "(sem ts)");
    EXPECT_EQ(prop_handle_hold(*area_, -1), -1);
    EXPECT_EQ(prop_handle_hold(*area_, 12000), -1);
}

TEST_F(PropertyArea, FailedWriteOfAHeldSetLeavesItHeld) {
    // A set of 451 cells: its copy and 60 new atoms need more than 500.
    std::int16_t held = -1;
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += " v" + std::to_string(i);
    // Eleven properties of one name and 40 atoms make 11 * 41 = 451 cells. The + 1 skips the
    // leading space, which a value may not have.
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(prop_update(*area_, &held, ("big" + std::to_string(i)).c_str(), forty.c_str() + 1,
                              kPropAddWithoutLooking),
                  0);
    ASSERT_EQ(prop_handle_hold(*area_, held), 0);
    std::string value = "w0";
    for (int i = 1; i < 60; ++i) value += " w" + std::to_string(i);
    std::int16_t h = held;
    // The copy, the new name and its 60 atoms come to 451 + 61 = 512 cells, hence code 4. With the
    // single atom w below it is 453, which fits.
    EXPECT_EQ(prop_update(*area_, &h, "more", value.c_str(), kPropReplace), 4);
    EXPECT_EQ(h, held);
    EXPECT_EQ(prop_update(*area_, &h, "more", "w", kPropReplace), 0);
    EXPECT_NE(h, held);
    EXPECT_EQ(Get(held, "more"), "<1>");
}

TEST_F(PropertyArea, FailedUpdatesGiveBackTheirCells) {
    // A shared set of 451 cells: its copy and 60 new atoms need more than 500.
    std::int16_t shared = -1;
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += " v" + std::to_string(i);
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(prop_update(*area_, &shared, ("big" + std::to_string(i)).c_str(),
                              forty.c_str() + 1, kPropAddWithoutLooking),
                  0);
    std::int16_t h = -1;
    ASSERT_EQ(prop_handle_copy(*area_, &h, &shared), 0);
    const std::int16_t cellsBefore = area_->cellCount;
    std::string value = "w0";
    for (int i = 1; i < 60; ++i) value += " w" + std::to_string(i);
    EXPECT_EQ(prop_update(*area_, &h, "more", value.c_str(), kPropReplace), 4);
    EXPECT_EQ(h, shared);
    // Cells taken by the failed attempt lie from cellsBefore on; a top bit still set there would
    // mean cells in use that no handle names.
    for (int cell = cellsBefore; cell < area_->cellCount; ++cell)
        EXPECT_EQ(area_->cells[cell] >> 31, 0u) << cell;
    // The share taken for the copy was given back: the set is still shared.
    EXPECT_EQ(prop_update(*area_, &h, "more", "w", kPropReplace), 0);
    EXPECT_NE(h, shared);
    EXPECT_EQ(Get(shared, "more"), "<1>");
}

TEST_F(PropertyArea, NameTableOverflowIsReportedOnce) {
    char* printed = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&printed, &size);
    RuleDiagnostics diagnostics{1, false, out, out};
    area_->diagnostics = &diagnostics;
    std::int16_t h = -1;
    int code = 0;
    // Fills the name table with new values; the bound only ends the loop should code 5 never come.
    for (int i = 0; code == 0 && i < 2 * kPropNames; ++i)
        code = prop_update(*area_, &h, "p", ("n" + std::to_string(i)).c_str(), kPropReplace);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(prop_update(*area_, &h, "p", "fresh2", kPropReplace), 5);
    // n5 entered the table before it was full, so it needs no new entry and still works.
    EXPECT_EQ(prop_update(*area_, &h, "p", "n5", kPropReplace), 0);
    // open_memstream brings printed and size up to date only on a flush or close. The buffer is
    // the caller's to free, after fclose.
    std::fflush(out);
    EXPECT_EQ(std::string(printed, size), "Property Area (Buffer) Overflow!\n.");
    std::fclose(out);
    std::free(printed);
}

TEST_F(PropertyArea, NotReadyBeforeTheFirstReset) {
    auto fresh = std::make_unique<PropArea>();
    fresh->ready = 0;
    std::int16_t h = -1;
    std::string text;
    EXPECT_EQ(prop_update(*fresh, &h, "a", "b", kPropReplace), -4);
    EXPECT_EQ(prop_match(*fresh, h, "a", ""), -4);
    EXPECT_EQ(prop_get(*fresh, h, "a", text), -4);
    EXPECT_EQ(prop_delete(*fresh, &h, "a", ""), -4);
    EXPECT_EQ(prop_handle_copy(*fresh, &h, &h), -4);
    // Unlike the calls above, this one has no error code: 0 is its answer for not found.
    EXPECT_EQ(prop_test_current(*fresh, "a", text), 0);
}

TEST_F(PropertyArea, FeatureActionsOnTheCurrentSet) {
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "q", "setf"), 0);
    // setf writes only where the feature is absent, so r is ignored; apnf then appends, which
    // gives q s.
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "r", "setf"), 0);
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "s", "apnf"), 0);
    std::string text;
    EXPECT_EQ(prop_get_current(*area_, "psmode", text), 0);
    EXPECT_EQ(text, "q s");
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "t", "modf"), 0);
    // Here 1 means found, whereas prop_get_current reports success as 0.
    EXPECT_EQ(prop_test_current(*area_, "psmode", text), 1);
    EXPECT_EQ(text, "t");
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "", "modf"), 0);
    EXPECT_EQ(area_->current, -1);
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "", "setf"), 0);
    EXPECT_EQ(prop_feature_action(*area_, "psmode", "x", "jump"), 0);
    EXPECT_EQ(area_->current, -1);
}

TEST_F(PropertyArea, SnapshotRoundTripAndBadSnapshots) {
    std::int16_t h = Set("(sem ts)(settw (rl copy))");
    area_->current = h;
    std::FILE* file = std::tmpfile();
    ASSERT_EQ(prop_area_save(*area_, file), 0);
    const long size = std::ftell(file);
    EXPECT_EQ(size, 79362 + area_->nameTextLength + 8 * area_->nameCount);
    std::rewind(file);
    auto loaded = std::make_unique<PropArea>();
    ASSERT_EQ(prop_area_load(*loaded, file), 0);
    std::string text;
    EXPECT_EQ(prop_get(*loaded, loaded->current, "", text), 0);
    EXPECT_EQ(text, "(sem ts)(settw (rl copy))");
    EXPECT_EQ(prop_update(*loaded, &loaded->current, "sem", "oh", kPropAddMissing), 0);

    // Stdio requires a reposition between reading and writing the same stream, hence a rewind on
    // both sides of the overwrite.
    std::rewind(file);
    std::fputs("V2.5", file);
    std::rewind(file);
    EXPECT_EQ(prop_area_load(*loaded, file), -2);
    EXPECT_EQ(loaded->current, -1);
    EXPECT_EQ(loaded->ready, 1);
    // A name count beyond the table.
    std::rewind(file);
    // The accepted version goes back first, so that the load gets past it and fails on the count,
    // with -1 instead of -2.
    std::fputs("V2.4", file);
    // The count fills the 4 bytes behind the name text (79362 - 79358). Its first two become E9
    // 03, which is 1001 read low byte first.
    std::fseek(file, 79358 + area_->nameTextLength, SEEK_SET);
    std::fputc(0xE9, file);
    std::fputc(0x03, file);
    std::rewind(file);
    EXPECT_EQ(prop_area_load(*loaded, file), -1);
    std::fclose(file);
}
