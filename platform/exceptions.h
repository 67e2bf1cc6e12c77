#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// The five kinds of unexpected failure that operations catch and report.
// Each carries the text shown to the user for its kind.
class UnexpectedException : public std::exception
{
public:
    const char *what() const noexcept override { return "unexpected exception"; }
    virtual QString kindText() const = 0;
};

class NilObjectException : public UnexpectedException
{
public:
    QString kindText() const override { return QStringLiteral("Nil Object Exception"); }
};

class OutOfBoundsException : public UnexpectedException
{
public:
    QString kindText() const override { return QStringLiteral("Out of Bounds Exception"); }
};

class TypeMismatchException : public UnexpectedException
{
public:
    QString kindText() const override { return QStringLiteral("Type Mismatch Exception"); }
};

class IllegalCastException : public UnexpectedException
{
public:
    QString kindText() const override { return QStringLiteral("Illegal cast Exception"); }
};

class StackOverflowException : public UnexpectedException
{
public:
    QString kindText() const override { return QStringLiteral("Stack overflow Exception"); }
};

// How an operation reports an unexpected failure it caught.
enum class ExceptionReport {
    LineBreak, // message box: "[Place]", a line break, the kind's text
    Blank,     // message box: "[Place]", one blank, the kind's text
    Log,       // handed to the application's exception log, nothing shown
};

namespace Exceptions {

// The kind text of an unexpected failure, or an empty text when the
// exception is not one of the five kinds. Standard library range and cast
// failures count as out of bounds and illegal cast.
QString kindTextOf(std::exception_ptr error);

// Reports a caught failure of one of the five kinds in the given style.
// `place` is written with its brackets, as "[Prefs_Load]".
void report(const QString &place, ExceptionReport style, const QString &kindText);

// Where Log-style reports go; the application object installs its logger.
using Logger = std::function<void(const QString &place, const QString &kindText)>;
void setLogger(Logger logger);

// Shows a failure that no operation caught: the last resort at the edge
// between Qt and our code.
void reportUncaught(std::exception_ptr error);

// Throws NilObjectException when the pointer is null, else returns it.
template<typename T>
T *nonNull(T *p)
{
    if (!p)
        throw NilObjectException();
    return p;
}

// Bounds-checked element access that fails as an out-of-bounds exception.
template<typename Container>
decltype(auto) at(Container &&c, qsizetype index)
{
    if (index < 0 || index >= qsizetype(std::size(c)))
        throw OutOfBoundsException();
    return std::forward<Container>(c)[index];
}

} // namespace Exceptions

// Runs `work`; a failure of one of the five kinds is reported in `style`
// for `place` and the operation ends there. Any other exception passes on.
// Returns true when `work` ran to its end.
template<typename Work>
bool catchUnexpected(const QString &place, ExceptionReport style, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        const QString kind = Exceptions::kindTextOf(std::current_exception());
        if (kind.isEmpty())
            throw;
        Exceptions::report(place, style, kind);
        return false;
    }
}

// The guard at every entry from Qt into our code (slots, event handlers,
// timers): nothing unwinds through the event loop. What gets here was not
// caught by any operation and is shown as an uncaught failure.
template<typename Work>
bool guardEntry(Work &&work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        try {
            Exceptions::reportUncaught(std::current_exception());
        } catch (...) {
        }
        return false;
    }
}
