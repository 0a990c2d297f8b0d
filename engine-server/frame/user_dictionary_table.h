// The open user-dictionary table: the process's one directory of open user
// dictionaries, the COM object through which clients reach it, and the open
// call the dictionary-set loading and the dictionary browsing use.
#pragma once

#include <string_view>

#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/file_rot.h"
#include "engine-server/frame/ud_file_interfaces.h"
#include "platform/com/dispatch_table.h"

class UDFileEJROT final : public DispatchObject<UDFileEJROT, IFileROT> {
  public:
    // The table of user-dictionary files: it makes UDFile objects.
    class MyFileROTImplementation final : public FileROTImplementation {
      public:
        HRESULT CreateObject(REFCLSID clsid, DWORD classContext, IUnknown** object) override;
    };

    // Its IDispatch answers no names.
    static const DispatchTable<UDFileEJROT>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<UDFileEJROT>();
    }
    static MyFileROTImplementation& Table();

    HRESULT GetFileObject(BSTR fileName, LONG openMode, IUnknown** object) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
};

// How OpenUserDictionaryFile opens a file that is not open yet.
inline constexpr int kCreateNewUserDictionary = 0;  // an existing file is an error
inline constexpr int kOpenExistingUserDictionary = 1;

// The process's object of the file, opened when no client has it open (the
// kind is looked at only then; other kinds are STGM modes). A failure is
// thrown as its HRESULT.
ComPtr<IDispatch> OpenUserDictionaryFile(std::u16string_view fileName, int openKind);
