// How an engine object tells whether another object is one of this process's
// own: the process id and an id of the object, unique within the process. The
// id is a serial number, not the object's address, which does not fit.
#pragma once

#include "framework/translation_engine_interfaces.h"

inline constexpr IID IID_IInternalObjectIdentification = EngineFamilyIID(0x57);

struct IInternalObjectIdentification : IUnknown {
    static constexpr const IID& iid = IID_IInternalObjectIdentification;
    virtual HRESULT GetInternalObjectID(int* pid, int* thisPtr) = 0;

  protected:
    ~IInternalObjectIdentification() = default;
};

// A new object id of this process.
int NewInternalObjectID();
// Whether the object answers with this process's id.
bool IsObjectOfThisProcess(IUnknown* object);
