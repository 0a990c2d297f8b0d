#include "je-server/engine/entry_records.h"

namespace {

bool Holds(std::u16string_view text, std::u16string_view characters) {
    return text.find_first_of(characters) != std::u16string_view::npos;
}

// Reads up to `end` from a field, honouring escapes when asked; false at the
// field's end without `end`.
bool ReadUpTo(std::u16string_view text, std::size_t& i, char16_t end, bool escapes,
              std::u16string& out) {
    out.clear();
    while (i < text.size()) {
        char16_t c = text[i++];
        if (c == end) return true;
        if (escapes && c == u'\\' && i < text.size()) c = text[i++];
        out.push_back(c);
    }
    return false;
}

// "(name value)" from i on: skips up to the next "(".
bool ReadAttribute(std::u16string_view text, std::size_t& i, EntryAttribute& attribute) {
    std::size_t open = text.find(u'(', i);
    if (open == std::u16string_view::npos) return false;
    i = open + 1;
    return ReadUpTo(text, i, u' ', false, attribute.name) && !attribute.name.empty() &&
           ReadUpTo(text, i, u')', true, attribute.value);
}

}  // namespace

std::u16string EntryTextEscape(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (Holds(std::u16string_view(&c, 1), u"(){}\\;")) out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

bool EntryAttribute::WriteText(std::u16string& out) const {
    if (value.empty()) return true;
    if (name.empty() || Holds(name, u" ()\r\n")) return false;
    out += u"(" + name + u" ";
    std::u16string_view rest = value;
    if (rest.front() == u'/') {
        out.push_back(u'/');
        rest.remove_prefix(1);
    }
    out += EntryTextEscape(rest) + u")";
    return true;
}

bool KakuAttribute::WriteText(std::u16string& out) const {
    if (value.empty()) return true;
    if (Holds(name, u"=/}{;\r\n") || Holds(value, u"/}{;\r\n")) return false;
    out += name + u"=" + value;
    return true;
}

bool TranslationInfo::WriteText(std::u16string& out) const {
    if (text.empty()) return true;
    if (Holds(text, u"\r\n")) return false;
    out += EntryTextEscape(text) + u"(";
    for (const EntryAttribute& attribute : attributes)
        if (!attribute.WriteText(out)) return false;
    out += u")";
    return true;
}

bool DictionaryLookupResult::WriteText(std::u16string& out) const {
    if (headword.empty() || partOfSpeech.empty() || Holds(headword, u";\r\n") ||
        Holds(partOfSpeech, u";\r\n"))
        return false;
    std::u16string text = headword + u";" + partOfSpeech + u";";
    for (const EntryAttribute& attribute : attributes)
        if (!attribute.WriteText(text)) return false;
    text += u";";
    for (const TranslationInfo& translation : translations)
        if (!translation.WriteText(text)) return false;
    text += u";";
    if (!kakuAttributes.empty()) {
        text += u"kaku{";
        for (std::size_t i = 0; i < kakuAttributes.size(); ++i) {
            if (i > 0) text += u"/";
            if (!kakuAttributes[i].WriteText(text)) return false;
        }
        text += u"},";
    }
    out = std::move(text);
    return true;
}

bool EntryTextReader::ReadRawField(char16_t end, std::u16string& field, bool mayBeEmpty) {
    field.clear();
    while (!AtEnd()) {
        char16_t c = text_[position_++];
        if (c == end) return mayBeEmpty || !field.empty();
        field.push_back(c);
        if (c == u'\\' && !AtEnd()) field.push_back(text_[position_++]);
    }
    return false;
}

void EntryTextReader::SkipLine() {
    std::size_t lf = text_.find(u'\n', position_);
    position_ = lf == std::u16string::npos ? text_.size() : lf + 1;
}

bool EntryTextReader::ReadEntry(DictionaryLookupResult& entry) {
    entry = {};
    if (failed_) return false;
    std::u16string attributeField, block;
    // Lines may end in CR LF; a CR left before a field is no part of it.
    while (!AtEnd() && (text_[position_] == u'\r' || text_[position_] == u'\n')) ++position_;
    if (!ReadRawField(u';', entry.headword, false) ||
        !ReadRawField(u';', entry.partOfSpeech, false) ||
        !ReadRawField(u';', attributeField, true)) {
        failed_ = true;
        return false;
    }
    entry.dictionary = dictionary_;
    SkipLine();
    for (std::size_t i = 0; i < attributeField.size();) {
        EntryAttribute attribute;
        if (!ReadAttribute(attributeField, i, attribute)) break;
        entry.attributes.push_back(std::move(attribute));
    }
    bool blockEnded = ReadRawField(u';', block, true);
    if (blockEnded) SkipLine();
    for (std::size_t i = 0; i < block.size();) {
        std::size_t lf = block.find(u'\n', i);
        std::u16string_view line = std::u16string_view(block).substr(
            i, lf == std::u16string::npos ? std::u16string::npos : lf - i);
        i = lf == std::u16string::npos ? block.size() : lf + 1;
        while (!line.empty() && (line.front() == u' ' || line.front() == u'\t'))
            line.remove_prefix(1);
        while (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (line.empty()) break;
        TranslationInfo translation;
        std::size_t j = 0;
        ReadUpTo(line, j, u'(', true, translation.text);
        while (j < line.size() && line[j] == u'(') {
            EntryAttribute attribute;
            if (!ReadAttribute(line, j, attribute)) break;
            translation.attributes.push_back(std::move(attribute));
        }
        entry.translations.push_back(std::move(translation));
    }
    if (!AtEnd() && (text_[position_] == u' ' || text_[position_] == u'\t')) {
        std::size_t lf = text_.find(u'\n', position_);
        std::u16string line = text_.substr(
            position_, lf == std::u16string::npos ? std::u16string::npos : lf - position_);
        position_ = lf == std::u16string::npos ? text_.size() : lf + 1;
        std::size_t open = line.find(u'{');
        if (open != std::u16string::npos) {
            std::size_t i = open + 1;
            KakuAttribute kaku;
            std::u16string_view rest(line);
            if (ReadUpTo(rest, i, u'=', false, kaku.name)) {
                std::size_t end = rest.find_first_of(u"/}", i);
                kaku.value = std::u16string(rest.substr(
                    i, end == std::u16string_view::npos ? std::u16string_view::npos : end - i));
                entry.kakuAttributes.push_back(std::move(kaku));
            }
        }
    }
    return true;
}

std::vector<DictionaryLookupResult> EntryTextReader::ReadAll() {
    std::vector<DictionaryLookupResult> entries;
    DictionaryLookupResult entry;
    while (ReadEntry(entry)) entries.push_back(std::move(entry));
    return entries;
}
