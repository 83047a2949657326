/*
 * Fills and searches the combo boxes of the purchase forms. It provides fixed lists (container
 * sizes, keeping periods, and vintages taken from the clock's year), sorted insertion through
 * ListeTriee, and a duplicate check and wrapping prefix search that compare texts through Texte.
 */
#include "cellar/listesachat.h"

#include "core/icones.h"
#include "core/listetriee.h"
#include "core/services/horloge.h"
#include "core/services/texte.h"

#include <QComboBox>
#include <QLabel>

const QStringList& Contenances()
{
    // Built on the first call, then the same list is returned to every caller.
    static const QStringList c = {
        QStringLiteral("0,15 CL"),
        QStringLiteral("0,33 CL"),
        QStringLiteral("0,62 CL (le clavelin)"),
        QStringLiteral("0,75 L"),
        QStringLiteral("1 L"),
        QStringLiteral("1,125 L"),
        QStringLiteral("1,28 L"),
        QStringLiteral("1,32 L"),
        QStringLiteral("1,4 L"),
        QStringLiteral("1,5 L (Magnum)"),
        QStringLiteral("1,75 L"),
        QStringLiteral("2 L"),
        QStringLiteral("2,1 L"),
        QStringLiteral("3 L (Jeroboan)"),
        QStringLiteral("9 L (Salmanazar)"),
        QStringLiteral("10 L"),
        QStringLiteral("10,5 L"),
        QStringLiteral("12 L (Balthazar)"),
        QStringLiteral("15 L (Mabuchodonosor)"),
        QStringLiteral("19 L"),
        QStringLiteral("150 L"),
    };
    return c;
}

void RempliGarde(QComboBox* cb)
{
    cb->addItem(QString());
    // Item 0 is the empty entry, so the item reading "n" sits at index n.
    for (int i = 1; i <= 98; ++i)
        cb->addItem(QString::number(i));
}

void RempliMillesimes(QComboBox* cb, bool croissant)
{
    const int annee = Horloge::Aujourdhui().year();
    // A clock that gives no valid year leaves the list untouched instead of filling it from 1801
    // up to a year below it.
    if (annee <= 0)
        return;
    if (croissant) {
        for (int a = 1801; a <= annee + 2; ++a)
            cb->addItem(QString::number(a));
    } else {
        for (int a = annee + 2; a >= 1801; --a)
            cb->addItem(QString::number(a));
    }
}

int AjouteTrie(QComboBox* cb, const QString& texte) { return ListeTriee::Insere(cb, texte); }

void AjouteSansDouble(QComboBox* cb, const QString& texte)
{
    // The first item with the same name ends the call, so nothing is inserted.
    for (int i = 0; i < cb->count(); ++i)
        if (Texte::MemeNom(cb->itemText(i), texte))
            return;
    AjouteTrie(cb, texte);
}

int ChercheDebut(const QComboBox* cb, const QString& debut, int apres)
{
    const QString plie = Texte::Plie(debut);
    const int n = cb->count();
    for (int k = 1; k <= n; ++k) {
        // The search starts one past apres and wraps, so apres itself is tried last; with apres =
        // -1 and n = 3 the order is 0, 1, 2. The i >= 0 test skips the negative remainders when
        // apres is below -1, and an empty list skips the loop.
        const int i = (apres + k) % n;
        if (i >= 0 && Texte::Plie(cb->itemText(i)).startsWith(plie))
            return i;
    }
    return -1;
}

QLabel* IconeEnTete(int id, const QString& nom)
{
    auto* icone = new QLabel;
    icone->setObjectName(QString::number(id));
    icone->setPixmap(PixmapIcone(id).scaled(32, 32));
    icone->setAccessibleName(nom);
    return icone;
}

QVariant TexteColonne(const QString& texte) { return texte.isNull() ? QString(QLatin1String("")) : texte; }
