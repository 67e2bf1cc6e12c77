/*
 * Writes a loan schedule through a LineSink, either as delimited text or as an HTML table page,
 * one line at a time. Each line is built with add or addUtf8 and ends with endLine. If endLine
 * returns false, writing stops and false goes back to the caller. On the HTML path, lineAround
 * wraps each text from the user or the document between fixed UTF-8 fragments and escapes it. The
 * column count comes from ScheduleModel, and the same count drives both the header fragments and
 * the row loops.
 */
#include "reports/scheduleexport.h"

#include "loan/schedulemodel.h"
#include "reports/reportfile.h"
#include "texts/texts.h"

namespace ScheduleExport {

namespace {

// Bounds every column loop and indexes kHeaderCellStart, so that array must hold an entry for each
// column the model reports.
constexpr int kColumns = ScheduleModel::ColumnCount;

// The fixed parts of the page's lines, as UTF-8.
#define FONT_FACE "face=\"Helvetica, Geneva, Arial, SunSans-Regular, sans-serif\""
// Indexed by column in writeHtmlPage: column 0 is 50 wide, column 1 is 80, and the other columns
// are 110.
constexpr QByteArrayView kHeaderCellStart[kColumns] = {
    "<td width=\"50\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"80\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"110\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"110\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"110\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"110\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
    "<td width=\"110\"><div align=\"right\"><font size=\"-1\" color=\"#0059a5\" " FONT_FACE "><b>",
};
constexpr QByteArrayView kHeaderCellEnd = "</b></font></div></td>";
constexpr QByteArrayView kDataCellStart = "<td width=\"50\"><div align=\"right\"><font size=\"-1\" " FONT_FACE ">";
constexpr QByteArrayView kDataCellEnd = "</font></div></td>";
// The title band opens with one no-break space (U+00A0).
constexpr QByteArrayView kTitleBandStart =
    "<tr><td colspan=\"7\" bgcolor=\"#0059a5\" width=\"680\"><b><font size=\"+3\" color=\"white\" " FONT_FACE ">\xC2\xA0";
constexpr QByteArrayView kCaptionStart =
    "<tr><td colspan=\"7\" width=\"680\"><b><font size=\"-1\" color=\"#666666\" " FONT_FACE ">";
constexpr QByteArrayView kBandEnd = "</font></b></td></tr>";
#undef FONT_FACE

// Lets addEscaped pass text straight through without building a copy. It must test the same four
// characters that appendHtmlEscaped replaces, or a character could reach the page unescaped.
bool needsEscaping(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '&' || u == '<' || u == '>' || u == '"')
            return true;
    }
    return false;
}

// A text taken from the user or the document, escaped.
void addEscaped(LineSink &out, QStringView text)
{
    if (!needsEscaping(text)) {
        out.add(text);
        return;
    }
    QString escaped;
    appendHtmlEscaped(escaped, text);
    out.add(escaped);
}

// Returns endLine's result, so callers can chain lines with && and stop at the first line that
// fails.
bool fixedLine(LineSink &out, QByteArrayView line)
{
    out.addUtf8(line);
    return out.endLine();
}

// Only the middle value is escaped. The before and after fragments go out byte for byte as UTF-8.
bool lineAround(LineSink &out, QByteArrayView before, QStringView value, QByteArrayView after)
{
    out.addUtf8(before);
    addEscaped(out, value);
    out.addUtf8(after);
    return out.endLine();
}

} // namespace

QStringList titles()
{
    return {Multilingua::kNum(),      Dates::kDate(),         Multilingua::kAmortization(),
            Multilingua::kInterest(), Multilingua::kRepayment(), Multilingua::kBalance(),
            Multilingua::kInterest()};
}

bool writeDelimited(LineSink &out, const ScheduleModel &schedule, const QString &delimiter)
{
    // If the header line fails, no data row is attempted.
    if (!out.writeLine(titles().join(delimiter)))
        return false;

    // Quotes only where the delimiter is not exactly one TAB.
    const bool quoted = delimiter != QStringLiteral("\t");
    for (int row = 0; row < schedule.rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (quoted)
                out.addUtf8("\"");
            out.add(schedule.cellText(row, column));
            if (quoted)
                out.addUtf8("\"");
            out.add(delimiter);
        }
        // A row's cells are only committed here, so a failed endLine aborts before the next row.
        if (!out.endLine())
            return false;
    }
    return true;
}

void appendHtmlEscaped(QString &out, QStringView text)
{
    // plainFrom marks where the text not yet copied begins, so each run between special characters
    // is appended in one piece. For "a<b", i=1 appends "a" and then "&lt;" and sets plainFrom to
    // 2; the tail then appends "b", giving "a&lt;b".
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i].unicode()) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        out += text.mid(plainFrom, i - plainFrom);
        out += QLatin1String(entity);
        plainFrom = i + 1;
    }
    out += text.mid(plainFrom);
}

bool writeHtmlPage(LineSink &out, const ScheduleModel &schedule, const QString &title,
                   const QString &caption)
{
    // The head is one && chain, so the first line that fails stops the rest. The title is written
    // twice, once in the title element and once in the band.
    const bool head = fixedLine(out, "<html>") && fixedLine(out, "<head>")
        && fixedLine(out, "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">")
        && fixedLine(out, "<meta name=\"generator\" content=\"Brellum\">")
        && lineAround(out, "<title>", title, "</title>") && fixedLine(out, "</head>")
        && fixedLine(out, "<body bgcolor=\"#ffffff\">")
        && fixedLine(out, "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
        && lineAround(out, kTitleBandStart, title, kBandEnd)
        && lineAround(out, kCaptionStart, caption, kBandEnd)
        && fixedLine(out, "<tr height=\"20\"><td colspan=\"7\" width=\"680\" height=\"20\"></td></tr>")
        && fixedLine(out, "<tr>");
    if (!head)
        return false;
    for (int column = 0; column < kColumns; ++column) {
        // The headings come from the model's headerData, not from titles(), so the page shows the
        // list's own headings.
        const QString heading = schedule.headerData(column, Qt::Horizontal).toString();
        if (!lineAround(out, kHeaderCellStart[column], heading, kHeaderCellEnd))
            return false;
    }
    if (!fixedLine(out, "</tr>")
        || !fixedLine(out, "<tr><td colspan=\"7\" width=\"680\"><hr align=\"left\" noshade size=\"1\" "
                           "width=\"100%\"></td></tr>"))
        return false;

    // Each row is opened, filled cell by cell and closed before the next, so a failure leaves the
    // page cut off after the last line written.
    for (int row = 0; row < schedule.rowCount(); ++row) {
        // Rows 0, 2, 4 ... are tinted.
        if (!fixedLine(out, row % 2 == 0 ? "<tr bgcolor=\"#edf3fe\" height=\"18\">" : "<tr height=\"18\">"))
            return false;
        for (int column = 0; column < kColumns; ++column) {
            if (!lineAround(out, kDataCellStart, schedule.cellText(row, column), kDataCellEnd))
                return false;
        }
        if (!fixedLine(out, "</tr>"))
            return false;
    }
    // The closing tags are written only once every row has succeeded.
    return fixedLine(out, "</table>") && fixedLine(out, "</body>") && fixedLine(out, "</html>");
}

} // namespace ScheduleExport
