// The vocabularies of flat entries and of the stored dictionary, and the
// conversions between them: attributes (Japanese name and value ↔ internal
// name and value), the Japanese part of speech (↔ stored source part of
// speech and target code), the English part of speech (↔ engine code), the
// part-of-speech classes, and the inflection codes of a translation. The
// registration converts one way, the lister the other, over the same rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je::flat {

// The attributes of a headword or of one translation, as written.
struct AttributeItem {
    std::string name;
    std::string value;
    bool used = false;
};
using AttributeList = std::vector<AttributeItem>;
constexpr std::size_t kMaxAttributes = 40;

// "(name value)", an attribute as flat entry text writes it.
std::string attribute_pair(std::string_view name, std::string_view value);
// The value of `name` (marked used), or null.
const std::string* attr_list_find(AttributeList& list, std::string_view name);
// Replaces the value of `name` or appends it.
void attr_list_put(AttributeList& list, std::string_view name, std::string_view value);

// Whether the pair is a valid attribute: a row of the attribute table (its
// part-of-speech pattern matching `englishPos` when one is given), a pair of
// the part-of-speech table, or a conjugation class of "日活用".
bool attr_check(std::string_view name, std::string_view value, std::string_view englishPos = {});

// Japanese name and value to the internal ones; false when no row fits.
bool attr_to_internal(std::string_view name, std::string_view value, std::string& internalName,
                      std::string& internalValue);
// The reverse: the first row whose internal side fits.
bool attr_to_japanese(std::string_view internalName, std::string_view internalValue,
                      std::string& name, std::string& value);

// The Japanese part of speech and its attributes ("種類", "活用形", "修飾型",
// "型") to the stored source part of speech (a pattern such as "五*" for
// verbs, whose conjugation fills it in) and the target code. 0, or the
// message number (2011 a pair that contradicts the part of speech, 2012 a
// pair it needs, 21 an unknown part of speech) with its argument text.
int pos_to_codes(std::string_view pos, AttributeList& attrs, std::string& morphPos,
                 std::string& code, std::string& argument);
// A stored source part of speech and code back to the Japanese part of
// speech and the pair that names its kind (empty when none).
bool pos_from_codes(std::string_view morphPos, std::string_view code, std::string& pos,
                    std::string& kindName, std::string& kindValue);

// The class of a headword's part of speech by its name and code (0 unknown).
std::uint16_t pos_class_of(std::string_view posName, std::string_view code);
// The class of a stored source part of speech (2 when no rule fits).
std::uint16_t class_of_stored_pos(std::string_view morphPos);

// The English part of speech ("noun", ...) with the translation's attributes
// to the engine's target part of speech. 0, 2007 no row, 2008 a refused
// combination.
int english_pos_to_code(std::string_view englishPos, AttributeList& attrs, std::string& code);

// The inflection codes of one translation: an optional digit (活用語), one
// code letter per inflection property, then for each written-out form the
// byte 0x01, the internal name, "=" and the form. 0, or 2004 with the
// argument of the refused attribute.
int translation_codes(std::string_view code, AttributeList& attrs, int wordCount,
                      std::string& codes, std::string& argument);

// One inflection item read back from codes: the Japanese name and value
// (a written-out form keeps its leading "/").
struct InflectionItem {
    std::string name;
    std::string value;
};
// The items of `codes` for a translation of engine part of speech `code`.
std::vector<InflectionItem> translation_items(std::string_view codes, std::string_view code);

// The conjugation classes "日活用" accepts.
bool is_conjugation_class(std::string_view value);

}  // namespace je::flat
