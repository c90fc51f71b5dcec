// SPDX-License-Identifier: GPL-3.0-or-later
// A large ADIF file imported by the logbook's controller on the terminal's owners, in the station:
// the panes go on working while the import runs, Cancel leaves the logbook as it was, and a
// completed import appends every new contact.
#include "logbook/adif.h"
#include "logbook/adifimport.h"
#include "logbook/adifimportrun.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logrecordio.h"
#include "link/receivepause.h"
#include "logbookowners.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace TestSupport;

namespace {

// A million contacts make the 60 MB file of a long-standing station. The address sanitizer makes
// every byte several times dearer, so its build reads a fifth of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int LargeFileContacts = 200000;
#else
constexpr int LargeFileContacts = 1000000;
#endif
// Every tenth contact of the file is the one before it again.
constexpr int RepeatEvery = 10;

QByteArray callOf(int n)
{
    static const char* prefixes[] = {"PA", "DL", "ON", "G", "F", "OH", "SM", "I"};
    return prefixes[n % 8] + QByteArray::number(n % 10) + QByteArray::number(n / 8, 36).toUpper().right(3);
}

// Contact n: its own call and minute from 2020 on, so no two are the same contact.
QByteArray contact(int n)
{
    const QDateTime at = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(n) * 60);
    return adifField("CALL", callOf(n)) + adifField("QSO_DATE", at.toString(QStringLiteral("yyyyMMdd")).toLatin1()) +
           adifField("TIME_ON", at.toString(QStringLiteral("HHmmss")).toLatin1()) + adifField("NAME", "Op") + "<EOR>\n";
}

// Writes the file in pieces, so the test itself holds no more than one of them.
void writeLargeFile(const QString& path, int contacts)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("generated\n<ADIF_VER:5>3.1.4\n<EOH>\n");
    QByteArray piece;
    int n = 0;
    for (int written = 0; written < contacts; ++written) {
        piece += contact(n);
        if ((written + 1) % RepeatEvery != 0)
            ++n;
        if (piece.size() > 1024 * 1024) {
            QCOMPARE(file.write(piece), piece.size());
            piece.clear();
        }
    }
    QCOMPARE(file.write(piece), piece.size());
}

// After its third piece the import waits until it is cancelled, and says so through `held`.
void holdUntilCancelled(QSemaphore& held)
{
    auto pieces = std::make_shared<std::atomic<int>>(0);
    AdifImportJob::setPieceHook([&held, pieces](const AdifImportJob& job) {
        if (++*pieces != 3)
            return;
        held.release();
        while (!job.cancelled())
            QThread::msleep(1);
    });
}

} // namespace

class TestAdifImport : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AdifImportJob::setPieceHook({}); }
    void windowWorksOnAndCancelLeavesTheLogbook();
    void largeFileImported();
    void endedRunLeavesTheLogbook();

private:
    static Owners::Options logBookOn();
    static void writeLog(LogBook& book, int contacts);
    static QByteArray logBytes(LogBook& book)
    {
        return book.owners.station().readFile(QStringLiteral("VkLbook.log"));
    }
};

Owners::Options TestAdifImport::logBookOn()
{
    Owners::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    options.settingsFile = withSetting(options.settingsFile, "LogBook", "Times In UTC", "ON");
    options.settingsFile = withSetting(options.settingsFile, "PtcParameters", "Call", "PA0XYZ");
    return options;
}

// The logbook holds the file's first `contacts` contacts already, and a record of its own.
void TestAdifImport::writeLog(LogBook& book, int contacts)
{
    book.controller.Sub_MenuLogBookUitClick();
    QFile file(book.owners.station().file(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(logRecordToBytes(makeLogRecord({"PA3ABC", "Jan", "Utrecht", "2019-06-01 ", "10:00:00 UTC", ""})));
    for (int n = 0; n < contacts; ++n) {
        const QDateTime at = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(n) * 60);
        file.write(
            logRecordToBytes(makeLogRecord({callOf(n), "Op", "", at.toString(QStringLiteral("yyyy-MM-dd ")).toLatin1(),
                                            at.toString(QStringLiteral("HH:mm:ss 'UTC'")).toLatin1(), ""})));
    }
    file.close();
    book.controller.Sub_MenuLogBookAanClick();
    QCOMPARE(book.controller.position().LogRecordCount, qint32(contacts + 1));
}

void TestAdifImport::windowWorksOnAndCancelLeavesTheLogbook()
{
    LogBook book(logBookOn());
    Owners& w = book.owners;
    writeLog(book, 2);
    const QByteArray before = logBytes(book) + QByteArray(50, '\x07'); // and a damaged tail
    book.owners.station().writeFile(QStringLiteral("VkLbook.log"), before);
    const QString path = book.owners.station().file(QStringLiteral("large.adi"));
    writeLargeFile(path, LargeFileContacts);
    w.host().show();
    QApplication::setActiveWindow(&w.host());
    QVERIFY(QTest::qWaitForWindowActive(&w.host()));
    w.transmitPane().setFocus();
    book.owners.takeSent();

    // The import is held after its third piece, with records on disk, until it is cancelled.
    QSemaphore held;
    holdUntilCancelled(held);
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueOpenFile(path);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    book.controller.MenuImportAdifClick();
    LogBookController& logBook = book.controller;
    QVERIFY(logBook.importRunning());
    QVERIFY(held.tryAcquire(1, 60000));
    QVERIFY(logBytes(book).size() > before.size());

    // Its window is up, holds nothing back and took no focus; the logbook's entries wait.
    QProgressDialog* progress = logBook.importRun()->progressDialog();
    QTRY_VERIFY(progress->isVisible());
    QCOMPARE(progress->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.transmitPane().hasFocus());
    for (QAction* entry : {&book.importAdif, &book.exportAdif, &book.showLogBook, &book.editLogBook})
        QVERIFY(!entry->isEnabled());
    QVERIFY(!book.owners.pause().holds(ReceivePause::Reason::Timers));

    // The PTC is read and shown, and what the operator types goes out at once.
    book.owners.receive("text from the other station\r");
    QTRY_VERIFY(w.receivePane().toPlainText().contains(QStringLiteral("text from the other station")));
    QTest::keyClicks(&w.transmitPane(), QStringLiteral("tnx"));
    QCOMPARE(book.owners.takeSent(), QByteArray("tnx"));
    QVERIFY(logBook.importRunning());

    // Cancel: the appended records are taken back, the damaged tail comes back as it was.
    QPushButton* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!logBook.importRunning(), 60000);
    QCOMPARE(logBytes(book), before);
    QCOMPARE(logBook.position().LogRecordCount, 3);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("cancelled")), qPrintable(asked.at(1).text));
    QVERIFY(book.importAdif.isEnabled());
    QVERIFY(book.showLogBook.isEnabled());
    QVERIFY(!book.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestAdifImport::largeFileImported()
{
    LogBook book(logBookOn());
    writeLog(book, 5);
    const QByteArray before = logBytes(book);
    const QString path = book.owners.station().file(QStringLiteral("large.adi"));
    writeLargeFile(path, LargeFileContacts);

    OperatorDialogs::takeAsked();
    OperatorDialogs::queueOpenFile(path);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    book.controller.MenuImportAdifClick();
    LogBookController& logBook = book.controller;
    QTRY_VERIFY_WITH_TIMEOUT(!logBook.importRunning(), 100000);

    // The last contact's repeat would come after the end.
    const int repeats = (LargeFileContacts - 1) / RepeatEvery;
    const int distinct = LargeFileContacts - repeats;
    // The first five were in the logbook already.
    const int imported = distinct - 5;
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).text, QStringLiteral("Imported: %1 records\nSkipped, without CALL: 0\nSkipped, already in "
                                              "the logbook: %2")
                                   .arg(imported)
                                   .arg(repeats + 5));
    QCOMPARE(logBook.position().LogRecordCount, 6 + imported);
    QCOMPARE(logBook.position().LogCurrentRecord, 6 + imported);

    const QByteArray after = logBytes(book);
    QCOMPARE(after.size(), before.size() + qsizetype(imported) * LogRecordSize);
    QCOMPARE(after.left(before.size()), before);
    for (int k : {0, 1, imported / 2, imported - 1}) {
        const int n = 5 + k; // the file's contact after the five already there
        const LogRecordTexts t =
            logRecordTexts(logRecordFromBytes(after.constData() + before.size() + qsizetype(k) * LogRecordSize));
        QCOMPARE(t.Call.trimmed(), callOf(n));
        const QDateTime at = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(n) * 60);
        QCOMPARE(t.Time, at.toString(QStringLiteral("HH:mm:ss 'UTC'")).toLatin1());
    }
}

// The program ends during an import: the run is cancelled and waited for, and the logbook is cut
// back before it is gone.
void TestAdifImport::endedRunLeavesTheLogbook()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("VkLbook.log"));
    const QByteArray before = logRecordToBytes(makeLogRecord({"PA3ABC", "Jan", "", "2019-06-01 ", "10:00:00 UTC", ""}));
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    AdifImportJob::Options options;
    options.adifPath = dir.filePath(QStringLiteral("large.adi"));
    options.logBookPath = log;
    writeLargeFile(options.adifPath, 100000);
    QSemaphore held;
    holdUntilCancelled(held);
    QWidget window;
    auto run = std::make_unique<AdifImportRun>(options, &window);
    bool finished = false;
    connect(run.get(), &AdifImportRun::finished, this, [&finished] { finished = true; });
    run->start();
    QVERIFY(held.tryAcquire(1, 60000));
    QVERIFY(QFileInfo(log).size() > before.size());
    run.reset();
    QVERIFY(!finished);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_MAIN(TestAdifImport)
#include "tst_adifimport.moc"
