#pragma once

#include <QString>
#include <QStringList>

class HtmlEngineFactory;

// Which web engine the HTML views use. The first view made asks for it:
// the Chromium engine is then loaded from its plug-in library
// ("brellum-webengine.so"), looked for
//   1. in the folder a test named (setPluginFolderForTests),
//   2. beside the program (the build tree puts it there),
//   3. in the installed library folder, lib/brellum beside the program's
//      bin folder (where `cmake --install` puts it).
// When it cannot be loaded, the views fall back to a plain text browser,
// and say so once on the standard error. Nothing here runs at start-up.
namespace HtmlEngines {

// The engine in use, loading it the first time. Main thread only.
HtmlEngineFactory &factory();

// The plug-in's file name, and the paths tried for it, in order.
QString pluginFileName();
QStringList pluginCandidates();

// Whether the Chromium plug-in is the engine in use (false before the
// first view was made, and for the fallback).
bool chromiumLoaded();

// --- For tests ---------------------------------------------------------
// Makes every later view use `engine` (not owned); nullptr goes back to
// the normal choice. Answers the engine installed before.
HtmlEngineFactory *setFactoryForTests(HtmlEngineFactory *engine);
// Looks for the plug-in in `folder` first.
void setPluginFolderForTests(const QString &folder);
// A text browser engine, as the fallback uses (owned by the program).
HtmlEngineFactory &textBrowserEngine();

} // namespace HtmlEngines
