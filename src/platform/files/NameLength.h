#pragma once

#include <QString>

#include <optional>

// How long a file's name may be, as the file system counts it. A name is
// refused part by part (a folder's or the file's own, NAME_MAX on Linux) and
// as a whole (PATH_MAX); Linux counts the bytes of the name as it is written
// to the disk, so a Swedish letter takes two.
namespace NameLength {

struct Limits {
    qsizetype part = 255;
    qsizetype whole = 4095;
    bool countsBytes = true; // letters beyond a to z count as two or more
};

// What the file system allows at `folder`, or at the nearest folder above it
// that exists, since that is where the name would be made.
Limits limitsAt(const QString& folder);

// The length of `text` as the file system counts it.
qsizetype measured(const QString& text, const Limits& limits);

struct Excess {
    QString part;        // what is too long: one part of the path, or all of it
    bool whole = false;  // the path as a whole, every part of it fitting
    bool folder = false; // a folder's name in the path, not the file's own
    qsizetype length = 0;
    qsizetype limit = 0;
    bool countsBytes = true;
};

// Nothing when the file system can take `path` as a file's name.
std::optional<Excess> excess(const QString& path);

} // namespace NameLength
