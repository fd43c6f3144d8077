#include "platform/files/WriteRights.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

// Qt reads a file's rights from its read-only flag alone, so a folder whose
// access list refuses this user looks writable: the system is asked itself.
bool WriteRights::refused(const QString& path) {
    const bool folder = QFileInfo(path).isDir();
    const QString tried =
        folder ? path + QStringLiteral("/~pensilo-%1.tmp")
                            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
               : path;
    const std::wstring name = QDir::toNativeSeparators(tried).toStdWString();
    HANDLE file = folder
                      ? CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)
                      : CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
}
