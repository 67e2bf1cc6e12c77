/*
 * Implements the label mark-up without any widget. prepText turns break tags into LF-separated
 * rows, and walkRow scans one row, keeping a stack of open tag texts and handing every visible
 * character, with that stack, to a visitor. styleOf folds the stack from oldest to newest entry
 * into one character style, so a newer tag overrides an older one for the same property. Tag names
 * and attribute names are compared without regard to letter case throughout, and the renderer
 * supplies the link colour and the scale.
 */
#include "widgets/markup.h"

#include "platform/numberreading.h"

#include <algorithm>
#include <cmath>

namespace Markup {

namespace {

bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // -1 marks a character that is not a digit, which readHexPair takes as the end of the pair.
    return -1;
}

// Reads up to two hexadecimal digits, stopping at the first other character.
int readHexPair(QStringView pair)
{
    int value = 0;
    for (QChar c : pair) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        // Example: "1f" gives 1*16+15 = 31, "f" alone gives 15, and "g0" stops at once and gives
        // 0.
        value = value * 16 + d;
    }
    return value;
}

} // namespace

QString prepText(const QString &text)
{
    QString work = text;
    // Typed line endings join the lines; only the break tags make rows.
    work.remove(QLatin1Char('\r'));
    work.remove(QLatin1Char('\n'));

    // The replacement ignores case, so "<BR>" and "<Br/>" break as well; "<br />" needs its own
    // entry because the blank inside it does not match "<br/>".
    for (const char *form : {"<br>", "</br>", "<br />", "<br/>"})
        work.replace(QLatin1String(form), QStringLiteral("\n"), Qt::CaseInsensitive);

    // A row between two breaks would measure 0 high and vanish; a blank
    // keeps it one line tall.
    qsizetype previous = work.size() - 1;
    // One pass of replace skips overlapping pairs, so the loop repeats until the size stops
    // changing: "\n\n\n" becomes "\n \n\n", then "\n \n \n". previous starts one below the size,
    // so the first pass always runs.
    while (work.size() != previous) {
        previous = work.size();
        work.replace(QStringLiteral("\n\n"), QStringLiteral("\n \n"));
    }
    return work;
}

QStringList rows(const QString &prepared)
{
    // Empty parts are kept, so a text that starts with a break yields an empty first row.
    return prepared.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

QList<Attribute> attributes(QStringView tagText)
{
    QList<Attribute> result;
    // Field 0 is the tag name. Empty parts are kept, so two blanks in a row give an attribute with
    // an empty name, which styleOf matches with nothing.
    const auto fields = tagText.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (qsizetype f = 1; f < fields.size(); ++f) {
        const auto parts = fields.at(f).split(QLatin1Char('='), Qt::KeepEmptyParts);
        Attribute attribute;
        attribute.name = parts.at(0).toString();
        if (parts.size() > 1) {
            attribute.value = parts.at(1).toString();
            // Quotes around a value are optional and of either kind; the
            // value itself can hold neither.
            attribute.value.remove(QLatin1Char('"'));
            attribute.value.remove(QLatin1Char('\''));
        }
        result.append(attribute);
    }
    return result;
}

bool isFontTag(QStringView entry)
{
    // Only the first four letters are compared, so any tag text that begins with "font" in any
    // case counts.
    return sameText(entry.left(4), u"font");
}

bool isLinkTag(QStringView entry)
{
    // The blank is part of the test, so a bare "a" entry is no link tag and gives no style;
    // removeFromArray still removes it by its exact name.
    return sameText(entry.left(2), u"a ");
}

void removeFromArray(QStringList &stack, QStringView name)
{
    const bool closesFont = sameText(name, u"font");
    const bool closesLink = sameText(name, u"a");
    // Searching from the newest entry means "</b>" after "<b>x<b>" closes the inner b; a closing
    // tag with no match leaves the stack as it was.
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        const QString &entry = stack.at(i);
        if ((closesFont && isFontTag(entry)) || (closesLink && isLinkTag(entry))
            || sameText(entry, name)) {
            stack.removeAt(i);
            return;
        }
    }
}

QColor hexToRGB(QStringView value)
{
    QString digits = value.toString();
    // Every '#' is removed, not only a leading one; the pairs are then read at fixed positions 0,
    // 2 and 4.
    digits.remove(QLatin1Char('#'));
    const QStringView v(digits);
    // Example: "#ff8000" gives 255, 128, 0, while "#fff" gives 255, 15, 0, because the third pair
    // lies past the end, is empty and reads as 0.
    return QColor(readHexPair(v.mid(0, 2)), readHexPair(v.mid(2, 2)), readHexPair(v.mid(4, 2)));
}

Style styleOf(const QStringList &stack, const QColor &linkColor, double scale)
{
    Style style;
    // The base size is 12 points times the scale: 18 pixels at a scale of 1.5.
    style.size = float(std::clamp(12.0 * scale, kMinFontPixels, double(kMaxFontPixels)));
    for (const QString &entry : stack) {
        if (sameText(entry, u"i")) {
            style.italic = true;
        } else if (sameText(entry, u"b")) {
            style.bold = true;
        } else if (sameText(entry, u"u")) {
            style.underline = true;
        } else if (isFontTag(entry)) {
            // Attributes are applied in order, so a name repeated within one tag keeps its last
            // value.
            for (const Attribute &a : attributes(entry)) {
                if (sameText(a.name, u"face")) {
                    style.face = a.value;
                } else if (sameText(a.name, u"size")) {
                    // A size that reads as 0 or less ("large") would make
                    // no font at all: the size stays as it was.
                    const double pixels = NumberReading::readLeading(a.value) * scale;
                    if (std::isfinite(pixels) && pixels > 0.0)
                        style.size = float(std::clamp(pixels, kMinFontPixels, double(kMaxFontPixels)));
                } else if (sameText(a.name, u"color")) {
                    // An unreadable colour still replaces the previous one, with 0 for every pair
                    // that does not begin with a digit.
                    style.color = hexToRGB(a.value);
                }
            }
        } else if (isLinkTag(entry)) {
            for (const Attribute &a : attributes(entry)) {
                // Only an href changes the style; since the stack is applied oldest first, the
                // innermost link with an href sets the address.
                if (sameText(a.name, u"href")) {
                    style.color = linkColor;
                    style.underline = true;
                    style.href = a.value;
                }
            }
        }
    }
    return style;
}

void walkRow(QStringView row, RowVisitor &visitor)
{
    QStringList stack;
    // changed starts true so the first character always comes with a fresh stack; every tag sets
    // it again, which lets visitors rebuild their font only after a tag.
    bool changed = true;
    const qsizetype n = row.size();
    qsizetype p = 0;
    while (p < n && !visitor.finished()) {
        const QChar c = row.at(p);
        if (c == QLatin1Char('<')) {
            const qsizetype q = row.indexOf(QLatin1Char('>'), p + 1);
            // q - p - 1 counts the characters between the brackets; a missing '>' is given length
            // 0 so it takes the drop path below.
            const qsizetype length = q < 0 ? 0 : q - p - 1;
            if (length == 0) {
                // "<>" draws its '>'; a '<' that no '>' closes is dropped.
                ++p;
                continue;
            }
            const QStringView tag = row.mid(p + 1, length);
            if (tag.startsWith(QLatin1Char('/'))) {
                const QStringView name = tag.mid(1);
                // The entry leaves the stack before the visitor hears of the close, so a visitor
                // reading the stack then no longer sees it.
                removeFromArray(stack, name);
                visitor.closed(name);
            } else {
                stack.append(tag.toString());
            }
            changed = true;
            p = q + 1;
            continue;
        }
        // Rows cut by Markup::rows hold no LF, but a string passed in directly can, and the walk
        // stops there.
        if (c == QLatin1Char('\n'))
            return;
        const qsizetype width =
            (c.isHighSurrogate() && p + 1 < n && row.at(p + 1).isLowSurrogate()) ? 2 : 1;
        visitor.character(row.mid(p, width), stack, changed);
        changed = false;
        p += width;
    }
}

} // namespace Markup
