/*
 * A dialog that places or takes out the bottles of one purchase in a rack grid, or only shows
 * them, depending on the mode given at construction. OnInitDialog sets up the labels and buttons
 * for the mode, and in Visualisation first looks up the rack holding the purchase. Clicks and
 * fills mark cells as CaseMarquee, and the count label shows how many bottles remain out of
 * m_NbBouteilles. OnOK writes every marked cell of the shown rack in one Transaction through
 * Placement, then stores the grid size and closes. Changing rack drops the marks without writing
 * them.
 */
#include "cellar/racks/rayonnage.h"

#include "cellar/racks/placement.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDRayonnage::CDRayonnage(QWidget* parent, int cleAchat, ModeRangement mode, int nbBouteilles)
    : CDialogueGrille(parent, QStringLiteral("Annuler")),
      m_CleAchat(cleAchat),
      m_Mode(mode),
      m_NbBouteilles(nbBouteilles)
{
    setObjectName(QStringLiteral("CDRayonnage"));
    setWindowTitle(QStringLiteral("Rangement dans votre cave"));

    // The placeholder text is replaced by AfficheCompte in Creation and Sortie. The label is
    // hidden in the other modes.
    m_Compte = new CColorStaticST(QStringLiteral("Static"), this);
    m_Compte->setObjectName(QStringLiteral("m_Compte"));
    // One letter per line lets the text fit the 22-pixel column beside the grid. The accessible
    // name carries the readable form.
    m_NonTrouve = new CColorStaticST(QStringLiteral("V\nI\nN\n\nN\nO\nN\n\nT\nR\nO\nU\nV\nE"), this);
    m_NonTrouve->setObjectName(QStringLiteral("m_NonTrouve"));
    m_NonTrouve->setAlignment(Qt::AlignCenter);
    m_NonTrouve->setFixedWidth(22);
    m_NonTrouve->setAccessibleName(QStringLiteral("VIN NON TROUVE"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(m_Compte, 0, Qt::AlignTop);
    haut->addStretch();
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(m_BEnregistrer);
    boutons->addWidget(m_BFermer);
    haut->addLayout(boutons);

    QLayout* listes = LigneDesListes(false);

    auto* milieu = new QHBoxLayout;
    milieu->addWidget(m_Cadre, 1);
    milieu->addWidget(m_NonTrouve);

    auto* aide = new QLabel(
        QStringLiteral("Vous pouvez utiliser le bouton droit de votre souris pour remplir une ligne ou une colonne"),
        this);
    aide->setWordWrap(true);

    auto* legende = new QGroupBox(QStringLiteral("Légende"), this);
    auto* entrees = new QHBoxLayout(legende);
    // A bottle of the colour "other" is drawn like a rosé.
    entrees->addLayout(EntreeLegende(CaseRouge, QStringLiteral("Rouge")));
    entrees->addLayout(EntreeLegende(CaseBlanc, QStringLiteral("Blanc")));
    entrees->addLayout(EntreeLegende(CaseRose, QStringLiteral("Rosé")));
    entrees->addLayout(EntreeLegende(CaseRose, QStringLiteral("Autre")));
    // EntreeLegende hands back the image and text labels. OnInitDialog needs both: it hides the
    // image in Aucun and sets the text for each mode.
    entrees->addLayout(EntreeLegende(CaseMarquee, QStringLiteral("Ajouter"), &m_ImageMarque, &m_Legende));
    m_ImageMarque->setObjectName(QStringLiteral("1120"));
    m_Legende->setObjectName(QStringLiteral("m_Legende"));
    m_Legende->setMinimumWidth(90);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addLayout(listes);
    tout->addLayout(milieu, 1);
    tout->addWidget(aide);
    tout->addWidget(legende);
    resize(520, 620);

    // The buttons first, as they stand at the top; the grid after its lists.
    OrdreTabulation({m_BEnregistrer, m_BFermer, m_CbColonne, m_CbRangee, m_CbCasier, m_Cadre});

    // Only Creation and Sortie write on OK; in the other modes the button is hidden.
    connect(m_BEnregistrer, &QPushButton::clicked, this, &CDRayonnage::OnOK);
    connect(m_Cadre, &CGrilleCasier::caseCliquee, this, &CDRayonnage::OnLButtonUp);
}

bool CDRayonnage::OnInitDialog()
{
    m_Compte->FixeCouleurFond(QColor(243, 244, 186));
    m_Compte->FixeCouleurTexte(QColor(255, 0, 0));
    m_NonTrouve->FixeCouleursClignotementFond(QColor(0, 128, 0), QColor(0, 255, 0));
    m_NonTrouve->ClignotementFond(true, 2);
    m_NonTrouve->FixeCouleursClignotementTexte(QColor(255, 255, 255), QColor(0, 0, 0));
    m_NonTrouve->ClignotementTexte(true, 1);

    switch (m_Mode) {
    case ModeRangement::Creation:
    case ModeRangement::Sortie:
        m_TexteLegende = m_Mode == ModeRangement::Creation ? QStringLiteral("A ajouter") : QStringLiteral("A enlever");
        m_Compte->show();
        break;
    case ModeRangement::Visualisation:
        m_TexteLegende = QStringLiteral("Vin rechercher");
        // This must run before the rack is chosen below, since it sets m_CasierTrouve.
        OnRechercheCasier();
        m_Compte->hide();
        m_BEnregistrer->hide();
        break;
    case ModeRangement::Aucun:
        m_TexteLegende.clear();
        m_ImageMarque->hide();
        setWindowTitle(Chaine(32803));
        m_Compte->hide();
        m_BEnregistrer->hide();
        break;
    }

    m_Cadre->Efface();
    // The other modes open on rack 1.
    const int casier = m_Mode == ModeRangement::Visualisation ? m_CasierTrouve : 1;
    AfficheTailleStockee(casier);
    m_Legende->setText(m_TexteLegende);
    Casier::RempliListeCasiers(m_CbCasier);
    SelectionneCasier(casier);
    OnRechercheVinCasier(casier);
    AfficheCompte();
    return true;
}

// For example, in Sortie with three marked cells, one of them empty, the result is 2.
int CDRayonnage::BouteillesMarquees() const
{
    // In "Sortie" an empty cell marked by a fill takes no bottle out: only
    // the marked cells that hold a bottle count.
    const bool sortie = m_Mode == ModeRangement::Sortie;
    int n = 0;
    for (int colonne = 1; colonne <= m_Cadre->NbColonnes(); ++colonne)
        for (int rangee = 1; rangee <= m_Cadre->NbRangees(); ++rangee)
            n += m_Cadre->Etat(colonne, rangee) == CaseMarquee && (!sortie || m_Cadre->Relation(colonne, rangee) != 0);
    return n;
}

void CDRayonnage::AfficheCompte()
{
    // The label is hidden in the other modes.
    if (m_Mode != ModeRangement::Creation && m_Mode != ModeRangement::Sortie)
        return;
    // The bottles still to place or to take out: the count given less the
    // cells marked.
    m_Compte->setText((m_Mode == ModeRangement::Creation ? QStringLiteral("Nb de bouteilles à ajouter : ")
                                                         : QStringLiteral("Nb de bouteilles à sortir : "))
                      + QString::number(qMax(0, m_NbBouteilles - BouteillesMarquees())));
}

// For example, with m_NbBouteilles 6 and 6 cells counted, nothing is left to mark.
bool CDRayonnage::ResteAMarquer() const { return BouteillesMarquees() < m_NbBouteilles; }

bool CDRayonnage::PeutMarquer()
{
    if (ResteAMarquer())
        return true;
    // Taking out stores nothing: its stop box says what the marks are.
    const QString texte = m_Mode == ModeRangement::Sortie
        ? QStringLiteral("Vous avez marqué toutes les bouteilles à sortir de ce vin !")
        : Chaine(32814);
    Boites::Message(this, texte, Chaine(32799), QMessageBox::Ok, QMessageBox::Critical);
    return false;
}

void CDRayonnage::OnRechercheCasier()
{
    // Rack 1 stays the choice when the query fails, the purchase has no row, or its rack is out of
    // range.
    m_CasierTrouve = 1;
    if (!OuvreRequete(QStringLiteral("CDRayonnage::OnRechercheCasier"),
                      QStringLiteral("SELECT * FROM RAYONNAGE WHERE Relation = ? ORDER BY rowid"), {m_CleAchat}))
        return;
    FermeRequeteEnSortie fermeture;
    const Recordset& rs = *g_pAccesBase->m_pRecordset;
    // The query is ordered by rowid, so this is the rack of the purchase's first stored row.
    if (!rs.IsEOF()) {
        const int casier = rs.Entier(QStringLiteral("Casier"));
        // A rack number outside the list cannot be shown.
        if (casier >= 1 && casier <= Casier::NbCasiers)
            m_CasierTrouve = casier;
    }
}

void CDRayonnage::OnRechercheVinCasier(int casier)
{
    const bool visualisation = m_Mode == ModeRangement::Visualisation;
    // In "Sortie" the cells of the purchase taken out are noted, so that a
    // bottle of another wine is never marked without a question.
    const int suivi = (visualisation || m_Mode == ModeRangement::Sortie) ? m_CleAchat : 0;
    // When loading fails, the not-found label keeps its previous visibility.
    if (!m_Cadre->Charge(casier, suivi, visualisation))
        return;
    // The label is hidden only in Visualisation when the grid found the purchase.
    m_NonTrouve->setVisible(!(visualisation && m_Cadre->AchatTrouve()));
}

void CDRayonnage::OnLButtonUp(int colonne, int rangee)
{
    const int etat = m_Cadre->Etat(colonne, rangee);
    // In Creation a click toggles a cell between empty and marked; any other state is left as it
    // is. In Aucun and Visualisation a click changes nothing.
    if (m_Mode == ModeRangement::Creation) {
        if (etat == CaseVide) {
            if (!PeutMarquer())
                return;
            m_Cadre->FixeEtat(colonne, rangee, CaseMarquee);
        } else if (etat == CaseMarquee) {
            m_Cadre->FixeEtat(colonne, rangee, CaseVide);
        }
        AfficheCompte();
    } else if (m_Mode == ModeRangement::Sortie) {
        // Only a cell holding a bottle can be marked for taking out. A cell that is already marked
        // stays marked.
        if (etat == CaseVide || etat == CaseMarquee)
            return;
        // The limit is checked first, so no question about another wine is asked once every bottle
        // is marked.
        if (!PeutMarquer())
            return;
        if (!m_Cadre->ContientAchatSuivi(colonne, rangee)) {
            // Saving removes the bottle from its cell: ask before taking the
            // place of a bottle of another wine.
            const QString vin = m_Cadre->RechercheVin(colonne, rangee);
            const QString texte = QStringLiteral("L'emplacement %1%2 contient une bouteille d'un autre vin :\n%3\n\n"
                                                 "Voulez-vous quand même l'enlever du rayonnage ?")
                                      .arg(Casier::LettreRangee(rangee))
                                      .arg(colonne)
                                      .arg(vin);
            if (Boites::Message(this, texte, Chaine(32799), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                != QMessageBox::Yes)
                return;
        }
        m_Cadre->FixeEtat(colonne, rangee, CaseMarquee);
        AfficheCompte();
    }
}

void CDRayonnage::OnRemplir(bool ligne)
{
    // The cells filled are empty ones: they count in "Création" only. A fill
    // stops quietly at the count: nothing went wrong, and the count label
    // shows that no bottle is left to place.
    const bool compte = m_Mode == ModeRangement::Creation;
    for (const QPoint& c : m_Cadre->CasesARemplir(ligne)) {
        // Only Creation stops at the count. In Sortie a fill marks every cell it is given, and
        // BouteillesMarquees then counts only the cells that hold a bottle.
        if (compte && !ResteAMarquer())
            break;
        m_Cadre->FixeEtat(c.x(), c.y(), CaseMarquee);
    }
    AfficheCompte();
}

void CDRayonnage::OnSelchangeCbcasier()
{
    // The marks of the previous rack are dropped without being written.
    m_Cadre->Efface();
    const int casier = CasierSelectionne();
    AfficheTailleStockee(casier);
    OnRechercheVinCasier(casier);
    AfficheCompte();
}

void CDRayonnage::OnCreationRayon(int colonne, int rangee, int casier)
{
    // A DbError from an occupied cell propagates to Enregistre.
    Placement::Ajoute(casier, colonne, rangee, m_CleAchat);
}

void CDRayonnage::OnSuppresionRayon(int colonne, int rangee, int casier)
{
    Placement::Supprime(casier, colonne, rangee, m_CleAchat);
}

bool CDRayonnage::Enregistre()
{
    const bool creation = m_Mode == ModeRangement::Creation;
    const int casier = CasierSelectionne();
    try {
        Transaction t;
        // Cells are written row by row, so the first occupied cell in that order is the one
        // reported.
        for (int rangee = 1; rangee <= m_Cadre->NbRangees(); ++rangee) {
            for (int colonne = 1; colonne <= m_Cadre->NbColonnes(); ++colonne) {
                if (m_Cadre->Etat(colonne, rangee) != CaseMarquee)
                    continue;
                if (creation)
                    OnCreationRayon(colonne, rangee, casier);
                else
                    OnSuppresionRayon(colonne, rangee, casier);
            }
        }
        // This is reached only when every write succeeded; an exception skips it.
        t.Valide();
    } catch (const DbError& e) {
        SignaleEchec(creation ? QStringLiteral("Impossible d'écrire l'enregistrement RAYONNAGE")
                              : QStringLiteral("Impossible de supprimer l'enregistrement RAYONNAGE"),
                     e);
        return false;
    }
    // The grid size is stored only after the placements were written.
    EnregistreTaille(casier);
    return true;
}

void CDRayonnage::OnOK()
{
    if (m_Mode != ModeRangement::Creation && m_Mode != ModeRangement::Sortie)
        return;
    // A failed save keeps the dialog open with its marks.
    if (Enregistre())
        accept();
}
