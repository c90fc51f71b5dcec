// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/receivelogwriter.h"

#include <QFile>

// Owns the log file and writes passes to it, with m_open deciding apart from the file whether a
// log counts as open.
ReceiveLogWriter::ReceiveLogWriter() = default;

ReceiveLogWriter::~ReceiveLogWriter() = default;

void ReceiveLogWriter::start(std::unique_ptr<QFile> file)
{
    m_file = std::move(file);
    m_open = true;
}

void ReceiveLogWriter::stop()
{
    if (m_file)
        m_file->close();
    m_file.reset();
    m_open = false;
}

bool ReceiveLogWriter::writePass(const QByteArray& bytes, QString* reason)
{
    return writePass(m_file.get(), bytes, reason);
}

void ReceiveLogWriter::endAfterFailure()
{
    if (!m_open)
        return;
    // m_file is kept, unlike in stop, so file() still gives the closed file.
    if (m_file)
        m_file->close();
    m_open = false;
}

bool ReceiveLogWriter::writePass(QFile* file, const QByteArray& bytes, QString* reason)
{
    if (file && file->isOpen() && file->write(bytes) == bytes.size() && file->flush())
        return true;
    // Without a file the reason is an empty string.
    if (reason)
        *reason = file ? file->errorString() : QString();
    return false;
}
