/*
 * Turns the text preferences of a translation style into the numeric codes and booleans of the
 * settings record. Constant tables pair keywords with codes, and small readers look up one
 * preference and apply one rule to it. ParseTranslationOptions runs these readers over a record
 * supplied by the caller, so a keyword that is unset keeps the value already there, while a flag
 * is overwritten on every parse. Auxiliary verbs have their own path: a switch per verb decides
 * whether the stored words are looked at or the choice becomes 0.
 */
#include "engine-server/frame/translation_settings.h"

#include <array>
#include <span>
#include <string>

#include "Tarnic/Utils/ascii_case.h"
#include "platform/win32/paths.h"

namespace {

// A keyword as styles spell it, with the number stored for it. Code 0 is a regular choice in
// several tables, such as "Best" or "Da", so it cannot double as a sign for an unknown word.
struct KeywordCode {
    std::u16string_view keyword;
    int code;
};

struct KeywordOption {
    std::u16string_view name;
    std::span<const KeywordCode> codes;
    int EJTranslationOptions::*field;
};

// The scale runs toward speed: 100 is the fastest setting and 0 the best quality. The
// constructor's 50 corresponds to "Balanced".
constexpr KeywordCode kSpeeds[] = {
    {u"Fastest", 100}, {u"Faster", 75}, {u"Balanced", 50}, {u"Better", 25}, {u"Best", 0}};
constexpr KeywordCode kPoliteness[] = {{u"Da", 0}, {u"Desu", 1}, {u"Dearu", 2}};
constexpr KeywordCode kTextDomains[] = {{u"General", 0}, {u"Technical", 1}};
constexpr KeywordCode kTheyTranslations[] = {
    {u"Any", 0}, {u"Human", 1}, {u"NonHuman", 2}, {u"Combined", 3}};
constexpr KeywordCode kDigitTranslations[] = {{u"DBCS", 0}, {u"ASCII", 1}, {u"Unchanged", 2}};
constexpr KeywordCode kTranslationsOfYou[] = {{u"Include", 0}, {u"Remove", 1}};
constexpr KeywordCode kProperNouns[] = {{u"English", 0}, {u"Japanese", 1}, {u"JapEng", 2}};
constexpr KeywordCode kFuzzyStrengths[] = {
    {u"Loose", 50}, {u"Similar", 60}, {u"Close", 70}, {u"Closest", 85}};

struct AuxVerbRow {
    std::u16string_view name;
    // A keyword's position is its code, so inserting or reordering words changes the codes of
    // those after them. The same word can have different codes: "kamo" is 2 for "AuxVerbCan" and 3
    // for "AuxVerbCanbe". Rows with seven words, such as "AuxVerbCouldbe", fill the array and have
    // no empty end marker.
    std::array<std::u16string_view, 7> keywords;  // in code order from 1; empty ends the row
};

// The run of rows that one switch governs. "Might" starts at row 12 and has 4 rows, so its switch
// covers rows 12 to 15.
struct AuxVerbGroup {
    std::u16string_view verb;  // the switch is "AutoSelectAuxVerb" + verb
    std::size_t firstRow;
    std::size_t rowCount;
};

// The 28 rows in the order of the record's fields.
constexpr AuxVerbRow kAuxVerbRows[] = {
    {u"AuxVerbCan", {u"dekiru", u"kamo", u"kotoaru"}},
    {u"AuxVerbCanbe", {u"arieru", u"dekiru", u"kamo"}},
    {u"AuxVerbCannot", {u"dekinai", u"arienai"}},
    {u"AuxVerbCannotbe", {u"hazunai", u"dekinai", u"arienai"}},
    {u"AuxVerbCould", {u"dekita", u"takamo", u"kotoaQta", u"dekirudearou", u"kamo", u"arieru"}},
    {u"AuxVerbCouldbe",
     {u"arieta", u"dekita", u"takamo", u"arieru", u"dekiru", u"kamo", u"kotogaatta"}},
    {u"AuxVerbCouldnot", {u"dekinakaQta", u"arienakaQta", u"dekinai", u"arienai"}},
    {u"AuxVerbCouldnotbe",
     {u"hazunakaQta", u"dekinakaQta", u"arienakaQta", u"hazunai", u"dekinai", u"arienai"}},
    {u"AuxVerbMay", {u"dekiru", u"temoyoi", u"kamo", u"beki", u"baai", u"koto"}},
    {u"AuxVerbMaybe", {u"kamo", u"dekiru", u"temoyoi", u"baai", u"koto"}},
    {u"AuxVerbMaynot",
     {u"dekinai", u"kamo", u"temoyoi", u"naranai", u"ikenai", u"naibaai", u"naikoto"}},
    {u"AuxVerbMaynotbe",
     {u"kamo", u"dekinai", u"temoyoi", u"tehanaranai", u"tehaikenai", u"naibaai", u"naikoto"}},
    {u"AuxVerbMight", {u"kamo", u"temoyoi", u"kamo.ta", u"temoyokatta", u"baai", u"koto"}},
    {u"AuxVerbMightbe", {u"kamo", u"temoyoi", u"kamo.ta", u"temoyokatta", u"baai", u"koto"}},
    {u"AuxVerbMightnot",
     {u"naikamo", u"naidemoyoi", u"kamosirenakaQta", u"naidemoyokatta", u"naibaai", u"naikoto"}},
    {u"AuxVerbMightnotbe",
     {u"kamo", u"naidemoyoi", u"kamosirenakaQta", u"naidemoyokatta", u"naibaai", u"naikoto"}},
    {u"AuxVerbMust", {u"naranai", u"ikenai", u"tigai", u"hituyou"}},
    {u"AuxVerbMustbe", {u"tigai", u"naranai", u"ikenai", u"hituyou"}},
    {u"AuxVerbMustnot", {u"naranai", u"ikenai", u"naidekudasai"}},
    {u"AuxVerbMustnotbe", {u"naranai", u"ikenai", u"hazunai", u"naidekudasai"}},
    {u"AuxVerbWill", {u"dearou", u"darou", u"zero"}},
    {u"AuxVerbWould", {u"dearou", u"darou"}},
    {u"AuxVerbShall", {u"dearou", u"darou", u"beki"}},
    {u"AuxVerbShallnot", {u"dearou", u"darou", u"naranai", u"ikenai", u"beki"}},
    {u"AuxVerbShould", {u"beki", u"hazu", u"hituyou"}},
    {u"AuxVerbShouldbe", {u"beki", u"hazu", u"hituyou"}},
    // These two rows hold "nanarai", and styles store it so.
    {u"AuxVerbShouldnot", {u"nanarai", u"ikenai", u"hazunai", u"naidekudasai"}},
    {u"AuxVerbShouldnotbe", {u"nanarai", u"ikenai", u"hazunai", u"naidekudasai"}},
};
// A row's index is also its index in auxVerbChoices, so both must have the same length. The check
// covers the count alone; keeping the order right is up to whoever edits the table.
static_assert(std::size(kAuxVerbRows) ==
              std::tuple_size_v<decltype(EJTranslationOptions::auxVerbChoices)>);

// The ranges follow one another without a gap: 0 to 3, 4 to 7, and on to 24 to 27, which together
// cover the 28 rows. A row added in the middle shifts the start of each later group. The group's
// index is also its index in autoSelectAuxVerb.
constexpr AuxVerbGroup kAuxVerbGroups[] = {
    {u"Can", 0, 4},   {u"Could", 4, 4},  {u"May", 8, 4},    {u"Might", 12, 4},  {u"Must", 16, 4},
    {u"Will", 20, 1}, {u"Would", 21, 1}, {u"Shall", 22, 2}, {u"Should", 24, 4},
};
static_assert(std::size(kAuxVerbGroups) ==
              std::tuple_size_v<decltype(EJTranslationOptions::autoSelectAuxVerb)>);

// An unknown word falls through the loop without a match, so the field keeps its earlier value.
// The keywords within each table are distinct even without regard to case, so at most one entry
// can match.
void ReadKeyword(const PreferenceMap& preferences, std::u16string_view name,
                 std::span<const KeywordCode> codes, int& field) {
    const std::u16string value = PreferenceText(preferences, name);
    if (value.empty()) return;
    for (const KeywordCode& code : codes)
        if (EqualIgnoringAsciiCase(value, code.keyword)) field = code.code;
}

// An unset preference reads as empty text and therefore gives false, whatever the field held
// before.
bool ReadFlag(const PreferenceMap& preferences, std::u16string_view name) {
    return PreferenceFlag(PreferenceText(preferences, name));
}

// The keyword's position counting from 1, or 0 for a word not in the row.
int AuxVerbCode(const AuxVerbRow& row, std::u16string_view value) {
    // The size test comes first because a full row of seven has no empty entry to stop at. For
    // "AuxVerbCan" the search ends at the fourth entry, which is empty.
    for (std::size_t i = 0; i < row.keywords.size() && !row.keywords[i].empty(); ++i)
        if (EqualIgnoringAsciiCase(value, row.keywords[i])) return static_cast<int>(i + 1);
    return 0;
}

// With the switch on, the rows of the group are set to 0 and their stored words are ignored. With
// it off, a missing word leaves the earlier choice, a known word gives its position and an unknown
// one gives 0. With "AutoSelectAuxVerbCan" set to "1", for example, choices 0 to 3 become 0 even
// if "AuxVerbCan" holds "kotoaru".
void ReadAuxVerbGroups(const PreferenceMap& preferences, TranslationSettings& settings) {
    for (std::size_t group = 0; group < std::size(kAuxVerbGroups); ++group) {
        const AuxVerbGroup& verbs = kAuxVerbGroups[group];
        const bool automatic = ReadFlag(
            preferences, std::u16string(u"AutoSelectAuxVerb") + std::u16string(verbs.verb));
        settings.autoSelectAuxVerb[group] = automatic;
        for (std::size_t row = verbs.firstRow; row < verbs.firstRow + verbs.rowCount; ++row) {
            if (automatic) {
                settings.auxVerbChoices[row] = 0;
                continue;
            }
            const std::u16string value = PreferenceText(preferences, kAuxVerbRows[row].name);
            if (!value.empty())
                settings.auxVerbChoices[row] = AuxVerbCode(kAuxVerbRows[row], value);
        }
    }
}

std::u16string NumberedName(std::u16string_view prefix, std::size_t number) {
    const std::string digits = std::to_string(number);
    std::u16string name(prefix);
    // The digits are ASCII, so widening them one by one gives the right UTF-16 text. There is no
    // zero padding: "tech" and 5 give "tech5".
    name.append(digits.begin(), digits.end());
    return name;
}

// Nothing is resolved unless the switch "UseUserSEF" is on, so a file name left in the style has
// no effect by itself. An empty result stands for no user file, whether it is switched off or
// cannot be resolved.
std::string UserSentenceEndFile(const PreferenceMap& preferences,
                                const DictionaryFolders& folders) {
    if (!ReadFlag(preferences, u"UseUserSEF")) return {};
    const std::u16string path =
        ResolveDictionaryPath(PreferenceText(preferences, u"UserSEFFile_0"), folders);
    return path.empty() ? std::string() : win32::SystemPath(path);
}

}  // namespace

// The codes match the keyword tables, for example 1 for "Desu", 2 for "Unchanged" and 85 for
// "Closest". The two flags set to true here hold only until a style is parsed, because an unset
// flag then reads as false.
TranslationSettings::TranslationSettings() {
    speed = 50;
    politeness = 1;
    textDomain = 1;
    properNouns = 1;
    breadth = 1;
    theyTranslation = 0;
    digitTranslation = 2;
    translationOfYou = 0;
    showGlosses = true;
    useFuzzy = true;
    anyFormality = false;
    fuzzyStrength = 85;
}

// Unset and set to empty text look the same to the caller. The name has to match the map's key in
// full.
std::u16string PreferenceText(const PreferenceMap& preferences, std::u16string_view name) {
    auto found = preferences.find(std::u16string(name));
    return found == preferences.end() ? std::u16string() : found->second;
}

// Skips blanks, accepts one sign and then scans digits until one is not zero. No number is built,
// so a long run of digits cannot overflow. " 3x" and "-2" are true; "+0" and "00" are false, and
// so is "0x1", where the scan stops at the "x".
bool PreferenceFlag(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (text[i] != u'0') return true;
    return false;
}

// Keywords that are unset or unknown leave their fields alone, so a record used for a second style
// would carry over codes from the first. Pass a newly constructed record to get the defaults.
void ParseTranslationOptions(const PreferenceMap& preferences, const DictionaryFolders& folders,
                             TranslationSettings& settings) {
    ReadKeyword(preferences, u"TranslationSpeed", kSpeeds, settings.speed);
    settings.showArticles = ReadFlag(preferences, u"ShowArts");
    settings.dialogue = ReadFlag(preferences, u"TransDialog");
    settings.parenthesisAtEnd = ReadFlag(preferences, u"TransParenAtEnd");
    settings.shortenRepeatedLetters = ReadFlag(preferences, u"ShortenRepeatedLetters");
    ReadKeyword(preferences, u"Politeness", kPoliteness, settings.politeness);
    ReadAuxVerbGroups(preferences, settings);
    for (std::size_t field = 0; field < settings.technicalFields.size(); ++field)
        settings.technicalFields[field] = ReadFlag(preferences, NumberedName(u"tech", field));
    ReadKeyword(preferences, u"InputTextDomainType", kTextDomains, settings.textDomain);
    // Set to a constant without reading any preference, so an earlier value in the record does not
    // survive.
    settings.breadth = 1;
    ReadKeyword(preferences, u"TheyTransType", kTheyTranslations, settings.theyTranslation);
    ReadKeyword(preferences, u"DigitTranslation", kDigitTranslations, settings.digitTranslation);
    ReadKeyword(preferences, u"TranslationOfYou", kTranslationsOfYou, settings.translationOfYou);
    settings.showGlosses = ReadFlag(preferences, u"ShowGLOMs");
    ReadKeyword(preferences, u"ProperNouns", kProperNouns, settings.properNouns);
    settings.honorPriority1 = settings.honorPriority2 = ReadFlag(preferences, u"HonorPriority");
    settings.useFuzzy = ReadFlag(preferences, u"UseFuzzy");
    settings.anyFormality = ReadFlag(preferences, u"AllowFuzzyMatchOfAnyFormality");
    ReadKeyword(preferences, u"FuzzyStrength", kFuzzyStrengths, settings.fuzzyStrength);
    // Assigned on every parse, even when empty, so a reused record does not keep the file of an
    // earlier style.
    settings.userSentenceEndFile = UserSentenceEndFile(preferences, folders);
}
