// The main window as Qt shows it: the design's controls and menu, keyboard
// handling, activation, closing and drops, and the services the rules drive
// it by.
#include "app/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <optional>
#include <utility>

#include "app/fonts.h"
#include "app/preview_image.h"
#include "app/status_panels.h"
#include "app/url_opener.h"
#include "app/window_placement.h"
#include "default_button_frame.h"
#include "dropped_file.h"
#include "files/file_io.h"
#include "resources/program_icon.h"
#include "window_core/focus_order.h"
#include "window_core/main_window_design.h"

namespace design = velmic::design;

namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QRect rectOf(const design::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

}  // namespace

TFormMain::TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::UrlOpener& opener,
                     const QString& applicationTitle, QWidget* parent)
    : QMainWindow(parent),
      m_dialogs(dialogs),
      m_opener(opener),
      m_core(std::make_unique<velmic::MainWindowCore>(static_cast<velmic::WindowServices&>(*this), files, m_decoder,
                                                      applicationTitle.toStdString())) {
    const design::WindowDesign& design = velmic::mainWindowDesign();
    setObjectName(text(design.name));
    setWindowTitle(text(design.caption));
    setWindowIcon(velmic::programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(velmic::fontOf(design.font));

    createControls();
    createMenu();
    setUpKeyboard();
    setAcceptDrops(true);

    // Fixed border: the window is exactly the client area plus its menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    velmic::centreOnEveryShow(*this);
}

// The rules go first, stopping the work under way while every widget it
// may still report to is there.
TFormMain::~TFormMain() { m_core.reset(); }

void TFormMain::attachWindows(QDialog& about, QDialog& help) {
    m_about = &about;
    m_help = &help;
}

void TFormMain::createControls() {
    const design::WindowDesign& design = velmic::mainWindowDesign();
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(design.client.width, design.client.height);
    setCentralWidget(m_client);
    // Made in the design's order, so that a later control lies on top.
    for (const design::ControlDesign& control : design.controls) {
        QWidget* widget = createControl(control);
        widget->setObjectName(text(control.name));
        widget->setGeometry(rectOf(control.rect));
        widget->setVisible(control.visible);
        widget->setEnabled(control.enabled);
        m_controls.insert(widget->objectName(), widget);
    }
}

QWidget* TFormMain::createControl(const design::ControlDesign& control) {
    switch (control.kind) {
    case design::ControlKind::LinePanel: {
        auto* line = new QFrame(m_client);
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        line->setLineWidth(1);
        return line;
    }
    case design::ControlKind::Image: {
        auto* image = new velmic::PreviewImage(m_client);
        image->setStretch(control.stretch);
        if (control.picture == design::Picture::ProgramIcon) image->setPicture(velmic::programIconPixmap().toImage());
        return image;
    }
    case design::ControlKind::StatusBar: {
        QList<int> widths;
        for (const design::StatusPanelDesign& panel : control.panels) widths.append(panel.width);
        auto* bar = new velmic::StatusPanels(widths, control.toolTipLineLength, m_client);
        for (int i = 0; i < static_cast<int>(control.panels.size()); ++i)
            bar->setPanelText(i, text(control.panels[static_cast<std::size_t>(i)].initialText));
        return bar;
    }
    case design::ControlKind::Label: return new QLabel(text(control.caption), m_client);
    case design::ControlKind::BitmapButton:
    case design::ControlKind::Button: break;
    }
    auto* button = new QPushButton(text(control.caption), m_client);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    if (control.glyph == design::Glyph::Close) button->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(button, &QPushButton::clicked, this, [this, action = control.action] { m_core->perform(action); });
    return button;
}

void TFormMain::createMenu() {
    const design::WindowDesign& design = velmic::mainWindowDesign();
    QMenuBar* bar = menuBar();
    bar->setObjectName(text(design.menuName));
    bar->setNativeMenuBar(false);
    addMenuEntries(bar, design.menu);
}

// A menu bar or a menu: both hold actions, and the menu bar shows each
// submenu's action as a title.
void TFormMain::addMenuEntries(QWidget* holder, const std::vector<design::MenuEntry>& entries) {
    for (const design::MenuEntry& entry : entries) {
        QAction* item = nullptr;
        if (entry.kind == design::MenuEntry::Kind::Submenu) {
            auto* submenu = new QMenu(text(entry.caption), holder);
            submenu->setObjectName(text(entry.name));
            addMenuEntries(submenu, entry.entries);
            item = submenu->menuAction();
            item->setObjectName(text(entry.name + "Item"));
        } else {
            item = new QAction(text(entry.caption), holder);
            item->setObjectName(text(entry.name));
            item->setSeparator(entry.kind == design::MenuEntry::Kind::Separator);
            item->setEnabled(entry.enabled);
            if (entry.checked) {
                item->setCheckable(true);
                item->setChecked(*entry.checked);
            }
            connect(item, &QAction::triggered, this, [this, item, entry = &entry] {
                // An item that does nothing keeps its check mark.
                if (entry->checked) item->setChecked(*entry->checked);
                m_core->perform(entry->action);
            });
            m_items.insert(item->objectName(), item);
        }
        holder->addAction(item);
    }
}

// Tab and Shift+Tab go round the enabled buttons; the arrow keys go the
// same way but also stop on the two line panels and the status bar, where
// Enter presses Run.
void TFormMain::setUpKeyboard() {
    const QList<QWidget*> stops = arrowStops();
    QWidget* previous = nullptr;
    for (const velmic::FocusStop stop : velmic::kFocusStops) {
        if (!velmic::isButton(stop)) continue;
        if (previous) setTabOrder(previous, control(stop));
        previous = control(stop);
    }
    for (QWidget* stop : stops) stop->installEventFilter(this);
    m_defaultButtonFrame = std::make_unique<velmic::DefaultButtonFrame>(
        *this, [this](QWidget* focus) -> QPushButton& { return *enterButton(focus); });
}

QWidget* TFormMain::control(const std::string& name) const { return m_controls.value(text(name)); }

QWidget* TFormMain::control(velmic::FocusStop stop) const { return control(velmic::controlName(stop)); }

velmic::PreviewImage* TFormMain::image(velmic::Preview preview) const {
    return static_cast<velmic::PreviewImage*>(control(velmic::controlName(preview)));
}

velmic::StatusPanels* TFormMain::statusBar() const {
    return static_cast<velmic::StatusPanels*>(control(velmic::FocusStop::StatusBar1));
}

// In the order of velmic::kFocusStops.
QList<QWidget*> TFormMain::arrowStops() const {
    QList<QWidget*> stops;
    for (const velmic::FocusStop stop : velmic::kFocusStops) stops.append(control(stop));
    return stops;
}

QPushButton* TFormMain::enterButton(QWidget* focus) const {
    const QList<QWidget*> stops = arrowStops();
    const auto here = stops.indexOf(focus);
    // Any other control, or none, is not a button.
    const auto stop = here >= 0 ? static_cast<velmic::FocusStop>(here) : velmic::FocusStop::Panel1;
    return static_cast<QPushButton*>(control(velmic::enterButton(stop)));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QList<QWidget*> stops = arrowStops();
    const auto here = stops.indexOf(static_cast<QWidget*>(watched));
    if (here < 0) return QMainWindow::eventFilter(watched, event);
    const auto at = static_cast<velmic::FocusStop>(here);

    // A button takes Enter itself.
    if (!velmic::isButton(at) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QPushButton* pressed = enterButton(stops.at(here));
        if (pressed->isEnabled()) pressed->click();
        return true;
    }
    std::optional<velmic::FocusKey> move;
    if (key == Qt::Key_Right || key == Qt::Key_Down) move = velmic::FocusKey::NextArrow;
    if (key == Qt::Key_Left || key == Qt::Key_Up) move = velmic::FocusKey::PreviousArrow;
    if (!move) return QMainWindow::eventFilter(watched, event);

    const auto next = velmic::nextFocus(at, *move, [this](velmic::FocusStop stop) {
        const QWidget* widget = control(stop);
        return widget->isEnabled() && widget->isVisible();
    });
    if (next) control(*next)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFormMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) m_core->FormActivate();
    return QMainWindow::event(event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // The work under way ends first, without a word: a run is cancelled,
    // which leaves no output behind, and reading a carrier is let finish.
    if (!m_core->closeRequested()) return event->ignore();
    QMainWindow::closeEvent(event);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_core->escapePressed();
        return event->accept();
    }
    QMainWindow::keyPressEvent(event);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    m_draggedFile = event->mimeData() ? velmic::droppedFile(*event->mimeData()) : std::nullopt;
    answerDrag(*event, m_draggedFile);
}

// The file was looked at as the drag came in; what the window can do with
// it changes as work begins and ends.
void TFormMain::dragMoveEvent(QDragMoveEvent* event) { answerDrag(*event, m_draggedFile); }

void TFormMain::dragLeaveEvent(QDragLeaveEvent* /*event*/) { m_draggedFile.reset(); }

void TFormMain::dropEvent(QDropEvent* event) {
    // The file the drag brought in, looked at as it came.
    const auto file = std::exchange(m_draggedFile, std::nullopt);
    if (answerDrag(*event, file)) m_core->drop(file->toStdString());
}

bool TFormMain::answerDrag(QDropEvent& event, const std::optional<QString>& file) const {
    const bool taken = file && m_core->dropCommand(file->toStdString());
    // Never a move: the file manager would then remove the file it dragged.
    const Qt::DropActions allowed = event.possibleActions();
    const Qt::DropAction action = allowed.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : allowed.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (!taken || action == Qt::IgnoreAction) {
        event.ignore();
        return false;
    }
    event.setDropAction(action);
    event.accept();
    return true;
}

void TFormMain::setPanelText(velmic::Panel panel, const std::string& status) {
    statusBar()->setPanelText(static_cast<int>(panel), text(status));
}

void TFormMain::setPanelToolTip(velmic::Panel panel, const std::string& toolTip) {
    statusBar()->setPanelToolTip(static_cast<int>(panel), text(toolTip));
}

void TFormMain::setPanelMark(velmic::Panel panel, velmic::PanelMark mark) {
    statusBar()->setPanelWarning(static_cast<int>(panel), mark == velmic::PanelMark::Warning);
    statusBar()->setPanelError(static_cast<int>(panel), mark == velmic::PanelMark::Error);
}

void TFormMain::setPanelProgress(velmic::Panel panel, std::optional<int> permille) {
    if (permille) return statusBar()->setPanelProgress(static_cast<int>(panel), *permille);
    statusBar()->clearPanelProgress(static_cast<int>(panel));
}

void TFormMain::showBox(const velmic::MessageBoxSetup& box) { m_dialogs.showBox(box); }

std::optional<std::string> TFormMain::runFileDialog(const velmic::FileDialogSetup& setup,
                                                    const std::string& initialName) {
    const std::optional<QString> chosen = m_dialogs.runFileDialog(setup, text(initialName));
    if (!chosen) return std::nullopt;
    return chosen->toStdString();
}

void TFormMain::showPreview(velmic::Preview preview, bool shown) { image(preview)->setVisible(shown); }

void TFormMain::sizePreview(velmic::Preview preview, const velmic::PreviewSize& size) {
    velmic::PreviewImage* control = image(preview);
    control->resize(size.width, size.height);
    control->setStretch(size.stretch);
}

void TFormMain::fillPreview(velmic::Preview preview, const velmic::PreviewPixels& pixels) {
    image(preview)->setPicture(velmic::imageOf(pixels));
}

velmic::PixelSize TFormMain::previewSize(velmic::Preview preview) const {
    const QSize size = image(preview)->size();
    return {size.width(), size.height()};
}

double TFormMain::previewScale() const { return image(velmic::Preview::Image1)->devicePixelRatioF(); }

// A button or a menu item, whichever the name is.
void TFormMain::enableCommand(velmic::Command command, bool enabled) {
    for (const std::string& name : velmic::controlsOf(command)) {
        if (QWidget* button = control(name)) button->setEnabled(enabled);
        if (QAction* item = m_items.value(text(name))) item->setEnabled(enabled);
    }
}

void TFormMain::setFocus(velmic::FocusStop stop) { control(stop)->setFocus(Qt::ActiveWindowFocusReason); }

// Queued to this window: a job posted after it is gone is dropped with it.
void TFormMain::post(std::function<void()> job) {
    QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
}

void TFormMain::closeWindow() { close(); }

// Every event loop ends, those of the dialogs and boxes open included.
void TFormMain::endProgram() { QCoreApplication::exit(0); }

void TFormMain::openAddress(const std::string& address) { m_opener.openUrl(text(address)); }

void TFormMain::showAbout() {
    if (m_about) m_about->exec();
}

void TFormMain::showHelp() {
    if (m_help) m_help->exec();
}
