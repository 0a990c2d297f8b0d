// The file dialog of text export and import with a code-page box below its
// own controls: the choices are the code-page list of CodePageChoices (entry
// 0 the automatic choice), and the index chosen is kept as the user picks it.
#pragma once

#include <QFileDialog>
#include <memory>
#include <string>
#include <vector>

namespace controls {
class ComboBox_Led;
}

class FileDialog_SetCodePage {
  public:
    // filter: "Text File (*.txt)|*.txt||", description and pattern pairs.
    // promptOverwrite asks before a save replaces a file.
    FileDialog_SetCodePage(bool openDialog, std::string defaultExtension, std::string fileName,
                           bool promptOverwrite, std::string filter,
                           std::vector<std::u16string> choices, QWidget* parent = nullptr);
    ~FileDialog_SetCodePage();
    FileDialog_SetCodePage(const FileDialog_SetCodePage&) = delete;
    FileDialog_SetCodePage& operator=(const FileDialog_SetCodePage&) = delete;

    void SetTitle(const QString& title) { dialog_.setWindowTitle(title); }
    // IDOK or IDCANCEL.
    int DoModal();
    // UTF-8; empty after Cancel.
    std::string GetPathName() const { return path_; }
    int ChosenIndex() const { return chosen_; }

    QFileDialog& Dialog() { return dialog_; }
    controls::ComboBox_Led* CodePageBox() const { return box_; }

  private:
    void OnInitDialog();

    QFileDialog dialog_;
    std::vector<std::u16string> choices_;
    std::unique_ptr<QWidget> panel_;
    controls::ComboBox_Led* box_ = nullptr;
    bool initialised_ = false;
    int chosen_ = 0;
    std::string path_;
};

// Qt name filters of a filter in the pipe-separated form.
QStringList FileDialogNameFilters(const std::string& filter);
