// A jkkr.dic image, or failing that the bytes as one program, run as the
// dependency programs of a fixed sentence structure through the whole
// analysis: no crash, no hang, one head for each modifier.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "je-engine/dependency/dependency_analysis.h"
#include "je-engine/dependency/dependency_test_tree.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/connection_networks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<je::DependencyPrograms> file;
    try {
        file = je::DependencyPrograms::Parse(std::vector<std::uint8_t>(data, data + size));
    } catch (const std::exception&) {
    }
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    ProgramLookup lookup = [&](std::string_view name) -> std::optional<std::string_view> {
        if (file) return file->Find(name);
        return raw;
    };

    // 開く <-arg- ファイル <-case- を, 開く <-arg- 場合 <-rel- ない <-arg- 設定 <-case- が
    TestTree tree;
    const int v = tree.Add(EucText("開く"), EucText("五か"), 6);
    const int n1 = tree.Add(EucText("ファイル"), EucText("名"), 4);
    const int p1 = tree.Add(EucText("を"), EucText("機能"), 5);
    const int n2 = tree.Add(EucText("場合"), EucText("名"), 3);
    const int r = tree.Add(EucText("ない"), EucText("形"), 2);
    const int n3 = tree.Add(EucText("設定"), EucText("名"), 1);
    const int p3 = tree.Add(EucText("が"), EucText("機能"), 2);
    tree.Arc(n1, v, "arg");
    tree.Arc(p1, n1, "case");
    tree.Arc(n2, v, "arg");
    tree.Arc(r, n2, "rel");
    tree.Arc(n3, r, "arg");
    tree.Arc(p3, n3, "case");
    for (const int link : {n1, n2, n3, p1, p3}) tree.Property(link, "kkr", "kaku");
    tree.Property(r, "kkr", "rentai");

    DependencyAnalysis analysis(lookup);
    if (analysis.dependency_analysis(tree.Area(), tree.Output()) == 0 &&
        analysis.Chosen().size() != 6)
        std::abort();
    NetworkLinks links = tree.Links();
    for (int l = 1; l < links.Count(); ++l)
        if (links.Parent(l) < 0) std::abort();
    return 0;
}
