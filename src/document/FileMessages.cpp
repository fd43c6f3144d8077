#include "document/FileMessages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

using PictureFile::Problem;

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString saveReason(Problem problem) {
    switch (problem) {
    case Problem::FolderMissing:
        return QString::fromUtf8("Mappen finns inte. Välj en annan mapp att spara i.");
    case Problem::IsFolder:
        return QString::fromUtf8("Det finns redan en mapp med det namnet. Välj ett annat namn på "
                                 "bilden.");
    case Problem::DiskFull:
        return QString::fromUtf8("Disken är full. Ta bort något som inte behövs, eller spara på "
                                 "en annan plats.");
    case Problem::ReadOnly:
        return QString::fromUtf8("Disken är skrivskyddad. Spara på en annan plats.");
    case Problem::NoPermission:
        return QString::fromUtf8("Du har inte behörighet att spara där. Spara i en annan mapp.");
    case Problem::TooLarge:
        return QString::fromUtf8("Bilden är för stor för att Pensilo ska kunna spara den hel. "
                                 "Ingenting har skrivits, och bilden finns kvar som den var.");
    case Problem::NameTooLong:
        return QString::fromUtf8("Namnet är för långt. Välj ett kortare namn.");
    default:
        return QString::fromUtf8("Något gick fel. Försök igen, eller spara på en annan plats.");
    }
}

QString openReason(Problem problem) {
    switch (problem) {
    case Problem::NotFound:
        return QString::fromUtf8("Filen finns inte. Den kan ha flyttats eller tagits bort.");
    case Problem::FolderMissing:
        return QString::fromUtf8("Mappen finns inte.");
    case Problem::IsFolder:
        return QString::fromUtf8("Det är en mapp, inte en bild.");
    case Problem::NotAPicture:
        return QString::fromUtf8("Filen är inte en bild som Pensilo kan läsa.");
    case Problem::Damaged:
        return QString::fromUtf8("Filen är skadad eller ofullständig.");
    case Problem::TooLarge:
        return QString::fromUtf8("Bilden är för stor för att öppnas.");
    case Problem::NoPermission:
        return QString::fromUtf8("Du har inte behörighet att öppna filen.");
    case Problem::NameTooLong:
        return QString::fromUtf8("Namnet är för långt.");
    default:
        return QString::fromUtf8("Något gick fel när filen lästes. Försök igen.");
    }
}

// A name of hundreds of letters has no place to break in a message box, and
// the box cuts it off: its beginning and its end say which it is.
QString shortened(const QString& path) {
    constexpr qsizetype kHead = 30;
    constexpr qsizetype kTail = 40;
    if (path.size() <= kHead + kTail + 1)
        return path;
    return path.left(kHead) + QString::fromUtf8("…") + path.right(kTail);
}

} // namespace

QString saveFailedMessage(const QString& path, Problem problem) {
    return QString::fromUtf8("Bilden kunde inte sparas som\n") + shownPath(path) +
           QStringLiteral("\n\n") + saveReason(problem);
}

QString openFailedMessage(const QString& path, Problem problem) {
    return QString::fromUtf8("Bilden kunde inte öppnas:\n") + shownPath(path) +
           QStringLiteral("\n\n") + openReason(problem);
}

QString nameTooLongReason(const NameLength::Excess& excess) {
    QString reason;
    if (excess.whole)
        reason =
            QString::fromUtf8("Namnet är för långt tillsammans med mapparna det ligger i. "
                              "Allt tillsammans får vara högst %1 tecken, men det här har %2.");
    else if (excess.folder)
        reason = QString::fromUtf8("Namnet på en mapp är för långt. Ett namn får vara högst %1 "
                                   "tecken, men mappens har %2.");
    else
        reason = QString::fromUtf8("Namnet är för långt. Ett namn får vara högst %1 tecken, men "
                                   "det här har %2.");
    reason = reason.arg(excess.limit).arg(excess.length);
    const bool beyondAtoZ = std::any_of(excess.part.begin(), excess.part.end(),
                                        [](QChar c) { return c.unicode() > 0x7f; });
    if (excess.countsBytes && beyondAtoZ)
        reason += QString::fromUtf8(" Bokstäver som å, ä och ö räknas som två tecken var.");
    reason += excess.whole ? QString::fromUtf8(" Välj ett kortare namn eller en annan mapp.")
                           : QString::fromUtf8(" Välj ett kortare namn.");
    return reason;
}

QString nameTooLongMessage(const QString& path, const NameLength::Excess& excess) {
    return QString::fromUtf8("Bilden kunde inte sparas som\n") + shortened(shownPath(path)) +
           QStringLiteral("\n\n") + nameTooLongReason(excess);
}
