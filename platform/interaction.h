#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

class Printer;
class QDialog;
class QWidget;

// What an alert shows. The icon kind is -1 (none), 0 (note), 1 (caution),
// 2 (stop) or 3 (question); the action button is always shown.
struct AlertSpec
{
    int iconKind = -1;
    QString title;
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
    bool cancelVisible = false;
    bool alternateVisible = false;
    // The window the alert is about, or none. With a window the alert shows
    // over it and is modal to it alone, so the user sees which window it
    // asks about; with none it is application-modal.
    QWidget *window = nullptr;
};

// One entry of a pop-up menu; the text "-" makes a separator.
struct PopUpMenuEntry
{
    QString text;
    QIcon icon;
};

// The one seam through which the program talks to the user modally and hands
// things to the desktop. The program uses the Qt implementation; tests install
// a scripted one so that nothing ever blocks on a real dialog.
class Interaction
{
public:
    // Results of alert(): which button ended it.
    enum AlertResult { CancelButton = 0, ActionButton = 1, AlternateButton = 2 };

    virtual ~Interaction() = default;

    // Shows an alert and waits: application-modal, or modal to the window
    // it is about (AlertSpec::window); texts are plain text.
    virtual int alert(const AlertSpec &spec) = 0;
    // A plain message box with a single OK button; the text is plain text.
    virtual void messageBox(const QString &text) = 0;
    // File dialogs; an empty result means the user cancelled. A save
    // dialog given a default suffix ("txt", without the dot) adds it to a
    // name typed without one.
    virtual QString openFileName(QWidget *parent, const QString &caption,
                                 const QString &filter, const QString &directory) = 0;
    // The save dialog. `defaultSuffix` ("loan", "txt"; no dot) is added to a
    // name the user gives without any suffix ("budget" becomes
    // "budget.loan"), before the dialog asks whether to replace an existing
    // file, so that the question is about the file that will be written.
    virtual QString saveFileName(QWidget *parent, const QString &caption,
                                 const QString &filter, const QString &proposedPath,
                                 const QString &defaultSuffix = QString()) = 0;
    virtual void beep() = 0;
    // Hands a web address to the user's browser.
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens a file with the application the desktop associates with it.
    virtual bool openFile(const QString &path) = 0;
    // The page-setup dialog on the setup held by `setupText` (our own page
    // setup text; empty for the defaults). On confirm, `setupText` holds the
    // new setup and the answer is true; on cancel nothing changes.
    virtual bool pageSetup(QWidget *parent, QString &setupText) = 0;
    // Runs one of the program's own modal dialogs to its end and answers
    // its result (QDialog::Accepted or Rejected).
    virtual int runDialog(QDialog &dialog) = 0;
    // The print dialog for `printer`; true when the user chose to print
    // (the printer then holds the choices), false on cancel.
    virtual bool printDialog(QWidget *parent, Printer &printer) = 0;
    // Pops up a menu of `entries` at the mouse pointer and waits. Answers
    // the index of the entry chosen, or -1 when the menu was dismissed.
    virtual int popUpMenu(const QList<PopUpMenuEntry> &entries) = 0;
};

// The seam in use: the Qt one unless a test installed another.
Interaction &interaction();

// Installs `seam` (not owned) and returns the one it replaces; nullptr puts
// the Qt implementation back.
Interaction *setInteraction(Interaction *seam);

// The production side, built on Qt's dialogs and QDesktopServices.
class QtInteraction : public Interaction
{
public:
    int alert(const AlertSpec &spec) override;
    void messageBox(const QString &text) override;
    QString openFileName(QWidget *parent, const QString &caption,
                         const QString &filter, const QString &directory) override;
    QString saveFileName(QWidget *parent, const QString &caption,
                         const QString &filter, const QString &proposedPath,
                         const QString &defaultSuffix = QString()) override;
    void beep() override;
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    bool pageSetup(QWidget *parent, QString &setupText) override;
    int runDialog(QDialog &dialog) override;
    bool printDialog(QWidget *parent, Printer &printer) override;
    int popUpMenu(const QList<PopUpMenuEntry> &entries) override;
};
