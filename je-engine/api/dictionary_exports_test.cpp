// The dictionary, choice-list, replacement and custom exports through the
// loaded library, against the built dictionaries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "je-engine/dictionary/delimited_lists.h"

namespace {

using je::testing::EngineLibrary;

TEST_F(EngineLibrary, Probe) {
    ASSERT_EQ(call<int(const jemt_param_block*)>("jemt_initialize", nullptr), 1);
    const jemt_param_block block{0, "Software\\Test", nullptr, 0, 0, 0};
    ASSERT_EQ(call<int(const jemt_param_block*)>("jemt_initialize", &block), 0);
    for (const char* w : {"\xBF\xA9\xA4\xD9\xA4\xEB", "\xB3\xD8\xB9\xBB", "\xC5\xEC\xB5\xFE",
                          "\xA5\xB3\xA5\xF3\xA5\xD4\xA5\xE5\xA1\xBC\xA5\xBF",
                          "\xA1\xC1\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6", "\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6"}) {
        void* out = nullptr;
        int r = call<int(const char*, void**)>("jemt_dic_show_ex", w, &out);
        std::printf("== %s r=%d err=%d\n", w, r, call<int()>("jemt_get_last_error"));
        for (auto* rec = static_cast<const je::ShowRecord*>(out); rec && rec->field1; ++rec) {
            std::printf("  [%s][%s][%s] f6=%s f7=%s f8=%s *%d #%d\n", rec->field1, rec->field2,
                        rec->field3 ? rec->field3 : "-", rec->field6, rec->field7, rec->field8,
                        rec->starred, rec->hashMarked);
            for (auto* p = rec->pairs; p && p->first && *p->first; ++p)
                std::printf("     %s %s\n", p->first, p->second);
        }
    }
}

}  // namespace
