/*
 * Turns program blocks into the bytes of jkkr.dic, and such bytes back into statements. Compiling
 * reads the source line by line, converts names and statements to EUC-JP and hands the joined body
 * of a block to pyacc_compile; writing then lays out header, name table and code area in that
 * order. Listing goes the other way: CodeLister starts at offset 0 and follows the two-byte
 * offsets stored in the nodes. Source faults are thrown as CompileError, while damaged code is
 * listed with "?" where a node cannot be read.
 */
#include "tools/je_network_compiler/dependency_program_compiler.h"

#include <sstream>

#include "je-engine/dependency/dependency_programs.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/pyacc.h"
#include "platform/win32/codepage.h"
#include "tools/je_network_compiler/network_compiler.h"

namespace je_network_compiler {
namespace {

// Dropping "\r" as well lets sources with CRLF line ends compile, since getline leaves it on the
// line. A line of blanks only gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Code page 20932 is EUC-JP; the text goes through UTF-16. Messages and listings need this because
// names and code are held in EUC-JP.
std::string Utf8(std::string_view euc) {
    return ::Utf16ToUtf8(::MultiByteToWide(20932, std::string(euc)));
}

// Keeps only a view, so the code must outlive the lister. Node offsets count from the start of
// that view, which excludes the length prefix.
class CodeLister {
  public:
    explicit CodeLister(std::string_view code) : code_(code) {}

    std::string Statement(std::size_t node, int depth = 0) const {
        // Damaged offsets can point back to an earlier node; the depth limit ends such a cycle,
        // and the range check catches offsets past the end.
        if (depth > kDepth || node >= code_.size()) return "?;";
        switch (std::uint8_t(code_[node])) {
            case kIfTag: {
                std::string text = "if (" + Condition(Off(node, 0), depth + 1, true) + ") then " +
                                   Block(Off(node, 1), depth + 1);
                // Offset 0 stands for a missing else branch; it cannot be confused with a real
                // branch, as the root node sits there.
                const std::size_t otherwise = Off(node, 2);
                if (otherwise == 0) return text;
                // An if in the else branch is written as "else_" plus its own "if (...)", which
                // gives the source's else_if without another pair of braces.
                if (otherwise < code_.size() && std::uint8_t(code_[otherwise]) == kIfTag)
                    return text + " else_" + Statement(otherwise, depth + 1);
                return text + " else " + Block(otherwise, depth + 1);
            }
            case 2:
                // A test and what follows it when it holds: an "if" without "else".
                return "if (" + Condition(Off(node, 0), depth + 1, true) + ") then " +
                       Block(Off(node, 1), depth + 1);
            case kSequenceTag:
                return Statement(Off(node, 0), depth + 1) + " " +
                       Statement(Off(node, 1), depth + 1);
            case kActionTag:
                return Text(node) + ";";
            default:
                return "?;";
        }
    }

  private:
    static constexpr int kDepth = 200;

    // Reads the i-th big-endian offset after the tag byte. In 02 00 05 00 0A at node 0, offset 0
    // is 5 and offset 1 is 10. When the bytes run past the end it returns the code size, which the
    // callers' range checks turn into "?".
    std::size_t Off(std::size_t node, int i) const {
        const std::size_t at = node + 1 + 2 * std::size_t(i);
        if (at + 2 > code_.size()) return code_.size();
        return std::size_t(std::uint8_t(code_[at])) << 8 | std::uint8_t(code_[at + 1]);
    }
    std::string Text(std::size_t node) const {
        if (node + 2 > code_.size()) return "?";
        std::size_t length = std::uint8_t(code_[node + 1]), start = node + 2;
        // A length byte of 0xFF announces a two-byte length after it: FF 01 2C means 300 bytes of
        // text, starting at node + 4 instead of node + 2.
        if (length == 0xFF) {
            if (node + 4 > code_.size()) return "?";
            length =
                std::size_t(std::uint8_t(code_[node + 2])) << 8 | std::uint8_t(code_[node + 3]);
            start += 2;
        }
        if (start + length > code_.size()) return "?";
        return std::string(code_.substr(start, length));
    }
    std::string Block(std::size_t node, int depth) const {
        // A single action stands without braces; a sequence or a nested if needs them to stay one
        // branch when compiled again.
        if (node < code_.size() && std::uint8_t(code_[node]) == kActionTag)
            return Statement(node, depth);
        return "{" + Statement(node, depth) + "}";
    }
    // Joined terms in parentheses unless they are the whole condition.
    std::string Condition(std::size_t node, int depth, bool whole = false) const {
        if (depth > kDepth || node >= code_.size()) return "?";
        const std::uint8_t tag = std::uint8_t(code_[node]);
        switch (tag) {
            case kAndTag:
            case kOrTag: {
                // Nested terms are listed with parentheses, so the listing keeps the grouping of
                // the tree without relying on the precedence of '&' and '|'.
                const std::string joined = Condition(Off(node, 0), depth + 1) +
                                           (tag == kOrTag ? " | " : " & ") +
                                           Condition(Off(node, 1), depth + 1);
                return whole ? joined : "(" + joined + ")";
            }
            case kOperandTag:
                return Text(node);
            default:
                return "?";
        }
    }

    std::string_view code_;
};

}  // namespace

// Works as a small state machine: opened holds the line of the current "program" and is 0 outside
// a block. The list of programs spans all sources, so names must be unique across files and not
// just within one.
std::vector<CompiledProgram> CompileDependencyPrograms(
    const std::vector<std::pair<std::string, std::string>>& named_sources) {
    std::vector<CompiledProgram> programs;
    for (const auto& source : named_sources) {
        // Named, not bound: a lambda below captures the file's name.
        const std::string& file = source.first;
        std::istringstream in(source.second);
        std::string line, body, name;
        int number = 0, opened = 0;
        auto fail = [&](int at, const std::string& what) {
            throw CompileError(file + ":" + std::to_string(at) + ": " + what);
        };
        while (std::getline(in, line)) {
            ++number;
            const std::string trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#') continue;
            // The line is already trimmed, so a bare "program" has no blank after it and needs its
            // own test; substr(7) then yields an empty name, which is rejected below. A word such
            // as "programs" does not match.
            if (trimmed.starts_with("program ") || trimmed == "program") {
                if (opened) fail(number, "program " + name + " has no end");
                // Converted before the length check, because the limit counts EUC-JP bytes: five
                // two-byte kanji take 10 and fit, six take 12 and do not.
                name = EucText(Trim(std::string_view(trimmed).substr(7)));
                if (name.empty() || name.size() > kKkrNameLength)
                    fail(number, "a program name takes 1 to 11 bytes");
                for (const CompiledProgram& p : programs)
                    if (p.name == name) fail(number, "program " + Utf8(name) + " is named twice");
                opened = number;
                body.clear();
                continue;
            }
            if (!opened) fail(number, "a statement outside a program");
            if (trimmed == "end") {
                CompiledProgram program{name, {}};
                std::string message;
                // The body has lost its line breaks by now, so errors in statements are reported
                // at the line of "program", not at the faulty statement.
                if (pyacc_compile(body.c_str(), program.code, message) < 0)
                    fail(opened, "program " + Utf8(name) + ": " + Utf8(message));
                if (program.code.size() >= kKkrMax)
                    fail(opened, "program " + Utf8(name) + " reaches 28000 bytes");
                programs.push_back(std::move(program));
                opened = 0;
                continue;
            }
            // The joining blank keeps the last word of one line apart from the first word of the
            // next.
            body += (body.empty() ? "" : " ") + EucText(trimmed);
        }
        // A block cannot continue in the next file, as the reading state starts anew for each
        // source.
        if (opened) fail(opened, "program " + Utf8(name) + " has no end");
    }
    if (programs.size() > kKkrNames) throw CompileError("more than 255 dependency programs");
    return programs;
}

std::vector<std::uint8_t> WriteDependencyPrograms(const std::vector<CompiledProgram>& programs) {
    std::vector<std::uint8_t> out(je::kKkrHeaderSize, 0);
    std::copy(std::begin(je::kCnetVersion), std::end(je::kCnetVersion), out.begin());
    // Numbers in the header and name table are little-endian, unlike the offsets inside the code.
    // Writing by index stays valid when out grows and reallocates.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put32(16, 1);
    put32(20, 2);
    const std::size_t names = out.size();
    put32(24, std::uint32_t(names));
    put32(28, std::uint32_t(programs.size()));
    // The table gets its full size before the area start is taken, so the code can be appended
    // without moving anything. The zero fill pads the names; one of 11 bytes still has a zero
    // before the number at byte 12.
    out.resize(names + programs.size() * je::kKkrNameSize, 0);
    const std::size_t area = out.size();
    put32(32, std::uint32_t(area));
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::size_t at = names + i * je::kKkrNameSize;
        std::copy(programs[i].name.begin(), programs[i].name.end(),
                  out.begin() + std::ptrdiff_t(at));
        // The offset is relative to the area and must be taken before the code is appended:
        // programs of 20 and 30 bytes get 0 and 20.
        put32(at + 12, std::uint32_t(out.size() - area));
        out.insert(out.end(), programs[i].code.begin(), programs[i].code.end());
    }
    return out;
}

std::string ListDependencyProgram(std::string_view code) {
    if (code.empty()) return {};
    return CodeLister(code).Statement(0);
}

std::string ListDependencyPrograms(const je::DependencyPrograms& programs) {
    std::string text;
    for (const auto& [name, code] : programs.Entries())
        text += "program " + Utf8(name) + "\n  " + Utf8(ListDependencyProgram(code)) + "\nend\n";
    return text;
}

}  // namespace je_network_compiler
