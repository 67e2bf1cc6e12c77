/*
 * Parses the multipart form bodies the program sends and rejects anything not in the exact
 * expected layout. It walks the body with one offset from delimiter to delimiter; any mismatch
 * returns an empty list and sets the error text.
 */
#include "support/formparts.h"

#include <QRegularExpression>

namespace FormParts {

Fields parse(const QByteArray &body, const QByteArray &contentType, QString *error)
{
    // The boundary must be "----FormBoundary" followed by exactly 22 letters or digits, and field
    // names may contain only lowercase letters.
    static const QRegularExpression type(
        QStringLiteral("^multipart/form-data; boundary=(----FormBoundary[a-zA-Z0-9]{22})$"));
    static const QRegularExpression header(QStringLiteral("^Content-Disposition: form-data; name=\"([a-z]+)\"$"));
    const QRegularExpressionMatch typeMatch = type.match(QString::fromLatin1(contentType));
    if (!typeMatch.hasMatch()) {
        *error = QStringLiteral("content type ") + QString::fromLatin1(contentType);
        return {};
    }
    const QByteArray delimiter = "--" + typeMatch.captured(1).toLatin1();
    Fields fields;
    qsizetype at = 0;
    while (true) {
        // The closing delimiter must be the very last bytes, so even a trailing CR LF after
        // "--B--" fails.
        if (body.mid(at) == delimiter + "--")
            return fields;
        if (body.mid(at, delimiter.size() + 2) != delimiter + "\r\n") {
            *error = QStringLiteral("no delimiter at byte %1").arg(at);
            return {};
        }
        at += delimiter.size() + 2;
        const qsizetype headerEnd = body.indexOf("\r\n", at);
        const QRegularExpressionMatch match = header.match(QString::fromUtf8(body.mid(at, headerEnd - at)));
        if (headerEnd < 0 || !match.hasMatch() || body.mid(headerEnd, 4) != "\r\n\r\n") {
            *error = QStringLiteral("bad part header at byte %1").arg(at);
            return {};
        }
        const qsizetype valueStart = headerEnd + 4;
        // A value runs up to the CR LF in front of the next delimiter, so it may itself contain CR
        // LF.
        const qsizetype valueEnd = body.indexOf("\r\n" + delimiter, valueStart);
        if (valueEnd < 0) {
            *error = QStringLiteral("unterminated value at byte %1").arg(valueStart);
            return {};
        }
        fields.append({match.captured(1).toUtf8(), body.mid(valueStart, valueEnd - valueStart)});
        // Skips that CR LF so the loop starts again on the next delimiter.
        at = valueEnd + 2;
    }
}

} // namespace FormParts
