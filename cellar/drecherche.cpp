/*
 * Searches the cellar's purchases and lists them in a ModeleAchats. The search is either by wine
 * type, appellation, growth, size and vintage range, or by a dish alone. OnInitDialog fills the
 * criterion lists and loads the icons, and only then shows the list's columns. OnBrecherche reads
 * the choices, with index 0 or none meaning no criterion, and runs rechercheCriteres or
 * recherchePlat. rechercheCriteres builds one WHERE clause with bound values; recherchePlat first
 * finds the types paired with the dish. Clicks on the list, caught by eventFilter, keep the key of
 * the last selected purchase in m_IndexVin, and a double-click opens it through OuvreRangement in
 * Visualisation mode.
 */
#include "cellar/drecherche.h"

#include "cellar/achatlu.h"
#include "cellar/colonnesachat.h"
#include "cellar/listesachat.h"
#include "cellar/rangement.h"
#include "cellar/relplats.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/ecran.h"
#include "core/icones.h"
#include "core/listetriee.h"
#include "core/montant.h"
#include "core/services/boites.h"
#include "core/services/texte.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ColonnesAchat;

namespace {

// How many icons the list needs.
constexpr int NbIconesListe = 4;

// Shown as a message row when a criteria search succeeds but finds nothing.
const QString AucunVin = QStringLiteral("Aucun vin ne répondant aux critéres");

QComboBox* Liste(const char* nom, const QString& nomAccessible)
{
    auto* cb = new QComboBox;
    cb->setObjectName(QLatin1String(nom));
    cb->setAccessibleName(nomAccessible);
    cb->setMaxVisibleItems(20);
    // With this policy the width comes from setMinimumContentsLength: 24 characters for the text
    // lists, 5 for the years.
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return cb;
}

// The text chosen in a criterion list: empty for no selection or item 0.
QString Choix(const QComboBox* cb) { return cb->currentIndex() > 0 ? cb->currentText() : QString(); }

QLabel* Etiquette(const QString& texte, QWidget* copain)
{
    auto* l = new QLabel(texte);
    l->setBuddy(copain);
    return l;
}

} // namespace

CDRecherche::CDRecherche(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDRecherche"));
    setWindowTitle(QStringLiteral("Recherche d'un vin"));

    m_CbVin = Liste("m_CbVin", QStringLiteral("Vin"));
    m_CbAppellation = Liste("m_CbAppellation", QStringLiteral("Appellation"));
    m_CbCru = Liste("m_CbCru", QStringLiteral("Cru"));
    m_CbContenance = Liste("m_CbContenance", QStringLiteral("Contenance"));
    m_CbAnneeDebut = Liste("m_CbAnneeDebut", QStringLiteral("Millésime de début"));
    m_CbAnneeFin = Liste("m_CbAnneeFin", QStringLiteral("Millésime de fin"));
    m_CbPlats = Liste("m_CbPlats", QStringLiteral("Par plat"));
    for (QComboBox* cb : {m_CbVin, m_CbAppellation, m_CbCru, m_CbContenance, m_CbPlats})
        cb->setMinimumContentsLength(24);
    for (QComboBox* cb : {m_CbAnneeDebut, m_CbAnneeFin})
        cb->setMinimumContentsLength(5);

    // The size list is the one offered for a purchase, after its empty item.
    m_CbContenance->addItem(QString());
    m_CbContenance->addItems(Contenances());

    m_Titre = new CColorStaticST(QStringLiteral("Liste des vins répondants aux critères"));
    m_Titre->setObjectName(QStringLiteral("1068"));
    m_Titre->setAlignment(Qt::AlignCenter);
    m_Titre->setMargin(2);

    m_Liste = new QTreeView;
    // The dialog is the model's parent and owns it.
    m_Modele = new ModeleAchats(this);
    m_Liste->setModel(m_Modele);
    m_Liste->setObjectName(QStringLiteral("m_Liste"));
    m_Liste->setAccessibleName(QStringLiteral("Liste des vins répondants aux critères"));
    m_Liste->setRootIsDecorated(false);
    m_Liste->setUniformRowHeights(true);
    m_Liste->setAllColumnsShowFocus(true);
    m_Liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No column until the initialisation has its images.
    for (int c = 0; c < NbColonnesAchat; ++c)
        m_Liste->setColumnHidden(c, true);
    m_Liste->setMinimumHeight(180);
    // The filter sits on the viewport, where the rows' mouse events arrive.
    m_Liste->viewport()->installEventFilter(this);

    m_EIndexVin = new QLineEdit;
    m_EIndexVin->setObjectName(QStringLiteral("m_IndexVin"));
    // A hidden copy of m_IndexVin, set by OnClickList1.
    m_EIndexVin->setVisible(false);

    m_BRecherche = new QPushButton(QStringLiteral("Lancer la recherche"));
    m_BRecherche->setObjectName(QStringLiteral("1215"));
    m_BInit = new QPushButton(QStringLiteral("Initialisation critères"));
    m_BInit->setObjectName(QStringLiteral("1217"));
    m_BQuitter = new QPushButton(QStringLiteral("Quitter"));
    m_BQuitter->setObjectName(QStringLiteral("IDCANCEL"));
    // Enter and Escape close the dialog, as "Quitter" does.
    for (QPushButton* b : {m_BRecherche, m_BInit})
        b->setAutoDefault(false);
    m_BQuitter->setDefault(true);

    auto* criteres = new QGridLayout;
    criteres->addWidget(Etiquette(QStringLiteral("Vin"), m_CbVin), 0, 0, 1, 2);
    criteres->addWidget(m_CbVin, 1, 0, 1, 2);
    criteres->addWidget(Etiquette(QStringLiteral("Appellation"), m_CbAppellation), 2, 0, 1, 2);
    criteres->addWidget(m_CbAppellation, 3, 0, 1, 2);
    criteres->addWidget(Etiquette(QStringLiteral("Millesime début :"), m_CbAnneeDebut), 4, 0);
    criteres->addWidget(Etiquette(QStringLiteral("Millesime Fint :"), m_CbAnneeFin), 4, 1);
    criteres->addWidget(m_CbAnneeDebut, 5, 0);
    criteres->addWidget(m_CbAnneeFin, 5, 1);
    criteres->addWidget(Etiquette(QStringLiteral("Cru :"), m_CbCru), 0, 3);
    criteres->addWidget(m_CbCru, 1, 3);
    criteres->addWidget(Etiquette(QStringLiteral("Contenance :"), m_CbContenance), 2, 3);
    criteres->addWidget(m_CbContenance, 3, 3);
    criteres->addWidget(Etiquette(QStringLiteral("Par Plat :"), m_CbPlats), 4, 3);
    criteres->addWidget(m_CbPlats, 5, 3);
    // Column 2 holds nothing; its 16-pixel minimum separates the two halves of the criteria.
    criteres->setColumnMinimumWidth(2, 16);
    criteres->setColumnStretch(1, 1);
    criteres->setColumnStretch(3, 2);

    auto* entete = new QHBoxLayout;
    entete->addWidget(IconeEnTete(217, QStringLiteral("Recherche d'un vin")));
    entete->addStretch(1);
    entete->addWidget(m_Titre, 3);
    entete->addStretch(1);

    auto* aide = new QLabel(QStringLiteral("Pour les trouver dans vos rangement double-Cliquer sur le vin"));
    aide->setAlignment(Qt::AlignCenter);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BInit);
    boutons->addWidget(m_BRecherche);
    boutons->addWidget(m_BQuitter);
    boutons->addStretch(1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(criteres);
    l->addSpacing(8);
    l->addLayout(entete);
    l->addWidget(aide);
    l->addWidget(m_Liste, 1);
    l->addWidget(m_EIndexVin);
    l->addLayout(boutons);
    resize(760, 560);

    connect(m_BRecherche, &QPushButton::clicked, this, &CDRecherche::OnBrecherche);
    connect(m_BInit, &QPushButton::clicked, this, &CDRecherche::OnBinitialisation);
    connect(m_BQuitter, &QPushButton::clicked, this, &QDialog::reject);
    // activated is emitted only for a choice the user makes, not for setCurrentIndex, so resetting
    // m_CbVin in code does not refill the appellations.
    connect(m_CbVin, qOverload<int>(&QComboBox::activated), this, &CDRecherche::OnSelchangeCbvin);
}

CDRecherche::~CDRecherche() = default;

bool CDRecherche::OnInitDialog()
{
    m_Titre->FixeCouleurFond(QColor(200, 202, 2));
    m_Titre->FixeCouleurTexte(QColor(255, 0, 0));

    // Vintages: an empty item, then from the current year + 2 down to 1801;
    // none selected.
    for (QComboBox* cb : {m_CbAnneeDebut, m_CbAnneeFin}) {
        cb->addItem(QString());
        RempliMillesimes(cb);
        cb->setCurrentIndex(-1);
    }

    OnMAJCB();

    // Images of the result list by colour code: red, white, then the blue
    // bottle for rosé and the other wines.
    m_ImageList = ListeIcones({177, 174, 218, 218});
    // With too few images the dialog reports failure and the columns stay hidden.
    if (m_ImageList.size() < NbIconesListe)
        return false;

    m_Modele->FixeImages(m_ImageList);
    // The columns are shown only once the model has its images.
    for (int c = 0; c < NbColonnesAchat; ++c)
        m_Liste->setColumnHidden(c, false);
    PoseColonnes(m_Liste);
    Ecran::ElargitPourColonnes(this, m_Liste);
    OnInitPlats();
    return true;
}

void CDRecherche::OnMAJCB()
{
    // Each type once, whatever the case of its letters; in French order.
    m_CbVin->addItem(QString());
    // Each type is folded with Texte::Plie to spot duplicates, and the first spelling met in rowid
    // order is the one listed.
    QSet<QString> vus;
    if (!ParcourtRequete(QStringLiteral("CDRecherche::OnMAJCB"),
                         QStringLiteral("SELECT Type FROM TYPEVIN ORDER BY rowid"), {}, [&](const LigneLue& l) {
                             const QString type = l.Texte(0);
                             if (!vus.contains(Texte::Plie(type))) {
                                 vus.insert(Texte::Plie(type));
                                 ListeTriee::Insere(m_CbVin, type, {}, 1);
                             }
                         }))
        return;
    // Reached only when the type query succeeded; a failure leaves the growth list unfilled.
    m_CbVin->setCurrentIndex(0);

    m_CbCru->addItem(QString());
    ParcourtRequete(QStringLiteral("CDRecherche::OnMAJCB"), QStringLiteral("SELECT Nom FROM CRUS ORDER BY rowid"), {},
                    [&](const LigneLue& l) { ListeTriee::Insere(m_CbCru, l.Texte(0), {}, 1); });
    m_CbCru->setCurrentIndex(0);
}

void CDRecherche::OnSelchangeCbvin()
{
    // A change of type forgets the purchase last clicked.
    m_IndexVin.clear();
    m_EIndexVin->clear();
    const QString type = Choix(m_CbVin);
    // The appellation list is rebuilt each time: an empty item, nothing selected while rows
    // arrive, then item 0 once they have.
    m_CbAppellation->clear();
    m_CbAppellation->addItem(QString());
    m_CbAppellation->setCurrentIndex(-1);
    // PLIE on both sides matches every spelling of the type.
    if (!ParcourtRequete(QStringLiteral("CDRecherche::OnSelchangeCbvin"),
                         QStringLiteral("SELECT Appellation FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY rowid"),
                         {type}, [&](const LigneLue& l) { ListeTriee::Insere(m_CbAppellation, l.Texte(0), {}, 1); }))
        return;
    // After a failed read the list keeps no selection, which Choix reads as no appellation, just
    // as it reads item 0.
    m_CbAppellation->setCurrentIndex(0);
}

void CDRecherche::OnInitPlats()
{
    m_CbPlats->addItem(QString());
    // m_TablePlats and m_NbPlats are rebuilt from scratch. The combo item data holds each dish's
    // IndexPlats, which OnBrecherche reads back.
    m_TablePlats.clear();
    m_NbPlats = 0;
    const ColonneLue indexPlats("IndexPlats"), plat("Plat");
    ParcourtRequete(QStringLiteral("CDRecherche::OnInitPlats"),
                    QStringLiteral("SELECT IndexPlats, Plat FROM PLATS ORDER BY rowid"), {}, [&](const LigneLue& l) {
                        EnrPlat p;
                        p.IndexPlats = l.Entier(indexPlats);
                        p.Plat = l.Texte(plat);
                        ListeTriee::Insere(m_CbPlats, p.Plat, p.IndexPlats, 1);
                        m_TablePlats << p;
                    });
    m_NbPlats = int(m_TablePlats.size());
    // No dish is selected; OnBrecherche treats -1 like 0, as no dish.
    m_CbPlats->setCurrentIndex(-1);
}

void CDRecherche::OnBinitialisation()
{
    // An empty list gets -1. The dish list is not reset, so a dish stays chosen, and the
    // appellation items stay as they were, since setCurrentIndex does not emit activated.
    for (QComboBox* cb : {m_CbVin, m_CbAppellation, m_CbCru, m_CbAnneeDebut, m_CbAnneeFin, m_CbContenance})
        cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    m_Modele->Vide();
}

QString CDRecherche::RequeteCriteres(const Criteres& c, QVariantList* valeurs)
{
    QStringList conditions;
    // Names compare whole, every letter folded.
    // The types are few: their keys are found first, and the purchases are
    // matched by key, with no folding of a text per purchase.
    if (!c.type.isEmpty()) {
        // nullopt means the key query failed, and the empty string returned makes
        // rechercheCriteres stop.
        const std::optional<QVariantList> cles = TypesDe(c.type);
        if (!cles)
            return QString();
        if (cles->isEmpty()) {
            // The type matches no TYPEVIN row, so "0" is a false condition and no purchase is
            // listed.
            conditions << QStringLiteral("0");
        } else {
            // There is one placeholder per key, with the keys appended in the same order. Types 3
            // and 7 give "CAVE.RelType IN (?,?)" and values 3, 7.
            conditions << QStringLiteral("CAVE.RelType IN (%1)")
                              .arg(QStringList(cles->size(), QStringLiteral("?")).join(QLatin1Char(',')));
            *valeurs << *cles;
        }
    }
    // The entries refer to c's fields. Each condition adds its value right after itself, so
    // placeholders and values stay in step.
    const struct {
        const QString& valeur;
        const char* condition;
    } textes[] = {
        {c.appellation, "PLIE(TYPEVIN.Appellation) = PLIE(?)"},
        {c.cru, "PLIE(CAVE.Cru) = PLIE(?)"},
        {c.contenance, "PLIE(CAVE.Contenance) = PLIE(?)"},
    };
    for (const auto& t : textes) {
        if (t.valeur.isEmpty())
            continue;
        conditions << QString::fromLatin1(t.condition);
        *valeurs << t.valeur;
    }
    // The bounds are vintages the user wants to see.
    if (c.anneeDebut > 0) {
        // 0 means no bound, which is what an empty or unreadable year becomes in
        // rechercheCriteres.
        conditions << QStringLiteral("CAVE.Millesime >= ?");
        *valeurs << c.anneeDebut;
    }
    if (c.anneeFin > 0) {
        conditions << QStringLiteral("CAVE.Millesime <= ?");
        *valeurs << c.anneeFin;
    }
    QString sql = AchatLu::Requete();
    // No criterion: every purchase.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Example: a growth "X" and a start of 2010 alone give " WHERE PLIE(CAVE.Cru) = PLIE(?) AND
    // CAVE.Millesime >= ?" with values "X", 2010.
    return sql + QStringLiteral(" ORDER BY CAVE.[Index]");
}

std::optional<QVariantList> CDRecherche::TypesDe(const QString& type)
{
    QVariantList cles;
    // The keys come in Index order, and the label names the search for any error the walk reports.
    if (!ParcourtRequete(QStringLiteral("CDRecherche::OnBrecherche"),
                         QStringLiteral("SELECT [Index] FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY [Index]"),
                         {type}, [&](const LigneLue& l) { cles << l.Entier(0); }))
        return std::nullopt;
    return cles;
}

QString CDRecherche::RequetePlats()
{
    // json_each turns the one bound JSON array into rows, so a single parameter carries any number
    // of type keys, "[]" included.
    return AchatLu::Requete()
        + QStringLiteral(" WHERE CAVE.RelType IN (SELECT value FROM json_each(?)) ORDER BY CAVE.[Index]");
}

std::optional<QString> CDRecherche::TypesDuPlat(int indexPlats)
{
    QStringList cles;
    if (!ParcourtRequete(QStringLiteral("CDRecherche::OnBrecherche sur Plat"),
                         QStringLiteral("SELECT [Index], RelPlats FROM TYPEVIN ORDER BY [Index]"), {},
                         [&](const LigneLue& l) {
                             // RelPlats::Contient decides whether the type names the dish. The
                             // matching keys are joined into a JSON array such as "[3,7]", or "[]"
                             // when none match. With "[]" the search lists nothing and no message
                             // row is added.
                             if (RelPlats::Contient(l.Texte(1), indexPlats))
                                 cles << QString::number(l.Entier(0));
                         }))
        return std::nullopt;
    return QLatin1Char('[') + cles.join(QLatin1Char(',')) + QLatin1Char(']');
}

namespace {

// Fills the list's rows from a walk; the walk adds them with Ajoute. The
// columns then widen to what the rows show, the dialog widens to show them
// within the screen, and the list shows its first row, wherever the
// previous list was scrolled to.
template <typename F> bool Affiche(QTreeView* liste, ModeleAchats* modele, F parcours)
{
    // The width lambda measures each cell's text in its column for RemplitListe.
    const bool ok = RemplitListe(liste, modele, parcours,
                                 [&](int i, int c) { return LargeurTexte(liste, modele->Texte(i, c), c); });
    liste->scrollToTop();
    Ecran::ElargitPourColonnes(liste->window(), liste);
    return ok;
}

} // namespace

void CDRecherche::OnBrecherche()
{
    // The old result is dropped first, so a refused or failed search leaves an empty list.
    m_Modele->Vide();
    const QString type = Choix(m_CbVin);
    const QString appellation = Choix(m_CbAppellation);
    const QString cru = Choix(m_CbCru);
    const QString contenance = Choix(m_CbContenance);
    const QString debut = Choix(m_CbAnneeDebut);
    const QString fin = Choix(m_CbAnneeFin);
    // Items 0 and -1 both mean no dish.
    const bool plat = m_CbPlats->currentIndex() > 0;
    if (plat) {
        // A dish search allows no other criterion: the first one filled stops it with one warning.
        for (const QString& t : {type, appellation, cru, contenance, debut, fin}) {
            if (t.isEmpty())
                continue;
            Boites::Message(
                this,
                QStringLiteral("Pour lancer une recherche sur un plat\nvous devez mettre à blanc les autres "
                               "critères !"),
                QStringLiteral("Attention !"), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        // The item data is the dish's IndexPlats, set in OnInitPlats.
        recherchePlat(m_CbPlats->currentData().toInt());
        return;
    }
    rechercheCriteres(type, appellation, cru, contenance, debut, fin);
}

void CDRecherche::rechercheCriteres(const QString& type, const QString& appellation, const QString& cru,
                                    const QString& contenance, const QString& debut, const QString& fin)
{
    // LitEntierSaisi gives no value for an empty or unreadable year, and that becomes 0, meaning
    // no bound.
    Criteres c{type, appellation, cru, contenance, LitEntierSaisi(debut).value_or(0), LitEntierSaisi(fin).value_or(0)};
    QVariantList valeurs;
    m_Requete = RequeteCriteres(c, &valeurs);
    // The type's keys could not be read: the search stops after their box.
    if (m_Requete.isEmpty())
        return;
    Affiche(m_Liste, m_Modele, [&] {
        // images maps each row's state to one of the images loaded, for the model.
        ImagesEtat images(int(m_ImageList.size()));
        const bool ok =
            ParcourtRequete(QStringLiteral("CDRecherche::OnBrecherche"), m_Requete, valeurs, [&](const LigneLue& l) {
                const AchatLu::Ligne a(l);
                m_Modele->Ajoute(a, images(a.Etat()));
            });
        // The message row is added only when the query ran and found nothing, so a failed walk
        // leaves the list empty.
        if (ok && m_Modele->rowCount() == 0)
            m_Modele->AjouteMessage(AucunVin, 1);
        return ok;
    });
}

void CDRecherche::recherchePlat(int indexPlats)
{
    // The wine types are few: those that go with the dish are found first,
    // and only their purchases are read.
    const std::optional<QString> types = TypesDuPlat(indexPlats);
    // If the types cannot be read, nothing is listed; OnBrecherche has already emptied the model.
    if (!types)
        return;
    m_Requete = RequetePlats();
    Affiche(m_Liste, m_Modele, [&] {
        ImagesEtat images(int(m_ImageList.size()));
        return ParcourtRequete(QStringLiteral("CDRecherche::OnBrecherche sur Plat"), m_Requete, {*types},
                               [&](const LigneLue& l) {
                                   const AchatLu::Ligne a(l);
                                   m_Modele->Ajoute(a, images(a.Etat()));
                               });
    });
}

void CDRecherche::OnClickList1()
{
    // With several rows selected, the last one in list order wins: the
    // bottom of the lowest selected range, whatever the number of rows.
    int derniere = -1;
    for (const QItemSelectionRange& r : m_Liste->selectionModel()->selection())
        derniere = qMax(derniere, r.bottom());
    // Example: with rows 2 to 4 and row 7 selected, the row read is 7. With no selection the
    // previous key is kept, and the hidden field shows it again.
    if (derniere >= 0)
        m_IndexVin = m_Modele->Texte(derniere, ColIndex);
    m_EIndexVin->setText(m_IndexVin);
}

void CDRecherche::OnDblclkList1()
{
    // An empty or unreadable key reads as 0 and opens nothing.
    const int cle = LitEntierSaisi(m_IndexVin).value_or(0);
    if (cle == 0)
        return;
    OuvreRangement(this, cle, ModeRangement::Visualisation, 0);
}

bool CDRecherche::eventFilter(QObject* objet, QEvent* e)
{
    // A click once the press has moved the selection; a double-click is a
    // click first, so the row double-clicked is the one opened. Only a click
    // on a row reads the selection: on empty space the selection Qt may keep
    // is not read again. A double-click opens the purchase stored, wherever
    // it lands.
    if (objet == m_Liste->viewport()
        && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
        const auto* souris = static_cast<QMouseEvent*>(e);
        if (souris->button() == Qt::LeftButton) {
            if (m_Liste->indexAt(souris->position().toPoint()).isValid())
                OnClickList1();
            if (e->type() == QEvent::MouseButtonDblClick)
                OnDblclkList1();
        }
    }
    // This code consumes no event itself; the answer is left to QDialog::eventFilter.
    return QDialog::eventFilter(objet, e);
}
