// SPDX-License-Identifier: GPL-3.0-or-later
// The one painter of the status bar, the transmit bar and its lights: they start as the model says,
// and a change reaches a label only when the painter runs, once, and not when it was undone.
#include "app/colours.h"
#include "receive/statusmodel.h"
#include "ui/statuspanes.h"

#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {
QColor fillOf(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

QColor inkOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Counts the times a label is given new colours or a new text.
class LabelChanges final : public QObject
{
public:
    explicit LabelChanges(QLabel& label) : m_label(label), m_text(label.text()) { label.installEventFilter(this); }

    int colours = 0;
    int texts() const { return m_texts; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++colours;
        return false;
    }
    // QLabel sends no event of its own for a new text: look after each paint.
    void look()
    {
        if (m_label.text() != m_text)
            ++m_texts;
        m_text = m_label.text();
    }

private:
    QLabel& m_label;
    QString m_text;
    int m_texts = 0;
};

struct Fixture
{
    Fixture()
    {
        transmitBar = new QLabel(&clientArea);
        transmitBar->setAutoFillBackground(true);
        panes.buildLights(*transmitBar);
        panes.buildBar(clientArea);
        panes.initialise(model);
    }
    QWidget clientArea;
    QLabel* transmitBar = nullptr;
    StatusPanes panes;
    StatusModel model;
};
} // namespace

class TestStatusPanes : public QObject
{
    Q_OBJECT

private slots:
    void lightsStartGreenAndTheModelAgrees();
    void changeShowsWithThePaint_data();
    void changeShowsWithThePaint();
    void changeUndoneBeforeThePaintIsNotPainted();
};

void TestStatusPanes::lightsStartGreenAndTheModelAgrees()
{
    Fixture f;
    QCOMPARE(f.panes.widgetFor(StatusModel::TransmitBar), f.transmitBar);
    for (StatusModel::Item light :
         {StatusModel::XonLight, StatusModel::DiskLight, StatusModel::LogLight, StatusModel::DataLight}) {
        const QLabel* label = f.panes.widgetFor(light);
        QVERIFY(label);
        QCOMPARE(fillOf(label), Colours::Lime);
        QCOMPARE(inkOf(label), Colours::Black);
        QCOMPARE(f.model.fill(light), Colours::Lime);
        QCOMPARE(f.model.textColour(light), Colours::Black);
        QCOMPARE(f.model.text(light), label->text());
    }
    QCOMPARE(f.panes.xOnLed->text(), QStringLiteral("Xon"));
    QCOMPARE(f.panes.logLed->text(), QStringLiteral("Log"));
    // The start is painted already: nothing is left for the first frame.
    QVERIFY(!f.model.hasChanges());
    // The transmit bar and the Navtex light keep the look they were built with.
    QCOMPARE(f.model.fill(StatusModel::TransmitBar), fillOf(f.transmitBar));
    QCOMPARE(f.model.text(StatusModel::TransmitBar), QString());
    QCOMPARE(fillOf(f.panes.navtexLed), QWidget().palette().color(QPalette::Window));
}

void TestStatusPanes::changeShowsWithThePaint_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("ink");
    QTest::addRow("XOn light to XOFF") << int(StatusModel::XonLight) << QStringLiteral("XOff") << Colours::Red
                                       << Colours::White;
    QTest::addRow("Log light open") << int(StatusModel::LogLight) << QStringLiteral("Log") << Colours::Red
                                    << Colours::White;
    QTest::addRow("transmit bar notice") << int(StatusModel::TransmitBar) << QStringLiteral("Maildrop is ON")
                                         << Colours::Red << Colours::White;
    QTest::addRow("Disk light reading") << int(StatusModel::DiskLight) << QStringLiteral("Disk") << Colours::Red
                                        << Colours::White;
}

void TestStatusPanes::changeShowsWithThePaint()
{
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QColor, fill);
    QFETCH(QColor, ink);
    Fixture f;
    const auto which = static_cast<StatusModel::Item>(item);
    QLabel* label = f.panes.widgetFor(which);
    const QString textBefore = label->text();
    const QColor fillBefore = fillOf(label);

    f.model.setText(which, text);
    f.model.setColours(which, fill, ink);
    QCOMPARE(label->text(), textBefore);
    QCOMPARE(fillOf(label), fillBefore);

    f.panes.paint(f.model);
    QCOMPARE(label->text(), text);
    QCOMPARE(fillOf(label), fill);
    QCOMPARE(inkOf(label), ink);
    // Only the item that changed was painted.
    for (int i = 0; i < StatusModel::ItemCount; ++i) {
        if (i == item)
            continue;
        const auto other = static_cast<StatusModel::Item>(i);
        QCOMPARE(f.panes.widgetFor(other)->text(), f.model.text(other));
        QCOMPARE(fillOf(f.panes.widgetFor(other)), f.model.fill(other));
    }
}

void TestStatusPanes::changeUndoneBeforeThePaintIsNotPainted()
{
    Fixture f;
    f.model.setText(StatusModel::TransmitBar, QStringLiteral("Transmit"));
    f.panes.paint(f.model);
    const QColor barFill = f.model.fill(StatusModel::TransmitBar);
    const QColor barInk = f.model.textColour(StatusModel::TransmitBar);
    LabelChanges bar(*f.transmitBar);
    LabelChanges xon(*f.panes.xOnLed);

    // A notice and the bar's caption again, an XOFF and the XON, all within one frame.
    f.model.setText(StatusModel::TransmitBar, QStringLiteral("Sending a.txt: line 0 (Esc stops)"));
    f.model.setColours(StatusModel::TransmitBar, Colours::Red, Colours::White);
    f.model.setText(StatusModel::XonLight, QStringLiteral("XOff"));
    f.model.setColours(StatusModel::XonLight, Colours::Red, Colours::White);
    f.model.setText(StatusModel::TransmitBar, QStringLiteral("Transmit"));
    f.model.setColours(StatusModel::TransmitBar, barFill, barInk);
    f.model.setText(StatusModel::XonLight, QStringLiteral("Xon"));
    f.model.setColours(StatusModel::XonLight, Colours::Lime, Colours::Black);
    f.panes.paint(f.model);
    bar.look();
    xon.look();
    QCOMPARE(xon.texts(), 0);
    QCOMPARE(xon.colours, 0);
    QCOMPARE(bar.texts(), 0);
    QCOMPARE(bar.colours, 0);
    QCOMPARE(f.transmitBar->text(), QStringLiteral("Transmit"));
}

QTEST_MAIN(TestStatusPanes)
#include "tst_statuspanes.moc"
