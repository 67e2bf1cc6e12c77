#pragma once

#include "platform/printing.h"

#include <QList>
#include <QString>

#include <functional>

// A recording stand-in for the printing side: the printers it makes log
// every call of their setup and their graphics, and answer the page
// values, the page range and the font metrics that the test sets. It
// installs itself on construction and puts the previous side back when
// destroyed.
//
// Metrics: a text is `charWidth` times its length wide (times 1.2 when
// bold), and the ascent is `ascentShare` times the font size.
class RecordingPrinting : public Printing
{
public:
    struct Call
    {
        QString kind;        // "setSetupText", "begin", "setTextFont", "fillRect", "drawText", "nextPage", "end", ...
        QString text;        // the text drawn, the font or setup given
        QList<double> values; // the numbers given, in argument order
        // The graphics state at the call.
        QString font;
        double size = 0;
        bool bold = false;
        int red = 0, green = 0, blue = 0;
        int page = 1;         // the page the call drew on
    };

    RecordingPrinting();
    ~RecordingPrinting() override;
    RecordingPrinting(const RecordingPrinting &) = delete;
    RecordingPrinting &operator=(const RecordingPrinting &) = delete;

    // What the printers answer.
    PageValues page{0, 0, 540, 734, 612};
    int lastPage = 0;
    double charWidth = 5;
    double ascentShare = 0.75;
    bool beginFails = false;
    bool nextPageFails = false;
    // Called before every graphics call with its kind: a test throws from
    // here to play a failure in the middle of a print run.
    std::function<void(const QString &kind)> fault;

    std::unique_ptr<Printer> createPrinter() override;

    int printersMade() const { return m_printersMade; }
    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsOf(const QString &kind) const;
    // The texts drawn, in order.
    QStringList textsDrawn() const;
    // The number of pages of the last job (1 + its page breaks); 0 before
    // any job began.
    int pages() const;
    void clear() { m_calls.clear(); }

private:
    friend class RecordingPrinter;
    friend class RecordingGraphics;
    void log(Call call) { m_calls.append(std::move(call)); }

    Printing *m_previous = nullptr;
    int m_printersMade = 0;
    QList<Call> m_calls;
};
