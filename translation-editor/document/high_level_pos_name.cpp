/*
 * A null engine, one without IFinePOSInfo and a failing call all end in the same empty string, so
 * the caller cannot tell them apart.
 */
#include "translation-editor/document/high_level_pos_name.h"

#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"

std::u16string GetHighLevelPOSName(IUnknown* engine, UINT finePOS) {
    if (engine == nullptr) return {};
    ComPtr<IFinePOSInfo> info;
    if (FAILED(engine->QueryInterface(IID_IFinePOSInfo, info.put_void())) || !info) return {};
    BStr name;
    if (FAILED(info->GetHighLevelPOSName(finePOS, name.put()))) return {};
    return std::u16string(bstr_view(name.get()));
}
