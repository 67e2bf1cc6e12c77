#include "app/mainapp.h"
#include "support/appfixture.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString applicationFolder()
{
    return QCoreApplication::applicationDirPath();
}

void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Where Main::Help_GetManual finds the user manual. The program's folder is
// the test program's folder here; the tests put their files in a folder of
// their own inside it and start from another working folder, so that
// nothing is found by accident where the program was started.
class HelpManualTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void callersFolder_data();
    void callersFolder();
    void installedManualComesFirst();

private:
    std::unique_ptr<QTemporaryDir> m_besideProgram;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    QString m_startedIn;
};

void HelpManualTest::init()
{
    m_besideProgram = std::make_unique<QTemporaryDir>(applicationFolder() + QStringLiteral("/manual-XXXXXX"));
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(m_besideProgram->isValid() && m_elsewhere->isValid());
    m_startedIn = QDir::currentPath();
    QDir::setCurrent(m_elsewhere->path());
}

void HelpManualTest::cleanup()
{
    QDir::setCurrent(m_startedIn);
    m_besideProgram.reset();
    m_elsewhere.reset();
}

void HelpManualTest::callersFolder_data()
{
    QTest::addColumn<QString>("path");     // "<mine>" stands for the tests' folder's name
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files"); // made beside the program, in the tests' folder
    QTest::addColumn<QString>("found");    // relative to the tests' folder; "" = beside the program

    QTest::newRow("relative path: the caller's layout")
        << "<mine>" << "Docs" << QStringList{"Docs/Guide.html"} << "Docs/Guide.html";
    QTest::newRow("relative path: the document in it")
        << "<mine>" << "Docs" << QStringList{"Guide.html"} << "Guide.html";
    QTest::newRow("relative path: the user guide in it")
        << "<mine>" << "Docs" << QStringList{"User Guide.rtfd"} << "User Guide.rtfd";
    QTest::newRow("relative path with a dot")
        << "./<mine>/Docs" << "" << QStringList{"Docs/Guide.html"} << "Docs/Guide.html";
    // The empty path is the program's folder itself.
    QTest::newRow("empty path: the caller's layout")
        << "" << "<mine>" << QStringList{"Guide.html"} << "Guide.html";
    // Nothing found: the user guide beside the program, which need not exist.
    QTest::newRow("nothing anywhere") << "<mine>" << "Docs" << QStringList() << "";
}

void HelpManualTest::callersFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(QString, found);

    const QString mine = QFileInfo(m_besideProgram->path()).fileName();
    path.replace(QStringLiteral("<mine>"), mine);
    folder.replace(QStringLiteral("<mine>"), mine);
    for (const QString &file : files) {
        makeFile(m_besideProgram->filePath(file));
        // The same layout where the program was started must not count.
        makeFile(QDir(m_elsewhere->filePath(mine)).filePath(file));
    }

    AppFixture fixture;
    const QString manual = fixture.app().Help_GetManual(path, folder, QStringLiteral("Guide.html"));
    const QString expected = found.isEmpty() ? QDir(applicationFolder()).filePath(QStringLiteral("User Guide.rtfd"))
                                             : m_besideProgram->filePath(found);
    QCOMPARE(QDir::cleanPath(manual), QDir::cleanPath(expected));
}

void HelpManualTest::installedManualComesFirst()
{
    const QString components = QDir(applicationFolder()).filePath(QStringLiteral("Components"));
    if (QFileInfo::exists(components))
        QSKIP("the program's folder holds a Components folder of its own");
    const auto removeComponents = qScopeGuard([components] { QDir(components).removeRecursively(); });
    const QString english = components + QStringLiteral("/Help/us/html/index.html");
    makeFile(english);
    makeFile(m_besideProgram->filePath(QStringLiteral("Docs/Guide.html")));

    AppFixture fixture;
    const QString mine = QFileInfo(m_besideProgram->path()).fileName();
    // No folder for the running language ("US"; names differ in case on
    // Linux): the English one.
    QCOMPARE(fixture.app().Help_GetManual(mine, QStringLiteral("Docs"), QStringLiteral("Guide.html")), english);
    const QString ownLanguage = components + QStringLiteral("/Help/US/html/index.html");
    makeFile(ownLanguage);
    QCOMPARE(fixture.app().Help_GetManual(mine, QStringLiteral("Docs"), QStringLiteral("Guide.html")), ownLanguage);
}

BRELLUM_TEST(HelpManualTest)
#include "tst_helpmanual.moc"
