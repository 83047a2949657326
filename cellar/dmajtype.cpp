/*
 * Edits one column of one TYPEVIN row, found by type and appellation, as chosen by a mode numbered
 * 1 to 8. The constructor builds the controls of every mode and hides the mode-specific ones.
 * OnInitDialog reads the row, shows the controls of the mode and preloads the current value.
 * OnBnClickedOk builds the text to store, checks its length against the mode's size, and writes it
 * back through the shared recordset. In dish mode, the left list holds the chosen dishes and the
 * right list every dish, and the stored text is built from the chosen dish numbers. OK does
 * nothing unless OnInitDialog finished.
 */
#include "cellar/dmajtype.h"

#include "cellar/dplats.h"
#include "cellar/listesachat.h"
#include "cellar/relplats.h"
#include "cellar/tablesref.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/valeurlue.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <iterator>

namespace {

// One row per mode, in the order of CDMajType::Mode, so mode m uses row m - 1. taille is the
// longest text the column keeps: it limits typing and is checked again in OnBnClickedOk.
const struct {
    const char* colonne;
    int taille;
    const char* titre;
} Modes[] = {
    {"Raisin", 200, "Modification du cépage"},
    {"Terroir", 100, "Modification du terroir"},
    {"Caracteres", 255, "Modification du caractère du vin"},
    {"Millesimesremarquables", 200, "Modification des millésimes exeptionnels"},
    {"Superficie", 20, "Modification de la superficie"},
    {"RelPlats", 100, "Modification des plats associés"},
    {"Garde", 15, "Modification de la Garde"},
    {"Temperature", 10, "Modification de la température de dégustation"},
};
// 8 here, so the valid modes run from 1 to 8.
constexpr int NbModes = int(std::size(Modes));

// Outside 1..8, Colonne gives an empty string, Taille gives 0 and OnInitDialog refuses the dialog.
bool ModeValide(int mode) { return mode >= 1 && mode <= NbModes; }

// Reading, reloading the dishes and writing all find the row with this query, binding type then
// appellation.
const QString RequeteType = QStringLiteral("SELECT * FROM TYPEVIN WHERE Type = ? AND Appellation = ?");

// The dish dialog, run over the characteristic dialog.
void LanceAjoutPlat(QWidget* parent)
{
    CDAjoutPlat dlg(parent);
    dlg.exec();
}

// A function-local static, so the dish dialog is the default from first use on, and FixeAjoutPlat
// changes it for every CDMajType at once.
std::function<void(QWidget*)>& AjoutPlat()
{
    static std::function<void(QWidget*)> f = LanceAjoutPlat;
    return f;
}

// The first item from the top whose text begins with `debut`, case
// ignored; none for an empty text.
void SelectionneDebut(QComboBox* cb, const QString& debut)
{
    // Index -1 leaves the box with no current item. OnBnClickedOk refuses that, so an unmatched
    // stored temperature must be chosen again.
    cb->setCurrentIndex(debut.isEmpty() ? -1 : ChercheDebut(cb, debut, cb->count() - 1));
}

QComboBox* ListeTemperatures(const char* nom, const QString& accessible)
{
    // 18 items, "08" to "25", zero-padded to two digits so that 8 shows as "08". Eighteen visible
    // items show the whole list without scrolling.
    auto* cb = new QComboBox;
    cb->setObjectName(QLatin1String(nom));
    cb->setAccessibleName(accessible);
    for (int t = 8; t <= 25; ++t)
        cb->addItem(QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
    cb->setMaxVisibleItems(18);
    return cb;
}

// The numeric object names given here match the numbers noted beside the members in the header.
QPushButton* Bouton(const QString& texte, const char* nom)
{
    auto* b = new QPushButton(texte);
    b->setObjectName(QLatin1String(nom));
    return b;
}

} // namespace

// Only builds and lays out the controls: nothing is read from the database until OnInitDialog.
CDMajType::CDMajType(QWidget* parent, int mode, const QString& type, const QString& appellation)
    : CDialogue(parent, SiEchec::Ferme),
      m_Mode(mode),
      m_Type(type),
      m_Appellation(appellation)
{
    setObjectName(QStringLiteral("CDMajType"));

    m_AncienneValeur = new CColorStaticST;
    m_AncienneValeur->setObjectName(QStringLiteral("m_AncienneValeur"));
    m_AncienneValeur->setFrameShape(QFrame::StyledPanel);
    m_AncienneValeur->setMargin(3);
    m_AncienneValeur->setWordWrap(true);
    m_AncienneValeur->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two wrapped lines of an old value, plus 10 pixels for frame and margin.
    m_AncienneValeur->setMinimumHeight(m_AncienneValeur->fontMetrics().lineSpacing() * 2 + 10);
    m_pNouvelleValeur = new QLineEdit;
    m_pNouvelleValeur->setObjectName(QStringLiteral("m_NouvelleValeur"));
    // No more than the column holds, and the user told so when typing or a
    // paste goes beyond.
    if (ModeValide(mode))
        TablesRef::LimiteSaisie(m_pNouvelleValeur, Taille(mode));

    m_ListeChoix = new QListWidget;
    m_ListeChoix->setObjectName(QStringLiteral("m_ListeChoix"));
    m_ListeChoix->setAccessibleName(QStringLiteral("Plats associés à ce vin"));
    m_ListePlats = new QListWidget;
    m_ListePlats->setObjectName(QStringLiteral("m_ListePlats"));
    m_ListePlats->setAccessibleName(QStringLiteral("Tous les plats"));
    for (QListWidget* l : {m_ListeChoix, m_ListePlats})
        l->setMinimumSize(200, 220);
    m_BAjouter = Bouton(QStringLiteral("<<"), "1020");
    m_BAjouter->setAccessibleName(QStringLiteral("Associer le plat choisi"));
    m_BRetirer = Bouton(QStringLiteral(">>"), "1019");
    m_BRetirer->setAccessibleName(QStringLiteral("Retirer le plat associé choisi"));
    m_BNouveauPlat = Bouton(QStringLiteral("Ajout d'un plat de référence"), "1254");

    m_LabelDe = new QLabel(QStringLiteral("de"));
    m_LabelDe->setObjectName(QStringLiteral("1258"));
    m_CbTempMin = ListeTemperatures("m_CbTempMin", QStringLiteral("Température minimum"));
    m_LabelDe->setBuddy(m_CbTempMin);
    m_LabelA = new QLabel(QStringLiteral("à"));
    m_LabelA->setObjectName(QStringLiteral("1259"));
    m_CbTempMax = ListeTemperatures("m_CbTempMax", QStringLiteral("Température maximum"));
    m_LabelA->setBuddy(m_CbTempMax);

    m_Icone = IconeEnTete(239, QStringLiteral("Bibliothèque des vins"));
    m_Icone->setObjectName(QStringLiteral("1252"));
    m_BEnregistrer = Bouton(QStringLiteral("Enregistrer"), "IDOK");
    m_BEnregistrer->setDefault(true);
    m_BAnnuler = Bouton(QStringLiteral("Annuler"), "IDCANCEL");

    auto* lAncienne = new QLabel(QStringLiteral("Ancienne Valeur"));
    lAncienne->setBuddy(m_AncienneValeur);
    m_AncienneValeur->setAccessibleName(QStringLiteral("Ancienne Valeur"));
    m_LabelNouvelle = new QLabel(QStringLiteral("Nouvelle Valeur"));
    m_LabelNouvelle->setBuddy(m_pNouvelleValeur);

    auto* valeurs = new QVBoxLayout;
    valeurs->addWidget(lAncienne);
    valeurs->addWidget(m_AncienneValeur);
    valeurs->addWidget(m_LabelNouvelle);
    valeurs->addWidget(m_pNouvelleValeur);

    auto* haut = new QHBoxLayout;
    haut->addWidget(m_Icone, 0, Qt::AlignTop);
    haut->addLayout(valeurs, 1);

    auto* fleches = new QVBoxLayout;
    fleches->addStretch(1);
    fleches->addWidget(m_BAjouter);
    fleches->addWidget(m_BRetirer);
    fleches->addStretch(1);
    auto* plats = new QHBoxLayout;
    plats->addWidget(m_ListeChoix, 1);
    plats->addLayout(fleches);
    plats->addWidget(m_ListePlats, 1);
    auto* nouveau = new QHBoxLayout;
    nouveau->addStretch(1);
    nouveau->addWidget(m_BNouveauPlat);

    auto* temperatures = new QHBoxLayout;
    temperatures->addWidget(m_LabelDe);
    temperatures->addWidget(m_CbTempMin);
    temperatures->addWidget(m_LabelA);
    temperatures->addWidget(m_CbTempMax);
    temperatures->addStretch(1);

    QHBoxLayout* boutons = TablesRef::Boutons(m_BEnregistrer, m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addLayout(plats);
    l->addLayout(nouveau);
    l->addLayout(temperatures);
    l->addLayout(boutons);
    setMinimumWidth(460);

    // Hidden until a mode shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ListePlats, m_BAjouter, m_BRetirer, m_ListeChoix,
                                                      m_BNouveauPlat, m_LabelDe, m_LabelA, m_CbTempMin, m_CbTempMax})
        w->hide();

    connect(m_BAjouter, &QPushButton::clicked, this, &CDMajType::OnBnClickedAjouterplat);
    connect(m_BRetirer, &QPushButton::clicked, this, &CDMajType::OnBnClickedRetirerplat);
    // A double click also adds a dish. The slot works from the current row, and a double click
    // makes the clicked row current and selected.
    connect(m_ListePlats, &QListWidget::itemDoubleClicked, this, &CDMajType::OnBnClickedAjouterplat);
    connect(m_BNouveauPlat, &QPushButton::clicked, this, &CDMajType::OnBnClickedNouveauplat);
    connect(m_BEnregistrer, &QPushButton::clicked, this, &CDMajType::OnBnClickedOk);
    // Cancelling closes without writing anything.
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDMajType::~CDMajType() = default;

// For example, mode 6 gives "RelPlats" and size 100.
QString CDMajType::Colonne(int mode) { return ModeValide(mode) ? QLatin1String(Modes[mode - 1].colonne) : QString(); }

int CDMajType::Taille(int mode) { return ModeValide(mode) ? Modes[mode - 1].taille : 0; }

void CDMajType::FixeAjoutPlat(std::function<void(QWidget*)> f)
{
    // An empty function is replaced by the dish dialog, so AjoutPlat() always holds something
    // callable.
    AjoutPlat() = f ? std::move(f) : std::function<void(QWidget*)>(LanceAjoutPlat);
}

bool CDMajType::OnInitDialog()
{
    // An invalid mode ends here with no message.
    if (!ModeValide(m_Mode))
        return false;
    m_AncienneValeur->FixeCouleurFond(QColor(243, 244, 186));
    m_AncienneValeur->FixeCouleurTexte(QColor(255, 0, 0));
    setWindowTitle(QString::fromUtf8(Modes[m_Mode - 1].titre));

    m_Requete = RequeteType;
    if (!OuvreRequete(QStringLiteral("Cpage5::RechercheCarac"), m_Requete, {m_Type, m_Appellation}))
        return false;
    // Each early Ferme releases the shared recordset before a box or a new query. This matters in
    // dish mode: RechercheCarac reopens the same recordset right after.
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // The type was renamed or deleted since its list was filled.
    if (rs.IsEOF()) {
        fermeture.Ferme();
        Boites::Erreur(nullptr,
                       QStringLiteral("Le type de vin « %1 - %2 » n'est plus dans la bibliothèque : il ne peut "
                                      "pas être modifié.")
                           .arg(m_Type, m_Appellation));
        return false;
    }
    const QString colonne = Colonne(m_Mode);
    // A column the row lacks reads as an empty value, which preselects nothing and leaves an empty
    // new value.
    const QString valeur = rs.HasField(colonne) ? rs.Texte(colonne) : QString();
    fermeture.Ferme();

    // For a stored "12-16", the dash is at 2, so "12" and "16" are searched in the two boxes.
    // Temperature is not Plats, so the else branch below also fills the old value.
    if (m_Mode == Temperature) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_LabelDe, m_LabelA, m_CbTempMin, m_CbTempMax})
            w->show();
        m_ListeChoix->hide();
        m_pNouvelleValeur->hide();
        // Split at the first dash; a text without one preselects nothing.
        const qsizetype tiret = valeur.indexOf(QLatin1Char('-'));
        SelectionneDebut(m_CbTempMin, tiret < 0 ? QString() : valeur.left(tiret).trimmed());
        SelectionneDebut(m_CbTempMax, tiret < 0 ? QString() : valeur.mid(tiret + 1).trimmed());
    }
    // The dishes are read again by RechercheCarac, which replaces the old value with their names.
    // InitListePlats then fills the list of every dish, and the chosen list is filled from the
    // dishes just read.
    if (m_Mode == Plats) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_ListePlats, m_BAjouter, m_BRetirer, m_ListeChoix, m_BNouveauPlat})
            w->show();
        m_Icone->hide();
        m_pNouvelleValeur->hide();
        RechercheCarac();
        InitListePlats();
        for (const PlatNomme& p : m_PlatsAssocies)
            InserePlat(m_ListeChoix, p);
    } else {
        MontreValeur(m_AncienneValeur, valeur);
        m_NouvelleValeur = valeur;
        m_pNouvelleValeur->setText(m_NouvelleValeur);
    }
    // The label over the new value goes with its field.
    m_LabelNouvelle->setHidden(m_pNouvelleValeur->isHidden());
    // Set only when every step above succeeded. OnBnClickedOk checks it before writing.
    m_Charge = true;
    return true;
}

void CDMajType::RechercheCarac()
{
    // Cleared first, so a failed query leaves no dishes from an earlier read.
    m_PlatsAssocies.clear();
    m_Requete = RequeteType;
    if (!OuvreRequete(QStringLiteral("CDMajType::RechercheCarac"), m_Requete, {m_Type, m_Appellation}))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // A vanished row gives an empty RelPlats text.
    const QString relPlats = rs.IsEOF() ? QString() : rs.Texte(QStringLiteral("RelPlats"));
    fermeture.Ferme();
    m_PlatsAssocies = DecoupagePlats(relPlats, QStringLiteral("CDMajType::DecoupagePlats"));
    // The old value shows the dish names joined by ";".
    MontreValeur(m_AncienneValeur, NomsPlats(m_PlatsAssocies, QStringLiteral(";")));
}

void CDMajType::InitListePlats()
{
    // The query text is kept in m_Requete, as for the dialog's other queries.
    m_Requete = RequeteTousLesPlats();
    RempliListePlats(m_ListePlats, QStringLiteral("CDMajType::InitListePlats"));
}

void CDMajType::OnBnClickedAjouterplat()
{
    // A row must be both current and selected. A current row deselected with Ctrl+click adds
    // nothing.
    const int ligne = m_ListePlats->currentRow();
    if (ligne < 0 || !m_ListePlats->item(ligne)->isSelected())
        return;
    // Duplicates are found by dish number, not by name.
    const int numero = NumeroPlat(m_ListePlats, ligne);
    // One entry a dish: the same dish is not chosen twice.
    for (int i = 0; i < m_ListeChoix->count(); ++i)
        if (NumeroPlat(m_ListeChoix, i) == numero)
            return;
    InserePlat(m_ListeChoix, {numero, m_ListePlats->item(ligne)->text()});
}

void CDMajType::OnBnClickedRetirerplat()
{
    const int ligne = m_ListeChoix->currentRow();
    if (ligne < 0 || !m_ListeChoix->item(ligne)->isSelected())
        return;
    // takeItem hands the item back to the caller, so it is deleted here.
    delete m_ListeChoix->takeItem(ligne);
}

void CDMajType::OnBnClickedNouveauplat()
{
    // Runs the dish dialog, or whatever FixeAjoutPlat put in its place.
    AjoutPlat()(this);
    // A dish just added can be chosen at once.
    InitListePlats();
}

bool CDMajType::platsChoisis(QList<int>& numeros)
{
    numeros.clear();
    // An empty choice skips the PLATS read and gives no numbers.
    if (m_ListeChoix->count() == 0)
        return true;
    QList<PlatNomme> plats;
    if (!TousLesPlats(QStringLiteral("CDMajType::OnBnClickedOk"), plats))
        return false;
    // The numbers still in PLATS, held in a set so each chosen dish costs one lookup.
    QSet<int> existants;
    for (const PlatNomme& p : plats)
        existants.insert(p.IndexPlats);
    // In the order of the list (by name); a dish deleted meanwhile is left out.
    for (int i = 0; i < m_ListeChoix->count(); ++i) {
        const int n = NumeroPlat(m_ListeChoix, i);
        if (existants.contains(n))
            numeros.append(n);
    }
    return true;
}

void CDMajType::OnBnClickedOk()
{
    // Nothing is written if the current value was never loaded.
    if (!m_Charge)
        return;
    // Read in every mode, even where the field is hidden. The dish and temperature modes then
    // replace it.
    m_NouvelleValeur = m_pNouvelleValeur->text();
    QString valeur = m_NouvelleValeur;
    if (m_Mode == Plats) {
        QList<int> numeros;
        if (!platsChoisis(numeros))
            return;
        valeur = RelPlats::Texte(numeros);
    }
    if (m_Mode == Temperature) {
        // An index of -1 is left by an unmatched preselection; the empty-text test guards the item
        // text itself.
        if (m_CbTempMin->currentIndex() < 0 || m_CbTempMin->currentText().isEmpty()) {
            Boites::Erreur(this, QStringLiteral("Vous devez choisr une température de dégustation minimum !"));
            return;
        }
        if (m_CbTempMax->currentIndex() < 0 || m_CbTempMax->currentText().isEmpty()) {
            Boites::Erreur(this, QStringLiteral("Vous devez choisr une température de dégustation maximum !"));
            return;
        }
        // Compared as numbers, so "08" and "12" give 8 and 12; equal values pass. "14" then "10"
        // is refused.
        if (m_CbTempMax->currentText().toInt() < m_CbTempMin->currentText().toInt()) {
            Boites::Erreur(this, QStringLiteral("la température maximum doit être supérieure à la mini!"));
            return;
        }
        // For example "10-14": 5 characters, within the 10 of this mode.
        valeur = m_CbTempMin->currentText() + QLatin1Char('-') + m_CbTempMax->currentText();
    }
    // Never stored cut short.
    if (valeur.size() > Taille(m_Mode)) {
        Boites::Erreur(this,
                       m_Mode == Plats
                           ? QStringLiteral("Trop de plats associés : leur liste dépasse les %1 caractères que "
                                            "peut garder un type de vin. Retirez des plats.")
                                 .arg(Taille(m_Mode))
                           : QStringLiteral("La nouvelle valeur dépasse %1 caractères.").arg(Taille(m_Mode)));
        return;
    }

    // The row is found again because the read query was closed. A type removed meanwhile fails at
    // MoveFirst or Edit, leaving the row untouched.
    m_Requete = RequeteType;
    if (!OuvreRequete(QStringLiteral("CDMajType::Enregistrement"), m_Requete, {m_Type, m_Appellation}))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    try {
        rs.MoveFirst();
        rs.Edit();
    } catch (const DbError&) {
        fermeture.Ferme();
        Boites::Erreur(this, QStringLiteral("Impossible d'écrire l'enregistrement TYPEVIN"));
        return;
    }
    try {
        rs.SetFieldValue(Colonne(m_Mode), valeur);
        rs.Update();
    } catch (const DbError&) {
        // The pending edit is dropped before the recordset is closed.
        rs.CancelUpdate();
        fermeture.Ferme();
        Boites::Erreur(this, QStringLiteral("Impossible de modifier l'enregistrement TYPEVIN"));
        return;
    }
    fermeture.Ferme();
    // Page 1 shows the serving temperature and the dishes of its purchase's
    // type, page 2 the standard keeping of the type chosen.
    AnnonceChangement(Changement::Caracteristiques);
    // Accepted only after the row was written.
    accept();
}
