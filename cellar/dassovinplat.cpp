/*
 * Shows, in a read-only list, the dishes that a RelPlats text names. The constructor keeps the
 * text and builds the list and the OK button. OnInitDialog cuts the text into dishes and inserts
 * each one. OK only closes the dialog.
 */
#include "cellar/dassovinplat.h"

#include "cellar/decoupageplats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The text is only kept here; it is cut into dishes when the dialog is set up.
CDAssoVinPlat::CDAssoVinPlat(QWidget* parent, const QString& relPlats) : CDialogue(parent), m_RelPlats(relPlats)
{
    setObjectName(QStringLiteral("CDAssoVinPlat"));
    setWindowTitle(QStringLiteral("Plats / Vins"));
    m_ListePlats = new QListWidget;
    m_ListePlats->setObjectName(QStringLiteral("m_ListePlats"));
    m_ListePlats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ListePlats->setMinimumSize(300, 220);
    auto* libelle = new QLabel(QStringLiteral("Liste ses plats associés avec ce vin"));
    libelle->setBuddy(m_ListePlats);
    m_BOk = new QPushButton(QStringLiteral("OK"));
    m_BOk->setObjectName(QStringLiteral("IDOK"));
    m_BOk->setDefault(true);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    auto* l = new QVBoxLayout(this);
    l->addWidget(libelle);
    l->addWidget(m_ListePlats, 1);
    l->addLayout(boutons);
    connect(m_BOk, &QPushButton::clicked, this, &QDialog::accept);
}

CDAssoVinPlat::~CDAssoVinPlat() = default;

bool CDAssoVinPlat::OnInitDialog()
{
    DecoupagePlats(m_RelPlats);
    return true;
}

void CDAssoVinPlat::DecoupagePlats(const QString& relPlats)
{
    // The leading :: calls the free DecoupagePlats, not this member of the same name, which would
    // call itself forever.
    for (const PlatNomme& p : ::DecoupagePlats(relPlats, QStringLiteral("Cpage5::DecoupagePlats")))
        InserePlat(m_ListePlats, p);
}
