/*
 * Converts text between code pages and UTF-16, behind Win32 conversion functions and a set of
 * string helpers. A code page number is resolved to a row of one constant table, whose scheme
 * picks the converter: iconv, a byte-order copy, or ISO-2022-JP, which passes through Shift-JIS on
 * the way. The converters write to a Sink, which fills the caller's buffer or merely counts, and
 * report a Status; the Win32 side turns that into a last error, DecodeText and EncodeText into an
 * exception. The iconv descriptors are shared by the conversions of a thread and carry state, so
 * they are reset between uses.
 */
#include "platform/win32/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"

namespace {

constexpr UINT kDefaultAnsiCodePage = kShiftJISCodePage;
// Read by GetACP() on each call. An unset variable, one that is not a plain number, or a page that
// may not be the ANSI one leaves the default in force.
constexpr const char* kAnsiCodePageVariable = "ZTPRO_ANSI_CODEPAGE";
// The byte order is spelled out because plain "UTF-16" lets iconv write or expect a byte order
// mark. With the machine's own order the converted bytes can be used as char16_t as they are.
constexpr const char* kUnitEncoding =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char kDefaultChar = '?';
// U+FFFD in UTF-8: what a lone surrogate becomes when it is encoded leniently to a UTF form
// through iconv.
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr char16_t kReplacementCharacter = 0xFFFD;

// decode() and encode() both switch on this, so a new value needs a case in each; without one they
// return Status::Unavailable.
enum class Scheme {
    Iconv,        // stateless, ASCII-compatible table converted by iconv
    Utf16Little,  // 1200
    Utf16Big,     // 1201
    Iso2022Jp,    // 50220-50222: JIS escape sequences over the 932 table
};

// One supported code page. The defaults describe a single-byte table converted by iconv, so a row
// names just what differs from that.
struct CodePage {
    UINT number;
    const char* name;
    Scheme scheme = Scheme::Iconv;
    // Null for the rows whose scheme does not go to iconv under a name of its own. IconvCache also
    // uses this pointer as its key.
    const char* iconvName = nullptr;
    UINT maxCharSize = 1;
    std::array<BYTE, 4> leadRanges{};  // up to two inclusive ranges; unused pairs are 0,0
    WCHAR unicodeDefault = u'?';       // what malformed input decodes to
    bool unicode = false;              // a UTF form: no default character on output
    bool c1Controls = false;  // bytes 0x80-0x9F the table leaves undefined are U+0080-U+009F
    bool ansi = false;        // may be the ANSI code page
};

// The gap from 0xA0 to 0xDF is left out because 0xA1-0xDF are half-width katakana, one byte each.
constexpr std::array<BYTE, 4> kSjisLeadBytes = {0x81, 0x9F, 0xE0, 0xFC};
// 0x8E and 0x8F are the single shifts that announce half-width katakana and JIS X 0212; 0xA1-0xFE
// begin a two-byte JIS X 0208 character.
constexpr std::array<BYTE, 4> kEucLeadBytes = {0x8E, 0x8F, 0xA1, 0xFE};

constexpr CodePage kCodePages[] = {
    {.number = 437, .name = "437   (OEM - United States)", .iconvName = "IBM437"},
    {.number = kShiftJISCodePage,
     .name = "932   (ANSI/OEM - Japanese Shift-JIS)",
     .iconvName = "CP932",
     .maxCharSize = 2,
     .leadRanges = kSjisLeadBytes,
     .unicodeDefault = 0x30FB,
     .ansi = true},
    {.number = 1200,
     .name = "1200  (Unicode)",
     .scheme = Scheme::Utf16Little,
     .maxCharSize = 2,
     .unicodeDefault = kReplacementCharacter,
     .unicode = true},
    {.number = 1201,
     .name = "1201  (Unicode - Big-Endian)",
     .scheme = Scheme::Utf16Big,
     .maxCharSize = 2,
     .unicodeDefault = kReplacementCharacter,
     .unicode = true},
    {.number = 1252,
     .name = "1252  (ANSI - Latin I)",
     .iconvName = "CP1252",
     .c1Controls = true,
     .ansi = true},
    {.number = 20932,
     .name = "20932 (JIS X 0208-1990 & 0212-1990)",
     .iconvName = "EUC-JP",
     .maxCharSize = 3,
     .leadRanges = kEucLeadBytes,
     .unicodeDefault = 0x30FB,
     .ansi = true},
    {.number = 50220,
     .name = "50220 (ISO-2022 Japanese with no halfwidth Katakana)",
     .scheme = Scheme::Iso2022Jp,
     .maxCharSize = 5,
     .unicodeDefault = 0x30FB},
    {.number = 50221,
     .name = "50221 (ISO-2022 Japanese with halfwidth Katakana)",
     .scheme = Scheme::Iso2022Jp,
     .maxCharSize = 5,
     .unicodeDefault = 0x30FB},
    {.number = 50222,
     .name = "50222 (ISO-2022 Japanese JIS X 0201-1989)",
     .scheme = Scheme::Iso2022Jp,
     .maxCharSize = 5,
     .unicodeDefault = 0x30FB},
    // Microsoft's EUC-JP decodes like 932 (A1C1 is U+FF5E, not U+301C).
    {.number = 51932,
     .name = "51932 (EUC - Japanese)",
     .iconvName = "EUC-JP-MS",
     .maxCharSize = 3,
     .leadRanges = kEucLeadBytes,
     .unicodeDefault = 0x30FB,
     .ansi = true},
    {.number = 65001,
     .name = "65001 (UTF-8)",
     .iconvName = "UTF-8",
     .maxCharSize = 4,
     .unicodeDefault = kReplacementCharacter,
     .unicode = true,
     .ansi = true},
};

// A linear search of the constant table; null for a number that is not listed. The pointer stays
// valid for the whole run. The ISO-2022-JP paths dereference the result for 932 without a test, so
// that row has to stay in the table.
const CodePage* FindCodePage(UINT number) {
    for (const CodePage& cp : kCodePages)
        if (cp.number == number) return &cp;
    return nullptr;
}

// The tests for a nonzero upper bound switch off unused pairs: without them a pair of 0,0 would
// take the NUL byte for a lead byte, and the character walkers would step over the end of a
// string.
bool InRanges(const CodePage& cp, BYTE b) {
    return (b >= cp.leadRanges[0] && b <= cp.leadRanges[1] && cp.leadRanges[1] != 0) ||
           (b >= cp.leadRanges[2] && b <= cp.leadRanges[3] && cp.leadRanges[3] != 0);
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Takes decimal digits alone: null, empty or any other character gives 0, which no row of the
// table has. The size test comes before the multiplication, so the value stays below 1,000,000 and
// cannot overflow. "932" grows as 9, 93, 932.
UINT ParseAnsiCodePage(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    UINT value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || value > 99999) return 0;
        value = value * 10 + static_cast<UINT>(*p - '0');
    }
    return value;
}

// ---- iconv descriptors, cached per thread (a descriptor carries conversion state) ----

enum class Direction { Decode, Encode };

// Owns one descriptor and closes it once. It can be moved but not copied, which is what lets the
// cache's vector grow without two owners of a handle.
class Iconv {
  public:
    explicit Iconv(iconv_t handle) : handle_(handle) {}
    // The source is left with the invalid handle, so its destructor closes nothing.
    Iconv(Iconv&& other) noexcept : handle_(std::exchange(other.handle_, Invalid())) {}
    Iconv& operator=(Iconv&&) = delete;
    ~Iconv() {
        if (handle_ != Invalid()) iconv_close(handle_);
    }
    iconv_t get() const { return handle_; }
    // The value iconv_open returns on failure; null is not the marker.
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

  private:
    iconv_t handle_;
};

// Opens a descriptor on first use and keeps it until the thread ends. The cache stays the owner,
// so callers must not close what they get. A failed open is not remembered and is tried again on
// the next request.
class IconvCache {
  public:
    // The descriptor for the table in the given direction, reset to its initial
    // state; invalid() when iconv does not know the table.
    iconv_t get(const char* table, Direction direction) {
        const iconv_t handle = Open(table, direction);
        return handle == Iconv::Invalid() ? handle : reset(handle);
    }

    // Whether iconv knows the table; cheaper than get(), which also resets.
    bool Knows(const char* table, Direction direction) {
        return Open(table, direction) != Iconv::Invalid();
    }

  private:
    iconv_t Open(const char* table, Direction direction) {
        for (const Entry& e : entries_) {
            // Compares addresses, not spelling. The names come from the constant table, so a row
            // gives the same pointer each time; equal text at another address would merely open a
            // second descriptor.
            if (e.table == table && e.direction == direction) return e.converter.get();
        }
        // iconv_open takes the target encoding first and the source second.
        iconv_t handle = direction == Direction::Decode ? iconv_open(kUnitEncoding, table)
                                                        : iconv_open(table, kUnitEncoding);
        if (handle == Iconv::Invalid()) return handle;
        entries_.push_back({table, direction, Iconv(handle)});
        return handle;
    }

    // An iconv call without input or output puts the descriptor back in its initial state. Because
    // get() hands out the same descriptor again, two conversions over one table and direction must
    // not be interleaved on a thread.
    static iconv_t reset(iconv_t handle) {
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        return handle;
    }
    struct Entry {
        const char* table;
        Direction direction;
        Iconv converter;
    };
    std::vector<Entry> entries_;
};

// One cache per thread, since a descriptor must not be used by two threads at once. No lock is
// needed, and the descriptors are closed when the thread ends.
IconvCache& ThreadIconvCache() {
    thread_local IconvCache cache;
    return cache;
}

// ---- Output ----

// Where converted bytes go: the caller's buffer, or, when the caller only asks
// for the size, a scratch area that is counted and reused.
class Sink {
  public:
    // A null buffer selects counting, and the capacity is then ignored in favour of the scratch
    // area.
    Sink(char* buffer, size_t capacity)
        : base_(buffer), cursor_(buffer), left_(capacity), counting_(buffer == nullptr) {
        if (counting_) {
            cursor_ = scratch_;
            left_ = sizeof scratch_;
        }
    }
    // Not copyable: when counting, cursor_ points into the object's own scratch_, and a copy would
    // go on writing into the original.
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Cursor() and Left() go to iconv together. It advances one and lowers the other in place, so
    // output written by iconv and by put() can alternate freely.
    char** Cursor() { return &cursor_; }
    size_t* Left() { return &left_; }

    // The space is used up: false for the caller's buffer, a fresh scratch area
    // when counting.
    bool Renew() {
        if (!counting_) return false;
        // Adds what was really written, not the size of the area: iconv stops early when the next
        // character does not fit. With 4094 bytes used and a three-byte character next, 4094 is
        // added. This must happen before the cursor is rewound.
        counted_ += static_cast<size_t>(cursor_ - scratch_);
        cursor_ = scratch_;
        left_ = sizeof scratch_;
        return true;
    }

    // Copies piece by piece. When the caller's buffer runs out, the part that fitted stays
    // written: five bytes into a space of three store three and give false. A length of zero
    // succeeds even in a full buffer.
    bool put(const void* data, size_t length) {
        const char* bytes = static_cast<const char*>(data);
        while (length > 0) {
            if (left_ == 0 && !Renew()) return false;
            size_t chunk = std::min(length, left_);
            std::memcpy(cursor_, bytes, chunk);
            cursor_ += chunk;
            left_ -= chunk;
            bytes += chunk;
            length -= chunk;
        }
        return true;
    }
    bool put(std::string_view bytes) { return put(bytes.data(), bytes.size()); }
    bool put(char16_t unit) { return put(&unit, sizeof unit); }

    // The bytes written so far, in either mode; callers that write UTF-16 divide by the unit size.
    size_t size() const {
        return counting_ ? counted_ + static_cast<size_t>(cursor_ - scratch_)
                         : static_cast<size_t>(cursor_ - base_);
    }

  private:
    char* base_;
    char* cursor_;
    size_t left_;
    bool counting_;
    size_t counted_ = 0;
    // Aligned for char16_t because decoded units are written here too.
    alignas(char16_t) char scratch_[4096];
};

// Ok means the whole input was converted. Unavailable is for a table iconv does not know; Invalid
// also covers iconv errors that are neither a bad sequence nor a full buffer.
enum class Status { Ok, InsufficientBuffer, Invalid, Unavailable };

// ASCII maps to itself in every ASCII-compatible table; copying it directly
// spares iconv most of typical text.
size_t AsciiRun(const char* text, size_t length) {
    size_t n = 0;
    while (n < length && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

size_t AsciiRun(const char16_t* text, size_t length) {
    size_t n = 0;
    while (n < length && text[n] < 0x80) ++n;
    return n;
}

// Widens ASCII bytes through a small buffer, so that the Sink gets blocks and not single units.
// The output is twice as many bytes as the input.
bool PutWidened(Sink& out, const char* text, size_t length) {
    char16_t units[128];
    while (length > 0) {
        size_t chunk = std::min(length, std::size(units));
        for (size_t i = 0; i < chunk; ++i) units[i] = static_cast<unsigned char>(text[i]);
        if (!out.put(units, chunk * sizeof(char16_t))) return false;
        text += chunk;
        length -= chunk;
    }
    return true;
}

// The caller guarantees units below 0x80, as AsciiRun() finds them; the cast would drop the high
// byte of anything else.
bool PutNarrowed(Sink& out, const char16_t* text, size_t length) {
    char bytes[256];
    while (length > 0) {
        size_t chunk = std::min(length, std::size(bytes));
        for (size_t i = 0; i < chunk; ++i) bytes[i] = static_cast<char>(text[i]);
        if (!out.put(bytes, chunk)) return false;
        text += chunk;
        length -= chunk;
    }
    return true;
}

// ---- Decoding: code page to UTF-16 ----

bool IsSjisTrail(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool IsEucByte(BYTE b) { return b >= 0xA1 && b <= 0xFE; }

// Bytes a malformed or unmapped sequence covers, so that one default character
// stands for one character of the input.
size_t BadSequenceLength(const CodePage& cp, const char* text, size_t length) {
    // Counts trail bytes just when they could really be trail bytes, so that the character after a
    // stray lead byte survives. In 932, 0x81 0x20 gives 1 and the space is decoded next, while an
    // unmapped 0x81 0xAD gives 2. Pages without lead ranges, UTF-8 among them, give 1.
    const auto* p = reinterpret_cast<const BYTE*>(text);
    if (length < 2 || !InRanges(cp, p[0])) return 1;
    if (cp.number == kShiftJISCodePage) return IsSjisTrail(p[1]) ? 2 : 1;
    if (!IsEucByte(p[1])) return 1;
    // In the EUC pages 0x8F announces a three-byte character. 932, where 0x8F is an ordinary lead
    // byte, has returned above.
    if (p[0] == 0x8F) return length >= 3 && IsEucByte(p[2]) ? 3 : 1;
    return 2;
}

// Alternates between copying runs of ASCII and handing the rest to iconv. iconv moves `input` and
// `length` itself and stops at the first thing it cannot do, so after an error `input` points at
// the offending sequence and everything before it is already in the Sink.
Status DecodeIconv(const CodePage& cp, const char* text, size_t length, bool strict, Sink& out) {
    iconv_t cd = ThreadIconvCache().get(cp.iconvName, Direction::Decode);
    if (cd == Iconv::Invalid()) return Status::Unavailable;
    char* input = const_cast<char*>(text);  // iconv's signature; the input is only read
    while (length > 0) {
        size_t ascii = AsciiRun(input, length);
        if (ascii > 0) {
            if (!PutWidened(out, input, ascii)) return Status::InsufficientBuffer;
            input += ascii;
            length -= ascii;
            continue;
        }
        // Success means that all the input was consumed, so there is nothing left to loop for.
        if (iconv(cd, &input, &length, out.Cursor(), out.Left()) != static_cast<size_t>(-1)) break;
        const int error = errno;
        if (error == E2BIG) {
            // A counting Sink gets a fresh scratch area and iconv resumes where it stopped; a real
            // buffer that is full ends the conversion.
            if (!out.Renew()) return Status::InsufficientBuffer;
            continue;
        }
        // EILSEQ is a bad or unmapped sequence, EINVAL one cut off by the end of the text.
        // Anything else cannot be repaired by skipping bytes.
        if (error != EILSEQ && error != EINVAL) return Status::Invalid;
        const auto first = static_cast<BYTE>(*input);
        char16_t unit;
        size_t skip = 1;
        // Handled before the strict test, so that in 1252 the byte 0x81 becomes U+0081 in either
        // mode.
        if (cp.c1Controls && first >= 0x80 && first <= 0x9F) {
            unit = first;
        } else {
            if (strict) return Status::Invalid;
            unit = cp.unicodeDefault;
            // A sequence cut off at the end is replaced as a whole: UTF-8 text ending in E3 81
            // yields one U+FFFD, not two.
            skip = error == EINVAL ? length : BadSequenceLength(cp, input, length);
        }
        if (!out.put(unit)) return Status::InsufficientBuffer;
        input += skip;
        length -= skip;
        // The failed call may have left state behind; the next one has to start from the initial
        // state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return Status::Ok;
}

Status DecodeUtf16(bool bigEndian, const char* text, size_t length, bool strict, Sink& out) {
    // True when the text's byte order differs from the machine's; otherwise the bytes can be
    // copied in one piece.
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    // Rounds down to whole units: 5 bytes hold 4 usable ones, and the odd byte is dealt with after
    // the copy.
    const size_t whole = length & ~size_t{1};
    if (!swap) {
        if (!out.put(text, whole)) return Status::InsufficientBuffer;
    } else {
        for (size_t i = 0; i < whole; i += 2) {
            const char pair[2] = {text[i + 1], text[i]};
            if (!out.put(pair, 2)) return Status::InsufficientBuffer;
        }
    }
    if (whole != length) {
        if (strict) return Status::Invalid;
        if (!out.put(kReplacementCharacter)) return Status::InsufficientBuffer;
    }
    return Status::Ok;
}

// False when the pair has no 7-bit JIS form (user-defined and IBM rows).
bool SjisToJis(BYTE s1, BYTE s2, std::array<BYTE, 2>& jis) {
    // Lead bytes 0x81-0x9F and 0xE0-0xEF are 47 values of two rows each, which makes the 94 rows
    // of a JIS set. Leads from 0xF0 lie beyond them. `jis` is left untouched when the result is
    // false.
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF)) || !IsSjisTrail(s2))
        return false;
    const JisCode code = ShiftJisToJis(s1, s2);
    jis = {code.row, code.cell};
    return true;
}

constexpr char kEsc = 0x1B;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
// A byte the 932 table does not define: it decodes to the default character.
constexpr char kUndefinedSjisByte = static_cast<char>(0xFF);

// Turns ISO-2022-JP into Shift-JIS, which the 932 table then decodes. Knows the
// sets ASCII, JIS-Roman, JIS X 0208 (1978 and 1983) and half-width katakana by
// ESC ( I or SO/SI.
Status Iso2022ToSjis(const char* text, size_t length, bool strict, std::string& sjis) {
    // The designated set and the SO/SI shift are kept apart: while shifted, bytes are katakana
    // whatever the set is, and SI returns to the set that was in force before.
    enum class Set { Ascii, Jis0208, Katakana } set = Set::Ascii;
    bool shifted = false;
    const auto* p = reinterpret_cast<const BYTE*>(text);
    // Puts one undefined byte for `skip` bytes of input. The strict test has to come before it,
    // since the 0xFF is meant for a lenient decode afterwards.
    auto bad = [&](size_t skip, size_t& i) {
        sjis.push_back(kUndefinedSjisByte);
        i += skip;
    };
    for (size_t i = 0; i < length;) {
        const BYTE b = p[i];
        if (b == kEsc) {
            // At most three bytes after the ESC, fewer at the end of the text. starts_with() on
            // the shorter view then fails, so nothing past the end is read.
            const std::string_view rest(text + i + 1, std::min<size_t>(length - i - 1, 3));
            // JIS-Roman is treated as ASCII, so its 0x5C and 0x7E pass through as the same bytes.
            // The step of 3 is the ESC and the two bytes after it.
            if (rest.starts_with("(B") || rest.starts_with("(J")) {
                set = Set::Ascii;
                i += 3;
            } else if (rest.starts_with("(I")) {
                set = Set::Katakana;
                i += 3;
            } else if (rest.starts_with("$@") || rest.starts_with("$B")) {
                set = Set::Jis0208;
                i += 3;
            } else if (rest.starts_with("$(B")) {
                set = Set::Jis0208;
                // The long form of the designation: ESC and three more bytes.
                i += 4;
            } else {
                if (strict) return Status::Invalid;
                // Just the ESC is replaced; the bytes after it are read as text in the current
                // set.
                bad(1, i);
            }
        } else if (b == kShiftOut || b == kShiftIn) {
            shifted = b == kShiftOut;
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {  // eight-bit katakana, as 50222 allows
            sjis.push_back(static_cast<char>(b));
            ++i;
        } else if (b >= 0x80 || b < 0x21 || b == 0x7F) {
            if (b >= 0x80) {
                if (strict) return Status::Invalid;
                bad(1, i);
            } else {
                sjis.push_back(static_cast<char>(b));  // controls and space pass in any set
                ++i;
            }
        } else if (shifted || set == Set::Katakana) {
            if (b > 0x5F) {
                if (strict) return Status::Invalid;
                bad(1, i);
            } else {
                // Seven-bit katakana 0x21-0x5F lie 0x80 below their Shift-JIS bytes: 0x31 becomes
                // 0xB1.
                sjis.push_back(static_cast<char>(b + 0x80));
                ++i;
            }
        } else if (set == Set::Jis0208) {
            // A lone or badly followed first byte is replaced by itself, so the next byte is
            // judged anew. If that is an ESC, the escape sequence still takes effect.
            if (i + 1 >= length || p[i + 1] < 0x21 || p[i + 1] > 0x7E) {
                if (strict) return Status::Invalid;
                bad(1, i);
            } else {
                const auto pair = JisToShiftJis(b, p[i + 1]);
                sjis.append(reinterpret_cast<const char*>(pair.data()), 2);
                i += 2;
            }
        } else {
            sjis.push_back(static_cast<char>(b));
            ++i;
        }
    }
    return Status::Ok;
}

// The bytes of a sequence from its lead byte (from 0x80); 0 for a byte no
// sequence begins with.
size_t Utf8SequenceSize(unsigned char lead) {
    // 0x80-0xBF are trail bytes, and 0xC0 and 0xC1 could begin nothing but overlong forms, hence
    // 0. Leads above 0xF4 still give 4 here; WellFormedUtf8Length() refuses them.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
}

// Whether a well-formed three-byte sequence begins at p: most of a Japanese
// text is made of them, so they are judged without the general loop.
[[gnu::always_inline]] inline bool WellFormedThreeBytes(const unsigned char* p, size_t left) {
    const unsigned char lead = p[0];
    // The length is tested before the trail bytes, so p[1] and p[2] are read just when they lie
    // inside the text.
    return (lead & 0xF0) == 0xE0 && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
           // overlong forms and surrogates
           (lead != 0xE0 || p[1] >= 0xA0) && (lead != 0xED || p[1] < 0xA0);
}

// The bytes of the well-formed sequence at p (lead byte from 0x80), 0 when
// none begins there.
size_t WellFormedUtf8Length(const unsigned char* p, size_t left) {
    const unsigned char lead = p[0];
    if ((lead & 0xF0) == 0xE0) return WellFormedThreeBytes(p, left) ? 3 : 0;
    const size_t size = Utf8SequenceSize(lead);
    // Must precede the loop below, which reads size - 1 bytes after the lead without a bounds test
    // of its own.
    if (size == 0 || lead > 0xF4 || size > left) return 0;
    for (size_t i = 1; i < size; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    // Overlong forms and code points past U+10FFFF.
    if (size == 4 && ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] >= 0x90))) return 0;
    return size;
}

// The code point of the well-formed sequence of `size` bytes at p.
[[gnu::always_inline]] inline char32_t SequenceCode(const unsigned char* p, size_t size) {
    // Most of a Japanese text is three-byte sequences: those without a loop.
    if (size == 3) return (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    // The mask strips the length bits of the lead: 0x1F for two bytes, 0x07 for four. C3 A9 gives
    // 3, then 3 << 6 | 0x29 = U+00E9.
    char32_t code = p[0] & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) code = code << 6 | (p[i] & 0x3F);
    return code;
}

// Writes the unit or pair of a code point; past them.
[[gnu::always_inline]] inline char16_t* PutCodePoint(char32_t code, char16_t* out) {
    // The caller keeps room for two units. U+1F600 less 0x10000 is 0xF600: the upper ten bits,
    // 0x3D, give D83D and the lower ten, 0x200, give DE00.
    if (code >= 0x10000) {
        *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(code);
    }
    return out;
}

// Well-formed UTF-8 is decoded here: iconv's set-up costs more than the
// work on a short text. Anything else goes to iconv, which knows how each
// malformed sequence is replaced. nullopt when the text is not well-formed
// (nothing written then).
std::optional<Status> DecodeWellFormedUtf8(const char* text, size_t length, Sink& out) {
    // Two passes: the first judges the whole text without writing, so that on nullopt the Sink is
    // as it was and iconv can start from the beginning. The second may then rely on each sequence
    // being complete.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t at = 0; at < length;) {
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (WellFormedThreeBytes(bytes + at, length - at)) {
            at += 3;
            continue;
        }
        const size_t size = WellFormedUtf8Length(bytes + at, length - at);
        if (size == 0) return std::nullopt;
        at += size;
    }
    char16_t units[256];
    size_t filled = 0;
    for (size_t at = 0; at < length;) {
        // Leaves room for a surrogate pair, so the buffer is flushed at 255 units or more.
        if (filled + 2 > std::size(units)) {
            if (!out.put(units, filled * sizeof(char16_t))) return Status::InsufficientBuffer;
            filled = 0;
        }
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            units[filled++] = lead;
            ++at;
            continue;
        }
        // The lead byte alone is enough for the size here, as the first pass has checked the trail
        // bytes.
        const size_t size = Utf8SequenceSize(lead);
        filled = static_cast<size_t>(PutCodePoint(SequenceCode(bytes + at, size), units + filled) -
                                     units);
        at += size;
    }
    if (!out.put(units, filled * sizeof(char16_t))) return Status::InsufficientBuffer;
    return Status::Ok;
}

// Picks the converter for the page's scheme. UTF-8 tries the direct decoder first and falls back
// to iconv for malformed text.
Status decode(const CodePage& cp, const char* text, size_t length, bool strict, Sink& out) {
    switch (cp.scheme) {
        case Scheme::Iconv:
            if (cp.number == CP_UTF8)
                if (std::optional<Status> s = DecodeWellFormedUtf8(text, length, out)) return *s;
            return DecodeIconv(cp, text, length, strict, out);
        case Scheme::Utf16Little:
        case Scheme::Utf16Big:
            return DecodeUtf16(cp.scheme == Scheme::Utf16Big, text, length, strict, out);
        case Scheme::Iso2022Jp: {
            std::string sjis;
            // Each step of the rewriting emits no more bytes than it consumes, so this is enough
            // for the whole result.
            sjis.reserve(length);
            if (Status s = Iso2022ToSjis(text, length, strict, sjis); s != Status::Ok) return s;
            // In lenient mode the 0xFF marks that Iso2022ToSjis() left turn into the default
            // character of the 932 row here.
            return DecodeIconv(*FindCodePage(kShiftJISCodePage), sjis.data(), sjis.size(), strict,
                               out);
        }
    }
    return Status::Unavailable;
}

// ---- Encoding: UTF-16 to code page ----

struct EncodeOptions {
    bool failOnInvalid;  // lone surrogates fail instead of becoming replacements
    bool exactOnly;      // no best-fit: a character must come back as itself
    // A view into the caller's string or a static one, so it must outlive the conversion.
    // DefaultCharOf() supplies one or two bytes, never none.
    std::string_view defaultChar;
};

constexpr size_t kCodePointUnits = 2;
// Sizes the fixed buffers of EncodeChunk() and RoundTrips(); neither checks its argument against
// it.
constexpr size_t kExactChunkUnits = 256;

// Converts whole code points with a stateless table; nullopt when one of them
// has no mapping. At most kExactChunkUnits units.
std::optional<std::string> EncodeChunk(iconv_t cd, const char16_t* text, size_t units) {
    char buffer[kExactChunkUnits * 4];
    char* input = reinterpret_cast<char*>(const_cast<char16_t*>(text));
    size_t inLeft = units * sizeof(char16_t);
    char* output = buffer;
    size_t outLeft = sizeof buffer;
    const bool ok = iconv(cd, &input, &inLeft, &output, &outLeft) != static_cast<size_t>(-1);
    // Done after failure as well as success, because EncodeIconv() goes on using the same
    // descriptor. It comes before the test of `ok` for that reason.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!ok) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(output - buffer));
}

// Whether the table maps the code points at `text` to bytes that decode back
// to the same text; `bytes` receives them. At most kExactChunkUnits units.
bool RoundTrips(const CodePage& cp, const char16_t* text, size_t units, std::string& bytes) {
    // Encodes and decodes again with the same table, then compares. A best-fit mapping encodes
    // without error but comes back as another character, which the comparison catches. `bytes` may
    // be overwritten even when the result is false.
    std::optional<std::string> encoded =
        EncodeChunk(ThreadIconvCache().get(cp.iconvName, Direction::Encode), text, units);
    if (!encoded) return false;
    bytes = std::move(*encoded);
    iconv_t dec = ThreadIconvCache().get(cp.iconvName, Direction::Decode);
    char16_t back[kExactChunkUnits + kCodePointUnits];
    char* input = bytes.data();
    size_t inLeft = bytes.size();
    char* output = reinterpret_cast<char*>(back);
    size_t outLeft = sizeof back;
    if (iconv(dec, &input, &inLeft, &output, &outLeft) == static_cast<size_t>(-1)) return false;
    const size_t backUnits = (sizeof back - outLeft) / sizeof(char16_t);
    return backUnits == units && std::equal(back, back + units, text);
}

// Units up to `limit` that end on a code point boundary (a pair is never split).
size_t WholeCodePoints(const char16_t* text, size_t count, size_t limit) {
    if (count <= limit) return count;
    const bool splitsPair = text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF;
    // With a limit of 256 and a high surrogate in the last place the answer is 255, leaving the
    // pair for the next chunk. With a limit of 1 it is 2, since 0 would make no progress; the
    // early return above guarantees a second unit.
    return splitsPair ? (limit > 1 ? limit - 1 : 2) : limit;
}

bool IsPairAt(const char16_t* text, size_t count) {
    return count >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
           text[1] <= 0xDFFF;
}

bool HasLoneSurrogate(const char16_t* text, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!IsSurrogate(text[i])) continue;
        // A low surrogate met here has no high one before it, because the low half of a proper
        // pair is stepped over below.
        if (!IsPairAt(text + i, count - i)) return true;
        ++i;
    }
    return false;
}

// Writes what an unconvertible code point at `text` becomes; `consumed` tells
// how many units it covered.
Status PutFallback(const CodePage& cp, const char16_t* text, size_t count,
                   const EncodeOptions& options, Sink& out, bool& usedDefault, size_t& consumed) {
    const char16_t unit = *text;
    const bool pair = IsPairAt(text, count);
    consumed = pair ? 2 : 1;
    // The counterpart of the rule in DecodeIconv(): U+0081 becomes the byte 0x81 again, and it
    // does not count as a default character.
    if (cp.c1Controls && unit >= 0x80 && unit <= 0x9F) {
        const char byte = static_cast<char>(unit);
        return out.put(&byte, 1) ? Status::Ok : Status::InsufficientBuffer;
    }
    // A lone surrogate is an error in strict mode and U+FFFD in a UTF form. In other tables it
    // falls through to the default character like any unmapped one.
    if (IsSurrogate(unit) && !pair) {
        if (options.failOnInvalid) return Status::Invalid;
        if (cp.unicode) return out.put(kUtf8Replacement) ? Status::Ok : Status::InsufficientBuffer;
    }
    // Each half of an unmapped surrogate pair becomes a default character.
    usedDefault = true;
    for (size_t i = 0; i < consumed; ++i)
        if (!out.put(options.defaultChar)) return Status::InsufficientBuffer;
    return Status::Ok;
}

// Copies ASCII runs directly, converts the rest with iconv, and lets PutFallback() deal with one
// code point at a time where that fails. `usedDefault` is set to true there but not cleared, so
// the caller starts it at false.
Status EncodeIconv(const CodePage& cp, const char16_t* text, size_t count,
                   const EncodeOptions& options, Sink& out, bool& usedDefault) {
    iconv_t cd = ThreadIconvCache().get(cp.iconvName, Direction::Encode);
    if (cd == Iconv::Invalid()) return Status::Unavailable;
    // A UTF form can express any code point, so there is no best fit to look for and the round
    // trip is spared.
    const bool exactOnly = options.exactOnly && !cp.unicode;
    std::string exact;
    while (count > 0) {
        size_t ascii = AsciiRun(text, count);
        if (ascii > 0) {
            if (!PutNarrowed(out, text, ascii)) return Status::InsufficientBuffer;
            text += ascii;
            count -= ascii;
            continue;
        }
        if (exactOnly) {
            // Best-fit mappings show when the bytes decode to other text: a
            // chunk at a time, then the failing chunk a code point at a time.
            size_t units = WholeCodePoints(text, count, kExactChunkUnits);
            if (!RoundTrips(cp, text, units, exact)) {
                units = WholeCodePoints(text, count, 1);
                // Zero units means that the first code point itself does not survive the round
                // trip; control then drops to the fallback. After that one code point the loop
                // tries a full chunk again.
                if (!RoundTrips(cp, text, units, exact)) units = 0;
            }
            if (units > 0) {
                if (!out.put(exact)) return Status::InsufficientBuffer;
                text += units;
                count -= units;
                continue;
            }
        } else {
            char* input = reinterpret_cast<char*>(const_cast<char16_t*>(text));
            size_t length = count * sizeof(char16_t);
            const size_t result = iconv(cd, &input, &length, out.Cursor(), out.Left());
            const int error = errno;
            // iconv has moved past what it converted, so text and count are brought up to its
            // position before the error is judged. The fallback then looks at exactly the code
            // point that failed.
            text = reinterpret_cast<const char16_t*>(input);
            count = length / sizeof(char16_t);
            if (result != static_cast<size_t>(-1)) break;
            if (error == E2BIG) {
                if (out.Renew()) continue;
                // Tables ask for room for their longest sequence before they look
                // at the character: see whether it converts at all.
                const size_t units = WholeCodePoints(text, count, 1);
                // Converts the one code point into a separate buffer, which shows its real length;
                // put() then decides whether that fits. If it has no mapping, the fallback below
                // gets its chance in the space that is left.
                if (std::optional<std::string> bytes = EncodeChunk(cd, text, units)) {
                    if (!out.put(*bytes)) return Status::InsufficientBuffer;
                    text += units;
                    count -= units;
                    continue;
                }
            } else if (error != EILSEQ && error != EINVAL) {
                return Status::Invalid;
            }
        }
        // Reached for an unmapped character, a surrogate without its partner, or a code point the
        // round trip refused.
        size_t consumed = 0;
        if (Status s = PutFallback(cp, text, count, options, out, usedDefault, consumed);
            s != Status::Ok)
            return s;
        text += consumed;
        count -= consumed;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return Status::Ok;
}

Status EncodeUtf16(bool bigEndian, const char16_t* text, size_t count, const EncodeOptions& options,
                   Sink& out) {
    // The whole text is examined first, so a strict failure writes nothing.
    if (options.failOnInvalid && HasLoneSurrogate(text, count)) return Status::Invalid;
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    if (!swap)
        return out.put(text, count * sizeof(char16_t)) ? Status::Ok : Status::InsufficientBuffer;
    for (size_t i = 0; i < count; ++i) {
        // 0x3042 becomes 0x4230; the cast cuts off what the left shift pushes past 16 bits.
        const char16_t swapped = static_cast<char16_t>((text[i] >> 8) | (text[i] << 8));
        if (!out.put(swapped)) return Status::InsufficientBuffer;
    }
    return Status::Ok;
}

// Half-width katakana U+FF61-U+FF9F by their full-width forms, for 50220.
constexpr std::u16string_view kFullWidthKatakana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛゜";
// The index is c - 0xFF61, so the string must have exactly one unit for each of the 63 characters.
// U+FF71 has index 16, the full-width A.
static_assert(kFullWidthKatakana.size() == 0xFF9F - 0xFF61 + 1);

// Writes Shift-JIS as ISO-2022-JP, ending in ASCII.
class JisWriter {
  public:
    JisWriter(UINT codePage, Sink& out) : codePage_(codePage), out_(out) {}

    // SI has to come before the escape and the character: while shifted, a reader would take the
    // following bytes for katakana. The chain stops at the first write that does not fit.
    bool Ascii(char c) { return ShiftIn() && Designate(Set::Ascii) && out_.put(&c, 1); }
    bool Kanji(const std::array<BYTE, 2>& jis) {
        return ShiftIn() && Designate(Set::Jis0208) && out_.put(jis.data(), 2);
    }
    bool Katakana(BYTE sjis) {
        // Back to seven bits: 0xB1 becomes 0x31.
        const char c = static_cast<char>(sjis - 0x80);
        // 50222 switches with SO and leaves the designated set alone, so after SI the former set
        // is valid again without an escape. The other pages designate katakana with an escape
        // sequence.
        if (codePage_ == 50222) {
            if (!shifted_ && !out_.put(&kShiftOut, 1)) return false;
            shifted_ = true;
            return out_.put(&c, 1);
        }
        return Designate(Set::Katakana) && out_.put(&c, 1);
    }
    // Must be the last call: it returns to unshifted ASCII, the state in which a reader starts. It
    // writes nothing if the text already ended that way.
    bool Finish() { return ShiftIn() && Designate(Set::Ascii); }

  private:
    enum class Set { Ascii, Jis0208, Katakana };
    bool ShiftIn() {
        if (!shifted_) return true;
        shifted_ = false;
        return out_.put(&kShiftIn, 1);
    }
    bool Designate(Set set) {
        // An escape is written just on a change of set, so a run of kanji costs one. The initial
        // ASCII needs none.
        if (set == set_) return true;
        set_ = set;
        switch (set) {
            case Set::Ascii:
                return out_.put("\x1B(B");
            case Set::Jis0208:
                return out_.put("\x1B$B");
            case Set::Katakana:
                return out_.put("\x1B(I");
        }
        return false;
    }

    UINT codePage_;
    Sink& out_;
    Set set_ = Set::Ascii;
    bool shifted_ = false;
};

// Goes through Shift-JIS: the 932 table does the mapping and JisWriter puts its bytes into
// seven-bit form. The first stage handles unmapped characters, the second those that have a
// Shift-JIS code but no JIS one; both report through `usedDefault`.
Status EncodeIso2022(UINT codePage, const char16_t* text, size_t count,
                     const EncodeOptions& options, Sink& out, bool& usedDefault) {
    std::u16string fullWidth;
    // Works on a copy because the input is const. The replacement is unit for unit, so `count`
    // still holds, and a separate voiced mark stays a character of its own.
    if (codePage == 50220) {
        fullWidth.assign(text, count);
        for (char16_t& c : fullWidth)
            if (c >= 0xFF61 && c <= 0xFF9F) c = kFullWidthKatakana[c - 0xFF61];
        text = fullWidth.data();
    }
    // Each unit becomes at most two Shift-JIS bytes (a default character included).
    std::string sjis(count * 2, '\0');
    Sink sjisOut(sjis.data(), sjis.size());
    if (Status s = EncodeIconv(*FindCodePage(kShiftJISCodePage), text, count, options, sjisOut,
                               usedDefault);
        s != Status::Ok)
        return s;
    sjis.resize(sjisOut.size());

    // User-defined and IBM-extension rows have no JIS form: they become the
    // default character, or '?' when that has none either.
    const auto* fallback = reinterpret_cast<const BYTE*>(options.defaultChar.data());
    std::array<BYTE, 2> fallbackJis;
    // fallbackJis is filled just when this is true, and the loop below reads it under the same
    // condition.
    const bool fallbackIsKanji =
        options.defaultChar.size() == 2 && SjisToJis(fallback[0], fallback[1], fallbackJis);
    const char fallbackAscii = options.defaultChar.size() == 1 && fallback[0] < 0x80
                                   ? options.defaultChar[0]
                                   : kDefaultChar;

    JisWriter writer(codePage, out);
    const auto* p = reinterpret_cast<const BYTE*>(sjis.data());
    for (size_t i = 0; i < sjis.size();) {
        const BYTE b = p[i];
        bool ok;
        if (b < 0x80) {
            ok = writer.Ascii(static_cast<char>(b));
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Half-width katakana are single bytes in Shift-JIS; whatever remains after this
            // branch is handled as a two-byte character.
            ok = writer.Katakana(b);
            ++i;
        } else {
            std::array<BYTE, 2> jis;
            if (i + 1 < sjis.size() && SjisToJis(b, p[i + 1], jis)) {
                ok = writer.Kanji(jis);
            } else {
                usedDefault = true;
                ok = fallbackIsKanji ? writer.Kanji(fallbackJis) : writer.Ascii(fallbackAscii);
            }
            // Both bytes are skipped even if the pair has no JIS form, otherwise its trail byte
            // would be written as a character.
            i += 2;
        }
        if (!ok) return Status::InsufficientBuffer;
    }
    return writer.Finish() ? Status::Ok : Status::InsufficientBuffer;
}

// UTF-16 without lone surrogates is encoded here; the rest goes to iconv and
// the fallback, as for every other table. nullopt when the text has a lone
// surrogate (nothing written then).
std::optional<Status> EncodeWellFormedUtf8(const char16_t* text, size_t count, Sink& out) {
    // Checked before the first write, so that iconv can start over on an untouched Sink.
    if (HasLoneSurrogate(text, count)) return std::nullopt;
    char bytes[512];
    size_t filled = 0;
    for (size_t i = 0; i < count; ++i) {
        // Four bytes are the longest sequence, so no character is ever split by the end of the
        // buffer.
        if (filled + 4 > std::size(bytes)) {
            if (!out.put(bytes, filled)) return Status::InsufficientBuffer;
            filled = 0;
        }
        char32_t code = text[i];
        // The check above guarantees a low surrogate at ++i. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600.
        if (IsSurrogate(text[i])) code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (code < 0x80) {
            bytes[filled++] = static_cast<char>(code);
        } else if (code < 0x800) {
            bytes[filled++] = static_cast<char>(0xC0 | code >> 6);
            bytes[filled++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+3042 splits into 3, 1 and 2, which gives E3 81 82.
            bytes[filled++] = static_cast<char>(0xE0 | code >> 12);
            bytes[filled++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            bytes[filled++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes[filled++] = static_cast<char>(0xF0 | code >> 18);
            bytes[filled++] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            bytes[filled++] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            bytes[filled++] = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    if (!out.put(bytes, filled)) return Status::InsufficientBuffer;
    return Status::Ok;
}

// The mirror of decode(): UTF-8 tries the direct encoder first and leaves text with lone
// surrogates to iconv and its fallback.
Status encode(const CodePage& cp, const char16_t* text, size_t count, const EncodeOptions& options,
              Sink& out, bool& usedDefault) {
    switch (cp.scheme) {
        case Scheme::Iconv:
            if (cp.number == CP_UTF8)
                if (std::optional<Status> s = EncodeWellFormedUtf8(text, count, out)) return *s;
            return EncodeIconv(cp, text, count, options, out, usedDefault);
        case Scheme::Utf16Little:
        case Scheme::Utf16Big:
            return EncodeUtf16(cp.scheme == Scheme::Utf16Big, text, count, options, out);
        case Scheme::Iso2022Jp:
            return EncodeIso2022(cp.number, text, count, options, out, usedDefault);
    }
    return Status::Unavailable;
}

// Turns the symbolic numbers into the real page before the lookup; null for a page the table does
// not list.
const CodePage* resolve(UINT codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_THREAD_ACP:
            return FindCodePage(GetACP());
        case CP_OEMCP:
            return FindCodePage(GetOEMCP());
        default:
            return FindCodePage(codePage);
    }
}

// The first character of a caller's default-character string. The ISO-2022-JP
// pages take it in Shift-JIS, the form they convert through.
std::string_view DefaultCharOf(const CodePage& cp, LPCSTR given) {
    // Static, since the returned view outlives this call.
    static constexpr char fallback[] = {kDefaultChar, '\0'};
    if (given == nullptr || given[0] == '\0') return {fallback, 1};
    const CodePage& form = cp.scheme == Scheme::Iso2022Jp ? *FindCodePage(kShiftJISCodePage) : cp;
    // The second byte is taken just when the first is a lead byte and the string does not end
    // there, so the view does not include the NUL.
    const bool lead = InRanges(form, static_cast<BYTE>(given[0])) && given[1] != '\0';
    return {given, lead ? size_t{2} : size_t{1}};
}

// The 0 serves as the failed count of the conversion functions and as FALSE for those that return
// BOOL.
int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

int finish(Status status, size_t count) {
    switch (status) {
        case Status::Ok:
            // The Win32 functions return an int, and a larger count could not be told to the
            // caller.
            if (count > static_cast<size_t>(INT_MAX)) return fail(ERROR_INSUFFICIENT_BUFFER);
            return static_cast<int>(count);
        case Status::InsufficientBuffer:
            return fail(ERROR_INSUFFICIENT_BUFFER);
        case Status::Invalid:
            return fail(ERROR_NO_UNICODE_TRANSLATION);
        case Status::Unavailable:
            // A table iconv does not know is reported like an unknown code page number.
            break;
    }
    return fail(ERROR_INVALID_PARAMETER);
}

void FillCpInfo(const CodePage& cp, UINT& maxCharSize, BYTE (&defaultChar)[MAX_DEFAULTCHAR],
                BYTE (&leadByte)[MAX_LEADBYTES]) {
    maxCharSize = cp.maxCharSize;
    defaultChar[0] = static_cast<BYTE>(kDefaultChar);
    defaultChar[1] = 0;
    // Zeroed before the copy, so that the pairs after the page's own ranges are 0,0, which ends
    // the list for a Win32 caller.
    std::fill(std::begin(leadByte), std::end(leadByte), BYTE{0});
    std::copy(cp.leadRanges.begin(), cp.leadRanges.end(), leadByte);
}

// Length of the character at `p` in the code page, never past a NUL.
size_t CharacterLength(const CodePage& cp, const char* p) {
    const auto b = static_cast<BYTE>(*p);
    // Zero at the end of the string keeps CharNextExA() in place there.
    if (b == 0) return 0;
    size_t wanted = 1;
    if (cp.number == CP_UTF8) {
        wanted = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    } else if (InRanges(cp, b)) {
        // 0x8F leads three bytes in the EUC pages but two in 932, and maxCharSize tells them
        // apart.
        wanted = b == 0x8F && cp.maxCharSize == 3 ? 3 : 2;
    }
    // The trail bytes are not judged, but the count stops at a NUL: a lead byte that ends the
    // string has length 1.
    size_t n = 1;
    while (n < wanted && p[n] != '\0') ++n;
    return n;
}

}  // namespace

// ---- Win32 functions ----

UINT GetACP() {
    // The environment is read again on each call, so a change to the variable takes effect at once
    // for everything that resolves CP_ACP.
    const UINT chosen = ParseAnsiCodePage(std::getenv(kAnsiCodePageVariable));
    const CodePage* cp = FindCodePage(chosen);
    return cp != nullptr && cp->ansi ? chosen : kDefaultAnsiCodePage;
}

// Derived from the ANSI page: the Japanese ones share 932, UTF-8 stands for itself, and 1252 leads
// to 437.
UINT GetOEMCP() {
    switch (GetACP()) {
        case kShiftJISCodePage:
        case 20932:
        case 51932:
            return kShiftJISCodePage;
        case CP_UTF8:
            return CP_UTF8;
        default:
            return 437;
    }
}

// Takes the number literally: CP_ACP and the other symbolic values are not resolved. The qualified
// ::CodePage is needed because the parameter hides the type's name.
BOOL IsValidCodePage(UINT CodePage) {
    const ::CodePage* cp = FindCodePage(CodePage);
    if (cp == nullptr) return FALSE;
    // The UTF-16 and ISO-2022-JP rows have no iconv name to ask about.
    if (cp->scheme != Scheme::Iconv) return TRUE;
    return ThreadIconvCache().Knows(cp->iconvName, Direction::Decode) ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
    // A length of 0 is an error, as in Win32, where a result of 0 means failure. A null output is
    // accepted just together with a size of 0, and converting in place is refused.
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (lpWideCharStr == nullptr && cchWideChar != 0) ||
        static_cast<const void*>(lpWideCharStr) == static_cast<const void*>(lpMultiByteStr))
        return fail(ERROR_INVALID_PARAMETER);
    const ::CodePage* cp = resolve(CodePage);
    if (cp == nullptr) return fail(ERROR_INVALID_PARAMETER);
    if ((dwFlags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) != 0) return fail(ERROR_INVALID_FLAGS);

    // With -1 the terminator is part of the input and of the result: "abc" counts 4. With an
    // explicit length nothing is appended, and a NUL inside the text is converted like any
    // character.
    const size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    // A size of 0 makes the Sink count, even if the caller passed a pointer.
    Sink out(cchWideChar == 0 ? nullptr : reinterpret_cast<char*>(lpWideCharStr),
             static_cast<size_t>(cchWideChar) * sizeof(WCHAR));
    const Status status =
        decode(*cp, lpMultiByteStr, length, (dwFlags & MB_ERR_INVALID_CHARS) != 0, out);
    return finish(status, out.size() / sizeof(WCHAR));
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar) {
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
        static_cast<const void*>(lpWideCharStr) == static_cast<const void*>(lpMultiByteStr))
        return fail(ERROR_INVALID_PARAMETER);
    const ::CodePage* cp = resolve(CodePage);
    if (cp == nullptr) return fail(ERROR_INVALID_PARAMETER);
    // Six flags are accepted, but just WC_ERR_INVALID_CHARS and WC_NO_BEST_FIT_CHARS change the
    // conversion below.
    constexpr DWORD known = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                            WC_NO_BEST_FIT_CHARS | WC_ERR_INVALID_CHARS;
    if ((dwFlags & ~known) != 0) return fail(ERROR_INVALID_FLAGS);
    // A UTF form has no default character to report.
    if (cp->unicode && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))
        return fail(ERROR_INVALID_PARAMETER);

    const size_t count = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                           : static_cast<size_t>(cchWideChar);
    const EncodeOptions options{(dwFlags & WC_ERR_INVALID_CHARS) != 0,
                                (dwFlags & WC_NO_BEST_FIT_CHARS) != 0,
                                DefaultCharOf(*cp, lpDefaultChar)};
    Sink out(cbMultiByte == 0 ? nullptr : lpMultiByteStr, static_cast<size_t>(cbMultiByte));
    bool usedDefault = false;
    const Status status = encode(*cp, lpWideCharStr, count, options, out, usedDefault);
    // Stored whether or not the conversion succeeded; the argument errors above return without
    // touching it.
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return finish(status, out.size());
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
    const ::CodePage* cp = resolve(CodePage);
    if (cp == nullptr || lpCPInfo == nullptr) return fail(ERROR_INVALID_PARAMETER);
    FillCpInfo(*cp, lpCPInfo->MaxCharSize, lpCPInfo->DefaultChar, lpCPInfo->LeadByte);
    return TRUE;
}

BOOL GetCPInfoExA(UINT CodePage, DWORD dwFlags, LPCPINFOEXA lpCPInfoEx) {
    const ::CodePage* cp = resolve(CodePage);
    if (cp == nullptr || lpCPInfoEx == nullptr) return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0) return fail(ERROR_INVALID_FLAGS);
    FillCpInfo(*cp, lpCPInfoEx->MaxCharSize, lpCPInfoEx->DefaultChar, lpCPInfoEx->LeadByte);
    lpCPInfoEx->UnicodeDefaultChar = cp->unicodeDefault;
    lpCPInfoEx->CodePage = cp->number;
    // The zeroed field and the limit of MAX_PATH - 1 together keep the name terminated, which
    // strncpy alone does not promise.
    std::memset(lpCPInfoEx->CodePageName, 0, sizeof lpCPInfoEx->CodePageName);
    std::strncpy(lpCPInfoEx->CodePageName, cp->name, MAX_PATH - 1);
    return TRUE;
}

BOOL GetCPInfoExW(UINT CodePage, DWORD dwFlags, LPCPINFOEXW lpCPInfoEx) {
    if (lpCPInfoEx == nullptr) return fail(ERROR_INVALID_PARAMETER);
    CPINFOEXA narrow;
    // The last error is already set by the narrow version, which also checks the page and the
    // flags.
    if (!GetCPInfoExA(CodePage, dwFlags, &narrow)) return FALSE;
    lpCPInfoEx->MaxCharSize = narrow.MaxCharSize;
    std::copy(std::begin(narrow.DefaultChar), std::end(narrow.DefaultChar),
              lpCPInfoEx->DefaultChar);
    std::copy(std::begin(narrow.LeadByte), std::end(narrow.LeadByte), lpCPInfoEx->LeadByte);
    lpCPInfoEx->UnicodeDefaultChar = narrow.UnicodeDefaultChar;
    lpCPInfoEx->CodePage = narrow.CodePage;
    // The names are ASCII.
    std::copy(std::begin(narrow.CodePageName), std::end(narrow.CodePageName),
              lpCPInfoEx->CodePageName);
    return TRUE;
}

// FALSE can mean a byte that leads nothing or an unknown page; the last error is set just for the
// latter. UTF-8 has no lead ranges and gives FALSE for each byte.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
    const ::CodePage* cp = resolve(CodePage);
    if (cp == nullptr) return fail(ERROR_INVALID_PARAMETER);
    return InRanges(*cp, TestChar) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD /*dwFlags*/) {
    if (lpCurrentChar == nullptr) return nullptr;
    const ::CodePage* cp = resolve(CodePage);
    // For an unknown page the string is walked byte by byte. In either case the step is 0 at the
    // NUL, so the result then equals the argument.
    const size_t step =
        cp == nullptr ? (*lpCurrentChar != '\0' ? 1 : 0) : CharacterLength(*cp, lpCurrentChar);
    return const_cast<LPSTR>(lpCurrentChar + step);
}

LPSTR CharNextA(LPCSTR lpsz) { return CharNextExA(CP_ACP, lpsz, 0); }

LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
    if (lpszStart == nullptr || lpszCurrent == nullptr || lpszCurrent <= lpszStart)
        return const_cast<LPSTR>(lpszStart);
    // Only a walk from the start knows where characters begin.
    LPCSTR previous = lpszStart;
    // A trail byte can look like a character of its own. In 932, with 83 41 42 and the current
    // position at 2, the walk goes from 0 straight to 2 and the answer is 0; one byte back would
    // land inside the character.
    for (LPCSTR p = lpszStart; p < lpszCurrent && *p != '\0';) {
        previous = p;
        p = CharNextA(p);
    }
    return const_cast<LPSTR>(previous);
}

// ---- String helpers ----

namespace {

std::string describe(UINT codePage) { return "code page " + std::to_string(codePage); }

// Resolves the symbolic numbers first, because IsValidCodePage() does not, and throws when the
// page is not listed or iconv lacks its table.
const CodePage& RequireCodePage(UINT codePage) {
    const CodePage* cp = resolve(codePage);
    if (cp == nullptr || !IsValidCodePage(cp->number))
        throw TextConversionError("unsupported " + describe(codePage), codePage);
    return *cp;
}

// Turned into a TextConversionError that names the code page by the caller.
struct ConversionFailed : std::exception {
    explicit ConversionFailed(Status status) : status(status) {}
    const char* what() const noexcept override { return "text conversion failed"; }
    Status status;
};

// Runs a conversion into a string sized by a first guess, and by an exact
// count when the guess was short.
template <class String, class Convert>
String ConvertInto(size_t guess, Convert convert) {
    using Unit = typename String::value_type;
    // `convert` may run up to three times, so it has to start from the beginning of its input each
    // time and give the same result.
    String result(guess, Unit{});
    {
        Sink out(reinterpret_cast<char*>(result.data()), result.size() * sizeof(Unit));
        Status status = convert(out);
        if (status == Status::Ok) {
            result.resize(out.size() / sizeof(Unit));
            return result;
        }
        // More room helps just with a short buffer; another failure would come back on each pass.
        if (status != Status::InsufficientBuffer) throw ConversionFailed(status);
    }
    // The counting pass converts everything into the scratch area, so the size used for the last
    // pass is exact.
    Sink counter(nullptr, 0);
    if (Status status = convert(counter); status != Status::Ok) throw ConversionFailed(status);
    result.assign(counter.size() / sizeof(Unit), Unit{});
    Sink out(reinterpret_cast<char*>(result.data()), result.size() * sizeof(Unit));
    if (Status status = convert(out); status != Status::Ok) throw ConversionFailed(status);
    return result;
}

std::u16string DecodeText(UINT codePage, std::string_view text, InvalidText mode) {
    // Returns before the code page is looked at, so empty text converts under any number.
    if (text.empty()) return {};
    const CodePage& cp = RequireCodePage(codePage);
    const bool strict = mode == InvalidText::Strict;
    try {
        // Every supported code page needs at least one byte per UTF-16 unit.
        return ConvertInto<std::u16string>(text.size() + 1, [&](Sink& out) {
            return decode(cp, text.data(), text.size(), strict, out);
        });
    } catch (const ConversionFailed&) {
        throw TextConversionError("text is not valid in " + describe(cp.number), cp.number);
    }
}

std::string EncodeText(UINT codePage, std::u16string_view text, InvalidText mode) {
    if (text.empty()) return {};
    const CodePage& cp = RequireCodePage(codePage);
    const bool strict = mode == InvalidText::Strict;
    // Strict mode asks for both checks: lone surrogates fail, and a best-fit mapping counts as
    // unconvertible.
    const EncodeOptions options{strict, strict, DefaultCharOf(cp, nullptr)};
    bool usedDefault = false;
    std::string result;
    try {
        // Three bytes a unit cover UTF-8, where a pair takes four for two units. The escape
        // sequences of ISO-2022-JP can need more than the spare 8, and ConvertInto() then
        // measures.
        result = ConvertInto<std::string>(text.size() * 3 + 8, [&](Sink& out) {
            return encode(cp, text.data(), text.size(), options, out, usedDefault);
        });
    } catch (const ConversionFailed&) {
        throw TextConversionError("text has a broken surrogate pair for " + describe(cp.number),
                                  cp.number);
    }
    // An unmapped character does not stop the conversion, it sets the flag; strict mode therefore
    // discards the finished result here.
    if (strict && usedDefault)
        throw TextConversionError(
            "text has characters that " + describe(cp.number) + " cannot represent", cp.number);
    return result;
}

}  // namespace

std::u16string MultiByteToWide(UINT codePage, std::string_view text, InvalidText mode) {
    return DecodeText(codePage, text, mode);
}

std::string WideToMultiByte(UINT codePage, std::u16string_view text, InvalidText mode) {
    return EncodeText(codePage, text, mode);
}

std::string Utf16ToUtf8(std::u16string_view text, InvalidText mode) {
    return EncodeText(CP_UTF8, text, mode);
}

std::u16string Utf8ToUtf16(std::string_view text, InvalidText mode) {
    return DecodeText(CP_UTF8, text, mode);
}

// Gives the UTF-16 text and, for each unit, the byte offset of its character, with the text's
// length as a last entry. The letter a followed by U+3042 gives two units and the starts 0, 1, 4.
// On false both outputs hold a partial result at their full working size. The offsets have 32
// bits, which limits the text's length.
bool Utf8ToUtf16Units(std::string_view text, std::u16string& units,
                      std::vector<std::uint32_t>& starts) {
    // At most one unit a byte: written in place, then cut to size.
    units.resize(text.size());
    starts.resize(text.size() + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    char16_t* unit = units.data();
    std::uint32_t* start = starts.data();
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = bytes[at];
        *start++ = static_cast<std::uint32_t>(at);
        if (lead < 0x80) {
            *unit++ = lead;
            ++at;
            continue;
        }
        // Most of a Japanese line: a three-byte sequence, judged on its
        // code point (below U+0800 is overlong, D800-DFFF a surrogate) and
        // its two trail bytes at once; anything else takes the general test.
        if ((lead & 0xF0) == 0xE0 && text.size() - at >= 3) {
            // Flipping the top bit maps trail bytes 0x80-0xBF to 0-0x3F; any other byte keeps bit
            // 6 or 7. One comparison of the two values combined therefore tests both.
            const unsigned trail1 = bytes[at + 1] ^ 0x80u;
            const unsigned trail2 = bytes[at + 2] ^ 0x80u;
            const char32_t code = (lead & 0x0Fu) << 12 | trail1 << 6 | trail2;
            // The subtraction is unsigned: codes below 0xD800 wrap to huge values and pass, while
            // D800-DFFF give 0 to 0x7FF and fail.
            if ((trail1 | trail2) < 0x40 && code >= 0x800 && code - 0xD800 >= 0x800) {
                *unit++ = static_cast<char16_t>(code);
                at += 3;
                continue;
            }
        }
        const size_t size = WellFormedUtf8Length(bytes + at, text.size() - at);
        if (size == 0) return false;
        const char16_t* first = unit;
        unit = PutCodePoint(SequenceCode(bytes + at, size), unit);
        // Both halves of a pair get the same offset, so that `starts` keeps one entry for each
        // unit.
        if (unit - first == 2) *start++ = static_cast<std::uint32_t>(at);  // the pair's second
        at += size;
    }
    *start++ = static_cast<std::uint32_t>(text.size());
    units.resize(static_cast<size_t>(unit - units.data()));
    starts.resize(static_cast<size_t>(start - starts.data()));
    return true;
}

std::u16string AnsiToWide(std::string_view text, InvalidText mode) {
    return DecodeText(CP_ACP, text, mode);
}

std::string WideToAnsi(std::u16string_view text, InvalidText mode) {
    return EncodeText(CP_ACP, text, mode);
}

// Goes through UTF-16, and the mode applies to both steps. In lenient mode a malformed byte has
// become an ordinary character before the second step sees it.
std::string AnsiToUtf8(std::string_view text, InvalidText mode) {
    return Utf16ToUtf8(AnsiToWide(text, mode), mode);
}

std::string Utf8ToAnsi(std::string_view text, InvalidText mode) {
    return WideToAnsi(Utf8ToUtf16(text, mode), mode);
}
