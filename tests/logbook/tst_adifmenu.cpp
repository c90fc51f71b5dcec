// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import of the logbook on the book's owners, on real files in the station.
#include "app/settings.h"
#include "link/receivepause.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "logbookowners.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <sys/stat.h>

using namespace TestSupport;

// Drives the ADIF export and import entries of the logbook menu through the controller and checks
// what the operator is told and which bytes end up on disk. A test builds a LogBook with the
// logbook switched on, and most then fill VkLbook.log with known records. Dialog answers must be
// queued before the click that consumes them, and takeAsked() afterwards returns the dialogs in
// the order shown: the file dialog first, then the message. Checks read the station's files
// directly, so they see what was really written.
class TestAdifMenu : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as test cases, in the order declared here; the helpers below
    // are plain private functions, so they are not run as tests.
    void entriesFollowTheLogbookSwitch();
    void exportThenImportIntoAnEmptyLogbook();
    void failedExportLeavesEarlierExport();
    void damagedFileImportsWhatCameBefore();
    void importOfAFifoOrDeviceReadsNothing();

private:
    static Owners::Options logBookOn();
    // Replaces the whole log by these records and leaves the logbook switched on; an empty list
    // gives an empty logbook.
    static void writeLog(LogBook& book, const QList<LogRecordTexts>& texts);
    static QByteArray logBytes(LogBook& book);
    // Starts the import and waits until it has ended and said so.
    static void importAndWait(LogBook& book);
};

Owners::Options TestAdifMenu::logBookOn()
{
    Owners::Options options;
    // Each withSetting() call returns the settings text with one value set, so the second call has
    // to start from the result of the first or the switch would be lost.
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    // The own call ends up in the export as STATION_CALLSIGN, which the round-trip test looks for.
    options.settingsFile = withSetting(options.settingsFile, "PtcParameters", "Call", "PA0XYZ");
    return options;
}

void TestAdifMenu::writeLog(LogBook& book, const QList<LogRecordTexts>& texts)
{
    // The logbook is off while its file is replaced and is switched on again afterwards, so that
    // the count checked at the end reflects the new contents.
    book.controller.Sub_MenuLogBookUitClick();
    QFile file(book.owners.station().file(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const LogRecordTexts& t : texts)
        file.write(logRecordToBytes(makeLogRecord(t)));
    // Closing flushes what QFile still buffers; without it the controller could meet a log that is
    // too short.
    file.close();
    book.controller.Sub_MenuLogBookAanClick();
    // A failing check in a helper only returns from the helper: the test is marked as failed, but
    // its remaining lines still run.
    QCOMPARE(book.controller.position().LogRecordCount, qint32(texts.size()));
}

void TestAdifMenu::importAndWait(LogBook& book)
{
    book.controller.MenuImportAdifClick();
    // The import goes on after the click has returned, so the event loop is kept turning until it
    // ends, for at most 60 seconds. The closing message can be collected only after this.
    QTRY_VERIFY_WITH_TIMEOUT(!book.controller.importRunning(), 60000);
}

QByteArray TestAdifMenu::logBytes(LogBook& book)
{
    // Taken from the file and not from the controller, so that a change held only in memory does
    // not count.
    return book.owners.station().readFile(QStringLiteral("VkLbook.log"));
}

void TestAdifMenu::entriesFollowTheLogbookSwitch()
{
    LogBook book(logBookOn());
    QVERIFY(book.exportAdif.isEnabled());
    QVERIFY(book.importAdif.isEnabled());
    // Switching off must disable both entries at once, without the menu being opened again.
    book.controller.Sub_MenuLogBookUitClick();
    QVERIFY(!book.exportAdif.isEnabled());
    QVERIFY(!book.importAdif.isEnabled());
    book.controller.Sub_MenuLogBookAanClick();
    QVERIFY(book.exportAdif.isEnabled());
}

void TestAdifMenu::exportThenImportIntoAnEmptyLogbook()
{
    LogBook book(logBookOn());
    writeLog(book, {{"PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", "tnx"},
                        {"DL1ABC", "J\xFCrgen", "M\xFCnchen", "", "", "no time"}});
    // Reference for two checks: the export must not alter the log, and the re-import must bring
    // back the same texts.
    const QByteArray before = logBytes(book);

    // Discards questions left from the setup, so that the count of two below covers the export
    // alone.
    OperatorDialogs::takeAsked();
    const QString target = book.owners.station().file(QStringLiteral("VkLbook.adi"));
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    book.controller.MenuExportLogbookAdifClick();
    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    // The save dialog proposes VkLbook.adi in the station folder.
    QCOMPARE(QDir::cleanPath(asked.at(0).defaultText), QDir::cleanPath(target));
    // The contact without a date and time is still written, so it counts among the 2 records and
    // is also reported separately.
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("2 records written")), qPrintable(asked.at(1).text));
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("1 record without a readable date or time")),
             qPrintable(asked.at(1).text));
    // Once the export is over, it must no longer hold the receive pause for its timers.
    QVERIFY(!book.owners.pause().holds(ReceivePause::Reason::Timers));

    const QByteArray adi = book.owners.station().readFile(QStringLiteral("VkLbook.adi"));
    QVERIFY(adi.contains("<STATION_CALLSIGN:6>PA0XYZ"));
    // The log holds the name in Latin-1, with FC as one byte for the u-umlaut; the export holds
    // UTF-8, where it becomes C3 BC. The length counts bytes, so the six letters give 7.
    QVERIFY(adi.contains("<NAME:7>J\xC3\xBCrgen"));
    QCOMPARE(logBytes(book), before);
    // No temporary file is left beside it.
    QCOMPARE(QDir(book.owners.station().path()).entryList({QStringLiteral("VkLbook.adi*")}, QDir::Files).size(), 1);

    // Into an empty logbook: the same records.
    writeLog(book, {});
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(book);
    asked = OperatorDialogs::takeAsked();
    // The kept values in the message below come to 2 because each of the two records carries the
    // station's call.
    QCOMPARE(asked.size(), 2);
    // The station's call has no place in the record: the companion keeps it.
    QCOMPARE(asked.at(1).text, QStringLiteral("Imported: 2 records\nSkipped, without CALL: 0\nSkipped, already in "
                                              "the logbook: 0\nKept only in VkLbook.adx, as the records cannot "
                                              "hold them: 2 values"));
    QCOMPARE(book.controller.position().LogRecordCount, 2);
    QCOMPARE(book.controller.position().LogCurrentRecord, 2);
    QCOMPARE(logBytes(book).size(), before.size());
    // The six texts are compared field by field. The slice starts at record n and runs to the end
    // of the log; only its first record is decoded.
    for (int n = 0; n < 2; ++n) {
        const LogRecordTexts back = logRecordTexts(logRecordFromBytes(logBytes(book).mid(n * LogRecordSize)));
        const LogRecordTexts was = logRecordTexts(logRecordFromBytes(before.mid(n * LogRecordSize)));
        QCOMPARE(back.Call, was.Call);
        QCOMPARE(back.Name, was.Name);
        QCOMPARE(back.QTH, was.QTH);
        QCOMPARE(back.Date, was.Date);
        QCOMPARE(back.Time, was.Time);
        QCOMPARE(back.Info, was.Info);
    }

    // A second import finds only duplicates and leaves the logbook as it is.
    const QByteArray imported = logBytes(book);
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(book);
    asked = OperatorDialogs::takeAsked();
    QVERIFY(asked.at(1).text.contains(QStringLiteral("Imported: 0 records")));
    QVERIFY(asked.at(1).text.contains(QStringLiteral("already in the logbook: 2")));
    QCOMPARE(logBytes(book), imported);
}

void TestAdifMenu::failedExportLeavesEarlierExport()
{
    LogBook book(logBookOn());
    writeLog(book, {{"PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", ""}});
    OperatorDialogs::takeAsked();

    // A folder in the way of the file: the rename cannot replace it.
    const QString blocked = book.owners.station().file(QStringLiteral("blocked.adi"));
    // The folder is given a file inside, so that the check after the failed export can show that
    // its contents survived.
    QVERIFY(QDir().mkdir(blocked));
    book.owners.station().writeFile(QStringLiteral("blocked.adi/earlier"), "earlier export");
    OperatorDialogs::queueOpenFile(blocked);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    book.controller.MenuExportLogbookAdifClick();
    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    // A failed export is reported as critical, whereas a partly successful import gives only a
    // warning.
    QCOMPARE(asked.at(1).icon, QMessageBox::Critical);
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("not exported")), qPrintable(asked.at(1).text));
    QCOMPARE(book.owners.station().readFile(QStringLiteral("blocked.adi/earlier")), QByteArray("earlier export"));

    // A folder that does not exist: the reason is told, nothing is made.
    OperatorDialogs::queueOpenFile(book.owners.station().file(QStringLiteral("missing/VkLbook.adi")));
    OperatorDialogs::queueButton(QMessageBox::Ok);
    book.controller.MenuExportLogbookAdifClick();
    asked = OperatorDialogs::takeAsked();
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("No such file or directory")), qPrintable(asked.at(1).text));
    // The export must not create the parent folder on its own.
    QVERIFY(!QFileInfo::exists(book.owners.station().file(QStringLiteral("missing"))));
    // A cancelled dialog writes nothing and says nothing.
    OperatorDialogs::queueOpenFile(QString());
    book.controller.MenuExportLogbookAdifClick();
    // The single question is the file dialog itself; no message box follows, which is why no
    // button is queued.
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);
    // Checked after all three attempts, so neither a failure nor a cancel may leave the pause
    // held.
    QVERIFY(!book.owners.pause().holds(ReceivePause::Reason::Timers));
}

void TestAdifMenu::damagedFileImportsWhatCameBefore()
{
    LogBook book(logBookOn());
    writeLog(book, {{"G4XYZ", "Bob", "Leeds", "2024-01-15 ", "12:00:00 UTC", ""}});
    const QByteArray before = logBytes(book);
    book.owners.station().writeFile(QStringLiteral("damaged.adi"),
                                 "header\n<EOH>\n<CALL:6>PA3ABC<EOR>\n<NAME:3>Bob<EOR>\n<CALL:5>F5ABC<NAME:90>x");
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueOpenFile(book.owners.station().file(QStringLiteral("damaged.adi")));
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(book);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).icon, QMessageBox::Warning);
    QVERIFY2(asked.at(1).text.startsWith(QStringLiteral("Imported: 1 record\nSkipped, without CALL: 1\n")),
             qPrintable(asked.at(1).text));
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("damaged at line 5")), qPrintable(asked.at(1).text));
    // The record that was there is untouched; the one before the fault is appended behind it.
    const QByteArray after = logBytes(book);
    QCOMPARE(after.left(before.size()), before);
    QCOMPARE(after.size(), before.size() + LogRecordSize);
    // The second slot starts one record size into the log. The call field is padded with blanks to
    // 8 characters, so the six of PA3ABC are followed by two.
    QCOMPARE(logRecordTexts(logRecordFromBytes(after.mid(LogRecordSize))).Call, QByteArray("PA3ABC  "));
    QCOMPARE(book.controller.position().LogRecordCount, 2);
}

// A FIFO would block the window in open() until someone writes to it, a link to /dev/zero would
// never end: neither is read, the operator is told, and the logbook stays as it was.
void TestAdifMenu::importOfAFifoOrDeviceReadsNothing()
{
    LogBook book(logBookOn());
    writeLog(book, {{"G4XYZ", "Bob", "Leeds", "2024-01-15 ", "12:00:00 UTC", ""}});
    const QByteArray before = logBytes(book);
    const QString fifo = book.owners.station().file(QStringLiteral("pipe.adi"));
    // Mode 0600 lets the owner read and write the pipe, so a refusal cannot come from missing
    // permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = book.owners.station().file(QStringLiteral("zero.adi"));
    // The chosen path is a symbolic link, so the file type has to be judged by what it points to.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    OperatorDialogs::takeAsked();
    for (const QString& path : {fifo, zero}) {
        OperatorDialogs::queueOpenFile(path);
        OperatorDialogs::queueButton(QMessageBox::Ok);
        // The click is made without importAndWait(): the refusal must already have been shown when
        // the call returns.
        book.controller.MenuImportAdifClick();
        const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(1).text.contains(QStringLiteral("is not a regular file")), qPrintable(asked.at(1).text));
        QCOMPARE(logBytes(book), before);
        QVERIFY(!book.owners.pause().holds(ReceivePause::Reason::Timers));
    }
}

// Supplies main() with an application object, which the menu actions and dialogs need. The moc
// file is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestAdifMenu)
#include "tst_adifmenu.moc"
