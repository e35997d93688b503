// The main window itself: its layout, menu, keyboard handling, start-up
// activation, closing, and how it shows and stops the work under way.
#include "app/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <utility>

#include "app/default_button_frame.h"
#include "app/dropped_file.h"
#include "app/gui_error.h"
#include "app/preview_image.h"
#include "app/status_panels.h"
#include "app/window_texts.h"
#include "resources/program_icon.h"
#include "velmic/file_io.h"
#include "windows/fonts.h"
#include "windows/home_page.h"
#include "windows/window_placement.h"

namespace texts = velmic::texts;

namespace {

constexpr int kClientWidth = 547;
constexpr int kClientHeight = 343;
constexpr int kPreviewTop = 56;
constexpr int kPreviewSide = 257;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QFrame* makeLine(QWidget* parent, const char* name, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setLineWidth(1);
    line->setGeometry(0, top, kClientWidth, 2);
    return line;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* button = new QPushButton(text(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

velmic::PreviewImage* makePreview(QWidget* parent, const char* name, int left, bool stretch, bool visible) {
    auto* image = new velmic::PreviewImage(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(left, kPreviewTop, kPreviewSide, kPreviewSide);
    image->setStretch(stretch);
    image->setVisible(visible);
    return image;
}

}  // namespace

TFormMain::TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::UrlOpener& opener,
                     const QString& applicationTitle, QWidget* parent)
    : QMainWindow(parent),
      m_dialogs(dialogs),
      m_files(files),
      m_opener(opener),
      m_applicationTitle(applicationTitle),
      OpenPictureDialog1(velmic::openPictureDialogSetup()),
      OpenDialog1(velmic::openDialogSetup()),
      SavePictureDialog1(velmic::savePictureDialogSetup()),
      SaveDialog1(velmic::saveDialogSetup()) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(text(texts::kWindowCaption));
    setWindowIcon(velmic::programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(velmic::formFont());

    createControls();
    createMenu();
    setUpKeyboard();
    connect(&m_worker, &velmic::WindowWorker::started, this, &TFormMain::showRunStarted);
    connect(&m_worker, &velmic::WindowWorker::progressed, this, &TFormMain::showRunProgress);
    connect(&m_worker, &velmic::WindowWorker::idle, this, &TFormMain::workFinished);

    setAcceptDrops(true);

    // Fixed border: the window is exactly the client area plus its menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    velmic::centreOnEveryShow(*this);
}

TFormMain::~TFormMain() = default;

void TFormMain::attachWindows(QDialog& about, QDialog& help) {
    m_about = &about;
    m_help = &help;
}

void TFormMain::createControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(m_client);

    Panel1 = makeLine(m_client, "Panel1", 0);
    BitBtnCarrier = makeButton(m_client, "BitBtnCarrier", texts::kCarrierButton, {4, 8, 80, 25});
    BitBtnMessage = makeButton(m_client, "BitBtnMessage", texts::kMessageButton, {90, 8, 80, 25});
    BitBtnRun = makeButton(m_client, "BitBtnRun", texts::kRunButton, {181, 8, 80, 25});
    BitBtnClose = makeButton(m_client, "BitBtnClose", texts::kExitButton, {464, 8, 68, 25});
    BitBtnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtnMessage->setEnabled(false);
    BitBtnRun->setEnabled(false);
    Panel2 = makeLine(m_client, "Panel2", 40);

    // Made in this order so that the result preview lies on top.
    Image1 = makePreview(m_client, "Image1", 9, true, false);
    Image3 = makePreview(m_client, "Image3", 144, false, true);
    Image2 = makePreview(m_client, "Image2", 279, true, false);
    Image3->setPicture(velmic::programIconPixmap().toImage());

    StatusBar1 = new velmic::StatusPanels({250, 100, 50}, m_client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 325, kClientWidth, 18);
    StatusBar1->setPanelText(kCarrierDetailsPanel, text(texts::kCarrierDetails));
    StatusBar1->setPanelText(kProcessStatusPanel, text(texts::kProcessStatus));
    StatusBar1->setPanelText(kMessageDetailsPanel, text(texts::kMessageDetails));

    connect(BitBtnCarrier, &QPushButton::clicked, this, [this] { guarded([this] { BitBtnCarrierClick(); }); });
    connect(BitBtnMessage, &QPushButton::clicked, this, [this] { guarded([this] { BitBtnMessageClick(); }); });
    connect(BitBtnRun, &QPushButton::clicked, this, [this] { guarded([this] { BitBtnRunClick(); }); });
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
}

QAction* TFormMain::addMenuItem(QMenu* menu, const char* objectName, const char* caption) {
    QAction* item = menu->addAction(text(caption));
    item->setObjectName(QString::fromLatin1(objectName));
    return item;
}

QAction* TFormMain::addSeparator(QMenu* menu, const char* objectName) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(objectName));
    return separator;
}

// The encrypt options are shown for information only: choosing one leaves
// its check mark as it was.
void TFormMain::keepCheckMark(QAction* item, bool checked) {
    item->setCheckable(true);
    item->setChecked(checked);
    connect(item, &QAction::triggered, item, [item, checked] { item->setChecked(checked); });
}

void TFormMain::createMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    QMenu* test1 = MainMenu1->addMenu(text(texts::kFileMenu));
    test1->setObjectName(QStringLiteral("test1"));
    test1->menuAction()->setObjectName(QStringLiteral("test1Item"));
    Carrier1 = addMenuItem(test1, "Carrier1", texts::kCarrierItem);
    Message1 = addMenuItem(test1, "Message1", texts::kMessageItem);
    Message1->setEnabled(false);
    addSeparator(test1, "N1");
    QAction* Exit1 = addMenuItem(test1, "Exit1", texts::kExitItem);

    Run1 = MainMenu1->addAction(text(texts::kRunItem));
    Run1->setObjectName(QStringLiteral("Run1"));
    Run1->setEnabled(false);

    QMenu* EncryptOptions1 = MainMenu1->addMenu(text(texts::kEncryptOptionsMenu));
    EncryptOptions1->setObjectName(QStringLiteral("EncryptOptions1"));
    keepCheckMark(addMenuItem(EncryptOptions1, "NeddaPassword1", texts::kNeedPasswordItem), true);
    addSeparator(EncryptOptions1, "N4");
    keepCheckMark(addMenuItem(EncryptOptions1, "EncryptaMessage1", texts::kEncryptMessageItem), false);
    keepCheckMark(addMenuItem(EncryptOptions1, "EncryptaFile1", texts::kEncryptFileItem), true);

    QMenu* Help1 = MainMenu1->addMenu(text(texts::kHelpMenu));
    Help1->setObjectName(QStringLiteral("Help1"));
    QAction* VelmicHelp1 = addMenuItem(Help1, "VelmicHelp1", texts::kHelpItem);
    addSeparator(Help1, "N2");
    QAction* HomePage1 = Help1->addAction(velmic::homePageAddress());
    HomePage1->setObjectName(QStringLiteral("HomePage1"));
    addSeparator(Help1, "N3");
    QAction* About1 = addMenuItem(Help1, "About1", texts::kAboutItem);

    const auto route = [this](QAction* item, void (TFormMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    route(Carrier1, &TFormMain::Carrier1Click);
    route(Message1, &TFormMain::Message1Click);
    route(Run1, &TFormMain::Run1Click);
    route(Exit1, &TFormMain::Exit1Click);
    route(VelmicHelp1, &TFormMain::VelmicHelp1Click);
    route(HomePage1, &TFormMain::HomePage1Click);
    route(About1, &TFormMain::About1Click);
}

// Tab and Shift+Tab go round the enabled buttons; the arrow keys go the
// same way but also stop on the two line panels and the status bar, where
// Enter presses Run.
void TFormMain::setUpKeyboard() {
    setTabOrder(BitBtnRun, BitBtnClose);
    setTabOrder(BitBtnClose, BitBtnCarrier);
    setTabOrder(BitBtnCarrier, BitBtnMessage);
    for (QWidget* stop : arrowStops()) stop->installEventFilter(this);
    m_defaultButtonFrame = std::make_unique<velmic::DefaultButtonFrame>(*this, *BitBtnRun);
}

QList<QWidget*> TFormMain::arrowStops() const {
    return {BitBtnRun, BitBtnClose, BitBtnCarrier, BitBtnMessage, Panel1, Panel2, StatusBar1};
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QList<QWidget*> stops = arrowStops();
    const auto here = stops.indexOf(static_cast<QWidget*>(watched));
    if (here < 0) return QMainWindow::eventFilter(watched, event);

    const bool onButton = qobject_cast<QPushButton*>(watched) != nullptr;
    if (!onButton && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (BitBtnRun->isEnabled()) BitBtnRun->click();
        return true;
    }
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
    if (key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
    if (step == 0) return QMainWindow::eventFilter(watched, event);

    const auto count = stops.size();
    for (auto i = (here + step + count) % count; i != here; i = (i + step + count) % count) {
        if (stops.at(i)->isEnabled() && stops.at(i)->isVisible()) {
            stops.at(i)->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return true;
}

bool TFormMain::event(QEvent* event) {
    // The window is activated only once: every other window of the program
    // is modal, and coming back from those does not count.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        FormActivate();
    }
    return QMainWindow::event(event);
}

void TFormMain::FormActivate() {
    PreviewBoxHeight = Image1->height();
    PreviewBoxWidth = Image1->width();
    BitBtnCarrier->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // The work under way ends first, without a word: a run is cancelled,
    // which leaves no output behind, and reading a carrier is let finish.
    if (working()) {
        event->ignore();
        stopWorkThen([this] { close(); });
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && working()) {
        cancelRun();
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
    const auto command = answerDrag(*event, file);
    if (!command) return;
    // As if the command's dialog had returned the file, which it then opens with.
    guarded([this, command, name = *file] {
        if (*command == DropCommand::Carrier) return takeCarrier(OpenPictureDialog1.take(name));
        takeMessage(OpenDialog1.take(name));
    });
}

std::optional<TFormMain::DropCommand> TFormMain::answerDrag(QDropEvent& event,
                                                            const std::optional<QString>& file) const {
    std::optional<DropCommand> command;
    if (file && !working()) {
        if (velmic::namesBitmap(*file)) {
            command = DropCommand::Carrier;
        } else if (BitBtnMessage->isEnabled()) {
            // The Message command is there exactly while a clean carrier is loaded.
            command = DropCommand::Message;
        }
    }
    // Never a move: the file manager would then remove the file it dragged.
    const Qt::DropActions allowed = event.possibleActions();
    const Qt::DropAction action = allowed.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : allowed.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (!command || action == Qt::IgnoreAction) {
        event.ignore();
        return std::nullopt;
    }
    event.setDropAction(action);
    event.accept();
    return command;
}

// Only a codec operation reads the flag; other work runs to its end.
void TFormMain::cancelRun() {
    if (working()) m_worker.cancel();
}

void TFormMain::stopWorkThen(std::function<void()> then) {
    if (!working()) return then();
    m_afterWork = std::move(then);
    cancelRun();
}

void TFormMain::Carrier1Click() { BitBtnCarrierClick(); }
void TFormMain::Message1Click() { BitBtnMessageClick(); }
void TFormMain::Run1Click() { BitBtnRunClick(); }
void TFormMain::Exit1Click() { close(); }

void TFormMain::About1Click() {
    if (m_about) m_about->exec();
}

void TFormMain::VelmicHelp1Click() {
    if (m_help) m_help->exec();
}

void TFormMain::HomePage1Click() { m_opener.openUrl(velmic::homePageAddress()); }

void TFormMain::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const velmic::GuiError& error) {
        m_dialogs.showBox(velmic::errorBox(m_applicationTitle, error.message()));
    } catch (const std::exception& error) {
        m_dialogs.showBox(velmic::errorBox(m_applicationTitle, QString::fromLocal8Bit(error.what())));
    }
}

void TFormMain::showMessage(const QString& message) {
    m_dialogs.showBox(velmic::plainMessageBox(m_applicationTitle, message));
}

void TFormMain::setStatus(int panel, const QString& status) { StatusBar1->setPanelText(panel, status); }

void TFormMain::setCarrierCommands(bool message, bool run) {
    BitBtnMessage->setEnabled(message);
    Message1->setEnabled(message);
    BitBtnRun->setEnabled(run);
    Run1->setEnabled(run);
}
