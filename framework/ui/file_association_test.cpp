#include "framework/ui/file_association.h"

#include <cstring>

#include "framework/ui/desktop_test_support.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class FileAssociation : public desktop_test::DesktopTest {
  protected:
    static std::string Default(const char* keyName) {
        RegKey key;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_QUERY_VALUE, key.put()) !=
            ERROR_SUCCESS)
            return "<none>";
        char value[520] = {};
        DWORD size = sizeof value;
        DWORD type = 0;
        if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) != ERROR_SUCCESS)
            return "<none>";
        return value;
    }
    static void Register(FileAssociationMode mode, std::vector<std::string> arguments = {}) {
        RegisterFileAssociation("ZT.Document", "ZT Document", ".ztd", 2, mode,
                                AppTemplateCommandLine(arguments), "/opt/zt/bin/editor");
    }
    static void OwnExtensionBy(const char* owner) {
        RegKey key;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, ".ztd", 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr);
        RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(owner),
                       static_cast<DWORD>(std::strlen(owner) + 1));
    }
};

}  // namespace

TEST_F(FileAssociation, WritesTheTypeAndTakesAFreeExtension) {
    Register(FileAssociationMode::NeverTakeOverOthers);
    EXPECT_EQ(Default("ZT.Document"), "ZT Document");
    EXPECT_EQ(Default("ZT.Document\\DefaultIcon"), "\"/opt/zt/bin/editor\",-2");
    EXPECT_EQ(Default("ZT.Document\\shell\\open\\command"), "\"/opt/zt/bin/editor\" \"%1\"");
    EXPECT_EQ(Default(".ztd"), "ZT.Document");
}

TEST_F(FileAssociation, AnExtensionOfAnotherProgramByMode) {
    struct Case {
        FileAssociationMode mode;
        std::vector<std::string> arguments;
        int answer;  // 0: no question expected
        const char* owner;
    };
    const Case cases[] = {
        {FileAssociationMode::AlwaysTakeOver, {}, 0, "ZT.Document"},
        {FileAssociationMode::NeverTakeOverOthers, {}, 0, "Other.Document"},
        {FileAssociationMode::Ask, {}, IDOK, "ZT.Document"},
        {FileAssociationMode::Ask, {}, IDCANCEL, "Other.Document"},
        {FileAssociationMode::TakeOverWhenRegistering, {"/RegServer"}, 0, "ZT.Document"},
        {FileAssociationMode::TakeOverWhenRegistering, {}, IDCANCEL, "Other.Document"},
    };
    for (const auto& c : cases) {
        OwnExtensionBy("Other.Document");
        SeenAlert seen;
        if (c.answer != 0) AnswerAlert(seen, c.answer);
        Register(c.mode, c.arguments);
        EXPECT_EQ(Default(".ztd"), c.owner) << static_cast<int>(c.mode);
        if (c.answer != 0) {
            EXPECT_EQ(seen.texts.value(0),
                      "'ZT Document' files are already registered to another application. Would "
                      "you like to launch 'ZPTestProgram' when these files are opened?");
        }
    }
}
