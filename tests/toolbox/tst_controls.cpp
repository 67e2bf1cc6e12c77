/*
 * Tests moToolbox's control helpers: turning a Select All menu item on or off from a control's
 * state, selecting everything in a control, measuring a text's width in pixels, and two button
 * layout helpers. makeControl builds a widget of a named kind, and selectionOf reads back its
 * selection as one string. With these, selectAll runs every kind through the same
 * enable-then-select steps from its data table. The enable helper either gets a QAction or, when
 * none is passed, finds actions named EditSelectAllMenu under a window and under the application
 * object.
 */
#include "support/testmain.h"
#include "toolbox/motoolbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A control of the named kind with the given text or number of rows.
std::unique_ptr<QWidget> makeControl(const QString &kind, const QString &text, int rows)
{
    if (kind == QLatin1String("line edit"))
        return std::make_unique<QLineEdit>(text);
    if (kind == QLatin1String("spin box")) {
        auto spin = std::make_unique<QSpinBox>();
        // The text is read as the number, so "42" gives the value 42.
        spin->setValue(text.toInt());
        return spin;
    }
    if (kind == QLatin1String("text edit"))
        return std::make_unique<QTextEdit>(text);
    if (kind == QLatin1String("plain text edit"))
        return std::make_unique<QPlainTextEdit>(text);
    if (kind == QLatin1String("editable combo") || kind == QLatin1String("pop-up menu")) {
        auto combo = std::make_unique<QComboBox>();
        combo->setEditable(kind == QLatin1String("editable combo"));
        // A combo always gets one row, named "row" when the text is empty; only the editable kind
        // also puts the text in its line edit.
        combo->addItem(text.isEmpty() ? QStringLiteral("row") : text);
        if (combo->isEditable())
            combo->setEditText(text);
        return combo;
    }
    if (kind.startsWith(QLatin1String("list"))) {
        auto list = std::make_unique<QListWidget>();
        // "list multi" and "list extended" pick those modes; any other list kind is single
        // selection.
        if (kind.endsWith(QLatin1String("multi")))
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (kind.endsWith(QLatin1String("extended")))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int i = 0; i < rows; ++i)
            list->addItem(QString::number(i));
        return list;
    }
    if (kind == QLatin1String("table multi")) {
        // rows by 3 empty cells.
        auto table = std::make_unique<QTableWidget>(rows, 3);
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        return table;
    }
    if (kind == QLatin1String("check box"))
        return std::make_unique<QCheckBox>(text);
    // An unknown kind gives null, which selectAll's QVERIFY turns into a failure.
    return nullptr;
}

// What is selected in the control, as a text: the selected text, or the
// selected rows joined by ",".
QString selectionOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->selectedText();
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        return spin->findChild<QLineEdit *>()->selectedText();
    if (auto *edit = qobject_cast<QTextEdit *>(control))
        return edit->textCursor().selectedText();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        return edit->textCursor().selectedText();
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (!combo->lineEdit())
            return {};
        // Reported as start+length: a one-character text selected from 0 gives "0+1", and no
        // selection gives "-1+0", because selectionStart is then -1.
        return QStringLiteral("%1+%2").arg(combo->lineEdit()->selectionStart()).arg(combo->lineEdit()->selectedText().size());
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
        QStringList rows;
        // selectedRows counts only rows whose columns are all selected, so a table row counts only
        // if all three cells are selected.
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows << QString::number(index.row());
        // Sorted as text; this is enough for the single-digit row numbers used here.
        rows.sort();
        return rows.join(QLatin1Char(','));
    }
    return {};
}

} // namespace

class ControlHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void selectAll_data();
    void selectAll();
    void singleRowListKeepsItsSelection();
    void enableFindsTheMenuItemByName();
    void enableLeavesAMissingItemAlone();
    void textWidthIsTheButtonsCaptionWidth();
    void textWidthFollowsSizeAndWeight();
    void layoutHelpers();
};

void ControlHelpersTest::selectAll_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("selected");

    QTest::newRow("line edit") << "line edit" << "abc" << 0 << true << "abc";
    QTest::newRow("empty line edit") << "line edit" << "" << 0 << false << "";
    QTest::newRow("spin box") << "spin box" << "42" << 0 << true << "42";
    QTest::newRow("text edit") << "text edit" << "two words" << 0 << true << "two words";
    QTest::newRow("empty text edit") << "text edit" << "" << 0 << false << "";
    QTest::newRow("plain text edit") << "plain text edit" << "x" << 0 << true << "x";
    // A euro sign is a single UTF-16 unit, hence the expected "0+1".
    QTest::newRow("combo with euro") << "editable combo" << QString(QChar(0x20AC)) << 0 << true << "0+1";
    // An empty editable combo has nothing to select, so the item goes off and selectionStart stays
    // -1.
    QTest::newRow("empty combo") << "editable combo" << "" << 0 << false << "-1+0";
    QTest::newRow("pop-up menu") << "pop-up menu" << "Monthly" << 0 << false << "";
    QTest::newRow("multi list, three rows") << "list multi" << "" << 3 << true << "0,1,2";
    QTest::newRow("extended list") << "list extended" << "" << 2 << true << "0,1";
    QTest::newRow("multi list, no rows") << "list multi" << "" << 0 << false << "";
    // A single-selection list with no current row turns the item off and ends up with nothing
    // selected.
    QTest::newRow("single list") << "list single" << "" << 3 << false << "";
    QTest::newRow("multi table") << "table multi" << "" << 2 << true << "0,1";
    QTest::newRow("check box") << "check box" << "Currency" << 0 << false << "";
}

void ControlHelpersTest::selectAll()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(bool, enabled);
    QFETCH(QString, selected);

    std::unique_ptr<QWidget> control = makeControl(kind, text, rows);
    QVERIFY(control);
    QAction item;
    // The item starts in the opposite state, so a helper that left it alone would fail the
    // comparison.
    item.setEnabled(!enabled);
    moToolbox::Interface_Control_SelectAll_Enable(control.get(), &item);
    QCOMPARE(item.isEnabled(), enabled);

    moToolbox::Interface_Control_SelectAll(control.get());
    QCOMPARE(selectionOf(control.get()), selected);
}

void ControlHelpersTest::singleRowListKeepsItsSelection()
{
    std::unique_ptr<QWidget> control = makeControl(QStringLiteral("list single"), {}, 3);
    auto *list = static_cast<QListWidget *>(control.get());
    // With row 1 current in a single-selection list, Select All must leave just that row selected.
    list->setCurrentRow(1);
    moToolbox::Interface_Control_SelectAll(list);
    QCOMPARE(selectionOf(list), QStringLiteral("1"));

    // No control at all: nothing to do, and the item goes off.
    moToolbox::Interface_Control_SelectAll(nullptr);
    QAction item;
    moToolbox::Interface_Control_SelectAll_Enable(nullptr, &item);
    QVERIFY(!item.isEnabled());
}

void ControlHelpersTest::enableFindsTheMenuItemByName()
{
    // One item under a window, one under the application object, and an
    // item of another name that must stay as it is.
    QWidget window;
    auto *inWindow = new QAction(&window);
    inWindow->setObjectName(QStringLiteral("EditSelectAllMenu"));
    auto *other = new QAction(&window);
    other->setObjectName(QStringLiteral("EditClear"));
    // The holder is a child of the application object, so the action is found there, and the
    // unique_ptr deletes it at the end so it does not linger into later tests.
    auto holder = std::make_unique<QObject>(qApp);
    auto *inApp = new QAction(holder.get());
    inApp->setObjectName(QStringLiteral("EditSelectAllMenu"));

    QLineEdit empty;
    // No action is passed, so the helper has to find the actions by name: an empty text turns both
    // off and leaves EditClear untouched.
    moToolbox::Interface_Control_SelectAll_Enable(&empty);
    QVERIFY(!inWindow->isEnabled());
    QVERIFY(!inApp->isEnabled());
    QVERIFY(other->isEnabled());

    QLineEdit full(QStringLiteral("1,000.00"));
    moToolbox::Interface_Control_SelectAll_Enable(&full);
    QVERIFY(inWindow->isEnabled());
    QVERIFY(inApp->isEnabled());
}

void ControlHelpersTest::enableLeavesAMissingItemAlone()
{
    QLineEdit edit(QStringLiteral("abc"));
    // A null action must be accepted, and enabling must not select the text as a side effect.
    moToolbox::Interface_Control_SelectAll_Enable(&edit, nullptr);
    QVERIFY(!edit.hasSelectedText());
}

void ControlHelpersTest::textWidthIsTheButtonsCaptionWidth()
{
    // An empty text measures 0 pixels.
    QCOMPARE(moToolbox::Graph_GetTextSizeinPixels(QString(), QStringLiteral("System"), 0, false), 0);

    const QString caption = QStringLiteral("Submit Review");
    QPushButton button(caption);
    // The fractional width the button's own font gives for the caption, which "System" at size 0
    // is expected to match.
    const double drawn = QFontMetricsF(button.font()).horizontalAdvance(caption);
    const qint64 width = moToolbox::Graph_GetTextSizeinPixels(caption, QStringLiteral("System"), 0, false);
    QVERIFY(width > 0);
    // Truncated, never rounded up.
    QCOMPARE(width, qint64(std::floor(drawn)));
}

void ControlHelpersTest::textWidthFollowsSizeAndWeight()
{
    const QString text = QStringLiteral("Contact Support");
    const QString family = QStringLiteral("DejaVu Sans");
    const qint64 small = moToolbox::Graph_GetTextSizeinPixels(text, family, 10, false);
    const qint64 large = moToolbox::Graph_GetTextSizeinPixels(text, family, 20, false);
    const qint64 bold = moToolbox::Graph_GetTextSizeinPixels(text, family, 10, true);
    QVERIFY(small > 0);
    // Doubling the point size must give more than 1.5 times the width; with integer arithmetic, a
    // small width of 100 needs more than 150.
    QVERIFY(large > small * 3 / 2);
    QVERIFY(bold > small);
}

void ControlHelpersTest::layoutHelpers()
{
    QWidget window;
    auto *first = new QPushButton(QStringLiteral("OK"), &window);
    auto *second = new QPushButton(QStringLiteral("Cancel"), &window);
    first->setGeometry(20, 10, 80, 24);
    second->setGeometry(120, 14, 90, 30);

    // Neither helper moves or resizes these buttons.
    moToolbox::Interface_SetButtonHeight(first);
    moToolbox::Interface_Linux_ArrangeControls(&window);
    QCOMPARE(first->geometry(), QRect(20, 10, 80, 24));
    QCOMPARE(second->geometry(), QRect(120, 14, 90, 30));

    // Swaps only the x positions: each button keeps its own y, width and height, so OK goes from x
    // 20 to 120 but stays at y 10 and 80 by 24.
    moToolbox::Interface_InvertButtons(first, second);
    QCOMPARE(first->geometry(), QRect(120, 10, 80, 24));
    QCOMPARE(second->geometry(), QRect(20, 14, 90, 30));
}

// Supplies the test program's main for this class.
BRELLUM_TEST(ControlHelpersTest)
#include "tst_controls.moc"
