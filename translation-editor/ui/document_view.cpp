/*
 * Holds what the document's presentations share: the table between command ids and names, the
 * attach and detach sequence, and the text clean-up and code page output used for exports.
 * SetController drives the virtual Attach and Detach of the concrete view, while the rest are free
 * functions without state.
 */
#include "translation-editor/ui/document_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <utility>

#include "platform/win32/codepage.h"

namespace {

constexpr std::array<std::pair<int, std::string_view>, 4> kPresentations{{
    {view_command::kRawSource, "RawSource"},
    {view_command::kRawTranslation, "RawTranslation"},
    {view_command::kSideBySide, "SideBySide"},
    {view_command::kInterlinear, "Interlinear"},
}};

// Bounded pieces keep the conversion buffers small on long documents.
constexpr std::size_t kWritePiece = 8192;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

// The match is exact, including case.
int PresentationCommand(std::string_view name) {
    for (const auto& [command, presentation] : kPresentations)
        if (presentation == name) return command;
    return 0;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view PresentationName(int command) {
    for (const auto& [id, presentation] : kPresentations)
        if (id == command) return presentation;
    return {};
}

void PostContextMenu(TADocViewController* controller, QPoint globalPosition) {
    if (controller == nullptr) return;
    QWidget* window = controller->GetControllerView();
    if (window == nullptr) return;
    // The event queue takes ownership of the event and handles it after the current handler has
    // returned.
    QCoreApplication::postEvent(
        window, new QContextMenuEvent(QContextMenuEvent::Mouse,
                                      window->mapFromGlobal(globalPosition), globalPosition));
}

std::ostream& operator<<(std::ostream& out, const SentenceSelection& s) {
    return out << '{' << s.side << ", " << s.firstSentence << ", " << s.startOffset << ", "
               << s.endOffset << ", " << s.sentenceCount << '}';
}

void TADocView::SetController(TADocViewController* controller, const SentenceSelection* initial) {
    // Setting the same controller again does nothing, even with another initial selection.
    if (controller == fController) return;
    if (fController != nullptr) {
        // Detach runs while fController still names the old controller, and Attach once it names
        // the new one, so both can reach their database through it.
        Detach();
        fController = nullptr;
    }
    fController = controller;
    if (fController != nullptr) Attach(initial);
}

std::u16string NormalizeForLine(std::u16string text, bool tabsToo) {
    while (!text.empty() && text.back() == u'\n') text.pop_back();
    for (char16_t& c : text)
        if (c == u'\n' || (tabsToo && c == u'\t')) c = u' ';
    return text;
}

void WriteTextInCodePage(std::ostream& out, std::u16string_view text, UINT codePage) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t count = std::min(kWritePiece, text.size() - at);
        // A pair's halves go into the same piece.
        if (at + count < text.size() && count > 1 && IsHighSurrogate(text[at + count - 1])) --count;
        const std::string bytes = WideToMultiByte(codePage, text.substr(at, count));
        for (const char byte : bytes)
            if (byte != 0) out.put(byte);
        at += count;
    }
}
