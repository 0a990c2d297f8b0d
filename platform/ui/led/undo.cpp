/*
 * Records edits already made to a text store and plays them back or forward. Levels sit in a deque
 * split by undoable_: those before the split can be undone, those from it on redone, so undo and
 * redo move the split and leave the levels in place. Commands hold fixed positions, which are
 * right only when the text is as it was at that point, so they must run strictly in order. busy_
 * marks a playback, during which Post ignores new commands.
 */
#include "platform/ui/led/undo.h"

#include <utility>

#include "platform/ui/led/text_store.h"

namespace Led {

ReplaceTextCommand::ReplaceTextCommand(ChunkedArrayTextStore& store, std::size_t at,
                                       std::u16string oldText, std::u16string newText)
    : store_(store), at_(at), oldText_(std::move(oldText)), newText_(std::move(newText)) {}

// With at 2, old text "b" and new text "xyz", undo replaces [2, 5) by "b" and redo replaces [2, 3)
// by "xyz".
void ReplaceTextCommand::UnDo() { store_.Replace(at_, at_ + newText_.size(), oldText_); }

void ReplaceTextCommand::ReDo() { store_.Replace(at_, at_ + oldText_.size(), newText_); }

bool ReplaceTextCommand::Extend(std::size_t at, const std::u16string& oldText,
                                const std::u16string& newText) {
    // A command at 4 that inserted "ab" accepts only an insertion at 6. One that also removes text
    // is refused, because oldText_ could not restore it.
    if (at != at_ + newText_.size() || !oldText.empty()) return false;
    newText_ += newText;
    return true;
}

// Limits of 0 are raised to 1. With no level allowed, Post would drop the level it had just added
// and then use the back of an empty deque.
MultiLevelUndoCommandHandler::MultiLevelUndoCommandHandler(std::size_t maxUndoLevels,
                                                           std::size_t maxCmdsInLevel)
    : maxUndoLevels_(maxUndoLevels == 0 ? 1 : maxUndoLevels),
      maxCmdsInLevel_(maxCmdsInLevel == 0 ? 1 : maxCmdsInLevel) {}

void MultiLevelUndoCommandHandler::BreakInGroupedCommands(std::u16string name) {
    // Only closes the level; the new one is made by the next Post, so a break without a command
    // leaves no empty level.
    levelOpen_ = false;
    pendingName_ = std::move(name);
}

void MultiLevelUndoCommandHandler::Post(std::unique_ptr<Command> command) {
    // The store's hooks run during undo and redo and might post. Accepting that could destroy or
    // reallocate the commands being walked.
    if (busy_ || !command) return;
    levels_.resize(undoable_);  // what could be redone is gone
    if (!levelOpen_ || levels_.empty() || levels_.back().commands.size() >= maxCmdsInLevel_) {
        // An open level that is merely full hands its name on; otherwise the name from the last
        // break is used.
        std::u16string name = levelOpen_ && !levels_.empty() ? levels_.back().name : pendingName_;
        levels_.push_back(Level{std::move(name), {}});
        levelOpen_ = true;
        while (levels_.size() > maxUndoLevels_) levels_.pop_front();
    }
    levels_.back().commands.push_back(std::move(command));
    // Taken from the size, since dropping old levels may have changed the count.
    undoable_ = levels_.size();
}

// The level keeps ownership, so the pointer must not be held across a later Post or discard, which
// may destroy the command. After an undo or redo no level is open and the result is null.
Command* MultiLevelUndoCommandHandler::LastCommandOfOpenLevel() {
    if (!levelOpen_ || undoable_ == 0 || undoable_ != levels_.size()) return nullptr;
    auto& commands = levels_.back().commands;
    return commands.empty() ? nullptr : commands.back().get();
}

const std::u16string* MultiLevelUndoCommandHandler::OpenLevelName() const {
    if (!levelOpen_ || levels_.empty() || undoable_ != levels_.size()) return nullptr;
    return &levels_.back().name;
}

std::u16string MultiLevelUndoCommandHandler::GetUndoCmdName() const {
    return CanUndo() ? levels_[undoable_ - 1].name : std::u16string();
}

std::u16string MultiLevelUndoCommandHandler::GetRedoCmdName() const {
    return CanRedo() ? levels_[undoable_].name : std::u16string();
}

namespace {

// Resets the flag even if a command throws, as a store hook may make it do; otherwise Post would
// ignore everything afterwards.
class BusyFlag {
  public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void MultiLevelUndoCommandHandler::DoUndo() {
    if (!CanUndo()) return;
    BusyFlag busy(busy_);
    auto& commands = levels_[undoable_ - 1].commands;
    // Last command first: if "a" went in at 0 and "b" at 1, removing "a" first would leave the
    // second command's position wrong.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) (*it)->UnDo();
    --undoable_;
    // Closed so that the next edit begins a new level instead of joining one from before the undo.
    levelOpen_ = false;
}

void MultiLevelUndoCommandHandler::DoRedo() {
    if (!CanRedo()) return;
    BusyFlag busy(busy_);
    for (auto& command : levels_[undoable_].commands) command->ReDo();
    ++undoable_;
    levelOpen_ = false;
}

void MultiLevelUndoCommandHandler::DiscardAllCommands() {
    levels_.clear();
    undoable_ = 0;
    levelOpen_ = false;
}

}  // namespace Led
