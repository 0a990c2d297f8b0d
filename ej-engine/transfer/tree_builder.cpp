/*
 * Turns the chosen parse of a sentence into a tree of Japanese nodes that later rules can rewrite.
 * BuildJapaneseTree picks a head, and MakeJapaneseNode recurses down one derivation per parse
 * node, filling leaves through MakeWord and folding some parents once their children are complete.
 * Word choice draws on the session's chart, lexical items and token records, and may update a
 * chart cell's preferred reading. Spans the user has set are only flagged during the recursion;
 * their text is replaced in a final walk over the whole tree. Text in braces is written out as it
 * stands, so many steps test for or add them.
 */
#include "ej-engine/transfer/tree_builder.h"

#include <algorithm>
#include <cctype>

#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/rewriting/case_hyphen_zxj.h"
#include "ej-engine/rewriting/source_morphology.h"
#include "ej-engine/transfer/text_patterns.h"

namespace ej {

namespace {

// Tree rules recognise a word spelled with a shortened run of letters by it.
constexpr std::string_view kLetterRunMarker = "@$@$";

// Source offsets are kept in 16 bits. One that does not fit below kNoOffset becomes kNoOffset, so
// it reads as unknown rather than wrapping round to a wrong position.
std::uint16_t ToOffset(std::uint32_t offset) {
    return offset < kNoOffset ? static_cast<std::uint16_t>(offset) : kNoOffset;
}

// The variants themselves are discarded; a single delivery to the receiver is enough to answer
// yes.
bool CanShortenLetterRuns(std::string_view words) {
    bool found = false;
    VariantReceiver receiver([&](std::string_view) { found = true; });
    LetterRunVariants(words, receiver);
    return found;
}

// The tense character of a verb's first attribute string: "2" for the past.
bool IsPastForm(const FinePOS_EX& reading) {
    // Index 1 is read, so a string of one character or none counts as not past.
    const std::string first = ReadingAttributeStrings(reading)[0];
    return first.size() > 1 && first[1] == '2';
}

// Digits and the marks a number is written with.
bool IsNumberText(std::string_view text) {
    // Characters are tested without regard to their order, so "1-5" and "1,000.5" both pass; empty
    // text does not.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',';
    });
}

// A number written with hyphens ("8859-9", "1-5") keeps them: the output
// reads a bare hyphen in a Japanese text as a stem mark and drops it.
bool IsHyphenatedNumber(std::string_view text) {
    return text.find('-') != std::string_view::npos && IsNumberText(text);
}

// A sign's placeholder ("{zxjMINUS}") writes nothing in the Japanese text, and
// a bare "-" there reads as a stem mark: "-1" came out as 1. The sign is
// written as it stands.
std::string WrittenSign(const std::string& text) {
    // The name between the braces is what gets mapped. If the mapping leaves it unchanged or
    // empty, the text is returned as it came, so an unknown placeholder is not lost.
    if (!text.starts_with("{zxj") || !text.ends_with('}')) return text;
    const std::string_view name = std::string_view(text).substr(1, text.size() - 2);
    const std::string sign = MapZxjPlaceholders(name);
    return sign != name && !sign.empty() ? "{" + sign + "}" : text;
}

// A sign and the number after it are written as one ("-1"): apart, the sign
// would stand between spaces.
void FoldSignIntoNumber(JapaneseTreeNode& parent) {
    // Applies only to a parent with exactly two children, a sign and a number, both with text. The
    // sign must already be in the braced form that WrittenSign produces, so "{-}" matches and a
    // bare "-" does not.
    JapaneseTreeNode* sign = parent.firstChild.get();
    JapaneseTreeNode* number = sign ? sign->next.get() : nullptr;
    if (!number || number->next || sign->category != RequiredCategory("MATHSYMBOL") ||
        number->category != RequiredCategory("DECINUM") || !sign->jtext || !number->jtext ||
        (*sign->jtext != "{-}" && *sign->jtext != "{+}"))
        return;
    std::string_view digits = *number->jtext;
    if (digits.starts_with('{') && digits.ends_with('}'))
        digits = digits.substr(1, digits.size() - 2);
    if (!IsNumberText(digits)) return;
    // Sign "{-}" and number "1" or "{1}" both give "{-1}". The new string is complete before it
    // replaces the one that digits points into.
    number->jtext = std::string("{") + (*sign->jtext)[1] + std::string(digits) + "}";
    // The sign node stays in the tree with empty text, so the parent keeps its two children.
    sign->jtext = "";
}

// A noun the grammar reads as a command's verb ("Clone the layer") becomes
// the verb's own word, a sahen verb, so that the verb rules conjugate it
// (クローンします, not a bare クローン).
void FoldNounIntoVerb(JapaneseTreeNode& verb) {
    // The noun must be the verb's only child, a childless dictionary word of Japanese class N.
    // Braced text is left alone because it is written as it stands.
    JapaneseTreeNode* noun = verb.firstChild.get();
    if (!IsVerbLike(verb) || !noun || noun->next || noun->firstChild ||
        !noun->HasFlag(node_flags::kWord) || !noun->jtext || noun->jtext->starts_with('{') ||
        noun->jcategory != RequiredJapaneseClass("N")) {
        return;
    }
    // Flags are merged, so the verb keeps its own and gains the noun's kWord. Its category, span
    // and case slots remain the verb's.
    verb.nodeFlags |= noun->nodeFlags;
    verb.parseNode = noun->parseNode;
    verb.rule = noun->rule;
    verb.sourceStart = noun->sourceStart;
    verb.sourceEnd = noun->sourceEnd;
    verb.jtext = *noun->jtext + "su";
    verb.jcategory = RequiredJapaneseClass("Vsu");
    verb.entryJcategory = noun->entryJcategory;
    verb.finePOS = noun->finePOS;
    verb.translation = noun->translation;
    // This frees the noun, so it has to follow the last read through the noun pointer.
    verb.firstChild.reset();
}

}  // namespace

// The cast matters where char is signed: a byte such as 0xE3 would otherwise be negative and never
// reach 0x80.
bool HasHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Puts the source token in braces and appends what follows the marker in the translation. An ASCII
// token gets a space inside the braces when something follows: "X" with rest "を" gives "{X }を",
// and with no rest "{X}".
std::string SurfaceFormText(std::string_view translation, std::string_view lastTokenText) {
    const std::string_view rest = translation.substr(
        translation.starts_with(kSurfaceFormMarker) ? kSurfaceFormMarker.size() : 0);
    std::string text = "{" + std::string(lastTokenText);
    if (!HasHighByte(lastTokenText) && !rest.empty()) text += ' ';
    return text + "}" + std::string(rest);
}

JapaneseNodePtr JapaneseTreeBuilder::BuildJapaneseTree(const ParseForest& forest,
                                                       const KBestTable* table) {
    // Derivation reads the table through this member during the recursion. Without a table, the
    // first head is taken with entry 0; without any head, the result is null.
    table_ = table;
    const ParseNode* head = nullptr;
    unsigned entry = 0;
    if (table_) {
        std::tie(head, entry) = table_->SentenceChoice(forest.heads, table_->chosen);
    } else if (!forest.heads.empty()) {
        head = forest.heads.front();
    }
    if (!head) return nullptr;
    JapaneseNodePtr root = MakeJapaneseNode(*head, entry, 0);
    table_ = nullptr;
    // Needs the finished tree, since it searches below a node for others of the same span and then
    // drops children.
    RewriteUserSetSpans(*root);
    return root;
}

KBestChoice JapaneseTreeBuilder::Derivation(const ParseNode& parseNode, unsigned entry) const {
    if (table_) return table_->Choice(parseNode, entry);
    return {parseNode.derivations, 0, 0};
}

// The order of steps matters: a word's text and case slots must be in place before the transitive
// twin is looked up, and children must be complete before the folds read them.
JapaneseNodePtr JapaneseTreeBuilder::MakeJapaneseNode(const ParseNode& parseNode, unsigned entry,
                                                      std::size_t depth) {
    auto node = std::make_unique<JapaneseTreeNode>();
    node->category = parseNode.category;
    if (parseNode.flags & kNodeKeyBit) node->nodeFlags |= node_flags::kParseFlag1;
    if (parseNode.flags & kNodeRestrictedCell) node->nodeFlags |= node_flags::kName;
    // The length counts the tokens before the last one, so a single token has length 0. With
    // spanEnd 4 and spanLength 2 the node covers tokens 2 to 4.
    node->spanLength = parseNode.spanLength;
    node->spanEnd = parseNode.spanEnd;
    node->parseNode = &parseNode;
    const LexicalChart& chart = session_.chart;
    if (parseNode.spanEnd < chart.TokenCount() && parseNode.spanLength <= parseNode.spanEnd) {
        const LexicalChartCell& cell = chart.Cell(parseNode.spanLength, parseNode.spanEnd);
        // A leaf in a binding cell is flagged whatever its category, while an inner node must also
        // fit the part of speech set for the cell. RewriteUserSetSpans acts on the flag later.
        if ((cell.flags & kCellBindsOutput) &&
            (parseNode.IsLeaf() || CategoryFitsPOSSetting(cell.setPOSCode, parseNode.category))) {
            node->nodeFlags |= node_flags::kUserSetSpan;
        }
    }
    if (parseNode.IsLeaf() && parseNode.HasTranslation()) {
        MakeWord(*node, parseNode);
    } else if (parseNode.flags & kNodeFragmentWithoutTree) {
        // A fragment with no tree beneath it carries its source words through as a noun.
        node->jtext = session_.SpanSourceText(node->spanEnd - node->spanLength, node->spanEnd);
        node->jcategory = RequiredJapaneseClass("N");
        std::tie(node->sourceStart, node->sourceEnd) = NodeSourceRange(*node);
    }
    node->features = parseNode.caseSlots;
    if (node->HasFlag(node_flags::kWord)) TakeObjectOfTransitiveTwin(*node);

    // At kMaxDepth the node is returned without children, which bounds the recursion.
    if (parseNode.IsLeaf() || depth >= kMaxDepth) return node;
    const KBestChoice choice = Derivation(parseNode, entry);
    const ParseDerivation* analysis = choice.analysis;
    if (!analysis) return node;
    node->rule = RuleStatistics(analysis->rule);
    if (analysis->left) {
        // The choice also says which entry of each child to follow, so the subtrees belong to the
        // same ranked analysis. A derivation with no right part gives an only child.
        SetFirstChild(*node, MakeJapaneseNode(*analysis->left, choice.left, depth + 1));
        if (analysis->right) {
            SetNextSibling(*node->firstChild,
                           MakeJapaneseNode(*analysis->right, choice.right, depth + 1));
        }
    }
    // The noun fold goes first; when it applies it removes the child, and the sign fold then finds
    // nothing to do.
    FoldNounIntoVerb(*node);
    FoldSignIntoNumber(*node);
    return node;
}

void JapaneseTreeBuilder::MakeWord(JapaneseTreeNode& node, const ParseNode& parseNode) {
    node.nodeFlags |= node_flags::kWord;
    const FinePOS_EX reading = parseNode.translation.GetFinePOS();
    node.finePOS = reading;
    node.translation = parseNode.translation;
    // Only the attribute strings come from the past form; the node's reading stays the one the
    // parse chose until ChooseTranslation decides.
    const FeatureStrings slots = ReadingAttributeStrings(PastFormReading(node, reading));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        node.slotText[i] = slots[i].substr(0, kSlotTextSize - 1);
    }
    ChooseTranslation(node, reading, parseNode.translation);
    // Runs after ChooseTranslation because it overrides that text, and before the marker test
    // because its braced result must not receive the marker.
    KeepLetterName(node);
    std::tie(node.sourceStart, node.sourceEnd) = NodeSourceRange(node);
    if (node.jtext && !node.jtext->starts_with('{') && CanShortenLetterRuns(SpanWords(node))) {
        node.jtext->insert(0, kLetterRunMarker);
    }
}

void JapaneseTreeBuilder::KeepLetterName(JapaneseTreeNode& node) const {
    // A single letter read as a noun names an option, a key or a variable ("option (a)", "Press
    // A"): the dictionary's nouns of the same spelling (一 for "a") are not what it says.
    static const auto noun = FindCategory("N");
    const WordLookupResults& records = session_.tokenRecords;
    if (!noun || node.category != *noun || node.spanLength != 0 || node.spanEnd >= records.size())
        return;
    const std::string& text = records[node.spanEnd].text;
    if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return;
    // "a" is more often an article the parse read as a noun: it is a letter when capital after
    // the first word, or alone in brackets.
    if (text == "a" || text == "A") {
        // In "Press A" the letter is at index 1 and is kept. An "A" that opens the sentence is
        // not, nor is a lone "a" unless its neighbours are "(" and ")", as in "(a)".
        const std::size_t at = node.spanEnd;
        const bool capitalInside = text == "A" && at > 0;
        const bool bracketed = at > 0 && at + 1 < records.size() && records[at - 1].text == "(" &&
                               records[at + 1].text == ")";
        if (!capitalInside && !bracketed) return;
    }
    // Only the text changes, to "{A}" for instance; the reading, translation and Japanese class
    // stay as chosen before.
    node.jtext = SurfaceFormText("", text);
}

// An intransitive verb with no object slot borrows one from a transitive reading of the same span,
// provided both translate to the same text. The first such translation with an object wins; if
// none is found, the slot is left as it was.
void JapaneseTreeBuilder::TakeObjectOfTransitiveTwin(JapaneseTreeNode& node) const {
    CaseSlot& object = node.features[1];
    if (!node.translation || !node.jtext || (object.flags & CaseSlot::kArgumentBit) ||
        !CategoryName(node.category).starts_with("VI")) {
        return;
    }
    const LexicalChart& chart = session_.chart;
    if (node.spanEnd >= chart.TokenCount() || node.spanLength > node.spanEnd) return;
    const std::string text = TranslationText(*node.translation);
    for (const ChartItem& item : chart.Cell(node.spanLength, node.spanEnd).items) {
        // For a lexical item, left is an index into the session's lexicalItems; for other splits
        // it must not be used as one.
        if (item.split != kLexicalSplit || item.left >= session_.lexicalItems.size()) continue;
        const FinePOS_EX& twin = session_.lexicalItems[item.left];
        if (!CategoryName(CategoryCode(twin)).starts_with("VT")) continue;
        for (auto p = twin.GetParaphrases(); !p.AtEnd(); p.Next()) {
            const Paraphrase_EX translation = p.Current();
            if (TranslationText(translation) != text) continue;
            CaseSlots slots{};
            translation.rep().GetCaseSlots(slots, translation.key());
            if (slots[1].flags & CaseSlot::kArgumentBit) {
                object.CopyFrom(slots[1]);
                return;
            }
        }
    }
}

// Looks in the span's cell for an inflected past form whose principal reading is the given one, as
// "went" would be for "go". Without one, the given reading is returned.
FinePOS_EX JapaneseTreeBuilder::PastFormReading(const JapaneseTreeNode& node,
                                                const FinePOS_EX& reading) const {
    const LexicalChart& chart = session_.chart;
    if (node.spanEnd >= chart.TokenCount() || node.spanLength > node.spanEnd) return reading;
    for (const ChartItem& item : chart.Cell(node.spanLength, node.spanEnd).items) {
        if (item.split != kLexicalSplit || item.left >= session_.lexicalItems.size()) continue;
        const FinePOS_EX& own = session_.lexicalItems[item.left];
        if (SameFinePOS(own, reading)) continue;
        const FinePOS_EX principal = own.rep().GetPrincipalFinePOS(own.key());
        // Keys are compared together with their dictionary. The spelling must differ too, so a
        // past form spelled like its principal does not replace the reading.
        if (principal.key() == reading.key() &&
            principal.GetEntry().GetDictionary() == reading.GetEntry().GetDictionary() &&
            principal.GetEntry().GetText() != own.GetEntry().GetText() &&
            own.rep().GetPOSCode(own.key()) == reading.rep().GetPOSCode(reading.key()) &&
            IsPastForm(own)) {
            return own;
        }
    }
    return reading;
}

// Maps a grammar rule number to the statistics number stored for it. Zero stays 0, and values from
// kNoRule up pass through capped at 0xFFFF, so the narrowing cannot wrap. Other numbers beyond the
// grammar's rules become kNoRule.
std::uint16_t JapaneseTreeBuilder::RuleStatistics(std::uint32_t rule) const {
    if (rule == 0 || rule >= kNoRule) return static_cast<std::uint16_t>(std::min(rule, 0xFFFFu));
    if (rule >= grammar_.RuleCount()) return kNoRule;
    return grammar_.Rule(static_cast<std::uint16_t>(rule)).statistics;
}

// Settles between the reading the parse chose and the one preferred in the chart cell. With no
// usable cell or no preference, the parse's choice stands.
void JapaneseTreeBuilder::ChooseTranslation(JapaneseTreeNode& node, const FinePOS_EX& reading,
                                            const Paraphrase_EX& translation) {
    LexicalChart& chart = session_.chart;
    if (node.spanEnd >= chart.TokenCount() || node.spanLength > node.spanEnd) {
        SetTranslation(node, reading, translation);
        return;
    }
    LexicalChartCell& cell = chart.Cell(node.spanLength, node.spanEnd);
    if (!cell.preferredItem) {
        SetTranslation(node, reading, translation);
        return;
    }
    const LexicalChartBuilder rules(session_);
    // When the two readings compare as equal, the parse's reading takes over as the preferred one.
    // This changes the shared chart cell, so later nodes over the same span see it as well.
    if (!SameFinePOS(*cell.preferredItem, reading) &&
        rules.CompareHeldReadings(cell.preferredItem.get(), &reading) == 0) {
        cell.preferredItem = HeldItem(&reading);
    }
    const FinePOS_EX preferred = *cell.preferredItem;
    // A preferred preposition brings its own translation; other words keep
    // the one the parse chose.
    Paraphrase_EX handle = translation;
    if (CategoryCode(preferred) == RequiredCategory("PREP")) {
        auto own = preferred.GetParaphrases();
        if (!own.AtEnd()) handle = own.Current();
    }
    // Class 5 wins even when the word classes differ, so it is tested first. Otherwise a preferred
    // reading of another word class is rejected, along with any preposition translation picked
    // above.
    if (rules.GatedClass(preferred) == 5) {
        SetTranslation(node, preferred, handle);
        node.nodeFlags |= node_flags::kPriorityMark5;
    } else if (WordClassMatches(reading, preferred)) {
        SetTranslation(node, preferred, handle);
        if (!SameFinePOS(preferred, reading)) node.nodeFlags |= node_flags::kPreferredReading;
    } else {
        SetTranslation(node, reading, translation);
    }
}

// Fills the node's reading, translation, class and text together. A null entry or empty text ends
// in SetUntranslatedText, so the node is not left without something to write.
void JapaneseTreeBuilder::SetTranslation(JapaneseTreeNode& node, const FinePOS_EX& reading,
                                         const Paraphrase_EX& translation) const {
    node.finePOS = reading;
    node.translation = translation;
    node.phrasePattern.reset();
    std::string text =
        translation.GetEntry().IsNull() ? std::string() : TranslationText(translation);
    if (text.starts_with(kSurfaceFormMarker)) {
        const WordLookupResults& records = session_.tokenRecords;
        text = SurfaceFormText(
            text, node.spanEnd < records.size() ? records[node.spanEnd].text : std::string());
    }
    if (!translation.GetEntry().IsNull()) {
        // Translations carry their class as an index into the Japanese class
        // names already (the dictionaries write it so).
        node.jcategory = node.entryJcategory = static_cast<std::uint32_t>(
            std::max(0, translation.rep().GetJapaneseConjugationClass(translation.key())));
        // The pattern was reset above, so an empty one leaves the node with none rather than one
        // from an earlier call.
        std::string pattern = translation.rep().GetParaphrasePhrasePattern(translation.key());
        if (!pattern.empty()) node.phrasePattern = std::move(pattern);
    }
    // Unbraced, a hyphen reads as a stem mark: 2024-05-17 came out as 20240517.
    if ((node.category == RequiredCategory("DECINUM") ||
         node.category == RequiredCategory("YEAR")) &&
        IsHyphenatedNumber(text)) {
        text = "{" + text + "}";
    }
    if (node.category == RequiredCategory("MATHSYMBOL")) text = WrittenSign(text);
    // A telephone number is written as the source wrote it: its blanks and hyphens are part of
    // it, where the output would read them as word breaks and stem marks.
    const WordLookupResults& records = session_.tokenRecords;
    // Only a single token is checked. The test for an opening brace keeps a number braced by the
    // step above from being wrapped twice.
    if (node.spanLength == 0 && node.spanEnd < records.size() &&
        records[node.spanEnd].Kind() == kPhoneNumberKind && !text.empty() &&
        !text.starts_with('{')) {
        text = "{" + text + "}";
    }
    node.jtext = text;
    // Has to come last, because it may replace the Japanese class taken from the entry;
    // entryJcategory still holds the entry's own.
    if (text.empty()) SetUntranslatedText(node);
}

// Writes the English headword in braces and adds an ending by category, so that it can take part
// in a Japanese sentence: a verb "clone" becomes "{ clone }su-" with class Vsu. Categories outside
// these branches get the braced word only and keep their class.
void JapaneseTreeBuilder::SetUntranslatedText(JapaneseTreeNode& node) const {
    const std::string_view name = CategoryName(node.category);
    const bool verb = name.starts_with('V');
    node.jtext = "{ " + (verb ? RelatedHeadword(node) : Headword(node)) + " }";
    if (node.category == RequiredCategory("N")) {
        node.jcategory = RequiredJapaneseClass("N");
    } else if (verb) {
        *node.jtext += "su-";
        node.jcategory = RequiredJapaneseClass("Vsu");
    } else if (name.starts_with("ADJ")) {
        node.jcategory = RequiredJapaneseClass("NAna");
    } else if (name.starts_with("ADV")) {
        *node.jtext += "-ni";
        node.jcategory = RequiredJapaneseClass("ADV");
    }
}

// Runs from the start of the span's first token to the end of its last. If either offset is
// unknown, both are returned as kNoOffset, so callers never get half a range.
std::pair<std::uint16_t, std::uint16_t> JapaneseTreeBuilder::NodeSourceRange(
    const JapaneseTreeNode& node) const {
    const WordLookupResults& records = session_.tokenRecords;
    if (node.spanEnd >= records.size() || node.spanLength > node.spanEnd) {
        return {kNoOffset, kNoOffset};
    }
    const std::uint16_t start = ToOffset(records[node.spanEnd - node.spanLength].start);
    const std::uint16_t end = ToOffset(records[node.spanEnd].end);
    if (start == kNoOffset || end == kNoOffset) return {kNoOffset, kNoOffset};
    return {start, end};
}

// Strips the outer character at each end, the braces around the source text. The span must lie
// within the tokens, as the subtraction is not checked here.
std::string JapaneseTreeBuilder::SpanWords(const JapaneseTreeNode& node) const {
    const std::string braced =
        session_.SpanSourceText(node.spanEnd - node.spanLength, node.spanEnd);
    return braced.size() >= 2 ? braced.substr(1, braced.size() - 2) : std::string();
}

// The next node is looked up after the rewrite, so the walk does not enter children that were just
// dropped. Nested flagged nodes of one span may rewrite the same inner node repeatedly, with the
// same result, since its text is assigned afresh each time.
void JapaneseTreeBuilder::RewriteUserSetSpans(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->HasFlag(node_flags::kUserSetSpan)) RewriteUserSetSpan(*node);
    }
}

void JapaneseTreeBuilder::RewriteUserSetSpan(JapaneseTreeNode& node) {
    JapaneseTreeNode* chosen = &node;
    if (!showArts_) {
        // The innermost node of the same span, down first children and the
        // sibling that has that span.
        for (JapaneseTreeNode* child = chosen->firstChild.get(); child;) {
            // A match moves down to its children; otherwise the search moves to the next sibling.
            // When the siblings run out, chosen is the deepest match, or the node itself if no
            // child has the same span.
            if (child->spanLength == node.spanLength && child->spanEnd == node.spanEnd) {
                chosen = child;
                child = child->firstChild.get();
            } else {
                child = child->next.get();
            }
        }
    }
    // Braced, so that generation writes the English words as they stand.
    chosen->jtext = session_.SpanSourceText(chosen->spanEnd - chosen->spanLength, chosen->spanEnd);
    // The node no longer stands for a grammar rule's result, so its rule number is cleared along
    // with its children.
    chosen->rule = kNoRule;
    const std::string_view name = CategoryName(chosen->category);
    if (IsVerbLike(*chosen)) {
        *chosen->jtext += "su-";
        chosen->jcategory = RequiredJapaneseClass("Vsu");
    } else if (name.starts_with("ADV")) {
        *chosen->jtext += "ni";
    }
    // Tested after the endings, so a category in class 12 ends up as N even if the verb branch has
    // just set Vsu.
    if (CategoryInClass(12, chosen->category)) chosen->jcategory = RequiredJapaneseClass("N");
    chosen->firstChild.reset();
}

}  // namespace ej
