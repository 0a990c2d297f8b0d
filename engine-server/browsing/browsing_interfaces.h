// The service's interfaces are the framework's, where programs reach them too.
#pragma once

#include "framework/dictionary_browsing_interfaces.h"
