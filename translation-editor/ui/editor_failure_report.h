// The one place where a failure of an editor command becomes its alert: the document's engine
// in its error state, then the editor's failure table (English texts for every interface
// language but Japanese).
#pragma once

#include <exception>

// Never throws; a silent failure shows nothing.
void ReportEditorFailure(std::exception_ptr failure) noexcept;
