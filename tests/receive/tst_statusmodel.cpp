// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's content as a plain object: what counts as a change, that a widget learns of the
// first change only and gathers the rest when it shows them, and that showing them starts afresh.
#include "receive/statusmodel.h"

#include <QSignalSpy>
#include <QTest>

class TestStatusModel : public QObject
{
    Q_OBJECT

private slots:
    void initialLookIsNoChange();
    void sameValueIsNoChange();
    void changesAreGatheredUntilTaken();
    void textAndColoursAreSeparateChanges();
};

void TestStatusModel::initialLookIsNoChange()
{
    StatusModel model;
    QSignalSpy changed(&model, &StatusModel::changed);
    model.initialise(StatusModel::Pane4, QStringLiteral("PTC Status"), Qt::lightGray, Qt::black);
    QCOMPARE(model.text(StatusModel::Pane4), QStringLiteral("PTC Status"));
    QCOMPARE(model.fill(StatusModel::Pane4), QColor(Qt::lightGray));
    QCOMPARE(model.textColour(StatusModel::Pane4), QColor(Qt::black));
    QVERIFY(!model.hasChanges());
    QCOMPARE(changed.size(), 0);
}

void TestStatusModel::sameValueIsNoChange()
{
    StatusModel model;
    model.initialise(StatusModel::Pane7, QStringLiteral("Data buf. 0"), Qt::lightGray, Qt::black);
    QSignalSpy changed(&model, &StatusModel::changed);
    model.setText(StatusModel::Pane7, QStringLiteral("Data buf. 0"));
    model.setColours(StatusModel::Pane7, Qt::lightGray, Qt::black);
    QVERIFY(!model.hasChanges());
    QCOMPARE(changed.size(), 0);
}

void TestStatusModel::changesAreGatheredUntilTaken()
{
    StatusModel model;
    QSignalSpy changed(&model, &StatusModel::changed);
    model.setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: 10"));
    model.setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: 20"));
    model.setColours(StatusModel::DiskLight, Qt::red, Qt::white);
    // One signal for the lot: the frame it asks for shows them all.
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.hasChanges());

    const auto changes = model.takeChanges();
    QCOMPARE(changes[StatusModel::Pane6], int(StatusModel::TextChange));
    QCOMPARE(changes[StatusModel::DiskLight], int(StatusModel::ColourChange));
    QCOMPARE(changes[StatusModel::Pane7], 0);
    QCOMPARE(model.text(StatusModel::Pane6), QStringLiteral("Rx.buf.: 20"));
    QVERIFY(!model.hasChanges());
    QVERIFY(model.takeChanges() == (std::array<int, StatusModel::ItemCount>{}));

    // Shown: the next change asks again.
    model.setText(StatusModel::Pane6, QStringLiteral("Rx.buf.: 30"));
    QCOMPARE(changed.size(), 2);
}

void TestStatusModel::textAndColoursAreSeparateChanges()
{
    StatusModel model;
    model.setText(StatusModel::DataLight, QStringLiteral("Data"));
    model.setColours(StatusModel::DataLight, Qt::red, Qt::white);
    QCOMPARE(model.takeChanges()[StatusModel::DataLight], int(StatusModel::TextChange | StatusModel::ColourChange));
    // Only the text colour differs: still a change of colours.
    model.setColours(StatusModel::DataLight, Qt::red, Qt::black);
    QCOMPARE(model.takeChanges()[StatusModel::DataLight], int(StatusModel::ColourChange));
}

QTEST_GUILESS_MAIN(TestStatusModel)
#include "tst_statusmodel.moc"
