#pragma once

// Pieces shared by the dialogs that keep the reference tables (growths,
// wine types and appellations, estates, dishes): their boxes, their entry
// fields and lists, and the reading of a typed name.

#include "core/db/dberreur.h"

#include <QList>
#include <QString>
#include <QVariant>

class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace TablesRef {

// The sizes of the columns these dialogs write.
inline constexpr int TailleCru = 255;         // CRUS.Nom, CAVE.Cru
inline constexpr int TailleType = 55;         // TYPEVIN.Type, bounded by DOMAINES.Type
inline constexpr int TailleAppellation = 100; // TYPEVIN.Appellation
inline constexpr int TailleDomaine = 255;     // DOMAINES.Domaine
inline constexpr int TaillePlat = 155;        // PLATS.Plat

// A box with one OK button and the exclamation icon ("Erreur" unless told).
void Alerte(QWidget* proprietaire, const QString& texte, const QString& titre = QStringLiteral("Erreur"));
// "Information", information icon, OK.
void Information(QWidget* proprietaire, const QString& texte);
// "Question !", question icon, Yes/No; true for Yes.
bool Question(QWidget* proprietaire, const QString& texte);

// The text of a write the database refused: the duplicate text for a
// duplicate refused by a unique index (when one is given), else the
// write's own failure text.
QString TexteRefus(const DbError& e, const QString& texteEchec, const QString& texteDouble = QString());

// A name as typed: without the blanks around it ("" for blanks only).
QString Nom(const QLineEdit* e);

// Controls named after their member; a field holds at most `longueurMax`
// characters, the size of the column it is written to, and says so (in a
// tip under it) when keys or a paste go beyond.
QString TexteLimite(int longueurMax);
QLineEdit* Saisie(const char* nom, int longueurMax = 0);
// The same limit, and its tip, on a field made elsewhere.
void LimiteSaisie(QLineEdit* e, int longueurMax);
QListWidget* Liste(const char* nom);
QComboBox* Combo(const char* nom);
QPushButton* Bouton(const char* nom, const QString& texte);
QLabel* Libelle(const QString& texte, QWidget* compagnon);
// The dialog's row of buttons at the right: the default one, then the one
// that closes without saving.
QHBoxLayout* Boutons(QPushButton* ok, QPushButton* annuler);

// Sorted lists of names: a name goes in at its French place, once (names
// equal but for case are one name). Give the row of the name.
int AjouteNom(QListWidget* liste, const QString& nom, const QVariant& donnee = {});
int AjouteNom(QComboBox* combo, const QString& nom, const QVariant& donnee = {}, int debut = 0);
// The row of the whole name (case ignored), -1 when it is not listed.
int TrouveNom(const QListWidget* liste, const QString& nom);
int TrouveNom(const QComboBox* combo, const QString& nom, int debut = 0);
// Text and data of the selected item ("" and null when none is selected).
QString TexteChoisi(const QListWidget* liste);
QVariant DonneeChoisie(const QListWidget* liste);

// Adds the `colonne` of each row of the query to the list, once a name
// (label: the caller's, shown when the query cannot be opened). False when
// it could not be opened.
bool AjouteNoms(QListWidget* liste, const QString& label, const QString& sql, const QString& colonne,
                const QVariantList& valeurs = {});
bool AjouteNoms(QComboBox* combo, const QString& label, const QString& sql, const QString& colonne,
                const QVariantList& valeurs = {});

// Adds a row to the table with these values. A refused start of the row
// or a refused write shows its text (a duplicate refused by a unique index
// shows `texteDouble` when given) over `proprietaire`, once the table is
// closed. False when nothing was written.
struct Valeur {
    QString colonne;
    QVariant valeur;
};
bool AjouteLigne(QWidget* proprietaire, const QString& label, const QString& table, const QList<Valeur>& valeurs,
                 const QString& echecDebut, const QString& echecEcriture, const QString& texteDouble = QString());

// The name under which the estates of a wine type are kept (DOMAINES.Type):
// its first word, as the new purchase page looks them up ("Bordeaux" for
// "Bordeaux Rouge" and "Bordeaux Blanc").
QString CleDomaines(const QString& type);

} // namespace TablesRef
