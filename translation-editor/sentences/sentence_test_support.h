// Databases built from texts, and scripted questions and alerts, for the tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"
#include "translation-editor/sentences/document_failure_messages.h"
#include "translation-editor/sentences/sentence_database.h"

// Appends in the order given, after what the database already holds. The records carry no word
// entries, POS settings or other annotations.
inline void FillDatabase(SentenceDatabase& db,
                         const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
    for (const auto& [source, translation] : pairs) {
        SentenceTransferRecord record;
        record.sourceText = source;
        record.translationText = translation;
        db.AppendSentence(record);
    }
}

// Lists the texts by sentence index, without separators, so a test can compare the whole side at
// once.
inline std::vector<std::u16string> SourceTexts(const SentenceDatabase& db) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < db.GetSentenceCount(); ++i)
        out.push_back(db.GetSentence(i).GetSourceText());
    return out;
}

inline std::vector<std::u16string> TranslationTexts(const SentenceDatabase& db) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < db.GetSentenceCount(); ++i)
        out.push_back(db.GetSentence(i).GetTranslationText());
    return out;
}

// Gives a preset answer and logs each call in order, so tests can check both what was asked and
// when typing was held, replayed or dropped.
class ScriptedQuestions : public SentenceEditQuestions {
  public:
    bool AskBeforeWithPostEdited(Question question, std::string_view preference) override {
        // Logged before the callback runs, so calls made during the question come after it.
        // Question 1 with preference "p" gives "ask 1 p".
        calls.push_back("ask " + std::to_string(question) + " " + std::string(preference));
        if (duringQuestion) duringQuestion();
        // Read after the callback, which may therefore still change the answer.
        return answer;
    }
    void HoldTypingInEditors() override { calls.push_back("hold"); }
    void ReplayHeldTyping() override { calls.push_back("replay"); }
    void DropHeldTyping() override { calls.push_back("drop"); }

    bool answer = true;
    std::function<void()> duringQuestion;
    std::vector<std::string> calls;
};

// Turns each alert into a text in one list, so the order across the different kinds is kept.
class RecordingAlerts : public FailureAlerts {
  public:
    int UILanguage() const override { return language; }
    void ShowErrorText(const std::u16string& text) override { texts.push_back(text); }
    void ReportOutOfMemory() override { texts.push_back(u"<out of memory>"); }
    void ReportErrorCode(unsigned long code) override {
        // Keeps the last decimal digit only: codes 4 and 14 both give "<code 4>".
        texts.push_back(u"<code " + std::u16string(1, static_cast<char16_t>(u'0' + code % 10)) +
                        u">");
    }
    void ReportHResult(HRESULT) override { texts.push_back(u"<hresult>"); }
    void ReportUnknownException() override { texts.push_back(u"<unknown>"); }

    int language = 0;
    std::vector<std::u16string> texts;
};

// An engine whose sentence-end finder answers what the test makes of the text it reads.
class FakeSentenceEndEngine : public NoDispatchObject<ISentenceEndFinder3> {
  public:
    // Reads the source to its end, then lets endAt choose the position. On failure, the end
    // argument is left unset.
    HRESULT FindNextEnd(IDispatch* source, UINT, IDispatch*, UINT* end) override {
        std::u16string text;
        for (;;) {
            BSTR piece = nullptr;
            // The cast does no interface query, so the caller must pass an object that really is
            // an ITranslationSource.
            const HRESULT hr = static_cast<ITranslationSource*>(source)->ReadCharacters(&piece);
            if (FAILED(hr)) return hr;
            // Takes the length from the BSTR, which keeps embedded zero characters. A null piece
            // has length 0 and so ends the loop like an empty one.
            const std::u16string part(piece ? piece : u"", SysStringLen(piece));
            SysFreeString(piece);
            if (part.empty()) break;
            text += part;
        }
        // Recorded before endAt is checked, so a test can see what was read even when the call
        // then fails.
        texts.push_back(text);
        if (!endAt) return E_FAIL;
        *end = static_cast<UINT>(endAt(text));
        return S_OK;
    }
    HRESULT FindNextEndsTimed(IDispatch*, UINT, IDispatch*, UINT, VARIANT*) override {
        return E_NOTIMPL;
    }
    std::function<std::size_t(std::u16string_view)> endAt;  // empty: the call fails
    std::vector<std::u16string> texts;
};
