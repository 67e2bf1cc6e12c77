#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringEncoder>
#include <QByteArrayView>
#include <QStringView>

#include <vector>

// Where a report writes its lines, piece by piece as they are built: no
// line is assembled first.
class LineSink
{
public:
    virtual ~LineSink() = default;
    // Adds text to the current line.
    virtual void add(QStringView text) = 0;
    // Adds bytes that are already UTF-8 (the fixed parts of a report).
    virtual void addUtf8(QByteArrayView bytes) = 0;
    // Ends the current line; false once writing has failed.
    virtual bool endLine() = 0;

    bool writeLine(QStringView line)
    {
        add(line);
        return endLine();
    }
};

// A report file: UTF-8 without a byte-order mark, a line feed after every
// line, the last one included.
//
// The lines go to a temporary file beside the chosen one, which replaces
// the chosen file only once everything is written and on disk; a failure
// at any point leaves an earlier file of that name whole and no partial
// file behind. The file is written unbuffered by Qt: lines gather in a
// bounded buffer of our own, and every write of it is checked, so a full
// disk is seen where it happens (a buffered QSaveFile would only meet it
// inside commit(), and Qt 6.4 then still puts the short file in place).
class ReportFile : public LineSink
{
public:
    explicit ReportFile(const QString &path);
    ~ReportFile() override; // discards the temporary file unless committed

    bool open();
    void add(QStringView text) override;
    void addUtf8(QByteArrayView bytes) override;
    bool endLine() override;
    // Writes what is buffered, makes sure it is on disk and puts the file
    // in place.
    bool commit();

    QString path() const { return m_path; }
    // The system's reason for the first failure ("No space left on
    // device"); empty while nothing failed.
    QString errorText() const { return m_errorText; }

private:
    bool flushBuffer();
    bool fail(int errnoValue);
    // Room for `bytes` more in the buffer (writing out what it holds, or
    // growing it for one very long piece); null once writing has failed.
    char *reserve(std::size_t bytes)
    {
        if (m_writing && m_used + bytes <= m_buffer.size())
            return m_buffer.data() + m_used;
        return makeRoom(bytes);
    }
    char *makeRoom(std::size_t bytes);

    QString m_path;
    QSaveFile m_file;
    QStringEncoder m_encoder;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    bool m_writing = false; // open, and nothing failed
    bool m_failed = false;
    bool m_committed = false;
    QString m_errorText;
};
