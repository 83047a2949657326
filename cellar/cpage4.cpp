/*
 * Builds the statistics page and fills it from the open file: a period list, a total, a button and
 * three colour groups, each with a growth list and computed figures. OnInitDialog fills the period
 * list and, through rempliCrus, the growth lists. OnSetActive, the list slots and SuitChangement
 * all end in RempliStats, which builds its SQL with Requete, sums the rows into per-group totals
 * and writes them into the group fields. m_Comptes records which counts the page shows, so that
 * SuitChangement can run them again in the same order. BaseRemplacee and OnSetActive do nothing
 * until EstInitialisee is true.
 */
#include "cellar/cpage4.h"

#include "cellar/daboire.h"
#include "cellar/listesachat.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/icones.h"
#include "core/listetriee.h"
#include "core/montant.h"
#include "core/robe.h"
#include "core/services/horloge.h"
#include "core/valeurlue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor FondEtiquette(243, 244, 186);
const QColor TexteEtiquette(255, 0, 0);

// The group of a colour code: red, white, rosé and others together; a text
// that is none of the four codes counts in no group.
int GroupeEtat(const QString& etat)
{
    // A code that Robe::DuCode does not know gives -1, and RempliStats then counts the row in the
    // total but in no group.
    const std::optional<Robe::Couleur> c = Robe::DuCode(etat);
    if (!c)
        return -1;
    switch (*c) {
    case Robe::Rouge: return CPage4::Rouge;
    case Robe::Blanc: return CPage4::Blanc;
    // Rosé and Autre share the third group, the one titled "Rosés et Autres".
    case Robe::Rose:
    case Robe::Autre: return CPage4::Rose;
    }
    return -1;
}

// The one group a growth's mode shows; -1 for the modes of every group.
int GroupeDuCru(int mode)
{
    // Mode 6 (red over a growth and a vintage) shows the red group like mode 2; modes 1, 5 and any
    // other value give -1.
    switch (mode) {
    case 2:
    case 6: return CPage4::Rouge;
    case 3: return CPage4::Blanc;
    case 4: return CPage4::Rose;
    default: return -1;
    }
}

// The groups each mode shows.
bool GroupeMontre(int mode, int g)
{
    // For example, mode 3 shows only Blanc, while mode 5 gives -1 and so shows all three groups.
    const int seul = GroupeDuCru(mode);
    return seul < 0 || seul == g;
}

// A centred label in the page's fixed colours, named by its control number.
CColorStaticST* Etiquette(const QString& texte, const char* nom)
{
    auto* l = new CColorStaticST;
    MontreValeur(l, texte);
    l->setObjectName(QLatin1String(nom));
    l->setAlignment(Qt::AlignCenter);
    l->setMargin(3);
    l->FixeCouleurFond(FondEtiquette);
    l->FixeCouleurTexte(TexteEtiquette);
    return l;
}

QLineEdit* Chiffre(const char* nom)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nom));
    // The figures are computed, not typed.
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    // Room for ten digits, a comma and two decimals, plus 16 px, so a large sum fits without the
    // field widening.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 16);
    return e;
}

} // namespace

// The first item of the period list, and the value m_Periode holds when the whole cellar is
// counted; anneePeriode compares against it.
QString CPage4::ToutesLesAnnees() { return QStringLiteral("Toutes les années contenues dans la cave"); }

CPage4::CPage4(QWidget* parent) : CPageOnglet(parent)
{
    m_CbPeriode = new QComboBox(this);
    m_CbPeriode->setObjectName(QStringLiteral("1165"));
    m_CbPeriode->setMaxVisibleItems(20);
    auto* lPeriode = new QLabel(QStringLiteral("Période des statistiques :"), this);
    lPeriode->setBuddy(m_CbPeriode);
    m_Total = Etiquette(QStringLiteral("Total"), "1085");
    m_Total->setAccessibleName(QStringLiteral("Nombre d'achats comptés"));
    m_BAboire = new QPushButton(QStringLiteral("Liste des vins pouvant être bus ?"), this);
    m_BAboire->setObjectName(QStringLiteral("1109"));

    struct DefGroupe {
        const char* titre;
        Robe::Couleur couleur;
        const char* cru;
        const char* achetees;
        const char* restantes;
        const char* somme;
        const char* soit;
    };
    // The third group draws a rosé bottle although it also counts "Autre"; each name string is the
    // objectName (control number) of that field.
    const DefGroupe defs[NbGroupes] = {
        {"Rouge", Robe::Rouge, "1080", "1152", "1011", "1016", "1083"},
        {"Blanc", Robe::Blanc, "1081", "1012", "1172", "1180", "1084"},
        {"Rosés et Autres", Robe::Rose, "1131", "1014", "1177", "1168", "1132"},
    };
    auto* groupes = new QVBoxLayout;
    for (int g = 0; g < NbGroupes; ++g) {
        const DefGroupe& d = defs[g];
        Champs& c = m_Groupes[g];
        auto* boite = new QGroupBox(QString::fromUtf8(d.titre), this);
        c.cru = new QComboBox(boite);
        c.cru->setObjectName(QLatin1String(d.cru));
        c.cru->setMaxVisibleItems(20);
        c.cru->setMinimumContentsLength(18);
        c.cru->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c.cru->setAccessibleName(QStringLiteral("Cru (%1)").arg(QString::fromUtf8(d.titre)));
        c.achetees = Chiffre(d.achetees);
        c.restantes = Chiffre(d.restantes);
        c.somme = Chiffre(d.somme);
        c.soit = Etiquette(QStringLiteral("Soit"), d.soit);
        c.soit->setAccessibleName(QStringLiteral("Prix moyen d'une bouteille (%1)").arg(QString::fromUtf8(d.titre)));
        c.soit->setMinimumWidth(c.soit->fontMetrics().horizontalAdvance(QStringLiteral("Soit 00000,00 par bouteille"))
                                + 12);

        auto* image = new QLabel(boite);
        image->setPixmap(DessineBouteille(d.couleur, 32));
        image->setAccessibleName(QString::fromUtf8(d.titre));

        auto* forme = new QFormLayout;
        forme->addRow(QStringLiteral("Cru :"), c.cru);
        forme->addRow(QStringLiteral("Nbr de bouteilles achetées :"), c.achetees);
        forme->addRow(QStringLiteral("Nbr de bouteilles restantes  :"), c.restantes);
        forme->addRow(QStringLiteral("Somme investie :"), c.somme);
        forme->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

        auto* h = new QHBoxLayout(boite);
        h->addWidget(image, 0, Qt::AlignTop);
        h->addSpacing(8);
        h->addLayout(forme);
        // The price of a bottle beside the sum it comes from, on a wide
        // screen too.
        h->addSpacing(24);
        h->addWidget(c.soit, 0, Qt::AlignBottom);
        h->addStretch(1);
        groupes->addWidget(boite);
    }

    // The period texts show whole.
    m_CbPeriode->setMinimumContentsLength(int(ToutesLesAnnees().size()));
    m_CbPeriode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* periode = new QHBoxLayout;
    periode->addWidget(IconeEnTete(112, QStringLiteral("Stat sur la Cave")));
    periode->addWidget(lPeriode);
    periode->addWidget(m_CbPeriode);
    periode->addStretch(1);
    auto* compte = new QHBoxLayout;
    compte->addWidget(m_Total, 1);
    compte->addSpacing(12);
    compte->addWidget(m_BAboire);

    auto* page = new QVBoxLayout(this);
    page->addLayout(periode);
    page->addLayout(compte);
    page->addSpacing(4);
    page->addLayout(groupes);
    page->addStretch(1);

    // activated fires only on a user choice, so the setCurrentIndex calls in OnSetActive and
    // rempliCrus change the lists without counting again.
    connect(m_CbPeriode, qOverload<int>(&QComboBox::activated), this, &CPage4::OnSelchangeCbperiode);
    connect(m_Groupes[Rouge].cru, qOverload<int>(&QComboBox::activated), this, &CPage4::OnSelchangeCbcrurouge);
    connect(m_Groupes[Blanc].cru, qOverload<int>(&QComboBox::activated), this, &CPage4::OnSelchangeCbcrublanc);
    connect(m_Groupes[Rose].cru, qOverload<int>(&QComboBox::activated), this, &CPage4::OnSelchangeCbcrurose);
    connect(m_BAboire, &QPushButton::clicked, this, &CPage4::OnBnClickedBaboire);
}

CPage4::~CPage4() = default;

bool CPage4::OnInitDialog()
{
    m_Periode = ToutesLesAnnees();
    m_CbPeriode->addItem(m_Periode);
    // With a current year Y, the items run from Y+2 down to 1801, newest first; a year of 0 or
    // below leaves only the whole-cellar item.
    const int annee = Horloge::Aujourdhui().year();
    if (annee > 0)
        for (int a = annee + 2; a >= 1801; --a)
            m_CbPeriode->addItem(QStringLiteral("Pour l'année ") + QString::number(a));
    m_CbPeriode->setCurrentIndex(0);
    return rempliCrus();
}

bool CPage4::rempliCrus()
{
    // The chosen texts are saved before clear() so they can be found again in the new lists; a
    // list with nothing chosen saves an empty text.
    QString choisis[NbGroupes];
    for (int g = 0; g < NbGroupes; ++g) {
        QComboBox* cb = m_Groupes[g].cru;
        if (cb->currentIndex() >= 0)
            choisis[g] = cb->currentText();
        cb->clear();
    }
    // Every growth name goes into all three lists. The query tag stays "CPage4::OnInitDialog"
    // whichever method calls it.
    const bool ok = ParcourtRequete(QStringLiteral("CPage4::OnInitDialog"),
                                    QStringLiteral("SELECT Nom FROM CRUS ORDER BY rowid"), {}, [&](const LigneLue& l) {
                                        for (Champs& c : m_Groupes)
                                            ListeTriee::Insere(c.cru, l.Texte(0));
                                    });
    for (int g = 0; g < NbGroupes; ++g) {
        QComboBox* cb = m_Groupes[g].cru;
        // Exact, case-sensitive match: a growth no longer in CRUS gives -1, so that list shows no
        // choice.
        cb->setCurrentIndex(
            choisis[g].isEmpty() ? -1 : cb->findText(choisis[g], Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    return ok;
}

void CPage4::BaseRemplacee()
{
    if (!EstInitialisee())
        return;
    // With no open file, only the growth lists are emptied; the figures stay as they were.
    if (!g_pAccesBase || !g_pAccesBase->EstOuverte()) {
        for (Champs& c : m_Groupes)
            c.cru->clear();
        return;
    }
    rempliCrus();
    // OnSetActive recounts the whole cellar and resets the period and growth choices.
    OnSetActive();
}

void CPage4::SuitChangement(Changement c)
{
    // NouveauCru only refills the lists; Crus refills them and recounts; Achats and TypesVin only
    // recount; every other change leaves the page alone.
    switch (c) {
    case Changement::NouveauCru: rempliCrus(); return;
    case Changement::Crus: rempliCrus(); break;
    case Changement::Achats:
    case Changement::TypesVin: break;
    case Changement::NouveauType:
    case Changement::Caracteristiques:
    case Changement::Domaines:
    case Changement::Plats: return;
    }
    // The current page of the sheet, on screen; another page is counted
    // again when it is shown.
    if (!isVisibleTo(window()))
        return;
    // A copy, because each RempliStats call clears, removes from or appends to m_Comptes while the
    // loop is still running over it.
    const QList<Compte> comptes = m_Comptes;
    // The first count covers every group and clears the list, then each growth count replaces its
    // group's entry, so the replay rebuilds the same list.
    for (const Compte& k : comptes) {
        const int g = GroupeDuCru(k.mode);
        // A growth renamed is no longer listed: its group counts the period.
        if (g >= 0 && m_Groupes[g].cru->findText(k.cru, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            continue;
        RempliStats(k.mode, k.annee, k.cru);
    }
}

void CPage4::OnSetActive()
{
    if (!EstInitialisee())
        return;
    // Mode 1 leaves m_Comptes with a single whole-cellar entry.
    RempliStats(1, QString(), QString());
    m_CbPeriode->setCurrentIndex(0);
    m_Periode = m_CbPeriode->currentText();
    for (Champs& c : m_Groupes)
        c.cru->setCurrentIndex(-1);
}

// Each year item ends with its four-digit year, so "Pour l'année 1999" gives "1999".
QString CPage4::anneePeriode() const { return m_Periode == ToutesLesAnnees() ? QString() : m_Periode.right(4); }

void CPage4::OnSelchangeCbperiode()
{
    // The groups then count every growth of the period; the growth lists
    // keep what they show, ready to be chosen again.
    m_Periode = m_CbPeriode->currentText();
    const QString annee = anneePeriode();
    // Both mode 1 and mode 5 cover every group, so this count replaces all the entries of
    // m_Comptes.
    RempliStats(annee.isEmpty() ? 1 : 5, annee, QString());
}

void CPage4::choixCru(Groupe g, int mode) { RempliStats(mode, anneePeriode(), m_Groupes[g].cru->currentText()); }

// Requete and GroupeDuCru treat 2 and 6 alike, so both modes count the red growth, within the
// period's vintage when one is chosen.
void CPage4::OnSelchangeCbcrurouge() { choixCru(Rouge, anneePeriode().isEmpty() ? 2 : 6); }

void CPage4::OnSelchangeCbcrublanc() { choixCru(Blanc, 3); }

void CPage4::OnSelchangeCbcrurose() { choixCru(Rose, 4); }

void CPage4::OnBnClickedBaboire()
{
    // A modal dialog; the figures are not counted again after it closes.
    CDAboire dlg(this);
    dlg.exec();
}

// Placeholders and values are appended in the same order. For example, mode 6 with "1999" and
// growth X gives "WHERE CAVE.Millesime = ? AND PLIE(CAVE.Cru) = PLIE(?)" bound to [1999, X]; mode
// 1 has no WHERE, and mode 5 only the vintage. A vintage that does not read as a number binds 0.
QString CPage4::Requete(int mode, const QString& annee, const QString& cru, QVariantList* valeurs)
{
    QStringList conditions;
    // Every mode but the whole cellar may count one vintage.
    if (mode != 1 && !annee.isEmpty()) {
        conditions << QStringLiteral("CAVE.Millesime = ?");
        *valeurs << LitEntierSaisi(annee).value_or(0);
    }
    if (mode >= 2 && mode != 5) {
        conditions << QStringLiteral("PLIE(CAVE.Cru) = PLIE(?)");
        *valeurs << cru;
    }
    QString sql = QStringLiteral("SELECT TYPEVIN.Etat, CAVE.[Nbr Achat], CAVE.[Prix Achat], CAVE.Stock FROM TYPEVIN "
                                 "INNER JOIN CAVE ON TYPEVIN.[Index] = CAVE.RelType");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

void CPage4::RempliStats(int mode, const QString& annee, const QString& cru)
{
    // Any other mode leaves the figures and m_Comptes unchanged.
    if (mode < 1 || mode > 6)
        return;
    QVariantList valeurs;
    m_Requete = Requete(mode, annee, cru, &valeurs);
    int achetees[NbGroupes] = {};
    int restantes[NbGroupes] = {};
    double sommes[NbGroupes] = {};
    // Counts every row read, including those of no known colour.
    int lignes = 0;
    const ColonneLue etat("Etat"), nbAchat("Nbr Achat"), prixAchat("Prix Achat"), stock("Stock");
    const bool ok = ParcourtRequete(QStringLiteral("CPage4::RempliStats"), m_Requete, valeurs, [&](const LigneLue& l) {
        ++lignes;
        const int g = GroupeEtat(l.Texte(etat));
        if (g < 0)
            return;
        // Bottles bought are whole: cut after each addition.
        achetees[g] = int(achetees[g] + l.Reel(nbAchat));
        sommes[g] += l.Reel(prixAchat);
        restantes[g] += l.Entier(stock);
    });
    // A query that cannot be read leaves the figures as they were.
    if (!ok)
        return;
    // A count over every group replaces all the entries; a growth count replaces only the earlier
    // entry of its own group. For example, [5 "1999", 3 X] with a new red choice becomes [5
    // "1999", 3 X, 6 "1999" Y].
    const int seul = GroupeDuCru(mode);
    if (seul < 0)
        m_Comptes.clear();
    else
        m_Comptes.removeIf([seul](const Compte& k) { return GroupeDuCru(k.mode) == seul; });
    m_Comptes.append({mode, annee, cru});
    // Written on every count, so after a growth count the total is that growth's row count.
    MontreValeur(m_Total, QString::number(lignes) + QStringLiteral(" bouteilles dans la cave"));
    for (int g = 0; g < NbGroupes; ++g) {
        // Groups the mode does not show keep the figures of earlier counts.
        if (!GroupeMontre(mode, g))
            continue;
        Champs& c = m_Groupes[g];
        c.achetees->setText(QString::number(achetees[g]));
        c.restantes->setText(QString::number(restantes[g]));
        c.somme->setText(TexteMontant(sommes[g]));
        // With no bottle bought, the price label is emptied rather than showing a price per zero
        // bottles.
        MontreValeur(c.soit,
                     achetees[g] > 0 ? QStringLiteral("Soit ") + TextePrixUnitaire(sommes[g], achetees[g])
                             + QStringLiteral(" par bouteille")
                                     : QString());
    }
}
