/*
 * Builds a ReplyPlan for each request from two rule lists, each the "replies" array of a JSON
 * object. The canned list is read once from replies.json in the data folder; the optional control
 * file is read again on every request. The best-fitting rule of each list is picked, and the
 * control rule's keys override the canned rule's, with body keys replaced as one group. Expansions
 * such as {base} are applied to the redirect, header values and text bodies. A failure at any step
 * becomes a 500 plan carrying the error text.
 */
#include "replyrules.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// An empty array is also a valid result, so callers tell success from failure by whether error was
// set. A top-level JSON array has no object, so it is reported as having no list.
QJsonArray rulesOf(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return {};
    }
    if (!document.object().value(QStringLiteral("replies")).isArray()) {
        *error = QStringLiteral("no \"replies\" list");
        return {};
    }
    return document.object().value(QStringLiteral("replies")).toArray();
}

// How well a rule fits a request: -1 when it does not, else the number of
// query keys it asks for, so that the most particular rule wins.
int fit(const QJsonObject &rule, const QString &method, const QString &path, const QUrlQuery &query)
{
    // The path must match exactly, after decoding. An empty method matches any method. Query keys
    // the rule does not name are ignored. Example: a rule asking for lang=en fits ?lang=en&x=1
    // with 1, a rule with no query fits with 0, so the first wins.
    if (rule.value(QStringLiteral("path")).toString() != path)
        return -1;
    const QString wantedMethod = rule.value(QStringLiteral("method")).toString();
    if (!wantedMethod.isEmpty() && wantedMethod.compare(method, Qt::CaseInsensitive) != 0)
        return -1;
    const QJsonObject wanted = rule.value(QStringLiteral("query")).toObject();
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (!query.hasQueryItem(it.key())
            || query.queryItemValue(it.key(), QUrl::FullyDecoded) != it.value().toString())
            return -1;
    }
    return int(wanted.size());
}

QJsonObject bestRule(const QJsonArray &rules, const QString &method, const QString &path,
                     const QUrlQuery &query)
{
    QJsonObject best;
    int bestFit = -1;
    for (const QJsonValue &value : rules) {
        const QJsonObject rule = value.toObject();
        const int f = fit(rule, method, path, query);
        // Strict > means the first rule wins among equal fits. With no fit at all, the result is
        // an empty object.
        if (f > bestFit) {
            best = rule;
            bestFit = f;
        }
    }
    return best;
}

QString expanded(QString text, const QMap<QString, QString> &expansions)
{
    // Keys are replaced in map order, and text inserted by a replacement is not scanned again for
    // the same key.
    for (auto it = expansions.begin(); it != expansions.end(); ++it)
        text.replace(it.key(), it.value());
    return text;
}

QByteArray expanded(const QByteArray &bytes, const QMap<QString, QString> &expansions)
{
    QByteArray result = bytes;
    for (auto it = expansions.begin(); it != expansions.end(); ++it)
        result.replace(it.key().toUtf8(), it.value().toUtf8());
    return result;
}

// Reads a file of the data folder; names that leave it are refused.
bool readDataFile(const QString &dataDir, const QString &name, QByteArray *bytes)
{
    // cleanPath collapses names like "a/../../x" to "../x", which is then refused.
    const QString clean = QDir::cleanPath(name);
    if (clean.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(clean))
        return false;
    QFile file(QDir(dataDir).filePath(clean));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

// "{base64:NAME}" in a body stands for the Base64 form of the data file
// NAME, as the knowledge base sends its articles.
bool encodeFiles(QByteArray *body, const QString &dataDir, const QMap<QString, QString> &expansions,
                 QString *error)
{
    // Each referenced file has expansions applied before Base64. Example: a file containing "hi"
    // becomes "aGk=" in the body. When no marker is found the body is left untouched, so binary
    // bodies are never round-tripped through UTF-8.
    static const QRegularExpression marker(QStringLiteral("\\{base64:([^}]+)\\}"));
    const QString text = QString::fromUtf8(*body);
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text)) {
        QByteArray bytes;
        if (!readDataFile(dataDir, match.captured(1), &bytes)) {
            *error = QStringLiteral("cannot read the reply file ") + match.captured(1);
            return false;
        }
        result += text.mid(from, match.capturedStart() - from);
        result += QString::fromLatin1(expanded(bytes, expansions).toBase64());
        from = match.capturedEnd();
    }
    if (from == 0)
        return true;
    result += text.mid(from);
    *body = result.toUtf8();
    return true;
}

// These keys each name a body source; a control rule with any one of them drops all of them from
// the canned rule.
const QStringList &bodyKeys()
{
    static const QStringList keys = {QStringLiteral("body"), QStringLiteral("bodyBase64"),
                                     QStringLiteral("bodyFile"), QStringLiteral("size"),
                                     QStringLiteral("redirect")};
    return keys;
}

} // namespace

ReplyRules::ReplyRules(const QString &dataDir, const QString &controlFile)
    : m_dataDir(dataDir)
    , m_controlFile(controlFile)
{
}

// Called once at start; later edits to replies.json are not seen until a restart.
bool ReplyRules::load(QString *error)
{
    QFile file(QDir(m_dataDir).filePath(QStringLiteral("replies.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QString why;
    m_canned = rulesOf(file.readAll(), &why);
    if (!why.isEmpty()) {
        *error = file.fileName() + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

QJsonArray ReplyRules::controlRules(QString *error) const
{
    if (m_controlFile.isEmpty())
        return {};
    QFile file(m_controlFile);
    // A missing control file means no control rules, not an error; one that exists but does not
    // parse turns every request into a 500.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return rulesOf(file.readAll(), error);
}

ReplyPlan ReplyRules::plan(const QString &method, const QString &path, const QUrlQuery &query,
                           const QMap<QString, QString> &expansions) const
{
    ReplyPlan plan;
    QString error;
    // A faulty control file is reported before canned rules are even looked at.
    const QJsonObject control = bestRule(controlRules(&error), method, path, query);
    if (!error.isEmpty()) {
        plan.status = 500;
        plan.error = QStringLiteral("control file: ") + error;
        plan.body = plan.error.toUtf8();
        return plan;
    }
    QJsonObject rule = bestRule(m_canned, method, path, query);
    // 404 only when neither list has a fitting rule.
    if (rule.isEmpty() && control.isEmpty()) {
        plan.status = 404;
        plan.body = "Not found";
        return plan;
    }
    // A control rule that names its own body replaces the canned one's.
    for (const QString &key : bodyKeys()) {
        if (control.contains(key)) {
            for (const QString &dropped : bodyKeys())
                rule.remove(dropped);
            break;
        }
    }
    // Any key of the control rule wins over the same key of the canned rule.
    for (auto it = control.begin(); it != control.end(); ++it)
        rule.insert(it.key(), it.value());

    const QString redirect = expanded(rule.value(QStringLiteral("redirect")).toString(), expansions);
    // An explicit status wins; otherwise the default is 302 with a redirect and 200 without one.
    plan.status = rule.value(QStringLiteral("status")).toInt(redirect.isEmpty() ? 200 : 302);

    const QJsonObject headers = rule.value(QStringLiteral("headers")).toObject();
    bool hasContentType = false;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(QStringLiteral("Content-Type"), Qt::CaseInsensitive) == 0)
            hasContentType = true;
        plan.headers.append({it.key().toLatin1(), expanded(it.value().toString(), expansions).toUtf8()});
    }
    if (!redirect.isEmpty())
        plan.headers.append({"Location", redirect.toUtf8()});
    // A Content-Type given in headers beats contentType; without either, UTF-8 plain text is sent.
    if (!hasContentType) {
        const QString type = rule.value(QStringLiteral("contentType")).toString(QStringLiteral("text/plain; charset=utf-8"));
        plan.headers.append({"Content-Type", type.toLatin1()});
    }

    // Only the first body source is used, in this order: size, body, bodyBase64, bodyFile,
    // redirect page. size is read as a double so large values fit.
    if (rule.contains(QStringLiteral("size"))) {
        plan.generatedSize = qint64(rule.value(QStringLiteral("size")).toDouble());
    } else if (rule.contains(QStringLiteral("body"))) {
        plan.body = expanded(rule.value(QStringLiteral("body")).toString(), expansions).toUtf8();
    } else if (rule.contains(QStringLiteral("bodyBase64"))) {
        plan.body = QByteArray::fromBase64(rule.value(QStringLiteral("bodyBase64")).toString().toLatin1());
    } else if (rule.contains(QStringLiteral("bodyFile"))) {
        const QString name = rule.value(QStringLiteral("bodyFile")).toString();
        if (!readDataFile(m_dataDir, name, &plan.body))
            error = QStringLiteral("cannot read the reply file ") + name;
        plan.body = expanded(plan.body, expansions);
    } else if (!redirect.isEmpty()) {
        plan.body = "<HTML><HEAD><TITLE>Moved</TITLE></HEAD><BODY><A HREF=\"" + redirect.toUtf8()
                    + "\">Moved here</A></BODY></HTML>";
    }

    // Generated bodies skip marker substitution; an earlier error skips it too.
    if (error.isEmpty() && plan.generatedSize < 0)
        encodeFiles(&plan.body, m_dataDir, expansions, &error);
    if (!error.isEmpty()) {
        // On error the whole plan is reset, so headers and redirect from the rule are dropped.
        plan = ReplyPlan();
        plan.status = 500;
        plan.error = error;
        plan.body = error.toUtf8();
        return plan;
    }

    plan.delayMs = rule.value(QStringLiteral("delayMs")).toInt(0);
    // -1 means no stall.
    plan.stallAfter = qint64(rule.value(QStringLiteral("stallAfter")).toDouble(-1));
    // Only "none" and "chunked" change the framing; any other value keeps the ReplyPlan default.
    const QString framing = rule.value(QStringLiteral("length")).toString(QStringLiteral("announced"));
    if (framing == QStringLiteral("none"))
        plan.framing = ReplyPlan::Framing::Close;
    else if (framing == QStringLiteral("chunked"))
        plan.framing = ReplyPlan::Framing::Chunked;
    // -1 means announce the real body size.
    plan.announcedLength = qint64(rule.value(QStringLiteral("announcedLength")).toDouble(-1));
    return plan;
}
