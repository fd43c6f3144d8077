#include "app/Form1.h"

#include "app/CanvasWidget.h"
#include "app/DrawingPoint.h"
#include "app/DroppedFile.h"
#include "app/FirstFrame.h"
#include "app/KeyboardAccess.h"
#include "document/widgets/CommandBar.h"
#include "pickers/AccessibleNames.h"
#include "pickers/PalettePanel.h"
#include "pickers/ScenePanel.h"
#include "pickers/StampPages.h"
#include "pickers/ToolPage.h"
#include "platform/BuiltinPictures.h"
#include "platform/ControlCodes.h"
#include "platform/Units.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/KeyArgs.h"
#include "platform/widgets/LineControl.h"
#include "platform/widgets/PictureBoxControl.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/ShapeControl.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WindowInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

namespace {

// The window's inner area, below the menu band.
constexpr int kInnerWidth = 721;
constexpr int kInnerHeight = 515;

PictureBoxControl* makePanel(QWidget* parent, const QString& name, QRect geometry, QRgb colour) {
    auto* panel = new PictureBoxControl(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setBackColor(colour);
    return panel;
}

} // namespace

// A top-level window with a title, a system menu and a close button only: the
// layout is fixed, so there is nothing to maximise or resize.
Form1::Form1(Dialogs* dialogs)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs ? *dialogs : *(ownDialogs_ = std::make_unique<QtDialogs>(this))),
      editor_(*this, dialogs_,
              {[this](const QRect& changed) { Picture1->update(changed); },
               [this] { Picture1->repaint(); }, [this] { stopProgram(); }}) {
    // Before any control exists, so a screen reader asking finds them named.
    AccessibleNames::install();
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("[Namnlös] - Pensilo"));
    setWindowIcon(BuiltinPictures::windowIcon());

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("Form1.inner"));
    form->setFixedSize(kInnerWidth, kInnerHeight);
    form->setAutoFillBackground(true);
    QPalette colours = form->palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(kLightGrey));
    form->setPalette(colours);
    setCentralWidget(form);
    ActiveBar1 = CommandBar::build(menuBar());
    ActiveBar1->Click = [this](const ActiveBar::Tool& tool) { ActiveBar1_Click(tool); };
    ActiveBar1->MouseEnter = [this](const ActiveBar::Tool& tool) { ActiveBar1_MouseEnter(tool); };
    ActiveBar1->PreCustomizeMenu = [this](bool& Cancel) { ActiveBar1_PreCustomizeMenu(Cancel); };
    buildControls(form);
    connectKeyboard();
    input_ = std::make_unique<WindowInput>(this);
    input_->keyPreview = [this](QKeyEvent& event) { return keyPreview(event); };
    // As the mouse is held by the canvas from its press to its release, so
    // are a second finger and a pen.
    input_->holder = [this]() -> const QWidget* {
        return editor_.gestureInProgress() ? Picture1 : nullptr;
    };
    input_->taken = [this] { editor_.pointerTaken(); };
    // A picture file dropped anywhere on the window opens.
    setAcceptDrops(true);

    // No resizing: the window is exactly the menu bar over the inner area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

Form1::~Form1() = default;

void Form1::connectKeyboard() {
    drawingPoint_ = new DrawingPoint(Picture1);
    drawingPoint_->hide();
    drawingPoint_->onMouseDown = [this](const MouseArgs& args) { Picture1_MouseDown(args); };
    drawingPoint_->onMouseMove = [this](const MouseArgs& args) { Picture1_MouseMove(args); };
    drawingPoint_->onMouseUp = [this](const MouseArgs& args) { Picture1_MouseUp(args); };
    drawingPoint_->gestureInProgress = [this] { return editor_.gestureInProgress(); };
    drawingPoint_->endGesture = [this] { editor_.pointerTaken(); };
    KeyboardAccess::Groups groups;
    groups.form = centralWidget();
    groups.shownPage = [this] { return Picture2.at(size_t(TabStrip1->selectedIndex())); };
    groups.tabs = TabStrip1;
    groups.scenes = Picture4;
    groups.palette = Picture5;
    groups.canvas = Picture1;
    keyboard_ = std::make_unique<KeyboardAccess>(groups, *drawingPoint_);
}

void Form1::buildControls(QWidget* form) {
    // Stacking on the window, top first: Picture5, Picture2(0), Picture2(1..12),
    // Picture1, Picture4, TabStrip1. Qt stacks later siblings above earlier
    // ones, so they are created bottom first.
    QStringList captions;
    for (int tab = 1; tab <= kPageCount; ++tab)
        captions << QString::number(tab);
    TabStrip1 = new TabStrip(captions, form);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setGeometry(twipsRect(7320, 0, 3375, 6615));
    TabStrip1->onClick = [this] { TabStrip1_Click(); };
    // Like the canvas, the strip takes the keyboard focus when clicked.
    TabStrip1->setFocusPolicy(Qt::ClickFocus);

    Picture4 =
        makePanel(form, QStringLiteral("Picture4"), twipsRect(7440, 3960, 3135, 2535), kLightGrey);
    scenes_ = std::make_unique<ScenePanel>(Picture4);
    for (int index = 0; index < BuiltinPictures::kSceneCount; ++index)
        scenes_->thumbnail(index)->onMouseDown = [this, index](const MouseArgs& args) {
            Image2_MouseDown(static_cast<qint16>(index), args);
        };

    Picture1 = new CanvasWidget(editor_.canvas(), form);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Picture1->setGeometry(twipsRect(120, 120, 7065, 6435));
    Picture1->onMouseDown = [this](const MouseArgs& args) { Picture1_MouseDown(args); };
    Picture1->onMouseMove = [this](const MouseArgs& args) { Picture1_MouseMove(args); };
    Picture1->onMouseUp = [this](const MouseArgs& args) { Picture1_MouseUp(args); };
    Picture1->gestureInProgress = [this] { return editor_.gestureInProgress(); };

    for (int page = kPageCount - 1; page >= 0; --page) {
        const QRect geometry =
            page == 0 ? twipsRect(7440, 480, 3135, 3855) : twipsRect(7440, 600, 3135, 2535);
        Picture2.at(page) =
            makePanel(form, QStringLiteral("Picture2(%1)").arg(page), geometry, kLightGrey);
        // Only the tool page and, beneath it, the last stamp page are visible at start.
        Picture2.at(page)->setVisible(page == 0 || page == kPageCount - 1);
    }
    toolPage_ = std::make_unique<ToolPage>(Picture2[0], Picture3);
    StampPages::build(Picture2, Picture3);
    for (int index = 0; index < static_cast<int>(Picture3.size()); ++index)
        Picture3.at(index)->onMouseDown = [this, index](const MouseArgs& args) {
            Picture3_MouseDown(static_cast<qint16>(index), args);
        };
    Picture3.at(ToolId::kFirstPen)->setBorderStyle(BorderStyle::kFixedSingle);

    Picture5 = makePanel(form, QStringLiteral("Picture5"), twipsRect(120, 6720, 10575, 735),
                         QGuiApplication::palette().color(QPalette::Button).rgb());
    palette_ = std::make_unique<PalettePanel>(Picture5);
    palette_->onCellMouseDown = [this](qint16 index, const MouseArgs& args) {
        Picture6_MouseDown(index, args);
    };
}

void Form1::Form_Load() {
    editor_.chooseTool(ToolId::kFirstPen);
}

void Form1::showCentred() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // A screen smaller than the window keeps the title bar reachable.
        move(std::max(frame.left(), screen->availableGeometry().left()),
             std::max(frame.top(), screen->availableGeometry().top()));
    }
    show();
}

void Form1::TabStrip1_Click() {
    for (PictureBoxControl* page : Picture2)
        page->setVisible(false);
    const int page = roundToInt16(TabStrip1->selectedCaption().toDouble() - 1);
    Picture2.at(static_cast<size_t>(page))->setVisible(true);
}

void Form1::Picture3_MouseDown(qint16 Index, const MouseArgs&) {
    if (!editor_.chooseTool(Index))
        return;
    for (ImageControl* button : Picture3)
        button->setBorderStyle(BorderStyle::kNone);
    Picture3.at(static_cast<size_t>(Index))->setBorderStyle(BorderStyle::kFixedSingle);
}

void Form1::Picture6_MouseDown(qint16 Index, const MouseArgs& args) {
    const QRgb colour = palette_->cell(Index)->backColor();
    if (args.Button == MouseButton::kLeft) {
        toolPage_->Line1->setBorderColor(colour);
        toolPage_->Shape1->setBorderColor(colour);
        toolPage_->Shape3->setBorderColor(colour);
        toolPage_->Shape2->setBorderColor(colour);
        toolPage_->Shape4->setBorderColor(colour);
        palette_->Picture8->setBackColor(colour);
    }
    if (args.Button == MouseButton::kRight) {
        toolPage_->Shape2->setFillColor(colour);
        toolPage_->Shape4->setFillColor(colour);
        palette_->Picture9->setBackColor(colour);
    }
}

void Form1::Image2_MouseDown(qint16 Index, const MouseArgs&) {
    editor_.chooseScene(Index);
}

void Form1::Picture1_MouseDown(const MouseArgs& args) {
    editor_.press(args.Button, args.Shift, args.X, args.Y);
}

void Form1::Picture1_MouseMove(const MouseArgs& args) {
    editor_.move(args.Button, args.Shift, args.X, args.Y, rgbToBgr(palette_->Picture8->backColor()),
                 rgbToBgr(palette_->Picture9->backColor()));
}

void Form1::Picture1_MouseUp(const MouseArgs& args) {
    editor_.release(args.Button, args.Shift, args.X, args.Y);
}

// The design's dispatch by tool name, here at the window's edge: past it a
// command is a value. The menu's title, clicked as the menu opens, takes
// the pointer away from a stroke as any command does.
void Form1::ActiveBar1_Click(const ActiveBar::Tool& tool) {
    if (const std::optional<Command> command = CommandBar::commandNamed(tool.Name()))
        editor_.run(*command);
    else
        editor_.pointerTaken();
}

// Whichever tool the pointer entered; a menu opened from the keyboard keeps
// what the last hover decided.
void Form1::ActiveBar1_MouseEnter(const ActiveBar::Tool&) {
    ActiveBar1->Tools(QStringLiteral("SidaVidSida"))
        .setEnabled(editor_.offers(Command::WallpaperTiled));
    ActiveBar1->Tools(QStringLiteral("Centrerad"))
        .setEnabled(editor_.offers(Command::WallpaperCentred));
}

void Form1::ActiveBar1_PreCustomizeMenu(bool& Cancel) {
    Cancel = true;
}

void Form1::Form_KeyDown(qint16& KeyCode, qint16& Shift) {
    ActiveBar1->OnKeyDown(KeyCode, Shift);
}

void Form1::Form_KeyUp(qint16& KeyCode, qint16& Shift) {
    ActiveBar1->OnKeyUp(KeyCode, Shift);
}

void Form1::Form_QueryUnload(qint16& Cancel, qint16) {
    editor_.queryUnload(Cancel);
}

void Form1::Nytt() {
    editor_.run(Command::New);
}

void Form1::öppna() {
    editor_.run(Command::Open);
}

void Form1::spara() {
    editor_.run(Command::Save);
}

void Form1::SparaSom() {
    editor_.run(Command::SaveAs);
}

void Form1::SidaVidSida() {
    editor_.run(Command::WallpaperTiled);
}

void Form1::centrerat() {
    editor_.run(Command::WallpaperCentred);
}

void Form1::avsluta() {
    editor_.run(Command::Exit);
}

void Form1::Ångra() {
    editor_.run(Command::Undo);
}

void Form1::GörOm() {
    editor_.run(Command::Redo);
}

void Form1::SkrivUt() {
    editor_.run(Command::Print);
}

void Form1::startWith(const QString& file) {
    // Once the window is on the screen, so that neither the first frame nor
    // the first gesture waits for the lock to reach the disk; queued once
    // more, behind whatever else waits for that frame.
    watchFirstFrame(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { editor_.takeLock(); }, Qt::QueuedConnection);
    });
    editor_.start(file);
}

void Form1::stopProgram() {
    stopped_ = true;
    // Once stopped, no handler of the window runs again.
    input_->shut();
    hide();
    if (onStop_)
        onStop_();
}

namespace {

// Shift, Ctrl, Alt and Meta as held for a key, without the keypad's flag.
Qt::KeyboardModifiers heldWith(const QKeyEvent& event) {
    return event.modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

// Every key goes to the command bar first, as the form passes it on.
bool Form1::keyPreview(QKeyEvent& event) {
    const qint16 original = virtualKeyCode(event.key());
    qint16 KeyCode = original;
    qint16 Shift = shiftMask(event.modifiers());
    if (event.type() == QEvent::KeyPress)
        Form_KeyDown(KeyCode, Shift);
    else
        Form_KeyUp(KeyCode, Shift);
    // The bar took the key: nothing else sees it.
    if (original != 0 && KeyCode == 0)
        return true;
    return event.type() == QEvent::KeyPress && (commandKey(event) || keyboard_->keyPress(event));
}

bool Form1::commandKey(const QKeyEvent& event) {
    for (const CommandBar::KeyCommand& key : CommandBar::keyCommands()) {
        if (event.key() == key.key && heldWith(event) == key.held) {
            editor_.run(key.command);
            return true;
        }
    }
    return false;
}

std::optional<QString> Form1::takenDrag(QDropEvent* event) const {
    if (editor_.gestureInProgress())
        return std::nullopt;
    return takenDrop(*event);
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    event->setAccepted(takenDrag(event).has_value());
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    event->setAccepted(takenDrag(event).has_value());
}

// As Open does, by the same road: no question, and the earlier picture one
// undo away. It opens once the drop has returned, so that the file manager
// never waits on a message about the file.
void Form1::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = takenDrag(event);
    if (!file) {
        event->ignore();
        return;
    }
    event->accept();
    QMetaObject::invokeMethod(
        this, [this, path = *file] { openFile(path); }, Qt::QueuedConnection);
}

void Form1::closeEvent(QCloseEvent* event) {
    editor_.pointerTaken();
    if (stopped_) {
        event->accept();
        return;
    }
    qint16 Cancel = 0;
    Form_QueryUnload(Cancel, 0);
    if (Cancel != 0)
        event->ignore();
    else
        event->accept();
}
