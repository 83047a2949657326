#include "cellar/dajoutannee.h"

#include "cellar/cpage2.h"
#include "cellar/cpage3.h"
#include "cellar/listesachat.h"
#include "cellar/tablesref.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/horloge.h"
#include "core/tableannees.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The nine regions in the order their rows follow a year row.
const struct {
    const char* type;
    const char* libelle;
    const char* controle;
} Regions[CDAjoutAnnee::NbRegions] = {
    {"BR", "Bordeaux Rouge :", "1091"},   {"BBL", "Bordeaux Blanc liquoreux :", "1137"},
    {"BoR", "Bourgogne Rouge :", "1096"}, {"BB", "Bordeaux Blanc :", "1092"},
    {"BoB", "Bourgogne Blanc :", "1095"}, {"Champ", "Champagne :", "1098"},
    {"Loire", "Loire :", "1128"},         {"Rhone", "Rhône :", "1099"},
    {"Alsace", "Alsace :", "1094"},
};

// A region without rating: the empty text, never NULL.
const QString SansCote = QStringLiteral("");
// The first year the add mode offers when no year is stored.
constexpr int PremiereAnnee = 1915;
constexpr int CoteMax = 20;

const QString TitreErreur = QStringLiteral("Erreur");

void Erreur(QWidget* proprietaire, const QString& texte)
{
    Boites::Message(proprietaire, texte, TitreErreur, QMessageBox::Ok, QMessageBox::Warning);
}

// The 22 ratings offered: none, then "0" to "20".
QStringList Cotes()
{
    QStringList c{QString()};
    for (int i = 0; i <= CoteMax; ++i)
        c << QString::number(i);
    return c;
}

// The numeric years of the vintage table, in its order.
QList<int> AnneesDeLaTable()
{
    QList<int> annees;
    for (size_t i = 0; i < g_TableAnnees.size(); i += NbRegionsAnnees) {
        bool ok = false;
        const int a = g_TableAnnees[i].annee.toInt(&ok);
        if (ok)
            annees << a;
    }
    return annees;
}

} // namespace

CDAjoutAnnee::CDAjoutAnnee(int mode, QWidget* parent) : CDialogue(parent), m_Mode(mode)
{
    setObjectName(QStringLiteral("CDAjoutAnnee"));
    setWindowTitle(QStringLiteral("Ajout d'une année"));

    m_LabelAnnee = new CColorStaticST(QStringLiteral("Année à ajouter :"));
    m_LabelAnnee->setObjectName(QStringLiteral("m_LabelAnnee"));
    m_LabelAnnee->setMargin(3);
    m_CbAnnee = new QComboBox;
    m_CbAnnee->setObjectName(QStringLiteral("m_CbAnnee"));
    m_CbAnnee->setMaxVisibleItems(20);
    m_CbAnnee->setMinimumContentsLength(6);
    m_LabelAnnee->setBuddy(m_CbAnnee);

    auto* groupe = new QGroupBox(QStringLiteral("Cote :"));
    auto* grille = new QGridLayout(groupe);
    const QStringList cotes = Cotes();
    for (int r = 0; r < NbRegions; ++r) {
        auto* cb = new QComboBox;
        cb->setObjectName(QString::fromLatin1(Regions[r].controle));
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(cotes);
        cb->setMaxVisibleItems(22);
        cb->setMinimumContentsLength(3);
        cb->lineEdit()->setMaxLength(4);
        auto* libelle = new QLabel(QString::fromUtf8(Regions[r].libelle));
        libelle->setBuddy(cb);
        grille->addWidget(libelle, r, 0);
        grille->addWidget(cb, r, 1, Qt::AlignLeft);
        m_CbCote[r] = cb;
    }

    m_BEnregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_BEnregistrer->setObjectName(QStringLiteral("IDOK"));
    m_BEnregistrer->setDefault(true);
    m_BAnnuler = new QPushButton(QStringLiteral("&Annuler"));
    m_BAnnuler->setObjectName(QStringLiteral("IDCANCEL"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(IconeEnTete(158, QStringLiteral("Cotes des années")));
    haut->addWidget(m_LabelAnnee);
    haut->addWidget(m_CbAnnee);
    haut->addStretch(1);

    QHBoxLayout* boutons = TablesRef::Boutons(m_BEnregistrer, m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(groupe);
    l->addLayout(boutons);

    connect(m_CbAnnee, &QComboBox::activated, this, &CDAjoutAnnee::OnSelchangeCbannee);
    connect(m_BEnregistrer, &QPushButton::clicked, this, &CDAjoutAnnee::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDAjoutAnnee::~CDAjoutAnnee() = default;

bool CDAjoutAnnee::OnInitDialog()
{
    const int anneeCourante = Horloge::Aujourdhui().year();
    m_LabelAnnee->FixeCouleurFond(QColor(243, 244, 186));
    m_LabelAnnee->FixeCouleurTexte(QColor(255, 0, 0));
    for (QComboBox* cb : m_CbCote)
        cb->setCurrentIndex(0);

    if (m_Mode == Modification) {
        m_LabelAnnee->setText(QStringLiteral("Année à modifier :"));
        setWindowTitle(QStringLiteral("Modification d'une année"));
        const QList<int> stockees = AnneesDeLaTable();
        if (!stockees.isEmpty())
            for (int a = stockees.constFirst(); a <= stockees.constLast(); ++a)
                m_CbAnnee->addItem(QString::number(a));
        if (m_CbAnnee->count() > 0) {
            m_CbAnnee->setCurrentIndex(0);
            OnSelchangeCbannee();
        }
    } else {
        m_LabelAnnee->setText(QStringLiteral("Année à ajouter :"));
        setWindowTitle(QStringLiteral("Ajout d'une année"));
        // Only the years after the last one stored: the table stays one
        // ascending run of years, each stored once. The year rows of ANNEES
        // tell, not the in-memory table, which leaves out a year whose
        // group is cut short. When ANNEES cannot be read, nothing is offered.
        QList<int> stockees;
        if (AnneesStockees(QStringLiteral("CDAjoutAnnee::OnInitDialog"), stockees)) {
            int premiere = PremiereAnnee;
            for (int a : stockees)
                premiere = qMax(premiere, a + 1);
            for (int a = premiere; a <= anneeCourante; ++a)
                m_CbAnnee->addItem(QString::number(a));
        }
        m_CbAnnee->setCurrentIndex(m_CbAnnee->count() - 1);
    }
    // Nothing to add, or nothing stored to change: nothing can be saved.
    m_BEnregistrer->setEnabled(m_CbAnnee->count() > 0);
    return true;
}

void CDAjoutAnnee::selectionneCote(QComboBox* cb, const QString& cote)
{
    if (cote.isEmpty()) {
        cb->setCurrentIndex(0);
        return;
    }
    // The first item from the top that begins with the stored text: "2"
    // is "2", not "20". A text no item begins with stays shown as it is
    // (and a save refuses it).
    for (int i = 0; i < cb->count(); ++i)
        if (cb->itemText(i).startsWith(cote, Qt::CaseInsensitive)) {
            cb->setCurrentIndex(i);
            return;
        }
    cb->setCurrentIndex(-1);
    cb->setEditText(cote);
}

void CDAjoutAnnee::OnSelchangeCbannee()
{
    const QString annee = m_CbAnnee->currentText();
    m_Requete = QStringLiteral("SELECT * FROM ANNEES ORDER BY rowid");
    if (!OuvreRequete(QStringLiteral("CDAjoutAnnee::OnSelchangeCbannee"), m_Requete))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        if (!EstMarqueAnnee(rs.Texte(QStringLiteral("Type"))) || rs.Texte(QStringLiteral("Cote")) != annee)
            continue;
        // A year cut short shows the ratings it has, none for the regions
        // it lacks, and never the next year's.
        const QStringList stockees = LitCotesAnnee(rs);
        for (int r = 0; r < NbRegions; ++r)
            selectionneCote(m_CbCote[r], stockees.value(r));
        break;
    }
}

bool CDAjoutAnnee::ecritAjout(const QString& annee, const QStringList& cotes, QString& echec)
{
    if (!OuvreTable(QStringLiteral("CDAjout::OnOK"), QStringLiteral("ANNEES")))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    const QString echecNouvelle = QStringLiteral("Impossible d'écrire l'enregistrement ANNEES");
    try {
        Transaction t;
        // Every year offered, in order, ten rows each; only the chosen year
        // gets the chosen ratings, the others none.
        for (int i = 0; i < m_CbAnnee->count() && echec.isEmpty(); ++i) {
            const QString a = m_CbAnnee->itemText(i);
            for (int r = -1; r < NbRegions && echec.isEmpty(); ++r) {
                try {
                    rs.AddNew();
                } catch (const DbError&) {
                    echec = echecNouvelle;
                    break;
                }
                try {
                    rs.SetFieldValue(QStringLiteral("Type"),
                                     QString::fromLatin1(r < 0 ? MarqueAnnee : Regions[r].type));
                    rs.SetFieldValue(QStringLiteral("Cote"), r < 0 ? a : (a == annee ? cotes.at(r) : SansCote));
                    rs.Update();
                } catch (const DbError&) {
                    rs.CancelUpdate();
                    echec = QStringLiteral("Impossible d'écrire l'enregistrement ANNEE");
                }
            }
        }
        if (echec.isEmpty())
            t.Valide();
    } catch (const DbError&) {
        // The transaction could not start or be kept.
        if (echec.isEmpty())
            echec = echecNouvelle;
    }
    return true;
}

bool CDAjoutAnnee::ecritModification(const QString& annee, const QStringList& cotes, QString& echec)
{
    m_Requete = QStringLiteral("SELECT * FROM ANNEES ORDER BY rowid");
    if (!OuvreRequete(QStringLiteral("CDAjoutAnnee::OnOK"), m_Requete))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    while (!rs.IsEOF()
           && (!EstMarqueAnnee(rs.Texte(QStringLiteral("Type"))) || rs.Texte(QStringLiteral("Cote")) != annee))
        rs.MoveNext();
    if (rs.IsEOF()) {
        fermeture.Ferme();
        echec = QStringLiteral("Impossible de modifier l'année : l'année %1 n'est pas enregistrée.").arg(annee);
        return true;
    }
    try {
        Transaction t;
        // The nine rows after the year row, by position; a year cut short
        // by the next year row or the end of the table is left as it was.
        for (int r = 0; r < NbRegions; ++r) {
            rs.MoveNext();
            if (rs.IsEOF() || EstMarqueAnnee(rs.Texte(QStringLiteral("Type"))))
                throw DbError(DbError::Nature::PasEnregistrementCourant, QString());
            rs.Edit();
            rs.SetFieldValue(QStringLiteral("Cote"), cotes.at(r));
            rs.Update();
        }
        t.Valide();
    } catch (const DbError&) {
        rs.CancelUpdate();
        echec = QStringLiteral("Impossible de modifier l'année");
    }
    return true;
}

void CDAjoutAnnee::OnOK()
{
    const QString annee = m_CbAnnee->currentIndex() >= 0 ? m_CbAnnee->currentText() : QString();
    if (annee.isEmpty())
        return;
    // Each rating is none or a whole number from 0 to 20, as the list offers.
    const QStringList offertes = Cotes();
    QStringList cotes;
    for (int r = 0; r < NbRegions; ++r) {
        const QString cote = m_CbCote[r]->currentText().trimmed();
        if (!offertes.contains(cote)) {
            Erreur(this,
                   QStringLiteral("La cote « %1 » de la région %2 n'est pas valable : choisissez une cote de 0 "
                                  "à 20, ou aucune cote.")
                       .arg(cote, QString::fromUtf8(Regions[r].libelle).chopped(2)));
            m_CbCote[r]->setFocus();
            return;
        }
        cotes << cote;
    }

    QString echec;
    // A failed open has shown its box already.
    if (!(m_Mode == Modification ? ecritModification(annee, cotes, echec) : ecritAjout(annee, cotes, echec)))
        return;
    if (!echec.isEmpty()) {
        Erreur(this, echec);
        return;
    }

    Boites::Message(this, QStringLiteral("Votre enregistrement a été effectué !"), QStringLiteral("Information"),
                    QMessageBox::Ok, QMessageBox::Information);
    if (g_CView) {
        LibereTableAnnees();
        g_CView->OnRempliTableAnnees();
    }
    if (g_pPage3)
        g_pPage3->OnRempli();
    // Page 2 shows the rating of its vintage from the table just rebuilt.
    if (g_pPage2)
        g_pPage2->OnCbnSelchangeCbmillesime();
    accept();
}
