#pragma once

#include <QChar>
#include <QString>

// Where the shape tools keep temp.bmp: on Linux the program's folder when it
// is writable and not a system folder, otherwise (an installed program) the
// user's cache folder; on Windows the user's local application data.
namespace SnapshotFolder {

// `folder` with exactly one trailing separator: a drive root such as "C:\"
// already ends in one.
QString withTrailingSeparator(const QString& folder, QChar separator);

// Whether `folder` is where a package installs programs (/usr/bin, /opt/...).
bool isSystemFolder(const QString& folder);

// The folder to use for a program in `programFolder`, ending in the
// platform's separator; the cache folder is created if needed.
QString forProgramFolder(const QString& programFolder);

// The folder to use for this program: forProgramFolder() of its own folder
// on Linux; on Windows always the user's own %LOCALAPPDATA%\Pensilo, since a
// program installed for one user lies in a folder that user can write, where
// the uninstaller would not know the file.
QString current();

} // namespace SnapshotFolder
