#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lookup behind every text constant, and the tables it reads.
//
// A translation table maps keys ("Multilingua.kAmountLabel", the constant's
// qualified name) to texts. The compiled-in tables are the JSON files under
// :/translations/, named after their language ("en.json"). The running
// localisation is chosen once, from the user's interface languages, among
// the tables present; where it gives no text for a key, the constant's
// English text is returned. Nothing caches a looked-up text.
//
// Lookups run on the event loop's thread.
namespace Texts {

using Table = QHash<QString, QString>;

// One text constant: its key and its English text.
struct Constant
{
    QString key;
    QString english;
};

// Every text constant of the program (generated from the English table).
const QList<Constant> &allConstants();

// The text of `key` in the localisation `language`, or `english` when that
// localisation has no text for it. An empty `language` is the running
// localisation; otherwise it names a table by its name ("en") or by the
// language code it gives as "Version.kLanguageCode" ("US"), letter case
// ignored.
QString lookup(const QString &key, const QString &english, const QString &language);

// Fills "%1", "%2", ... with values[0], values[1], ...: each placeholder's
// first occurrence in `text` is replaced, later occurrences stay, and a
// placeholder that the text lacks drops its value. Values go in as they
// stand: a "%2" inside the first value is not filled again.
QString fillPlaceholders(const QString &text, const QStringList &values);

// Replaces the first occurrence of `placeholder` in `text` by `value`.
QString replaceFirst(const QString &text, const QString &placeholder, const QString &value);

// Reads a table from JSON: one object whose members are all strings.
// Returns nothing and sets `error` when the data is not such an object.
std::optional<Table> parseTable(const QByteArray &json, QString *error = nullptr);

// The names of the tables present, sorted.
QStringList tableNames();

// Adds a table (replacing one of the same name) or takes one away. The
// running localisation is chosen again on the next lookup unless it was
// set with setLanguage().
void installTable(const QString &name, const Table &table);
void removeTable(const QString &name);

// Picks the running localisation by table name; a name without a table
// leaves every constant at its English text.
void setLanguage(const QString &name);

// The name of the running localisation's table; empty when none was found
// and the English texts serve.
QString runningLanguage();

// Back to the compiled-in tables and to choosing the localisation from the
// user's interface languages.
void reset();

// The first table name that fits one of the interface languages, in their
// order of preference: "de-CH" tries "de_CH", then "de". Empty if none fits.
QString chooseLanguage(const QStringList &uiLanguages, const QStringList &tables);

} // namespace Texts
