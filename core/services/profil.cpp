#include "core/services/profil.h"

#include "core/services/boites.h"

#include <QDir>
#include <QSettings>

namespace {
QString cle(const QString& section, const QString& nom) { return section + QLatin1Char('/') + nom; }
} // namespace

namespace Profil {

QString LitTexte(const QString& section, const QString& nom, const QString& defaut)
{
    QSettings s(Organisation, Application);
    return s.value(cle(section, nom), defaut).toString();
}

bool EcritTexte(const QString& section, const QString& nom, const QString& valeur)
{
    return Ecrit(section, {{nom, valeur}});
}

int LitEntier(const QString& section, const QString& nom, int defaut)
{
    QSettings s(Organisation, Application);
    const QVariant v = s.value(cle(section, nom));
    if (!v.isValid())
        return defaut;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : defaut;
}

bool EcritEntier(const QString& section, const QString& nom, int valeur) { return Ecrit(section, {{nom, valeur}}); }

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
    // A settings object keeps the first error it meets, the read's
    // included: a damaged file read at the sync would leave its error in
    // place of the write's outcome. So the file is read whole by an object
    // of its own first, and the writer's status tells the write alone (the
    // objects of a program share what they read of the file).
    QSettings lecture(Organisation, Application);
    lecture.allKeys();
    bool change = false;
    for (const auto& [nom, valeur] : valeurs) {
        const QVariant lue = lecture.value(cle(section, nom));
        change = change || !lue.isValid() || lue.toString() != valeur.toString();
    }
    // The settings hold these values already: nothing to write (nor to fail).
    if (!change)
        return true;
    // The settings file is rewritten whole under a new name and renamed
    // over the old one at the sync: one sync, one rename.
    QSettings s(Organisation, Application);
    // What a failure puts back is what our own file held: a value read
    // through the maker's file is not ours to write.
    s.setFallbacksEnabled(false);
    QList<QVariant> avant; // invalid: our own file did not hold the value
    for (const auto& v : valeurs) {
        const QString c = cle(section, v.first);
        avant << (s.contains(c) ? s.value(c) : QVariant());
    }
    for (qsizetype i = 0; i < valeurs.size(); ++i)
        s.setValue(cle(section, valeurs[i].first), valeurs[i].second);
    s.sync();
    // A write that fails is an access error. A format error can only come
    // from the file read again at the sync, when another program changed
    // it meanwhile; the write goes on after it.
    if (s.status() != QSettings::AccessError)
        return true;
    // Every settings object of this program shares what was set, unsaved:
    // later readers would see these values, and the next save that works,
    // of any value, would write them too. Put back what was there (last
    // first, for a name given twice).
    for (qsizetype i = valeurs.size() - 1; i >= 0; --i) {
        const QString c = cle(section, valeurs[i].first);
        if (avant[i].isValid())
            s.setValue(c, avant[i]);
        else
            s.remove(c);
    }
    return false;
}

Lecture LitFichier()
{
    QSettings s(Organisation, Application);
    // Every section read, so that a damaged one shows.
    s.allKeys();
    switch (s.status()) {
    case QSettings::NoError: break;
    case QSettings::AccessError: return Lecture::Impossible;
    case QSettings::FormatError: return Lecture::Partielle;
    }
    return Lecture::Entiere;
}

QString TexteLecture(Lecture lecture)
{
    const QString fichier = QDir::toNativeSeparators(QSettings(Organisation, Application).fileName());
    switch (lecture) {
    case Lecture::Entiere: break;
    case Lecture::Impossible:
        return QStringLiteral("Le fichier des réglages n'a pas pu être lu :\n%1\n"
                              "Les réglages prennent leur valeur par défaut, et ne pourront pas être "
                              "enregistrés tant que ce fichier restera illisible.")
            .arg(fichier);
    case Lecture::Partielle:
        return QStringLiteral("Le fichier des réglages est abîmé : il n'a pas pu être lu en entier.\n%1\n"
                              "Les réglages illisibles prennent leur valeur par défaut ; le fichier sera "
                              "réécrit au prochain enregistrement.")
            .arg(fichier);
    }
    return QString();
}

bool SignaleLecture(QWidget* proprietaire)
{
    const Lecture lecture = LitFichier();
    if (lecture == Lecture::Entiere)
        return true;
    Boites::Message(proprietaire, TexteLecture(lecture), QStringLiteral("Attention !"), QMessageBox::Ok,
                    QMessageBox::Warning);
    return false;
}

QString TexteEchec(const QString& suite)
{
    const QString fichier = QDir::toNativeSeparators(QSettings(Organisation, Application).fileName());
    QString texte = QStringLiteral("Les réglages n'ont pas pu être enregistrés dans le fichier :\n%1\n"
                                   "(disque plein ou dossier protégé ?)")
                        .arg(fichier);
    if (!suite.isEmpty())
        texte += QStringLiteral("\n\n") + suite;
    return texte;
}

void SignaleEchec(QWidget* proprietaire, const QString& suite) { Boites::Erreur(proprietaire, TexteEchec(suite)); }

bool Enregistre(QWidget* proprietaire, const QString& section, const Valeurs& valeurs, const QString& suite)
{
    if (Ecrit(section, valeurs))
        return true;
    SignaleEchec(proprietaire, suite);
    return false;
}

} // namespace Profil
