/*
 * Turns the web service's knowledge-base replies into articles and page HTML, and supplies the
 * address templates, picture names, colours and centring that the list draws them with. The list
 * reply is split into lines and tab fields, and each complete line becomes an Article. The article
 * reply is one tab-separated record whose fifth field carries the page in Base64. The drawing
 * helpers depend only on their arguments and share no state.
 */
#include "support/knowledgebase.h"

#include <QStringList>

namespace KnowledgeBase {

QString listPathTemplate()
{
    return QStringLiteral("/store/get_knowledge_base.php?sku=[SKU]");
}

QString listPlaceholder()
{
    return QStringLiteral("[SKU]");
}

QString articlePathTemplate()
{
    return QStringLiteral("/store/get_knowledge_base.php?id=[ID]");
}

QString articlePlaceholder()
{
    return QStringLiteral("[ID]");
}

QList<Article> parseList(const QByteArray &reply)
{
    QList<Article> articles;
    const QStringList lines = QString::fromUtf8(reply).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Chopping the carriage return here keeps it out of the last field, so a CRLF reply still
        // gives a media kind of "1" or "2" that matches.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        // An empty line has one field; a line cut short names no article
        // the list could show whole.
        if (fields.size() < kListFields)
            continue;
        // Field 1 is skipped; fields 0, 2, 3 and 4 fill id, language code, title and media kind in
        // Article's order.
        articles.append({fields.at(0), fields.at(2), fields.at(3), fields.at(4)});
    }
    return articles;
}

QString articlePage(const QByteArray &reply)
{
    const QList<QByteArray> fields = reply.split('\t');
    if (fields.size() < 5)
        return {};
    return QString::fromUtf8(QByteArray::fromBase64(fields.at(4)));
}

QString flagText(const QString &languageCode)
{
    // Regional indicator symbols for the two letters of the country code.
    auto flag = [](char a, char b) {
        // Each letter becomes its offset from the first regional indicator; for example, 'U' is 20
        // past 'A', giving U+1F1FA.
        const char32_t pair[] = {char32_t(0x1F1E6 + (a - 'A')), char32_t(0x1F1E6 + (b - 'A'))};
        return QString::fromUcs4(pair, 2);
    };
    if (languageCode == QLatin1String("0"))
        return flag('U', 'S');
    if (languageCode == QLatin1String("1"))
        return flag('E', 'S');
    if (languageCode == QLatin1String("2"))
        return flag('F', 'R');
    if (languageCode == QLatin1String("3"))
        return flag('D', 'E');
    if (languageCode == QLatin1String("4"))
        return flag('I', 'T');
    return {};
}

QString flagPicture(const QString &languageCode)
{
    static const char *const names[] = {"Flag_US", "Flag_ES", "Flag_FR", "Flag_DE", "Flag_IT"};
    for (int code = 0; code < int(std::size(names)); ++code) {
        // The code must equal the number's plain decimal text, so "03" or " 3" finds no picture.
        if (languageCode == QString::number(code))
            return QString::fromLatin1(names[code]);
    }
    return {};
}

QString mediaPicture(const QString &mediaKind)
{
    if (mediaKind == QLatin1String("1"))
        return QStringLiteral("Icon_Screenshot");
    if (mediaKind == QLatin1String("2"))
        return QStringLiteral("Icon_YouTube");
    return {};
}

QString rowPicture()
{
    return QStringLiteral("Icon_Doc_Grey");
}

QColor background(int row, bool selected)
{
    if (selected)
        return QColor(0x2E, 0x8A, 0xF7);
    return row % 2 == 0 ? QColor(0xF5, 0xF5, 0xF5) : QColor(0xFF, 0xFF, 0xFF);
}

QColor textColour(bool selected)
{
    return selected ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
}

double pictureTop(double cellHeight, double pictureHeight)
{
    // Example: a 20-high cell and a 14-high picture give 3.
    return cellHeight / 2.0 - pictureHeight / 2.0;
}

} // namespace KnowledgeBase
