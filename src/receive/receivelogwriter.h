// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// The receive log: the file, and whether it still takes the passes. It writes a pass at a time:
// the pass's bytes with one write, then a flush, so a crash loses at most the pass that was being
// decoded. The log's menu entries open and close it; the receive pane writes each pass.
class ReceiveLogWriter final
{
public:
    ReceiveLogWriter();
    ~ReceiveLogWriter();

    // A log is open and takes the passes.
    bool isOpen() const { return m_open; }
    // The file, open or closed after a failed write; nullptr when no log was opened or it was stopped.
    const QFile* file() const { return m_file.get(); }

    // From now on each pass goes to this file, opened for writing.
    void start(std::unique_ptr<QFile> file);
    // Gives up the file: closing a file that can no longer be written only gives up the handle,
    // every byte before was flushed on its own.
    void stop();
    // False when no log is open or the file did not take every byte; reason then says why.
    bool writePass(const QByteArray& bytes, QString* reason);
    // A write failed: the file is closed and the log takes no more passes; the file stays until stop.
    void endAfterFailure();

    // The one pass written to a file of one's own.
    static bool writePass(QFile* file, const QByteArray& bytes, QString* reason);

private:
    std::unique_ptr<QFile> m_file;
    bool m_open = false;
};
