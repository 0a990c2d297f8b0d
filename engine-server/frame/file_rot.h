// The process's directory of open file objects, keyed by the file's canonical
// path, so that every client naming one file shares one object.
//
// The table holds weak references: it never keeps an object alive, and a
// lookup of an object that is going away does not reach it. An object
// registers itself when it has opened its file and revokes itself when it
// goes; a lookup that meets an object on its way out waits for it to revoke,
// so that one file is never open twice in the process.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/com/objidl.h"
#include "platform/com/weak_reference.h"

// The canonical path of a file name: links and "." and ".." resolved for the
// part that exists. Two spellings of one existing file give one key.
std::u16string FileROTKey(std::u16string_view fileName);

class FileROTImplementation {
  public:
    FileROTImplementation() = default;
    virtual ~FileROTImplementation() = default;
    FileROTImplementation(const FileROTImplementation&) = delete;
    FileROTImplementation& operator=(const FileROTImplementation&) = delete;

    // The registered object of the file, asked for riid (E_NOINTERFACE when
    // it lacks it: no second object is made); else a new object from
    // CreateObject, loaded through IPersistFile with the key and the mode.
    // The table's lock is held throughout, so two threads asking for one new
    // file get one object.
    virtual HRESULT GetObject(REFCLSID clsid, DWORD classContext, const WCHAR* fileName,
                              DWORD openMode, REFIID riid, void** object);
    // A new, unopened file object with one reference.
    virtual HRESULT CreateObject(REFCLSID clsid, DWORD classContext, IUnknown** object) = 0;

    // False when another living object holds the key, or the object offers
    // no weak reference.
    bool Register(std::u16string_view fileName, IUnknown* object);
    // Removes the key's entry when it is this object's (or its object is
    // gone); true when an entry was removed.
    bool Revoke(std::u16string_view fileName, IUnknown* object);

  private:
    struct Entry {
        ComPtr<IWeakReference> weak;
        IUnknown* identity;  // compared only, never called
    };
    using Lock = std::unique_lock<std::recursive_mutex>;

    // Finds the living object of the key; an entry whose object is going is
    // waited for until its object revokes it.
    HRESULT FindRegistered(Lock& lock, const std::u16string& key, REFIID riid, void** object);

    std::recursive_mutex lock_;
    std::condition_variable_any revoked_;
    std::map<std::u16string, Entry> entries_;
};
