// Translation style templates: files of an engine's preferences saved as structured storage
// (".zppej" English to Japanese, ".zppje" Japanese to English) in the folder the installation
// names, from which the user may start a new style; and the dictionary check every style read
// from outside goes through.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

// A template file that cannot be opened or read whole.
class StyleTemplateUnreadable : public std::runtime_error {
  public:
    StyleTemplateUnreadable(const std::string& path, long code)
        : std::runtime_error("style template cannot be read: " + path), path(path), code(code) {}
    std::string path;
    long code;  // the HRESULT of the failing step
};

struct StyleTemplateFolder {
    std::string folder;   // ends in "/"
    std::string pattern;  // "*.zppej" or "*.zppje"
};
// "InstallFolder" of "SOFTWARE\Zentrovia\ZTPro\TechDict\EtoJ" (or "...\JtoE"), first of the
// current user, then of the machine; none for other pairs or without the value.
std::optional<StyleTemplateFolder> FindStyleTemplateFolder(const std::string& pair);

struct StyleTemplate {
    std::string url;          // "file:///" + the full path: the name a template style goes by
    std::string displayName;  // the file title
};
// The files of the folder matching the pattern (extension letters in any case), by name;
// folders are left out, and none for a folder that cannot be read. Names are ANSI texts.
std::vector<StyleTemplate> ListStyleTemplates(const std::string& folder,
                                              const std::string& pattern);
// The file name of a path or URL without its folder and extension.
std::string TemplateDisplayName(const std::string& pathOrURL);

// "file:///" before a path that lacks it; the reverse.
std::string PathToFileURL(const std::string& path);
std::string FileURLToPath(const std::string& url);

// A copy of the preferences with the template loaded into it (IPersistStorage) and the
// dictionaries the engine refuses dropped. Throws StyleTemplateUnreadable when the file does not
// open or does not load: no half-read style is handed out.
ComPtr<IDispatch> LoadStyleTemplate(const std::string& path, IDispatch* preferences);

// Keeps the dictionaries of the list that the preferences accept (ValidateDictionary), in order;
// preferences that cannot answer lose them all.
void ValidateStyleDictionaries(IDispatch* preferences);
