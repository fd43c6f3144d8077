#pragma once

#include "document/Caption.h"
#include "document/PictureEditor.h"
#include "pickers/ControlArrays.h"
#include "platform/widgets/ActiveBar.h"
#include "platform/widgets/MouseArgs.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class CanvasWidget;
class Dialogs;
class DrawingPoint;
class KeyboardAccess;
class PalettePanel;
class ScenePanel;
class TabStrip;
class ToolPage;
class WindowInput;

// The one window. It builds every control from the design data and forwards
// each control's events, through its handler, to the editor behind it. Its
// title is the document's caption.
class Form1 : public QMainWindow, private Caption {
    // First, so the file dialog component can be given them.
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs& dialogs_;

public:
    // The window shows its dialogs through `dialogs`; without any it shows
    // Qt's own.
    explicit Form1(Dialogs* dialogs = nullptr);
    ~Form1() override;

    // Event handlers, named after the control and the event.
    void Form_Load();
    void TabStrip1_Click();
    void Picture3_MouseDown(qint16 Index, const MouseArgs& args);
    void Picture6_MouseDown(qint16 Index, const MouseArgs& args);
    void Image2_MouseDown(qint16 Index, const MouseArgs& args);
    void Picture1_MouseDown(const MouseArgs& args);
    void Picture1_MouseMove(const MouseArgs& args);
    void Picture1_MouseUp(const MouseArgs& args);
    void ActiveBar1_Click(const ActiveBar::Tool& tool);
    void ActiveBar1_MouseEnter(const ActiveBar::Tool& tool);
    void ActiveBar1_PreCustomizeMenu(bool& Cancel);
    void Form_KeyDown(qint16& KeyCode, qint16& Shift);
    void Form_KeyUp(qint16& KeyCode, qint16& Shift);
    void Form_QueryUnload(qint16& Cancel, qint16 UnloadMode);

    // The file commands of the menu.
    void Nytt();
    void öppna();
    void spara();
    void SparaSom();
    void SidaVidSida();
    void centrerat();
    void avsluta();
    // The keys beyond the menu: Ctrl+Z, Ctrl+Y and Ctrl+P.
    void Ångra();
    void GörOm();
    void SkrivUt();

    // Opens a picture named on the command line, as Open does.
    void openFile(const QString& path) { editor_.openFile(path); }
    // What the window shows first, before it takes any other input: a
    // picture that a program ended before it was saved, if the child keeps
    // it, otherwise `file` (from the command line) when one is given.
    void startWith(const QString& file);

    // Ends the program at once: the window hides, takes no more input and
    // closes without a question, and `onStop` ends the event loop.
    void stopProgram();
    bool stopped() const { return stopped_; }
    void setOnStop(std::function<void()> onStop) { onStop_ = std::move(onStop); }

    // Shows the window centred on its screen.
    void showCentred();

    // What lies behind the window, and the parts of it that are no single
    // control (the tests look at them as a child sees them).
    PictureEditor& editor() { return editor_; }
    const PalettePanel& palette() const { return *palette_; }
    const ToolPage& toolPage() const { return *toolPage_; }
    const ScenePanel& scenes() const { return *scenes_; }
    ActiveBar& commandBar() const { return *ActiveBar1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    QString caption() const override { return caption_; }
    void setCaption(const QString& text) override {
        caption_ = text;
        setWindowTitle(Caption::shown(text));
    }

    void buildControls(QWidget* form);
    void connectKeyboard();
    bool keyPreview(QKeyEvent& event);
    // A key of the table beyond the menu: true when it was one.
    bool commandKey(const QKeyEvent& event);
    // The picture a drag brings, when the window takes it: one local file,
    // never while a button is held on the canvas.
    std::optional<QString> takenDrag(QDropEvent* event) const;

    std::function<void()> onStop_;
    bool stopped_ = false;
    // The title as the document set it; the window shows it made harmless.
    QString caption_;

    PictureEditor editor_;

    // The controls, by their designer names.
    CanvasWidget* Picture1 = nullptr;
    TabStrip* TabStrip1 = nullptr;
    Pages Picture2{};
    ToolButtons Picture3{};
    PictureBoxControl* Picture4 = nullptr;
    PictureBoxControl* Picture5 = nullptr;
    std::unique_ptr<ToolPage> toolPage_;
    std::unique_ptr<PalettePanel> palette_;
    std::unique_ptr<ScenePanel> scenes_;
    std::unique_ptr<ActiveBar> ActiveBar1;
    // The window from the keyboard, and drawing on the canvas from it.
    DrawingPoint* drawingPoint_ = nullptr;
    std::unique_ptr<KeyboardAccess> keyboard_;
    // Last, so it goes first: no event reaches a handler of a half-gone window.
    std::unique_ptr<WindowInput> input_;
};
