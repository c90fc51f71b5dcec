// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adifimportrun.h"

#include <QProgressDialog>
#include <QThread>

namespace {

// The bar counts thousandths of the file, because its values are ints while file sizes are 64-bit.
// With 3 of 12 MB read it stands at 250.
constexpr int Steps = 1000;
// Often enough to look alive, rarely enough to cost nothing beside the port.
constexpr int RefreshMs = 100;

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

AdifImportRun::AdifImportRun(const AdifImportJob::Options& options, QWidget* window) : m_job(options)
{
    m_dialog = new QProgressDialog(window);
    m_dialog->setObjectName(QStringLiteral("AdifImportProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Import ADIF"));
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setRange(0, Steps);
    m_dialog->setWindowModality(Qt::NonModal);
    // Reaching the maximum must not close or reset the window, since the last batch is still to be
    // written then. threadFinished() hides it.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // The operator goes on typing into the transmit pane: the window does not take the focus.
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dialog->setMinimumWidth(m_dialog->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    connect(m_dialog, &QProgressDialog::canceled, this, &AdifImportRun::cancel);

    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &AdifImportRun::showProgress);

    // The worker writes m_summary and the main thread reads it only after the thread has ended, so
    // it needs no lock.
    m_thread = QThread::create([this] { m_summary = m_job.run(); });
    m_thread->setObjectName(QStringLiteral("ADIF import"));
    connect(m_thread, &QThread::finished, this, &AdifImportRun::threadFinished);
}

AdifImportRun::~AdifImportRun()
{
    // The thread uses m_job and m_summary, so it must have ended before the members go. The wait
    // includes the time to cut the logbook back. m_dialog may already be null if its parent window
    // was destroyed first.
    m_job.cancel();
    m_thread->wait();
    delete m_thread;
    delete m_dialog;
}

void AdifImportRun::start()
{
    showProgress();
    m_dialog->show();
    m_refresh.start();
    m_thread->start(QThread::LowPriority);
}

// Only asks the job to stop. The window stays until the thread has taken back its records.
void AdifImportRun::cancel()
{
    m_job.cancel();
    showProgress();
}

bool AdifImportRun::running() const
{
    return !m_done;
}

void AdifImportRun::showProgress()
{
    if (!m_dialog)
        return;
    QString text;
    if (m_job.cancelled()) {
        text = QStringLiteral("Cancelled: the logbook is put back as it was.");
    } else if (m_job.stage() == AdifImportJob::Stage::CheckingLogBook) {
        text = QStringLiteral("Reading the %1 records of the logbook for duplicates...").arg(m_job.logBookRecords());
    } else {
        text = QStringLiteral("%1 of %2 MB read, %3 records")
                   .arg(megabytes(m_job.bytesRead()), megabytes(m_job.bytesTotal()))
                   .arg(m_job.recordsChecked());
    }
    m_dialog->setLabelText(text);
    const qint64 total = m_job.bytesTotal();
    // The total is 0 until the ADIF file has been opened, and stays 0 for an empty file, so the
    // division is guarded.
    m_dialog->setValue(total > 0 ? int(m_job.bytesRead() * Steps / total) : 0);
}

void AdifImportRun::threadFinished()
{
    m_thread->wait();
    m_refresh.stop();
    // Set before the signal, so that running() is already false for whoever receives it.
    m_done = true;
    if (m_dialog)
        m_dialog->hide();
    emit finished(m_summary);
}
