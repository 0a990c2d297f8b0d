/*
 * Finds the folder this library was loaded from, loads component libraries out of it on demand and
 * looks up their functions by name. BoundFunction::Bind tries its stored address first, then gets
 * the library from ComponentHandle and asks dlsym. Handles and addresses are kept in atomics
 * without a lock, so threads may race on a first call and still end with one shared handle. A
 * failed dlopen or dlsym is not stored, so a later call tries again.
 */
#include "je-engine/libs/interface/components.h"

#include <dlfcn.h>

#include <array>
#include <string>

namespace mt {
namespace {

// Indexed by the enumerator's value, so the order must stay that of Component.
constexpr std::array<const char*, static_cast<std::size_t>(Component::kCount)> kFileNames = {
    "libKDRMTJE02a.so",       "libKDRMTJELISTDIC02a.so", "libKDRMTLISTTEMDIC02a.so",
    "libKDRMTKYKUTLJE02a.so", "libKDRMTPTNUTLJE02a.so",  "libKDRMTJEDICEX02a.so",
    "libKDRMTDIC2UTIL02a.so",
};

std::array<std::atomic<void*>, static_cast<std::size_t>(Component::kCount)>& Handles() {
    static std::array<std::atomic<void*>, static_cast<std::size_t>(Component::kCount)> handles{};
    return handles;
}

std::string FolderOfThisLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FolderOfThisLibrary), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    // The slash is kept: "/opt/x/libA.so" gives "/opt/x/". A path without one gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const char* ComponentFileName(Component component) {
    return kFileNames[static_cast<std::size_t>(component)];
}

const std::string& LibraryFolder() {
    static const std::string folder = FolderOfThisLibrary();
    return folder;
}

void* ComponentHandle(Component component) {
    std::atomic<void*>& entry = Handles()[static_cast<std::size_t>(component)];
    if (void* handle = entry.load()) return handle;
    // Only a full path: without a folder of our own nothing is loaded.
    if (LibraryFolder().empty()) return nullptr;
    const std::string path = LibraryFolder() + ComponentFileName(component);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    void* expected = nullptr;
    if (!entry.compare_exchange_strong(expected, handle)) {
        // Another thread bound it first; its handle serves.
        dlclose(handle);
        // The failed exchange wrote the winner's handle into expected; dlclose gave back just the
        // extra reference that this thread's dlopen had counted.
        return expected;
    }
    return handle;
}

Binding BoundFunction::Bind(void*& address) {
    address = address_.load();
    if (address) return Binding::kBound;
    void* handle = ComponentHandle(component_);
    if (handle == nullptr) return Binding::kNoLibrary;
    void* found = dlsym(handle, name_);
    if (found == nullptr) return Binding::kNoEntry;
    address_.store(found);
    address = found;
    return Binding::kBound;
}

}  // namespace mt
