#include "core/app/doption.h"

#include "core/colorstatic.h"
#include "core/db/profil.h"
#include "core/vuecave.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString NomReglage = QStringLiteral("Couleur");

// The tree's backgrounds, by the value stored, with the names a screen
// reader gives the radio buttons (they show no text).
struct Teinte {
    QRgb couleur;
    const char* nom;
};
constexpr Teinte Teintes[CDOption::NbCouleurs] = {
    {qRgb(243, 244, 186), "Jaune pâle"},
    {qRgb(176, 240, 244), "Bleu pâle"},
    {qRgb(255, 255, 255), "Blanc"},
    {qRgb(178, 244, 152), "Vert pâle"},
};
} // namespace

CDOption::CDOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDOption"));
    setWindowTitle(QStringLiteral("Configuration des options"));

    m_Titre = new CColorStaticST(QStringLiteral("Options disponibles de Tonnelix"), this);
    m_Titre->setObjectName(QStringLiteral("m_Titre"));
    m_Titre->setAlignment(Qt::AlignCenter);
    m_Titre->setMargin(4);

    auto* groupe = new QGroupBox(QStringLiteral("Couleur de la liste de la fenêtre principale :"), this);
    groupe->setObjectName(QStringLiteral("groupeCouleur"));
    QRadioButton** radios[NbCouleurs] = {&m_RadioJaune, &m_RadioBleu, &m_RadioBlanc, &m_RadioVert};
    CColorStaticST** nuanciers[NbCouleurs] = {&m_CouleurJaune, &m_CouleurBleu, &m_CouleurBlanc, &m_CouleurVert};
    const char* nomsRadios[NbCouleurs] = {"m_RadioJaune", "m_RadioBleu", "m_RadioBlanc", "m_RadioVert"};
    const char* nomsNuanciers[NbCouleurs] = {"m_CouleurJaune", "m_CouleurBleu", "m_CouleurBlanc", "m_CouleurVert"};
    auto* grille = new QGridLayout(groupe);
    for (int i = 0; i < NbCouleurs; ++i) {
        auto* radio = new QRadioButton(groupe);
        radio->setObjectName(QString::fromLatin1(nomsRadios[i]));
        radio->setAccessibleName(QString::fromUtf8(Teintes[i].nom));
        auto* nuancier = new CColorStaticST(groupe);
        nuancier->setObjectName(QString::fromLatin1(nomsNuanciers[i]));
        nuancier->setFrameShape(QFrame::Box);
        nuancier->setFixedSize(90, 18);
        *radios[i] = radio;
        *nuanciers[i] = nuancier;
        grille->addWidget(radio, i, 0);
        grille->addWidget(nuancier, i, 1, Qt::AlignLeft);
    }
    grille->setColumnStretch(1, 1);

    auto* enregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    enregistrer->setObjectName(QStringLiteral("1"));
    enregistrer->setDefault(true);
    auto* annuler = new QPushButton(QStringLiteral("Cancel"), this);
    annuler->setObjectName(QStringLiteral("2"));
    connect(enregistrer, &QPushButton::clicked, this, &CDOption::accept);
    connect(annuler, &QPushButton::clicked, this, &CDOption::reject);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(enregistrer);
    boutons->addWidget(annuler);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Titre);
    layout->addWidget(groupe);
    layout->addLayout(boutons);

    OnInitDialog();
}

QColor CDOption::Couleur(int valeur)
{
    if (valeur < 0 || valeur >= NbCouleurs)
        return QColor();
    return QColor(Teintes[valeur].couleur);
}

QRadioButton* CDOption::Radio(int valeur) const
{
    switch (valeur) {
    case 0: return m_RadioJaune;
    case 1: return m_RadioBleu;
    case 2: return m_RadioBlanc;
    case 3: return m_RadioVert;
    default: return nullptr;
    }
}

CColorStaticST* CDOption::Nuancier(int valeur) const
{
    switch (valeur) {
    case 0: return m_CouleurJaune;
    case 1: return m_CouleurBleu;
    case 2: return m_CouleurBlanc;
    case 3: return m_CouleurVert;
    default: return nullptr;
    }
}

bool CDOption::OnInitDialog()
{
    // A value outside 0..3 switches no radio button on.
    if (QRadioButton* r = Radio(Profil::LitEntier(Profil::Config, NomReglage, 0)))
        r->setChecked(true);
    m_Titre->FixeCouleurFond(QColor(255, 255, 255));
    m_Titre->FixeCouleurTexte(QColor(255, 0, 0));
    for (int i = 0; i < NbCouleurs; ++i)
        Nuancier(i)->FixeCouleurFond(Couleur(i));
    return true;
}

void CDOption::accept()
{
    // With no radio button on, nothing is written.
    for (int i = 0; i < NbCouleurs; ++i)
        if (Radio(i)->isChecked()) {
            Profil::EcritEntier(Profil::Config, NomReglage, i);
            break;
        }
    if (g_CView)
        g_CView->MajCouleurArbre();
    QDialog::accept();
}
