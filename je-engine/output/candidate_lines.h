// The candidate text of a translated sentence: one source line per source
// word and one target line per target word group, each target line with the
// other target words the word could have been, gathered from the node's
// record, the template dictionaries and (for other candidates) the
// translation dictionaries, scored by their source marks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/output/target_nodes.h"

namespace je {

// A source-word record of the analysis as the lines read it.
struct LineSourceRecord {
    bool hasEntry = false;
    bool hasKey = false;
    std::uint32_t entryNumber = 0;  // 27 bits
    std::uint8_t dictionary = 0;
    std::string displayText;  // the headword's display text
    std::string storedKey;    // the key as stored
    std::string posCode;      // Japanese-to-English part-of-speech code
    // Word-by-word translation: the reading, when one can be made.
    std::optional<std::string> reading;
    // Other-candidates mode: the translation dictionaries' target texts of
    // the record, as the usage filter collected them.
    std::vector<std::string> dictionaryTexts;
};

struct CandidateSentence {
    std::vector<TargetNode> nodes;
    std::vector<int> nodeOrder;             // the node order table: node indexes
    std::vector<LineSourceRecord> records;  // record 0 is never matched
};

// Technical fields of the settings and their table.
struct TechnicalFields {
    bool on = false;         // "TECH_FIELD" registered and not "Unknown"
    bool fieldOnly = false;  // "TECH_FIELD_PRIORITY" is "Only"
    // The field code of a name, -1 for a name the table does not know.
    std::function<int(std::string_view name)> code;
    std::function<std::string(int code)> name;
    // The priority of a word with these fields under the selected ones.
    std::function<int(const std::vector<int>& codes)> priority;
};

struct CandidateSources {
    // The template dictionary's current word of a key: 1 found (text
    // filled), otherwise not found.
    std::function<int(const std::string& key, const std::string& pos, const std::string& a0,
                      const std::string& b0, std::string& text)>
        templateCurrent;
    // Template texts of the first ('g') and second ('y') kind for the node.
    std::function<std::vector<std::string>(const TargetNode& node, const std::string& pos,
                                           char kind)>
        templateTexts;
    TechnicalFields fields;
};

inline constexpr std::size_t kCandidateRows = 39;
inline constexpr std::size_t kRowTextBytes = 600;
inline constexpr std::size_t kRowMarksBytes = 100;

struct CandidateRow {
    std::string display;
    std::string record;
    std::string marks;  // extra marks; after scoring the full marks
    std::vector<int> fieldCodes;
    int priority = 0;
    int index = 0;
};

// Whether the English part of speech suits the Japanese one.
bool pos_pair_fits(std::string_view japanese, std::string_view english);
// The technical-field codes behind a record text's "#tfld=" key (at most
// five known ones); exclusive when the first name taken begins with "X".
std::vector<int> tw_field_codes(std::string_view text, const TechnicalFields& fields,
                                bool* exclusive = nullptr);
// number 0x11 word 0x11 headword 0x11 code 0x11 reading 0x12.
void candidate_line_fields(int number, std::string& out, std::string_view word,
                           std::string_view headword, std::string_view code,
                           std::string_view reading);
void wbw_target_line(std::string& out, int number, std::string_view text1, std::string_view text2);
void wbw_candidate_group(std::string& out, std::string_view text1, std::string_view text2,
                         std::string_view text3, std::string_view text4);
// 1 when a row was added; 0 when a row has the display text (its extra marks
// then take the record's marks where they fit) or the rows are full.
int candidate_row_add(std::vector<CandidateRow>& rows, std::string_view display,
                      std::string_view record);
std::string marks_merge(bool otherCandidates, std::string_view extra, std::string_view record,
                        std::size_t limit = kRowMarksBytes);

class CandidateLines {
  public:
    CandidateLines(const CandidateSentence& sentence, const CandidateSources& sources)
        : sentence_(sentence), sources_(sources) {}

    // Other-candidates mode: the dictionaries' target words become the rows.
    void SetOtherCandidates(bool on) { otherCandidates_ = on; }

    int source_word_line(std::int16_t wordNumber, std::string_view word, std::string& out) const;
    int source_word_line_wbw(std::int16_t wordNumber, std::string_view word, std::string& out,
                             int nodePosition) const;
    // 0, or -1 when the node position is past the node order table.
    int tw_select(std::int16_t wordNumber, std::int16_t nodePosition, std::string_view word,
                  std::string& out) const;

  private:
    // The node's source-word record: by "swlidx" when asked and present,
    // else the first record with the node's entry (and dictionary).
    const LineSourceRecord* RecordOfNode(const TargetNode& node, bool byIndex,
                                         bool sameDictionary) const;
    const TargetNode* NodeOfSourceWord(int number) const;
    void GatherRows(const TargetNode& node, const LineSourceRecord* record, const std::string& pos,
                    const std::string& a0, const std::string& b0,
                    std::vector<CandidateRow>& rows) const;
    void ScoreRows(std::vector<CandidateRow>& rows) const;
    void WriteCandidate(std::string& out, const CandidateRow& row, std::string_view word) const;

    const CandidateSentence& sentence_;
    const CandidateSources& sources_;
    bool otherCandidates_ = false;
};

// The walks over the sentence buffers as the candidate text takes them: a
// source word with its word number, and a target word group with its word
// number, its node position (-1 none) and its text as translated.
struct SourceWordItem {
    std::int16_t number = 0;
    std::string text;
    int nodePosition = -1;  // word by word: the node of the word (-1 none)
};
struct TargetGroupItem {
    std::int16_t number = 0;
    std::int16_t nodePosition = -1;
    std::string text;
};

// The candidate text of a translated sentence, as the result slots read it:
// its source lines, then its target lines (the line of -1 when the target
// walk found no word). Word by word, the source lines carry the stored keys
// and readings of the words' records.
std::string candidate_text_assemble(const CandidateLines& lines,
                                    std::span<const SourceWordItem> sources,
                                    std::span<const TargetGroupItem> targets,
                                    bool wordByWord = false);

}  // namespace je
