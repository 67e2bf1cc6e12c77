#include "updates/cversionchecker.h"

#include "app/mainapp.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"
#include "updates/dlg_progress.h"
#include "updates/dlg_versionhistory.h"
#include "updates/downloadfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Redirect pages that name the next address in their link, followed one
// after the other before the download counts as broken (the connection
// follows those with a Location header itself, up to the same number).
constexpr int kMaxPageRedirects = 10;

QPointer<cVersionChecker> &current()
{
    static QPointer<cVersionChecker> checker;
    return checker;
}

std::function<void()> &quitOverride()
{
    static std::function<void()> quit;
    return quit;
}

// Quits as the File menu's Quit does: each window is closed (a changed
// document asks first, and may stop the quit), then the program ends.
void quitApplication()
{
    if (quitOverride()) {
        quitOverride()();
        return;
    }
    if (CommandRouter::closeAllWindows())
        QCoreApplication::quit();
}

QString withName(const QString &text, const QString &name)
{
    return Texts::replaceFirst(text, QStringLiteral("%1"), name);
}

// The alert for a reply that cannot be used: "Could not retrieve version
// Data. Corrupt data."
void showCorruptData()
{
    moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(),
                                   kCheckForUpdates::kErrorCorruptData(), QString(),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
}

} // namespace

cVersionChecker::cVersionChecker()
{
    setObjectName(QStringLiteral("cVersionChecker"));
    connect(this, &HttpConnection::headersReceived, this,
            [this](int status) { guardEntry([&] { Event_HeadersReceived(status); }); });
    connect(this, &HttpConnection::pieceReceived, this,
            [this](qint64 before, qint64 total, const QByteArray &piece) {
                guardEntry([&] { Event_ReceivingProgressed(before, total, piece); });
            });
    connect(this, &HttpConnection::contentReceived, this,
            [this](const QUrl &url, int status, const QByteArray &body) {
                guardEntry([&] { Event_ContentReceived(url, status, body); });
            });
    connect(this, &HttpConnection::failed, this,
            [this](const HttpError &error) { guardEntry([&] { Event_Error(error); }); });
}

cVersionChecker::~cVersionChecker()
{
    if (current() == this)
        current() = nullptr;
}

cVersionChecker *cVersionChecker::running()
{
    return current();
}

void cVersionChecker::setQuitForTests(std::function<void()> quit)
{
    quitOverride() = std::move(quit);
}

bool cVersionChecker::isValidURL(const QString &text)
{
    return UpdateReplies::isValidURL(text);
}

QString cVersionChecker::GetSaveFolder(const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString proposed = fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
    return interaction().saveFileName(nullptr, kStandardButtons::kSaveBtn(), QString(), proposed);
}

void cVersionChecker::Check(const QString &sku, const QString &applicationName, bool manual)
{
    if (cVersionChecker *other = current(); other && other != this) {
        if (manual)
            other->comeForward();
        m_ended = true;
        deleteLater();
        return;
    }
    current() = this;
    // A program that ends mid-download leaves no ".download" file behind.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &cVersionChecker::cancelled);
    mAppName = applicationName;
    mSKU = sku;
    mManual = manual;
    mStage = 0;
    m_running = {Main::MajorVersion, Main::MinorVersion, Main::BugVersion};

    if (mManual) {
        showProgress();
        Dlg_Progress::instance()->setStatusText(kCheckForUpdates::kCheckingForUpdates());
    }
    setRequestHeader("User-Agent", UpdateReplies::userAgent());
    get(UpdateReplies::versionCheckUrl(mSKU));
}

void cVersionChecker::showProgress()
{
    Dlg_Progress *window = Dlg_Progress::instance();
    window->ShowCancelButton(true);
    connect(window, &Dlg_Progress::cancelled, this, &cVersionChecker::cancelled, Qt::UniqueConnection);
}

void cVersionChecker::comeForward()
{
    if (m_ended)
        return;
    if (!mManual && mStage == 0) {
        // A silent launch check becomes the check the user asked for.
        mManual = true;
        showProgress();
        Dlg_Progress::instance()->setStatusText(kCheckForUpdates::kCheckingForUpdates());
    }
    if (Dlg_Progress *window = Dlg_Progress::existing()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// Cancel stops the work at once: waiting for the next piece would keep a
// stalled download (or a version check that gets no answer) going until
// its time-out.
void cVersionChecker::cancelled()
{
    guardEntry([this] {
        if (m_ended)
            return;
        abort();
        Dlg_Progress::closeIfOpen();
        if (mFile)
            mFile->discard();
        end();
    });
}

void cVersionChecker::end()
{
    if (m_ended)
        return;
    m_ended = true;
    abort();
    if (Dlg_Progress *window = Dlg_Progress::existing())
        disconnect(window, nullptr, this, nullptr);
    mFile.reset();
    if (current() == this)
        current() = nullptr;
    deleteLater();
}

void cVersionChecker::Event_HeadersReceived(int status)
{
    if (m_ended || mStage != 2)
        return;
    // Only the body of a 2xx reply is the file; an error or redirect page
    // is never written into it.
    m_downloadStatus = status;
}

void cVersionChecker::Event_ReceivingProgressed(qint64 receivedBefore, qint64 total, const QByteArray &piece)
{
    if (m_ended || mStage != 2 || !mFile)
        return;
    if (downloadWindowGone()) {
        cancelled();
        return;
    }
    if (m_downloadStatus < 200 || m_downloadStatus > 299)
        return;
    m_body.add(piece);
    if (!mFile->write(piece)) {
        failDisk();
        return;
    }
    Dlg_Progress::instance()->UpdateStatus(kCheckForUpdates::kStatusDownloadingNewVersion(), total,
                                           receivedBefore + piece.size());
}

void cVersionChecker::Event_ContentReceived(const QUrl &url, int status, const QByteArray &body)
{
    Q_UNUSED(url);
    if (m_ended)
        return;
    switch (mStage) {
    case 0:
        if (mManual) {
            const bool wasCancelled = Dlg_Progress::existing() && Dlg_Progress::existing()->isCancelled();
            Dlg_Progress::closeIfOpen();
            if (wasCancelled) {
                end();
                return;
            }
        }
        if (UpdateReplies::isErrorReply(status, body)) {
            failUnusable();
            return;
        }
        versionReply(body);
        return;
    case 1:
        if (UpdateReplies::isErrorReply(status, body)) {
            failUnusable();
            return;
        }
        locationReply(body);
        return;
    case 2:
        downloadReply(status, body);
        return;
    default:
        return;
    }
}

void cVersionChecker::versionReply(const QByteArray &body)
{
    const QString offered = QString::fromUtf8(body).trimmed();
    if (!UpdateReplies::isNewer(m_running, UpdateReplies::readVersion(offered))) {
        if (mManual) {
            moToolbox::Interface_ShowAlert(moToolbox::kIconNote, GenericStrings::kCaution(),
                                           withName(kCheckForUpdates::kVersionUpToDate(), mAppName),
                                           withName(kCheckForUpdates::kVersionUpToDateCommentShort(), mAppName),
                                           kStandardButtons::kOkBtn(), QString(), QString(), false, false,
                                           nullptr, false);
        }
        end();
        return;
    }

    const QString running = UpdateReplies::versionText(m_running);
    const QString offer = Texts::fillPlaceholders(kCheckForUpdates::kFreeUpgradeAvailable(), {offered, running});
    for (;;) {
        const qint64 answer = moToolbox::Interface_ShowAlert(
            moToolbox::kIconQuestion, GenericStrings::kCaution(), offer, QString(), kStandardButtons::kDownloadBtn(),
            kStandardButtons::kNotYetBtn(), kStandardButtons::kWhatsNewBtn(), true, true, nullptr, false);
        if (m_ended)
            return;
        if (answer == 1) {
            mStage = 1;
            get(UpdateReplies::downloadLocationUrl(mSKU, Version::kLanguageCode()));
            return;
        }
        if (answer != 2) {
            end();
            return;
        }
        showWhatsNew(offered);
    }
}

void cVersionChecker::showWhatsNew(const QString &offeredVersion)
{
    ShowWhatsNew(mSKU, UpdateReplies::versionText(m_running), offeredVersion);
}

void cVersionChecker::locationReply(const QByteArray &body)
{
    const QString address = QString::fromUtf8(body).trimmed();
    if (!isValidURL(address)) {
        failUnusable();
        return;
    }
    mStage = 2;
    showProgress();
    Dlg_Progress *window = Dlg_Progress::instance();
    window->setWindowTitle(withName(kCheckForUpdates::kUpdateTitle(), mAppName));
    window->setStatusText(kCheckForUpdates::kStatusDownloadingNewVersion());

    const QUrl url(address, QUrl::StrictMode);
    mFileName = UpdateReplies::suggestedFileName(url);
    const QString chosen = GetSaveFolder(mFileName);
    if (m_ended)
        return;
    if (chosen.isEmpty() || (Dlg_Progress::existing() && Dlg_Progress::existing()->isCancelled())) {
        Dlg_Progress::closeIfOpen();
        end();
        return;
    }
    mFile = std::make_unique<DownloadFile>(chosen);
    if (!mFile->open()) {
        failDisk();
        return;
    }
    if (Dlg_Progress *shown = Dlg_Progress::existing()) {
        shown->setBarValue(0);
        shown->setBarMaximum(100);
    }
    startDownload(url);
}

void cVersionChecker::startDownload(const QUrl &address)
{
    m_downloadStatus = 0;
    m_body = {};
    // The pieces go to the file as they come; the connection keeps none.
    setKeepBody(false);
    get(address);
}

// A download window that was cancelled, or closed under the download (a
// Quit closes every window), stops it.
bool cVersionChecker::downloadWindowGone() const
{
    const Dlg_Progress *window = Dlg_Progress::existing();
    return !window || window->isCancelled();
}

void cVersionChecker::downloadReply(int status, const QByteArray &body)
{
    if (downloadWindowGone()) {
        cancelled();
        return;
    }
    if (status >= 300 && status <= 399) {
        // A redirect the connection did not follow itself: no Location, or
        // a kind it leaves alone. The new address is in the Location or in
        // the page's link.
        QString address = QString::fromUtf8(responseHeader("Location")).trimmed();
        if (!isValidURL(address))
            address = UpdateReplies::redirectAddressFromPage(QString::fromUtf8(body));
        followRedirect(address);
        return;
    }
    // The body went to the file piece by piece; the watch saw whether it
    // was an error text.
    if (status < 200 || status > 299 || m_body.isErrorBody()) {
        failUnusable();
        return;
    }
    // The reply is complete and every piece of it is written: the file is
    // whole. Only now does it take the chosen name.
    if (!mFile || !mFile->finish()) {
        failDisk();
        return;
    }
    Dlg_Progress::closeIfOpen();
    moToolbox::Interface_ShowAlert(moToolbox::kIconNote, GenericStrings::kWarning(),
                                   withName(kCheckForUpdates::kDownloadSuccessful(), mAppName),
                                   withName(kCheckForUpdates::kDownloadSuccessfulComment(), mAppName),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, false);
    mFile.reset();
    end();
    quitApplication();
}

void cVersionChecker::followRedirect(const QString &address)
{
    if (!isValidURL(address) || ++m_pageRedirects > kMaxPageRedirects) {
        failUnusable();
        return;
    }
    if (!mFile->restart()) {
        failDisk();
        return;
    }
    startDownload(QUrl(address, QUrl::StrictMode));
}

void cVersionChecker::Event_Error(const HttpError &error)
{
    if (m_ended)
        return;
    // An address or redirect that leaves https is an unusable reply, not a
    // server that could not be reached.
    if (error.isInsecureAddress())
        failUnusable();
    else
        failConnection(error);
}

void cVersionChecker::failUnusable()
{
    abort();
    Dlg_Progress::closeIfOpen();
    if (mFile)
        mFile->discard();
    // The version check of a launch check stays silent; once the user has
    // chosen to download, every failure is told.
    if (mManual || mStage > 0)
        showCorruptData();
    end();
}

void cVersionChecker::failConnection(const HttpError &error)
{
    abort();
    Dlg_Progress::closeIfOpen();
    if (mFile)
        mFile->discard();
    if (mManual || mStage > 0) {
        moToolbox::Interface_ShowAlert(
            moToolbox::kIconStop, GenericStrings::kError(),
            withName(kCheckForUpdates::kErrorContactingServer(), QStringLiteral("Orvanto")),
            GenericStrings::kError() + QStringLiteral(" #") + QString::number(error.number),
            kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
    }
    end();
}

void cVersionChecker::failDisk()
{
    abort();
    Dlg_Progress::closeIfOpen();
    const QString path = mFile ? mFile->finalPath() : QString();
    if (mFile)
        mFile->discard();
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo folderInfo(folder);
    const QString explanation =
        folderInfo.isDir() && !folderInfo.isWritable()
            ? Texts::replaceFirst(GenericErrors::kError_DirectoryHasWrongPrivileges(), QStringLiteral("%1"), folder)
            : GenericErrors::kError_Unexpected();
    moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(),
                                   GenericErrors::kGenericError_CreatingFileShort(), explanation,
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
    end();
}

void cVersionChecker::ShowWhatsNew(const QString &sku, const QString &runningVersion, const QString &offeredVersion)
{
    auto *window = new Dlg_VersionHistory(kStandardButtons::kWhatsNewBtn(), sku, runningVersion, offeredVersion);
    window->ShowModal();
}
