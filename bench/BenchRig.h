#pragma once

// What the window benchmarks share: dialogs that show nothing, the mouse
// events a child's clicks and strokes are made of, and what the process
// has written.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <fstream>
#include <string>

// The save question gets `answer`, every other dialog is cancelled.
class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(Answer answer) : answer_(answer) {}
    Answer question(const QString&, const QString&) override { return answer_; }
    Answer yesOrNo(const QString&, const QString&) override { return Answer::Cancel; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void warning(const QString&, const QString&) override {}
    bool choosePrinter(QPrinter&) override { return false; }

private:
    Answer answer_;
};

// A left-button event at `at` in `widget`, with `held` the buttons down after it.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A click on the window's control of that designer name.
inline void clickControl(QWidget* window, const QString& control) {
    auto* widget = window->findChild<QWidget*>(control);
    sendMouse(widget, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
}

// What this process has written so far, in bytes, by the system's count
// (`wchar` of /proc/self/io), whichever thread wrote it.
inline double bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}
