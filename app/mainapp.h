#pragma once

#include <QList>
#include <QObject>
#include <QIcon>
#include <QPointer>
#include <QString>

class Dlg_Loan;
class cWindowMenuItem;
class cRecentMenuItem;
class QUrl;
class QWidget;

// The application object: one instance for the run, reached through App().
// It owns the preference values, the list of loan windows ever opened, the
// Window-menu and Recent Documents entries, and handles the application's
// own commands. Its properties are public: the windows read and write them.
class Main : public QObject
{
    Q_OBJECT

public:
    Main();
    ~Main() override;
    Main(const Main &) = delete;
    Main &operator=(const Main &) = delete;

    // --- Version data -------------------------------------------------------
    static constexpr int MajorVersion = 2;
    static constexpr int MinorVersion = 9;
    static constexpr int BugVersion = 2;
    static constexpr int StageCode = 3; // final
    static constexpr int NonReleaseVersion = 7;

    // --- Start-up and environment ------------------------------------------
    bool Startingup = false;
    bool isSandBoxed = false;
    QString Prefs_AppVersion;
    QIcon Prefs_AppIcon; // the application icon; Prefs_AppIcon.pixmap(128) for 128 x 128
    QString Folder_Prefs; // the preferences folder; empty when none was found

    // --- Loan windows ---------------------------------------------------------
    QPointer<Dlg_Loan> LoanDlg;
    QList<QPointer<Dlg_Loan>> OpenedDoc{QPointer<Dlg_Loan>()};
    qint64 MainWindowCount = 0;
    qint64 Window_Number = 0;
    QList<QPointer<cWindowMenuItem>> WindowMenuItem{QPointer<cWindowMenuItem>()};
    QList<QPointer<Dlg_Loan>> WindowPtr{QPointer<Dlg_Loan>()};
    QPointer<QWidget> FocusedControl;

    // --- Recent Documents (element 0 the most recent) -----------------------
    QList<cRecentMenuItem *> RecentMenuItem;
    // The entries the list keeps, hidden ones (older entries of a file
    // listed again) included.
    static constexpr qsizetype kRecentDocumentsKept = 26;

    // --- Stored preferences ------------------------------------------------------
    qint64 Prefs_FileVersion = 0;
    qint64 Prefs_CheckForUpdatesAtLaunch = 0;
    qint64 Prefs_LastUpdateCheckDate = 0;
    QString Prefs_PrinterSettings;
    qint64 Prefs_Window_Left = 0;
    qint64 Prefs_Window_Top = 0;
    qint64 Prefs_Window_Width = 0;
    qint64 Prefs_Window_Height = 0;
    qint64 Prefs_KnowledgeBaseWindow_Top = 0;
    qint64 Prefs_KnowledgeBaseWindow_Left = 0;
    qint64 Prefs_KnowledgeBaseWindow_Width = 0;
    qint64 Prefs_KnowledgeBaseWindow_Height = 0;
    qint64 Prefs_KnowledgeBaseWindow_Splitter_Top = 0;
    qint64 Prefs_Numbers_UseThousandsSeparator = 0;
    qint64 Prefs_Numbers_DisplayDecimalPlaces = 0;
    qint64 Prefs_Numbers_DisplayCurrencySymbol = 0;
    QString Prefs_Numbers_CurrencySymbol;
    qint64 Prefs_Numbers_SymbolPosition = 0;
    qint64 Prefs_DefaultPeriod = 0;
    qint64 Prefs_DefaultInterestType = 0;
    qint64 Prefs_DefaultCompounding = 0;

    // --- Run-time values, not stored --------------------------------------------
    QString Prefs_NumberFormatStr;
    QString Prefs_ExportDelimiter;
    QString Prefs_ExportFormat;
    bool Transfer_Bool_Data = false;

    // --- Operations -------------------------------------------------------------
    void Interface_initIcons();
    void Log_Exception(const QString &place, const QString &kindText);
    QString Interface_GenerateNumberFormat() const;

    // Preferences file and folders.
    void Prefs_Load();
    // Every stored preference back to its default (the review state and
    // the Recent Documents list are not settings and stay).
    void Prefs_SetDefaults();
    void Prefs_Save();
    void Prefs_CreateFolders();
    void Prefs_CopyOldFiles();
    QString preferencesFilePath() const; // "Preferences" in Folder_Prefs, or empty

    // The user's folder that holds the maker's preference folders.
    static QString userPreferencesRoot();

    // Recent Documents: puts the document at the head of the list.
    void Interface_UpdateRecentItemMenu(const QString &file);

    // --- Application events ------------------------------------------------------
    void Event_Opening();
    void Event_Activated();
    void Event_DocumentCreated();
    void Event_DocumentOpened(const QString &file);
    // The desktop's reopen request is class "aevt", id "rapp". Answers whether
    // the event was handled (never).
    bool Event_AppleEventReceived(const QString &eventClass, const QString &eventId);

    // --- Document windows ----------------------------------------------------------
    void Document_Create(const QString &file, bool newDocument, bool unused, const QString &bookmark);
    bool Document_AlreadyOpened(const QString &file);
    void Document_SetSize();
    void ShowDialog(QWidget *window, QWidget *parent, bool modal);
    void Interface_UpdateWindowsMenu(const QString &title);
    // The title of a document's window: the file name up to its first ".loan".
    static QString documentTitle(const QString &file);
    // Two references to one file: paths compared exactly, after resolving
    // links and relative parts.
    static bool samePath(const QString &a, const QString &b);

    // --- Commands and menu enabling ------------------------------------------------
    void registerMenuHandlers();
    void Event_MenuBarSelected();
    bool _FileNew_Action();
    bool _AppleAboutMenu_Action();
    bool _FileOpen_Action();
    bool _FilePageSetup_Action();
    bool _EditPreferences_Action();
    bool _HelpAppMenu_Action();
    bool _HelpHomePageMenu_Action();
    bool _HelpSupportMenu_Action();
    bool _AppleCheckForUpdatesMenu_Action();
    bool _HelpWhatsNewMenu_Action();
    void ShowWhatsNew();

    // --- Help and web pages --------------------------------------------------------
    void Help_Show();
    // The user manual: Components/Help/<language or "us">/html/index.html
    // beside the program, else inFolderName/inDocumentName in inPath, else
    // inDocumentName or "User Guide.rtfd" in inPath, else inDocumentName (or
    // "User Guide.rtfd") beside the program, existing or not. A relative
    // inPath lies in the program's folder; an empty one is that folder.
    QString Help_GetManual(const QString &inPath, const QString &inFolderName, const QString &inDocumentName) const;
    // The help page beside the program (or in the installed data folder).
    static QString helpDocumentPath();
    // Hands a web page to the user's browser; when there is none to take
    // it, an alert says so and gives the address.
    void openWebPage(const QUrl &address);

    // The launch update check, at most once a day (updates/launchupdatecheck.cpp).
    void Prefs_CheckForUpdates();
    // Set by the program's start-up; tests leave it off, so that no test
    // asks the launch question or reaches the network without meaning to.
    bool CheckForUpdatesAtLaunchAllowed = false;

    // Ends the program once no loan window and no other window is left:
    // on Linux the menu bar lives in the windows, so nothing else could
    // reach the program.
    void quitWhenNoWindowLeft();
    // Set by the program's start-up; tests leave it off.
    bool QuitWithLastWindow = false;

private:
    struct StoredLine
    {
        const char *key;
        QString value;
        bool firstRun; // also in the file a first run writes
    };
    // Every stored preference as the file writes it, in the file's order.
    QList<StoredLine> storedLines() const;
    void writeFirstRunFile(const QString &path);
    // The Recent_Document lines of the preferences file, oldest first.
    QByteArray recentDocumentLines() const;
    // Puts the Recent_Document values read (Base64, oldest first) into the
    // list, as many as it keeps.
    void addRecentDocuments(const QList<QString> &storedOldestFirst);
};

// The application object registered at start-up. Throws an illegal-cast
// failure when there is none.
Main *App();
