/*
 * Helpers for the reference-table dialogs: message boxes, named controls with length limits,
 * sorted de-duplicated name lists filled from queries, and adding one row with its refusal text.
 * AjouteNoms and AjouteLigne rely on the shared g_pAccesBase recordset; each opens it through
 * OuvreRequete or OuvreTable and closes it before returning.
 */
#include "cellar/tablesref.h"

#include "core/db/accesbase.h"
#include "core/listetriee.h"
#include "core/services/boites.h"
#include "core/services/texte.h"

#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>

namespace TablesRef {

void Alerte(QWidget* proprietaire, const QString& texte, const QString& titre)
{
    Boites::Message(proprietaire, texte, titre, QMessageBox::Ok, QMessageBox::Warning);
}

void Information(QWidget* proprietaire, const QString& texte)
{
    Boites::Message(proprietaire, texte, QStringLiteral("Information"), QMessageBox::Ok, QMessageBox::Information);
}

bool Question(QWidget* proprietaire, const QString& texte)
{
    return Boites::Oui(proprietaire, texte, QStringLiteral("Question !"));
}

QString TexteRefus(const DbError& e, const QString& texteEchec, const QString& texteDouble)
{
    // The duplicate text is used only when the caller gives one; a duplicate with an empty
    // texteDouble falls back to the generic failure text.
    if (e.nature() == DbError::Nature::ValeurEnDouble && !texteDouble.isEmpty())
        return texteDouble;
    return texteEchec;
}

QString Nom(const QLineEdit* e) { return e->text().trimmed(); }

QString TexteLimite(int longueurMax)
{
    return QStringLiteral("Ce champ prend au plus %1 caractères.").arg(longueurMax);
}

QLineEdit* Saisie(const char* nom, int longueurMax)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nom));
    if (longueurMax > 0)
        LimiteSaisie(e, longueurMax);
    return e;
}

void LimiteSaisie(QLineEdit* e, int longueurMax)
{
    // setMaxLength already blocks the extra characters; the connection below only explains the
    // refusal.
    e->setMaxLength(longueurMax);
    // Keys or a paste beyond the limit are not taken: the user is told.
    QObject::connect(e, &QLineEdit::inputRejected, e, [e, longueurMax] {
        // inputRejected can also come from other causes, so the tip appears only when the field is
        // already full.
        if (e->text().size() >= e->maxLength())
            QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())), TexteLimite(longueurMax), e);
    });
}

QListWidget* Liste(const char* nom)
{
    auto* l = new QListWidget;
    l->setObjectName(QLatin1String(nom));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QComboBox* Combo(const char* nom)
{
    auto* cb = new QComboBox;
    cb->setObjectName(QLatin1String(nom));
    // Shows 20 rows before scrolling and keeps the box at least 20 characters wide, whatever its
    // items.
    cb->setMaxVisibleItems(20);
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(20);
    return cb;
}

QPushButton* Bouton(const char* nom, const QString& texte)
{
    auto* b = new QPushButton(texte);
    b->setObjectName(QLatin1String(nom));
    return b;
}

QLabel* Libelle(const QString& texte, QWidget* compagnon)
{
    auto* l = new QLabel(texte);
    l->setBuddy(compagnon);
    // The accessible name drops mnemonic ampersands and colons: "&Nom :" gives "Nom". A null
    // companion gets no buddy and no name.
    if (compagnon)
        compagnon->setAccessibleName(QString(texte).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return l;
}

int AjouteNom(QListWidget* liste, const QString& nom, const QVariant& donnee)
{
    const int i = TrouveNom(liste, nom);
    // An existing row is returned as is, so adding "bordeaux" when "Bordeaux" is listed inserts
    // nothing and gives the row of "Bordeaux".
    return i >= 0 ? i : ListeTriee::Insere(liste, nom, donnee);
}

int AjouteNom(QComboBox* combo, const QString& nom, const QVariant& donnee, int debut)
{
    const int i = TrouveNom(combo, nom, debut);
    return i >= 0 ? i : ListeTriee::Insere(combo, nom, donnee, debut);
}

int TrouveNom(const QListWidget* liste, const QString& nom)
{
    for (int i = 0; i < liste->count(); ++i)
        if (Texte::MemeNom(liste->item(i)->text(), nom))
            return i;
    return -1;
}

int TrouveNom(const QComboBox* combo, const QString& nom, int debut)
{
    for (int i = debut; i < combo->count(); ++i)
        if (Texte::MemeNom(combo->itemText(i), nom))
            return i;
    return -1;
}

QString TexteChoisi(const QListWidget* liste)
{
    const QListWidgetItem* item = liste->currentItem();
    // The current item may exist without being selected (after a selection is cleared); it then
    // counts as none.
    return item && item->isSelected() ? item->text() : QString();
}

QVariant DonneeChoisie(const QListWidget* liste)
{
    const QListWidgetItem* item = liste->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole) : QVariant();
}

namespace {
// Shared by the list and combo overloads, which differ only in the AjouteNom they call.
template <class Liste>
bool ajouteNoms(Liste* liste, const QString& label, const QString& sql, const QString& colonne,
                const QVariantList& valeurs)
{
    if (!OuvreRequete(label, sql, valeurs))
        return false;
    // Closes the query on every exit from here, including an exception thrown while reading rows.
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // Each row goes through AjouteNom, so duplicate or case-only-different values in the query
    // results appear once.
    for (; !rs.IsEOF(); rs.MoveNext())
        AjouteNom(liste, rs.Texte(colonne));
    return true;
}
} // namespace

bool AjouteNoms(QListWidget* liste, const QString& label, const QString& sql, const QString& colonne,
                const QVariantList& valeurs)
{
    return ajouteNoms(liste, label, sql, colonne, valeurs);
}

bool AjouteNoms(QComboBox* combo, const QString& label, const QString& sql, const QString& colonne,
                const QVariantList& valeurs)
{
    return ajouteNoms(combo, label, sql, colonne, valeurs);
}

bool AjouteLigne(QWidget* proprietaire, const QString& label, const QString& table, const QList<Valeur>& valeurs,
                 const QString& echecDebut, const QString& echecEcriture, const QString& texteDouble)
{
    if (!OuvreTable(label, table))
        return false;
    FermeRequeteEnSortie fermeture;
    QString refus;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // AddNew and the writes are tried separately so that each failure shows its own text.
    try {
        rs.AddNew();
    } catch (const DbError& e) {
        refus = TexteRefus(e, echecDebut, texteDouble);
    }
    if (refus.isEmpty()) {
        try {
            for (const Valeur& v : valeurs)
                rs.SetFieldValue(v.colonne, v.valeur);
            rs.Update();
        } catch (const DbError& e) {
            refus = TexteRefus(e, echecEcriture, texteDouble);
        }
    }
    // Closed explicitly before the box is shown, so the table is not held open while the user
    // reads the message.
    fermeture.Ferme();
    if (!refus.isEmpty()) {
        Alerte(proprietaire, refus);
        return false;
    }
    return true;
}

// Everything before the first space, the whole text when there is none, and an empty text when it
// starts with a space.
QString CleDomaines(const QString& type) { return type.section(QLatin1Char(' '), 0, 0); }

QHBoxLayout* Boutons(QPushButton* ok, QPushButton* annuler)
{
    ok->setDefault(true);
    auto* b = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(annuler);
    return b;
}

} // namespace TablesRef
