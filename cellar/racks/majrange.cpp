#include "cellar/racks/majrange.h"

#include "cellar/racks/placement.h"
#include "cellar/racks/textecoupe.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/icones.h"
#include "core/robe.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ColonneIndex = 3; // the hidden column with CAVE.Index
// The bottle of each colour: red, yellow, magenta, blue.
constexpr int IconesBouteilles[Robe::NbCouleurs] = {177, 174, 240, 218};
} // namespace

CDMajRange::CDMajRange(QWidget* parent) : CDialogueGrille(parent, QStringLiteral("Quitter"))
{
    setObjectName(QStringLiteral("CDMajRange"));
    setWindowTitle(QStringLiteral("MAJ Manuel du rangement de votre cave"));

    m_BEnregConfig = new QPushButton(QStringLiteral("Enreg Config du Nb Col Nb Rang"), this);
    m_BEnregConfig->setObjectName(QStringLiteral("m_BEnregConfig"));

    m_ListRangementMaj = new QTreeWidget(this);
    m_ListRangementMaj->setObjectName(QStringLiteral("m_ListRangementMaj"));
    m_ListRangementMaj->setAccessibleName(QStringLiteral("Vins de la cave"));
    m_ListRangementMaj->setRootIsDecorated(false);
    m_ListRangementMaj->setUniformRowHeights(true);
    m_ListRangementMaj->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ListRangementMaj->setIconSize(QSize(16, 16));
    m_ListRangementMaj->setItemDelegate(new CDelegueTexteCoupe(m_ListRangementMaj));
    m_ListRangementMaj->setHeaderLabels(
        {QStringLiteral("Nom"), QStringLiteral("Appellation"), QStringLiteral("Millesime"), QString()});

    m_NbRange = new CColorStaticST(QStringLiteral("Nbr Rangée :"), this);
    m_NbRange->setObjectName(QStringLiteral("m_NbRange"));
    m_NbStock = new CColorStaticST(QStringLiteral("Nbr en Stock :"), this);
    m_NbStock->setObjectName(QStringLiteral("m_NbStock"));
    m_NbARanger = new CColorStaticST(QStringLiteral("Nbr à ranger :"), this);
    m_NbARanger->setObjectName(QStringLiteral("m_NbARanger"));

    QLayout* listes = LigneDesListes(true);
    auto* config = new QHBoxLayout;
    config->addWidget(m_BEnregConfig);
    config->addStretch();

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(listes);
    gauche->addLayout(config);
    gauche->addWidget(m_Cadre, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_BEnregistrer);
    boutons->addWidget(m_BFermer);
    auto* droite = new QVBoxLayout;
    droite->addLayout(boutons);
    droite->addWidget(m_ListRangementMaj, 1);
    droite->addWidget(m_NbRange);
    droite->addWidget(m_NbStock);
    droite->addWidget(m_NbARanger);

    auto* legende = new QGroupBox(QStringLiteral("Légende"), this);
    auto* entrees = new QGridLayout(legende);
    // A bottle of the colour "other" is drawn like a rosé.
    entrees->addLayout(EntreeLegende(CaseRouge, QStringLiteral("Rouge")), 0, 0);
    entrees->addLayout(EntreeLegende(CaseBlanc, QStringLiteral("Blanc")), 0, 1);
    entrees->addLayout(EntreeLegende(CaseRose, QStringLiteral("Rosé")), 0, 2);
    entrees->addLayout(EntreeLegende(CaseRose, QStringLiteral("Autre")), 0, 3);
    const auto marque = [this, entrees](int etat, const QString& texte, int colonne, const char* idImage,
                                        const char* idTexte) {
        QLabel* image = nullptr;
        QLabel* libelle = nullptr;
        entrees->addLayout(EntreeLegende(etat, texte, &image, &libelle), 1, colonne);
        image->setObjectName(QString::fromLatin1(idImage));
        libelle->setObjectName(QString::fromLatin1(idTexte));
    };
    marque(CaseMarquee, QStringLiteral("Ajouter"), 0, "1120", "1119");
    marque(CaseASupprimer, QStringLiteral("A supprimer"), 1, "1121", "1124");
    marque(CaseSelection, QStringLiteral("Sélectionner"), 2, "1123", "1122");

    auto* corps = new QHBoxLayout;
    corps->addLayout(gauche, 3);
    corps->addLayout(droite, 2);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(corps, 1);
    tout->addWidget(legende);
    resize(700, 560);

    // The buttons first, as they stand at the top; the grid right after the
    // purchase list, since a purchase is picked before its bottles are
    // placed.
    OrdreTabulation(
        {m_BEnregistrer, m_BFermer, m_CbCasier, m_CbColonne, m_CbRangee, m_BEnregConfig, m_ListRangementMaj, m_Cadre});

    connect(m_BEnregistrer, &QPushButton::clicked, this, [this] { OnEnregistrer(); });
    connect(m_BEnregConfig, &QPushButton::clicked, this, &CDMajRange::OnEnregConfigCasier);
    connect(m_Cadre, &CGrilleCasier::caseCliquee, this, &CDMajRange::OnLButtonUp);
    // The purchase is taken once the list has applied the click to its
    // selection (a plain click on one of several selected items narrows the
    // selection only when the button is released).
    connect(m_ListRangementMaj, &QTreeWidget::itemClicked, this, [this] { OnClickListrangementmaj(); });
    // From the keyboard (the arrow keys, Space), the purchase is taken as
    // soon as the list selects it.
    m_ListRangementMaj->installEventFilter(this);
    connect(m_ListRangementMaj, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_ToucheDansLaListe)
            OnClickListrangementmaj();
    });
}

bool CDMajRange::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == m_ListRangementMaj) {
        if (e->type() == QEvent::KeyPress)
            m_ToucheDansLaListe = true;
        else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::FocusOut)
            m_ToucheDansLaListe = false;
    }
    return CDialogueGrille::eventFilter(objet, e);
}

bool CDMajRange::OnInitDialog()
{
    for (CColorStaticST* l : {m_NbRange, m_NbStock, m_NbARanger}) {
        l->FixeCouleurFond(QColor(243, 244, 186));
        l->FixeCouleurTexte(QColor(0, 0, 0));
    }
    m_NbARanger->FixeCouleurTexte(QColor(255, 0, 0));

    m_Cadre->Efface();
    m_AvantSuppression = {};
    m_CasierAffiche = 1;
    AfficheTailleStockee(1);
    Casier::RempliListeCasiers(m_CbCasier);
    SelectionneCasier(1);
    OnRechercheVinCasier(1);
    OnRempliListe();
    largeursColonnes();
    m_CbColonne->setToolTip(QStringLiteral("Nb de colonne de votre casier"));
    return true;
}

void CDMajRange::largeursColonnes()
{
    QHeaderView* entete = m_ListRangementMaj->header();
    entete->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths are the least a column gets, so that its header stays
    // readable; a name shows whole up to the width of 46 average characters
    // (a longer one is cut, its whole text in its tool tip); the list shows
    // the three columns without scrolling.
    const int largeurs[ColonneIndex] = {110, 75, 40};
    const int nomMax =
        m_ListRangementMaj->fontMetrics().averageCharWidth() * 46 + m_ListRangementMaj->iconSize().width();
    int largeurListe = 2 * m_ListRangementMaj->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < ColonneIndex; ++c) {
        int largeur = qMax(largeurs[c], entete->sectionSizeHint(c));
        if (c == 0) {
            m_ListRangementMaj->resizeColumnToContents(0);
            largeur = qMax(largeur, qMin(m_ListRangementMaj->columnWidth(0), nomMax));
        }
        m_ListRangementMaj->setColumnWidth(c, largeur);
        largeurListe += largeur;
    }
    m_ListRangementMaj->setMinimumWidth(largeurListe);
    m_ListRangementMaj->setColumnHidden(ColonneIndex, true);
}

void CDMajRange::OnRempliListe()
{
    if (!OuvreRequete(QStringLiteral("CDMajRange::OnRempliListe"),
                      QStringLiteral("SELECT TYPEVIN.Etat, CAVE.[Index], CAVE.[Nom vin], TYPEVIN.Appellation, "
                                     "CAVE.Millesime FROM CAVE INNER JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType "
                                     "ORDER BY CAVE.[Index]")))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // The list's own rule for a text that is none of the four codes: the
    // row shows the icon of the row before it (the first row the red one).
    int icone = IconesBouteilles[Robe::Rouge];
    for (; !rs.IsEOF(); rs.MoveNext()) {
        if (const std::optional<Robe::Couleur> c = Robe::DuCode(rs.Texte(QStringLiteral("Etat"))))
            icone = IconesBouteilles[*c];
        auto* item = new QTreeWidgetItem(m_ListRangementMaj);
        item->setIcon(0, Icone(icone));
        item->setText(0, rs.Texte(QStringLiteral("Nom vin")));
        item->setText(1, rs.Texte(QStringLiteral("Appellation")));
        item->setText(2, QString::number(rs.Entier(QStringLiteral("Millesime"))));
        item->setText(ColonneIndex, QString::number(rs.Entier(QStringLiteral("CAVE.Index"))));
    }
}

void CDMajRange::OnRechercheVinCasier(int casier) { m_Cadre->Charge(casier); }

void CDMajRange::OnClickListrangementmaj()
{
    // Marks not yet saved are dropped.
    m_Cadre->Efface();
    OnRechercheVinCasier(m_CasierAffiche);
    // Of several selected items, the last in list order.
    for (int i = m_ListRangementMaj->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* item = m_ListRangementMaj->topLevelItem(i);
        if (item->isSelected()) {
            m_AchatSelectionne = item->text(ColonneIndex).toInt();
            break;
        }
    }
    if (m_AchatSelectionne == 0)
        return;
    MontreAchatSelectionne();
}

void CDMajRange::OublieAchat()
{
    m_AchatSelectionne = 0;
    m_Range = 0;
    m_ARanger = 0;
    m_NbRange->setText(QStringLiteral("Nbr Rangée :"));
    m_NbStock->setText(QStringLiteral("Nbr en Stock :"));
    m_NbARanger->setText(QStringLiteral("Nbr à ranger :"));
    m_Cadre->Efface();
    m_AvantSuppression = {};
    OnRechercheVinCasier(m_CasierAffiche);
}

void CDMajRange::MontreAchatSelectionne()
{
    const QString label = QStringLiteral("CDMajRange::OnClickListrangementmaj");
    // A purchase whose counts cannot be read is not kept as the selected
    // one: the counters of the one before would be taken for its own.
    if (!OuvreRequete(label, QStringLiteral("SELECT * FROM RAYONNAGE WHERE Relation = ? ORDER BY rowid"),
                      {m_AchatSelectionne})) {
        OublieAchat();
        return;
    }
    {
        FermeRequeteEnSortie fermeture;
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (rs.Entier(QStringLiteral("Casier")) != m_CasierAffiche)
                continue;
            const int x = rs.Entier(QStringLiteral("Coordonnees X"));
            const int y = rs.Entier(QStringLiteral("Coordonnees Y"));
            m_Cadre->FixeEtat(x, y, CaseSelection);
            m_Cadre->FixeRelation(x, y, m_AchatSelectionne);
        }
        m_Range = rs.GetRecordCount();
    }
    m_NbRange->setText(QStringLiteral("Nbr de vin rangés : ") + QString::number(m_Range));

    if (!OuvreRequete(label, QStringLiteral("SELECT * FROM CAVE WHERE [Index] = ?"), {m_AchatSelectionne})) {
        OublieAchat();
        return;
    }
    int stock = 0;
    {
        FermeRequeteEnSortie fermeture;
        const Recordset& rs = *g_pAccesBase->m_pRecordset;
        if (!rs.IsEOF())
            stock = rs.Entier(QStringLiteral("Stock"));
    }
    m_NbStock->setText(QStringLiteral("Nbr de vin en stock : ") + QString::number(stock));
    m_ARanger = stock - m_Range;
    AfficheCompteurs();
}

void CDMajRange::AfficheCompteurs()
{
    m_NbRange->setText(QStringLiteral("Nbr de vin rangés : ") + QString::number(m_Range));
    m_NbARanger->setText(QStringLiteral("Nbr de vin à ranger : ") + QString::number(m_ARanger));
}

bool CDMajRange::AchatChoisi()
{
    if (m_AchatSelectionne != 0)
        return true;
    Boites::Message(this, Chaine(32800), Chaine(32799), QMessageBox::Ok, QMessageBox::Critical);
    return false;
}

void CDMajRange::OnLButtonUp(int colonne, int rangee)
{
    if (!AchatChoisi())
        return;
    const int etat = m_Cadre->Etat(colonne, rangee);
    switch (etat) {
    case CaseVide:
        if (m_ARanger <= 0) {
            Boites::Message(this, Chaine(32814), Chaine(32799), QMessageBox::Ok, QMessageBox::Critical);
            return;
        }
        m_Cadre->FixeEtat(colonne, rangee, CaseMarquee);
        m_Cadre->FixeRelation(colonne, rangee, m_AchatSelectionne);
        --m_ARanger;
        break;
    case CaseMarquee:
        m_Cadre->FixeEtat(colonne, rangee, CaseVide);
        m_Cadre->FixeRelation(colonne, rangee, 0);
        ++m_ARanger;
        break;
    case CaseASupprimer: {
        // Taking the removal mark off gives the bottle back its state.
        const int avant = m_AvantSuppression[colonne][rangee];
        m_Cadre->FixeEtat(colonne, rangee, avant);
        if (avant == CaseSelection) {
            ++m_Range;
            --m_ARanger;
        }
        break;
    }
    default:
        // A stored bottle: marked for removal. Only a bottle of the selected
        // purchase moves its counters.
        m_AvantSuppression[colonne][rangee] = etat;
        m_Cadre->FixeEtat(colonne, rangee, CaseASupprimer);
        if (etat == CaseSelection) {
            --m_Range;
            ++m_ARanger;
        }
        break;
    }
    AfficheCompteurs();
}

void CDMajRange::OnRemplir(bool ligne)
{
    if (!AchatChoisi())
        return;
    for (const QPoint& c : m_Cadre->CasesARemplir(ligne)) {
        if (m_ARanger <= 0) {
            Boites::Message(this, Chaine(32814), Chaine(32799), QMessageBox::Ok, QMessageBox::Critical);
            break;
        }
        m_Cadre->FixeEtat(c.x(), c.y(), CaseMarquee);
        m_Cadre->FixeRelation(c.x(), c.y(), m_AchatSelectionne);
        --m_ARanger;
        AfficheCompteurs();
    }
}

bool CDMajRange::OnEnregistrer()
{
    const int casier = m_CasierAffiche;
    try {
        Transaction t;
        for (int colonne = 1; colonne <= m_Cadre->NbColonnes(); ++colonne) {
            for (int rangee = 1; rangee <= m_Cadre->NbRangees(); ++rangee) {
                const int etat = m_Cadre->Etat(colonne, rangee);
                const int relation = m_Cadre->Relation(colonne, rangee);
                // A bottle already gone from its cell needs no removal.
                if (etat == CaseASupprimer)
                    Placement::Supprime(casier, colonne, rangee, relation);
                else if (etat == CaseMarquee)
                    Placement::Ajoute(casier, colonne, rangee, relation);
            }
        }
        t.Valide();
    } catch (const DbError& e) {
        SignaleEchec(QStringLiteral("Impossible d'enregistrer le rangement du rayonnage %1").arg(casier), e);
        return false;
    }
    // The rack as now stored, and the counters counted again from it.
    AfficheCasier(casier);
    return true;
}

void CDMajRange::OnEnregConfigCasier() { EnregistreTaille(CasierSelectionne()); }

void CDMajRange::AfficheCasier(int casier)
{
    m_Cadre->Efface();
    m_AvantSuppression = {};
    m_CasierAffiche = casier;
    OnRechercheVinCasier(casier);
    if (m_AchatSelectionne != 0)
        MontreAchatSelectionne();
}

void CDMajRange::OnSelchangeCbcasier()
{
    const QMessageBox::StandardButton reponse =
        Boites::Message(this, Chaine(32804), Chaine(32784), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QMessageBox::Question);
    // Cancel (or the box closed), or a save that failed: the rack shown
    // stays, with its marks, and so does the list.
    const bool change = reponse == QMessageBox::No || (reponse == QMessageBox::Yes && OnEnregistrer());
    if (!change) {
        SelectionneCasier(m_CasierAffiche);
        return;
    }
    const int casier = CasierSelectionne();
    AfficheTailleStockee(casier);
    AfficheCasier(casier);
}
