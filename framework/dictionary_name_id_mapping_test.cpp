#include "framework/dictionary_name_id_mapping.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::u16string> kList = {u"file:///Words.ZPUEJ", u"file:///Memory.ZPMEJ",
                                           u"builtin://Zentrovia E to J Dictionary.sdej"};

TEST(DictionaryNameIDMapping, EngineIdsBecomeTheDocumentsIdsByName) {
    NameToIDTable table;
    table.Append("file:///Memory.ZPMEJ", 0);
    table.Append("other", 1);
    table.Append("more", 3);
    DictionaryNameIDMappingWithPrefsObj mapping(kList, table);
    EXPECT_EQ(mapping.MapRemoteID(1), 0u);
    // A new name takes the first free id from the table's size on: 3 is taken.
    EXPECT_EQ(mapping.MapRemoteID(0), 4u);
    EXPECT_EQ(mapping.MapRemoteID(0), 4u);
    EXPECT_EQ(table.Size(), 4u);
    EXPECT_EQ(mapping.MapRemoteID(SharedWordEntry::kNoDictID), SharedWordEntry::kNoDictID);
    EXPECT_THROW(mapping.MapRemoteID(3), DictionaryNameIDMappingWithPrefsObj::BadRemoteID);
    EXPECT_EQ(table.Size(), 4u);

    SharedWordEntry none;
    EXPECT_EQ(mapping.MapEntry(none).GetDictID(), SharedWordEntry::kNoDictID);
    EXPECT_FALSE(mapping.MapEntry(none).HasAttributes());
    EXPECT_EQ(table.Size(), 4u);
}

// An engine over the ids its own dictionaries carry gives their places in the list.
TEST(DictionaryNameIDMapping, AnEnginesIdsBecomeTheirPlacesInTheList) {
    NameToIDTable ids;
    ids.Append("file:///Words.ZPUEJ", 10001);
    ids.Append("file:///Memory.ZPMEJ", 1001);
    ids.Append("builtin://Zentrovia E to J Dictionary.sdej", 1);
    ids.Append("builtin://Added.sdej", 200);  // a built-in dictionary the list does not name
    ids.Append("file:///Gone.ZPUEJ", 10002);
    const DictionaryNameIDMappingWithPrefsObj mapping(kList, std::move(ids));
    const struct { std::uint32_t id, place; } cases[] = {{10001, 0}, {1001, 1}, {1, 2}, {200, 2}};
    for (const auto& c : cases) EXPECT_EQ(mapping.MapLocalID(c.id), c.place) << c.id;
    EXPECT_THROW(mapping.MapLocalID(10002), DictionaryNameIDMappingWithPrefsObj::BadLocalID);
    EXPECT_THROW(mapping.MapLocalID(7), DictionaryNameIDMappingWithPrefsObj::BadLocalID);
    EXPECT_EQ(mapping.MapLocalID(SharedWordEntry::kNoDictID), SharedWordEntry::kNoDictID);
}

}  // namespace
