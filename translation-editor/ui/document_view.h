// The contract between a document window's controller and the presentation it shows.
//
// Contract:
// - A view is made with no controller; SetController attaches it (Attach with the initial
//   selection) and detaches it from the previous one. Every concrete view's destructor sets a
//   null controller, so deleting an attached view detaches it first.
// - While attached, the view is a watcher of the controller's sentence database and shows
//   the database's text stores; it holds no text of its own.
// - Operations that need a selection give the empty record or the empty text instead of
//   failing; selections out of a sentence are clipped to its end.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "framework/log_font.h"
#include "platform/win32/types.h"
#include "translation-editor/sentences/sentence_database.h"

class QWidget;

// The presentations' commands.
namespace view_command {
inline constexpr int kRawSource = 31001;
inline constexpr int kRawTranslation = 31002;
inline constexpr int kSideBySide = 31003;
inline constexpr int kInterlinear = 31004;
inline constexpr int kFindNextUndefinedWord = 30001;
inline constexpr int kSelectMatchingWord = 33301;
inline constexpr int kTogglePane = 24119;
}  // namespace view_command

// "RawSource", "RawTranslation", "SideBySide", "Interlinear" and their commands; 0 and an
// empty name for anything else.
int PresentationCommand(std::string_view name);
std::string_view PresentationName(int command);

inline constexpr int kNoSelectionSide = 3;
inline SentenceSelection EmptySentenceSelection() { return SentenceSelection{}; }
inline bool operator==(const SentenceSelection& a, const SentenceSelection& b) {
    return a.side == b.side && a.firstSentence == b.firstSentence &&
           a.startOffset == b.startOffset && a.endOffset == b.endOffset &&
           a.sentenceCount == b.sentenceCount;
}
std::ostream& operator<<(std::ostream& out, const SentenceSelection& selection);

// A range of a text store; {-1, -1} when there is none.
struct TextRange {
    std::int64_t start = -1;
    std::int64_t length = -1;
};

class TADocViewController {
  public:
    virtual ~TADocViewController() = default;
    virtual SentenceDatabase& GetSentenceDatabase() = 0;
    // The parent of the view's window.
    virtual QWidget* GetControllerView() = 0;
    // The document forgets its remembered selections and has every view re-place its
    // highlights (PrefsChanged).
    virtual void SelectionChanged(const SentenceSelection& selection) = 0;
    virtual LOGFONTA GetSourceFont() = 0;
    virtual LOGFONTA GetTranslationFont() = 0;
    virtual std::u16string GetSourceLanguage() = 0;
    virtual std::u16string GetTranslationLanguage() = 0;
    virtual bool GetShowPOSSettings() = 0;
    virtual TextRange GetCorrespondingWordRange(bool source) = 0;
    virtual TextRange GetSelectedSentencesRange(bool source) = 0;
};

class TADocView {
  public:
    TADocView() = default;
    TADocView(const TADocView&) = delete;
    TADocView& operator=(const TADocView&) = delete;
    virtual ~TADocView() = default;

    void SetController(TADocViewController* controller, const SentenceSelection* initial);
    TADocViewController* GetController() const { return fController; }

    virtual QWidget* GetWnd() = 0;
    virtual void Detach() = 0;
    virtual void Attach(const SentenceSelection* initial) = 0;
    virtual SentenceSelection GetSelection() const = 0;
    virtual SentenceSelection GetSelectionAtMouse() const = 0;
    // The range's bounding rectangle in screen coordinates.
    virtual QRect GetScreenRect(std::size_t from, std::size_t to) const = 0;
    virtual void SelectSentence(std::size_t sentence) = 0;
    // Offsets relative to the sentence's start on that side.
    virtual void SelectSourceRange(std::size_t, std::size_t, std::size_t, bool) {}
    virtual void SelectTranslationRange(std::size_t, std::size_t, std::size_t, bool) {}
    virtual void WriteText(std::ostream& out, UINT codePage) = 0;
    virtual void PrefsChanged() = 0;
    // side 0 source, 1 translation.
    virtual std::u16string GetSelectedText(int side, bool wordIfEmpty) = 0;
    virtual void FontsChanged() = 0;
    // The presentation's own commands; false and nullopt for the others.
    virtual bool OnCommand(int) { return false; }
    virtual std::optional<bool> IsCommandEnabled(int) const { return std::nullopt; }

  protected:
    TADocViewController* fController = nullptr;
};

// A text view's context menu goes to the controller's window, which shows the document's.
void PostContextMenu(TADocViewController* controller, QPoint globalPosition);

// A sentence's text for the line-per-sentence exports: line feeds at its end dropped, the
// others (and with tabsToo the tabs) made blanks.
std::u16string NormalizeForLine(std::u16string text, bool tabsToo);

// Writes text in the code page in pieces, never cutting a surrogate pair, dropping the zero
// bytes that sentence separators become.
void WriteTextInCodePage(std::ostream& out, std::u16string_view text, UINT codePage);
