#pragma once

#include "support/appfixture.h"
#include "support/scriptedinteraction.h"

#include <QString>
#include <QTemporaryDir>

class Dlg_Loan;
class Main;

// The application as start-up leaves it, with the scripted seam and a
// temporary folder for the files the tests write; loan windows are real
// windows on the offscreen screen. Declare one per test.
class ReportsFixture
{
public:
    ReportsFixture();

    Main *app() const { return &m_base.app(); }
    ScriptedInteraction &seam() { return m_seam; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // A new loan window with 150,000 at 5.50 % nominal, monthly, over
    // `years`, computed; its changed mark cleared.
    Dlg_Loan *computedWindow(const QString &years = QStringLiteral("30"));

    static QByteArray contentOf(const QString &path);
    static void writeFile(const QString &path, const QByteArray &bytes);
    // The names in `folder`, sorted, without "." and "..".
    static QStringList entries(const QString &folder);

private:
    ScriptedInteraction m_seam;
    AppFixture m_base;
    QTemporaryDir m_dir;
};
