// Random UTF-16 through the Japanese-to-English entry importer: no crash or
// hang. The target's editing stands in for the engine: it passes every entry
// and takes each completed entry's record, as the server's update does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-server/browsing/dictionary_browsing_schema.h"
#include "je-server/browsing/entries_exchange.h"
#include "je-server/browsing/lookup_result_entries.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/byte_order.h"

namespace {

class RecordingEditing final : public NoDispatchObject<IDictionaryBrowsing_UDEditing> {
  public:
    // The out pointer is cleared before failing, so the caller is not left with an indeterminate
    // one.
    HRESULT get_TranslationPreferencesObject(IDispatch** prefs) override {
        *prefs = nullptr;
        return E_NOTIMPL;
    }
    // Detaching hands the reference to the caller; otherwise the temporary pointer would release
    // the new object on return.
    HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override {
        *schema = static_cast<IDictionaryBrowsingSchema*>(
            make_com<je::DictionaryBrowsingSchema>().detach());
        return S_OK;
    }
    HRESULT CreateNewUserDictionary(BSTR) override { return E_NOTIMPL; }
    HRESULT NewEntry(IDispatch** entry) override {
        *entry = je::NewUDEntry().detach();
        return S_OK;
    }
    HRESULT ValidateEntry(IDispatch*, IDispatch*) override { return S_OK; }
    // Building the record and writing it as text exercises the conversion of whatever the importer
    // parsed; the text itself is dropped. A conversion error becomes a failure code, so the
    // exception does not cross the interface.
    HRESULT UpdateEntry(BSTR, IDispatch*, IDispatch* entry, IDispatch*) override {
        try {
            DictionaryLookupResult record = je::RecordOfEntry(entry);
            std::u16string text;
            record.WriteText(text);
        } catch (const HResultError&) {
            return E_INVALIDARG;
        }
        return S_OK;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes make one UTF-16 unit and an odd last byte is ignored: 5 bytes give 2 units.
    const std::u16string text = byte_order::LoadUtf16Little(data, size / 2);
    ComPtr<RecordingEditing> editing = make_com<RecordingEditing>();
    try {
        // The importer gets a plain pointer, so the editing object is declared outside the block
        // and outlives it. An HResultError from construction or parsing counts as refused input;
        // another exception type would end the run.
        je::MyImporter importer(editing.get(), u"fuzz.ZPUJE", nullptr, nullptr);
        importer.ParseText(text);
    } catch (const HResultError&) {
    }
    return 0;
}
