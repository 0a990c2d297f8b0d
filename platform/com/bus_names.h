// Names of this system on the session bus.
#pragma once

#include <string>
#include <string_view>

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
// The name a process holds while it has an object registered in its running
// object table under that display name: "org.ztpro.Com.Running.X" and a
// 64-bit hash of the name (the holder compares the full name).
std::string RunningObjectBusName(std::u16string_view displayName);
inline constexpr const char* kRunningObjectNamePrefix = "org.ztpro.Com.Running.X";

// Well-known names this process holds, counted: the first publish takes the
// name (queued behind a holder that is about to give it up), the last
// withdraw gives it up. Nothing happens when no session bus can be reached.
void PublishName(const std::string& name);
void WithdrawName(const std::string& name);

}  // namespace com
