#pragma once

#include <QString>

// Where the document's name is shown and kept: the window's title. The
// document reads the name back from it, so the two can never disagree.
class Caption {
public:
    virtual ~Caption() = default;
    // The text exactly as set, whatever the title shows of it.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;

    // `text` as a title bar may show it: a file may be named with a line
    // break, an escape or a mark that turns the text right to left, and a
    // title shows each as a visible sign instead of acting on it.
    static QString shown(const QString& text);
};
