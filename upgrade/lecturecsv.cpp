#include "upgrade/lecturecsv.h"

#include <QFile>
#include <QStringDecoder>

namespace Csv {

bool LitLignes(const QString& chemin, QStringList* lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    QStringDecoder cp1252("windows-1252");
    const QString texte = cp1252.decode(octets);
    lignes->clear();
    if (texte.isEmpty())
        return true;
    *lignes = texte.split(QLatin1Char('\n'));
    // The line end of the last line makes no line of its own.
    if (lignes->constLast().isEmpty())
        lignes->removeLast();
    for (QString& l : *lignes)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return true;
}

namespace {
// "text" exactly: the text between the quotes.
bool entreGuillemets(QStringView champ, QString* texte)
{
    if (champ.size() < 2 || !champ.startsWith(QLatin1Char('"')) || !champ.endsWith(QLatin1Char('"')))
        return false;
    *texte = champ.mid(1, champ.size() - 2).toString();
    return true;
}
} // namespace

bool DeuxChampsEntreGuillemets(const QString& ligne, QString* premier, QString* second)
{
    const qsizetype p = ligne.indexOf(QLatin1Char(';'));
    if (p < 0)
        return false;
    return entreGuillemets(QStringView(ligne).left(p), premier) && entreGuillemets(QStringView(ligne).mid(p + 1), second);
}

bool PremierChampEntreGuillemets(const QString& ligne, QString* premier)
{
    const qsizetype p = ligne.indexOf(QLatin1Char(';'));
    return p >= 0 && entreGuillemets(QStringView(ligne).left(p), premier);
}

QStringList Champs(const QString& ligne) { return ligne.split(QLatin1Char(';')); }

} // namespace Csv
