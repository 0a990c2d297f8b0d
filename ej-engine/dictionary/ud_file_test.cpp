/*
 * Tests the user dictionary file from its exact bytes up to edits by competing processes. Small
 * builders make entries from words or numbers, Walk reads a file back in its listing order, and
 * the tests compare that list with a model, with the list before and after an edit, or with what a
 * second open of the same path sees. Later tests fail writes, kill a writer, pad, cut and flip
 * bytes of the file, then check which entries remain. Work for another process runs in a forked
 * child that opens the file itself and reports through its exit status.
 */
#include "ej-engine/dictionary/ud_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace ej {

namespace {

using win32::testing::FailEachStepInTurn;
using win32::testing::ReadText;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;
using win32::testing::WriteText;
using Entry = UDEntryInOSS_EX;

// Fills two forms, the word and the word with an s: "cat" gives "cat" and "cats". Equal arguments
// build equal entries, so tests delete or replace an entry by building it again instead of keeping
// the first object.
Entry Noun(const std::u16string& word, const std::u16string& translation = u"\u8A33") {
    Entry e;
    e.SourcePOS = Entry::Noun;
    e.SourceInflection[0] = word;
    e.SourceInflection[1] = word;
    e.SourceInflection[1].push_back(u's');
    e.TranslationBaseForm = translation;
    return e;
}

// Writes n in base 26 with the lowest digit first: 0 gives "a", 25 gives "z", 26 gives "ab" and 27
// gives "bb". Different numbers give different words, because the last letter is the highest digit
// and is "a" for 0 alone. Word order is not number order: "ab" (26) sorts before "b" (1).
std::u16string Word(unsigned n) {
    std::u16string word;
    do {
        word += static_cast<char16_t>(u'a' + n % 26);
        n /= 26;
    } while (n > 0);
    return word;
}

// Reads through the iterator from the first position to the end, so the result also shows the
// order in which the file lists its entries.
std::vector<Entry> Walk(UDFile_EX_50& file) {
    std::vector<Entry> entries;
    for (auto it = file.Begin(); !it->AtEnd(); it->Next()) {
        entries.emplace_back();
        it->Current(entries.back());
    }
    return entries;
}

// Compares position by position, so the same entries in another order count as different.
// PreferredPOS is checked on its own, since a replacement may change that field alone.
bool SameEntries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].IsSameContent(b[i]) || a[i].PreferredPOS != b[i].PreferredPOS) return false;
    }
    return true;
}

// GoogleTest builds a new fixture for each test, so each gets its own dir_ and the shared default
// file name never meets a file of another test.
class UDFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name = "words.ZPUEJ") const { return (dir_ / name).string(); }
    TempDir dir_;
};

TEST_F(UDFileTest, NewDictionaryIsTheKnownImage) {
    {
        // The inner scope destroys this object before the bytes are read and the same path is
        // opened again.
        UDFile_EX_50 file(Path(), true);
        EXPECT_EQ(file.GetEntryCount(), 0u);
        // Both lookups must cope with an index that has no keys and answer with a position at the
        // end; FindFrom also takes null for the flag that the caller does not want.
        EXPECT_TRUE(file.FindFrom(u"any", nullptr)->AtEnd());
        EXPECT_TRUE(file.GetIteratorAt(u"any")->AtEnd());
    }
    const std::string bytes = ReadText(Path());
    // Three blocks of 64 bytes: the first is 4 bytes and 60 zeros, and the other two carry the
    // header text.
    ASSERT_EQ(bytes.size(), 192u);
    std::string expected("\x07\x08\xAD\x2F", 4);
    expected += std::string(60, '\0');
    const std::string header =
        "FileType=Zentrovia User Dictionary\nFileVersion=5.2\nLanguagePair=English to Japanese";
    // Each text block starts with 3 bytes of its own, which leaves room for 61 characters. The
    // header has 83, so 22 go to the last block: 3 + 22 + 1 terminator + 38 zeros = 64.
    expected += std::string("\x10\0\0", 3) + header.substr(0, 61);
    expected += std::string("\xBD\0\0", 3) + header.substr(61) + std::string(1 + 38, '\0');
    EXPECT_EQ(bytes, expected);

    UDFile_EX_50 file(Path(), false);
    file.AddEntry(Noun(u"cat"));
    EXPECT_EQ(file.Begin()->GetCount(), 1u);
    file.Close();
    const std::string withEntry = ReadText(Path());
    // 192 bytes from before plus two blocks of 64 make 320.
    ASSERT_EQ(withEntry.size(), 320u);  // the first entry is stream 3, two blocks long
    EXPECT_EQ(withEntry[192] & 7, 0);
}

// The first case shows what the header reader tolerates: another order of lines, spaces around the
// equals sign, a blank line and an unknown key. Values are matched exactly: a small u in "user" is
// corrupt, and 5.20 is not taken for 5.2 although the numbers are equal. A missing LanguagePair
// line is reported like a wrong one.
TEST_F(UDFileTest, HeaderVariants) {
    struct Case {
        std::string text;
        int outcome;  // 0 accepted, 1 corrupt, 2 version, 3 language pair
    } cases[] = {
        {"LanguagePair = English to Japanese\n\nFileVersion=5.2\nX=y\nFileType=Zentrovia User "
         "Dictionary",
         0},
        {"FileType=Zentrovia user Dictionary\nFileVersion=5.2\nLanguagePair=English to Japanese",
         1},
        {"FileType=Zentrovia User Dictionary\nFileVersion=5.20\nLanguagePair=English to Japanese",
         2},
        {"FileType=Zentrovia User Dictionary\nFileVersion=5.2", 3},
    };
    for (const auto& c : cases) {
        // Starts without a file, so that no case can see the header written for the case before
        // it.
        std::filesystem::remove(Path());
        {
            // Goes below the dictionary class to write a header of the test's choosing as the
            // first stream. The size includes the terminating zero, and the scope ends before the
            // dictionary opens the path.
            MultiStreamFile file(UDFile_EX_50::kMagic, Path(), MultiStreamFile::CreateNew);
            file.Write(c.text.c_str(), c.text.size() + 1);
        }
        int outcome = 0;
        try {
            UDFile_EX_50 file(Path(), false);
        } catch (const CorruptUDFile&) {
            outcome = 1;
        } catch (const WrongFileVersion&) {
            outcome = 2;
        } catch (const WrongLanguagePair&) {
            outcome = 3;
        }
        EXPECT_EQ(outcome, c.outcome) << c.text;
    }
}

TEST_F(UDFileTest, LookupsByForm) {
    UDFile_EX_50 file(Path(), true);
    Entry run;
    run.SourcePOS = Entry::Verb;
    run.VerbSubType = 5;
    // "run" stands in two slots on purpose, so that one entry owns two equal keys.
    const char16_t* forms[] = {u"run", u"ran", u"run", u"runs", u"running"};
    for (int i = 0; i < 5; ++i) run.SourceInflection[i] = forms[i];
    run.TranslationBaseForm = u"\u8D70\u308B";
    file.AddEntry(run);
    file.AddEntry(Noun(u"rush"));

    // The match iterator gives the entry once although two of its keys match, so a single step
    // reaches the end.
    auto once = file.FindInitialSubstring(u"run", nullptr);
    ASSERT_FALSE(once.AtEnd());
    once.Next();
    EXPECT_TRUE(once.AtEnd());
    bool longer = false;
    // This call counts keys instead, so the same entry comes back twice. The capitals show that
    // lookups ignore case.
    EXPECT_EQ(file.FindMatchingEntries(u"RUN", &longer).size(), 2u);
    EXPECT_TRUE(longer);  // RUNNING follows the RUN keys
    auto upper = file.FindFrom(u"RUN", &longer);
    EXPECT_TRUE(file.FindFrom(u"run", nullptr)->SameAs(*upper));
    file.FindFrom(u"runs", &longer);
    // The flag tells whether the key after the matches begins with the searched text: RUSH does
    // not begin with RUNS, whereas RUNNING does begin with RUN.
    EXPECT_FALSE(longer);  // RUSH comes next
    // The refused duplicate must leave the count at 2.
    EXPECT_THROW(file.AddEntry(run), NonUniqueEntry);
    EXPECT_EQ(file.GetEntryCount(), 2u);
    Entry invalid = Noun(u"x");
    // An entry without a translation is refused before it can reach the file.
    invalid.TranslationBaseForm.clear();
    EXPECT_THROW(file.AddEntry(invalid), InvalidEntry);
}

TEST_F(UDFileTest, ReplaceAndDelete) {
    UDFile_EX_50 file(Path(), true);
    file.AddEntry(Noun(u"apple"));
    file.AddEntry(Noun(u"banana"));
    file.AddEntry(Noun(u"cherry"));

    // Same content with another PreferredPOS: the replacement must not be refused as a duplicate
    // of the very entry it replaces.
    Entry preferred = Noun(u"banana");
    preferred.PreferredPOS = 1;
    file.ReplaceEntry(Noun(u"banana"), preferred);
    EXPECT_EQ(file.GetEntryCount(), 3u);
    // Index 1 is the place between apple and cherry, so the replaced entry keeps its position in
    // the listing.
    EXPECT_EQ(Walk(file)[1].PreferredPOS, 1);
    // The old entry is named without its PreferredPOS of 1, as in the deletion below, because
    // entries are found by content. The refusal comes from cherry being there already.
    EXPECT_THROW(file.ReplaceEntry(Noun(u"banana"), Noun(u"cherry")), NonUniqueEntry);

    // An iterator that stands on a deleted entry moves on to the one that follows, here from
    // banana to cherry.
    auto standing = file.GetIteratorAt(u"banana");
    file.DeleteEntry(Noun(u"banana"));
    Entry current;
    standing->Current(current);
    EXPECT_EQ(current.SourceInflection[0], u"cherry");
    // The entry is gone, so a second deletion is an error and not a silent success.
    EXPECT_THROW(file.DeleteEntry(Noun(u"banana")), HResultError);
    file.ReplaceEntry(Noun(u"cherry"), Noun(u"date"));
    const auto entries = Walk(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].SourceInflection[0], u"date");
}

TEST_F(UDFileTest, ManyEntriesSurviveReopeningAndFreedBlocksAreReused) {
    std::vector<Entry> written;
    {
        UDFile_EX_50 file(Path(), true);
        for (unsigned i = 0; i < 10000; ++i) file.AddEntry(Noun(Word(i), Word(i * 7)));
        written = Walk(file);
    }
    std::uint32_t length = 0;
    {
        UDFile_EX_50 file(Path(), false);
        EXPECT_EQ(file.GetRefusedEntryCount(), 0u);
        ASSERT_TRUE(SameEntries(Walk(file), written));
        // Removes the 5000 entries with even numbers, which frees blocks all through the file.
        for (unsigned i = 0; i < 10000; i += 2) file.DeleteEntry(Noun(Word(i), Word(i * 7)));
        length = file.GetFileLength();
        // Numbers from 20000 give words of four letters, since 26 * 26 * 26 = 17576, while those
        // below 10000 give at most three. No new word can therefore clash with an entry that is
        // still there.
        for (unsigned i = 0; i < 5000; ++i) file.AddEntry(Noun(Word(20000 + i), Word(i)));
        // The additions must fit into the freed blocks, so the length measured after the deletions
        // may not grow.
        EXPECT_EQ(file.GetFileLength(), length);
        written = Walk(file);
    }
    UDFile_EX_50 file(Path(), false);
    EXPECT_TRUE(SameEntries(Walk(file), written));
}

// Orders the model by CompareUDEntries, so that iterating the map gives the order expected of the
// file, and entries that compare equal share one key.
struct ListingOrder {
    bool operator()(const Entry& a, const Entry& b) const { return CompareUDEntries(a, b) < 0; }
};

// Applies the same edits to the file and to a std::map and compares the whole listing after every
// step. The fixed seed makes a failing step repeatable.
TEST_F(UDFileTest, RandomEditsAgreeWithAModel) {
    UDFile_EX_50 file(Path(), true);
    std::map<Entry, int, ListingOrder> model;
    std::mt19937 random(11);
    // Mixes small words with words behind a capital W, so that the order of letter case matters: 3
    // gives "d", 4 gives "We". The translation follows from n as well, so one number always means
    // one entry.
    const auto entryFor = [](unsigned n) {
        return Noun(n % 3 == 0 ? Word(n) : u"W" + Word(n), Word(n % 5));
    };
    for (int step = 0; step < 400; ++step) {
        const Entry entry = entryFor(random() % 60);
        const bool present = model.contains(entry);
        switch (random() % 3) {
            case 0:
                if (present) {
                    EXPECT_THROW(file.AddEntry(entry), NonUniqueEntry);
                } else {
                    file.AddEntry(entry);
                    model[entry] = 0;
                }
                break;
            case 1:
                if (present) {
                    file.DeleteEntry(entry);
                    model.erase(entry);
                } else {
                    EXPECT_THROW(file.DeleteEntry(entry), HResultError);
                }
                break;
            default: {
                const Entry replacement = entryFor(random() % 60);
                if (!present) break;
                // A replacement is a duplicate only if another entry has its content; replacing an
                // entry by itself must succeed.
                if (model.contains(replacement) && !replacement.IsSameContent(entry)) {
                    EXPECT_THROW(file.ReplaceEntry(entry, replacement), NonUniqueEntry);
                } else {
                    file.ReplaceEntry(entry, replacement);
                    // Erased before the insertion: when both entries are the same, the other order
                    // would remove the entry that was just put in.
                    model.erase(entry);
                    model[replacement] = 0;
                }
            }
        }
        std::vector<Entry> expected;
        for (const auto& [e, unused] : model) expected.push_back(e);
        // Stops at the first step that disagrees, since later steps would only repeat the
        // difference.
        ASSERT_TRUE(SameEntries(Walk(file), expected)) << "step " << step;
    }
    std::vector<Entry> expected;
    for (const auto& [e, unused] : model) expected.push_back(e);
    file.Close();
    UDFile_EX_50 reopened(Path(), false);
    EXPECT_TRUE(SameEntries(Walk(reopened), expected));
}

// Stops the writer before each of its writes: the file on disk opens and
// holds the entries from before or after the edit.
TEST_F(UDFileTest, StoppedEditsLeaveADictionaryThatOpens) {
    {
        UDFile_EX_50 file(Path(), true);
        for (unsigned i = 0; i < 20; ++i)
            file.AddEntry(Noun(Word(i) + u" long enough to need "
                                         u"several blocks of the file"));
    }
    // 0 adds, 1 deletes and 2 replaces. The edits build on one another in the same file, so before
    // is read afresh for each.
    for (int operation = 0; operation < 3; ++operation) {
        std::vector<Entry> before;
        std::vector<Entry> after;
        std::vector<std::string> snapshots;
        {
            UDFile_EX_50 file(Path(), false);
            before = Walk(file);
            file.Container().SetWriteObserver([&] { snapshots.push_back(ReadText(Path())); });
            const Entry first = before.front();
            if (operation == 0) file.AddEntry(Noun(u"added entry with a long headword text"));
            if (operation == 1) file.DeleteEntry(first);
            if (operation == 2) file.ReplaceEntry(first, Noun(u"replacement of the first"));
            // Switched off once the edit is done, so that the list holds only states from within
            // the edit.
            file.Container().SetWriteObserver(nullptr);
            after = Walk(file);
        }
        // Without a snapshot the loop below would check nothing and the test would pass.
        ASSERT_FALSE(snapshots.empty());
        for (std::size_t i = 0; i < snapshots.size(); ++i) {
            WriteText(Path("copy"), snapshots[i]);
            UDFile_EX_50 copy(Path("copy"), false);
            // Entry by entry: a replacement shows the old entry or the new one, never both.
            const auto seen = Walk(copy);
            // Only the complete old list or the complete new list will do; a mixture fails.
            EXPECT_TRUE(SameEntries(seen, before) || SameEntries(seen, after))
                << operation << " step " << i;
            EXPECT_EQ(copy.GetRefusedEntryCount(), 0u) << operation << " step " << i;
        }
    }
}

// Runs `work` in a child process, which makes its own open of the file.
template <class Work>
pid_t StartChildProcess(Work work) {
    // fork gives 0 in the child. A failed fork gives -1, which is returned as it is and which
    // FinishedWell turns into false.
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        // An exception must not leave this function in the child, or the child would run on as a
        // second copy of the test program. It becomes exit status 1, and _exit then ends the child
        // without the exit handlers inherited from the parent. What work opened is already
        // destroyed by then.
        try {
            work();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    return child;
}

// Whether the child finished without an exception.
bool FinishedWell(pid_t child) {
    int status = 0;
    // A child ended by a signal has no exit status, so WIFEXITED makes it count as failed.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Waits for the child, so its edits are finished when the caller goes on.
template <class Work>
bool InChildProcess(Work work) {
    return FinishedWell(StartChildProcess(work));
}

// Uses an open of its own, so it shows what is in the file and not what another object remembers.
// It also expects that no entry was refused, which makes every call a check of the file.
std::vector<std::u16string> Headwords(const std::string& path) {
    UDFile_EX_50 file(path, false);
    EXPECT_EQ(file.GetRefusedEntryCount(), 0u);
    std::vector<std::u16string> words;
    for (const Entry& entry : Walk(file)) words.push_back(entry.LeaderForm());
    return words;
}

// Whichever write of an edit fails, the edit throws the file's error and the
// open goes on editing; the open and a new open of the file agree, with the
// entries from before the edit or, once its change reached the file (the
// first block of a rewritten or released stream), after it.
TEST_F(UDFileTest, FailedWritesLeaveTheEntriesFromBeforeOrAfter) {
    const std::u16string tail = u" long enough to need several blocks of the file";
    // This one object stays open through all the failures, since it has to remain usable after
    // each of them.
    UDFile_EX_50 file(Path(), true);
    for (unsigned i = 0; i < 5; ++i) file.AddEntry(Noun(Word(i) + tail));
    const auto headwords = [&] {
        std::vector<std::u16string> words;
        for (const Entry& entry : Walk(file)) words.push_back(entry.LeaderForm());
        return words;
    };
    struct Case {
        const char* what;
        // Makes `word` an entry, or removes the first or replaces the last
        // of `words`; gives the headwords after.
        std::function<std::vector<std::u16string>(std::vector<std::u16string>,
                                                  const std::u16string&)>
            expected;
        std::function<void(const std::vector<std::u16string>&, const std::u16string&)> edit;
    };
    const Case cases[] = {
        {"add",
         [](auto words, const auto& word) {
             words.push_back(word);
             return words;
         },
         [&](const auto&, const auto& word) { file.AddEntry(Noun(word)); }},
        {"delete",
         [](auto words, const auto&) {
             words.erase(words.begin());
             return words;
         },
         [&](const auto& words, const auto&) { file.DeleteEntry(Noun(words.front())); }},
        {"replace",
         [](auto words, const auto& word) {
             words.back() = word;
             return words;
         },
         [&](const auto& words, const auto& word) {
             file.ReplaceEntry(Noun(words.back()), Noun(word));
         }},
    };
    // Words 0 to 4 are taken by the entries above. The counter goes on through the cases and
    // retries, so an attempt never meets a word that an earlier one left behind.
    unsigned next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailEachStepInTurn(ENOSPC, [&](ScopedFileFault& fault) {
            const auto before = headwords();
            const std::u16string word = Word(next++) + tail;
            auto after = c.expected(before, word);
            // The expected list has its new word at the end or in the place of the old one, not
            // where the file lists it, so these lists are sorted before they are compared.
            std::sort(after.begin(), after.end());
            bool failed = false;
            try {
                c.edit(before, word);
            } catch (const FileException& e) {
                failed = true;
                EXPECT_EQ(e.ErrorNumber(), ENOSPC) << e.what();
            }
            // An edit may throw only if the fault struck; a fault that struck without making the
            // edit fail is accepted.
            EXPECT_TRUE(fault.Fired() || !failed);
            // Disarmed before the checks, whose own file work must not meet the fault.
            fault.Disarm();
            auto now = headwords();
            std::sort(now.begin(), now.end());
            // An edit that returned must show its result. One that threw may show the old list or
            // the new one, but nothing in between.
            EXPECT_TRUE(now == after || (failed && now == before));
            // A new open must list the same entries as the object that went through the failure.
            auto onDisk = Headwords(Path());
            std::sort(onDisk.begin(), onDisk.end());
            EXPECT_EQ(onDisk, now);
        });
    }
}

// Another process edits the file after this open read it: every edit of this
// open acts on what the file holds now, never on a stream that now holds
// another entry, and never writes an entry twice.
TEST_F(UDFileTest, EditsOfAStaleOpenActOnWhatTheFileHoldsNow) {
    using Words = std::vector<std::u16string>;
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas capture nothing and work only on the file they
        // are handed: the first on the child's open, the second on the stale one.
        void (*elsewhere)(UDFile_EX_50&);
        void (*here)(UDFile_EX_50&);
        Words expected;
    } cases[] = {
        {"delete of an entry deleted elsewhere, its blocks reused",
         [](UDFile_EX_50& file) {
             // Frees the blocks of two entries and then adds two others, so a stream that the
             // stale open remembers for apple may hold another entry by now.
             file.DeleteEntry(Noun(u"apple"));
             file.DeleteEntry(Noun(u"xray"));
             file.AddEntry(Noun(u"longer"));
             file.AddEntry(Noun(u"cherry"));
         },
         [](UDFile_EX_50& file) { EXPECT_THROW(file.DeleteEntry(Noun(u"apple")), HResultError); },
         {u"cherry", u"keep", u"longer"}},
        {"add of an entry added elsewhere",
         [](UDFile_EX_50& file) { file.AddEntry(Noun(u"pear")); },
         [](UDFile_EX_50& file) { EXPECT_THROW(file.AddEntry(Noun(u"pear")), NonUniqueEntry); },
         {u"apple", u"keep", u"pear", u"xray"}},
        {"replace of an entry replaced elsewhere",
         [](UDFile_EX_50& file) { file.ReplaceEntry(Noun(u"apple"), Noun(u"apricot")); },
         [](UDFile_EX_50& file) {
             EXPECT_THROW(file.ReplaceEntry(Noun(u"apple"), Noun(u"avocado")), HResultError);
         },
         {u"apricot", u"keep", u"xray"}},
        {"replace by an entry added elsewhere",
         [](UDFile_EX_50& file) { file.AddEntry(Noun(u"banana")); },
         [](UDFile_EX_50& file) {
             EXPECT_THROW(file.ReplaceEntry(Noun(u"keep"), Noun(u"banana")), NonUniqueEntry);
         },
         {u"apple", u"banana", u"keep", u"xray"}},
        {"edits of other entries keep what was done elsewhere",
         [](UDFile_EX_50& file) {
             file.DeleteEntry(Noun(u"xray"));
             file.AddEntry(Noun(u"zebra"));
         },
         [](UDFile_EX_50& file) {
             // From apple, keep and xray the child leaves apple, keep and zebra; these edits then
             // give kept, yak and zebra.
             file.ReplaceEntry(Noun(u"keep"), Noun(u"kept"));
             file.DeleteEntry(Noun(u"apple"));
             file.AddEntry(Noun(u"yak"));
         },
         {u"kept", u"yak", u"zebra"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Path());
        {
            UDFile_EX_50 file(Path(), true);
            for (const char16_t* word : {u"apple", u"keep", u"xray"}) file.AddEntry(Noun(word));
        }
        // Opened before the child edits the file, so what it has read is out of date when its own
        // edit begins.
        UDFile_EX_50 stale(Path(), false);
        ASSERT_TRUE(InChildProcess([&] {
            UDFile_EX_50 file(Path(), false);
            c.elsewhere(file);
        })) << c.name;
        c.here(stale);
        EXPECT_EQ(Headwords(Path()), c.expected) << c.name;
        Words listed;
        // The stale object must have caught up as well, even where its edit was refused.
        for (const Entry& entry : Walk(stale)) listed.push_back(entry.LeaderForm());
        EXPECT_EQ(listed, c.expected) << c.name;
    }
}

// A writer killed at any moment of a replacement leaves the old entry or the
// new one, never both and never neither, and every other entry as it was.
TEST_F(UDFileTest, ReplacementKilledAtAnyMomentLeavesOldOrNew) {
    const std::u16string tail = u" with a headword long enough to take several blocks";
    {
        UDFile_EX_50 file(Path(), true);
        for (unsigned i = 0; i < 20; ++i) file.AddEntry(Noun(Word(i) + tail));
        // The other headwords are a single letter and the tail, so neither "old" nor "new" can
        // clash with them.
        file.AddEntry(Noun(u"old" + tail));
    }
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        // The pipe lets the child report that it has opened the file and is about to start
        // replacing, so that the random delay is not spent on process start.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            UDFile_EX_50 file(Path(), false);
            // The kill of the round before decides which of the two is in the file, so the
            // direction is read from the file each time.
            const bool hasOld = !file.FindMatchingEntries(u"old" + tail, nullptr).empty();
            Entry from = Noun((hasOld ? u"old" : u"new") + tail);
            Entry to = Noun((hasOld ? u"new" : u"old") + tail);
            (void)!::write(ready[1], "r", 1);
            // Has no end of its own: the child swaps the two entries back and forth until the
            // parent kills it.
            for (;;) {
                file.ReplaceEntry(from, to);
                std::swap(from, to);
            }
        }
        ::close(ready[1]);
        // The parent has closed its write end, so the read also returns when the child dies
        // without writing. The delay that follows is 0 to 2999 microseconds, which puts the kill
        // at a different moment of a replacement from round to round.
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(random() % 3000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const auto words = Headwords(Path());
        const auto count = [&](const std::u16string& word) {
            return std::count(words.begin(), words.end(), word + tail);
        };
        // Exactly one of the pair must be left, and with the 20 other entries that makes 21.
        ASSERT_EQ(count(u"old") + count(u"new"), 1) << "round " << round;
        ASSERT_EQ(words.size(), 21u) << "round " << round;
    }
}

// Block links reach the first 2^21 blocks (128 MiB); a longer file, however
// it was padded (sparse here: the padding costs no disk), is refused before
// anything of it is read. Zeros up to the reach are no entries.
TEST_F(UDFileTest, PaddedFilesOpenOrAreRefusedAtOnce) {
    {
        UDFile_EX_50 file(Path(), true);
        file.AddEntry(Noun(u"cat"));
    }
    // Extends the file to 2^27 bytes, which is 2^21 blocks of 64 bytes, the longest that is still
    // accepted. The added zeros must not show up as entries.
    ASSERT_EQ(::truncate(Path().c_str(), off_t{1} << 27), 0);
    EXPECT_EQ(Headwords(Path()), std::vector<std::u16string>{u"cat"});
    // The first length is one block over the limit. The second is 2^32, which would become 0 in 32
    // bits, hence the 64-bit type.
    for (const std::uint64_t length : {(std::uint64_t{1} << 27) + 64, std::uint64_t{4} << 30}) {
        ASSERT_EQ(::truncate(Path().c_str(), static_cast<off_t>(length)), 0);
        ASSERT_THROW(UDFile_EX_50(Path(), false), MultiStreamFile::FileLimitExceededException)
            << length;
    }
}

TEST_F(UDFileTest, TwoProcessesAddAtOnce) {
    { UDFile_EX_50 file(Path(), true); }
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = StartChildProcess([&, child] {
            UDFile_EX_50 file(Path(), false);
            for (unsigned i = 0; i < 300; ++i) {
                // The children use the numbers 0 to 299 and 1000 to 1299, which never meet, so no
                // addition is a duplicate and the file must end with 600 entries.
                file.AddEntry(Noun(Word(child * 1000 + i) + u" of a long headword"));
            }
        });
    }
    for (const pid_t child : children) EXPECT_TRUE(FinishedWell(child));
    UDFile_EX_50 file(Path(), false);
    EXPECT_EQ(file.GetEntryCount(), 600u);
    EXPECT_EQ(file.GetRefusedEntryCount(), 0u);
}

// Two processes add, delete and replace the same entries at once: every edit
// acts on the other's, so no edit fails for a stream the other one moved, and
// the file ends with every entry once (a second one would be refused at open).
TEST_F(UDFileTest, TwoProcessesEditTheSameEntriesAtOnce) {
    const auto entryFor = [](unsigned n) { return Noun(Word(n % 40) + u" of a long headword"); };
    {
        UDFile_EX_50 file(Path(), true);
        // Starts with 20 of the 40 possible entries, so that additions, deletions and replacements
        // can both succeed and be refused from the start.
        for (unsigned i = 0; i < 40; i += 2) file.AddEntry(entryFor(i));
    }
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = StartChildProcess([&, child] {
            UDFile_EX_50 file(Path(), false);
            // Seeds 1 and 2 give the two processes different sequences of edits.
            std::mt19937 random(child + 1);
            for (int step = 0; step < 300; ++step) {
                const Entry entry = entryFor(random());
                // Refusals are normal here, as the other process may have added or removed the
                // entry first. Another kind of exception ends the child with status 1 and fails
                // the test.
                try {
                    switch (random() % 3) {
                        case 0:
                            file.AddEntry(entry);
                            break;
                        case 1:
                            file.DeleteEntry(entry);
                            break;
                        default:
                            file.ReplaceEntry(entry, entryFor(random()));
                    }
                } catch (const NonUniqueEntry&) {
                } catch (const HResultError&) {
                }
            }
        });
    }
    for (const pid_t child : children) EXPECT_TRUE(FinishedWell(child));
    const auto words = Headwords(Path());
    // Equal headwords stand next to each other in the listing, so looking at neighbours is enough
    // to find an entry that is there twice.
    EXPECT_TRUE(std::adjacent_find(words.begin(), words.end()) == words.end());
}

// The stored form of each entry, so that entries compare field by field.
std::vector<std::vector<std::uint8_t>> Records(const std::vector<Entry>& entries) {
    std::vector<std::vector<std::uint8_t>> records;
    for (const auto& entry : entries) records.push_back(entry.RecordBytes());
    return records;
}

// How many of `entries` are not among `others`, counting repeats.
std::size_t CountNotAmong(const std::vector<Entry>& entries, const std::vector<Entry>& others) {
    auto records = Records(entries);
    auto otherRecords = Records(others);
    // set_difference needs sorted input. It counts repeats: an entry listed twice in the first
    // list and once in the second leaves one missing.
    std::sort(records.begin(), records.end());
    std::sort(otherRecords.begin(), otherRecords.end());
    std::vector<std::vector<std::uint8_t>> missing;
    std::set_difference(records.begin(), records.end(), otherRecords.begin(), otherRecords.end(),
                        std::back_inserter(missing));
    return missing.size();
}

TEST_F(UDFileTest, DamagedCopiesOpenWithAnErrorOrReadCorrectly) {
    {
        UDFile_EX_50 file(Path(), true);
        file.AddEntry(Noun(u"cat"));
        file.AddEntry(Noun(u"a rather longer headword that spans blocks"));
        Entry verb;
        verb.SourcePOS = Entry::Verb;
        verb.VerbSubType = 5;
        verb.SourceInflection[0] = u"sleep";
        verb.TranslationBaseForm = u"\u5BDD\u308B";
        file.AddEntry(verb);
        file.AddEntry(Noun(u"dog", u"\u72AC"));
        // Leaves released blocks in the file, so the damage below also strikes blocks that belong
        // to no entry.
        file.DeleteEntry(Noun(u"cat"));
    }
    std::vector<Entry> written;
    {
        UDFile_EX_50 file(Path(), false);
        // Taken from a new open, so the reference is what the undamaged file gives and not what
        // the writer remembers.
        written = Walk(file);
    }
    ASSERT_EQ(written.size(), 3u);
    const std::string good = ReadText(Path());
    // What a copy that opens may list: the written entries but for `mayLose`
    // of them, and at most `mayGain` entries never written.
    const auto tryOpen = [&](const std::string& bytes, std::size_t mayLose, std::size_t mayGain,
                             const std::string& context) {
        WriteText(Path("damaged"), bytes);
        // A damaged copy may be refused with one of the four exceptions below; another kind
        // escapes and fails the test. If it opens, the limits on lost and gained entries apply,
        // and a lookup and an addition are tried on it too.
        try {
            UDFile_EX_50 file(Path("damaged"), false);
            const auto seen = Walk(file);
            EXPECT_LE(CountNotAmong(written, seen), mayLose) << context;
            EXPECT_LE(CountNotAmong(seen, written), mayGain) << context;
            file.FindMatchingEntries(u"sleep", nullptr);
            file.AddEntry(Noun(u"new"));
            // The addition changes nothing else.
            auto after = Walk(file);
            // Takes the added entry out again and expects exactly one, so that the rest can be
            // compared with the list from before.
            EXPECT_EQ(std::erase_if(after, [](const Entry& e) { return e.LeaderForm() == u"new"; }),
                      1u)
                << context;
            // Not sorted, so the order of the other entries must be unchanged too.
            EXPECT_EQ(Records(after), Records(seen)) << context;
        } catch (const FileException&) {
        } catch (const CorruptUDFile&) {
        } catch (const WrongFileVersion&) {
        } catch (const WrongLanguagePair&) {
        }
    };
    // A cut loses the entries with blocks past it, and nothing else.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        tryOpen(good.substr(0, length), written.size(), 0, "cut at " + std::to_string(length));
    }
    // The container's header block and the header stream (the first 192
    // bytes) are read whole and checked: damage there gives an error or
    // nothing. Entries carry no checksum: damage in an entry's blocks can
    // change that entry or drop it (an entry whose first block no longer reads
    // as one is unseen, as after a stopped write), and can make a stream start
    // at the damaged block.
    for (std::size_t bit = 0; bit < good.size() * 8; bit += 3) {
        std::string bytes = good;
        // Flips one bit of a new copy; bit 1536, for example, is bit 0 of byte 192.
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
        // Byte 191 is the last for which no entry may change; from byte 192 on, one entry may be
        // lost and one unknown entry may appear, which together also cover an entry whose content
        // changed.
        const std::size_t entryDamage = bit / 8 >= 192 ? 1 : 0;
        tryOpen(bytes, entryDamage, entryDamage,
                "bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8));
    }
}

}  // namespace

}  // namespace ej
