/*
 * Checks the dictionary handles, the copy-on-write iterators and the temporary, composite and
 * rewriting dictionaries with GoogleTest. Handles share reference-counted reps, so many tests read
 * share counts or keep a raw rep pointer that stays valid only while some handle holds the rep. A
 * lookup returns a lazy iterator: entries are fetched as it advances, and a callback counter shows
 * which dictionaries have been asked so far. Later tests build on earlier behaviour, with
 * composites and rewriting dictionaries wrapping temporary ones and rule sets copying entries into
 * a scratch dictionary. Many tests depend on the order of their steps, since they remove, detach
 * or replace something while another handle or iterator still uses it.
 */
#include <gtest/gtest.h>

#include "ej-engine/dictionary/dictionary_test_support.h"
#include "ej-engine/dictionary/rewriting_dictionary.h"

namespace ej {

namespace {

// Stand-alone rep that records its own deletion and the lookups that reach it. Lookup finds
// nothing and leaves the callback alone, so in a composite this member adds neither entries nor
// callback calls.
struct CountedRep : DictionaryRep_EX {
    // Static because it is read after the rep itself has been deleted. It adds up over every
    // instance in the process, so a test that checks it must reset it first.
    static inline int deleted = 0;
    ~CountedRep() override { ++deleted; }
    std::uint16_t GetNumber() override { return 7; }
    void SetNumber(std::uint16_t) override { ThrowReadOnly(); }
    CategorySet GetCategorySet() override { return {}; }
    void SetCategorySet(const CategorySet&) override { ThrowReadOnly(); }
    ForwardIterator<Entry_EX> Lookup(const char*, std::size_t, MaybeAnyLongerCallback*) override {
        ++lookups;
        return MakeEmptyIterator<Entry_EX>();
    }
    ForwardIterator<Entry_EX> LookupPrefix(const std::string&) override { ThrowNotSupported(); }
    DictionaryInterface_* GetInterface(const std::string&) override { return nullptr; }
    bool IsModifiable() override { return false; }
    BidirectionalIterator<Entry_EX> BeginEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> EndEntries() override { ThrowNotSupported(); }
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX&) override { ThrowNotSupported(); }
    Entry_EX AddEntry(const std::string&) override { ThrowReadOnly(); }
    void RemoveEntry(const Entry_EX&) override { ThrowReadOnly(); }
    // Counted per instance, unlike deleted, so it must be read while a handle still holds the rep.
    int lookups = 0;
};

TEST(SharedHandles, CountSharesAndDeleteWithTheLastHandle) {
    // Other tests destroy CountedRep objects too, so the count starts afresh here.
    CountedRep::deleted = 0;
    // The raw pointer takes no share. FromRep below brings the count to 1, and from then on the
    // handles decide when the rep dies.
    auto* rep = new CountedRep;
    {
        Dictionary_EX a = Dictionary_EX::FromRep(rep);
        EXPECT_EQ(rep->ShareCount(), 1);
        Dictionary_EX b = a;
        Dictionary_EX c;
        c = b;
        // One share each for a, b and c; the default-constructed c held nothing of this rep before
        // the assignment.
        EXPECT_EQ(rep->ShareCount(), 3);
        c = c;  // self-assignment keeps the share
        EXPECT_EQ(rep->ShareCount(), 3);
        // Assigning an empty handle gives up b's share, taking the count from 3 to 2 without
        // touching a or c.
        b = Dictionary_EX();
        EXPECT_EQ(rep->ShareCount(), 2);
    }
    // Only the static counter may be read here, as rep dangles once a and c have gone. Exactly 1
    // rules out both a leak and a double delete.
    EXPECT_EQ(CountedRep::deleted, 1);
}

TEST(SharedHandles, EntryRepLivesWhileAnyHandleHoldsIt) {
    Dictionary_EX dictionary = MakeTemporary();
    Entry_EX kept = dictionary.rep()->AddEntry("apple");
    // Removal drops the dictionary's own share and leaves kept as the sole holder, so the text
    // below is still readable.
    dictionary.rep()->RemoveEntry(kept);
    EXPECT_EQ(kept.rep()->ShareCount(), 1);
    EXPECT_EQ(kept.GetText(), "apple");
    // The entry outlives its dictionary without reaching a freed rep.
    dictionary = Dictionary_EX();
    // An entry does not keep its dictionary alive. Once the last dictionary handle is gone, asking
    // for it throws instead of returning a stale handle.
    EXPECT_THROW(kept.GetDictionary(), std::logic_error);
}

TEST(SharedHandles, ReadOnlyFailuresCarryTheDictionary) {
    Dictionary_EX dictionary = Dictionary_EX::FromRep(new CountedRep);
    try {
        dictionary.rep()->SetCategorySet(CategorySet{{1, 0, 0}});
        FAIL();
    } catch (const NotSupportedOnReadOnlyDictionary<Dictionary_EX>& e) {
        EXPECT_EQ(e.GetDictionary(), dictionary);
        // The exception carries a handle of its own, hence two shares inside the handler. It is
        // destroyed when the handler ends, which brings the count back to 1 below.
        EXPECT_EQ(dictionary.rep()->ShareCount(), 2);
    }
    EXPECT_EQ(dictionary.rep()->ShareCount(), 1);
}

TEST(SharedHandles, LongWordsNeverReachTheRep) {
    auto* rep = new CountedRep;
    Dictionary_EX dictionary = Dictionary_EX::FromRep(rep);
    // 256 characters is the first length that LookupString answers with an empty result on its
    // own, without calling the rep; 255, tried below, is the longest that gets through.
    EXPECT_TRUE(dictionary.LookupString(std::string(256, 'a')).AtEnd());
    EXPECT_EQ(rep->lookups, 0);
    dictionary.LookupString(std::string(255, 'a'));
    EXPECT_EQ(rep->lookups, 1);
}

// Trace over 1, 2, 3: first moves to 2 and is copied, second moves on to 3 while first stays at 2,
// then first reaches 3 as well.
TEST(CopyOnWriteIterators, CopiesAdvanceIndependently) {
    auto first = MakeVectorIterator<int>({1, 2, 3});
    first.Next();
    auto second = first;
    EXPECT_EQ(first.ShareCount(), 2);
    // Advancing a shared iterator detaches it first. second gets a rep of its own, so first is
    // left as the only holder of the old one.
    second.Next();
    EXPECT_EQ(first.ShareCount(), 1);
    EXPECT_EQ(first.Current(), 2);
    EXPECT_EQ(second.Current(), 3);
    EXPECT_FALSE(first.SameAs(second));
    first.Next();
    // SameAs compares positions, not rep identity: the two iterators no longer share a rep, yet
    // both stand on the third element.
    EXPECT_TRUE(first.SameAs(second));
}

TEST(CopyOnWriteIterators, GenericReps) {
    auto empty = MakeEmptyIterator<int>();
    EXPECT_TRUE(empty.AtEnd());
    auto single = MakeSingleIterator(5);
    EXPECT_EQ(single.Current(), 5);
    single.Next();
    EXPECT_TRUE(single.AtEnd());
    auto vector = MakeVectorIterator<int>({});
    // Different concrete classes are never the same position, even at their ends.
    EXPECT_TRUE(vector.AtEnd());
    EXPECT_FALSE(empty.SameAs(single));
    EXPECT_FALSE(vector.SameAs(empty));
    // Two empty iterators made separately count as the same position, because they are of the same
    // concrete class and both at their end.
    EXPECT_TRUE(empty.SameAs(MakeEmptyIterator<int>()));
}

// Lists of every length come out whole and in order, held in place or in a
// vector, and the list they were moved from keeps its room.
TEST(CopyOnWriteIterators, MovedListsKeepTheirSourceRoom) {
    for (int count = 0; count <= 6; ++count) {
        std::vector<std::string> source;
        for (int i = 0; i < count; ++i) source.push_back(std::string(20, char('a' + i)));
        // The capacity is taken before the move, because only the elements may be moved out. Had
        // the whole vector been moved, its buffer would have gone with it.
        const std::size_t room = source.capacity();
        auto moved = MakeIteratorMovingFrom<std::string>(source.begin(), source.end());
        EXPECT_EQ(source.capacity(), room);
        // The loop below advances moved only, so copy must still stand on the first element
        // afterwards and is at its end only when count is 0.
        auto copy = moved;  // advanced apart
        std::vector<std::string> seen;
        for (; !moved.AtEnd(); moved.Next()) seen.push_back(moved.Current());
        // Fatal on purpose: the loop after it indexes seen up to count and would read past the end
        // of a shorter list.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) EXPECT_EQ(seen[i], std::string(20, char('a' + i)));
        EXPECT_EQ(copy.AtEnd(), count == 0);
    }
}

// ---------------------------------------------------------------------------

TEST(TemporaryDictionary, LookupIgnoresCaseAndKeepsAdditionOrder) {
    Dictionary_EX dictionary = MakeTemporary({"banana", "apple", "APPLE", "apples"});
    CountingCallback callback;
    EXPECT_EQ(Texts(dictionary.Lookup("Apple", &callback)),
              (std::vector<std::string>{"apple", "APPLE"}));
    EXPECT_EQ(callback.calls, 1);
    // Even an empty dictionary calls the callback once per lookup, so the number of calls tells
    // how many temporary dictionaries were asked. The composite tests rely on this.
    EXPECT_TRUE(MakeTemporary().Lookup("x", &callback).AtEnd());
    EXPECT_EQ(callback.calls, 2);
}

// The word is 1023 + 977 = 2000 bytes long, but only its first 1023 are compared, and these equal
// the entry. The rep is called directly because LookupString would stop a word of this length.
TEST(TemporaryDictionary, LookupComparesAtMost1023Bytes) {
    const std::string head(1023, 'a');
    Dictionary_EX dictionary = MakeTemporary();
    dictionary.rep()->AddEntry(head);
    const std::string word = head + std::string(977, 'b');
    EXPECT_EQ(Entries(dictionary.rep()->Lookup(word.data(), word.size(), nullptr)).size(), 1u);
}

// The failed lookups leave the hint in the middle ("bb" between "b" and "c"), before the first
// entry ("0") and after the last ("z"), so each kind of insertion point is covered.
TEST(TemporaryDictionary, HeadwordOrderAndInsertionHint) {
    Dictionary_EX dictionary = MakeTemporary({"b", "a", "c"});
    auto* rep = dictionary.rep();
    // The lookup's position is the hint for the entry added after it.
    EXPECT_TRUE(dictionary.Lookup("bb", nullptr).AtEnd());
    rep->AddEntry("bb");
    EXPECT_TRUE(dictionary.Lookup("0", nullptr).AtEnd());
    rep->AddEntry("0");
    EXPECT_TRUE(dictionary.Lookup("z", nullptr).AtEnd());
    rep->AddEntry("z");
    // This lookup succeeds, so the hint is the existing "b" itself, and "B" must still land behind
    // it rather than in front.
    EXPECT_TRUE(dictionary.Lookup("b", nullptr).AtEnd() == false);
    rep->AddEntry("B");  // equal headwords: after the earlier one
    std::vector<std::string> order;
    for (auto it = rep->BeginEntries(); !it.AtEnd(); it.Next())
        order.push_back(it.Current().GetText());
    // Case is ignored in the ordering: "B" ties with "b" and so comes before "bb".
    EXPECT_EQ(order, (std::vector<std::string>{"0", "a", "b", "B", "bb", "c", "z"}));
    // EndEntries is one past the last entry, so it has to step back before Current can be read.
    auto last = rep->EndEntries();
    last.Prev();
    EXPECT_EQ(last.Current().GetText(), "z");
    EXPECT_TRUE(rep->BeginEntries().AtBegin());
}

TEST(TemporaryDictionary, RemoveFindAndPrefix) {
    Dictionary_EX dictionary = MakeTemporary({"ab", "abc", "b"});
    auto* rep = dictionary.rep();
    // This handle keeps the entry alive after its removal, which lets the test pass it to
    // FindEntry and RemoveEntry again.
    Entry_EX b = Entries(dictionary.Lookup("b", nullptr)).at(0);
    EXPECT_EQ(rep->FindEntry(b).Current().GetText(), "b");
    EXPECT_EQ(Texts(rep->LookupPrefix("AB")), (std::vector<std::string>{"ab", "abc"}));
    rep->RemoveEntry(b);  // the remembered position pointed here
    EXPECT_TRUE(rep->FindEntry(b).AtEnd());
    rep->RemoveEntry(b);  // absent: nothing changes
    // Adding must work although the entry last looked up has been removed; a remembered position
    // still pointing at it would be dangling.
    rep->AddEntry("c");
    EXPECT_EQ(Texts(rep->LookupPrefix("")), (std::vector<std::string>{"ab", "abc", "c"}));
}

TEST(TemporaryDictionary, LearningInterfaceByExactName) {
    Dictionary_EX dictionary = MakeTemporary({"word"});
    auto* rep = dictionary.rep();
    auto* learning = dictionary.GetLearningInterface(true);
    // Fatal because the pointer is dereferenced further down.
    ASSERT_NE(learning, nullptr);
    EXPECT_EQ(rep->GetInterface("DictionaryLearningInterface"), learning);
    EXPECT_EQ(rep->GetInterface("DictionaryLearningInterfaceX"), nullptr);
    EXPECT_EQ(rep->GetInterface("dictionarylearninginterface"), nullptr);

    Entry_EX entry = Entries(dictionary.Lookup("word", nullptr)).at(0);
    FinePOS_EX f = entry.AddFinePOS();
    Paraphrase_EX p = f.AddParaphrase();
    Paraphrase_EX q = f.AddParaphrase();
    float weight = 0;
    EXPECT_FALSE(learning->GetWeight(f, p, weight));
    learning->Learn(f, p, 0.25f);
    // A second Learn for the same pair replaces the weight: 0.25 is gone and -1.0 is read back,
    // with no averaging or adding.
    learning->Learn(f, p, -1.0f);
    learning->Learn(f, q, 1.5f);  // kept as given, not clamped
    ASSERT_TRUE(learning->GetWeight(f, p, weight));
    EXPECT_EQ(weight, -1.0f);
    // Removing a paraphrase forgets its weight; the others keep theirs.
    entry.rep()->RemoveParaphrase(f.key(), p);
    EXPECT_FALSE(learning->GetWeight(f, p, weight));
    ASSERT_TRUE(learning->GetWeight(f, q, weight));
    EXPECT_EQ(weight, 1.5f);
    // Removing the fine part of speech also forgets the weights of the paraphrases under it, so q
    // loses its 1.5.
    entry.rep()->RemoveFinePOS(f);
    EXPECT_FALSE(learning->GetWeight(f, q, weight));
}

// ---------------------------------------------------------------------------

class TemporaryEntry : public ::testing::Test {
  protected:
    // The three members are initialised in this order, each from the one before it, so they must
    // not be reordered. The entry handle keeps the rep behind the reference alive.
    Dictionary_EX dictionary = MakeTemporary({"run"});
    Entry_EX entry = Entries(dictionary.Lookup("run", nullptr)).at(0);
    EntryRep_EX& rep = *entry.rep();

    // Takes the iterator by value, so draining it leaves the caller's iterator where it was.
    std::vector<EntryKey> Keys(ForwardIterator<FinePOS_EX> it) {
        std::vector<EntryKey> keys;
        for (; !it.AtEnd(); it.Next()) keys.push_back(it.Current().key());
        return keys;
    }
};

TEST_F(TemporaryEntry, CFGroups) {
    // Each new fine part of speech goes to the front of the list, which is why the keys come back
    // as g4, g3, g2, g1.
    FinePOS_EX g1 = entry.AddFinePOS(), g2 = entry.AddFinePOS(), g3 = entry.AddFinePOS(),
               g4 = entry.AddFinePOS();
    EXPECT_EQ(Keys(entry.GetFinePOSes()), (std::vector{g4.key(), g3.key(), g2.key(), g1.key()}));
    g1.AddParaphrase();
    // The key names the member that joins and the handle names the principal. A newcomer is placed
    // right behind the principal, so adding g2 and then g3 gives g1, g3, g2.
    rep.MakeCF(g2.key(), g1);
    rep.MakeCF(g3.key(), g1);
    EXPECT_EQ(Keys(g2.GetCFs()), (std::vector{g1.key(), g3.key(), g2.key()}));
    EXPECT_EQ(rep.GetPrincipalFinePOS(g3.key()).key(), g1.key());
    // A member that is not the principal hands out the principal's paraphrases, and these name g1
    // as their owner. Writing through such a member throws, as the next checks show.
    auto paraphrases = g3.GetParaphrases();
    EXPECT_EQ(paraphrases.Current().GetFinePOS().key(), g1.key());
    EXPECT_THROW(g3.AddParaphrase(), CannotSetThatOnCF);
    EXPECT_THROW(rep.SetPairs(g3.key(), {}), CannotSetThatOnCF);

    // Moving a principal into another group does not take its members along: g3 and g2 stay
    // together with g3 now first, while g1 sits behind g4.
    rep.MakeCF(g1.key(), g4);
    EXPECT_EQ(Keys(g2.GetCFs()), (std::vector{g3.key(), g2.key()}));
    EXPECT_EQ(Keys(g1.GetCFs()), (std::vector{g4.key(), g1.key()}));
}

// The entry's list runs g3, g2, g1 and the group runs g1, g3, g2. Removed records must stay
// readable, and keep a way onward, for iterators standing on them.
TEST_F(TemporaryEntry, RemovingWhileIteratingLeavesNoDanglingRecord) {
    FinePOS_EX g1 = entry.AddFinePOS(), g2 = entry.AddFinePOS(), g3 = entry.AddFinePOS();
    rep.MakeCF(g2.key(), g1);
    rep.MakeCF(g3.key(), g1);
    g1.AddParaphrase();

    // Remove the principal while an iterator stands on it, and its group
    // while another walks it.
    auto all = entry.GetFinePOSes();
    while (all.Current().key() != g1.key()) all.Next();
    auto group = g1.GetCFs();
    rep.RemoveFinePOS(g1);
    EXPECT_EQ(all.Current().key(), g1.key());
    all.Next();
    EXPECT_TRUE(all.AtEnd());
    std::vector<EntryKey> walked;
    for (; !group.AtEnd(); group.Next()) {
        walked.push_back(group.Current().key());
        // At this point the iterator stands on g3, the second record walked. The Next that follows
        // has to leave a record just removed and still arrive at g2.
        if (walked.size() == 2) rep.RemoveFinePOS(FinePOS_EX(entry, g3.key()));
    }
    EXPECT_EQ(walked, (std::vector{g1.key(), g3.key(), g2.key()}));

    // What remains: g2 alone, its own principal, reachable from nothing removed.
    EXPECT_EQ(Keys(entry.GetFinePOSes()), (std::vector{g2.key()}));
    EXPECT_EQ(Keys(g2.GetCFs()), (std::vector{g2.key()}));
    EXPECT_EQ(rep.GetPrincipalFinePOS(g2.key()).key(), g2.key());
    // Reading an attribute through a removed key throws, whereas removing the same key again is
    // silently accepted.
    EXPECT_THROW(rep.GetPOSCode(g1.key()), std::out_of_range);
    rep.RemoveFinePOS(g1);  // a key no longer in the list changes nothing
}

TEST_F(TemporaryEntry, AttributesKeepTheirWidths) {
    FinePOS_EX f = entry.AddFinePOS();
    rep.SetFinePOSSmallCode(f.key(), 15);
    // 15, four one bits, reads back as -1.
    EXPECT_EQ(rep.GetFinePOSSmallCode(f.key()), -1);
    rep.SetFinePOSPValue(f.key(), -1152);
    EXPECT_EQ(rep.GetFinePOSPValue(f.key()), -1152);
    rep.SetFinePOSAttrBit2(f.key(), true);
    rep.SetFinePOSAttrBit4(f.key(), true);
    // Clearing one flag must leave the other set, so both are switched on first.
    rep.SetFinePOSAttrBit2(f.key(), false);
    EXPECT_FALSE(rep.GetFinePOSAttrBit2(f.key()));
    EXPECT_TRUE(rep.GetFinePOSAttrBit4(f.key()));
    rep.SetFeatureStrings(f.key(), {std::string(150, 'x'), "b", ""});
    // Feature strings are cut to 100 characters when stored; 150 went in.
    EXPECT_EQ(rep.GetFeatureStringsPointer(f.key())->at(0).size(), 100u);

    Paraphrase_EX p = f.AddParaphrase();
    rep.SetJapaneseConjugationClass(p.key(), 194);
    rep.SetParaphraseSmallCode(p.key(), 13);
    // Only the low three bits survive: 13 is 1101 in binary, which leaves 101, or 5. The
    // conjugation class set just before must be unaffected.
    EXPECT_EQ(rep.GetParaphraseSmallCode(p.key()), 5);
    EXPECT_EQ(rep.GetJapaneseConjugationClass(p.key()), 194);
    rep.SetJapaneseConjugationClass(p.key(), 0x3FF);
    // Ten one bits read back as -1, and the small code next checked keeps its 5.
    EXPECT_EQ(rep.GetJapaneseConjugationClass(p.key()), -1);
    EXPECT_EQ(rep.GetParaphraseSmallCode(p.key()), 5);

    rep.SetParaphraseCategorySet(p.key(), CategorySet{{0, 0, 0}});
    // A category set with no bits is not kept as a record, so the pointer form gives null.
    EXPECT_EQ(rep.GetParaphraseCategorySetPointer(p.key()), nullptr);
    rep.SetParaphraseCategorySet(p.key(), CategorySet{{0, 4, 0}});
    EXPECT_EQ(rep.GetParaphraseCategorySet(p.key()), (CategorySet{{0, 4, 0}}));
    rep.SetParaphraseNote(p.key(), "note");
    rep.SetParaphraseNote(p.key(), "");
    EXPECT_EQ(rep.GetParaphraseNote(p.key()), "");
    EXPECT_EQ(rep.GetParaphraseText(p.key()), "");

    char buffer[3];
    rep.CopyText(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, 3), "run");  // no terminator when it fills the buffer
}

// ---------------------------------------------------------------------------

TEST(CompositeDictionary, LooksMembersUpLazilyInOrder) {
    auto* first = new CountedRep;
    Dictionary_EX a = Dictionary_EX::FromRep(first);
    Dictionary_EX b = MakeTemporary({"word", "other"});
    Dictionary_EX c = MakeTemporary({"WORD"});
    Dictionary_EX composite;
    composite.InitComposite({a, b, c});
    CountingCallback callback;
    auto it = composite.Lookup("word", &callback);
    // The first member is asked as soon as Lookup runs. It has nothing, so the composite moves
    // straight on to b and stops at its match.
    EXPECT_EQ(first->lookups, 1);
    ASSERT_FALSE(it.AtEnd());
    EXPECT_EQ(it.Current().GetText(), "word");
    EXPECT_EQ(callback.calls, 1);  // the third member is not asked yet
    // b has a single match, so this step exhausts it and only now asks c, which raises the
    // callback count to 2.
    it.Next();
    EXPECT_EQ(callback.calls, 2);
    EXPECT_EQ(it.Current().GetText(), "WORD");
    it.Next();
    EXPECT_TRUE(it.AtEnd());

    // The same headword in two members is delivered once per member.
    Dictionary_EX twice;
    twice.InitComposite({b, b});
    EXPECT_EQ(Texts(twice.Lookup("other", nullptr)), (std::vector<std::string>{"other", "other"}));
    // A composite answers prefix lookups with an empty result, even though both members hold
    // "other".
    EXPECT_TRUE(twice.rep()->LookupPrefix("o").AtEnd());
}

TEST(CompositeDictionary, EmptyCompositeAndRefusals) {
    Dictionary_EX composite;
    composite.InitComposite({});
    EXPECT_TRUE(composite.Lookup("x", nullptr).AtEnd());
    EXPECT_TRUE(composite.GetCategorySet().IsEmpty());
    EXPECT_EQ(composite.GetCannotBeginSentInterface(), nullptr);
    EXPECT_THROW(composite.GetNumber(), NotSupportedOnDictionary<Dictionary_EX>);
    EXPECT_THROW(composite.rep()->AddEntry("x"), NotSupportedOnDictionary<Dictionary_EX>);
    EXPECT_THROW(composite.SetRememberSourceEntries(true), NotSupportedOnDictionary<Dictionary_EX>);

    Dictionary_EX a = MakeTemporary(), b = MakeTemporary();
    a.rep()->SetCategorySet(CategorySet{{1, 0, 0}});
    b.rep()->SetCategorySet(CategorySet{{2, 0, 8}});
    // InitComposite may be called again on a handle already in use and replaces the earlier
    // composite. Category sets are joined word by word: 1 | 2 = 3, 0 | 0 = 0 and 0 | 8 = 8.
    composite.InitComposite({a, b});
    EXPECT_EQ(composite.GetCategorySet(), (CategorySet{{3, 0, 8}}));
}

TEST(CompositeDictionary, WordListsOfOneMemberAreHandedOutTwoAreWrapped) {
    Dictionary_EX plain = MakeTemporary({"word"});
    Dictionary_EX rewriting;
    rewriting.InitRewriting(plain);
    auto* own = rewriting.GetCannotBeginSentInterface();
    ASSERT_NE(own, nullptr);

    Dictionary_EX one;
    one.InitComposite({plain, rewriting});
    // With a single member offering the list, the composite returns that member's own object, with
    // no wrapper around it.
    EXPECT_EQ(one.GetCannotBeginSentInterface(), own);

    Dictionary_EX other;
    other.InitRewriting(MakeTemporary());
    Dictionary_EX two;
    two.InitComposite({rewriting, other});
    auto* wrapper = two.GetCannotBeginSentInterface();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper, own);
    // The wrapper is made once and reused, so repeated calls return the same pointer.
    EXPECT_EQ(two.GetCannotBeginSentInterface(), wrapper);
    EXPECT_EQ(two.GetGrammaticalFormWordsInterface(), nullptr);
}

// ---------------------------------------------------------------------------

// Makes two forms of a word: itself, and the word without a final "s" whose
// entries must carry the flag-A fine part of speech; the acceptor of the second
// replaces an accepted entry by a copy in the scratch dictionary.
class StripSRuleSet : public RuleSetRep_<Entry_EX> {
  public:
    class CopyingAcceptor : public EntryAcceptorRep_<Entry_EX> {
      public:
        // candidate is both input and output: returning false drops the entry, and assigning to it
        // changes what the lookup delivers. The "+s" suffix lets the tests tell a scratch copy
        // from the original.
        bool Accept(Entry_EX& candidate, const Dictionary_EX& scratch) override {
            if (candidate.GetText() == "reject") return false;
            Entry_EX copy = scratch.rep()->AddEntry(candidate.GetText() + "+s");
            copy.AddFinePOS();
            candidate = copy;
            return true;
        }
        std::unique_ptr<EntryAcceptorRep_<Entry_EX>> Clone() const override {
            return std::make_unique<CopyingAcceptor>(*this);
        }
    };
    ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
        const RuleApplicationResult<Entry_EX>& candidate, MaybeAnyLongerCallback*) override {
        // The word as written always comes first and its entries are accepted unchanged. "cats"
        // thus gives "cats" and then "cat", in the order the lookup delivers them.
        std::vector<RuleApplicationResult<Entry_EX>> forms{
            {candidate.word, TrivialEntryAcceptor<Entry_EX>()}};
        // The length check keeps a lone "s" from becoming an empty word.
        if (candidate.word.size() > 1 && candidate.word.back() == 's') {
            forms.push_back({candidate.word.substr(0, candidate.word.size() - 1),
                             EntryAcceptor<Entry_EX>(std::make_unique<CopyingAcceptor>())});
        }
        return MakeVectorIterator(std::move(forms));
    }
    std::unique_ptr<RuleSetRep_<Entry_EX>> Clone() const override {
        return std::make_unique<StripSRuleSet>();
    }
};

TEST(RewritingDictionary, WalksFormsDepthFirstThroughScratchCopies) {
    Dictionary_EX words = MakeTemporary({"cats", "cat", "ca", "reject"}, 20000);
    std::vector<RuleSet<Entry_EX>> ruleSets;
    ruleSets.emplace_back(std::make_unique<StripSRuleSet>());
    ruleSets.emplace_back(std::make_unique<StripSRuleSet>());
    Dictionary_EX rewriting = MakeRewritingDictionary(words, std::move(ruleSets));
    EXPECT_EQ(rewriting.GetNumber(), 20000);
    // cats: as written; cats->cat at level two; cats->cat at level one; and
    // neither level strips "cat" further.
    EXPECT_EQ(Texts(rewriting.Lookup("cats", nullptr)),
              (std::vector<std::string>{"cats", "cat+s", "cat+s"}));
    auto copies = Entries(rewriting.Lookup("cats", nullptr));
    // The copy belongs to a scratch dictionary that has the number of the wrapped one but is a
    // different dictionary. It must outlive the finished lookup, or GetDictionary would throw.
    EXPECT_EQ(copies[1].GetDictionary().GetNumber(), 20000);
    EXPECT_FALSE(copies[1].GetDictionary() == words);
    // A rejected entry is skipped and the walk goes on.
    EXPECT_EQ(Texts(rewriting.Lookup("rejects", nullptr)), (std::vector<std::string>{}));
    // Unlike a composite, which returns an empty result, a rewriting dictionary refuses prefix
    // lookups with an exception.
    EXPECT_THROW(rewriting.rep()->LookupPrefix("c"), NotSupportedOnDictionary<Dictionary_EX>);
}

TEST(RewritingDictionary, RuleSetsChosenByTheDictionaryNumber) {
    // Builds a rewriting dictionary over an empty temporary one with the given number and copies
    // out the kinds, since the rule sets belong to a local that ends with the call.
    auto kinds = [](std::uint16_t number) {
        Dictionary_EX rewriting;
        rewriting.InitRewriting(MakeTemporary({}, number));
        std::vector<RewriterRuleSetKind> kinds;
        for (const auto& set : dynamic_cast<RewritingDictionaryRep_&>(*rewriting.rep()).RuleSets())
            kinds.push_back(dynamic_cast<const RewriterRuleSetRep&>(set.rep()).Kind());
        return kinds;
    };
    using K = RewriterRuleSetKind;
    // The sequence is checked as well as the contents, because each rule set works on the forms
    // produced by the one before it.
    EXPECT_EQ(kinds(500), (std::vector{K::FirstWordAffix, K::Hyphen, K::AffixFirstTable,
                                       K::Morphology, K::AffixSecondTable, K::CaseMatching}));
    EXPECT_EQ(kinds(20000).front(), K::ZXJRewriter);
    EXPECT_EQ(kinds(20000).size(), 6u);
    EXPECT_EQ(kinds(30001).size(), 5u);
}

TEST(RewritingDictionary, HeadwordAsWrittenAndNamedInterfaces) {
    Dictionary_EX words = MakeTemporary({"word-"});
    words.GetLearningInterface(false);
    Dictionary_EX rewriting;
    rewriting.InitRewriting(words);
    CountingCallback callback;
    EXPECT_EQ(Texts(rewriting.Lookup("word-", &callback)), (std::vector<std::string>{"word-"}));
    EXPECT_EQ(callback.calls, 2);  // the hyphen rule and the temporary dictionary
    // The wrapped dictionary's learning interface was requested above, yet the rewriting
    // dictionary does not pass it on.
    EXPECT_EQ(rewriting.GetLearningInterface(false), nullptr);
    EXPECT_EQ(rewriting.GetLowerCaseWordsInterface(), rewriting.GetLowerCaseWordsInterface());
    EXPECT_EQ(rewriting.GetCannotBeginAndEndSentInterface(), nullptr);
}

TEST(RewritingComposite, MapsChangedCopiesBackToTheirSources) {
    Dictionary_EX words = MakeTemporary({"cat"}, 20000);
    Dictionary_EX composite;
    composite.InitRewritingComposite({words});
    Entry_EX cat = Entries(composite.Lookup("cat", nullptr)).at(0);
    // An entry delivered unchanged is its own source and still belongs to words, not to a scratch
    // dictionary.
    EXPECT_TRUE(IsSameEntryOf(composite.GetSourceEntry(cat), cat));
    EXPECT_TRUE(cat.GetDictionary() == words);

    // A member whose rule set makes changed copies, as the composite drives it.
    std::vector<RuleSet<Entry_EX>> ruleSets;
    ruleSets.emplace_back(std::make_unique<StripSRuleSet>());
    Dictionary_EX member = MakeRewritingDictionary(words, std::move(ruleSets));
    auto& rewriting = dynamic_cast<RewritingDictionaryRep_&>(*member.rep());
    // Recording has to be on before the lookup starts, so that the copies it makes can be traced
    // back.
    rewriting.SetRememberSourceEntries(true);
    auto running = member.Lookup("cats", nullptr);
    // "cats" itself is not in words, so the first entry delivered is already the changed copy of
    // "cat".
    Entry_EX copy = running.Current();
    EXPECT_EQ(copy.GetText(), "cat+s");
    EXPECT_TRUE(rewriting.ClaimsEntry(copy));
    Entry_EX source = rewriting.GetSourceEntry(copy);
    EXPECT_EQ(source.GetText(), "cat");
    EXPECT_TRUE(source.GetDictionary() == words);
    // Turning recording off forgets it; the running lookup keeps its own map.
    rewriting.SetRememberSourceEntries(false);
    // With nothing recorded, GetSourceEntry falls back to returning the entry it was given.
    EXPECT_TRUE(IsSameEntryOf(rewriting.GetSourceEntry(copy), copy));
    running.Next();
    EXPECT_TRUE(running.AtEnd());
    // An entry from an unrelated dictionary must not be claimed.
    EXPECT_FALSE(rewriting.ClaimsEntry(Entries(MakeTemporary({"x"}).Lookup("x", nullptr)).at(0)));
}

}  // namespace

}  // namespace ej
