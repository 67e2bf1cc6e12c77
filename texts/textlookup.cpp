/*
 * Keeps one process-wide set of translation tables and the choice of the running localisation,
 * both settled lazily on first use. `ready()` reads the compiled-in JSON tables and then picks the
 * running table from the interface languages. `lookup` resolves a table through `tableFor` and
 * falls back to the English text. `installTable` and `removeTable` clear the choice so it is made
 * again, unless `setLanguage` pinned it. `reset` drops everything so the next access starts over,
 * and the placeholder helpers work on plain strings apart from the state.
 */
#include "texts/textlookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QMap>
#include <QtDebug>

#include <algorithm>

namespace Texts {

namespace {

// A table's text under this key is its language code, so `tableFor` can match a request by code as
// well as by table name.
const QString kLanguageCodeKey = QStringLiteral("Version.kLanguageCode");

// `loaded` and `chosen` are lazy flags: the compiled tables have been read, and `running` is
// settled. `pinned` stops installing or removing a table from clearing `chosen`.
struct State
{
    bool loaded = false;
    QMap<QString, Table> tables; // by name, sorted
    bool chosen = false;
    bool pinned = false;         // set by setLanguage()
    QString running;             // table name, empty for the English texts
};

State &state()
{
    // Built on the first call and shared by every function here; `reset()` assigns a fresh `State`
    // to it.
    static State s;
    return s;
}

void loadCompiledTables(State &s)
{
    // Set before reading, so files that cannot be read or parsed are skipped once and never
    // retried.
    s.loaded = true;
    const QDir dir(QStringLiteral(":/translations"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("Translation table %s cannot be read", qPrintable(file));
            continue;
        }
        QString error;
        std::optional<Table> table = parseTable(f.readAll(), &error);
        if (!table) {
            // The English texts serve where a damaged table would have.
            qWarning("Translation table %s is damaged: %s", qPrintable(file), qPrintable(error));
            continue;
        }
        // The table name is the file name without its last extension: "en.json" gives "en".
        s.tables.insert(QFileInfo(file).completeBaseName(), *table);
    }
}

State &ready()
{
    State &s = state();
    // Tables are loaded before choosing, because `chooseLanguage` picks among their names.
    if (!s.loaded)
        loadCompiledTables(s);
    if (!s.chosen) {
        // Empty when no table fits, and then every lookup falls back to English.
        s.running = chooseLanguage(QLocale().uiLanguages(), s.tables.keys());
        s.chosen = true;
    }
    return s;
}

const Table *tableFor(const State &s, const QString &language)
{
    // The running table; null when `running` is empty or names no table, as a `setLanguage` name
    // without a table can.
    if (language.isEmpty()) {
        const auto it = s.tables.constFind(s.running);
        return it == s.tables.constEnd() ? nullptr : &*it;
    }
    // A table-name match wins over a code match. Both searches go in sorted name order, so the
    // first fitting table wins: "us" with no table named "us" finds a table whose
    // "Version.kLanguageCode" text is "US".
    for (auto it = s.tables.constBegin(); it != s.tables.constEnd(); ++it) {
        if (it.key().compare(language, Qt::CaseInsensitive) == 0)
            return &*it;
    }
    for (auto it = s.tables.constBegin(); it != s.tables.constEnd(); ++it) {
        if (it->value(kLanguageCodeKey).compare(language, Qt::CaseInsensitive) == 0)
            return &*it;
    }
    return nullptr;
}

} // namespace

QString lookup(const QString &key, const QString &english, const QString &language)
{
    // The first lookup triggers both loading and the choice of language.
    const Table *table = tableFor(ready(), language);
    if (table) {
        const auto it = table->constFind(key);
        if (it != table->constEnd())
            return *it;
    }
    return english;
}

// Each placeholder is searched once, so only its first occurrence is filled. For "%2 of %1" with
// {"3","5"}, the slots are %1 at 6 and %2 at 0; sorted, they give "5 of 3".
QString fillPlaceholders(const QString &text, const QStringList &values)
{
    // Find every placeholder in the text as given, then splice the values
    // in, so that a value is never searched for placeholders itself.
    struct Slot
    {
        qsizetype position;
        qsizetype length;
        qsizetype value;
    };
    QList<Slot> spots;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString placeholder = QLatin1Char('%') + QString::number(i + 1);
        const qsizetype at = text.indexOf(placeholder);
        if (at >= 0)
            spots.append({at, placeholder.size(), i});
    }
    // Sorting by position lets the splice run left to right with `from` only moving forward.
    std::sort(spots.begin(), spots.end(),
              [](const Slot &a, const Slot &b) { return a.position < b.position; });

    QString result;
    qsizetype from = 0;
    for (const Slot &slot : spots) {
        result += QStringView(text).mid(from, slot.position - from);
        result += values.at(slot.value);
        from = slot.position + slot.length;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString replaceFirst(const QString &text, const QString &placeholder, const QString &value)
{
    // An empty placeholder counts as absent, since searching for an empty string would match at
    // position 0.
    const qsizetype at = placeholder.isEmpty() ? -1 : text.indexOf(placeholder);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, placeholder.size(), value);
    return result;
}

std::optional<Table> parseTable(const QByteArray &json, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Table> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("the table is not a JSON object"));
    Table table;
    const QJsonObject object = document.object();
    // A single member that is not a string rejects the whole table.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return fail(QStringLiteral("the text of \"%1\" is not a string").arg(it.key()));
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

QStringList tableNames()
{
    State &s = state();
    if (!s.loaded)
        loadCompiledTables(s);
    return s.tables.keys();
}

void installTable(const QString &name, const Table &table)
{
    State &s = state();
    if (!s.loaded)
        loadCompiledTables(s);
    s.tables.insert(name, table);
    // A new or removed table may change which one fits best, so an unpinned choice is made again
    // on the next `ready()`.
    if (!s.pinned)
        s.chosen = false;
}

void removeTable(const QString &name)
{
    State &s = state();
    if (!s.loaded)
        loadCompiledTables(s);
    s.tables.remove(name);
    if (!s.pinned)
        s.chosen = false;
}

// The tables are not loaded here. `chosen` keeps `ready()` from overriding the name, even when no
// table has that name.
void setLanguage(const QString &name)
{
    State &s = state();
    s.running = name;
    s.chosen = true;
    s.pinned = true;
}

QString runningLanguage()
{
    const State &s = ready();
    return s.tables.contains(s.running) ? s.running : QString();
}

void reset()
{
    State &s = state();
    // Installed tables are dropped too; the next access reloads the compiled ones and chooses
    // again.
    s = State();
}

QString chooseLanguage(const QStringList &uiLanguages, const QStringList &tables)
{
    auto find = [&tables](const QString &name) -> QString {
        for (const QString &table : tables) {
            if (table.compare(name, Qt::CaseInsensitive) == 0)
                return table;
        }
        return {};
    };
    for (QString language : uiLanguages) {
        // "de-CH" is compared as "de_CH". "zh-Hant-TW" tries "zh_Hant_TW", then "zh_Hant", then
        // "zh".
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "de_CH" first, then its shorter forms down to "de".
        for (;;) {
            const QString found = find(language);
            if (!found.isEmpty())
                return found;
            const qsizetype cut = language.lastIndexOf(QLatin1Char('_'));
            // Stops when no "_" is left, or when it is the first character, which would leave an
            // empty name.
            if (cut <= 0)
                break;
            language.truncate(cut);
        }
    }
    return {};
}

} // namespace Texts
