/*
 * Stands in for real printing in tests by recording each drawing call. RecordingPrinting installs
 * itself as the printing backend; each printer and each graphics object writes into its shared
 * call log. Every graphics call is checked against the test's fault hook first, and its entry
 * carries a copy of the current font, size, bold, color and page. Tests read the log back through
 * callsOf(), textsDrawn() and pages().
 */
#include "support/recordingprinting.h"

#include <QStringList>

class RecordingGraphics : public PrinterGraphics
{
public:
    explicit RecordingGraphics(RecordingPrinting &side)
        : m_side(side)
    {
    }
    // Destroying the graphics object logs "end", which marks the end of a print job in the log.
    ~RecordingGraphics() override { log(QStringLiteral("end")); }

    void setTextFont(const QString &name) override
    {
        // The fault hook sees the call's kind before any state changes or anything is logged.
        check(QStringLiteral("setTextFont"));
        m_font = name;
        log(QStringLiteral("setTextFont"), name);
    }
    void setTextSize(double points) override
    {
        check(QStringLiteral("setTextSize"));
        m_size = points;
        log(QStringLiteral("setTextSize"), QString(), {points});
    }
    void setBold(bool bold) override
    {
        check(QStringLiteral("setBold"));
        m_bold = bold;
        // Bold is recorded as the value 1.0 or 0.0.
        log(QStringLiteral("setBold"), QString(), {bold ? 1.0 : 0.0});
    }
    void setColor(int red, int green, int blue) override
    {
        check(QStringLiteral("setColor"));
        m_red = red;
        m_green = green;
        m_blue = blue;
        log(QStringLiteral("setColor"), QString(), {double(red), double(green), double(blue)});
    }
    void fillRect(double x, double y, double width, double height) override
    {
        check(QStringLiteral("fillRect"));
        log(QStringLiteral("fillRect"), QString(), {x, y, width, height});
    }
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        check(QStringLiteral("drawLine"));
        log(QStringLiteral("drawLine"), QString(), {x1, y1, x2, y2});
    }
    void drawText(const QString &text, double x, double baseline) override
    {
        check(QStringLiteral("drawText"));
        log(QStringLiteral("drawText"), text, {x, baseline});
    }
    double textWidth(const QString &text) override
    {
        check(QStringLiteral("textWidth"));
        // Fixed metrics with nothing logged: e.g. charWidth 6 and "Total" (5 characters) in bold
        // gives 6 × 5 × 1.2 = 36.
        return m_side.charWidth * double(text.size()) * (m_bold ? 1.2 : 1.0);
    }
    double textAscent() override
    {
        check(QStringLiteral("textAscent"));
        // Follows the current size: e.g. ascentShare 0.8 at the default 12 points gives 9.6.
        return m_side.ascentShare * m_size;
    }
    int lastPage() const override { return m_side.lastPage; }
    bool nextPage() override
    {
        check(QStringLiteral("nextPage"));
        // A failing page turn neither advances the page count nor logs anything.
        if (m_side.nextPageFails)
            return false;
        ++m_page;
        log(QStringLiteral("nextPage"));
        return true;
    }

private:
    void check(const QString &kind)
    {
        if (m_side.fault)
            m_side.fault(kind);
    }
    // Every entry stores the graphics state at the time of the call, so tests can check the font
    // or color of each drawn text.
    void log(const QString &kind, const QString &text = QString(), const QList<double> &values = {})
    {
        RecordingPrinting::Call call;
        call.kind = kind;
        call.text = text;
        call.values = values;
        call.font = m_font;
        call.size = m_size;
        call.bold = m_bold;
        call.red = m_red;
        call.green = m_green;
        call.blue = m_blue;
        call.page = m_page;
        m_side.log(std::move(call));
    }

    RecordingPrinting &m_side;
    // Starting state for each job: font "System", 12 points, not bold, black, page 1.
    QString m_font = QStringLiteral("System");
    double m_size = 12;
    bool m_bold = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    int m_page = 1;
};

class RecordingPrinter : public Printer
{
public:
    explicit RecordingPrinter(RecordingPrinting &side)
        : m_side(side)
    {
    }

    void setSetupText(const QString &text) override
    {
        m_setup = text;
        RecordingPrinting::Call call;
        call.kind = QStringLiteral("setSetupText");
        call.text = text;
        // This entry has no graphics state, so its font, size and other state fields keep the Call
        // defaults.
        m_side.log(call);
    }
    QString setupText() const override { return m_setup; }
    PageValues pageValues() const override { return m_side.page; }
    QPrinter *qtPrinter() override { return nullptr; }
    // "begin" is logged before beginFails is checked, so a failed begin still shows in the log.
    std::unique_ptr<PrinterGraphics> begin() override
    {
        RecordingPrinting::Call call;
        call.kind = QStringLiteral("begin");
        m_side.log(call);
        if (m_side.beginFails)
            return nullptr;
        return std::make_unique<RecordingGraphics>(m_side);
    }

private:
    RecordingPrinting &m_side;
    QString m_setup;
};

// Installs itself as the printing backend; the destructor puts the previous one back.
RecordingPrinting::RecordingPrinting()
    : m_previous(setPrinting(this))
{
}

RecordingPrinting::~RecordingPrinting()
{
    setPrinting(m_previous);
}

std::unique_ptr<Printer> RecordingPrinting::createPrinter()
{
    ++m_printersMade;
    return std::make_unique<RecordingPrinter>(*this);
}

QList<RecordingPrinting::Call> RecordingPrinting::callsOf(const QString &kind) const
{
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.kind == kind)
            result.append(call);
    }
    return result;
}

QStringList RecordingPrinting::textsDrawn() const
{
    QStringList texts;
    for (const Call &call : m_calls) {
        if (call.kind == QLatin1String("drawText"))
            texts.append(call.text);
    }
    return texts;
}

// Each "begin" resets the count to 1, so this counts only the last job. E.g. begin, nextPage,
// begin, nextPage, nextPage gives 3. A failed begin also resets the count.
int RecordingPrinting::pages() const
{
    int pages = 0;
    for (const Call &call : m_calls) {
        if (call.kind == QLatin1String("begin"))
            pages = 1;
        else if (call.kind == QLatin1String("nextPage"))
            ++pages;
    }
    return pages;
}
