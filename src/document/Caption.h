#pragma once

#include <QString>

// Where the document's name is shown and kept: the window's title. The
// document reads the name back from it, so the two can never disagree.
class Caption {
public:
    virtual ~Caption() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;
};
