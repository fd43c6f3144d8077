#pragma once

#include "platform/recovery/RecoveryCopy.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The recovery copies in the state folder, one a running window, each beside
// the lock of the process it belongs to. A copy is two files: `ID.copy`, the
// canvas and the document's small state, and `ID.TAG.beyond`, what the
// picture has beyond the canvas, which the canvas part names by its tag.
// Each is replaced whole or not at all, the canvas part last, so a copy
// reads back as one picture, never a mix. Both are written, and left files
// removed, by the one ordered writer, in the order they were asked for:
// nothing here waits for the disk, and a change is on disk a moment later.
// A lock whose process is gone is stale: the copy beside it was left by a
// program that ended unasked. Only files of this naming are ever removed,
// and only regular files are ever opened. Nothing here shows a message; a
// folder that cannot take a copy only makes keep() answer false.
class RecoveryStore {
public:
    // A copy found in the folder, by its name and time alone.
    struct Left {
        QString id;
        QDateTime written;
    };
    // A copy that a program no longer running left, locked by this one for
    // as long as the object lives: no other program can offer it meanwhile.
    struct Orphan {
        QString id;
        QDateTime written;
        RecoveryCopy::Picture picture;
        quint64 beyondTag = 0;
        QSize beyondSize;
        // The beyond part the copy names is there, written whole.
        bool beyondThere = false;
        std::unique_ptr<QLockFile> lock;
    };

    // $XDG_STATE_HOME/pensilo, by default ~/.local/state/pensilo.
    static QString defaultFolder();

    explicit RecoveryStore(QString folder = defaultFolder());
    // The copy stays: only discard() removes it, so an end that nobody chose
    // leaves the picture for the next start. The lock goes with the store,
    // and a beyond part that no copy names.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Takes this window's lock if it has none yet. Taking it writes the lock
    // through to the disk, so it is done at start, not in the middle of a
    // child's drawing; false when the folder takes no lock.
    bool claimOwnLock();
    // What the picture has beyond the canvas, null for nothing: written
    // under a new tag by the one ordered writer, off the window's thread,
    // and named by the canvas part from the next keep() on, before it is
    // whole on disk. The last one stays while the picture shows another,
    // so that taking that back costs no second writing.
    bool keepBeyond(const QImage& beyond);
    // Names the last part keepBeyond() wrote again from the next keep() on.
    void keepLastBeyond();
    // Returns once everything asked for is on disk, or has failed.
    void waitUntilWritten() const;
    // Replaces this window's canvas part with `canvas` and `state`, packed
    // and written by the writer; false when the canvas does not encode or
    // the folder takes no lock. A write that fails leaves the copy before.
    bool keep(const QImage& canvas, const RecoveryCopy::State& state);
    // Removes this window's copy, after what the writer has before it; the
    // lock stays for the next one, and the beyond part, unchanged, for the
    // next keep().
    void discard();

    // The copies other programs left, newest first: nothing is read yet.
    std::vector<Left> leftCopies() const;
    // The copy, locked by this program, when its program is gone and its
    // canvas part reads back whole, its beyond part where it should be but
    // not read yet. Damaged and foreign files are left where they are.
    std::optional<Orphan> claim(const Left& left);
    // Reads the orphan's beyond part, if it has one; false when it does not
    // read back whole.
    bool readBeyond(Orphan& orphan) const;
    // The orphan's copy becomes this window's own, with its lock.
    void adopt(Orphan& orphan);
    // Deletes the orphan's copy and lets go of its lock.
    void remove(Orphan& orphan);

private:
    // Removes the locks, half-written copies and beyond parts of programs
    // that ended without leaving a copy.
    void sweepLeftLocks();
    // Removes the beyond parts of `id` other than the one tagged `kept`, and
    // any part left half-written.
    void removeBeyondParts(const QString& id, quint64 kept);
    // A canvas part asked for, and the slot of one that waits for the writer.
    struct CopyRequest {
        QImage canvas;
        RecoveryCopy::State state;
        RecoveryCopy::BeyondRef beyond;
        quint64 spare = 0; // the beyond part kept for undo, not to be removed
    };
    struct WaitingCopy {
        std::mutex mutex;
        std::optional<CopyRequest> request;
    };
    // On the writer's thread: the canvas part, then the beyond part it no
    // longer names.
    void writeCopy(const CopyRequest& request);
    // Hands a job to the writer, after which no waiting copy is replaced.
    void post(std::function<void()> job);
    // Removes this window's beyond part `tag`; on the writer's thread.
    void removeBeyondPart(quint64 tag) const;
    QString copyPath() const;
    // A lock that only a process that is gone leaves stale; null when the
    // lock's place holds anything but a small regular file.
    std::unique_ptr<QLockFile> lockFor(const QString& id, bool besideACopy) const;
    bool takeLock(QLockFile& lock, const QString& id) const;
    QString path(const QString& id, const char* suffix) const;
    QString beyondPath(const QString& id, quint64 tag) const;

    QString folder_;
    QString id_;
    std::unique_ptr<QLockFile> lock_;
    // The beyond part the next keep() names, and the one the last keep()
    // asked for named; 0 for none. A copy is asked for from a keep() to the
    // next discard().
    quint64 beyondNext_ = 0;
    quint64 keptBeyond_ = 0;
    bool copyWanted_ = false;
    QSize beyondSize_;
    // The last part keepBeyond() wrote, and whether it is still wanted.
    quint64 spare_ = 0;
    std::shared_ptr<std::atomic<bool>> spareWanted_;
    // The last copy asked for, while it may still be waiting.
    std::shared_ptr<WaitingCopy> waiting_;
    // What is on disk: changed by the writer's jobs alone, and read here
    // only while the writer has none.
    quint64 beyondOnDisk_ = 0;
    bool copyOnDisk_ = false;
};
