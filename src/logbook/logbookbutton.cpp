#include "logbook/logbookbutton.h"

#include <QFont>
#include <QToolButton>


namespace {

QFont captionFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QAbstractButton* makeLogBookFlareButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize)
{
#ifdef VARNEK_HAVE_FLARE_BUTTON
    auto* button = new TVkSpeedButton(parent);
#else
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
#endif
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFont(captionFont(family, pixelSize));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAbstractButton* makeLogBookPlainButton(QWidget* parent, const QString& objectName, const QString& caption,
                                        const QString& family, int pixelSize)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFont(captionFont(family, pixelSize));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
