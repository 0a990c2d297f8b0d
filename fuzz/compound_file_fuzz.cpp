// Feeds arbitrary bytes to the compound file reader; what it reads must also
// write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/com/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace compound_file;
    ElementPtr root;
    try {
        root = ReadCompoundFile({data, size});
    } catch (const StorageError&) {
        return 0;
    }
    std::vector<std::uint8_t> written = WriteCompoundFile(*root);
    ElementPtr again = ReadCompoundFile(written);
    if (WriteCompoundFile(*again) != written) std::abort();
    return 0;
}
