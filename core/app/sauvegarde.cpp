#include "core/app/sauvegarde.h"

#include "core/services/curseurattente.h"
#include "core/db/accesbase.h"
#include "core/db/copiebase.h"
#include "core/db/majbase.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/horloge.h"
#include "core/services/profil.h"
#include "core/services/reglages.h"
#include "core/services/texte.h"
#include "core/vuecave.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The columns of the restore list: header, width, alignment, and the
// characters of the file name they show (counted from 0).
struct Colonne {
    const char* titre;
    int largeur;
    bool droite;
    int debut;
    int longueur;
};
constexpr Colonne Colonnes[CDRestauration::NbColonnes] = {
    {"Année", 60, false, 4, 4}, {"Mois", 40, true, 8, 2},     {"Jour", 40, false, 10, 2},
    {"Heure", 50, true, 12, 2}, {"Minutes", 60, true, 14, 2},
};

// The program shows what the file now holds (or nothing, when it is closed).
void montreBase()
{
    if (g_CView)
        g_CView->BaseRemplacee();
}

// The state of the upgrade chain for a file whose INFO says version: the
// chain then brings it to the current schema as a start would. A file at
// "3.00" needs the chain twice (the second run goes on from "4.00"). False
// when that state could not be saved: the chain, keyed on it, has not run.
bool mettreAJour(const QString& version)
{
    if (!Profil::EcritTexte(Profil::Config, Reglages::VersionBase, version))
        return false;
    ChaineMiseAJourBase();
    if (Profil::LitTexte(Profil::Config, Reglages::VersionBase) == QLatin1String("4.00"))
        ChaineMiseAJourBase();
    return true;
}

} // namespace

QString DossierBase()
{
    const QString base = Profil::LitTexte(Profil::Config, Reglages::Base);
    return base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
}

void SauvegardeBase()
{
    QWidget* proprietaire = Boites::FenetreActive();
    if (!g_pAccesBase || Profil::LitTexte(Profil::Config, Reglages::Base).isEmpty()) {
        Boites::Erreur(proprietaire, QStringLiteral("Aucune base n'est ouverte : il n'y a rien à sauvegarder."));
        return;
    }
    const QString horodatage = Horloge::Maintenant().toString(QStringLiteral("yyyyMMddHHmm"));
    const QString cible = DossierBase() + QStringLiteral("Save") + horodatage + QStringLiteral(".mdb");
    const bool etaitOuverte = g_pAccesBase->EstOuverte();
    const CopieBase::Resultat r = [&] {
        const CurseurAttente attente;
        return CopieBase::Sauvegarde(*g_pAccesBase, cible);
    }();
    // The file is open again (or known closed) before any box: nothing that
    // runs while a box is up finds it closed unawares. A file that a failed
    // restore had left closed and that opens now is shown again.
    if (r.ouverte != etaitOuverte || !r.ouverte)
        montreBase();
    if (r.fait)
        Boites::Message(proprietaire,
                        QStringLiteral("Votre base à été sauvé sous :\n") + QDir::toNativeSeparators(cible),
                        QStringLiteral("Sauvegarde"), QMessageBox::Ok, QMessageBox::Warning);
    if (!r.erreur.isEmpty())
        Boites::Erreur(proprietaire,
                       r.fait ? r.erreur
                              : QStringLiteral("Votre base n'a pas pu être sauvegardée sous :\n%1\n\n%2")
                                    .arg(QDir::toNativeSeparators(cible), r.erreur));
}

bool RestaureBase(const QString& source, const QString& live, QWidget* proprietaire, QString* gardee)
{
    if (!g_pAccesBase || QFileInfo(live).absoluteFilePath() != QFileInfo(g_pAccesBase->Chemin()).absoluteFilePath()) {
        Boites::Erreur(proprietaire,
                       QStringLiteral("La base %1 n'est pas celle qui est ouverte : rien n'a été "
                                      "restauré.")
                           .arg(QDir::toNativeSeparators(live)));
        return false;
    }
    const CopieBase::Resultat r = [&] {
        const CurseurAttente attente;
        return CopieBase::Remplace(*g_pAccesBase, source);
    }();
    if (gardee)
        *gardee = r.gardee;
    const bool aJour = !(r.fait && r.ouverte) || mettreAJour(r.version);
    // Whatever came of it, nothing shown may keep a key of the file before.
    if (r.fait || !r.ouverte)
        montreBase();
    if (!aJour)
        Profil::SignaleEchec(proprietaire,
                             QStringLiteral("La base restaurée n'a pas été mise à jour : restaurez-la de "
                                            "nouveau quand les réglages pourront être enregistrés."));
    if (!r.erreur.isEmpty()) {
        Boites::Erreur(proprietaire,
                       r.fait ? r.erreur
                              : QStringLiteral("Votre base n'a pas été restaurée à partir de :\n%1\n\n%2")
                                    .arg(QDir::toNativeSeparators(source), r.erreur));
        return false;
    }
    return true;
}

// --- the restore dialog ------------------------------------------------------

CDRestauration::CDRestauration(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDRestauration"));
    setWindowTitle(QStringLiteral("Restauration"));

    auto* texte = new QLabel(QStringLiteral("Sélectionné le fichier à la date que vous voulez restaurer"), this);
    texte->setObjectName(QStringLiteral("texteRestauration"));
    m_ListSauvegarde = new QTreeWidget(this);
    m_ListSauvegarde->setObjectName(QStringLiteral("m_ListSauvegarde"));
    texte->setBuddy(m_ListSauvegarde);
    m_ListSauvegarde->setAccessibleName(QStringLiteral("Sauvegardes"));
    m_ListSauvegarde->setRootIsDecorated(false);
    m_ListSauvegarde->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ListSauvegarde->setAllColumnsShowFocus(true);
    m_ListSauvegarde->setUniformRowHeights(true);
    m_ListSauvegarde->header()->setStretchLastSection(false);

    auto* boutons = new QDialogButtonBox(this);
    auto* ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* annuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    annuler->setObjectName(QStringLiteral("2"));
    // OK runs OnOK, which closes the dialog itself.
    connect(ok, &QPushButton::clicked, this, &CDRestauration::OnOK);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ListSauvegarde, &QTreeWidget::itemDoubleClicked, this, &CDRestauration::OnNMDblclkListsauvegarde);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texte);
    layout->addWidget(m_ListSauvegarde, 1);
    layout->addWidget(boutons);
}

QVector<QString> CDRestauration::Cellules(const QString& nomFichier)
{
    QVector<QString> c;
    for (const Colonne& col : Colonnes)
        c << nomFichier.mid(col.debut, col.longueur);
    return c;
}

QString CDRestauration::Remarque(const QString& nomFichier)
{
    const int rang = CopieBase::RangGardee(nomFichier);
    if (rang == 0)
        return QString();
    const QString texte = QStringLiteral("Base remplacée par une restauration");
    return rang == 1 ? texte : texte + QStringLiteral(" (%1)").arg(rang);
}

bool CDRestauration::OnInitDialog()
{
    const QIcon icone = Icone(220);
    QTreeWidgetItem* entete = m_ListSauvegarde->headerItem();
    m_ListSauvegarde->setColumnCount(NbColonnes + 1);
    int largeur = 0;
    for (int i = 0; i < NbColonnes; ++i) {
        const Colonne& c = Colonnes[i];
        entete->setText(i, QString::fromUtf8(c.titre));
        entete->setTextAlignment(i, (c.droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // Never narrower than its header.
        const int w = qMax(c.largeur, m_ListSauvegarde->header()->sectionSizeHint(i));
        m_ListSauvegarde->setColumnWidth(i, w);
        largeur += w;
    }
    entete->setText(ColonneRemarque, QStringLiteral("Remarque"));
    // Wide enough for the longest remark.
    const int remarque = qMax(m_ListSauvegarde->header()->sectionSizeHint(ColonneRemarque),
                              m_ListSauvegarde->fontMetrics().horizontalAdvance(
                                  Remarque(QStringLiteral("Save200001010000-avant-restauration-99.mdb")))
                                  + 16);
    m_ListSauvegarde->setColumnWidth(ColonneRemarque, remarque);
    largeur += remarque;
    m_ListSauvegarde->setMinimumWidth(largeur + 2 * m_ListSauvegarde->frameWidth() + 4);

    // The copies beside the file, whatever the case of their names; listed
    // in the order of their names (the system gives them in no order).
    const QString dossier = DossierBase();
    QDir d(dossier.isEmpty() ? QStringLiteral(".") : dossier);
    QStringList noms = d.entryList({QStringLiteral("sav*.mdb")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    Texte::Trie(noms);
    for (const QString& nom : std::as_const(noms)) {
        if (nom.startsWith(QLatin1Char('.')))
            continue;
        auto* ligne = new QTreeWidgetItem(m_ListSauvegarde);
        const QVector<QString> cellules = Cellules(nom);
        for (int i = 0; i < NbColonnes; ++i) {
            ligne->setText(i, cellules.at(i));
            ligne->setTextAlignment(i, (Colonnes[i].droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        ligne->setText(ColonneRemarque, Remarque(nom));
        ligne->setIcon(0, icone);
        // The file's real name: the cells alone lose its case and its end.
        ligne->setData(0, Qt::UserRole, nom);
    }
    // No row is current until the user chooses one: the list would make
    // its first row current, unselected, when it takes the focus, and Down
    // would then go past it (with one copy, nowhere), while OK acts on the
    // row chosen. The first Down chooses the first row.
    m_ListSauvegarde->setCurrentItem(nullptr);
    return true;
}

void CDRestauration::OnOK()
{
    const QList<QTreeWidgetItem*> choisis = m_ListSauvegarde->selectedItems();
    if (choisis.isEmpty())
        return;
    const QString nom = choisis.first()->data(0, Qt::UserRole).toString();
    const QString live = Profil::LitTexte(Profil::Config, Reglages::Base);
    const QString source = DossierBase() + nom;
    QString gardee;
    if (RestaureBase(source, live, this, &gardee))
        Boites::Message(this,
                        Chaine(32813)
                            + QStringLiteral("\n\nLa base remplacée est gardée sous :\n%1\nPour revenir en arrière, "
                                             "restaurez cette copie depuis cette même fenêtre.")
                                  .arg(QDir::toNativeSeparators(gardee)),
                        Chaine(32784), QMessageBox::Ok, QMessageBox::Information);
    accept();
}

void CDRestauration::OnNMDblclkListsauvegarde() { OnOK(); }
