/*
 * Gives access by name to a node's features, whether they sit in a field of the record or in its
 * property cell. A read goes from the name to its registered index, then to the field or, by
 * default, to pgetprop. Writes through psetprop touch only the property cell, so they don't change
 * a field such as sw.
 */
#include "je-engine/structure/node_properties.h"

#include <unordered_map>

#include "je-engine/rules/target_word_record.h"

namespace je {
namespace {

// The place in this list is the number that the cases of node_feature_get switch on, such as 73
// for TW and 93 for swnum. Inserting or reordering names means renumbering those cases.
constexpr std::array<const char*, 130> kRegistered = {
    "flag",    "sw",      "pos",     "subpos", "fuzoku",  "gender",  "number", "psn",     "b",
    "t",       "c",       "s",       "n",      "a",       "m",       "frm",    "type",    "rel",
    "spcl",    "sem",     "neg",     "no",     "tns",     "relsw",   "rtns",   "mod",     "it",
    "voi",     "end",     "asp",     "iw",     "str",     "pnc",     "com",    "backs",   "backp",
    "kkr",     "hj",      "mv",      "hikyo",  "bnto",    "kuto",    "and",    "hyp",     "mposi",
    "rposi",   "vposi",   "rentyp",  "vf",     "cjtail",  "uke",     "kflg",   "mod.mod", "mod.asp",
    "mod.tns", "idps",    "hd",      "fk",     "subkat",  "ssem",    "nu",     "idcs",    "isac",
    "iscs",    "ldcs",    "lsac",    "lscs",   "mdl",     "kpos",    "sloc",   "stype",   "dlcs",
    "pstr",    "TW",      "aux",     "ins",    "ishi",    "vasp",    "delm",   "msa",     "kkscat",
    "kfuzo",   "kkrinf",  "kkrpre",  "mtp",    "csinf",   "org",     "mtpkd",  "dtype",   "islpos",
    "kkrprep", "wdflag",  "swfrm",   "swnum",  "const",   "ajcase",  "suw",    "subcat",  "to",
    "koo",     "qc",      "dkn1c",   "mtype",  "ktpos",   "cmp",     "alts",   "fl0",     "kuscat",
    "phpos",   "lneg",    "pstr1",   "drvpos", "mdl.mdl", "subcats", "ppadj",  "psadj",   "dlscs",
    "nfrm",    "digstr",  "mod.suw", "ptnpos", "pelnum",  "ptnpstn", "precmp", "prepos1", "uhpsub",
    "pstcmp",  "pstpos1", "kkscats", "hrtyp"};

// Same order as NetNode::rules, since RuleFieldIndex returns the place here as the index there.
constexpr std::array<const char*, kRuleFields> kRuleNames = {
    "srrule", "kkrpr", "kkrprsp", "cp", "trpr", "ltrpr", "transp", "trans2p"};

// The command's update mode onto the property area's modes.
constexpr int kPropModes[] = {kPropSetWhenAbsent, kPropReplace, 0};

}  // namespace

int RuleFieldIndex(std::string_view name) {
    for (int i = 0; i < kRuleFields; ++i)
        if (name == kRuleNames[std::size_t(i)]) return i;
    return -1;
}

// Thirty-one two-byte characters fill 62 bytes; a thirty-second would need 64, over the limit of
// 63, and is dropped whole. A lone lead byte at the end of the value is dropped too.
void SetNodeText(std::string& field, std::string_view value) {
    std::size_t keep = 0;
    // EUC-JP: a byte with the top bit set starts (or continues) a two-byte
    // character; never keep half of one.
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t width = (static_cast<unsigned char>(value[i]) & 0x80) ? 2 : 1;
        if (i + width > kNodeTextMax || i + width > value.size()) break;
        i += width;
        keep = i;
    }
    field.assign(value.substr(0, keep));
}

std::span<const char* const> RegisteredFeatureNames() { return kRegistered; }

int feature_index_of(std::string_view name) {
    // Built once; the names are constant.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m;
        for (std::size_t i = 0; i < kRegistered.size(); ++i) m.emplace(kRegistered[i], int(i));
        return m;
    }();
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

int pgetprop(PropArea& area, const NetNode& node, std::string_view name, std::string& out) {
    out.clear();
    if (node.props == -1 || name.empty()) return 0;
    // prop_get answers 0 when it finds the property; on another answer out is cleared again, so a
    // failed read leaves no text behind.
    if (prop_get(area, node.props, std::string(name).c_str(), out) != 0) {
        out.clear();
        return 0;
    }
    if (name == "sem") tlistfmt(out);
    return 1;
}

int psetprop(PropArea& area, NetNode& node, std::string_view name, std::string_view value,
             int update_mode) {
    if (update_mode < 0 || update_mode > 2 || name.empty()) return 0;
    std::string written(name);
    // With mod and mod2 already present, the loop tries both, then stops at mod3 and writes there.
    // When mod10 is taken as well, suffix reaches 11 and nothing is written. A node without a cell
    // skips the loop and gets plain mod.
    if (update_mode == 1 && name == "mod") {
        std::string probe;
        for (int suffix = 1;
             node.props != -1 && prop_get(area, node.props, written.c_str(), probe) == 0;) {
            if (++suffix > 10) return 0;
            written = "mod" + std::to_string(suffix);
        }
    }
    return prop_update(area, &node.props, written.c_str(), std::string(value).c_str(),
                       kPropModes[update_mode]) == 0
               ? 1
               : 0;
}

int node_feature_get(PropArea& area, const NetNode& node, std::string_view name, std::string& out) {
    out.clear();
    if (name == "sw") return out = node.sw, 1;
    if (name == "pos") return out = node.pos, 1;
    // An unregistered name ends here with 0 even when the cell holds it: mod2, as written by
    // psetprop, has to be read through pgetprop instead.
    switch (feature_index_of(name)) {
        case -1:
            return 0;
        case 0:
            out = std::to_string(node.flag);
            return 1;
        case 3:
            return out = node.subpos, 1;
        case 4:
            return out = node.fuzoku, 1;
        case 5:
        case 6: {
            const std::string& text = name == "gender" ? node.gender : node.number;
            out = text.empty() ? "d" : text;
            return 1;
        }
        case 7:
            // The return value isn't needed, because out is empty after a failed read and then
            // becomes d, the same default as for gender and number.
            pgetprop(area, node, "psn", out);
            if (out.empty()) out = "d";
            return 1;
        case 73:
            return out = node.tw, 1;
        case 93:
            out = std::to_string(node.swnum);
            return 1;
        default:
            return pgetprop(area, node, name, out);
    }
}

}  // namespace je
