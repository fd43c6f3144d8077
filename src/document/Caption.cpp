#include "document/Caption.h"

namespace {

// The marks that embed, override or isolate a direction of writing: one in a
// name would show the rest of the title backwards.
bool isDirectionMark(char16_t code) {
    return code == 0x061c || code == 0x200e || code == 0x200f ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString Caption::shown(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        // Unicode's pictures of the controls: a line break shows as ␊.
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code));
        else if (code == 0x7f)
            c = QChar(char16_t(0x2421));
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph || isDirectionMark(code))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}
