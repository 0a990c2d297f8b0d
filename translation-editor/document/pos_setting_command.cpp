// The part-of-speech setting command: settings added, toggled off and cleared on the selection,
// made consistent with the sentence by the engine.
#include "platform/com/hresult_error.h"
#include "translation-editor/document/document_command_ids.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/translator_assistant_doc.h"

std::vector<std::u16string> TranslatorAssistantDoc::GetSettablePOSNames() {
    try {
        settablePOSNames_ =
            POSSettingRegistryRef(GetTranslationEngine().get()).GetSettablePOSNames();
    } catch (...) {
        settablePOSNames_.clear();
    }
    return settablePOSNames_;
}

bool TranslatorAssistantDoc::CanApplyPOSSetting() {
    if (ui_.CurrentSelection().side != 0 || !HasEngineObject()) return false;
    try {
        POSSettingRegistryRef registry(GetTranslationEngine().get());
        return true;
    } catch (...) {
        return false;
    }
}

void TranslatorAssistantDoc::ApplyPOSSetting(int id) {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side != 0 || selection.firstSentence < 0 ||
        static_cast<std::size_t>(selection.firstSentence) >= database_.GetSentenceCount())
        return;
    const std::size_t index = static_cast<std::size_t>(selection.firstSentence);
    const bool ranged = selection.sentenceCount == 1 && selection.startOffset >= 0 &&
                        selection.endOffset >= selection.startOffset;
    const auto store = [&](std::size_t sentence, const std::vector<POSSettingEntry>& settings) {
        database_.SetSentencePOSSettings(sentence, settings);
    };
    const auto shown = [this] {
        showPOSSettings_ = true;
        RefreshViewsAndState();
    };
    if (id == document_command::kPOSSettingAutomatic) {
        if (ranged) {
            std::vector<POSSettingEntry> settings = database_.GetSentence(index).GetPOSSettings();
            // What overlaps or touches the range goes.
            std::erase_if(settings, [&](const POSSettingEntry& s) {
                return !(selection.endOffset < s.start ||
                         s.start + s.length < selection.startOffset);
            });
            store(index, settings);
            shown();
        } else {
            // Through the database, so that the views and the scan hear of it.
            const auto [first, last] = SelectedRange(selection);
            for (std::size_t i = first; i <= last; ++i)
                if (!database_.GetSentence(i).GetPOSSettings().empty()) store(i, {});
        }
        idleUpdate_ = true;
        return;
    }
    // A part of speech needs a stretch of one sentence and a name the engine offers.
    const std::size_t which =
        static_cast<std::size_t>(id - document_command::kPOSSettingAutomatic - 1);
    if (!ranged || selection.endOffset == selection.startOffset) return;
    const std::vector<std::u16string> names = GetSettablePOSNames();
    if (which >= names.size()) return;
    const std::u16string name = names[which];
    std::vector<POSSettingEntry> settings = database_.GetSentence(index).GetPOSSettings();
    const std::int32_t start = selection.startOffset, length = selection.endOffset - start;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it->start == start && it->length == length && it->posName == name) {
            settings.erase(it);
            store(index, settings);
            shown();
            idleUpdate_ = true;
            return;
        }
    }
    settings.push_back({start, length, name});
    POSSettingRegistryRef registry(GetTranslationEngine().get());
    settablePOSNames_ = registry.GetSettablePOSNames();
    std::vector<POSSettingEntry> adjusted = AdjustPOSesWithEngine(
        registry.Get(), database_.GetSentence(index).GetSourceText(), settings);
    std::erase_if(adjusted, [this](const POSSettingEntry& s) {
        if (s.length != 0) return false;
        ui_.AddErrorLine(
            u"Invalid empty POS specification returned from the engine. It will be "
            u"ignored.",
            u"無効な品詞設定情報が返されました。これは無視されます。");
        return true;
    });
    store(index, adjusted);
    shown();
    idleUpdate_ = true;
}
