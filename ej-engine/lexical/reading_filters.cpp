// The clean-up of the dictionary readings before parsing: companion names,
// refused translations, preferred readings, user-dictionary readings; and the
// subject-domain passes.
#include <algorithm>
#include <set>
#include <string>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/fine_pos_copy.h"
#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/lexical/translation_copy.h"

namespace ej {

namespace {

// Names that RequireCompanionNames accepts even when no reading in the chart offers them. The set
// is built once, on the first call, and shared by later ones.
const std::set<std::string, std::less<>>& BuiltInCompanionNames() {
    static const std::set<std::string, std::less<>> names = {"around_timehr",
                                                             "as_clause",
                                                             "at_beck_and_call",
                                                             "at_mercy",
                                                             "at_someones_feet",
                                                             "beginning_concluding",
                                                             "by_year",
                                                             "during_year",
                                                             "feet_foremost",
                                                             "for_sake",
                                                             "from_into",
                                                             "from_through",
                                                             "from_till",
                                                             "from_to",
                                                             "golfnum_down",
                                                             "in_age",
                                                             "in_behalf",
                                                             "in_month_year",
                                                             "in_ones_hair",
                                                             "in_ones_way",
                                                             "in_since",
                                                             "in_time",
                                                             "in_year",
                                                             "into_trouble",
                                                             "like_x",
                                                             "of_the_way_through",
                                                             "of_year",
                                                             "on_behalf",
                                                             "on_day_mo_year",
                                                             "on_day_month_year",
                                                             "on_someones_neck",
                                                             "one_ft_from_hole",
                                                             "over_dead_body",
                                                             "past_years_old",
                                                             "thanks_to",
                                                             "through_month_year",
                                                             "through_year",
                                                             "tied",
                                                             "time_mo_year",
                                                             "to",
                                                             "two_and_two",
                                                             "under_someones_feet",
                                                             "upto",
                                                             "wherever",
                                                             "x_times"};
    return names;
}

// Empty text gives false, so blank attribute strings are never taken for companion names.
bool StartsLower(const std::string& text) {
    return !text.empty() && IsAsciiLower(static_cast<unsigned char>(text[0]));
}

// A system dictionary or a number of no particular role: neither a user
// dictionary nor one of the session's two temporary dictionaries.
bool IsClassZeroDictionary(std::uint16_t number) {
    return !IsUserDictionaryNumber(number) && number != kTempDictANumber &&
           number != kTempDictBNumber;
}

// Gives a default-constructed translation when the reading has none; callers must test
// GetEntry().IsNull() before using the result.
Paraphrase_EX FirstTranslation(const FinePOS_EX& reading) {
    auto it = reading.GetParaphrases();
    return it.AtEnd() ? Paraphrase_EX() : it.Current();
}

}  // namespace

// Works in two passes over the whole chart: the first gathers the names that readings offer in
// their first attribute string, the second removes readings that mention a name nobody offers.
// Gathering must finish before any removal, because the offering reading may stand in a later cell
// than the one that needs it. The set is not recomputed afterwards, so a name still counts when
// the reading that offered it is itself removed.
void LexicalChartBuilder::RequireCompanionNames() {
    std::set<std::string, std::less<>> offered;
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        for (const ChartItem& item : cell.items) {
            const std::string first = ReadingAttributeStrings(ItemReading(item))[0];
            if (StartsLower(first)) offered.insert(first);
        }
    }
    const auto& builtIn = BuiltInCompanionNames();
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        // Walks from the last item down, so that a removal does not disturb the positions still to
        // be visited. The other filters that remove items in this way rely on the same order.
        for (std::size_t i = cell.items.size(); i-- > 0;) {
            const FeatureStrings strings = ReadingAttributeStrings(ItemReading(cell.items[i]));
            const bool missing =
                std::any_of(strings.begin(), strings.end(), [&](const std::string& s) {
                    // One unmatched name is enough to lose the reading. A reading's own first
                    // string is already in offered, so in effect the test concerns its other
                    // strings.
                    return StartsLower(s) && !offered.contains(s) && !builtIn.contains(s);
                });
            if (missing) RemoveCellItem(cell, i);
        }
    }
}

void LexicalChartBuilder::DropRefusedReadings() {
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        for (std::size_t i = cell.items.size(); i-- > 0;) {
            const FinePOS_EX& reading = ItemReading(cell.items[i]);
            DictionaryLearningInterface_* learning =
                reading.GetEntry().GetDictionary().GetLearningInterface(true);
            // Readings from a dictionary without a learning interface are kept without asking
            // ReadingIsUsable again.
            if (!learning) continue;
            if (!ReadingIsUsable(reading)) RemoveCellItem(cell, i);
        }
    }
}

// Inside a sentence, a capitalised word that the dictionary also spells with that capital keeps
// its capitalised headwords and loses the small-letter ones. For "May" after the first word, with
// headwords "May" and "may" in the cell, the readings of "may" go.
void LexicalChartBuilder::PreferNamesInsideSentences() {
    const WordLookupResults& words = session_.tokenRecords;
    const std::size_t n = TokenCount();
    // A title's capitals (Image Frames) say nothing; a sentence in small
    // letters has a longer word that is not a title's small word.
    const bool smallLetters = std::any_of(words.begin(), words.begin() + n, [](const auto& w) {
        return w.Kind() == kWordKind && w.text.size() >= 4 && StartsLower(w.text) &&
               !IsClassText(w.text);
    });
    if (!smallLetters) return;
    bool opened = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& text = words[i].text;
        // Taken before opened is updated, so the first word itself is exempt: its capital may come
        // only from its position. Tokens of another kind ahead of it, such as punctuation, do not
        // open the sentence.
        const bool after = opened;
        opened = opened || words[i].Kind() == kWordKind;
        if (!after || text.empty() || !IsAsciiUpper(static_cast<unsigned char>(text[0]))) continue;
        // Only the one-word cell is filtered; readings of longer spans that include this word
        // stay.
        LexicalChartCell& cell = Cell(0, i);
        auto spelling = [&](const ChartItem& item) {
            return ItemReading(item).GetEntry().GetText();
        };
        // Without a headword spelled exactly like the text, the small-letter readings may be the
        // only ones, so the cell is left alone. When there is one, it begins with a capital and
        // survives the loop below, so this filter cannot empty a cell.
        if (std::none_of(cell.items.begin(), cell.items.end(),
                         [&](const ChartItem& item) { return spelling(item) == text; }))
            continue;
        for (std::size_t k = cell.items.size(); k-- > 0;)
            if (StartsLower(spelling(cell.items[k]))) RemoveCellItem(cell, k);
    }
}

// Records the highest-ranking reading of gated class 2 or 5 in each cell, without removing
// anything. A preferredItem that is already set takes part in the comparison.
void LexicalChartBuilder::ChoosePreferredReadings() {
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        for (std::size_t i = cell.items.size(); i-- > 0;) {
            const FinePOS_EX& reading = ItemReading(cell.items[i]);
            const int gated = GatedClass(reading);
            if (gated != 2 && gated != 5) continue;
            // The comparison is strict, so on a tie the reading met first stays, which is the one
            // with the higher index because the walk runs backwards.
            if (!cell.preferredItem || CompareHeldReadings(&reading, cell.preferredItem.get()) > 0)
                cell.preferredItem = HeldItem(&reading);
        }
    }
}

// Adjusts each user-dictionary reading against the other readings in its cell: it is removed,
// rewritten with semantic slots, split into several copies, or left as it is.
// LookupMultiwordTokens calls this last, so the cells already hold the phrase readings and the
// guesses for unknown words. Cell(extra, last) covers words last - extra to last.
void LexicalChartBuilder::ReconcileUserReadings() {
    const std::size_t n = TokenCount();
    for (std::size_t last = 0; last < n; ++last) {
        for (std::size_t extra = 0; extra <= last; ++extra) {
            LexicalChartCell& cell = Cell(extra, last);
            // Fixes the number of items to visit before the loop adds any, so copies added to this
            // cell do not lengthen the walk. Each removal lowers it by one: with 3 items and one
            // removed, 2 visits remain in bounds.
            std::size_t visits = cell.items.size();
            for (std::size_t i = 0; i < visits && i < cell.items.size();) {
                // Held by value, not by reference, because the item it comes from may be removed
                // or overwritten below, while the later copies still have to be made from the
                // original user reading.
                const FinePOS_EX reading = ItemReading(cell.items[i]);
                const Dictionary_EX dictionary = reading.GetEntry().GetDictionary();
                if (!IsUserDictionaryNumber(dictionary.GetNumber())) {
                    ++i;
                    continue;
                }
                // Step 1: a system reading for exactly the user dictionary's domains.
                const CategorySet userDomains = dictionary.GetCategorySet();
                bool shadowed = false;
                // A user dictionary without domains skips this step, since a system reading
                // without domains would otherwise equal it and push its readings out.
                if (!userDomains.IsEmpty()) {
                    for (const ChartItem& other : cell.items) {
                        const FinePOS_EX& system = ItemReading(other);
                        if (!IsSystemDictionaryNumber(DictionaryNumberOf(system))) continue;
                        CategorySet named;
                        bool valid = true;
                        for (const FinePOSPair& pair : DomainWeights(system)) {
                            // One bad domain number disqualifies the whole system reading: it is
                            // reported and cannot shadow the user reading, even if the domains
                            // gathered so far happen to match.
                            if (!IsDomainNumber(pair.first)) {
                                ReportBadDomain(system, pair.first);
                                valid = false;
                                break;
                            }
                            AddDomain(named, pair.first);
                        }
                        // The sets must be equal, not just overlap: a system reading for domains 1
                        // and 2 does not shadow a user dictionary for domain 1 alone.
                        if (valid && named == userDomains) {
                            shadowed = true;
                            break;
                        }
                    }
                }
                if (shadowed) {
                    RemoveCellItem(cell, i);
                    // The index stays put, because the next item now stands at position i.
                    --visits;
                    continue;
                }
                // Step 2: take the semantic slots of a matching system noun.
                const Paraphrase_EX userFirst = FirstTranslation(reading);
                const std::string userText =
                    userFirst.GetEntry().IsNull() ? "" : TranslationText(userFirst);
                bool replaced = false;
                for (const ChartItem& other : cell.items) {
                    const FinePOS_EX& system = ItemReading(other);
                    // Only the system reading has to be a noun here; the category of the user
                    // reading is not tested.
                    if (CategoryCode(system) != kNounCategory ||
                        !IsSystemDictionaryNumber(DictionaryNumberOf(system)))
                        continue;
                    for (auto t = system.GetParaphrases(); !t.AtEnd(); t.Next()) {
                        const Paraphrase_EX translation = t.Current();
                        if (TranslationText(translation) != userText) continue;
                        CaseSlots slots{};
                        translation.rep().GetCaseSlots(slots, translation.key());
                        // The item's left field is its index in session_.lexicalItems, so writing
                        // there changes the reading while the chart item keeps its place. The
                        // first system translation with the same text wins, and both loops end.
                        session_.lexicalItems[cell.items[i].left] =
                            CopyReadingWithSlots(reading, slots);
                        replaced = true;
                        break;
                    }
                    if (replaced) break;
                }
                if (!replaced) {
                    // Reached when no system noun shares the user's translation text. Gathers the
                    // codes of slot 0 from all translations of the nouns in a cell; a zero code
                    // ends a list that is shorter than kMaxCodes. Readings from the temporary
                    // dictionaries are passed over, so copies placed there do not feed their codes
                    // back in.
                    auto collect = [&](const LexicalChartCell& from,
                                       std::set<std::int16_t>& codes) {
                        for (const ChartItem& other : from.items) {
                            if (other.split != kLexicalSplit) continue;
                            const FinePOS_EX& system = ItemReading(other);
                            if (CategoryCode(system) != kNounCategory ||
                                !IsClassZeroDictionary(DictionaryNumberOf(system)))
                                continue;
                            for (auto t = system.GetParaphrases(); !t.AtEnd(); t.Next()) {
                                CaseSlots slots{};
                                t.Current().rep().GetCaseSlots(slots, t.Current().key());
                                for (int c = 0; c < CaseSlot::kMaxCodes && slots[0].codes[c] != 0;
                                     ++c)
                                    codes.insert(slots[0].codes[c]);
                            }
                        }
                    };
                    // The set drops duplicates and sorts, so the groups formed below do not depend
                    // on the order of items in the cell.
                    std::set<std::int16_t> codes;
                    collect(cell, codes);
                    // A span of several words with no codes of its own borrows those of its last
                    // word: for extra 1 and last 4, the cell of word 4 alone is read.
                    if (extra > 0 && codes.empty()) collect(Cell(0, last), codes);
                    std::vector<std::int16_t> ordered(codes.begin(), codes.end());
                    // One slot holds at most kMaxCodes codes, so a longer list is spread over
                    // several copies of the reading: kMaxCodes + 1 codes give two copies, the
                    // second with a single code. With no codes at all the loop does not run and
                    // the user reading stays unchanged.
                    for (std::size_t g = 0; g < ordered.size(); g += CaseSlot::kMaxCodes) {
                        CaseSlots slots{};
                        slots[0].flags = 3;
                        for (std::size_t c = 0; c < CaseSlot::kMaxCodes && g + c < ordered.size();
                             ++c)
                            slots[0].codes[c] = ordered[g + c];
                        const LexicalItemValue copy = CopyReadingWithSlots(reading, slots);
                        const FinePOS_EX& current = ItemReading(cell.items[i]);
                        // True for the first group, whose copy takes the place of the original.
                        // From then on the item holds that copy, the comparison fails, and each
                        // further group is added as a new reading of the same span.
                        if (SameFinePOS(current, reading))
                            session_.lexicalItems[cell.items[i].left] = copy;
                        else
                            AddLexicalItem(copy, last - extra, extra, false);
                    }
                }
                ++i;
            }
        }
    }
}

// Builds a copy of the reading in one of the session's temporary dictionaries and puts the slots
// on the copy's translation, so the user dictionary's own record is not written to.
LexicalItemValue LexicalChartBuilder::CopyReadingWithSlots(const LexicalItemValue& reading,
                                                           const CaseSlots& slots) {
    FeatureStrings strings = ReadingAttributeStrings(reading);
    // The size test guards the access to index 11. Only nouns are changed, and there only 'M' and
    // 'U'; other characters are copied as they are.
    if (CategoryCode(reading) == kNounCategory && strings[0].size() > 11) {
        if (strings[0][11] == 'M')
            strings[0][11] = 'N';
        else if (strings[0][11] == 'U')
            strings[0][11] = '9';
    }
    const Dictionary_EX temporary = session_.TemporaryDictionaryFor(DictionaryNumberOf(reading));
    // An entry with the same headword is reused, so several copies of one reading can stand under
    // a single entry.
    const Entry_EX entry = GetOrAddEntry(temporary, reading.GetEntry().GetText());
    const FinePOS_EX copy = CopyFinePOSInto(reading, entry);
    // Has to follow the copying, so that the adjusted strings replace those taken over from the
    // original.
    copy.rep().SetFeatureStrings(copy.key(), strings);
    const Paraphrase_EX first = FirstTranslation(reading);
    // A reading without translations has nothing to carry the slots, so its copy is returned
    // without them.
    if (!first.GetEntry().IsNull()) {
        const Paraphrase_EX translation = CopyTranslation(first, copy);
        translation.rep().SetCaseSlots(translation.key(), slots);
    }
    return copy;
}

// Adds to each domain's count the highest weight that any reading in a cell gives it, so a word
// with many readings for one domain does not count several times. Weights 3 and 5 in one cell and
// 2 in another add 5 + 2 = 7, not 10. Counts are added to what the state already holds, so a
// second call on the same state would count the chart twice.
void LexicalChartBuilder::CountDomains() {
    DomainState& state = session_.domainState;
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        if (cell.items.empty()) continue;
        // Domain numbers start at 1, hence the extra element; index 0 is left out of the sum. The
        // array starts from zero for every cell, which keeps the maxima of different cells apart.
        std::array<std::uint32_t, kDomainCount + 1> cellMax{};
        for (const ChartItem& item : cell.items) {
            for (const FinePOSPair& pair : DomainWeights(ItemReading(item))) {
                if (IsDomainNumber(pair.first))
                    cellMax[pair.first] = std::max<std::uint32_t>(cellMax[pair.first], pair.second);
            }
        }
        for (int d = 1; d <= kDomainCount; ++d) state.counts[d] += cellMax[d];
    }
}

// Removes a reading only when three things hold together: it is restricted to domains, none of
// them is active in the session's domain state, and the learning data knows none of its
// translations.
void LexicalChartBuilder::FilterByDomain() {
    const DomainState& state = session_.domainState;
    for (LexicalChartCell& cell : session_.chart.Cells()) {
        for (std::size_t i = cell.items.size(); i-- > 0;) {
            const FinePOS_EX& reading = ItemReading(cell.items[i]);
            if (!IsRestrictedToDomains(reading) || state.FinePOSInActiveDomain(reading)) continue;
            DictionaryLearningInterface_* learning =
                reading.GetEntry().GetDictionary().GetLearningInterface(true);
            bool learned = false;
            if (learning) {
                for (auto t = reading.GetParaphrases(); !t.AtEnd() && !learned; t.Next()) {
                    float weight = 0;
                    // Only the return value matters; the weight itself is not looked at. One
                    // translation with a learned weight is enough to keep the reading, and the
                    // loop stops there. Without a learning interface learned stays false and the
                    // reading goes.
                    learned = learning->GetWeight(reading, t.Current(), weight);
                }
            }
            if (!learned) RemoveCellItem(cell, i);
        }
    }
}

}  // namespace ej
