/*
 * Checks in one scenario that posted tasks run in order on a single other thread, outlast a
 * throwing one and are finished by the destructor.
 */
#include "engine-server/server/translation_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(TranslationWorker, RunsTasksInOrderOnOneThreadAndFinishesThemBeforeItEnds) {
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::promise<bool> onWorker;
    {
        TranslationWorker worker;
        // Before the first Post there is no thread, and a default thread id matches no caller.
        EXPECT_FALSE(worker.IsWorkerThread());
        for (int i = 0; i < 5; ++i) {
            worker.Post([&, i] {
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
                if (i == 2) throw std::runtime_error("a failing task");  // the next ones still run
            });
        }
        worker.Post([&] { onWorker.set_value(worker.IsWorkerThread()); });
        EXPECT_TRUE(onWorker.get_future().get());
        // Nothing waits for this one: the 5 is there because the destructor drains the queue and
        // joins.
        worker.Post([&] { order.push_back(5); });
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
