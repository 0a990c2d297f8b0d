#include "framework/command_prompts.h"

#include <gtest/gtest.h>

#include "framework/common_prefs.h"

namespace {

TEST(CommandPrompt, TextsAndToolTipsByIdAndLanguage) {
    struct Case {
        int id;
        int language;
        std::u16string prompt;
        std::u16string toolTip;
    };
    const Case cases[] = {
        {30301, kUILanguageEnglish,
         u"Add the selected word to the given User Dictionary\nAdd Word to UD", u"Add Word to UD"},
        {30398, kUILanguageEnglish,
         u"Add the selected word to the given User Dictionary\nAdd Word to UD", u"Add Word to UD"},
        {30399, kUILanguageEnglish, u"", u""},
        {12345, kUILanguageJapanese, u"", u""},
        {30504, kUILanguageEnglish, u"Set the sentence end at the end of the selected portion",
         u""},
        {30504, kUILanguageJapanese, u"選択した部分の末尾に文末を設定します\n文末の設定",
         u"文末の設定"},
        {30505, kUILanguageEnglish, u"Remove the sentence end(s) of the selected sentence(s)", u""},
        {5007, kUILanguageSpanish, u"Stop the translation on this document\nStop Translation",
         u"Stop Translation"},
        {813, kUILanguageEnglish, u"\nChoose Translation Engine", u"Choose Translation Engine"},
        {57609, kUILanguageEnglish, u"Display full pages\nPrint Preview", u"Print Preview"},
        {57620, kUILanguageEnglish, u"Open this document", u""},
        {30105, kUILanguageJapanese, u"選択したテキストの品詞を副詞に設定します\n副詞", u"副詞"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandPromptText(c.id, c.language), c.prompt) << c.id << " " << c.language;
        EXPECT_EQ(GetCommandToolTip(c.id, c.language), c.toolTip) << c.id << " " << c.language;
    }
}

TEST(CommandPrompt, FollowsTheCurrentInterfaceLanguage) {
    UILanguageState::SetLanguage(kUILanguageJapanese);
    EXPECT_EQ(GetCommandToolTip(5007), u"翻訳の中止");
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_EQ(GetCommandToolTip(5007), u"Stop Translation");
}

}  // namespace
