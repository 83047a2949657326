/*
 * Lets the user pick the background colour of the main window's tree from four fixed tints. The
 * constructor builds a title, a grid of radio buttons each beside a colour swatch, and Save/Cancel
 * buttons. OnInitDialog then checks the radio button of the value stored in the Config profile and
 * paints the title and swatches. accept stores the checked index, has the main view recolour its
 * tree, and closes the dialog.
 */
#include "core/app/doption.h"
#include "core/services/reglages.h"

#include "core/colorstatic.h"
#include "core/services/profil.h"
#include "core/vuecave.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The tree's backgrounds, by the value stored, with the names a screen
// reader gives the radio buttons (they show no text) and the controls' names.
struct Teinte {
    QRgb couleur;
    const char* nom;
    const char* radio;
    const char* nuancier;
};
// The index is the stored value, the grid row and the slot in m_Radios and m_Nuanciers, so value 1
// means "Bleu pâle", qRgb(176, 240, 244).
constexpr Teinte Teintes[CDOption::NbCouleurs] = {
    {qRgb(243, 244, 186), "Jaune pâle", "m_RadioJaune", "m_CouleurJaune"},
    {qRgb(176, 240, 244), "Bleu pâle", "m_RadioBleu", "m_CouleurBleu"},
    {qRgb(255, 255, 255), "Blanc", "m_RadioBlanc", "m_CouleurBlanc"},
    {qRgb(178, 244, 152), "Vert pâle", "m_RadioVert", "m_CouleurVert"},
};
} // namespace

CDOption::CDOption(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDOption"));
    setWindowTitle(QStringLiteral("Configuration des options"));

    m_Titre = new CColorStaticST(QStringLiteral("Options disponibles de Tonnelix"), this);
    m_Titre->setObjectName(QStringLiteral("m_Titre"));
    m_Titre->setAlignment(Qt::AlignCenter);
    m_Titre->setMargin(4);

    auto* groupe = new QGroupBox(QStringLiteral("Couleur de la liste de la fenêtre principale :"), this);
    groupe->setObjectName(QStringLiteral("groupeCouleur"));
    auto* grille = new QGridLayout(groupe);
    // Radio i and swatch i share row i: column 0 holds the button, column 1 the swatch, which is
    // kept at the left of its stretched column.
    for (int i = 0; i < NbCouleurs; ++i) {
        auto* radio = m_Radios[i] = new QRadioButton(groupe);
        radio->setObjectName(QString::fromLatin1(Teintes[i].radio));
        radio->setAccessibleName(QString::fromUtf8(Teintes[i].nom));
        auto* nuancier = m_Nuanciers[i] = new CColorStaticST(groupe);
        nuancier->setObjectName(QString::fromLatin1(Teintes[i].nuancier));
        nuancier->setFrameShape(QFrame::Box);
        nuancier->setFixedSize(90, 18);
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
}

// Gives an invalid QColor for any value outside 0..3, e.g. -1 or 4.
QColor CDOption::Couleur(int valeur)
{
    if (valeur < 0 || valeur >= NbCouleurs)
        return QColor();
    return QColor(Teintes[valeur].couleur);
}

// Null for a value outside 0..3, so each caller tests the pointer before using it.
QRadioButton* CDOption::Radio(int valeur) const
{
    return valeur >= 0 && valeur < NbCouleurs ? m_Radios[valeur] : nullptr;
}

CColorStaticST* CDOption::Nuancier(int valeur) const
{
    return valeur >= 0 && valeur < NbCouleurs ? m_Nuanciers[valeur] : nullptr;
}

bool CDOption::OnInitDialog()
{
    // A value outside 0..3 switches no radio button on.
    if (QRadioButton* r = Radio(Profil::LitEntier(Profil::Config, Reglages::Couleur, 0)))
        r->setChecked(true);
    // The title reads in red on white, and each swatch shows its tint as its background.
    m_Titre->FixeCouleurFond(QColor(255, 255, 255));
    m_Titre->FixeCouleurTexte(QColor(255, 0, 0));
    for (int i = 0; i < NbCouleurs; ++i)
        m_Nuanciers[i]->FixeCouleurFond(Couleur(i));
    return true;
}

void CDOption::accept()
{
    // With no radio button on, nothing is written; a save that fails keeps
    // the dialog open, the colour chosen, the tree as it was.
    for (int i = 0; i < NbCouleurs; ++i)
        if (m_Radios[i]->isChecked()) {
            if (!Profil::Enregistre(this, Profil::Config, {{Reglages::Couleur, i}}))
                return;
            break;
        }
    // This runs even when no button was checked and nothing was saved; the view is refreshed only
    // while g_CView is set.
    if (g_CView)
        g_CView->MajCouleurArbre();
    QDialog::accept();
}
