/*
 * Builds the main window's workspace, status bar, tool bars and menus, and passes commands on to
 * whoever can carry them out. LoadFrame creates the parts that the other methods work on, so it
 * has to succeed first. Menu items, accelerators and tool bar buttons end in OnCommand with a
 * command id; it asks IsCommandEnabled, then tries the frame itself, the application's callback
 * and the active document window in that order. Menu states are worked out when a menu opens,
 * button states when UpdateBarButtons is called. currentChild_ is the window last announced
 * through childActivated, which keeps activation and closing from reporting the same change twice.
 */
#include "translation-editor/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <set>

#include "framework/command_prompts.h"
#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/menus.h"
#include "platform/ui/resources.h"
#include "platform/ui/screens.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/application_failure_alerts.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/editor_failure_report.h"
#include "translation-editor/ui/editor_message_box.h"

namespace {

// Stands for a position that is not set. Read as a signed coordinate it is -2147483648, far
// outside any screen, so it cannot be mistaken for a stored one.
constexpr DWORD kUseDefault = 0x80000000;
constexpr int kDefaultWidth = 730;
constexpr int kDefaultHeight = 400;
constexpr int kAccelerators = 128;
constexpr char kBarState[] = "DocBarState";

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

// Loaded at the first call and kept until the program ends, so the references to menu items that
// callers take from it stay valid.
const ui::ResourceFile& EditorResources() {
    static const ui::ResourceFile file =
        ui::ResourceFile::Load(QStringLiteral("menus/editor.rc.txt"));
    return file;
}

int ResourceLanguage() { return Japanese() ? 1 : 0; }

// Gives each action of a built menu its command id, walking the resource items in step.
void TagActions(const QList<QAction*>& actions, const std::vector<ui::MenuItem>& items) {
    // Stops at the shorter list, so a difference between the built menu and the resource cannot
    // run past either end.
    const qsizetype count = std::min<qsizetype>(actions.size(), items.size());
    for (qsizetype i = 0; i < count; ++i) {
        QAction* action = actions[i];
        const ui::MenuItem& item = items[static_cast<std::size_t>(i)];
        if (action->menu())
            TagActions(action->menu()->actions(), item.items);
        else if (!item.separator)
            action->setData(item.command);
    }
}

// Returns 0 for an action without an id, such as a separator or a submenu's title; callers treat 0
// as "no command".
int CommandOf(const QAction* action) {
    const QVariant data = action->data();
    return data.isValid() ? data.toInt() : 0;
}

// The command of a tool bar button; 0 for anything else.
int ButtonCommand(const QObject* object) {
    const auto* button = qobject_cast<const QToolButton*>(object);
    const QVariant id = button ? button->property("commandId") : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

// Reads the ids that TagActions stored, so it has to run after it.
void GiveStatusTips(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->menu())
            GiveStatusTips(action->menu()->actions());
        else if (const int id = CommandOf(action))
            action->setStatusTip(MainFrame::GetCommandStatusText(id));
    }
}

constexpr int kPOSSettingButton = 30100;
constexpr int kPOSSettingMenu = 30101;
// Counted in UTF-16 units; GetCommandToolTipText cuts longer texts here.
constexpr int kMaxToolTip = 80;

}  // namespace

// The status text is the first line of the prompt: "Open a file\nOpen" gives "Open a file", and a
// prompt without a line break is used whole.
QString MainFrame::GetCommandStatusText(int id) {
    const QString text = QString::fromStdU16String(CommandPromptText(id));
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end);
}

QString MainFrame::GetCommandToolTipText(int id) {
    return QString::fromStdU16String(GetCommandToolTip(id)).left(kMaxToolTip);
}

// The position in this list is the pane number that SetPaneText takes: pane 1 is 23403 and pane 3
// is 23405.
const std::vector<int>& MainFrame::Indicators() {
    static const std::vector<int> indicators{0, 23403, 23404, 23405, 23401, 23402};
    return indicators;
}

// Any side outside 0 to 2 falls to the fourth text, so -1 and 7 both give "None".
QString SelectionSidePaneText(int side) {
    static const char* const english[] = {"Source", "Translation", "Both", "None"};
    static const char* const japanese[] = {"原文", "訳文", "原文／訳文", "文書なし"};
    const int at = side >= 0 && side <= 2 ? side : 3;
    return QString::fromUtf8(Japanese() ? japanese[at] : english[at]);
}

// Only a selection on one side has a sentence position: sentence 3 of 20 gives " 3 / 20 lines",
// while both sides or no document leave the pane empty.
QString SentencePaneText(const StatusPaneTexts& texts) {
    if (texts.selectionSide != 0 && texts.selectionSide != 1) return {};
    return (Japanese() ? QStringLiteral(" %1 / %2 文") : QStringLiteral(" %1 / %2 lines"))
        .arg(texts.lastSelectedSentence)
        .arg(texts.sentenceCount);
}

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {}

MainFrame::~MainFrame() {
    // The workspace's windows go after this frame is one no more: they tell it nothing then.
    if (mdi_) mdi_->disconnect(this);
    // The child windows are destroyed by the base class after this body, when the frame's own
    // members are gone. Their destroyed signal and their closing hook both lead back to this
    // object, so both are cut here.
    for (ChildFrame* child : Children()) {
        child->disconnect(this);
        child->closing = nullptr;
    }
}

// Returns false after reporting the failure if anything throws. The bars and the workspace are
// used elsewhere mostly without a null check, so no command may run before this has returned true.
bool MainFrame::LoadFrame() {
    try {
        setWindowTitle(EditorProgramTitle());
        setMinimumSize(360, 135);
        mdi_ = new QMdiArea(this);
        mdi_->setObjectName("workspace");
        setCentralWidget(mdi_);
        // The signal also comes with no window when the last one goes, which is why the slot looks
        // up the active child itself instead of using the argument.
        connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
            RebuildMenus();
            CurrentChildChanged();
        });

        // Position: the stored rectangle, else the default size where the system puts it.
        TranslatorAssistantPrefFile prefs;
        DWORD left = kUseDefault, top = kUseDefault, width = kDefaultWidth, height = kDefaultHeight;
        prefs.ReadDWORD("MainWindowLeft", left);
        prefs.ReadDWORD("MainWindowTop", top);
        prefs.ReadDWORD("MainWindowWidth", width);
        prefs.ReadDWORD("MainWindowHeight", height);
        QRect rect(0, 0, static_cast<int>(width), static_cast<int>(height));
        // Coordinates are stored as unsigned numbers, and the cast restores the sign: -100 is
        // stored as 4294967196 and comes back as -100. If either one is unset, the window is
        // centred on the primary screen.
        if (left != kUseDefault && top != kUseDefault)
            rect.moveTopLeft(QPoint(static_cast<int32_t>(left), static_cast<int32_t>(top)));
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            rect.moveCenter(screen->availableGeometry().center());
        // The size is limited first; otherwise moving one edge inside could push the opposite edge
        // out. On an area 1920 wide, a window 730 wide stored at 1800 ends at 2529, so its right
        // edge moves to 1919 and its left edge to 1190.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            rect.setSize(rect.size().boundedTo(area.size()));
            if (rect.right() > area.right()) rect.moveRight(area.right());
            if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
            if (rect.left() < area.left()) rect.moveLeft(area.left());
            if (rect.top() < area.top()) rect.moveTop(area.top());
        }
        resize(rect.size());
        move(rect.topLeft());

        status_ = new EngineChooserStatusBar(this, Indicators());
        setStatusBar(status_);
        // The bar's panes are its first plain child widgets, in indicator order; panes 1 to 3
        // show text.
        std::vector<QWidget*> panes;
        // findChildren also returns subclasses of QWidget, such as a size grip; comparing the
        // exact class name keeps only the plain panes.
        for (QWidget* child : status_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (std::string_view(child->metaObject()->className()) == "QWidget")
                panes.push_back(child);
        for (std::size_t pane = 1; pane <= 3 && pane < panes.size(); ++pane) {
            auto* layout = new QHBoxLayout(panes[pane]);
            layout->setContentsMargins(4, 0, 4, 0);
            paneLabels_[pane] = new QLabel(panes[pane]);
            layout->addWidget(paneLabels_[pane]);
        }

        general_ = new controls::GeneralToolbar(this);
        // saveState and restoreState recognise a tool bar by its object name, so changing this
        // name makes stored layouts lose the bar.
        general_->setObjectName("GeneralToolbar");
        general_->LoadToolBar(controls::GeneralToolbarResource());
        translation_ = new controls::TranslationToolbar(this);
        translation_->setObjectName("TranslationToolbar");
        translation_->LoadToolBar(controls::TranslationToolbarResource());
        for (controls::CustomizableToolbar* bar :
             {static_cast<controls::CustomizableToolbar*>(general_),
              static_cast<controls::CustomizableToolbar*>(translation_)}) {
            bar->ShowButtonText(false);
            bar->SetContextMenuCommands(controls::kToggleButtonTextCommand,
                                        controls::kEditorCustomizeCommand);
            // Puts the translation bar in a second row under the general one.
            if (bar == translation_) addToolBarBreak(Qt::TopToolBarArea);
            addToolBar(Qt::TopToolBarArea, bar);
            connect(bar, &controls::CustomizableToolbar::Command, this,
                    [this](int id) { OnCommand(id); });
            connect(bar, &controls::CustomizableToolbar::DropDown, this,
                    [this](int id, const QRect& rect) { ShowToolbarDropDown(id, rect); });
            // The buttons are made again when the bar is customised: each new one is watched.
            bar->installEventFilter(this);
            // These buttons were made by LoadToolBar before the filter was installed on the bar,
            // so no ChildAdded event will announce them.
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                button->installEventFilter(this);
        }

        std::vector<BYTE> state;
        // Comes after addToolBar, because restoreState can only place bars that the window already
        // has.
        if (prefs.ReadBinary(kBarState, state))
            restoreState(QByteArray(reinterpret_cast<const char*>(state.data()),
                                    static_cast<qsizetype>(state.size())));
        general_->RestoreLayout(controls::kGeneralToolbarValue);
        translation_->RestoreLayout(controls::kTranslationToolbarValue);
        BuildMenus(kMenuWithoutDocuments);
        UpdateStatusPanes(std::nullopt);
        return true;
    } catch (...) {
        ReportEditorFailure(std::current_exception());
        return false;
    }
}

// The order matters: TagActions needs the built actions, the extra accelerators need to know which
// keys the menu items took, and the status tips need the ids.
void MainFrame::BuildMenus(int menuId) {
    currentMenu_ = menuId;
    QMenuBar* bar = menuBar();
    bar->clear();
    const ui::ResourceFile& resources = EditorResources();
    const int language = ResourceLanguage();
    const std::vector<ui::MenuItem>& items = resources.Menu(menuId, language);
    const std::vector<ui::Accelerator> accelerators =
        resources.Accelerators(kAccelerators, language);
    ui::BuildMenuBar(*bar, items, accelerators, [this](int id) { OnCommand(id); });
    TagActions(bar->actions(), items);
    AddAcceleratorsWithoutMenuItems(accelerators);
    GiveStatusTips(bar->actions());
    // The recent files are filled in first, so that UpdateMenu also sets the state of the entries
    // just made.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            FillRecentFiles(*menu);
            UpdateMenu(menu);
        });
    // Accelerators work while the menus are closed, so the enabled state is asked at each use.
    for (QAction* action : bar->findChildren<QAction*>()) action->setEnabled(true);
}

// Runs again at each menu rebuild, so the extra actions of the last one are deleted first. Two
// enabled actions with the same shortcut would make it ambiguous, and Qt would then trigger
// neither.
void MainFrame::AddAcceleratorsWithoutMenuItems(const std::vector<ui::Accelerator>& accelerators) {
    // Keys whose command has no item in these menus (the Japanese ones leave some out), and a
    // command's further keys (a menu item shows only its first), work all the same.
    for (QAction* action : actions())
        if (action->property("acceleratorOnly").toBool()) delete action;
    std::set<QString> taken;
    for (const QAction* action : menuBar()->findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) taken.insert(action->shortcut().toString());
    for (const ui::Accelerator& accelerator : accelerators) {
        const QKeySequence keys(accelerator.keys);
        // insert reports false for keys that a menu item or an earlier accelerator already has, so
        // the first owner of a key keeps it.
        if (keys.isEmpty() || !taken.insert(keys.toString()).second) continue;
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setData(accelerator.command);
        action->setProperty("acceleratorOnly", true);
        const int id = accelerator.command;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(action);
    }
}

// Opening a second document or closing one of several changes nothing here; the menus are rebuilt
// only when the first window arrives or the last one goes.
void MainFrame::RebuildMenus() {
    const int wanted =
        mdi_ && !mdi_->subWindowList().isEmpty() ? kMenuWithDocuments : kMenuWithoutDocuments;
    if (wanted != currentMenu_) BuildMenus(wanted);
}

void MainFrame::UpdateMenu(QMenu* menu) const {
    for (QAction* action : menu->actions()) {
        if (action->menu() || action->isSeparator()) continue;
        const int id = CommandOf(action);
        if (id == 0) continue;
        action->setEnabled(IsCommandEnabled(id));
        const std::optional<bool> checked = IsCommandChecked(id);
        // Comes before setChecked, which Qt ignores on an action that is not checkable. An empty
        // answer means that the command is not a toggle and removes any check mark.
        action->setCheckable(checked.has_value());
        if (checked) action->setChecked(*checked);
    }
    FillDocumentMenus(*menu);
}

// Runs each time a menu opens. The first action in the recent file range is kept as the place, the
// entries added last time are removed, and new ones are inserted after it; a menu without such an
// action is left alone.
void MainFrame::FillRecentFiles(QMenu& menu) {
    using namespace frame_command;
    QAction* place = nullptr;
    QString emptyText;
    for (QAction* action : menu.actions()) {
        const int id = CommandOf(action);
        if (id < kRecentFile || id > kRecentFileLast) continue;
        if (place == nullptr) {
            place = action;
            // The place's text is overwritten with a file name below, so the original wording is
            // kept as a property and read back from there the next time.
            emptyText = action->property("emptyText").toString();
            if (emptyText.isEmpty()) emptyText = action->text();
        } else {
            menu.removeAction(action);
            action->deleteLater();
        }
    }
    if (place == nullptr) return;
    const std::vector<std::string> files = recentFiles ? recentFiles() : std::vector<std::string>{};
    const std::size_t count =
        std::min<std::size_t>(files.size(), kRecentFileLast - kRecentFile + 1);
    // The place stays as the first entry (or as the disabled "Recent File" of an empty list).
    place->setProperty("emptyText", emptyText);
    place->setText(count == 0 ? emptyText
                              : QStringLiteral("&1 %1").arg(QString::fromStdString(files[0])));
    // Stays null when the place is the last item; insertAction then appends the new entries at the
    // end.
    QAction* before = nullptr;
    const QList<QAction*> actions = menu.actions();
    const qsizetype at = actions.indexOf(place);
    if (at + 1 < actions.size()) before = actions[at + 1];
    // Starts at 1 because the place itself shows files[0]. The second file gets "&2", the ninth
    // "&9", and the tenth "1&0", whose mnemonic is the 0 key.
    for (std::size_t k = 1; k < count; ++k) {
        auto* entry = new QAction(QStringLiteral("&%1 %2")
                                      .arg(k + 1 < 10 ? QString::number(k + 1) : QString("1&0"))
                                      .arg(QString::fromStdString(files[k])),
                                  &menu);
        const int id = kRecentFile + static_cast<int>(k);
        entry->setData(id);
        entry->setStatusTip(GetCommandStatusText(id));
        connect(entry, &QAction::triggered, this, [this, id] { OnCommand(id); });
        menu.insertAction(before, entry);
    }
}

// Lets the document's side add entries to the menu that is opening. What was there before is
// remembered by pointer, so that only new actions are connected; connecting an old one again would
// run its command twice per click.
void MainFrame::FillDocumentMenus(QMenu& menu) const {
    if (!documentMenuFiller || !ActiveChild()) return;
    const QList<QAction*> before = menu.actions();
    try {
        documentMenuFiller(menu);
    } catch (...) {
        // The submenus stay as they were.
    }
    // The entries the filler made run through the frame's commands.
    const std::set<QAction*> old(before.begin(), before.end());
    for (QAction* action : menu.actions()) {
        if (old.count(action) || action->menu() || action->isSeparator()) continue;
        if (const int id = CommandOf(action)) {
            // The const UpdateMenu calls this method, but running a command changes the frame.
            auto* self = const_cast<MainFrame*>(this);
            connect(action, &QAction::triggered, self, [self, id] { self->OnCommand(id); });
        }
    }
}

void MainFrame::ShowToolbarDropDown(int command, const QRect& buttonRect) {
    QMenu menu(this);
    // A placeholder that carries the command, so the filler receives a menu with an item to work
    // from. For 30100 it carries 30101 instead.
    QAction* item = menu.addAction(QString());
    item->setData(command == kPOSSettingButton ? kPOSSettingMenu : command);
    FillDocumentMenus(menu);
    // If the placeholder is still the only item, it is turned into a disabled line with the tool
    // tip text, so the button does not open an empty menu.
    if (menu.actions().size() == 1 && menu.actions().front() == item) {
        // Nothing filled it (no document, or no entries): it says what it stands for.
        item->setText(GetCommandToolTipText(command));
        item->setEnabled(false);
    }
    // exec returns only after the menu has closed, so the menu can live on the stack.
    menu.exec(QPoint(buttonRect.left(), buttonRect.bottom() + 1));
}

// Announces the window being left before the one being entered. currentChild_ is updated before
// either callback, so a nested call that finds the same active window returns at once.
void MainFrame::CurrentChildChanged() {
    ChildFrame* now = ActiveChild();
    if (now == currentChild_) return;
    QPointer<ChildFrame> left = currentChild_;
    currentChild_ = now;
    if (!childActivated) return;
    if (left) childActivated(left, false);
    if (now) childActivated(now, true);
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Losing activation by being minimized does not count as a switch to another window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !isMinimized() &&
        deactivated)
        deactivated();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* button =
                    qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child()))
                button->installEventFilter(this);
            break;
        case QEvent::Enter:
            // The filter sits on the bars as well as on the buttons; ButtonCommand gives 0 for a
            // bar, so only buttons change the status text.
            if (const int id = ButtonCommand(watched))
                statusBar()->showMessage(GetCommandStatusText(id));
            break;
        case QEvent::Leave:
            if (ButtonCommand(watched)) statusBar()->clearMessage();
            break;
        case QEvent::ToolTip:
            if (const int id = ButtonCommand(watched)) {
                const QString text = GetCommandToolTipText(id);
                if (text.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text,
                                       static_cast<QWidget*>(watched));
                // Stops the event here, so Qt does not show the button's own tool tip as well.
                // Enter and Leave are passed on, since the button needs them for its highlight.
                return true;
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Asks the frame, then the application, then the active window. An empty result means "not a
// toggle", which differs from false, "a toggle that is off".
std::optional<bool> MainFrame::IsCommandChecked(int id) const {
    using namespace frame_command;
    switch (id) {
        case kShowGeneralBar:
            // isVisibleTo gives the bar's own setting even while the frame is hidden, when
            // isVisible would be false for everything inside it.
            return general_->isVisibleTo(this);
        case kShowTranslationBar:
            return translation_->isVisibleTo(this);
        case kStatusBar:
            return status_->isVisibleTo(this);
        default:
            break;
    }
    if (applicationCommandChecked)
        if (const std::optional<bool> checked = applicationCommandChecked(id)) return checked;
    if (const ChildFrame* active = ActiveChild(); active && active->viewCommandChecked)
        return active->viewCommandChecked(id);
    return std::nullopt;
}

void MainFrame::UpdateBarButtons() {
    for (controls::CustomizableToolbar* bar :
         {static_cast<controls::CustomizableToolbar*>(general_),
          static_cast<controls::CustomizableToolbar*>(translation_)}) {
        // A hidden bar keeps its old button states until an update after it is shown again.
        if (!bar->isVisible()) continue;
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            const int id = ButtonCommand(button);
            // Buttons without a command id, such as the extension button a QToolBar makes for
            // itself, keep their own state.
            if (id == 0) continue;
            // A drop-down's menu shows which of its entries can run.
            button->setEnabled(IsCommandEnabled(id) ||
                               (bar->IsDropDown(id) && ActiveChild() != nullptr));
            const std::optional<bool> checked = IsCommandChecked(id);
            button->setCheckable(checked.has_value());
            if (checked) button->setChecked(*checked);
        }
    }
}

ChildFrame* MainFrame::ActiveChild() const {
    // The current window stays current while another program has the focus.
    return mdi_ ? qobject_cast<ChildFrame*>(mdi_->currentSubWindow()) : nullptr;
}

void MainFrame::RefreshStatusBarChoosers() {
    if (status_ == nullptr) return;
    ChildFrame* child = ActiveChild();
    // Without a current document window the owner passed is null, so the choosers do not stay tied
    // to a document that was left.
    status_->AttachOwner(child ? child->Document() : nullptr, true);
}

std::vector<ChildFrame*> MainFrame::Children() const {
    std::vector<ChildFrame*> children;
    if (mdi_)
        for (QMdiSubWindow* window : mdi_->subWindowList())
            if (auto* child = qobject_cast<ChildFrame*>(window)) children.push_back(child);
    return children;
}

void MainFrame::AddChild(ChildFrame* child) {
    // Both values are read before addSubWindow, as afterwards the list would no longer be empty.
    // The first window opens maximized, and later ones follow the state of the window active at
    // that moment.
    const bool first = mdi_->subWindowList().isEmpty();
    const bool maximized =
        !first && mdi_->activeSubWindow() && mdi_->activeSubWindow()->isMaximized();
    mdi_->addSubWindow(child);
    connect(child, &QObject::destroyed, this, [this] { RebuildMenus(); });
    // A window that goes while current is left first, while it is still a document window.
    child->closing = [this, child] {
        // Only the current window is announced as left. currentChild_ is cleared before the
        // callback, so when the next window is activated CurrentChildChanged does not report this
        // one again.
        if (currentChild_ != child) return;
        currentChild_ = nullptr;
        if (childActivated) childActivated(child, false);
    };
    if (first || maximized)
        child->showMaximized();
    else
        child->show();
    mdi_->setActiveSubWindow(child);
    RebuildMenus();
}

// Decides both how a command looks and whether OnCommand runs it. The frame answers for its own
// commands; for others the application and then the active window may answer, an empty answer
// passes the question on, and a command nobody knows is disabled.
bool MainFrame::IsCommandEnabled(int id) const {
    using namespace frame_command;
    const ChildFrame* active = ActiveChild();
    switch (id) {
        case kNextWindow:
        case kPreviousWindow:
            // Moving to another window needs at least two of them.
            return active != nullptr && mdi_->subWindowList().size() > 1;
        case kCloseWindow:
        case kCloseAll:
        case kCascade:
        case kTileHorizontally:
        case kTileVertically:
            return active != nullptr;
        case kArrangeIcons: {
            for (QMdiSubWindow* window : mdi_->subWindowList())
                if (window->isMinimized()) return true;
            return false;
        }
        case kShowGeneralBar:
        case kShowTranslationBar:
        case kCustomizeGeneralBar:
        case kCustomizeTranslationBar:
        case kStatusBar:
        case kExit:
            return true;
        default:
            break;
    }
    if (applicationCommandEnabled)
        if (const std::optional<bool> enabled = applicationCommandEnabled(id)) return *enabled;
    if (active && active->viewCommandEnabled)
        if (const std::optional<bool> enabled = active->viewCommandEnabled(id)) return *enabled;
    return false;
}

void MainFrame::OnCommand(int id) {
    using namespace frame_command;
    // The actions are left enabled for the sake of their shortcuts, so a key can arrive for a
    // command that cannot run now; this check stops it.
    if (!IsCommandEnabled(id)) return;
    try {
        switch (id) {
            case kNextWindow:
                mdi_->activateNextSubWindow();
                return;
            case kPreviousWindow:
                mdi_->activatePreviousSubWindow();
                return;
            case kCloseWindow:
                if (QMdiSubWindow* window = mdi_->activeSubWindow()) window->close();
                return;
            case kCloseAll:
                // Each window asks to save its document; a refusal ends the command.
                while (QMdiSubWindow* window = mdi_->activeSubWindow()) {
                    if (!window->close()) return;
                    // Runs pending events between two windows, so that what one close has queued
                    // is handled before the next active window is fetched.
                    QApplication::processEvents();
                }
                return;
            case kCascade:
                mdi_->cascadeSubWindows();
                return;
            case kTileHorizontally:
            case kTileVertically:
                // QMdiArea has a single way of tiling, so both commands give the same layout.
                mdi_->tileSubWindows();
                return;
            case kShowGeneralBar:
                general_->setVisible(!general_->isVisible());
                return;
            case kShowTranslationBar:
                translation_->setVisible(!translation_->isVisible());
                return;
            case kCustomizeGeneralBar:
                general_->Customize();
                return;
            case kCustomizeTranslationBar:
                translation_->Customize();
                return;
            case kStatusBar:
                status_->setVisible(!status_->isVisible());
                return;
            case kExit:
                // Goes through closeEvent, where canClose can still refuse.
                close();
                return;
            case controls::kEditorCustomizeCommand:
                general_->Customize();
                return;
            default:
                break;
        }
        // true means that the application has handled the command; otherwise it goes to the active
        // document window.
        if (applicationCommand && applicationCommand(id)) return;
        if (ChildFrame* active = ActiveChild(); active && active->viewCommand)
            active->viewCommand(id);
    } catch (...) {
        // Commands arrive through Qt signals, and an exception must not pass from a slot into Qt's
        // event handling, so it ends here as a report.
        ReportEditorFailure(std::current_exception());
    }
}

void MainFrame::SetPaneText(int pane, const QString& text) {
    // Returning on unchanged text makes frequent updates cheap and avoids a new layout of the bar.
    if (pane < 1 || pane > 3 || paneTexts_[pane] == text) return;
    paneTexts_[pane] = text;
    if (QLabel* label = paneLabels_[static_cast<std::size_t>(pane)]) label->setText(text);
    // The 12 pixels cover the label's margin of 4 on each side and leave 4 to spare; an empty text
    // asks for no width.
    status_->FitPaneToText(pane, text,
                           text.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(text) + 12);
}

QString MainFrame::PaneText(int pane) const {
    return pane >= 0 && pane < 4 ? paneTexts_[pane] : QString();
}

// Without an active document, panes 2 and 3 are worked out from a default StatusPaneTexts and pane
// 1 is emptied.
void MainFrame::UpdateStatusPanes(const std::optional<StatusPaneTexts>& active) {
    const StatusPaneTexts texts = active.value_or(StatusPaneTexts{});
    SetPaneText(1, active ? texts.activity : QString());
    SetPaneText(2, SelectionSidePaneText(texts.selectionSide));
    SetPaneText(3, SentencePaneText(texts));
}

void MainFrame::StoreWindowState() {
    TranslatorAssistantPrefFile prefs;
    // A minimized window has no useful rectangle, so the one stored earlier stays. A maximized
    // window stores its normal rectangle, not the full screen. The bar layouts below are saved in
    // either case.
    if (!isMinimized()) {
        const QRect rect = isMaximized() ? normalGeometry() : geometry();
        prefs.WriteDWORD("MainWindowTop", static_cast<DWORD>(rect.top()));
        prefs.WriteDWORD("MainWindowLeft", static_cast<DWORD>(rect.left()));
        prefs.WriteDWORD("MainWindowWidth", static_cast<DWORD>(rect.width()));
        prefs.WriteDWORD("MainWindowHeight", static_cast<DWORD>(rect.height()));
    }
    general_->SaveLayout(controls::kGeneralToolbarValue);
    translation_->SaveLayout(controls::kTranslationToolbarValue);
    const QByteArray state = saveState();
    prefs.WriteBinary(kBarState, static_cast<DWORD>(state.size()), state.constData());
}

bool MainFrame::QueryEndSession() {
    // true lets the session end; without the callback no document counts as open.
    if (!anyDocumentOpen || !anyDocumentOpen()) return true;
    ApplicationFailureAlerts().ShowErrorText(
        Japanese()
            ? u"文書を開いたままシャットダウンすることはできません。開いている文書を閉じてから"
              u"シャットダウンしてください。"
            : u"Cannot shut down with documents that have not been closed.  Please close "
              u"the open documents and then shut down again.");
    return false;
}

void MainFrame::BringToFront() {
    showNormal();
    raise();
    activateWindow();
}

void MainFrame::ShowViewContextMenu(QPoint globalPosition) {
    if (!ActiveChild()) return;
    QMenu menu(this);
    const ui::ResourceFile& resources = EditorResources();
    const int language = ResourceLanguage();
    const std::vector<ui::MenuItem>& items = resources.Menu(kContextMenu, language);
    // front() below needs at least one item.
    if (items.empty()) return;
    // The resource wraps the context menu in one top-level popup, so its items are used directly.
    // No accelerators are passed, as the menu bar already owns the keys.
    ui::BuildMenu(menu, items.front().items, {}, [this](int id) { OnCommand(id); });
    TagActions(menu.actions(), items.front().items);
    // Only the commands that can run, without separators at the start or in a row.
    bool lastWasSeparator = true;
    // actions() returns a list of its own, so removing items inside the loop does not disturb it.
    // With Cut disabled, "Cut, separator, Copy, separator, separator, Paste" becomes "Copy,
    // separator, Paste": the first separator goes because the flag starts as true.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            if (lastWasSeparator) menu.removeAction(action);
            lastWasSeparator = true;
            continue;
        }
        if (!action->menu() && !IsCommandEnabled(CommandOf(action))) {
            menu.removeAction(action);
            continue;
        }
        lastWasSeparator = false;
    }
    const QList<QAction*> left = menu.actions();
    // The loop can leave one separator at the end, when the commands after it were removed.
    if (!left.isEmpty() && left.back()->isSeparator()) menu.removeAction(left.back());
    menu.exec(globalPosition);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // A refusal comes before anything is stored or closed, so the window goes on as it was.
    if (canClose && !canClose()) {
        event->ignore();
        return;
    }
    // The state is saved before the base class handles the close, and `closed` is called last,
    // when the close has gone through.
    StoreWindowState();
    QMainWindow::closeEvent(event);
    if (closed) closed();
}
