// Questions before the editor destroys work done by hand, and notices of searches that found
// nothing, each with a check box that lets the user switch it off. The box is bound to a boolean
// of the editor's preferences (on when absent).
#pragma once

#include <string>

#include "framework/ui/alert_dialogs.h"

class QWidget;

// Question templates and the preference each one's box shows.
inline constexpr int kAskOverwritePrecious = 107;  // "AskBeforeAllowTranslateToOverwritePrecious"
inline constexpr int kAskChangePreciousSource = 116;        // "AskBeforeChangeSrcWhenTrgPrecious"
inline constexpr int kAskOverwritePreciousFuzzy = 117;      // "...PreciousFuzzyEd"
inline constexpr int kAskOverwritePreciousAlternate = 118;  // "...PreciousAltTrans"
inline constexpr int kAskRecheckSentenceEnds = 119;
inline constexpr int kAskUnlockToSetEnd = 121;
inline constexpr int kAskRemoveEndToRescan = 122;
// Notification templates; their text is "^0".
inline constexpr int kNoticeWordNotFound = 115;
inline constexpr int kNoticeUndefinedWordNotFound = 120;
inline constexpr int kAskBeforeCheckBox = 1001;

// The dialog of both kinds: starts with its box checked and writes the box to the preference
// when it closes with OK. Cancel writes nothing: a user who clears the box and cancels has
// refused this once, and being asked again is the safe side (post-edited text is never
// overwritten unasked).
class PostEditedDialog : public AlertDlgs {
  public:
    PostEditedDialog(int templateId, QWidget* parent, int checkBoxId, std::string preference);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    int checkBoxId_;
    std::string preference_;
};

// True without a question when the preference is off; otherwise whether the question ended
// with OK. Texts are narrow in the interface language's code page.
bool AskBeforeWithPostEditedDialog(int templateId, int checkBoxId, const char* preference,
                                   bool defaultValue, const std::string& text0 = {},
                                   const std::string& text1 = {});
// The notice when the preference is on, else a beep.
void ShowSuppressibleNotification(int templateId, int checkBoxId, const char* preference,
                                  bool defaultValue, const std::string& text0 = {},
                                  const std::string& text1 = {});
