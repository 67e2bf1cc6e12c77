#pragma once

#include <QString>
#include <QStringList>

// A kind of file the program reads or writes, as its dialogs name it.
struct FileType
{
    QString name;
    QString extensions; // each with its leading dot, separated by ";"
    QString macFileType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo;
    QString typeIdentifier;

    QStringList extensionList() const;
    // The file-dialog filter: "Brellum Documents (*.loan)".
    QString dialogFilter() const;
};

// The program's four file types, built once at start-up.
namespace gFileTypes {

void _Initialize();

// Each returns the same record every time; null before _Initialize().
const FileType *Document();
const FileType *MSExcelText();
const FileType *TextPlain();
const FileType *Any();

// The dialog filter of the type registered under `name`; an unknown name
// offers every file.
QString filterFor(const QString &name);

} // namespace gFileTypes
