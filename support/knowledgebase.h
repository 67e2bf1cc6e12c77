#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// The maker's knowledge base as the support window reads it: the list of
// articles and one article's page, from the web service's replies, and the
// colours and pictures the list draws them with. Plain code without widgets.
namespace KnowledgeBase {

// One article of the list, as the service named it.
struct Article
{
    QString id;           // sent back as it came to ask for the article
    QString languageCode; // "0" to "4"; anything else has no flag
    QString title;
    QString mediaKind;    // "1" screenshots, "2" a video; anything else none

    bool operator==(const Article &other) const = default;
};

// The list's address template and its placeholder, filled with the
// product's number.
QString listPathTemplate();
QString listPlaceholder();
// One article's address template and its placeholder, filled with its id.
QString articlePathTemplate();
QString articlePlaceholder();

// Fields a list line must have: id, (not read), language, title, media.
constexpr int kListFields = 5;

// Reads a list reply: one article per line, lines ended by a line feed,
// fields by a tab; fields after the fifth are not read. The reply is read
// as UTF-8. Lines that are empty (the line feed that ends the last line
// makes one) or hold only blanks, and lines with fewer than five fields,
// are left out rather than shown as empty or half-empty rows. A carriage
// return before a line feed belongs to the line end, not to the media kind.
QList<Article> parseList(const QByteArray &reply);

// The article's HTML page from an article reply: the fifth tab-separated
// field of the whole reply (line feeds separate nothing here), decoded
// from Base64 and read as UTF-8. Characters outside the Base64 alphabet
// (a line feed after the field, say) are passed over. Empty when the reply
// has fewer than five fields or the field decodes to nothing.
QString articlePage(const QByteArray &reply);

// The language code's flag as text, a pair of regional indicator
// characters ("0" the United States, "1" Spain, "2" France, "3" Germany,
// "4" Italy), and the name of our picture of it; both empty for any other
// code.
QString flagText(const QString &languageCode);
QString flagPicture(const QString &languageCode);

// The name of the media kind's picture: "Icon_Screenshot" for "1",
// "Icon_YouTube" for "2", empty otherwise.
QString mediaPicture(const QString &mediaKind);

// The picture every row shows before its title.
QString rowPicture();

// A cell's background: the selected row's blue, else stripes, starting
// with the grey of row 0. Rows past the last (the empty part of the list
// below it) are never selected and carry the stripes on.
QColor background(int row, bool selected);
// The text colour of a row: white on the selected row, black on the others.
QColor textColour(bool selected);

// Where a picture of `pictureHeight` stands in a cell of `cellHeight`:
// centred, without rounding.
double pictureTop(double cellHeight, double pictureHeight);

} // namespace KnowledgeBase
