// The last line of error handling of a desktop program: an exception that
// escaped a message handler or an idle task becomes the alert its kind calls
// for, and the program goes on.
#pragma once

#include <exception>

// Never throws.
void ReportLoopException(std::exception_ptr error);
