// The document menus whose items are made when they open: the user dictionaries (Add Word to
// UD, Edit UD), the example-sentence files (Add Sentences to TMA, Edit TMA), the bookmarks, the
// alternatives of the word at the selection and the part-of-speech settings. A submenu is known
// by the command id of its first item; item k of a list carries that id + k, so a list shows at
// most 99 entries: a hundredth would carry the first id of the next command's range.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TranslatorAssistantDoc;

struct SubmenuItem {
    int id = 0;  // 0 for a separator
    std::u16string text;
    bool greyed = false;
    bool checked = false;

    friend bool operator==(const SubmenuItem&, const SubmenuItem&) = default;
};

namespace document_submenu {
inline constexpr int kPOSSetting = 30101;
inline constexpr int kAddWordToUD = 30301;
inline constexpr int kAddSentencesToTMA = 30401;
inline constexpr int kEditUD = 30601;
inline constexpr int kEditTMA = 30701;
inline constexpr int kBookmarks = 35001;
inline constexpr int kFirstBookmark = 35106;
inline constexpr int kAlternateWords = 33102;
inline constexpr std::size_t kMaxListItems = 99;
inline constexpr std::size_t kMaxBookmarks = 20;
inline constexpr std::size_t kBookmarkFixedItems = 6;
}  // namespace document_submenu

// A bookmark's text as its item shows it: 20 characters whole, a longer one cut to 17 and "...".
std::u16string ShortenWithEllipsis(std::u16string_view text, std::size_t limit = 20);

class DocumentSubmenus {
  public:
    explicit DocumentSubmenus(TranslatorAssistantDoc& document);

    // The items of the submenu whose first item has the id; none for other ids. The bookmark
    // menu gives the items after its six fixed ones.
    std::optional<std::vector<SubmenuItem>> Fill(int firstId);
    // A submenu item greyed by the features of the engine, known by its first item's id.
    bool IsSubmenuEnabled(int firstId);

    std::vector<SubmenuItem> FillUserDictionaryMenu(int firstId, bool withAccelerator);
    std::vector<SubmenuItem> FillTMAMenu(int firstId, bool checkSelection);
    std::vector<SubmenuItem> FillBookmarkMenu();
    std::vector<SubmenuItem> FillAlternateWordsMenu();
    std::vector<SubmenuItem> FillPOSSettingMenu();

    // The shell's and the engine's parts, each with a default over the document: a feature of
    // the engine (false without an engine, true when the question fails); the style's dictionary
    // and example files; the name a dictionary is shown by; the selection's word (1 a word with
    // an entry, 3 word text without one, else not a word); a settable part of speech's label.
    std::function<bool(const char16_t* feature)> featureSupported;
    std::function<std::vector<std::string>()> userDictionaries, tmaFiles;
    std::function<std::u16string(const std::string& name)> displayName;
    std::function<int()> classifySelectionWord;
    std::function<std::u16string(const std::u16string& engineName)> posDisplayName;
    // Whether the engine offers its part-of-speech registry.
    std::function<bool()> hasPOSRegistry;

  private:
    bool Supports(const char16_t* feature);
    std::vector<SubmenuItem> FileList(int firstId, const std::vector<std::string>& names,
                                      bool disabled, const char16_t* accelerator);

    TranslatorAssistantDoc& document_;
};
