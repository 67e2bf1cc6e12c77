#pragma once

#include <QString>

#include <memory>

class QPrinter;

// What the program needs of a printer, kept behind an interface so that the
// layout of a printout can be tested by recording its drawing calls.
//
// A Printer is a printer setup: it takes our own page setup text
// (PageSetupText) and reports the page values of that setup. Its print job
// starts with begin(), after the print dialog (shown through the
// interaction seam) has been confirmed, and ends when the PrinterGraphics
// it handed out is destroyed.
//
// Every value is in points: the Qt side prints at a resolution of 72, so
// one unit of the graphics is one point.

// The page values of a setup, in the graphics' units. The printable area
// starts at (left, top) and is width x height; paperWidth is the width of
// the whole sheet, whose left edge lies at paperLeft (0 or less: the
// graphics start at the printable area, inside the sheet's margin).
struct PageValues
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int paperWidth = 0;
    int paperLeft = 0;
};

// The drawing side of a print job. Texts are drawn on one line at a
// baseline, never wrapped or shortened. Colours are red, green and blue
// from 0 to 255.
class PrinterGraphics
{
public:
    virtual ~PrinterGraphics() = default;

    virtual void setTextFont(const QString &name) = 0;
    virtual void setTextSize(double points) = 0;
    virtual void setBold(bool bold) = 0;
    virtual void setColor(int red, int green, int blue) = 0;
    virtual void fillRect(double x, double y, double width, double height) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawText(const QString &text, double x, double baseline) = 0;
    virtual double textWidth(const QString &text) = 0;
    virtual double textAscent() = 0;

    // The last page of the range chosen in the print dialog; 0 when the
    // user chose to print all pages (no limit).
    virtual int lastPage() const = 0;
    // Ends the current page and starts the next one. False when the job
    // failed (the printer or the file went away).
    virtual bool nextPage() = 0;
};

class Printer
{
public:
    virtual ~Printer() = default;

    // The page setup: our own setup text, which Page Setup stores. A text
    // that cannot be read leaves the default setup.
    virtual void setSetupText(const QString &text) = 0;
    virtual QString setupText() const = 0;

    // The page values of the setup as it stands now (the print dialog may
    // change the paper).
    virtual PageValues pageValues() const = 0;

    // The Qt printer that the print dialog works on; none for a printer
    // that only records.
    virtual QPrinter *qtPrinter() = 0;

    // Starts the print job; nothing when it cannot start (the output file
    // cannot be written, the printer is gone).
    virtual std::unique_ptr<PrinterGraphics> begin() = 0;
};

// Makes the printers: the Qt side unless a test installed another.
class Printing
{
public:
    virtual ~Printing() = default;
    virtual std::unique_ptr<Printer> createPrinter() = 0;
};

Printing &printing();

// Installs `side` (not owned) and returns the one it replaces; nullptr puts
// the Qt side back.
Printing *setPrinting(Printing *side);

// The Qt side: QPrinter at 72 dots an inch, drawn with QPainter.
class QtPrinting : public Printing
{
public:
    std::unique_ptr<Printer> createPrinter() override;
};
