/*
 * Loads dialog forms through Qt's form loader and parses a line-based text format into maps of
 * strings, menus and accelerators. ResourceFile::Parse drives one ResourceParser, whose state is
 * the current line and a column in it; each block takes its own lines and leaves the header of the
 * next block as the current line. Lookups share one key, language before id, and one fallback from
 * Spanish to English. Missing resources and malformed text are reported by separate exceptions.
 */
#include "platform/ui/resources.h"

#include <QFile>
#include <QUiLoader>
#include <QWidget>
#include <climits>
#include <cstdio>

#include "platform/ui/dialog_window.h"

namespace ui {

namespace {

constexpr int kSpanish = 2;
constexpr int kEnglish = 0;

// Remembers the widgets the form makes, in form order, and makes the top
// dialog one of ours.
class TemplateLoader : public QUiLoader {
  public:
    std::vector<QWidget*> created;

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* widget = nullptr;
        // Only the form's root has no parent, so a QDialog deeper in the form stays a plain one.
        if (parent == nullptr && className == QLatin1String("QDialog")) {
            widget = new DialogWindow;
            widget->setObjectName(name);
        } else {
            widget = QUiLoader::createWidget(className, parent, name);
        }
        // The root is left out here because LoadedTemplate carries it separately.
        if (widget != nullptr && parent != nullptr) created.push_back(widget);
        return widget;
    }
};

QString FormPath(const std::string& name) {
    return QStringLiteral(":/ui/dialogs/") + QString::fromStdString(name) + QStringLiteral(".ui");
}

// "<id>+2*10000" → "<id>+0*10000"; empty for any other name.
std::string EnglishNameOfSpanish(const std::string& name) {
    int id = 0;
    int language = 0;
    int factor = 0;
    int consumed = 0;
    // %n stores how many characters were read and does not add to the result, hence 3. Comparing
    // it with the length rejects trailing text: "309+2*10000" reads 11 of 11 characters and
    // becomes "309+0*10000".
    if (std::sscanf(name.c_str(), "%d+%d*%d%n", &id, &language, &factor, &consumed) != 3 ||
        static_cast<std::size_t>(consumed) != name.size() || language != kSpanish)
        return {};
    return ResourceName(id, kEnglish);
}

// Reads the text format line by line.
class ResourceParser {
  public:
    explicit ResourceParser(const std::string& text) : text_(text) {}

    // Moves to the next line with content and leaves the column at its first character. Blank and
    // comment lines are skipped but still counted, so error messages give the line number of the
    // file.
    bool NextLine() {
        while (pos_ < text_.size()) {
            auto end = text_.find('\n', pos_);
            // The last line may lack a newline; pos_ then ends up past the text, which the loop
            // condition allows for.
            if (end == std::string::npos) end = text_.size();
            line_ = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            ++lineNumber_;
            column_ = 0;
            SkipBlanks();
            if (column_ < line_.size() && line_[column_] != '#') return true;
        }
        return false;
    }

    // Being noreturn, it lets callers end a path with Fail and no return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ResourceFormatError("resource line " + std::to_string(lineNumber_) + ": " + what);
    }

    bool AtEnd() {
        SkipBlanks();
        // A comment may follow a complete statement, but needs a blank after a number or keyword,
        // since Word reads "5#" as one word.
        return column_ >= line_.size() || line_[column_] == '#';
    }

    void ExpectEnd() {
        if (!AtEnd()) Fail("unexpected text");
    }

    std::string Word() {
        SkipBlanks();
        auto start = column_;
        while (column_ < line_.size() && line_[column_] != ' ' && line_[column_] != '\t' &&
               line_[column_] != '\r')
            ++column_;
        if (start == column_) Fail("word expected");
        return line_.substr(start, column_ - start);
    }

    int Number() {
        const std::string word = Word();
        std::size_t used = 0;
        long value = 0;
        try {
            // Base 0 makes stol recognize the 0x prefix: "0x10" gives 16.
            value = std::stol(word, &used, 0);
        } catch (const std::exception&) {
            Fail("number expected");
        }
        // stol stops at the first character it cannot use, so "12ab" gives 12 with used at 2 and
        // is rejected here. The range check matters where long is wider than int.
        if (used != word.size() || value < INT_MIN || value > INT_MAX) Fail("number expected");
        return static_cast<int>(value);
    }

    // Collects bytes and decodes them at the end, because a UTF-8 character may span several
    // bytes. Quotes and backslashes can be searched bytewise, as neither value occurs inside a
    // multibyte character.
    QString Text() {
        SkipBlanks();
        if (column_ >= line_.size() || line_[column_] != '"') Fail("quoted text expected");
        ++column_;
        std::string out;
        for (;;) {
            if (column_ >= line_.size()) Fail("unterminated text");
            char c = line_[column_++];
            // An escaped quote does not get here, because the escape branch has already taken it
            // together with its backslash.
            if (c == '"') break;
            if (c == '\\') {
                if (column_ >= line_.size()) Fail("unterminated text");
                char e = line_[column_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case '"':
                    case '\\':
                        c = e;
                        break;
                    default:
                        Fail("unknown escape");
                }
            }
            out += c;
        }
        return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
    }

  private:
    void SkipBlanks() {
        while (column_ < line_.size() &&
               (line_[column_] == ' ' || line_[column_] == '\t' || line_[column_] == '\r'))
            ++column_;
    }

    // A reference, so the text has to outlive the parser. It also keeps the copies made for
    // looking ahead small: they duplicate the position and the current line, not the whole text.
    const std::string& text_;
    std::size_t pos_ = 0;
    std::string line_;
    std::size_t column_ = 0;
    int lineNumber_ = 0;
};

// Popups nest; depth is bounded so that a hostile file cannot exhaust the stack.
constexpr int kMaxMenuDepth = 16;

// Begins after a menu or popup header and consumes everything up to the matching "end". A popup
// calls it again, so the inner call takes the inner "end" and the outer loop goes on behind it.
std::vector<MenuItem> ParseMenuItems(ResourceParser& parser, int depth) {
    // The menu block itself has depth 0, so 16 nested popups are accepted and the 17th fails.
    if (depth > kMaxMenuDepth) parser.Fail("menus nested too deep");
    std::vector<MenuItem> items;
    while (parser.NextLine()) {
        const std::string word = parser.Word();
        if (word == "end") {
            parser.ExpectEnd();
            return items;
        }
        MenuItem item;
        if (word == "separator") {
            item.separator = true;
            parser.ExpectEnd();
        } else if (word == "item") {
            item.command = parser.Number();
            item.text = parser.Text();
            parser.ExpectEnd();
        } else if (word == "popup") {
            item.text = parser.Text();
            parser.ExpectEnd();
            item.items = ParseMenuItems(parser, depth + 1);
        } else {
            parser.Fail("menu item expected");
        }
        items.push_back(std::move(item));
    }
    // Reached when the text runs out before "end".
    parser.Fail("menu without end");
}

template <class Table>
const typename Table::mapped_type& FindWithFallback(const Table& table, int id, int language,
                                                    const char* kind) {
    auto found = table.find({language, id});
    // Only Spanish falls back: language 2 with id 309 tries {2, 309}, then {0, 309}, while a
    // missing Japanese entry throws at once.
    if (found == table.end() && language == kSpanish) found = table.find({kEnglish, id});
    if (found == table.end()) throw ResourceNotFound(std::string(kind) + " " + std::to_string(id));
    // Refers into the map, so results of Menu and Accelerators are valid only while the
    // ResourceFile exists; String returns a copy.
    return found->second;
}

}  // namespace

std::string ResourceName(int id, int language) {
    return std::to_string(id) + "+" + std::to_string(language) + "*10000";
}

QString DialogTemplatePath(const std::string& name) {
    QString path = FormPath(name);
    if (!QFile::exists(path)) {
        const std::string english = EnglishNameOfSpanish(name);
        // If the English form is missing as well, the path of the requested name stays, and
        // opening it fails under that name.
        if (!english.empty() && QFile::exists(FormPath(english))) path = FormPath(english);
    }
    return path;
}

bool DialogTemplateExists(const std::string& name) {
    return QFile::exists(DialogTemplatePath(name));
}

LoadedTemplate LoadDialogTemplate(const std::string& name) {
    QFile file(DialogTemplatePath(name));
    if (!file.open(QIODevice::ReadOnly)) throw ResourceNotFound(name);
    TemplateLoader loader;
    std::unique_ptr<QWidget> root(loader.load(&file));
    if (!root)
        throw ResourceFormatError("dialog template " + name + ": " +
                                  loader.errorString().toStdString());
    // The control pointers belong to the tree below root and become invalid when it is destroyed.
    return {std::move(root), std::move(loader.created)};
}

ResourceFile ResourceFile::Parse(const std::string& utf8Text) {
    ResourceFile file;
    ResourceParser parser(utf8Text);
    // True while the parser stands on a block header not yet read; each branch has to restore this
    // before the loop repeats.
    bool more = parser.NextLine();
    while (more) {
        const std::string block = parser.Word();
        if (block == "strings") {
            const int language = parser.Number();
            parser.ExpectEnd();
            // This block has no "end", so finding its end means having fetched the next header
            // already. That is why no NextLine follows here, unlike in the other two branches.
            while ((more = parser.NextLine())) {
                std::string word;
                {
                    // Peek: a block keyword ends the table.
                    ResourceParser probe = parser;
                    word = probe.Word();
                }
                if (word == "strings" || word == "menu" || word == "accelerators") break;
                const int id = parser.Number();
                QString text = parser.Text();
                parser.ExpectEnd();
                // A later entry with the same language and id replaces the earlier one; repeated
                // menu and accelerator blocks do likewise.
                file.strings_[{language, id}] = std::move(text);
            }
        } else if (block == "menu") {
            const int id = parser.Number();
            const int language = parser.Number();
            parser.ExpectEnd();
            file.menus_[{language, id}] = ParseMenuItems(parser, 0);
            more = parser.NextLine();
        } else if (block == "accelerators") {
            const int id = parser.Number();
            const int language = parser.Number();
            parser.ExpectEnd();
            std::vector<Accelerator> table;
            for (;;) {
                if (!parser.NextLine()) parser.Fail("accelerators without end");
                // Looks at the first word on a copy, because if it is not "end" the parser still
                // has to read it as the command number.
                ResourceParser probe = parser;
                if (probe.Word() == "end") break;
                const int command = parser.Number();
                table.push_back({command, parser.Text()});
                parser.ExpectEnd();
            }
            file.accelerators_[{language, id}] = std::move(table);
            more = parser.NextLine();
        } else {
            parser.Fail("block expected");
        }
    }
    return file;
}

ResourceFile ResourceFile::Load(const QString& fileName) {
    QFile file(QStringLiteral(":/ui/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) throw ResourceNotFound(fileName.toStdString());
    // The temporary string lives until Parse returns, as long as the parser needs it.
    return Parse(file.readAll().toStdString());
}

QString ResourceFile::String(int id, int language) const {
    return FindWithFallback(strings_, id, language, "string");
}

const std::vector<MenuItem>& ResourceFile::Menu(int id, int language) const {
    return FindWithFallback(menus_, id, language, "menu");
}

const std::vector<Accelerator>& ResourceFile::Accelerators(int id, int language) const {
    return FindWithFallback(accelerators_, id, language, "accelerators");
}

}  // namespace ui
