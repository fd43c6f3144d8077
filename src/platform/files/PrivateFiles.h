#pragma once

#include <QFile>
#include <QString>

#include <memory>

// Files that only their owner may read, and that are opened only when they
// are what their names promise: a pipe or a device under a file's name, or a
// link to one, would stop the program in open() or read() for good.
namespace PrivateFiles {

// Makes `folder` and each missing folder on the way, readable by the owner
// alone whatever the umask; folders that exist keep the rights they have.
bool makeFolder(const QString& folder);
// True when `path` is a regular file, not a link to one, or nothing at all.
bool isRegularOrAbsent(const QString& path);
// `path` open for reading when it is a regular file of at most `maxBytes`,
// opened without following a link and without waiting; null otherwise.
std::unique_ptr<QFile> openRegular(const QString& path, qint64 maxBytes);
// A new empty file at `path` for writing, unbuffered, in place of any file
// there (never written through a link), readable by the owner alone
// whatever the umask; null when it cannot be made.
std::unique_ptr<QFile> create(const QString& path);
// Narrows the rights of a file made by others' code (a QLockFile) to the
// owner alone; false when they could not be narrowed.
bool restrictToOwner(const QString& path);

} // namespace PrivateFiles
