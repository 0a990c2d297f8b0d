// Prints the source-word lattice of each Japanese sentence and its best
// segmentation (MorphAnalyzer::BestSegmentation), for
// developers; a word's conjugation ending is shown apart. Input is UTF-8; ASCII is taken as its
// full-width form, and a line is cut after "。", "！" and "？" and at the engine's sentence limit.
// Each word shows its properties; each address its nodes.
// With --segment only the segmentation is printed, one line per input line,
// words separated by spaces.
// With --kyoki FILE (a ".jkd" file) the words of that co-occurrence dictionary
// join the lookup.
// With --order FILE (an "ichij.dic") the ordering rules score the lattice's
// arcs first, and the best segmentation is the path they favour.
// Usage: zt_je_lattice [--data FOLDER] [--kyoki FILE] [--order FILE] [--segment] [--verbose]
//        [TEXT...]
//        (standard input without TEXT)

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/base/engine_state.h"
#include "je-engine/lookup/cooccurrence_access.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/lattice_order.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/rules/lexical_table.h"
#include "platform/win32/codepage.h"

namespace {

constexpr unsigned kEucJp = 20932;
constexpr std::uint16_t kSentenceKindMask = 0x1F7F;

std::filesystem::path DefaultData() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

std::string Utf8(std::string_view euc) { return Utf16ToUtf8(MultiByteToWide(kEucJp, euc)); }

// One two-byte EUC-JP character per input character: ASCII as full width,
// characters outside EUC-JP as "〓". Each character is converted once and
// remembered: the converter is slow beside the analysis.
class EucCharacters {
  public:
    // Into `euc`, whose room is kept from sentence to sentence.
    void Convert(std::u16string_view text, std::string& euc) {
        euc.resize(2 * text.size());
        char* out = euc.data();
        for (const char16_t ch : text) {
            std::array<char, 2>& bytes = codes_[ch];
            if (bytes[0] == 0) bytes = Code(ch);
            std::memcpy(out, bytes.data(), bytes.size());
            out += bytes.size();
        }
    }

  private:
    // The bytes of the character the converter gives, ASCII read as its
    // full-width form.
    static std::array<char, 2> Code(char16_t ch) {
        if (ch == u' ')
            ch = u'\u3000';
        else if (ch > 0x20 && ch < 0x7F)
            ch = static_cast<char16_t>(ch - 0x21 + 0xFF01);
        std::string one = WideToMultiByte(kEucJp, std::u16string_view(&ch, 1));
        if (one.size() != 2 || static_cast<std::uint8_t>(one[0]) < 0xA1)
            one = WideToMultiByte(kEucJp, u"\u3013");
        return {one[0], one[1]};
    }

    // Each character's two bytes as they are written; a first byte of 0
    // when not converted yet (no character's is).
    std::vector<std::array<char, 2>> codes_ = std::vector<std::array<char, 2>>(0x10000);
};

// The segmented text waiting to be written. A line is put together from
// pieces of a few bytes each (a word's stem, its ending, a blank): they are
// copied inline, without a call for each.
class OutputText {
  public:
    std::size_t size() const { return used_; }
    std::string_view View() const { return {bytes_.data(), used_}; }
    void clear() { used_ = 0; }
    void Put(char ch) {
        Reserve(1);
        bytes_[used_++] = ch;
    }
    void Put(std::string_view text) {
        Reserve(text.size());
        CopyShort(bytes_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }

  private:
    void Reserve(std::size_t more) {
        if (bytes_.size() - used_ < more) bytes_.resize(std::max(2 * bytes_.size(), used_ + more));
    }
    // Up to 16 bytes by two overlapping moves of the widest size that fits.
    static void CopyShort(char* to, const char* from, std::size_t bytes) {
        const auto copyPair = [&]<std::size_t N>() {
            char head[N];
            char tail[N];
            std::memcpy(head, from, N);
            std::memcpy(tail, from + bytes - N, N);
            std::memcpy(to, head, N);
            std::memcpy(to + bytes - N, tail, N);
        };
        if (bytes >= 8 && bytes <= 16) {
            copyPair.template operator()<8>();
        } else if (bytes >= 4 && bytes < 8) {
            copyPair.template operator()<4>();
        } else if (bytes > 16) {
            std::memcpy(to, from, bytes);
        } else {
            for (std::size_t i = 0; i < bytes; ++i) to[i] = from[i];
        }
    }

    std::vector<char> bytes_ = std::vector<char>(std::size_t{1} << 17);
    std::size_t used_ = 0;
};

// A line as the analysis reads it: its UTF-16 units without line breaks,
// where the UTF-8 of each begins, and its sentences. Well-formed UTF-8 is
// decoded in one pass and a word's piece is a copy of its bytes: the
// general converters are slow beside the analysis for the few characters
// of a line or a word. Other text goes through them, which judge bad
// sequences, and so do the pieces of a sentence with surrogates, whose
// halves a cut may part.
class LineText {
  public:
    void Read(std::string_view line) {
        text_ = line;
        const bool breaks =
            line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos;
        if (Utf8ToUtf16Units(line, units_, starts_) && !breaks) {
            NoteSurrogates();
            return;
        }
        if (breaks) {
            // The breaks leave the units, not the bytes: a bad sequence
            // around one is judged as it stands.
            std::u16string wide = Utf8ToUtf16(line);
            std::erase_if(wide, [](char16_t ch) { return ch == u'\r' || ch == u'\n'; });
            owned_ = Utf16ToUtf8(wide);
        } else {
            owned_ = Utf16ToUtf8(Utf8ToUtf16(line));
        }
        text_ = owned_;
        // Converted text is well-formed and decodes to the same units.
        if (!Utf8ToUtf16Units(text_, units_, starts_))
            throw std::logic_error("LineText: converted text is not well-formed");
        NoteSurrogates();
    }
    std::u16string_view Units() const { return units_; }
    // Appends the UTF-8 of `length` units from `from` of `sentence` (a
    // view of Units()).
    void Append(OutputText& out, std::u16string_view sentence, std::size_t from,
                std::size_t length) const {
        if (from > sentence.size()) throw std::out_of_range("LineText: piece past the sentence");
        length = std::min(length, sentence.size() - from);
        if (HasSurrogates(sentence)) {
            out.Put(Utf16ToUtf8(sentence.substr(from, length)));
            return;
        }
        const auto first = static_cast<std::size_t>(sentence.data() - units_.data()) + from;
        // The bytes are the line's own: no bounds to check again.
        out.Put({text_.data() + starts_[first], starts_[first + length] - starts_[first]});
    }

  private:
    static bool AnySurrogate(std::u16string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char16_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; });
    }
    void NoteSurrogates() { surrogates_ = AnySurrogate(units_); }
    bool HasSurrogates(std::u16string_view sentence) const {
        return surrogates_ && AnySurrogate(sentence);
    }

    std::string_view text_;  // the line, or owned_
    std::string owned_;
    std::u16string units_;
    std::vector<std::uint32_t> starts_;  // per unit, then the end
    bool surrogates_ = false;            // in the line
};

// The sentences of a line's units, into `sentences` as views of them.
void CutSentences(std::u16string_view text, std::vector<std::u16string_view>& sentences) {
    sentences.clear();
    // Asked of every character: most are below the full-width marks and are
    // not "。", two tests.
    const auto endsSentence = [](char16_t ch) {
        return ch == u'。' || (ch >= u'！' && (ch == u'！' || ch == u'？'));
    };
    constexpr auto kLongest = static_cast<std::size_t>(je::kMaxSentenceChars);
    for (std::size_t begin = 0; begin < text.size();) {
        // A sentence ends at its mark, at the engine's limit or with the line.
        const std::size_t limit = std::min(text.size(), begin + kLongest);
        std::size_t end = begin;
        while (end < limit && !endsSentence(text[end])) ++end;
        end = end < limit ? end + 1 : limit;
        sentences.push_back(text.substr(begin, end - begin));
        begin = end;
    }
}

// The heap on 2 MB pages where the kernel grants them: the analysis keeps
// its records (the analyzer's own 660 KB of tables, the lattice's words,
// strings, the place-name and merge vectors) over some 10 MB of heap, read
// at every step, and on 4 KB pages they took a TLB entry for each 4 KB. The
// heap grows once by room for the whole run, advised as huge pages; it is
// not trimmed, and large blocks come from it too rather than from mappings
// of their own. Advice only: where refused, the heap is as before.
void HeapOnHugePages() {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    constexpr int kRoom = 32 << 20;
    mallopt(M_TOP_PAD, kRoom);
    mallopt(M_TRIM_THRESHOLD, 2 * kRoom);
    mallopt(M_MMAP_THRESHOLD, kRoom);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // One block from the heap grows it by the whole room.
    void* volatile block = std::malloc(1 << 20);
    std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only whole aligned 2 MB stretches can be huge pages.
    constexpr auto kNoBreak = static_cast<std::uintptr_t>(-1);
    if (before == kNoBreak || after == kNoBreak || after <= before) return;
    const std::uintptr_t from = (before + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t to = after / kHugePage * kHugePage;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void PrintLattice(const je::MorphAnalyzer& analyzer) {
    const auto& lattice = analyzer.Lattice();
    for (int w = 0; w < lattice.count(); ++w) {
        const je::SourceWord& word = lattice[w];
        if (!word.Live() && w != lattice.end()) continue;
        std::cout << w << '\t' << int(word.start) << '+' << int(word.length) << '\t'
                  << Utf8(word.surface) << '\t' << Utf8(word.category) << "\t" << Utf8(word.pos)
                  << "\t" << word.conj << '\t' << lattice.Connection(w).left << '/'
                  << lattice.Connection(w).right << "\t->";
        for (int k = 0; k < word.succ.size(); ++k) std::cout << ' ' << int(word.succ[k]);
        const std::string_view text = word.tw_text;
        std::cout << '\t' << text.substr(0, text.find('\t'));
        std::string properties;
        if (word.props >= 0 && prop_get(analyzer.Properties(), word.props, "", properties) == 0)
            std::cout << '\t' << properties;
        std::cout << '\n';
    }
    // Address blocks: their nodes in English order.
    for (const je::AddressBlock& block : analyzer.Addresses()) {
        std::cout << "address " << block.start << '+' << block.length << ':';
        for (const je::AddressNode& node : block.nodes) {
            // A name after 字 may stand for itself in Japanese.
            std::cout << " [" << Utf8(node.surface) << ' ' << Utf8(node.pos) << ' '
                      << Utf8(node.translation.substr(0, node.translation.find('\t'))) << ']';
        }
        std::cout << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    HeapOnHugePages();
    std::filesystem::path data = DefaultData();
    bool segmentOnly = false;
    bool verbose = false;
    std::string kyokiPath;
    std::string orderPath;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--segment") == 0) {
            segmentOnly = true;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = argv[++i];
        } else if (std::strcmp(argv[i], "--kyoki") == 0 && i + 1 < argc) {
            kyokiPath = argv[++i];
        } else if (std::strcmp(argv[i], "--order") == 0 && i + 1 < argc) {
            orderPath = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::cerr << "usage: zt_je_lattice [--data FOLDER] [--kyoki FILE] [--order FILE] "
                         "[--segment] [--verbose] [TEXT...]\n";
            return 2;
        } else {
            texts.emplace_back(argv[i]);
        }
    }
    je::BunsetsuTables tables(verbose);
    if (tables.load_bunsetsu_dic(data) != 0) {
        std::cerr << "zt_je_lattice: cannot read " << (data / "bunsetsu.dic").string() << '\n';
        return 1;
    }
    const std::map<std::string, std::string, std::less<>> settings = {
        {"DICT_COMM_OPTIONAL", "jecom2/jecom3/jecom4/jecom5/jename"},
        {"DICT_TECH_OPTIONAL", "medicine/law"}};
    // Asked at every dictionary search: a name that begins as no setting does
    // is turned away before the map is searched.
    std::bitset<256> settingFirsts;
    for (const auto& entry : settings)
        settingFirsts.set(static_cast<unsigned char>(entry.first[0]));
    je::DictionaryOptions options;
    options.setting = [&](std::string_view name) -> std::optional<std::string> {
        if (name.empty() || !settingFirsts.test(static_cast<unsigned char>(name[0])))
            return std::nullopt;
        const auto found = settings.find(name);
        if (found == settings.end()) return std::nullopt;
        return found->second;
    };
    options.verbose = verbose;
    je::TranslationDictionaries dictionaries(options);
    const std::string folder = data.string() + "/";
    if (dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                           folder + "computing.jtd", std::nullopt, nullptr) != 0) {
        std::cerr << "zt_je_lattice: cannot open the translation dictionaries in " << folder
                  << '\n';
        return 1;
    }
    // On the heap, not the stack: its tables then lie on huge pages too.
    const auto analyzerRoom = std::make_unique<je::MorphAnalyzer>(tables, dictionaries, verbose);
    je::MorphAnalyzer& analyzer = *analyzerRoom;
    // The dictionary is opened as the engine opens the one DICT_KYOKI names:
    // one that cannot be read is reported and the analysis goes on without it.
    je::CooccurrenceAccess kyoki(je::engine_state().lockMode);
    if (!kyokiPath.empty()) {
        const std::filesystem::path file(kyokiPath);
        kyoki.kyoki_dic_open(
            [&](std::string_view name) -> std::optional<std::string> {
                if (name != "DICT_KYOKI") return std::nullopt;
                return file.stem().string();
            },
            [](std::string_view, std::string_view) {},
            [&](const std::string& fileName) -> std::optional<std::string> {
                const std::filesystem::path path = file.parent_path() / fileName;
                if (!std::filesystem::is_regular_file(path)) return std::nullopt;
                return path.string();
            });
        analyzer.SetCooccurrenceDictionary(&kyoki);
    }

    // The ordering rules, with the lexical table's property names for their
    // word conditions.
    je::IchijiDic order;
    LexicalTable lexical{};
    const RuleNameSlot* propertyNames = nullptr;
    if (!orderPath.empty()) {
        if (order.ichiji_dic_load(orderPath) != 0) {
            std::cerr << "zt_je_lattice: " << orderPath << " is no word-order dictionary\n";
            return 1;
        }
        if (load_lextbl_file(lexical, -1, (data / "jelextbl.dic").c_str()) == 0)
            propertyNames = lextbl_condition_names(lexical);
    }
    constexpr int kPreferenceWeight = 3;

    EucCharacters toEuc;
    // Kept from line to line, with their room.
    std::vector<std::u16string_view> sentences;
    std::string euc;
    LineText line;
    OutputText segmented;
    std::vector<int> path;
    // The segmented lines are written a block at a time, not a line at a
    // time through the stream: when the block is full, and before each read
    // of the input, which may wait for more.
    constexpr std::size_t kOutputBlock = 1 << 16;
    const auto analyse = [&](std::string_view text) {
        const std::size_t lineAt = segmented.size();
        line.Read(text);
        CutSentences(line.Units(), sentences);
        for (const std::u16string_view sentence : sentences) {
            toEuc.Convert(sentence, euc);
            const bool ok = analyzer.SetSentence(euc);
            const int result = ok ? analyzer.morph_analyze(0, kSentenceKindMask) : -1;
            if (!segmentOnly) {
                std::cout << "# " << Utf16ToUtf8(sentence) << "\n# morph_analyze " << result
                          << '\n';
                if (result == 0) PrintLattice(analyzer);
            }
            path.clear();
            if (result == 0 && order.Loaded()) {
                je::OrderLattice words =
                    je::OrderLatticeFrom(analyzer.Lattice(), &analyzer.Properties());
                je::OrderingInterpreter ordering(words, propertyNames, {});
                ordering.ichiji_order_sentence(order);
                path = je::PreferredPath(
                    words, analyzer.Lattice().end(),
                    [&](int w) { return je::MorphologyWordCost(analyzer.Lattice()[w]); },
                    kPreferenceWeight);
            } else if (result == 0) {
                analyzer.BestSegmentation(path);
            }
            if (segmented.size() > lineAt) segmented.Put(' ');
            if (path.empty()) {
                // One piece when the analysis failed.
                line.Append(segmented, sentence, 0, sentence.size());
                continue;
            }
            const auto& lattice = analyzer.Lattice();
            // A word's ending stands apart, as a morpheme of its own,
            // except the ending of the dictionary form.
            const std::size_t wordsAt = segmented.size();
            const auto piece = [&](int from, int length) {
                if (segmented.size() > wordsAt) segmented.Put(' ');
                line.Append(segmented, sentence, static_cast<std::size_t>(from),
                            static_cast<std::size_t>(length));
            };
            for (const int w : path) {
                const auto& word = lattice[w];
                const int ending = je::FieldIs(word.conj, "base") ? 0 : word.ending_length;
                const int stem = word.length - ending;
                piece(word.start - 1, stem);
                if (ending > 0) piece(word.start - 1 + stem, ending);
            }
        }
        segmented.Put('\n');
        if (segmentOnly && segmented.size() < kOutputBlock) return;
        if (!segmentOnly) std::cout << "best: ";
        std::cout << segmented.View();
        segmented.clear();
    };
    if (texts.empty()) {
        // Read in blocks as they come, not a character at a time through the
        // C streams; each whole line is analysed as soon as it is in.
        std::string pending;
        std::array<char, 1 << 16> block;
        for (;;) {
            std::cout << segmented.View();
            segmented.clear();
            const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                std::cerr << "zt_je_lattice: cannot read standard input\n";
                return 1;
            }
            if (got == 0) break;
            pending.append(block.data(), static_cast<std::size_t>(got));
            std::size_t from = 0;
            for (std::size_t end; (end = pending.find('\n', from)) != std::string::npos;
                 from = end + 1)
                analyse(std::string_view(pending).substr(from, end - from));
            pending.erase(0, from);
        }
        if (!pending.empty()) analyse(pending);
    } else {
        for (const auto& text : texts) analyse(text);
    }
    std::cout << segmented.View();
    return 0;
}
