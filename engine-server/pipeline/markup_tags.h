// What the markup filters know about tags: the tables of one markup scheme (tags with their
// flags and name sets, named character references, translated attributes) and the answers
// built on them. SGMLMarkupTags supplies the SGML/HTML tag syntax.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine-server/pipeline/token.h"

class TokenTextStore;

struct TagInfo {
    bool empty = false;          // EMPTY: no end tag, no content
    bool treatAsEmpty = false;   // TREATASEMPTY: the whole element is one markup token
    bool breaking = false;       // BREAKING: breaks sentences
    bool dontCopy = false;       // DONTCOPY: not part of the recorded markup context
    bool dontTranslate = false;  // DONTTRANSLATE: the content is not translated
    std::set<std::u16string> canContain;
    std::set<std::u16string> requiredContainers;
    std::set<std::u16string> dontCopyAttributes;
    std::set<std::u16string> translateAttributes;
};

// Kinds of MarkupTags::ParseTag.
enum MarkupTagKind : int { kCharacterReferenceTag = 0, kStartTagKind = 1, kEndTagKind = 2 };

class MarkupTags {
  public:
    using TagTable = std::map<std::u16string, TagInfo>;
    using CharRefTable = std::map<char16_t, std::u16string>;

    virtual ~MarkupTags() = default;

    bool ParseTag(std::u16string_view text, std::u16string_view* name, int* kind) const {
        return ParseTag(text.data(), text.size(), name, kind);
    }
    // The name is a view into the text, as written.
    virtual bool ParseTag(const char16_t* text, std::size_t length, std::u16string_view* name,
                          int* kind) const = 0;
    virtual std::u16string EndTagFor(Token token) const;
    virtual std::u16string MakeEndTag(std::u16string_view startTag) const = 0;
    virtual std::u16string StartTagFor(Token token) const;
    virtual std::u16string MakeStartTag(std::u16string_view endTag) const = 0;
    virtual bool IsMarkupToken(Token token) const = 0;
    virtual std::unique_ptr<MarkupTags> Clone() const = 0;
    virtual bool IsDeclaration(std::u16string_view text) const = 0;
    bool IsDeclarationToken(Token token) const;
    virtual bool IsEmpty(std::u16string_view text) const;
    virtual bool CanContain(std::u16string_view container, std::u16string_view child) const;
    virtual bool CanContainToken(std::u16string_view container, Token child) const;
    virtual bool TokenCanContain(Token container, std::u16string_view child) const;
    virtual bool TokenCanContainToken(Token container, Token child) const;

    const TagInfo* FindTag(std::u16string_view text) const;
    bool IsBreaking(std::u16string_view text) const;
    bool IsEndTagOf(std::u16string_view startTag, std::u16string_view endTag) const;
    bool IsSameTag(std::u16string_view a, std::u16string_view b) const;
    bool IsRequiredContainer(std::u16string_view container, std::u16string_view child) const;
    bool TagNameIs(std::u16string_view text, std::u16string_view name) const;

    // The text of a token in the chain's store; false when the token has none.
    bool TokenText(Token token, std::u16string_view* text) const;
    // A markup token with a text whose tag is in the table: that entry, else null.
    const TagInfo* FindTagOfToken(Token token) const;

    // Copies the tables and the text store pointer of another object (a cached scheme).
    void AssignTables(const MarkupTags& other) { MarkupTags::operator=(other); }

    void SetTokenTextStore(TokenTextStore* store) { store_ = store; }
    TokenTextStore* GetTokenTextStore() const { return store_; }

    // The tables, filled by the scheme reader and read directly by the filters.
    TagTable& Tags() { return tags_; }
    const TagTable& Tags() const { return tags_; }
    CharRefTable& CharRefs() { return charRefs_; }
    const CharRefTable& CharRefs() const { return charRefs_; }
    std::set<std::u16string>& PreservedRefs() { return preserved_; }
    const std::set<std::u16string>& PreservedRefs() const { return preserved_; }
    std::set<std::u16string>& GlobalTranslateAttributes() { return globalTranslate_; }
    const std::set<std::u16string>& GlobalTranslateAttributes() const { return globalTranslate_; }

  protected:
    MarkupTags() = default;
    MarkupTags(const MarkupTags&) = default;
    MarkupTags& operator=(const MarkupTags&) = default;

  private:
    TokenTextStore* store_ = nullptr;
    TagTable tags_;
    CharRefTable charRefs_;
    std::set<std::u16string> preserved_;
    std::set<std::u16string> globalTranslate_;
};

class SGMLMarkupTags : public MarkupTags {
  public:
    SGMLMarkupTags() = default;
    SGMLMarkupTags(const SGMLMarkupTags&) = default;
    SGMLMarkupTags& operator=(const SGMLMarkupTags&) = default;

    using MarkupTags::ParseTag;
    bool ParseTag(const char16_t* text, std::size_t length, std::u16string_view* name,
                  int* kind) const override;
    std::u16string MakeEndTag(std::u16string_view startTag) const override;
    std::u16string MakeStartTag(std::u16string_view endTag) const override;
    bool IsMarkupToken(Token token) const override;
    std::unique_ptr<MarkupTags> Clone() const override;
    bool IsDeclaration(std::u16string_view text) const override;
    bool IsEmpty(std::u16string_view text) const override;
    bool CanContain(std::u16string_view container, std::u16string_view child) const override;
    bool CanContainToken(std::u16string_view container, Token child) const override;
    bool TokenCanContain(Token container, std::u16string_view child) const override;
    bool TokenCanContainToken(Token container, Token child) const override;
};

// ASCII letters in upper case; other characters unchanged.
std::u16string ToUpperAscii(std::u16string_view text);
