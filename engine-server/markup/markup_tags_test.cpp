/*
 * Checks what SGMLMarkupTags answers once the HTML scheme is loaded: parsing a tag, classifying
 * it, making one tag from another, and deciding which may stand inside which. Questions take
 * either the tag's text or a token whose text is looked up in the fixture's store. Tags are
 * matched by name without regard to case or attributes, while names handed back keep the case they
 * were written in. The fixture is built anew for each test, so a test may change the scheme it
 * loaded.
 */
#include "engine-server/pipeline/markup_tags.h"

#include <gtest/gtest.h>

#include "engine-server/markup/markup_test_support.h"

namespace {

class HTMLTags : public ::testing::Test {
  protected:
    void SetUp() override { LoadHTMLScheme(tags_, &store_); }
    // Declared before tags_, so it is destroyed after the tags that read token texts from it.
    TokenTextStore store_;
    SGMLMarkupTags tags_;
};

}  // namespace

TEST_F(HTMLTags, ParseTagGivesKindAndNameAsWritten) {
    struct Case {
        std::u16string text;
        bool parses;
        int kind;
        std::u16string name;
    };
    const Case cases[] = {
        {u"<!DOCTYPE HTML PUBLIC \"x\">", true, kStartTagKind, u"!DOCTYPE"},
        {u"<!-- c -->", true, kStartTagKind, u"!--"},
        {u"<?xml version=\"1.0\"?>", true, kStartTagKind, u"?xml"},
        {u"&#65;", true, kCharacterReferenceTag, u"#65"},
        {u"&amp;", true, kCharacterReferenceTag, u"amp"},
        {u" \n<p class=x>", true, kStartTagKind, u"p"},
        {u"</Td>", true, kEndTagKind, u"Td"},
        {u"</ P>", false, 0, u""},
        {u"text", false, 0, u""},
        {u"&", false, 0, u""},
        {u"&#", false, 0, u""},
        {u"<", false, 0, u""},
        {u"<>", false, 0, u""},
    };
    for (const Case& c : cases) {
        std::u16string_view name;
        int kind = -1;
        EXPECT_EQ(tags_.ParseTag(c.text, &name, &kind), c.parses) << Printable(c.text);
        // A row that does not parse has only filler for kind and name; what ParseTag leaves in
        // them is not tested.
        if (!c.parses) continue;
        EXPECT_EQ(kind, c.kind) << Printable(c.text);
        EXPECT_EQ(name, c.name) << Printable(c.text);
    }
}

TEST_F(HTMLTags, EmptyBreakingAndDeclarations) {
    EXPECT_TRUE(tags_.IsEmpty(u"<!-- x -->"));
    EXPECT_TRUE(tags_.IsEmpty(u"<!DOCTYPE html>"));
    EXPECT_TRUE(tags_.IsEmpty(u"&foo;"));
    EXPECT_TRUE(tags_.IsEmpty(u"<br>"));
    EXPECT_FALSE(tags_.IsEmpty(u"<p>"));
    // An end tag is not empty even when its element is, and an unknown tag is taken to have
    // content.
    EXPECT_FALSE(tags_.IsEmpty(u"</br>"));
    EXPECT_FALSE(tags_.IsEmpty(u"<unknown>"));
    EXPECT_TRUE(tags_.IsDeclaration(u"<?pi?>"));
    EXPECT_FALSE(tags_.IsDeclaration(u"<p>"));
    EXPECT_TRUE(tags_.IsBreaking(u"<P align=left>"));
    EXPECT_TRUE(tags_.IsBreaking(u"</p>"));
    EXPECT_FALSE(tags_.IsBreaking(u"<b>"));
    EXPECT_TRUE(tags_.IsEndTagOf(u"<Td x=1>", u"</tD>"));
    // The first argument has to be a start tag; two equal end tags do not match.
    EXPECT_FALSE(tags_.IsEndTagOf(u"</td>", u"</td>"));
    EXPECT_TRUE(tags_.IsSameTag(u"<a href=x>", u"<A>"));
    EXPECT_FALSE(tags_.IsSameTag(u"<a>", u"</a>"));
    EXPECT_TRUE(tags_.TagNameIs(u"<pre>", u"PRE"));
}

TEST_F(HTMLTags, EndAndStartTagsAreMadeFromEachOther) {
    EXPECT_EQ(tags_.MakeEndTag(u"<p class=\"x\">"), u"</p>");
    EXPECT_EQ(tags_.MakeEndTag(u"\n<Font size=2>"), u"</Font>");
    EXPECT_EQ(tags_.MakeStartTag(u"</b>"), u"<b>");

    TokenIdCounter counter;
    const Token start = counter.NewToken(kStartTag);
    const Token empty = counter.NewToken(kStartTag);
    const Token end = counter.NewToken(kEndTag);
    const Token word = counter.NewToken(kWord);
    store_.Store(start, u"<em>");
    store_.Store(empty, u"<img src=x>");
    store_.Store(end, u"</em>");
    // A word token with the text of a tag: EndTagFor goes by the token's kind and gives nothing
    // for it.
    store_.Store(word, u"<em>");
    EXPECT_EQ(tags_.EndTagFor(start), u"</em>");
    // HTMLAnnotator::Establish relies on this empty string to write no end tag for an empty
    // element.
    EXPECT_EQ(tags_.EndTagFor(empty), u"");
    EXPECT_EQ(tags_.EndTagFor(word), u"");
    EXPECT_EQ(tags_.StartTagFor(end), u"<em>");
    EXPECT_EQ(tags_.StartTagFor(start), u"");
}

TEST_F(HTMLTags, ContainmentFollowsTheScheme) {
    EXPECT_TRUE(tags_.CanContain(u"<tr>", u"<td>"));
    EXPECT_FALSE(tags_.CanContain(u"<p>", u"<tr>"));
    EXPECT_TRUE(tags_.CanContain(u"<p>", u"<!-- x -->"));
    // A tag the scheme does not know restricts nothing, whether as container or as content.
    EXPECT_TRUE(tags_.CanContain(u"<custom>", u"<tr>"));
    EXPECT_TRUE(tags_.CanContain(u"<p>", u"<custom>"));
    EXPECT_TRUE(tags_.CanContain(u"</p>", u"<tr>"));
    EXPECT_FALSE(tags_.CanContain(u"<a href=x>", u"</a>"));
    EXPECT_TRUE(tags_.IsRequiredContainer(u"<tr>", u"<td>"));
    // An end tag counts as content here. SGMLChainState::Close stops its search at such a
    // container, so a stray cell end tag in a nested table does not close a cell of the outer one.
    EXPECT_TRUE(tags_.IsRequiredContainer(u"<tr>", u"</td>"));
    EXPECT_FALSE(tags_.IsRequiredContainer(u"<p>", u"<td>"));
    EXPECT_FALSE(tags_.IsRequiredContainer(u"</tr>", u"<td>"));
    EXPECT_FALSE(tags_.IsRequiredContainer(u"<tr>", u"<b>"));

    TokenIdCounter counter;
    const Token tr = counter.NewToken(kStartTag);
    const Token textless = counter.NewToken(kStartTag);
    const Token word = counter.NewToken(kWord);
    store_.Store(tr, u"<tr>");
    EXPECT_TRUE(tags_.TokenCanContainToken(word, tr));
    // A start tag token without stored text can hold nothing, whereas a word token restricts
    // nothing.
    EXPECT_FALSE(tags_.TokenCanContainToken(textless, tr));
    EXPECT_TRUE(tags_.TokenCanContain(tr, u"<td>"));
    EXPECT_FALSE(tags_.CanContainToken(u"<p>", tr));
}

TEST_F(HTMLTags, AClonePreservesAnswersAndStaysIndependent) {
    const std::unique_ptr<MarkupTags> clone = tags_.Clone();
    EXPECT_EQ(clone->GetTokenTextStore(), nullptr);
    EXPECT_TRUE(clone->IsBreaking(u"<p>"));
    EXPECT_FALSE(clone->CanContain(u"<p>", u"<tr>"));
    tags_.Tags().at(u"P").breaking = false;
    // Keys are upper-case names. Without its entry TR is an unknown tag to the original, which
    // then lets P hold it, while the clone still refuses.
    tags_.Tags().erase(u"TR");
    EXPECT_TRUE(clone->IsBreaking(u"<p>"));
    EXPECT_FALSE(clone->CanContain(u"<p>", u"<tr>"));
    EXPECT_TRUE(tags_.CanContain(u"<p>", u"<tr>"));
}
