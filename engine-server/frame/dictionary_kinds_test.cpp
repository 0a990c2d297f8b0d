/*
 * Pins down the suffix matching, the announced list and the renaming of system dictionaries, using
 * literal names and results. A change to the suffix constants or their order shows up here.
 */
#include "engine-server/frame/dictionary_kinds.h"

#include <gtest/gtest.h>

TEST(DictionaryKinds, SuffixTestsLookAtTheWholeExtensionOnly) {
    struct Case {
        std::u16string_view name;
        std::u16string_view suffix;
        bool expected;
    };
    // The false cases mark the limits: a missing dot, a second extension after the right one, one
    // extra letter, a suffix that belongs to a folder, and an empty name. The bare ".ZPUEJ" does
    // match, because an extension needs no title before it.
    const Case cases[] = {
        {u"Words.zpuej", kUserDictionarySuffix, true},
        {u".ZPUEJ", kUserDictionarySuffix, true},
        {u"ZPUEJ", kUserDictionarySuffix, false},
        {u"Words.ZPUEJ.bak", kUserDictionarySuffix, false},
        {u"Words.ZPUEJx", kUserDictionarySuffix, false},
        {u"/home/u/EJTranslation/USER/Words.ZpUeJ", kUserDictionarySuffix, true},
        {u"C:\\dir.ZPUEJ\\Words", kUserDictionarySuffix, false},
        {u"dir.x/Words", kUserDictionarySuffix, false},
        {u"builtin://Zentrovia E to J Dictionary.sdej", kSystemDictionarySuffix, true},
        {u"file:///Legal.td", kTechnicalDictionarySuffix, true},
        {u"Memory.ZPMEJ", kTMADictionarySuffix, true},
        {u"Ends.sefej", kSEFDictionarySuffix, true},
        {u"Pre.PREEJ", kPreEditDictionarySuffix, true},
        {u"Post.pstej", kPostEditDictionarySuffix, true},
        {u"Post.pstej", kPreEditDictionarySuffix, false},
        {u"", kUserDictionarySuffix, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasDictionarySuffix(c.name, c.suffix), c.expected)
            << std::string(c.name.begin(), c.name.end());
}

// The expected suffixes are spelled out instead of taken from the constants, so a changed constant
// fails the test too.
TEST(DictionaryKinds, AnnouncedSuffixes) {
    auto suffixes = AnnouncedDictionarySuffixes();
    // Must stop the test on a mismatch, since the loop below indexes ten entries.
    ASSERT_EQ(suffixes.size(), 10u);
    const std::u16string_view expected[] = {u".SDEJ",  u".TD",    u".ZPUEJ", u".SDEJ",  u".TD",
                                            u".ZPUEJ", u".ZPMEJ", u".SEFEJ", u".PREEJ", u".PSTEJ"};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(suffixes[i], expected[i]) << i;
}

// Folder, prefix and title are all discarded for a system name, while a built-in technical name
// and the unrelated ".sd" pass through untouched.
TEST(DictionaryKinds, SystemDictionaryNamesBecomeTheBuiltinOne) {
    const std::u16string builtin = u"builtin://Zentrovia E to J Dictionary.sdej";
    EXPECT_EQ(NormalizeSystemDictionaryName(u"C:\\old\\Other.SDEJ"), builtin);
    EXPECT_EQ(NormalizeSystemDictionaryName(u"builtin://x.sdej"), builtin);
    EXPECT_EQ(NormalizeSystemDictionaryName(u"builtin://News.TD"), u"builtin://News.TD");
    EXPECT_EQ(NormalizeSystemDictionaryName(u"Old.sd"), u"Old.sd");
}
