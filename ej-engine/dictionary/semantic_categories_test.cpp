/*
 * Pins the semantic tables and the text parsers that fill case slots. The first tests fix feature
 * codes, label names and the labels a code implies, and check that the single-label query agrees
 * with the full listing. The later ones parse label text and case frame text into slots and read
 * back codes, flags and strings. In the low three flag bits, 3 marks a noun slot, 4 an argument
 * slot and 0 an unset one.
 */
#include "ej-engine/dictionary/semantic_categories.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/codepage.h"

namespace ej {

namespace {

// Converts the labels to UTF-8 so that they compare with plain literals; the order stays that of
// SemanticCodesToLabels.
std::vector<std::string> Labels(std::vector<std::int16_t> codes) {
    std::vector<std::string> labels;
    for (const auto& label : SemanticCodesToLabels(codes)) labels.push_back(Utf16ToUtf8(label));
    return labels;
}
using Names = std::vector<std::string>;

TEST(SemanticFeatures, NamesAndCodes) {
    // 606 features plus the "<<BAD>>" entry at index 0. The list also ends in a null pointer, at
    // index 607.
    ASSERT_EQ(SemanticFeatureNameCount(), 607);
    EXPECT_STREQ(SemanticFeatureNameList()[0], "<<BAD>>");
    EXPECT_EQ(SemanticFeatureNameList()[607], nullptr);
    const std::pair<const char*, int> known[] = {
        {"0", 1},         {"all", 44},         {"airline", 42},    {"dospeak", 151},
        {"human", 198},   {"personname", 320}, {"product", 345},   {"townname", 425},
        {"vehicle", 436}, {"yearname", 458},   {"partitive", 459}, {"idiom_prison_fine", 606}};
    for (auto [name, code] : known) EXPECT_EQ(FindSemanticFeature(name), code) << name;
    // Names ascend strictly from code 1 to 458 but not beyond: "yearname" is 458 and "partitive"
    // 459. A binary search over the whole list would therefore miss names.
    for (int i = 2; i <= 458; ++i)
        EXPECT_LT(std::string(SemanticFeatureNameList()[i - 1]), SemanticFeatureNameList()[i]);
    EXPECT_EQ(FindSemanticFeature("Human"), 0);
}

TEST(SemanticLabels, TableAndImpliedLabels) {
    ASSERT_EQ(SemanticLabelCount(), 27);
    EXPECT_EQ(SemanticLabelName(0), u"abstract");
    EXPECT_EQ(SemanticLabelName(26), u"vehicle");
    EXPECT_EQ(LookupSemanticLabel("human"), (std::vector<std::int16_t>{198}));
    EXPECT_THROW(LookupSemanticLabel("Human"), UserSemantics::InvalidSemanticLabel);
    // Each label covers itself and the labels it implies.
    const std::pair<const char*, Names> implied[] = {
        {"vehicle", {"artifact", "entity", "inanimate", "vehicle"}},
        {"document",
         {"abstract", "artifact", "cognition", "document", "entity", "inanimate", "mental_object"}},
        {"business", {"animate", "business", "entity", "organization"}},
        {"entity", {"entity"}},
        {"nat_phenom", {"abstract", "action", "nat_phenom"}}};
    for (const auto& [label, labels] : implied)
        EXPECT_EQ(Labels(LookupSemanticLabel(label)), labels) << label;
    // Whatever else a label implies, its own name must come back from its code, or a slot would
    // not show the label it was given.
    for (int n = 0; n < 27; ++n) {
        const std::string name = Utf16ToUtf8(SemanticLabelName(n));
        const auto covered = Labels(LookupSemanticLabel(name));
        EXPECT_NE(std::find(covered.begin(), covered.end(), name), covered.end()) << name;
    }
}

TEST(SemanticLabels, CodesToLabels) {
    EXPECT_EQ(Labels({42}), (Names{"animate", "entity", "organization"}));
    EXPECT_EQ(Labels({44}), (Names{"abstract", "animate", "inanimate", "plant"}));
    EXPECT_EQ(Labels({static_cast<std::int16_t>(FindSemanticFeature("asf_color"))}), Names{});
    // A negated code, as "-human" produces in case frame text, has no labels.
    EXPECT_EQ(Labels({-198}), Names{});
    // 42 gives animate, entity and organization, 436 gives artifact, entity, inanimate and
    // vehicle; the shared entity appears once, leaving six.
    EXPECT_EQ(Labels({42, 436}),
              (Names{"animate", "artifact", "entity", "inanimate", "organization", "vehicle"}));
    EXPECT_EQ(Labels({static_cast<std::int16_t>(FindSemanticFeature("more"))}).size(), 13u);
}

// The one-label question answers as the list of all labels does, for every code and label.
TEST(SemanticLabels, OneLabelAgreesWithTheList) {
    // Starts at 0 so that the code for no feature is compared too; the range also takes in 44,
    // which both functions treat specially.
    for (int code = 0; code < SemanticFeatureNameCount(); ++code) {
        const auto labels = SemanticCodesToLabels({static_cast<std::int16_t>(code)});
        for (int n = 0; n < SemanticLabelCount(); ++n) {
            const std::u16string name = SemanticLabelName(n);
            const bool listed = std::find(labels.begin(), labels.end(), name) != labels.end();
            EXPECT_EQ(SemanticCodeHasLabel(static_cast<std::int16_t>(code), Utf16ToUtf8(name)),
                      listed)
                << code << " " << Utf16ToUtf8(name);
        }
    }
}

TEST(SemanticSlotText, ParsesLabelsAndAutomatic) {
    CaseSlot slot;
    ParseSemanticSlotText(slot, "vehicle  human", false, nullptr);
    // Codes come out in ascending order, not as typed: human is 198 and vehicle 436. The double
    // space between the words yields no empty token.
    EXPECT_EQ(slot.codes[0], 198);
    EXPECT_EQ(slot.codes[1], 436);
    EXPECT_EQ(slot.codes[2], 0);
    EXPECT_EQ(slot.flags & 7, 4);
    // A repeated label is stored once.
    ParseSemanticSlotText(slot, "human human", true, nullptr);
    EXPECT_EQ(slot.CodeCount(), 1);
    EXPECT_EQ(slot.flags & 7, 3);

    ParseSemanticSlotText(slot, "automatic", true, nullptr);
    EXPECT_EQ(slot.flags & 7, 0);
    EXPECT_EQ(slot.codes[0], 0);

    // A marker value, to show below that a refused text does not touch the slot.
    slot.codes[0] = 5;
    // Each text is paired with the token the exception must name. In "automatic human" that is the
    // word after "automatic", not "automatic" itself.
    const std::pair<const char*, const char*> refused[] = {
        {"human automatic", "automatic"}, {"automatic human", "human"}, {"Human", "Human"}};
    for (auto [text, token] : refused) {
        try {
            ParseSemanticSlotText(slot, text, true, nullptr);
            ADD_FAILURE() << text;
        } catch (const UserSemantics::InvalidSemanticLabel& e) {
            EXPECT_EQ(e.label(), token);
        }
        EXPECT_EQ(slot.codes[0], 5);  // left unchanged
    }

    bool truncated = false;
    // Nine labels for eight places: the codes are sorted first, so vehicle, typed first but
    // highest at 436, is dropped and 421 is the last one kept.
    ParseSemanticSlotText(slot, "vehicle time substance state quantity place plant food abstract",
                          false, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(slot.CodeCount(), 8);
    EXPECT_EQ(slot.codes[0], 33);
    EXPECT_EQ(slot.codes[7], 421);
    // Empty text resets the truncation flag and leaves a noun slot without codes, whereas
    // "automatic" clears the flags as well.
    ParseSemanticSlotText(slot, "", true, &truncated);
    EXPECT_FALSE(truncated);
    EXPECT_EQ(slot.CodeCount(), 0);
    EXPECT_EQ(slot.flags & 7, 3);
}

// ---------------------------------------------------------------------------

std::array<CaseSlot, 4> Parse(const char* text) {
    // SUBJ and N both fill slot 0, OBJ1 fills slot 1 and OBJ2 slot 2.
    std::array<CaseSlot, 4> slots;
    return ParseCaseSlots(slots, text);
}

TEST(CaseFrameText, SlotsCodesAndSpeaker) {
    auto slots = Parse("SUBJ human OBJ1 vehicle");
    EXPECT_EQ(slots[0].flags & 7, 4);
    // A human subject gains dospeak ahead of its own code; a human OBJ1, parsed next, does not.
    EXPECT_EQ(slots[0].codes[0], 151);  // dospeak
    EXPECT_EQ(slots[0].codes[1], 198);
    EXPECT_EQ(slots[0].codes[2], 0);
    EXPECT_EQ(slots[1].flags & 7, 4);
    EXPECT_EQ(slots[1].codes[0], 436);
    EXPECT_EQ(slots[2].flags & 7, 0);

    slots = Parse("OBJ1 human");
    EXPECT_EQ(slots[1].codes[0], 198);
    EXPECT_EQ(slots[1].codes[1], 0);

    // A minus sign stores the negated code, a plus sign the plain one, and an unknown name is
    // skipped without an error.
    slots = Parse("N -human +animate nosuchfeature");
    EXPECT_EQ(slots[0].flags & 7, 3);
    EXPECT_EQ(slots[0].codes[0], -198);
    EXPECT_EQ(slots[0].codes[1], 49);
    EXPECT_EQ(slots[0].codes[2], 0);

    slots = Parse("N a b c d e f g h i j k");
    EXPECT_EQ(slots[0].CodeCount(), 0);  // single letters are no features
    // Eleven features are given and ten kept, in the order written, so "book" is last and "cake"
    // is lost. ParseSemanticSlotText differs: it sorts and stops at eight.
    slots = Parse("N human animal plant food time place vehicle state act book cake");
    EXPECT_EQ(slots[0].CodeCount(), 10);
    EXPECT_EQ(slots[0].codes[9], FindSemanticFeature("book"));

    // Quoted text is cut to ten characters, and a leading exclamation mark does not count towards
    // them.
    slots = Parse("OBJ2 \"123456789012\" \"!12345678901\" \"third\"");
    EXPECT_EQ(slots[2].Text(0), "1234567890");
    EXPECT_EQ(slots[2].Text(1), "!1234567890");
    slots = Parse("OBJ1 \"\"");
    EXPECT_EQ(slots[1].Text(0), "");
    EXPECT_EQ(Parse(nullptr)[0].flags & 7, 0);
}

TEST(CaseFrameText, DefaultFramesCopyAndEmptiness) {
    const CaseFrame& noun = DefaultNounCaseFrame();
    EXPECT_EQ(noun.slots[0].flags & 7, 3);
    EXPECT_EQ(noun.slots[0].CodeCount(), 0);
    const CaseFrame& proper = DefaultProperNounCaseFrame();
    // The codes are townname, personname and product, in that order rather than ascending.
    EXPECT_EQ(proper.slots[0].codes[0], 425);
    EXPECT_EQ(proper.slots[0].codes[1], 320);
    EXPECT_EQ(proper.slots[0].codes[2], 345);

    CaseFrame frame;
    // Three slots are filled first so that anything CopyFrom failed to overwrite would show in
    // slot 1.
    auto parsed = Parse("SUBJ human OBJ1 vehicle OBJ2 food");
    for (int i = 0; i < 3; ++i) frame.slots[i] = parsed[i];
    frame.CopyFrom(proper);
    EXPECT_EQ(frame.slots[0].codes[0], 425);
    EXPECT_EQ(frame.slots[1].flags & 7, 0);
    EXPECT_EQ(frame.slots[1].codes[0], 0);

    CaseFrame empty;
    EXPECT_TRUE(empty.IsEmpty());
    // A slot with flags but no codes already makes the frame non-empty.
    empty.slots[2].flags = CaseSlot::kArgumentBit;
    EXPECT_FALSE(empty.IsEmpty());
}

}  // namespace

}  // namespace ej
