#include "ej-engine/transfer/title_case.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/parse/category_classes.h"

namespace ej {

namespace {

// A heading in a sentence's case, four words or more, that opens with an -ing
// form and an article ("Using the pivot table", "Inserting an object as a
// link") names a topic as a heading in title case does; a status line leaves
// the article out ("Reading extended state information").
bool IsActHeading(const WordLookupResults& tokens) {
    const WordLookupResult* words[2] = {nullptr, nullptr};
    std::size_t count = 0;
    for (const WordLookupResult& token : tokens) {
        // A comma or a stop makes it a sentence with its own clause.
        if (token.text == "," || token.text == "." || token.text == ";" || token.text == ":")
            return false;
        if (token.Kind() != kWordKind || token.text.empty()) continue;
        if (count < 2) words[count] = &token;
        ++count;
    }
    // Three words are still a status line ("Loading the file").
    if (count < 4) return false;
    const std::string_view first = words[0]->text;
    const std::string article = LowerAscii(words[1]->text);
    return IsAsciiUpper(static_cast<unsigned char>(first[0])) && first.size() > 4 &&
           first.substr(first.size() - 3) == "ing" &&
           (article == "the" || article == "a" || article == "an");
}

}  // namespace

TitleCasing TitleCasingOf(const WordLookupResults& tokens) {
    if (IsTitleCase(tokens) || IsActHeading(tokens)) return TitleCasing::kTitleCase;
    std::size_t words = 0;
    bool lower = false;
    for (const WordLookupResult& token : tokens) {
        if (token.Kind() != kWordKind || token.text.empty()) continue;
        ++words;
        lower = lower || IsAsciiLower(static_cast<unsigned char>(token.text[0]));
    }
    // Up to three words in sentence case are still a label ("Show grid",
    // "Delete selected objects"), which measured better than a statement.
    return lower && words >= 4 ? TitleCasing::kSentence : TitleCasing::kOther;
}

namespace {

// A command's request mark before an ellipsis, which the rules make the
// menu item's title mark ("Delete Frame..."). A prompt before a colon keeps
// its command ("Enter PIN:" -> PIN を入力:).
bool IsRequestBeforeAnEllipsis(const JapaneseTreeNode& node) {
    static const auto please = FindCategory("PLEASE"), threeDots = FindCategory("THREEDOTS");
    if (!please || !threeDots || node.category != *please || !node.next) return false;
    const JapaneseTreeNode* first = node.next.get();
    while (first->firstChild) first = first->firstChild.get();
    return first->category == *threeDots;
}

}  // namespace

void MarkTitleCasing(JapaneseTreeNode& root, TitleCasing casing) {
    if (casing == TitleCasing::kOther) return;
    static const auto title = FindCategory("TITLE");
    static const auto titleCase = FindCategory("TITLECASE"),
                      sentenceCase = FindCategory("SENTENCECASE");
    const auto mark = casing == TitleCasing::kTitleCase ? titleCase : sentenceCase;
    if (!title || !mark) return;
    JapaneseTreeNode* request = nullptr;
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node != &root && node->category == *title) {
            InsertAfter(*node, MakeInsertedNode(*mark));
            return;
        }
        if (!request && casing == TitleCasing::kTitleCase && IsRequestBeforeAnEllipsis(*node))
            request = node;
    }
    if (request) {
        InsertAfter(*request, MakeInsertedNode(*mark));
        return;
    }
    // A heading that is a clause ("Date Created") is marked after its line end.
    static const auto lineEnd = FindCategory("CRPERIOD");
    JapaneseTreeNode* last = root.LastChild();
    if (casing == TitleCasing::kTitleCase && lineEnd && last && last->category == *lineEnd)
        InsertAfter(*last, MakeInsertedNode(*mark));
}

}  // namespace ej
