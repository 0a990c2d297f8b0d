/*
 * Runs a modal tabbed dialog over pages that the caller owns. DoModal builds the window, loading
 * each page template into a stacked widget with a matching tab, then activates the start page and
 * enters the window's event loop. Tab changes and direct calls both go through SetActivePage,
 * which asks the current page before it switches and initializes a page on its first visit. Button
 * ids pass through OnButton to virtual handlers, and PressButton then tells the created pages.
 */
#include "platform/ui/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

namespace ui {

PropertyPage::PropertyPage(std::string templateName) : templateName_(std::move(templateName)) {}

PropertyPage::~PropertyPage() = default;

QWidget* PropertyPage::TopLevelWindow() const {
    return widget_ != nullptr ? widget_->window() : nullptr;
}

QString PropertyPage::Load(QWidget* container) {
    LoadedTemplate loaded = LoadDialogTemplate(templateName_);
    const QString caption = loaded.root->windowTitle();
    // Ownership passes from the unique_ptr to the container through setParent on the next line;
    // the page keeps only a raw pointer.
    widget_ = loaded.root.release();
    widget_->setParent(container);
    // Plain widget flags make the dialog form a part of the page and not a window of its own.
    widget_->setWindowFlags(Qt::Widget);
    controls_ = ControlSet(std::move(loaded.controls));
    ConnectButtonCommands(controls_, [this](int id) { OnCommand(id); });
    return caption;
}

void PropertyPage::Create() {
    if (created_) return;
    // Set before the call, so a nested Create from inside OnInitDialog does not run it a second
    // time.
    created_ = true;
    OnInitDialog();
}

PropertySheet::PropertySheet(QString caption, QWidget* parent, int startPage)
    : caption_(std::move(caption)), parent_(parent), startPage_(startPage) {}

PropertySheet::~PropertySheet() = default;

void PropertySheet::AddPage(PropertyPage* page) { pages_.push_back(page); }

void PropertySheet::SetButtonTexts(QString ok, QString cancel, QString apply) {
    okText_ = std::move(ok);
    cancelText_ = std::move(cancel);
    applyText_ = std::move(apply);
}

bool PropertySheet::Build() {
    window_ = std::make_unique<DialogWindow>(parent_);
    window_->setWindowTitle(caption_);
    if (!icon_.isNull()) window_->setWindowIcon(icon_);
    auto* layout = new QVBoxLayout(window_.get());
    tabs_ = new QTabBar(window_.get());
    stack_ = new QStackedWidget(window_.get());
    layout->addWidget(tabs_);
    layout->addWidget(stack_);
    try {
        for (PropertyPage* page : pages_) {
            auto* container = new QWidget;
            auto* pageLayout = new QVBoxLayout(container);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            const QString caption = page->Load(container);
            pageLayout->addWidget(page->Widget());
            // Container and tab are added in page order, so one index names the page, its stack
            // entry and its tab. SetActivePage relies on this.
            stack_->addWidget(container);
            tabs_->addTab(caption);
        }
    } catch (const ResourceNotFound&) {
        // DoModal turns this into -1 and the window is never shown.
        return false;
    } catch (const ResourceFormatError&) {
        return false;
    }

    auto* box = new QDialogButtonBox(window_.get());
    std::vector<QWidget*> buttons;
    auto addButton = [&](const QString& text, int id, QDialogButtonBox::ButtonRole role) {
        auto* button = box->addButton(text, role);
        // The same property that form widgets carry for their control id, so the buttons can be
        // found by id like page controls.
        button->setProperty(kControlIdProperty, id);
        buttons.push_back(button);
    };
    addButton(okText_, IDOK, QDialogButtonBox::AcceptRole);
    addButton(cancelText_, IDCANCEL, QDialogButtonBox::RejectRole);
    addButton(applyText_, kApplyButtonId, QDialogButtonBox::ApplyRole);
    layout->addWidget(box);
    buttons_ = ControlSet(std::move(buttons));
    ConnectButtonCommands(buttons_, [this](int id) { OnButton(id); });
    // A cancel request from the window takes the same way as the Cancel button, so the created
    // pages are told of it.
    window_->onCancelRequest = [this] { Guarded([this] { OnButton(IDCANCEL); }); };
    window_->onShown = [this] { Guarded([this] { OnShowWindow(); }); };
    // F1 is the help request of the sheet.
    auto* help = new QShortcut(QKeySequence::HelpContents, window_.get());
    QObject::connect(help, &QShortcut::activated, window_.get(),
                     [this] { Guarded([this] { OnButton(kHelpButtonId); }); });

    // Connected only after the pages are added, because QTabBar makes its first tab current and
    // emits this signal. With start page 1, an earlier connection would also create page 0.
    QObject::connect(tabs_, &QTabBar::currentChanged, window_.get(), [this](int index) {
        Guarded([&] {
            if (index == active_ || index < 0) return;
            const int previous = active_;
            if (!SetActivePage(index)) {
                // The bar has already moved when the signal arrives, so a refusal has to move it
                // back. Blocking its signals keeps that from entering this handler again.
                const QSignalBlocker block(tabs_);
                tabs_->setCurrentIndex(previous);
            }
        });
    });
    return true;
}

// With page 0 active and index 2 asked for, page 0 gets OnKillActive first; if it agrees, page 2
// gets Create and then OnSetActive. On the first call active_ is -1 and nobody is asked. Asking
// for the active page again returns true without telling it.
bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    if (active_ == index) return true;
    if (active_ >= 0 && !pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return false;
    // Changed before the page is called, so GetActiveIndex already gives the new index inside
    // OnInitDialog and OnSetActive.
    active_ = index;
    PropertyPage* page = pages_[static_cast<std::size_t>(index)];
    if (stack_ != nullptr) {
        stack_->setCurrentIndex(index);
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(index);
    }
    page->Create();
    page->OnSetActive();
    return true;
}

int PropertySheet::DoModal() {
    if (pages_.empty() || !Build()) return -1;
    // An index outside the pages falls back to the first: with three pages, both -1 and 3 give 0.
    const int start = startPage_ >= 0 && startPage_ < GetPageCount() ? startPage_ : 0;
    SetActivePage(start);
    OnInitDialog();
    // Returns the value that EndDialog passes to done().
    return window_->exec();
}

bool PropertySheet::PressButton(Button button) {
    if (button == Button::Cancel) {
        // The active page is not asked here, so a page that refuses to be left cannot hold the
        // sheet open.
        for (PropertyPage* page : pages_)
            if (page->IsCreated()) page->OnCancel();
        EndDialog(IDCANCEL);
        return true;
    }
    // Asking the active page is enough, because the other created pages agreed when they were
    // left.
    if (active_ >= 0 && !pages_[static_cast<std::size_t>(active_)]->OnKillActive()) return false;
    for (PropertyPage* page : pages_)
        if (page->IsCreated()) page->OnOK();
    return true;
}

void PropertySheet::EndDialog(int result) {
    if (window_) window_->done(result);
}

void PropertySheet::OnOKCommand() {
    // OK is Apply plus closing; when the active page refuses, the sheet stays open.
    if (PressButton(Button::ApplyNow)) EndDialog(IDOK);
}

// PressButton ends the sheet itself in this case, so no EndDialog follows.
void PropertySheet::OnCancelCommand() { PressButton(Button::Cancel); }

void PropertySheet::OnButton(int id) {
    if (id == IDOK)
        OnOKCommand();
    else if (id == IDCANCEL)
        OnCancelCommand();
    else if (id == kApplyButtonId)
        PressButton(Button::ApplyNow);
    else if (id == kHelpButtonId)
        OnHelp();
}

}  // namespace ui
