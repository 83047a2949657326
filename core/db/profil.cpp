/*
 * Reads and writes the program's settings through QSettings under the Organisation and Application
 * names, each value keyed "section/name". Every function opens its own QSettings, so nothing is
 * held between calls. EcritTexte and EcritEntier both go through Ecrit, which syncs at once and
 * reports the resulting status; Efface removes without waiting for a sync.
 */
#include "core/db/profil.h"

#include <QSettings>

namespace {
// The slash makes section a QSettings group, which is why LitSection can enter that group and list
// the same keys by their bare names.
QString cle(const QString& section, const QString& nom) { return section + QLatin1Char('/') + nom; }
}

namespace Profil {

QString LitTexte(const QString& section, const QString& nom, const QString& defaut)
{
    QSettings s(Organisation, Application);
    return s.value(cle(section, nom), defaut).toString();
}

void EcritTexte(const QString& section, const QString& nom, const QString& valeur)
{
    Ecrit(section, {{nom, valeur}});
}

int LitEntier(const QString& section, const QString& nom, int defaut)
{
    QSettings s(Organisation, Application);
    const QVariant v = s.value(cle(section, nom));
    if (!v.isValid())
        return defaut;
    bool ok = false;
    // Values come back as text and are trimmed, so " 42 " gives 42; text that is not a whole
    // number, such as "4.5", gives defaut, as a missing key does.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : defaut;
}

void EcritEntier(const QString& section, const QString& nom, int valeur)
{
    Ecrit(section, {{nom, valeur}});
}

bool Existe(const QString& section, const QString& nom)
{
    QSettings s(Organisation, Application);
    return s.contains(cle(section, nom));
}

QHash<QString, QString> LitSection(const QString& section)
{
    QSettings s(Organisation, Application);
    s.beginGroup(section);
    QHash<QString, QString> valeurs;
    for (const QString& nom : s.childKeys())
        valeurs.insert(nom, s.value(nom).toString());
    return valeurs;
}

void Efface(const QString& section, const QString& nom)
{
    QSettings s(Organisation, Application);
    s.remove(cle(section, nom));
}

bool Ecrit(const QString& section, const Valeurs& valeurs)
{
    // The settings file is rewritten whole under a new name and renamed
    // over the old one at the sync: one sync, one rename.
    QSettings s(Organisation, Application);
    // All names of one call land in the same sync, so they are written together or not at all.
    for (const auto& [nom, valeur] : valeurs)
        s.setValue(cle(section, nom), valeur);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace Profil
