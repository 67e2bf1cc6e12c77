#pragma once

#include <QList>
#include <QString>

#include <memory>

class CarryDate;
class PowerActivity;
class ProcessInfo;
class QAction;
class QDate;
class QWidget;
struct ScreenRecord;

// The version of the running program, as the long version text and the
// update check read it.
struct VersionData
{
    int majorVersion = 2;
    int minorVersion = 9;
    int patchVersion = 2;
    int stageCode = 3; // 0 development, 1 alpha, 2 beta, 3 final
    int nonReleaseVersion = 7;
};

// Shared operations of the program: alerts, control helpers, version, date
// and number helpers, screens, system information and power saving.
// Everything here runs on the event loop's thread.
namespace moToolbox {

// ---- Alerts -------------------------------------------------------------

// Icon codes of Interface_ShowAlert; any other value shows no icon.
enum AlertIcon : qint64 { kIconNote = 0, kIconCaution = 1, kIconStop = 2, kIconQuestion = 3 };

// Shows an application-modal alert through the interaction seam and waits
// for a button: 1 the action button, 0 the cancel button, 2 the alternate
// button (0 too for anything else). The action button always shows; the
// other two show when asked. With `beep` the system beep sounds once,
// before the alert. `parent` is not used unless `overParent` is set: then
// the alert shows over `parent` and is modal to it alone (a question about
// one document, which the user must see it is about). Texts are shown as
// plain text, exactly as given.
qint64 Interface_ShowAlert(qint64 iconCode, const QString &title, const QString &message,
                           const QString &explanation, const QString &actionCaption,
                           const QString &cancelCaption, const QString &alternateCaption,
                           bool showCancel, bool showAlternate, QWidget *parent, bool beep,
                           bool overParent = false);

// ---- Control helpers -----------------------------------------------------

// Whether Select All has something to select in `control`: a line edit,
// spin box, text edit or editable combo box with text, or an item view
// that selects several rows and has rows. False for any other control and
// for none.
bool Interface_Control_CanSelectAll(const QWidget *control);

// Edit > Select All on the focused control (may be null): the whole text
// of a text control, every row of a view that selects several rows;
// nothing for any other control.
void Interface_Control_SelectAll(QWidget *control);

// Enables the Select All menu item when Interface_Control_CanSelectAll
// says so, and disables it otherwise. A null item is left alone.
void Interface_Control_SelectAll_Enable(QWidget *control, QAction *selectAllItem);
// The same for every menu item named "EditSelectAllMenu" in the program.
void Interface_Control_SelectAll_Enable(QWidget *control);

// The width in pixels, truncated toward zero, of `text` drawn in the font
// `fontName` at `fontSize` points. The font name "System" (or none) and a
// size of 0 or less stand for the font and size a push button draws its
// caption in.
qint64 Graph_GetTextSizeinPixels(const QString &text, const QString &fontName, qint64 fontSize,
                                 bool bold);

// Kept for the windows that call them: button heights need no fixing and
// no window rearranges its controls here.
void Interface_SetButtonHeight(QWidget *control);
void Interface_Linux_ArrangeControls(QWidget *window);

// Exchanges the left edges of two buttons; everything else stays.
void Interface_InvertButtons(QWidget *first, QWidget *second);

// ---- Version, dates and numbers -------------------------------------------

// The running program's version data; 2.9.2 final, non-release 7, until
// the application object sets its own.
VersionData Application_VersionData();
void Application_SetVersionData(const VersionData &version);

// "2.9.2-US (7)": major.minor, ".patch" when the patch is above 0, the
// stage letter (d, a, b; none for final), "-" and the running
// localisation's language code when there is one, and " (non-release)"
// when that is above 0.
QString Application_GetLongVersion();
QString Application_GetLongVersion(const VersionData &version, const QString &languageCode);

// The date as the number YYYYMMDD (20240315). An invalid date stands for
// no date at all and throws NilObjectException.
qint64 Date_ConvertToNumber(const QDate &date);
qint64 Date_ConvertToNumber(const CarryDate &date);

// Reads an amount as a loan document stores it, whichever locale grouped
// it: blanks (ordinary, no-break, narrow and thin), "+", apostrophes
// (' and U+2019), U+00CA/U+00EA and the running locale's group separator
// go; when both "." and "," remain, the one that comes first groups
// thousands and the other is the decimal point; a lone "," is a decimal
// comma. Then the number at the start is read ("-", digits, one "."), 0
// when there is none.
double Numbers_StringToDecimal(const QString &text);

// ---- Screens ---------------------------------------------------------------

// The index of the first screen (Screens::all(), the main screen 0) whose
// box holds the point: from the available area's left and top, inclusive,
// to the screen's own left and top plus the available width and height,
// exclusive. 0 when no box holds it.
qint64 Screen_Which(qint64 left, qint64 top);
qint64 Screen_Which(const QList<ScreenRecord> &screens, qint64 left, qint64 top);

// Raises left and top to the available left and top of the screen that
// Screen_Which names, when they are below them (never lowers them), and
// answers whether the raised point lies in some screen's box. The raised
// values stay in the arguments either way. With no screen at all nothing
// changes and the answer is false.
bool Screen_ValidCoordinates(qint64 &left, qint64 &top);
bool Screen_ValidCoordinates(int &left, int &top);
bool Screen_ValidCoordinates(const QList<ScreenRecord> &screens, qint64 &left, qint64 &top);

// ---- System information and power saving ----------------------------------

// The operating system's family: "Linux" here ("Mac OS" on a Mac).
QString System_GetName();

// The running system's version for a support request: the kernel's
// major.minor.patch and the distribution's name, as in
// "6.1.0 Debian GNU/Linux 12 (bookworm)".
QString System_GetOSVersionStr();

// The text System_GetOSVersionStr builds from a kernel version text
// ("6.1.0-18-amd64": missing numbers count as 0) and a distribution name
// (left out when empty).
QString System_VersionText(const QString &kernelVersion, const QString &distribution);

// The release name of a Mac system version ("Catalina" for 10.15), empty
// when it has none. Used only for Mac version numbers.
QString System_MacReleaseName(int majorVersion, int minorVersion);

// Holds off power saving while a computation runs. `info` is set to the
// process's object either way; enable false begins a user-initiated
// activity and keeps it in `activity` (releasing one held before), enable
// true releases the held one, which ends it.
void Application_SetAppNapStatus(bool enable, std::shared_ptr<PowerActivity> &activity,
                                 ProcessInfo *&info);

// ---- Sandbox -----------------------------------------------------------------

// The program never runs sandboxed: file references are plain absolute
// paths and the bookmark operations below are inert.
bool Sandbox_isSandboxed();
// Always an empty text: no bookmark can be made.
QString Sandbox_Bookmark_Create(const QString &filePath);
// Always an empty path: bookmark data resolves to no file.
QString Sandbox_Bookmark_Access_Start(const QString &bookmarkData);
// Does nothing.
void Sandbox_Bookmark_Access_Stop(const QString &bookmarkData);

} // namespace moToolbox
