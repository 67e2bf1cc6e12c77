#include "reports/scheduleprintout.h"

#include "app/mainapp.h"
#include "loan/schedulemodel.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

namespace SchedulePrintout {

namespace {

constexpr int kBandHeight = 30;
constexpr int kRowStep = 14;
constexpr int kBottomMargin = 20;
constexpr int kTitleInset = 10;
constexpr int kCaptionGap = 15;
constexpr int kFirstHeaderGap = 20;
constexpr int kRuleOffset = 5;

const QString kFont = QStringLiteral("Helvetica");

void showError(QWidget *parent, const QString &message)
{
    moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(), message, QString(),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false,
                                   parent, true);
}

} // namespace

Anchors anchors(int left, int width)
{
    auto share = [left, width](int percent) { return left + int((qint64(width) * percent) / 100); };
    return {share(6), share(20), share(35), share(50), share(65), share(85), width - 5};
}

bool pageHoldsARow(const PageValues &page)
{
    // The first row's baseline on the first page, which no row may pass.
    const int firstRow = page.top + kBandHeight + kRowStep + kFirstHeaderGap + kRuleOffset + kRowStep;
    return firstRow <= page.height - kBottomMargin;
}

Outcome drawPages(PrinterGraphics &g, const PageValues &page, const Anchors &anchor,
                  const Content &content)
{
    const ScheduleModel &schedule = *Exceptions::nonNull(content.schedule);
    const int L = page.left;
    const int T = page.top;
    const int W = page.width;
    const int H = page.height;
    const int PW = page.paperWidth;
    const QString footerTemplate = QStringLiteral("- ") + GenericStrings::kPage() + QStringLiteral(" % -");

    // The footer is centred on the sheet: half the paper's width from the
    // paper's own left edge, which lies a margin to the left of the
    // graphics' origin (the printable area).
    const double paperCentre = page.paperLeft + PW / 2.0;
    auto footer = [&](int pageNumber) {
        g.setBold(false);
        const QString text = Texts::replaceFirst(footerTemplate, QStringLiteral("%"),
                                                 QString::number(pageNumber));
        g.drawText(text, paperCentre - g.textWidth(text) / 2.0, H - kRowStep / 2.0);
    };
    auto rightAligned = [&](const QString &text, int column, double baseline) {
        g.drawText(text, anchor[size_t(column)] - g.textWidth(text), baseline);
    };

    // The head of the first page: band, title, caption.
    g.setColor(100, 100, 100);
    g.fillRect(L, T, W, kBandHeight);
    g.setTextFont(kFont);
    g.setTextSize(18);
    g.setBold(true);
    g.setColor(255, 255, 255);
    const double ascent = g.textAscent();
    g.drawText(content.title, L + kTitleInset, (T + kBandHeight) - (kBandHeight - ascent) / 2);
    g.setTextFont(kFont);
    g.setTextSize(9);
    g.setBold(true);
    g.setColor(0, 0, 0);
    double y = T + kBandHeight + kCaptionGap;
    g.drawText(content.caption, L, y);

    int p = 1;       // the page being drawn
    int headed = 0;  // the last page that got the column headings
    qint64 shade = 0;
    for (int r = 0;; ++r) {
        if (r >= schedule.rowCount())
            break;
        if (y > H - kBottomMargin - kRowStep) {
            // "All pages" has no last page: only a range ending at page N
            // stops the run once page N is full.
            const int last = g.lastPage();
            if (last > 0 && last <= p)
                break;
            footer(p);
            if (!g.nextPage())
                return Outcome::JobFailed;
            ++p;
        }
        if (headed < p) {
            g.setTextFont(kFont);
            g.setTextSize(10);
            g.setBold(false);
            y = r == 0 ? T + kBandHeight + kRowStep + kFirstHeaderGap : T + kRowStep;
            for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
                rightAligned(schedule.headerData(c, Qt::Horizontal).toString(), c, y);
            g.drawLine(L, y + kRuleOffset, W, y + kRuleOffset);
            y += kRuleOffset;
            headed = p;
        }
        y += kRowStep;
        if (shade % 2 == 0) {
            // From 10 above the baseline to 4 below it.
            g.setColor(240, 240, 240);
            g.fillRect(L, y - kRowStep / 1.4, W, kRowStep);
            g.setColor(0, 0, 0);
        }
        ++shade;
        g.setTextFont(kFont);
        g.setTextSize(10);
        g.setBold(false);
        for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
            rightAligned(schedule.cellText(r, c), c, y);
    }
    footer(p);
    return Outcome::Printed;
}

void run(QWidget *parent, const Content &content)
{
    const ScheduleModel &schedule = *Exceptions::nonNull(content.schedule);
    Main *app = App();

    std::unique_ptr<Printer> printer = printing().createPrinter();
    if (!app->Prefs_PrinterSettings.isEmpty()) {
        printer->setSetupText(app->Prefs_PrinterSettings);
    } else {
        // The first print asks for a page setup and keeps it, even when the
        // print dialog is cancelled afterwards; Page Setup changes it later.
        QString setup;
        if (!interaction().pageSetup(nullptr, setup))
            return;
        printer->setSetupText(setup);
        app->Prefs_PrinterSettings = setup;
        app->Prefs_Save();
    }

    const PageValues before = printer->pageValues();
    const Anchors columns = anchors(before.left, before.width);

    if (!interaction().printDialog(nullptr, *printer))
        return;

    const PageValues page = printer->pageValues();
    if (schedule.rowCount() > 0 && !pageHoldsARow(page)) {
        showError(parent, GenericErrors::kError_PageTooSmall());
        return;
    }
    std::unique_ptr<PrinterGraphics> graphics = printer->begin();
    if (!graphics) {
        showError(parent, GenericErrors::kError_PrintingFailed());
        return;
    }
    if (drawPages(*graphics, page, columns, content) != Outcome::Printed) {
        graphics.reset();
        showError(parent, GenericErrors::kError_PrintingFailed());
    }
}

} // namespace SchedulePrintout
