// Keeps the open corpus database in step with the setting CORPUS_DB: the
// database of that name in the "corpus_db" folder of the user directory,
// opened for lookup. The engine calls corpus_db_path when it loads its rules,
// corpus_db_dir after a settings change and corpus_db_close at shut-down.
#pragma once

#include <functional>
#include <string>

#include "je-engine/learning/corpus_store.h"

namespace je {

class CorpusSelection {
  public:
    // The setting's value: false when the setting is absent.
    using SettingReader = std::function<bool(std::string& value)>;

    CorpusSelection(CorpusStore& store, SettingReader setting);

    // 0 open or unchanged, 1 failure or no setting. A failed open leaves no
    // current name, so that the next reload tries again.
    int Path(int direction, const std::string& userDirectory);
    int Dir();
    // 1 when closing failed, else 0.
    int Close();

    const std::string& Current() const { return current_; }

  private:
    int Select(const std::string& name);

    CorpusStore& store_;
    SettingReader setting_;
    std::string current_;
    std::string folder_;
    int direction_ = 1;
};

// Over the process's store and the current custom's CORPUS_DB.
int corpus_db_path(int direction);
int corpus_db_dir();
int corpus_db_close();

}  // namespace je
