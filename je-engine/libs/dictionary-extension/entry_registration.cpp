/*
 * Turns an entry text into a flat record, finds the stored words of the same key and source part
 * of speech, and writes the result back to the user dictionary. Registration merges the record
 * with the stored entry of its kind or replaces it, and deletion takes named translations out of
 * the stored entry or erases it whole. Both find the target by its index in the word list, so
 * nothing may add or remove words between the lookup and the write. Changes are made on the list
 * from Change() and count as done only when Commit() returns without throwing.
 */
#include "je-engine/libs/dictionary-extension/entry_registration.h"

#include <algorithm>
#include <set>
#include <string>

#include "je-engine/base/engine_error.h"
#include "je-engine/libs/flat-entries/attribute_tables.h"
#include "je-engine/libs/flat-entries/flat_record_form.h"

namespace je::dicex {
namespace {

constexpr std::size_t kMaxMergedProperties = 9;

int Fail(int code) {
    engine_error_set(code);
    return code;
}

// Equal names match, and so do two names that begin with the same head: "vt" and "vi" meet under
// "v", while "adj" and "adv" share only "ad" and stay different. A name with none of these heads
// matches only itself.
bool SamePos(std::string_view a, std::string_view b) {
    if (a == b) return true;
    for (std::string_view head : {"adj", "adv", "n", "v"})
        if (a.starts_with(head) && b.starts_with(head)) return true;
    return false;
}

bool SameTranslation(const flat::FlatTranslation& a, const flat::FlatTranslation& b) {
    return a.text == b.text && SamePos(a.englishPos, b.englishPos);
}

// Stores the record: a new word, or in place of the stored one. 0 or the
// given error code.
// Whether a word of this source part of speech can carry word-form flags:
// the file holds at most nine parts of speech with flags, each a class of
// its own.
bool FlagsFit(const UserDictionary& dictionary, const TranslationDictionaryWord& word) {
    constexpr std::size_t kFlagClasses = 9;
    // A set, because a part of speech may come both from the code table and from several stored
    // words but must count once.
    std::set<std::string> flagged;
    const auto& codes = dictionary.Codes();
    for (std::size_t n = 0; n < codes.sourceClasses.size() && n < codes.sourceNames.size(); ++n)
        if (codes.sourceClasses[n] != 0) flagged.insert(codes.sourceNames[n]);
    for (const auto& stored : dictionary.Words())
        if (!stored.formFlags.empty()) flagged.insert(stored.sourcePos);
    // With nine classes taken, a word of one of those nine still fits and a word of a tenth does
    // not.
    return flagged.contains(word.sourcePos) || flagged.size() < kFlagClasses;
}

int Store(UserDictionary& dictionary, const flat::FlatRecord& record, int failure) {
    TranslationDictionaryWord word;
    // Converted before Change() is called, so a record that cannot be converted leaves the word
    // list untouched.
    if (flat::flat_to_entry(record, dictionary.Codes(), word) != 0) return Fail(kErrorData);
    // Beyond the classes the file holds the flag goes; its level still
    // tells the entry independent.
    if (!word.formFlags.empty() && !FlagsFit(dictionary, word)) word.formFlags.clear();
    auto& words = dictionary.Change();
    // An update overwrites the word in its place, which keeps the index of every other word.
    if (record.update && record.storedIndex < words.size())
        words[record.storedIndex] = std::move(word);
    else
        words.push_back(std::move(word));
    try {
        dictionary.Commit();
    } catch (const std::exception&) {
        // The writer put the words of the file back: nothing half stored.
        return Fail(failure);
    }
    return 0;
}

// Removing a word moves the later ones down: after index 3 goes, the word at 4 is at 3. Any index
// found earlier must be looked up again.
int Erase(UserDictionary& dictionary, std::size_t index) {
    auto& words = dictionary.Change();
    if (index >= words.size()) return Fail(kErrorDeletion);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(index));
    try {
        dictionary.Commit();
    } catch (const std::exception&) {
        return Fail(kErrorDeletion);
    }
    return 0;
}

// Carries the stored entry over into the new record. The new translations keep their slots and the
// stored ones fill the empty slots of the first group behind them.
void Merge(const flat::FlatRecord& stored, flat::FlatRecord& record) {
    auto& group = record.groups[0];
    for (const auto& storedGroup : stored.groups) {
        for (const auto& t : storedGroup) {
            if (t.Empty()) continue;
            const bool present = std::any_of(group.begin(), group.end(), [&](const auto& n) {
                return !n.Empty() && SameTranslation(n, t);
            });
            if (present) continue;
            const auto free =
                std::find_if(group.begin(), group.end(), [](const auto& n) { return n.Empty(); });
            if (free != group.end()) *free = t;
        }
    }
    for (const auto& property : stored.properties) {
        // For a property on both sides the stored value is taken. At the limit no further property
        // is added, but those already present are still set.
        const auto same = std::find_if(record.properties.begin(), record.properties.end(),
                                       [&](const auto& p) { return p.first == property.first; });
        if (same != record.properties.end())
            same->second = property.second;
        else if (record.properties.size() < kMaxMergedProperties)
            record.properties.push_back(property);
    }
}

// Removes from the stored entry the translations the record names, and
// rewrites it, or removes it when none remain or the record asks for that.
// The rewritten entry keeps the stored properties and case frame: the
// deletion text names translations, not what else the entry holds.
int RemoveFrom(UserDictionary& dictionary, const flat::FlatRecord& record,
               const flat::FlatRecord& stored) {
    // With the replace mark the whole entry goes, whatever translations the record names.
    if (record.replace) return Erase(dictionary, stored.storedIndex);
    flat::FlatRecord rewritten = stored;
    // The copy also carries storedIndex, so together with this mark Store writes over the old word
    // instead of appending a second one.
    rewritten.update = true;
    std::vector<flat::FlatTranslation> kept;
    for (auto& group : rewritten.groups) {
        for (auto& t : group) {
            if (t.Empty()) continue;
            bool named = false;
            for (const auto& g : record.groups)
                for (const auto& n : g) named = named || (!n.Empty() && SameTranslation(n, t));
            if (!named) kept.push_back(std::move(t));
            // Each slot is emptied once read, so that the survivors can be packed into the first
            // group without old copies staying behind. Of three translations with the second
            // named, the first and third end up in slots 0 and 1.
            t = {};
        }
    }
    // An unchanged count means no named translation was found, so nothing is written.
    if (kept.size() == stored.TranslationCount()) return Fail(kErrorNotRegistered);
    if (kept.empty()) return Erase(dictionary, stored.storedIndex);
    for (std::size_t i = 0; i < kept.size() && i < flat::kPerGroup; ++i)
        rewritten.groups[0][i] = std::move(kept[i]);
    return Store(dictionary, rewritten, kErrorDeletion);
}

// Drops one leading separator, then cuts at each further one. Neighbouring separators give an
// empty field and an empty text gives one empty field, which the caller refuses. The views point
// into the caller's text.
std::vector<std::string_view> JoinedFields(std::string_view text) {
    std::vector<std::string_view> fields;
    if (!text.empty() && text[0] == flat::kJoinSeparator) text.remove_prefix(1);
    while (true) {
        const std::size_t next = text.find(flat::kJoinSeparator);
        fields.push_back(text.substr(0, next));
        if (next == std::string_view::npos) break;
        text.remove_prefix(next + 1);
    }
    return fields;
}

}  // namespace

// Fills one slot per kind with the first match of that kind; a later match does not displace it.
// Both slots are marked not found first, so results of an earlier lookup cannot linger.
void stored_entry_lookup(const UserDictionary& dictionary, const flat::FlatRecord& query,
                         StoredEntries& stored) {
    stored.independent.found = false;
    stored.merged.found = false;
    int matched = 0;
    const auto& words = dictionary.Words();
    for (std::size_t i = 0; i < words.size() && matched < 2; ++i) {
        if (words[i].key != query.stem || words[i].sourcePos != query.morphPos) continue;
        flat::FlatRecord record;
        flat::entry_to_flat(words[i], dictionary.Codes(), record);
        // The conversion is handed only the word, so its position is noted here for the later
        // write.
        record.storedIndex = i;
        flat::FlatRecord& slot = stored.OfKind(record.kind);
        ++matched;
        if (!slot.found) slot = std::move(record);
    }
}

int entry_register(UserDictionary& dictionary, std::string_view text, flat::MessageList& messages) {
    if (text.size() >= kEntryTextLimit) return Fail(kErrorData);
    flat::FlatRecord record;
    if (!flat::flat_entry_check(text, record, messages)) return 1;
    StoredEntries stored;
    stored_entry_lookup(dictionary, record, stored);
    const flat::FlatRecord& same = stored.OfKind(record.kind);
    if (same.found) {
        record.update = true;
        record.storedIndex = same.storedIndex;
        // Without the merge nothing of the stored entry is carried over, which is what replacing
        // means here.
        if (!record.replace) Merge(same, record);
    }
    return Store(dictionary, record, kErrorRegistration);
}

int entry_delete(UserDictionary& dictionary, DeletionText form, std::string_view text,
                 flat::MessageList& messages) {
    if (text.size() >= kEntryTextLimit) return Fail(kErrorData);
    flat::FlatRecord record;
    StoredEntries stored;
    if (form == DeletionText::kFlat) {
        if (!flat::flat_entry_check(text, record, messages)) return 1;
        stored_entry_lookup(dictionary, record, stored);
        const flat::FlatRecord& same = stored.OfKind(record.kind);
        if (!same.found) return Fail(kErrorNotRegistered);
        return RemoveFrom(dictionary, record, same);
    }
    messages.Clear();
    const std::vector<std::string_view> fields = JoinedFields(text);
    if (fields.size() != flat::kJoinedFields) return Fail(kErrorData);
    for (const auto field : fields)
        if (field.empty() || field.size() >= flat::kJoinedFieldLimit) return Fail(kErrorData);
    const std::string_view headword = fields[flat::kJoinedHeadword];
    if (headword.size() > flat::kHeadwordLimit) return Fail(kErrorHeadwordTooLong);
    std::string_view english = fields[flat::kJoinedTranslation];
    std::string_view englishPos;
    if (const std::size_t tab = english.find('\t'); tab != std::string_view::npos) {
        // Taken before the next line shortens the text. "dog\tn" gives "dog" and "n"; a second tab
        // would land in this part and fail the letter check.
        englishPos = english.substr(tab + 1);
        english = english.substr(0, tab);
        // The stored field holds nine letters: a longer one is refused, not cut.
        if (englishPos.size() > flat::kEnglishPosLimit ||
            !std::all_of(englishPos.begin(), englishPos.end(),
                         [](char c) { return c >= 'a' && c <= 'z'; }))
            return Fail(kErrorData);
    }
    if (english.size() >= 132) return Fail(kErrorTranslationTooLong);
    // The lookup compares the stem with the stored key, so the headword is searched for exactly as
    // given.
    record.headword = record.stem = headword;
    record.morphPos = fields[flat::kJoinedPos];
    record.posClass = flat::class_of_stored_pos(record.morphPos);
    record.groups[0][0] = {std::string(english), englishPos.empty() ? "n" : std::string(englishPos),
                           "", 1};
    stored_entry_lookup(dictionary, record, stored);
    auto holds = [&](const flat::FlatRecord& r) {
        if (!r.found) return false;
        for (const auto& g : r.groups)
            for (const auto& t : g)
                if (!t.Empty() && t.text == english) return true;
        return false;
    };
    const bool inIndependent = holds(stored.independent);
    const bool inMerged = holds(stored.merged);
    // The joined form does not tell the kind, so exactly one of the two entries must hold the
    // translation. Neither and both are refused with the same error.
    if (inIndependent == inMerged) return Fail(kErrorNotRegistered);
    // RemoveFrom compares the part of speech too, so the stored one is taken over below and the
    // one in the text does not decide the match.
    const flat::FlatRecord& same = inIndependent ? stored.independent : stored.merged;
    // The joined form names the text only: every translation of that text goes.
    for (const auto& g : same.groups)
        for (const auto& t : g)
            if (!t.Empty() && t.text == english) record.groups[0][0].englishPos = t.englishPos;
    return RemoveFrom(dictionary, record, same);
}

}  // namespace je::dicex
