// The receive poll: flow control, the waiting-byte count, one block read and the decoder.
#include "ui/hoofdform.h"

#include "app/colours.h"
#include "app/terminalstate.h"
#include "platform/commportdriver.h"
#include "platform/operatordialogs.h"
#include "receive/receivepane.h"
#include "receive/streamdecoder.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>

namespace {
// Passes run back to back while bytes wait, but never hold the event loop longer than this.
constexpr int PollSliceMs = 8;

// Pane 6, pane 7 and the Data light are repainted at once on every change, a thousand times a
// second and more while a slow stream arrives. A label lays out and shapes its text anew for each
// paint; this paints the same picture from glyphs laid out once per piece of text (the fixed
// words once, each digit once) and a frame drawn once per size and palette.
class CounterPainter final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* label = static_cast<QLabel*>(watched);
        if (!label->isEnabled() || (label->textFormat() != Qt::PlainText && label->textFormat() != Qt::AutoText))
            return false;
        paint(label, static_cast<QPaintEvent*>(event)->region());
        return true;
    }

private:
    struct Piece {
        QList<QGlyphRun> runs;
        qreal width = 0;
    };
    struct Cache {
        QFont font;
        QHash<QString, Piece> pieces;
        QSize frameSize;
        QPalette::ColorGroup frameGroup = QPalette::Active;
        QRgb frameLight = 0, frameDark = 0, frameMid = 0;
        QPixmap frame;
    };

    const Piece& piece(Cache& cache, const QString& text)
    {
        auto it = cache.pieces.find(text);
        if (it != cache.pieces.end())
            return *it;
        // Bounded: the fixed words, ten digits and a few more.
        if (cache.pieces.size() > 64)
            cache.pieces.clear();
        QTextLayout layout(text, cache.font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        Piece p;
        if (line.isValid()) {
            p.runs = line.glyphRuns();
            p.width = line.horizontalAdvance();
        }
        return *cache.pieces.insert(text, p);
    }

    const QPixmap& frame(Cache& cache, QLabel* label)
    {
        const QPalette& palette = label->palette();
        const QPalette::ColorGroup group = label->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        const QRgb light = palette.color(group, QPalette::Light).rgba();
        const QRgb dark = palette.color(group, QPalette::Dark).rgba();
        const QRgb mid = palette.color(group, QPalette::Mid).rgba();
        const qreal ratio = label->devicePixelRatioF();
        if (cache.frame.isNull() || cache.frameSize != label->size() || cache.frameGroup != group ||
            cache.frameLight != light || cache.frameDark != dark || cache.frameMid != mid ||
            cache.frame.devicePixelRatio() != ratio) {
            QPixmap pixmap(label->size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            QStyleOptionFrame option;
            option.initFrom(label);
            option.frameShape = QFrame::Shape(label->frameShape());
            option.rect = label->frameRect();
            option.lineWidth = label->lineWidth();
            option.midLineWidth = label->midLineWidth();
            if (label->frameShadow() == QFrame::Sunken)
                option.state |= QStyle::State_Sunken;
            else if (label->frameShadow() == QFrame::Raised)
                option.state |= QStyle::State_Raised;
            label->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, label);
            painter.end();
            cache.frame = pixmap;
            cache.frameSize = label->size();
            cache.frameGroup = group;
            cache.frameLight = light;
            cache.frameDark = dark;
            cache.frameMid = mid;
        }
        return cache.frame;
    }

    void paint(QLabel* label, const QRegion& region)
    {
        Cache& cache = m_caches[label];
        if (cache.font != label->font()) {
            cache.font = label->font();
            cache.pieces.clear();
        }
        QPainter painter(label);
        painter.setClipRegion(region);
        painter.drawPixmap(0, 0, frame(cache, label));

        // Where the label would put its text: the contents less margin and indent, aligned.
        const QString text = label->text();
        QList<const Piece*> pieces;
        qreal width = 0;
        for (qsizetype i = 0; i < text.size();) {
            qsizetype end = i + 1;
            if (!text.at(i).isDigit())
                while (end < text.size() && !text.at(end).isDigit())
                    ++end;
            const Piece& p = piece(cache, text.mid(i, end - i));
            pieces << &p;
            width += p.width;
            i = end;
        }
        QRect r = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = QFontMetrics(cache.font).horizontalAdvance(QLatin1Char('x')) / 2;
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                r.setLeft(r.left() + indent);
            if (align & Qt::AlignRight)
                r.setRight(r.right() - indent);
        }
        const QFontMetricsF metrics(cache.font);
        const qreal height = metrics.ascent() + metrics.descent();
        qreal x = r.x();
        if (align & Qt::AlignHCenter)
            x += (r.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x += r.width() - width;
        qreal y = r.y();
        if (align & Qt::AlignVCenter)
            y += (r.height() - height) / 2;
        else if (align & Qt::AlignBottom)
            y += r.height() - height;
        painter.setClipRect(r, Qt::IntersectClip);
        painter.setPen(label->palette().color(label->foregroundRole()));
        for (const Piece* p : pieces) {
            for (const QGlyphRun& run : p->runs)
                painter.drawGlyphRun(QPointF(x, y), run);
            x += p->width;
        }
    }

    QHash<QLabel*, Cache> m_caches;
};
} // namespace

void THoofdForm::HookReceivePane()
{
    auto* counterPainter = new CounterPainter(this);
    for (QLabel* label : {Pane6, Pane7, V24DataLed})
        label->installEventFilter(counterPainter);
    m_receiveSink->onTypedCharacter = [this] { ReceiveWindowKeyPress(); };
    m_receiveSink->onDiskLed = [this](int state) { DiskLed(static_cast<quint8>(state)); };
    m_receiveSink->onStatusByteDecoded = [this](const StatusByteEffects& effects) { StatusByteReceived(effects); };
    m_receiveSink->onResetPortPane = [this] { ShowPortPane(); };
    m_receiveSink->onReceiveBufferLength = [this](int length) {
        Pane6->setText(QStringLiteral("Rx.buf.: ") + QString::number(length));
        RepaintNow(Pane6);
    };
    m_receiveSink->onStatusLine = [this] { StatusLine(); };
    m_receiveSink->onLogWriteFailed = [this](const QString& reason) { ReceiveLogWriteFailed(reason); };
}

void THoofdForm::ScheduleReceivePoll()
{
    if (!Poort || !Receive)
        return;
    if (!Poort->isOpen()) {
        ReleasePortNotifier();
        // A file transmission still runs its passes on the timer's ticks.
        if (m_fileSendDepth > 0)
            Receive->start();
        else
            Receive->stop();
        return;
    }
    if (!m_portNotifier) {
        m_portNotifier = new QSocketNotifier(Poort->fd(), QSocketNotifier::Read, this);
        connect(m_portNotifier, &QSocketNotifier::activated, this, [this] {
            m_portNotifier->setEnabled(false);
            ReceiveTimer();
        });
    }
    // The 1 ms poll runs only while bytes wait (also while the display is paused, so the flow
    // control keeps holding the PTC back) or a file is being sent; otherwise the port's own
    // readiness wakes it, so an idle terminal costs nothing.
    if (m_fileSendDepth > 0 || Poort->PortWaiting() > 0) {
        m_portNotifier->setEnabled(false);
        if (!Receive->isActive())
            Receive->start();
    } else {
        Receive->stop();
        m_portNotifier->setEnabled(true);
    }
}

void THoofdForm::ReleasePortNotifier()
{
    // May run inside the notifier's own signal (the device vanished while it was read): let it go
    // later, but switched off now, before its descriptor is closed.
    if (m_portNotifier) {
        m_portNotifier->setEnabled(false);
        m_portNotifier->deleteLater();
        m_portNotifier = nullptr;
    }
}

void THoofdForm::ReceiveTimer()
{
    if (m_pollRunning)
        return;
    m_pollRunning = true;
    TerminalState& t = terminalState();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        FlowControlTowardsPtc();
        const int waiting = Poort->PortWaiting();
        if (waiting <= 3) {
            SetLabelText(Pane7, QStringLiteral("Data buf. 0"));
            SetPaneColours(V24DataLed, Colours::Lime, Colours::Black);
        } else {
            SetLabelText(Pane7, QStringLiteral("Data buf.:") + QString::number(waiting));
            SetPaneColours(V24DataLed, Colours::Red, Colours::White);
        }
        if (t.ScrollBack || t.TimersStopped || t.MenuOpen)
            break;
        LeesV24Poort();
        V24Schryf();
        if (slice.elapsed() >= PollSliceMs || Poort->PortWaiting() == 0)
            break;
    }
    m_pollRunning = false;
    ScheduleReceivePoll();
}

void THoofdForm::V24Schryf()
{
    m_decoder->V24Schryf();
}

void THoofdForm::ScrollNaarEnd()
{
    ReceiveWindow->CaretToEnd();
    terminalState().ScrollBack = false;
}

void THoofdForm::ReceiveWindowChange()
{
    // The pane hides the pointer on typed input; putting it where it is shows it again.
    RefreshPointer();
}

void THoofdForm::ReceiveLogWriteFailed(const QString& reason)
{
    // Inside the decoder pass: the log is closed at once, the operator told once it has ended.
    if (m_logWriteFailed)
        return;
    m_logWriteFailed = true;
    MenuCloseLogFileClick();
    QTimer::singleShot(0, this, [this, reason] {
        OperatorDialogs::message(this, QStringLiteral("Warning"),
                                 QStringLiteral("The receive log could not be written and has been closed.\n") + reason);
        m_logWriteFailed = false;
    });
}
