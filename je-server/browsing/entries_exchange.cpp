#include "je-server/browsing/entries_exchange.h"

#include <libxml/tree.h>

#include <algorithm>

#include "engine-server/browsing/entry_access.h"
#include "framework/xml_text_writer.h"
#include "je-server/browsing/je_vocabulary.h"

using namespace exchange_xml;

namespace je {

namespace {

using Entry = IDictionaryLookupResultEntry;
using UD = IDictionaryLookupResultEntry_UDEntry;
using Halvorn = IHalvornDictionaryLookupResultEntry;
using Helper = IDictionaryBrowsing_JEUDEditorHelper;
using Schema = IDictionaryBrowsingSchema;

std::u16string Line(int depth, const std::u16string& text) {
    return Indent(depth) + text + std::u16string(kLineEnd);
}
std::u16string End(std::u16string_view name) { return StartTag(u"/" + std::u16string(name)); }

NameList HelperList(Helper* helper, HRESULT (Helper::*get)(BSTR, VARIANT*),
                    std::u16string_view key) {
    return ReadListAt<Helper>(helper, get, key);
}

std::u16string HelperText(Helper* helper, HRESULT (Helper::*get)(BSTR, BSTR, BSTR*),
                          std::u16string_view a, std::u16string_view b) {
    BStr first(a), second(b), value;
    ThrowIfFailed((helper->*get)(first.get(), second.get(), value.put()));
    return std::u16string(value.View());
}

std::u16string SourceAttribute(Halvorn* entry, std::u16string_view name) {
    BStr key(name), value;
    ThrowIfFailed(entry->get_SourceAttribute(key.get(), value.put()));
    return std::u16string(value.View());
}

std::u16string TranslationText(Halvorn* entry, LONG index) {
    BStr value;
    ThrowIfFailed(entry->get_TranslationTranslation(index, value.put()));
    return std::u16string(value.View());
}

std::u16string TranslationAttribute(Halvorn* entry, LONG index, std::u16string_view name) {
    BStr key(name), value;
    ThrowIfFailed(entry->get_TranslationAttribute(index, key.get(), value.put()));
    return std::u16string(value.View());
}

void PutSourceAttribute(Halvorn* entry, std::u16string_view name, std::u16string_view value) {
    ThrowIfFailed(entry->put_SourceAttribute(BStr(name).get(), BStr(value).get()));
}

void PutTranslationAttribute(Halvorn* entry, LONG index, std::u16string_view name,
                             std::u16string_view value) {
    ThrowIfFailed(entry->put_TranslationAttribute(index, BStr(name).get(), BStr(value).get()));
}

template <class Visit>
void ForEachElement(const xmlNode* parent, Visit visit) {
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) visit(child);
}

// The decimal number a text starts with; 0 when it does not start with one.
long Number(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (n < 1000000) n = n * 10 + (text[i] - u'0');
    return negative ? -n : n;
}

const std::u16string_view kParticles[] = {u"about", u"across", u"along",   u"and",   u"around",
                                          u"away",  u"back",   u"by",      u"down",  u"in",
                                          u"off",   u"on",     u"or",      u"out",   u"over",
                                          u"past",  u"round",  u"through", u"under", u"up"};

const std::pair<std::u16string_view, std::u16string_view> kSemanticCategories[] = {
    {u"People, organization", u"組織"},
    {u"flora and fauna", u"動物"},
    {u"Parts", u"部分"},
    {u"Tools", u"手段"},
    {u"Food", u""},
    {u"Vehicle", u""},
    {u"Documents", u""},
    {u"Materials", u""},
    {u"Financial", u""},
    {u"Occurrence", u""},
    {u"Phenomenon", u""},
    {u"Action", u"行為"},
    {u"Unit", u""},
    {u"Attribute", u"属性"},
    {u"Idea, concept", u"概念"},
    {u"Time", u"時間"},
    {u"Place name", u"場所"},
    {u"Location", u"場所"},
    {u"Event", u""}};

struct Version10POS {
    std::u16string_view text, source, english;
};
const Version10POS kVersion10POS[] = {
    {u"Noun", u"Noun", u"noun"},
    {u"Verb", u"Verb", u"verb"},
    {u"Adjective", u"Adjective", u"adjective"},
    {u"Adjectival Verb", u"Nominal Adjective", u"adjective"},
    {u"Determiner", u"Determiner", u"adjective"},
    {u"Adverb", u"Adverb", u"adverb"},
    {u"Conjunction", u"Special", u""},
    {u"Prefix", u"Special", u""},
    {u"Suffix", u"Counting Suffix", u"quant"},
};

const Version10POS* FindVersion10POS(std::u16string_view text) {
    for (const Version10POS& row : kVersion10POS)
        if (row.text == text) return &row;
    return nullptr;
}

std::u16string EnglishFromSourcePOS(std::u16string_view pos) {
    if (pos == u"Noun") return u"noun";
    if (pos == u"Verb") return u"verb";
    if (pos == u"Adjective" || pos == u"Nominal Adjective" || pos == u"Determiner")
        return u"adjective";
    if (pos == u"Adverb") return u"adverb";
    if (pos == u"Suffix") return u"quant";
    return {};
}

}  // namespace

// ---- export

MyExporter::MyExporter(IDictionaryBrowsingSchema* schema, IDispatch* progress, Helper* helper)
    : DictionaryEntriesExporter(schema),
      progress_(QueryOptional<ISimpleTranslationProgress>(progress)),
      helper_(helper) {}

std::u16string MyExporter::Header() {
    return u"<?xml version=\"1.0\"?>" + std::u16string(kLineEnd) +
           Line(0, StartTagWithAttribute(u"DictEntryExportData", u"version", u"1.1"));
}

std::u16string MyExporter::WriteEntryBody(Entry* entry, int depth) {
    return WriteLanguage(entry, true, depth) + WriteLanguage(entry, false, depth);
}

std::u16string MyExporter::PartOfSpeechBlock(std::u16string_view name, std::u16string_view baseForm,
                                             const std::u16string& features, int depth) const {
    return Line(depth, StartTagWithAttribute(u"POS", u"Name", name)) +
           Line(depth + 1, StartTag(u"Inflections")) +
           Line(depth + 2, TextElement(u"Base Form", baseForm)) +
           Line(depth + 1, End(u"Inflections")) + Line(depth + 1, StartTag(u"Features")) +
           features + Line(depth + 1, End(u"Features")) + Line(depth, End(u"POS"));
}

std::u16string MyExporter::WriteSideFields(Entry* entry, bool source, int depth) {
    if (!source) return TranslationSide(entry, depth);
    const std::u16string pos = ReadText<Entry>(entry, &Entry::get_SourcePartOfSpeech);
    const NameList forms = ReadListAt<Entry>(entry, &Entry::get_SourceInflection, u"Base Form");
    ComPtr<Halvorn> halvorn = QueryOptional<Halvorn>(entry);
    std::u16string features;
    for (const std::u16string& name :
         HelperList(helper_.get(), &Helper::get_SourceAttrNames, pos)) {
        if (name.empty()) continue;
        const std::u16string value =
            halvorn ? SourceAttribute(halvorn.get(), name)
                    : HelperText(helper_.get(), &Helper::get_SourceAttrDefaultValue, pos, name);
        features += Line(depth + 2, TextElement(name, value));
    }
    return PartOfSpeechBlock(pos, forms.empty() ? u"" : forms.front(), features, depth);
}

std::u16string MyExporter::TranslationSide(Entry* entry, int depth) {
    const std::u16string pos = ReadText<Entry>(entry, &Entry::get_SourcePartOfSpeech);
    NameList names = HelperList(helper_.get(), &Helper::get_TranslationPOSNames, pos);
    if (names.empty()) names.push_back(u"Unknown");
    if (names.front().empty()) names.front() = u"Unknown";
    ComPtr<Halvorn> halvorn = QueryOptional<Halvorn>(entry);
    const std::size_t slots = halvorn ? names.size() : 1;
    std::u16string text;
    for (std::size_t i = 0; i < slots; ++i) {
        const LONG index = static_cast<LONG>(i);
        std::u16string translation;
        if (halvorn) {
            translation = TranslationText(halvorn.get(), index);
        } else {
            const NameList forms =
                ReadListAt<Entry>(entry, &Entry::get_TranslationInflection, u"Base Form");
            if (!forms.empty()) translation = forms.front();
        }
        if (translation.empty()) continue;
        std::u16string name = names[i];
        if (pos == u"Determiner" && halvorn)
            name = TranslationAttribute(halvorn.get(), index, u"英品詞");
        std::u16string features;
        for (const std::u16string& attribute :
             HelperList(helper_.get(), &Helper::get_TranslationAttrNames, name)) {
            if (attribute.empty()) continue;
            const std::u16string value =
                halvorn ? TranslationAttribute(halvorn.get(), index, attribute)
                        : HelperText(helper_.get(), &Helper::get_TranslationAttrDefaultValue, name,
                                     attribute);
            features += Line(depth + 2, TextElement(attribute, value));
        }
        text += PartOfSpeechBlock(name, translation, features, depth);
    }
    return text;
}

void MyExporter::ReportProgress(int done) {
    if (progress_) progress_->NoteBytesProcessed(done);
}

// ---- import

MyImporter::MyImporter(IDictionaryBrowsing* manager, std::u16string dictionaryName,
                       IDispatch* progress, IDispatch* errorInterface)
    : DictionaryEntriesImporter(manager),
      manager_(manager),
      dictionaryName_(std::move(dictionaryName)),
      progressObject_(progress),
      errorInterface_(errorInterface) {
    ComPtr<IDispatch> schemaObject;
    ThrowIfFailed(manager_->get_DictionaryBrowsingSchema(schemaObject.put()));
    ComPtr<Schema> schema = RequireInterface<Schema>(schemaObject.get());
    sourceLanguage_ = ReadText<Schema>(schema.get(), &Schema::get_SourceLanguage);
    translationLanguage_ = ReadText<Schema>(schema.get(), &Schema::get_TranslationLanguage);
}

void MyImporter::RootElementFound(const xmlNode* root) { version_ = Attribute(root, "version"); }

void MyImporter::ReportProgress(std::size_t position) {
    if (!progressObject_) return;
    ComPtr<ISimpleTranslationProgress> progress =
        QueryOptional<ISimpleTranslationProgress>(progressObject_.get());
    if (!progress) throw HResultError(E_NOINTERFACE);
    ThrowIfFailed(progress->NoteBytesProcessed(
        static_cast<LONG>(std::min<std::size_t>(position, static_cast<std::size_t>(0x7FFFFFFF)))));
}

void MyImporter::ProcessEntryChild(IDispatch* entry, const xmlNode* child) {
    const std::u16string name = NodeName(child);
    if (name == u"WordFeatures")
        ReadWordFeatures(entry, child);
    else if (name == u"Semantics")
        ReadSemantics(entry, child);
    else if (name == u"Language")
        ReadLanguage(entry, child);
    else if (name == u"LearningData")
        DictionaryEntriesImporter::ProcessEntryChild(entry, child);
}

void MyImporter::ReadLanguage(IDispatch* entry, const xmlNode* element) {
    const std::u16string language = Attribute(element, "Name");
    const bool source = language == sourceLanguage_;
    if (!source && language != translationLanguage_) return;
    if (version_ == u"1.0")
        ReadVersion10Language(entry, source, element);
    else
        ReadOtherVersionLanguage(entry, source, element);
}

void MyImporter::ReadOtherVersionLanguage(IDispatch* entry, bool source, const xmlNode* element) {
    ComPtr<UD> user = RequireInterface<UD>(entry);
    ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
    // Translations are numbered among the part-of-speech blocks only: white
    // space and other children between them do not count.
    LONG index = 0;
    ForEachElement(element, [&](const xmlNode* child) {
        if (NodeName(child) != u"POS") return;
        const std::u16string name = Attribute(child, "Name");
        if (source) {
            ThrowIfFailed(halvorn->ClearSourceAttribute());
            WriteText<UD>(user.get(), &UD::put_SourcePartOfSpeech, name);
            ReadPOSBlock(entry, true, 0, child);
        } else {
            if (index >= 30) return;
            ThrowIfFailed(halvorn->ClearTranslationAttribute(index));
            PutTranslationAttribute(halvorn.get(), index, u"英品詞", name);
            ReadPOSBlock(entry, false, index, child);
            ++index;
        }
    });
}

void MyImporter::ReadPOSBlock(IDispatch* entry, bool source, LONG index, const xmlNode* element) {
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        if (name == u"Inflections")
            ReadInflections(entry, source, index, child);
        else if (name == u"Features")
            ReadFeatures(entry, source, index, child);
    });
}

void MyImporter::ReadInflections(IDispatch* entry, bool source, LONG index,
                                 const xmlNode* element) {
    ForEachElement(element, [&](const xmlNode* child) {
        if (NodeName(child) != u"Base-Form") return;
        const std::u16string text = NodeText(child);
        if (source) {
            WriteTextAt<UD>(RequireInterface<UD>(entry).get(), &UD::put_SourceInflection,
                            u"Base Form", text);
        } else {
            ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
            ThrowIfFailed(halvorn->put_TranslationTranslation(index, BStr(text).get()));
        }
    });
}

void MyImporter::ReadFeatures(IDispatch* entry, bool source, LONG index, const xmlNode* element) {
    ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
    ForEachElement(element, [&](const xmlNode* child) {
        if (source)
            PutSourceAttribute(halvorn.get(), NodeName(child), NodeText(child));
        else
            PutTranslationAttribute(halvorn.get(), index, NodeName(child), NodeText(child));
    });
}

void MyImporter::ReadVersion10Language(IDispatch* entry, bool source, const xmlNode* element) {
    ComPtr<UD> user = RequireInterface<UD>(entry);
    ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        if (name == u"POS") {
            const std::u16string text = NodeText(child);
            const Version10POS* row = FindVersion10POS(text);
            if (source) {
                ThrowIfFailed(halvorn->ClearSourceAttribute());
                WriteText<UD>(user.get(), &UD::put_SourcePartOfSpeech,
                              row ? row->source : std::u16string_view());
            } else {
                std::u16string english(row ? row->english : std::u16string_view());
                if (english.empty())
                    english =
                        EnglishFromSourcePOS(ReadText<UD>(user.get(), &UD::get_SourcePartOfSpeech));
                ThrowIfFailed(halvorn->ClearTranslationAttribute(0));
                PutTranslationAttribute(halvorn.get(), 0, u"英品詞", english);
                WriteText<UD>(user.get(), &UD::put_TranslationPartOfSpeech, text);
            }
        } else if (name == u"Inflections") {
            ReadInflections(entry, source, 0, child);
        }
    });
}

void MyImporter::ReadSemantics(IDispatch* entry, const xmlNode* element) {
    ComPtr<Halvorn> halvorn = QueryOptional<Halvorn>(entry);
    if (!halvorn) return;
    ComPtr<UD> user = RequireInterface<UD>(entry);
    bool matched = false;
    ForEachElement(element, [&](const xmlNode* slot) {
        if (NodeName(slot) != u"Slot" || Attribute(slot, "Name") != u"1") return;
        ForEachElement(slot, [&](const xmlNode* atom) {
            const std::u16string text = NodeText(atom);
            if (matched || text.empty() || !SourceAttribute(halvorn.get(), u"種類").empty()) return;
            for (const auto& [category, meaning] : kSemanticCategories) {
                if (category != text) continue;
                if (category == u"Place name") {
                    WriteText<UD>(user.get(), &UD::put_SourcePartOfSpeech, u"ProperNoun");
                    PutSourceAttribute(halvorn.get(), u"種類", u"地名");
                }
                PutSourceAttribute(halvorn.get(), u"意味", meaning);
                matched = true;
                return;
            }
        });
    });
}

void MyImporter::ReadWordFeatures(IDispatch* entry, const xmlNode* element) {
    ComPtr<Halvorn> halvorn = QueryOptional<Halvorn>(entry);
    if (!halvorn) return;
    Halvorn* h = halvorn.get();
    auto put = [&](std::u16string_view name, std::u16string_view value) {
        PutTranslationAttribute(h, 0, name, value);
    };
    auto current = [&](std::u16string_view name) { return TranslationAttribute(h, 0, name); };
    auto in = [](std::u16string_view name, std::initializer_list<std::u16string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ForEachElement(element, [&](const xmlNode* child) {
        const std::u16string name = NodeName(child);
        const std::u16string text = NodeText(child);
        const long n = Number(text);
        if (name == u"Verb-HeadPosition") {
            put(u"活用語", text);
        } else if (name == u"Verb-E-adv") {
            if (text.empty()) return;
            const bool particle = std::find(std::begin(kParticles), std::end(kParticles), text) !=
                                  std::end(kParticles);
            put(particle ? u"副詞辞" : u"副詞補", text);
        } else if (name == u"Verb-J-inf-type") {
            std::u16string_view kind;
            if ((n >= 1 && n <= 9) || n == 14)
                kind = u"五段";
            else if (n == 10)
                kind = u"一段";
            else if (n == 12)
                kind = u"カ変";
            else if (n == 13 || n == 20)
                kind = u"サ変";
            PutSourceAttribute(h, u"種類", kind);
        } else if (name == u"Verb-past-pp" || name == u"Verb-ing-form") {
            const std::u16string_view attribute = name == u"Verb-past-pp" ? u"過過分" : u"現在分";
            if (n == 0)
                put(attribute, u"");
            else if (n == 1)
                put(attribute, u"Z");
        } else if (name == u"Verb-past") {
            if (!text.empty()) put(u"過過分", u"/" + text);
        } else if (name == u"Verb-past-participle") {
            if (!text.empty()) put(u"過過分", current(u"過過分") + u"/" + text);
        } else if (in(name, {u"Noun-Plural-Tag", u"Suffix-plural-Tag"})) {
            if (!text.empty()) put(u"複数形", u"/" + text);
        } else if (name == u"Noun-HeadPosition-Tag") {
            if (text.empty()) return;
            const int code = static_cast<signed char>(static_cast<unsigned char>(text[0] & 0xFF));
            const std::string digits = std::to_string(code);
            put(u"活用語", std::u16string(digits.begin(), digits.end()));
        } else if (name == u"Noun-Article-Tag") {
            if (n == 0 || n == 2)
                put(u"冠詞", u"");
            else if (n == 1)
                put(u"冠詞", u"THE");
            else if (n == 3)
                put(u"冠詞", u"無");
        } else if (name == u"Noun-eNumberType-Tag") {
            if (n == 0)
                put(u"複数形", u"");
            else if (n == 1)
                put(u"複数形", u"O");
            else if (n == 2)
                put(u"複数形", u"P");
        } else if (name == u"Suffix-inflection-Tag") {
            if (n == 0) put(u"複数形", u"");
        } else if (in(name, {u"Adjective-comparative-Tag", u"Adverb-comparative-Tag",
                             u"Determiner-comparative-Tag"})) {
            if (!text.empty()) put(u"比較", u"/" + text);
        } else if (in(name, {u"Adjective-superlative-Tag", u"Adverb-superlative-Tag",
                             u"Determiner-superlative-Tag"})) {
            if (!text.empty()) put(u"比較", current(u"比較") + u"/" + text);
        } else if (in(name, {u"Adjective-inflection-Tag", u"Adverb-inflection-Tag",
                             u"Determiner-inflection-Tag"})) {
            if (n == 0)
                put(u"比較", u"");
            else if (n == 1)
                put(u"比較", u"F");
            else if (n == 2)
                put(u"比較", u"M");
            else if (n == 4)
                put(u"比較", u"N");
        } else if (name == u"Adjective-e-adv-lex-Tag") {
            if (text.empty()) return;
            ThrowIfFailed(h->put_TranslationTranslation(1, BStr(text).get()));
            PutTranslationAttribute(h, 1, u"英品詞", u"adverb");
        } else if (in(name, {u"Verb-head-pronunciation", u"Noun-HeadPronunciation-Tag",
                             u"Adjective-head-pronunciation-Tag", u"Adverb-head-pronunciation-Tag",
                             u"Determiner-head-pronunciation-Tag"})) {
            if (n == 0)
                put(u"発音", u"C");
            else if (n == 1)
                put(u"発音", u"V");
        }
    });
}

void MyImporter::EntryCompleted(IDispatch* entry) {
    ComPtr<IDictionaryBrowsing_UDEditing> editing =
        RequireInterface<IDictionaryBrowsing_UDEditing>(manager_.get());
    if (FAILED(editing->ValidateEntry(entry, errorInterface_.get()))) return;
    editing->UpdateEntry(BStr(dictionaryName_).get(), nullptr, entry, errorInterface_.get());
}

}  // namespace je
