// The service's remoting is the framework's, where programs register it too.
#pragma once

#include "framework/dictionary_browsing_remoting.h"
