// Runs one named transition network of the connection network over the
// analysis word list with backtracking, handing each complete path to the
// network builder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "je-engine/structure/connection_networks.h"
#include "je-engine/structure/state_conditions.h"

namespace je {

// One word of the analysis list; the list ends with a record whose surface
// text is empty (the end record).
struct NetWord {
    std::string surface;
    std::string pos;
};

// Thrown when a try limit sends the analysis to its recovery point.
class NetTryLimitExit : public std::runtime_error {
  public:
    NetTryLimitExit() : std::runtime_error("network try limit") {}
};

inline constexpr int kBacktrackDepth = 900;  // btdepth
inline constexpr int kPopDepth = 100;        // popdepth
inline constexpr int kSnapshotSize = 8000;   // bt2no
inline constexpr int kPathLength = 1200;     // pathlng
inline constexpr int kPushFailSize = 4000;   // pushclng
inline constexpr int kSuccessSize = 1000;
inline constexpr int kRunTryLimit = 20000;
inline constexpr int kTotalTryLimit = 60000;
inline constexpr std::uint16_t kPathEnd = 20000;
// Positions 0-99 and the end record that follows a full list of 100 words.
inline constexpr int kPushFailPositions = 101;

struct NetRunRequest {
    bool first_only = false;
    bool segment = false;
    int condition_mode = 0;  // 1 turns every state condition off
    std::string network;
    int partial_mode = 0;  // -1 lets a full parse record a partial result
};

class NetInterpreter {
  public:
    // The builder gets the path ended by kPathEnd: -2 accepted, a path index
    // when the state there failed, another negative value when rejected.
    using Builder = std::function<int(std::span<const std::uint16_t> path)>;
    // Replaces the compiled conditions of the file: a state's condition at a
    // word position; true lets the state succeed.
    using Condition = std::function<bool(std::uint16_t state, int position)>;

    explicit NetInterpreter(const ConnectionNetwork& net) : net_(net) {}

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    void SetCondition(Condition condition) { condition_ = std::move(condition); }
    // Called at the start of a run and every 4096 tries; it may throw.
    // The word records behind the words, for features other than the surface
    // and the part of speech (and their property cells).
    void SetWordRecords(PropArea* area, std::span<const NetNode> records) {
        conditions_.AttachWordRecords(area, records);
    }
    void SetAbortPoll(std::function<void()> poll) { poll_abort_ = std::move(poll); }
    // 0: a quarter of the run limit returns 0; 1: the run limit returns the
    // count, the total limit exits; 2: either limit exits; other: no limit.
    void SetLimitMode(int mode) { limit_mode_ = mode; }
    void ResetTotalTries() { total_tries_ = 0; }

    // The number of accepted paths, 0 at a limit, -1 on an error.
    int net_run(const NetRunRequest& request, std::span<const NetWord> words);
    // 2 above the total limit, 1 above the run limit, else 0.
    int net_limit_state() const;

    int Furthest() const { return furthest_; }
    // The score (end position) of the path built in a segmentation run.
    int ChosenScore() const { return chosen_score_; }
    bool PartialResult() const { return partial_; }
    bool InSearch() const { return in_search_; }
    void StopResults() { result_stop_ = true; }
    long RunTries() const { return run_tries_; }
    const StateConditions& Conditions() const { return conditions_; }

  private:
    struct Config {
        std::uint16_t state = 0;
        std::int16_t pop = -1;
        std::int16_t prev = 0, cur = 0, next = 0;
        std::int16_t snap = 0;
        std::int16_t path = -1;
        std::uint8_t open = 1;
        LvarScope scope;
    };
    struct PopEntry {
        std::uint16_t push_state = 0;
        std::int16_t choice = -1;
        std::int16_t position = 0;
        std::int16_t lvar_head = -1;
    };
    struct PushFail {
        std::int16_t position;
        std::uint16_t state;
    };
    struct Success {
        std::int16_t start, end;
        std::uint16_t state;
    };
    enum class Step { kGo, kFail, kReturn };
    struct PathSlot {
        std::int32_t score = -1;
        std::vector<std::uint16_t> path;
    };
    static constexpr int kPathSlots = 5;
    static constexpr int kNoSlot = -100;
    // Builds the best filled slot and empties it: the builder's result, or
    // kNoSlot when every slot is empty.
    int BuildBestSlot();
    void StoreSlot(int slot);

    int Interpret(const NetRunRequest& request, std::span<const NetWord> words);
    bool SaveChoice();
    bool Backtrack();
    void ApplyCut(std::uint8_t cut);
    void RecordSuccess(std::uint16_t state, std::int16_t start);
    bool Succeeded(std::uint16_t state, std::int16_t start) const;
    bool PushFailed(std::uint16_t state, std::int16_t position) const;
    void RecordPushFail(std::uint16_t state, std::int16_t position);
    bool Append(std::uint16_t state);
    bool ConditionHolds(const NetRunRequest& request);
    bool WordTest(const NetState& s);

    const ConnectionNetwork& net_;
    StateConditions conditions_{net_};
    LocalVariables variables_;
    Builder builder_;
    Condition condition_;
    std::function<void()> poll_abort_;
    int limit_mode_ = -1;

    Config cfg_;
    std::vector<Config> btstk_;
    std::array<PopEntry, kPopDepth> popstk_{};
    std::vector<PopEntry> btstk2_;
    std::vector<std::uint16_t> path_;
    std::vector<PushFail> push_fails_;
    std::vector<std::pair<std::int16_t, std::int16_t>> state_ranges_;
    std::array<std::pair<std::int16_t, std::int16_t>, kPushFailPositions> position_ranges_{};
    std::vector<Success> successes_;
    std::vector<std::int16_t> sw_codes_, pos_codes_;
    std::vector<bool> pel_;
    std::span<const NetWord> words_;
    int end_ = 0;
    std::array<PathSlot, kPathSlots> slots_;
    int slot_count_ = -1;
    int chosen_score_ = 0;
    int accepted_ = 0;
    int furthest_ = 0;
    long run_tries_ = 0;
    long total_tries_ = 0;
    bool stop_ = false;
    bool result_stop_ = false;
    bool partial_ = false;
    bool in_search_ = false;
};

}  // namespace je
