// User dictionaries: empty, one with nouns, a verb and a preferred part of
// speech, and one after deletions and replacements.
#include <string>

#include "ej-engine/dictionary/ud_file.h"
#include "fuzz/seeds/seed_writers.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

using Entry = ej::UDEntryInOSS_EX;

// The plural is the word with an s added, whatever the word: "cherry" gives "cherrys". Equal
// arguments give equal entries, which lets the edits below name an entry by building it again.
Entry Noun(const std::u16string& word, const std::u16string& translation) {
    Entry entry;
    entry.SourcePOS = Entry::Noun;
    entry.SourceInflection[0] = word;
    entry.SourceInflection[1] = word + u"s";
    entry.TranslationBaseForm = translation;
    return entry;
}

// The forms stand in the order base, past, past participle, third person and -ing, so "run"
// appears twice on purpose. The loop bound must match their number.
Entry Verb() {
    Entry run;
    run.SourcePOS = Entry::Verb;
    run.VerbSubType = 5;
    const char16_t* forms[] = {u"run", u"ran", u"run", u"runs", u"running"};
    for (int i = 0; i < 5; ++i) run.SourceInflection[i] = forms[i];
    run.TranslationBaseForm = u"\u8D70\u308B";
    return run;
}

}  // namespace

void WriteUdFileSeeds(const SeedFolder& seeds) {
    win32::testing::TempDir scratch;
    const std::string empty = (scratch / "empty.ZPUEJ").string();
    { ej::UDFile_EX_50 file(empty, true); }
    // The object's own block has ended by now, so the dictionary is closed before it is read; the
    // other two seeds keep to the same order.
    seeds.Write("empty.ZPUEJ", win32::testing::ReadText(empty));

    const std::string kinds = (scratch / "kinds.ZPUEJ").string();
    {
        ej::UDFile_EX_50 file(kinds, true);
        file.AddEntry(Noun(u"apple", u"\u6797\u6A8E"));
        file.AddEntry(Noun(u"rush", u"\u6025\u304E"));
        file.AddEntry(Verb());
        // Shares its headword with the verb, so "run" has two entries, and the noun is the one
        // marked as preferred. The mark must be set before AddEntry takes the entry.
        Entry preferred = Noun(u"run", u"\u8D70\u308A");
        preferred.PreferredPOS = 1;
        file.AddEntry(preferred);
    }
    seeds.Write("kinds.ZPUEJ", win32::testing::ReadText(kinds));

    const std::string edited = (scratch / "edited.ZPUEJ").string();
    {
        ej::UDFile_EX_50 file(edited, true);
        for (const char16_t* word : {u"apple", u"banana", u"cherry", u"date", u"fig",
                                     u"a rather longer headword that spans several blocks"})
            file.AddEntry(Noun(word, u"\u8A33"));
        // Of the six nouns one is deleted and two are replaced. "cherry" becomes the longer
        // "cranberry", while the long headword loses two letters, so one replacement grows and the
        // other shrinks.
        file.DeleteEntry(Noun(u"banana", u"\u8A33"));
        file.ReplaceEntry(Noun(u"cherry", u"\u8A33"), Noun(u"cranberry", u"\u8A33"));
        file.ReplaceEntry(Noun(u"a rather longer headword that spans several blocks", u"\u8A33"),
                          Noun(u"a rather long headword that spans several blocks", u"\u8A33"));
    }
    seeds.Write("edited.ZPUEJ", win32::testing::ReadText(edited));
}
