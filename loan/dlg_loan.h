#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class AnchoredArea;
class CarryDate;
class LoanSchedule;
class BusyWheel;
class PictureCanvas;
class PowerActivity;
class ProcessInfo;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class ResultsGrid;
class ScheduleModel;
class ScheduleView;
class Toolbar_Main;
class cWindowMenuItem;

// The loan document window: one per open loan; it is the document. A user
// types the loan into its fields and pop-ups, computes it from the toolbar
// or the menus, and reads the instalment or the term, the six results and
// the whole schedule.
//
// The code is split by job: dlg_loan.cpp (construction and life cycle),
// dlg_loan_form.cpp (the controls), dlg_loan_inputs.cpp (fields, pop-ups,
// reset), dlg_loan_compute.cpp (the computation), dlg_loan_commands.cpp
// (toolbar and menu commands), dlg_loan_documents.cpp (Save, Save As, the
// closing question and opening a document, through LoanDocumentWindow),
// reports/dlg_loan_reports.cpp (the exports, the export options dialog and
// printing) and dlg_loan_standins.cpp (the windows that other parts of the
// program bring).
//
// What a document reader or writer uses: the field accessors below (their
// texts as shown; setFieldText() to fill one), selectPopupRow() for the four visible pop-ups (it runs
// the pop-up's selection handling exactly as a user's choice does, so
// TermsYear, Compounding and the compounding pop-up's enabling follow),
// then TermsYear and Compounding themselves, contentGeometry() and
// setContentGeometry() for the form's area, Changed, and Compute(true) for
// the silent recomputation after reading.
class Dlg_Loan : public QMainWindow
{
    Q_OBJECT

public:
    // The size of the form (the content area below the menu bar and the
    // toolbar) at creation, and its smallest size.
    static constexpr int kFormWidth = 540;
    static constexpr int kFormHeight = 529;
    static constexpr int kMinFormWidth = 540;
    static constexpr int kMinFormHeight = 500;

    // Builds the window from its form, invisible; its Opening runs before
    // the constructor returns.
    Dlg_Loan();
    ~Dlg_Loan() override;

    // The window's title: the document's name as the user sees it. The
    // title bar shows it as it is; Qt would take a "[*]" in it for its
    // modified mark and drop it, so it goes to the title bar escaped.
    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    // The text Qt's title bar is given for `title`.
    static QString titleBarText(const QString &title);

    qint64 DocumentNumber = 0; // index in Main::OpenedDoc
    qint64 WindowNumber = 0;   // number in the Window menu
    QString LoanFile;          // the document's file; empty for a window never saved
    QString SandBox_BookMark;
    int FullHeight = 0;        // the window's height when it opened
    bool Changed = false;      // unsaved changes
    // Payments and compounding periods per year (365: continuous). The
    // pop-ups set them; a document may set a value that has no row.
    qint64 TermsYear = 12;
    qint64 Compounding = 12;
    // True while the window writes its document; Close waits for it.
    bool Status_Saving_Document = false;

    // ---- Controls, by name ---------------------------------------------
    Toolbar_Main *ToolbarMain() const { return m_toolbar; }
    Toolbar_Main *toolbar() const { return m_toolbar; }
    QLineEdit *ImportePrestadoField() const { return m_amount; }
    QLineEdit *AnosField() const { return m_years; }
    QComboBox *Popup_Period() const { return m_period; }
    QLineEdit *InteresField() const { return m_rate; }
    QComboBox *Popup_InterestType() const { return m_interestType; }
    QComboBox *Popup_Compounding() const { return m_compounding; }
    QLineEdit *ED_StartDay() const { return m_startDay; }
    QComboBox *Popup_StartMonth() const { return m_startMonth; }
    QLineEdit *ED_StartYear() const { return m_startYear; }
    QComboBox *Popup_StartOrEnd() const { return m_timing; }
    QLineEdit *ImportePlazoField() const { return m_instalment; }
    ResultsGrid *LB_Results() const { return m_results; }
    ScheduleView *LB_Payments() const { return m_payments; }
    BusyWheel *ProgressWheel1() const { return m_wheel; }
    QLabel *ST_Status() const { return m_status; }
    PictureCanvas *CV_Status() const { return m_statusIcon; }
    // The schedule behind LB_Payments, in the order shown.
    ScheduleModel *scheduleModel() const { return m_schedule; }
    // The content area that holds the form.
    AnchoredArea *contentArea() const { return m_area; }

    // The form's size, and the window resized so that the form gets a size
    // (held to the form's smallest size).
    QSize contentSize() const;
    void setContentSize(const QSize &size);
    // The window size that gives the form `size`.
    QSize windowSizeFor(const QSize &size) const;
    // The form's area in global coordinates (what a document keeps), and
    // the window placed and sized so that the form gets that area. When the
    // area's corner is where the form already is, the window is only
    // resized: a window not placed yet is left to the desktop to place.
    // Otherwise the form's corner is kept as far as the window's frame,
    // title bar included, stays on the screen (WindowPlacement).
    QRect contentGeometry() const;
    void setContentGeometry(const QRect &area);

    // ---- Inputs -----------------------------------------------------------
    // Sets a field's text as code does (a document, a computation): a field
    // that is not being edited then shows the start of its text.
    void setFieldText(QLineEdit *field, const QString &text);
    // Selects a row of a pop-up by code and runs the pop-up's selection
    // handling, also when the row was already selected. A row the pop-up
    // does not have is ignored.
    void selectPopupRow(QComboBox *popup, int row);
    // Sets the term field's text as an opened document gives it: a term with
    // more decimals than the field's masks keep (a solved one) keeps them
    // through focus changes, as a term just solved does, since three could
    // stand for another number of payments.
    void setTermText(const QString &text);
    // Empties the window for a new loan: the Clear command.
    void Interface_ResetAll();

    // ---- Computing ---------------------------------------------------------
    // Reads the inputs, solves for the instalment or the term, and shows the
    // results and the schedule. `silent` keeps an incomplete input quiet
    // (no alert icon, no beep): the recomputation after opening a document.
    void Compute(bool silent);
    // The instalment that repays `amount` in `payments` payments at `rate`
    // per period, and the number of payments of `instalment`.
    static double Loan_GetTerm(double amount, double rate, qint64 payments, qint64 timing);
    static qint64 Loan_getTerms(double amount, double rate, double instalment, qint64 timing);
    bool isComputing() const { return m_computing; }
    // The schedule of a solved loan: `payments` rows of `instalment`
    // (already rounded to cents) on `amount` at `rate` per period (a
    // fraction), the first one period of TermsYear after `start`. The rows
    // come from the widget-free LoanSchedule and go into the list
    // LB_Payments (which Compute has emptied) through Repayment_AddToList.
    void Repayment_GenerateList(double instalment, qint64 payments, const CarryDate &start, double amount,
                                double rate);
    // Puts the rows of a schedule into the list, in payment order. The
    // schedule's model takes them in one step, so a long schedule is not
    // added to a view row by row.
    void Repayment_AddToList(LoanSchedule rows);

    // ---- Output ------------------------------------------------------------
    // The status line: `message` with the note picture, or with the alert
    // picture and a beep.
    void Interface_ShowStatus(const QString &message, bool alert);
    // The window at its full height, or cut off just above the schedule.
    void ShowList(bool show);

    // ---- Commands -----------------------------------------------------------
    void ToolbarMain_Pressed(QAction *item);
    bool _EditClear_Action();
    bool _EditSelectAllMenu_Action();
    bool _FileSave_Action();
    bool _FileSaveas_Action();
    bool _FileClose_Action();
    bool _ComputeCompute_Action();
    bool _FileExportAsText_Action();
    bool _FileExportAsExcelSheet_Action();
    bool _FilePrint_Action();
    bool _EditPreferences_Action();
    bool _FileExportAsHTML_Action();

    // The exports and the printout of the schedule.
    void Export_Text();
    void Export_Excel();
    void Export_HTML();
    void Repayment_PrintList();

    // ---- Life cycle ---------------------------------------------------------
    void Event_Opening();
    void Event_Activated();
    void Event_Deactivated();
    void Event_Moved();
    void Event_Closing();
    // Whether the window must stay open (the closing question); true cancels
    // the close, and stops a quit.
    bool Event_CancelClosing();
    // The window's share of menu enabling, while it is in front.
    void Event_MenuBarSelected();

    // Reads LoanFile into the window, recomputes and shows the window.
    // Answers whether the file was read. After an unexpected failure the
    // window stays hidden.
    bool OpenLoanFile();
    // Closes a window that never became a document (its reading failed
    // unexpectedly): no closing question, and its bounds do not become those
    // of the next new window; it leaves the count and the Window menu and
    // is released.
    void discard();

    // The Window menu's template entry.
    cWindowMenuItem *WindowMenuUntitled(int index) const;
    // The window's own entry in the Window menu: its element of
    // Main::WindowMenuItem, or the template for window 0.
    cWindowMenuItem *windowMenuEntry() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void selectDefaultRows();
    // Form (dlg_loan_form.cpp).
    void CreateControls();
    void StaticText4_Opening();
    void LB_Results_Opening();
    void LB_Payments_Opening();
    void Popup_Period_Opening();
    void Popup_Compounding_Opening();
    void Popup_InterestType_Opening();
    void Popup_StartMonth_Opening();
    void Popup_StartOrEnd_Opening();

    // Inputs (dlg_loan_inputs.cpp).
    bool isNumberField(const QObject *object) const;
    bool isDateField(const QObject *object) const;
    bool numberField_KeyDown(QLineEdit *field, QKeyEvent *key);
    void numberField_FocusReceived(QLineEdit *field);
    void numberField_FocusLost(QLineEdit *field);
    void dateField_KeyDown(QLineEdit *field);
    void dateField_FocusReceived(QLineEdit *field);
    void dateField_FocusLost(QLineEdit *field);
    void markChanged(bool refreshMenus);
    // Gives a number field the keyboard focus and runs its focus handling
    // also where no focus event comes (the field had the focus already, or
    // the window is not active).
    void focusNumberField(QLineEdit *field);
    void popupSelectionChanged(QComboBox *popup);
    void Popup_Period_SelectionChanged();
    void Popup_Compounding_SelectionChanged();
    void Popup_InterestType_SelectionChanged();
    void Popup_StartMonth_SelectionChanged();
    void Popup_StartOrEnd_SelectionChanged();

    // Commands (dlg_loan_commands.cpp).
    void registerCommands();
    void showPreferencesWindow();

    // The end of the window's place in the application's bookkeeping: its
    // Window-menu entry, Main::LoanDlg and its element of Main::OpenedDoc.
    void leaveApplication();

    // The export options dialog, run modally over this window
    // (reports/dlg_loan_reports.cpp).
    void showExportOptions();
    // The support window, from the toolbar's Help button
    // (dlg_loan_standins.cpp).
    void showSupportWindow();

    Toolbar_Main *m_toolbar = nullptr;
    AnchoredArea *m_area = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_years = nullptr;
    QComboBox *m_period = nullptr;
    QLineEdit *m_rate = nullptr;
    QComboBox *m_interestType = nullptr;
    QComboBox *m_compounding = nullptr;
    QLineEdit *m_startDay = nullptr;
    QComboBox *m_startMonth = nullptr;
    QLineEdit *m_startYear = nullptr;
    QComboBox *m_timing = nullptr;
    QLineEdit *m_instalment = nullptr;
    ResultsGrid *m_results = nullptr;
    ScheduleView *m_payments = nullptr;
    ScheduleModel *m_schedule = nullptr;
    QLabel *m_captionAmount = nullptr;   // StaticText1
    QLabel *m_captionRate = nullptr;     // StaticText2
    QLabel *m_captionYears = nullptr;    // StaticText3
    QLabel *m_captionPeriod = nullptr;   // StaticText4
    QLabel *m_captionInstalment = nullptr; // StaticText6
    QLabel *m_captionStart = nullptr;    // StaticText12
    QLabel *m_captionCompounding = nullptr; // StaticText13
    QLabel *m_unitYears = nullptr;       // StaticText11
    QLabel *m_unitPercent = nullptr;     // StaticText15
    BusyWheel *m_wheel = nullptr;
    QFrame *m_separator = nullptr;
    QLabel *m_status = nullptr;
    PictureCanvas *m_statusIcon = nullptr;
    QFrame *m_toolbarSeparator = nullptr;

    QString m_title;

    // The term the last computation solved, as written into the years
    // field. While the field still holds exactly this text it keeps it
    // through focus changes: the masks would round it to three decimals
    // and so change the number of payments it stands for.
    QString m_solvedTermText;

    // The power-saving hold of a running computation, the window's own.
    std::shared_ptr<PowerActivity> gProcess_Activity;
    ProcessInfo *gProcess_Info = nullptr;
    bool m_computing = false;
    bool m_closed = false;
};
