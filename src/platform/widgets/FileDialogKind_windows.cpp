#include "platform/widgets/FileDialogKind.h"

#include <QFileDialog>
#include <QSettings>

#include <windows.h>

namespace {

// Where every Qt program of the user keeps its file dialogs' settings.
const QString kOrganization = QStringLiteral("QtProject");
const QString kGroup = QStringLiteral("FileDialog");

// Removes the key when it holds nothing at all, neither values nor keys.
void removeIfEmpty(const wchar_t* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    DWORD keys = 0;
    DWORD values = 0;
    const bool read =
        RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(opened);
    if (read && keys == 0 && values == 0)
        RegDeleteKeyW(HKEY_CURRENT_USER, key);
}

} // namespace

// Qt shows the common dialog by default on Windows.
void chooseFileDialogKind(QFileDialog&) {}

FileDialogMemory::FileDialogMemory() {
    const QSettings settings(QSettings::UserScope, kOrganization);
    existed_ = settings.childGroups().contains(kGroup);
    for (const QString& key : settings.allKeys())
        if (key.startsWith(kGroup + QLatin1Char('/')))
            values_.insert(key, settings.value(key));
}

FileDialogMemory::~FileDialogMemory() {
    {
        QSettings settings(QSettings::UserScope, kOrganization);
        settings.remove(kGroup);
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            settings.setValue(it.key(), it.value());
    } // written to the registry here
    if (!existed_) {
        removeIfEmpty(L"Software\\QtProject\\OrganizationDefaults");
        removeIfEmpty(L"Software\\QtProject");
    }
}
