// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form worked from the keyboard and filled from a link: Tab through its fields and
// buttons, Enter saves, Esc closes, the frequency with its band, and the contact as it is stored.
#include "app/settings.h"
#include "link/linkcontact.h"
#include "logbook/adif.h"
#include "logbook/logbookcontacts.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookinvulform.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookswitch.h"
#include "logbook/logrecordio.h"
#include "platform/operatordialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives a TLogBookInvulForm with simulated keys, clicks and link data, checks its widgets, and
// reads the saved contact back through logBookContacts(). The form works on objects shared by the
// whole process: settings(), logBookFile() and logBookContacts(). init() therefore sets them up in
// a fresh directory for every row, and cleanup() undoes that in reverse. The order counts: the
// current directory is changed before the logbook is opened, and the contacts are attached after
// that. Dialogs are caught by OperatorDialogs::TestMode, where a test queues its answer beforehand
// and collects the questions with takeAsked().
class TestEntryForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabReachesEveryFieldAndBothButtons();
    void enterSavesEscCloses_data();
    void enterSavesEscCloses();
    void frequencyGivesTheBand_data();
    void frequencyGivesTheBand();
    void frequencyThatIsNoNumberIsRefused_data();
    void frequencyThatIsNoNumberIsRefused();
    void lastFrequencyIsProposed();
    void rigFrequencyIsProposed_data();
    void rigFrequencyIsProposed();
    void filledFromTheLink_data();
    void filledFromTheLink();
    void anotherStationsNameGoes();
    void saysWhenTheCallWasLastLogged();
    void clickWithNothingPickedKeepsTheField();
    void pickIntoTheOpenFormWithTheKeys();

private:
    // The stored contact number n with its full values.
    static AdifRecord stored(qint32 n);
    // With ended set to false, the end time is a null QDateTime, which stands for a link that is
    // still up.
    static ContactFacts facts(bool ended);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to OpenLogBookFile() and to every form, so it has to outlive the forms, which are
    // local to the tests.
    LogBookPosition m_position;
    // Held for the whole test, from before the logbook is opened until after it is closed.
    std::unique_ptr<OperatorDialogs::TestMode> m_dialogs;
    QString m_previousDir;
};

namespace {
// Fixed in UTC, so the stored date and times can be compared as plain text whatever the zone of
// the machine.
const QDateTime Start(QDate(2024, 3, 12), QTime(14, 59, 54), Qt::UTC);
const QDateTime End(QDate(2024, 3, 12), QTime(15, 12, 20), Qt::UTC);
} // namespace

void TestEntryForm::init()
{
    // One test object serves all rows, so what a former row left here has to be cleared.
    m_position = LogBookPosition();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Remembered before it is changed, since cleanup() must leave the temporary directory again.
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    settings().LogBookOn = true;
    // Set anew for every row because filledFromTheLink() changes it, and a check that fails there
    // returns before setting it back.
    settings().TimesInUTC = true;
    m_dialogs = std::make_unique<OperatorDialogs::TestMode>();
    // Throws away questions left from an earlier row; several tests check that the list is empty
    // or has one entry.
    OperatorDialogs::takeAsked();
    QVERIFY(OpenLogBookFile(m_position).opened);
    logBookContacts().attach();
}

// Contacts go before the file they use. The current directory is put back before m_dir is reset,
// because some platforms will not delete a directory that a process is working in.
void TestEntryForm::cleanup()
{
    logBookContacts().detach();
    logBookFile().close();
    m_dialogs.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// QVERIFY cannot be used in a function that returns a value, hence the warning. A contact that
// cannot be read then shows up as a failed comparison in the caller.
AdifRecord TestEntryForm::stored(qint32 n)
{
    AdifRecord contact;
    if (!logBookContacts().readContact(n, contact))
        qWarning("contact %d cannot be read", n);
    return contact;
}

// The call is in small letters on purpose: the form and the stored contact must both show DK5XY.
ContactFacts TestEntryForm::facts(bool ended)
{
    return ContactFacts{"dk5xy", Start, ended ? End : QDateTime(), "PAC", "PAC3"};
}

void TestEntryForm::tabReachesEveryFieldAndBothButtons()
{
    TLogBookInvulForm form(m_position, settings());
    form.show();
    // Keyboard focus follows the active window, so QApplication::focusWidget() is of no use before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Starts in a multi-line text field, where Tab by default types a tab character. The first
    // step thus also proves that the form makes Tab move on.
    form.Tempmemo->setFocus();
    const QList<QWidget*> chain{form.CallEdit,    form.NameEdit, form.QthEdit,  form.DateEdit,
                                form.TimeEdit,    form.TimeOffEdit, form.FreqEdit, form.Infomemo,
                                form.LogInvulSaveKnop, form.Ok};
    for (QWidget* next : chain) {
        // The key goes to whatever has the focus now, so each step builds on the one before, and
        // the first wrong widget ends the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestEntryForm::enterSavesEscCloses_data()
{
    QTest::addColumn<QByteArray>("focus"); // the object that has the focus when the key goes
    QTest::addColumn<int>("key");
    // The number of contacts in the logbook after the key: 1 if it saved, 0 if it merely closed
    // the form.
    QTest::addColumn<int>("saved");
    QTest::addRow("Enter in Name") << QByteArray("NameEdit") << int(Qt::Key_Return) << 1;
    QTest::addRow("keypad Enter in Info") << QByteArray("Infomemo") << int(Qt::Key_Enter) << 1;
    // In a multi-line field Enter would normally start a new line; here it has to save.
    QTest::addRow("Enter in the picked word") << QByteArray("Tempmemo") << int(Qt::Key_Return) << 1;
    QTest::addRow("Enter on Save") << QByteArray("LogInvulSaveKnop") << int(Qt::Key_Return) << 1;
    QTest::addRow("Space on Save") << QByteArray("LogInvulSaveKnop") << int(Qt::Key_Space) << 1;
    // The focused button decides what Enter means, so on Close nothing is saved even though a call
    // has been typed.
    QTest::addRow("Enter on Close") << QByteArray("Ok") << int(Qt::Key_Return) << 0;
    QTest::addRow("Esc in Call") << QByteArray("CallEdit") << int(Qt::Key_Escape) << 0;
    QTest::addRow("Esc on Save") << QByteArray("LogInvulSaveKnop") << int(Qt::Key_Escape) << 0;
}

void TestEntryForm::enterSavesEscCloses()
{
    QFETCH(QByteArray, focus);
    QFETCH(int, key);
    QFETCH(int, saved);
    TLogBookInvulForm form(m_position, settings());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.CallEdit, QStringLiteral("pa3abc"));
    QTest::keyClicks(form.NameEdit, QStringLiteral("Jan"));
    // Finds the widget by its object name, which lets the data table name the field as text.
    auto* target = form.findChild<QWidget*>(QString::fromLatin1(focus));
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // The form is hidden after saving as well as after closing, so the number of records is what
    // tells the two apart.
    QVERIFY(!form.isVisible());
    QCOMPARE(logBookContacts().recordCount(), saved);
    if (saved) {
        QCOMPARE(stored(0).value("CALL"), QByteArray("PA3ABC"));
        QCOMPARE(stored(0).value("NAME"), QByteArray("Jan"));
    } else {
        // Closing keeps the fields for the next opening.
        QCOMPARE(form.CallEdit->text(), QStringLiteral("PA3ABC"));
    }
}

// The operator types kHz and the contact stores MHz with six decimals: 14078.5 becomes 14.078500.
// Both edge rows show that the limits of a band belong to it.
void TestEntryForm::frequencyGivesTheBand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("freq");
    QTest::addColumn<QByteArray>("band");
    QTest::addRow("two decimals") << QStringLiteral("14078.50") << QByteArray("14.078500") << QByteArray("20m");
    QTest::addRow("one decimal") << QStringLiteral("14078.5") << QByteArray("14.078500") << QByteArray("20m");
    QTest::addRow("whole kHz") << QStringLiteral("7040") << QByteArray("7.040000") << QByteArray("40m");
    QTest::addRow("upper edge of 20m") << QStringLiteral("14350") << QByteArray("14.350000") << QByteArray("20m");
    QTest::addRow("lower edge of 160m") << QStringLiteral("1800") << QByteArray("1.800000") << QByteArray("160m");
    // A frequency outside the bands is no error. It is saved as typed, without a band.
    QTest::addRow("between two bands") << QStringLiteral("14400") << QByteArray("14.400000") << QByteArray();
    QTest::addRow("blanks around") << QStringLiteral(" 3580.25 ") << QByteArray("3.580250") << QByteArray("80m");
}

void TestEntryForm::frequencyGivesTheBand()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, freq);
    QFETCH(QByteArray, band);
    TLogBookInvulForm form(m_position, settings());
    form.show();
    QTest::keyClicks(form.CallEdit, QStringLiteral("PA3ABC"));
    QTest::keyClicks(form.FreqEdit, typed);
    QCOMPARE(form.BandLabel->text(), band.isEmpty() ? QStringLiteral("no band") : QString::fromLatin1(band));
    form.LogInvulSaveKnopClick();
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(logBookContacts().recordCount(), 1);
    const AdifRecord contact = stored(0);
    QCOMPARE(contact.value("FREQ"), freq);
    QCOMPARE(contact.value("BAND"), band);
    // Without a band the field must be missing altogether; value() alone would not tell that from
    // an empty one.
    QCOMPARE(contact.has("BAND"), !band.isEmpty());
}

void TestEntryForm::frequencyThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addRow("letters") << QStringLiteral("abc");
    // The comma is refused rather than read as a decimal point or dropped, which would turn
    // 14078,50 into 1407850.
    QTest::addRow("decimal comma") << QStringLiteral("14078,50");
    QTest::addRow("with its unit") << QStringLiteral("14078 kHz");
    QTest::addRow("negative") << QStringLiteral("-14078");
}

void TestEntryForm::frequencyThatIsNoNumberIsRefused()
{
    QFETCH(QString, typed);
    TLogBookInvulForm form(m_position, settings());
    form.show();
    QTest::keyClicks(form.CallEdit, QStringLiteral("PA3ABC"));
    QTest::keyClicks(form.FreqEdit, typed);
    // Queued before the key is pressed, because the dialog comes up and is answered inside
    // keyClick().
    OperatorDialogs::queueButton(QMessageBox::Ok);
    QTest::keyClick(form.FreqEdit, Qt::Key_Return);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().text.contains(typed.trimmed()), qPrintable(asked.first().text));
    QVERIFY(asked.first().text.contains(QStringLiteral("kHz")));
    // Nothing saved, nothing emptied, the operator back in the field.
    QCOMPARE(logBookContacts().recordCount(), 0);
    QVERIFY(form.isVisible());
    QCOMPARE(form.CallEdit->text(), QStringLiteral("PA3ABC"));
    // Asks the form for its own focus widget, which is known even when the window is not the
    // active one.
    QCOMPARE(form.focusWidget(), form.FreqEdit);
}

void TestEntryForm::lastFrequencyIsProposed()
{
    TLogBookInvulForm form(m_position, settings());
    form.show();
    QVERIFY(form.FreqEdit->text().isEmpty());
    QTest::keyClicks(form.CallEdit, QStringLiteral("PA3ABC"));
    QTest::keyClicks(form.FreqEdit, QStringLiteral("14078.5"));
    QTest::keyClick(form.FreqEdit, Qt::Key_Return);
    QVERIFY(!form.isVisible());
    // The value is kept in the form's own notation with two decimals, so "14078.5" is proposed as
    // "14078.50".
    QCOMPARE(form.lastFrequency(), QStringLiteral("14078.50"));
    form.fillFromContact(facts(true));
    QCOMPARE(form.FreqEdit->text(), QStringLiteral("14078.50"));
    QCOMPARE(form.BandLabel->text(), QStringLiteral("20m"));
}

// The two rig frequencies lie in different bands, so taking the wrong one shows at once: 14078500
// Hz is 14078.50 kHz on 20m, 7040000 Hz is 7040.00 kHz on 40m. A contact from a link takes the
// value from its start, a form opened by itself the present one.
void TestEntryForm::rigFrequencyIsProposed_data()
{
    // 0 Hz: the rig gave nothing (no rig, or no answer).
    QTest::addColumn<bool>("fromLink"); // "Log This Contact", else the form opened by itself
    QTest::addColumn<qint64>("atLinkStart");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("typed"); // the operator's edit of Freq, then the form is filled again
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("freq");
    QTest::addColumn<QByteArray>("band");
    QTest::addRow("the link's start") << true << qint64(14078500) << qint64(7040000) << QString()
                                      << QStringLiteral("14078.50") << QByteArray("14.078500") << QByteArray("20m");
    QTest::addRow("opened with no link") << false << qint64(14078500) << qint64(7040000) << QString()
                                         << QStringLiteral("7040.00") << QByteArray("7.040000") << QByteArray("40m");
    // With no value from the link's start, the present frequency is used instead: 3580250 Hz gives
    // 3580.25.
    QTest::addRow("no answer at the link's start")
        << true << qint64(0) << qint64(3580250) << QString() << QStringLiteral("3580.25") << QByteArray("3.580250")
        << QByteArray("80m");
    QTest::addRow("none from the rig, link")
        << true << qint64(0) << qint64(0) << QString() << QString() << QByteArray() << QByteArray();
    QTest::addRow("none from the rig, opened")
        << false << qint64(0) << qint64(0) << QString() << QString() << QByteArray() << QByteArray();
    // The text stays as the operator typed it, "10147.3" and not "10147.30"; the stored value
    // still has its six decimals.
    QTest::addRow("operator's edit kept, link")
        << true << qint64(14078500) << qint64(7040000) << QStringLiteral("10147.3") << QStringLiteral("10147.3")
        << QByteArray("10.147300") << QByteArray("30m");
    QTest::addRow("operator's edit kept, opened")
        << false << qint64(14078500) << qint64(7040000) << QStringLiteral("10147.3") << QStringLiteral("10147.3")
        << QByteArray("10.147300") << QByteArray("30m");
}

void TestEntryForm::rigFrequencyIsProposed()
{
    QFETCH(bool, fromLink);
    QFETCH(qint64, atLinkStart);
    QFETCH(qint64, now);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, freq);
    QFETCH(QByteArray, band);
    // Turns the table's 0 into an empty optional, the form in which the callbacks say that the rig
    // gave nothing.
    auto given = [](qint64 hz) { return hz ? std::optional<qint64>(hz) : std::nullopt; };
    TLogBookInvulForm form(m_position, settings());
    // Both callbacks read the fetched variables by reference, so changing those further down is
    // enough to make the rig move.
    form.dialFrequency = DialFrequency{[&] { return given(atLinkStart); }, [&] { return given(now); }};
    auto fill = [&] {
        if (fromLink) {
            form.fillFromContact(facts(false));
        } else {
            form.show();
            // The form keeps its fields when closed, so typing the call a second time would give
            // DK5XYDK5XY.
            if (form.CallEdit->text().isEmpty())
                QTest::keyClicks(form.CallEdit, QStringLiteral("DK5XY"));
        }
    };
    fill();
    if (!typed.isEmpty()) {
        // Selected first so that the keys replace the proposed frequency instead of adding to it.
        form.FreqEdit->selectAll();
        QTest::keyClicks(form.FreqEdit, typed);
        // The rig moves, and the form is filled or opened anew: the operator's frequency stays.
        atLinkStart = 21100000;
        now = 21100000;
        // An open form has to be closed first, or show() would not be a new opening.
        if (!fromLink)
            form.OkClick();
        fill();
    }
    QCOMPARE(form.FreqEdit->text(), shown);
    form.LogInvulSaveKnopClick();
    // An empty frequency must be saved without a question, which the two rows with no answer from
    // the rig rely on.
    QVERIFY(OperatorDialogs::takeAsked().isEmpty());
    QCOMPARE(logBookContacts().recordCount(), 1);
    QCOMPARE(stored(0).value("FREQ"), freq);
    QCOMPARE(stored(0).value("BAND"), band);
}

void TestEntryForm::filledFromTheLink_data()
{
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<QString>("timeOn");
    QTest::addColumn<QString>("timeOff");
    QTest::addRow("while it lasts") << false << true << QStringLiteral("14:59:54 UTC") << QString();
    QTest::addRow("after its end") << true << true << QStringLiteral("14:59:54 UTC")
                                   << QStringLiteral("15:12:20 UTC");
    // Worked out from the machine's own zone, so the row holds anywhere. A local time ends in a
    // blank where a UTC time has "UTC".
    const QTime localOn = Start.toLocalTime().time();
    const QTime localOff = End.toLocalTime().time();
    QTest::addRow("local times") << true << false << localOn.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ')
                                 << localOff.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ');
}

void TestEntryForm::filledFromTheLink()
{
    QFETCH(bool, ended);
    QFETCH(bool, utc);
    QFETCH(QString, timeOn);
    QFETCH(QString, timeOff);
    // Set before the form is built, so the form knows the setting from its start.
    settings().TimesInUTC = utc;
    TLogBookInvulForm form(m_position, settings());
    form.fillFromContact(facts(ended));
    QVERIFY(form.isVisible());
    QCOMPARE(form.CallEdit->text(), QStringLiteral("DK5XY"));
    QCOMPARE(form.TimeEdit->text(), timeOn);
    QCOMPARE(form.TimeOffEdit->text(), timeOff);
    // The operator starts in the first field the link could not fill.
    QCOMPARE(form.focusWidget(), form.NameEdit);
    // Typed by the operator: a name of any script (the key events of a Latin-1 keyboard would not give it).
    form.NameEdit->insert(QStringLiteral("Łukasz"));
    QTest::keyClick(form.NameEdit, Qt::Key_Return);
    QCOMPARE(logBookContacts().recordCount(), 1);
    const AdifRecord contact = stored(0);
    QCOMPARE(contact.value("CALL"), QByteArray("DK5XY"));
    QCOMPARE(contact.value("NAME"), QStringLiteral("Łukasz").toUtf8());
    // The stored times are UTC in every row, also where the form showed local ones: 14:59:54 UTC
    // is 145954.
    QCOMPARE(contact.value("QSO_DATE"), QByteArray("20240312"));
    QCOMPARE(contact.value("TIME_ON"), QByteArray("145954"));
    QCOMPARE(contact.value("TIME_OFF"), ended ? QByteArray("151220") : QByteArray());
    QCOMPARE(contact.value("MODE"), QByteArray("PAC"));
    QCOMPARE(contact.value("SUBMODE"), QByteArray("PAC3"));
    settings().TimesInUTC = true;
}

// Opening for a new call drops what the form held of the station before; the same call keeps it.
void TestEntryForm::anotherStationsNameGoes()
{
    TLogBookInvulForm form(m_position, settings());
    form.fillFromContact(facts(false));
    QTest::keyClicks(form.NameEdit, QStringLiteral("Hans"));
    // The same call again, now with an end: the typed name stays and the end time is filled in.
    form.fillFromContact(facts(true));
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Hans"));
    QCOMPARE(form.TimeOffEdit->text(), QStringLiteral("15:12:20 UTC"));
    // A different call on a link without an end, so both the name and the end time of the former
    // station have to go.
    ContactFacts other = facts(false);
    other.call = "PA3ABC";
    form.fillFromContact(other);
    QVERIFY(form.NameEdit->text().isEmpty());
    QVERIFY(form.TimeOffEdit->text().isEmpty());
}

// The label follows the Call field: after one contact is saved, filling the form with the same
// call shows that contact's date.
void TestEntryForm::saysWhenTheCallWasLastLogged()
{
    TLogBookInvulForm form(m_position, settings());
    form.fillFromContact(facts(true));
    QCOMPARE(form.LastLoggedLabel->text(), QStringLiteral("not logged before"));
    QTest::keyClick(form.NameEdit, Qt::Key_Return);
    QCOMPARE(logBookContacts().recordCount(), 1);
    form.fillFromContact(facts(false));
    QCOMPARE(form.LastLoggedLabel->text(), QStringLiteral("last logged 2024-03-12"));
    // A typed call is looked up as it is typed.
    form.CallEdit->clear();
    QTest::keyClicks(form.CallEdit, QStringLiteral("dk5x"));
    // "dk5x" is the beginning of a logged call but not the whole, so it must not match. The next
    // key completes it, whatever its case.
    QCOMPARE(form.LastLoggedLabel->text(), QStringLiteral("not logged before"));
    QTest::keyClicks(form.CallEdit, QStringLiteral("y"));
    QCOMPARE(form.LastLoggedLabel->text(), QStringLiteral("last logged 2024-03-12"));
}

// With nothing picked, a click into a field is the operator going there to type: it empties nothing.
void TestEntryForm::clickWithNothingPickedKeepsTheField()
{
    TLogBookInvulForm form(m_position, settings());
    form.fillFromContact(facts(false));
    QVERIFY(form.Tempmemo->toPlainText().isEmpty());
    const QString time = form.TimeEdit->text();
    for (QLineEdit* field : {form.CallEdit, form.NameEdit, form.QthEdit}) {
        // Text is put in directly, so there is something to lose when the click comes.
        field->setText(QStringLiteral("kept"));
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("kept"));
    }
    QCOMPARE(form.TimeEdit->text(), time);
}

void TestEntryForm::pickIntoTheOpenFormWithTheKeys()
{
    TLogBookInvulForm form(m_position, settings());
    form.fillFromContact(facts(false));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The key is compared in the platform's own notation, because the label is meant to be read by
    // the operator.
    QVERIFY(form.KeysLabel->text().contains(TLogBookInvulForm::pickKey().toString(QKeySequence::NativeText)));
    QVERIFY(form.KeysLabel->text().contains(QStringLiteral("Alt+N")));
    QVERIFY(form.rect().contains(form.KeysLabel->geometry()));
    // A label that wraps may need more height than the layout gives it. This checks that the text
    // is not cut off.
    QVERIFY(form.KeysLabel->heightForWidth(form.KeysLabel->width()) <= form.KeysLabel->height());
    // The receive pane hands over its Latin-1 bytes.
    QVERIFY(form.pick(QByteArray("J\xfc" "rgen")));
    // Byte FC is "ü" in Latin-1 but not valid by itself in UTF-8, so a wrong decoding would show
    // here.
    QCOMPARE(form.Tempmemo->toPlainText(), QStringLiteral("Jürgen"));
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Jürgen"));
    QVERIFY(form.pick(QByteArray("m\xfc" "nchen")));
    QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
    // A second pick replaces the first. The town keeps its small letters, whereas a call picked
    // into the Call field is put in capitals.
    QCOMPARE(form.QthEdit->text(), QStringLiteral("münchen"));
    QVERIFY(form.pick("dl1xyz/p"));
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(form.CallEdit->text(), QStringLiteral("DL1XYZ/P"));
    // The form reports its pick key as a signal, and one press must give exactly one.
    QSignalSpy pickKey(&form, &TLogBookInvulForm::pickKeyPressed);
    QTest::keySequence(&form, TLogBookInvulForm::pickKey());
    QCOMPARE(pickKey.size(), 1);
}

// Widgets need a QApplication, so this main function is used and not the one without a GUI.
QTEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
