/*
 * Keeps each rack's size in the Config settings as "columns-rows" text under a per-rack name,
 * splits it back into fixed two-character parts, and fills and reads the combo boxes that edit it.
 */
#include "cellar/racks/casier.h"

#include "core/services/profil.h"
#include "core/services/reglages.h"

#include <QComboBox>

namespace Casier {

QString NomReglage(int casier) { return Reglages::PrefixeCasier + QString::number(casier); }

QString LitTaille(int casier)
{
    return Profil::LitTexte(Profil::Config, NomReglage(casier), QString::fromLatin1(TailleDefaut));
}

bool EcritTaille(int casier, const QString& colonnes, const QString& rangees)
{
    return Profil::EcritTexte(Profil::Config, NomReglage(casier), colonnes + QLatin1Char('-') + rangees);
}

// Fixed positions, not parsing: "5-8" would give "5-" and "-8".
Taille DecoupeTaille(const QString& texte) { return {texte.left(2), texte.right(2)}; }

void RempliListeCotes(QComboBox* liste)
{
    liste->clear();
    for (int n = CoteMin; n <= CoteMax; ++n)
        liste->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

void RempliListeCasiers(QComboBox* liste)
{
    liste->clear();
    for (int n = 1; n <= NbCasiers; ++n)
        liste->addItem(QString::number(n));
}

void SelectionneCote(QComboBox* liste, const QString& texte)
{
    // An empty text is not searched, since every item begins with it.
    int i = texte.isEmpty() ? -1 : liste->findText(texte, Qt::MatchStartsWith);
    if (i < 0)
        i = liste->findText(DecoupeTaille(QString::fromLatin1(TailleDefaut)).colonnes);
    // If even the default is missing, i stays -1 and the selection is cleared.
    liste->setCurrentIndex(i);
}

int NombreSelectionne(const QComboBox* liste) { return liste->currentIndex() < 0 ? 0 : liste->currentText().toInt(); }

// Row 25, the largest, gives "Y".
QString LettreRangee(int rangee) { return QString(QChar(QLatin1Char('A').unicode() + rangee - 1)); }

} // namespace Casier
