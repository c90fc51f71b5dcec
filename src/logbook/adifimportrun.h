// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/adifimport.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

class QThread;
class QWidget;

// One ADIF import on a thread of its own, with its progress and a Cancel in a window that leaves the
// main window free: the port is read and typing goes on while it runs.
class AdifImportRun final : public QObject
{
    Q_OBJECT

public:
    AdifImportRun(const AdifImportJob::Options& options, QWidget* window);
    // A run still going is cancelled, and waited for, so the logbook is left as it was.
    ~AdifImportRun() override;

    void start();
    void cancel();
    bool running() const;
    QProgressDialog* progressDialog() const { return m_dialog; }

signals:
    void finished(const AdifImportJob::Summary& summary);

private:
    void showProgress();
    void threadFinished();

    AdifImportJob m_job;
    AdifImportJob::Summary m_summary;
    QThread* m_thread = nullptr;
    QPointer<QProgressDialog> m_dialog;
    QTimer m_refresh;
    bool m_done = false;
};
