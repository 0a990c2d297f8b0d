// Undo for the text kit: commands grouped into levels (one user action each,
// such as a run of typing), a bounded number of levels kept.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Led {

class ChunkedArrayTextStore;

class Command {
  public:
    virtual ~Command() = default;
    virtual void UnDo() = 0;
    virtual void ReDo() = 0;
};

// One replacement of [at, at + oldText.size()) by newText; undo puts the old
// text back through the store's Replace, so the hooks run for it too.
class ReplaceTextCommand : public Command {
  public:
    ReplaceTextCommand(ChunkedArrayTextStore& store, std::size_t at, std::u16string oldText,
                       std::u16string newText);
    void UnDo() override;
    void ReDo() override;
    // Typing at the end of this command's text grows it instead of posting a
    // new command; false when `at` does not continue it.
    bool Extend(std::size_t at, const std::u16string& oldText, const std::u16string& newText);

  private:
    ChunkedArrayTextStore& store_;
    std::size_t at_;
    std::u16string oldText_;
    std::u16string newText_;
};

class MultiLevelUndoCommandHandler {
  public:
    // maxUndoLevels levels are kept (the oldest is dropped when one more
    // begins); a level holds at most maxCmdsInLevel commands, the next begins
    // a new level.
    MultiLevelUndoCommandHandler(std::size_t maxUndoLevels, std::size_t maxCmdsInLevel);

    // The next command posted begins a new level named `name`.
    void BreakInGroupedCommands(std::u16string name);
    // Joins the current level (beginning one without a name when none is
    // open). Drops whatever could be redone. Ignored while undoing or redoing.
    void Post(std::unique_ptr<Command> command);
    // The last command of the open level, or null: for coalescing typing.
    Command* LastCommandOfOpenLevel();
    const std::u16string* OpenLevelName() const;

    bool CanUndo() const { return undoable_ > 0; }
    bool CanRedo() const { return undoable_ < levels_.size(); }
    // Empty when there is nothing to undo (redo).
    std::u16string GetUndoCmdName() const;
    std::u16string GetRedoCmdName() const;
    void DoUndo();
    void DoRedo();
    bool IsUndoingOrRedoing() const { return busy_; }
    // Forgets every command, undoable and redoable.
    void DiscardAllCommands();
    std::size_t LevelCount() const { return levels_.size(); }

  private:
    struct Level {
        std::u16string name;
        std::vector<std::unique_ptr<Command>> commands;
    };
    std::size_t maxUndoLevels_;
    std::size_t maxCmdsInLevel_;
    std::deque<Level> levels_;
    std::size_t undoable_ = 0;  // levels_[0, undoable_) can be undone
    bool levelOpen_ = false;
    std::u16string pendingName_;
    bool busy_ = false;
};

}  // namespace Led
