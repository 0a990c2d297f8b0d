/*
 * Holds what an export body leans on while it runs: one step of message pumping that can end a
 * sentence by exception, a growing result buffer, the mask switch, and two tables from status
 * numbers to engine errors. The pump and the switch work on the shared engine state. Errors are
 * returned here and not recorded, so the caller has to record them.
 */
#include "je-engine/api/call_frame.h"

#include <array>

#include "platform/win32/message_queue.h"

namespace je {

int poll_abort() {
    EngineState& state = engine_state();
    if (state.pumpEnabled == 0 || state.abortRequested != 0) return 0;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Read a second time because the message just dispatched may have set the flag; a request
    // already standing on entry returned 0 above.
    if (state.abortRequested != 0) throw SentenceAborted();
    return 0;
}

int buf_append(std::string& buffer, const std::string& text) {
    try {
        // Reserving first means a failed allocation throws before a byte is added. With 5 bytes
        // held and 2000 to add, 2006 is compared with the capacity and 3005 reserved.
        if (buffer.size() + text.size() + 1 >= buffer.capacity())
            buffer.reserve(buffer.size() + text.size() + 1000);
        buffer.append(text);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

void mask_dic_switch_set(std::int32_t on) { engine_state().maskDicSwitch = on; }
std::int32_t mask_dic_enabled() { return engine_state().maskDicSwitch; }

std::int32_t layout_status_error(int status) {
    switch (status) {
        case 0:
            return 0;
        case 5:
            return 1401;
        case 6:
            return 1402;
        case 7:
            return 1400;
        case 8:
            return 1403;
        case 26:
            return kErrorOutOfMemory;
        default:
            return kErrorSystem;
    }
}

std::int32_t tm_status_error(int status) {
    struct Row {
        int status;
        std::int32_t error;
    };
    // Searched from the first row to the end mark; no match gives 930.
    static constexpr std::array<Row, 32> kRows = {{
        {1, 700},  {2, 311},  {3, 101},  {4, 102},  {5, 311},  {6, 311},  {7, 905},  {8, 311},
        {9, 311},  {10, 906}, {11, 906}, {12, 906}, {13, 907}, {15, 700}, {16, 908}, {17, 909},
        {18, 311}, {20, 910}, {21, 400}, {22, 911}, {23, 912}, {24, 913}, {25, 914}, {26, 915},
        {27, 916}, {28, 917}, {29, 918}, {30, 919}, {31, 400}, {42, 922}, {43, 923}, {-1, 930},
    }};
    for (const Row& row : kRows) {
        // Stops before comparing, so status -1 falls to the return below, as does 14, which has no
        // row.
        if (row.status < 0) break;
        if (row.status == status) return row.error;
    }
    return 930;
}

}  // namespace je
