// zt_translate_file: translates text files (or standard input, or text given on the command
// line) between English and Japanese through the engine objects, as the suite's programs reach
// them, and writes UTF-8 with one output line for each input line (or paragraph). Each line goes
// to the engine of its script unless --from, --to or --engine say otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"
#include "tools/translate_file/engine_client.h"
#include "tools/translate_file/html_document.h"
#include "tools/translate_file/text_lines.h"
#include "tools/translate_file/worker_processes.h"

namespace {

constexpr const char* kProgram = "zt_translate_file";
// Inputs longer than this many lines get a progress line.
constexpr std::size_t kProgressLines = 200;
// Longest piece of a line one translation gets: far below the engine's token numbers, and small
// enough that the memory of a translation stays a few megabytes.
constexpr std::size_t kPieceCharacters = 32768;
// Longest HTML document, which goes to the engine whole.
constexpr std::size_t kLongestDocument = 1 << 24;
// How much of a file is read to tell whether it is HTML.
constexpr std::size_t kMarkupSniffCharacters = 4096;
// Output is written in blocks of about this size.
constexpr std::size_t kOutputBlock = 1 << 16;
// Fewest lines worth a worker process of their own: starting one costs about as much as
// translating this many.
constexpr std::size_t kLinesPerWorker = 200;

constexpr const char* kUsage =
    "usage: zt_translate_file [OPTION...] [FILE...]\n"
    "Translates English text into Japanese and Japanese text into English (each line by its\n"
    "script, or as --from, --to or --engine say) and writes it in UTF-8, one line for each\n"
    "line read.\n"
    "Reads standard input when neither FILE nor -e is given (FILE \"-\" is standard input).\n"
    "\n"
    "  -e, --text TEXT      translate TEXT (may be given more than once)\n"
    "  -o, --output FILE    write to FILE, replaced only once everything is translated\n"
    "      --encoding NAME  the input's encoding: utf-8, utf-16, shift_jis, euc-jp,\n"
    "                       iso-2022-jp or latin-1 (default: detected)\n"
    "      --paragraphs     join lines up to a blank line and translate them as one paragraph\n"
    "      --bilingual      write each source line, a tab, and its translation\n"
    "      --html           translate every input as an HTML document, keeping its markup\n"
    "                       (without it, files and texts are taken for HTML by their name,\n"
    "                       .html or .htm, or by their first markup; standard input by\n"
    "                       its first line)\n"
    "      --plain          translate every input as plain text\n"
    "      --from LANGUAGE  the input's language, en or ja (default: each line's script)\n"
    "      --to LANGUAGE    the language to translate into, ja or en\n"
    "      --engine PROGID  translate everything with the registered engine of that ProgID,\n"
    "                       for example ZPJETranslationEngine.TranslationEngine\n"
    "  -j, --jobs N         translate a long plain-text file in N processes side by side\n"
    "                       (default: one for each processor; the output is the same)\n"
    "Japanese goes to the Japanese-to-English engine, whose server must be registered\n"
    "(ZPJETranslationEngine -RegServer).\n"
    "  -h, --help           show this help\n"
    "      --version        show the version\n";

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An input in Japanese that cannot be translated from Japanese.
class JapaneseInputError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Direction { ByScript, EnglishToJapanese, JapaneseToEnglish };

constexpr const char* kJapaneseToEnglishProgID = "ZPJETranslationEngine.TranslationEngine";

// One input: a file ("-" for standard input) or a text from the command line.
struct Source {
    std::string name;
    std::optional<std::string> text;
};

struct Options {
    bool help = false;
    bool version = false;
    bool html = false;
    bool plain = false;
    bool paragraphs = false;
    bool bilingual = false;
    TextEncoding encoding = TextEncoding::Detect;
    Direction direction = Direction::ByScript;
    std::string output;  // empty: standard output
    std::string engine;  // ProgID; empty: the built-in English-to-Japanese engine
    std::vector<Source> sources;
    std::size_t jobs = 0;  // 0: one for each processor
    // A worker's part of its one file: the lines from `firstLine` on, `lineCount` of them.
    std::size_t firstLine = 0;  // 0: the whole of every input
    std::size_t lineCount = 0;
    // The options a worker is given to translate as this run does.
    std::vector<std::string> workerArguments;
};

std::size_t PositiveNumber(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value == 0 || text[0] == '-' || text[0] == '+')
        throw UsageError("option '" + option + "' needs a positive number, not '" + text + "'");
    return value;
}

// The direction a --from or --to value names: "from" ja, or "to" en, is Japanese to English.
Direction DirectionOf(const std::string& option, const std::string& language) {
    const bool from = option == "--from";
    if (language == "ja") return from ? Direction::JapaneseToEnglish : Direction::EnglishToJapanese;
    if (language == "en") return from ? Direction::EnglishToJapanese : Direction::JapaneseToEnglish;
    throw UsageError("unknown language '" + language + "' for '" + option + "' (known: en, ja)");
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    bool filesOnly = false;
    std::optional<Direction> from, to;
    const auto value = [&](int& i, const std::string& option) -> std::string {
        if (i + 1 >= argc) throw UsageError("option '" + option + "' needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (filesOnly || argument == "-" || argument[0] != '-') {
            options.sources.push_back({argument, std::nullopt});
        } else if (argument == "--") {
            filesOnly = true;
        } else if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--html") {
            options.html = true;
        } else if (argument == "--plain") {
            options.plain = true;
        } else if (argument == "--paragraphs") {
            options.paragraphs = true;
            options.workerArguments.push_back(argument);
        } else if (argument == "--bilingual") {
            options.bilingual = true;
            options.workerArguments.push_back(argument);
        } else if (argument == "-j" || argument == "--jobs") {
            options.jobs = PositiveNumber(argument, value(i, argument));
        } else if (argument == "--worker-lines") {
            // Given by a run to the workers it starts: FIRST:COUNT.
            const std::string range = value(i, argument);
            const std::size_t colon = range.find(':');
            if (colon == std::string::npos)
                throw UsageError("option '--worker-lines' needs FIRST:COUNT");
            options.firstLine = PositiveNumber(argument, range.substr(0, colon));
            options.lineCount = PositiveNumber(argument, range.substr(colon + 1));
        } else if (argument == "-e" || argument == "--text") {
            options.sources.push_back({"command line", value(i, argument)});
        } else if (argument == "-o" || argument == "--output") {
            options.output = value(i, argument);
            if (options.output.empty()) throw UsageError("option '" + argument + "' needs a file");
        } else if (argument == "--from") {
            from = DirectionOf(argument, value(i, argument));
            options.workerArguments.insert(options.workerArguments.end(), {argument, argv[i]});
        } else if (argument == "--to") {
            to = DirectionOf(argument, value(i, argument));
            options.workerArguments.insert(options.workerArguments.end(), {argument, argv[i]});
        } else if (argument == "--engine") {
            options.engine = value(i, argument);
            if (options.engine.empty()) throw UsageError("option '--engine' needs a ProgID");
            options.workerArguments.insert(options.workerArguments.end(), {argument, argv[i]});
        } else if (argument == "--encoding") {
            const std::string name = value(i, argument);
            options.workerArguments.insert(options.workerArguments.end(), {argument, name});
            const std::optional<TextEncoding> encoding = TextEncodingFromName(name);
            if (!encoding)
                throw UsageError("unknown encoding '" + name + "' (known: " + kTextEncodingNames +
                                 ")");
            options.encoding = *encoding;
        } else {
            throw UsageError("unknown option '" + argument + "'");
        }
    }
    if (options.html && options.plain) throw UsageError("--html and --plain exclude each other");
    if (from && to && *from != *to)
        throw UsageError("--from and --to must name different languages");
    if ((from || to) && !options.engine.empty())
        throw UsageError("--engine names the engine: no --from or --to");
    if (from || to) options.direction = from ? *from : *to;
    if (options.html && (options.paragraphs || options.bilingual))
        throw UsageError("--html translates whole documents: no --paragraphs or --bilingual");
    if (options.sources.empty()) options.sources.push_back({"-", std::nullopt});
    if (options.firstLine != 0 && (options.sources.size() != 1 || options.sources[0].text))
        throw UsageError("--worker-lines takes one file");
    if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
    return options;
}

// Where the translation goes: standard output, or a file that replaces its old self only once
// everything is written. A failed write is an error, not a silent end.
class Output {
  public:
    explicit Output(const std::string& file) {
        if (!file.empty()) file_ = std::make_unique<win32::AtomicFileWriter>(file);
    }
    void Write(std::string_view text) {
        pending_ += text;
        if (pending_.size() >= kOutputBlock) Flush();
    }
    void Commit() {
        Flush();
        if (file_) {
            file_->Commit();
        } else if (std::fflush(stdout) != 0) {
            Fail();
        }
    }

  private:
    void Flush() {
        if (file_) {
            file_->Write(pending_);
        } else if (std::fwrite(pending_.data(), 1, pending_.size(), stdout) != pending_.size() ||
                   std::fflush(stdout) != 0) {
            Fail();
        }
        pending_.clear();
    }
    [[noreturn]] static void Fail() {
        throw std::runtime_error(std::string("standard output: cannot write: ") +
                                 std::strerror(errno));
    }

    std::unique_ptr<win32::AtomicFileWriter> file_;
    std::string pending_;
};

// Text whose Japanese characters outweigh its Latin letters; a Japanese character counts as
// eight letters, so that Japanese text with English names in it ("Changelog を取得") is Japanese
// and English quoting a Japanese word is English.
bool IsJapanese(std::u16string_view text) {
    std::size_t japanese = 0, latin = 0;
    for (char16_t c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) ++latin;
        if ((c >= 0x3041 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
            (c >= 0xFF66 && c <= 0xFF9F))
            ++japanese;
    }
    return japanese * 8 > latin;
}

[[noreturn]] void ThrowJapanese(const std::string& name, std::size_t line) {
    throw JapaneseInputError(name + ": line " + std::to_string(line) +
                             " is Japanese, and --from en or --to ja translates English only");
}

// The text of markup outside its tags, for telling its language.
std::u16string TextOutsideTags(std::u16string_view markup) {
    std::u16string text;
    bool inTag = false;
    for (char16_t c : markup) {
        if (c == u'<') inTag = true;
        if (!inTag) text += c;
        if (c == u'>') inTag = false;
    }
    return text;
}

std::u16string_view TrimmedOfSpaces(std::u16string_view text) {
    const std::size_t start = text.find_first_not_of(u" \t\r\n\u3000");
    if (start == std::u16string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(u" \t\r\n\u3000") - start + 1);
}

bool HasLatinLetters(std::u16string_view text) {
    for (char16_t c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

// The engines of a run, each started when first needed: the one --engine names; else the
// English-to-Japanese engine for English and the Japanese-to-English one for Japanese. Japanese
// that comes back unchanged is counted.
class Engines {
  public:
    explicit Engines(const Options& options) : options_(options) {}

    // Starts the engine for Japanese now, so that a run that cannot translate its Japanese
    // files fails before it writes anything.
    void PrepareForJapanese(const std::string& where) {
        if (options_.engine.empty() && options_.direction != Direction::EnglishToJapanese)
            Japanese(where);
    }

    std::u16string Translate(std::u16string_view text, const std::string& where, bool html) {
        const bool japanese = IsJapanese(html ? TextOutsideTags(text) : std::u16string(text));
        EngineClient& engine = For(text, japanese, where);
        if (html) engine.SetHTML(true);
        std::u16string translation = engine.Translate(text);
        if (html) engine.SetHTML(false);
        if (japanese && (translation == text || TrimmedOfSpaces(translation).empty()))
            ++untranslated_;
        return translation;
    }

    // How many Japanese texts came back as they went in, or empty.
    std::size_t Untranslated() const { return untranslated_; }

  private:
    EngineClient& For(std::u16string_view text, bool japanese, const std::string& where) {
        if (!options_.engine.empty()) {
            if (!named_) named_ = std::make_unique<EngineClient>(Utf8ToUtf16(options_.engine));
            return *named_;
        }
        bool toEnglish = options_.direction == Direction::JapaneseToEnglish;
        // Text of neither script stays with an engine already started, Japanese first when it
        // was the last used or the only one.
        if (options_.direction == Direction::ByScript)
            toEnglish =
                japanese || (!HasLatinLetters(text) && japanese_ && (lastToEnglish_ || !english_));
        lastToEnglish_ = toEnglish;
        if (toEnglish) return Japanese(where);
        if (!english_) english_ = std::make_unique<EngineClient>();
        return *english_;
    }

    EngineClient& Japanese(const std::string& where) {
        if (japanese_) return *japanese_;
        try {
            japanese_ = std::make_unique<EngineClient>(Utf8ToUtf16(kJapaneseToEnglishProgID));
        } catch (const std::exception& e) {
            const std::string reason = e.what();
            throw JapaneseInputError(
                where +
                " is Japanese, and translation from Japanese to English is not available: " +
                reason +
                (reason.find("not registered") != std::string::npos
                     ? " (run ZPJETranslationEngine -RegServer)"
                     : ""));
        }
        return *japanese_;
    }

    const Options& options_;
    std::unique_ptr<EngineClient> named_, english_, japanese_;
    bool lastToEnglish_ = false;
    std::size_t untranslated_ = 0;
};

// A source opened for reading; a text from the command line is UTF-8.
class OpenSource {
  public:
    OpenSource(const Source& source, TextEncoding encoding) {
        if (source.text) {
            text_.str(*source.text + "\n");  // a line of its own, as a line of a file is
            reader_ = std::make_unique<TextLineReader>(text_, source.name, kPieceCharacters,
                                                       TextEncoding::Utf8);
        } else {
            reader_ = std::make_unique<TextLineReader>(source.name, kPieceCharacters, encoding);
        }
    }
    TextLineReader& Reader() { return *reader_; }

  private:
    std::istringstream text_;
    std::unique_ptr<TextLineReader> reader_;
};

std::string DisplayName(const Source& source) {
    return source.name == "-" ? "standard input" : source.name;
}

// What is known of a source before the engine starts.
struct SourcePlan {
    std::size_t lines = 0;              // 0: unknown
    std::size_t firstJapaneseLine = 0;  // 0: none (or unknown)
    bool html = false;
    bool htmlByFirstLine = false;  // not read before: HTML when its first line is
    // The lines a paragraph starts on (with --paragraphs): the first, and each after a blank one.
    std::vector<std::size_t> paragraphStarts;
};

// Reads a file through once before anything is translated: its encoding is checked, its first
// Japanese line found (refused when only English is to be translated), its lines counted and its
// kind told (HTML or plain text). Standard input and
// what is not a regular file may be read only once or never end: their lines are unknown and
// checked as they come, and told to be HTML by their first line.
SourcePlan Examine(const Source& source, const Options& options) {
    SourcePlan plan;
    plan.html = options.html || (!options.plain && LooksLikeHTML(source.name, u""));
    struct stat status {};
    if (source.name == "-" || (!source.text && ::stat(source.name.c_str(), &status) == 0 &&
                               !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))) {
        plan.htmlByFirstLine = !options.plain && !plan.html;
        return plan;
    }
    OpenSource open(source, options.encoding);
    std::u16string line, start;
    bool blank = true;
    for (std::u16string piece; open.Reader().Next(piece);) {
        if (start.size() < kMarkupSniffCharacters) start += piece + u'\n';
        if (line.size() < kPieceCharacters) line += piece;
        if (open.Reader().LineGoesOn()) continue;
        ++plan.lines;
        if (options.paragraphs && blank) plan.paragraphStarts.push_back(plan.lines);
        blank = line.find_first_not_of(u" \t\r") == std::u16string::npos;
        if (IsJapanese(line) && plan.firstJapaneseLine == 0) {
            plan.firstJapaneseLine = plan.lines;
            if (options.engine.empty() && options.direction == Direction::EnglishToJapanese)
                ThrowJapanese(DisplayName(source), plan.lines);
        }
        line.clear();
    }
    if (!options.plain && !plan.html) plan.html = LooksLikeHTML(source.name, start);
    return plan;
}

class FileTranslator {
  public:
    FileTranslator(Engines& engines, Output& output, const Options& options)
        : engines_(engines), output_(output), options_(options) {}

    // One output line for each input line (or paragraph), written as it is translated, with the
    // source's own line end (CR LF stays CR LF); the engine's line ends inside a line are made
    // spaces. A long line goes to the engine in pieces as it is read, so that memory and one
    // translation's token numbers stay bounded whatever the length of the line (a bilingual
    // line, whose source is written first, is kept whole). The plan's line count is 0 when unknown.
    void TranslateLines(const Source& source, const SourcePlan& plan) {
        OpenSource open(source, options_.encoding);
        TextLineReader& reader = open.Reader();
        name_ = DisplayName(source);
        // A worker's lines: those before its first are read past, and it stops after its last.
        const std::size_t firstLine = options_.firstLine == 0 ? 1 : options_.firstLine;
        const std::size_t endLine =
            options_.firstLine == 0 ? static_cast<std::size_t>(-1) : firstLine + options_.lineCount;
        done_ = firstLine - 1;
        totalLines_ = plan.lines;
        std::u16string sourceLine, japaneseLine;
        bool first = plan.htmlByFirstLine;
        for (std::size_t line = 1; line < firstLine && reader.Next(sourceLine);)
            if (!reader.LineGoesOn()) ++line;
        sourceLine.clear();
        for (std::u16string piece; done_ + 1 < endLine && reader.Next(piece);) {
            if (first && LooksLikeHTML(source.name, piece)) {
                if (reader.LineEnded()) piece += u'\n';
                TranslateDocumentFrom(source, reader, std::move(piece));
                return;
            }
            first = false;
            const bool lineEnds = !reader.LineGoesOn();
            const bool crlf = lineEnds && !piece.empty() && piece.back() == u'\r';
            if (crlf) piece.pop_back();
            if (sourceLine.size() < kPieceCharacters) sourceLine += piece;
            if (lineEnds) Count(sourceLine);
            if (options_.paragraphs) {
                if (lineEnds) AddParagraphLine(sourceLine, crlf, reader.LineEnded());
            } else if (options_.bilingual) {
                japaneseLine += Translation(piece, done_ + (lineEnds ? 0 : 1));
                if (lineEnds) WriteLine(sourceLine, japaneseLine, crlf, reader.LineEnded());
            } else {
                std::u16string japanese = Translation(piece, done_ + (lineEnds ? 0 : 1));
                if (lineEnds) TrimEnd(japanese);
                std::string out = Utf16ToUtf8(japanese);
                if (crlf) out += '\r';
                if (reader.LineEnded()) out += '\n';
                output_.Write(out);
            }
            if (lineEnds) sourceLine.clear(), japaneseLine.clear();
        }
        FlushParagraph();
    }

    // An HTML document goes to the engine whole, up to a bound on its length, through the
    // engine's markup chain; it is written in UTF-8 and says so.
    void TranslateDocument(const Source& source) {
        OpenSource open(source, options_.encoding);
        TranslateDocumentFrom(source, open.Reader(), u"");
    }

  private:
    // The document: the text read so far, and the rest of the reader's.
    void TranslateDocumentFrom(const Source& source, TextLineReader& reader, std::u16string text) {
        for (std::u16string piece; reader.Next(piece);) {
            text += piece;
            if (reader.LineEnded()) text += u'\n';
            if (text.size() > kLongestDocument)
                throw InputError(DisplayName(source) + ": longer than " +
                                 std::to_string(kLongestDocument) +
                                 " characters, too long for one HTML translation");
        }
        std::fprintf(stderr, "%s: %s: HTML, translated with its markup kept\n", kProgram,
                     DisplayName(source).c_str());
        const std::u16string translation =
            engines_.Translate(DeclareUTF8Charset(text), DisplayName(source), true);
        output_.Write(Utf16ToUtf8(translation));
    }

    static void TrimEnd(std::u16string& text) {
        while (!text.empty() && text.back() == u' ') text.pop_back();
    }

    // The translation of a piece of the line numbered `line`, on one line.
    std::u16string Translation(const std::u16string& text, std::size_t line) {
        std::u16string translation =
            text.empty()
                ? text
                : engines_.Translate(text, name_ + ": line " + std::to_string(line), false);
        for (char16_t& c : translation)
            if (c == u'\n' || c == u'\r') c = u' ';
        return translation;
    }

    // Counts a whole line: progress, and the refusal of Japanese input not checked before.
    void Count(const std::u16string& line) {
        ++done_;
        if (totalLines_ == 0 && options_.engine.empty() &&
            options_.direction == Direction::EnglishToJapanese && IsJapanese(line))
            ThrowJapanese(name_, done_);
        if (done_ % 100 != 0 || options_.firstLine != 0) return;
        if (totalLines_ > kProgressLines)
            std::fprintf(stderr, "%s: %zu of %zu lines\n", kProgram, done_, totalLines_);
        else if (totalLines_ == 0 && done_ > kProgressLines)
            std::fprintf(stderr, "%s: %zu lines\n", kProgram, done_);
    }

    // The source (its tabs made spaces, so the one tab parts the two) and a tab before the
    // translation when bilingual.
    void WriteLine(std::u16string source, std::u16string japanese, bool crlf, bool lineFeed) {
        TrimEnd(japanese);
        std::u16string text;
        if (options_.bilingual) {
            for (char16_t& c : source)
                if (c == u'\t') c = u' ';
            text = source + u'\t';
        }
        text += japanese;
        std::string out = Utf16ToUtf8(text);
        if (crlf) out += '\r';
        if (lineFeed) out += '\n';
        output_.Write(out);
    }

    // A paragraph is the lines up to a blank line, joined with spaces; a blank line stays.
    void AddParagraphLine(const std::u16string& line, bool crlf, bool lineFeed) {
        const bool blank = line.find_first_not_of(u" \t") == std::u16string::npos;
        if (blank) {
            FlushParagraph();
            output_.Write(std::string(crlf ? "\r" : "") + (lineFeed ? "\n" : ""));
            return;
        }
        std::u16string_view text = line;
        const std::size_t start = text.find_first_not_of(u" \t");
        text = text.substr(start, text.find_last_not_of(u" \t") - start + 1);
        if (!paragraph_.empty()) paragraph_ += u' ';
        paragraph_ += text;
        paragraphCrlf_ = crlf;
        paragraphLineFeed_ = lineFeed;
        // A paragraph without blank lines for pages on end goes out in bounded parts.
        if (paragraph_.size() > kPieceCharacters) FlushParagraph();
    }

    void FlushParagraph() {
        if (paragraph_.empty()) return;
        WriteLine(paragraph_, Translation(paragraph_, done_), paragraphCrlf_, paragraphLineFeed_);
        paragraph_.clear();
    }

    Engines& engines_;
    Output& output_;
    const Options& options_;
    std::string name_;
    std::size_t done_ = 0;
    std::size_t totalLines_ = 0;
    std::u16string paragraph_;
    bool paragraphCrlf_ = false;
    bool paragraphLineFeed_ = false;
};

// Exit codes of a worker beside those of the program: its part is written whole, but some
// Japanese came back untranslated.
constexpr int kWorkerUntranslated = 4;

// A worker that failed; the run ends with `code`.
class WorkerFailure : public std::runtime_error {
  public:
    WorkerFailure(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code;
};

// How many workers share a file: one for each kLinesPerWorker lines, at most --jobs. A file is
// shared only when the parts give the output the whole gives: its lines are counted and plain,
// and each goes to an engine chosen without the lines before it (a line of neither script goes
// to the engine the line before it used, so a file in both scripts stays whole).
std::size_t WorkersFor(const SourcePlan& plan, const Options& options) {
    if (options.jobs < 2 || options.firstLine != 0 || plan.html || plan.htmlByFirstLine ||
        plan.lines < 2 * kLinesPerWorker)
        return 1;
    if (options.engine.empty() && options.direction == Direction::ByScript &&
        plan.firstJapaneseLine != 0)
        return 1;
    return std::min(options.jobs, plan.lines / kLinesPerWorker);
}

// The workers' parts, as (first line, line count): about equal, each starting a paragraph with
// --paragraphs.
std::vector<std::pair<std::size_t, std::size_t>> Parts(const SourcePlan& plan, std::size_t workers,
                                                       bool paragraphs) {
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < workers; ++k) {
        std::size_t start = 1 + k * plan.lines / workers;
        if (paragraphs) {
            const auto next =
                std::lower_bound(plan.paragraphStarts.begin(), plan.paragraphStarts.end(), start);
            if (next == plan.paragraphStarts.end()) break;
            start = *next;
        }
        if (starts.empty() || start > starts.back()) starts.push_back(start);
    }
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : plan.lines + 1;
        parts.emplace_back(starts[k], end - starts[k]);
    }
    return parts;
}

// Translates a file in parts, each by a process of this program, written in order. True when
// some Japanese came back untranslated (each worker has said how much).
bool TranslateInWorkers(const Source& source, const SourcePlan& plan, const Options& options,
                        const std::vector<std::pair<std::size_t, std::size_t>>& parts,
                        Output& output) {
    std::vector<std::vector<std::string>> commands;
    for (const auto& [first, count] : parts) {
        std::vector<std::string> command = {"/proc/self/exe"};
        command.insert(command.end(), options.workerArguments.begin(),
                       options.workerArguments.end());
        command.insert(command.end(),
                       {"--plain", "--jobs", "1", "--worker-lines",
                        std::to_string(first) + ":" + std::to_string(count), "--", source.name});
        commands.push_back(std::move(command));
    }
    if (plan.lines > kProgressLines)
        std::fprintf(stderr, "%s: %s: %zu lines, in %zu processes\n", kProgram,
                     DisplayName(source).c_str(), plan.lines, commands.size());
    WorkerProcesses processes(commands);
    const std::vector<int> codes =
        processes.Run([&](std::string_view text) { output.Write(text); });
    bool untranslated = false;
    for (int code : codes) {
        if (code == 3) throw WorkerFailure(DisplayName(source) + ": not translated", 3);
        if (code != 0 && code != kWorkerUntranslated)
            throw WorkerFailure(
                DisplayName(source) + ": a part failed (exit code " + std::to_string(code) + ")",
                1);
        untranslated = untranslated || code == kWorkerUntranslated;
    }
    return untranslated;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseArguments(argc, argv);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (options.version) {
            std::printf("%s %s\n", kProgram, ZT_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Files are checked before the engine starts; standard input is read only once.
        std::vector<SourcePlan> plans;
        // A worker's file was examined by the run that started it: it reads only its lines.
        for (const Source& source : options.sources)
            plans.push_back(options.firstLine != 0 ? SourcePlan{} : Examine(source, options));
        Output output(options.output);
        Engines engines(options);
        for (std::size_t i = 0; i < options.sources.size(); ++i)
            if (plans[i].firstJapaneseLine != 0)
                engines.PrepareForJapanese(DisplayName(options.sources[i]) + ": line " +
                                           std::to_string(plans[i].firstJapaneseLine));
        FileTranslator translator(engines, output, options);
        bool untranslatedInWorkers = false;
        for (std::size_t i = 0; i < options.sources.size(); ++i) {
            // A file of one paragraph has one part, and stays here.
            const auto parts = Parts(plans[i], WorkersFor(plans[i], options), options.paragraphs);
            if (parts.size() > 1)
                untranslatedInWorkers |=
                    TranslateInWorkers(options.sources[i], plans[i], options, parts, output);
            else if (plans[i].html)
                translator.TranslateDocument(options.sources[i]);
            else
                translator.TranslateLines(options.sources[i], plans[i]);
        }
        output.Commit();
        if (engines.Untranslated() != 0) {
            std::fprintf(stderr,
                         "%s: the engine gave no English for %zu Japanese line(s) or piece(s)\n",
                         kProgram, engines.Untranslated());
            return options.firstLine != 0 ? kWorkerUntranslated : 1;
        }
        return untranslatedInWorkers ? 1 : 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, e.what(),
                     kProgram);
        return 2;
    } catch (const JapaneseInputError& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 3;
    } catch (const WorkerFailure& e) {
        // The worker has said why.
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return e.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
