// A test-only Qt plugin that watches the real program start. Qt itself
// loads it into any Qt program run with
//   QT_PLUGIN_PATH=<the folder holding generic/>  QT_QPA_GENERIC_PLUGINS=brellumstartupprobe
// so the program carries no hook of its own. It writes to standard error:
//   "startup-probe: watching"  as soon as Qt has loaded it;
//   "startup-probe: modal <class>: <text>"  for each modal window, which it
//       then answers as a user would (Don't Save where offered, else the
//       Escape or the default button), so that nothing waits for a person;
//   "startup-probe: first window <class> <width>x<height>: <title>"  once a
//       loan window is up, after drawing it whole;
// and then closes that window, after which the program ends by itself.
// It also routes the program's web requests to a proxy that nobody answers,
// so that an update check at start-up never reaches the real web service.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void report(const QString &line)
{
    std::fprintf(stderr, "startup-probe: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void answer(QWidget *modal)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        report(QStringLiteral("modal %1: %2").arg(QLatin1String(modal->metaObject()->className()),
                                                  oneLine(modal->windowTitle())));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    QString text = box->text();
    if (!box->informativeText().isEmpty())
        text += QLatin1Char(' ') + box->informativeText();
    report(QStringLiteral("modal QMessageBox: %1").arg(oneLine(text)));
    // Closing a window must never write over the user's document.
    QAbstractButton *button = nullptr;
    for (QAbstractButton *candidate : box->buttons()) {
        if (box->buttonRole(candidate) == QMessageBox::DestructiveRole)
            button = candidate;
    }
    if (!button)
        button = box->escapeButton();
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().constFirst();
    if (button)
        button->click();
    else
        box->reject();
}

class StartupProbe : public QObject
{
public:
    StartupProbe()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
        m_timer.setInterval(25);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
        report(QStringLiteral("watching"));
    }

private:
    void look()
    {
        if (m_looking)
            return;
        m_looking = true;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Answered from the event loop, not from inside this look, and
            // only once.
            if (modal != m_answered) {
                m_answered = modal;
                QMetaObject::invokeMethod(modal, [modal] { answer(modal); }, Qt::QueuedConnection);
            }
        } else if (!m_first) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->inherits("Dlg_Loan")) {
                    m_first = window;
                    break;
                }
            }
            if (m_first) {
                // Drawing the whole window runs every paint of its controls.
                const QPixmap picture = m_first->grab();
                report(QStringLiteral("first window %1 %2x%3: %4")
                           .arg(QLatin1String(m_first->metaObject()->className()))
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(oneLine(m_first->windowTitle())));
                QWidget *first = m_first;
                QMetaObject::invokeMethod(first, [first] { first->close(); }, Qt::QueuedConnection);
            }
        }
        m_looking = false;
    }

    QTimer m_timer;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_answered;
    bool m_looking = false;
};

} // namespace

class StartupProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startupprobe.json")

public:
    QObject *create(const QString &key, const QString &) override
    {
        if (key.compare(QLatin1String("brellumstartupprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new StartupProbe;
    }
};

#include "startupprobe.moc"
