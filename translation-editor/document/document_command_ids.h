// The ids of the document's commands, as the menus and accelerators carry them.
#pragma once

namespace document_command {
inline constexpr int kRevert = 5002;
inline constexpr int kTranslateSelection = 5005;
inline constexpr int kTranslateAllRemaining = 5006;
inline constexpr int kStopTranslation = 5007;
inline constexpr int kLock = 6005;
inline constexpr int kUnlock = 6006;
inline constexpr int kFindNextUndefinedWord = 30001;
inline constexpr int kExportAllUndefinedWords = 30003;
inline constexpr int kShowPOSSettings = 30004;
// "Automatic", then one item per settable part of speech in the engine's order.
inline constexpr int kPOSSettingAutomatic = 30101;
inline constexpr int kPOSSettingLast = 30199;
inline constexpr int kRecheckEndOfSentence = 30502;
inline constexpr int kSetEndOfSentence = 30504;
inline constexpr int kRemoveEndOfSentence = 30505;
inline constexpr int kAddBookmark = 35001;
inline constexpr int kRemoveBookmark = 35002;
inline constexpr int kRemoveAllBookmarks = 35003;
inline constexpr int kPreviousBookmark = 35004;
inline constexpr int kNextBookmark = 35005;
// The Bookmarks menu's items: item k carries kGoToBookmark + k.
inline constexpr int kGoToBookmark = 35106;
inline constexpr int kGoToBookmarkLast = 35199;
}  // namespace document_command
