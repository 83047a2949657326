/*
 * Shows the vintage ratings table, with one row per year read from ANNEES and one column per wine
 * region, beside a legend of the column codes and buttons that open CDAjoutAnnee to add or change
 * a year. The constructor builds the widgets with no columns. OnInitDialog sets the header from
 * Colonnes and fills the list. BaseRemplacee refills the list or empties it when the base changes.
 * OnRempli turns each year marker row of ANNEES, with the ratings that follow it, into one line,
 * and hides the add button once the last year listed is the current year.
 */
#include "cellar/cpage3.h"

#include "cellar/dajoutannee.h"
#include "cellar/listesachat.h"
#include "core/db/accesbase.h"
#include "core/services/horloge.h"
#include "core/tableannees.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Title, minimum width in pixels and alignment (gauche true for left, false for right) of each
// column; the nine after "Années" follow the legend codes, in the order the ratings are placed.
const struct {
    const char* titre;
    int largeur;
    bool gauche;
} Colonnes[CPage3::NbColonnes] = {
    {"Années", 50, true}, {"BR", 30, false},   {"BBL", 35, true},    {"BoR", 35, false},   {"BB", 35, true},
    {"BoB", 30, false},   {"Champ", 35, true}, {"Loire", 35, false}, {"Rhône", 45, false}, {"Alsace", 45, false},
};

// The widest text a cell shows.
constexpr int LargeurCellule = 15;

// Holds non-ASCII text ("Rhône"), hence the fromUtf8 reading.
const char* const Legende = "BR : Bordeaux Rouge\n"
                            "BBL : Bordeaux Blanc liquoreux\n"
                            "BoR : Bourgogne Rouge\n"
                            "BB : Bordeaux Blanc\n"
                            "BoB : Bourgogne Blanc\n"
                            "Champ : Champagne\n"
                            "Loire : Loire\n"
                            "Rhône : Rhône\n"
                            "Alsace : Alsace";

} // namespace

CPage3::CPage3(QWidget* parent) : CPageOnglet(parent)
{
    m_ListeAnnees = new QTreeWidget(this);
    m_ListeAnnees->setObjectName(QStringLiteral("m_ListeAnnees"));
    m_ListeAnnees->setAccessibleName(QStringLiteral("Cotes des années par région"));
    m_ListeAnnees->setRootIsDecorated(false);
    m_ListeAnnees->setUniformRowHeights(true);
    m_ListeAnnees->setAllColumnsShowFocus(true);
    m_ListeAnnees->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list has no columns until OnInitDialog sets them.
    m_ListeAnnees->setColumnCount(0);

    auto* legende = new QLabel(QString::fromUtf8(Legende), this);
    legende->setObjectName(QStringLiteral("m_Legende"));
    legende->setFrameShape(QFrame::StyledPanel);
    legende->setMargin(6);
    legende->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_BAjout = new QPushButton(QStringLiteral("&Ajout d'une année"), this);
    m_BAjout->setObjectName(QStringLiteral("1136"));
    m_BModif = new QPushButton(QStringLiteral("&Modification d'une année"), this);
    m_BModif->setObjectName(QStringLiteral("1129"));

    auto* droite = new QVBoxLayout;
    droite->addWidget(IconeEnTete(158, QStringLiteral("Cotes des années")), 0, Qt::AlignLeft);
    droite->addWidget(legende);
    droite->addStretch(1);
    droite->addWidget(m_BAjout);
    droite->addWidget(m_BModif);

    auto* l = new QHBoxLayout(this);
    l->addWidget(m_ListeAnnees, 1);
    l->addLayout(droite);

    connect(m_BAjout, &QPushButton::clicked, this, &CPage3::OnBnClickedBajoutannee);
    connect(m_BModif, &QPushButton::clicked, this, &CPage3::OnBnClickedBmodifannee);
}

CPage3::~CPage3()
{
    // Clears the global only while it still points to this page.
    if (g_pPage3 == this)
        g_pPage3 = nullptr;
}

bool CPage3::OnInitDialog()
{
    m_ListeAnnees->setColumnCount(NbColonnes);
    QTreeWidgetItem* entete = m_ListeAnnees->headerItem();
    QHeaderView* h = m_ListeAnnees->header();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    for (int c = 0; c < NbColonnes; ++c) {
        entete->setText(c, QString::fromUtf8(Colonnes[c].titre));
        entete->setTextAlignment(c, (Colonnes[c].gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    // If the column count did not take, initialisation fails and the list is not filled.
    if (m_ListeAnnees->columnCount() != NbColonnes)
        return false;
    for (int c = 0; c < NbColonnes; ++c)
        m_ListeAnnees->setColumnWidth(c, qMax(Colonnes[c].largeur, h->sectionSizeHint(c)));
    OnRempli();
    return true;
}

void CPage3::BaseRemplacee()
{
    // The list is filled only after initialisation and with an open base; otherwise it is emptied,
    // as when the file is closed.
    if (EstInitialisee() && g_pAccesBase && g_pAccesBase->EstOuverte())
        OnRempli();
    else
        m_ListeAnnees->clear();
}

void CPage3::OnRempli()
{
    // Cleared first, so a failed query leaves an empty list.
    m_ListeAnnees->clear();
    m_Requete = QStringLiteral("SELECT * FROM ANNEES ORDER BY rowid");
    if (!OuvreRequete(QStringLiteral("CPage3::OnRempli"), m_Requete))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    QList<QTreeWidgetItem*> lignes;
    // The nine rows after a year row hold its ratings, by position; a year
    // cut short (by the next year row or the end of the table) shows the
    // ratings it has, and a year row is never taken for a rating.
    while (!rs.IsEOF()) {
        // Rows that are not year markers are skipped one at a time.
        if (!EstMarqueAnnee(rs.Texte(QStringLiteral("Type")))) {
            rs.MoveNext();
            continue;
        }
        auto* ligne = new QTreeWidgetItem;
        ligne->setText(0, rs.Texte(QStringLiteral("Cote")).left(LargeurCellule));
        // The year branch never moves rs itself, so the loop relies on LitCotesAnnee leaving the
        // recordset past the year's ratings.
        const QStringList cotes = LitCotesAnnee(rs);
        // A year with fewer than nine ratings leaves its remaining cells empty.
        for (int r = 0; r < cotes.size(); ++r)
            ligne->setText(r + 1, cotes[r].left(LargeurCellule));
        for (int c = 0; c < NbColonnes; ++c)
            ligne->setTextAlignment(c, (Colonnes[c].gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        lignes.append(ligne);
    }
    m_ListeAnnees->addTopLevelItems(lignes);

    // The last year shown, read from the list itself.
    if (!lignes.isEmpty()) {
        bool ok = false;
        // The last line is the last year in rowid order; if its text is the current year, adding
        // is hidden, and OnRempli never shows the button again, so a later refill keeps it hidden.
        const int derniere = lignes.constLast()->text(0).trimmed().toInt(&ok);
        if (ok && derniere == Horloge::Aujourdhui().year())
            m_BAjout->hide();
    }
}

// Both buttons open the same modal dialog and differ only by its mode.
void CPage3::OnBnClickedBajoutannee()
{
    CDAjoutAnnee dlg(CDAjoutAnnee::Ajout, this);
    dlg.exec();
}

void CPage3::OnBnClickedBmodifannee()
{
    CDAjoutAnnee dlg(CDAjoutAnnee::Modification, this);
    dlg.exec();
}
