/*
 * Turns a preference map into a stream of bytes and back. StyleWriter and StyleReader handle one
 * integer or string at a time, and both go through an exact-count helper that makes a short
 * transfer a failure. The two public functions set the order: version, count, then name and value
 * of each pair. Writing goes straight to the stream, so a failure leaves what was already written,
 * while reading builds a separate map and hands it over at the end.
 */
#include "engine-server/frame/translation_style_format.h"

#include <new>
#include <vector>

#include "platform/win32/byte_order.h"

namespace {

class StyleWriter {
  public:
    explicit StyleWriter(IStream* stream) : stream_(stream) {}

    HRESULT Write(ULONG value) {
        BYTE bytes[4];
        byte_order::StoreLittle32(bytes, value);
        return WriteExact(bytes, sizeof bytes);
    }

    HRESULT Write(const std::u16string& text) {
        // Checked before the length goes out, so a refused string adds no bytes of its own.
        if (text.size() > kMaxPreferenceStringLength) return STG_E_WRITEFAULT;
        HRESULT hr = Write(static_cast<ULONG>(text.size()));
        // An empty string is its length alone, four zero bytes.
        if (FAILED(hr) || text.empty()) return hr;
        std::vector<BYTE> bytes(text.size() * 2);
        for (std::size_t i = 0; i < text.size(); ++i)
            byte_order::StoreLittle16(bytes.data() + 2 * i, text[i]);
        return WriteExact(bytes.data(), static_cast<ULONG>(bytes.size()));
    }

  private:
    HRESULT WriteExact(const BYTE* bytes, ULONG count) {
        ULONG written = 0;
        HRESULT hr = stream_->Write(bytes, count, &written);
        if (FAILED(hr)) return hr;
        // A stream may report success for fewer bytes than asked, so the count is compared as
        // well.
        return written == count ? S_OK : STG_E_WRITEFAULT;
    }

    IStream* stream_;
};

class StyleReader {
  public:
    explicit StyleReader(IStream* stream) : stream_(stream) {}

    // Fills `value`; `bytesRead` tells a stream that ended early from one
    // that had nothing at all.
    HRESULT Read(ULONG& value, ULONG* bytesRead = nullptr) {
        BYTE bytes[4];
        HRESULT hr = ReadExact(bytes, sizeof bytes, bytesRead);
        if (FAILED(hr)) return hr;
        value = byte_order::LoadLittle32(bytes);
        return S_OK;
    }

    HRESULT Read(std::u16string& text) {
        ULONG length = 0;
        HRESULT hr = Read(length);
        if (FAILED(hr)) return hr;
        // Tested before the buffer is made, so a damaged length cannot ask for more than 204800
        // bytes.
        if (length > kMaxPreferenceStringLength) return STG_E_READFAULT;
        std::vector<BYTE> bytes(static_cast<std::size_t>(length) * 2);
        if (length > 0) {
            hr = ReadExact(bytes.data(), static_cast<ULONG>(bytes.size()));
            if (FAILED(hr)) return hr;
        }
        text.resize(length);
        for (ULONG i = 0; i < length; ++i) text[i] = byte_order::LoadLittle16(bytes.data() + 2 * i);
        return S_OK;
    }

  private:
    HRESULT ReadExact(BYTE* bytes, ULONG count, ULONG* bytesRead = nullptr) {
        ULONG read = 0;
        HRESULT hr = stream_->Read(bytes, count, &read);
        // Passed out even when the read fails, because ReadTranslationStyle needs it to recognise
        // an empty stream.
        if (bytesRead) *bytesRead = read;
        if (FAILED(hr)) return hr;
        return read == count ? S_OK : STG_E_READFAULT;
    }

    IStream* stream_;
};

}  // namespace

HRESULT WriteTranslationStyle(IStream* stream, const PreferenceMap& preferences) {
    if (!stream) return STG_E_INVALIDPOINTER;
    try {
        StyleWriter writer(stream);
        HRESULT hr = writer.Write(kTranslationStyleVersion);
        if (SUCCEEDED(hr)) hr = writer.Write(static_cast<ULONG>(preferences.size()));
        for (auto it = preferences.begin(); SUCCEEDED(hr) && it != preferences.end(); ++it) {
            hr = writer.Write(it->first);
            if (SUCCEEDED(hr)) hr = writer.Write(it->second);
        }
        return FAILED(hr) ? hr : S_OK;
    } catch (...) {
        return STG_E_WRITEFAULT;
    }
}

HRESULT ReadTranslationStyle(IStream* stream, PreferenceMap& preferences) {
    if (!stream) return STG_E_INVALIDPOINTER;
    try {
        StyleReader reader(stream);
        ULONG version = 0;
        ULONG versionBytes = 0;
        HRESULT hr = reader.Read(version, &versionBytes);
        // One to three bytes also give STG_E_READFAULT, but versionBytes is then not 0 and the
        // stream counts as damaged.
        if (hr == STG_E_READFAULT && versionBytes == 0) {
            // A stream that was created and never written (InitNew).
            preferences.clear();
            return S_OK;
        }
        if (FAILED(hr)) return hr;
        if (version != kTranslationStyleVersion) return STG_E_OLDFORMAT;
        ULONG count = 0;
        hr = reader.Read(count);
        if (FAILED(hr)) return hr;
        PreferenceMap loaded;
        // The count only bounds the loop and reserves nothing; one that is too high ends at the
        // first length that cannot be read.
        for (ULONG i = 0; i < count; ++i) {
            std::u16string name, value;
            hr = reader.Read(name);
            if (SUCCEEDED(hr)) hr = reader.Read(value);
            if (FAILED(hr)) return hr;
            // try_emplace leaves an existing name alone, which makes the first of repeated names
            // win.
            loaded.try_emplace(std::move(name), std::move(value));
        }
        preferences.swap(loaded);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return STG_E_READFAULT;
    }
}
