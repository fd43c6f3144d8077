#include "platform/recovery/RecoveryStore.h"

#include "platform/files/OrderedWriter.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/ReplaceFile.h"
#include "platform/recovery/ProcessStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr const char* kCopy = ".copy";
constexpr const char* kLock = ".lock";
// A canvas part being written; left behind only when its program ended mid-write.
constexpr const char* kNew = ".new";
// QLockFile's own, while it removes a stale lock.
const QString kRemovingLock = QStringLiteral(".rmlock");
// A lock is a process number, a program name and a host name: more is not one.
constexpr qint64 kMaxLockBytes = 4096;
// A lock that names no process is what a power cut leaves while it is
// written; one this young may be another program's, being written now.
constexpr qint64 kUnreadableLockStaleMs = 5000;

// Our own names: `ID.copy`, `ID.lock`, `ID.new` and `ID.TAG.beyond`, TAG
// sixteen hexadecimal digits, with `.new` after it while it is written. ID
// is `PID-START-N`, the program's process number, its start (0 where the
// system does not tell) and its window; the copies of earlier versions are
// named `PID-N`.
const QRegularExpression& ourName() {
    static const QRegularExpression name(QStringLiteral(
        "^(\\d+(?:-\\d+)?-\\d+)\\.(copy|lock|new|([0-9a-f]{16})\\.beyond(\\.new)?)$"));
    return name;
}

// Written under a temporary name, then renamed over the last one, with no
// sync: the file system's own commit decides when it reaches the disk.
bool writeWhole(const QString& target, const QByteArray& bytes) {
    // Nothing is made for a canvas that did not encode: an empty file
    // would only be left behind.
    if (bytes.isEmpty())
        return false;
    const QString temporary = target + QLatin1String(kNew);
    std::unique_ptr<QFile> file = PrivateFiles::create(temporary);
    if (!file)
        return false;
    bool written = file->write(bytes) == bytes.size();
    // A file system may report a failed write only when the file closes.
    file->close();
    written = written && file->error() == QFileDevice::NoError;
    QString detail;
    if (!written || !replaceFile(temporary, target, detail)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// Written on the writer's thread under a temporary name, then renamed: a
// part under its own name is whole, so a copy that names it is offered
// whole, and one that names a part not there yet is offered for what it has.
void writeBeyondPart(const QString& target, const QImage& beyond, quint64 tag,
                     const std::shared_ptr<std::atomic<bool>>& wanted) {
    if (!*wanted)
        return;
    const QString temporary = target + QLatin1String(kNew);
    std::unique_ptr<QFile> file = PrivateFiles::create(temporary);
    bool written = file && RecoveryCopy::writeBeyond(*file, beyond, tag);
    if (file) {
        file->close();
        written = written && file->error() == QFileDevice::NoError;
    }
    QString detail;
    if (!written || !replaceFile(temporary, target, detail))
        QFile::remove(temporary);
}

// Whether the program that named a lock `id` is gone though a process of its
// number runs: QLockFile judges by the number alone, and a new program often
// gets the killed one's. Whatever this answers, a lock is removed only when
// no open handle or file lock of a living holder keeps it.
bool ownerReplaced(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('-'));
    const qint64 pid = parts.first().toLongLong();
    // Named before starts were: never this program's own, whose names have them.
    if (parts.size() == 2)
        return pid == QCoreApplication::applicationPid();
    const quint64 start = parts[1].toULongLong();
    const std::optional<quint64> running = ProcessStart::of(pid);
    return start != 0 && running && *running != start;
}

enum class LockKind { Absent, Readable, Unreadable, Foreign };

// What lies in a lock's place, read without waiting on it.
LockKind lockKind(const QString& path) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return LockKind::Absent;
    const std::unique_ptr<QFile> file = PrivateFiles::openRegular(path, kMaxLockBytes);
    if (!file)
        return LockKind::Foreign;
    // QLockFile's own reading: the first line is a process number.
    const QByteArray first = file->readLine().trimmed();
    bool number = false;
    return first.toLongLong(&number) > 0 && number ? LockKind::Readable : LockKind::Unreadable;
}

} // namespace

QString RecoveryStore::defaultFolder() {
#ifdef Q_OS_WIN
    // Windows sets LOCALAPPDATA for every process; like XDG_STATE_HOME it may
    // be pointed elsewhere, which is how a test keeps its copies apart.
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QStringLiteral("/Pensilo/recovery");
#else
    // Qt 6.4 has no state location: this is the XDG base directory rule.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/pensilo");
#endif
}

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
    // A part that the last copy asked for names is still written; no other is.
    if (spareWanted_ && !(copyWanted_ && spare_ == keptBeyond_))
        *spareWanted_ = false;
    OrderedWriter::shared().waitUntilDone();
    if (lock_)
        removeBeyondParts(id_, copyOnDisk_ ? beyondOnDisk_ : 0);
}

QString RecoveryStore::path(const QString& id, const char* suffix) const {
    return folder_ + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString RecoveryStore::copyPath() const {
    return path(id_, kCopy);
}

QString RecoveryStore::beyondPath(const QString& id, quint64 tag) const {
    return folder_ + QLatin1Char('/') + id +
           QStringLiteral(".%1.beyond").arg(tag, 16, 16, QLatin1Char('0'));
}

std::unique_ptr<QLockFile> RecoveryStore::lockFor(const QString& id, bool besideACopy) const {
    const QString lockPath = path(id, kLock);
    // QLockFile reads a lock it finds: a pipe there would never answer.
    if (!PrivateFiles::isRegularOrAbsent(lockPath + kRemovingLock))
        return nullptr;
    const LockKind kind = lockKind(lockPath);
    if (kind == LockKind::Foreign)
        return nullptr;
    auto lock = std::make_unique<QLockFile>(lockPath);
    // The age of a lock says nothing, a window may stay open for weeks; only
    // one that names no process at all is judged by its age.
    lock->setStaleLockTime(kind == LockKind::Unreadable && besideACopy ? kUnreadableLockStaleMs
                                                                       : 0);
    return lock;
}

bool RecoveryStore::takeLock(QLockFile& lock, const QString& id) const {
    if (!lock.tryLock(0) && (lock.error() != QLockFile::LockFailedError || !ownerReplaced(id) ||
                             !lock.removeStaleLockFile() || !lock.tryLock(0)))
        return false;
    // A lock others could read is let go rather than kept.
    if (PrivateFiles::restrictToOwner(path(id, kLock)))
        return true;
    lock.unlock();
    return false;
}

bool RecoveryStore::claimOwnLock() {
    if (lock_)
        return true;
    if (!PrivateFiles::makeFolder(folder_))
        return false;
    // A name that no file uses yet, not even one a program with this
    // process number left behind long ago.
    static int windows = 0;
    const qint64 pid = QCoreApplication::applicationPid();
    const quint64 start = ProcessStart::of(pid).value_or(0);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString id = QStringLiteral("%1-%2-%3").arg(pid).arg(start).arg(++windows);
        if (!QDir(folder_)
                 .entryList({id + QStringLiteral(".*")},
                            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                 .isEmpty())
            continue;
        std::unique_ptr<QLockFile> lock = lockFor(id, false);
        if (lock && takeLock(*lock, id)) {
            id_ = id;
            lock_ = std::move(lock);
            sweepLeftLocks();
            return true;
        }
        if (lock && lock->error() != QLockFile::LockFailedError)
            return false;
    }
    return false;
}

void RecoveryStore::sweepLeftLocks() {
    QMap<QString, bool> hasCopy;
    const QStringList names =
        QDir(folder_).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ourName().match(name);
        if (match.hasMatch())
            hasCopy[match.captured(1)] |= match.captured(2) == QLatin1String("copy");
    }
    for (auto it = hasCopy.cbegin(); it != hasCopy.cend(); ++it) {
        if (it.key() == id_ || it.value())
            continue;
        // Taken only when its program is gone; let go at once, which removes it.
        std::unique_ptr<QLockFile> lock = lockFor(it.key(), false);
        if (lock && takeLock(*lock, it.key())) {
            QFile::remove(path(it.key(), kNew));
            removeBeyondParts(it.key(), 0);
        }
    }
}

void RecoveryStore::removeBeyondParts(const QString& id, quint64 kept) {
    const QStringList names = QDir(folder_).entryList(
        {id + QStringLiteral(".*.beyond"), id + QStringLiteral(".*.beyond.new")},
        QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ourName().match(name);
        if (match.hasMatch() && match.captured(1) == id &&
            (match.captured(3).toULongLong(nullptr, 16) != kept || !match.captured(4).isEmpty()))
            QFile::remove(folder_ + QLatin1Char('/') + name);
    }
}

void RecoveryStore::removeBeyondPart(quint64 tag) const {
    if (tag == 0)
        return;
    const QString part = beyondPath(id_, tag);
    QFile::remove(part);
    QFile::remove(part + QLatin1String(kNew));
}

bool RecoveryStore::keepBeyond(const QImage& beyond) {
    if (!claimOwnLock())
        return false;
    if (beyond.isNull()) {
        beyondNext_ = 0;
        return true;
    }
    quint64 tag = 0;
    while (tag == 0)
        tag = QRandomGenerator::global()->generate64();
    const quint64 previous = spare_;
    if (spareWanted_)
        *spareWanted_ = false;
    spareWanted_ = std::make_shared<std::atomic<bool>>(true);
    spare_ = beyondNext_ = tag;
    beyondSize_ = beyond.size();
    post([target = beyondPath(id_, tag), beyond, tag, wanted = spareWanted_] {
        writeBeyondPart(target, beyond, tag, wanted);
    });
    // A part no canvas part on disk names is of no use.
    post([this, previous] {
        if (previous != beyondOnDisk_)
            removeBeyondPart(previous);
    });
    return true;
}

void RecoveryStore::keepLastBeyond() {
    beyondNext_ = spare_;
}

void RecoveryStore::waitUntilWritten() const {
    OrderedWriter::shared().waitUntilDone();
}

bool RecoveryStore::keep(const QImage& canvas, const RecoveryCopy::State& state) {
    if (!RecoveryCopy::encodes(canvas.size()) || !claimOwnLock())
        return false;
    copyWanted_ = true;
    keptBeyond_ = beyondNext_;
    // The canvas is shared, not copied: the next stroke draws on a copy of
    // its own while the writer still reads this one.
    CopyRequest request{
        canvas, state, {beyondNext_, beyondNext_ != 0 ? beyondSize_ : QSize()}, spare_};
    // A copy still waiting, with nothing asked for since, is replaced by
    // this one: however quick the changes, the writer holds at most one
    // canvas waiting.
    if (waiting_) {
        const std::lock_guard<std::mutex> lock(waiting_->mutex);
        if (waiting_->request) {
            waiting_->request = std::move(request);
            return true;
        }
    }
    auto waiting = std::make_shared<WaitingCopy>();
    waiting->request = std::move(request);
    post([this, waiting] {
        std::optional<CopyRequest> taken;
        {
            const std::lock_guard<std::mutex> lock(waiting->mutex);
            taken.swap(waiting->request);
        }
        writeCopy(*taken);
    });
    waiting_ = std::move(waiting);
    return true;
}

void RecoveryStore::writeCopy(const CopyRequest& request) {
    if (!writeWhole(copyPath(),
                    RecoveryCopy::encode(request.canvas, request.state, request.beyond)))
        return;
    // Only now that no copy names it.
    if (beyondOnDisk_ != request.beyond.tag && beyondOnDisk_ != request.spare)
        removeBeyondPart(beyondOnDisk_);
    beyondOnDisk_ = request.beyond.tag;
    copyOnDisk_ = true;
}

void RecoveryStore::post(std::function<void()> job) {
    waiting_.reset();
    OrderedWriter::shared().post(std::move(job));
}

void RecoveryStore::discard() {
    if (!lock_)
        return;
    copyWanted_ = false;
    post([this, spare = spare_] {
        QFile::remove(copyPath());
        QFile::remove(path(id_, kNew));
        if (beyondOnDisk_ != spare)
            removeBeyondPart(beyondOnDisk_);
        beyondOnDisk_ = 0;
        copyOnDisk_ = false;
    });
}

std::vector<RecoveryStore::Left> RecoveryStore::leftCopies() const {
    // Listed by the folder alone: regular files only, nothing opened.
    const QFileInfoList entries = QDir(folder_).entryInfoList(
        {QStringLiteral("*.copy")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    std::vector<Left> left;
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = ourName().match(entry.fileName());
        if (match.hasMatch() && match.captured(1) != id_)
            left.push_back({match.captured(1), entry.lastModified()});
    }
    std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) {
        return a.written != b.written ? a.written > b.written : a.id > b.id;
    });
    return left;
}

std::optional<RecoveryStore::Orphan> RecoveryStore::claim(const Left& left) {
    const QString copyPath = path(left.id, kCopy);
    // The header first: taking a stale lock writes it through to the disk.
    {
        const std::unique_ptr<QFile> file =
            PrivateFiles::openRegular(copyPath, RecoveryCopy::kMaxCanvasPartBytes);
        if (!file || !RecoveryCopy::looksLikeCanvasPart(file->read(RecoveryCopy::kHeaderBytes)))
            return std::nullopt;
    }
    std::unique_ptr<QLockFile> lock = lockFor(left.id, true);
    // Its program is still running, or the folder takes no lock.
    if (!lock || !takeLock(*lock, left.id))
        return std::nullopt;
    const std::unique_ptr<QFile> file =
        PrivateFiles::openRegular(copyPath, RecoveryCopy::kMaxCanvasPartBytes);
    std::optional<RecoveryCopy::Canvas> copy =
        file ? RecoveryCopy::decode(file->readAll()) : std::nullopt;
    if (!copy)
        return std::nullopt;
    // What lies beyond the canvas is read only if the child keeps the copy;
    // a part not written yet leaves the picture's own file, or the canvas.
    bool beyondThere = false;
    if (copy->beyond.tag != 0) {
        const std::unique_ptr<QFile> part =
            PrivateFiles::openRegular(beyondPath(left.id, copy->beyond.tag),
                                      RecoveryCopy::maxBeyondPartBytes(copy->beyond.size));
        beyondThere = part && RecoveryCopy::beginsBeyondPart(*part, copy->beyond);
    }
    QFile::remove(path(left.id, kNew));
    removeBeyondParts(left.id, beyondThere ? copy->beyond.tag : 0);
    return Orphan{left.id,
                  left.written,
                  {std::move(copy->canvas), QImage(), std::move(copy->state)},
                  copy->beyond.tag,
                  copy->beyond.size,
                  beyondThere,
                  std::move(lock)};
}

bool RecoveryStore::readBeyond(Orphan& orphan) const {
    if (orphan.beyondTag == 0)
        return true;
    if (!orphan.beyondThere)
        return false;
    const std::unique_ptr<QFile> part =
        PrivateFiles::openRegular(beyondPath(orphan.id, orphan.beyondTag),
                                  RecoveryCopy::maxBeyondPartBytes(orphan.beyondSize));
    if (part)
        orphan.picture.beyond =
            RecoveryCopy::readBeyond(*part, {orphan.beyondTag, orphan.beyondSize});
    return !orphan.picture.beyond.isNull();
}

void RecoveryStore::adopt(Orphan& orphan) {
    if (lock_) {
        discard();
        OrderedWriter::shared().waitUntilDone();
        removeBeyondParts(id_, 0);
        lock_.reset();
    }
    // What the writer's jobs read is changed only while it has none.
    OrderedWriter::shared().waitUntilDone();
    id_ = orphan.id;
    lock_ = std::move(orphan.lock);
    copyWanted_ = true;
    keptBeyond_ = orphan.beyondTag;
    copyOnDisk_ = true;
    beyondOnDisk_ = orphan.beyondTag;
    beyondNext_ = spare_ = orphan.beyondThere ? orphan.beyondTag : 0;
    spareWanted_.reset();
    beyondSize_ = orphan.beyondSize;
}

void RecoveryStore::remove(Orphan& orphan) {
    if (!orphan.lock)
        return;
    QFile::remove(path(orphan.id, kCopy));
    removeBeyondParts(orphan.id, 0);
    orphan.lock.reset();
}
