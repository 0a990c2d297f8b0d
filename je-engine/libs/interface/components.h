// The engine libraries behind pair 1 and the functions of theirs that the
// layer calls, bound by name at their first call from the installation's
// library folder (the folder this library itself was loaded from), never from
// a folder a setting names.
#pragma once

#include <atomic>
#include <string>

#include "je-engine/libs/interface/mt.h"
#include "je-engine/libs/template-lister/mtlisttemdic.h"

namespace mt {

enum class Component {
    kCore,         // KDRMTJE02a
    kListDic,      // KDRMTJELISTDIC02a
    kListTemDic,   // KDRMTLISTTEMDIC02a
    kKyokiUtil,    // KDRMTKYKUTLJE02a
    kPatternUtil,  // KDRMTPTNUTLJE02a
    kDicEx,        // KDRMTJEDICEX02a
    kDic2Util,     // KDRMTDIC2UTIL02a
    kCount,
};

// The file name of a component in the library folder.
const char* ComponentFileName(Component component);

// The folder the components are loaded from: the one holding this library.
const std::string& LibraryFolder();

enum class Binding { kBound, kNoLibrary, kNoEntry };

// A component's handle, loading it at the first call; a library once loaded
// stays loaded. Null when it cannot be loaded.
void* ComponentHandle(Component component);

// One function of a component, bound at its first call; the address found
// serves every later call.
class BoundFunction {
  public:
    constexpr BoundFunction(Component component, const char* name)
        : component_(component), name_(name) {}
    Binding Bind(void*& address);

  private:
    Component component_;
    const char* name_;
    std::atomic<void*> address_{nullptr};
};

// A typed view of BoundFunction: Get gives the function or null (binding
// receives why).
template <class Function>
class Bound {
  public:
    constexpr Bound(Component component, const char* name) : function_(component, name) {}
    Function* Get(Binding& binding) {
        void* address = nullptr;
        binding = function_.Bind(address);
        return reinterpret_cast<Function*>(address);
    }

  private:
    BoundFunction function_;
};

}  // namespace mt

// The target functions of the other components, as the layer calls them.
extern "C" {
int jemtlistdic_get_dll_id();
int jemtlistdic_get_last_error();
int jemtlistdic_transdic_dump(const mt_settings_block* block, const char* name,
                              const char* headword, const char* workFile);
int jemtlistdic_transdic_dump_all(const mt_settings_block* block, const char* name,
                                  const char* output);
int jemtlistdic_dump_transdic_ex(const mt_settings_block* block, const char* name, const char* key,
                                 const char* workFile, const char* output, int* count);
int jemtkyk_get_dll_id();
int jemtkyk_get_last_error();
int jemtkyk_begin(const mt_settings_block* block, const char* name);
int jemtkyk_close();
int jemtkyk_register(void*, void*);
int jemtkyk_delete(void*, void*, void*, void*);
int jemtkyk_search(void*, void*, void*);
int jemtkyk_dump(void*, void*);
int jemtptn_get_dll_id();
int jemtptn_get_last_error();
int jemtptn_begin(const mt_settings_block* block, const char* name);
int jemtptn_close();
int jemtptn_add(void*, void*);
int jemtptn_del(void*, void*);
int jemtptn_search(void*, void*, void*);
int jemtptn_dump(void*, void*);
int jemtdicex_get_dll_id();
int jemtdicex_get_last_error();
int jemtdicex_udic_batch_file_init(const mt_settings_block* block, int mode, int pair,
                                   const char* input, const char* result, const char* errors,
                                   const char* name);
int jemtdicex_udic_batch_file_process_data(int step);
int jemtdicex_udic_batch_file_close();
int jemtdicex_register_and_out(const mt_settings_block* block, const char* name, const char* text);
int jemtdicex_delete_2(const mt_settings_block* block, const char* name, const char* text);
int cmndll_dic2_util_initialize(const mt_settings_block* block);
int cmndll_dic2_util_terminate();
int cmndll_dic2_util_get_last_error();
int cmndll_dic2_util_m_pos(int pair, void*, void*, void*);
int cmndll_dic2_util_y_pos(int pair, void*, void*, void*, void*);
int cmndll_dic2_util_m_prop(int pair, void*, void*, void*, void*);
int cmndll_dic2_util_y_prop(int pair, void*, void*, void*, void*, void*);
}

// A bound function of a component, one per call site's name.
#define MT_BOUND(component, function)                                                        \
    ([]() -> ::mt::Bound<decltype(function)>& {                                              \
        static ::mt::Bound<decltype(function)> bound(::mt::Component::component, #function); \
        return bound;                                                                        \
    }())
