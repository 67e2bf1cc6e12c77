// Creating, finding, placing and numbering the loan windows.
#include "app/mainapp.h"

#include "documents/documentalerts.h"
#include "documents/documentnames.h"
#include "documents/loandocumentfile.h"

#include "loan/dlg_loan.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/filefacts.h"
#include "platform/screens.h"
#include "platform/windowplacement.h"
#include "support/moreview.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace {

// canonicalFilePath resolves links and relative parts but is empty for a path that does not exist.
// Such a path falls back to its cleaned absolute form, so it can still be compared.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

} // namespace

QString Main::documentTitle(const QString &file)
{
    return DocumentNames::titleForFile(file);
}

bool Main::samePath(const QString &a, const QString &b)
{
    // An empty path matches nothing, not even another empty path.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

void Main::Event_DocumentCreated()
{
    Document_Create(QString(), true, false, QString());
    Prefs_CheckForUpdates();
}

void Main::Event_DocumentOpened(const QString &file)
{
    Document_Create(file, false, false, QString());
    Prefs_CheckForUpdates();
}

bool Main::Event_AppleEventReceived(const QString &eventClass, const QString &eventId)
{
    // A new window is made only for a reopen request that arrives after start-up while no loan
    // window is counted. The answer is false for every event.
    if (eventClass == QLatin1String("aevt") && eventId == QLatin1String("rapp") && !Startingup
        && MainWindowCount <= 0)
        Document_Create(QString(), true, false, QString());
    return false;
}

void Main::Document_Create(const QString &file, bool newDocument, bool unused, const QString &bookmark)
{
    Q_UNUSED(unused);
    // For a new document, the window is sized and entered in the Window menu before it shows. It
    // is then appended to OpenedDoc, and its DocumentNumber is its index there: 1 for the first,
    // since element 0 is an empty placeholder.
    if (newDocument) {
        auto *window = new Dlg_Loan();
        LoanDlg = window;
        Document_SetSize();
        Interface_UpdateWindowsMenu(QString());
        window->show();
        // Only the first window made during start-up asks for a review. Clearing Startingup lets
        // later windows cascade instead of returning to 2, 2.
        if (Startingup) {
            moReview::Ask_For_Review(window);
            Startingup = false;
        }
        OpenedDoc.append(window);
        window->DocumentNumber = OpenedDoc.size() - 1;
        return;
    }

    // An empty path opens nothing.
    if (file.isEmpty())
        return;
    // A file already shown in a window is brought to the front instead of being opened a second
    // time.
    if (Document_AlreadyOpened(file))
        return;

    // A document that cannot be read gets no window: an empty one tied to
    // the file would let a plain File > Save write a new loan's defaults
    // over it. Nothing is recorded either.
    const QString path = QFileInfo(file).absoluteFilePath();
    if (const auto problem = LoanDocumentFile::openProblem(path); problem != LoanDocumentFile::OpenProblem::None) {
        DocumentAlerts::show(DocumentAlerts::cannotOpen(problem));
        return;
    }

    auto *window = new Dlg_Loan();
    LoanDlg = window;
    window->setTitle(documentTitle(path));
    window->LoanFile = path;
    window->SandBox_BookMark = bookmark;
    if (Startingup) {
        moReview::Ask_For_Review(window);
        Startingup = false;
    }
    // The title is set first, so the Window menu shows the file's name and not the untitled text.
    Interface_UpdateWindowsMenu(window->Title());
    // QPointer becomes null if OpenLoanFile destroys the window, so the check below never touches
    // a deleted object.
    QPointer<Dlg_Loan> guard(window);
    window->OpenLoanFile();
    if (!guard || !guard->isVisible()) {
        // Reading failed after all (the failure has been reported): the
        // half-filled window goes at once, without the closing question and
        // without leaving its bounds for the next window. It is not
        // recorded, and no Recent Documents entry points at the file.
        if (guard)
            guard->discard();
        return;
    }
    // Files on a remote volume are left out of Recent Documents, but the preferences are saved in
    // either case.
    if (!FileFacts::isOnRemoteVolume(path))
        Interface_UpdateRecentItemMenu(path);
    Prefs_Save();
    OpenedDoc.append(window);
    window->DocumentNumber = OpenedDoc.size() - 1;
}

bool Main::Document_AlreadyOpened(const QString &file)
{
    if (file.isEmpty())
        return false;
    // The loop starts at 1 because element 0 is the empty placeholder. A window that has been
    // destroyed is a null QPointer and is skipped.
    for (qsizetype i = 1; i < OpenedDoc.size(); ++i) {
        Dlg_Loan *window = OpenedDoc.at(i);
        if (window && !window->LoanFile.isEmpty() && samePath(window->LoanFile, file)) {
            WindowPlacement::bringToFront(window);
            return true;
        }
    }
    return false;
}

void Main::Document_SetSize()
{
    Dlg_Loan *window = Exceptions::nonNull(LoanDlg.data());
    QRect bounds = window->geometry();

    // The first window, or the only one counted, starts at 2, 2.
    if (Startingup || MainWindowCount == 1) {
        Prefs_Window_Left = 2;
        Prefs_Window_Top = 2;
    }
    qint64 left = Prefs_Window_Left;
    qint64 top = Prefs_Window_Top;
    const bool onScreen = moToolbox::Screen_ValidCoordinates(left, top);
    if (onScreen) {
        // Each later window cascades 25 pixels right and down from the last stored position, so 2,
        // 2 becomes 27, 27.
        if (!Startingup && MainWindowCount > 1) {
            left += 25;
            top += 25;
        }
        // Clamping keeps a stored value outside int range from overflowing the narrowing cast.
        bounds.moveTo(int(std::clamp<qint64>(left, -100000, 100000)),
                      int(std::clamp<qint64>(top, -100000, 100000)));
    }

    const QList<ScreenRecord> screens = Screens::all();
    // h is the available height of the first listed screen, or 0 when no screen is listed; 0 falls
    // through to the minimum-size case.
    const int h = screens.isEmpty() ? 0 : screens.first().available.height();
    auto scaled = [h](double divisor) { return int(std::lround(h / divisor)); };
    int width = 700;
    int height = 0;
    // Examples: h = 1440 gives lround(1440 / 1.6) = 900, 1080 gives 1080 / 1.2 = 900, and 768
    // gives lround(760.4) = 760. The width stays 700 except below 600.
    if (h >= 1500)
        height = scaled(1.8);
    else if (h >= 1300)
        height = scaled(1.6);
    else if (h >= 1200)
        height = scaled(1.4);
    else if (h >= 850)
        height = scaled(1.2);
    else if (h >= 600)
        height = scaled(1.01);
    else {
        width = window->minimumWidth();
        height = window->minimumHeight();
    }
    bounds.setSize(QSize(width, height));

    // A position on no screen is left to the desktop, which puts the whole
    // window in sight; a chosen one is kept as far as the window's frame,
    // title bar included, still fits on the screen.
    QRect placed;
    if (onScreen) {
        placed = WindowPlacement::place(window, bounds, [this, window](const QRect &moved) {
            // Moved for its frame once shown: the next new window cascades
            // from where this one went, unless another one came since.
            if (LoanDlg == window) {
                Prefs_Window_Left = moved.left();
                Prefs_Window_Top = moved.top();
            }
        });
    } else {
        window->resize(bounds.size());
        placed = window->geometry();
    }
    // The stored position and size become what was actually placed, so the next window cascades
    // from here.
    Prefs_Window_Left = placed.left();
    Prefs_Window_Top = placed.top();
    Prefs_Window_Width = placed.width();
    Prefs_Window_Height = placed.height();
}

void Main::ShowDialog(QWidget *window, QWidget *parent, bool modal)
{
    catchUnexpected(QStringLiteral("[Main] ShowDialog (method)"), ExceptionReport::Log, [&] {
        QWidget *dialog = Exceptions::nonNull(window);
        if (parent) {
            const QRect p = parent->geometry();
            const QRect d = dialog->geometry();
            // The dialog is centred on its parent. For example, parent top 100 and height 600 with
            // dialog height 200 give 100 + 300 - 100 = 300; trunc drops any half pixel.
            const int top = int(std::trunc(p.top() + p.height() / 2.0 - d.height() / 2.0));
            const int left = int(std::trunc(p.left() + p.width() / 2.0 - d.width() / 2.0));
            dialog->setGeometry(left, top, d.width(), d.height());
        }
        if (modal) {
            dialog->setWindowModality(Qt::ApplicationModal);
            // A QDialog runs its own loop. Any other widget gets a local loop that waits for
            // events until the widget is hidden, or until the guard turns null because it was
            // deleted.
            if (auto *asDialog = qobject_cast<QDialog *>(dialog)) {
                asDialog->exec();
            } else {
                QPointer<QWidget> guard(dialog);
                dialog->show();
                while (guard && guard->isVisible())
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        } else {
            dialog->show();
            dialog->raise();
        }
    });
}

void Main::Interface_UpdateWindowsMenu(const QString &title)
{
    catchUnexpected(QStringLiteral("[Interface_UpdateWindowsMenu]"), ExceptionReport::LineBreak, [&] {
        // The counter rises before it is used, so the first call gives 1. Each list grows by at
        // most one entry, so index n is in range: size 1 with n = 1 appends to size 2.
        Window_Number += 1;
        const qint64 n = Window_Number;
        if (WindowMenuItem.size() - 1 < n)
            WindowMenuItem.append(nullptr);
        if (WindowPtr.size() - 1 < n)
            WindowPtr.append(nullptr);
        Dlg_Loan *window = Exceptions::nonNull(LoanDlg.data());

        // For n above zero, a missing title becomes the untitled text, a space and n, and a new
        // Window-menu entry tagged with n is created. For zero or less, the menu's template item
        // is reused and tagged 0.
        if (n > 0) {
            if (title.isEmpty())
                window->setTitle(GenericStrings::kUntitled() + QLatin1Char(' ') + QString::number(n));
            window->WindowNumber = n;
            auto *entry = new cWindowMenuItem();
            Exceptions::at(WindowMenuItem, n) = entry;
            MenuItems::setText(entry, window->Title());
            MenuItems::setAutoEnabled(entry, true);
            Menu::instance().WindowMenu()->addAction(entry);
            // The Window menu becomes the entry's Qt parent, so the entry is deleted along with
            // that menu.
            entry->setParent(Menu::instance().WindowMenu());
            MenuItems::setTag(entry, QString::number(n));
            Exceptions::at(WindowPtr, n) = window;
        } else {
            if (title.isEmpty())
                window->setTitle(GenericStrings::kUntitled());
            cWindowMenuItem *templateItem = Menu::instance().WindowMenuUntitled(-1);
            templateItem->setVisible(true);
            MenuItems::setText(templateItem, window->Title());
            MenuItems::setTag(templateItem, QStringLiteral("0"));
            MenuItems::setAutoEnabled(templateItem, true);
            window->WindowNumber = 0;
            Exceptions::at(WindowPtr, 0) = window;
        }
        CommandRouter::instance().refresh();
    });
}

void Main::quitWhenNoWindowLeft()
{
    // Checked once the closing has finished, so that the closing window no
    // longer counts.
    QTimer::singleShot(0, this, [this] {
        guardEntry([this] {
            // Nothing happens if quitting with the last window is off, a loan window is still
            // counted, or start-up is still under way.
            if (!QuitWithLastWindow || MainWindowCount > 0 || Startingup)
                return;
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *w : windows) {
                // Any visible top-level window other than a popup or a tooltip keeps the program
                // running.
                if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup)
                    && !(w->windowType() == Qt::ToolTip))
                    return;
            }
            QApplication::quit();
        });
    });
}
