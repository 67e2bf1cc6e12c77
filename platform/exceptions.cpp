/*
 * Turns exceptions into text for the user or for a log. kindTextOf maps the program's own
 * exception types and two standard ones to their kind text, and report shows or logs a place
 * together with that text. reportUncaught adds fallbacks for any other exception and then shows a
 * message box.
 */
#include "platform/exceptions.h"

#include "platform/interaction.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace Exceptions {

namespace {
Logger &logger()
{
    static Logger instance;
    return instance;
}
} // namespace

QString kindTextOf(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        // Rethrowing lets the catch clauses pick out the exception's type. std::out_of_range and
        // std::bad_cast are reported as the matching program kinds, and any other exception gives
        // an empty text.
        std::rethrow_exception(error);
    } catch (const UnexpectedException &e) {
        return e.kindText();
    } catch (const std::out_of_range &) {
        return OutOfBoundsException().kindText();
    } catch (const std::bad_cast &) {
        return IllegalCastException().kindText();
    } catch (...) {
    }
    return {};
}

void report(const QString &place, ExceptionReport style, const QString &kindText)
{
    switch (style) {
    case ExceptionReport::LineBreak:
        interaction().messageBox(place + QLatin1Char('\n') + kindText);
        break;
    case ExceptionReport::Blank:
        interaction().messageBox(place + QLatin1Char(' ') + kindText);
        break;
    case ExceptionReport::Log:
        // With no logger set, the Log style reports nothing.
        if (logger())
            logger()(place, kindText);
        break;
    }
}

void setLogger(Logger l)
{
    logger() = std::move(l);
}

void reportUncaught(std::exception_ptr error)
{
    QString text = kindTextOf(error);
    // The exception's own type decides the text only when kindTextOf found none.
    if (text.isEmpty()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc &) {
            text = QStringLiteral("Out of memory");
        } catch (const std::exception &e) {
            text = QString::fromLocal8Bit(e.what());
        } catch (...) {
            text = QStringLiteral("Unknown exception");
        }
    }
    interaction().messageBox(QStringLiteral("An unexpected error occurred and the last action was stopped.\n")
                             + text);
}

} // namespace Exceptions
