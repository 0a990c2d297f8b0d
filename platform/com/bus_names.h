// Names of this system on the session bus.
#pragma once

#include <string>

#include "platform/com/guid.h"

namespace com {

// Every process serves its objects under one tree, with one bus interface.
inline constexpr const char* kRemoteInterface = "org.ztpro.Com";
inline constexpr const char* kTreePath = "/org/ztpro/com";
inline constexpr const char* kObjectPathPrefix = "/org/ztpro/com/object";
inline constexpr const char* kProcessPath = "/org/ztpro/com/process";

// The well-known name a local server holds while its class object of that
// class is available: "org.ztpro.Com.Class.X" and the 32 hexadecimal digits
// of the CLSID (a name element may not start with a digit).
std::string ClassBusName(REFCLSID clsid);

}  // namespace com
