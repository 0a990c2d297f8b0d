// Random UTF-16 through the dictionary entry importer: no crash or hang; a
// text the reader refuses gives HResultError, and every entry it completes
// converts to a stored record or is refused the same way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine-server/browsing/dictionary_browsing_manager.h"
#include "engine-server/browsing/dictionary_entries_importer.h"
#include "engine-server/browsing/ud_entry_conversion.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/byte_order.h"

namespace {

class ConvertingImporter final : public DictionaryEntriesImporter {
  public:
    using DictionaryEntriesImporter::DictionaryEntriesImporter;

  protected:
    void EntryCompleted(IDispatch* entry) override {
        try {
            ConvertUDEntry(entry, nullptr);
        } catch (const HResultError&) {
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = byte_order::LoadUtf16Little(data, size / 2);
    ComPtr<DictionaryBrowsingManager> manager = make_com<DictionaryBrowsingManager>(nullptr);
    ConvertingImporter importer(static_cast<IDictionaryBrowsing_Lookup*>(manager.get()));
    try {
        importer.ParseText(text);
    } catch (const HResultError&) {
    }
    return 0;
}
