#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Reading back the multipart forms the program posts to the web service.
namespace FormParts {

// Field names and values, in the order the form sent them.
using Fields = QList<std::pair<QByteArray, QByteArray>>;

// Reads a form body strictly. The content type must be
// "multipart/form-data; boundary=B" with one of the program's boundaries;
// the body, every part "--B" CR LF, one Content-Disposition line naming the
// field, an empty line, the value and CR LF; then "--B--" and nothing
// after. Empty, with `error` set, when either is anything else.
Fields parse(const QByteArray &body, const QByteArray &contentType, QString *error);

} // namespace FormParts
