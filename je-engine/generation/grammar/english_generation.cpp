/*
 * Turns the transfer's tables into an English sentence. The generator builds a tree, settles one
 * target line per word, runs the grammar to get a word order, then adjusts that order in place
 * before any word is inflected, since articles and endings depend on neighbours. Grammars must be
 * loaded beforehand, and words carry their properties as cells in an area shared by all these
 * steps.
 */
#include "je-engine/generation/grammar/english_generation.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "je-engine/generation/grammar/sequence_rules.h"
#include "je-engine/generation/grammar/target_word_choice.h"
#include "je-engine/generation/grammar/word_placement.h"

namespace je {

namespace {

struct LineParts {
    std::string base, pos, classText;
};

// "word TAB code[,class letters...]" of a target-word line.
LineParts SplitLine(const std::string& line) {
    // For "bank TAB nc,S1" the parts are bank, nc and S1. The code ends at the first character
    // that is not a lowercase letter or digit; the class text runs to \x02 or a line end, so forms
    // introduced by \x01 stay in it.
    LineParts p;
    const std::size_t tab = line.find('\t');
    p.base = line.substr(0, tab);
    if (tab == std::string::npos) return p;
    std::size_t i = tab + 1;
    while (i < line.size() &&
           ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= '0' && line[i] <= '9')))
        p.pos += line[i++];
    if (i < line.size() && line[i] == ',') {
        const std::size_t end = line.find_first_of(std::string_view("\x02\n", 2), i + 1);
        p.classText =
            line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    return p;
}

bool Closing(const std::string& form) {
    return form == "," || form == "." || form == "?" || form == "!" || form == ";" || form == ":" ||
           form == ")" || form == "]";
}

}  // namespace

int GrammarFiles::load_grammar_file(const std::string& path, Grammar& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "File not found:  " + path;
        return -1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    try {
        // The assignment happens only after parsing succeeds, so a bad file leaves the caller's
        // grammar untouched.
        out = read_grammar(buffer.str());
    } catch (const BadGrammarFile& e) {
        error = path + ": " + e.what();
        return -1;
    }
    return 0;
}

int GrammarFiles::load_grammar_files(const std::string& folder, std::ostream* messages) {
    free_grammar_files();
    int failed = 0;
    for (auto [name, slot] :
         {std::pair{"jgrule.dic", &second}, std::pair{"egrule.dic", &english}}) {
        Grammar g;
        std::string error;
        if (load_grammar_file(folder + "/" + name, g, error) == 0) {
            *slot = std::move(g);
        } else {
            ++failed;
            if (messages) *messages << error << "\n";
        }
    }
    // One missing file is reported but still gives 0; only the loss of both gives 1, so callers
    // must test the slot they need.
    return failed == 2 ? 1 : 0;
}

void GrammarFiles::free_grammar_files() {
    english.reset();
    second.reset();
}

std::string join_english_words(const std::vector<std::string>& forms) {
    std::string out;
    for (const std::string& f : forms) {
        if (f.empty()) continue;
        // The words He, (, she, ), ran and . become "He (she) ran."
        if (!out.empty() && !Closing(f) && out.back() != '(' && out.back() != '[') out += ' ';
        out += f;
    }
    return out;
}

namespace {
bool Marked(PropArea& area, std::int16_t props, const char* name) {
    std::string value;
    return prop_get(area, props, name, value) == 0 && value == "y";
}
}  // namespace

// Moves the count of a marked word to the first other word in the sequence with the same swnum,
// then zeroes both numbers on the marked one. Without such a word it keeps them; a swnum of 0
// belongs to no group.
void reconcile_new_heads(PropArea& area, const std::vector<int>& sequence,
                         std::vector<GenWord>& words) {
    for (int word : sequence) {
        GenWord& w = words[std::size_t(word)];
        if (w.swnum == 0 || !Marked(area, w.props, "newhd")) continue;
        for (int other : sequence) {
            GenWord& o = words[std::size_t(other)];
            if (other == word || o.swnum != w.swnum) continue;
            o.swcnt = w.swcnt;
            w.swnum = 0, w.swcnt = 0;
            break;
        }
    }
}

int EnglishGenerator::english_generation(const TreeTables& tables, std::uint8_t /*kind*/,
                                         std::uint8_t /*force*/, GeneratedEnglish& out) {
    out = {};
    if (!grammars_.english) return 1;
    GenerationTree tree = generation_tree_from(tables, area_);
    if (tree.root < 0) return 0;
    ChooseTargetWords(tree);
    GenerationRun run(*grammars_.english, tree, area_, settings_);
    const int result = run.gen_run_steps();
    if (result == 0 || run.Error()) return -1;
    out.sequence = run.Output();
    // Placement comes first, then the sequence rules and their cleanup, all changing the same
    // list.
    WordPlacement(*grammars_.english, tree, [&run](int node) {
        return run.UsedInParent(node);
    }).seq_place_all(out.sequence);
    SequenceRules rules(*grammars_.english, tree, run);
    if (rules.gene_seq_rules(out.sequence) == 0) return -1;
    rules.gene_seq_cleanup(out.sequence);
    Realise(tree, out);
    // Must follow the run and come before the cells are released, because it reads newhd from
    // them; the head numbers below depend on the cells too.
    reconcile_new_heads(area_, out.sequence, tree.words);
    out.heads.assign(tree.words.size(), -1);
    for (std::size_t w = 0; w < tree.words.size(); ++w) {
        std::string head;
        if (prop_get(area_, tree.words[w].props, "hdndno", head) != 0) continue;
        int number = -1;
        // The whole value must be a number: 12 is stored, 12a leaves -1. Heads are indexed by
        // word, not by place in the sentence.
        const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), number);
        if (error == std::errc() && end == head.data() + head.size()) out.heads[w] = number;
    }
    // The cells the words took are given back, so that sentence after
    // sentence the property area does not fill.
    for (GenWord& w : tree.words) prop_delete_current(area_, &w.props);
    out.words = std::move(tree.words);
    return 1;
}

// A word that still has several candidate lines takes the one its field
// chooses, else its first.
void EnglishGenerator::ChooseTargetWords(GenerationTree& tree) {
    // Returning false tells the chooser that a setting is absent, which differs from one set to
    // empty text.
    const SettingReader reader = [this](const char* name, std::string& value) {
        const auto it = settings_.custom.find(name);
        if (it == settings_.custom.end()) return false;
        value = it->second;
        return true;
    };
    for (GenWord& w : tree.words) {
        if (w.tw.find('\n') == std::string::npos) continue;
        std::vector<CandidateLine> lines;
        const int n = tw_lines_split(w.tw, lines);
        int choice = 0;
        // A failed choice falls back to the first line, and an index outside the list leaves the
        // word's text as it was.
        if (tw_choose_by_field(*fields_, lines, n, reader, nullptr, choice) != 0) choice = 0;
        if (choice >= 0 && choice < n) w.tw = lines[std::size_t(choice)].line;
    }
}

void EnglishGenerator::Realise(GenerationTree& tree, GeneratedEnglish& out) const {
    const EnglishWordForms forms(area_, irregular_, forms_);
    std::vector<LineParts> parts;
    for (int word : out.sequence) {
        const GenWord& w = tree.words[std::size_t(word)];
        LineParts p = SplitLine(w.tw);
        // A line without a code borrows the word's own class, except for the classes ? and gv,
        // which leave it empty.
        if (p.pos.empty() && w.pos != "?" && w.pos != "gv") p.pos = w.pos;
        // All parts are collected before any form is made, because each word looks at the one
        // after it; the index matches out.sequence.
        parts.push_back(std::move(p));
    }
    const int last = int(parts.size()) - 1;
    // A title is the sentence's kind, marked on its root.
    std::string kind;
    const bool title =
        tree.root >= 0 &&
        prop_get(area_, tree.words[std::size_t(tree.root)].props, "skind", kind) == 0 &&
        kind == "title";
    // The end mark counts as the sentence's last word also where a title has none.
    const int lastPosition = last >= 0 && Closing(parts[std::size_t(last)].base) ? last : last + 1;
    for (int i = 0; i <= last; ++i) {
        GenWord& w = tree.words[std::size_t(out.sequence[std::size_t(i)])];
        // Titles and sentences have separate capital settings. The mark goes into the first word's
        // cell and must be there before its form is made.
        if (i == 0 &&
            (title ? forms_.capitals.titleCap == "top" : forms_.capitals.sentenceCap == "top"))
            prop_update(area_, &w.props, "up", "top", kPropReplace);
        WordPlace place;
        place.sentence.position = i;
        // For three items the value is 2 when the third is a full stop and 3 when it is a word.
        place.sentence.lastPosition = lastPosition;
        if (i < last) {
            const GenWord& next = tree.words[std::size_t(out.sequence[std::size_t(i + 1)])];
            place.sentence.nextPos = parts[std::size_t(i + 1)].pos;
            place.neighbourPos = place.sentence.nextPos;
            place.nextText = parts[std::size_t(i + 1)].base;
            place.nextCell = next.props;
            place.nextClass = parts[std::size_t(i + 1)].classText;
        }
        place.sentence.title = title;
        const LineParts& p = parts[std::size_t(i)];
        // A head that gave its place, or a word deleted from the sentence, says nothing.
        if (Marked(area_, w.props, "newhd") || Marked(area_, w.props, "delsn")) {
            // The empty entry keeps forms in step with the sequence, and joining skips it without
            // leaving a double blank.
            out.forms.emplace_back();
            continue;
        }
        out.forms.push_back(
            forms.english_word_form(w.props, w.number, p.classText, p.base, p.pos, place));
    }
    out.english = join_english_words(out.forms);
}

}  // namespace je
