/*
 * Tests the main toolbar: its nine items in fixed order, a flexible space that keeps Help and
 * Preferences at the right end, and presses reported through pressed with the action so the window
 * can dispatch by object name without losing focus. It also checks that separators and the space
 * lead to no command, that pictures are shared between toolbars, that each picture draws at 1x and
 * 2x, and that captions are localised. ToolbarWindow repeats the window's dispatch on item names.
 */
#include "menus/toolbar_main.h"
#include "support/testmain.h"
#include "texts/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// A stand-in for the loan window: a field that has the focus, the toolbar,
// and a dispatch on the pressed item's name as the window does.
class ToolbarWindow : public QMainWindow
{
public:
    ToolbarWindow()
    {
        toolbar = new Toolbar_Main(this);
        addToolBar(toolbar);
        field = new QLineEdit(this);
        setCentralWidget(field);
        // 540 wide is also the narrower of the two widths used in helpAndPreferencesAtTheRightEnd.
        resize(540, 529);
        // The toolbar is the connection's context, so the lambda goes with it. Only the six button
        // names are recorded; any other item name leaves commands unchanged.
        QObject::connect(toolbar, &Toolbar_Main::pressed, toolbar, [this](QAction *item) {
            const QString name = item->objectName();
            for (const char *command : {"ComputeButton", "ClearButton", "ExportButton",
                                        "PrintButton", "HelpButton", "PreferencesButton"}) {
                if (name == QLatin1String(command))
                    commands << name;
            }
        });
    }
    Toolbar_Main *toolbar = nullptr;
    QLineEdit *field = nullptr;
    // Names of the pressed buttons, in the order pressed.
    QStringList commands;
};

} // namespace

class ToolbarTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Texts::reset(); }

    void nineItemsInOrder();
    void helpAndPreferencesAtTheRightEnd();
    void pressingDispatchesByNameWithoutTakingFocus();
    void separatorsAndSpaceDoNothing();
    void windowsSharePictures();
    void picturesRenderAtEveryScale_data();
    void picturesRenderAtEveryScale();
    void localisedCaptions();
};

void ToolbarTest::nineItemsInOrder()
{
    Toolbar_Main toolbar;
    QCOMPARE(toolbar.objectName(), QStringLiteral("ToolbarMain"));
    const QList<QAction *> items = toolbar.items();
    // items() must give the same list, in the same order, as the toolbar's actions.
    QCOMPARE(items, toolbar.actions());

    const struct
    {
        const char *name;
        const char *caption;
        char kind; // b button, s separator, f flexible space
    } expected[] = {
        {"ComputeButton", "Compute", 'b'}, {"Separator1", "Untitled", 's'},
        {"ClearButton", "Clear", 'b'},     {"ExportButton", "Export", 'b'},
        {"Separator2", "Untitled", 's'},   {"PrintButton", "Print", 'b'},
        {"FlexibleSpace", "Untitled", 'f'}, {"HelpButton", "Help", 'b'},
        {"PreferencesButton", "Preferences", 'b'},
    };
    QCOMPARE(items.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QAction *item = items.at(i);
        QCOMPARE(item->objectName(), QString::fromLatin1(expected[i].name));
        QCOMPARE(item->text(), QString::fromLatin1(expected[i].caption));
        QVERIFY(item->isEnabled());
        QCOMPARE(item->isSeparator(), expected[i].kind == 's');
        // Only real buttons carry a picture; separators and the flexible space have none.
        QCOMPARE(item->icon().isNull(), expected[i].kind != 'b');
        if (expected[i].kind == 'b') {
            auto *button = qobject_cast<QToolButton *>(toolbar.widgetForAction(item));
            QVERIFY(button);
            // Buttons take no focus, so a click leaves the keyboard focus where it was;
            // pressingDispatchesByNameWithoutTakingFocus relies on this.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }
    QCOMPARE(toolbar.FlexibleSpace(), items.at(6));
    // The flexible space's widget expands horizontally, which is what pushes the last two buttons
    // to the right end.
    QCOMPARE(toolbar.widgetForAction(toolbar.FlexibleSpace())->sizePolicy().horizontalPolicy(),
             QSizePolicy::Expanding);
}

void ToolbarTest::helpAndPreferencesAtTheRightEnd()
{
    // Checked at two widths, so the right group follows the window's edge instead of sitting at a
    // fixed x.
    for (int width : {540, 900}) {
        ToolbarWindow window;
        window.resize(width, 529);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Toolbar_Main *toolbar = window.toolbar;
        // Gives the geometry of the item's widget inside the toolbar.
        auto right = [toolbar](QAction *item) { return toolbar->widgetForAction(item)->geometry(); };
        // Left group in order, the right group flush with the end.
        QVERIFY(right(toolbar->ComputeButton()).right() < right(toolbar->ClearButton()).left());
        QVERIFY(right(toolbar->ExportButton()).right() < right(toolbar->PrintButton()).left());
        QVERIFY(right(toolbar->PrintButton()).right() < right(toolbar->HelpButton()).left());
        QVERIFY(right(toolbar->HelpButton()).right() < right(toolbar->PreferencesButton()).left());
        // Preferences must end within 16 pixels of the toolbar's right edge.
        QVERIFY2(toolbar->width() - right(toolbar->PreferencesButton()).right() < 16,
                 qPrintable(QString::number(width)));
        // At 540 the space must be wider than 135 pixels; at 900, wider than 225.
        QVERIFY(right(toolbar->FlexibleSpace()).width() > width / 4);
    }
}

void ToolbarTest::pressingDispatchesByNameWithoutTakingFocus()
{
    ToolbarWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.field->setFocus();
    QVERIFY(window.field->hasFocus());

    // Records every pressed signal, so the count and the first argument can be checked after the
    // clicks.
    QSignalSpy pressed(window.toolbar, &Toolbar_Main::pressed);
    QStringList all;
    for (QAction *item : {window.toolbar->ComputeButton(), window.toolbar->ClearButton(),
                          window.toolbar->ExportButton(), window.toolbar->PrintButton(),
                          window.toolbar->HelpButton(), window.toolbar->PreferencesButton()}) {
        QTest::mouseClick(window.toolbar->widgetForAction(item), Qt::LeftButton);
        all << item->objectName();
    }
    QCOMPARE(window.commands, all);
    QCOMPARE(pressed.count(), 6);
    // The signal carries the action itself, not its name.
    QCOMPARE(pressed.first().first().value<QAction *>(), window.toolbar->ComputeButton());
    // The field the user typed in keeps the focus.
    QVERIFY(window.field->hasFocus());
}

void ToolbarTest::separatorsAndSpaceDoNothing()
{
    ToolbarWindow window;
    QSignalSpy pressed(window.toolbar, &Toolbar_Main::pressed);
    // trigger() fires the items directly, without clicking any widget.
    for (QAction *item : {window.toolbar->Separator1(), window.toolbar->Separator2(),
                          window.toolbar->FlexibleSpace()})
        item->trigger();
    QVERIFY(window.commands.isEmpty());
    // Even an item pressed by code only reaches the window by its name.
    window.toolbar->ComputeButton()->trigger();
    QCOMPARE(window.commands, QStringList{"ComputeButton"});
    // Only a lower bound is checked. Whether pressed fires for the separators and the space is
    // left open; the window ignores their names either way.
    QVERIFY(pressed.count() >= 1);
}

void ToolbarTest::windowsSharePictures()
{
    ToolbarWindow first;
    ToolbarWindow second;
    // Each toolbar makes its own actions, yet the pictures are compared as the same cached icon.
    QVERIFY(first.toolbar->ComputeButton() != second.toolbar->ComputeButton());
    const QList<QAction *> a = first.toolbar->items();
    const QList<QAction *> b = second.toolbar->items();
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i)->icon().isNull())
            continue;
        QCOMPARE(a.at(i)->icon().cacheKey(), b.at(i)->icon().cacheKey());
    }
    QSet<qint64> distinct;
    for (QAction *item : a) {
        if (!item->icon().isNull())
            distinct.insert(item->icon().cacheKey());
    }
    // The six buttons have six distinct pictures.
    QCOMPARE(distinct.size(), 6);
}

void ToolbarTest::picturesRenderAtEveryScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("scale");
    for (const char *name : {"ComputeButton", "ClearButton", "ExportButton", "PrintButton",
                             "HelpButton", "PreferencesButton"}) {
        for (qreal scale : {1.0, 2.0}) {
            // Rows are tagged by name and scale, such as "ComputeButton@2x".
            QTest::addRow("%s@%gx", name, scale) << QString::fromLatin1(name) << scale;
        }
    }
}

void ToolbarTest::picturesRenderAtEveryScale()
{
    QFETCH(QString, name);
    QFETCH(qreal, scale);
    Toolbar_Main toolbar;
    QAction *item = toolbar.findChild<QAction *>(name);
    QVERIFY(item);
    const QPixmap picture = item->icon().pixmap(QSize(32, 32), scale);
    // 32×32 is the logical size, so scale 2 must give a 64×64 pixmap with device pixel ratio 2.
    QCOMPARE(picture.size(), QSize(32, 32) * scale);
    QCOMPARE(picture.devicePixelRatio(), scale);
    // Drawn, not an empty frame: opaque colour in the middle, clear corners.
    const QImage image = picture.toImage();
    // s is the width in device pixels, so 32 or 64.
    const int s = image.width();
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    int opaque = 0;
    // The central half square must be fully opaque. At s = 64, x and y run from 16 to 47, which is
    // 32 × 32 = 1024 pixels.
    for (int y = s / 4; y < 3 * s / 4; ++y) {
        for (int x = s / 4; x < 3 * s / 4; ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    }
    QCOMPARE(opaque, (s / 2) * (s / 2));
}

void ToolbarTest::localisedCaptions()
{
    // Button caption keys use the kStandardButtons prefix. Clear is missing from the table and
    // stays English.
    Texts::installTable(QStringLiteral("de"),
                        {{QStringLiteral("kStandardButtons.kComputeBtn"), QStringLiteral("Berechnen")},
                         {QStringLiteral("kStandardButtons.kPreferencesBtn"),
                          QStringLiteral("Einstellungen")}});
    Texts::setLanguage(QStringLiteral("de"));
    Toolbar_Main toolbar;
    QCOMPARE(toolbar.ComputeButton()->text(), QStringLiteral("Berechnen"));
    QCOMPARE(toolbar.PreferencesButton()->text(), QStringLiteral("Einstellungen"));
    QCOMPARE(toolbar.ClearButton()->text(), QStringLiteral("Clear"));
    // Separators and the space keep "Untitled" even with a language installed.
    QCOMPARE(toolbar.Separator1()->text(), QStringLiteral("Untitled"));
    QCOMPARE(toolbar.FlexibleSpace()->text(), QStringLiteral("Untitled"));
}

BRELLUM_TEST(ToolbarTest)
#include "tst_toolbar.moc"
