// Derives the entry letters of the target-word database from WordNet's lemma
// and exception lists and the English text the build reads (EDICT's glosses,
// WordNet's glosses, link-grammar's word lists), into the readable table
// build_twdbm compiles; and the engine's irregular-form table with the rows
// the exception lists need beyond it. The build runs it; neither output is
// kept in the tree.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "tools/target_word_letters/exception_forms.h"
#include "tools/target_word_letters/target_word_letters.h"

namespace {

// Gathers evidence of the word forms English text uses, derives ending classes for WordNet's nouns
// and verbs from it, and fits these against WordNet's exception lists. The steps depend on each
// other: the evidence must be complete before the classes are made, and the entries are taken from
// the classes after the fit. The result is a table of word and item lines, followed by the pairs
// that were left over as comments. On request the irregular-form table is also written, extended
// by the rows the fit returned.
constexpr const char* kUsage =
    "usage: derive_twdbm_letters OUTPUT [--wordnet DIR] [--edict FILE] [--word-lists DIR]\n"
    "                            [--link-grammar FILE] [--irregular-forms FILE]\n"
    "                            [--irregular-out FILE]\n"
    "Writes the nouns, verbs and adjectives whose plural, third person, past, participles\n"
    "or comparison the ending rules get wrong, with the letters of the forms English text\n"
    "and WordNet's exception lists use; the pairs of the lists no letter or row makes are\n"
    "written as comments. With --irregular-out, also the table of --irregular-forms with\n"
    "the rows the exception lists need after it.\n"
    "Defaults: /usr/share/wordnet, /usr/share/edict/edict, /usr/share/link-grammar/en/words,\n"
    "/usr/share/link-grammar/en/4.0.dict, no irregular-form table.\n";

// Writes the whole text to a ".tmp" file beside the target and renames it over the target, so a
// reader of path finds the old text or the new one, not a part. The inner block closes the stream
// before the rename. On failure the old file stays, and the function returns false after printing
// the reason.
bool ReplaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "derive_twdbm_letters: cannot write " << temporary << "\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "derive_twdbm_letters: cannot replace " << path << "\n";
        return false;
    }
    return true;
}

// A listed form is a lexicographer's choice: worth several sightings in running text.
constexpr int kListedFormWeight = 3;

}  // namespace

int main(int argc, char** argv) {
    // The keys double as the list of accepted option names: the loop below looks an argument up
    // here without its two dashes.
    std::map<std::string, std::string> options{
        {"wordnet", "/usr/share/wordnet"},
        {"edict", "/usr/share/edict/edict"},
        {"word-lists", "/usr/share/link-grammar/en/words"},
        {"link-grammar", "/usr/share/link-grammar/en/4.0.dict"},
        {"irregular-forms", ""},
        {"irregular-out", ""}};
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // An option needs a value after it. An unknown option, one at the very end or a second
        // output path falls through to the usage text and status 2.
        if (arg.starts_with("--") && options.contains(arg.substr(2)) && i + 1 < argc) {
            options[arg.substr(2)] = argv[++i];
        } else if (!arg.starts_with("--") && output.empty()) {
            output = arg;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (output.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    je::FormEvidence evidence;
    je::add_edict_glosses(evidence, options["edict"]);
    je::add_wordnet_texts(evidence, options["wordnet"]);
    // Forms from the word lists carry a weight of 3; the gloss readers above are given none.
    je::add_word_lists(evidence, options["word-lists"], kListedFormWeight);
    const auto nouns = je::wordnet_lemmas(options["wordnet"], "noun");
    const auto verbs = je::wordnet_lemmas(options["wordnet"], "verb");
    // A wrong WordNet directory would otherwise yield a table with hardly any entries and still
    // report success.
    if (nouns.empty() || verbs.empty()) {
        std::cerr << "derive_twdbm_letters: no lemmas read from " << options["wordnet"] << "\n";
        return 1;
    }
    // Without --irregular-forms the table stays as constructed and tableText stays empty; the fit
    // runs in either case.
    IrregularForms table;
    std::string tableText;
    if (!options["irregular-forms"].empty()) {
        std::ifstream in(options["irregular-forms"], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        tableText = text.str();
        try {
            table = IrregularForms::Parse(tableText, options["irregular-forms"]);
        } catch (const IrregularFormsError& error) {
            std::cerr << "derive_twdbm_letters: " << error.what() << "\n";
            return 1;
        }
    }
    je::ClassTable classes = je::evidence_classes(nouns, verbs, evidence);
    const je::ExceptionFit fit = je::fit_exception_lists(
        je::read_exception_lists(options["wordnet"]),
        je::link_grammar_pasts(options["link-grammar"], options["word-lists"]), table, evidence,
        classes);
    const auto entries = je::class_entries(classes);
    std::ostringstream out;
    out << "# Entry letters of the target-word database (twdbm.dic): the nouns, verbs and\n"
           "# adjectives whose ending rules give a form English text or WordNet's exception\n"
           "# lists do not use. Derived by tools/derive_twdbm_letters from WordNet, EDICT's\n"
           "# glosses and link-grammar's word lists; word TAB item a line.\n";
    for (const auto& entry : entries) {
        // Gives one output row for each line of info: "ab\ncd" is cut at 0 and at 3. On the last
        // line end is npos, and substr cuts the oversized length down to what is left. A final
        // newline adds no empty row, because at then equals the size.
        for (std::size_t at = 0; at < entry.info.size();) {
            const std::size_t end = entry.info.find('\n', at);
            out << entry.word << '\t' << entry.info.substr(at, end - at) << '\n';
            at = end == std::string::npos ? entry.info.size() : end + 1;
        }
    }
    out << "# Pairs of the exception lists no letter or row makes (form base: why):\n";
    for (const std::string& left : fit.left) out << "# " << left << '\n';
    if (!ReplaceFile(output, out.str())) return 1;
    if (!options["irregular-out"].empty()) {
        // Without this newline the comment added below would run on from the last row of a table
        // that does not end in one.
        if (!tableText.empty() && tableText.back() != '\n') tableText += '\n';
        tableText +=
            "# Rows WordNet's exception lists need beyond the table above, derived by\n"
            "# tools/derive_twdbm_letters with link-grammar's pasts.\n" +
            je::irregular_rows_text(fit.rows);
        // The letters have already been replaced by now, so a failure here leaves the new letters
        // beside the old irregular-form table.
        if (!ReplaceFile(options["irregular-out"], tableText)) return 1;
    }
    std::cout << entries.size() << " words of " << nouns.size() << " nouns and " << verbs.size()
              << " verbs, " << fit.rows.size() << " irregular rows, " << fit.left.size()
              << " listed pairs left\n";
    return 0;
}
