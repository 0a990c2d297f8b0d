// The word data the dependency analysis reads from a word's entry: the case
// pattern of a predicate ("cp", flat form such as "[が]/[を]" or
// "[に]=on") and the semantic atoms of a noun ("sem", such as "oh" for
// persons or "tt" for times). Derived from EDICT's transitivity tags and
// glosses, the co-occurrence rules' case partners and JUMAN's noun
// categories and transitivity marks; an authored table overrides them all.
// Texts are read in UTF-8 and kept in EUC-JP, keyed by dictionary form.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct EdictWord;

// The flat case pattern an EDICT verb's tags and glosses give: が alone for
// an intransitive verb, が and を for a transitive one, and a slot for the
// preposition a gloss ends in ("to depend on" gives [に]=on); empty when
// the entry says neither.
std::string GlossCasePattern(bool transitive, bool intransitive,
                             const std::vector<std::string>& glosses);

class CaseFrameData {
  public:
    // FRAMES/semantic-categories.txt, then every JUMAN/*.csv, every
    // KYOKI/*.kyoki and last FRAMES/word-frames.txt; a folder not given adds
    // nothing. Throws DictionaryBuildError for a file it cannot read or a
    // bad row.
    static CaseFrameData Load(const std::optional<std::filesystem::path>& frames,
                              const std::optional<std::filesystem::path>& juman,
                              const std::optional<std::filesystem::path>& kyoki,
                              const std::optional<std::filesystem::path>& wordnet = {});
    // "CATEGORY<TAB>ATOMS" rows mapping JUMAN's categories to atoms; '#'
    // starts a comment. Throws DictionaryBuildError naming a bad row.
    void ReadCategoryTable(std::string_view text, std::string_view source);
    // One line of a JUMAN dictionary source (CSV): a noun's categories as
    // its atoms, a verb's transitivity mark as its pattern.
    void AddJumanLine(std::string_view line);
    // One synset line of WordNet's data.verb: its verb frames say whether
    // its words take an object.
    void AddWordNetVerbLine(std::string_view line);
    // One synset line of data.noun (after every verb line): a noun takes
    // the transitivity of the verbs it is derived from ("deletion": delete).
    void AddWordNetNounLine(std::string_view line);
    // One co-occurrence rule of class "verb": its partners' particles add
    // slots to the verb's pattern.
    void AddCooccurrenceLine(std::string_view line);
    // "HEADWORD<TAB>cp<TAB>PATTERN" and "HEADWORD<TAB>sem<TAB>ATOMS" rows,
    // which win over everything derived. Throws DictionaryBuildError naming
    // a bad row (an unknown field, a malformed pattern).
    void ReadOverrides(std::string_view text, std::string_view source);

    // Sets the converted word's "cp" (verbs and verbal nouns) and "sem"
    // (nouns) properties from what the data says of its headword.
    void Apply(EdictWord& word) const;

    // `gloss` is the word's first English translation, which WordNet is
    // asked when nothing Japanese says whether the word takes an object.
    std::optional<std::string> CasePattern(std::string_view headword, std::string_view edictPattern,
                                           std::string_view gloss = {}) const;
    std::optional<std::string> Semantics(std::string_view headword) const;

  private:
    std::map<std::string, std::string, std::less<>> categories_;  // category -> atoms
    std::map<std::string, std::vector<std::string>, std::less<>> atoms_;
    std::map<std::string, int, std::less<>> jumanVoices_;    // transitivity bits
    std::map<std::string, int, std::less<>> synsetVoices_;   // verb synset offset -> bits
    std::map<std::string, int, std::less<>> englishVoices_;  // English verb or noun -> bits
    std::map<std::string, std::vector<std::string>, std::less<>> partners_;  // extra slots
    std::map<std::string, std::string, std::less<>> authoredPatterns_;
    std::map<std::string, std::string, std::less<>> authoredAtoms_;
};

}  // namespace je
