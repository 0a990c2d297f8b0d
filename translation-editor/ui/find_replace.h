// Find and replace in a document view's text store, forward only. The search text and the three
// options are one set of preferences that every view shares and that outlives the session; the
// text is kept as UTF-16, so any character the document holds can be searched for.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/led/text_store.h"

class TAStyledWordWrappedInteractor;

struct SearchParameters {
    std::u16string matchString;
    bool wrapAtEnd = true;
    bool wholeWords = false;
    bool caseSensitive = false;
};

// The first match at or after `from` (then from the start when wrapping); none for an empty
// match string. Case-insensitive matching folds case by Unicode, not by locale.
std::optional<std::size_t> SearchTextStore(const Led::ChunkedArrayTextStore& store,
                                           std::size_t from, const SearchParameters& parameters);

// "FindText", "FindWrapAtEnd" (on), "FindMatchCaseExact" (off), "FindMatchWholeWordsOnly" (off).
struct FindSettings {
    std::u16string findText;
    bool wrapAtEnd = true;
    bool matchCase = false;
    bool wholeWords = false;

    static FindSettings Load();
    void Store() const;
    SearchParameters Parameters() const { return {findText, wrapAtEnd, wholeWords, matchCase}; }
};

// The commands of every view (6001 to 6004) and their steps.
class FindReplace {
  public:
    explicit FindReplace(TAStyledWordWrappedInteractor& view) : view_(view) {}

    // Find: the dialog, its values stored, then Find Again when it ended with "&Find".
    void Find();
    // From the selection end with the stored settings; alerts when nothing (else) was found.
    void FindAgain();
    // The selected text becomes the search text.
    void EnterFindString();
    // Replace: the dialog on this view; its values stored when it closes.
    void Replace();
    bool IsEnabled(int command) const;
    // 6001 to 6004; false for other ids.
    bool OnCommand(int command);

    // The dialog's buttons. Replace replaces a match that is already selected.
    void ReplaceOnce(const FindSettings& settings, const std::u16string& replaceText);
    // From the start, never wrapping, never searching inserted text again; the count replaced.
    std::size_t ReplaceAll(const FindSettings& settings, const std::u16string& replaceText);

  private:
    TAStyledWordWrappedInteractor& view_;
};

// "Cannot find the string '^0'" and "Cannot find another occurrence ..." through notice 115.
void ShowFindNotFound(const std::u16string& findText, bool anotherOccurrence);

class FindDialog : public ui::Dialog {
  public:
    FindDialog(QWidget* parent, FindSettings settings);
    const FindSettings& Settings() const { return settings_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    FindSettings settings_;
};

class ReplaceDialog : public ui::Dialog {
  public:
    ReplaceDialog(FindReplace& commands, QWidget* parent, FindSettings settings);
    const FindSettings& Settings() const { return settings_; }
    const std::u16string& ReplaceText() const { return replaceText_; }

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;

  private:
    void TakeValues();
    FindReplace& commands_;
    FindSettings settings_;
    std::u16string replaceText_;  // empty at every opening
};
