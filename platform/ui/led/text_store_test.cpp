/*
 * Checks the text store's edits, marker movement, hook order and range errors, then the undo
 * handler that works through the store's Replace. The fixture puts "Hello world" in a store and
 * registers an owner; that owner and the recording markers append to one log, so a single sequence
 * shows how their hooks interleave. SetUp's own insertion reaches the owner too, so a test that
 * compares the whole log clears it just before the edit it studies. Expected marker positions
 * follow one moving rule, tried first on hand-picked cases and then on long random runs against a
 * plain string.
 */
#include "platform/ui/led/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/ui/led/undo.h"

namespace {

// One hook call as the hook saw it. The inserted text is copied, because entries are read after
// Replace has returned and must not depend on the UpdateInfo passed to the hook.
struct Seen {
    std::string hook;
    std::size_t from, to;
    std::u16string text;
};

class RecordingMarker : public Led::Marker {
  public:
    explicit RecordingMarker(std::vector<Seen>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void AboutToUpdateText(const Led::UpdateInfo& u) override {
        log_.push_back(
            {"before " + name_, u.replaceFrom, u.replaceTo, std::u16string(u.textInserted)});
    }
    void DidUpdateText(const Led::UpdateInfo& u) noexcept override {
        log_.push_back(
            {"after " + name_, u.replaceFrom, u.replaceTo, std::u16string(u.textInserted)});
    }

  private:
    std::vector<Seen>& log_;
    std::string name_;
};

// Logs under a fixed name, so its entries can be told from those of the markers in the shared log.
class RecordingOwner : public Led::MarkerOwner {
  public:
    RecordingOwner(Led::ChunkedArrayTextStore& store, std::vector<Seen>& log)
        : store_(store), log_(log) {}
    void AboutToUpdateText(const Led::UpdateInfo& u) override {
        // Throws before logging, so a refused change leaves no entry from this owner.
        if (refuse) throw std::runtime_error("refused");
        log_.push_back(
            {"before owner", u.replaceFrom, u.replaceTo, std::u16string(u.textInserted)});
    }
    void DidUpdateText(const Led::UpdateInfo& u) noexcept override {
        log_.push_back({"after owner", u.replaceFrom, u.replaceTo, std::u16string(u.textInserted)});
    }
    Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return &store_; }
    bool refuse = false;

  private:
    Led::ChunkedArrayTextStore& store_;
    std::vector<Seen>& log_;
};

class LedTextStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // The owner is registered with a raw pointer, which is why TearDown takes it out again
        // while both are still alive.
        store.AddMarkerOwner(&owner);
        store.Replace(0, 0, u"Hello world");
    }
    void TearDown() override { store.RemoveMarkerOwner(&owner); }
    std::vector<std::string> Hooks() const {
        std::vector<std::string> names;
        for (const auto& s : log) names.push_back(s.hook);
        return names;
    }

    std::vector<Seen> log;
    Led::ChunkedArrayTextStore store;
    // Declared after the log and the store because it holds references to both: it is built last
    // and destroyed first.
    RecordingOwner owner{store, log};
};

// The owner's hooks enclose the marker's, and before and after hooks alike get the range in
// positions from before the change, [6, 11), even though the text has already changed by the after
// hooks.
TEST_F(LedTextStore, HooksSeeTheReplacedRangeAndTextInOrder) {
    RecordingMarker word(log, "word");  // "world"
    store.AddMarker(&word, 6, 5, &owner);
    log.clear();
    store.Replace(6, 11, u"there");
    ASSERT_EQ(Hooks(), (std::vector<std::string>{"before owner", "before word", "after word",
                                                 "after owner"}));
    for (const auto& s : log) {
        EXPECT_EQ(s.from, 6u);
        EXPECT_EQ(s.to, 11u);
        EXPECT_EQ(s.text, u"there");
    }
    EXPECT_EQ(store.GetText(), u"Hello there");
    // Start 6 and end 11 both lie within the replaced range, ends included, so both land on 6. The
    // marker is left empty in front of "there".
    EXPECT_EQ(word.GetStart(), 6u);
    EXPECT_EQ(word.GetEnd(), 6u) << "the replaced text was wholly inside the marker";
    store.RemoveMarker(&word);
}

// A marker hears of a change when its range touches the replaced one, ends included: start <= to
// and end >= from. A marker that is not told can still move, as the fourth case shows: [8, 11)
// becomes [6, 9) when two characters before it go.
TEST_F(LedTextStore, WhichMarkersHearOfAChangeAndHowTheyMove) {
    struct Case {
        std::size_t start, length;  // marker in "Hello world"
        std::size_t from, to;
        std::u16string text;
        bool notified;
        // For the fifth case the marker is [2, 8) and [3, 5) becomes three characters: the start
        // stays at 2 and the end goes to 8 - 2 + 3 = 9.
        std::size_t newStart, newEnd;
    };
    const Case cases[] = {
        {0, 5, 5, 5, u"!", true, 0, 5},        // ends where the change starts: told, not grown
        {5, 6, 5, 5, u"!", true, 5, 12},       // starts there: grows
        {0, 3, 5, 6, u"", false, 0, 3},        // wholly before
        {8, 3, 2, 4, u"", false, 6, 9},        // wholly after: moves
        {2, 6, 3, 5, u"XYZ", true, 2, 9},      // inside
        {6, 6, 0, 11, u"", true, 0, 1},        // reaches the end position, text gone
        {11, 1, 11, 11, u"ab", true, 11, 14},  // the end position follows the text
    };
    for (const auto& c : cases) {
        // Each case needs its own store, since an edit would shift the text and positions the next
        // case counts on.
        Led::ChunkedArrayTextStore s;
        s.Replace(0, 0, u"Hello world");
        std::vector<Seen> seen;
        RecordingMarker m(seen, "m");
        s.AddMarker(&m, c.start, c.length, nullptr);
        s.Replace(c.from, c.to, c.text);
        EXPECT_EQ(!seen.empty(), c.notified) << c.start << "+" << c.length;
        EXPECT_EQ(m.GetStart(), c.newStart) << c.start << "+" << c.length;
        EXPECT_EQ(m.GetEnd(), c.newEnd) << c.start << "+" << c.length;
        s.RemoveMarker(&m);
    }
}

// A marker's owner can give it up in two steps: PreRemoveMarker silences it at once, and the real
// removal waits for the owner's after hook. Both markers cover [0, 5) and the edit lies inside, so
// only the earlier call keeps "gone" out of the log.
TEST_F(LedTextStore, PreRemovedMarkerGetsNoUpdateAndOwnerRemovesItAfterwards) {
    class Flusher : public Led::MarkerOwner {
      public:
        explicit Flusher(Led::ChunkedArrayTextStore& s) : s_(s) {}
        void DidUpdateText(const Led::UpdateInfo&) noexcept override {
            // Runs on each update of the store; with nothing pending it passes a count of 0.
            // Clearing the list keeps a later update from removing the same markers twice.
            s_.RemoveMarkers(pending.data(), pending.size());
            pending.clear();
        }
        Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return &s_; }
        std::vector<Led::Marker*> pending;

      private:
        Led::ChunkedArrayTextStore& s_;
    } flusher(store);
    store.AddMarkerOwner(&flusher);
    RecordingMarker gone(log, "gone"), kept(log, "kept");
    store.AddMarker(&gone, 0, 5, &flusher);
    store.AddMarker(&kept, 0, 5, &flusher);
    store.PreRemoveMarker(&gone);
    // PreRemoveMarker does not put the marker on this list; without this line the flusher would
    // not take it out.
    flusher.pending.push_back(&gone);
    log.clear();
    store.Replace(1, 2, u"a");
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"before owner", "before kept", "after kept",
                                                 "after owner"}));
    EXPECT_FALSE(gone.IsInStore());
    EXPECT_EQ(store.MarkerCount(), 1u);
    store.RemoveMarker(&kept);
    // The flusher is a local object, so it has to leave the store before the test returns.
    store.RemoveMarkerOwner(&flusher);
}

// An exception from an owner's before hook passes out of Replace, and the text and marker
// positions are as if the call had not been made.
TEST_F(LedTextStore, RefusedChangeLeavesTextAndMarkers) {
    RecordingMarker m(log, "m");
    store.AddMarker(&m, 0, 11, &owner);
    owner.refuse = true;
    EXPECT_THROW(store.Replace(0, 5, u"Bye"), std::runtime_error);
    EXPECT_EQ(store.GetText(), u"Hello world");
    EXPECT_EQ(m.GetEnd(), 11u);
    store.RemoveMarker(&m);
}

TEST_F(LedTextStore, BadRangesAreRefused) {
    Led::Marker m;
    // The text has 11 characters, so 11 is the last position Replace accepts as an end.
    EXPECT_THROW(store.Replace(5, 12, u""), Led::TextStoreRangeError);
    EXPECT_THROW(store.Replace(6, 5, u""), Led::TextStoreRangeError);
    // Markers may reach one position further than text edits, to 12; here 10 + 3 = 13 is too far.
    // The failed call leaves the marker outside the store, so removing it next is an error too.
    EXPECT_THROW(store.AddMarker(&m, 10, 3, nullptr), Led::TextStoreRangeError);
    EXPECT_THROW(store.RemoveMarker(&m), Led::TextStoreRangeError);
    char16_t buffer[4];
    EXPECT_THROW(store.CopyOut(9, 4, buffer), Led::TextStoreRangeError);
    // Reading is more lenient than replacing: an end before the start gives empty text instead of
    // an exception.
    EXPECT_EQ(store.GetText(5, 3), u"");
    store.AddMarker(&m, 11, 1, nullptr);  // one past the text is allowed
    EXPECT_THROW(store.AddMarker(&m, 0, 1, nullptr), Led::TextStoreRangeError);
    Led::Marker a, b;
    // The marker already in the store stands in the middle, so an implementation adding one by one
    // would have taken the first before noticing.
    Led::Marker* twice[] = {&a, &m, &b};
    EXPECT_THROW(store.AddMarkers(twice, 3, 0, 2, nullptr), Led::TextStoreRangeError);
    EXPECT_FALSE(a.IsInStore()) << "all or none";
    store.RemoveMarker(&m);
    // The same batch goes in once the marker in the middle is free again.
    store.AddMarkers(twice, 3, 0, 2, nullptr);
    EXPECT_EQ(store.MarkerCount(), 3u);
    store.RemoveMarkers(twice, 3);
    EXPECT_EQ(store.MarkerCount(), 0u);
}

TEST_F(LedTextStore, RandomEditsMoveEveryMarkerAsTheRuleSays) {
    // Tiling markers like a document's sentences and markers of any range
    // added in no order, checked against a plain string and the moving rule
    // after every edit, across chunk and marker-block boundaries.
    std::mt19937 random(7);
    Led::ChunkedArrayTextStore own;
    std::u16string model(20000, u'a');
    // The repeating alphabet makes text that lands at a wrong offset show up as a difference;
    // equal letters would hide it.
    for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<char16_t>(u'a' + i % 26);
    own.Replace(0, 0, model);
    std::vector<std::unique_ptr<Led::Marker>> tiles;
    for (std::size_t at = 0; at < model.size(); at += 50) {
        tiles.push_back(std::make_unique<Led::Marker>());
        // 400 tiles of 50, except that the last runs on to GetEnd(), past the final character.
        // That lets an insertion at the very end grow it; a tile stopping at the text's length
        // would stay put and leave a gap.
        const std::size_t length = at + 50 >= model.size() ? own.GetEnd() - at : 50;
        own.AddMarker(tiles.back().get(), at, length, nullptr);
    }
    // A marker with the range it is expected to have, which the test moves by its own arithmetic
    // after each edit.
    struct Loose {
        std::unique_ptr<Led::Marker> marker = std::make_unique<Led::Marker>();
        std::size_t start, end;
    };
    std::vector<Loose> loose(700);
    for (auto& m : loose) {
        m.start = random() % own.GetEnd();
        // About one marker in four may be up to 19999 long, the others up to 29, so both wide and
        // short ranges are kept in the store. The result is cut at GetEnd().
        m.end = std::min(own.GetEnd(), m.start + random() % (random() % 4 == 0 ? 20000 : 30));
        own.AddMarker(m.marker.get(), m.start, m.end - m.start, nullptr);
    }
    for (int step = 0; step < 1500; ++step) {
        const std::size_t from = random() % (model.size() + 1);
        // The + 1 lets the range reach the end of the text and keeps the divisor above zero when
        // from is already there.
        const std::size_t to =
            from + random() % std::min<std::size_t>(model.size() - from + 1, 9000);
        // Every fiftieth step may insert up to 8999 characters, the others up to 19.
        std::u16string text(random() % (step % 50 == 0 ? 9000 : 20), u'x');
        own.Replace(from, to, text);
        model.replace(from, to - from, text);
        // The moving rule: positions up to from stay, those inside the range or at its end fall
        // back to from, later ones shift by the change in length. With [3, 5) replaced by three
        // characters, 2 stays 2, 4 becomes 3 and 8 becomes 9.
        const auto move = [&](std::size_t p) {
            return p <= from ? p : p <= to ? from : p - (to - from) + text.size();
        };
        ASSERT_EQ(own.GetLength(), model.size());
        std::size_t previousEnd = 0;
        for (const auto& m : tiles) {
            ASSERT_EQ(m->GetStart(), previousEnd) << "tiles stay tiled";
            previousEnd = m->GetEnd();
        }
        ASSERT_EQ(previousEnd, own.GetEnd());
        std::size_t expectedInRange = 0;
        const std::size_t a = random() % own.GetEnd(), b = a + random() % 200;
        for (auto& m : loose) {
            m.start = move(m.start);
            m.end = move(m.end);
            ASSERT_EQ(m.marker->GetStart(), m.start) << step;
            ASSERT_EQ(m.marker->GetEnd(), m.end) << step;
            // Ranges that only touch count as well: a marker ending at 20 is expected in a search
            // starting at 20.
            if (m.start <= b && m.end >= a) ++expectedInRange;
        }
        const auto found = own.CollectAllMarkersInRange(a, b);
        const auto tilesFound =
            static_cast<std::size_t>(std::count_if(tiles.begin(), tiles.end(), [&](const auto& t) {
                return t->GetStart() <= b && t->GetEnd() >= a;
            }));
        // The search returns tiles and loose markers together, so both counts are added. Only the
        // number found is compared.
        ASSERT_EQ(found.size(), expectedInRange + tilesFound) << step;
        if (step % 100 == 0) {  // some go and come back elsewhere
            for (int i = 0; i < 50; ++i) {
                // The same marker may be drawn twice in one round, which is fine because it is
                // back in the store before the next draw.
                auto& m = loose[random() % loose.size()];
                own.RemoveMarker(m.marker.get());
                m.start = random() % own.GetEnd();
                m.end = m.start + (own.GetEnd() - m.start) / 2;
                own.AddMarker(m.marker.get(), m.start, m.end - m.start, nullptr);
            }
        }
    }
    EXPECT_EQ(own.GetText(), model);
}

// A marker destroyed while in a store leaves it by itself, and a store destroyed first releases
// its markers, so neither side is left pointing at the other.
TEST_F(LedTextStore, MarkersAndStoreMayGoInEitherOrder) {
    auto own = std::make_unique<Led::ChunkedArrayTextStore>();
    own->Replace(0, 0, u"abc");
    {
        Led::Marker m;
        own->AddMarker(&m, 0, 2, nullptr);
    }
    EXPECT_EQ(own->MarkerCount(), 0u);
    Led::Marker survivor;
    own->AddMarker(&survivor, 1, 1, nullptr);
    own.reset();
    EXPECT_FALSE(survivor.IsInStore());
}

TEST_F(LedTextStore, UndoLevelsRedoAndDiscard) {
    Led::ChunkedArrayTextStore own;
    Led::MultiLevelUndoCommandHandler handler(10, 100);
    // Makes the edit first and posts it afterwards, since Post only records a command. The break
    // before each call gives every call a level of its own.
    auto type = [&](std::u16string text, std::u16string name) {
        handler.BreakInGroupedCommands(name);
        const std::size_t at = own.GetLength();
        own.Replace(at, at, text);
        handler.Post(std::make_unique<Led::ReplaceTextCommand>(own, at, u"", text));
    };
    for (int i = 0; i < 11; ++i)
        type(std::u16string(1, static_cast<char16_t>(u'a' + i)), u"Typing");
    EXPECT_EQ(handler.LevelCount(), 10u) << "an eleventh level drops the oldest";
    while (handler.CanUndo()) handler.DoUndo();
    // Eleven letters were typed into ten levels. The level of "a" was dropped, so undoing
    // everything still leaves that letter.
    EXPECT_EQ(own.GetText(), u"a");
    EXPECT_EQ(handler.GetRedoCmdName(), u"Typing");
    handler.DoRedo();
    EXPECT_EQ(own.GetText(), u"ab");
    type(u"Z", u"Paste");
    EXPECT_FALSE(handler.CanRedo()) << "a new command drops the redo history";
    EXPECT_EQ(handler.GetUndoCmdName(), u"Paste");
    handler.DiscardAllCommands();
    EXPECT_FALSE(handler.CanUndo());
    EXPECT_FALSE(handler.CanRedo());
    EXPECT_EQ(handler.GetUndoCmdName(), u"");
    EXPECT_EQ(handler.LevelCount(), 0u);
}

// Five commands at two per level fill levels of 2, 2 and 1. One undo therefore takes back a single
// character, and the level below still has the name given once at the start.
TEST_F(LedTextStore, FullUndoLevelContinuesInANewLevelOfTheSameName) {
    Led::ChunkedArrayTextStore own;
    Led::MultiLevelUndoCommandHandler handler(3, 2);
    handler.BreakInGroupedCommands(u"Typing");
    for (int i = 0; i < 5; ++i) {
        own.Replace(own.GetLength(), own.GetLength(), u"x");
        handler.Post(
            std::make_unique<Led::ReplaceTextCommand>(own, own.GetLength() - 1, u"", u"x"));
    }
    EXPECT_EQ(handler.LevelCount(), 3u);
    handler.DoUndo();
    EXPECT_EQ(own.GetText(), u"xxxx");
    EXPECT_EQ(handler.GetUndoCmdName(), u"Typing");
}

}  // namespace
