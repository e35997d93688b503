// The main window as Qt shows it: its layout, menu, keyboard handling,
// activation, closing and drops, and the services the rules drive it by.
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
#include <optional>
#include <utility>

#include "app/default_button_frame.h"
#include "app/dropped_file.h"
#include "app/fonts.h"
#include "app/preview_image.h"
#include "app/status_panels.h"
#include "app/url_opener.h"
#include "app/window_placement.h"
#include "files/file_io.h"
#include "resources/program_icon.h"
#include "window_core/focus_order.h"
#include "window_core/window_texts.h"
#include "windows/home_page.h"

namespace texts = velmic::texts;

namespace {

// The controls are placed by hand inside this area: the previews end at 56 + 257 = 313 and the
// status bar fills 325 to 343, so a change of height has to move the bar as well.
constexpr int kClientWidth = 547;
constexpr int kClientHeight = 343;
constexpr int kPreviewTop = 56;
constexpr int kPreviewSide = 257;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// With a height of 2 and a border 1 pixel wide there is no interior left, so the sunken panel
// looks like an engraved line.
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

// The parent is not on screen yet when this runs, so visible only settles whether the preview
// appears together with it.
velmic::PreviewImage* makePreview(QWidget* parent, const char* name, int left, bool stretch, bool visible) {
    auto* image = new velmic::PreviewImage(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(left, kPreviewTop, kPreviewSide, kPreviewSide);
    image->setStretch(stretch);
    image->setVisible(visible);
    return image;
}

}  // namespace

// The rules object is created before any control exists, so its constructor must not call back
// into the window. The cast to WindowServices is written out here because that base is private and
// std::make_unique could not convert to it. dialogs and opener are kept as references and must
// outlive the window.
TFormMain::TFormMain(velmic::Dialogs& dialogs, velmic::FileSystem& files, velmic::UrlOpener& opener,
                     const QString& applicationTitle, QWidget* parent)
    : QMainWindow(parent),
      m_dialogs(dialogs),
      m_opener(opener),
      m_core(std::make_unique<velmic::MainWindowCore>(static_cast<velmic::WindowServices&>(*this), files, m_decoder,
                                                      applicationTitle.toStdString())) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(text(texts::kWindowCaption));
    setWindowIcon(velmic::programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(velmic::formFont());

    // The controls come first: setUpKeyboard chains the buttons and installs filters on the panels
    // and the status bar, all of which must exist by then.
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

// The windows are not owned here and must outlive their use by showAbout and showHelp, which do
// nothing until this has been called.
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
    // Message and Run start disabled, here and in the menu. From then on enableCommand switches
    // button and menu item together, so the two starting states have to agree.
    BitBtnMessage->setEnabled(false);
    BitBtnRun->setEnabled(false);
    Panel2 = makeLine(m_client, "Panel2", 40);

    // Made in this order so that the result preview lies on top.
    Image1 = makePreview(m_client, "Image1", 9, true, false);
    // At its starting size it spans x = 144 to 401 and overlaps both neighbours, which span 9 to
    // 266 and 279 to 536. That is why the stacking order matters.
    Image3 = makePreview(m_client, "Image3", 144, false, true);
    Image2 = makePreview(m_client, "Image2", 279, true, false);
    Image3->setPicture(velmic::programIconPixmap().toImage());

    StatusBar1 = new velmic::StatusPanels({250, 100, 50}, m_client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 325, kClientWidth, 18);
    StatusBar1->setPanelText(static_cast<int>(velmic::Panel::CarrierDetails), text(texts::kCarrierDetails));
    StatusBar1->setPanelText(static_cast<int>(velmic::Panel::ProcessStatus), text(texts::kProcessStatus));
    StatusBar1->setPanelText(static_cast<int>(velmic::Panel::MessageDetails), text(texts::kMessageDetails));

    connect(BitBtnCarrier, &QPushButton::clicked, this, &TFormMain::BitBtnCarrierClick);
    connect(BitBtnMessage, &QPushButton::clicked, this, &TFormMain::BitBtnMessageClick);
    connect(BitBtnRun, &QPushButton::clicked, this, &TFormMain::BitBtnRunClick);
    // Goes to close() and so through closeEvent, where the rules can still refuse.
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
    // Qt flips a checkable action before it emits triggered, so the handler puts the old state
    // back. setChecked does not emit triggered, so this cannot loop.
    connect(item, &QAction::triggered, item, [item, checked] { item->setChecked(checked); });
}

void TFormMain::createMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside the window on platforms that would move it to a shared bar at the
    // top of the screen; the fixed window size counts on it being here.
    MainMenu1->setNativeMenuBar(false);

    QMenu* test1 = MainMenu1->addMenu(text(texts::kFileMenu));
    test1->setObjectName(QStringLiteral("test1"));
    test1->menuAction()->setObjectName(QStringLiteral("test1Item"));
    Carrier1 = addMenuItem(test1, "Carrier1", texts::kCarrierItem);
    Message1 = addMenuItem(test1, "Message1", texts::kMessageItem);
    Message1->setEnabled(false);
    addSeparator(test1, "N1");
    QAction* Exit1 = addMenuItem(test1, "Exit1", texts::kExitItem);

    // An action placed directly on the menu bar, with no menu under it, so a click on it runs the
    // command at once.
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
    QAction* HomePage1 = Help1->addAction(text(velmic::homePageAddress()));
    HomePage1->setObjectName(QStringLiteral("HomePage1"));
    addSeparator(Help1, "N3");
    QAction* About1 = addMenuItem(Help1, "About1", texts::kAboutItem);

    // The lambda drops the checked flag that triggered carries, so the handlers can stay without
    // parameters. Having this window as the context ends the connection with it.
    const auto route = [this](QAction* item, void (TFormMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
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
    // Each call puts its second button right after its first, so the calls must stay in chain
    // order: Run, Close, Carrier, Message. This is also the order of the first four entries of
    // arrowStops.
    setTabOrder(BitBtnRun, BitBtnClose);
    setTabOrder(BitBtnClose, BitBtnCarrier);
    setTabOrder(BitBtnCarrier, BitBtnMessage);
    for (QWidget* stop : arrowStops()) stop->installEventFilter(this);
    // The frame asks for the button through this callback, which uses the same enterButton as the
    // key handling, so the framed button and the one Enter presses cannot differ.
    m_defaultButtonFrame = std::make_unique<velmic::DefaultButtonFrame>(
        *this, [this](QWidget* focus) -> QPushButton& { return *enterButton(focus); });
}

// In the order of velmic::kFocusStops.
QList<QWidget*> TFormMain::arrowStops() const {
    // Positions in this list are cast to FocusStop and back, in eventFilter and enterButton.
    // Adding or moving an entry therefore means changing the enumeration in step, or a key would
    // reach the wrong control.
    return {BitBtnRun, BitBtnClose, BitBtnCarrier, BitBtnMessage, Panel1, Panel2, StatusBar1};
}

// Turns the widget into its stop, lets the rules choose a button for that stop, and turns the
// answer back into a widget. The final cast is unchecked: it relies on the rules naming one of the
// first four stops, as the others are not push buttons.
QPushButton* TFormMain::enterButton(QWidget* focus) const {
    const QList<QWidget*> stops = arrowStops();
    const auto here = stops.indexOf(focus);
    // Any other control, or none, is not a button.
    const auto stop = here >= 0 ? static_cast<velmic::FocusStop>(here) : velmic::FocusStop::Panel1;
    return static_cast<QPushButton*>(stops.at(static_cast<int>(velmic::enterButton(stop))));
}

// Sees key presses before the stop that has the focus does. Returning true consumes the key, which
// also keeps the buttons from applying their own arrow-key navigation; keys not handled here go on
// to the control.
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
        // With a disabled button Enter does nothing, but the key still counts as handled.
        if (pressed->isEnabled()) pressed->click();
        return true;
    }
    std::optional<velmic::FocusKey> move;
    if (key == Qt::Key_Right || key == Qt::Key_Down) move = velmic::FocusKey::NextArrow;
    if (key == Qt::Key_Left || key == Qt::Key_Up) move = velmic::FocusKey::PreviousArrow;
    if (!move) return QMainWindow::eventFilter(watched, event);

    // Stops that are disabled or hidden are passed over. At the start, for example, Message and
    // Run are disabled, so this test turns down positions 3 and 0.
    const auto next = velmic::nextFocus(at, *move, [&stops](velmic::FocusStop stop) {
        const QWidget* control = stops.at(static_cast<int>(stop));
        return control->isEnabled() && control->isVisible();
    });
    // Without another usable stop the focus stays where it is, and the arrow key is consumed all
    // the same.
    if (next) stops.at(static_cast<int>(*next))->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFormMain::event(QEvent* event) {
    // The window is activated only once: every other window of the program
    // is modal, and coming back from those does not count.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Set before the call: if FormActivate opens a modal box, closing that box activates the
        // window again, and the flag must already be there to stop a second run.
        m_activated = true;
        FormActivate();
    }
    return QMainWindow::event(event);
}

void TFormMain::FormActivate() {
    m_core->FormActivate();
    // Comes after the rules have had their turn, so the focus ends up on Carrier. Run, the head of
    // the tab chain, is disabled at the start and could not take it.
    BitBtnCarrier->setFocus(Qt::ActiveWindowFocusReason);
}

// The Exit button, the Exit item, closeWindow and the title bar all arrive here, so this is the
// one place that asks the rules. Ignoring the event leaves the window open.
void TFormMain::closeEvent(QCloseEvent* event) {
    // The work under way ends first, without a word: a run is cancelled,
    // which leaves no output behind, and reading a carrier is let finish.
    if (!m_core->closeRequested()) return event->ignore();
    QMainWindow::closeEvent(event);
}

// Key presses that the focused control does not accept travel up to the window. Esc means
// something here only while work is under way; otherwise it gets the default treatment.
void TFormMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && working()) {
        m_core->cancelRun();
        return event->accept();
    }
    QMainWindow::keyPressEvent(event);
}

// Examines the dragged data once and keeps the result for the moves and the drop that follow. Data
// without a usable file leaves m_draggedFile empty, which answerDrag refuses.
void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    m_draggedFile = event->mimeData() ? velmic::droppedFile(*event->mimeData()) : std::nullopt;
    answerDrag(*event, m_draggedFile);
}

// The file was looked at as the drag came in; what the window can do with
// it changes as work begins and ends.
void TFormMain::dragMoveEvent(QDragMoveEvent* event) { answerDrag(*event, m_draggedFile); }

// Forgets the file, so nothing from an abandoned drag is left for a later one.
void TFormMain::dragLeaveEvent(QDragLeaveEvent* /*event*/) { m_draggedFile.reset(); }

void TFormMain::dropEvent(QDropEvent* event) {
    // The file the drag brought in, looked at as it came.
    const auto file = std::exchange(m_draggedFile, std::nullopt);
    // Asks once more, because work may have started or ended since the last move. The rules get
    // the file only if the drop is still accepted.
    if (answerDrag(*event, file)) m_core->drop(file->toStdString());
}

// Shared by enter, move and drop, so all three give the same answer in the same state. It only
// asks the rules which command would take the file and starts nothing.
bool TFormMain::answerDrag(QDropEvent& event, const std::optional<QString>& file) const {
    const bool taken = file && m_core->dropCommand(file->toStdString());
    // Never a move: the file manager would then remove the file it dragged.
    const Qt::DropActions allowed = event.possibleActions();
    // Copy is preferred and link is the fallback. A source that offers nothing but a move ends
    // with IgnoreAction and is refused, even when the rules would take the file.
    const Qt::DropAction action = allowed.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : allowed.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (!taken || action == Qt::IgnoreAction) {
        event.ignore();
        return false;
    }
    // The action is set explicitly because the proposed one may be a move; accept() then confirms
    // the action chosen here.
    event.setDropAction(action);
    event.accept();
    return true;
}

void TFormMain::BitBtnCarrierClick() { m_core->BitBtnCarrierClick(); }
void TFormMain::BitBtnMessageClick() { m_core->BitBtnMessageClick(); }
void TFormMain::BitBtnRunClick() { m_core->BitBtnRunClick(); }
// The menu items call the button handlers instead of the rules, so both ways into a command stay
// the same.
void TFormMain::Carrier1Click() { BitBtnCarrierClick(); }
void TFormMain::Message1Click() { BitBtnMessageClick(); }
void TFormMain::Run1Click() { BitBtnRunClick(); }
void TFormMain::Exit1Click() { close(); }
void TFormMain::About1Click() { m_core->About1Click(); }
void TFormMain::VelmicHelp1Click() { m_core->VelmicHelp1Click(); }
void TFormMain::HomePage1Click() { m_core->HomePage1Click(); }

// Image3 leaves the switch and shares the final return with any value outside the enumeration, so
// the callers get one of the three controls and need no null check.
velmic::PreviewImage* TFormMain::image(velmic::Preview preview) const {
    switch (preview) {
    case velmic::Preview::Image1: return Image1;
    case velmic::Preview::Image2: return Image2;
    case velmic::Preview::Image3: break;
    }
    return Image3;
}

// The enumerator's value is used directly as the panel's index, here and in the setters below, so
// the order of velmic::Panel has to match the order of the panels in StatusBar1.
void TFormMain::setPanelText(velmic::Panel panel, const std::string& status) {
    StatusBar1->setPanelText(static_cast<int>(panel), text(status));
}

void TFormMain::setPanelToolTip(velmic::Panel panel, const std::string& toolTip) {
    StatusBar1->setPanelToolTip(static_cast<int>(panel), text(toolTip));
}

// Both flags are written on each call, so a new mark replaces the old one: Error clears a warning,
// and a mark that is neither clears both.
void TFormMain::setPanelMark(velmic::Panel panel, velmic::PanelMark mark) {
    StatusBar1->setPanelWarning(static_cast<int>(panel), mark == velmic::PanelMark::Warning);
    StatusBar1->setPanelError(static_cast<int>(panel), mark == velmic::PanelMark::Error);
}

void TFormMain::setPanelProgress(velmic::Panel panel, std::optional<int> permille) {
    // Tests for the presence of a value, not for its size: 0 is passed on as progress that has
    // just begun, while an empty optional takes the progress away. In thousandths, 250 is a
    // quarter.
    if (permille) return StatusBar1->setPanelProgress(static_cast<int>(panel), *permille);
    StatusBar1->clearPanelProgress(static_cast<int>(panel));
}

void TFormMain::showBox(const velmic::MessageBoxSetup& box) { m_dialogs.showBox(box); }

std::optional<std::string> TFormMain::runFileDialog(const velmic::FileDialogSetup& setup,
                                                    const std::string& initialName) {
    const std::optional<QString> chosen = m_dialogs.runFileDialog(setup, text(initialName));
    // A dialog that ends without a choice is reported as nullopt, which the rules can tell apart
    // from an empty name.
    if (!chosen) return std::nullopt;
    return chosen->toStdString();
}

void TFormMain::showPreview(velmic::Preview preview, bool shown) { image(preview)->setVisible(shown); }

// Only the size changes; the top left corner stays where makePreview put it. previewSize reads the
// control back, so it reports the size set here from then on.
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

// Control sizes are in logical pixels, and this is the factor to device pixels: at 1.5, a side of
// 257 covers 385.5 of them. Image1 can answer for the others because all three sit in the same
// window.
double TFormMain::previewScale() const { return Image1->devicePixelRatioF(); }

// Whatever is not Message is treated as Run, so a further command would need a branch of its own
// here.
void TFormMain::enableCommand(velmic::Command command, bool enabled) {
    if (command == velmic::Command::Message) {
        BitBtnMessage->setEnabled(enabled);
        Message1->setEnabled(enabled);
        return;
    }
    BitBtnRun->setEnabled(enabled);
    Run1->setEnabled(enabled);
}

// Queued to this window: a job posted after it is gone is dropped with it.
void TFormMain::post(std::function<void()> job) {
    // The job runs on the window's thread in a later turn of the event loop, not inside this call,
    // even when it is posted from that same thread. The nested loop of a modal window delivers it
    // too, so a job can run while About or Help is open.
    QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
}

void TFormMain::workEnded() { emit workFinished(); }

// Passes through closeEvent like any other close, so the rules are asked again and have to agree
// by then.
void TFormMain::closeWindow() { close(); }

void TFormMain::openAddress(const std::string& address) { m_opener.openUrl(text(address)); }

void TFormMain::showAbout() {
    // exec() returns only after the window has been closed, so the caller waits here while the
    // event loop keeps running.
    if (m_about) m_about->exec();
}

void TFormMain::showHelp() {
    if (m_help) m_help->exec();
}
