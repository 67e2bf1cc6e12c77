/*
 * Records every call of the interaction seam and answers it from a queue of values that a test
 * fills in advance. next() takes the front answer or, when the queue is empty, the method's own
 * default, so answers must be queued in the order the program will ask for them. Dialog scripts
 * form a second queue that only runDialog uses. The constructor installs this object as the seam
 * and the destructor puts back whatever was installed before, so nested instances must be
 * destroyed in the reverse order of their creation.
 */
#include "support/scriptedinteraction.h"

#include "platform/printing.h"

#include <QDialog>
#include <QPrinter>
#include <QFileInfo>

ScriptedInteraction::ScriptedInteraction()
    : m_previous(setInteraction(this))
{
}

ScriptedInteraction::~ScriptedInteraction()
{
    setInteraction(m_previous);
}

QList<ScriptedInteraction::Call> ScriptedInteraction::callsOf(const QString &kind) const
{
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.kind == kind)
            result.append(call);
    }
    return result;
}

QStringList ScriptedInteraction::kinds() const
{
    QStringList result;
    for (const Call &call : m_calls)
        result.append(call.kind);
    return result;
}

QVariant ScriptedInteraction::next(const QVariant &fallback)
{
    // An empty queue gives the fallback, so a prompt the test did not answer behaves as the
    // default for its kind.
    return m_answers.isEmpty() ? fallback : m_answers.takeFirst();
}

int ScriptedInteraction::alert(const AlertSpec &spec)
{
    m_calls.append({QStringLiteral("alert"),
                    {spec.title, spec.message, spec.explanation, spec.actionCaption,
                     spec.cancelCaption, spec.alternateCaption},
                    spec});
    // onAlert runs before the answer is taken, so it sees the program in the state it is in while
    // the alert stands.
    if (onAlert)
        onAlert(spec);
    return next(int(ActionButton)).toInt();
}

void ScriptedInteraction::messageBox(const QString &text)
{
    m_calls.append({QStringLiteral("messageBox"), {text}, {}});
}

QString ScriptedInteraction::openFileName(QWidget *, const QString &caption,
                                          const QString &filter, const QString &directory)
{
    m_calls.append({QStringLiteral("openFileName"), {caption, filter, directory}, {}});
    return next(QString()).toString();
}

QString ScriptedInteraction::saveFileName(QWidget *, const QString &caption,
                                          const QString &filter, const QString &proposedPath,
                                          const QString &defaultSuffix)
{
    m_calls.append({QStringLiteral("saveFileName"), {caption, filter, proposedPath, defaultSuffix}, {}});
    // An empty choice means a cancel and comes back without a suffix. The dot check looks at the
    // file name only, so "/tmp/v1.0/report" with suffix "pdf" gains ".pdf", while "notes.txt" is
    // left alone.
    QString chosen = next(QString()).toString();
    // As Qt's dialog does: only a name with no dot at all gets the suffix.
    if (!chosen.isEmpty() && !defaultSuffix.isEmpty() && !QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
        chosen += QLatin1Char('.') + defaultSuffix;
    return chosen;
}

void ScriptedInteraction::beep()
{
    m_calls.append({QStringLiteral("beep"), {}, {}});
}

bool ScriptedInteraction::openUrl(const QUrl &url)
{
    m_calls.append({QStringLiteral("openUrl"), {url.toString(QUrl::FullyEncoded)}, {}});
    return next(true).toBool();
}

bool ScriptedInteraction::openFile(const QString &path)
{
    m_calls.append({QStringLiteral("openFile"), {path}, {}});
    return next(true).toBool();
}

bool ScriptedInteraction::pageSetup(QWidget *, QString &setupText)
{
    m_calls.append({QStringLiteral("pageSetup"), {setupText}, {}});
    const QVariant answer = next(false);
    // A string answer both confirms and replaces the setup text. Any other value is read as a bool
    // and leaves the text as it was.
    if (answer.typeId() == QMetaType::QString) {
        setupText = answer.toString();
        return true;
    }
    return answer.toBool();
}

int ScriptedInteraction::runDialog(QDialog &dialog)
{
    m_calls.append({QStringLiteral("runDialog"), {dialog.objectName(), dialog.windowTitle()}, {}});
    // Presetting Rejected means that a script which never closes the dialog, or no script at all,
    // still answers rejected.
    dialog.setResult(QDialog::Rejected);
    // The dialog is shown without an event loop, so a script can work its controls as on a visible
    // dialog and the call still returns at once.
    dialog.show();
    if (!m_dialogScripts.isEmpty())
        m_dialogScripts.takeFirst()(dialog);
    // Only a dialog that the script left open is rejected; one it accepted or rejected keeps that
    // result.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

bool ScriptedInteraction::printDialog(QWidget *, Printer &printer)
{
    m_calls.append({QStringLiteral("printDialog"), {}, {}});
    const QVariant answer = next(false);
    if (answer.typeId() == QMetaType::QString) {
        // Without a Qt printer, the string answer still confirms the dialog but redirects nothing
        // into a file.
        if (QPrinter *qtPrinter = printer.qtPrinter()) {
            qtPrinter->setOutputFormat(QPrinter::PdfFormat);
            qtPrinter->setOutputFileName(answer.toString());
        }
        return true;
    }
    return answer.toBool();
}

int ScriptedInteraction::popUpMenu(const QList<PopUpMenuEntry> &entries)
{
    QStringList texts;
    for (const PopUpMenuEntry &entry : entries)
        texts.append(entry.text);
    m_calls.append({QStringLiteral("popUpMenu"), texts, {}});
    const QVariant answer = next(-1);
    // A string answer picks the first entry with exactly that text. No match gives -1, the same
    // value as a dismissed menu.
    if (answer.typeId() == QMetaType::QString)
        return int(texts.indexOf(answer.toString()));
    return answer.toInt();
}
