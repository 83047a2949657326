#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QWidget;

// The program's settings: maker key "Quenbry Software", application key
// "Tonnelix", sections "Config" and "Formules", value names as stored.
namespace Profil {

inline constexpr QLatin1String Organisation{"Quenbry Software"};
inline constexpr QLatin1String Application{"Tonnelix"};
inline constexpr QLatin1String Config{"Config"};
inline constexpr QLatin1String Formules{"Formules"};

QString LitTexte(const QString& section, const QString& nom, const QString& defaut = QString());
// One value saved alone, as Ecrit below.
bool EcritTexte(const QString& section, const QString& nom, const QString& valeur);
// A value that is missing or is not a whole number gives the default.
int LitEntier(const QString& section, const QString& nom, int defaut = 0);
bool EcritEntier(const QString& section, const QString& nom, int valeur);
bool Existe(const QString& section, const QString& nom);
// Every value of a section as text (name -> value), read at once.
QHash<QString, QString> LitSection(const QString& section);
void Efface(const QString& section, const QString& nom);

// Several values of one section saved together (a dialog's "Ok", a
// download): one settings object, written to the file once, so that a
// program killed meanwhile leaves the old values or the new ones, never a
// mix. Values the file holds already are not written again. False when the
// file could not be written (a full disk, a folder that cannot be made): the
// values then stay as they were, for this program too. A damaged file is no
// failure of the save: the save writes it anew (LitFichier above).
using Valeurs = QList<QPair<QString, QVariant>>;
bool Ecrit(const QString& section, const Valeurs& valeurs);

// How the settings file reads. Entiere: whole, or there is none yet.
// Impossible: it cannot be opened (a folder in its place, no right to read
// it): every value takes its default, and no save can replace the file.
// Partielle: part of it or all is no settings text (a damaged file): what
// could not be read takes its default, and the next save writes the file
// anew with what could.
enum class Lecture { Entiere, Impossible, Partielle };
Lecture LitFichier();
// The text that tells a file not read whole, naming it ("" for Entiere).
QString TexteLecture(Lecture lecture);
// Tells a settings file not read whole in a box of its own (caption
// "Attention !", warning icon): the program does so once, at its start,
// so that the saves' boxes only ever tell saves that failed. True when the
// file read whole.
bool SignaleLecture(QWidget* proprietaire);

// The text of a save that failed, naming the settings file; suite (what
// this failure means where it happened) follows it.
QString TexteEchec(const QString& suite = QString());
// The error box of a save that failed, owned by the window where the user
// acted.
void SignaleEchec(QWidget* proprietaire, const QString& suite = QString());
// Ecrit, then the error box when it failed: true when the values are saved.
bool Enregistre(QWidget* proprietaire, const QString& section, const Valeurs& valeurs,
                const QString& suite = QString());

} // namespace Profil
