#pragma once

#include <QString>

#include <memory>

class Dialogs;
class Document;
class Printing;

// Ctrl+P: the print dialog, then the whole picture, as a save would write it,
// on one page. Cancel prints nothing and says nothing; a printer or a file
// that fails is named in a message.
class PrintCommand {
public:
    PrintCommand(const Document& document, Dialogs& dialogs);
    ~PrintCommand();

    void print();

private:
    const Document& document_;
    Dialogs& dialogs_;
    // Made at the first print, which loads the printing module.
    std::unique_ptr<Printing> printing_;
};
