/*
 * Forwards the sentence database's questions and its typing control to the ask-before dialog and
 * to the functions that act on all views.
 */
#include "translation-editor/ui/editor_questions.h"

#include <string>

#include "translation-editor/ui/ask_before_dialogs.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

bool EditorSentenceQuestions::AskBeforeWithPostEdited(Question question,
                                                      std::string_view preference) {
    // The std::string copy supplies the terminator that c_str() needs; a string_view need not have
    // one.
    return AskBeforeWithPostEditedDialog(question, kAskBeforeCheckBox,
                                         std::string(preference).c_str(), true);
}

void EditorSentenceQuestions::HoldTypingInEditors() { SuspendTypingInAllViews(); }

void EditorSentenceQuestions::ReplayHeldTyping() { ReplayTypingInAllViews(); }

void EditorSentenceQuestions::DropHeldTyping() { ResumeTypingInAllViews(); }
