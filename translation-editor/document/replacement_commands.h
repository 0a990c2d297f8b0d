// The document commands that change sentence texts with the replacement rules and the
// translate-as-source marks, and where rule files are found on disk.
#pragma once

#include <string>

#include "platform/win32/registry.h"
#include "translation-editor/sentences/sentence_database.h"

class TranslatorAssistantDoc;

// The rule file's name in the user data folder of its kind (by extension, ASCII case ignored);
// the folder part of the stored name is ignored. "" for an empty name; a name of no known kind
// or without a user data folder gives "/" and the name.
std::string ResolveRuleFilePath(const std::string& fileName);
// The user data folder of the sub-path (backslash-separated), made when missing; "" when none
// can be determined.
std::string GetUserDataFolder(const std::string& subPath);
// kind 256: the user's data root ("UserPathRoot"); any other kind: a shell folder.
bool ResolveUserDataFolder(int folderKind, const std::string& subPath, std::string& path);
// Makes each folder of the relative part below base; ".." and absolute parts are refused.
bool EnsureFolderPath(const std::string& base, const std::string& relative);
bool ReadRegistryStringValueEx(HKEY root, const std::string& keyPath, const std::string& valueName,
                               std::string& value);
std::string FileNamePartOfPath(const std::string& path);

class ReplacementCommands {
  public:
    explicit ReplacementCommands(TranslatorAssistantDoc& document) : document_(document) {}

    // 30510: the first pre-edit rule file over the sources of the selected sentences.
    void OnPreEdit(const SentenceSelection& selection);
    // 30508: the first post-edit rule file over their translations.
    void OnPostEdit(const SentenceSelection& selection);
    // 30506: the marks around the selected source words of one sentence.
    void OnMarkTranslateAsSource(const SentenceSelection& selection);

    bool CanPreEdit(const SentenceSelection& selection) const;
    bool CanPostEdit() const;
    bool CanMarkTranslateAsSource(const SentenceSelection& selection) const;

  private:
    void RunPass(const SentenceSelection& selection, bool preEdit);

    TranslatorAssistantDoc& document_;
};
