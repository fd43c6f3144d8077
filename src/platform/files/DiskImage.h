#pragma once

#include <QImage>
#include <QString>

// A large image's pixels moved out of memory into a private file of the
// state folder, and read back by the system only as they are looked at: the
// image it gives is the same picture, costs no memory of its own, and is
// put back in no time. The file goes with the last copy of the image, and
// with the process however it ends where the system allows it.
namespace DiskImage {

// `image` as one that lives in a new file in `folder`; null when the file
// cannot be made, written or read back.
QImage moved(const QImage& image, const QString& folder);
// True when `image` is one that moved() made.
bool isOnDisk(const QImage& image);
// Removes the files in `folder` that programs no longer running left: where
// the system keeps a mapped file until its program ends, a killed program
// leaves them all.
void removeLeft(const QString& folder);

} // namespace DiskImage
