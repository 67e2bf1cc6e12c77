#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

class QRandomGenerator;

// How the review and support windows address the maker's web service and
// build the multipart forms they post to it. Plain code without widgets.
namespace WebForms {

// One field of a form: a short lower-case ASCII name and its text.
struct FormField
{
    QString name;
    QString value;
};

// Length of a boundary and its fixed head.
constexpr int kBoundaryLength = 38;
inline QString boundaryHead() { return QStringLiteral("----FormBoundary"); }
// The 62 characters the rest of a boundary is drawn from.
inline QString boundaryAlphabet()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// A new boundary: the head and 22 characters of the alphabet, each drawn
// with equal chances. It needs no secrecy, only to differ from the last.
QString makeBoundary();
QString makeBoundary(QRandomGenerator &random);

// The body of a form: for each field "--" boundary CR LF, its
// Content-Disposition line, an empty line, the value's UTF-8 bytes as they
// stand and CR LF; then "--" boundary "--" and nothing after it.
QByteArray formBody(const QString &boundary, const QList<FormField> &fields);

// "multipart/form-data; boundary=" and the boundary.
QByteArray formContentType(const QString &boundary);

// The template with the first occurrence of `placeholder` (found without
// regard to letter case) replaced by `value`, percent-encoded so that it
// stays one query value: everything but letters, digits and "-._~" is
// encoded, a blank as %20 and an ampersand as %26. A template without the
// placeholder comes back as it is.
QString fillTemplate(const QString &pathTemplate, const QString &placeholder, const QString &value);

// The service's address for a path and query template, filled as above.
QUrl serviceAddress(const QString &pathTemplate, const QString &placeholder, const QString &value);

// The service's address for a path without placeholder.
QUrl serviceAddress(const QString &path);

} // namespace WebForms
