#pragma once

// What the recovery tests read of a state folder, and the picture a start shows.
#include "platform/files/OrderedWriter.h"
#include "platform/recovery/RecoveryCopy.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

// Read once this process's writer has written what it was given.
inline QStringList entries(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    OrderedWriter::shared().waitUntilDone();
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy's canvas part as the tests compare it.
struct LeftCopy {
    QImage image;
    QString name;
};

// Every canvas part in the folder that reads back.
inline QList<LeftCopy> copiesIn(const QString& folder) {
    QList<LeftCopy> pictures;
    for (const QString& name : entries(folder, QStringLiteral("*.copy")))
        if (auto copy = RecoveryCopy::decode(contents(folder + '/' + name)))
            pictures << LeftCopy{copy->canvas, copy->state.name};
    return pictures;
}

// The white canvas of a start, of New and of Nej to a copy.
inline QImage whiteCanvas() {
    QImage image(471, 429, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
