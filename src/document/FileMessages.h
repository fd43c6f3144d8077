#pragma once

#include "platform/files/NameLength.h"
#include "platform/files/PictureFile.h"

#include <QString>

// What to tell the user when a picture file could not be saved or opened: the
// file by its full path, what went wrong in plain Swedish and, where it helps,
// what to do about it.
QString saveFailedMessage(const QString& path, PictureFile::Problem problem);
QString openFailedMessage(const QString& path, PictureFile::Problem problem);

// Why a name cannot be used, with how long it may be: shown under the name
// while it is typed in the "Spara" dialog, and in the message after it.
QString nameTooLongReason(const NameLength::Excess& excess);
// The message when a picture is to be saved under a name the file system
// cannot take; the name is shortened in the middle, so the box can show it.
QString nameTooLongMessage(const QString& path, const NameLength::Excess& excess);
