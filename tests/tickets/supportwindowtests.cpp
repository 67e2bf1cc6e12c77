/*
 * Opens and closes the support windows for the support tests and reads their state: the list rows
 * as joined strings, the boldness of a title, the HTML last given to the engine, and a value from
 * a preferences file. The helpers go through the window's own list and model, so the tests see
 * what the window shows.
 */
#include "supportwindowtests.h"

#include "support/dlg_newticket.h"
#include "support/dlg_tickets.h"
#include "support/knowledgebaselist.h"
#include "support/knowledgebasemodel.h"
#include "support/fakehtmlengine.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPointer>
#include <QtTest>

namespace SupportWindowTests {

Dlg_Tickets *openSupportWindow()
{
    Dlg_Tickets *window = Dlg_Tickets::instance();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the support window did not show");
    return window;
}

void closeSupportWindows()
{
    // The pointers are gathered first and held as QPointer. Deleting one window may delete another
    // listed one; that pointer then turns null, and delete on null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dlg_Tickets *>(window) || qobject_cast<Dlg_NewTicket *>(window))
            windows.append(window);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    // Flushes any deleteLater calls made while closing, so that no window lingers into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRect mapped(const QWidget *control, const QWidget *window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

QStringList rowsOf(const Dlg_Tickets *window)
{
    const KnowledgeBaseModel *model = window->articles();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        auto cell = [&](int column, int role) { return model->data(model->index(row, column), role).toString(); };
        // Joins the id and title from column 0, the flag picture from column 2 and the media
        // picture from column 1, in that order.
        rows << QStringList{cell(0, KnowledgeBaseModel::ArticleIdRole), cell(0, Qt::DisplayRole),
                            cell(2, KnowledgeBaseModel::PictureNameRole), cell(1, KnowledgeBaseModel::PictureNameRole)}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

bool titleIsBold(const Dlg_Tickets *window, int row)
{
    const KnowledgeBaseModel *model = window->articles();
    return qvariant_cast<QFont>(model->data(model->index(row, 0), Qt::FontRole)).bold();
}

void clickRow(Dlg_Tickets *window, int row)
{
    KnowledgeBaseList *list = window->LB_KnowledgeBase();
    // visualRect gives viewport coordinates, so the click goes to the viewport at the centre of
    // the cell.
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

QString pageShown(const FakeHtmlEngine &engine)
{
    const QList<FakeHtmlEngine::Load> loads = engine.loads();
    return loads.isEmpty() ? QString() : loads.last().html;
}

QString storedValue(const QString &preferencesFile, const char *key)
{
    QFile file(preferencesFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines look like "\key=\tvalue", and the rest of the line after the tab is the value. A key
    // that only begins another key's name does not match, because "=" must follow it directly.
    const QByteArray head = "\\" + QByteArray(key) + "=\t";
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(head))
            return QString::fromUtf8(line.mid(head.size()));
    }
    return {};
}

} // namespace SupportWindowTests
