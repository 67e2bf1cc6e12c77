#include "platform/htmlengines.h"

#include "platform/htmlengine.h"
#include "platform/textbrowserengine.h"

#include "buildconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <cstdio>

namespace HtmlEngines {

namespace {

struct State
{
    HtmlEngineFactory *chosen = nullptr;   // the normal choice, once made
    HtmlEngineFactory *forTests = nullptr; // a test's engine, over it
    bool chromium = false;
    QString testFolder;
};

State &state()
{
    static State value;
    return value;
}

// While the engine's library loads, Qt WebEngine warns that it was not set
// up before the application object: it wants an OpenGL context made at
// start-up, which the program does without on purpose (see the plug-in).
// That one warning is dropped; every other message goes through.
QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void quietLoadHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (previousHandler())
        previousHandler()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

HtmlEngineFactory *loadPlugin(QString &why)
{
    for (const QString &path : pluginCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // The loader is never unloaded: the engine's library stays for the
        // rest of the run, as the views it made may outlive any owner.
        auto *loader = new QPluginLoader(path, QCoreApplication::instance());
        previousHandler() = qInstallMessageHandler(quietLoadHandler);
        QObject *instance = loader->instance();
        qInstallMessageHandler(previousHandler());
        auto *engine = qobject_cast<HtmlEngineFactory *>(instance);
        if (!engine) {
            why = loader->errorString();
            return nullptr;
        }
        why = engine->unavailableReason();
        return why.isEmpty() ? engine : nullptr;
    }
    why = QStringLiteral("%1 was not found").arg(pluginFileName());
    return nullptr;
}

} // namespace

QString pluginFileName()
{
    return QStringLiteral("brellum-webengine.so");
}

QStringList pluginCandidates()
{
    QStringList paths;
    if (!state().testFolder.isEmpty())
        paths << QDir(state().testFolder).filePath(pluginFileName());
    const QDir program(QCoreApplication::applicationDirPath());
    paths << program.filePath(pluginFileName());
    // The installed layout: <prefix>/bin/brellum and <prefix>/<libdir>/brellum/.
    paths << QDir::cleanPath(program.filePath(QStringLiteral(BRELLUM_PLUGIN_INSTALL_FOLDER) + QLatin1Char('/')
                                              + pluginFileName()));
    paths.removeDuplicates();
    return paths;
}

HtmlEngineFactory &factory()
{
    State &s = state();
    if (s.forTests)
        return *s.forTests;
    if (!s.chosen) {
        QString why;
        s.chosen = loadPlugin(why);
        s.chromium = s.chosen != nullptr;
        if (!s.chosen) {
            std::fprintf(stderr,
                         "Brellum: the web engine could not be loaded (%s); web pages are shown as plain "
                         "text pages instead.\n",
                         qPrintable(why));
            s.chosen = &textBrowserEngine();
        }
    }
    return *s.chosen;
}

bool chromiumLoaded()
{
    return state().chromium;
}

HtmlEngineFactory *setFactoryForTests(HtmlEngineFactory *engine)
{
    HtmlEngineFactory *previous = state().forTests;
    state().forTests = engine;
    return previous;
}

void setPluginFolderForTests(const QString &folder)
{
    state().testFolder = folder;
}

HtmlEngineFactory &textBrowserEngine()
{
    static TextBrowserEngine engine;
    return engine;
}

} // namespace HtmlEngines
