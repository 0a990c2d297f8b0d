#include "framework/idle_owner.h"

#include <gtest/gtest.h>

namespace {

struct CountingTask : IdleOwner::Idler {
    explicit CountingTask(bool answer) : answer(answer) {}
    bool RunIdle() override {
        ++runs;
        return answer;
    }
    bool answer;
    int runs = 0;
};

}  // namespace

TEST(IdleOwner, RunsEveryTaskOnceAndAnswersWhetherAnyWantsMore) {
    IdleOwner owner;
    CountingTask wantsMore(true), done(false);
    owner.AddIdler(&wantsMore);
    owner.AddIdler(&done);
    EXPECT_TRUE(owner.RunIdlers());
    EXPECT_EQ(wantsMore.runs, 1);
    EXPECT_EQ(done.runs, 1);

    owner.RemoveIdler(&wantsMore);
    EXPECT_FALSE(owner.RunIdlers());
    owner.RemoveIdler(&wantsMore);  // no longer there: nothing happens
    owner.AddIdler(&done);          // twice in the list, runs twice
    owner.RunIdlers();
    EXPECT_EQ(done.runs, 4);
    owner.ClearIdlers();
    EXPECT_FALSE(owner.RunIdlers());
    EXPECT_EQ(done.runs, 4);
}

TEST(IdleOwner, RemovingTheFirstOccurrenceKeepsTheOrder) {
    struct OrderTask : IdleOwner::Idler {
        OrderTask(std::vector<int>& log, int id) : log(log), id(id) {}
        bool RunIdle() override { return log.push_back(id), false; }
        std::vector<int>& log;
        int id;
    };
    std::vector<int> log;
    OrderTask a(log, 1), b(log, 2), c(log, 3);
    IdleOwner owner;
    for (auto* t : {&a, &b, &a, &c}) owner.AddIdler(t);
    owner.RemoveIdler(&a);
    owner.RunIdlers();
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
}
