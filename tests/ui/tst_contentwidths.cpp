// SPDX-License-Identifier: GPL-3.0-or-later
// Widths that follow their contents: every tool bar caption whole in each of its three fonts, and
// the port list wide enough for an adapter's name with its device in brackets. CTest runs this
// program at scale 1 and, with QT_SCALE_FACTOR=2, at scale 2.
#include "../modes/whenmodal.h"
#include "ui/comportdialog.h"
#include "testsupport.h"
#include "ui/hoofdform.h"
#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// The device pixel ratio this run was asked for.
qreal askedScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

} // namespace

class TestContentWidths : public QObject
{
    Q_OBJECT

private slots:
    void runsAtTheScaleAskedFor();
    void toolbarCaptionsAreWhole();
    void portListShowsTheDeviceInBrackets();
};

void TestContentWidths::runsAtTheScaleAskedFor()
{
    Terminal terminal;
    QCOMPARE(terminal.window().devicePixelRatio(), askedScale());
}

void TestContentWidths::toolbarCaptionsAreWhole()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.PactorHeard()->width() > 0);
    const QList<TVkSpeedButton*> buttons =
        w.findChild<TVkToolbar*>(QStringLiteral("PactorToolBar"))->findChildren<TVkSpeedButton*>() +
        w.findChild<TVkToolbar*>(QStringLiteral("GeneralToolbar"))->findChildren<TVkSpeedButton*>();
    QVERIFY(buttons.contains(w.PactorHeard()));
    for (TVkSpeedButton* b : buttons) {
        // On the part of the page that is shown: a bar wider than its page would cut the last
        // buttons of a row.
        QWidget* page = b->parentWidget()->parentWidget();
        const QRect onPage(b->mapTo(page, QPoint(0, 0)), b->size());
        QVERIFY2(page->rect().contains(onPage), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 on a page of %6x%7")
                                                               .arg(b->objectName())
                                                               .arg(onPage.x())
                                                               .arg(onPage.y())
                                                               .arg(onPage.width())
                                                               .arg(onPage.height())
                                                               .arg(page->width())
                                                               .arg(page->height())));
        // The style draws the caption inside the button's frame; the caption grows under the mouse.
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int room = b->width() - 2 * frame;
        for (const TVkFont* font : {&b->BaseFont(), &b->FlareFont(), &b->ClickFont()}) {
            const int caption = QFontMetrics(font->font, b).horizontalAdvance(b->text());
            QVERIFY2(caption <= room, qPrintable(QStringLiteral("%1 \"%2\": the caption needs %3 px of %4 px in a "
                                                                "%5 px font")
                                                     .arg(b->objectName(), b->text())
                                                     .arg(caption)
                                                     .arg(room)
                                                     .arg(font->font.pixelSize())));
        }
    }
}

void TestContentWidths::portListShowsTheDeviceInBrackets()
{
    Terminal terminal;
    TestSupport::Window& w = terminal.window();
    QTemporaryDir tree;
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("dev/serial/by-id"))));
    QFile device(tree.filePath(QStringLiteral("dev/ttyUSB0")));
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    QVERIFY(QFile::link(device.fileName(), tree.filePath(QStringLiteral(
                                               "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0"))));
    w.ComBaudConfig()->PortRoot = tree.path();

    QStringList shown;
    int needed = 0;
    int room = 0;
    QRect dialogFrame;
    QRect screenArea;
    whenModal([&](QWidget* widget) {
        auto* dialog = qobject_cast<TComBaudConfig*>(widget);
        QVERIFY(dialog);
        QListWidget* list = dialog->PoortLijst;
        // An item's text keeps a margin either side, or the view shortens it.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int i = 0; i < list->count(); ++i) {
            shown << list->item(i)->text();
            needed = std::max(needed, list->fontMetrics().horizontalAdvance(list->item(i)->text()) + 2 * margin);
        }
        room = list->viewport()->width();
        dialogFrame = dialog->frameGeometry();
        screenArea = dialog->screen()->availableGeometry();
        dialog->PoortCancelKnop->click();
    });
    terminal.action("MenuComPort")->trigger();
    QVERIFY(shown.contains(QStringLiteral("FTDI FT232R USB UART A1B2C3D4 (ttyUSB0)")));
    QVERIFY2(needed <= room,
             qPrintable(QStringLiteral("the entry needs %1 px, the list shows %2").arg(needed).arg(room)));
    QVERIFY2(screenArea.contains(dialogFrame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(dialogFrame.x())
                                                              .arg(dialogFrame.y())
                                                              .arg(dialogFrame.width())
                                                              .arg(dialogFrame.height())));
}

int main(int argc, char** argv)
{
    // A screen of a desktop's size, so that the window and its dialogs fit at scale 2 as they do on
    // one: the offscreen platform's own is 800 by 600.
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "Desk", "x": 0, "y": 0, "width": 2048, "height": 1536,
                   "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    TestContentWidths test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contentwidths.moc"
