#include "tools/target_word_letters/exception_forms.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "je-engine/generation/english_word_form.h"
#include "je-engine/rules/property_area.h"

namespace je {

namespace {

bool PlainWord(std::string_view word) {
    return word.size() >= 2 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A base listed as its own form mostly guards it from being read as an
// inflected form ("customer", "bed", "gas"); only a noun with no other form
// keeps it as an unchanged plural ("forceps").
void ReadList(const std::filesystem::path& file, ExceptionList& into, bool keepLoneSelf) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string form, base;
        words >> form;
        if (!PlainWord(form)) continue;
        while (words >> base) {
            if (!PlainWord(base)) continue;
            std::vector<std::string>& forms = into[base];
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
        }
    }
    for (auto it = into.begin(); it != into.end();) {
        std::vector<std::string>& forms = it->second;
        if (!keepLoneSelf || forms.size() > 1) std::erase(forms, it->first);
        it = forms.empty() ? into.erase(it) : std::next(it);
    }
}

// The generator over its own property area, one cell a form.
class FormMaker {
  public:
    explicit FormMaker(const IrregularForms& table) : forms_(area_, table, {"space", {}}) {
        prop_area_reset(area_);
        third_ = Cell("3s", "y");
        past_ = Cell("tns", "pst");
        participle_ = Cell("style", "ed");
        ing_ = Cell("style", "ing");
        er_ = Cell("frm", "er");
        est_ = Cell("frm", "est");
    }
    FormMaker(const FormMaker&) = delete;
    FormMaker& operator=(const FormMaker&) = delete;

    std::string Plural(const std::string& base, const std::string& letters) const {
        return forms_.english_word_form(-1, "p", letters, base, "nc", {});
    }
    std::string Third(const std::string& base, const std::string& letters) const {
        return Verb(third_, base, letters);
    }
    std::string Past(const std::string& base, const std::string& letters) const {
        return Verb(past_, base, letters);
    }
    std::string Participle(const std::string& base, const std::string& letters) const {
        return Verb(participle_, base, letters);
    }
    std::string Ing(const std::string& base, const std::string& letters) const {
        return Verb(ing_, base, letters);
    }
    std::string Comparative(const std::string& base, const std::string& letters) const {
        return forms_.english_word_form(er_, "s", letters, base, "adj", {});
    }
    std::string Superlative(const std::string& base, const std::string& letters) const {
        return forms_.english_word_form(est_, "s", letters, base, "adj", {});
    }

  private:
    std::int16_t Cell(const char* name, const char* value) {
        std::int16_t cell = -1;
        prop_update(area_, &cell, name, value, kPropReplace);
        return cell;
    }
    std::string Verb(std::int16_t cell, const std::string& base, const std::string& letters) const {
        return forms_.english_word_form(cell, "s", letters, base, "v", {});
    }

    PropArea area_;
    EnglishWordForms forms_;
    std::int16_t third_ = -1, past_ = -1, participle_ = -1, ing_ = -1, er_ = -1, est_ = -1;
};

// A form the lists give loses only to a regular form seen clearly more often.
constexpr int kRegularEvidence = 4;

bool TextPrefers(const FormEvidence& evidence, const std::string& regular,
                 const std::string& listed) {
    const int count = evidence.Count(regular);
    return count >= kRegularEvidence && count > 2 * evidence.Count(listed);
}

// The verb letters an entry holds, one a kind.
struct VerbLetters {
    std::string third, ing, past;

    static VerbLetters Parse(std::string_view letters) {
        VerbLetters v;
        for (const char c : letters) {
            const std::string one(1, c);
            if (v.third.empty() && std::string_view("SHGZAF").find(c) != std::string_view::npos)
                v.third = one;
            else if (v.ing.empty() && std::string_view("IWYPB").find(c) != std::string_view::npos)
                v.ing = one;
            else if (v.past.empty() && std::string_view("EDQOB").find(c) != std::string_view::npos)
                v.past = one;
        }
        return v;
    }
    std::string Text() const {
        // One B serves both the -king and the -ked form.
        return third + ing + (past == "B" && ing == "B" ? "" : past);
    }
};

class Fitter {
  public:
    Fitter(const ExceptionLists& lists, const std::set<std::string>& pasts,
           const IrregularForms& table, const FormEvidence& evidence)
        : lists_(lists), pasts_(pasts), table_(table), evidence_(evidence), make_(table) {}

    void Noun(const std::string& base, std::vector<std::string> forms, std::string& letters);
    void Verb(const std::string& base, const std::vector<std::string>& forms, std::string& letters);
    void Adjective(const std::string& base, const std::vector<std::string>& forms,
                   std::string& letters);

    ExceptionFit fit;

  private:
    void Left(const std::string& form, const std::string& base, const std::string& why) {
        fit.left.push_back(form + " " + base + ": " + why);
    }
    bool Known(const std::string& key) const {
        return table_.Find(key) != nullptr || added_.contains(key);
    }
    void Add(const std::string& key, const std::string& first, const std::string& second) {
        fit.rows.push_back({key, first, second});
        added_.insert(key);
    }
    // Where the irregular verb a compound ends in begins: after a prefix of
    // two letters or more ("re-sit", "over-build"; not "s-have"), npos if none.
    std::size_t StemAt(const std::string& base) const {
        for (std::size_t at = 2; at + 3 <= base.size(); ++at)
            if (table_.Find(base.substr(at)) != nullptr) return at;
        return std::string::npos;
    }
    // The past and participle of a new row from the verb's irregular forms.
    std::pair<std::string, std::string> PastAndParticiple(const std::string& base,
                                                          std::vector<std::string> forms);

    const ExceptionLists& lists_;
    const std::set<std::string>& pasts_;
    const IrregularForms& table_;
    const FormEvidence& evidence_;
    FormMaker make_;
    std::set<std::string> added_;
};

void Fitter::Noun(const std::string& base, std::vector<std::string> forms, std::string& letters) {
    // The plural the text uses most is the one made; a word has one.
    std::stable_sort(forms.begin(), forms.end(), [&](const std::string& a, const std::string& b) {
        return evidence_.Count(a) > evidence_.Count(b);
    });
    for (std::size_t i = 1; i < forms.size(); ++i) Left(forms[i], base, "a second plural");
    const std::string& form = forms.front();
    if (table_.First(base + "&") == form) {
        letters = "1";
        return;
    }
    const std::string current = make_.Plural(base, letters);
    if (current == form) return;
    if (!letters.empty() && !lists_.nouns.contains(current) &&
        TextPrefers(evidence_, current, form)) {
        Left(form, base, "the text uses " + current);
        return;
    }
    for (const char* candidate : {"", "S", "E", "I", "F", "X"}) {
        if (make_.Plural(base, candidate) == form) {
            letters = candidate;
            return;
        }
    }
    // A regular form that is a listed noun of its own ("genus" beside
    // "genua") says nothing of this one.
    const std::string regular = make_.Plural(base, "");
    if (!lists_.nouns.contains(regular) && TextPrefers(evidence_, regular, form)) {
        letters.clear();
        Left(form, base, "the text uses " + regular);
        return;
    }
    if (table_.First(base + "&2") == form) {
        letters = "2";
        return;
    }
    if (Known(base + "&")) {
        Left(form, base, "the table's row gives " + table_.First(base + "&"));
        return;
    }
    Add(base + "&", form, "");
    letters = "1";
}

std::pair<std::string, std::string> Fitter::PastAndParticiple(const std::string& base,
                                                              std::vector<std::string> forms) {
    // "misbecome", "overbid": the row of the irregular verb the base ends
    // in, when it makes one of the listed forms.
    std::string regular = make_.Past(base, "");
    if (const std::size_t at = StemAt(base); at != std::string::npos) {
        const std::string prefix = base.substr(0, at), stem = base.substr(at);
        const std::string past = prefix + table_.First(stem),
                          participle = prefix + table_.Second(stem);
        for (const std::string& f : forms)
            if (f == past || f == participle) return {past, participle};
        regular = past;  // beside a participle of its own ("overbidden")
    }
    if (forms.size() == 1) {
        const std::string& form = forms.front();
        // "sewn", "mown": a participle alone beside a regular past.
        if (!pasts_.contains(form) && form.ends_with("n")) return {regular, form};
        return {form, form};
    }
    // Past-like forms first: tagged as pasts, not ending in -n, with a where
    // the other has u ("sang", "sung").
    auto score = [&](const std::string& f) {
        int s = pasts_.contains(f) ? 2 : 0;
        if (f.ends_with("n")) s -= 2;
        for (const std::string& other : forms)
            for (std::size_t i = 0; i < std::min(f.size(), other.size()); ++i)
                if (f[i] == 'a' && other[i] == 'u') ++s;
        return s;
    };
    std::stable_sort(forms.begin(), forms.end(), [&](const std::string& a, const std::string& b) {
        return score(a) > score(b);
    });
    for (std::size_t i = 1; i + 1 < forms.size(); ++i) Left(forms[i], base, "a third past form");
    return {forms.front(), forms.back()};
}

void Fitter::Verb(const std::string& base, const std::vector<std::string>& forms,
                  std::string& letters) {
    const VerbLetters fromText = VerbLetters::Parse(letters);
    VerbLetters v = fromText;
    auto letterFor = [&](const std::string& form, std::initializer_list<const char*> candidates,
                         auto&& make) -> const char* {
        for (const char* c : candidates)
            if (make(base, c) == form) return c;
        return nullptr;
    };
    const auto third = [&](const std::string& b, const std::string& l) {
        return make_.Third(b, l);
    };
    const auto ing = [&](const std::string& b, const std::string& l) { return make_.Ing(b, l); };
    const auto regularPast = [&](const std::string& b, const std::string& l) {
        const std::string past = make_.Past(b, l);
        return past == make_.Participle(b, l) ? past : std::string();
    };
    const std::initializer_list<const char*> kPastLetters = {"E", "D", "Q", "O", "B"};
    // "traveled", "traveling" where the text has them more than the listed
    // "travelled": one choice for both forms. Only a final l is spelt both
    // ways; "disbarred" is the one spelling.
    const std::string doubled = make_.Past(base, "O");
    const bool keepUndoubled =
        base.ends_with("l") && !fromText.past.empty() && fromText.past != "O" &&
        std::find(forms.begin(), forms.end(), doubled) != forms.end() &&
        evidence_.Count(make_.Past(base, fromText.past)) > evidence_.Count(doubled);
    std::vector<std::string> irregular, pastForms;
    const char* listedRegular = nullptr;
    for (const std::string& form : forms) {
        if (const char* c = letterFor(form, {"S", "H", "G", "Z", "A"}, third)) {
            v.third = c;
        } else if (const char* c = letterFor(form, {"I", "W", "Y", "P", "B"}, ing)) {
            v.ing = c;
            if (keepUndoubled && std::string_view(c) == "P") {
                v.ing = fromText.ing.empty() ? "I" : fromText.ing;
                if (const std::string used = make_.Ing(base, v.ing); used != form)
                    Left(form, base, "the text uses " + used);
            }
        } else if (form.ends_with("ing") || form.ends_with("s")) {
            Left(form, base, "a spelling of another base's -ing or -s form");
        } else if (const char* c = letterFor(form, kPastLetters, regularPast)) {
            if (keepUndoubled && std::string_view(c) == "O") {
                Left(form, base, "the text uses " + make_.Past(base, fromText.past));
                continue;
            }
            listedRegular = c;
            pastForms.push_back(form);
        } else {
            irregular.push_back(form);
            pastForms.push_back(form);
        }
    }
    // A regular past link-grammar knows beside the listed ones ("burned").
    const char* knownRegular = nullptr;
    for (const char* c : kPastLetters)
        if (pasts_.contains(make_.Past(base, c))) {
            knownRegular = c;
            break;
        }
    // "overbuild", "resit": a compound of an irregular verb keeps its forms
    // whatever the lists of regular pasts say.
    if (StemAt(base) != std::string::npos) knownRegular = nullptr;
    if (table_.Find(base) != nullptr) {
        // The table's row stands (its second row holds the rarer forms:
        // "bade", "slidden"); what it lacks is a doublet.
        v.past.clear();
        const std::string first = table_.First(base), last = table_.Second(base);
        for (const std::string& form : pastForms)
            if (form != first && form != last)
                Left(form, base, "the table's row gives " + first + "/" + last);
    } else if (irregular.empty()) {
        if (listedRegular != nullptr) v.past = listedRegular;
    } else if (table_.Find(base + "!") != nullptr) {
        // An auxiliary's past is its own row ("may>").
        for (const std::string& form : irregular) Left(form, base, "an auxiliary");
    } else if (table_.Find(base + "2") != nullptr) {
        // Only a second row: the first forms are regular ("pleaded"; "pled").
        for (const std::string& form : irregular)
            Left(form, base, "the table's second row gives " + table_.First(base + "2"));
    } else if (knownRegular != nullptr || listedRegular != nullptr) {
        v.past = listedRegular != nullptr ? listedRegular : knownRegular;
        for (const std::string& form : irregular)
            Left(form, base, "a doublet of the regular " + make_.Past(base, v.past));
    } else {
        const auto [past, participle] = PastAndParticiple(base, irregular);
        Add(base, past, participle);
        v.past.clear();
    }
    // Each kind gets a letter, so that no reader falls back on its own default.
    if (v.third.empty())
        if (const char* c = letterFor(make_.Third(base, ""), {"S", "H", "G"}, third)) v.third = c;
    if (v.ing.empty())
        if (const char* c = letterFor(make_.Ing(base, ""), {"I", "W", "Y"}, ing)) v.ing = c;
    letters = v.Text();
}

void Fitter::Adjective(const std::string& base, const std::vector<std::string>& forms,
                       std::string& letters) {
    auto covered = [&](const std::string& classText) {
        const std::string er = make_.Comparative(base, classText),
                          est = make_.Superlative(base, classText);
        return static_cast<int>(std::count_if(forms.begin(), forms.end(),
                                              [&](const auto& f) { return f == er || f == est; }));
    };
    // The class making most listed forms; of two, the one whose forms the text uses more.
    // Superlatives only: "dryer" is also a noun.
    auto used = [&](const std::string& classText) {
        return evidence_.Count(make_.Superlative(base, classText));
    };
    std::string best;
    int bestCount = 0;
    for (const char* candidate : {"E", "R", "I", "O", "1", "2", "3"}) {
        const int count = covered(candidate);
        if (count > bestCount || (count == bestCount && count > 0 && used(candidate) > used(best)))
            best = candidate, bestCount = count;
    }
    if (bestCount == 0) {
        std::string er, est;
        // Only -er and -est forms of the base's stem are comparisons
        // ("halfways" is none, "stiper" a slip for "striper").
        const std::string stem = base.substr(0, base.size() - 2);
        for (const std::string& f : forms)
            if (f.starts_with(stem) && f.ends_with("est"))
                est = f;
            else if (f.starts_with(stem) && f.ends_with("er"))
                er = f;
        if (er.empty() || Known(base + "3")) {
            for (const std::string& f : forms) Left(f, base, "no comparative row can be made");
            return;
        }
        Add(base + "3", er, est);
        letters = "3";
        return;
    }
    letters = best;
    const std::string er = make_.Comparative(base, best), est = make_.Superlative(base, best);
    for (const std::string& f : forms)
        if (f != er && f != est) Left(f, base, "the class gives " + er + "/" + est);
}

}  // namespace

ExceptionLists read_exception_lists(const std::filesystem::path& folder) {
    ExceptionLists lists;
    ReadList(folder / "noun.exc", lists.nouns, true);
    ReadList(folder / "verb.exc", lists.verbs, false);
    ReadList(folder / "adj.exc", lists.adjectives, false);
    return lists;
}

std::set<std::string> link_grammar_pasts(const std::filesystem::path& dictionary,
                                         const std::filesystem::path& wordLists) {
    std::set<std::string> pasts;
    auto scan = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string word;
        while (in >> word) {
            // "began.v-d", possibly followed by a list's punctuation.
            const std::size_t tag = word.find(".v-d");
            if (tag != std::string::npos && tag > 0 && PlainWord(word.substr(0, tag)))
                pasts.insert(word.substr(0, tag));
        }
    };
    scan(dictionary);
    std::error_code error;
    // The medical lists are made by rule and give "countersinked" beside "countersunk".
    for (const auto& file : std::filesystem::directory_iterator(wordLists, error))
        if (file.is_regular_file() && !file.path().filename().string().starts_with("words-medical"))
            scan(file.path());
    return pasts;
}

ExceptionFit fit_exception_lists(const ExceptionLists& lists, const std::set<std::string>& pasts,
                                 const IrregularForms& table, const FormEvidence& evidence,
                                 ClassTable& classes) {
    Fitter fitter(lists, pasts, table, evidence);
    for (const auto& [base, forms] : lists.nouns) fitter.Noun(base, forms, classes[base].noun);
    for (const auto& [base, forms] : lists.verbs) {
        // "be" has its own forms in the generator.
        if (base != "be") fitter.Verb(base, forms, classes[base].verb);
    }
    for (const auto& [base, forms] : lists.adjectives)
        fitter.Adjective(base, forms, classes[base].adjective);
    std::sort(fitter.fit.rows.begin(), fitter.fit.rows.end(),
              [](const IrregularRow& a, const IrregularRow& b) { return a.key < b.key; });
    return std::move(fitter.fit);
}

std::string irregular_rows_text(const std::vector<IrregularRow>& rows) {
    std::string text;
    for (const IrregularRow& row : rows) {
        text += row.key + '\t' + row.first;
        if (!row.second.empty()) text += '\t' + row.second;
        text += '\n';
    }
    return text;
}

}  // namespace je
