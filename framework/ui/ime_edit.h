// Text fields that open or close the input method when they get the focus: a
// field for English text closes it, one for Japanese text opens it.
#pragma once

#include <QLineEdit>

// The process's binding to the input-method calls; here the toolkit's
// input-method hints, which every platform has.
class IMEApi {
  public:
    // IME_SETOPEN: parameter 1 opens, 0 closes.
    static constexpr unsigned kSetOpen = 4;

    bool Usable() const { return true; }
    void SendIMEMessage(QWidget* window, unsigned function, long parameter);
    void OpenIME(QWidget* window) { SendIMEMessage(window, kSetOpen, 1); }
    void CloseIME(QWidget* window) { SendIMEMessage(window, kSetOpen, 0); }
};

// Made on first use, never destroyed.
IMEApi& GetIMEControl();

// Input-method modes of a field: open or close it on focus; others leave it.
constexpr int kIMEModeOpen = 1;
constexpr int kIMEModeClose = 2;

class IMEModeEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit IMEModeEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    int imeMode = 0;  // acts at the next focus

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The standard Edit commands, by their command ids.
class IMEModeEditWithCommands : public IMEModeEdit {
    Q_OBJECT
  public:
    static constexpr int kClear = 0xE120;
    static constexpr int kCopy = 0xE122;
    static constexpr int kCut = 0xE123;
    static constexpr int kPaste = 0xE125;
    static constexpr int kSelectAll = 0xE12A;
    static constexpr int kUndo = 0xE12B;

    using IMEModeEdit::IMEModeEdit;
    // False for a command that is not one of the six.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
};
