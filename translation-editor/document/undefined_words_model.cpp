#include "translation-editor/document/undefined_words_model.h"

#include "framework/ansi_text.h"
#include "framework/dictionary_display_name.h"
#include "framework/style_templates.h"
#include "framework/translation_preferences_ref.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

std::u16string Wide(std::string_view ansi) {
    std::u16string out;
    return AnsiStringToWString(out, ansi);
}

std::u16string Decimal(std::uint32_t value) {
    std::u16string out;
    for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
    return out;
}

class DocumentUndefinedWordsOwner final : public UndefinedWordsOwner {
  public:
    DocumentUndefinedWordsOwner(TranslatorAssistantDoc& document,
                                std::function<void(const char*)> editTranslationOptions)
        : document_(document), editTranslationOptions_(std::move(editTranslationOptions)) {}

    SentenceDatabase& Sentences() override { return document_.Sentences(); }
    bool CanScanForUndefinedWords() override {
        if (!document_.HasEngineObject()) return false;
        return document_.GetTranslationEngine().As<IScanForUndefinedWords>() != nullptr;
    }
    std::vector<std::string> UserDictionaries() override {
        const ComPtr<ITranslationPreferences2> preferences = document_.GetPreferences();
        return GetUserDictionaryListFromPreferences(preferences.get());
    }
    std::u16string DictionaryDisplayName(const std::string& dictionary) override {
        try {
            const ComPtr<ITranslationPreferences2> preferences = document_.GetPreferences();
            return Wide(GetDictionaryDisplayName(preferences.get(), dictionary));
        } catch (...) {
            return Wide(TemplateDisplayName(dictionary));
        }
    }
    void FindNextUndefinedWord() override { document_.OnFindNextUndefinedWord(); }
    void AddWordToUserDictionary(const std::string& dictionary,
                                 const std::u16string& word) override {
        const ComPtr<IUserDictionaryEditor> editor =
            OpenUserDictionaryEditorOf(document_, Wide(FileURLToPath(dictionary)));
        check_hr(editor->show(1));
        EditOrAddEntry(editor.get(), word);
    }
    void NoUserDictionary() override {
        document_.UserInterface().ShowAlert(
            DocumentUserInterface::kError,
            document_.UserInterface().UILanguage() == 0
                ? u"There is no user dictionary loaded. Please add a user dictionary."
                : u"ユーザ辞書がロードされていません。ユーザ辞書をロードしてからこのコマンドを実行"
                  u"してください。");
        if (editTranslationOptions_) editTranslationOptions_("DictionariesPanel");
    }
    void ShowSentence(std::size_t index) override { document_.UserInterface().ShowSentence(index); }
    void SelectSourceRange(std::size_t sentence, std::size_t start, std::size_t end) override {
        document_.UserInterface().SelectSourceRange(sentence, start, end);
    }

  private:
    TranslatorAssistantDoc& document_;
    std::function<void(const char*)> editTranslationOptions_;
};

}  // namespace

std::unique_ptr<UndefinedWordsOwner> MakeUndefinedWordsOwner(
    TranslatorAssistantDoc& document, std::function<void(const char*)> editTranslationOptions) {
    return std::make_unique<DocumentUndefinedWordsOwner>(document,
                                                         std::move(editTranslationOptions));
}

bool ReplaceUndefinedWord(SentenceDatabase& database, std::size_t start, std::size_t end,
                          std::u16string_view word, std::u16string_view replacement) {
    Led::ChunkedArrayTextStore& store = database.SourceStore();
    if (replacement.empty() || end < start || end > store.GetLength()) return false;
    // The dialog is modeless: an edit elsewhere may have moved the word since it was found.
    if (store.GetText(start, end) != word) return false;
    store.Replace(start, end, replacement);
    database.ClearUndoHistory();
    return true;
}

void AllUndefinedWordsList::Rebuild(const SentenceDatabase& database) {
    items_.clear();
    for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
        const SentenceInfo& sentence = database.GetSentence(i);
        const std::u16string source = sentence.GetSourceText();
        for (const WordRange& range : sentence.GetUndefinedWords()) {
            if (range.start < 0 || range.length <= 0 ||
                std::size_t(range.start) + std::size_t(range.length) > source.size())
                continue;
            items_.push_back({source.substr(std::size_t(range.start), std::size_t(range.length)),
                              std::uint32_t(i), std::uint32_t(range.start)});
        }
    }
}

bool AllUndefinedWordsList::Rename(SentenceDatabase& database, std::size_t index,
                                   std::u16string_view text) {
    if (text.empty() || index >= items_.size()) return false;
    UndefinedWordItem& item = items_[index];
    if (item.sentenceIndex >= database.GetSentenceCount()) return false;
    const std::size_t start =
        database.GetSentence(item.sentenceIndex).GetSourceStart() + item.start;
    if (!ReplaceUndefinedWord(database, start, start + item.word.size(), item.word, text))
        return false;
    item.word = std::u16string(text);
    return true;
}

void AllUndefinedWordsList::RescanListedSentences(SentenceDatabase& database) const {
    for (const UndefinedWordItem& item : items_)
        database.MarkNeedsUndefWordScan(item.sentenceIndex);
}

std::u16string AllUndefinedWordsList::AdvanceScanProgress(std::int64_t sentenceIndex) {
    if (sentenceIndex == -1 || progressTotal_ <= 1) return caption_;
    const std::u16string text =
        caption_ + u" [" + Decimal(progressCount_) + u" / " + Decimal(progressTotal_) + u"]";
    ++progressCount_;
    return text;
}
