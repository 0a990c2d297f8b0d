/*
 * Maps the lexical rule file into memory, checks its header, section bounds and name offsets, and
 * then answers name, code and rank queries straight from the mapped bytes. Loading first drops the
 * previous table, and sets the loaded flag only after the checks pass; the queries that read the
 * mapping test that flag first. Field queries go through sorted index sections by binary search. A
 * field path, set after loading because its parts are translated with the table, gives the ranks
 * of field codes.
 */
#include "je-engine/rules/lexical_table.h"

#include <cstring>
#include <exception>
#include <string_view>

#include "je-engine/rules/lextbl_format.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/system_error.h"

namespace {

constexpr std::size_t kFieldPathLimit = 100;
constexpr int kTopRank = 10;

// Thrown while checking a file; the message is the one printed.
struct LoadFailure : std::exception {
    // Keeps the pointer without copying the text, so the message must outlive the exception; the
    // ones thrown here are literals or the static array below.
    explicit LoadFailure(const char* text) : message(text) {}
    const char* what() const noexcept override { return message; }
    const char* message;
};
constexpr char kFormatError[] = "***** lextbl.dic format error\n";

std::uint32_t Little32(const std::uint8_t* at) { return byte_order::LoadLittle32(at); }
std::uint16_t Little16(const std::uint8_t* at) { return byte_order::LoadLittle16(at); }

// Bounds checks over the mapped bytes. Each failed check throws LoadFailure, so the code after a
// call can use the pointer or offset without testing it again.
class FileCheck {
  public:
    FileCheck(const std::uint8_t* view, std::size_t size) : view_(view), size_(size) {}

    // The section at the header's offset, holding at least `bytes` bytes.
    const std::uint8_t* Section(std::size_t headerField, std::size_t bytes) const {
        // The header field is read without a check, so the caller must first make sure that the
        // file holds a whole header.
        const std::uint32_t offset = Little32(view_ + headerField);
        // The offset is tested first so that the subtraction cannot wrap. In a file of 1000 bytes,
        // offset 990 with 20 bytes fails because only 10 remain. With `bytes` 0 just the start is
        // checked, and the content is left to Name or Arcs.
        if (offset > size_ || bytes > size_ - offset) throw LoadFailure{kFormatError};
        return view_ + offset;
    }
    // A NUL-terminated name at `base` + `offset`, wholly inside the file.
    void Name(const std::uint8_t* base, std::size_t offset) const {
        const std::size_t start = static_cast<std::size_t>(base - view_);
        // Requiring the NUL before the end of the file is what lets later code use strcmp and
        // string assignment on the name. With a pool at 900 in a file of 1000 bytes, offset 99 is
        // the last one accepted, and only if that byte is NUL.
        if (offset >= size_ - start ||
            std::memchr(base + offset, '\0', size_ - start - offset) == nullptr)
            throw LoadFailure{kFormatError};
    }
    // The table must already have passed Section with 2 * count bytes, because the offsets
    // themselves are read unchecked.
    void Names16(const std::uint8_t* table, std::size_t count, const std::uint8_t* pool) const {
        for (std::size_t i = 0; i < count; ++i) Name(pool, Little16(table + 2 * i));
    }
    // Entries of the arc table up to the first empty name.
    std::size_t Arcs(const std::uint8_t* table, const std::uint8_t* pool) const {
        // The number of arcs is found by scanning, so each two-byte entry is checked against the
        // file end before it is read. Reaching kMaxArcs also ends the table, without an error.
        const std::size_t start = static_cast<std::size_t>(table - view_);
        std::size_t count = 0;
        while (count < lextbl::kMaxArcs) {
            if (start + 2 * count + 2 > size_) throw LoadFailure{kFormatError};
            const std::uint16_t offset = Little16(table + 2 * count);
            Name(pool, offset);
            // Name has to run first: it proves that this byte lies inside the file.
            if (pool[offset] == '\0') break;
            ++count;
        }
        return count;
    }
    std::size_t size() const { return size_; }

  private:
    const std::uint8_t* view_;
    std::size_t size_;
};

// Silent without diagnostics or with verbose 0. A format without a conversion just ignores the
// extra argument.
void Print(const LexicalTable& table, const char* format, const char* text = "") {
    if (table.diagnostics != nullptr && table.diagnostics->verbose != 0)
        std::fprintf(table.diagnostics->out, format, text);
}

// Fills the table's pointers in file order of need: the name pool comes before the tables whose
// offsets point into it. A throw can leave some pointers set, which does no harm as long as
// `loaded` stays false.
void SetSections(LexicalTable& table, std::int16_t expectedRuleVersion) {
    const auto* view = reinterpret_cast<const std::uint8_t*>(table.mapping->data());
    const FileCheck check(view, table.mapping->size());
    // Must come before the first header read, since the fields below are read at fixed positions.
    if (check.size() < lextbl::kHeaderSize) throw LoadFailure{kFormatError};
    if (Little32(view + lextbl::kByteOrderAt) != lextbl::kByteOrder)
        throw LoadFailure{"***** lextbl.dic endian error\n"};
    if (std::memcmp(view, lextbl::kVersionText, sizeof lextbl::kVersionText) != 0 ||
        Little32(view + lextbl::kLayoutAt) != lextbl::kLayout)
        throw LoadFailure{"***** lextbl.dic version error\n"};
    const auto ruleVersion = static_cast<std::int16_t>(Little32(view + lextbl::kRuleVersionAt));
    // A negative version on either side switches the comparison off. Only the low 16 bits count,
    // so a header value of 0xFFFF becomes -1 and matches whatever is expected.
    if (ruleVersion >= 0 && expectedRuleVersion >= 0 && ruleVersion != expectedRuleVersion)
        throw LoadFailure{"***** rule version number error\n"};
    if (static_cast<std::int16_t>(Little32(view + lextbl::kExtensionVersionAt)) !=
        lextbl::kExtensionVersion)
        throw LoadFailure{"***** extd rule version error\n"};

    table.namePool = check.Section(lextbl::kNamePoolAt, 0);
    table.conditionTable =
        check.Section(lextbl::kConditionTableAt, lextbl::kConditionKinds * lextbl::kConditionSlot);
    table.arcTable = check.Section(lextbl::kArcTableAt, 0);
    table.arcCount = check.Arcs(table.arcTable, table.namePool);
    table.propertyTable = check.Section(lextbl::kPropertyTableAt, 2 * lextbl::kNameCodes);
    check.Names16(table.propertyTable, lextbl::kNameCodes, table.namePool);
    constexpr std::size_t kActions = lextbl::kActionKinds * lextbl::kActionsPerKind;
    table.actionTable = check.Section(lextbl::kActionTableAt, 2 * kActions);
    check.Names16(table.actionTable, kActions, table.namePool);
    table.functionTable = check.Section(lextbl::kFunctionTableAt, 2 * lextbl::kNameCodes);
    check.Names16(table.functionTable, lextbl::kNameCodes, table.namePool);

    table.registeredCount = static_cast<std::int16_t>(Little32(view + lextbl::kRegisteredCountAt));
    table.registeredPoolMark =
        static_cast<std::int16_t>(Little32(view + lextbl::kRegisteredPoolMarkAt));
    // Cleared because a table loaded earlier may have left pointers into a mapping that is gone,
    // and lextbl_prop_registered takes a null index to mean that nothing is registered.
    table.registeredIndex = nullptr;
    table.registeredPool = nullptr;
    if (table.registeredPoolMark > 0)
        table.registeredPool = check.Section(lextbl::kRegisteredPoolAt, 0);
    if (table.registeredCount > 0) {
        // Registered names need a pool to point into, so a positive count with no pool is a format
        // error. A count of zero or below means no names.
        if (table.registeredPool == nullptr) throw LoadFailure{kFormatError};
        table.registeredIndex =
            check.Section(lextbl::kRegisteredIndexAt, 2 * table.registeredCount);
        check.Names16(table.registeredIndex, table.registeredCount, table.registeredPool);
    }

    const std::uint32_t rows = Little32(view + lextbl::kFieldRowCountAt);
    // Bounds the row count by the file size before it is multiplied, so the section sizes computed
    // from it below cannot overflow.
    if (rows > check.size() / lextbl::kFieldRowSize) throw LoadFailure{kFormatError};
    table.fieldRowCount = static_cast<std::int32_t>(rows);
    table.fieldPool = check.Section(lextbl::kFieldPoolAt, 0);
    table.fieldRows = check.Section(lextbl::kFieldRowsAt, rows * lextbl::kFieldRowSize);
    table.fieldByDisplay = check.Section(lextbl::kFieldByDisplayAt, rows * 4);
    table.fieldByCode = check.Section(lextbl::kFieldByCodeAt, rows * 4);
    // Checks the three name offsets of each row and the row numbers in both indexes once, at load
    // time. RowName and the searches rely on this and do no checks of their own.
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (int name = 0; name < 3; ++name)
            check.Name(table.fieldPool,
                       Little32(table.fieldRows + row * lextbl::kFieldRowSize + 4 * name));
        if (Little32(table.fieldByDisplay + 4 * row) >= rows ||
            Little32(table.fieldByCode + 4 * row) >= rows)
            throw LoadFailure{kFormatError};
    }
}

// The whole file, or none when it cannot be opened or mapped; an empty file
// has nothing to map and counts as missing.
std::optional<win32::MappedFile> MapWhole(const char* path) {
    if (path == nullptr) return std::nullopt;
    try {
        win32::MappedFile file(path);
        if (file.size() > 0) return file;
    } catch (const win32::FileSystemError&) {
    }
    return std::nullopt;
}

// A failed load leaves the table unloaded even if it held a good one before, because the old
// mapping is released first.
int Load(LexicalTable& table, std::int16_t expectedRuleVersion, const char* path) {
    unload_lextbl(table);
    table.mapping = MapWhole(path);
    if (!table.mapping) {
        Print(table, "***** lexrule file (%s) open error\n", lextbl::kFileName);
        return -1;
    }
    Print(table, "Opened %s\n", path);
    try {
        SetSections(table, expectedRuleVersion);
    } catch (const LoadFailure& failure) {
        // The message itself serves as the format string, so a LoadFailure text must contain no
        // percent sign.
        Print(table, failure.message);
        table.mapping.reset();
        return -1;
    }
    // Set last, since the queries take this flag as proof that the section pointers are valid.
    table.loaded = true;
    return 0;
}

// Field row names: 0 key, 1 display, 2 code.
const char* RowName(const LexicalTable& table, std::uint32_t row, int which) {
    return reinterpret_cast<const char*>(
        table.fieldPool + Little32(table.fieldRows + row * lextbl::kFieldRowSize + 4 * which));
}

// Binary search over `count` entries; `key(i)` gives the text of entry i.
template <typename Key>
long Search(std::size_t count, const char* wanted, Key key) {
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = std::strcmp(wanted, key(middle));
        if (order == 0) return static_cast<long>(middle);
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return -1;
}

long RowByCode(const LexicalTable& table, const char* code) {
    if (!table.loaded) return -1;
    const auto rows = static_cast<std::size_t>(table.fieldRowCount);
    const long at = Search(rows, code, [&](std::size_t i) {
        return RowName(table, Little32(table.fieldByCode + 4 * i), 2);
    });
    // The search result is a position in the code index, not a row; the entry stored there gives
    // the row number.
    return at < 0 ? -1 : static_cast<long>(Little32(table.fieldByCode + 4 * at));
}

const char* Name16(const LexicalTable& table, const std::uint8_t* section, std::size_t entry) {
    const char* name =
        reinterpret_cast<const char*>(table.namePool + Little16(section + 2 * entry));
    // An empty name marks a code without a name and is reported as null, so callers need only one
    // test.
    return *name == '\0' ? nullptr : name;
}

}  // namespace

int load_lextbl(LexicalTable& table, std::int16_t expectedRuleVersion, DataFileFinder finder) {
    std::string path;
    if (finder == nullptr || !finder(lextbl::kFileName, path)) {
        // Unloads here too, so that a failed search for the file ends in the same state as a
        // failed load.
        unload_lextbl(table);
        Print(table, "***** lexrule file (%s) open error\n", lextbl::kFileName);
        return -1;
    }
    return Load(table, expectedRuleVersion, path.c_str());
}

int load_lextbl_file(LexicalTable& table, std::int16_t expectedRuleVersion, const char* path) {
    return Load(table, expectedRuleVersion, path);
}

// Ends the life of the names handed out as pointers into the mapping. The section pointers keep
// their old values, and the cleared flag is what stops their use. A second call does nothing.
int unload_lextbl(LexicalTable& table) {
    if (table.loaded) {
        table.loaded = false;
        table.mapping.reset();
    }
    return 0;
}

int lextbl_prop_registered(const LexicalTable& table, const char* name) {
    if (!table.loaded || table.registeredIndex == nullptr) return 0;
    return Search(static_cast<std::size_t>(table.registeredCount), name,
                  [&](std::size_t i) {
                      return reinterpret_cast<const char*>(table.registeredPool +
                                                           Little16(table.registeredIndex + 2 * i));
                  }) >= 0
               ? 1
               : 0;
}

// Tries the display names first and the key names only when that fails, so a text that is both
// resolves as a display name. When nothing matches, `code` keeps its old value.
int field_name_to_code(const LexicalTable& table, const char* name, std::string& code) {
    if (!table.loaded) return 0;
    const auto rows = static_cast<std::size_t>(table.fieldRowCount);
    long row = Search(rows, name, [&](std::size_t i) {
        return RowName(table, Little32(table.fieldByDisplay + 4 * i), 1);
    });
    if (row >= 0) {
        // Turns the index position into a row. The key search below needs no such step because it
        // runs over the rows themselves, which must therefore be stored in key order.
        row = static_cast<long>(Little32(table.fieldByDisplay + 4 * row));
    } else {
        row = Search(rows, name, [&](std::size_t i) {
            return RowName(table, static_cast<std::uint32_t>(i), 0);
        });
        if (row < 0) return 0;
    }
    code = RowName(table, static_cast<std::uint32_t>(row), 2);
    return 1;
}

int field_code_to_names(const LexicalTable& table, const char* code, std::string& keyName,
                        std::string& displayName) {
    // An unknown code passes -1 on, which field_row_names answers with 0 and two empty names.
    return field_row_names(table, static_cast<std::int32_t>(RowByCode(table, code)), keyName,
                           displayName);
}

int field_row_names(const LexicalTable& table, std::int32_t row, std::string& keyName,
                    std::string& displayName) {
    keyName.clear();
    displayName.clear();
    if (!table.loaded || row < 0 || row >= table.fieldRowCount) return 0;
    keyName = RowName(table, static_cast<std::uint32_t>(row), 0);
    displayName = RowName(table, static_cast<std::uint32_t>(row), 1);
    return 1;
}

std::int32_t field_code_row(const LexicalTable& table, const char* code) {
    return static_cast<std::int32_t>(RowByCode(table, code));
}

// Call it after loading: without a table no name is translated and the parts stay as written. The
// stored parts are copies, so they remain valid after an unload.
void rule_path_lookup(LexicalTable& table, const char* path) {
    table.fieldPath.clear();
    std::string_view kept(path);
    // A path of 100 bytes or more is cut at the last slash within its first 100 bytes, so no part
    // is kept half. With slashes at 40 and 95 in a path of 120 bytes, the first 95 bytes remain;
    // with no slash in that range nothing does.
    if (kept.size() >= kFieldPathLimit) {
        const std::size_t slash = kept.substr(0, kFieldPathLimit).rfind('/');
        kept = slash == std::string_view::npos ? std::string_view() : kept.substr(0, slash);
    }
    if (kept.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = kept.find('/', start);
        // Copied into a string because the lookup needs a closing NUL, which a piece of the path
        // does not have. For the last part, npos as the length takes the rest.
        std::string part(
            kept.substr(start, slash == std::string_view::npos ? slash : slash - start));
        std::string code;
        // A part that is no known name is kept unchanged, so a path may also contain codes
        // directly.
        if (field_name_to_code(table, part.c_str(), code) != 0) part = code;
        table.fieldPath.push_back(std::move(part));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
}

// The first path part that is a prefix of the code decides: position 0 gives 10, position 3 gives
// 7, and position 10 or later gives 0. A result of 0 therefore means either no match or a match
// too far down the path.
int field_path_rank(const LexicalTable& table, const char* code) {
    const std::string_view text(code);
    for (std::size_t position = 0; position < table.fieldPath.size(); ++position) {
        if (text.starts_with(table.fieldPath[position]))
            return position <= static_cast<std::size_t>(kTopRank)
                       ? kTopRank - static_cast<int>(position)
                       : 0;
    }
    return 0;
}

// Rows out of range rank 0, so a -1 from field_code_row can be passed straight in.
int field_row_rank(const LexicalTable& table, std::int32_t row) {
    if (!table.loaded || row < 0 || row >= table.fieldRowCount) return 0;
    return field_path_rank(table, RowName(table, static_cast<std::uint32_t>(row), 2));
}

int field_table_dump(const LexicalTable& table, std::FILE* out) {
    if (!table.loaded) return 0;
    for (std::int32_t row = 0; row < table.fieldRowCount; ++row)
        std::fprintf(out, "%s;%s;%s\n", RowName(table, static_cast<std::uint32_t>(row), 0),
                     RowName(table, static_cast<std::uint32_t>(row), 1),
                     RowName(table, static_cast<std::uint32_t>(row), 2));
    return table.fieldRowCount;
}

// Entries below arcCount have nonempty names, because counting stopped at the first empty one, so
// null here means an arc number out of range or no loaded table.
const char* lextbl_arc_name(const LexicalTable& table, std::size_t arc) {
    if (!table.loaded || arc >= table.arcCount) return nullptr;
    return Name16(table, table.arcTable, arc);
}

const char* lextbl_property_name(const LexicalTable& table, std::size_t code) {
    if (!table.loaded || code >= lextbl::kNameCodes) return nullptr;
    return Name16(table, table.propertyTable, code);
}

const char* lextbl_action_name(const LexicalTable& table, std::size_t kind, std::size_t number) {
    // Both limits matter because the table is flat: a number of kActionsPerKind or more would land
    // in the entries of the next kind.
    if (!table.loaded || kind >= lextbl::kActionKinds || number >= lextbl::kActionsPerKind)
        return nullptr;
    return Name16(table, table.actionTable, kind * lextbl::kActionsPerKind + number);
}

const char* lextbl_function_name(const LexicalTable& table, std::size_t code) {
    if (!table.loaded || code >= lextbl::kNameCodes) return nullptr;
    return Name16(table, table.functionTable, code);
}

// The result points into the mapping and is valid only until the next load or unload of this
// table.
const RuleNameSlot* lextbl_condition_names(const LexicalTable& table) {
    return table.loaded ? reinterpret_cast<const RuleNameSlot*>(table.conditionTable) : nullptr;
}
