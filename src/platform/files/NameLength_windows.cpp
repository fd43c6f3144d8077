#include "platform/files/NameLength.h"

namespace NameLength {

// NTFS and FAT keep 255 UTF-16 units a name. Qt reaches longer paths than
// MAX_PATH through the \\?\ prefix, up to the system's 32767 units with it.
Limits limitsAt(const QString&) {
    Limits limits;
    limits.part = 255;
    limits.whole = 32767 - 4 - 1;
    limits.countsBytes = false;
    return limits;
}

} // namespace NameLength
