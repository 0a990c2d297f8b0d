/*
 * Opens, swaps and closes the lookup corpus as a setting changes, through one private step that
 * compares the wanted name with the one last opened. Path records the folder and direction that
 * Dir reuses, so Path has to come first. Standard exceptions in either become the failure result
 * 1.
 */
#include "je-engine/learning/corpus_selection.h"

#include "je-engine/base/custom_management.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"

namespace je {

CorpusSelection::CorpusSelection(CorpusStore& store, SettingReader setting)
    : store_(store), setting_(std::move(setting)) {}

int CorpusSelection::Select(const std::string& setting) {
    // The settings' own word for "none" means no corpus.
    const std::string name = setting.empty() || setting == kDoNotUse ? kNoCorpus : setting;
    // An empty current_ means nothing was opened; a selected "none" is held as kNoCorpus, so
    // repeating it also ends here.
    if (!current_.empty() && current_ == name) return 0;
    if (!current_.empty()) {
        if (store_.Close(0) != 0) return 1;
        current_.clear();
    }
    const int opened = store_.Open(direction_, name, folder_, false);
    if (opened == 1 || opened == 2) return 1;
    current_ = name;
    return 0;
}

int CorpusSelection::Path(int direction, const std::string& userDirectory) {
    try {
        std::string setting;
        if (!setting_(setting)) return 1;
        if (userDirectory.empty()) return 1;
        // The store appends the file name directly, so the folder has to end with a separator.
        folder_ = engine_path_join(engine_path_join(userDirectory, "corpus_db"), "");
        direction_ = direction;
        return Select(setting);
    } catch (const std::exception&) {
        return 1;
    }
}

int CorpusSelection::Dir() {
    try {
        std::string setting;
        if (!setting_(setting)) return 1;
        if (folder_.empty()) return 1;
        return Select(setting);
    } catch (const std::exception&) {
        return 1;
    }
}

int CorpusSelection::Close() {
    // Forgotten before the close, so that even after a failed one the next Select opens anew.
    current_.clear();
    return store_.Close(0) != 0 ? 1 : 0;
}

namespace {
CorpusSelection& corpus_selection() {
    // The store is constructed first, so it outlives the selection that refers to it.
    static CorpusSelection selection(
        corpus_store(), [](std::string& value) { return custom_env_get("CORPUS_DB", value) == 1; });
    return selection;
}
}  // namespace

int corpus_db_path(int direction) {
    return corpus_selection().Path(direction, engine_dir_first(kUserDir));
}

int corpus_db_dir() { return corpus_selection().Dir(); }

int corpus_db_close() { return corpus_selection().Close(); }

}  // namespace je
