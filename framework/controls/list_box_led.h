// A list box of UTF-16 items drawn word-wrapped in a font of the caller's
// choice, items as high as their text needs, with a keyboard mode in which
// the arrow keys move a hot item and Enter chooses it.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "framework/log_font.h"

namespace controls {

class ListBox_Led : public QListWidget {
    Q_OBJECT
  public:
    // fixedHeight: every item one line high, no wrapping.
    explicit ListBox_Led(bool fixedHeight = false, QWidget* parent = nullptr);

    void SetLogFont(const LOGFONTA& font, bool rebuild);
    const QFont& ItemFont() const { return itemFont_; }
    // -1 is the end; answers the index used.
    int InsertString(int index, const std::u16string& text);
    int InsertItems(int index, const std::vector<std::u16string>& texts);
    void ResetContent();
    int GetCurSel() const;
    virtual void SetKeyboardNavigation(bool on);
    virtual void SetHotItem(int index);
    int HotItem() const { return hotItem_; }
    const std::vector<std::u16string>& Texts() const { return texts_; }
    bool IsFixedHeight() const { return fixedHeight_; }
    // Re-measures every item, keeping the selection.
    void Rebuild();
    void SetControlId(int id) { controlId_ = id; }

    QColor background;

  signals:
    void Notify(int controlId, int code);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    class Delegate;
    bool fixedHeight_;
    std::vector<std::u16string> texts_;
    bool resetting_ = false;
    bool keyboardNavigation_ = false;
    int hotItem_ = -1;
    QFont itemFont_;
    int controlId_ = 0;
    int lastWidth_ = -1;
};

}  // namespace controls
