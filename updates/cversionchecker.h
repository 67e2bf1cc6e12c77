#pragma once

#include "platform/httpconnection.h"
#include "updates/updatereplies.h"

#include <QString>

#include <functional>
#include <memory>

class DownloadFile;

// One update check from start to end: asks the update service for the
// latest version, offers a newer one, asks where its file lies, lets the
// user choose where to save it, downloads it under "<name>.download" while
// the progress window follows, gives it the chosen name, tells how to
// install it and quits the program.
//
// Callers create one, call Check and forget it: it stays alive while its
// requests and dialogs run and deletes itself when the check is over. One
// check runs at a time: a second one asked for by the user brings the
// running one's window forward instead (and turns a silent launch check
// into one that reports).
//
// A manual check shows its progress and reports everything; an automatic
// one (at launch) says nothing until it finds a newer version, and from
// the moment the user chooses to download it reports every failure.
class cVersionChecker : public HttpConnection
{
    Q_OBJECT

public:
    cVersionChecker();
    ~cVersionChecker() override;

    // Starts the check for the product `sku`, named `applicationName` in
    // the texts, and returns at once.
    void Check(const QString &sku, const QString &applicationName, bool manual);

    // "What's new?" of an offer: the version history of product `sku` from
    // the running version to the offered one, in a new window; returns
    // once the user has closed it.
    static void ShowWhatsNew(const QString &sku, const QString &runningVersion, const QString &offeredVersion);

    // Whether a text is a download or redirect address the check may use:
    // an absolute https address.
    static bool isValidURL(const QString &text);

    // The save dialog for the download, in the Desktop folder (the home
    // folder when there is none), suggesting `fileName`. Answers the
    // chosen path, or "" when the user cancelled.
    static QString GetSaveFolder(const QString &fileName);

    // The check under way, or nullptr.
    static cVersionChecker *running();

    // What the request under way is: 0 the version check, 1 the download
    // location, 2 the download.
    qint64 stage() const { return mStage; }
    bool isManual() const { return mManual; }

    // Tests: what happens instead of quitting the program once a download
    // is complete and the user has read how to install it. An empty
    // function restores the quit.
    static void setQuitForTests(std::function<void()> quit);

private:
    void Event_Error(const HttpError &error);
    void Event_ContentReceived(const QUrl &url, int status, const QByteArray &body);
    void Event_ReceivingProgressed(qint64 receivedBefore, qint64 total, const QByteArray &piece);
    void Event_HeadersReceived(int status);

    void versionReply(const QByteArray &body);
    void locationReply(const QByteArray &body);
    void downloadReply(int status, const QByteArray &body);
    void startDownload(const QUrl &address);
    void followRedirect(const QString &address);
    bool downloadWindowGone() const;

    void showProgress();
    void comeForward();
    void cancelled();
    void showWhatsNew(const QString &offeredVersion);

    // Ends the check with the alert for an unusable reply (when the check
    // reports it), the one for a server that could not be reached, or the
    // one for a file that could not be written; the progress window closes
    // and a partly written download goes.
    void failUnusable();
    void failConnection(const HttpError &error);
    void failDisk();
    void end();

    QString mSKU;
    qint64 mStage = 0;
    QString mFileName; // suggested in the save dialog
    std::unique_ptr<DownloadFile> mFile;
    QString mAppName;
    bool mManual = false;

    UpdateReplies::VersionNumbers m_running;
    int m_downloadStatus = 0;
    UpdateReplies::BodyWatch m_body;
    int m_pageRedirects = 0;
    bool m_ended = false;
};
