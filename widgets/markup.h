#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The label's small mark-up language, without any widget: preparing a text
// into rows, reading tags and their attributes, the tag stack, colours, and
// the style that the stack gives a character. Both the measuring and the
// drawing of a row go through walkRow() and styleOf(), so a row is measured
// in exactly the fonts it is drawn in.
//
// The language is not HTML: no character entities, blanks are kept as
// written, five tags (b, i, u, font, a) and four spellings of a line break,
// and no tag reaches past a line break.
namespace Markup {

// One attribute of a font or link tag. Quotes of both kinds are already
// removed from the value.
struct Attribute
{
    QString name;
    QString value;
};

// The style of one character. `size` is the font size in pixels (points
// times the scale factor), held in single precision.
struct Style
{
    QString face = QStringLiteral("System");
    float size = 12.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(0, 0, 0);
    // The address of the innermost link with an href around the character,
    // when there is one.
    std::optional<QString> href;
};

// The base face "System" stands for the desktop's own font.
inline QString systemFace() { return QStringLiteral("System"); }

// Largest font size in pixels a tag can ask for. Far larger than any label,
// and below the sizes at which the font engine's metrics overflow (an
// ascent past 16384 pixels comes back negative).
constexpr float kMaxFontPixels = 8192.0f;
// Smallest font size: a positive size below it is taken as this.
constexpr double kMinFontPixels = 0.01;

// Rebuilds the drawn form of `text`: typed line endings are dropped, the
// line-break tags become LF, and the empty row between two breaks gets one
// blank.
QString prepText(const QString &text);

// The prepared text cut at every LF, empty rows included.
QStringList rows(const QString &prepared);

// The attributes of a tag text: every blank-separated field after the
// first, read as name '=' value ('=' ends the value too).
QList<Attribute> attributes(QStringView tagText);

// Takes the newest entry that the closing tag `name` ends off the stack:
// "font" ends any font tag, "a" any link tag, other names an entry of the
// same text. At most one entry goes; letter case is ignored.
void removeFromArray(QStringList &stack, QStringView name);

// "#RRGGBB" (the '#' optional) as an opaque colour; a pair that does not
// start with a hexadecimal digit reads as 0.
QColor hexToRGB(QStringView value);

// Tag kinds by the rules of the language (letter case ignored).
bool isFontTag(QStringView entry);
bool isLinkTag(QStringView entry);

// The style of a character under `stack` (oldest entry first): the base
// style at `scale` pixels per point, then every entry in order.
Style styleOf(const QStringList &stack, const QColor &linkColor, double scale);

// What a row walk hands out.
class RowVisitor
{
public:
    virtual ~RowVisitor() = default;
    // A character that is not part of a tag (one code point, so a pair of
    // surrogates arrives together). `stackChanged` is true when a tag was
    // opened or closed since the previous character.
    virtual void character(QStringView ch, const QStringList &stack, bool stackChanged) = 0;
    // A closing tag, after its entry left the stack.
    virtual void closed(QStringView name) { Q_UNUSED(name); }
    // A visitor that has its answer ends the walk early.
    virtual bool finished() const { return false; }
};

// Walks one row: tags open and close entries of a stack that starts empty,
// an empty tag "<>" drops its '<', a '<' with no '>' after it is dropped,
// and the walk ends at the first LF. Every other character goes to the
// visitor.
void walkRow(QStringView row, RowVisitor &visitor);

} // namespace Markup
