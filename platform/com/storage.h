// Compound files: the root storage of a file on disk.
#pragma once

#include "platform/com/objidl.h"

// Creates a compound file (STGM_CREATE replaces an existing one,
// STGM_FAILIFTHERE refuses it). A direct-mode root writes the file on its
// final Release; a transacted one on Commit.
HRESULT StgCreateDocfile(const WCHAR* pwcsName, DWORD grfMode, DWORD reserved,
                         IStorage** ppstgOpen);

// Opens an existing compound file.
HRESULT StgOpenStorage(const WCHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                       DWORD reserved, IStorage** ppstgOpen);

// S_OK when the file starts with a compound-file signature, S_FALSE when
// not, STG_E_FILENOTFOUND when missing.
HRESULT StgIsStorageFile(const WCHAR* pwcsName);
