// Inconsistencies in the linguistic data do not stop a translation: the code
// notes them here, in an engine-wide full and short form, each note replacing
// the last, and goes on.
#pragma once

#include <string>

namespace ej {

void ReportDiagnostic(const std::string& full, const std::string& brief);
std::string LastDiagnostic();
std::string LastBriefDiagnostic();

}  // namespace ej
