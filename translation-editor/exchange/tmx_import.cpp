/*
 * Reads a TMX file into a sentence database, one sentence per unit, for one source and one target
 * language. The path runs from ImportTMX through ReadDocument to ProcessRootElement, which reads
 * the header before the body because the units are matched against the header's source language.
 * The first unit fixes the target language, with questions to the user where the choice is open;
 * later units reuse it and ask again only when a further language turns up. Sentences are appended
 * as the units are read, while dropped markup is noted in a log that goes back to the caller.
 */
#include "translation-editor/exchange/tmx_import.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/win32/codepage.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_languages.h"
#include "translation-editor/exchange/tmx_vocabulary.h"
#include "translation-editor/sentences/sentence_database.h"

namespace {

bool IsElement(const xmlNode* node, std::u16string_view name) {
    return node->type == XML_ELEMENT_NODE && XMLReaderHelper::NodeName(node) == name;
}

// Looks at direct children only, so an element of that name nested deeper is not visited.
template <typename Visit>
void ForEachElementNamed(const xmlNode* parent, std::u16string_view name, Visit visit) {
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (IsElement(child, name)) visit(child);
}

// Elements named so at any depth, in document order.
void CollectDescendants(const xmlNode* parent, std::u16string_view name,
                        std::vector<const xmlNode*>& found) {
    for (const xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (XMLReaderHelper::NodeName(child) == name) found.push_back(child);
        // Goes on below a match too, so a body inside another body is found and makes the count in
        // ProcessRootElement wrong for a valid file.
        CollectDescendants(child, name, found);
    }
}

// Elements of a segment that hold the native codes of the source format, not
// its text.
bool IsInlineCode(std::u16string_view name) {
    return name == u"bpt" || name == u"ept" || name == u"it" || name == u"ph" || name == u"ut" ||
           name == u"sub";
}

std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

}  // namespace

void WorkspaceXMLImporter::ReadDocument(std::string_view bytes, SentenceDatabase& database) {
    // ProcessRootElement has no parameter for the database, so it finds it in this member while
    // the XML is loaded.
    database_ = &database;
    LoadXML(bytes);
    database_ = nullptr;
}

void WorkspaceXMLImporter::ProcessRootElement(const xmlNode* root, const xmlDoc*) {
    if (!root) throw TMXIsNotWellFormed_Exception("the file is not well-formed XML");
    if (NodeName(root) != tmx::kTmx) throw TMXIsNotWellFormed_Exception("the root is not tmx");
    std::vector<const xmlNode*> headers;
    std::vector<const xmlNode*> bodies;
    CollectDescendants(root, tmx::kHeader, headers);
    CollectDescendants(root, tmx::kBody, bodies);
    // Checked before any unit is read, so a file refused here adds no sentence.
    if (headers.size() != 1 || bodies.size() != 1)
        throw TMXIsNotWellFormed_Exception("a TMX file has one header and one body");
    ReadHeader(headers.front());
    ReadBody(bodies.front(), *database_);
}

void WorkspaceXMLImporter::ReadHeader(const xmlNode* header) {
    if (!HasAttribute(header, "srclang"))
        throw TMXNoSourceLanguage_Exception("the header names no source language");
    sourceCode_ = Attribute(header, "srclang");
}

void WorkspaceXMLImporter::ReadBody(const xmlNode* body, SentenceDatabase& database) {
    ForEachElementNamed(body, tmx::kTu,
                        [&](const xmlNode* tu) { ReadTranslationUnit(tu, database); });
}

std::u16string WorkspaceXMLImporter::VariantLanguage(const xmlNode* tuv) const {
    // TMX 1.1 writes lang, later versions xml:lang.
    std::u16string lang = XmlAttribute(tuv, "lang");
    // An empty xml:lang counts as absent and falls back to lang.
    return lang.empty() ? Attribute(tuv, "lang") : lang;
}

bool WorkspaceXMLImporter::IsIgnored(std::u16string_view code) const {
    return std::any_of(ignored_.begin(), ignored_.end(),
                       [&](const std::u16string& other) { return TMXCodesEqual(other, code); });
}

void WorkspaceXMLImporter::ReadTranslationUnit(const xmlNode* tu, SentenceDatabase& database) {
    // Happens for the first unit only, since the choice leaves a code behind; the variants below
    // cannot be sorted without it.
    if (targetCode_.empty()) ChooseTargetLanguage(tu);
    SentenceTransferRecord record;
    std::map<std::u16string, std::u16string> props;
    for (const xmlNode* child = tu->children; child; child = child->next) {
        if (IsElement(child, tmx::kProp)) {
            // emplace keeps the first value when a unit repeats a property type.
            props.emplace(Attribute(child, "type"), NodeText(child));
        } else if (IsElement(child, tmx::kTuv)) {
            const std::u16string lang = VariantLanguage(child);
            std::u16string text;
            // Only the first seg counts; a variant without one yields an empty text.
            for (const xmlNode* seg = child->children; seg; seg = seg->next)
                if (IsElement(seg, tmx::kSeg)) {
                    text = ReadSegText(seg);
                    break;
                }
            // The order of the variants does not matter, as the language decides the side. If a
            // unit has two variants of one language, the later text replaces the earlier.
            if (TMXCodesEqual(lang, sourceCode_)) {
                record.sourceText = std::move(text);
            } else if (TMXCodesEqual(lang, targetCode_)) {
                record.translationText = std::move(text);
            } else if (!IsIgnored(lang)) {
                // Added before the question, so that the list shown includes it and the next unit
                // in this language passes without asking.
                ignored_.push_back(lang);
                ConfirmExtraLanguages();
            }
        }
    }
    // The database fills an empty last sentence instead of adding one: an
    // empty unit read before would be lost.
    const std::size_t last = database.GetSentenceCount() - 1;
    // The count of units is tested first, so the first unit may still fill the empty sentence of a
    // new database. From the second on, an empty last sentence came from the file, and a sentence
    // end is inserted to keep it.
    if (unitsRead_ > 0 && database.GetSentence(last).IsEmpty())
        database.InsertSentenceEnd(database.SourceStore().GetLength(),
                                   database.TranslationStore().GetLength());
    ++unitsRead_;
    SentenceInfo& sentence = database.AppendSentence(record);
    for (const tmx::StateProperty& property : tmx::kStateProperties) {
        const auto found = props.find(std::u16string(property.type));
        // A property missing from the unit leaves its bit as AppendSentence set it; any text other
        // than "true" clears it.
        if (found != props.end()) property.Apply(sentence, TMXCodesEqual(found->second, u"true"));
    }
    // Set after the properties, so these two states hold whatever the file says.
    sentence.Set(SentenceInfo::NeedsScanning, false);
    sentence.Set(SentenceInfo::NeedsMachineTranslation, true);
}

std::u16string WorkspaceXMLImporter::ReadSegText(const xmlNode* seg) {
    std::u16string text;
    AppendSegText(seg, text, 0);
    return text;
}

// Gathers the text pieces in document order: "ab<hi>c</hi>d" gives "abcd", whereas "ab<ph>c</ph>d"
// gives "abd" and a log line. Comments and processing instructions fall to the default case and
// add nothing.
void WorkspaceXMLImporter::AppendSegText(const xmlNode* node, std::u16string& text, int depth) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                if (child->content)
                    text += Utf8ToUtf16(reinterpret_cast<const char*>(child->content));
                break;
            case XML_ELEMENT_NODE:
                // The whole element is skipped with everything inside it, so text nested in an
                // inline code goes as well.
                if (IsInlineCode(NodeName(child)))
                    log_.push_back("TMX import: inline code <" + Narrow(NodeName(child)) +
                                   "> dropped from a segment");
                else if (depth < 64)
                    AppendSegText(child, text, depth + 1);
                break;
            // A reference the parser left unexpanded has no text here, so its name goes to the log
            // instead.
            case XML_ENTITY_REF_NODE:
                log_.push_back("TMX import: entity reference &" + Narrow(NodeName(child)) +
                               "; skipped in a segment");
                break;
            default:
                break;
        }
    }
}

// Sorts the unit's other languages into those an engine can translate to and those it cannot. One
// usable language is taken without asking, several lead to a question, and none leads to a choice
// among all targets the engines offer for this source. Leaves targetCode_ set or throws.
void WorkspaceXMLImporter::ChooseTargetLanguage(const xmlNode* tu) {
    std::vector<std::u16string> candidates;
    std::vector<std::u16string> withoutEngine;
    const auto contains = [](const std::vector<std::u16string>& list, std::u16string_view code) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::u16string& other) { return TMXCodesEqual(other, code); });
    };
    ForEachElementNamed(tu, tmx::kTuv, [&](const xmlNode* tuv) {
        const std::u16string lang = VariantLanguage(tuv);
        if (TMXCodesEqual(lang, sourceCode_)) return;
        if (questions_.EngineExists(sourceCode_, lang)) {
            // Codes that TMXCodesEqual treats as equal are listed once, so the user is not offered
            // the same language twice.
            if (!contains(candidates, lang)) candidates.push_back(lang);
        } else if (!contains(withoutEngine, lang)) {
            withoutEngine.push_back(lang);
        }
    });
    if (candidates.empty()) {
        const std::vector<std::u16string> targets =
            questions_.TargetLanguagesForSource(sourceCode_);
        if (targets.empty())
            throw TMXNoEngineAvailable_Exception("no engine translates from the file's source");
        const auto chosen = questions_.AskAnyTargetLanguage(targets);
        if (!chosen) throw TMXUserCancel_Exception("cancelled");
        // An answer past the end takes the last entry: 7 out of 3 targets becomes index 2. The
        // list is not empty here, so size minus 1 cannot wrap.
        targetCode_ = targets.at(std::min(*chosen, targets.size() - 1));
    } else if (candidates.size() == 1) {
        targetCode_ = candidates.front();
    } else {
        const auto chosen = questions_.AskTargetLanguage(candidates);
        if (!chosen) throw TMXUserCancel_Exception("cancelled");
        const std::size_t index = std::min(*chosen, candidates.size() - 1);
        targetCode_ = candidates[index];
        // The languages not chosen count as known from now on, and their variants in later units
        // are passed over silently.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (i != index) ignored_.push_back(candidates[i]);
    }
    // The candidates have passed this test already; it matters for a target picked from the
    // general list.
    if (!questions_.EngineExists(sourceCode_, targetCode_))
        throw TMXNoEngineAvailable_Exception("no engine translates the chosen pair");
    if (!withoutEngine.empty()) {
        // Added after the target is settled, because the question names the final pair along with
        // all languages left out.
        ignored_.insert(ignored_.end(), withoutEngine.begin(), withoutEngine.end());
        ConfirmExtraLanguages();
    }
}

// A refusal ends the import by an exception; units read before it are already in the database.
void WorkspaceXMLImporter::ConfirmExtraLanguages() {
    if (!questions_.ConfirmExtraLanguages(sourceCode_, targetCode_, ignored_))
        throw TMXUserCancel_Exception("cancelled");
}

std::vector<std::string> ImportTMX(const std::filesystem::path& path, SentenceDatabase& database,
                                   TMXImportQuestions& questions) {
    // Binary mode hands the XML reader the bytes unchanged, which a UTF-16 file depends on.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::filesystem::filesystem_error(
            "cannot open the TMX file", path,
            std::make_error_code(std::errc::no_such_file_or_directory));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WorkspaceXMLImporter importer(questions);
    importer.ReadDocument(bytes, database);
    // The log is returned only when the import runs to its end; after an exception the caller gets
    // no lines.
    return importer.LogLines();
}
