#include "framework/ui/file_association.h"

#include "framework/common_prefs.h"
#include "framework/desktop_error_texts.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/application_info.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

// The default value of a key below HKEY_CLASSES_ROOT, made when missing.
void WriteDefaultValue(const std::string& keyName, const std::string& value) {
    RegKey key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

// Empty when it cannot be read.
std::string ReadDefaultValue(const std::string& keyName) {
    RegKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0)
        return {};
    std::string value(size, '\0');
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) != ERROR_SUCCESS)
        return {};
    value.resize(value.find('\0') == std::string::npos ? size : value.find('\0'));
    return value;
}

bool UserAgreesToTakeOver(const std::string& description) {
    const ApplicationInfo* info = ApplicationInfo::Instance();
    const std::string question = FormatErrorText(
        FileAssociationQuestion(TextLanguageOf(UILanguageState::GetLanguage())),
        {description, info != nullptr ? info->GetProgramName() : ""}, kMessageBufferSize);
    return DoAlert(kAlertFileAssociation, question, "") == IDOK;
}

}  // namespace

void RegisterFileAssociation(const std::string& programId, const std::string& description,
                             const std::string& extension, int iconNumber, FileAssociationMode mode,
                             const AppTemplateCommandLine& commandLine,
                             const std::string& programPath) {
    if (mode == FileAssociationMode::TakeOverWhenRegistering)
        mode = commandLine.HasSwitch("RegServer") ? FileAssociationMode::AlwaysTakeOver
                                                  : FileAssociationMode::Ask;
    WriteDefaultValue(programId, description);
    WriteDefaultValue(programId + "\\DefaultIcon",
                      "\"" + programPath + "\",-" + std::to_string(iconNumber));
    WriteDefaultValue(programId + "\\shell\\open\\command", "\"" + programPath + "\" \"%1\"");

    const std::string owner = ReadDefaultValue(extension);
    if (owner.empty() || owner == programId || mode == FileAssociationMode::AlwaysTakeOver ||
        (mode == FileAssociationMode::Ask && UserAgreesToTakeOver(description)))
        WriteDefaultValue(extension, programId);
}
