// The small modeless progress window of long passes on the user-interface thread: caption,
// label, bar and a "position / total" line, and a Cancel button that only raises a flag. The
// caller drives it between its steps and pumps messages so that Cancel stays live.
#pragma once

#include <QString>

#include "platform/ui/dialog.h"
#include "translation-editor/document/document_user_interface.h"

class QProgressBar;

class AnyProgressDialog : public ui::Dialog, public ProgressWindow {
  public:
    static constexpr int kTemplate = 8700;
    static constexpr int kNoCancelTemplate = 8710;

    // The count format takes (position, total) as two "%ld".
    AnyProgressDialog(QString caption, QString label, QString countFormat, bool noCancel,
                      QWidget* owner);
    ~AnyProgressDialog() override;

    // Disables the owner while the window exists; false when the window cannot be made.
    bool CreateWindow();

    void SetRange(long maximum) override;
    void Update(long position) override;
    void Show() override;
    bool Cancelled() const override { return cancelled_; }
    QString CountLine() const;

  protected:
    bool OnInitDialog() override;
    void OnCancel() override { cancelled_ = true; }
    void OnOK() override {}

  private:
    QWidget* owner_;
    QString caption_, label_, countFormat_;
    long maximum_ = 100;
    long position_ = 0;
    bool cancelled_ = false;
    bool noCancel_;
};

// "%ld" replaced by position, then by total.
QString FormatProgressCount(const QString& format, long position, long total);
