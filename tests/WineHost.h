#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

// The Linux machine a Windows test runs on under Wine, for the tests that
// check their results with its programs (pdftoppm, CUPS's commands). Wine
// starts a Unix program for a Windows one, but gives it no process handle to
// wait by and none of the program's output: so each runs through the shell,
// which writes the output and then the exit status to files the test waits for.
namespace WineHost {

// The Unix path of a Windows one; empty where this is not Wine.
inline QString unixPath(const QString& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    const std::wstring windows = QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
    char* unix = toUnix(windows.c_str());
    if (!unix)
        return {};
    const QString result = QString::fromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The Windows path of a Unix one; empty where this is not Wine.
inline QString windowsPath(const QString& path) {
    using ToWindows = wchar_t*(CDECL*)(const char*);
    const auto toWindows = reinterpret_cast<ToWindows>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (!toWindows)
        return {};
    wchar_t* windows = toWindows(path.toUtf8().constData());
    if (!windows)
        return {};
    const QString result = QDir::fromNativeSeparators(QString::fromWCharArray(windows));
    HeapFree(GetProcessHeap(), 0, windows);
    return result;
}

// Runs a Unix program, found on the Unix PATH, with this process's
// environment; its output and error output together. `ok` says whether it
// finished in time with exit status 0.
inline QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr,
                   int timeoutMs = 30000) {
    if (ok)
        *ok = false;
    QTemporaryDir dir;
    const QString folder = unixPath(dir.path());
    if (!dir.isValid() || folder.isEmpty())
        return {};
    // The status file appears whole, once the output is written.
    const QString script = QStringLiteral("\"$@\" >\"$0/output\" 2>&1; echo $? >\"$0/status.new\"; "
                                          "mv \"$0/status.new\" \"$0/status\"");
    if (!QProcess::startDetached("/bin/sh", QStringList{"-c", script, folder, program} + arguments))
        return {};
    QFile status(dir.filePath("status"));
    if (!QTest::qWaitFor([&] { return status.exists(); }, timeoutMs))
        return {};
    QFile output(dir.filePath("output"));
    if (ok)
        *ok = status.open(QIODevice::ReadOnly) && status.readAll().trimmed() == "0";
    return output.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(output.readAll()) : QString();
}

} // namespace WineHost
