// mtdll_*, the start and end of a pair, errors and identification.
#include <cstring>

#include "je-engine/libs/interface/forwarding.h"
#include "je-engine/libs/interface/mt.h"

using namespace mt;

namespace {

constexpr const char* kDefaultCustom = "custom";

}  // namespace

int mt::RefreshSettings(int pair) { return mt_change_custom_name(pair, nullptr); }

int mtdll_initialize(const mt_settings_block* block) { return library_start(block); }

int mtdll_terminate() {
    if (library_started()) {
        // The utility library needs no end when it was never loaded.
        Binding binding;
        if (auto* terminate = MT_BOUND(kDic2Util, cmndll_dic2_util_terminate).Get(binding))
            terminate();
        library_stop();
    }
    return 0;
}

int mt_initialize(int pair, const char* custom) {
    try {
        if (!check_pair(pair)) return 1;
        if (probe_component(pair, 1, 2)) return 1;
        const char* name = custom && *custom ? custom : kDefaultCustom;
        if (pair == 1) {
            if (int code = MT_CORE(pair, jemt_set_custom_name, name)) return code;
            if (int code = MT_CORE(pair, jemt_initialize, settings_block())) return code;
            // The dictionary utility starts with the engine when it is installed.
            Binding binding;
            MT_BOUND(kDic2Util, cmndll_dic2_util_initialize).Get(binding);
            if (binding != Binding::kNoLibrary) {
                if (int code = MT_CALL(pair, kDic2Util, cmndll_dic2_util_initialize,
                                       cmndll_dic2_util_get_last_error, settings_block()))
                    return code;
            }
        }
        set_pair_started(pair, true);
        return 0;
    } catch (...) {
        return set_pair_error(pair, kErrorOutOfMemory);
    }
}

int mt_terminate(int pair) {
    if (!check_pair(pair)) return 1;
    set_pair_started(pair, false);
    if (pair != 1) return 0;
    return MT_CORE(pair, jemt_terminate);
}

int mt_get_last_error(int pair) { return pair_last_error(pair); }

const char* mt_get_err_msg(int code) {
    static const char empty[1] = "";
    if (last_error_pair() == 1 || pair_started(1)) {
        Binding binding;
        if (auto* message = MT_BOUND(kCore, jemt_get_err_msg).Get(binding)) return message(code);
    }
    return empty;
}

int mt_get_dll_id(unsigned component) {
    Binding binding;
    int (*identify)() = nullptr;
    switch (component) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 12:
        case 14:
            return static_cast<int>(component);
        case 2:
            identify = MT_BOUND(kCore, jemt_get_dll_id).Get(binding);
            break;
        case 4:
            identify = MT_BOUND(kListDic, jemtlistdic_get_dll_id).Get(binding);
            break;
        case 5:
            identify = MT_BOUND(kListTemDic, mtlisttemdic_get_dll_id).Get(binding);
            break;
        case 7:
            identify = MT_BOUND(kKyokiUtil, jemtkyk_get_dll_id).Get(binding);
            break;
        case 9:
            identify = MT_BOUND(kPatternUtil, jemtptn_get_dll_id).Get(binding);
            break;
        case 13:
            identify = MT_BOUND(kDicEx, jemtdicex_get_dll_id).Get(binding);
            break;
        default:
            return -1;
    }
    // A component that cannot be bound has no number.
    return identify ? identify() : -1;
}

int mt_character_code() { return 0; }

int mt_clear_excl_files(int pair) {
    if (!check_pair(pair)) return 1;
    if (pair != 1 || settings_block()->lockMode != 1) return 0;
    return MT_CORE(pair, jemt_clear_excl_files);
}
