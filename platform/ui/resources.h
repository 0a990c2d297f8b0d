// Resources of the desktop programs in readable files: dialog templates as
// Qt Designer forms and string tables, menus and accelerators in a small text
// format. Programs compile theirs into the binary with Qt's resource system
// below ":/ui"; a dialog template is found by its resource name, made from the
// resource number and the user-interface language.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace ui {

// "%d+%d*%d" of the resource number, the language (0 English, 1 Japanese,
// 2 Spanish) and 10000: "309+1*10000". The name is looked up as text.
std::string ResourceName(int id, int language);

class ResourceNotFound : public std::runtime_error {
  public:
    explicit ResourceNotFound(const std::string& name)
        : std::runtime_error("resource not found: " + name) {}
};

class ResourceFormatError : public std::runtime_error {
  public:
    explicit ResourceFormatError(const std::string& what) : std::runtime_error(what) {}
};

// Dynamic property of a form's widgets that holds their control id.
inline constexpr char kControlIdProperty[] = "controlId";

// A loaded template: its top widget and the widgets the form made, in the
// order the form lists them (the order of the dialog's child windows).
struct LoadedTemplate {
    std::unique_ptr<QWidget> root;
    std::vector<QWidget*> controls;
};

// The path of a template: ":/ui/dialogs/<name>.ui". A Spanish name whose form
// does not exist finds the English one, because the Spanish resources only
// hold what has a Spanish text of its own.
QString DialogTemplatePath(const std::string& name);
bool DialogTemplateExists(const std::string& name);
// Throws ResourceNotFound or ResourceFormatError. A root of class QDialog
// becomes a ui::DialogWindow.
LoadedTemplate LoadDialogTemplate(const std::string& name);

struct MenuItem {
    int command = 0;  // 0 for a popup or a separator
    QString text;
    bool separator = false;
    std::vector<MenuItem> items;  // of a popup
};

struct Accelerator {
    int command;
    QString keys;  // in the form QKeySequence reads, such as "Ctrl+N"
};

// One resource file in the text format:
//   # comment
//   strings <language>
//     <id> "text"
//   menu <id> <language>
//     popup "text" ... end
//     item <id> "text"
//     separator
//   end
//   accelerators <id> <language>
//     <id> "keys"
//   end
// Numbers are decimal or 0x hexadecimal; texts are UTF-8 in double quotes with
// \" \\ \t and \n escapes. A strings block ends at the next block.
class ResourceFile {
  public:
    // Throws ResourceFormatError with the line number.
    static ResourceFile Parse(const std::string& utf8Text);
    // ":/ui/<fileName>"; throws ResourceNotFound or ResourceFormatError.
    static ResourceFile Load(const QString& fileName);

    // Language 2 falls back to English when the Spanish table lacks the id.
    // Throws ResourceNotFound.
    QString String(int id, int language) const;
    const std::vector<MenuItem>& Menu(int id, int language) const;
    const std::vector<Accelerator>& Accelerators(int id, int language) const;

  private:
    std::map<std::pair<int, int>, QString> strings_;  // (language, id)
    std::map<std::pair<int, int>, std::vector<MenuItem>> menus_;
    std::map<std::pair<int, int>, std::vector<Accelerator>> accelerators_;
};

}  // namespace ui
