/*
 * Runs every registered test class in one process, under a throwaway folder for settings, caches,
 * data and runtime files, offscreen unless a platform is already set, and with en_US as the
 * default locale. Classes register through static initialisers that add a factory to a shared
 * list. main then makes each class in turn, runs it with QTest and deletes it, optionally keeping
 * to one class named in the environment.
 */
#include "support/testmain.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

struct Entry
{
    const char *name;
    std::function<QObject *()> factory;
};

std::vector<Entry> &entries()
{
    // The list is a function-local static, so registrations from other files' static initialisers
    // find it built, whatever order those files initialise in.
    static std::vector<Entry> list;
    return list;
}

} // namespace

int TestRegistry::add(const char *name, std::function<QObject *()> factory)
{
    entries().push_back({name, std::move(factory)});
    // Returns the count so that the macro has a value to initialise its static int with.
    return int(entries().size());
}

int main(int argc, char **argv)
{
    // Never touch the user's own configuration: every program gets a
    // fresh folder for settings, caches and data.
    QTemporaryDir home;
    // An unusable temporary folder ends the run with 2, before any test could touch the real
    // configuration.
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    // The runtime folder gets owner-only rights, as the XDG runtime folder requires.
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brellum"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const QByteArray only = qgetenv("BRELLUM_TEST_CLASS");
    int failures = 0;
    for (const Entry &entry : entries()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        QObject *test = entry.factory();
        failures += QTest::qExec(test, argc, argv);
        delete test;
        // A test may change the default locale, so resetting it here keeps every class starting
        // from en_US.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // `failures` adds up the results of every class, and the exit code only tells whether any of
    // them failed.
    return failures == 0 ? 0 : 1;
}
