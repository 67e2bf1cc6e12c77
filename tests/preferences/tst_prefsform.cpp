// The preferences window's form: every control by name with its kind,
// place and text, the stacking and keyboard orders, the window's own
// settings, the rows of the pop-ups, and Return and Escape.
#include "prefsfixture.h"

#include "app/mainapp.h"
#include "platform/updownarrows.h"
#include "preferences/dlg_prefs.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

namespace {

// Each control as its accessor returns it.
QWidget *byAccessor(const Dlg_Prefs *w, const QString &name)
{
    // The names sit next to what each accessor returns, so controls() can check that an accessor
    // and findChild give the same widget; the table's order plays no part in the lookup.
    const std::pair<const char *, QWidget *> controls[] = {
        {"StaticText16", w->StaticText16()},
        {"Separator1", w->Separator1()},
        {"StaticText1", w->StaticText1()},
        {"Popup_DefaultPeriod", w->Popup_DefaultPeriod()},
        {"StaticText2", w->StaticText2()},
        {"Popup_DefaultInterestType", w->Popup_DefaultInterestType()},
        {"StaticText3", w->StaticText3()},
        {"Popup_DefaultCompounding", w->Popup_DefaultCompounding()},
        {"StaticText17", w->StaticText17()},
        {"Separator2", w->Separator2()},
        {"CK_UseThousandsSeparator", w->CK_UseThousandsSeparator()},
        {"StaticText15", w->StaticText15()},
        {"ED_Decimals", w->ED_Decimals()},
        {"UpDownArrows1", w->UpDownArrows1()},
        {"CK_Currency", w->CK_Currency()},
        {"StaticText13", w->StaticText13()},
        {"CB_CurrencySymbol", w->CB_CurrencySymbol()},
        {"Popup_SymbolPosition", w->Popup_SymbolPosition()},
        {"GroupBox7", w->GroupBox7()},
        {"ST_NumberPreview", w->ST_NumberPreview()},
        {"CK_CheckUpdatesAtLaunch", w->CK_CheckUpdatesAtLaunch()},
        {"PB_Close", w->PB_Close()},
        {"PB_Apply", w->PB_Apply()},
    };
    // A linear search over the 23 pairs, where the first pair whose name matches wins.
    for (const auto &control : controls) {
        if (name == QLatin1String(control.first))
            return control.second;
    }
    // An unknown name gives nullptr, and controls() then fails its QCOMPARE against the child that
    // findChild found.
    return nullptr;
}

// Gathers a pop-up's rows top to bottom, so a test can compare a whole menu with one QStringList.
QStringList rowTexts(const QComboBox *popup)
{
    QStringList texts;
    for (int row = 0; row < popup->count(); ++row) {
        // A separator row shows as "-".
        const bool separator = popup->itemData(row, Qt::AccessibleDescriptionRole).toString()
                               == QLatin1String("separator");
        // QComboBox::insertSeparator tags its row with "separator" under
        // AccessibleDescriptionRole, and the row's own text is empty, so without this check a
        // separator would read as "".
        texts << (separator ? QStringLiteral("-") : popup->itemText(row));
    }
    return texts;
}

// Gives the object name of the widget that has keyboard focus, or an empty string when no widget
// has it, so that focus can be compared by name.
QString focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    // An editable combo box's text field stands for the combo box.
    if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

// Qt Test runs each private slot as a test function, in declaration order. A slot ending in _data
// fills the rows for the slot of the same name. Each test function builds its own PrefsFixture and
// window.
class PrefsFormTest : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void stackingFollowsCreationOrder();
    void windowSettings();
    void keyboardOrder_data();
    void keyboardOrder();
    void rows();
    void decimalsTakeOneDigit();
    void typedSymbolNeverBecomesARow();
    void arrowsNeverTakeTheFocus();
    void returnAndEscape();
    void formStaysReadableUnderADarkTheme();
};

// One row per control, named after the control: its exact class name, its frame in window
// coordinates, its text and its boldness. Text defaults to "" and bold to false, and controls()
// reads them only for labels and buttons.
void PrefsFormTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");

    // The name does double duty, as the row's tag and as the objectName that controls() looks up.
    auto row = [](const char *name, const char *kind, QRect frame, const char *text = "", bool bold = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << frame
                            << QString::fromUtf8(text) << bold;
    };
    row("StaticText16", "QLabel", {20, 14, 476, 20}, "New Documents", true);
    row("Separator1", "QFrame", {20, 35, 489, 1});
    row("StaticText1", "QLabel", {0, 49, 155, 20}, "Period:");
    row("Popup_DefaultPeriod", "QComboBox", {158, 49, 152, 20});
    row("StaticText2", "QLabel", {0, 78, 155, 20}, "Interest Type:");
    row("Popup_DefaultInterestType", "QComboBox", {158, 78, 152, 20});
    row("StaticText3", "QLabel", {0, 107, 155, 20}, "Compounding:");
    row("Popup_DefaultCompounding", "QComboBox", {158, 107, 152, 20});
    row("StaticText17", "QLabel", {20, 146, 476, 20}, "Numbers", true);
    row("Separator2", "QFrame", {20, 167, 489, 1});
    row("CK_UseThousandsSeparator", "QCheckBox", {27, 181, 308, 20}, "Use thousands separators");
    row("StaticText15", "QLabel", {289, 181, 169, 20}, "Decimals:");
    // The field is 22 tall and starts one pixel above its caption at y 181, so the two are centred
    // on each other.
    row("ED_Decimals", "QLineEdit", {462, 180, 29, 22});
    row("UpDownArrows1", "UpDownArrows", {496, 180, 13, 23});
    row("CK_Currency", "QCheckBox", {27, 211, 120, 20}, "Currency");
    row("StaticText13", "QLabel", {216, 212, 70, 20}, "Symbol:");
    row("CB_CurrencySymbol", "QComboBox", {289, 210, 60, 22});
    row("Popup_SymbolPosition", "QComboBox", {358, 210, 151, 22});
    row("GroupBox7", "QGroupBox", {177, 251, 173, 42});
    row("ST_NumberPreview", "QLabel", {188, 262, 150, 20}, "1,500.00");
    row("CK_CheckUpdatesAtLaunch", "QCheckBox", {20, 316, 305, 20}, "Check for updates at launch");
    row("PB_Close", "QPushButton", {331, 316, 85, 20}, "Close");
    row("PB_Apply", "QPushButton", {424, 316, 85, 20}, "Apply");
}

// Each row must name exactly one visible widget that its accessor also returns. The widget must be
// of that exact class, in that exact frame, and a label or button must show the given text.
void PrefsFormTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, frame);
    QFETCH(QString, text);
    QFETCH(bool, bold);

    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // findChild searches recursively, so ST_NumberPreview is found even though its parent is
    // GroupBox7 rather than the window.
    auto *control = w->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(byAccessor(w, name), control);
    // className() gives the most derived class, so a subclass of QLabel would not match "QLabel".
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    // Places are in the window's content, also for the label in the group box.
    QCOMPARE(QRect(control->mapTo(w, QPoint(0, 0)), control->size()), frame);
    // isVisible() is true only when the control and every ancestor are shown, so a hidden group
    // box would fail its label here too.
    QVERIFY(control->isVisible());
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().bold(), bold);
        // The captions must not take selection or clicks, so a click on StaticText15 where it
        // covers the checkbox hits plain text.
        QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        QCOMPARE(button->text(), text);
    }
}

// QWidget::raise and lower reorder a parent's children() list, so among sibling widgets the list
// gives the stacking from bottom to top. A later widget draws over an earlier one.
void PrefsFormTest::stackingFollowsCreationOrder()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    const QStringList creation = {
        "CK_UseThousandsSeparator", "ED_Decimals", "UpDownArrows1", "CK_Currency", "CB_CurrencySymbol",
        "Popup_SymbolPosition", "StaticText13", "GroupBox7", "StaticText15", "PB_Apply", "StaticText1",
        "StaticText2", "StaticText3", "Popup_DefaultPeriod", "Popup_DefaultInterestType",
        "Popup_DefaultCompounding", "PB_Close", "CK_CheckUpdatesAtLaunch", "StaticText16", "Separator1",
        "StaticText17", "Separator2"};
    QStringList stacked;
    // Only the listed names are collected, so layouts and other internal children of the window do
    // not disturb the comparison.
    for (QObject *child : w->children()) {
        if (creation.contains(child->objectName()))
            stacked << child->objectName();
    }
    // Equal lists prove both membership and order. ST_NumberPreview is left out because its parent
    // is GroupBox7, not the window.
    QCOMPARE(stacked, creation);
    // The decimals caption lies over the right end of the thousands box.
    const QPoint overlap(300, 190);
    // The point 300,190 lies inside both CK_UseThousandsSeparator (x 27 to 334) and StaticText15
    // (x 289 to 457). childAt returns the topmost widget, so the caption must be stacked above the
    // checkbox.
    QCOMPARE(w->childAt(overlap), static_cast<QWidget *>(w->StaticText15()));
}

void PrefsFormTest::windowSettings()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QCOMPARE(w->objectName(), QStringLiteral("Dlg_Prefs"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
    QVERIFY(w->isWindow());
    QVERIFY(!w->isModal());
    QCOMPARE(w->size(), QSize(529, 356));
    // Equal minimum and maximum sizes pin the window at 529 by 356, so it cannot be resized; the
    // missing maximize hint matches that.
    QCOMPARE(w->minimumSize(), QSize(529, 356));
    QCOMPARE(w->maximumSize(), QSize(529, 356));
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    // With this attribute, closing the window destroys it; returnAndEscape relies on that to see
    // the window gone.
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

    // Apply is the default button, which Return presses, but it starts disabled until a value is
    // edited.
    QVERIFY(w->PB_Apply()->isDefault());
    QVERIFY(!w->PB_Apply()->isEnabled());
    QVERIFY(w->PB_Close()->isEnabled());
    // The captions are black on the light form, the decimals field black on white.
    QCOMPARE(w->StaticText1()->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w->ED_Decimals()->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    QCOMPARE(w->ED_Decimals()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    // The mask drops the vertical bits, so only the horizontal alignment is compared.
    QCOMPARE(w->ED_Decimals()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(w->ST_NumberPreview()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(w->StaticText1()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(w->StaticText16()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QVERIFY(w->GroupBox7()->title().isEmpty());
    QVERIFY(w->ST_NumberPreview()->parentWidget() == w->GroupBox7());
    for (QFrame *line : {w->Separator1(), w->Separator2()})
        QCOMPARE(line->frameShape(), QFrame::HLine);
}

// Each order begins and ends with CK_UseThousandsSeparator, so the last Tab proves that focus
// wraps round to the start. UpDownArrows1 never appears because it takes no focus.
void PrefsFormTest::keyboardOrder_data()
{
    QTest::addColumn<bool>("currency");
    QTest::addColumn<bool>("applyEnabled");
    QTest::addColumn<QStringList>("order");

    // Twelve names mean eleven Tab presses, from the thousands box round to itself.
    QTest::newRow("everything enabled")
        << true << true
        << QStringList{"CK_UseThousandsSeparator", "ED_Decimals", "CK_Currency", "CB_CurrencySymbol",
                       "Popup_SymbolPosition", "PB_Apply", "Popup_DefaultPeriod", "Popup_DefaultInterestType",
                       "Popup_DefaultCompounding", "PB_Close", "CK_CheckUpdatesAtLaunch", "CK_UseThousandsSeparator"};
    // Disabled controls are passed by: as the window opens on a first run.
    QTest::newRow("currency off, nothing to apply")
        << false << false
        << QStringList{"CK_UseThousandsSeparator", "ED_Decimals", "CK_Currency", "Popup_DefaultPeriod",
                       "Popup_DefaultInterestType", "Popup_DefaultCompounding", "PB_Close",
                       "CK_CheckUpdatesAtLaunch", "CK_UseThousandsSeparator"};
}

void PrefsFormTest::keyboardOrder()
{
    QFETCH(bool, currency);
    QFETCH(bool, applyEnabled);
    QFETCH(QStringList, order);

    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // Setting these before the Tab walk decides which controls are enabled, and so which ones Tab
    // may stop on.
    w->CK_Currency()->setChecked(currency);
    w->PB_Apply()->setEnabled(applyEnabled);
    // With TabFocusReason the walk starts as if the user had tabbed into the first control.
    w->CK_UseThousandsSeparator()->setFocus(Qt::TabFocusReason);
    QStringList visited{focusedName()};
    // The loop starts at 1 because the starting control is already recorded, so it presses Tab
    // order.size() - 1 times.
    for (int i = 1; i < order.size(); ++i) {
        // For an editable combo box the focus widget is its inner line edit; focusedName() maps
        // that back to the combo box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedName();
    }
    QCOMPARE(visited, order);
}

void PrefsFormTest::rows()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    const QStringList periods = {"Weekly", "Two-weekly", "Monthly",     "Quarterly", "Semiannually", "Annually",
                                 "-",      "Semimonthly", "4 Weeks",    "2 Months",  "4 Months"};
    QCOMPARE(rowTexts(w->Popup_DefaultPeriod()), periods);
    QCOMPARE(rowTexts(w->Popup_DefaultCompounding()), QStringList{"Continuous"} + periods);
    QCOMPARE(rowTexts(w->Popup_DefaultInterestType()), (QStringList{"Nominal", "Effective", "Compounded"}));
    QCOMPARE(rowTexts(w->Popup_SymbolPosition()), (QStringList{"Before number", "After number"}));
    QCOMPARE(rowTexts(w->CB_CurrencySymbol()), (QStringList{"$", "€", "£", "¥"}));
    // The separators cannot be chosen.
    auto *model = qobject_cast<QStandardItemModel *>(w->Popup_DefaultPeriod()->model());
    QVERIFY(model);
    // Row 6 is the "-" in the period list; with ItemIsEnabled cleared it can be neither clicked
    // nor chosen with the arrow keys.
    QVERIFY(!(model->item(6)->flags() & Qt::ItemIsEnabled));
}

void PrefsFormTest::decimalsTakeOneDigit()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QLineEdit *field = w->ED_Decimals();
    // A maximum length of 1 caps the field at a single character, which limits decimals to 0
    // through 9.
    QCOMPARE(field->maxLength(), 1);
    field->setFocus(Qt::TabFocusReason);
    field->clear();
    // Letters, signs and spaces are all refused, so the field stays empty.
    QTest::keyClicks(field, QStringLiteral("x-+ "));
    QCOMPARE(field->text(), QString());
    // The "4" is taken and the "7" is refused by the one-character limit, which leaves "4".
    QTest::keyClicks(field, QStringLiteral("47"));
    QCOMPARE(field->text(), QStringLiteral("4"));
    // Selected, the digit is replaced by the one typed.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("6"));
    QCOMPARE(field->text(), QStringLiteral("6"));
}

void PrefsFormTest::typedSymbolNeverBecomesARow()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QComboBox *symbol = w->CB_CurrencySymbol();
    QVERIFY(symbol->isEditable());
    // With no completer, typing "$" or a prefix of a row is not filled out to a row's text.
    QVERIFY(!symbol->completer());
    QCOMPARE(symbol->insertPolicy(), QComboBox::NoInsert);
    // Index -1 means no row is chosen when the window opens, so the text field alone holds the
    // symbol.
    QCOMPARE(symbol->currentIndex(), -1);

    // The currency box is checked first, because keyboardOrder shows the symbol fields being
    // passed over while it is off.
    w->CK_Currency()->setChecked(true);
    symbol->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(symbol->lineEdit(), QStringLiteral("CHF"));
    // Under NoInsert, Return keeps the typed text as the current text but adds no row, so the
    // count stays 4.
    QTest::keyClick(symbol->lineEdit(), Qt::Key_Return);
    QCOMPARE(symbol->count(), 4);
    QCOMPARE(symbol->currentText(), QStringLiteral("CHF"));
    symbol->lineEdit()->clear();
    // Typing a symbol that matches an existing row still adds nothing, so no duplicate "$" row
    // appears.
    QTest::keyClicks(symbol->lineEdit(), QStringLiteral("$"));
    QCOMPARE(symbol->currentText(), QStringLiteral("$"));
    QCOMPARE(symbol->count(), 4);
}

void PrefsFormTest::arrowsNeverTakeTheFocus()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    UpDownArrows *arrows = w->UpDownArrows1();
    // The arrows and both their buttons refuse focus, which is why Tab never stops on them.
    QCOMPARE(arrows->focusPolicy(), Qt::NoFocus);
    QCOMPARE(arrows->upButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(arrows->downButton()->focusPolicy(), Qt::NoFocus);
    // The up arrow is the upper half, the down arrow the lower.
    QCOMPARE(arrows->upButton()->geometry().top(), 0);
    // QRect::bottom() is top + height - 1, so this puts the down button on the widget's last pixel
    // row.
    QCOMPARE(arrows->downButton()->geometry().bottom(), arrows->height() - 1);
    QVERIFY(arrows->upButton()->geometry().bottom() < arrows->downButton()->geometry().top());

    // Focus is parked on another control so that any focus move caused by the arrows shows up.
    w->CK_Currency()->setFocus(Qt::TabFocusReason);
    // Nine is the largest value the one-digit field can hold, so the up arrow has nowhere to go.
    w->ED_Decimals()->setText(QStringLiteral("9"));
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    // At the bound nothing happens, not even a focus change.
    QCOMPARE(focusedName(), QStringLiteral("CK_Currency"));
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    // Stepping down from 9 gives 8 and moves focus into the field, unlike the refused step up.
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("8"));
    QCOMPARE(focusedName(), QStringLiteral("ED_Decimals"));
}

void PrefsFormTest::returnAndEscape()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // A snapshot of the stored preferences, so the first Return can be shown to write nothing.
    const QByteArray stored = fixture.preferencesContents();

    // Nothing to apply: Return does nothing.
    w->CK_UseThousandsSeparator()->setFocus(Qt::TabFocusReason);
    // Apply, the default button, is still disabled here, so Return neither applies nor closes.
    QTest::keyClick(w->CK_UseThousandsSeparator(), Qt::Key_Return);
    QVERIFY(w->isVisible());
    QCOMPARE(fixture.preferencesContents(), stored);

    // Once a value is edited, Return presses Apply, also from a text field.
    w->ED_Decimals()->setFocus(Qt::TabFocusReason);
    // Selecting all lets the "4" replace the digit; otherwise the one-character limit would refuse
    // it.
    w->ED_Decimals()->selectAll();
    QTest::keyClicks(w->ED_Decimals(), QStringLiteral("4"));
    QVERIFY(w->PB_Apply()->isEnabled());
    QTest::keyClick(w->ED_Decimals(), Qt::Key_Return);
    // Return in the field runs Apply. Apply updates the application's value and the stored file,
    // then disables itself, and the window stays open.
    QCOMPARE(fixture.app()->Prefs_Numbers_DisplayDecimalPlaces, 4);
    // The stored entry reads as the key, "=", a tab, the value and a newline.
    QVERIFY(fixture.preferencesContents().contains("\\Numbers_DisplayDecimalPlaces=\t4\n"));
    QVERIFY(!w->PB_Apply()->isEnabled());
    QVERIFY(w->isVisible());

    // Escape presses Close at any time.
    QPointer<Dlg_Prefs> guard(w);
    QTest::keyClick(w->ED_Decimals(), Qt::Key_Escape);
    QVERIFY(!Dlg_Prefs::openWindow());
    // WA_DeleteOnClose defers deletion through deleteLater, and delivering the pending
    // DeferredDelete events runs it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void PrefsFormTest::formStaysReadableUnderADarkTheme()
{
    // The application palette is global, so it is saved here and put back at the end to keep later
    // tests on the usual colours.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    {
        PrefsFixture fixture;
        Dlg_Prefs *w = fixture.openPrefs();
        // The captions are fixed black; what they stand on must stay light.
        const QImage form = w->grab().toImage();
        // The pixel 5 in from the left and 5 up from the bottom lies below every control (the
        // lowest ends at y 336) and left of the controls beside it, so it shows the form's own
        // background.
        const QColor ground = form.pixelColor(5, form.height() - 5);
        // Lightness runs from 0 to 255. The dark palette's 0x2B window would fail this, and the
        // message names the colour sampled.
        QVERIFY2(ground.lightness() > 180, qPrintable(ground.name()));
        // The checkbox caption must stay dark, not take the dark palette's light text colour, or
        // it would vanish on the light ground.
        QVERIFY(w->CK_Currency()->palette().color(QPalette::WindowText).lightness() < 100);
        QCOMPARE(w->ST_NumberPreview()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QApplication::setPalette(before);
}

BRELLUM_TEST(PrefsFormTest)
#include "tst_prefsform.moc"
