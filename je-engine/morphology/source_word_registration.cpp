#include "je-engine/morphology/source_word_registration.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/euc_char.h"
#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/morphology/surface_mismatch.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::string_view kNameAttribute = "\xCC\xBE";  // 名
constexpr std::int16_t kNameLeftCode = 158;
constexpr std::int16_t kNameKanaLeftCode = 119;
constexpr std::string_view kOpenQuote = "\xA1\xC8";       // “
constexpr std::string_view kCloseQuote = "\xA1\xC9";      // ”
constexpr std::string_view kAdjectivalNoun = "\xCD\xC6";  // 容

// Copies text into a field of a fresh record (all NUL), cut to leave the
// field's last byte NUL: the bytes after it are NUL already.
template <std::size_t N>
void CopyText(char (&out)[N], std::string_view text) {
    std::memcpy(out, text.data(), std::min(text.size(), N - 1));
}

// CopyText of the first `length` bytes (fewer than N) of a field at least N
// bytes long into a field of a fresh record (all NUL): eight bytes at a
// time, the last piece cut to the length. Asked for nearly every word: a
// call to memcpy costs more than the few pieces of a surface.
template <std::size_t N, std::size_t M>
void CopyFieldStart(char (&out)[N], const char (&field)[M], std::size_t length) {
    static_assert(N % 8 == 0 && M >= N);
    for (std::size_t at = 0; at < length; at += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, field + at, sizeof bytes);
        if (length - at < sizeof bytes) bytes &= (std::uint64_t{1} << (8 * (length - at))) - 1;
        std::memcpy(out + at, &bytes, sizeof bytes);
    }
}

// CopyText into a field of a fresh record (all NUL) for a text of a few
// bytes: built in a register and stored in one piece.
template <std::size_t N>
void CopyShortText(char (&out)[N], std::string_view text) {
    static_assert(N <= sizeof(std::uint64_t));
    const std::size_t n = std::min(text.size(), N - 1);
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i)
        bytes |= std::uint64_t{static_cast<std::uint8_t>(text[i])} << (8 * i);
    std::memcpy(out, &bytes, N);
}

// Digits, kana or symbols, but neither all Latin letters nor letters and
// digits (euc_digits_kana_symbols, not euc_all_latin, not euc_alnum_text):
// none of these characters is Latin, and only katakana are not
// alphanumeric, so that is characters of those three kinds with at least one
// katakana among them. One pass over the stored surface.
bool MixedSurface(const char (&surface)[kSurfaceBytes]) {
    const std::size_t units = FieldLength(surface) & ~std::size_t{1};
    bool katakana = false;
    for (std::size_t at = 0; at < units; at += 2) {
        const auto lead = static_cast<std::uint8_t>(surface[at]);
        const auto trail = static_cast<std::uint8_t>(surface[at + 1]);
        if (euc_is_katakana_lead(lead))
            katakana = true;
        else if (!euc_is_fullwidth_digit(lead, trail) && !euc_is_symbol_lead(lead))
            return false;
    }
    return katakana;
}

}  // namespace

bool SourceWordRegistration::Follows(std::string_view text, const PlanStep& step) {
    // Endings are kana that mostly differ in their first character: the two
    // bytes the step holds are compared first.
    const std::size_t bytes = step.followingBytes;
    if (text.size() < bytes || text[0] != step.followingStart[0]) return false;
    if (bytes == 1) return true;
    return text[1] == step.followingStart[1] &&
           std::memcmp(text.data() + 2, step.action->action.followingText.data() + 2, bytes - 2) ==
               0;
}

std::string_view SourceWordRegistration::SpanText(int start, int length) const {
    const std::string_view chars = sentence_.sentence_chars;
    const std::size_t from = static_cast<std::size_t>(start - 1) * 2;
    if (from >= chars.size()) return {};
    return chars.substr(from, static_cast<std::size_t>(length) * 2);
}

void SourceWordRegistration::ReadRules() {
    for (int r = 0; r < static_cast<int>(bunsetsu_format::kRuleCount); ++r) {
        const auto rule = tables_.Rule(r);
        if (!rule || rule->control == bunsetsu_format::kRuleEnd) break;
        CachedRule& cached = rules_.emplace_back();
        cached.pattern = rule->pattern;
        cached.control = rule->control;
        cached.first = static_cast<std::uint32_t>(actions_.size());
        for (int a = 0; a < rule->actionCount; ++a) {
            const auto action = tables_.Action(rule->firstAction + a);
            if (!action) break;
            actions_.push_back({*action, CodesOf(action->conjugation, action->pos)});
        }
        cached.count = static_cast<std::uint32_t>(actions_.size()) - cached.first;
    }
    leftModifiers_ = CompileModifiers(tables_.LeftModifiers());
    rightModifiers_ = CompileModifiers(tables_.RightModifiers());
}

SourceWordRegistration::Plan SourceWordRegistration::NewPlanFor(const char (&attribute)[6],
                                                                std::uint64_t key,
                                                                std::uint64_t& category,
                                                                const CategoryFacts*& kind) {
    if (rules_.empty()) ReadRules();
    std::size_t length = 0;
    const std::uint64_t measured = FieldKey(attribute, length);  // sets length
    category = StoredField(measured, length);
    const std::string_view text(attribute, length);
    kind = nullptr;
    const Plan plan = PlanOf(text);
    if (length < sizeof attribute) {
        // Half full at most, so that a search always meets a free slot. The
        // bytes past a NUL may keep changing: a full table starts again
        // rather than leave the fields met from now on unkept.
        if (ruleSlotCount_ >= static_cast<int>(ruleSlots_.size()) / 2) {
            ruleSlots_.fill({});
            ruleSlotCount_ = 0;
        }
        RuleSlot& slot = ruleSlots_[SlotOf(ruleSlots_, key)];
        slot = {key, plan, FactsOfCategory(text), category};
        ++ruleSlotCount_;
        kind = &slot.kind;
    }
    return plan;
}

SourceWordRegistration::Plan SourceWordRegistration::PlanOf(std::string_view attribute) {
    auto found = plansByAttribute_.find(attribute);
    if (found != plansByAttribute_.end()) return found->second;
    Plan plan;
    plan.begin = static_cast<std::uint32_t>(planSteps_.size());
    for (const CachedRule& rule : rules_) {
        if (!WildcardMatches(attribute, rule.pattern)) continue;
        for (std::uint32_t a = 0; a < rule.count; ++a) {
            const CachedAction& cached = actions_[rule.first + a];
            const RegistrationAction& action = cached.action;
            PlanStep& step = planSteps_.emplace_back();
            step.action = &cached;
            step.toRuleEnd = static_cast<std::uint8_t>(rule.count - a);
            step.followingBytes = static_cast<std::uint32_t>(action.followingText.size());
            // An empty text may have no bytes at all to copy from.
            if (!action.followingText.empty())
                std::memcpy(step.followingStart, action.followingText.data(),
                            std::min<std::size_t>(action.followingText.size(), 2));
            step.control = action.control;
            step.matchesPatterns =
                !action.surfacePattern.empty() || !action.propertyPattern.empty();
            step.left = action.left;
            step.right = action.right;
            step.codes = cached.codes;
        }
        if (rule.control == bunsetsu_format::kRuleLast) break;
    }
    plan.end = static_cast<std::uint32_t>(planSteps_.size());
    for (std::uint32_t after = plan.end; after-- > plan.begin + 1;) {
        PlanStep& step = planSteps_[after - 1];
        const PlanStep& next = planSteps_[after];
        if (step.followingBytes != 0 && next.followingBytes != 0 &&
            step.followingStart[0] == next.followingStart[0])
            step.sameLeadAfter = static_cast<std::uint8_t>(std::min(next.sameLeadAfter + 1, 255));
    }
    return plansByAttribute_.emplace(std::string(attribute), plan).first->second;
}

int SourceWordRegistration::register_source_word(int start, const LookupResult& hit,
                                                 std::string_view followingText, int mode) {
    // The plan is found by the attribute, and every word registered stores
    // it as the plan's slot gives it. Its slot is read first: the tests
    // below need not wait for it.
    const CategoryFacts* kind = nullptr;
    std::uint64_t category = 0;
    const Plan plan = PlanFor(hit.attribute, category, kind);
    // The word is measured once, in place: every test below reads it. The
    // attribute is compared in place.
    const std::string_view word(hit.word, FieldLength(hit.word));
    const bool nameAttribute = FieldIs(hit.attribute, kNameAttribute);
    // An adjectival noun in quotes takes the quotes in.
    if (FieldIs(hit.word, kOpenQuote)) openQuoteStart_ = start;
    if (start == openQuoteStart_ + 1 && followingText.starts_with(kCloseQuote) &&
        FieldIs(hit.attribute, kAdjectivalNoun) &&
        word.size() + 2 * kOpenQuote.size() < sizeof hit.word)
        return RegisterQuoted(start, hit, followingText, mode);
    // Properties without a 'w' cannot hold "wk-": not matched.
    if (nameAttribute && FieldHolds(hit.properties, 'w') &&
        WildcardMatches(hit.properties, "*wk-*")) {
        const bool kanaBefore = start > 1 && IsKatakanaChar(sentence_.Char(start - 2));
        const bool kanaAfter = IsKatakanaChar(sentence_.Char(start - 1 + hit.length));
        if (kanaBefore || kanaAfter) return 0;
    }
    int registered = 0;
    // No plan is made meanwhile: the steps stay where they are.
    const PlanStep* const steps = planSteps_.data();
    for (const PlanStep *step = steps + plan.begin, *end = steps + plan.end; step < end;) {
        const PlanStep& planned = *step++;
        if (planned.followingBytes != 0 && !Follows(followingText, planned)) {
            // Its first byte differs: so does that of the steps after it
            // that start alike (an ending's kana or the kanji after a stem).
            if (followingText.empty() || followingText[0] != planned.followingStart[0])
                step += planned.sameLeadAfter;
            continue;
        }
        if (planned.matchesPatterns) {
            const RegistrationAction& action = planned.action->action;
            if ((!action.surfacePattern.empty() && !WildcardMatches(word, action.surfacePattern)) ||
                (!action.propertyPattern.empty() &&
                 !WildcardMatches(hit.properties, action.propertyPattern)))
                continue;
        }
        // Both stops end the rule: the plan goes on with the next one.
        if (planned.control == bunsetsu_format::kActionStopBefore) {
            step += planned.toRuleEnd - 1;
            continue;
        }
        if (mode == 0) {
            ++registered;
        } else {
            const int extra = planned.followingBytes / 2;
            // A code the hit does not give is the step's.
            const auto hitLeft = static_cast<std::int16_t>(hit.left);
            const auto hitRight = static_cast<std::int16_t>(hit.right);
            std::int16_t left = hitLeft != 0 ? hitLeft : planned.left;
            const int w =
                AddHit(hit, word, category, planned.codes, left,
                       hitRight != 0 ? hitRight : planned.right, start, hit.length + extra);
            if (w < 0) return -1;
            if (extra != 0) lattice_[w].ending_length = static_cast<std::uint8_t>(extra);
            // A loose match or a number: how the word differs from the text.
            const std::string_view span = SpanText(start, hit.length + extra);
            const std::size_t ownBytes = std::min<std::size_t>(2u * hit.length, span.size());
            if (hit.digitGroups[0] != '\0' || !SameShortText(span.substr(0, ownBytes), word))
                MarkMismatch(w, word, hit, span, ownBytes);
            // The left code is worked out in a register and stored once: the
            // record's stores would make the compiler read it back.
            SourceWordConnection& conn = lattice_.Connection(w);
            ApplyModifier(leftModifiers_, w, hit, left);
            if (nameAttribute && left == kNameLeftCode && hit.digitGroups[0] == '\0') {
                const std::string_view stored = lattice_[w].surface;
                if (stored.size() != 2u * lattice_[w].length && stored.size() >= 2 &&
                    CharClassOf(EucCode(stored, 0), NoKanjiNumerals) == kClassKanji)
                    left = kNameKanaLeftCode;
            }
            conn.left = left;
            // The word's category is the attribute. Within the walk
            // (keptFacts_) the word was just appended and the lists are exact.
            if (!LinkNew(w, left, kind ? FactsWith(*kind, lattice_[w]) : FactsOf(lattice_[w]),
                         keptFacts_)) {
                // No left neighbour takes it: this word goes again.
                lattice_.TruncateTo(w);
                leftWords_.start = -1;
            } else {
                ApplyModifier(rightModifiers_, w, hit, conn.right);
                ++registered;
            }
        }
        if (planned.control == bunsetsu_format::kActionStopAfter) step += planned.toRuleEnd - 1;
    }
    if (mode == 1 && word.size() >= kSurfaceBytes) {
        const int offset = long_surface_put(word);
        for (int w = lattice_.count() - registered; w < lattice_.count(); ++w)
            lattice_[w].long_surface = static_cast<std::int16_t>(offset);
    }
    return registered;
}

int SourceWordRegistration::RegisterQuoted(int start, const LookupResult& hit,
                                           std::string_view followingText, int mode) {
    LookupResult quoted = hit;
    const std::string text = std::string(kOpenQuote) + hit.word + std::string(kCloseQuote);
    std::memcpy(quoted.word, text.c_str(), text.size() + 1);
    quoted.length = static_cast<std::uint8_t>(hit.length + 2);
    openQuoteStart_ = -1;
    return register_source_word(start - 1, quoted, followingText.substr(kCloseQuote.size()), mode);
}

void SourceWordRegistration::MarkMismatch(int w, std::string_view word, const LookupResult& hit,
                                          std::string_view span, std::size_t ownBytes) {
    const std::string subcats = surface_mismatch_flags(
        SurfaceWithDigits(word, hit.digitGroups) + std::string(span.substr(ownBytes)), span);
    if (!subcats.empty()) SetProperty(w, "subcats", subcats);
}

SourceWordRegistration::WordCodes SourceWordRegistration::CodesOf(std::string_view conjugation,
                                                                  std::string_view pos) {
    WordCodes codes;
    CopyShortText(codes.pos, pos);
    CopyShortText(codes.conj, conjugation.empty() ? "nil" : conjugation);
    return codes;
}

int SourceWordRegistration::swlist_add_hit(const LookupResult& hit, std::string_view conjugation,
                                           std::string_view pos, int start, int length) {
    std::size_t attributeLength = 0;
    const std::uint64_t key = FieldKey(hit.attribute, attributeLength);
    return AddHit(hit, hit.word, StoredField(key, attributeLength), CodesOf(conjugation, pos),
                  static_cast<std::int16_t>(hit.left), static_cast<std::int16_t>(hit.right), start,
                  length) < 0
               ? -1
               : 0;
}

int SourceWordRegistration::AddHit(const LookupResult& hit, std::string_view own,
                                   std::uint64_t category, const WordCodes& codes,
                                   std::int16_t left, std::int16_t right, int start, int length) {
    if (lattice_.Full()) {
        leftWords_.start = -1;  // compaction renumbers the words
        if (lattice_.swlist_compact() == 0) {
            if (verbose_) out_ << "***** swlist overflow\n";
            return -1;
        }
        if (index_.valid) RebuildIndex();
    }
    const int w =
        lattice_.Append(hit.merged, left, right, static_cast<std::uint8_t>(hit.connectionKind));
    SourceWord& word = lattice_[w];
    const auto isNumeral = [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); };
    if (length <= hit.length && own.size() < kSurfaceBytes) {
        CopyFieldStart(word.surface, hit.word, own.size());  // stored as it is
    } else {
        const std::string_view ending = length > hit.length
                                            ? SpanText(start + hit.length, length - hit.length)
                                            : std::string_view{};
        if (own.size() + ending.size() < kSurfaceBytes) {
            // Short enough to be stored as it is (the sentence end, a word
            // with its ending): joined in place, without a string.
            if (!own.empty()) std::memcpy(word.surface, own.data(), own.size());
            if (!ending.empty())
                std::memcpy(word.surface + own.size(), ending.data(), ending.size());
        } else {
            std::string surface(own);
            surface += ending;
            CopyText(word.surface, StoredSurface(surface, isNumeral));
        }
    }
    static_assert(sizeof word.category == sizeof hit.attribute);
    std::memcpy(word.category, &category, sizeof word.category);
    static_assert(sizeof word.pos == sizeof codes.pos && sizeof word.conj == sizeof codes.conj);
    std::memcpy(word.pos, codes.pos, sizeof word.pos);
    std::memcpy(word.conj, codes.conj, sizeof word.conj);
    word.entry_ref = static_cast<std::int32_t>(hit.address);
    word.start = static_cast<std::uint8_t>(start);
    word.length = static_cast<std::uint8_t>(length);
    word.word_flags = sentence_.Flags(start - 1);
    // Most hits have no digit groups: their text is not measured, and the
    // fresh record's index (none) stands.
    if (hit.digitGroups[0] != '\0')
        word.hit_index = static_cast<std::int16_t>(digitGroups_.Add(hit.digitGroups));
    // 助*: the pattern's one character and then anything.
    if (hit.attribute[0] == '\xBD' && hit.attribute[1] == '\xF5') SetProperty(w, "joshi", "y");
    if (FieldHolds(hit.properties, 'I')) SetProperty(w, "IDW", "y");
    if (index_.valid) IndexRecord(w, word.start, word.End());
    return w;
}

void SourceWordRegistration::CopyField(char (&out)[6], const char (&field)[6]) {
    std::size_t length = 0;
    const std::uint64_t key = FieldKey(field, length);  // sets length
    const std::uint64_t bytes = StoredField(key, length);
    std::memcpy(out, &bytes, sizeof out);
}

void SourceWordRegistration::IndexRecord(int word, int start, int end) {
    const Placed placed{lattice_.Serial(word), static_cast<std::uint8_t>(word)};
    index_.byStart[start].push_back(placed);
    index_.byEnd[end].push_back(placed);
    index_.highest = std::max(index_.highest, end);
}

void SourceWordRegistration::RebuildIndex() {
    for (int p = 0; p <= index_.highest; ++p) {
        index_.byStart[p].clear();
        index_.byEnd[p].clear();
    }
    index_.highest = -1;
    index_.valid = true;
    for (int w = 0; w < lattice_.count(); ++w) IndexRecord(w, lattice_[w].start, lattice_[w].End());
}

bool SourceWordRegistration::CodeOutOfRange(int rightOfLeft) const {
    if (verbose_)
        out_ << (rightOfLeft < 1 || rightOfLeft > 320 ? "*** rcode error\n" : "*** fcode error\n");
    return false;
}

int SourceWordRegistration::swlist_link_new(int word) {
    const LinkFacts facts = FactsOf(lattice_[word]);
    if (word == lattice_.end() && !leftWords_.open) return LinkSentenceEnd(word, facts);
    return LinkNew(word, lattice_.Connection(word).left, facts, false);
}

int SourceWordRegistration::LinkSentenceEnd(int word, const LinkFacts& facts) {
    // LinkNew for the sentence end, which takes every left word without a
    // check: their facts and rows are never read. Once a sentence, so its
    // code is never warm: kept small.
    if (keptFacts_) {
        facts_[word].serial = lattice_.Serial(word);
        facts_[word].facts = facts;
    }
    const int start = lattice_[word].start;
    bool linked = false;
    // False when the end's list is full: no left word after that is linked.
    const auto link = [&](int x) {
        if (lattice_[word].pred.Full()) {
            if (verbose_) out_ << "*** forward pointer overflow\n";
            return false;
        }
        if (lattice_[x].succ.Full()) {
            if (verbose_) out_ << "*** backward pointer overflow\n";
            return true;
        }
        linked = lattice_.swlist_link(x, word) == 1 || linked;
        return true;
    };
    // The left words in WordsEndingAt's order.
    if (index_.valid) {
        for (const Placed& placed : index_.byEnd[start]) {
            if (IsIndexed(placed, word) && lattice_[placed.word].Live() && !link(placed.word))
                break;
        }
    } else {
        for (int x = 0; x < word; ++x) {
            if (lattice_[x].Live() && lattice_[x].End() == start && !link(x)) break;
        }
    }
    return linked ? 1 : 0;
}

int SourceWordRegistration::LinkNew(int word, int leftCode, const LinkFacts& facts,
                                    bool listsExact) {
    SourceWord& w = lattice_[word];
    const bool isEnd = word == lattice_.end();
    if (keptFacts_) {
        // Field by field: a record built apart and copied whole is read back
        // in pieces that straddle its stores, which stalls the load.
        facts_[word].serial = lattice_.Serial(word);
        facts_[word].facts = facts;
    }
    bool linked = false;
    const LeftWords& lefts = WordsEndingAt(word);
    // The new word's left code is the same for every pair: checked once. Out
    // of range, every pair takes the full check and its message.
    const bool leftInRange = leftCode >= 1 && leftCode <= bunsetsu_format::kLeftCodes;
    for (int k = 0; k < lefts.count; ++k) {
        const int x = lefts.words[k];
        if (w.pred.Full()) {
            if (verbose_) out_ << "*** forward pointer overflow\n";
            break;
        }
        // The sentence start and end take any word.
        const bool edge = x == 0 || isEnd;
        if (!edge && !(lefts.markers[k] ? MarkerChainAllows(x, word, facts)
                       : leftInRange    ? LinkAllowedByRow(lefts.rows[k], leftCode, x, word,
                                                           lefts.facts[k], facts)
                                        : LinkAllowed(x, word, lefts.facts[k], facts)))
            continue;
        if (lattice_[x].succ.Full()) {
            if (verbose_) out_ << "*** backward pointer overflow\n";
            continue;
        }
        // The walk keeps every link in both lists, so that no list names a
        // record it took back or deleted: one just appended is named nowhere.
        if (listsExact) {
            // The word was just appended: its connection has no attribute
            // bits for the left word's list.
            lattice_[x].succ.append(static_cast<std::uint8_t>(word), 0);
            w.pred.append(static_cast<std::uint8_t>(x));
            linked = true;
        } else {
            linked = lattice_.swlist_link(x, word) == 1 || linked;
        }
    }
    return linked ? 1 : 0;
}

const SourceWordRegistration::LeftWords& SourceWordRegistration::WordsEndingAt(int word) {
    LeftWords& found = leftWords_.open ? leftWords_ : scratch_;
    const int start = lattice_[word].start;
    if (found.start != start || found.scanned > word) {
        found.start = start;
        found.scanned = 0;
        found.count = 0;
    }
    // The sentence end is no left word. It stays where it is while the
    // words of a position are registered, as no other word changes.
    const int end = lattice_.end();
    // Taken for every left word of a position: inline.
    const auto take = [&](int x) __attribute__((always_inline)) {
        if (x == end) return;
        const KeptFacts& kept = facts_[x];
        found.facts[found.count] =
            keptFacts_ && kept.serial == lattice_.Serial(x) ? kept.facts : FactsOf(lattice_[x]);
        found.markers[found.count] = IsMarkerWord(lattice_[x]);
        const int right = lattice_.Connection(x).right;
        found.rows[found.count] = right >= 1 && right <= bunsetsu_format::kRightCodes
                                      ? &tables_.ConnectionOf(right)
                                      : nullptr;
        found.words[found.count++] = static_cast<std::uint8_t>(x);
    };
    if (index_.valid) {
        // The words registered since the last scan start where this one does
        // (or before it, and then past it): none of them ends here, so that
        // only a fresh list is scanned.
        if (found.scanned == 0) {
            for (const Placed& placed : index_.byEnd[start]) {
                if (IsIndexed(placed, word) && lattice_[placed.word].Live()) take(placed.word);
            }
        }
    } else {
        for (int x = found.scanned; x < word; ++x) {
            const SourceWord& left = lattice_[x];
            if (left.Live() && left.End() == start) take(x);
        }
    }
    found.scanned = word;
    if (!leftWords_.open) found.start = -1;
    return found;
}

void SourceWordRegistration::SetProperty(int word, const char* name, const std::string& value) {
    if (!properties_) return;
    if (const int code =
            prop_update(*properties_, &lattice_[word].props, name, value.c_str(), kPropReplace);
        code != 0 && verbose_)
        out_ << "*** property update error " << code << " [(" << name << ' ' << value << ")]\n";
}

SourceWordRegistration::CategoryFacts SourceWordRegistration::FactsOfCategory(
    std::string_view category) const {
    CategoryFacts facts;
    facts.proper = category.ends_with("\xB8\xC7");  // *固
    facts.suffix = category.find("\xC8\xF8") != std::string_view::npos &&
                   WildcardMatches(category, "*\xC8\xF8*");  // *尾*
    facts.unknown = IsUnknownCategory(category);
    return facts;
}

SourceWordRegistration::LinkFacts SourceWordRegistration::FactsOf(const SourceWord& word) const {
    static_assert(sizeof word.category == 6);
    std::size_t length = 0;
    const std::uint64_t key = FieldKey(word.category, length);
    CategorySlot& slot = categorySlots_[SlotOf(categorySlots_, key)];
    if (slot.key == key) return FactsWith(slot.facts, word);
    const CategoryFacts kind = FactsOfCategory(std::string_view(word.category, length));
    // Half full at most, so that a search always meets a free slot.
    if (categoryCount_ < static_cast<int>(categorySlots_.size()) / 2) {
        slot = {key, kind};
        ++categoryCount_;
    }
    return FactsWith(kind, word);
}

SourceWordRegistration::LinkFacts SourceWordRegistration::FactsWith(const CategoryFacts& kind,
                                                                    const SourceWord& word) {
    LinkFacts facts;
    facts.proper = kind.proper;
    facts.suffix = kind.suffix;
    facts.unknown = kind.unknown;
    facts.mixed = (facts.suffix || facts.unknown) && MixedSurface(word.surface);
    return facts;
}

bool SourceWordRegistration::MarkerChainAllows(int x, int word, const LinkFacts& w) {
    int earliest = x;
    // Bounded: a chain is no longer than the table.
    for (int steps = 0; steps < kMaxSourceWords && lattice_[earliest].pred.size() > 0; ++steps) {
        const int before = lattice_[earliest].pred[0];
        if (before == 0 || !IsMarkerWord(lattice_[before])) break;
        earliest = before;
    }
    const LinkList& lefts = lattice_[earliest].pred;
    for (int k = 0; k < lefts.size(); ++k) {
        const int l = lefts[k];
        // The sentence start takes any word.
        if (l == 0 || LinkAllowed(l, word, FactsOf(lattice_[l]), w)) return true;
    }
    return false;
}

bool SourceWordRegistration::AllKatakana(const char* text) {
    if (text[0] == '\0') return false;
    for (; text[0] != '\0' && text[1] != '\0'; text += 2) {
        if (!IsKatakanaPair(text[0], text[1])) return false;
    }
    return true;
}

bool SourceWordRegistration::proper_pair_ok(int left, int right, const LinkFacts& lf,
                                            const LinkFacts& rf) const {
    const SourceWord& l = lattice_[left];
    const SourceWord& r = lattice_[right];
    const bool rProper = rf.proper;
    // The surfaces are read only here, where a proper noun meets another word.
    if (KatakanaPairMayMeet(l, r, lf, rf) && AllKatakana(l.surface) && AllKatakana(r.surface)) {
        const std::string_view lc = l.category;
        const std::string_view rc = r.category;
        const bool rUnknown = rf.unknown;
        const bool bothLong = l.length >= 3 && r.length >= 3;
        const auto is = [](std::string_view category, const char* name) {
            return category == name;
        };
        const bool allowed =
            (bothLong && is(lc, "\xC2\xBE\xB8\xC7") && !rUnknown) ||       // 他固
            (bothLong && is(lc, "\xB8\xC7\xB8\xC7") && !rUnknown) ||       // 固固
            (r.length >= 3 && is(lc, "\xCA\xCC\xC8\xF8") && rProper) ||    // 別尾
            (bothLong && is(lc, "\xC3\xCF\xB8\xC7") && !rUnknown) ||       // 地固
            (is(lc, "\xC0\xAB\xB8\xC7") && is(rc, "\xC0\xAB\xC8\xF8")) ||  // 姓固 姓尾
            (is(lc, "\xCC\xBE\xB8\xC7") && is(rc, "\xCC\xBE\xC8\xF8")) ||  // 名固 名尾
            (is(lc, "\xB8\xC7\xB8\xC7") && is(rc, "\xB8\xC7\xC8\xF8")) ||  // 固固 固尾
            (is(lc, "\xCE\xAC\xB8\xC7") && is(rc, "\xCE\xAC\xC8\xF8")) ||  // 略固 略尾
            (is(lc, "\xCD\xBD\xB8\xC7") && is(rc, "\xCD\xBD\xC8\xF8")) ||  // 予固 予尾
            (is(lc, "\xC6\xAC") &&
             (is(rc, "\xC0\xAB\xB8\xC7") || is(rc, "\xCC\xBE\xB8\xC7")));  // 頭
        if (!allowed) return false;
    }
    // 「本」 of 「日本」 takes no short proper noun after it.
    return !(HonBeforeShortProperNoun(l, r, rf) && r.start >= 3 &&
             sentence_.Char(r.start - 3) == 0xC6FC && sentence_.Char(r.start - 2) == 0xCBDC);
}

bool SourceWordRegistration::symbol_link_ok(int left, int right, const LinkFacts& lf,
                                            const LinkFacts& rf) const {
    // Only a suffix or an unknown word of mixed text on the left can refuse
    // the link (the facts mark only those as mixed).
    if (!lf.mixed) return true;
    const SourceWord& x = lattice_[left];
    const SourceWord& w = lattice_[right];
    const std::string_view xc = x.category;
    const bool suffix = lf.suffix;
    const bool unknown = lf.unknown;
    // Bits 28-29 mark a word of no translation-dictionary entry (a
    // co-occurrence word), whose label cannot be read.
    if (suffix && dictionaries_ && w.entry_ref != 0 && (w.entry_ref >> 28 & 3) == 0 &&
        LabelledZkk(static_cast<std::uint32_t>(w.entry_ref)) &&
        !(FieldIs(w.surface, "\xA1\xA6") && xc == "\xB8\xC7\xC8\xF8"))  // ・ 固尾
        return false;
    // A suffix is mixed exactly when its surface is.
    return !(unknown && w.length <= 3 && rf.suffix && rf.mixed);
}

bool SourceWordRegistration::LabelledZkk(std::uint32_t address) const {
    const std::uint64_t generation = dictionaries_->Generation();
    LabelSlot& slot = labelSlots_[(address * 0x9E3779B97F4A7C15ull) >> (64 - kLabelSlotBits)];
    if (slot.address != address || slot.generation != generation) {
        std::string label;
        slot = {generation, address,
                tdic_entry_label(*dictionaries_, address, label) && label == "ZKK"};
    }
    return slot.zkk;
}

SourceWordRegistration::ModifierList SourceWordRegistration::CompileModifiers(
    const std::vector<ConnectionModifier>& modifiers) {
    ModifierList compiled;
    for (const ConnectionModifier& modifier : modifiers) {
        compiled.expected[ModifierList::FlagOf(modifier.expected)] = true;
        CompiledModifier& out = compiled.modifiers.emplace_back();
        out.expected = modifier.expected;
        out.code = modifier.code;
        for (std::string_view condition = modifier.condition; !condition.empty();) {
            const std::size_t amp = condition.find('&');
            const std::string_view term = condition.substr(0, amp);
            if (term == "kata")
                out.terms.push_back({ModifierTerm::Kind::KatakanaStart, {}});
            else if (term.starts_with("DK="))
                out.terms.push_back({ModifierTerm::Kind::DocumentKind, term.substr(3)});
            else
                out.terms.push_back({ModifierTerm::Kind::Properties, term});
            if (amp == std::string_view::npos) break;
            condition.remove_prefix(amp + 1);
        }
        out.katakanaOnly =
            out.terms.size() == 1 && out.terms[0].kind == ModifierTerm::Kind::KatakanaStart;
    }
    return compiled;
}

bool SourceWordRegistration::ModifierHolds(const CompiledModifier& modifier, int word,
                                           const LookupResult& hit) const {
    for (const ModifierTerm& term : modifier.terms) {
        switch (term.kind) {
            case ModifierTerm::Kind::KatakanaStart:
                if (!StartsWithKatakana(lattice_[word].surface)) return false;
                break;
            case ModifierTerm::Kind::DocumentKind:
                if (term.text != documentKind_) return false;
                break;
            case ModifierTerm::Kind::Properties:
                if (!WildcardMatches(hit.properties, term.text)) return false;
                break;
        }
    }
    return true;
}

int SourceWordRegistration::FindUnknown(const LookupResult& result, int start) const {
    // The word registration would make has the attribute as stored.
    char category[sizeof result.attribute];
    CopyField(category, result.attribute);
    int found = -1;
    ForEachLiveStartingAt(start, [&](int w) {
        const SourceWord& word = lattice_[w];
        if (w > 0 && word.length == result.length &&
            std::strncmp(word.category, category, sizeof category) == 0 &&
            std::strcmp(word.surface, result.word) == 0)
            found = w;
        return found < 0;
    });
    return found;
}

int SourceWordRegistration::long_surface_put(std::string_view text) {
    if (longSurfaces_.size() + text.size() + 1 > 0x7FFF) {
        if (verbose_) out_ << "orgswbuf: Memory alloc error\n";
        return -1;
    }
    const int offset = static_cast<int>(longSurfaces_.size());
    longSurfaces_.append(text);
    longSurfaces_.push_back('\0');
    return offset;
}

std::string SourceWordRegistration::long_surface_get(int word) const {
    const SourceWord& w = lattice_[word];
    if (std::strlen(w.surface) > 36 && w.long_surface >= 0)
        return longSurfaces_.c_str() + w.long_surface;
    return w.surface;
}

}  // namespace je
