#include "translation-editor/document/pdf_text.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "translation-editor/document/document_user_interface.h"

namespace {

void ShowPDFError(DocumentUserInterface& ui, bool cannotOpen) {
    const bool english = ui.UILanguage() == 0;
    if (cannotOpen)
        ui.ShowAlert(DocumentUserInterface::kError,
                     english ? u"Failed to open document." : u"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
    else
        ui.ShowAlert(DocumentUserInterface::kError, english ? u"Cannot read this PDF file."
                                                            : u"このPDFファイルは読み込めません。");
}

}  // namespace

bool ReadPDFText(const std::string& path, std::string& text, DocumentUserInterface& ui) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ShowPDFError(ui, true);
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (in.bad()) {
        ShowPDFError(ui, true);
        return false;
    }
    try {
        std::unique_ptr<poppler::document> document(
            poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
        if (!document || document->is_locked() || document->pages() <= 0) {
            ShowPDFError(ui, false);
            return false;
        }
        std::size_t total = 0;
        for (int page = 0; page < document->pages(); ++page) {
            std::unique_ptr<poppler::page> pageObject(document->create_page(page));
            if (!pageObject) {
                ShowPDFError(ui, false);
                return false;
            }
            const poppler::byte_array utf8 = pageObject->text().to_utf8();
            // A page's text ends at its first zero byte, as the page texts always have.
            std::string pageText(utf8.begin(), utf8.end());
            pageText = pageText.substr(0, pageText.find('\0'));
            total += pageText.size();
            text += pageText;
        }
        if (total == 0) {
            ShowPDFError(ui, false);
            return false;
        }
        return true;
    } catch (...) {
        ShowPDFError(ui, false);
        return false;
    }
}
