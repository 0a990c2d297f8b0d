/*
 * Writes four plain-text tables of analysis structures, one row per word item, structure item or
 * bank link, to a stream the caller supplies. The dumps share one row shape: numeric columns
 * through listing_format, then the word through word_text_print, then the remaining texts in
 * <<...>> from Fields. Property text is looked up in the PropArea by the node's handle. The two
 * bank dumps read links and records in parallel, so index i must mean the same word in both, and
 * LinkCount gives them the same end.
 */
#include "je-engine/listings/analysis_dumps.h"

#include <string>

#include "je-engine/listings/listing_text.h"
#include "je-engine/structure/analysis_listings.h"

namespace je {

namespace {

// An empty field still adds "<<>>", so out is empty only before the first field and the separator
// falls strictly between fields: {"n", ""} with " " gives "<<n>> <<>>".
std::string Fields(std::initializer_list<std::string_view> fields, std::string_view between = "") {
    std::string out;
    for (std::string_view field : fields) {
        if (!out.empty()) out += between;
        out += "<<";
        out += field;
        out += ">>";
    }
    return out;
}

int Skipped(const WordItem& item) { return (item.flags & kItemSkipped) ? 1 : 0; }

// The bank's links run to its count or to the one marked as the end.
int LinkCount(const NetworkOutput& bank) {
    // kMetaLinks caps the walk whatever count says, and the kind is read only after both bounds
    // hold.
    int n = 0;
    while (n < bank.count && n < kMetaLinks && bank.links[std::size_t(n)].kind != kNoLink) ++n;
    return n;
}

}  // namespace

void pilist_dump(std::ostream& out, std::span<const WordItem> items, PropArea& area) {
    out << "---pilist---\n"
           "   swnnum  taiou kakar num   sw    subpos       porperty\n"
           "i     wdflag  saki  skip  swn   pos   fuzoku pmlevel\n";
    for (std::size_t i = 0; i < items.size() && !items[i].Text().empty(); ++i) {
        const WordItem& item = items[i];
        const NetNode& n = item.node;
        out << listing_format("%2d %2d %4x %2d %2d %2d %2d %2d %2d ", int(i), n.swnum, item.flags,
                              n.position, n.span, n.level, Skipped(item), item.flag_a, item.flag_b);
        // Fetched before the word is printed because a failed lookup writes its own error line to
        // out; that line then lands after the numeric columns, not inside the bracketed fields.
        const std::string properties = listing_property_text(out, area, n.props);
        word_text_print(out, n.sw);
        out << Fields({n.pos, n.subpos, n.fuzoku, properties}) << listing_format(" %d\n", n.flag);
    }
}

void ilist_dump(std::ostream& out, const SegmentTable& segments, PropArea& area) {
    out << "---ilist---\n"
           "   swnnum  taiou kakar num   sw    subpos porperty\n"
           "i     wdflag  saki  skip  swn   pos    fuzoku pmlevel\n";
    for (int i = 0; i < segments.Count() && i < kStructureItems; ++i) {
        const WordItem& item = segments.Item(i);
        const SegmentRow& row = segments.Row(i);
        const NetNode& n = item.node;
        // There is no space after the last column, so the word follows the position directly, as
        // in "0<<meeting>>".
        out << listing_format("%2d %2d %4x %2d %2d %2d %2d %2d %2d", i, n.swnum, item.flags,
                              row.source, row.type, row.open_level, row.done, row.close_level,
                              n.position);
        const std::string properties = listing_property_text(out, area, n.props);
        word_text_print(out, n.sw);
        out << Fields({n.pos, n.subpos, n.fuzoku, properties, n.tw})
            << listing_format(" %d\n", n.level);
    }
}

void bilist_dump(std::ostream& out, const NetworkOutput& bank, PropArea& area) {
    out << "---bilist---\ni,kakari,skip,sw,prop,pos,subpos,fuzoku\n";
    for (int i = 0; i < LinkCount(bank); ++i) {
        const Xnode& link = bank.links[std::size_t(i)];
        const WordItem& record = bank.records[std::size_t(i)];
        // The missing-parent mark is turned into -1 here, while arc_dump prints the stored value
        // as it is.
        const int head = link.parents[0] == kNoLink ? -1 : link.parents[0];
        out << listing_format("%2d %2d %2d ", i, head, Skipped(record));
        const std::string properties = listing_property_text(out, area, record.node.props);
        word_text_print(out, record.node.sw);
        out << Fields({properties, record.node.pos, record.node.subpos, record.node.fuzoku})
            << "\n";
    }
}

void arc_dump(std::ostream& out, const NetworkOutput& bank, PropArea& area) {
    out << "---arc---\ni,rnodep,prflag,swnum,sw,pos,subpos,fuzoku,property\nj,nodep,arcf,depend\n";
    for (int i = 0; i < LinkCount(bank); ++i) {
        const Xnode& link = bank.links[std::size_t(i)];
        const NetNode& n = bank.records[std::size_t(i)].node;
        out << listing_format("%2d %3d %3d ", i, link.parents[0], link.kind)
            << listing_format("%2d ", n.swnum);
        const std::string properties = listing_property_text(out, area, n.props);
        word_text_print(out, n.sw);
        out << Fields({n.pos, n.subpos, n.fuzoku, properties}, " ") << "\n";
        for (int j = 0; j < link.ChildCount(); ++j) {
            const std::uint8_t label = link.arcs[std::size_t(j)];
            // A label number past the table prints as empty text. The conditional makes a
            // temporary string, which the reference keeps alive for the rest of the iteration.
            const std::string& text = label < bank.labels.size() ? bank.labels[label] : "";
            out << listing_format("  %2d %2d %2d ", j, link.nodep[std::size_t(j)], label) << text
                << "\n";
        }
    }
}

}  // namespace je
