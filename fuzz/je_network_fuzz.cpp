// Loads any input as a connection network file and, when the loader takes it,
// runs every network over a fixed word list and builds every accepted path:
// the interpreter and the builder must stay inside their tables and end
// within the try limits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "je-engine/structure/network_builder.h"
#include "je-engine/structure/network_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    try {
        const je::ConnectionNetwork net = je::ConnectionNetwork::Parse(std::move(image));
        // 本 を 読む 。 and the end record, with a PEL word between.
        const std::vector<je::NetWord> words = {{"\xCB\xDC", "\xCC\xBE\xBB\xEC"},
                                                {"\xA4\xF2", "\xBD\xF5\xBB\xEC"},
                                                {"x", "PEL"},
                                                {"\xC6\xC9\xA4\xE0", "\xC6\xB0\xBB\xEC"},
                                                {"\xA1\xA3", "\xB5\xAD\xB9\xE6"},
                                                {"", ""}};
        static const std::unique_ptr<PropArea> area = std::make_unique<PropArea>();
        prop_area_reset(*area);
        std::vector<je::NetNode> records(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            records[i].sw = words[i].surface;
            records[i].pos = words[i].pos;
        }
        prop_update(*area, &records[0].props, "sem", "a b", 1);
        je::NetBuilder builder(net, *area);
        builder.SetWords(records);
        je::NetInterpreter interpreter(net);
        interpreter.SetLimitMode(1);
        interpreter.SetWordRecords(area.get(), records);
        interpreter.SetBuilder([&](std::span<const std::uint16_t> path) {
            if (path.empty() || path.back() != je::kPathEnd || path.size() > je::kPathLength)
                std::abort();
            std::string result;
            const int walked = builder.mknet_walk(path, {}, result);
            if (builder.Tree().Count() > je::kNewNodes) std::abort();
            if (builder.ResultStop()) interpreter.StopResults();
            return walked;
        });
        std::vector<std::string> names = {""};
        for (const je::NetEntry& e : net.Networks()) names.push_back(e.name);
        for (const std::string& name : names) {
            interpreter.ResetTotalTries();
            je::NetRunRequest request;
            request.network = name;
            try {
                interpreter.net_run(request, words);
            } catch (const je::NetTryLimitExit&) {
            }
            if (interpreter.RunTries() > je::kRunTryLimit + 1) std::abort();
        }
    } catch (const je::CnetFormatError&) {
    }
    return 0;
}
