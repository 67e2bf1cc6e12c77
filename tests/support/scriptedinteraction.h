#pragma once

#include "platform/interaction.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

// A scripted stand-in for the interaction seam: it records every call and
// answers from a queue. It installs itself on construction and puts the
// previous seam back when destroyed, so a test simply declares one.
//
// Answers: alert() takes the next queued int (default: the action button),
// the file dialogs the next queued string (default: empty, a cancel; the
// save dialog adds its default suffix to a name without any suffix, as the
// real dialog does),
// openUrl()/openFile() the next queued bool (default: true), pageSetup() the
// next queued value: a string confirms with that setup text, a bool confirms
// (true) or cancels (false) leaving the text; the default cancels.
// printDialog() takes the next queued value: a bool prints (true) or cancels
// (false); a string prints into that PDF file (on a printer that has a Qt
// printer); the default cancels. runDialog() shows the dialog, hands it to
// the next queued dialog script (answerDialog()), which works its controls
// as a user would, and answers the dialog's result; with no script queued
// the dialog is rejected, as Escape would.
// popUpMenu() takes the next queued int (the index chosen) or string (the
// entry with that text); the default dismisses the menu (-1).
class ScriptedInteraction : public Interaction
{
public:
    struct Call
    {
        QString kind;          // "alert", "messageBox", "openFileName", ...
        QStringList texts;     // the texts it was given, in argument order
        AlertSpec alert;       // for "alert"
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    void answer(const QVariant &value) { m_answers.append(value); }
    void answerDialog(std::function<void(QDialog &)> script) { m_dialogScripts.append(std::move(script)); }
    // When set, runs as each alert comes, before it is answered: a test
    // looks there at what stands on the screen while the alert shows.
    std::function<void(const AlertSpec &)> onAlert;

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsOf(const QString &kind) const;
    int count(const QString &kind) const { return int(callsOf(kind).size()); }
    // The kinds of all calls in order, e.g. {"beep", "alert"}.
    QStringList kinds() const;
    void clear() { m_calls.clear(); }
    bool answersLeft() const { return !m_answers.isEmpty(); }

    int alert(const AlertSpec &spec) override;
    void messageBox(const QString &text) override;
    QString openFileName(QWidget *parent, const QString &caption,
                         const QString &filter, const QString &directory) override;
    // Records the caption, filter, proposed path and default suffix.
    QString saveFileName(QWidget *parent, const QString &caption,
                         const QString &filter, const QString &proposedPath,
                         const QString &defaultSuffix = QString()) override;
    void beep() override;
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    bool pageSetup(QWidget *parent, QString &setupText) override;
    // Records the dialog's object name and window title.
    int runDialog(QDialog &dialog) override;
    bool printDialog(QWidget *parent, Printer &printer) override;
    // Records the entries' texts ("-" for a separator).
    int popUpMenu(const QList<PopUpMenuEntry> &entries) override;

private:
    QVariant next(const QVariant &fallback);

    Interaction *m_previous = nullptr;
    QList<Call> m_calls;
    QList<QVariant> m_answers;
    QList<std::function<void(QDialog &)>> m_dialogScripts;
};
