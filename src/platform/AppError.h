// The exception class that carries a message meant for the user.
#pragma once

#include <QString>
#include <exception>

class AppError : public std::exception
{
public:
    explicit AppError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Logs a broken rule that must always hold, then lets the caller recover.
void softAssertFailed(const char *condition, const char *file, int line);
#define KIV_SOFT_ASSERT(cond) ((cond) ? true : (softAssertFailed(#cond, __FILE__, __LINE__), false))
