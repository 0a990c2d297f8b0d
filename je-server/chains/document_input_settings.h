// The input-kind preferences of one Japanese-to-English request, read afresh
// by each reader when it starts.
#pragma once

#include <string>

#include "platform/com/unknown.h"

struct DocumentInputSettings {
    bool html = false;
    std::u16string htmlBaseURL;
    std::u16string htmlLinkPrefix;
    bool sgml = false;
    std::u16string sgmlPublicDocTypeID;
    bool handleInputEMailPrefixes = true;

    bool IsDocument() const { return html || sgml; }
};

// A failing preference read throws its HRESULT.
DocumentInputSettings ReadDocumentInputSettings(IUnknown* preferences);

// The decimal number at the start of a preference value; 0 when none.
int LeadingDecimalNumber(std::u16string_view value);

// At the start of the text and after each LF, the leading run of spaces, "-"
// and ">" of a quoted mail line becomes spaces, one for one.
void BlankEMailPrefixes(std::u16string& text);
