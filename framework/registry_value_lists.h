// Registry values that hold objects persisted into streams (translation
// styles), and listing the values of a key.
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/win32/registry.h"

// An empty name (the key's default value) first, then the other value names
// in enumeration order; the key is created when missing. Empty on failure.
std::vector<std::string> ListRegistryValueNames(HKEY root, const std::string& subkey);

// Loads the object (IPersistStream) from a REG_BINARY value; any failure
// leaves the object as it was and is not reported.
void LoadPersistStreamFromRegistry(IUnknown* object, HKEY root, const std::string& subkey,
                                   const std::string& valueName);
// Saves the object's stream as a REG_BINARY value; failures throw their HRESULT.
void SavePersistStreamToRegistry(IUnknown* object, HKEY root, const std::string& subkey,
                                 const std::string& valueName);
// Deletes the value when key and value exist; reports nothing.
void DeleteRegistryValueIfPresent(HKEY root, const std::string& subkey,
                                  const std::string& valueName);
