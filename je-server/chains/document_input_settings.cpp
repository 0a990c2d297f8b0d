/*
 * Turns the text preferences of a request into typed settings, with a lenient number parser for
 * the switches, and blanks mail quote marks in place.
 */
#include "je-server/chains/document_input_settings.h"

#include <climits>

#include "framework/translation_preferences_ref.h"

int LeadingDecimalNumber(std::u16string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
    long long number = 0;
    // Once the limit is reached, further digits are skipped and not added, so the 64-bit number
    // cannot overflow. "99999999999" gives INT_MAX, and with a minus sign -INT_MAX.
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
        if (number < INT_MAX) number = number * 10 + (value[i] - u'0');
    if (number > INT_MAX) number = INT_MAX;
    return static_cast<int>(negative ? -number : number);
}

DocumentInputSettings ReadDocumentInputSettings(IUnknown* preferences) {
    DocumentInputSettings settings;
    auto read = [&](std::u16string_view name) {
        return TranslationPreferencesRef(preferences).GetPreferenceOrEmpty(name);
    };
    settings.html = LeadingDecimalNumber(read(u"HTML")) != 0;
    if (settings.html) {
        settings.htmlBaseURL = read(u"HTMLBaseURL");
        settings.htmlLinkPrefix = read(u"HTMLLinkPrefix");
    }
    settings.sgml = LeadingDecimalNumber(read(u"SGML")) != 0;
    settings.sgmlPublicDocTypeID = read(u"SGMLPublicDocTypeID");
    const std::u16string prefixes = read(u"HandleInputEMailPrefixes");
    // An unset preference means on; "0", or text without a leading number, means off.
    settings.handleInputEMailPrefixes = prefixes.empty() || LeadingDecimalNumber(prefixes) != 0;
    return settings;
}

void BlankEMailPrefixes(std::u16string& text) {
    bool lineStart = true;
    for (char16_t& c : text) {
        if (c == u'\n') {
            lineStart = true;
            continue;
        }
        // After the first other character the rest of the line is kept: "> - a > b" becomes "    a
        // > b".
        if (!lineStart) continue;
        if (c == u' ' || c == u'-' || c == u'>')
            c = u' ';
        else
            lineStart = false;
    }
}
