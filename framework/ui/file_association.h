// Registering a document type of a program below HKEY_CLASSES_ROOT: the type's
// description, icon and open command, and the file extension, which may
// belong to another program already.
#pragma once

#include <string>

#include "framework/app_template_command_line.h"

enum class FileAssociationMode {
    AlwaysTakeOver = 0,
    NeverTakeOverOthers = 1,
    Ask = 2,
    // Take over when started with "RegServer", otherwise ask.
    TakeOverWhenRegistering = 3,
};

// Every value is a REG_SZ default value; failures are ignored. Asking shows
// alert 310 with the description and the program name.
void RegisterFileAssociation(const std::string& programId, const std::string& description,
                             const std::string& extension, int iconNumber, FileAssociationMode mode,
                             const AppTemplateCommandLine& commandLine,
                             const std::string& programPath);
