#include "platform/interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/pagesetup.h"
#include "platform/printing.h"

namespace {

Interaction *&installed()
{
    static Interaction *seam = nullptr;
    return seam;
}

// QMessageBox::setTextFormat covers only the main text; the informative
// label is created on demand and guesses rich text on its own, so a "<b>"
// in an explanation would be interpreted. Pin it to plain text.
void makeAllTextPlain(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    const auto labels = box.findChildren<QLabel *>();
    for (QLabel *label : labels)
        label->setTextFormat(Qt::PlainText);
}

QMessageBox::Icon iconFor(int kind)
{
    switch (kind) {
    case 0: return QMessageBox::Information;
    case 1: return QMessageBox::Warning;
    case 2: return QMessageBox::Critical;
    case 3: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

Interaction &interaction()
{
    static QtInteraction qtSide;
    return installed() ? *installed() : qtSide;
}

Interaction *setInteraction(Interaction *seam)
{
    Interaction *previous = installed();
    installed() = seam;
    return previous;
}

int QtInteraction::alert(const AlertSpec &spec)
{
    // Over the window it is about and modal to that window, or with no
    // parent and application-modal.
    QMessageBox box(spec.window);
    box.setWindowModality(spec.window ? Qt::WindowModal : Qt::ApplicationModal);
    box.setIcon(iconFor(spec.iconKind));
    box.setWindowTitle(spec.title);
    box.setText(spec.message);
    box.setInformativeText(spec.explanation);
    QPushButton *action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = nullptr;
    QPushButton *alternate = nullptr;
    if (spec.cancelVisible)
        cancel = box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
    if (spec.alternateVisible)
        alternate = box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
    makeAllTextPlain(box);
    // An address or a path in an alert can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
    const QAbstractButton *pressed = box.clickedButton();
    if (pressed && pressed == action)
        return ActionButton;
    if (pressed && pressed == cancel)
        return CancelButton;
    if (pressed && pressed == alternate)
        return AlternateButton;
    return CancelButton;
}

void QtInteraction::messageBox(const QString &text)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    makeAllTextPlain(box);
    box.exec();
}

QString QtInteraction::openFileName(QWidget *parent, const QString &caption,
                                    const QString &filter, const QString &directory)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtInteraction::saveFileName(QWidget *parent, const QString &caption,
                                    const QString &filter, const QString &proposedPath,
                                    const QString &defaultSuffix)
{
    // What QFileDialog::getSaveFileName does, with the default suffix that
    // it has no argument for.
    QFileDialog dialog(parent, caption, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A desktop's own dialog asks whether to replace the name as typed, and
    // Qt adds the suffix only once it has closed: "budget" would replace an
    // existing "budget.loan" without a word. Qt's dialog adds the suffix
    // first and asks about the file that will be written.
    if (!defaultSuffix.isEmpty())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void QtInteraction::beep()
{
    QApplication::beep();
}

bool QtInteraction::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool QtInteraction::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtInteraction::pageSetup(QWidget *parent, QString &setupText)
{
    const PageSetup setup = PageSetupText::decode(setupText).value_or(PageSetup::defaults());
    QPrinter printer;
    if (!setup.printerName.isEmpty() && QPrinterInfo::printerInfo(setup.printerName).isNull() == false)
        printer.setPrinterName(setup.printerName);
    printer.setPageLayout(setup.layout);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setupText = PageSetupText::encode({printer.printerName(), printer.pageLayout()});
    return true;
}

int QtInteraction::runDialog(QDialog &dialog)
{
    return dialog.exec();
}

bool QtInteraction::printDialog(QWidget *parent, Printer &printer)
{
    QPrinter *qtPrinter = printer.qtPrinter();
    if (!qtPrinter)
        return false;
    QPrintDialog dialog(qtPrinter, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtInteraction::popUpMenu(const QList<PopUpMenuEntry> &entries)
{
    QMenu menu;
    QList<QAction *> items;
    for (const PopUpMenuEntry &entry : entries) {
        if (entry.text == QLatin1String("-"))
            items.append(menu.addSeparator());
        else
            items.append(menu.addAction(entry.icon, entry.text));
    }
    const QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? int(items.indexOf(const_cast<QAction *>(chosen))) : -1;
}
