#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// The exception classes that handlers raise and the application exception handler tells apart
// by kind. `className()` is the name the handler prints before the message
// ("EConvertError: ...").
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message = QString())
        : m_message(message), m_what(message.toUtf8()) {}

    virtual QString className() const { return QStringLiteral("Exception"); }
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Declares a class derived from `Base` whose className() is its own name.
#define DUZAZOR_EXCEPTION_CLASS(Name, Base)                                             \
    class Name : public Base                                                             \
    {                                                                                    \
    public:                                                                              \
        using Base::Base;                                                                \
        QString className() const override { return QStringLiteral(#Name); }             \
    }

// The silent abort: stops the handler that raised it; the application handler shows nothing.
class EAbort : public Exception
{
public:
    explicit EAbort(const QString &message = QStringLiteral("Operation aborted"))
        : Exception(message) {}
    QString className() const override { return QStringLiteral("EAbort"); }
};

// A database error that is not one of the engine's own (EDBEngineError derives from this).
DUZAZOR_EXCEPTION_CLASS(EDatabaseError, Exception);
// A text that is not a valid number, date or format argument.
DUZAZOR_EXCEPTION_CLASS(EConvertError, Exception);
// A value or index out of its range.
DUZAZOR_EXCEPTION_CLASS(ERangeError, Exception);

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

namespace base {
// The class name the handler prints for any exception: className() for ours, the demangled
// type name for others ("std::bad_alloc").
QString exceptionClassName(const std::exception &e);
// The message of any exception: message() for ours, what() read as UTF-8 for others.
QString exceptionMessage(const std::exception &e);
} // namespace base
