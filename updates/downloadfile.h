#pragma once

#include <QFile>
#include <QString>

// The file a download is written into: "<name>.download" beside the file
// the user chose while the bytes arrive, then given the chosen name once
// all of them are written, so that the chosen name never holds half a
// file. Every step is checked; a download that fails or is cancelled
// takes its ".download" file away and leaves the chosen file as it was.
// Widget-free; the update check drives it.
class DownloadFile
{
public:
    explicit DownloadFile(const QString &finalPath);
    ~DownloadFile(); // an unfinished download is discarded
    DownloadFile(const DownloadFile &) = delete;
    DownloadFile &operator=(const DownloadFile &) = delete;

    QString finalPath() const { return m_finalPath; }
    QString partPath() const { return m_finalPath + QStringLiteral(".download"); }

    // Creates the ".download" file afresh: one left by an earlier run is
    // replaced, and a link of that name is replaced, never followed.
    bool open();
    // Empties it again, for a download that starts over from a new address.
    bool restart();
    // Writes the piece whole, or answers false.
    bool write(const QByteArray &piece);
    // Flushes and closes the file, then puts it in the chosen file's place
    // (replacing that file in one step). On failure the ".download" file is
    // removed and the chosen file is untouched.
    bool finish();
    // Closes and removes the ".download" file.
    void discard();

    bool isOpen() const { return m_file.isOpen(); }
    qint64 written() const { return m_written; }
    // Why the last step failed, in the system's words (for the details).
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &why);

    QString m_finalPath;
    QFile m_file;
    qint64 m_written = 0;
    QString m_error;
};
