// The sentence database's questions as the editor asks them: the ask-before dialogs, with
// typing held in every view while a question is open.
#pragma once

#include "translation-editor/sentences/sentence_database.h"

class EditorSentenceQuestions : public SentenceEditQuestions {
  public:
    bool AskBeforeWithPostEdited(Question question, std::string_view preference) override;
    void HoldTypingInEditors() override;
    void ReplayHeldTyping() override;
    void DropHeldTyping() override;
};
