/*
 * Puts each focused control into one `Kind` and answers Select All questions by that kind: whether
 * there is something to select, doing the selection, and enabling the menu items that offer it. It
 * also measures text widths in the push-button font or a named font, and swaps the horizontal
 * positions of two buttons.
 */
#include "toolbox/motoolbox.h"

#include "platform/exceptions.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace moToolbox {

namespace {

// The object name that `findChildren` looks for when enabling every Select All item.
const QString kSelectAllItemName = QStringLiteral("EditSelectAllMenu");

// Single or no selection cannot take every row, so such views count as having nothing to select.
bool selectsSeveralRows(const QAbstractItemView *view)
{
    switch (view->selectionMode()) {
    case QAbstractItemView::MultiSelection:
    case QAbstractItemView::ExtendedSelection:
    case QAbstractItemView::ContiguousSelection:
        return true;
    default:
        return false;
    }
}

// The kinds are tested in this order; the first that fits decides. A
// combo box that cannot be edited is a pop-up menu and has nothing to
// select.
enum class Kind { TextField, TextArea, ComboBox, ListBox, Other };

Kind kindOf(const QWidget *control)
{
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractSpinBox *>(control))
        return Kind::TextField;
    if (qobject_cast<const QTextEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control))
        return Kind::TextArea;
    // A combo box that cannot be edited falls through, and since it is not an item view it ends as
    // `Kind::Other`.
    if (auto *combo = qobject_cast<const QComboBox *>(control); combo && combo->isEditable())
        return Kind::ComboBox;
    if (qobject_cast<const QAbstractItemView *>(control))
        return Kind::ListBox;
    return Kind::Other;
}

QString textOf(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    if (auto *edit = qobject_cast<const QTextEdit *>(control))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(control))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return {};
}

QFont fontFor(const QString &fontName, qint64 fontSize, bool bold)
{
    // An empty name or "system" in any letter case means the push-button font.
    const bool systemFont = fontName.isEmpty() || fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
    // The system font is the one push buttons draw their captions in, at
    // their size unless another is asked for.
    QFont font = QApplication::font("QPushButton");
    if (!systemFont)
        font.setFamilies({fontName});
    // A size of 0 or below keeps the push-button font's own size.
    if (fontSize > 0)
        font.setPointSizeF(double(float(fontSize)));
    font.setBold(bold);
    return font;
}

} // namespace

bool Interface_Control_CanSelectAll(const QWidget *control)
{
    if (!control)
        return false;
    switch (kindOf(control)) {
    case Kind::TextField:
    case Kind::TextArea:
    case Kind::ComboBox:
        // Text controls offer Select All only when they hold text.
        return !textOf(control).isEmpty();
    case Kind::ListBox: {
        auto *view = static_cast<const QAbstractItemView *>(control);
        // The model may be null. Only rows directly under the view's root index are counted.
        return selectsSeveralRows(view) && view->model() && view->model()->rowCount(view->rootIndex()) > 0;
    }
    case Kind::Other:
        break;
    }
    return false;
}

void Interface_Control_SelectAll(QWidget *control)
{
    if (!control)
        return;
    switch (kindOf(control)) {
    case Kind::TextField:
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
            spin->selectAll();
        break;
    case Kind::TextArea:
        if (auto *edit = qobject_cast<QTextEdit *>(control))
            edit->selectAll();
        else if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
            edit->selectAll();
        break;
    case Kind::ComboBox:
        // `lineEdit()` is checked for null before use; the whole of its text is selected.
        if (QLineEdit *edit = static_cast<QComboBox *>(control)->lineEdit())
            edit->setSelection(0, edit->text().size());
        break;
    case Kind::ListBox: {
        auto *view = static_cast<QAbstractItemView *>(control);
        QAbstractItemModel *model = view->model();
        QItemSelectionModel *selection = view->selectionModel();
        if (!selectsSeveralRows(view) || !model || !selection)
            break;
        // Row by row from the top, asking for the row count afresh each
        // time, so a model that changes meanwhile is never overrun.
        const QModelIndex root = view->rootIndex();
        // Column 0 with the `Rows` flag selects each full row.
        for (int row = 0; row < model->rowCount(root); ++row)
            selection->select(model->index(row, 0, root),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        break;
    }
    case Kind::Other:
        break;
    }
}

void Interface_Control_SelectAll_Enable(QWidget *control, QAction *selectAllItem)
{
    if (selectAllItem)
        selectAllItem->setEnabled(Interface_Control_CanSelectAll(control));
}

void Interface_Control_SelectAll_Enable(QWidget *control)
{
    // The menu items live under the application object or under the
    // windows whose menu bars show them; the same item may be reached
    // both ways.
    QList<QAction *> items;
    // There may be no application object yet, and then only top-level windows are searched.
    if (QCoreApplication *app = QCoreApplication::instance())
        items += app->findChildren<QAction *>(kSelectAllItemName);
    for (QWidget *window : QApplication::topLevelWidgets())
        items += window->findChildren<QAction *>(kSelectAllItemName);
    const bool enable = Interface_Control_CanSelectAll(control);
    // An item found both ways is simply set twice to the same value.
    for (QAction *item : std::as_const(items))
        item->setEnabled(enable);
}

qint64 Graph_GetTextSizeinPixels(const QString &text, const QString &fontName, qint64 fontSize,
                                 bool bold)
{
    // Empty text measures 0 without building a font.
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(fontFor(fontName, fontSize, bold));
    // Truncated toward zero: an advance of 41.7 gives 41.
    return qint64(std::trunc(metrics.horizontalAdvance(text)));
}

void Interface_SetButtonHeight(QWidget *control)
{
    Q_UNUSED(control);
}

void Interface_Linux_ArrangeControls(QWidget *window)
{
    Q_UNUSED(window);
}

void Interface_InvertButtons(QWidget *first, QWidget *second)
{
    // Both pointers go through `Exceptions::nonNull` before either button moves.
    Exceptions::nonNull(first);
    Exceptions::nonNull(second);
    // The first left edge is saved before moving; each button keeps its own y.
    const int firstLeft = first->x();
    first->move(second->x(), first->y());
    second->move(firstLeft, second->y());
}

} // namespace moToolbox
