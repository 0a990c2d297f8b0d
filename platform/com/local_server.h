// Local servers: programs that serve their classes to other processes.
//
// A client's activation asks the process that holds the class's bus name
// for its class object; when none does, it starts the class's
// LocalServer32 program with "-Embedding" and waits, up to a time-out, until
// that program registers the class (CoRegisterClassObject with
// CLSCTX_LOCAL_SERVER takes the name; revoking, suspending or handing out a
// single-use class object gives it up).
#pragma once

#include <string>

#include "platform/com/unknown.h"

namespace com {

// CO_E_SERVER_EXEC_FAILURE when there is no session bus, or the program
// cannot be started, ends, or does not register the class in time.
HRESULT GetLocalServerClassObject(REFCLSID clsid, const std::u16string& commandLine, REFIID riid,
                                  void** ppv);

// The server's side. Nothing happens when no session bus can be reached:
// the class stays available in the process.
void PublishClassObject(REFCLSID clsid);
void WithdrawClassObject(REFCLSID clsid);

}  // namespace com
