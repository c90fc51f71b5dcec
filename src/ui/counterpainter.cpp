// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/counterpainter.h"

#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {
// One object serves all the labels it is installed on. It answers their paint events itself and
// keeps a separate cache per label, so labels with different fonts, sizes or palettes don't
// disturb each other's entries.
class CounterPainter final : public QObject
{
public:
    using QObject::QObject;

    // Returning true ends the event here, so QLabel's own painting doesn't run. Returning false
    // hands disabled labels and those with an explicit rich text format back to QLabel. The cast
    // relies on the filter being installed on labels only.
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

    // A known text costs one hash lookup. A new one is shaped as a single unwrapped line, and its
    // glyph runs and advance width are stored; if no line results, the piece stays empty with
    // width 0.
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

    // Redraws the frame only when the size, colour group, one of the three colours or the pixel
    // ratio differs from what the cached pixmap was made with, for instance when the window loses
    // focus.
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
            // The pixmap is sized in device pixels: a 60 x 20 label at ratio 1.5 gets 90 x 30.
            // Setting the same ratio on it lets the style draw in label coordinates.
            QPixmap pixmap(label->size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            // A new pixmap's contents are undefined, and whatever the frame leaves uncovered must
            // let the label's background through.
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
            // Painting ends before the pixmap is assigned, because copying one that is still being
            // painted on forces a deep copy.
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
        // Glyph runs belong to the font they were shaped with, so a new font empties the pieces.
        // The frame holds no text and stays.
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
        // Each digit is a piece of its own and other characters run together up to the next digit:
        // "RX 120 ms" gives "RX ", "1", "2", "0", " ms". A changing count therefore reuses digits
        // already shaped.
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
        // A negative indent means automatic: with a frame it is half the width of "x", rounded
        // down, so 7 pixels give 3.
        if (indent < 0 && label->frameWidth() > 0)
            indent = QFontMetrics(cache.font).horizontalAdvance(QLatin1Char('x')) / 2;
        // Resolves left and right for the layout direction, so the tests below deal with the side
        // actually seen.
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
        // In a rectangle 100 wide, text 40 wide starts 30 in when centred and 60 in when
        // right-aligned. Wider text gets a negative offset and is cut by the clip below.
        if (align & Qt::AlignHCenter)
            x += (r.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x += r.width() - width;
        qreal y = r.y();
        if (align & Qt::AlignVCenter)
            y += (r.height() - height) / 2;
        else if (align & Qt::AlignBottom)
            y += r.height() - height;
        // Intersecting keeps the region clip set above; replacing it would paint outside the area
        // asked for.
        painter.setClipRect(r, Qt::IntersectClip);
        painter.setPen(label->palette().color(label->foregroundRole()));
        for (const Piece* p : pieces) {
            // The glyph positions already include the line's ascent, so y is the top of the text
            // and not its baseline.
            for (const QGlyphRun& run : p->runs)
                painter.drawGlyphRun(QPointF(x, y), run);
            x += p->width;
        }
    }

    QHash<QLabel*, Cache> m_caches;
};
} // namespace

void InstallCounterPainter(QObject* owner, const QList<QLabel*>& labels)
{
    auto* painter = new CounterPainter(owner);
    for (QLabel* label : labels)
        label->installEventFilter(painter);
}
