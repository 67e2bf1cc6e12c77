/*
 * The Qt implementation of the printing interfaces. printing() returns an installed Printing, or
 * else a static QtPrinting. Its QtPrinter holds a QPrinter set to 72 dots per inch, so layout
 * units are points. begin() returns a QtPrinterGraphics that opens a QPainter on that printer,
 * forwards drawing calls and ends the painter when destroyed. Font and colour changes are stored,
 * and reach the painter only while it is active.
 */
#include "platform/printing.h"

#include "platform/pagesetup.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// One unit of the layout is one point.
constexpr int kPointsPerInch = 72;

// A function-local static gives the installed pointer one slot, which setPrinting writes and
// printing() reads; it starts null.
Printing *&installed()
{
    static Printing *side = nullptr;
    return side;
}

class QtPrinterGraphics : public PrinterGraphics
{
public:
    explicit QtPrinterGraphics(QPrinter &printer)
        : m_printer(printer)
    {
    }

    ~QtPrinterGraphics() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    bool begin()
    {
        if (!m_painter.begin(&m_printer))
            return false;
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        applyFont();
        applyColor();
        return true;
    }

    void setTextFont(const QString &name) override
    {
        m_font.setFamily(name);
        applyFont();
    }

    void setTextSize(double points) override
    {
        // A size of zero or below keeps the current size.
        if (points > 0)
            m_font.setPointSizeF(points);
        applyFont();
    }

    void setBold(bool bold) override
    {
        m_font.setBold(bold);
        applyFont();
    }

    void setColor(int red, int green, int blue) override
    {
        // Each channel is clamped to 0-255 before the colour is built, so 300 becomes 255 and -5
        // becomes 0.
        m_color = QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
        applyColor();
    }

    void fillRect(double x, double y, double width, double height) override
    {
        m_painter.fillRect(QRectF(x, y, width, height), m_color);
    }

    void drawLine(double x1, double y1, double x2, double y2) override
    {
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    void drawText(const QString &text, double x, double baseline) override
    {
        m_painter.drawText(QPointF(x, baseline), text);
    }

    double textWidth(const QString &text) override
    {
        // Metrics are measured against the printer device, so widths follow its 72-dpi resolution.
        return QFontMetricsF(m_font, &m_printer).horizontalAdvance(text);
    }

    double textAscent() override
    {
        return QFontMetricsF(m_font, &m_printer).ascent();
    }

    int lastPage() const override
    {
        // "All pages" leaves the range empty: no limit.
        if (m_printer.printRange() != QPrinter::PageRange)
            return 0;
        const QPageRanges ranges = m_printer.pageRanges();
        return ranges.isEmpty() ? 0 : ranges.lastPage();
    }

    bool nextPage() override
    {
        return m_printer.newPage();
    }

private:
    void applyFont()
    {
        if (m_painter.isActive())
            m_painter.setFont(m_font);
    }

    void applyColor()
    {
        if (!m_painter.isActive())
            return;
        m_painter.setPen(QPen(m_color, 1.0));
        m_painter.setBrush(m_color);
    }

    QPrinter &m_printer;
    QPainter m_painter;
    // The graphics start in black, in the system's sans-serif face at 12
    // points, as a fresh printer graphics does.
    QFont m_font{QStringLiteral("Helvetica"), 12};
    QColor m_color{Qt::black};
};

class QtPrinter : public Printer
{
public:
    QtPrinter()
        : m_printer(QPrinter::HighResolution)
    {
        applySetup(PageSetup::defaults());
    }

    void setSetupText(const QString &text) override
    {
        applySetup(PageSetupText::decode(text).value_or(PageSetup::defaults()));
    }

    QString setupText() const override
    {
        return PageSetupText::encode({m_printer.printerName(), m_printer.pageLayout()});
    }

    PageValues pageValues() const override
    {
        // The painter's origin is the corner of the printable area (the
        // printer is not in full-page mode).
        const QPageLayout layout = m_printer.pageLayout();
        // At a resolution of 72 these pixel rectangles are in points. For A4 (about 595 points
        // wide) with a 15 mm left margin, paint.left() is about 43, so paperLeft comes out at
        // about -43.
        const QRect paint = layout.paintRectPixels(kPointsPerInch);
        const QRect paper = layout.fullRectPixels(kPointsPerInch);
        PageValues values;
        values.left = 0;
        values.top = 0;
        values.width = paint.width();
        values.height = paint.height();
        values.paperWidth = paper.width();
        values.paperLeft = paper.left() - paint.left();
        return values;
    }

    QPrinter *qtPrinter() override { return &m_printer; }

    std::unique_ptr<PrinterGraphics> begin() override
    {
        // The print dialog may have chosen another printer; the layout
        // counts in points whatever the printer's own resolution.
        m_printer.setFullPage(false);
        m_printer.setResolution(kPointsPerInch);
        auto graphics = std::make_unique<QtPrinterGraphics>(m_printer);
        // When the painter cannot begin on the printer the caller gets null, and the graphics'
        // destructor finds an inactive painter and does nothing.
        if (!graphics->begin())
            return nullptr;
        return graphics;
    }

private:
    void applySetup(const PageSetup &setup)
    {
        // A named printer is taken only if the system reports it; otherwise the QPrinter keeps the
        // printer it already has.
        if (!setup.printerName.isEmpty() && !QPrinterInfo::printerInfo(setup.printerName).isNull())
            m_printer.setPrinterName(setup.printerName);
        m_printer.setFullPage(false);
        m_printer.setResolution(kPointsPerInch);
        // When setPageLayout refuses the layout, only paper size and orientation are applied, and
        // the setup's margins are not passed on.
        if (!m_printer.setPageLayout(setup.layout)) {
            // Margins the printer cannot print are widened to what it can.
            m_printer.setPageSize(setup.layout.pageSize());
            m_printer.setPageOrientation(setup.layout.orientation());
        }
    }

    QPrinter m_printer;
};

} // namespace

Printing &printing()
{
    static QtPrinting qtSide;
    // An installed side wins; the static QtPrinting is still built on the first call, even when a
    // test side is installed.
    return installed() ? *installed() : qtSide;
}

Printing *setPrinting(Printing *side)
{
    Printing *previous = installed();
    installed() = side;
    return previous;
}

std::unique_ptr<Printer> QtPrinting::createPrinter()
{
    return std::make_unique<QtPrinter>();
}
