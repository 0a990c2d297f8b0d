// zt_translate_file: translates English text files (or standard input) into Japanese through
// the engine object, as the suite's programs reach it, and writes UTF-8 to standard output with
// one output line for each input line.
//
//   zt_translate_file [--html] [FILE...]
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine-server/frame/engine_identity.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/codepage.h"
#include "tools/translate_file/text_lines.h"

namespace {

constexpr const char* kProgram = "zt_translate_file";
constexpr const char16_t* kDefaultSystemDictionary = u"builtin://Zentrovia E to J Dictionary.sdej";
// Inputs longer than this many lines get a progress line.
constexpr std::size_t kProgressLines = 200;
// Longest piece of a line one translation gets: far below the engine's token numbers, and small
// enough that the memory of a translation stays a few megabytes.
constexpr std::size_t kPieceCharacters = 32768;
// Longest HTML document, which goes to the engine whole.
constexpr std::size_t kLongestDocument = 1 << 24;

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool html = false;
    std::vector<std::string> files;
};

Options ParseArguments(int argc, char** argv) {
    Options options;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!filesOnly && argument == "--")
            filesOnly = true;
        else if (!filesOnly && argument == "--html")
            options.html = true;
        else if (!filesOnly && argument.size() > 1 && argument[0] == '-')
            throw UsageError("unknown option '" + argument + "' (usage: " + kProgram +
                             " [--html] [FILE...])");
        else
            options.files.push_back(argument);
    }
    return options;
}

// Keeps the engine's first report for the one-line error message.
class FirstReport final : public NoDispatchObject<ITranslationError> {
  public:
    HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT,
                     BSTR message) override {
        if (text.empty())
            text = "error " + std::to_string(code) + " (severity " + std::to_string(severity) +
                   "): " + Utf16ToUtf8(bstr_view(message));
        return S_OK;
    }
    std::string text;
};

class EngineClient {
  public:
    explicit EngineClient(bool html) {
        if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            throw std::runtime_error("cannot initialise COM");
        CLSID clsid = CLSID_NULL;
        if (FAILED(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid)))
            throw std::runtime_error(
                "the engine is not registered (run ZPEJTranslationEngine -RegServer)");
        // This process serves the engine itself, as its own server program would.
        if (FAILED(CoRegisterClassObject(clsid, MakeTranslationEngineClassObject().get(),
                                         CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_)))
            throw std::runtime_error("cannot serve the engine");
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                    engine_.put_void())))
            throw std::runtime_error("cannot create the engine");
        engine_->put_ErrorInterface(errors_.get());
        ComPtr<IDispatch> prefs;
        if (FAILED(engine_->get_Preferences(prefs.put())))
            throw std::runtime_error("cannot read the engine's preferences");
        auto style = prefs.As<ITranslationPreferences2>();
        BStr first;
        style->get_Preference(BStr(u"Dictionary_0").get(), first.put());
        if (bstr_view(first.get()).empty()) Put(*style, u"Dictionary_0", kDefaultSystemDictionary);
        Put(*style, u"HTML", html ? u"1" : u"0");
    }
    ~EngineClient() {
        engine_.reset();
        if (cookie_) CoRevokeClassObject(cookie_);
        CoUninitialize();
    }

    std::u16string Translate(std::u16string_view text) {
        BStr source(text), result;
        if (FAILED(engine_->Translate(source.get(), result.put())))
            throw std::runtime_error("translation failed: " +
                                     (errors_->text.empty() ? "unknown error" : errors_->text));
        return std::u16string(bstr_view(result.get()));
    }

  private:
    static void Put(ITranslationPreferences2& style, const char16_t* name, const char16_t* value) {
        style.put_Preference(BStr(name).get(), BStr(value).get());
    }

    DWORD cookie_ = 0;
    ComPtr<FirstReport> errors_ = make_com<FirstReport>();
    ComPtr<ITranslationEngine3> engine_;
};

// Counts the lines of a file, so that its encoding is checked before anything is translated; 0
// (unknown) for what is not a regular file, which may be read only once or never end.
std::size_t CheckedLineCount(const std::string& name) {
    struct stat status {};
    if (name == "-" || ::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    TextLineReader reader(name, kPieceCharacters);
    std::size_t count = 0;
    for (std::u16string line; reader.Next(line);) count += !reader.LineGoesOn();
    return count;
}

// One output line for each input line, written as it is translated, with the source's own line
// end (CR LF stays CR LF); the engine's line ends inside a line are made spaces. A long line goes
// to the engine in pieces as it is read, so that memory and one translation's token numbers stay
// bounded whatever the length of the line. totalLines is 0 when unknown.
void TranslateLines(EngineClient& engine, const std::string& name, std::size_t totalLines) {
    TextLineReader reader(name, kPieceCharacters);
    std::size_t done = 0;
    for (std::u16string piece; reader.Next(piece);) {
        const bool lineEnds = !reader.LineGoesOn();
        const bool crlf = lineEnds && !piece.empty() && piece.back() == u'\r';
        if (crlf) piece.pop_back();
        std::u16string japanese = piece.empty() ? piece : engine.Translate(piece);
        for (char16_t& c : japanese)
            if (c == u'\n' || c == u'\r') c = u' ';
        if (lineEnds)
            while (!japanese.empty() && japanese.back() == u' ') japanese.pop_back();
        std::string out = Utf16ToUtf8(japanese);
        if (crlf) out += '\r';
        if (reader.LineEnded()) out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (!lineEnds) continue;
        ++done;
        if (done % 100 != 0) continue;
        if (totalLines > kProgressLines)
            std::fprintf(stderr, "%s: %zu of %zu lines\n", kProgram, done, totalLines);
        else if (totalLines == 0 && done > kProgressLines)
            std::fprintf(stderr, "%s: %zu lines\n", kProgram, done);
    }
}

// An HTML document goes to the engine whole, up to a bound on its length.
std::u16string WholeText(const std::string& name) {
    TextLineReader reader(name, kPieceCharacters);
    std::u16string text;
    for (std::u16string piece; reader.Next(piece);) {
        text += piece;
        if (reader.LineEnded()) text += u'\n';
        if (text.size() > kLongestDocument)
            throw InputError(name + ": longer than " + std::to_string(kLongestDocument) +
                             " characters, too long for one HTML translation");
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = ParseArguments(argc, argv);
        if (options.files.empty()) options.files.push_back("-");
        // Files are checked before the engine starts; standard input is read only once.
        std::vector<std::size_t> lineCounts;
        for (const std::string& name : options.files)
            lineCounts.push_back(name == "-" ? 0 : CheckedLineCount(name));
        EngineClient engine(options.html);
        for (std::size_t i = 0; i < options.files.size(); ++i) {
            if (options.html) {
                const std::string out = Utf16ToUtf8(engine.Translate(WholeText(options.files[i])));
                std::fwrite(out.data(), 1, out.size(), stdout);
            } else {
                TranslateLines(engine, options.files[i], lineCounts[i]);
            }
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
