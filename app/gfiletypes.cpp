/*
 * Builds the program's four file types once, in _Initialize, inside a function-local static
 * registry that owns them. The accessors hand out plain pointers to those records. filterFor
 * searches the registered list in its fixed order (document, Excel text, plain text, any) and
 * returns the filter of the first type whose name matches. Before _Initialize that list is empty,
 * so every name gets the all-files filter.
 */
#include "app/gfiletypes.h"

#include "texts/texts.h"

#include <QList>

#include <memory>

namespace {

struct Registry
{
    std::unique_ptr<FileType> document;
    std::unique_ptr<FileType> msExcelText;
    std::unique_ptr<FileType> textPlain;
    std::unique_ptr<FileType> any;
    // These pointers do not own the records. They follow filterFor's search order, so a repeated
    // name would match its first entry.
    QList<const FileType *> registered;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

std::unique_ptr<FileType> make(const QString &name, const QString &extensions, const QString &macType,
                               const QString &macCreator, bool imported, const QString &conformsTo,
                               const QString &identifier)
{
    // mimeType is never set here and stays empty.
    auto type = std::make_unique<FileType>();
    type->name = name;
    type->extensions = extensions;
    type->macFileType = macType;
    type->macCreator = macCreator;
    type->imported = imported;
    type->conformsTo = conformsTo;
    type->typeIdentifier = identifier;
    return type;
}

} // namespace

QStringList FileType::extensionList() const
{
    // Empty pieces are dropped, so ".c;;.h" gives two extensions and an empty string gives none.
    return extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString FileType::dialogFilter() const
{
    // Each extension keeps its dot, so ".c;.h" under the name "text/plain" gives "text/plain (*.c
    // *.h)", and ".*" gives "(*.*)".
    QStringList patterns;
    for (const QString &extension : extensionList())
        patterns << QLatin1Char('*') + extension;
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

namespace gFileTypes {

void _Initialize()
{
    Registry &r = registry();
    r.document = make(Version::kAppDocTypeDisplayName(), QStringLiteral(".loan"), QStringLiteral("Brlm"),
                      QStringLiteral("BRLM"), false, QStringLiteral("public.item"),
                      QStringLiteral("com.orvanto.brellum.document"));
    r.msExcelText = make(QStringLiteral("MS Excel Text"), QStringLiteral(".xls"), QStringLiteral("TEXT"),
                         QStringLiteral("XCEL"), true, {}, {});
    r.textPlain = make(QStringLiteral("text/plain"),
                       QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;"
                                      ".mak;.text;.txt"),
                       QStringLiteral("TEXT"), QStringLiteral("????"), true, {}, {});
    r.any = make(QStringLiteral("special/any"), QStringLiteral(".*"), QStringLiteral("????"), {}, true, {},
                 QStringLiteral("public.data"));
    r.registered = {r.document.get(), r.msExcelText.get(), r.textPlain.get(), r.any.get()};
}

const FileType *Document() { return registry().document.get(); }
const FileType *MSExcelText() { return registry().msExcelText.get(); }
const FileType *TextPlain() { return registry().textPlain.get(); }
const FileType *Any() { return registry().any.get(); }

QString filterFor(const QString &name)
{
    for (const FileType *type : std::as_const(registry().registered)) {
        if (type->name == name)
            return type->dialogFilter();
    }
    // Any name that is not registered, including every name before _Initialize, gets this filter.
    return QStringLiteral("* (*)");
}

} // namespace gFileTypes
