#include "framework/app_template_command_line.h"

#include <gtest/gtest.h>

TEST(AppTemplateCommandLine, SwitchesAreWholeArgumentsWithAKnownName) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> switches;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{"-RegServer"}, {"RegServer"}, {}},
        {{"/unregserver"}, {"unregserver"}, {}},
        {{"-Embedding", "/Automation"}, {"Embedding", "Automation"}, {}},
        {{"/home/me/RegServer"}, {}, {"/home/me/RegServer"}},
        {{"-RegServer extra"}, {}, {"-RegServer extra"}},
        {{"/", "-", "x-y"}, {}, {"/", "-", "x-y"}},
        {{"/x"}, {}, {"/x"}},
        {{"report.txt", "-regserver"}, {"regserver"}, {"report.txt"}},
    };
    for (const Case& c : cases) {
        AppTemplateCommandLine commandLine(c.arguments);
        EXPECT_EQ(commandLine.Switches(), c.switches);
        EXPECT_EQ(commandLine.FileNames(), c.files);
    }
    AppTemplateCommandLine both({"-regserver", "-UNREGSERVER", "-embedding"});
    EXPECT_TRUE(both.HasSwitch("RegServer"));
    EXPECT_TRUE(both.HasSwitch("UnregServer"));
    EXPECT_TRUE(both.StartedByCOM());
    EXPECT_FALSE(AppTemplateCommandLine({"/tmp/Embedding"}).StartedByCOM());
}
