// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/modebuttons.h"

#include "ui/vktoolbar.h"
#include "widgets/vkspeedbutton.h"

#include <QButtonGroup>
#include <QVBoxLayout>

void ModeButtons::build(QWidget& page, QObject& owner)
{
    pactorToolBar = new TVkToolbar(&page);
    pactorToolBar->setObjectName(QStringLiteral("PactorToolBar"));
    // The bar fills its page at whatever size the tab control gives the page, which it does only
    // when it lays itself out: a bar sized by hand from the page may be wider than the page and
    // cut the last buttons of a row.
    auto* pactorPage = new QVBoxLayout(&page);
    pactorPage->setContentsMargins(0, 0, 0, 0);
    pactorPage->setSpacing(0);
    pactorPage->addWidget(pactorToolBar);
    pactor3Button = makeToolButton(pactorToolBar, "Pactor3Button", QStringLiteral("P III"), {});
    pactorStandby =
        makeToolButton(pactorToolBar, "PactorStandby", QStringLiteral("Standby"), QStringLiteral("Goto Standby mode"));
    pactorListen =
        makeToolButton(pactorToolBar, "PactorListen", QStringLiteral("Listen"), QStringLiteral("Listen Mode"));
    pactorUnpro =
        makeToolButton(pactorToolBar, "PactorUnpro", QStringLiteral("Unpro"), QStringLiteral("Unpro Transmit"));
    pactorCQ = makeToolButton(pactorToolBar, "PactorCQ", QStringLiteral("CQ"), QStringLiteral("Call CQ"));
    pactorConnect = makeToolButton(pactorToolBar, "PactorConnect", QStringLiteral("Connect"),
                                   QStringLiteral("Connect to a station"));
    pactorListConnect = makeToolButton(pactorToolBar, "PactorListConnect", QStringLiteral("ListCall"),
                                       QStringLiteral("Call a station from Pelgrin.cal"));
    pactorDuplex = makeToolButton(pactorToolBar, "PactorDuplex", QStringLiteral("Duplex"),
                                  QStringLiteral("Toggle Duplex mode for Pactor"));
    // The two picture buttons: a red and a dark red stop sign drawn as text glyphs.
    pactorDisconnect = makeToolButton(pactorToolBar, "PactorDisconnect", QStringLiteral("\u25A0"),
                                      QStringLiteral("Disconnect in Emergency"));
    pactorHardDisconnect = makeToolButton(pactorToolBar, "PactorHardDisconnect", QStringLiteral("\u25A0\u25A0"),
                                          QStringLiteral("Disconnect"));
    pactorDisconnect->resize(35, pactorDisconnect->height());
    pactorHardDisconnect->resize(35, pactorHardDisconnect->height());
    pactorHeard = makeToolButton(pactorToolBar, "PactorHeard", QStringLiteral("Heard"),
                                 QStringLiteral("The stations heard since the start"));
    modeButtonGroup = new QButtonGroup(&owner);
    modeButtonGroup->setExclusive(true);
    for (TVkSpeedButton* b : {pactorStandby, pactorListen, pactorUnpro}) {
        b->setCheckable(true);
        modeButtonGroup->addButton(b);
    }
}

void ModeButtons::check(PactorButton button) const
{
    switch (button) {
    case PactorButton::Standby:
        pactorStandby->setChecked(true);
        break;
    case PactorButton::Listen:
        pactorListen->setChecked(true);
        break;
    case PactorButton::Unpro:
        pactorUnpro->setChecked(true);
        break;
    case PactorButton::None: break;
    }
}
