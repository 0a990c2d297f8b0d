/*
 * Finds the installation's template folder through the registry, lists its matching files as file
 * URLs with display titles, and loads one of them into a copy of the caller's preferences. Paths
 * travel as ANSI strings with '/' separators and are widened only for the calls that need UTF-16.
 * LoadStyleTemplate runs ValidateStyleDictionaries on the copy before handing it out, and a failed
 * COM call there surfaces as StyleTemplateUnreadable with its HRESULT. The functions share no
 * state.
 */
#include "framework/style_templates.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/ansi_text.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/storage.h"
#include "platform/win32/registry.h"

namespace {

constexpr std::string_view kFileURL = "file:///";

// Queries the value twice, first for its type and size, then for its data. A missing key, a value
// that is not a string and an empty text all give nullopt, which lets the caller go on to the next
// root.
std::optional<std::string> InstallFolder(HKEY root, const char16_t* key) {
    RegKey opened;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(opened.get(), u"InstallFolder", nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size < 2)
        return std::nullopt;
    std::u16string text(size / 2, u'\0');
    if (RegQueryValueExW(opened.get(), u"InstallFolder", nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // size counts bytes, with the terminator if one was stored: "/opt/je" plus its null is 16
    // bytes, so 8 units, which the loop below trims to 7.
    text.resize(std::min<std::size_t>(text.size(), size / 2));
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    if (text.empty()) return std::nullopt;
    std::string folder;
    return WStringToAnsiString(folder, text);
}

std::filesystem::path NativePath(const std::string& ansi) {
    std::u16string wide;
    return std::filesystem::path(AnsiStringToWString(wide, ansi));
}

std::string AnsiOf(const std::filesystem::path& path) {
    std::string ansi;
    return WStringToAnsiString(ansi, path.u16string());
}

}  // namespace

std::optional<StyleTemplateFolder> FindStyleTemplateFolder(const std::string& pair) {
    const char16_t* key = nullptr;
    std::string pattern;
    if (pair == "English to Japanese") {
        key = u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ";
        pattern = "*.zppej";
    } else if (pair == "Japanese to English") {
        key = u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\JtoE";
        pattern = "*.zppje";
    } else {
        return std::nullopt;
    }
    std::optional<std::string> folder = InstallFolder(HKEY_CURRENT_USER, key);
    if (!folder) folder = InstallFolder(HKEY_LOCAL_MACHINE, key);
    if (!folder) return std::nullopt;
    if (folder->back() != '/') *folder += '/';
    return StyleTemplateFolder{*folder, pattern};
}

std::vector<StyleTemplate> ListStyleTemplates(const std::string& folder,
                                              const std::string& pattern) {
    std::vector<StyleTemplate> found;
    if (folder.empty()) return found;
    const std::string base = folder.back() == '/' ? folder : folder + '/';
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop just
    // ends, and a failure part way keeps the names gathered so far.
    for (std::filesystem::directory_iterator entry(NativePath(base), error), end;
         !error && entry != end; entry.increment(error)) {
        // Kept apart from error, so a failed type query does not end the listing; the entry then
        // counts as no directory.
        std::error_code kind;
        if (entry->is_directory(kind)) continue;
        const std::string name = AnsiOf(entry->path().filename());
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) names.push_back(name);
    }
    // Directory iteration has no defined order. This one compares bytes, so "A.ZPPEJ" comes before
    // "b.zppej".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        found.push_back({PathToFileURL(base + name), TemplateDisplayName(base + name)});
    return found;
}

// Only the last extension goes: "/t/x.y.zppje" gives "x.y".
std::string TemplateDisplayName(const std::string& pathOrURL) {
    // '/' and '.' never occur inside a double-byte character of the ANSI code page.
    return std::filesystem::path(FileURLToPath(pathOrURL)).stem().string();
}

std::string PathToFileURL(const std::string& path) {
    return path.rfind(kFileURL, 0) == 0 ? path : std::string(kFileURL) + path;
}

std::string FileURLToPath(const std::string& url) {
    return url.rfind(kFileURL, 0) == 0 ? url.substr(kFileURL.size()) : url;
}

// Loading into a clone leaves the caller's preferences as they were; if Load fails half way, the
// clone is released as the exception unwinds.
ComPtr<IDispatch> LoadStyleTemplate(const std::string& path, IDispatch* preferences) {
    const auto fail = [&](HRESULT hr) { return StyleTemplateUnreadable(path, hr); };
    std::u16string wide;
    AnsiStringToWString(wide, path);
    ComPtr<IStorage> storage;
    if (const HRESULT hr = StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                          nullptr, 0, storage.put());
        FAILED(hr) || !storage)
        throw fail(FAILED(hr) ? hr : E_FAIL);
    const ComPtr<ITranslationPreferences2> original =
        ComPtr<IDispatch>(preferences).As<ITranslationPreferences2>();
    if (!original) throw fail(E_NOINTERFACE);
    ComPtr<IDispatch> clone;
    if (const HRESULT hr = original->Clone(clone.put()); FAILED(hr) || !clone)
        throw fail(FAILED(hr) ? hr : E_FAIL);
    const ComPtr<IPersistStorage> persist = clone.As<IPersistStorage>();
    if (!persist) throw fail(E_NOINTERFACE);
    if (const HRESULT hr = persist->Load(storage.get()); FAILED(hr)) throw fail(hr);
    try {
        ValidateStyleDictionaries(clone.get());
    } catch (const HResultError& error) {
        throw fail(error.Hr());
    }
    return clone;
}

// When Preferences() gives null, kept stays empty and is still written back, which is what clears
// the list.
void ValidateStyleDictionaries(IDispatch* preferences) {
    const TranslationPreferencesRef style(preferences);
    const std::vector<std::u16string> listed = style.GetDictionaryList();
    std::vector<std::u16string> kept;
    if (ITranslationPreferences2* checker = style.Preferences())
        for (const std::u16string& name : listed)
            if (SUCCEEDED(checker->ValidateDictionary(BStr(name).get(), nullptr)))
                kept.push_back(name);
    style.SetDictionaryList(kept);
}
