#pragma once

#include "platform/htmlengine.h"

// The fallback engine: Qt's QTextBrowser, for a machine where the Chromium
// plug-in cannot be loaded. It shows the HTML subset Qt's rich text knows,
// fetches the page through the program's HTTPS connection (certificate
// checked, https only), runs no script and loads no pictures or other
// resources: nothing but the page's own text is ever read.
class TextBrowserEngine : public HtmlEngineFactory
{
public:
    QString engineName() const override { return QStringLiteral("QTextBrowser"); }
    QString unavailableReason() const override { return {}; }
    HtmlEnginePage *createPage(QWidget *parent, HtmlEngineClient *client) override;
};
