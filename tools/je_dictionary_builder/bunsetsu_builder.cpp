/*
 * Builds the bunsetsu.dic image in memory from text rule files and mecab-ipadic's connection
 * costs. The costs are first clustered into a limited number of left and right codes, and the
 * class names of connection-classes.txt are resolved to such codes, because later rule lines refer
 * to connections by class name. Separate steps then fill their own sections of one zeroed image:
 * fixed-size records go into a table section, and the texts they point to are appended to a text
 * section. The finished bytes are moved out at the end, so nothing is written to disk here.
 */
#include "tools/je_dictionary_builder/bunsetsu_builder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/morphology/bunsetsu_format.h"
#include "platform/win32/byte_order.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

using namespace bunsetsu_format;
using byte_order::StoreLittle16;
using byte_order::StoreLittle32;

// NUL-terminated texts appended to one text section.
class TextArea {
  public:
    TextArea(std::span<std::uint8_t> bytes, std::string_view name) : bytes_(bytes), name_(name) {}
    // Returns the offset of the text within its section, which is what the records store. The
    // extra byte is the terminator; it is counted but not written, because the image starts
    // zeroed. In an empty area "ab" gets offset 0 and the next text offset 3. Equal texts are
    // stored again each time.
    std::size_t Add(const std::string& text) {
        if (used_ + text.size() + 1 > bytes_.size()) {
            throw DictionaryBuildError("bunsetsu.dic: section " + std::string(name_) +
                                       " overflows");
        }
        const std::size_t at = used_;
        std::copy(text.begin(), text.end(), bytes_.begin() + used_);
        used_ += text.size() + 1;
        return at;
    }
    std::size_t Used() const { return used_; }

  private:
    std::span<std::uint8_t> bytes_;
    // Only a view, so the name must outlive the area; it serves the overflow message alone.
    std::string_view name_;
    std::size_t used_ = 0;
};

// The whole file as one zeroed block. Builders rely on the zeros for terminators, counters they
// increment and fields they leave out. Sections are views into the block, which stays valid for
// them because the vector is never resized.
class Image {
  public:
    Image() : bytes_(kFileSize, 0) {}
    std::span<std::uint8_t> Section(int id) {
        return {bytes_.data() + SectionOffset(id), kSections[id].size};
    }
    // Empties the image, so sections must not be requested or written after this.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

using Bits = std::vector<std::uint64_t>;

// The number of bits in which two sets differ; both must have the same number of words. 1100 and
// 1010 differ in 2 bits.
int Distance(const Bits& a, const Bits& b) {
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += std::popcount(a[i] ^ b[i]);
    return d;
}

// Farthest-first centres, then each vector to its nearest centre: cluster
// numbers 0..k-1, deterministic.
std::vector<int> Cluster(const std::vector<Bits>& vectors, int k) {
    // Vector 0 is the first centre, so there must be at least one vector. nearest[i] holds the
    // distance from vector i to the closest centre chosen so far.
    std::vector<int> centres{0};
    std::vector<int> nearest(vectors.size());
    for (std::size_t i = 0; i < vectors.size(); ++i) nearest[i] = Distance(vectors[i], vectors[0]);
    while (static_cast<int>(centres.size()) < k) {
        const auto farthest = std::max_element(nearest.begin(), nearest.end()) - nearest.begin();
        // Every vector now equals some centre, so another centre would only repeat one. The result
        // then has fewer than k clusters.
        if (nearest[farthest] == 0) break;
        centres.push_back(static_cast<int>(farthest));
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            // Only the new centre can shorten a distance, so the older centres need not be
            // compared again.
            nearest[i] = std::min(nearest[i], Distance(vectors[i], vectors[farthest]));
        }
    }
    std::vector<int> cluster(vectors.size());
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        int best = 0;
        int bestDistance = Distance(vectors[i], vectors[centres[0]]);
        for (std::size_t c = 1; c < centres.size() && bestDistance > 0; ++c) {
            const int d = Distance(vectors[i], vectors[centres[c]]);
            // The strict comparison keeps the earlier centre on a tie, which keeps the numbering
            // the same from run to run.
            if (d < bestDistance) {
                best = static_cast<int>(c);
                bestDistance = d;
            }
        }
        cluster[i] = best;
    }
    return cluster;
}

// The feature text of each id, taken from lines of the form "ID FEATURES". The number itself is
// dropped and the position in the result stands for the id, so the file has to list its ids in
// order from 0.
std::vector<std::string> Features(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    std::vector<std::string> features;
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        features.push_back(line.substr(space + 1));
    }
    return features;
}

// mecab-ipadic's connection costs clustered to the file's codes.
class ConnectionCodes {
  public:
    // Reads the matrix into allowed and forbidden pairs, clusters the left ids by the right ids
    // they may follow, then clusters the right ids by the left clusters they allow. The right side
    // is done second so that it is compared on the merged left codes and not on single ids.
    ConnectionCodes(const std::filesystem::path& ipadic, int threshold) {
        rightFeatures_ = Features(ipadic / "right-id.def");
        leftFeatures_ = Features(ipadic / "left-id.def");
        std::ifstream in(ipadic / "matrix.def", std::ios::binary);
        if (!in) throw DictionaryBuildError("cannot read " + (ipadic / "matrix.def").string());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const char* p = text.data();
        const char* end = p + text.size();
        auto next = [&](int& value) {
            while (p < end && (*p == ' ' || *p == '\n' || *p == '\r')) ++p;
            const auto result = std::from_chars(p, end, value);
            if (result.ec != std::errc()) return false;
            p = result.ptr;
            return true;
        };
        int rights = 0, lefts = 0;
        // The sizes in the header must equal the number of features read, since ids index both the
        // matrix and the feature lists.
        if (!next(rights) || !next(lefts) || rights <= 0 || lefts <= 0 ||
            static_cast<std::size_t>(rights) != rightFeatures_.size() ||
            static_cast<std::size_t>(lefts) != leftFeatures_.size()) {
            throw DictionaryBuildError("matrix.def does not match the id files");
        }
        // Rounded up to whole 64-bit words: 130 right ids need (130 + 63) / 64 = 3 words.
        const std::size_t words = (static_cast<std::size_t>(rights) + 63) / 64;
        std::vector<Bits> byLeft(lefts, Bits(words, 0));  // allowed after each right id
        std::vector<std::vector<bool>> allowed(rights, std::vector<bool>(lefts, false));
        int right = 0, left = 0, cost = 0;
        while (next(right) && next(left) && next(cost)) {
            if (right < 0 || right >= rights || left < 0 || left >= lefts) {
                throw DictionaryBuildError("matrix.def names an id out of range");
            }
            // The threshold itself is already too dear: with 2000, a cost of 1999 links and 2000
            // does not. A pair the matrix does not list stays forbidden.
            if (cost < threshold) {
                allowed[right][left] = true;
                byLeft[left][right / 64] |= std::uint64_t{1} << (right % 64);
            }
        }
        leftCluster_ = Cluster(byLeft, kLeftCodes);
        // Clustering may stop short of kLeftCodes, so the number really used is taken from the
        // result.
        const int leftClusters = *std::max_element(leftCluster_.begin(), leftCluster_.end()) + 1;
        std::vector<Bits> byRight(rights, Bits((leftClusters + 63) / 64, 0));
        for (int r = 0; r < rights; ++r) {
            for (int l = 0; l < lefts; ++l) {
                if (allowed[r][l])
                    byRight[r][leftCluster_[l] / 64] |= std::uint64_t{1} << (leftCluster_[l] % 64);
            }
        }
        rightCluster_ = Cluster(byRight, kRightCodes);
        matrix_.assign(kRightCodes, std::vector<bool>(kLeftCodes, false));
        for (int r = 0; r < rights; ++r) {
            for (int l = 0; l < lefts; ++l) {
                // One allowed pair of ids is enough to allow the whole pair of clusters. Merging
                // therefore never forbids a link that the threshold admits, but it can admit links
                // between ids whose own cost was too high.
                if (allowed[r][l]) matrix_[rightCluster_[r]][leftCluster_[l]] = true;
            }
        }
    }

    // Codes count from 1 here and in the file, while clusters count from 0; 0 is left to mean no
    // code and must not be passed.
    bool Allowed(int rightCode, int leftCode) const { return matrix_[rightCode - 1][leftCode - 1]; }
    int LeftCodeOf(const std::string& prefix) const {
        return CodeOf(leftFeatures_, leftCluster_, prefix);
    }
    int RightCodeOf(const std::string& prefix) const {
        return CodeOf(rightFeatures_, rightCluster_, prefix);
    }

  private:
    // The first id whose features start with the prefix decides the code, even if other matching
    // ids fell into different clusters. A more specific prefix is the way to pick another one.
    static int CodeOf(const std::vector<std::string>& features, const std::vector<int>& clusters,
                      const std::string& prefix) {
        for (std::size_t i = 0; i < features.size(); ++i) {
            if (features[i].starts_with(prefix)) return clusters[i] + 1;
        }
        return 0;
    }

    std::vector<std::string> rightFeatures_;
    std::vector<std::string> leftFeatures_;
    // Cluster number of each id, from 0; the code is this plus 1.
    std::vector<int> leftCluster_;
    std::vector<int> rightCluster_;
    std::vector<std::vector<bool>> matrix_;
};

// The codes a class name stands for on either side of a connection. Stored classes have both above
// 0, as the constructor rejects a class that lacks one.
struct ClassCodes {
    int left = 0;
    int right = 0;
};

// Holds the state the build steps share: the connection codes, the class names and the image. The
// constructor settles the first two, and the steps then only read them.
class Builder {
  public:
    Builder(const std::filesystem::path& sources, const std::filesystem::path& ipadic)
        : sources_(sources) {
        int threshold = 2000;
        // Kept aside until all lines are read, because codes exist only after clustering and
        // clustering needs the final threshold. A threshold line may thus stand anywhere in the
        // file.
        std::vector<std::pair<std::string, std::string>> classes;
        const auto lines = ReadSourceLines(sources / "connection-classes.txt");
        for (const auto& line : lines) {
            if (line.fields[0] == "threshold" && line.fields.size() == 2) {
                threshold = std::stoi(line.fields[1]);
            } else if (line.fields[0] == "class" && line.fields.size() == 3) {
                classes.emplace_back(line.fields[1], line.fields[2]);
            } else {
                line.Fail("expected \"threshold COST\" or \"class NAME PREFIX\"");
            }
        }
        codes_.emplace(ipadic, threshold);
        for (const auto& [name, prefix] : classes) {
            const ClassCodes codes{codes_->LeftCodeOf(prefix), codes_->RightCodeOf(prefix)};
            if (codes.left == 0 || codes.right == 0) {
                throw DictionaryBuildError("connection class " + name +
                                           ": no ipadic id has its features");
            }
            // A class name given twice takes the codes of its later line.
            classes_[name] = codes;
        }
    }

    // Can be called once per builder, since the image is moved out at the end. Each step writes
    // sections no other step touches.
    std::vector<std::uint8_t> Build() {
        ConnectionMatrix();
        RegistrationRules();
        ConnectionModifiers();
        DeletionRules();
        KanjiNumerals();
        NumberWords();
        FixedExpressions();
        Romanisation("katakana-romanisation.txt", kUnkatadic, kUnkatabuf);
        Romanisation("katakana-chunks.txt", kUnkatadic2, kUnkatabuf2);
        return image_.Take();
    }

  private:
    // Turns a field of a rule line into a connection code. Digits are taken as the code itself;
    // anything else must be a class name, whose left or right code is chosen by the flag. The
    // lookup result is used right after the check, which relies on Fail not returning.
    int Code(const SourceLine& line, const std::string& value, bool left) const {
        if (!value.empty() && std::all_of(value.begin(), value.end(), ::isdigit))
            return std::stoi(value);
        const auto found = classes_.find(value);
        if (found == classes_.end()) line.Fail("unknown connection class " + value);
        return left ? found->second.left : found->second.right;
    }

    // One row of bits per right code, one bit per left code, packed as little-endian 16-bit words
    // with the lowest code in the top bit. Left code 20 has index 19: word 1, its high byte at row
    // + 3, mask 0x80 >> 3 = 0x10.
    void ConnectionMatrix() {
        auto bytes = image_.Section(kCondic);
        for (int r = 1; r <= kRightCodes; ++r) {
            const std::size_t row = (r - 1) * kConnectionRowSize;
            for (int l = 1; l <= kLeftCodes; ++l) {
                if (codes_->Allowed(r, l))
                    bytes[row + 2 * ((l - 1) / 16) + ((l - 1) % 16 < 8 ? 1 : 0)] |=
                        static_cast<std::uint8_t>(0x80 >> ((l - 1) % 8));
            }
        }
    }

    // Each action belongs to the latest rule line before it. A rule stores only the index of its
    // first action and how many follow, so a rule after 7 actions with 3 of its own stores 7 and
    // 3.
    void RegistrationRules() {
        auto rules = image_.Section(kKtyptr);
        auto actions = image_.Section(kKtydic);
        TextArea texts(image_.Section(kKtybuf), "ktybuf");
        int ruleCount = 0;
        int actionCount = 0;
        for (const auto& line : ReadSourceLines(sources_ / "registration-rules.txt")) {
            if (line.fields[0] == "rule") {
                if (line.fields.size() < 2) line.Fail("rule without a pattern");
                if (ruleCount == static_cast<int>(kRuleCount)) line.Fail("more than 110 rules");
                const std::size_t at = ruleCount++ * kRuleSize;
                StoreLittle16(rules, at, static_cast<std::uint16_t>(texts.Add(line.fields[1])));
                StoreLittle16(rules, at + 2, static_cast<std::uint16_t>(actionCount));
                const bool last = line.fields.size() > 2 && line.fields[2] == "last";
                rules[at + 4] = last ? kRuleLast : kRuleOrdinary;
                continue;
            }
            if (line.fields[0] != "action" || line.fields.size() < 2)
                line.Fail("expected rule or action");
            if (ruleCount == 0) line.Fail("action before the first rule");
            if (actionCount == static_cast<int>(kActionCount)) line.Fail("more than 800 actions");
            const std::size_t at = actionCount++ * kActionSize;
            // The rule's action count, which starts at 0 in the zeroed image.
            ++rules[(ruleCount - 1) * kRuleSize + 5];
            // The action's first text anchors its other texts, which are stored as one-byte
            // distances from it. With the base at 1000 and the text "ab", the next text lies at
            // 1003 and is stored as 3.
            const std::size_t base = texts.Add(line.fields[1]);
            auto relative = [&](const std::optional<std::string>& text) -> std::uint8_t {
                // 0 can stand for an absent text because the first text takes at least one byte,
                // so no later one is at distance 0.
                if (!text) return 0;
                const std::size_t offset = texts.Add(*text) - base;
                if (offset > 255) line.Fail("action texts too long");
                return static_cast<std::uint8_t>(offset);
            };
            StoreLittle16(actions, at, static_cast<std::uint16_t>(base));
            const bool stopBefore =
                std::count(line.fields.begin(), line.fields.end(), "stop-before");
            const bool stopAfter = std::count(line.fields.begin(), line.fields.end(), "stop-after");
            // If a line has both words, stop-before wins.
            actions[at + 2] = stopBefore  ? kActionStopBefore
                              : stopAfter ? kActionStopAfter
                                          : kActionOrdinary;
            actions[at + 3] = relative(line.Option("surface"));
            actions[at + 4] = relative(line.Option("follow"));
            actions[at + 5] = relative(line.Option("prop"));
            // Without the option the code is 0, which no cluster has.
            StoreLittle16(actions, at + 6,
                          static_cast<std::uint16_t>(
                              line.Option("left") ? Code(line, *line.Option("left"), true) : 0));
            StoreLittle16(actions, at + 8,
                          static_cast<std::uint16_t>(
                              line.Option("right") ? Code(line, *line.Option("right"), false) : 0));
            // An action without this option still gets a text, "nil", and never the 0 of an absent
            // one.
            actions[at + 10] = relative(line.Option("conj").value_or("nil"));
            actions[at + 11] = relative(line.Option("props"));
        }
        // Unused action records keep a text base of -1.
        for (int a = actionCount; a < static_cast<int>(kActionCount); ++a)
            StoreLittle16(actions, a * kActionSize, 0xFFFF);
    }

    // Left and right modifiers go to separate tables, each with its own count and text area, so
    // their lines may be mixed in the source. Both kinds of record begin with the expected code,
    // the condition's text offset and the new code.
    void ConnectionModifiers() {
        struct Table {
            int dic, buffer;
            std::size_t size, count;
            TextArea texts;
        };
        Table left{kConmoddic, kConmodbuf, kLeftModifierSize, 0,
                   TextArea(image_.Section(kConmodbuf), "conmodbuf")};
        Table right{kConmoddicr, kConmodbufr, kRightModifierSize, 0,
                    TextArea(image_.Section(kConmodbufr), "conmodbufr")};
        for (const auto& line : ReadSourceLines(sources_ / "connection-modifiers.txt")) {
            if (line.fields.size() != 4 ||
                (line.fields[0] != "left" && line.fields[0] != "right")) {
                line.Fail("expected \"left|right EXPECTED CONDITION NEW\"");
            }
            const bool isLeft = line.fields[0] == "left";
            Table& table = isLeft ? left : right;
            auto bytes = image_.Section(table.dic);
            // Counts this record and the end mark after it. A section with room for 10 records
            // takes 9 modifiers.
            if ((table.count + 2) * table.size > bytes.size())
                line.Fail("too many connection modifiers");
            const std::size_t at = table.count++ * table.size;
            StoreLittle16(bytes, at,
                          static_cast<std::uint16_t>(Code(line, line.fields[1], isLeft)));
            StoreLittle16(bytes, at + 2,
                          static_cast<std::uint16_t>(table.texts.Add(line.fields[2])));
            StoreLittle16(bytes, at + 4,
                          static_cast<std::uint16_t>(Code(line, line.fields[3], isLeft)));
        }
        for (Table* table : {&left, &right}) {
            // Ends each table with 0xFFFF where the next expected code would be, even if the table
            // is empty.
            StoreLittle16(image_.Section(table->dic), table->count * table->size, 0xFFFF);
        }
    }

    // Fills the reduction condition, the rules with their items, and the property names. The names
    // are collected in slots while the lines are read and written last, so the same name has one
    // slot across all lines.
    void DeletionRules() {
        auto rules = image_.Section(kDeldic);
        TextArea texts(image_.Section(kDelbuf), "delbuf");
        auto names = image_.Section(kDelprop);
        std::vector<std::string> slots;
        // Without a reduction condition no chain word gives way: a negated
        // empty condition.
        StoreLittle16(image_.Section(kRgddic), 0, kTermNegated);
        int count = 0;
        std::size_t rule = 0;
        std::size_t base = 0;
        for (const auto& line : ReadSourceLines(sources_ / "deletion-rules.txt")) {
            if (line.fields[0] == "reduce") {
                // Its texts count from one byte before delbuf.
                if (count > 0 || texts.Used() > 0)
                    line.Fail("the reduction condition comes before the rules");
                // Its first term overwrites the default word stored at the same place. Because
                // this line must precede all texts, a base of 0 is right, and a second such line
                // is refused.
                Terms(line, texts, 0, slots, image_.Section(kRgddic));
                continue;
            }
            if (line.fields[0] == "rule") {
                static const std::map<std::string, int> kPlaces = {
                    {"anywhere", 0}, {"end", 1}, {"start", 2}};
                if (line.fields.size() != 2 || !kPlaces.count(line.fields[1]))
                    line.Fail("expected \"rule anywhere|end|start\"");
                if (count == static_cast<int>(kDeletionRuleCount))
                    line.Fail("more than 40 deletion rules");
                rule = count++ * kDeletionRuleSize;
                // The place takes the top two bits and the low four bits count the items: a
                // "start" rule with 3 items has 2 << 6 | 3 = 0x83.
                rules[rule] = static_cast<std::uint8_t>(kPlaces.at(line.fields[1]) << 6);
                // Term offsets count from one byte before the rule's first text.
                base = texts.Used();
                // With 40 bytes used, 39 is stored and the rule's first text has offset 1, giving
                // 40 again. All items of the rule count from this base.
                StoreLittle16(rules, rule + 2, static_cast<std::uint16_t>(base - 1));
                continue;
            }
            if (line.fields[0] != "item" || count == 0) line.Fail("expected \"item TERM...\"");
            const int items = rules[rule] & 0x0F;
            if (items == static_cast<int>(kDeletionItems)) line.Fail("more than 10 items");
            const std::size_t item = rule + 4 + items * kDeletionItemSize;
            Terms(line, texts, base, slots, rules.subspan(item, kDeletionItemSize));
            // Raises only the item count in the low bits; the limit checked above keeps it from
            // reaching the place bits.
            ++rules[rule];
        }
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            std::copy(slots[slot].begin(), slots[slot].end(), names.begin() + slot * kRuleNameSlot);
    }

    // The terms of a line after its keyword, as rule-term words into `out`,
    // their texts into `texts` at offsets from one byte before `base`.
    static void Terms(const SourceLine& line, TextArea& texts, std::size_t base,
                      std::vector<std::string>& slots, std::span<std::uint8_t> out) {
        int terms = 0;
        // Join flags wait here for the next term and are cleared once stored, so "or" and "group"
        // describe how a term joins what precedes it.
        std::uint16_t joins = 0;
        for (std::size_t f = 1; f < line.fields.size(); ++f) {
            std::string_view field = line.fields[f];
            if (field == "or" || field == "group") {
                joins |= field == "or" ? kTermOr : kTermNewGroup;
                continue;
            }
            const bool negated = field.starts_with('!');
            if (negated) field.remove_prefix(1);
            // The first colon separates field and value, so a value may itself contain colons; an
            // empty value is refused.
            const std::size_t colon = field.find(':');
            if (colon == std::string_view::npos || colon + 1 == field.size())
                line.Fail("expected FIELD:VALUE, not " + std::string(field));
            if (terms == kItemTerms) line.Fail("more than 10 terms");
            const int kind = TermKind(line, std::string(field.substr(0, colon)), slots);
            // Offsets start at 1, so a stored term is never 0, unlike the unused words of an item.
            // With a base of 40, a text added at 44 gets offset 5.
            const std::size_t offset = texts.Add(std::string(field.substr(colon + 1))) - base + 1;
            if (offset > 0xFF) line.Fail("the texts of a rule pass 255 bytes");
            StoreLittle16(out, 2 * terms++,
                          static_cast<std::uint16_t>(offset | kind << 8 |
                                                     (negated ? kTermNegated : 0) | joins));
            joins = 0;
        }
        if (terms == 0) line.Fail("expected terms after " + line.fields[0]);
    }

    // The kind of a term on a word field, or the name slot of a property
    // ("prop.NAME"), added to the slots on first use.
    static int TermKind(const SourceLine& line, const std::string& field,
                        std::vector<std::string>& slots) {
        static const std::map<std::string, int> kFields = {
            {"surface", kTermSurface},   {"pos", kTermPos},       {"conj", kTermConjugation},
            {"category", kTermCategory}, {"gender", kTermGender}, {"flag", kTermWordFlag}};
        if (const auto known = kFields.find(field); known != kFields.end()) return known->second;
        // After the five letters of "prop." a name is required, and it must be shorter than its
        // slot so that a zero byte still ends it.
        if (!field.starts_with("prop.") || field.size() == 5 || field.size() - 5 >= kRuleNameSlot)
            line.Fail("unknown term field " + field);
        const std::string name = field.substr(5);
        const auto found = std::find(slots.begin(), slots.end(), name);
        if (found != slots.end()) return static_cast<int>(found - slots.begin());
        // Checked only for a new name, so known names remain usable once all slots are taken.
        if (slots.size() == kRuleNameSlots) line.Fail("more than 23 property names");
        slots.push_back(name);
        return static_cast<int>(slots.size() - 1);
    }

    // Each record holds the group as 32 bits, the two bytes of the numeral, and one word combining
    // class and text offset.
    void KanjiNumerals() {
        auto table = image_.Section(kKandic);
        TextArea texts(image_.Section(kKanbuf), "kanbuf");
        std::size_t count = 0;
        for (const auto& line : ReadSourceLines(sources_ / "kanji-numerals.txt")) {
            if (line.fields.size() != 4 || line.fields[0].size() != 2)
                line.Fail("expected \"NUMERAL CLASS GROUP TEXT\"");
            // Refuses a record that would reach the end of the section, so the last one stays
            // zero.
            if ((count + 1) * kKanjiNumeralSize >= table.size())
                line.Fail("more than 29 kanji numerals");
            const std::size_t at = count++ * kKanjiNumeralSize;
            StoreLittle32(table, at, static_cast<std::uint32_t>(std::stol(line.fields[2])));
            table[at + 4] = static_cast<std::uint8_t>(line.fields[0][0]);
            table[at + 5] = static_cast<std::uint8_t>(line.fields[0][1]);
            const int numeralClass = std::stoi(line.fields[1]);
            if (numeralClass < 0 || numeralClass > 3) line.Fail("class must be 0..3");
            // The class takes the top two bits and leaves 14 for the text offset: class 2 with
            // offset 5 is stored as 0x8005.
            StoreLittle16(
                table, at + 6,
                static_cast<std::uint16_t>(texts.Add(line.fields[3]) | numeralClass << 14));
        }
    }

    // Each record holds the word's two bytes, its number of zeros and its text offset. Here the
    // section may be filled to its last record.
    void NumberWords() {
        auto table = image_.Section(kNumdic);
        TextArea texts(image_.Section(kNumbuf), "numbuf");
        std::size_t count = 0;
        for (const auto& line : ReadSourceLines(sources_ / "number-words.txt")) {
            if (line.fields.size() < 3 || line.fields[0].size() != 2)
                line.Fail("expected \"WORD ZEROS TEXT\"");
            if ((count + 1) * kNumberWordSize > table.size()) line.Fail("too many number words");
            const std::size_t at = count * kNumberWordSize;
            table[at] = static_cast<std::uint8_t>(line.fields[0][0]);
            table[at + 1] = static_cast<std::uint8_t>(line.fields[0][1]);
            StoreLittle16(table, at + 2, static_cast<std::uint16_t>(std::stoi(line.fields[1])));
            StoreLittle16(table, at + 4, static_cast<std::uint16_t>(texts.Add(line.fields[2])));
            // Remembers the index of this record, so the count must not be raised before it. If
            // several lines are marked, the last one stays.
            if (line.fields.size() > 3 && line.fields[3] == "hundreds")
                image_.Section(kNumtwo)[0] = static_cast<std::uint8_t>(count);
            ++count;
        }
    }

    void FixedExpressions() {
        auto table = image_.Section(kFixdic);
        TextArea texts(image_.Section(kFixbuf), "fixbuf");
        std::size_t count = 0;
        for (const auto& line : ReadSourceLines(sources_ / "fixed-expressions.txt")) {
            if (line.fields.size() > 2) line.Fail("expected \"FIRST [SECOND]\"");
            // Keeps one record free for the end mark written after the loop.
            if ((count + 1) * kFixedExpressionSize >= table.size())
                line.Fail("more than 99 fixed expressions");
            const std::size_t at = count++ * kFixedExpressionSize;
            StoreLittle16(table, at, static_cast<std::uint16_t>(texts.Add(line.fields[0])));
            // 0xFFFF marks an expression with no second part; 0 would not do, as it is a valid
            // text offset.
            StoreLittle16(table, at + 2,
                          line.fields.size() == 2
                              ? static_cast<std::uint16_t>(texts.Add(line.fields[1]))
                              : 0xFFFF);
        }
        StoreLittle16(table, count * kFixedExpressionSize, 0xFFFF);
    }

    // Serves both katakana files, which share one record layout: offset of the katakana, its
    // length in bytes, offset of the letters. Records keep the order of the source lines.
    void Romanisation(const char* file, int dic, int buffer) {
        auto table = image_.Section(dic);
        TextArea texts(image_.Section(buffer), kSections[buffer].name);
        std::size_t count = 0;
        for (const auto& line : ReadSourceLines(sources_ / file)) {
            if (line.fields.size() != 2) line.Fail("expected \"KATAKANA LETTERS\"");
            if ((count + 1) * kRomanisationSize > table.size())
                line.Fail("too many katakana units");
            const std::size_t at = count++ * kRomanisationSize;
            StoreLittle16(table, at, static_cast<std::uint16_t>(texts.Add(line.fields[0])));
            StoreLittle16(table, at + 2, static_cast<std::uint16_t>(line.fields[0].size()));
            StoreLittle16(table, at + 4, static_cast<std::uint16_t>(texts.Add(line.fields[1])));
        }
        // Unlike the fixed expressions, a table may be completely full, and then it has no end
        // mark.
        if ((count + 1) * kRomanisationSize <= table.size())
            StoreLittle16(table, count * kRomanisationSize, 0xFFFF);
    }

    std::filesystem::path sources_;
    // Optional because it can be built only once the threshold has been read in the constructor's
    // body.
    std::optional<ConnectionCodes> codes_;
    std::map<std::string, ClassCodes> classes_;
    Image image_;
};

}  // namespace

// The result has kFileSize bytes however few rules the sources hold, since every section has a
// fixed place and size. Unreadable ipadic files and overfull text sections are reported as
// DictionaryBuildError.
std::vector<std::uint8_t> BuildBunsetsuTables(const std::filesystem::path& sources,
                                              const std::filesystem::path& ipadic) {
    return Builder(sources, ipadic).Build();
}

}  // namespace je
