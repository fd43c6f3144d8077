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
// Our own files are never reached through a link; a user's picture may be.
enum class Links { Refused, Followed };
// `path` open for reading when it is a regular file of at most `maxBytes`,
// opened without waiting, and the handle checked, not the name: a pipe
// swapped in after a look at the name is refused all the same. Null
// otherwise, with errno saying why when the open itself failed.
std::unique_ptr<QFile> openRegular(const QString& path, qint64 maxBytes,
                                   Links links = Links::Refused);
// A new empty file at `path` for writing, unbuffered, in place of any file
// there (never written through a link), readable by the owner alone
// whatever the umask; null when it cannot be made.
std::unique_ptr<QFile> create(const QString& path);
// Narrows the rights of a file made by others' code (a QLockFile) to the
// owner alone; false when they could not be narrowed.
bool restrictToOwner(const QString& path);

} // namespace PrivateFiles
